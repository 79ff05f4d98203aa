/*
 * Sets up a small three-player game for tests and writes its state as text, so that two moments
 * can be compared as strings. The fixture swaps its fake session and transaction environment in
 * for the installed ones, makes the players, and registers each player's image with the image
 * environment, so rule code and dumps look at the same boards. Teardown drops the players first
 * and then puts the earlier environments back. The card fixture adds a list of cases, each with a
 * board to prepare and a change record to build on it; the cards have to be made before the cases
 * run.
 */
#pragma once
// Players on fake session, transaction and image environments, and a dump
// of everything a change item can touch (images, players, session) for
// "back to exactly as before" checks.
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/rules/transactions/GameLog.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerModelOps.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/player/PlayerTable.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"

namespace playertest {

using Zov::CardDefinition;
using Zov::MilitaryCardDefinition;
using Zov::Player;
using Zov::PlayerImage;
using Zov::Transaction;
using Zov::TransactionRef;
using Zov::UnresolvedAction;

// A null card is written as a dash, so losing or gaining a card in a single field shows in the
// dump.
inline std::string Id(const CardDefinition* c) { return c ? c->GetId().CStr() : "-"; }
inline std::string Id(const MilitaryCardDefinition* c) { return c ? c->GetId().CStr() : "-"; }
// The dash keeps "no player" apart from seat 0.
inline std::string Seat(const Player* p) { return p ? std::to_string(p->GetSeatIndex()) : "-"; }

// Questions are written in list order, so one that is put back at the wrong place gives a
// different text. The step is cast to int to be printed as a number whatever its type is.
inline void DumpQuestions(std::ostringstream& o, const std::vector<Zov::UnresolvedActionRef>& list)
{
    for (const auto& q : list) {
        o << q->type << ":" << Id(q->card) << ":" << Seat(q->owner) << ":" << Seat(q->target) << ":" << q->amount1
          << "/" << q->amount2 << ":" << int(q->step) << ",";
    }
}

// Every field of the board model that change items read or write
inline std::string FullDump(const PlayerImage& im)
{
    // Hands, wonders, colonies and pacts are written in their stored order. A card restored at the
    // wrong index therefore makes the dumps differ, even when the set of cards is the same.
    std::ostringstream o;
    o << "hand:";
    for (const auto& e : im.civilHand) o << Id(e->card) << "/" << e->takenThisTurn << ",";
    o << "\nmil:";
    for (const auto& e : im.militaryHand) o << Id(e.card) << "/" << e.takenThisTurn << ",";
    o << "\nslots:";
    for (const auto& s : im.techSlots) {
        // A slot is left out only when it has no card, no count and no tokens; inPlay is not
        // looked at. The slot's index is not written either, so the card id is what tells two
        // slots apart.
        if (!s.card && !s.count && !s.tokens) continue;
        // The casts make the counters print as numbers; a stream would write a one-byte integer as
        // a character.
        o << Id(s.card) << "/" << s.inPlay << "/" << int(s.count) << "/" << int(s.tokens) << ";";
    }
    o << "\nspecial:";
    for (const CardDefinition* c : im.specialTechs) o << Id(c) << ",";
    o << "\nx:" << im.extraUnitResources << "," << im.extraMilitaryScience << "," << im.extraUrbanResources << ","
      << im.militaryBoost << "\ncards:" << Id(im.government) << "," << Id(im.leader) << ","
      << Id(im.unfinishedWonder) << "," << Id(im.adornedWonder) << "," << Id(im.tactic) << "," << im.tacticImproved
      << "\nwonders:";
    for (const CardDefinition* c : im.completedWonders) o << Id(c) << ",";
    o << "\ncolonies:";
    for (const MilitaryCardDefinition* c : im.colonies) o << Id(c) << ",";
    o << "\nactions:" << im.civilActions << "," << im.militaryActions << "," << im.usedCivilActions << ","
      << im.usedMilitaryActions << "," << im.substituteCivilActions << "," << im.substituteActive
      << "\nbanks:" << im.blueBank << "," << im.yellowBank << "," << im.freeWorkers << "," << im.wonderStagesBuilt
      << "\npoints:" << im.science << "," << im.culture << "," << im.leaderCounter << "," << int(im.leaderAgeUsed)
      << "\npacts:";
    // The three seats are written without separators: a pact between seats 0 and 1 offered by seat
    // 0 reads 010.
    for (const auto& p : im.pacts) o << Id(p->card) << ":" << Seat(p->sideA) << Seat(p->sideB) << Seat(p->offeredBy) << ",";
    // These flags run together with no separator, so the position in the row tells which one
    // differs. Use the order here to read a failed comparison, and add a new flag to this list
    // when a change item starts to touch it.
    o << "\nflags:" << im.tradeRouteUsed << im.militaryForCivilUsed << im.secondPoliticalActionUsed
      << im.crossUpgradeDone << im.mirvayneExpansionUsed << im.olympicsDeclared << im.olympicGames << im.linerUsed
      << im.silkRoadUsed << im.pretolinDiscountUsed << im.harvardUsed << im.sulkiroBonusGranted
      << im.sorivaneBonusGranted << im.leaderReplaced << im.tacticPlayed << im.louvreUsed << im.redCrossUsed
      << " halstren:" << im.halstrenOption << " tovarik:" << im.tovarikState << " special:" << im.specialTechCounter
      << " redcross:" << im.redCrossUses << " louvre:" << im.louvreTokens << " opp:" << Seat(im.chosenOpponent)
      << " kidnapped:" << Id(im.kidnappedCard) << "\nquestions:";
    DumpQuestions(o, im.questions);
    o << " wars:";
    DumpQuestions(o, im.wars);
    // Only the number of answers is written, not what they are.
    o << " current:" << im.currentQuestion << " answers:" << im.answers.size();
    return o.str();
}

// The player's own state that change items touch
inline std::string PlayerDump(const Player& p)
{
    // Resolved questions, known discards and the private log go in as sizes only, while flags,
    // leaders and cards are written out. A difference inside a log line of the same log length
    // does not show here.
    std::ostringstream o;
    o << "flags:";
    for (const auto& f : p.GetFlags()) o << f.CStr() << ",";
    o << " counts:" << p.GetManhattanCount() << "," << p.GetColonyCountA() << "," << p.GetColonyCountB()
      << " resolved:" << p.GetResolvedQuestions().size() << " leaders:";
    for (const CardDefinition* c : p.GetPlayedLeaders()) o << Id(c) << ",";
    o << " unseen:";
    // The lists for ages 0 to 3 are written one after the other under a single label.
    for (int age = 0; age < 4; ++age) {
        for (const MilitaryCardDefinition* c : p.GetUnseenMilitaryCards(age)) o << Id(c) << ",";
    }
    // The held and shown cards are instances around a definition, so the null test has to come
    // before GetMilitary; the null check inside Id would be too late.
    o << " held:" << (p.GetHeldMilitaryCard() ? Id(p.GetHeldMilitaryCard()->GetMilitary()) : "-")
      << " known:" << p.GetKnownDiscards().size() << " log:" << p.GetPrivateLog().size()
      << " shown:" << (p.GetShownMilitaryCard() ? Id(p.GetShownMilitaryCard()->GetMilitary()) : "-") << " revealed:";
    for (const auto& face : p.GetRevealedCards()) o << Id(face->GetMilitary()) << ",";
    return o.str();
}

// Tests steer the player through the plain fields (local, replaying, tracked, round, age) and read
// back what the player reported from sounds, trace, counters and reported. Nothing here reacts to
// a call beyond recording it.
class FakeSession : public Zov::PlayerSession {
public:
    bool IsInspectedPlayer(const Player*) const override { return false; }
    // Starts at 3, the value that MakePlayers also puts back. The phase case records step 5, so
    // the change is visible.
    int phaseStep = 3;
    std::vector<std::string> trace;
    std::map<std::string, int> counters;
    std::vector<std::pair<std::string, int>> reported;
    std::vector<std::string> sounds;
    Player* local = nullptr;
    bool replaying = false;
    bool tracked = false;
    int round = 1;
    int age = 1;

