// Whole seeded games played by the pointer-driven player on the real game
// object and its table at the design size: the people's seats only through
// taps on what the table shows, the computer players by the real opponents.
// Each game must reach its final score without a failed soft assertion, and
// its save, continued by the game object, must replay to the same game.
//
// The CI games play age I; CIV_POINTER_GAMES=<n> (see docs/pointer-games.md) runs
// n games of 2, 3 and 4 seats with one or two people to the end of age III.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/core/Config.h"
#include "engine/core/MissingNames.h"
#include "engine/core/NameTables.h"
#include "game/context/GameContext.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/ai/selfplay/GameDescription.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/config/ConfigPlayer.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/achievements/AchievementPopup.h"
#include "game/achievements/AchievementsScreen.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/scene/GameScene.h"
#include "tests/game/app/PointerTableFixture.h"
#include "tests/support/PointerPlayer.h"

namespace {

// Every dialog class of the table and every command word its menus carry,
// for the list of those the games never showed (the command table's
// pretolin_build, pretolin_develop and pretolin_upgrade come from no menu).
const char* const kDialogKinds[] = {
    "AggressionDefendedResultDialog", "AggressionResultDialog",   "BasicInfoDialog",
    "CancelPactDialog",               "ChooseOpponentDialog",     "ChoosePactPartnerDialog",
    "ColonisationAuctionDialog",      "ColonisationResultDialog", "ColonisationSacrificeUnitsDialog",
    "ConfirmDialog",                  "ConfirmEndTurnDialog",     "EndOfAgeDialog",
    "EndOfGameView",                  "EventChoiceDialog",        "GameConfirmDialog",
    "HimejiCastleSacrificeDialog",    "NextPlayerScene",          "PactResultDialog",
    "PlayDefenseCardsDialog",         "PlayerAnnouncementDialog", "ScoringDialog",
    "TokenBanksDetailDialog",         "WarResultDialog",          "question answers",
    "colonisation trial column, tabletop", "colonisation trial column, single round",
};
const char* const kMenuCommands[] = {
    "aggression", "build",        "build_pretolin", "cancel",      "destroy",     "develop",  "develop-woltrim",
    "develop_pretolin", "event",  "halstren",       "halstren-dec", "liner",      "louvre",   "mirvayne",
    "pact",       "pact_cancel",  "peldramo",       "play_action", "play_leader", "play_tactic", "population",
    "pradolet",   "pretolin_take", "revolution",
    "revolution-woltrim", "tactic_adopt", "take_civil", "tovarik", "trade_routes", "upgrade",
    "upgrade_pretolin", "velmora", "vordanik", "war", "wonder", "wonder-other",
};

// What the people see beside the dialogs (PointerPlayer::GetSights).
const char* const kSights[] = {
    "age tokens into the supply",
    "colonisation avatars with bids",
    "colonisation result view",
    "war music",
};

struct Kinds {
    std::set<std::string> dialogs, commands, sights;
};
Kinds& SeenInThisRun()
{
    static Kinds kinds;
    return kinds;
}

std::string NeverShown()
{
    std::string out = "dialog kinds never opened:";
    for (const char* kind : kDialogKinds)
        if (!SeenInThisRun().dialogs.count(kind)) out += std::string(" ") + kind;
    out += "\nmenu command words never shown:";
    for (const char* word : kMenuCommands)
        if (!SeenInThisRun().commands.count(word)) out += std::string(" ") + word;
    out += "\nsights never seen:";
    for (const char* sight : kSights)
        if (!SeenInThisRun().sights.count(sight)) out += std::string(" ") + sight;
    return out;
}

struct GameSetup {
    uint32_t seed;
    int seats;
    int people;
    int ages;  // 1: age I only; 3: the whole game
    int cardSet = Zov::CardSetOriginal;
    int leaveAfterTurns = 0;  // one of the people resigns after so many turns (0: none)
    // The first person starts with this leader elected (the challenges' start
    // setting), so that the expansion leaders' own menus come up.
    const char* startingLeader = nullptr;
    // The rules version: a game set up from the menu plays the newest; an
    // older one is what a game continued from an older save plays.
    int rules = Zov::kNewestRulesVersion;
    // Colonisation auctions under the single-round rules (else the tabletop ones).
    bool singleRoundColonisation = false;
};

class PointerGamesTest : public gametest::PointerTableTest {
protected:
    // Every string key, image, sound, hotkey and description the games
    // name is noted when the shipped data lacks it.
    void BeforeStart() override
    {
        Vesk::MissingNames::Take();
        Vesk::MissingNames::SetRecording(true);
    }
    void TearDown() override
    {
        session.Reset();
        PointerTableTest::TearDown();
    }
    void AfterEnd() override
    {
        Vesk::MissingNames::SetRecording(false);
        Vesk::MissingNames::Take();
    }

