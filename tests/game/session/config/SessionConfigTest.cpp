// The set-up record: its data-tree form written and read back, the reading
// rules for missing and odd keys, the seats' default names and colours, the
// seeded seat order, and the record's files (".v2", ".yaml", the older
// length-prefixed form of saved games).
#include <filesystem>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/Random.h"
#include "game/rules/cards/CardTexts.h"
#include "game/session/config/SessionConfig.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Zov;
using Vesk::RefPtr;

// The returned pointer owns the tree. Where a test passes Yaml(...).Get() straight into a call,
// the temporary holds the tree until that whole statement ends, so the raw pointer must not be
// stored for later.
RefPtr<Vesk::Config> Yaml(const std::string& text)
{
    return Vesk::ParseYaml(text.data(), int(text.size()));
}

// String tables as maps; a key with a female form "<key>#f" gives it for the
// value 1, and every text shows the table it came from.
class SeatTexts : public CardTextSource {
public:
    // Keyed "<table>:<key>", with "#f" at the end for a female form, for example
    // "common:red_ai#f".
    std::map<std::string, std::string> texts;

    bool HasTable(const char*) override { return true; }
    // Shares the search in GetString. The empty fallback handed over is ignored there, so an
    // unknown key comes back as itself and not as an empty text.
    Vesk::String Lookup(const char* table, const Vesk::String& key) override { return GetString(table, key, kNoNumber, Vesk::String("")); }
    Vesk::String GetString(const char* table, const Vesk::String& key, int n, const Vesk::String&) override
    {
        std::string k = std::string(table) + ":" + key.CStr();
        // The female form is taken only when the table has one. With the fixture's texts, "green"
        // with 1 gives "Greena", while "blue" with 1 stays "Blue".
        if (n == 1 && texts.count(k + "#f")) k += "#f";
        auto it = texts.find(k);
        return it == texts.end() ? key : Vesk::String(it->second.c_str());
    }
};

// Puts a known set of texts in place of the global card text source for the length of a test, so
// that names and colour words do not depend on real string tables.
class SessionConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts.texts = {{"common:green", "Green"},       {"common:green#f", "Greena"},
                       {"common:yellow", "Yellow"},     {"common:blue", "Blue"},
                       {"common:red", "Red"},           {"common:red_ai", "Red computer"},
                       {"common:red_ai#f", "Red computress"}, {"common:green_ai", "Green computer"},
                       {"common:blue_ai", "Blue computer"}, {"common:yellow_ai", "Yellow computer"},
                       {"challengeStrings:sc_hero", "The Hero"}};
        // The old source has to be fetched before the next line replaces it, or TearDown would
        // have nothing to put back.
        previous = GetCardTextSource();
        SetCardTextSource(&texts);
    }
    // The global source points at a member of this fixture, so it must be put back before the
    // fixture is destroyed; otherwise later tests would look up texts through a dead object.
    void TearDown() override { SetCardTextSource(previous); }

    // Loads the text into a newly built record, so every value not given in the YAML shows what
    // reading does with a missing key. The parse check does not stop the test: on bad YAML the
    // load still runs with a null tree, which leaves the record as constructed.
    SessionConfigRef Read(const std::string& yaml, bool localize = false)
    {
        SessionConfigRef record(new SessionConfig());
        RefPtr<Vesk::Config> tree = Yaml(yaml);
        EXPECT_TRUE(tree) << yaml;
        record->LoadFromConfig(tree.Get(), localize);
        return record;
    }

    SeatTexts texts;
    CardTextSource* previous = nullptr;
};

// A record with every field away from its default.
SessionConfigRef FullRecord()
{
    SessionConfigRef r(new SessionConfig());
    r->name = "Friday game";
    r->seed = 424242;
    r->sessionId = 77;
    r->gameType = kGameTypeCampaign;
    r->version = 352;
    r->eventsSeen = 12;
    r->agesToPlay = 3;
    r->isOnline = true;
    r->eventsResolvedBeforePlayerTurn = true;
    r->colonisationSingleRounded = true;
    r->scenario = "gods_1";
    r->hotSeatType = 1;
    r->cardSet = 4;
    r->isTutorial = true;
    r->tutorialPhase = "chapter-2";
    r->ruleOptions = Yaml("allLeaders: ''\nextraRound: 2\n");
    r->playerStartSettings = Yaml("bonusCulture: 3\n");
    // The first user gives every key used here and the second only three of them, so both given
    // and missing user fields go through the round trip.
    RefPtr<Vesk::NetPlayerList> users = Vesk::ReadNetPlayerList(
        Yaml("- {userID: 5, login: ann, avatar: a.png, email: a@x, isMale: false, type: 1, slot: {id: 2}}\n"
             "- {userID: 9, login: bob, slot: {id: 1}}\n")
            .Get());
    r->netPlayers.current = users->current;
    // The arguments go by position, so the five flags in a row are easy to mix up. The tree test
    // pins some of them: gender 1 is written as "Female", and the single true among the second
    // seat's five flags is written as "isAI1".
    r->AddPlayer("Ann", false, 1, "avatars/ann.png", 2, true, false, false, false, false, 1,
                 Yaml("startingLeader: LEADER_X\nwonderCA: 2\n").Get());
    r->AddPlayer("", true, 0, "", 3, false, false, false, true, false, 2, nullptr);
    return r;
}

