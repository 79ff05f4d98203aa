/*
 * Lets a player choose whom to offer a pact and, for cards with two sides, which side he takes
 * himself. The constructor lays out one row per candidate with figures picked by the card's id.
 * Picking a row or flipping the switch rewrites the note and side markers on the hand card and
 * shows a fresh copy of it. The side choice is stored only in the switch, so code that needs it
 * asks the switch. Confirming locks the controls, finds the card in the proposer's hand and passes
 * the choice to a sink, which by default submits an offer event to the current game.
 */
#include "game/table/dialogs/ChoosePactPartnerDialog.h"

#include <algorithm>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/rules/cards/CardInstance.h"
#include "game/rules/player/PlayerColors.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/NationRatingsArea.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr char kKnob[] = "Cards/img/military/pact_blue_switch.png";
constexpr float kRowHeight = 230, kFirstRow = 50, kKnobSide = 62, kAvatarHeight = 200;
// These ids are compared with the card's id to decide what a candidate's information box holds;
// other cards get the ratings alone.
constexpr char kNavalTrade[] = "NAVAL_TRADE_AGREEMENT";
constexpr char kOpenBorders[] = "OPEN_BORDERS_AGREEMENT";
constexpr char kTourism[] = "INTERNATIONAL_TOURISM";

// The default sink. Without a running game, a proposer or a partner the offer is dropped silently.
// The hand index is passed on as it comes, and it is -1 when the card was not found in the hand.
void PostOffer(Player* proposer, Player* partner, const MilitaryCardDefinition* card, int handIndex, bool sideA)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!session || !proposer || !partner) return;
    session->SubmitPlayerEvent(
        Vesk::RefPtr<BaseGameEvent>(new EventOfferPact(proposer, partner, card, handIndex, sideA)), proposer, true);
}

// A side with no player yet gets the default knob; otherwise the colour name is put into the path,
// so a colour named "red" gives pact_red_switch.png.
Vesk::String KnobPicture(const Player* player)
{
    return player ? Vesk::String("Cards/img/military/pact_") + player->GetColorName() + "_switch.png"
                  : Vesk::String(kKnob);
}

// The candidate's blue bank, filling the box.
void FillWithBlueBank(Duv::Component& box, const PlayerImage& image)
{
    Vesk::RefPtr<TokenBanks> banks(new TokenBanks());
    banks->SetName("banks");
    Duv::Component* blue = banks->GetBlueBank();
    // The height is the divisor of the scale below, so a missing or flat bank leaves the box
    // empty.
    if (!blue || blue->GetHeight() <= 0) return;
    // The bank is scaled to the box's height: a bank 240 high in a box of 120 gives 0.5. The
    // offsets below then bring the bank's left edge to the box's left edge and its top 15 unscaled
    // units under the box's top.
    const float s = box.GetHeight() / blue->GetHeight();
    banks->SetScale(s, s);
    box.AddChildAt(banks, -s * blue->GetX(), -s * (blue->GetY() - 15));
    // The whole set of banks is the child, so clipping is what keeps the parts outside the blue
    // bank from being drawn over the row.
    box.SetClipping(true, true);
    banks->GetBlueBank()->AddTokens(image.blueBank);
    banks->LayoutBanks();
    banks->PrepareForDialog();
}

// The candidate's completed wonders and the one he builds, side by side.
Vesk::RefPtr<Duv::Component> MakeWonderStrip(const PlayerImage& image, std::vector<Vesk::RefPtr<CardInstance>>& cards)
{
    constexpr float kSide = 270;
    Vesk::RefPtr<Duv::Component> strip(new Duv::Component);
    strip->SetName("wonders");
    // The width counts at least one wonder, so a candidate with none still gives a strip of 270 by
    // 270 and not one of zero width, which matters because the caller scales the strip to fit.
    strip->SetSize(kSide * float(std::max(1, image.CountWonders())), kSide);
    strip->SetByCenter(true);
    float x = 0;
    auto add = [&](const CardDefinition* wonder, bool unfinished) {
        CardInstanceRef card(new CardInstance(wonder));
        if (unfinished) card->AddBlueTokens(image.wonderStagesBuilt);
        Vesk::RefPtr<BuildingImageArea> picture(new BuildingImageArea());
        picture->SetCard(card.Get(), unfinished);
        strip->AddChildAt(picture, x, 0);
        x += kSide;
        // The picture is handed a raw pointer; the reference stored in the caller's list keeps the
        // card alive after this function returns.
        cards.push_back(card);
    };
    for (const CardDefinition* wonder : image.completedWonders) add(wonder, false);
    if (image.HasUnfinishedWonder()) add(image.unfinishedWonder, true);
    return strip;
}

}  // namespace