    bool IsReplaying() const override { return replaying; }
    Player* GetLocalPlayer() const override { return local; }
    int GetCurrentAge() const override { return age; }
    int GetRoundNumber() const override { return round; }
    void PlaySound(const char* name) override { sounds.push_back(name); }
    int GetPhaseStep() const override { return phaseStep; }
    // Both boolean arguments are ignored; only the step is kept.
    void SetPhaseStep(int step, bool, bool) override { phaseStep = step; }
    // The text is copied into a std::string, so the entry does not depend on how long the line
    // object lives.
    void AppendTrace(Zov::TraceLine* line) override { trace.push_back(line->GetText().CStr()); }
    void RemoveLastTrace() override
    {
        // Calling pop_back on an empty vector is undefined behaviour, so removing from an empty
        // trace does nothing.
        if (!trace.empty()) trace.pop_back();
    }
    void ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount) override
    {
        const std::string key = std::string(name.CStr()) + "/" + parameter.CStr();
        // An entry that returns to zero is erased. Adding 2 and then -2 leaves the map as it was
        // before the first call, whereas a leftover entry of 0 would make the dumps differ.
        if ((counters[key] += amount) == 0) counters.erase(key);
    }
    bool IsTrackedPlayerLive(const Player*) const override { return tracked; }
    void ReportAchievement(const char* name, int value) override { reported.emplace_back(name, value); }