// Compares field by field so that a failure names the field. An ASSERT in here leaves only this
// function, and the calling test carries on after it. The scenarioCounts mark is not compared; the
// tree test checks it separately.
void ExpectSameRecord(const SessionConfig& a, const SessionConfig& b)
{
    EXPECT_STREQ(a.name.CStr(), b.name.CStr());
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.sessionId, b.sessionId);
    EXPECT_EQ(a.gameType, b.gameType);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.eventsSeen, b.eventsSeen);
    EXPECT_EQ(a.agesToPlay, b.agesToPlay);
    EXPECT_EQ(a.isOnline, b.isOnline);
    EXPECT_EQ(a.eventsResolvedBeforePlayerTurn, b.eventsResolvedBeforePlayerTurn);
    EXPECT_EQ(a.colonisationSingleRounded, b.colonisationSingleRounded);
    EXPECT_STREQ(a.scenario.CStr(), b.scenario.CStr());
    EXPECT_EQ(a.hotSeatType, b.hotSeatType);
    EXPECT_EQ(a.cardSet, b.cardSet);
    EXPECT_EQ(a.isTutorial, b.isTutorial);
    EXPECT_STREQ(a.tutorialPhase.CStr(), b.tutorialPhase.CStr());
    // Rule options are compared through their accessors: "allLeaders" has an empty value and
    // counts by being present, "extraRound" counts by its number.
    EXPECT_EQ(a.HasOption("allLeaders"), b.HasOption("allLeaders"));
    EXPECT_EQ(a.GetOption("extraRound"), b.GetOption("extraRound"));
    // Compares only whether both records have the settings or both lack them, not the values
    // inside.
    ASSERT_EQ(bool(a.playerStartSettings), bool(b.playerStartSettings));
    // The loop below walks both lists in step but tests only the end of the first, so different
    // lengths must stop here or the second iterator would run past its end.
    ASSERT_EQ(a.netPlayers.current.size(), b.netPlayers.current.size());
    auto u = b.netPlayers.current.begin();
    for (const Vesk::NetPlayerInfo& info : a.netPlayers.current) {
        EXPECT_EQ(info.userId, u->userId);
        EXPECT_STREQ(info.login.CStr(), u->login.CStr());
        EXPECT_EQ(info.isMale, u->isMale);
        EXPECT_EQ(bool(info.slot), bool(u->slot));
        ++u;
    }
    // The seats of both records are indexed together, so the counts have to match before the loop
    // starts.
    ASSERT_EQ(a.players.size(), b.players.size());
    for (size_t i = 0; i < a.players.size(); ++i) {
        SCOPED_TRACE(i);
        const ConfigPlayer& p = *a.players[i];
        const ConfigPlayer& q = *b.players[i];
        EXPECT_STREQ(p.name.CStr(), q.name.CStr());
        EXPECT_EQ(p.isDefaultName, q.isDefaultName);
        EXPECT_EQ(p.gender, q.gender);
        EXPECT_STREQ(p.avatarPath.CStr(), q.avatarPath.CStr());
        EXPECT_EQ(p.colour, q.colour);
        EXPECT_EQ(p.isThisPlayer, q.isThisPlayer);
        EXPECT_EQ(p.GetAILevel(), q.GetAILevel());
        EXPECT_EQ(p.order, q.order);
        // A missing setting reads as an empty text or 0, so seats without any start settings, such
        // as the second one in FullRecord, need no null check here.
        EXPECT_STREQ(p.GetStartSettingString("startingLeader").CStr(), q.GetStartSettingString("startingLeader").CStr());
        EXPECT_EQ(p.GetStartSettingInt("wonderCA"), q.GetStartSettingInt("wonderCA"));
    }
}