// The order of the players matters: the first fills the text's side A place and the second side B,
// as UpdatePactCard passes them. No card gives an empty text.
Vesk::String PactNoteText(const MilitaryCardDefinition* card, Player* first, Player* second)
{
    if (!card) return Vesk::String("");
    const Vesk::String key = Vesk::String("desc-play-pact-") + card->GetId();
    return FormatGameText(key.CStr(), GameTextArgs().P(first).P(second));
}

// Puts the pact at half size with its note to the right, and returns the height used so the caller
// can reserve room. With a card 300 wide and a width of 1000, the card takes 150 and the note
// starts 170 from x and is 830 wide. The shown parameter may be null if the caller does not need
// the view.
float AddCancelledPactNote(Dialog& dialog, const Pact& pact, const Vesk::String& text, float x, float y, float width,
                           Vesk::RefPtr<MilitaryCard>* shown)
{
    Vesk::RefPtr<MilitaryCard> view(new MilitaryCard(pact.card));
    view->SetName("own_pact");
    view->SetPactPlayers(pact.offeredBy, pact.sideA, pact.sideB);
    view->SetScale(0.5f, 0.5f);
    const float w = view->GetWidth() * 0.5f, h = view->GetHeight() * 0.5f;
    dialog.AddChildAt(view, x, y);
    Vesk::RefPtr<Label> note(new Label(DarkenPlayerColors(text).CStr(), x + w + 20, y, kStyleNote, width - w - 20, h));
    note->SetName("cancel_note");
    note->SetVAlign(Duv::BMLabel::kAlignMiddle);
    dialog.AddChild(note);
    if (shown) *shown = view;
    return h;
}

// --- the switch -------------------------------------------------------------------------------------

PactSwitch::PactSwitch(Player* sideA, Player* sideB, bool flipped)
    : Duv::Area("Cards/img/military/pact_switch.png", Duv::kBackgroundImage), m_sideA(sideA), m_sideB(sideB)
{
    SetName("pact_switch");
    SetSize(kWidth, kHeight);
    m_first = new Duv::Area(kKnob, Duv::kBackgroundImage);
    m_first->SetSize(kKnobSide, kKnobSide);
    m_second = new Duv::Area(kKnob, Duv::kBackgroundImage);
    m_second->SetSize(kKnobSide, kKnobSide);
    // Unflipped, side A's knob is on the left at 9 and side B's on the right at 218; flipped, they
    // trade places, and the letters picture below is chosen to match.
    AddChildAt(m_first, flipped ? 218 : 9, 11);
    AddChildAt(m_second, flipped ? 9 : 218, 11);
    // The letters lie over the knobs: which knob is side A shows at a glance.
    Vesk::RefPtr<Duv::Area> marks(new Duv::Area(flipped ? "Cards/img/military/switchBA.png"
                                                        : "Cards/img/military/switchAB.png",
                                                Duv::kBackgroundImage));
    marks->SetName("sides");
    marks->SetSize(kWidth, kHeight);
    // The letters cover the whole switch, so they must let taps through to the knobs and the
    // switch beneath.
    marks->SetTapIgnored(true);
    AddChildAt(marks, 0, 0);
    // With one side still open both knobs keep the default picture until SetPlayers is called.
    if (sideA && sideB) Refresh();
}

// Swapping the sides repaints the knobs only. The knobs and letters stay where the constructor put
// them, so side A keeps its place and changes colour.
void PactSwitch::SetPlayers(Player* sideA, Player* sideB)
{
    m_sideA = sideA;
    m_sideB = sideB;
    Refresh();
}

void PactSwitch::Refresh()
{
    m_first->SetTexture(Duv::LoadImage(KnobPicture(m_sideA).CStr()));
    m_second->SetTexture(Duv::LoadImage(KnobPicture(m_sideB).CStr()));
}

// --- the dialog -------------------------------------------------------------------------------------

