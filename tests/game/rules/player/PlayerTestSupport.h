#pragma once
// Players on fake session, transaction and image environments, and a dump
// of everything a change item can touch (images, players, session) for
// "back to exactly as before" checks.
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

inline std::string Id(const CardDefinition* c) { return c ? c->GetId().CStr() : "-"; }
inline std::string Id(const MilitaryCardDefinition* c) { return c ? c->GetId().CStr() : "-"; }
inline std::string Seat(const Player* p) { return p ? std::to_string(p->GetSeatIndex()) : "-"; }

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
    std::ostringstream o;
    o << "hand:";
    for (const auto& e : im.civilHand) o << Id(e->card) << "/" << e->takenThisTurn << ",";
    o << "\nmil:";
    for (const auto& e : im.militaryHand) o << Id(e.card) << "/" << e.takenThisTurn << ",";
    o << "\nslots:";
    for (const auto& s : im.techSlots) {
        if (!s.card && !s.count && !s.tokens) continue;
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
    for (const auto& p : im.pacts) o << Id(p->card) << ":" << Seat(p->sideA) << Seat(p->sideB) << Seat(p->offeredBy) << ",";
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
    o << " current:" << im.currentQuestion << " answers:" << im.answers.size();
    return o.str();
}

// The player's own state that change items touch
inline std::string PlayerDump(const Player& p)
{
    std::ostringstream o;
    o << "flags:";
    for (const auto& f : p.GetFlags()) o << f.CStr() << ",";
    o << " counts:" << p.GetManhattanCount() << "," << p.GetColonyCountA() << "," << p.GetColonyCountB()
      << " resolved:" << p.GetResolvedQuestions().size() << " leaders:";
    for (const CardDefinition* c : p.GetPlayedLeaders()) o << Id(c) << ",";
    o << " unseen:";
    for (int age = 0; age < 4; ++age) {
        for (const MilitaryCardDefinition* c : p.GetUnseenMilitaryCards(age)) o << Id(c) << ",";
    }
    o << " held:" << (p.GetHeldMilitaryCard() ? Id(p.GetHeldMilitaryCard()->GetMilitary()) : "-")
      << " known:" << p.GetKnownDiscards().size() << " log:" << p.GetPrivateLog().size()
      << " shown:" << (p.GetShownMilitaryCard() ? Id(p.GetShownMilitaryCard()->GetMilitary()) : "-") << " revealed:";
    for (const auto& face : p.GetRevealedCards()) o << Id(face->GetMilitary()) << ",";
    return o.str();
}

class FakeSession : public Zov::PlayerSession {
public:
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
    void SetPhaseStep(int step, bool, bool) override { phaseStep = step; }
    void AppendTrace(Zov::TraceLine* line) override { trace.push_back(line->GetText().CStr()); }
    void RemoveLastTrace() override
    {
        if (!trace.empty()) trace.pop_back();
    }
    void ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount) override
    {
        const std::string key = std::string(name.CStr()) + "/" + parameter.CStr();
        if ((counters[key] += amount) == 0) counters.erase(key);
    }
    bool IsTrackedPlayerLive(const Player*) const override { return tracked; }
    void ReportAchievement(const char* name, int value) override { reported.emplace_back(name, value); }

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
        Zov::TransactionEnvironment::SoftAssert(condition, text);
        if (!condition) failed.push_back(text.CStr());
    }
    Zov::GameLogSink* GetGameLog() const override { return const_cast<Zov::GameLog*>(&log); }
    int GetSeatOf(const Player* player) const override { return player ? player->GetSeatIndex() : -1; }
};

// Three players (seats 0, 1, 2) with images, on fake environments.
class PlayerFixture : public imagetest::ImageTest {
protected:
    void SetUp() override
    {
        imagetest::ImageTest::SetUp();
        m_previousSession = Zov::SetPlayerSession(&session);
        m_previousTx = Zov::SetTransactionEnvironment(&tx);
        MakeGrid();
        MakePlayers();
    }
    void TearDown() override
    {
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
        players.clear();
        env.players.clear();
        env.images.clear();
        for (int seat = 0; seat < 3; ++seat) {
            Zov::PlayerRef p(new Player(seat, nullptr, nullptr));
            Vesk::RefPtr<PlayerImage> image(new PlayerImage());
            p->SetImage(image.Get());
            env.players.push_back(p.Get());
            env.images[p.Get()] = image.Get();
            players.push_back(p);
        }
        session.phaseStep = 3;
        session.trace.clear();
        session.counters.clear();
    }

    Player& A() { return *players[0]; }
    Player& B() { return *players[1]; }
    PlayerImage& IA() { return *players[0]->GetImage(); }
    PlayerImage& IB() { return *players[1]->GetImage(); }

    std::string DumpAll() const
    {
        std::ostringstream o;
        for (const auto& p : players) o << FullDump(*p->GetImage()) << "\n" << PlayerDump(*p) << "\n";
        o << session.Dump();
        return o.str();
    }

    static void Hand(PlayerImage& im, const CardDefinition* card, bool taken = false)
    {
        Zov::PlayerModel::InsertCivilHandEntry(im, -1, card, taken);
    }
    static void MilHand(PlayerImage& im, const MilitaryCardDefinition* card)
    {
        Zov::PlayerModel::InsertMilitaryHandEntry(im, -1, card);
    }

    FakeSession session;
    FakeTransactionEnvironment tx;
    std::vector<Zov::PlayerRef> players;

private:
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
        leader = cards.Leader("HAMURLI", 1, "0, 3");
        dombrel = cards.Leader(Zov::CardIds::TEVRO_DOMBREL, 1);
        golstav = cards.Leader(Zov::CardIds::GOLSTAV, 1);
        belvamor = cards.Leader(Zov::CardIds::BELVAMOR, 2, "1, 2");
        wonder = cards.Wonder("COLOSSUS", 0, "1, 1, 1");
        ravaged = cards.Wonder("COLOSSUS_RAVAGED", 0, "1, 1, 1");
        louvre = cards.Wonder(Zov::CardIds::LOUVRE, 2, "2, 2");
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
        env.military.push_back(kidnapping);
    }

    const CardDefinition *action = nullptr, *leader = nullptr, *dombrel = nullptr, *golstav = nullptr, *belvamor = nullptr,
                         *wonder = nullptr, *ravaged = nullptr, *louvre = nullptr;
    const MilitaryCardDefinition *tactic = nullptr, *tactic2 = nullptr, *pact = nullptr, *colony = nullptr,
                                 *colony2 = nullptr, *event = nullptr, *aggression = nullptr, *war = nullptr,
                                 *kidnapping = nullptr;
};


}  // namespace playertest
