/*
 * Asks the receiver of a pact offer to accept or refuse it. The constructor lays out both avatars,
 * a note on any pact the offer would replace, the side switch, the card face and the two buttons.
 * A tap on a button reaches OnGesture, which sets m_answered, disables both buttons through
 * RefreshControls and then hands the receiver and the answer to m_sink. Unless SetAnswerSink
 * replaced it, that sink is PostPactAnswer, which submits an EventRespondPact to the current
 * session.
 */
#include "game/table/dialogs/PactNegotiationArea.h"

#include "game/table/dialogs/ChoosePactPartnerDialog.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/panels/Avatar.h"

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/PlayerColors.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

// The default sink. Without a current session or a receiver the answer is dropped and nothing is
// submitted.
void PostPactAnswer(Player* receiver, bool accepted)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!session || !receiver) return;
    session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(new EventRespondPact(receiver, accepted)), receiver, true);
}

}  // namespace

PactNegotiationArea::PactNegotiationArea(const MilitaryCardDefinition* card, Player* offerer, Player* receiver,
                                         bool receiverIsSideA, MilitaryCard* pactCard)
    : m_receiver(receiver), m_pactCard(pactCard), m_sink(&PostPactAnswer)
{
    SetSize(1440, 820);
    SetTitle(GameStringsText("tit-pact-decide").CStr(), true);
    SetShownMilitaryCard(card, -100, 50, 720);
    const MyCard* shown = GetShownCard();
    // The content starts 80 to the right of the card's scaled edge: a card at -100, 500 wide at
    // scale 1, gives -100 + 500 + 80 = 480. Without a card it starts at 80.
    const float left = shown ? shown->GetX() + shown->GetWidth() * shown->GetScaleX() + 80 : 80;
    // The offerer and the receiver with the pact between them.
    const float w = GetWidth() - 80 - left;
    float y = 200;
    Vesk::RefPtr<Avatar> offering = MakeDialogAvatar(offerer, 200);
    offering->SetName("offerer");
    offering->SetStrengthVisible(true);
    AddChildAt(offering, left + w / 6, y);
    Vesk::RefPtr<Avatar> offered = MakeDialogAvatar(receiver, 200);
    offered->SetName("receiver");
    offered->SetStrengthVisible(true);
    AddChildAt(offered, left + 5 * w / 6, y);
    Vesk::RefPtr<Duv::Area> pact(new Duv::Area("GameScene/vis_pact.png", Duv::kBackgroundImage));
    pact->SetSize(205, 113);
    pact->SetByCenter(true);
    pact->SetName("pact_picture");
    AddChildAt(pact, left + w / 2, y);
    y += 125 + 30;
    // Accepting cancels the pact the offerer offered before.
    const PlayerImage* theirs = offerer ? offerer->GetImage() : nullptr;
    // A missing offerer, image, pact or card skips the note. Otherwise the value
    // AddCancelledPactNote returns, plus 40, moves y down, and the side switch below is placed
    // from that y.
    if (const Pact* current = theirs ? theirs->FindOwnPact() : nullptr; current && current->card) {
        const Vesk::String text = FormatGameText(
            "dialog-pact-cancel-other",
            GameTextArgs().S(current->card->GetColoredName()).P(offerer).P(current->GetPartner(offerer)));
        y += AddCancelledPactNote(*this, *current, text, left, y, w + 20) + 40;
    }
    // For a pact with sides, first is the player on side A and second the one on side B. They feed
    // the card's players and its note, so both must be settled before the face is filled in below.
    Player* first = offerer;
    Player* second = receiver;
    // A pact with sides shows who takes side A: the left knob is always the offerer's.
    if (card && !card->GetPactFlag()) {
        m_sides = new PactSwitch(offerer, receiver, receiverIsSideA);
        if (receiverIsSideA) {
            first = receiver, second = offerer;
            m_sides->SetPlayers(receiver, offerer);
        }
        m_sides->SetScale(1.5f, 1.5f);
        m_sides->SetByCenter(true);
        AddChildAt(m_sides, left + w / 2, y + 50);
    }
    // m_pactCard is a plain pointer, so m_ownCard holds the reference to a face made here. A face
    // passed in stays the caller's and must live until the answer, because a refusal still writes
    // to it.
    if (!m_pactCard && card) {
        m_ownCard = new MilitaryCard(card);
        m_pactCard = m_ownCard;
        m_pactCard->SetPactPlayers(offerer, first, second);
    }
    if (m_pactCard && card) {
        // The note goes onto the caller's face as well, which is why OnGesture takes it off again
        // on a refusal. At a height of 820 the copy sits at (820 - 720) / 2 = 50, where the plain
        // card was shown.
        m_pactCard->SetNote(PactNoteText(card, first, second));
        SetShownMilitaryCardCopy(m_pactCard, -100, (GetHeight() - 720) / 2, 720);
    }
    m_deal = MakeCaptionButton(kRoundButton, GameStringsText("deal").CStr(), 400, 123);
    m_deal->SetName("deal");
    AddChildAt(m_deal, GetWidth() / 2 + 190, GetHeight());
    m_refuse = MakeCaptionButton(kRoundButton, GameStringsText("no_thanks").CStr(), 400, 123);
    m_refuse->SetName("no_thanks");
    AddChildAt(m_refuse, GetWidth() / 2 - 190, GetHeight());
}

PactNegotiationArea::~PactNegotiationArea() = default;

void PactNegotiationArea::RefreshControls()
{
    Dialog::RefreshControls();
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    for (Duv::Area* button : {m_deal.Get(), m_refuse.Get()}) {
        // Answered: the buttons wait for the session, they take no more taps.
        button->SetTapIgnored(m_answered);
        button->SetTexture(Duv::LoadImage(m_answered ? kDisabledButton : kRoundButton));
        // Once answered, the buttons are not registered for hotkeys or focus again.
        if (!hotkeys || m_answered) continue;
        hotkeys->AddHotkeyComponent(button, Duv::GetCurrentScene());
        hotkeys->BindHotkeyTap(button == m_deal.Get() ? "pact_accept" : "pact_reject", button, Duv::GetCurrentScene());
        hotkeys->AddFocusTarget(Vesk::String(""), button, Duv::GetCurrentScene(), 1000);
    }
}

bool PactNegotiationArea::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    if (tap && (sender == m_deal.Get() || sender == m_refuse.Get())) {
        if (m_answered) return true;
        // Set before RefreshControls, which reads it, and before the sink runs, so a further tap
        // that arrives meanwhile ends at the check above.
        m_answered = true;
        PlayButtonSound();
        // Refused, the card goes back to its owner's hand without the offer's marks.
        if (sender == m_refuse.Get() && m_pactCard) {
            m_pactCard->SetNote(Vesk::String(""));
            m_pactCard->ClearPactMarkers();
        }
        RefreshControls();
        if (m_sink) m_sink(m_receiver, sender == m_deal.Get());
        return true;
    }
    return Dialog::OnGesture(sender, event);
}

}  // namespace Zov