// Checks the key names as literals before reading the tree back. Several differ from the field
// names, such as "numEventsSeen" for eventsSeen, and a round trip alone would still pass if writer
// and reader were renamed together.
TEST_F(SessionConfigTest, TreeHoldsEveryKeyAndReadsBackTheSameRecord)
{
    SessionConfigRef record = FullRecord();
    RefPtr<Vesk::Config> tree = record->ToConfig();
    EXPECT_STREQ("GTCampaign", tree->GetString("gameType", "").CStr());
    // The fallback differs from the expected value here and in the checks that follow, so a key
    // that was not written cannot pass by accident.
    EXPECT_EQ(4, tree->GetInt("cardSet", -1));
    EXPECT_EQ(1, tree->GetInt("hotseatType", -1));
    EXPECT_EQ(3, tree->GetInt("agesToPlay", -1));
    EXPECT_EQ(12, tree->GetInt("numEventsSeen", -1));
    EXPECT_EQ(77, tree->GetInt("sessionID", -1));
    EXPECT_TRUE(tree->GetBool("areEventsResolvedBeforePlayerTurn", false));
    EXPECT_TRUE(tree->GetBool("isColonizationSingleRounded", false));
    EXPECT_TRUE(tree->HasMapping("flags"));
    EXPECT_TRUE(tree->HasMapping("playerflags"));
    ASSERT_TRUE(tree->HasSequence("configPlayers"));
    const Vesk::Config* second = tree->Get("configPlayers")->GetItem(1);
    EXPECT_STREQ("", second->GetString("name", "x").CStr());
    EXPECT_STREQ("Male", second->GetString("gender", "").CStr());
    EXPECT_TRUE(second->GetBool("isAI1", false));
    // This seat was added with null start settings, and the key is left out altogether instead of
    // being written as an empty mapping.
    EXPECT_FALSE(second->Has("flags"));
    EXPECT_STREQ("Female", tree->Get("configPlayers")->GetItem(0)->GetString("gender", "").CStr());
    // The online users in their own form: no colour, no replacement.
    ASSERT_TRUE(tree->HasSequence("netPlayers"));
    const Vesk::Config* user = tree->Get("netPlayers")->GetItem(0);
    EXPECT_EQ(5, user->GetInt("userID", 0));
    EXPECT_FALSE(user->Has("color"));

    SessionConfigRef back(new SessionConfig());
    back->LoadFromConfig(tree.Get(), false);
    ExpectSameRecord(*record, *back);
    // FullRecord sets the scenario but not this mark, so it was worked out while reading "gods_1".
    EXPECT_TRUE(back->scenarioCounts);
    EXPECT_TRUE(back->GetProblems().empty());
}

TEST_F(SessionConfigTest, MissingKeysTakeTheReadingDefaults)
{
    // One seat with no keys at all shows the reading defaults; the other gives its values, so a
    // default cannot be hiding a key that is ignored.
    SessionConfigRef r = Read("configPlayers:\n  - {}\n  - {name: Bob, gender: Male, color: 4, isDefaultName: false}\n");
    EXPECT_EQ(0, r->agesToPlay);  // not the constructor's 1
    EXPECT_EQ(kGameTypeUnknown, r->gameType);
    EXPECT_EQ(0, r->cardSet);
    EXPECT_FALSE(r->ruleOptions);
    EXPECT_FALSE(r->HasOption("allLeaders"));
    EXPECT_EQ(0, r->GetOption("extraRound"));
    ASSERT_EQ(2u, r->players.size());
    const ConfigPlayer& empty = *r->players[0];
    EXPECT_TRUE(empty.isDefaultName);  // an empty name without the key
    EXPECT_EQ(1, empty.gender);        // no gender reads as female
    EXPECT_EQ(1, empty.colour);
    EXPECT_EQ(0, empty.order);
    // -1 means that no computer level is set, which keeps it apart from level 0 of an "isAI0"
    // seat.
    EXPECT_EQ(-1, empty.GetAILevel());
    const ConfigPlayer& bob = *r->players[1];
    EXPECT_FALSE(bob.isDefaultName);
    EXPECT_EQ(0, bob.gender);
    EXPECT_EQ(4, bob.colour);

    // A tree that is not a mapping changes nothing.
    SessionConfigRef untouched(new SessionConfig());
    untouched->LoadFromConfig(Yaml("- 1\n- 2\n").Get(), false);
    untouched->LoadFromConfig(nullptr, false);
    // The constructor gives 1 and reading a mapping without the key gives 0, so a 1 here proves
    // that neither call got as far as reading fields.
    EXPECT_EQ(1, untouched->agesToPlay);
    EXPECT_EQ(kGameTypeUnknown, untouched->gameType);

    // Without rule options the tree has no "flags" and reads back without.
    RefPtr<Vesk::Config> tree = SessionConfig().ToConfig();
    EXPECT_FALSE(tree->Has("flags"));
    EXPECT_FALSE(tree->Has("playerflags"));
}

