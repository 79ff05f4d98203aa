// The challenges from the main menu, by pointer through the gesture router:
// the book shows the set's group with its locks and cycles its sets, a
// challenge is started and played for a while by the pointer player, left,
// offered for continuing and resumed from its save; a recorded win opens
// the next challenge, which is selected, and the dominance is shown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/context/GameContext.h"
#include "game/screens/challenges/ChallengesScene.h"
#include "game/screens/menu/MenuScene.h"
#include "tests/game/app/PointerTableFixture.h"
#include "tests/support/PointerPlayer.h"

namespace {

class ChallengesScreenTest : public gametest::PointerTableTest {
protected:
    void SetUp() override
    {
        PointerTableTest::SetUp();
        for (int i = 0; i < 5; ++i) Frame();
        hand = std::make_unique<civtest::PointerPlayer>(*game, 7, [this](float ms) { Frame(ms); });
    }
    void TearDown() override
    {
        hand.reset();
        PointerTableTest::TearDown();
    }
    Zov::ChallengesScene* Book() { return dynamic_cast<Zov::ChallengesScene*>(game->GetRootScene()); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Frame(33);
    }
    bool Tap(Duv::Component* component)
    {
        const bool tapped = hand->Tap(component);
        Frames(3);
        return tapped;
    }
    std::string Mark(const char* id)
    {
        Duv::Component* slot = Book()->GetSlot(id);
        for (const auto& child : slot ? slot->GetChildren() : std::vector<Vesk::RefPtr<Duv::Component>>())
            for (const char* mark : {"locked", "open", "finished"})
                if (child->GetName() == Vesk::String(mark)) return mark;
        return "";
    }

    std::unique_ptr<civtest::PointerPlayer> hand;
};

TEST_F(ChallengesScreenTest, AChallengeIsStartedContinuedAndItsWinOpensTheNext)
{
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Tap(menu->GetButton("challenges")));
    Frames(3);
    ASSERT_TRUE(Book());
    EXPECT_EQ(0, Book()->GetSet());
    EXPECT_EQ("open", Mark("classic_1"));
    EXPECT_EQ("locked", Mark("classic_2"));
    EXPECT_EQ("locked", Mark("classic_3"));
    EXPECT_EQ(Vesk::String("Total dominance: 0"), Book()->GetTotalDominanceText());
    // The bookmarks cycle through the sets.
    ASSERT_TRUE(Tap(Book()->GetTab(0)));
    EXPECT_EQ(2, Book()->GetSet());
    EXPECT_EQ("open", Mark("frontier_1_exp"));
    ASSERT_TRUE(Tap(Book()->GetTab(1)));
    ASSERT_TRUE(Tap(Book()->GetTab(2)));
    EXPECT_EQ(0, Book()->GetSet());

    // The first challenge started by pointer, a few moves made, and left.
    ASSERT_TRUE(Tap(Book()->GetSlot("classic_1")));
    EXPECT_EQ(Vesk::String("The First Harvest"), Book()->GetTitleText());
    Zov::GameContext::GetCurrent()->GetOpponentRandom().SetSeed(11);
    ASSERT_TRUE(Tap(Book()->GetPlayButton()));
    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(Vesk::String("classic_1"), session->GetSessionConfig()->scenario);
    EXPECT_EQ(Zov::kGameTypeCampaign, session->GetSessionConfig()->gameType);
    hand->PlayUntil([&] { return session->GetSaver().GetEvents().size() > 15; }, 40000, 20000,
                    [&] { return session->GetSaver().GetEvents().size(); });
    game->FlushSaves();
    const size_t events = session->GetSaver().GetEvents().size();
    ASSERT_GT(events, 15u);
    session.Reset();
    game->RequestOriginalChallenges();
    Frames(5);
    ASSERT_TRUE(Book());

    // Played again: its saved game is offered and resumed.
    ASSERT_TRUE(Book()->GetSelected());
    EXPECT_EQ(Vesk::String("classic_1"), Book()->GetSelected()->id) << "the active challenge";
    ASSERT_TRUE(Tap(Book()->GetPlayButton()));
    ASSERT_TRUE(Book()->GetContinueDialog());
    ASSERT_TRUE(Book()->GetContinueDialog()->IsVisible());
    ASSERT_TRUE(Tap(Book()->GetContinueDialog()->GetSubmitButton()));
    Frames(30);
    session = game->GetSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(Vesk::String("classic_1"), session->GetSessionConfig()->scenario);
    EXPECT_GE(session->GetSaver().GetEvents().size(), events) << "the saved game resumed";
    session.Reset();

    // The game's end records a win of 9 (the end-of-game rule's calls);
    // leaving it opens the book, where the next challenge is open and selected.
    Zov::GameServices& services = Zov::GetGameServices();
    services.StoreChallengeMargin(0, "classic_1", 9);
    services.OnChallengeImproved(0, "classic_1");
    game->RequestOriginalChallenges();
    Frames(5);
    ASSERT_TRUE(Book());
    EXPECT_EQ("finished", Mark("classic_1"));
    EXPECT_EQ("open", Mark("classic_2"));
    EXPECT_EQ("locked", Mark("classic_3"));
    ASSERT_TRUE(Book()->GetSelected());
    EXPECT_EQ(Vesk::String("classic_2"), Book()->GetSelected()->id);
    EXPECT_EQ(Vesk::String("Total dominance: 9"), Book()->GetTotalDominanceText());
    ASSERT_TRUE(Tap(Book()->GetSlot("classic_1")));
    EXPECT_NE(nullptr, std::strstr(Book()->GetStatusText().CStr(), "Dominance: 9"));

    // Closed: the main menu again.
    ASSERT_TRUE(Tap(Book()->GetCloseButton()));
    Frames(3);
    EXPECT_TRUE(dynamic_cast<Zov::MenuScene1*>(game->GetRootScene()));
}

}  // namespace