ChoosePactPartnerDialog::ChoosePactPartnerDialog(const MilitaryCardDefinition* card, Player* proposer,
                                                 const std::vector<Player*>& players, MilitaryCard* handCard)
    : m_card(card), m_proposer(proposer), m_handCard(handCard), m_sink(&PostOffer)
{
    SetClosableByBack(true);
    // UpdatePactCard needs a card to write the note on, so one is made when the caller has none,
    // and m_ownCard keeps it alive.
    if (!m_handCard && card) {
        m_ownCard = new MilitaryCard(card);
        m_handCard = m_ownCard;
    }
    // The list is expected to include the proposer, who gets no row, hence n - 1 rows below. The
    // minimum of 1 keeps an empty list from giving a negative row count.
    const float n = float(std::max<size_t>(players.size(), 1));
    // Without a switch IsProposerSideA answers false, so for a card with the pact flag the partner
    // is treated as side A, both in the note and in the offer.
    const bool sides = card && !card->GetPactFlag();
    // Offering this pact cancels the one he offered before: that one is shown, half size.
    float cancelHeight = 0;
    const PlayerImage* own = proposer ? proposer->GetImage() : nullptr;
    if (const Pact* current = own ? own->FindOwnPact() : nullptr; current && current->card) {
        const Vesk::String text =
            FormatGameText("dialog-pact-cancel-your", GameTextArgs().S(current->card->GetColoredName()));
        cancelHeight = AddCancelledPactNote(*this, *current, text, 400, (n - 1) * kRowHeight + kFirstRow + 10, 1000,
                                            &m_ownPact) + 20;
    }
    const float switchHeight = sides ? 120 : 0;
    // Four players with a switch and no pact to cancel need 3 * 230 + 150 + 120 = 960; two players
    // need only 500 and get the minimum of 820.
    SetSize(1440, std::max(820.0f, (n - 1) * kRowHeight + 150 + switchHeight + cancelHeight));
    SetShownMilitaryCard(card, -100, 80, 720);
    if (m_minimise) m_minimise->SetVisible(false);
    if (sides) {
        // The proposer starts as side A with side B open; the switch stays hidden until
        // SelectPartner fills that side.
        m_switch = new PactSwitch(proposer, nullptr, false);
        m_switch->SetScale(1.5f, 1.5f);
        m_switch->SetByCenter(true);
        AddChildAt(m_switch, 900, (n - 1) * kRowHeight + kFirstRow + cancelHeight + 70);
        m_switch->SetVisible(false);
    }
    float y = kFirstRow;
    const Vesk::String id = card ? card->GetId() : Vesk::String();
    for (Player* player : players) {
        if (!player || player == proposer) continue;
        PlayerImage* image = player->GetImage();
        Vesk::RefPtr<Duv::Area> row(new Duv::Area(Duv::kBackgroundNone));
        row->SetName("candidate");
        row->SetSize(1000, kRowHeight);
        AddChildAt(row, 400, y);
        // This map also defines who may be picked: SelectPartner ignores a player without a row.
        m_rows[player] = row;
        // The beige frame marks the picked candidate.
        Vesk::RefPtr<Duv::Area> frame(Duv::Area::CreateNinePatch("common/frames/beige.png", 0.3f, 0.7f, 0.3f, 0.7f));
        frame->SetName("picked");
        frame->SetSize(row->GetWidth(), row->GetHeight());
        frame->SetVisible(false);
        // The frame has to be the row's first child, because SelectPartner finds it by taking the
        // front of the children.
        row->AddChildAt(frame, 0, 0);
        Vesk::RefPtr<Avatar> avatar(new Avatar());
        avatar->SetName("avatar");
        avatar->SetSize(kAvatarHeight, kAvatarHeight);
        avatar->SetPlayer(player, nullptr, false);
        avatar->SetStrengthVisible(true);
        avatar->SetColonisationBonusVisible(image && image->colonizationBonus >= 1);
        // The avatar takes no gestures of its own, so that a tap on it serves to pick the row.
        avatar->ClearAcceptedGestures();
        row->AddChildAt(avatar, 0, (kRowHeight - kAvatarHeight) / 2);
        Vesk::RefPtr<Duv::Component> box(new Duv::Component);
        box->SetName("information");
        box->SetSize(750, 120);
        row->AddChildAt(box, avatar->GetX() + kAvatarHeight, avatar->GetY() + 35);
        m_boxes[player] = box;
        // For this pact the blue bank replaces the ratings. A candidate without an image gets an
        // empty box but can still be picked.
        if (image && id == kNavalTrade) {
            FillWithBlueBank(*box, *image);
        } else if (image) {
            Vesk::RefPtr<NationRatingsArea> ratings(new NationRatingsArea(true, false));
            ratings->SetName("ratings");
            ratings->Update(*image, player->GetColorIndex(), image->GetLouvreResourceGain());
            box->AddChildAt(ratings, 0, 45);
            if (id == kOpenBorders) {
                ratings->SetPosition(0, 0);
                Vesk::RefPtr<Duv::Area> balls = MakeTokenCounter(image->GetMilitaryActionsTotal(), 0, true, false, 0.75f, 0.75f);
                box->AddChildAt(balls, 0, ratings->GetHeight() + 10);
            } else if (id == kTourism) {
                ratings->SetPosition(0, -20);
                const float ratingsBottom = ratings->GetHeight() - 20;
                // The wonder cards are kept in the dialog's own list, so they last as long as
                // their pictures are on show.
                Vesk::RefPtr<Duv::Component> strip = MakeWonderStrip(*image, m_wonderCards);
                box->SetSize(box->GetWidth(), 170);
                box->SetPosition(box->GetX(), ratingsBottom + 10);
                strip->ScaleToFit(box->GetWidth(), box->GetHeight() - ratings->GetHeight() + 10);
                box->AddChildAt(strip, box->GetWidth() / 2, box->GetHeight() / 2);
            }
        }
        y += kRowHeight;
    }
    SetLayersRecursive(7);
    // Starts with the disabled picture; SelectPartner swaps it for the normal one. Whether it
    // reacts to taps is decided separately, in RefreshControls.
    m_confirm = MakeCaptionButton(kDisabledButton, GameStringsText("confirm").CStr(), 400, 123);
    m_confirm->SetName("confirm");
    AddChildAt(m_confirm, GetWidth() / 2 + 190, GetHeight() - 20);
    m_cancel = MakeCaptionButton(kRoundButton, GameStringsText("cancel").CStr(), 400, 123);
    m_cancel->SetName("cancel");
    AddChildAt(m_cancel, GetWidth() / 2 - 190, GetHeight() - 20);
}