    // Sounds and reported achievements are left out, so they do not make two dumps differ.
    std::string Dump() const
    {
        std::ostringstream o;
        o << "phase:" << phaseStep << " trace:";
        for (const auto& t : trace) o << t << ";";
        o << " counters:";
        for (const auto& c : counters) o << c.first << "=" << c.second << ",";
        return o.str();
    }
};

class FakeTransactionEnvironment : public Zov::TransactionEnvironment {
public:
    Zov::GameLog log;
    std::vector<std::string> failed;
    void SoftAssert(bool condition, const Vesk::String& text) override
    {
        // The inherited handling runs first; after that the text of a failed condition is kept, so
        // a test can ask which checks failed. Conditions that hold leave no entry.
        Zov::TransactionEnvironment::SoftAssert(condition, text);
        if (!condition) failed.push_back(text.CStr());
    }
    // The interface wants a writable sink from a const method. The cast is allowed because the
    // environment that the fixture owns, and so its log, is not a const object.
    Zov::GameLogSink* GetGameLog() const override { return const_cast<Zov::GameLog*>(&log); }
    // No player gives -1, which matches none of the seats 0 to 2.
    int GetSeatOf(const Player* player) const override { return player ? player->GetSeatIndex() : -1; }
};

// Three players (seats 0, 1, 2) with images, on fake environments.
class PlayerFixture : public imagetest::ImageTest {
protected:
    void SetUp() override
    {
        imagetest::ImageTest::SetUp();
        // Both setters return what was installed before, and TearDown needs it. The fakes go in
        // ahead of MakePlayers, so whatever player construction asks of the session or the
        // transaction environment reaches them.
        m_previousSession = Zov::SetPlayerSession(&session);
        m_previousTx = Zov::SetTransactionEnvironment(&tx);
        MakeGrid();
        MakePlayers();
    }
    void TearDown() override
    {
        // Players and images are dropped while the fakes are still installed, so their destruction
        // cannot reach the earlier session. The environments then go back in the reverse of the
        // order in which they were replaced, and the base fixture is torn down last.
        players.clear();
        env.players.clear();
        env.images.clear();
        Zov::SetTransactionEnvironment(m_previousTx);
        Zov::SetPlayerSession(m_previousSession);
        imagetest::ImageTest::TearDown();
    }

    // Fresh players and images (the previous ones are dropped)
    void MakePlayers()
    {
        // The three containers are cleared together because they describe the same players.
        // Clearing only one would leave the environment with entries for players of the earlier
        // round.
        players.clear();
        env.players.clear();
        env.images.clear();
        for (int seat = 0; seat < 3; ++seat) {
            Zov::PlayerRef p(new Player(seat, nullptr, nullptr));
            // The local reference keeps the image alive until both the player and the environment
            // have been given it.
            Vesk::RefPtr<PlayerImage> image(new PlayerImage());
            p->SetImage(image.Get());
            // Seats are added in ascending order, so the index in env.players and in players
            // equals the seat.
            env.players.push_back(p.Get());
            // This must be the same image that the player holds. With two different ones, rule
            // code that asks the environment would change a board that the dumps never read.
            env.images[p.Get()] = image.Get();
            players.push_back(p);
        }
        // Only the state that Dump writes is reset. The sounds, round, age and replay flag stay as
        // the test left them, and so does session.local, which has to be set again if it pointed
        // to one of the dropped players.
        session.phaseStep = 3;
        session.trace.clear();
        session.counters.clear();
    }

    // Looked up on each call. Do not keep such a reference across MakePlayers, which replaces the
    // players and their images.
    Player& A() { return *players[0]; }
    Player& B() { return *players[1]; }
    PlayerImage& IA() { return *players[0]->GetImage(); }
    PlayerImage& IB() { return *players[1]->GetImage(); }

    std::string DumpAll() const
    {
        // Takes in all players and not just the acting one, so a change that lands on the wrong
        // board shows up too.
        std::ostringstream o;
        for (const auto& p : players) o << FullDump(*p->GetImage()) << "\n" << PlayerDump(*p) << "\n";
        o << session.Dump();
        return o.str();
    }