// Names match exactly, case included: "gtHotSeat" and the empty name both end as 5, the unknown
// type.
TEST_F(SessionConfigTest, GameTypesByName)
{
    struct Case {
        const char* name;
        int32_t type;
    };
    for (const Case& c : {Case{"GTHotSeat", 0}, Case{"GTSinglePlayer", 1}, Case{"GTMultiPlayer", 2},
                          Case{"GTTutorial", 3}, Case{"GTCampaign", 4}, Case{"GTUnknown", 5}, Case{"gtHotSeat", 5},
                          Case{"", 5}}) {
        SessionConfig r;
        r.SetGameTypeFromName(c.name);
        EXPECT_EQ(c.type, r.gameType) << c.name;
    }
    SessionConfig r;
    // A number outside the known types must still give a name, so the lookup may not index past
    // its table.
    r.gameType = 9;
    EXPECT_STREQ("GTUnknown", r.GetGameTypeName());
    r.gameType = 0;
    EXPECT_STREQ("GTHotSeat", r.GetGameTypeName());
}

TEST_F(SessionConfigTest, ScenarioCountsForRecordsOnlyForItsSeries)
{
    struct Case {
        const char* scenario;
        bool counts;
    };
    // The position of the match decides. "gods" counts at the start, so "the_gods" fails, and so
    // does "Gods" by its case. "ai" counts only as the second and third letters: "xai_duel" and
    // "bait" pass, while "ai_duel" has it one place too early and "plain" and "plaid" one place
    // too late.
    for (const Case& c : {Case{"time_travellers_3", true}, Case{"gods_of_war", true}, Case{"xai_duel", true},
                          Case{"ai_duel", false}, Case{"the_gods", false}, Case{"plain", false},
                          Case{"Gods", false}, Case{"bait", true}, Case{"plaid", false}}) {
        SessionConfigRef r = Read(std::string("scenario: ") + c.scenario + "\n");
        EXPECT_EQ(c.counts, r->scenarioCounts) << c.scenario;
        EXPECT_EQ(c.counts, r->CountsForRecords()) << c.scenario;
    }
    // Without a scenario the record counts unless a seat is an AIA seat.
    EXPECT_TRUE(Read("configPlayers: [{isAI0: true}]\n")->CountsForRecords());
    SessionConfigRef aia = Read("configPlayers: [{isAIA: true}]\n");
    EXPECT_TRUE(aia->HasAIAPlayer());
    EXPECT_FALSE(aia->CountsForRecords());
    // The AIA seat outweighs the scenario: "gods_1" alone would count.
    EXPECT_FALSE(Read("scenario: gods_1\nconfigPlayers: [{isAIA: true}]\n")->CountsForRecords());
    // A record read again without "scenario" loses it but keeps the mark.
    SessionConfigRef again = Read("scenario: gods_1\n");
    again->LoadFromConfig(Yaml("name: x\n").Get(), false);
    EXPECT_TRUE(again->scenario.IsEmpty());
    EXPECT_TRUE(again->scenarioCounts);
}

TEST_F(SessionConfigTest, HotSeatTypeAndCardSetBounds)
{
    // Reading does not limit this value to the 1 to 4 that writing allows, so 7 is kept in the
    // record.
    EXPECT_EQ(7, Read("hotseatType: 7\n")->hotSeatType);
    // Only the low eight bits are kept: 260 - 256 = 4.
    EXPECT_EQ(4, Read("hotseatType: 260\n")->hotSeatType);

    struct Case {
        const char* yaml;
        int before;
        int after;
        bool refused;
    };
    // A given 0 replaces the old set, while a missing key keeps it. The range has to be checked on
    // the full number before it is narrowed: 258 cut to eight bits would be 2 and pass as a known
    // set.
    for (const Case& c : {Case{"cardSet: 2\n", 0, 2, false}, Case{"cardSet: 4\n", 0, 4, false},
                          Case{"cardSet: 0\n", 3, 0, false}, Case{"name: x\n", 2, 2, false},
                          Case{"name: x\n", 0, 0, false},
                          // Outside the five known sets: refused, the record keeps its own.
                          Case{"cardSet: 9\n", 0, 0, true}, Case{"cardSet: 9\n", 2, 2, true},
                          Case{"cardSet: 258\n", 0, 0, true}, Case{"cardSet: -1\n", 1, 1, true}}) {
        SessionConfig r;
        r.cardSet = uint8_t(c.before);
        r.LoadFromConfig(Yaml(c.yaml).Get(), false);
        EXPECT_EQ(c.after, r.cardSet) << c.yaml << " over " << c.before;
        // A refusal leaves exactly one problem and an accepted value none. The check must stop the
        // test on a mismatch, because the next lines read the first entry.
        ASSERT_EQ(c.refused ? 1u : 0u, r.GetProblems().size()) << c.yaml;
        if (c.refused) {
            EXPECT_NE(nullptr, std::strstr(r.GetProblems()[0].CStr(), "card set")) << r.GetProblems()[0].CStr();
        }
    }
    // Only 1 to 4 are written; anything else as 0.
    SessionConfig r;
    r.hotSeatType = 7;
    r.cardSet = 9;
    RefPtr<Vesk::Config> tree = r.ToConfig();
    EXPECT_EQ(0, tree->GetInt("hotseatType", -1));
    EXPECT_EQ(0, tree->GetInt("cardSet", -1));
}