ChoosePactPartnerDialog::~ChoosePactPartnerDialog() = default;

// Gives null for anyone without a row, the proposer included.
Duv::Area* ChoosePactPartnerDialog::GetRow(Player* candidate) const
{
    const auto it = m_rows.find(candidate);
    return it == m_rows.end() ? nullptr : it->second.Get();
}

Duv::Component* ChoosePactPartnerDialog::GetInformationBox(Player* candidate) const
{
    const auto it = m_boxes.find(candidate);
    return it == m_boxes.end() ? nullptr : it->second.Get();
}

// The argument is ignored: the dialog is removed even when the caller asks only to hide it.
void ChoosePactPartnerDialog::Hide(bool) { Dialog::Hide(true); }

// May be called again to change the pick. The partner is stored first because the side, card and
// control updates after it all read it.
void ChoosePactPartnerDialog::SelectPartner(Player* partner)
{
    if (!m_rows.count(partner)) return;
    m_partner = partner;
    m_confirm->SetTexture(Duv::LoadImage(kRoundButton));
    for (auto& [player, row] : m_rows)
        if (Duv::Component* frame = row->GetChildren().empty() ? nullptr : row->GetChildren().front().Get())
            frame->SetVisible(player == partner);
    // On the first pick side B is open and the proposer becomes side A. If he has since flipped to
    // side B, a new pick keeps him there and the new partner takes side A.
    if (m_switch) {
        // The proposer keeps the side he had.
        SetSides(IsProposerSideA() || !m_switch->GetSideB());
        m_switch->SetVisible(true);
    }
    UpdatePactCard();
    // A pick made before the dialog is shown only stores the state and leaves the hotkeys unbound.
    if (m_shown) RefreshControls();
}

// The switch is the record of the sides. If there is none, the one made here is not added to the
// dialog and merely holds the two players.
void ChoosePactPartnerDialog::SetSides(bool proposerIsSideA)
{
    if (!m_switch) m_switch = new PactSwitch(m_proposer, m_partner, false);
    if (proposerIsSideA) m_switch->SetPlayers(m_proposer, m_partner);
    else m_switch->SetPlayers(m_partner, m_proposer);
}

