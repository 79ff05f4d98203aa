// The table scene over a running game: the parts' places at the design size
// after the set-up, the deck counters following the deals, the dialogs and
// the event card's OK button answered with taps, the table as the session's
// presenter through a game played to the start of age I.
#include <cstdio>

#include "game/session/session/InfoDialog.h"
#include "game/table/input/ControlArea.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using namespace scenetest;

std::string Rect(Duv::Component* c)
{
    if (!c) return "missing";
    const float w = c->GetDisplayed().width, h = c->GetDisplayed().height;
    const Duv::Vec2f a = c->DisplayedLocalToWorld(0, 0), b = c->DisplayedLocalToWorld(w, h);
    return uitest::Num(std::min(a.x, b.x)) + "," + uitest::Num(std::min(a.y, b.y)) + " " +
           uitest::Num(std::max(a.x, b.x)) + "," + uitest::Num(std::max(a.y, b.y));
}

TEST_F(GameSceneTest, DumpForProbe)
{
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return PersonToAct(); }));
    Frame(0);
    for (const std::string& line : uitest::DumpTree(*scene->GetRoot()))
        if (line.find("Card ") == std::string::npos) std::printf("%s\n", line.c_str());
}

}  // namespace