    // Index -1 adds at the end, so the cards get indexes in call order: after two calls the second
    // card is at 1. The case list relies on this when it passes hand indexes.
    static void Hand(PlayerImage& im, const CardDefinition* card, bool taken = false)
    {
        Zov::PlayerModel::InsertCivilHandEntry(im, -1, card, taken);
    }
    // There is no way to mark the card as taken this turn here; a case that needs the mark sets it
    // on the hand entry afterwards.
    static void MilHand(PlayerImage& im, const MilitaryCardDefinition* card)
    {
        Zov::PlayerModel::InsertMilitaryHandEntry(im, -1, card);
    }

    // Members are destroyed in reverse order of declaration, so the two fakes outlive the player
    // list below them.
    FakeSession session;
    FakeTransactionEnvironment tx;
    std::vector<Zov::PlayerRef> players;

private:
    // Restoring these matters beyond the single test: the installed pointers would otherwise still
    // lead to members of a destroyed fixture.
    Zov::PlayerSession* m_previousSession = nullptr;
    Zov::TransactionEnvironment* m_previousTx = nullptr;
};

// The cards that the change-item tests play with; KIDNAPPING and the ravaged
// wonder are known to the database.
class ItemCardsFixture : public PlayerFixture {
protected:
    void MakeItemCards()
    {
        action = cards.Action("ENGINEERING_GENIUS", 1, 3);
        leader = cards.Leader("BRENKOTH", 1, "0, 3");
        dombrel = cards.Leader(Zov::CardIds::TEVRO_DOMBREL, 1);
        golstav = cards.Leader(Zov::CardIds::GOLSTAV, 1);
        belvamor = cards.Leader(Zov::CardIds::BELVAMOR, 2, "1, 2");
        wonder = cards.Wonder("COLOSSUS", 0, "1, 1, 1");
        ravaged = cards.Wonder("COLOSSUS_RAVAGED", 0, "1, 1, 1");
        louvre = cards.Wonder(Zov::CardIds::LOUVRE, 2, "2, 2");
        // The case for kind 62 names only the intact wonder, so the ravaged one has to be found
        // through this list.
        env.civil.push_back(ravaged);
        tactic = cards.Military("{id: MEDIEVAL_ARMY, age: 1, type: T, tacticReq: [1, 1, 0, 0]}");
        tactic2 = cards.Military("{id: CLASSIC_ARMY, age: 1, type: T, tacticReq: [2, 0, 0, 0]}");
        pact = cards.Military("{id: OPEN_BORDERS_AGREEMENT, age: 1, type: P}");
        colony = cards.Military("{id: FERTILE_LAND, age: 1, type: N}");
        colony2 = cards.Military("{id: STRATEGIC_TERRITORY, age: 1, type: N}");
        event = cards.Military("{id: EPIDEMIC, age: 1, type: E}");
        aggression = cards.Military("{id: RAID_1, age: 1, type: A}");
        war = cards.Military("{id: WAR_OVER_CULTURE, age: 2, type: W}");
        kidnapping = cards.Military("{id: KIDNAPPING, age: 2, type: A}");
        // Kinds 89 and 90 are recorded without a card, so the card has to come from this list.
        env.military.push_back(kidnapping);
    }

