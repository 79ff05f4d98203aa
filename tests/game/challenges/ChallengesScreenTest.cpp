// The challenges' book from the main menu, by pointer through the gesture
// router: the sets with their groups and locks, the bookmarks, the slots'
// states and hover, the book's geometry at each UI scale, the win's light
// and the next challenge's unlock in time, and a challenge started, left,
// continued and played to its end by the pointer player, its result
// recorded through the real end of the game and shown in the book.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MissingNames.h"
#include "framework/ui/effects/Particle.h"
#include "game/ai/controller/Controller.h"
#include "game/context/GameContext.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/screens/challenges/ChallengesScene.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/GameProfile.h"
#include "game/session/states/EndOfGame.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/scene/ConfirmDialog.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "tests/game/app/PointerTableFixture.h"
#include "tests/support/PointerPlayer.h"

namespace {

using Usage = std::pair<std::string, Zov::ScreenHost::UsageParams>;

class ChallengesScreenTest : public gametest::PointerTableTest {
protected:
    void BeforeStart() override
    {
        Vesk::MissingNames::Take();
        Vesk::MissingNames::SetRecording(true);
    }
    void AfterEnd() override
    {
        Vesk::MissingNames::SetRecording(false);
        Vesk::MissingNames::Take();
    }
    void SetUp() override
    {
        // The computer decides in frames no load can stretch: the pointer
        // player's moves then meet the same table on any machine.
        Zov::AI::Controller::SetDefaultStepMs(1e9);
        PointerTableTest::SetUp();
        game->SetUsageSink([this](const char* code, const Zov::ScreenHost::UsageParams& params) {
            usage.emplace_back(code, params);
        });
        for (int i = 0; i < 5; ++i) Frame();
        hand = std::make_unique<civtest::PointerPlayer>(*game, 7, [this](float ms) { Frame(ms); });
    }
    void TearDown() override
    {
        hand.reset();
        PointerTableTest::TearDown();
        Zov::AI::Controller::SetDefaultStepMs(Zov::AI::Controller::kStepMs);
    }
    Zov::ChallengesScene* Book() { return dynamic_cast<Zov::ChallengesScene*>(game->GetRootScene()); }
    Zov::MenuScene1* Menu() { return dynamic_cast<Zov::MenuScene1*>(game->GetRootScene()); }
    void Frames(int n, float ms = 33)
    {
        for (int i = 0; i < n; ++i) Frame(ms);
    }
    bool Tap(Duv::Component* component)
    {
        const bool tapped = hand->Tap(component);
        Frames(3);
        return tapped;
    }
    void OpenFromMenu()
    {
        ASSERT_TRUE(Menu());
        ASSERT_TRUE(Tap(Menu()->GetButton("challenges")));
        Frames(2);
        ASSERT_TRUE(Book());
    }
    // The state icon a slot shows: "locked", "open", "inprogress" or "finished".
    std::string Icon(const char* id)
    {
        Duv::Area* slot = Book()->GetSlot(id);
        for (const auto& child : slot ? slot->GetChildren() : std::vector<Vesk::RefPtr<Duv::Component>>())
            for (const char* icon : {"locked", "open", "inprogress", "finished"})
                if (child->GetName() == Vesk::String(icon)) return icon;
        return "";
    }
    Vesk::Texture* Picture(Duv::Area* slot)
    {
        auto* picture = slot ? dynamic_cast<Duv::Area*>(slot->FindChild("picture")) : nullptr;
        return picture ? picture->GetTexture() : nullptr;
    }
    Vesk::Texture* Image(const char* name) { return resources.GetTexture(name, true); }
    // The first usage event of the code, or null.
    const Usage* Logged(const char* code) const
    {
        for (const Usage& u : usage)
            if (u.first == code) return &u;
        return nullptr;
    }
    static std::string Param(const Usage* u, const char* key)
    {
        if (u)
            for (const auto& [k, v] : u->second)
                if (k == Vesk::String(key)) return v.CStr();
        return "-";
    }
    static Duv::Component* FindNamed(Duv::Component* root, const char* name)
    {
        if (!root) return nullptr;
        if (root->GetName() == Vesk::String(name)) return root;
        for (const auto& child : root->GetChildren())
            if (Duv::Component* found = FindNamed(child.Get(), name)) return found;
        return nullptr;
    }
    Duv::Component* FindShown(const char* name)
    {
        for (uint32_t n = 0; n < game->GetSceneCount(); ++n)
            if (auto* scene = dynamic_cast<Duv::Scene*>(game->GetScene(n)))
                if (Duv::Component* found = FindNamed(scene->GetRoot(), name)) return found;
        return nullptr;
    }
    // Through the pause menu's way to the challenges, by pointer; with
    // conditions, a look at the challenge's conditions first.
    void LeaveThroughThePauseMenu(bool conditions = false)
    {
        auto* pause = dynamic_cast<Zov::PauseScene*>(game->FindScene(Zov::kPauseSceneTypeName));
        ASSERT_TRUE(pause);
        ASSERT_TRUE(Tap(pause->GetMenuButton()));
        Frames(10);
        ASSERT_TRUE(pause->IsMenuOpen());
        if (conditions) {
            ASSERT_TRUE(Tap(pause->GetRulebookButton().area.Get()));
            Zov::BaseScene* window = pause->GetConditionsScene();
            ASSERT_TRUE(window && window->IsOverlayShown());
            EXPECT_TRUE(FindNamed(window->GetRoot(), "classic_1")) << "the challenge's slot";
            ASSERT_TRUE(pause->OnBackPressed());
            Frames(3);
        }
        ASSERT_TRUE(Tap(pause->GetChallengesButton().area.Get()));
        Frames(3);
        ASSERT_TRUE(Book()) << "the pause menu's challenges open the book";
    }

