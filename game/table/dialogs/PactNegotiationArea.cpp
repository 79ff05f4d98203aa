#include "game/table/dialogs/PactNegotiationArea.h"

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

void PostPactAnswer(Player* receiver, bool accepted)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!session || !receiver) return;
    session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(new EventRespondPact(receiver, accepted)), receiver, true);
}

}  // namespace

PactNegotiationArea::PactNegotiationArea(const MilitaryCardDefinition* card, Player* offerer, Player* receiver,
                                         bool receiverIsSideA)
    : m_receiver(receiver), m_sink(&PostPactAnswer)
{
    SetSize(1440, 820);
    if (card) SetTitle(card->GetColoredName().CStr(), true);
    // A pact with sides names who takes side A.
    if (card && !card->GetPactFlag()) {
        const Player* sideA = receiverIsSideA ? receiver : offerer;
        Vesk::RefPtr<Label> sides(new Label("", 500, 560, kStyleBasic, 800, 60));
        // The player's own name: shown as text, never as mark-up.
        sides->SetRawText(sideA ? sideA->Vesk::Player::GetName().CStr() : "");
        sides->SetName("side-a");
        AddChild(sides);
    }
    m_deal = MakeCaptionButton(kRoundButton, GameStringsText("deal").CStr(), 400, 123);
    m_deal->SetName("deal");
    AddChildAt(m_deal, GetWidth() * 2 / 3, GetHeight());
    m_refuse = MakeCaptionButton(kRoundButton, GameStringsText("no_thanks").CStr(), 400, 123);
    m_refuse->SetName("no_thanks");
    AddChildAt(m_refuse, GetWidth() / 3, GetHeight());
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
        if (hotkeys && !m_answered) hotkeys->AddHotkeyComponent(button, Duv::GetCurrentScene());
    }
}

bool PactNegotiationArea::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    if (tap && (sender == m_deal.Get() || sender == m_refuse.Get())) {
        if (m_answered) return true;
        m_answered = true;
        PlayButtonSound();
        RefreshControls();
        if (m_sink) m_sink(m_receiver, sender == m_deal.Get());
        return true;
    }
    return Dialog::OnGesture(sender, event);
}

}  // namespace Zov
