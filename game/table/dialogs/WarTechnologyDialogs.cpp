/*
 * Lets the winner of a war over technology spend the spoils on the loser's special technologies,
 * and shows the outcome in a second dialog. The choice dialog keeps face, arrow button, caption
 * and taken flag of a row in parallel vectors under one index. A tap on an arrow goes through
 * OnGesture to ToggleTechnology, which pays or refunds the cost from m_remaining, and
 * RefreshControls then switches arrows and hotkeys. OK leads to Answer, which works once, hides
 * the dialog and hands the event to the sink. The result dialog is laid out whole in its
 * constructor.
 */
#include "game/table/dialogs/WarTechnologyDialogs.h"

#include <cstdlib>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"
#include "game/rules/questions/WarDeclaration.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/Dialog.h"
#include "game/table/dialogs/LootAnimation.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr char kScience[] = "Cards/img/science.png";
constexpr char kTake[] = "<--", kGive[] = "-->";
constexpr float kRowCardHeight = 185, kFirstRow = 232.5f, kRowStep = 205;

// The default sink of the choice dialog. The reference is taken before the checks, so an event
// passed in without another holder is still released when there is no session or player to submit
// it for.
void Submit(Player* player, BaseGameEvent* event, bool commit)
{
    Vesk::RefPtr<BaseGameEvent> held(event);
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!session || !player || !event) return;
    session->SubmitPlayerEvent(held, player, commit);
}

const PlayerImage* ImageOf(const Player* player) { return player ? player->GetImage() : nullptr; }

// A small face up, 185 high, to be placed by its centre.
Vesk::RefPtr<CivilCard> RowCard(const CardDefinition* card)
{
    Vesk::RefPtr<CivilCard> face(new CivilCard(card));
    face->ShowSmall();
    face->SetFacing(Duv::kFacingUp);
    // The factor comes from the unscaled height: a face 370 high gets 0.5. A face without height
    // keeps scale 1, which avoids a division by zero.
    const float scale = face->GetHeight() > 0 ? kRowCardHeight / face->GetHeight() : 1;
    face->SetScale(scale, scale);
    return face;
}

// The scale must be set before this call, since the drawn size decides the corner: a card 120 wide
// at scale 0.5 centred on x 300 starts at 270.
void PlaceByCentre(Duv::Component& c, float x, float y)
{
    c.SetPosition(x - c.GetWidth() * c.GetScaleX() / 2, y - c.GetHeight() * c.GetScaleY() / 2);
}

}  // namespace

// --- the winner's choice ---------------------------------------------------------------------------

