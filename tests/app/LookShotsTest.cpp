// Pictures of the program's screens for a person to look at side by side:
// CIV_LOOK_SHOTS=<folder> writes them there (the window size from
// CIV_LOOK_SIZE=<w>x<h>, 1024x768 without it); without it the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/session/config/SessionConfig.h"
#include "game/session/session/GameSession.h"
#include "game/rules/player/Player.h"
#include "framework/ui/cards/CardSlot.h"
#include "game/app/Game.h"
#include "game/table/scene/GameScene.h"
#include "tests/app/LookFixture.h"

namespace {

// A fresh program is started for each test and shut down when the fixture is destroyed. Without a
// folder SetUp skips before anything is started.
class LookShotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("CIV_LOOK_SHOTS");
        if (!folder || !*folder) GTEST_SKIP() << "set CIV_LOOK_SHOTS=<folder> to take the pictures";
        m_folder = folder;
        std::filesystem::create_directories(m_folder);
        int w = 1024, h = 768;
        // Values that do not parse keep their defaults: "800" alone gives 800x768.
        if (const char* size = std::getenv("CIV_LOOK_SIZE")) std::sscanf(size, "%dx%d", &w, &h);
        m_program = std::make_unique<looktest::LookProgram>(w, h);
        ASSERT_TRUE(m_program->Start());
    }
    void Shoot(const char* name)
    {
        // A picture that fails is reported without ending the test, so the later ones are still
        // taken.
        const std::string path = m_folder + "/" + name + ".png";
        EXPECT_TRUE(m_program->Shoot(path)) << path;
    }
    // A game of one person (the first seat) against computer players, shown
    // once the person has to decide.
    Vesk::RefPtr<Zov::GameSession> StartTable(int seats, int32_t seed)
    {
        Zov::SessionConfigRef config(new Zov::SessionConfig());
        config->gameType = Zov::kGameTypeSinglePlayer;
        config->seed = seed;
        config->agesToPlay = 1;
        config->AddPlayer("Ann", false, 1, Vesk::String(""), 0, true, false, false, false, false, 0, nullptr);
        for (int seat = 1; seat < seats; ++seat)
            config->AddPlayer(Vesk::String::Format("Computer %d", seat), false, 0, Vesk::String(""), 0, false, false,
                              true, false, false, seat, nullptr);
        config->AssignDefaultColours(0);
        Vesk::RefPtr<Zov::GameSession> session = m_program->Game().StartGame(config.Get());
        size_t events = 0;
        int quiet = 0;
        // At most 3000 frames of 100 ms, so 300 seconds of game time. The table counts as settled
        // once the number of saved events has stood still for 31 frames in a row and the deciding
        // player is not a computer. If the limit is reached first, the session is returned as it
        // stands.
        for (int frame = 0; frame < 3000; ++frame) {
            m_program->Frame(100);
            const size_t now = session->GetSaver().GetEvents().size();
            quiet = now == events ? quiet + 1 : 0;
            events = now;
            Zov::Player* deciding = session->GetDecidingPlayer();
            if (events > 0 && quiet > 30 && deciding && !deciding->HasAI()) break;
        }
        m_program->Frames(10);
        return session;
    }
    std::string m_folder;
    std::unique_ptr<looktest::LookProgram> m_program;
};

TEST_F(LookShotsTest, Screens)
{
    // About one second of program time (30 x 33 ms) before the picture.
    m_program->Frames(30);
    Shoot("menu");
}

TEST_F(LookShotsTest, Tables)
{
    Vesk::RefPtr<Zov::GameSession> two = StartTable(2, 7);
    Shoot("table2");
    auto* table = static_cast<Zov::GameScene*>(m_program->Game().FindScene(Zov::kGameSceneTypeName));
    ASSERT_TRUE(table);
    for (int slot : {2, 6, 10}) {
        Duv::CardSlot* s = table->GetRowSlot(slot);
        // A slot without a card is passed over, so the number of detail pictures depends on the
        // deal.
        if (!s || !s->GetCard()) continue;
        m_program->Click(s->GetCard());
        m_program->Frames(30);
        Shoot(("detail" + std::to_string(slot)).c_str());
        // Closes the detail by its "close_frame" when one is shown, otherwise by a second click on
        // the card.
        m_program->Click(m_program->Find("close_frame") ? m_program->Find("close_frame") : s->GetCard());
        m_program->Frames(30);
    }
    m_program->Click(m_program->Find("pause_menu"));
    m_program->Frames(30);
    Shoot("pause");
    // The second game starts in the same program with the pause screen still up, while the first
    // session is held until the test ends.
    Vesk::RefPtr<Zov::GameSession> four = StartTable(4, 9);
    Shoot("table4");
}

}  // namespace