TEST_F(SessionConfigTest, DefaultNamesAndDisplayNames)
{
    // A seat named after a colour word keeps its name but counts as default-named.
    SessionConfigRef r = Read("configPlayers:\n"
                              "  - {name: red, isDefaultName: false, color: 1, gender: Male}\n"
                              "  - {name: Greena, isDefaultName: false, color: 3}\n"
                              "  - {name: Zed, isDefaultName: true, color: 1}\n"
                              "  - {name: Zed, isDefaultName: false, color: 1}\n");
    const ConfigPlayer& red = *r->players[0];
    // The stored flag and IsDefaultName() answer different questions: the flag is what the record
    // said, while the method compares the text with the colour words. Here the flag is false, yet
    // the seat is displayed by its colour, as "Red computer".
    EXPECT_FALSE(red.isDefaultName);
    EXPECT_STREQ("red", red.name.CStr());
    EXPECT_TRUE(red.IsDefaultName(red.name));
    EXPECT_STREQ("Red computer", red.GetDisplayName().CStr());
    // Writing uses the stored name and flag, not the answer of IsDefaultName(), so "red" survives
    // a save unchanged.
    RefPtr<Vesk::Config> written = red.ToConfig();
    EXPECT_STREQ("red", written->GetString("name", "").CStr());
    EXPECT_FALSE(written->GetBool("isDefaultName", true));

    // The female text of a colour word counts too.
    EXPECT_TRUE(r->players[1]->IsDefaultName(r->players[1]->name));
    // A default-named seat loses its name and is shown by its colour and gender.
    const ConfigPlayer& zed = *r->players[2];
    EXPECT_TRUE(zed.name.IsEmpty());
    // The seat gives no gender, which reads as female, so the "#f" form of "red_ai" is used.
    EXPECT_STREQ("Red computress", zed.GetDisplayName().CStr());
    EXPECT_STREQ("Zed", r->players[3]->GetDisplayName().CStr());
    EXPECT_FALSE(r->players[3]->IsDefaultName("Zed"));
}

TEST_F(SessionConfigTest, ScenarioSeatsTakeTheirNamesFromTheChallengeTexts)
{
    // The second seat has no name to look up and must stay empty even when texts are asked for,
    // instead of getting a made-up name.
    const std::string seats = "configPlayers:\n  - {name: sc_hero}\n  - {name: '', color: 2, gender: Male}\n";
    SessionConfigRef scenario = Read("scenario: gods_1\n" + seats, true);
    EXPECT_STREQ("The Hero", scenario->players[0]->name.CStr());
    EXPECT_TRUE(scenario->players[1]->name.IsEmpty());
    // Not without a scenario, and not unless asked.
    EXPECT_STREQ("sc_hero", Read(seats, true)->players[0]->name.CStr());
    EXPECT_STREQ("sc_hero", Read("scenario: gods_1\n" + seats, false)->players[0]->name.CStr());
}

TEST_F(SessionConfigTest, DefaultColoursSkipTheReservedColour)
{
    struct Case {
        int32_t reserved;
        std::vector<int32_t> colours;  // 0: no colour given (stays 1)
    };
    // Colours are handed out in the order 3, 4, 2, 1 with the reserved one left out. Reserving 3
    // leaves 4, 2, 1 for four seats, so the last gets none and keeps the 1 it was read with, the
    // same as the third. With 0 nothing is reserved and all four are used. The named seat takes
    // its turn like the others.
    for (const Case& c : {Case{3, {4, 2, 1, 1}}, Case{1, {3, 4, 2, 1}}, Case{0, {3, 4, 2, 1}}, Case{2, {3, 4, 1, 1}}}) {
        SessionConfigRef r = Read("configPlayers:\n  - {isAI0: true, gender: Male}\n  - {isAI0: true}\n"
                                  "  - {name: Zed, isDefaultName: false}\n  - {isAI1: true}\n");
        r->AssignDefaultColours(c.reserved);
        for (size_t i = 0; i < c.colours.size(); ++i)
            EXPECT_EQ(c.colours[i], r->players[i]->colour) << "reserved " << c.reserved << " seat " << i;
    }
    SessionConfigRef r = Read("configPlayers:\n  - {isAI0: true, gender: Male}\n  - {isAI0: true}\n"
                              "  - {name: Zed, isDefaultName: false}\n");
    r->AssignDefaultColours(3);
    // Seats without a name of their own take the colour's text in their gender.
    EXPECT_STREQ("Yellow", r->players[0]->name.CStr());
    // The colour's text is filled in as the name, but the seat stays marked as default-named, so
    // the text is not taken for a name the player chose.
    EXPECT_TRUE(r->players[0]->isDefaultName);
    // This seat is female, but the "blue" text has no female form, so the plain one is used.
    EXPECT_STREQ("Blue", r->players[1]->name.CStr());
    EXPECT_STREQ("Zed", r->players[2]->name.CStr());
    EXPECT_FALSE(r->players[2]->isDefaultName);
}