WarOverTechnologyDialog::WarOverTechnologyDialog(UnresolvedAction* war)
    : BaseWarDialog(war ? war->card : nullptr, war ? war->owner : nullptr, war ? war->target : nullptr, ""),
      m_sink(&Submit)
{
    // The choice may be put aside and taken up again; Back puts it aside.
    m_minimise->SetVisible(true);
    SetClosableByBack(true);
    // Without a war the dialog stays without winner, rows and loot, so later code has to cope with
    // a null m_loot and empty row vectors.
    if (!war) return;
    m_attackerAvatar->SetStrength(war->amount1);
    m_defenderAvatar->SetStrength(war->amount2);
    // The sign names the winner and the size is the budget: 7 means the attacker won with 7 to
    // spend, -7 the defender with 7. Zero falls to the defender's side with nothing to spend.
    const int spoils = war->GetWarSpoils();
    m_remaining = std::abs(spoils);
    m_attackerWon = spoils > 0;
    m_winner = m_attackerWon ? war->owner : war->target;
    Player* loser = m_attackerWon ? war->target : war->owner;
    m_winnerX = (m_attackerWon ? m_attackerAvatar : m_defenderAvatar)->GetX();
    m_loserX = (m_attackerWon ? m_defenderAvatar : m_attackerAvatar)->GetX();
    const PlayerImage* a = ImageOf(war->owner);
    const PlayerImage* d = ImageOf(war->target);
    m_loot = new LootAnimation(kScience, a ? a->science : 0, d ? d->science : 0, spoils,
                               m_contentRight - m_contentLeft, -1.0f);
    m_loot->GetAmountLabel()->SetText(std::to_string(m_remaining).c_str());
    AddChildAt(m_loot, m_contentLeft, m_contentTop);

    const PlayerImage* winnerBoard = ImageOf(m_winner);
    const PlayerImage* loserBoard = ImageOf(loser);
    float y = m_contentTop + kFirstRow;
    // A missing board on either side leaves the list of offers empty. A kind gets a row only if
    // the loser has a card there that the winner holds neither in hand nor in play; skipped kinds
    // leave no gap, so a row index is not a kind.
    for (int kind = 0; loserBoard && winnerBoard && kind < kSpecialTechCount; ++kind) {
        const CardDefinition* offered = loserBoard->specialTechs[kind];
        if (!offered || winnerBoard->HasCardInHandOrPlay(offered)) continue;
        const CardDefinition* own = winnerBoard->specialTechs[kind];
        Vesk::RefPtr<CivilCard> ownFace = own ? RowCard(own) : nullptr;
        // An older card of the winner lies under the one taken across, a
        // newer one over it.
        const bool ownBelow = own && own->GetAge() < offered->GetAge();
        // Children added later are drawn over earlier ones, so the winner's older card goes in
        // before the offered face and his newer one after it, further down.
        if (ownBelow) {
            AddChild(ownFace);
            PlaceByCentre(*ownFace, m_winnerX, y);
        }
        // The arrow points from the loser's side to the winner's, and the attacker's win is the
        // case that uses the left arrow.
        Vesk::RefPtr<Duv::Area> button = MakeCaptionButton(kRoundButton, m_attackerWon ? kTake : kGive, 200, 123);
        button->SetName("row_arrow");
        AddChildAt(button, (m_winnerX + m_loserX) * 0.5f, y);
        m_rowButtons.push_back(button);
        // Relies on MakeCaptionButton putting its caption first among the children and on that
        // child being a Label; the cast checks neither.
        m_rowCaptions.emplace_back(static_cast<Label*>(button->GetChildren().front().Get()));
        Vesk::RefPtr<CivilCard> face = RowCard(offered);
        face->SetName("offered");
        AddChild(face);
        PlaceByCentre(*face, m_loserX, y);
        m_offered.push_back(face);
        if (own && !ownBelow) {
            AddChild(ownFace);
            PlaceByCentre(*ownFace, m_winnerX, y);
        }
        m_taken.push_back(false);
        y += kRowStep;
    }
    // Runs only now because it needs the rows complete and m_remaining set; cards dearer than the
    // spoils start with the disabled picture.
    UpdateChoiceButtons();
    // Here y lies one step below the last row's centre. With four rows that is 232.5 + 4 * 205 =
    // 1052.5 under the content's top; if the dialog is shorter it grows to y and the OK button
    // moves down with it.
    if (y > GetHeight()) {
        SetSize(GetWidth(), y);
        if (Duv::Area* ok = GetOkButton()) ok->SetPosition(ok->GetX(), y - 20);
    }
}

WarOverTechnologyDialog::~WarOverTechnologyDialog() = default;

// A taken row stays enabled whatever is left, so that the choice can be undone. Otherwise the cost
// must fit: with 5 remaining a card for 5 is enabled and one for 6 is not. An index out of range
// throws.
bool WarOverTechnologyDialog::IsRowEnabled(size_t row) const
{
    const CardDefinition* card = m_offered.at(row)->GetDefinition();
    return m_taken.at(row) || (card && card->GetScienceCost() <= m_remaining);
}

Vesk::String WarOverTechnologyDialog::GetRowCaption(size_t row) const
{
    return Vesk::String(m_rowCaptions.at(row)->GetText());
}