    Zov::SessionConfigRef Config(const GameSetup& setup) const
    {
        Zov::SessionConfigRef config(new Zov::SessionConfig());
        config->gameType = setup.people > 1 ? Zov::kGameTypeHotSeat : Zov::kGameTypeSinglePlayer;
        config->seed = int32_t(setup.seed);
        config->version = setup.rules;
        config->agesToPlay = setup.ages;
        config->cardSet = uint8_t(setup.cardSet);
        config->colonisationSingleRounded = setup.singleRoundColonisation;
        for (int seat = 0; seat < setup.seats; ++seat) {
            const bool person = seat < setup.people;
            Vesk::RefPtr<Vesk::ConfigMapping> start;
            if (seat == 0 && setup.startingLeader) {
                start = new Vesk::ConfigMapping();
                start->SetString("startingLeader", Vesk::String(setup.startingLeader));
            }
            config->AddPlayer(person ? Vesk::String::Format("Person %d", seat + 1)
                                     : Vesk::String::Format("Computer %d", seat + 1),
                              false, seat % 2, Vesk::String(""), 0, person && setup.people == 1, false, !person,
                              false, false, seat, start.Get());
        }
        config->AssignDefaultColours(0);
        return config;
    }

    static bool IsOver(Zov::GameSession& s)
    {
        Duv::State* state = s.GetCurrentState();
        return state && state->IsKindOf(Zov::kEndOfGameTypeName) &&
               !static_cast<Zov::GameSession::EndOfGame*>(state)->GetFinalOrder().empty();
    }
    // Where the session stands, for the report of a game that stopped.
    static std::string Where(Zov::GameSession& s)
    {
        Duv::State* state = s.GetCurrentState();
        auto seat = [](Zov::Player* p) { return p ? std::to_string(p->GetSeatIndex()) : std::string("-"); };
        std::string out = std::string(state ? state->GetTypeName() : "no state") + ", turn seat " +
                          seat(s.GetTurnPlayer()) + ", deciding seat " + seat(s.GetDecidingPlayer()) +
                          ", at the machine seat " + seat(s.GetLocalGamePlayer()) + ", waiting for seats";
        for (Zov::Player* player : s.GetSeatedPlayers())
            if (player->m_active) out += " " + seat(player);
        if (Zov::GameSession::PoliticsAndActions* turn = s.FindPoliticsAndActions(); turn && turn == state)
            out += ", sub-phase " + std::to_string(turn->GetSubPhase()) + " step " +
                   std::to_string(turn->GetSubPhaseStep()) + (turn->GetPendingAction() ? ", an action pending" : "");
        return out;
    }
    static std::string Scores(Zov::GameSession& s)
    {
        std::string out;
        for (Zov::Player* player : s.GetSeatedPlayers())
            out += std::to_string(player->GetImage() ? player->GetImage()->culture : -1) + " ";
        return out;
    }
    // The wonders the people completed, for the report of the game.
    static std::string PeoplesWonders(Zov::GameSession& s)
    {
        std::string out;
        for (Zov::Player* player : s.GetSeatedPlayers()) {
            // By the set-up: the computer players' controllers are gone once the game is over.
            const auto* setup = dynamic_cast<const Zov::ConfigPlayer*>(player->GetSetup());
            if (setup && !setup->IsComputer() && player->GetImage())
                for (const Zov::CardDefinition* wonder : player->GetImage()->completedWonders)
                    if (wonder) out += std::string(" ") + wonder->GetId().CStr();
        }
        return out.empty() ? " none" : out;
    }
    static std::string Log(Zov::GameSession& s)
    {
        std::string out;
        for (const auto& line : s.GetGameLog().GetLines()) out += line.text.CStr() + std::string("\n");
        return out;
    }

    static std::string LogTail(Zov::GameSession& s, size_t lines)
    {
        const auto& all = s.GetGameLog().GetLines();
        std::string out;
        for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
            out += std::string("  ") + all[i].text.CStr() + "\n";
        return out;
    }