// The order the seeded shuffle gives, worked out by hand from the
// generator's formula for these seeds.
TEST_F(SessionConfigTest, SeatsShuffleBySeedInTheRecordsOrder)
{
    struct Case {
        int32_t seed;
        std::string seated;
    };
    for (const Case& c : {Case{12345, "CBDA"}, Case{7, "CDAB"}, Case{99, "CBDA"}}) {
        SessionConfig r;
        r.seed = c.seed;
        // Every seat is added with order 0, so the orders checked below can only come from the
        // shuffle.
        for (const char* n : {"A", "B", "C", "D"}) r.AddPlayer(n, false, 0, "", 1, false, false, false, false, false, 0, nullptr);
        // Seeded with something other than the record's seed, so the expected seating appears only
        // if ShuffleSeats reseeds the generator from the record.
        Vesk::Random generator(555);
        r.ShuffleSeats(generator);
        std::string seated;
        for (size_t p = 0; p < r.players.size(); ++p) {
            seated += r.players[p]->name.CStr();
            // Orders count from 1 and follow the new places in the list.
            EXPECT_EQ(int32_t(p + 1), r.players[p]->order);
        }
        EXPECT_EQ(c.seated, seated) << c.seed;
        // The generator passed in was reseeded and drew three numbers.
        Vesk::Random check(uint32_t(c.seed));
        for (int i = 0; i < 3; ++i) check.NextFloat();
        // Equal states prove the number of draws as well as the seed: four seats cost three draws.
        // One more or one fewer would shift everything drawn later from the same generator.
        EXPECT_EQ(check.GetState(), generator.GetState());
        EXPECT_EQ(uint32_t(c.seed), generator.GetSeed());
    }
}

TEST_F(SessionConfigTest, SeatShuffleKeepsADrawOfOneWithinTheList)
{
    // With these seeds the generator's draw is exactly 1.0 at the last seat.
    Vesk::Random probe(230538014);
    // Checks the premise first. If the generator's formula changed, this seed would no longer give
    // 1.0 and the two-seat case below would pass without touching the edge.
    ASSERT_EQ(1.0f, probe.NextFloat());
    struct Case {
        int32_t seed;
        std::vector<const char*> names;
        std::string seated;
    };
    // Scaled by a count of two, a draw of 1.0 points at index 2, one past the last seat. It has to
    // be held to index 1, which leaves "AB" as it was.
    for (const Case& c : {Case{230538014, {"A", "B"}, "AB"}, Case{801440601, {"A", "B", "C"}, "BAC"}}) {
        SessionConfig r;
        r.seed = c.seed;
        for (const char* n : c.names) r.AddPlayer(n, false, 0, "", 1, false, false, false, false, false, 0, nullptr);
        Vesk::Random generator(1);
        r.ShuffleSeats(generator);
        std::string seated;
        for (const auto& p : r.players) seated += p->name.CStr();
        EXPECT_EQ(c.seated, seated) << c.seed;
    }
}

TEST_F(SessionConfigTest, StartSettingsAnswerThroughTheSeat)
{
    SessionConfigRef r = Read("configPlayers:\n  - {flags: {startingLeader: LEADER_X, wonderCA: 2, noWonders: ''}}\n"
                              "  - {}\n");
    const ConfigPlayer& seat = *r->players[0];
    // Seen through the base class, the seat must give the same answers, so code that knows only
    // PlayerSetup can read the start settings.
    const PlayerSetup& setup = seat;
    // A setting counts as present by its key alone; "noWonders" has an empty value here.
    EXPECT_TRUE(setup.Has("noWonders"));
    EXPECT_FALSE(setup.Has("oneLeader"));
    EXPECT_EQ(2, setup.GetInt("wonderCA"));
    EXPECT_EQ(0, setup.GetInt("bonusCulture"));
    EXPECT_STREQ("LEADER_X", setup.GetText("startingLeader").CStr());
    // A seat without "flags" answers with an empty text and false, so callers need not check for
    // missing settings first.
    EXPECT_TRUE(r->players[1]->GetStartSettingString("startingLeader").IsEmpty());
    EXPECT_FALSE(r->players[1]->HasStartSetting("wonderCA"));
}