// Flips one row between taken and left. Only the index is checked here, not the cost, so a caller
// must ask IsRowEnabled first, as OnGesture does, or m_remaining can fall below zero.
void WarOverTechnologyDialog::ToggleTechnology(size_t row)
{
    if (row >= m_offered.size()) return;
    const bool taken = !m_taken[row];
    m_taken[row] = taken;
    CivilCard& card = *m_offered[row];
    card.StopAnimations();
    // The centre's height is read back from the card itself, so the move is purely sideways and
    // the card stays in its row.
    const float centreY = card.GetY() + card.GetHeight() * card.GetScaleY() / 2;
    PlaceByCentre(card, taken ? m_winnerX : m_loserX, centreY);
    card.AnimateChanges(0.5f, 0, false);
    const int cost = card.GetDefinition() ? card.GetDefinition()->GetScienceCost() : 0;
    // Taking pays and putting back refunds the same cost: from 5, a card for 3 leaves 2, and a
    // second tap brings back 5.
    m_remaining += taken ? -cost : cost;
    if (m_loot) m_loot->GetAmountLabel()->SetText(std::to_string(m_remaining).c_str());
    // The caption shows the next move, so it turns round with each tap: after the attacker takes a
    // card it points right, back to the loser; after a defender's take it points left.
    m_rowCaptions[row]->SetText(taken == m_attackerWon ? kGive : kTake);
    UpdateChoiceButtons();
}

// Goes over the whole list because one toggle changes the budget for the other rows too. It
// changes pictures only; whether a tap counts is set in RefreshControls.
void WarOverTechnologyDialog::UpdateChoiceButtons()
{
    for (size_t row = 0; row < m_rowButtons.size(); ++row)
        m_rowButtons[row]->SetTexture(Duv::LoadImage(IsRowEnabled(row) ? kRoundButton : kDisabledButton));
}

void WarOverTechnologyDialog::RefreshControls()
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    for (size_t row = 0; row < m_rowButtons.size(); ++row) {
        // After the answer the arrows go dead, even those of taken rows, and their hotkeys are
        // withdrawn with them.
        const bool live = IsRowEnabled(row) && !m_answered;
        m_rowButtons[row]->SetTapIgnored(!live);
        if (!hotkeys) continue;
        if (live)
            hotkeys->AddHotkeyComponent(m_rowButtons[row], scene);
        else
            hotkeys->RemoveHotkeyComponent(m_rowButtons[row], scene);
    }
    BaseWarDialog::RefreshControls();
    // Comes after the base's refresh, so that whatever it sets on the OK button, an answered
    // dialog keeps it locked.
    if (m_answered && GetOkButton()) GetOkButton()->SetTapIgnored(true);
}

void WarOverTechnologyDialog::Answer()
{
    if (m_answered) return;
    // Set before anything else happens, so a second tap on OK, or one arriving while the dialog
    // hides, cannot send a second event.
    m_answered = true;
    PlayButtonSound();
    // The winner the dialog was opened for chooses, whoever sits at the
    // machine now (a hot-seat table has several people).
    Vesk::RefPtr<EventStealBlueTechs> event(new EventStealBlueTechs(m_winner));
    // The event names kinds, not rows, and rows skip kinds, so the kind is read from the card. A
    // card without a definition gives -1 and is passed over; with nothing taken the event still
    // goes out, with no kind marked here.
    for (size_t row = 0; row < m_offered.size(); ++row) {
        const CardDefinition* card = m_offered[row]->GetDefinition();
        const int kind = card ? card->GetSpecialTechType() : -1;
        if (m_taken[row] && kind >= 0 && kind < EventStealBlueTechs::kKinds) event->takeKind[kind] = true;
    }
    // True only for a winner who is not on turn; a null winner gives false, and Submit then drops
    // the event.
    const bool commit = m_winner && !m_winner->IsOnTurn();
    Hide(true);
    if (m_sink) m_sink(m_winner, event.Get(), commit);
}