    // Plays the game to its final score by pointer, then continues its save
    // and compares. Fails with where the player stopped.
    void PlayAndReplay(const GameSetup& setup)
    {
        SCOPED_TRACE("seed " + std::to_string(setup.seed) + ", " + std::to_string(setup.seats) + " seats, " +
                     std::to_string(setup.people) + " people, card set " + std::to_string(setup.cardSet) +
                     ", rules " + std::to_string(setup.rules));
        // The computer players draw from the game object's second generator,
        // which the program seeds from the clock: seeded here, a game plays
        // the same every time.
        Zov::GameContext* context = Zov::GameContext::GetCurrent();
        ASSERT_TRUE(context);
        context->GetOpponentRandom().SetSeed(setup.seed);
        session = game->StartGame(Config(setup).Get());
        ASSERT_TRUE(session);
        // A failed soft assertion prints where the game's log stood.
        int failed = 0;
        civtest::PointerPlayer player(*game, setup.seed * 7919u + 1u, [this, &failed](float ms) {
            game->Update(ms);
            game->Render(false);
            if (session && session->GetInconsistency().GetCount() != failed) {
                failed = session->GetInconsistency().GetCount();
                std::printf("failed soft assertion in round %d; the log's end:\n%s", session->GetRound(),
                            LogTail(*session, 12).c_str());
            }
        });
        player.SetLeaveAfterTurns(setup.leaveAfterTurns);
        const bool over = player.PlayUntil([&] { return IsOver(*session); }, 400000, 30000,
                                           [&] { return session->GetSaver().GetEvents().size(); });
        SeenInThisRun().dialogs.insert(player.GetOpenedDialogs().begin(), player.GetOpenedDialogs().end());
        SeenInThisRun().commands.insert(player.GetShownCommands().begin(), player.GetShownCommands().end());
        SeenInThisRun().sights.insert(player.GetSights().begin(), player.GetSights().end());
        std::string kinds;
        for (const std::string& kind : player.GetOpenedDialogs()) kinds += " " + kind;
        kinds += " |";
        for (const std::string& word : player.GetShownCommands()) kinds += " " + word;
        std::printf("kinds of seed %u:%s\n", setup.seed, kinds.c_str());
        std::string sights;
        for (const std::string& sight : player.GetSights()) sights += " " + sight;
        std::printf("sights of seed %u:%s\n", setup.seed, sights.c_str());
        std::printf("game seed %u, %d seats, %d people, card set %d, rules %d: %s after %d gestures, %lld frames, %zu events, "
                    "round %d, scores %s%s, the people's wonders:%s\n",
                    setup.seed, setup.seats, setup.people, setup.cardSet, setup.rules, over ? "over" : "NOT OVER",
                    player.GetGestureCount(),
                    static_cast<long long>(player.GetFrameCount()), session->GetSaver().GetEvents().size(),
                    session->GetRound(), Scores(*session).c_str(), player.HasLeft() ? ", a person resigned" : "",
                    PeoplesWonders(*session).c_str());
        if (!over)
            if (FILE* out = std::fopen(("pointer-game-" + std::to_string(setup.seed) + ".log").c_str(), "w")) {
                std::fputs(Log(*session).c_str(), out);
                std::fclose(out);
            }
        ASSERT_TRUE(over) << player.GetStuckReport() << "the session: " << Where(*session) << "\nthe log's end:\n"
                          << LogTail(*session, 15);
        EXPECT_EQ(0, session->GetInconsistency().GetCount()) << "failed soft assertions";

        // The save, continued by the game object, replays to the same game.
        const std::string boards = Zov::AI::DescribeGame(*session);
        const std::string scores = Scores(*session);
        const std::string log = Log(*session);
        const size_t events = session->GetSaver().GetEvents().size();
        game->FlushSaves();
        const Vesk::String name = Vesk::String::Format("pointer-%u", setup.seed);
        ASSERT_TRUE(session->SaveGameAs(name));
        session.Reset();
        ASSERT_TRUE(game->ContinueSavedGame(name)) << game->GetLastLoadError().CStr();
        session = game->GetSession();
        ASSERT_TRUE(session);
        // A hot-seat game waits at a hand-over for the person's continue,
        // which is no event: the player gives it; no new event may come.
        civtest::PointerPlayer again(*game, 1, [this](float ms) {
            game->Update(ms);
            game->Render(false);
        });
        const bool replayed = again.PlayUntil([&] { return IsOver(*session) && !session->IsReplaying(); }, 40000,
                                              20000, [&] { return session->GetSaver().GetEvents().size(); });
        EXPECT_TRUE(replayed) << again.GetStuckReport();
        EXPECT_EQ(events, session->GetSaver().GetEvents().size()) << "the replay needed no new decision";
        ASSERT_TRUE(IsOver(*session)) << "the replay reached the final score";
        EXPECT_EQ(0, session->GetInconsistency().GetCount()) << "failed soft assertions in the replay";
        EXPECT_EQ(scores, Scores(*session));
        EXPECT_EQ(log, Log(*session));
        EXPECT_EQ(boards, Zov::AI::DescribeGame(*session));
        session.Reset();
        std::string missing;
        for (const std::string& name : Vesk::MissingNames::Take()) missing += "\n  " + name;
        EXPECT_TRUE(missing.empty()) << "names the games asked for are not in the shipped data:" << missing;
    }