    std::unique_ptr<civtest::PointerPlayer> hand;
    std::vector<Usage> usage;
};

TEST_F(ChallengesScreenTest, TheBookShowsItsSetsGroupsAndLocksAndRemembersTheSetItShows)
{
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    EXPECT_EQ(0, Book()->GetSet());
    EXPECT_EQ("open", Icon("classic_1"));
    EXPECT_EQ("locked", Icon("classic_2"));
    EXPECT_EQ("locked", Icon("classic_3"));
    EXPECT_EQ(Image("scenarios/images/classic_1.png"), Picture(Book()->GetSlot("classic_1")));
    EXPECT_EQ(Image("scenarios/images/d-classic_2.png"), Picture(Book()->GetSlot("classic_2"))) << "dark: locked";
    auto* frame = dynamic_cast<Duv::Area*>(Book()->GetSlot("classic_2")->FindChild("frame"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(Image("scenarios/UI_imgs/slot3.png"), frame->GetTexture()) << "the frame of its difficulty";
    EXPECT_FALSE(Book()->GetDominanceSlot() && Book()->GetDominanceSlot()->IsVisible()) << "nothing won yet";

    // The first open challenge is selected and shown on the right page.
    ASSERT_TRUE(Book()->GetSelected());
    EXPECT_EQ(Vesk::String("classic_1"), Book()->GetSelected()->id);
    EXPECT_EQ(Vesk::String("The First Harvest"), Book()->GetTitleLabel()->GetText());
    EXPECT_NE(nullptr, std::strstr(Book()->GetDescriptionLabel()->GetText().CStr(), "Two peoples share"));
    EXPECT_EQ(Vesk::String("<br />Difficulty: very easy"), Book()->GetStatusText()->GetText()) << "not won: no dominance";
    EXPECT_EQ(Vesk::String("Start game"), Book()->GetPlayCaption()->GetText());
    Duv::Area* players = Book()->GetPlayersPicture();
    ASSERT_TRUE(players);
    EXPECT_EQ(387, int(players->GetHeight())) << "the picture of one opponent";
    auto* opponent = dynamic_cast<Zov::Avatar*>(players->FindChild("opponent0"));
    ASSERT_TRUE(opponent);
    EXPECT_EQ(Vesk::String("Chief Alder"), opponent->GetNameText());
    EXPECT_FALSE(Logged("CH")) << "no active challenge yet";

    // A locked slot takes no tap; the selected one floats above its shadow.
    Tap(Book()->GetSlot("classic_2"));
    EXPECT_EQ(Vesk::String("classic_1"), Book()->GetSelected()->id);
    EXPECT_FALSE(Logged("CHS"));
    Frames(12);
    Zov::Challenge* first = Book()->GetStore()->FindChallenge("classic_1", 0).Get();
    EXPECT_NEAR(0.53f * 1.1f, first->slot->GetScaleX(), 1e-4f);
    EXPECT_LT(first->slot->GetY(), first->restY - 10) << "lifted";

    // The bookmarks cycle the sets, and the profile remembers the set shown.
    ASSERT_TRUE(Tap(Book()->GetTab(0)));
    EXPECT_EQ(2, Book()->GetSet());
    EXPECT_EQ("open", Icon("frontier_1_exp"));
    EXPECT_EQ(Book()->GetTab(1), Book()->GetTabHighlight()->GetParent());
    auto* profile = dynamic_cast<Zov::Profile*>(game->GetCurrentProfile());
    ASSERT_TRUE(profile);
    EXPECT_EQ(1, profile->GetScenarioType());
    // Closed and opened again: the book opens on that set.
    ASSERT_TRUE(Tap(Book()->GetCloseButton()));
    Frames(2);
    EXPECT_TRUE(Logged("CHXC"));
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    EXPECT_EQ(2, Book()->GetSet());
    ASSERT_TRUE(Tap(Book()->GetTab(1)));
    EXPECT_EQ(3, Book()->GetSet());
    ASSERT_TRUE(Tap(Book()->GetTab(2)));
    EXPECT_EQ(0, Book()->GetSet());
    EXPECT_EQ(0, profile->GetScenarioType());
    std::string missing;
    for (const std::string& name : Vesk::MissingNames::Take()) missing += "\n  " + name;
    EXPECT_TRUE(missing.empty()) << "names the book asked for are not in the shipped data:" << missing;
}

// The gap between a group's slots, the play slot, the texts and the list
// follow the game's UI scale.
TEST_F(ChallengesScreenTest, TheBookFollowsTheUIScale)
{
    struct Case {
        float uiScale;
        float gap;
    };
    for (const Case& c : {Case{1.0f, 230}, Case{0.75f, 240}, Case{0.5f, 250}, Case{0.4f, 250}}) {
        SCOPED_TRACE(c.uiScale);
        game->SetDisplayScale(2 * c.uiScale);
        game->RequestMainMenu();
        Frames(2);
        ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
        EXPECT_FLOAT_EQ(c.gap, Book()->GetSlot("classic_2")->GetX() - Book()->GetStore()->FindChallenge("classic_1", 0)->restX);
        EXPECT_FLOAT_EQ(c.uiScale, Book()->GetPlaySlot()->GetScaleX());
        EXPECT_FLOAT_EQ(1536, Book()->GetPlaySlot()->GetY() + 122 * c.uiScale) << "on the page's bottom";
        EXPECT_EQ(int32_t(33 * std::max(c.uiScale, 0.8f)), Book()->GetDescriptionLabel()->GetRequestedFontSize())
            << "legible in a window of 1024 x 768";
        EXPECT_FLOAT_EQ(std::max(c.uiScale, 0.4f), Book()->GetTitleLabel()->GetScaleX());
        EXPECT_FLOAT_EQ(1 - (1 - c.uiScale) / 2, Book()->GetListCanvas()->GetScaleX());
        EXPECT_FLOAT_EQ(c.uiScale, Book()->GetCloseButton()->GetScaleX());
    }
}

// A slot shows the challenge's state; in reveal mode the state before the
// win, with the new state's badge invisible until it is revealed.
TEST_F(ChallengesScreenTest, ASlotShowsItsStateAndTheRevealBringsItUpToDate)
{
    struct Case {
        bool unlocked;
        int best;
        bool reveal;
        const char* picture;
        const char* icon;
        const char* badge;  // null: no badge
    };
    for (const Case& c : {Case{false, -1, false, "scenarios/images/d-classic_2.png", "scenarios/images/locked.png", nullptr},
                          Case{true, -1, false, "scenarios/images/classic_2.png", "scenarios/images/available.png", nullptr},
                          Case{true, 4, false, "scenarios/images/classic_2.png", "scenarios/images/finished.png", nullptr},
                          // Just won: shown open, the finished badge over it.
                          Case{true, 4, true, "scenarios/images/classic_2.png", "scenarios/images/available.png",
                               "scenarios/images/finished.png"},
                          // Just opened: shown locked and dark, the open badge over it.
                          Case{true, -1, true, "scenarios/images/d-classic_2.png", "scenarios/images/locked.png",
                               "scenarios/images/available.png"}}) {
        SCOPED_TRACE(std::string(c.icon) + (c.reveal ? " revealed" : ""));
        Zov::ChallengeRef challenge(new Zov::Challenge("classic_2"));
        challenge->difficulty = 3;
        challenge->unlocked = c.unlocked;
        challenge->bestResult = c.best;
        Vesk::RefPtr<Duv::Area> slot;
        challenge->BuildSlotView(slot, c.reveal);
        ASSERT_TRUE(slot);
        EXPECT_EQ(400, int(slot->GetWidth()));
        EXPECT_EQ(388, int(slot->GetHeight()));
        EXPECT_EQ(Image(c.picture), Picture(slot.Get()));
        ASSERT_GE(slot->GetChildCount(), 3u);
        EXPECT_EQ(Image(c.icon), dynamic_cast<Duv::Area*>(slot->GetChildren()[1].Get())->GetTexture());
        EXPECT_EQ(Image("scenarios/UI_imgs/slot3.png"),
                  dynamic_cast<Duv::Area*>(slot->GetChildren().back().Get())->GetTexture()) << "the frame on top";
        EXPECT_EQ(c.badge != nullptr, bool(challenge->badge));
        if (!c.badge) continue;
        EXPECT_EQ(Image(c.badge), challenge->badge->GetTexture());
        EXPECT_EQ(0, challenge->badge->GetDisplayedColor().a) << "invisible until revealed";
        challenge->slot = slot;
        if (c.best < 0)
            challenge->PlayBadgeAndPictureAnimation(1.2f);
        else
            challenge->PlayBadgeAnimation(0.5f);
        // The animations advance once a frame.
        auto ticks = [&](int n) {
            for (int i = 0; i < n; ++i) {
                Frame(0);
                slot->Tick(50);
            }
        };
        ticks(10);
        EXPECT_EQ(0, challenge->badge->GetDisplayedColor().a) << "after 0.5 s of its delay";
        ticks(35);
        EXPECT_EQ(255, challenge->badge->GetDisplayedColor().a) << "faded in";
        if (c.best < 0) { EXPECT_EQ(Image("scenarios/images/classic_2.png"), Picture(slot.Get())) << "no longer dark"; }
    }

    // The hover: up within 300 ms of the selection, back to rest 300 ms after it ends.
    Zov::ChallengeRef challenge(new Zov::Challenge("classic_1"));
    challenge->BuildSlotView(challenge->slot, false);
    challenge->slot->SetPosition(130, 110);
    challenge->slot->SetScale(0.53f, 0.53f);
    challenge->BuildShadow();
    challenge->StoreRestPosition();
    challenge->UpdateHover(100);
    EXPECT_FLOAT_EQ(130, challenge->slot->GetX()) << "settled: nothing moves";
    challenge->Deselect();
    EXPECT_TRUE(challenge->settled) << "deselecting what is not selected changes nothing";
    challenge->Select();
    challenge->UpdateHover(150);
    EXPECT_NEAR(0.53f * 1.05f, challenge->slot->GetScaleX(), 1e-5f) << "half way up";
    challenge->UpdateHover(150);
    EXPECT_NEAR(0.53f * 1.1f, challenge->slot->GetScaleX(), 1e-5f);
    EXPECT_FLOAT_EQ(212 + 8, challenge->shadow->GetX()) << "the shadow moves against the slot";
    EXPECT_FLOAT_EQ(208 + 16, challenge->shadow->GetY());
    challenge->Deselect();
    challenge->UpdateHover(301);
    EXPECT_TRUE(challenge->settled);
    EXPECT_FLOAT_EQ(130, challenge->slot->GetX());
    EXPECT_FLOAT_EQ(110, challenge->slot->GetY());
    EXPECT_FLOAT_EQ(0.53f, challenge->slot->GetScaleX());
}

// A challenge won for the first time lights up 100 ms after the book opens
// (the first two frames not counted) and opens the next at 3200 ms, which
// becomes selected and active unless the player chose another meanwhile.
TEST_F(ChallengesScreenTest, TheWinLightsAfter100MsAndTheNextChallengeOpensAt3200Ms)
{
    for (const bool chooseMeanwhile : {false, true}) {
        SCOPED_TRACE(chooseMeanwhile ? "another chosen meanwhile" : "nothing chosen");
        const char* won = chooseMeanwhile ? "classic_2" : "classic_1";
        const uint8_t set = 0;
        Zov::GameServices& services = Zov::GetGameServices();
        services.StoreChallengeMargin(set, won, 6);
        services.OnChallengeImproved(set, won);
        game->RequestOriginalChallenges();
        Frame(0);
        ASSERT_TRUE(Book());
        ASSERT_TRUE(Book()->GetJustWon());
        EXPECT_EQ(Vesk::String(won), Book()->GetSelected()->id) << "the just-won challenge is selected on entry";
        EXPECT_EQ("open", Icon(won)) << "shown as before the win";
        const Vesk::String next = Book()->GetNextChallenge()->id;
        EXPECT_EQ("locked", Icon(next.CStr()));
        EXPECT_EQ(Image(chooseMeanwhile ? "scenarios/images/d-classic_3.png" : "scenarios/images/d-classic_2.png"),
                  Picture(Book()->GetSlot(next)));
        Frame(500);  // the second frame after the refill, not counted
        Frame(99);
        EXPECT_FALSE(Book()->IsWinShown());
        Frame(1);
        EXPECT_TRUE(Book()->IsWinShown());
        EXPECT_TRUE(services.GetJustWonChallenge().IsEmpty()) << "shown once";
        Duv::Area* wonSlot = Book()->GetSlot(won);
        EXPECT_EQ(3, wonSlot->GetOwnDrawLayer());
        EXPECT_TRUE(FindNamed(wonSlot, "win_light"));
        Frames(3);
        if (chooseMeanwhile) {
            // The player picks another challenge meanwhile.
            ASSERT_TRUE(Tap(Book()->GetSlot("classic_1")));
            EXPECT_EQ(Vesk::String("classic_1"), Book()->GetSelected()->id);
            EXPECT_EQ("classic_1", Param(Logged("CHS"), "TY"));
            EXPECT_EQ("false", Param(Logged("CHS"), "AS"));
        }
        Frame(3199 - Book()->GetAnimationElapsed());
        EXPECT_FALSE(Book()->IsUnlockShown());
        Frame(1);
        EXPECT_TRUE(Book()->IsUnlockShown());
        EXPECT_TRUE(FindNamed(Book()->GetSlot(next), "grey_glass_broken"));
        EXPECT_EQ(Image(chooseMeanwhile ? "scenarios/images/classic_3.png" : "scenarios/images/classic_2.png"),
                  Picture(Book()->GetSlot(next)))
            << "the opened challenge loses its dark picture";
        const Vesk::String selected = chooseMeanwhile ? Vesk::String("classic_1") : next;
        EXPECT_EQ(selected, Book()->GetSelected()->id);
        EXPECT_EQ(selected, Book()->GetStore()->GetActiveChallenge(set));
        const Usage* unlock = nullptr;
        for (const Usage& u : usage)
            if (u.first == "CHS" && Param(&u, "AS") == "true") unlock = &u;
        EXPECT_EQ(next.CStr(), Param(unlock, "TY"));
        // The set's total dominance stands under the list.
        ASSERT_TRUE(Book()->GetTotalDominanceLabel());
        EXPECT_TRUE(Book()->GetDominanceSlot()->IsVisible());
        EXPECT_EQ(Vesk::String(chooseMeanwhile ? "Total dominance<br />12" : "Total dominance<br />6"),
                  Book()->GetTotalDominanceLabel()->GetText());
        usage.clear();
    }
}

// The path of the challenges from the main menu by pointer: the first
// challenge started, played for a while and left through the pause menu;
// continued by the game object's way back to the challenge in progress and
// by the book's question; played to its end by the pointer player, whose
// win is recorded by the real end of the game (its result shown with the
// challenge's picture); back in the book the win lights up, the next
// challenge opens and the dominance shows.
TEST_F(ChallengesScreenTest, AChallengeIsStartedLeftContinuedAndWonByPointer)
{
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    ASSERT_EQ(Vesk::String("classic_1"), Book()->GetSelected()->id);
    // The deal comes from the game's generator as it stands at the start,
    // the computer player's draws from its own: both are seeded here.
    const char* seed = std::getenv("CIV_CHALLENGE_POINTER_SEED");
    // The default is a seed whose game the pointer player wins (it also looks
    // at the landscape's pictures, which take clicks).
    const uint32_t s = seed ? uint32_t(std::atoi(seed)) : 5u;
    Zov::GameContext::GetCurrent()->GetRandom().SetSeed(1000);
    Zov::GameContext::GetCurrent()->GetOpponentRandom().SetSeed(s);
    hand = std::make_unique<civtest::PointerPlayer>(*game, s * 7 + 1, [this](float ms) { Frame(ms); });
    ASSERT_TRUE(Tap(Book()->GetPlayButton()));
    EXPECT_TRUE(Logged("CHP"));
    EXPECT_EQ("classic_1", Param(Logged("CHXI"), "TY"));
    EXPECT_EQ("B", Param(Logged("CHXI"), "SE")) << "the original set, as its letter";
    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(Vesk::String("classic_1"), session->GetSessionConfig()->scenario);
    EXPECT_EQ(1000, session->GetSessionConfig()->seed);
    EXPECT_EQ(Zov::kGameTypeCampaign, session->GetSessionConfig()->gameType);
    ASSERT_TRUE(hand->PlayUntil([&] { return session->GetSaver().GetEvents().size() > 20; }, 40000, 20000,
                                [&] { return session->GetSaver().GetEvents().size(); }))
        << hand->GetStuckReport();
    game->FlushSaves();
    const size_t events = session->GetSaver().GetEvents().size();
    session.Reset();
    ASSERT_NO_FATAL_FAILURE(LeaveThroughThePauseMenu(true));
    EXPECT_EQ("inprogress", Icon("classic_1"));
    EXPECT_EQ(Vesk::String("Play or continue"), Book()->GetPlayCaption()->GetText());
    EXPECT_EQ("classic_1", Param(Logged("CH"), "TY")) << "the active challenge selected";

    // The game object's way back to the challenge in progress.
    game->RequestChallengeContinuation();
    Frames(5);
    session = game->GetSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(Vesk::String("classic_1"), session->GetSessionConfig()->scenario);
    EXPECT_EQ(events, session->GetSaver().GetEvents().size());
    session.Reset();
    ASSERT_NO_FATAL_FAILURE(LeaveThroughThePauseMenu());

    // The book's question: while it is open nothing else reacts; closed, the book stays.
    ASSERT_TRUE(Tap(Book()->GetPlayButton()));
    Zov::ConfirmDialog* question = Book()->GetContinueDialog();
    ASSERT_TRUE(question && question->IsShown());
    EXPECT_EQ(Vesk::String("Continue this challenge where you left it?"), question->GetMessageLabel()->GetText());
    EXPECT_TRUE(Logged("CHR"));
    Tap(Book()->GetTab(0));
    EXPECT_EQ(0, Book()->GetSet());
    ASSERT_TRUE(Tap(question->GetCloseButton()));
    EXPECT_FALSE(question->IsShown());
    EXPECT_TRUE(Logged("CHRXC"));
    ASSERT_TRUE(Book());
    ASSERT_TRUE(Tap(Book()->GetPlayButton()));
    ASSERT_TRUE(Tap(Book()->GetContinueDialog()->GetYesButton()));
    EXPECT_TRUE(Logged("CHRXR"));
    Frames(5);
    session = game->GetSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(Vesk::String("classic_1"), session->GetSessionConfig()->scenario);
    EXPECT_EQ(events, session->GetSaver().GetEvents().size()) << "the saved game resumed";

    // Played to the end: the result shows the challenge's slot over its group's background.
    ASSERT_TRUE(hand->PlayUntil([&] { return FindShown("challenge_card") != nullptr; }, 200000, 20000,
                                [&] { return session->GetSaver().GetEvents().size(); }))
        << hand->GetStuckReport();
    EXPECT_TRUE(FindShown("background")) << "won: the background of the challenge's group";
    int person = -1, best = -1;
    for (Zov::Player* player : session->GetSeatedPlayers())
        (player->IsLocal() ? person : best) = std::max(player->IsLocal() ? person : best, player->GetImage()->culture);
    ASSERT_GE(person, best) << "the pointer player won the easy challenge";
    ASSERT_TRUE(hand->PlayUntil([&] { return Book() != nullptr; }, 20000, 20000,
                                [&] { return session->GetSaver().GetEvents().size(); }))
        << hand->GetStuckReport();
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
    session.Reset();

    // Back in the book: the win lights up, the next challenge opens and is selected.
    EXPECT_EQ(Vesk::String("classic_1"), Book()->GetSelected()->id);
    Frames(110);
    EXPECT_TRUE(Book()->IsWinShown());
    EXPECT_TRUE(Book()->IsUnlockShown());
    EXPECT_EQ(Vesk::String("classic_2"), Book()->GetSelected()->id);
    EXPECT_EQ(Image("scenarios/images/classic_2.png"), Picture(Book()->GetSlot("classic_2")));
    ASSERT_TRUE(Tap(Book()->GetSlot("classic_1")));
    EXPECT_EQ(Vesk::String::Format("Dominance: %d<br />Difficulty: very easy", person - best),
              Book()->GetStatusText()->GetText());
    if (person > best) {
        EXPECT_EQ(Vesk::String::Format("Total dominance<br />%d", person - best),
                  Book()->GetTotalDominanceLabel()->GetText());
    }
    // Reopened: the finished game is no longer offered for continuing.
    ASSERT_TRUE(Tap(Book()->GetCloseButton()));
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    EXPECT_EQ("finished", Icon("classic_1"));
    EXPECT_EQ("open", Icon("classic_2"));
    EXPECT_EQ("locked", Icon("classic_3"));
    std::string missing;
    for (const std::string& name : Vesk::MissingNames::Take()) missing += "\n  " + name;
    EXPECT_TRUE(missing.empty()) << "names the challenge asked for are not in the shipped data:" << missing;
}

// Every start of a challenge deals a new game: its seed is the game's
// generator as it stands, never one the scenario fixes; the book's "no"
// to continuing starts such a new game.
TEST_F(ChallengesScreenTest, EachStartOfAChallengeDealsANewGame)
{
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    Zov::GameContext::GetCurrent()->GetRandom().SetSeed(4242);
    ASSERT_TRUE(Tap(Book()->GetPlayButton()));
    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    ASSERT_TRUE(session);
    const int32_t first = session->GetSessionConfig()->seed;
    EXPECT_EQ(4242, first);
    ASSERT_TRUE(hand->PlayUntil([&] { return session->GetSaver().GetEvents().size() > 3; }, 20000, 20000,
                                [&] { return session->GetSaver().GetEvents().size(); }))
        << hand->GetStuckReport();
    game->FlushSaves();
    session.Reset();
    ASSERT_NO_FATAL_FAILURE(LeaveThroughThePauseMenu());

    ASSERT_TRUE(Tap(Book()->GetPlayButton()));
    Zov::ConfirmDialog* question = Book()->GetContinueDialog();
    ASSERT_TRUE(question && question->IsShown()) << "the first game was saved";
    ASSERT_TRUE(Tap(question->GetNoButton()));
    EXPECT_TRUE(Logged("CHRXS"));
    session = game->GetSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(Vesk::String("classic_1"), session->GetSessionConfig()->scenario);
    EXPECT_NE(first, session->GetSessionConfig()->seed) << "a new deal, not the saved game";
}

}  // namespace
