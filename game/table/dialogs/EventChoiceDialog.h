#pragma once
// The choice a pending question demands (an event card, a leader's or a
// wonder's choice, a shortage of blue tokens): the answers as buttons, the
// ones not allowed refused with the error sound. Choosing posts the answer
// for the player the dialog asks (in a hot-seat game not necessarily the
// one the table shows) and closes the dialog.
#include <functional>
#include <vector>

#include "game/rules/image/UnresolvedAction.h"
#include "game/table/dialogs/Dialog.h"

namespace Zov {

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
    const std::vector<Vesk::RefPtr<Duv::Area>>& GetAnswerButtons() const { return m_buttons; }
    Duv::Area* GetPassButton() const { return m_pass; }

private:
    void Answer(int index);

    Vesk::RefPtr<UnresolvedAction> m_question;
    Player* m_player;
    std::vector<AnswerOption> m_answers;
    std::vector<Vesk::RefPtr<Duv::Area>> m_buttons;
    Vesk::RefPtr<Duv::Area> m_pass;
    bool m_planning = false;
    bool m_shortage = false;
    bool m_answered = false;
    AnswerSink m_sink;
};

}  // namespace Zov
