/*
 * Keeps the civil and military hands as two fans side by side and shares the width between them.
 * Cards enter and leave through the manager, which calls Relayout after each change to resize both
 * fans and animate the hands named by its flags. HandFollower listens to table notices for one
 * seat, refreshes the faces of the hand concerned and asks for the same layout. Build must run
 * before cards are handled, since it creates the fans.
 */
#include "game/table/views/hands/HandManager.h"

#include <cmath>
#include <numbers>

#include "framework/ui/cards/CardDeck.h"
#include "game/table/bind/TableBindings.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "game/table/views/faces/MilitaryCard.h"

namespace Zov {

namespace {

constexpr float kGap = 80;

}  // namespace

HandManager::HandManager() { SetName("hands"); }

HandManager::~HandManager() = default;

// Needs the manager's size to be set first, as the fans are measured from it. Meant to run once:
// another call would add a second pair of fans and redirect the pointers to it.
void HandManager::Build(Vesk::Player* player)
{
    const float W = GetWidth(), H = GetHeight();
    for (int military = 0; military < 2; ++military) {
        Vesk::RefPtr<Duv::PlayerHand> fan(new Duv::PlayerHand(Duv::kHandFan, Duv::kHandCentre));
        fan->SetName(military ? "military_hand" : "civil_hand");
        fan->SetPlayer(player);
        fan->SetAmplitudeFactor(0.1f);
        // The military hand is set to face the local player alone, while the civil hand lies face
        // up for everyone.
        fan->SetFacing(military ? Duv::kFacingLocalOnly : Duv::kFacingUp);
        fan->SetSize(0.45f * W, 1.05f * H);
        fan->SetSpacing(-0.6f, -0.05f);
        AddChildAt(fan, military ? 0.55f * W : 0, 0);
        (military ? m_military : m_civil) = fan;
    }
}

// Whatever is not a civil card, null included, maps to the military fan. The answer tells where a
// card belongs, not that it is there, so callers test HasCard.
Duv::PlayerHand* HandManager::FanOf(const Duv::Card* card) const
{
    return card && card->IsKindOf(kCivilCardTypeName) ? m_civil.Get() : m_military.Get();
}

void HandManager::InsertCard(Duv::Card* card, Duv::PlayerHand* fan, int index)
{
    if (!card || !fan) return;
    // The card may arrive hidden or faded out from an earlier place, so its visibility and alpha
    // are restored first.
    card->SetVisible(true);
    card->SetAlpha(255);
    card->SetDrawLayer(-999);
    if (auto* face = dynamic_cast<MyCard*>(card)) {
        face->SetLocation(0);
        face->ShowSmall();
    }
    if (index < 0) fan->AddCard(card, 0);
    else fan->InsertCard(card, index);
    // The flags name the other hand: Relayout settles and animates the cards of the fan that did
    // not change. The cards of the receiving fan are left to the caller, for example through
    // AnimateCardMove.
    Relayout(fan == m_military, fan == m_civil);
}

void HandManager::RemoveCard(Duv::Card* card)
{
    Duv::PlayerHand* fan = FanOf(card);
    // FanOf just goes by type, so a card lying elsewhere is stopped here and the hands stay as
    // they are.
    if (!card || !fan || !fan->HasCard(card)) return;
    fan->RemoveCard(card);
    const bool civil = fan == m_civil;
    Relayout(!civil, civil);
}

// The caller receives the reference that keeps the card alive once it has left the hand.
Vesk::RefPtr<Duv::Card> HandManager::TakeCivilCardAt(int index)
{
    Vesk::RefPtr<Duv::Card> card = m_civil->TakeCard(index);
    Relayout(false, true);
    return card;
}

void HandManager::MoveCardToDeck(Duv::Card* card, Duv::CardDeck* deck)
{
    if (!card) return;
    // Holds the card through the move: the hand's reference may be the last one, and the card is
    // still used after RemoveCard.
    Vesk::RefPtr<Duv::Card> kept(card);
    if (auto* face = dynamic_cast<MyCard*>(card)) face->HideRadio();
    // Settled while still in its fan, so that old animations are finished before the new move.
    // Once removed, it is animated on its own by AnimateCardMove, no longer with the fan.
    SettleCard(card);
    RemoveCard(card);
    card->SetAnimLayer(7);
    if (deck) deck->AddCardOnTop(card, true);
    AnimateCardMove(card);
}

void HandManager::Relayout(bool animateCivil, bool animateMilitary)
{
    if (!m_civil || !m_military) return;
    const int civilCount = m_civil->GetCardCount(), militaryCount = m_military->GetCardCount();
    // With one card or more, a sample card exists and f + e below is not zero.
    if (civilCount == 0 && militaryCount == 0) return;
    Duv::Card* sample = civilCount ? m_civil->GetCard(0) : m_military->GetCard(0);
    const float c = sample->GetScaleX() * sample->GetWidth();
    // First means first in the sharing, not on screen: l goes to this hand and m to the other,
    // while the civil fan stays on the left in every arrangement.
    const bool civilFirst = m_arrangement == 0 || m_arrangement == 3;
    const float f = float(civilFirst ? civilCount : militaryCount);
    const float e = float(civilFirst ? militaryCount : civilCount);
    const float g = GetWidth() - kGap;
    float l, m;
    // Shares by card count: six civil and two military cards on g = 800 give 600 and 200, which
    // the 70 percent limit below turns into 560 and 240.
    if (m_arrangement == 3) {
        l = f / (f + e) * g;
        m = g - l;
    } else if (g >= 0.95f * c * e * f) {
        m = 0.95f * c * e;
        l = g - m;
    } else {
        // Too crowded for both. The first hand asks for 0.95 of a card width per card, then yields
        // until the second has 0.4 per card, but keeps at least 0.6 itself. With g = 900, c = 100
        // and eight cards each, 760 and 140 become 580 and 320.
        l = 0.95f * c * f;
        m = g - l;
        if (m < 0.4f * c * e) {
            m = 0.4f * c * e;
            l = g - m;
            if (l < 0.6f * c * f) {
                l = 0.6f * c * f;
                m = g - l;
            }
        }
    }
    // Neither hand gets more than 70 percent, so an empty hand still keeps 30 percent of the
    // width.
    if (l / g > 0.7f) l = 0.7f * g, m = 0.3f * g;
    else if (m / g > 0.7f) l = 0.3f * g, m = 0.7f * g;
    // Keep the order: pending changes are applied first, then sizes and positions are set, and the
    // animations start last.
    if (animateCivil) m_civil->ApplyCardChanges();
    if (animateMilitary) m_military->ApplyCardChanges();
    m_military->ApplyChanges();
    const float civilWidth = civilFirst ? l : m;
    m_civil->SetSize(civilWidth, m_civil->GetHeight());
    m_military->SetPosition(civilWidth + kGap, m_military->GetY());
    m_military->SetSize(civilFirst ? m : l, m_military->GetHeight());
    for (Duv::PlayerHand* fan : {m_civil.Get(), m_military.Get()}) {
        fan->SelectCard(nullptr);
        fan->Layout(0);
    }
    // Done after Layout, so that the layout does not come after the 18 degree turn, and before the
    // animations below.
    if (m_arrangement == 2)
        for (const auto& card : m_military->GetCards()) card->SetRotation(std::numbers::pi_v<float> / 10);
    m_military->AnimateChanges(0.7f, 2, false);
    if (animateCivil) m_civil->AnimateCardChanges(0.7f, 2);
    if (animateMilitary) m_military->AnimateCardChanges(0.7f, 2);
}

void HandManager::SetArrangement(int n)
{
    if (n == m_arrangement) return;
    m_arrangement = n;
    Relayout(true, true);
}

// Ends what is still running on a card before a new move. A card in its fan is settled together
// with the fan's other cards; one that is in no hand gets its own ApplyChanges.
void HandManager::SettleCard(Duv::Card* card)
{
    if (!card) return;
    for (const char* property : {"anglex", "visible", "color"}) card->StopAnimation(property);
    Duv::PlayerHand* fan = FanOf(card);
    if (fan) fan->ApplyCardChanges();
    if (!fan || !fan->HasCard(card)) card->ApplyChanges();
}

void HandManager::AnimateCardMove(Duv::Card* card)
{
    if (!card) return;
    // The card leans 36 degrees and comes back in two halves of 0.35, together as long as the 0.7
    // of the move itself.
    card->SetAngleX(std::numbers::pi_v<float> / 5);
    card->AnimateProperty("anglex", 0.35f, 1, 1, false);
    card->SetAngleX(0);
    card->AnimateProperty("anglex", 0.35f, 1, 1, false);
    // A card that starts fully transparent fades in slowly; for others the colour change is short.
    const float fade = card->GetColor().a == 0 ? 0.8f : 0.2f;
    card->AnimateProperty("color", fade, 0, 0, false);
    Duv::PlayerHand* fan = FanOf(card);
    if (fan && fan->HasCard(card)) fan->AnimateCardChanges(0.7f, 2);
    else card->AnimateChanges(0.7f, 2, false);
}

void HandManager::ApplyMilitaryChanges() { m_military->ApplyCardChanges(); }

void HandManager::AnimateMilitaryFan() { m_military->AnimateCardChanges(0.9f, 1); }

int HandManager::GetCardIndex(const Duv::Card* card) const
{
    Duv::PlayerHand* fan = FanOf(card);
    return fan ? fan->IndexOf(card) : -1;
}

Duv::Card* HandManager::FindCivilCard(const CardDefinition* definition) const
{
    // Compares definition pointers, not ids, so the caller must pass the very object the card was
    // made with. The first match wins.
    for (const auto& card : m_civil->GetCards())
        if (auto* face = dynamic_cast<CivilCard*>(card.Get()); face && face->GetDefinition() == definition) return face;
    return nullptr;
}

void HandManager::RefreshCivilCardFaces()
{
    for (const auto& card : m_civil->GetCards())
        if (auto* face = dynamic_cast<MyCard*>(card.Get())) face->ShowSmall();
}

// Makes the cards respond to taps and hovering again and, where hints are on, gives each a
// tooltip. playable may be null; it receives the card's index within its own fan and the caller's
// context unchanged.
void HandManager::RefreshHints(bool (*playable)(const MyCard& card, int index, void* context), void* context,
                               bool withMilitary)
{
    FaceEnvironment& environment = GetFaceEnvironment();
    const bool hints = environment.AreTooltipsEnabled();
    for (Duv::PlayerHand* fan : {m_civil.Get(), m_military.Get()}) {
        const bool hinted = hints && (fan != m_military.Get() || withMilitary);
        for (int i = 0; i < fan->GetCardCount(); ++i) {
            auto* face = dynamic_cast<MyCard*>(fan->GetCard(i));
            if (!face) continue;
            face->SetTapIgnored(false);
            face->SetMouseoverIgnored(false);
            // No hints while a saved game replays or the settings turned them off.
            if (!hinted) continue;
            environment.RegisterHotkeyComponent(face);
            // A face that is not civil is taken to be a MilitaryCard without a check, so no other
            // kind of MyCard may be put into these fans.
            Vesk::String text = face->IsKindOf(kCivilCardTypeName) ? static_cast<CivilCard*>(face)->GetTooltip()
                                                                   : static_cast<MilitaryCard*>(face)->GetTooltip();
            if (playable && playable(*face, i, context)) {
                text += "\n[";
                text += faceart::Text(faceart::kTooltips, Vesk::String("tooltip_card_action_play"));
                text += "]";
            }
            environment.SetFocusHint(face, text);
        }
    }
}

}  // namespace Zov

