// The built program as a person starts it, driven by synthetic pointer and
// key events in its own virtual display: a profile is made, a game against
// the computer set up, a row card taken and the turn ended. Each step is
// checked in what the program leaves behind (its log, its profile and its
// saved game); a picture of the window after each step is kept in the build
// folder ("pointer-smoke/").
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/session/Event.h"
#include "engine/session/EventRecord.h"
#include "engine/session/EventsFile.h"
#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/context/GameContext.h"
#include "game/session/events/GameEventIds.h"
#include "game/session/session/SessionGameHost.h"
#include "tests/app/RealProgram.h"
#include "tests/support/TestSupport.h"

namespace {

using civtest::WaitUntil;

// The design screen every scene is laid out on.
constexpr int kDesignWidth = 2048;
constexpr int kDesignHeight = 1536;

class PointerSmokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.Available()) << program.SkipReason();
        ASSERT_TRUE(program.StartDisplay());
    }

    void StartProgram()
    {
        ASSERT_TRUE(program.Start()) << program.Describe();
        ASSERT_TRUE(WaitUntil([&] { return Log().find("Start: main menu shown") != std::string::npos; }, 60))
            << Log();
        width = program.LastTree().WindowWidth();
        height = program.LastTree().WindowHeight();
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
    }

    std::string Log() { return program.Log(); }

    // A press and release at a point of the design screen.
    void Click(int designX, int designY)
    {
        const std::string at = std::to_string(designX * width / kDesignWidth) + " " +
                                std::to_string(designY * height / kDesignHeight);
        program.Run("xdotool mousemove --window " + program.WindowId() + " " + at + " click 1");
        // A frame or two for the press to reach the scene.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // A click that changes the screen: waits, bounded, until the shown
    // widgets have changed and hold still, so that slow machines do not
    // click into a screen still coming up.
    void ClickToNextScreen(int designX, int designY)
    {
        const std::string before = program.Tree().text;
        Click(designX, designY);
        std::string previous = before;
        program.WaitFor(
            [&](const civtest::ShownTree& tree) {
                const bool still = !tree.Empty() && tree.text != before && tree.text == previous;
                previous = tree.text;
                return still;
            },
            10);
    }

    void Type(const std::string& text) { program.Type(text); }

    void Picture(const std::string& name) { program.Picture(name); }

    std::string ProfileFolder() const { return program.RamPath("profiles/Ann"); }

    // The type ids of the saved game's events, read with the game's factory.
    std::vector<int32_t> SavedEvents()
    {
        std::vector<int32_t> types;
        const std::string path = ProfileFolder() + "/saves/autosavesingleplayer.events";
        if (!civtest::FileExists(path)) return types;
        if (!cards) cards = std::make_unique<Zov::AI::SelfPlayEnvironment>(civtest::DataDir(), scratch.Path());
        Zov::GameContext context(1);
        Zov::SessionGameHost host(context);
        std::stringstream bytes(civtest::ReadFile(path));
        Vesk::EventsFileHeader header;
        Vesk::ReadEventsFile(
            bytes, [&](Vesk::SerializationContext& in) { return Vesk::ReadEventRecord(in, host.GetEventFactory()); },
            header, [&](Vesk::RefPtr<Vesk::BaseEvent> event) { types.push_back(event->typeId); });
        return types;
    }

    // The saved game stops growing: the computer players wait for the person.
    // A person seated first decides before anything is saved: no file yet.
    bool SettleTable()
    {
        size_t count = SavedEvents().size();
        int quiet = 0;
        return WaitUntil(
            [&] {
                const size_t now = SavedEvents().size();
                quiet = now == count ? quiet + 1 : 0;
                count = now;
                return quiet >= 20;
            },
            60);
    }

    static size_t CountOf(const std::vector<int32_t>& types, int32_t type)
    {
        size_t n = 0;
        for (int32_t t : types) n += t == type;
        return n;
    }

    civtest::RealProgram program{civtest::BinaryDir() + "/pointer-smoke"};
    int width = 0, height = 0;
    civtest::TempDir scratch;
    std::unique_ptr<Zov::AI::SelfPlayEnvironment> cards;
};