    Vesk::RefPtr<Zov::GameSession> session;
};

// The person's finished game completes "finish_game": its pop-up shows at the
// table, the profile's progress file keeps it through a restart, and the
// achievements screen opened from the main menu by pointer shows it in its
// category with the overall progress.
// With the player's consent every usage event of the game is kept; none of
// them names the profile (the person's seat is named after it) or the machine.
TEST_F(PointerGamesTest, OnePersonAgainstTwoComputerPlayersPlaysAgeIToTheFinalScoreAndEarnsAnAchievement)
{
    game->SetUsageConsent(true);
    PlayAndReplay({11, 3, 1, 1});
    std::set<std::string> codes;
    std::string everything;
    for (const auto& file : std::filesystem::directory_iterator(Ram("analytics/events"))) {
        Vesk::String bytes;
        const std::string kept = civtest::ReadFile(file.path().string());
        bytes.Assign(kept.data(), int(kept.size()));
        Vesk::RefPtr<Vesk::Config> event = Vesk::FromBinary(bytes, 1);
        ASSERT_TRUE(event) << file.path();
        codes.insert(event->GetString("name", "").CStr());
        Vesk::String json;
        event->ToJson(json, false);
        everything += std::string(json.CStr()) + "\n";
    }
    for (const char* code : {"sessionStart", "baseParams", "IG", "EG"}) EXPECT_EQ(1u, codes.count(code)) << code;
    EXPECT_FALSE(std::regex_search(everything, std::regex("\\bAnn\\b"))) << everything;
    EXPECT_EQ(std::string::npos, everything.find("Person 1")) << everything;
    const std::string machine = Vesk::GetDeviceId().CStr();
    if (!machine.empty()) { EXPECT_EQ(std::string::npos, everything.find(machine)) << everything; }
    bool shownAtTable = false;
    for (const auto& notice : game->notices)
        shownAtTable |= notice.kind == Zov::kAchievementPopupTypeName && notice.shown == Zov::kGameSceneTypeName;
    EXPECT_TRUE(shownAtTable) << "the pop-up of the completed achievement showed over the table";

    EndGame();
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    game->StartServices();
    for (int i = 0; i < 5 && !dynamic_cast<Zov::MenuScene1*>(game->GetRootScene()); ++i) {
        game->Update(33);
        game->Render(false);
    }
    Duv::Achievements* service = game->GetAchievements();
    ASSERT_TRUE(service);
    ASSERT_TRUE(service->GetAchievement("finish_game")->IsComplete()) << "kept in the profile's progress file";
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    civtest::PointerPlayer hand(*game, 1, [this](float ms) {
        game->Update(ms);
        game->Render(false);
    });
    ASSERT_TRUE(hand.Tap(menu->Find("arrowProfile")));
    ASSERT_TRUE(hand.Tap(menu->GetButton("achievements")));
    for (int i = 0; i < 10; ++i) {
        game->Update(33);
        game->Render(false);
    }
    auto* screen = dynamic_cast<Zov::AchievementsScene*>(game->FindScene(Zov::kGameAchievementsSceneTypeName));
    ASSERT_TRUE(screen);
    ASSERT_FALSE(screen->GetCategories().empty());
    const auto& firsts = screen->GetCategories()[0]->GetAchievements();
    EXPECT_TRUE(std::any_of(firsts.begin(), firsts.end(), [](const Duv::AchievementRef& a) {
        return a->GetName() == Vesk::String("finish_game") && a->IsComplete();
    })) << "in its category";
    EXPECT_GE(screen->GetCompletedCount(), 2) << "finish_game and the first look at the screen";
}

// The hot-seat game's auctions run under the single-round rules (the other
// game's under the tabletop ones), so that both reach the trial column.
TEST_F(PointerGamesTest, TwoPeopleAtOneMachinePlayAgeIToTheFinalScore)
{
    GameSetup setup{23, 2, 2, 1};
    setup.singleRoundColonisation = true;
    PlayAndReplay(setup);
}

// Seven set-ups with the expansion's cards open with a leader whose abilities
// have their own menu words; the others elect what they take.
const char* StartingLeader(int game)
{
    switch (game) {
    case 1: return "PRETOLIN";
    case 2: return "PENDRIK_WOLTRIM";
    case 6: return "TOVARIK";
    case 9: return "MIRVAYNE";
    case 10: return "PRADOLET";
    case 13: return "YOSTRAM_VELMORA";
    case 14: return "DERVANT_HALSTREN";
    default: return nullptr;
    }
}

// A game of the series: its set-up (seats 2 + k % 3, people 1 + (k / 3) % 2,
// card set k % 4, a starting leader for some k) and its seed.
struct SeriesGame {
    int setup;
    uint32_t seed;
    int rules = Zov::kNewestRulesVersion;
};

// The series: chosen among runs with other seeds (CIV_POINTER_SEED_BASE) so
// that the twenty games together open every dialog and menu kind, one game
// for each set-up. One game plays the oldest rules (version 0), as a game
// continued from an old save does, so that the older rules are played whole
// at the table too. Games past the twentieth take set-up k, seed 101 + k.
SeriesGame SeriesEntry(int game)
{
    static const SeriesGame kSeries[] = {
        {0, 23000},  {1, 20001},  {2, 22502},  {3, 19003},  {4, 15104},     {5, 15505},  {6, 15506},
        {7, 20507},  {8, 15408},  {9, 19209},  {10, 13210, 0}, {11, 21511}, {12, 15012}, {13, 15113},
        {14, 22014}, {15, 16715}, {16, 15016}, {17, 15117}, {18, 15018},    {19, 22019},
    };
    return game < int(std::size(kSeries)) ? kSeries[game] : SeriesGame{game, 101u + uint32_t(game)};
}

// The long run: CIV_POINTER_GAMES games to the end of age III (none without it).
TEST_F(PointerGamesTest, SeededWholeGames)
{
    const char* count = std::getenv("CIV_POINTER_GAMES");
    const int games = count ? std::atoi(count) : 0;
    if (games <= 0) GTEST_SKIP() << "set CIV_POINTER_GAMES to run whole games (scripts/pointer-games.sh)";
    // CIV_POINTER_GAMES_FROM=<k> starts at the k-th game of the series (from 0).
    const char* from = std::getenv("CIV_POINTER_GAMES_FROM");
    const int first = from ? std::atoi(from) : 0;
    // CIV_POINTER_SEED_BASE=<s> plays set-up k with the seed s + k instead,
    // under the rules version CIV_POINTER_RULES (the newest without it).
    const char* base = std::getenv("CIV_POINTER_SEED_BASE");
    const char* rules = std::getenv("CIV_POINTER_RULES");
    // Every card set meets every number of seats within twelve set-ups.
    const int sets[] = {Zov::CardSetOriginal, Zov::CardSetExpansion, Zov::CardSetMix,
                        Zov::CardSetOriginalWithExpansionStart};
    for (int n = first; n < first + games; ++n) {
        const int version = rules ? std::atoi(rules) : Zov::kNewestRulesVersion;
        const SeriesGame game = base ? SeriesGame{n, uint32_t(std::atoi(base)) + uint32_t(n), version} : SeriesEntry(n);
        const int k = game.setup;
        const int seats = 2 + k % 3;
        const int people = 1 + (k / 3) % 2;
        // At a hot-seat table of four one of the people leaves in the second age.
        const int leave = people == 2 && seats == 4 ? 24 : 0;
        PlayAndReplay({game.seed, seats, people, 3, sets[k % 4], leave, StartingLeader(k), game.rules});
    }
}

class PointerGamesReport : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!SeenInThisRun().dialogs.empty() || !SeenInThisRun().commands.empty())
            std::printf("%s\n", NeverShown().c_str());
    }
};
const auto* const kReport = ::testing::AddGlobalTestEnvironment(new PointerGamesReport);

}  // namespace