bool ChoosePactPartnerDialog::IsProposerSideA() const { return m_switch && m_switch->GetSideA() == m_proposer; }

// Changes the hand card itself and then shows a copy, so the note and the markers must be set
// before the copy is taken. With the proposer on side B, first is the partner and second the
// proposer.
void ChoosePactPartnerDialog::UpdatePactCard()
{
    if (!m_handCard || !m_card || !m_partner) return;
    Player* first = IsProposerSideA() ? m_proposer : m_partner;
    Player* second = first == m_proposer ? m_partner : m_proposer;
    m_handCard->SetNote(PactNoteText(m_card, first, second));
    m_handCard->SetPactPlayers(m_proposer, first, second);
    SetShownMilitaryCardCopy(m_handCard, -100, 80, 720);
}
void ChoosePactPartnerDialog::RefreshControls()
{
    Dialog::RefreshControls();
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    // Confirming needs a pick and no earlier offer. Once the offer is made, the rows, switch and
    // both buttons all ignore taps and get no hotkeys here.
    const bool live = m_partner && !m_offered;
    m_confirm->SetTapIgnored(!live);
    if (hotkeys && live) {
        hotkeys->AddHotkeyComponent(m_confirm, scene);
        hotkeys->BindHotkeyTap("ok", m_confirm, scene);
    }
    m_cancel->SetTapIgnored(m_offered);
    if (hotkeys && !m_offered) {
        hotkeys->AddHotkeyComponent(m_cancel, scene);
        hotkeys->BindHotkeyTap("close", m_cancel, scene);
    }
    for (auto& [player, row] : m_rows) {
        row->SetTapIgnored(m_offered);
        if (hotkeys && !m_offered) hotkeys->AddHotkeyComponent(row, scene);
    }
    if (m_switch) {
        m_switch->SetTapIgnored(!m_partner || m_offered);
        if (hotkeys && m_partner && !m_offered) hotkeys->AddHotkeyComponent(m_switch, scene);
    }
}

bool ChoosePactPartnerDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    // After an offer, taps go straight to the base class, so a second tap on confirm cannot send
    // the offer again.
    if (!tap || !sender || m_offered) return Dialog::OnGesture(sender, event);
    // A tap may land on something deep inside a row, so the parents are climbed until a row or the
    // dialog itself is reached.
    for (Duv::Component* c = sender; c && c != this; c = c->GetParent())
        for (auto& [player, row] : m_rows)
            if (row.Get() == c) {
                PlayButtonSound();
                SelectPartner(player);
                return true;
            }
    // Both the switch and its direct children count as a hit, since a tap can arrive from a knob.
    // Before a partner is picked there is nobody to swap with.
    if (m_switch && m_partner && (sender == m_switch.Get() || sender->GetParent() == m_switch.Get())) {
        PlayButtonSound();
        SetSides(!IsProposerSideA());
        UpdatePactCard();
        return true;
    }
    if (sender == m_cancel.Get()) {
        PlayButtonSound();
        Hide(true);
        // The card goes back to the hand as it was.
        if (m_handCard) {
            // UpdatePactCard wrote on the real hand card, so cancelling has to wipe the note and
            // markers or they would stay on it in the hand.
            m_handCard->SetNote(Vesk::String(""));
            m_handCard->ClearPactMarkers();
        }
        return true;
    }
    if (sender == m_confirm.Get() && m_partner) {
        // Set before RefreshControls, which reads it to lock the controls.
        m_offered = true;
        PlayButtonSound();
        RefreshControls();
        // The index is the first hand card with the same definition: for a hand of X, Y, Y and
        // card Y it is 1. It stays -1 if there is no match or no image.
        int handIndex = -1;
        if (const PlayerImage* image = m_proposer ? m_proposer->GetImage() : nullptr)
            for (size_t i = 0; i < image->militaryHand.size(); ++i)
                if (image->militaryHand[i].card == m_card) {
                    handIndex = int(i);
                    break;
                }
        Hide(true);
        // With an empty sink, confirming just closes the dialog and nothing is offered.
        if (m_sink) m_sink(m_proposer, m_partner, m_card, handIndex, IsProposerSideA());
        return true;
    }
    return Dialog::OnGesture(sender, event);
}

}  // namespace Zov