TEST_F(SessionConfigTest, SafeFileNames)
{
    // Declared before the drives so that the folders are destroyed after them.
    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    // A fatal failure inside Start() only leaves Start() itself, so the wrapper is needed to end
    // this test as well.
    ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
    for (const char* name : {"gods_1", "autosavehotseat", "x"}) EXPECT_TRUE(IsSafeFileName(name)) << name;
    // A file name must be one plain part: no slash or backslash, no colon, no step up and not
    // empty. This is stricter than the paths SaveToFile takes, where "saves/autosavecampaign" is
    // allowed.
    for (const char* name : {"", "..", "../x", "a/b", "a\\b", "rom://x", "/etc/passwd", "c:x", "raw://x"})
        EXPECT_FALSE(IsSafeFileName(name)) << name;
    drives.Stop();
}

// --- files ----------------------------------------------------------------------

class SessionConfigFileTest : public SessionConfigTest {
protected:
    void SetUp() override
    {
        SessionConfigTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. The drives stop while their folders still exist,
        // since the fixture's members are destroyed only after TearDown.
        drives.Stop();
        SessionConfigTest::TearDown();
    }

    // The older information file: an int32 length, then the YAML text.
    static std::string StoredYaml(const std::string& yaml)
    {
        std::string bytes;
        const uint32_t n = uint32_t(yaml.size());
        // Lowest byte first, whatever the machine's own order: a text of 9 bytes is stored as 09
        // 00 00 00 followed by the text.
        for (int i = 0; i < 4; ++i) bytes.push_back(char((n >> (8 * i)) & 0xFF));
        return bytes + yaml;
    }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
};

TEST_F(SessionConfigFileTest, SavedRecordReadsBackFromTheV2File)
{
    SessionConfigRef record = FullRecord();
    ASSERT_TRUE(record->SaveToFile("saves/autosavecampaign"));
    // The caller passes the path without an ending; saving adds ".v2" and writes to the writable
    // folder.
    EXPECT_TRUE(civtest::FileExists(ram / "saves/autosavecampaign.v2"));
    SessionConfigRef back = ReadSessionConfig("saves/autosavecampaign");
    ExpectSameRecord(*record, *back);
    // The same file through the second way in, which fills an existing record instead of returning
    // a new one.
    SessionConfigRef loaded(new SessionConfig());
    loaded->LoadFromFile("saves/autosavecampaign", false);
    ExpectSameRecord(*record, *loaded);
}

TEST_F(SessionConfigFileTest, OlderInformationFilesHoldOneStoredYamlText)
{
    const std::string yaml = "seed: 31\ngameType: GTHotSeat\nconfigPlayers:\n  - {name: Ann}\n";
    civtest::WriteFile(ram / "old", StoredYaml(yaml));
    SessionConfigRef bare = ReadSessionConfig("old");
    EXPECT_EQ(31, bare->seed);
    EXPECT_EQ(kGameTypeHotSeat, bare->gameType);
    ASSERT_EQ(1u, bare->players.size());

    civtest::WriteFile(ram / "older.info", StoredYaml("seed: 32\n"));
    EXPECT_EQ(32, ReadSessionConfig("older")->seed);
    civtest::WriteFile(ram / "older.info2", StoredYaml("seed: 33\n"));
    // "older.info" is still there with seed 32, so 33 shows that ".info2" is tried before ".info".
    EXPECT_EQ(33, ReadSessionConfig("older")->seed);
    // The ".v2" form wins over every older one.
    SessionConfig newer;
    newer.seed = 34;
    ASSERT_TRUE(newer.SaveToFile("older"));
    EXPECT_EQ(34, ReadSessionConfig("older")->seed);
}

TEST_F(SessionConfigFileTest, UnreadableOrMissingInformationGivesTheDefaults)
{
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
    };
    const std::string yaml = "seed: 31\n";
    // Each file fails at a different step. "short" promises 9 bytes of text and holds 2; the next
    // two have lengths of 2147483647 and -2, which must be refused before anything is allocated or
    // read by them; "not yaml" has a correct length but does not parse; "a list" parses but is not
    // a mapping.
    for (const Case& c : {Case{"missing", ""}, Case{"short", StoredYaml(yaml).substr(0, 6)},
                          Case{"huge length", std::string("\xff\xff\xff\x7f", 4) + yaml},
                          Case{"negative length", std::string("\xfe\xff\xff\xff", 4) + yaml},
                          Case{"not yaml", StoredYaml("[: : [")}, Case{"a list", StoredYaml("- 1\n")}}) {
        if (!c.bytes.empty()) civtest::WriteFile(ram / c.name, c.bytes);
        SessionConfigRef r = ReadSessionConfig(c.name);
        EXPECT_EQ(0, r->seed) << c.name;
        EXPECT_EQ(kGameTypeUnknown, r->gameType) << c.name;
        EXPECT_TRUE(r->players.empty()) << c.name;
    }
    // A damaged ".v2" file is not read as a shorter record.
    civtest::WriteFile(ram / "damaged.v2", "not a tree");
    EXPECT_EQ(kGameTypeUnknown, ReadSessionConfig("damaged")->gameType);
}

