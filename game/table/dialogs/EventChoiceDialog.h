#pragma once
// The choice a pending question demands (an event card, a leader's or a
// wonder's choice, a shortage of blue tokens): the answers as buttons, the
// ones not allowed refused with the error sound. Choosing posts the answer
// for the player the dialog asks (in a hot-seat game not necessarily the
// one the table shows) and closes the dialog.
#include <functional>
#include <vector>

#include "framework/ui/core/UIEvent.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/table/dialogs/Dialog.h"

namespace Duv {
class PlayerHand;
class UIScrollList;
}  // namespace Duv

namespace Zov {

class ButtonWithCost;
class ChoiceButtonListAdapter;
class Player;

class EventChoiceDialog : public Dialog {
public:
    // Where an answer goes: by default the session's answer event for the player.
    using AnswerSink = std::function<void(Player* player, int answer)>;

    EventChoiceDialog(UnresolvedAction* question, Player* player);
    ~EventChoiceDialog() override;

    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;

    // False for an index out of the player's current answers or one not available.
    bool IsAnswerAllowed(int index) const;
    void SetAnswerSink(AnswerSink sink) { m_sink = std::move(sink); }

    Player* GetPlayer() const { return m_player; }
    bool IsPlanning() const { return m_planning; }
    bool IsShortage() const { return m_shortage; }
    // The buttons in the answers' order (the planning layout: its three cards).
    const std::vector<Vesk::RefPtr<Duv::Component>>& GetAnswerButtons() const { return m_buttons; }
    Duv::Area* GetPassButton() const { return m_pass; }
    // The scrolling list of the answers (none in the planning layout).
    Duv::UIScrollList* GetList() const { return m_list.Get(); }
    Duv::PlayerHand* GetPlanningHand() const { return m_planningHand.Get(); }

private:
    void Answer(int index);
    void BuildList(int kind);
    void BuildPlanningChoice();
    void ShowQuestionCard(const UnresolvedAction* question);
    void LineUpCosts(float width);
    float ShownCardWidth() const;

    Vesk::RefPtr<UnresolvedAction> m_question;
    Player* m_player;
    std::vector<AnswerOption> m_answers;
    std::vector<Vesk::RefPtr<Duv::Component>> m_buttons;
    // The answers' action buttons, caption and cost (list layout).
    std::vector<Vesk::RefPtr<ButtonWithCost>> m_actionButtons;
    Vesk::RefPtr<Duv::Area> m_pass;
    Vesk::RefPtr<Duv::UIScrollList> m_list;
    Vesk::RefPtr<ChoiceButtonListAdapter> m_adapter;
    // The list's choice comes straight to the dialog, whichever scene was
    // current when it was built (the hand-over cover, in a hot-seat game).
    struct ChoiceListener : Duv::UIListener {
        EventChoiceDialog* dialog = nullptr;
        bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override
        {
            return dialog && dialog->OnGesture(sender, event);
        }
    } m_choiceListener;
    Vesk::RefPtr<Duv::PlayerHand> m_planningHand;
    bool m_planning = false;
    bool m_shortage = false;
    bool m_answered = false;
    AnswerSink m_sink;
};

}  // namespace Zov
