#pragma once
// A scene whose gestures go to the table's dialog presenter first, as the
// table scene's do.
#include "game/table/dialogs/DialogPresenter.h"
#include "tests/framework/app/ShellFixture.h"

namespace dialogtest {

class RoutingScene : public shelltest::TestScene {
public:
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        return dialogs && dialogs->OnGesture(dynamic_cast<Duv::Component*>(sender), event);
    }
    Zov::DialogPresenter* dialogs = nullptr;
};

}  // namespace dialogtest