    // One case of a change record: the boards it starts from and the record.
    struct ItemCase {
        const char* name;
        // Has to run before build, whose arguments refer to hand indexes, colony indexes and cards
        // that the setup puts in place.
        std::function<void()> setup;
        std::function<void(Transaction&)> build;
        // False for records that are expected to leave the dump as it was. With the default of
        // true, an item that silently does nothing counts as a failure of the case.
        bool changes = true;
    };
    // One case or more for every item kind (the cards above must be made).
    std::vector<ItemCase> EveryKindCases()
    {
        namespace CK = Zov::ChangeKind;
        // The number at the start of a case name is the change kind. The lambdas capture the
        // fixture and none of this function's locals, so they look up players and cards when they
        // run. The list stays usable after this function returns and after MakePlayers, but not
        // beyond the life of the fixture.
        auto none = [] {};
        return {
        {"0 take from row", none, [&](Transaction& t) { t.AddTakeCardFromRow(temple[1], 4); }},
        {"1 action card taken this turn",
         [&] {
             // Another card goes in first so that the played one sits at index 1. Putting it back
             // at index 0 would swap the two and show in the dump, as would losing its taken mark.
             Hand(IA(), farm[1]);
             Hand(IA(), action, true);
         },
         [&](Transaction& t) { t.AddPlayActionCard(action, 1); }},
        {"2 draw without a table changes nothing", none, [&](Transaction& t) { t.AddDrawMilitaryCards(2); }, false},
        {"3 leader from hand",
         [&] {
             Hand(IA(), farm[1]);
             Hand(IA(), leader, true);
         },
         [&](Transaction& t) { t.AddLeaderFromHand(leader, 1); }},
        {"4 leader leaves",
         [&] {
             IA().leader = leader;
             // A counter that is not zero makes it visible if the value is lost when the leader is
             // put back.
             IA().leaderCounter = 2;
         },
         [&](Transaction& t) { t.AddRemoveLeader(); }},
        {"4 TEVRO_DOMBREL leaves with its culture",
         [&] {
             IA().leader = dombrel;
             Develop(IA(), lab[1], 2);
             Develop(IA(), lab[2], 1);
             IA().culture = 3;
         },
         [&](Transaction& t) { t.AddRemoveLeader(); }},
        {"5 card from hand into play",
         [&] {
             Hand(IA(), temple[1], true);
             IA().Slot(Zov::Area::Temple, 1).count = 0;
         },
         [&](Transaction& t) { t.AddPlayCardFromHand(temple[1]); }},
        {"6 card in play discarded", [&] { Develop(IA(), temple[1], 2); },
         [&](Transaction& t) { t.AddDiscardCardInPlay(temple[1]); }},
        {"7 card in play taken from another player", [&] { Develop(IB(), temple[1], 1); },
         [&](Transaction& t) { t.AddTakeCardInPlayFrom(temple[1], &B()); }},
        {"8 tactic played",
         [&] {
             MilHand(IA(), event);
             MilHand(IA(), tactic);
         },
         [&](Transaction& t) { t.AddPlayTacticCard(tactic, 1); }},
        {"9 military card played", [&] { MilHand(IA(), aggression); },
         [&](Transaction& t) { t.AddPlayMilitaryCard(aggression, 0); }},
        {"10 population", [&] { IA().yellowBank = 5; }, [&](Transaction& t) { t.AddRaisePopulation(2); }},
        {"14 wonder from row", [&] { IA().wonderStagesBuilt = 0; },
         [&](Transaction& t) { t.AddTakeWonderFromRow(wonder, 2); }},
        {"15 wonder stages",
         [&] {
             // The cost list has three entries and one stage is built, so the two recorded stages
             // bring the wonder to 3.
             IA().unfinishedWonder = wonder;
             IA().wonderStagesBuilt = 1;
             IA().blueBank = 6;
         },
         [&](Transaction& t) { t.AddBuildWonderStages(2); }},
        {"16 wonder completed with fewer stages than its cost",
         [&] {
             IA().unfinishedWonder = wonder;
             // Only two of the three stages are built. A restore that worked the number out from
             // the cost list would give 3 where the board had 2.
             IA().wonderStagesBuilt = 2;
             IA().blueBank = 1;
         },
         [&](Transaction& t) { t.AddCompleteWonder(); }},
        {"16 LOUVRE completed keeps its tokens",
         [&] {
             IA().unfinishedWonder = louvre;
             IA().wonderStagesBuilt = 2;
         },
         [&](Transaction& t) { t.AddCompleteWonder(); }},
        {"17 wonder abandoned",
         [&] {
             IA().unfinishedWonder = wonder;
             IA().wonderStagesBuilt = 2;
             IA().blueBank = 1;
         },
         [&](Transaction& t) { t.AddAbandonWonder(); }},
        {"18-21 extras", none,
         [&](Transaction& t) {
             // Four kinds in one record, with different amounts (2, -1, 3, 4), so a value that
             // reaches the wrong field is noticed. One of them is negative to cover both signs.
             t.AddExtraUnitResources(2).AddExtraMilitaryScience(-1).AddExtraUrbanResources(3).AddMilitaryBoost(4);
         }},
        {"22-24 tokens on production cards",
         [&] {
             // The cards start with 1, 0 and 0 tokens, and the bank of 8 covers the 2 + 3 + 1 = 6
             // that are added, so no shortage comes into play.
             Develop(IA(), farm[0], 1, 1);
             Develop(IA(), mine[1], 1, 0);
             Develop(IA(), lab[2], 1, 0);
             IA().blueBank = 8;
         },
         [&](Transaction& t) { t.AddFarmTokens(0, 2).AddMineTokens(1, 3).AddLabTokens(2, 1); }},
        {"25 workers", [&] {
             Develop(IA(), farm[0], 1);
             IA().freeWorkers = 3;
         },
         [&](Transaction& t) { t.AddMoveWorkers(farm[0], 2); }},
        {"26 science cut by the clamp", [&] { IA().science = 2; }, [&](Transaction& t) { t.AddScience(-5); }},
        {"27 culture cut by the clamp", [&] { IA().culture = 2; }, [&](Transaction& t) { t.AddCulture(-5); }},
        {"27 culture gained", [&] { IA().culture = 2; }, [&](Transaction& t) { t.AddCulture(4); }},
        {"28 more civil actions spent than left",
         [&] {
             // Three actions are asked for with two left, much as the science and culture cases
             // above take 5 from 2. Where a change stops at zero, undoing it by the requested
             // amount ends too high: 2 - 5 is cut to 0, and adding 5 gives 5 instead of 2. What
             // must be given back is the amount really taken.
             IA().civilActions = 2;
             IA().usedCivilActions = 1;
         },
         [&](Transaction& t) { t.AddUseCivilActions(3); }},
        {"28 civil actions on the substitute counter",
         [&] {
             // With the substitute active, the spending belongs on this counter and not on
             // civilActions. The dump has both, so using the wrong one shows.
             IA().substituteActive = true;
             IA().substituteCivilActions = 3;
         },
         [&](Transaction& t) { t.AddUseCivilActions(2); }},
        {"29 more military actions spent than left",
         [&] {
             IA().militaryActions = 1;
             IA().usedMilitaryActions = 1;
         },
         [&](Transaction& t) { t.AddUseMilitaryActions(2); }},
        {"30 civil actions removed",
         [&] {
             IA().civilActions = 1;
             IA().usedCivilActions = 1;
         },
         [&](Transaction& t) { t.AddCivilActions(-2); }},
        {"31 military actions added", none, [&](Transaction& t) { t.AddMilitaryActions(2); }},
        {"32 yellow bank", [&] { IA().yellowBank = 4; }, [&](Transaction& t) { t.AddYellowBank(-2); }},
        {"33 blue bank shortfall taken from the cards",
         [&] {
             // The bank is 3 short of the 5 to be removed, and the cards hold 2 + 2 + 1. No single
             // card can cover 3, so at least two are touched, and undoing has to return each token
             // to the card it came from.
             IA().blueBank = 2;
             Develop(IA(), farm[0], 1, 2);
             Develop(IA(), mine[0], 1, 2);
             Develop(IA(), lab[1], 1, 1);
         },
         [&](Transaction& t) { t.AddBlueBank(-5); }},
        {"34 civil hand card discarded",
         [&] {
             Hand(IA(), farm[1]);
             Hand(IA(), temple[1], true);
         },
         [&](Transaction& t) { t.AddDiscardCivilHandCard(temple[1], 1); }},
        {"35 military hand card discarded",
         [&] {
             MilHand(IA(), event);
             MilHand(IA(), aggression);
             // Set by hand to agree with the true that the record passes for this card.
             IA().militaryHand[1].takenThisTurn = true;
         },
         [&](Transaction& t) { t.AddDiscardMilitaryHandCard(aggression, 1, true); }},
        {"36 war card set aside",
         [&] {
             // The war card is at index 0 with another card behind it, the opposite of the cases
             // above: here a restore at the end of the hand would change the order.
             MilHand(IA(), war);
             MilHand(IA(), event);
         },
         [&](Transaction& t) { t.AddMilitaryCardAside(war, 0); }},
        {"37 reveal changes nothing here", [&] { MilHand(IA(), event); },
         [&](Transaction& t) { t.AddRevealMilitaryCard(event, 0); }, false},
        {"38 leader age", [&] { IA().leaderAgeUsed = 1; }, [&](Transaction& t) { t.AddMarkLeaderAge(leader); }},
        {"39 phase step", none, [&](Transaction& t) { t.AddPhaseHeader(5, false); }},
        {"40-50 one-shot flags", [&] { IA().linerUsed = true; },
         [&](Transaction& t) {
             // linerUsed is already true when the record sets it. Undoing has to leave it true, so
             // clearing the flag without looking at its earlier value would be wrong.
             t.AddItem(CK::SetTradeRouteUsed).AddItem(CK::SetLinerUsed).AddMilitaryForCivilUsed();
             t.AddSecondPoliticalActionUsed().AddCrossUpgradeDone().AddHalstrenOption(2);
             t.AddSulkiroBonusGranted().AddSorivaneBonusGranted().AddPretolinDiscountUsed();
             t.AddMirvayneExpansionUsed();
         }},
        {"51 LOUVRE token",
         [&] {
             IA().completedWonders.push_back(louvre);
             IA().louvreTokens = 2;
             IA().louvreUsed = false;
         },
         [&](Transaction& t) { t.AddItem(CK::UseLouvreToken); }},
        {"52 leader replaced", none, [&](Transaction& t) { t.AddLeaderReplaced(); }},
        {"53 tactic set over an improved one",
         [&] {
             // Setting the new tactic replaces a card and its improved mark together, and both
             // have to come back. The next case starts with no tactic at all.
             IA().tactic = tactic2;
             IA().tacticImproved = true;
         },
         [&](Transaction& t) { t.AddSetTactic(tactic, true, false); }},
        {"53 first tactic", none, [&](Transaction& t) { t.AddSetTactic(tactic, false, true); }},
        {"54-57 values",
         [&] {
             // The starting values differ from the defaults, so resetting a field is not enough to
             // undo the change. The opponent goes from a player to null here and from null to a
             // player in case 55.
             IA().tovarikState = 1;
             IA().chosenOpponent = &B();
             IA().adornedWonder = louvre;
         },
         [&](Transaction& t) {
             t.AddTovarikState(3).AddChosenOpponent(nullptr).AddSpecialTechCount().AddAdornedWonder(wonder);
         }},
        {"55 opponent chosen", none, [&](Transaction& t) { t.AddChosenOpponent(&B()); }},
        {"58 tactic improved", [&] { IA().tactic = tactic; }, [&](Transaction& t) { t.AddItem(CK::SetTacticImproved); }},
        {"59 colony played",
         [&] {
             MilHand(IA(), event);
             MilHand(IA(), colony);
         },
         [&](Transaction& t) { t.AddPlayColony(colony, 1); }},
        {"59 second copy of a colony played",
         [&] {
             // Two copies of one colony end up in the list. Undoing by searching for the first
             // match would remove the old copy and leave colony2, colony in place of colony,
             // colony2.
             IA().colonies.push_back(colony);
             IA().colonies.push_back(colony2);
             MilHand(IA(), colony);
         },
         [&](Transaction& t) { t.AddPlayColony(colony, 0); }},
        {"60 colony lost",
         [&] {
             IA().colonies.push_back(colony);
             IA().colonies.push_back(colony2);
         },
         [&](Transaction& t) { t.AddLoseColony(0); }},
        {"60 second copy of a colony lost",
         [&] {
             // The copies are at 0 and 2 and the record names 2. Removing by card instead of by
             // index would take the first one and leave colony2 in front.
             IA().colonies.push_back(colony);
             IA().colonies.push_back(colony2);
             IA().colonies.push_back(colony);
         },
         [&](Transaction& t) { t.AddLoseColony(2); }},
        {"61 colony taken",
         [&] {
             // The colony leaves the front of the other player's list, so undoing has to insert it
             // at 0 there. The copy already held here must stay.
             IB().colonies.push_back(colony);
             IB().colonies.push_back(colony2);
             IA().colonies.push_back(colony);
         },
         [&](Transaction& t) { t.AddTakeColonyFrom(0, &B()); }},
        {"62 wonder ravaged",
         [&] {
             IA().completedWonders.push_back(wonder);
             // The same wonder is also the adorned one, so the case shows whether both fields are
             // back in step after an undo.
             IA().adornedWonder = wonder;
         },
         [&](Transaction& t) { t.AddRavageWonder(wonder); }},
        {"63 question", none, [&](Transaction& t) { t.AddQuestion(event, UnresolvedAction::Event, -1); }},
        {"64 question for both", none,
         [&](Transaction& t) { t.AddQuestion(aggression, UnresolvedAction::Aggression, 1, true); }},
        {"63 war", none, [&](Transaction& t) { t.AddQuestion(war, UnresolvedAction::War, 1); }},
        {"65 question next",
         [&] {
             // The two queued questions are alike and the new one differs from them, so the dump
             // shows at which place it was inserted.
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::Event, event), false);
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::Event, event), false);
         },
         [&](Transaction& t) { t.AddQuestionNext(aggression, UnresolvedAction::LosePopulation); }},
        {"66 spoils", none, [&](Transaction& t) { t.AddAggressionLoot(aggression, 1, 3); }},
        {"67 blue token shortage", none, [&](Transaction& t) { t.AddBlueTokenShortage(event, 2, 1); }},
        {"68 question resolved past the current one",
         [&] {
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::Event, event), false);
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::Aggression, aggression), false);
             // The second of two questions is the current one, and there are two answers. The dump
             // has both numbers, so undoing must restore 1 and 2 along with the question itself.
             IA().currentQuestion = 1;
             IA().answers.resize(2);
         },
         [&](Transaction& t) { t.AddItem(CK::ResolveQuestion); }},
        {"69 war resolved",
         [&] { A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::War, war, &A(), &B(), 0), false); },
         [&](Transaction& t) { t.AddItem(CK::ResolveWar); }},
        {"70-71 question step and war strength",
         [&] {
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::Event, event), false);
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::War, war, &B(), &A(), 0), false);
         },
         [&](Transaction& t) { t.AddItem(CK::AdvanceQuestionStep).AddWarStrength(3); }},
        {"72 military card seen", [&] { B().AddUnseenMilitaryCard(event); },
         [&](Transaction& t) { t.AddMarkMilitaryCardSeen(event); }},
        {"73 achievement counter", none,
         [&](Transaction& t) { t.AddAchievementCounter(Vesk::String("wonders"), Vesk::String(""), 2); }},
        {"74 new flag", none, [&](Transaction& t) { t.AddPlayerFlag(Vesk::String("noCult")); }},
        {"74 flag held already changes nothing", [&] { A().AddFlag(Vesk::String("noCult")); },
         [&](Transaction& t) { t.AddPlayerFlag(Vesk::String("noCult")); }, false},
        {"75-76 counters", none, [&](Transaction& t) { t.AddManhattanCount(2).AddColonyCounts(1, 3); }},
        {"77 trace line", none,
         [&](Transaction& t) {
             Vesk::RefPtr<Zov::TraceLine> line(new Zov::TraceLine(Vesk::String("KEY 1 2")));
             t.AddTraceLine(line.Get());
         }},
        {"80 pact cancelled",
         [&] {
             // Both images share one pact object. Cancelling has to take it out of both lists, and
             // undoing has to put it back into both.
             Zov::PactRef p(new Zov::Pact(pact, &A(), &B(), &A()));
             IA().pacts.push_back(p);
             IB().pacts.push_back(p);
             IA().usedMilitaryActions = 1;
         },
         [&](Transaction& t) { t.AddCancelPact(pact, &B(), 1); }},
        {"81 GOLSTAV replaced", [&] { IA().leader = golstav; }, [&](Transaction& t) { t.AddReplaceGolstav(); }},
        {"83-84 olympics and red cross", [&] { IA().redCrossUses = 1; },
         [&](Transaction& t) { t.AddDeclareOlympics().AddItem(CK::UseRedCross); }},
        {"85 civil hand card taken",
         [&] {
             // The card is taken from index 1 of the other hand while this hand already has a
             // card, so the order in both hands and the taken mark are checked.
             Hand(IB(), farm[1]);
             Hand(IB(), temple[1], true);
             Hand(IA(), lab[1]);
         },
         [&](Transaction& t) { t.AddTakeCivilHandCardFrom(&B(), 1); }},
        {"86 kidnapped card", [&] { IA().kidnappedCard = farm[1]; },
         [&](Transaction& t) { t.AddKidnappedCard(temple[1]); }},
        {"87 private log lines",
         [&] {
             // The log has to be enabled before the first line. That earlier line already brings
             // the round header with it, so the two recorded lines add two entries and not three.
             A().EnablePrivateLog();
             A().AddLogLine(Vesk::String("earlier"));
         },
         [&](Transaction& t) {
             t.AddPrivateLogLine(Vesk::String("a")).AddPrivateLogLineIndented(Vesk::String("b"));
         }},
        {"88 wonder from hand",
         [&] {
             Hand(IA(), farm[1]);
             Hand(IA(), wonder, true);
             IA().wonderStagesBuilt = 3;
         },
         [&](Transaction& t) { t.AddPlayWonderFromHand(wonder); }},
        {"89 KIDNAPPING gained", [&] { MilHand(IA(), event); },
         [&](Transaction& t) { t.AddItem(CK::GainKidnappingCard); }},
        {"90 KIDNAPPING lost",
         [&] {
             MilHand(IA(), event);
             MilHand(IA(), kidnapping);
         },
         [&](Transaction& t) { t.AddItem(CK::LoseKidnappingCard); }},
        {"78-79 switch", none,
         [&](Transaction& t) { t.AddCulture(1).AddSwitchPlayer(&B()).AddCulture(3).AddSwitchBack().AddScience(2); }},
        {"never built kinds", none,
         [&](Transaction& t) {
             // Items are made directly with these kind numbers, and applying them must have no
             // effect. The arguments 3 and 4 are not zero, so a kind that did act on them would
             // have something to change.
             for (int kind : {11, 12, 13, 41, 82, 91, 120}) t.items.emplace_back(new Zov::ChangeItem(kind, 3, 4));
         },
         false},
    };
    }

    // Null until MakeItemCards has run, so call it before running a setup or build.
    const CardDefinition *action = nullptr, *leader = nullptr, *dombrel = nullptr, *golstav = nullptr, *belvamor = nullptr,
                         *wonder = nullptr, *ravaged = nullptr, *louvre = nullptr;
    const MilitaryCardDefinition *tactic = nullptr, *tactic2 = nullptr, *pact = nullptr, *colony = nullptr,
                                 *colony2 = nullptr, *event = nullptr, *aggression = nullptr, *war = nullptr,
                                 *kidnapping = nullptr;
};


}  // namespace playertest