bool WarOverTechnologyDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    if (tap && sender && sender == GetOkButton()) {
        Answer();
        return true;
    }
    for (size_t row = 0; tap && row < m_rowButtons.size(); ++row) {
        if (sender != m_rowButtons[row].Get()) continue;
        // A tap on a disabled arrow is still consumed, but changes nothing. After a toggle
        // RefreshControls must follow, since ToggleTechnology leaves tap and hotkey states as they
        // were.
        if (!m_answered && IsRowEnabled(row)) {
            PlayButtonSound();
            ToggleTechnology(row);
            RefreshControls();
        }
        return true;
    }
    // Not the information dialog's OK handling: only the base's.
    return Dialog::OnGesture(sender, event);
}

// --- what the others see ---------------------------------------------------------------------------

float WarOverTechnologyResultDialog::PictureOffset(int i, int n)
{
    // A single picture, or the third of three, sits in the middle; the others pair up left and
    // right. Four pictures give -80, 80, -80, 80, which rowY spreads over two lines.
    if (n == 1 || (n == 3 && i == 2)) return 0;
    return i % 2 == 0 ? -80.0f : 80.0f;
}

// Works from the values passed in rather than from the players' boards. As in the choice dialog,
// spoils of zero count as the defender's win.
WarOverTechnologyResultDialog::WarOverTechnologyResultDialog(const MilitaryCardDefinition* card, Player* attacker,
                                                             Player* defender, int attackerStrength,
                                                             int defenderStrength, int attackerScience,
                                                             int defenderScience, const Choice& choice)
    : BaseWarDialog(card, attacker, defender, GameStringsText("dt_war_outcome").CStr())
{
    m_attackerAvatar->SetStrength(attackerStrength);
    m_defenderAvatar->SetStrength(defenderStrength);
    const int spoils = GetWarSpoilsFor(card, attackerStrength, defenderStrength);
    const bool attackerWon = spoils > 0;
    const int sign = attackerWon ? -1 : 1;
    const float winnerX = (attackerWon ? m_attackerAvatar : m_defenderAvatar)->GetX();
    const float loserX = (attackerWon ? m_defenderAvatar : m_attackerAvatar)->GetX();
    const Player* winner = attackerWon ? attacker : defender;
    const Player* loser = attackerWon ? defender : attacker;
    // New to the winner: he had no card of that kind, or an older one.
    const auto newToWinner = [&](int kind) {
        const CardDefinition* had = choice.winnerHad[kind];
        return !had || had->GetAge() < choice.taken[kind]->GetAge();
    };
    // Counted in a pass of its own, because PictureOffset needs the final number of pictures on
    // each side before the first is placed.
    int taken = 0, gained = 0;
    for (int kind = 0; kind < 4; ++kind) {
        if (!choice.taken[kind]) continue;
        ++taken;
        if (newToWinner(kind)) ++gained;
    }
    // Keeps the sign of the spoils while the costs shrink it towards zero: 7 less a card for 3
    // leaves 4, and -7 with the same card leaves -4.
    int remaining = spoils;
    const auto rowY = [&](int i) { return m_contentTop + 200 + (i >= 2 ? 100 : 0); };
    for (int kind = 0; kind < 4; ++kind) {
        const CardDefinition* lost = choice.taken[kind];
        if (!lost) continue;
        remaining += sign * lost->GetScienceCost();
        const int i = int(m_loserPictures.size());
        m_loserPictures.push_back(AddCardPicture(lost, loser, loserX + PictureOffset(i, taken), rowY(i), true, true));
        // The cost and the loser's picture are already dealt with, so a card that is not new to
        // the winner still counts as paid and lost; it is only left out under him.
        if (!newToWinner(kind)) continue;
        const int j = int(m_winnerPictures.size());
        m_winnerPictures.push_back(AddCardPicture(lost, winner, winnerX + PictureOffset(j, gained), rowY(j), true, false));
    }
    m_loot = new LootAnimation(kScience, attackerScience, defenderScience, remaining, m_contentRight - m_contentLeft,
                               1.0f);
    AddChildAt(m_loot, m_contentLeft, m_contentTop);
}

WarOverTechnologyResultDialog::~WarOverTechnologyResultDialog() = default;

}  // namespace Zov