// ReadSavedSessionConfig returns null where ReadSessionConfig returns a record of defaults, so a
// caller can tell a lost save from one that really holds default values.
TEST_F(SessionConfigFileTest, ASavedGameStartsOnlyFromARecordThatCouldBeRead)
{
    const std::string yaml = "seed: 31\n";
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
        bool read;
    };
    for (const Case& c : {Case{"missing", "", false}, Case{"short", StoredYaml(yaml).substr(0, 6), false},
                          Case{"a list", StoredYaml("- 1\n"), false}, Case{"good", StoredYaml(yaml), true}}) {
        if (!c.bytes.empty()) civtest::WriteFile(ram / c.name, c.bytes);
        SessionConfigRef r = ReadSavedSessionConfig(c.name);
        // -1 stands for a null record in the comparison, since none of the files holds that seed.
        EXPECT_EQ(c.read ? 31 : -1, r ? r->seed : -1) << c.name;
    }
    civtest::WriteFile(ram / "damaged.v2", "not a tree");
    EXPECT_EQ(nullptr, ReadSavedSessionConfig("damaged"));
}

TEST_F(SessionConfigFileTest, ARecordThatCouldNotBeWrittenIsNotReportedSaved)
{
    SessionConfig record;
    record.seed = 5;
    ASSERT_TRUE(record.SaveToFile("kept"));
    // The temporary file's place is taken by a folder, so nothing new can be
    // written: the older file is no proof of a save.
    std::filesystem::create_directories(ram / "kept.v2.tmp");
    // A new seed makes the two saves distinguishable: a 5 read back below means the first file is
    // still whole.
    record.seed = 6;
    EXPECT_FALSE(record.SaveToFile("kept"));
    EXPECT_EQ(5, ReadSessionConfig("kept")->seed);
}

TEST_F(SessionConfigFileTest, ScenarioFilesInEitherForm)
{
    civtest::WriteFile(rom / "challenges/duel.yaml",
                       "scenario: gods_1\nseed: 5\nflags: {extraRound: 1}\nconfigPlayers:\n  - {name: sc_hero}\n");
    SessionConfig yaml;
    // With texts asked for and a scenario in the file, the seat name "sc_hero" is replaced by its
    // challenge text, as when reading from a tree.
    yaml.LoadFromFile("challenges/duel", true);
    EXPECT_EQ(5, yaml.seed);
    EXPECT_EQ(1, yaml.GetOption("extraRound"));
    ASSERT_EQ(1u, yaml.players.size());
    EXPECT_STREQ("The Hero", yaml.players[0]->name.CStr());

    // The ".v2" form first.
    SessionConfig binary;
    binary.seed = 6;
    // Saved to the writable folder while the YAML file with seed 5 stays in the read-only one, so
    // the 6 below shows that ".v2" is tried first.
    ASSERT_TRUE(binary.SaveToFile("challenges/duel"));
    SessionConfig loaded;
    loaded.LoadFromFile("challenges/duel", true);
    EXPECT_EQ(6, loaded.seed);

    // Nothing to read leaves the record as it was.
    SessionConfig untouched;
    untouched.seed = 8;
    untouched.LoadFromFile("challenges/none", true);
    EXPECT_EQ(8, untouched.seed);
    // Still the constructor's 1. Reading even an empty mapping would have made it 0, so no load
    // took place.
    EXPECT_EQ(1, untouched.agesToPlay);
}

TEST_F(SessionConfigFileTest, PathsThatLeaveTheirDriveAreNeverOpened)
{
    civtest::WriteFile(ram / "inside.yaml", "seed: 9\n");
    civtest::WriteFile(ram / "old", StoredYaml("seed: 9\n"));
    // Covers steps up at the start and in the middle, an absolute path, a raw drive prefix and the
    // empty path. Each must fail for both ways of reading and for saving.
    for (const char* path : {"../inside", "saves/../../inside", "/tmp/inside", "raw:///tmp/inside", ""}) {
        SessionConfig r;
        r.LoadFromFile(path, false);
        EXPECT_EQ(0, r.seed) << path;
        EXPECT_EQ(0, ReadSessionConfig(path)->seed) << path;
        EXPECT_FALSE(SessionConfig().SaveToFile(path)) << path;
    }
    // An ordinary path still reads 9, so the zeros above come from the refused paths and not from
    // drives that do not work.
    EXPECT_EQ(9, ReadSessionConfig("old")->seed);
}

}  // namespace
