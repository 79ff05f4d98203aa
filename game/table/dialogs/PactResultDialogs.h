#pragma once
// What the table sees of a pact: the answer to an offer (both players, the
// pact's picture or its rejection, and for a pact with sides who took side
// A) and the cancellation of a pact in play. Information dialogs closed by OK.
#include "game/table/dialogs/AggressionResultDialogs.h"

namespace Zov {

class PactSwitch;

class PactResultDialog : public BaseAggressionOrWarDialog {
public:
    // The title comes localised from the session; the text is the log's.
    PactResultDialog(const MilitaryCardDefinition* card, Player* offerer, Player* receiver, Player* sideA,
                     const char* title, const char* text, bool accepted);
    ~PactResultDialog() override;

    PactSwitch* GetSwitch() const { return m_switch; }
    Duv::Area* GetPicture() const { return m_picture; }
    bool IsAccepted() const { return m_accepted; }

private:
    Vesk::RefPtr<PactSwitch> m_switch;
    Vesk::RefPtr<Duv::Area> m_picture;
    bool m_accepted;
};

class CancelPactDialog : public BaseAggressionOrWarDialog {
public:
    CancelPactDialog(const MilitaryCardDefinition* card, Player* canceller, Player* partner);
    ~CancelPactDialog() override;
};

}  // namespace Zov