TEST_F(PointerSmokeTest, APersonMakesAProfileStartsAGameTakesARowCardAndEndsTheTurn)
{
    StartProgram();
    if (HasFatalFailure()) return;
    // A first start: the profile scene lies over the main menu.
    Picture("first-start");

    Click(1024, 920);  // the name field
    Type("Ann");
    Picture("name-typed");
    const std::string profiles = program.RamPath("profiles/profiles_config.v2");
    ASSERT_FALSE(civtest::FileExists(profiles));
    ClickToNextScreen(1024, 1100);  // "Create"
    ASSERT_TRUE(WaitUntil([&] { return civtest::FileExists(profiles); }, 10))
        << "the profile is kept\n"
        << Log();
    Picture("main-menu");

    ClickToNextScreen(1024, 705);  // "Custom game", first under the local games' header
    Picture("training-notice");
    ClickToNextScreen(1024, 966);  // the notice's "OK", centred under its text
    Picture("setup");
    ClickToNextScreen(1024, 1086);  // "Start game"
    ASSERT_TRUE(WaitUntil([&] { return civtest::FileExists(ProfileFolder() + "/settings/config_custom.v2"); }, 10))
        << "the setup is kept in the profile\n"
        << Log();
    ASSERT_TRUE(SettleTable()) << "the table is never quiet\n" << Log();
    // Until the hint asks for row cards the table is still being set up
    // (the row dealt card by card) and takes no card.
    ASSERT_TRUE(program.WaitFor(
        [](const civtest::ShownTree& tree) { return tree.TextContaining("Take cards from the row") != nullptr; }, 60))
        << "the person's turn never began\n"
        << Log();
    Picture("table");
    const std::vector<int32_t> before = SavedEvents();

    // The row's first cards cost one action; a computer player may have
    // taken some already, so the first slot that still holds one is taken.
    // A machine busy with other tests may take a few seconds to answer.
    bool taken = false;
    const auto tookOne = [&] {
        return WaitUntil([&] { return CountOf(SavedEvents(), Zov::kEventTakeCard) > CountOf(before, Zov::kEventTakeCard); },
                         8);
    };
    // A tap opens the card's detail, where its button takes it: a double
    // click would be quicker, but a machine busy with other tests may part
    // its two clicks (the table's double tap has its own tests).
    const auto isTakeButton = [](const civtest::ShownNode& node) { return node.text == "Take the card"; };
    for (int slot = 0; slot < 5 && !taken; ++slot) {
        Click(70 + 124 * slot, 160);  // an empty slot opens nothing
        if (program.ClickSteady(isTakeButton, 5)) taken = tookOne();
        // A card this turn cannot pay for: its detail closed for the next.
        if (!taken) program.Key("Escape");
    }
    if (!taken) Picture("no-card-taken");
    ASSERT_TRUE(taken) << "no row card was taken\n" << Log();
    Picture("card-taken");
    const std::vector<int32_t> afterTake = SavedEvents();

    const auto turnEnded = [&] {
        const std::vector<int32_t> now = SavedEvents();
        for (size_t i = afterTake.size(); i < now.size(); ++i)
            if (now[i] == Zov::kEventEndTurn) return true;
        return false;
    };
    // What the turn leaves undone is asked first; Enter ends the turn anyway.
    // On a loaded machine the taken card may still be on its way to the
    // hand, and the table takes no click until it is in: clicked again.
    bool ended = false;
    for (int attempt = 0; attempt < 5 && !ended; ++attempt) {
        Click(1924, 1486);  // "End turn"
        ended = WaitUntil(turnEnded, 3);
        if (!ended) {
            if (attempt == 0) Picture("end-turn-warnings");
            program.Key("Return");
            ended = WaitUntil(turnEnded, 3);
        }
    }
    ASSERT_TRUE(ended) << "the turn did not end\n" << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Picture("turn-ended");
    EXPECT_TRUE(program.Running()) << Log();
}

}  // namespace