namespace Zov {

// Subscribes for its whole lifetime, so the notifier must outlive the follower, whose destructor
// still calls it.
HandFollower::HandFollower(TableNotifier& notifier, int seat, HandManager* hands)
    : m_notifier(notifier), m_seat(seat), m_hands(hands)
{
    m_notifier.Subscribe(this);
}

HandFollower::~HandFollower() { m_notifier.Unsubscribe(this); }

void HandFollower::OnTableNotice(const TableNotice& notice)
{
    const bool hand = notice.place.kind == TablePlace::CivilHand || notice.place.kind == TablePlace::MilitaryHand;
    // Notices about other places or other seats are ignored, so one follower serves one player's
    // two hands.
    if (!hand || notice.place.player != m_seat || !m_hands) return;
    const bool civil = notice.place.kind == TablePlace::CivilHand;
    Duv::PlayerHand* fan = civil ? m_hands->GetCivilFan() : m_hands->GetMilitaryFan();
    if (!fan) return;
    for (const auto& card : fan->GetCards())
        if (auto* face = dynamic_cast<MyCard*>(card.Get())) {
            face->SetLocation(0);
            face->ShowSmall();
        }
    // The n-th card of a draw keeps its later start through the new layout.
    if (notice.kind == TableNotice::CardEntered && notice.sequence > 0)
        if (Duv::Card* dealt = fan->GetCard(notice.place.index))
            dealt->SetNextAnimationDelay(DrawDelayOf(notice.sequence));
    m_hands->Relayout(!civil, civil);
}

}  // namespace Zov
