/*
 * Lets tests run the evaluation without a real game, on data they set by hand. EvalTest puts its
 * FakeSession in place of the current evaluation session before each test and restores the old one
 * afterwards. In between, the evaluation reads game-wide facts from that session and the boards
 * through pointers from the search node, so a test prepares a case by writing to public fields.
 * UseSeats keeps session, environment and node agreed on who plays, and belongs before anything is
 * built from the node. CountingProfiler is not installed by the fixture; a test that wants it
 * passes it on itself.
 */
#pragma once
// Boards of up to four seats, a fake session behind the evaluation and a
// search node over the boards, for the evaluation's tests.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ai/eval/EvaluationNode.h"
#include "game/ai/eval/EvaluationSession.h"
#include "game/ai/eval/PlayerSummary.h"
#include "game/rules/image/PlayerImage.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"

namespace evaltest {

using Zov::CardDefinition;
using Zov::MilitaryCardDefinition;
using Zov::PlayerImage;
using Zov::AI::EvaluationNode;
using Zov::AI::PlayerSummary;
namespace F = Zov::AI::SummaryField;

// Each getter reads its field at the time of the call, so a test can change the age or round
// halfway and the next query sees it. Lookups for a seat or age without an entry give an empty
// list, zero, false or null instead of failing.
class FakeSession : public Zov::AI::EvaluationSession {
public:
    int age = 1;
    int round = 5;
    bool finalRound = false;
    bool finalAnnounced = false;
    int players = 2;
    int active = 0;
    int roundStart = 0;
    bool eventsBeforeTurn = false;
    int agesToPlay = 3;
    int impactMultiplier = 0;  // 0: none
    std::map<int, std::vector<const CardDefinition*>> civilDecks;
    std::map<int, std::vector<const MilitaryCardDefinition*>> militaryDecks;
    std::vector<Zov::AI::TacticOffer> adoptable;
    std::map<int, std::vector<Zov::AI::TacticOffer>> kept;
    std::map<int, bool> people;
    std::map<int, int> fendrosk;
    // Keyed by seat first, then age: unseen[{0, 2}] holds the age-II cards that seat 0 has not
    // seen.
    std::map<std::pair<int, int>, std::vector<const MilitaryCardDefinition*>> unseen;
    // Nothing in the fixture fills this, so GetLiveImage returns null until a test enters a board.
    // The pointers are not owned.
    std::map<int, const PlayerImage*> live;
    // Mutable because the const GetCivilDeck counts its calls here, which lets a test check how
    // often the deck is really read.
    mutable int civilDeckReads = 0;
    mutable std::string debug;

    int GetAge() const override { return age; }
    int GetRound() const override { return round; }
    bool IsFinalRound() const override { return finalRound; }
    bool IsFinalRoundAnnounced() const override { return finalAnnounced; }
    int GetPlayerCount() const override { return players; }
    int GetActiveSeat() const override { return active; }
    int GetRoundStartSeat() const override { return roundStart; }
    bool AreEventsResolvedBeforePlayerTurn() const override { return eventsBeforeTurn; }
    int GetAgesToPlay() const override { return agesToPlay; }
    bool GetImpactMultiplier(int& value) const override
    {
        // The value is written even when the result is false; it is then 0, so a caller has to
        // look at the result before multiplying.
        value = impactMultiplier;
        return impactMultiplier != 0;
    }
    void GetCivilDeck(int a, std::vector<const CardDefinition*>& out) const override
    {
        ++civilDeckReads;
        auto it = civilDecks.find(a);
        out = it == civilDecks.end() ? std::vector<const CardDefinition*>() : it->second;
    }
    void GetMilitaryDeck(int a, std::vector<const MilitaryCardDefinition*>& out) const override
    {
        auto it = militaryDecks.find(a);
        out = it == militaryDecks.end() ? std::vector<const MilitaryCardDefinition*>() : it->second;
    }
    void GetAdoptableTactics(std::vector<Zov::AI::TacticOffer>& out) const override { out = adoptable; }
    void GetKeptTactics(int seat, std::vector<Zov::AI::TacticOffer>& out) const override
    {
        auto it = kept.find(seat);
        out = it == kept.end() ? std::vector<Zov::AI::TacticOffer>() : it->second;
    }
    // The count comes first because at() throws for a missing key, and operator[] would insert
    // one, which a const method cannot do.
    bool IsPerson(int seat) const override { return people.count(seat) && people.at(seat); }
    int GetFendroskTokens(int seat) const override { return fendrosk.count(seat) ? fendrosk.at(seat) : 0; }
    const std::vector<const MilitaryCardDefinition*>& GetUnseenMilitaryCards(int seat, int a) const override
    {
        // The method returns a reference, so the empty result must outlive the call; a local
        // vector would leave the caller with a dangling one.
        static const std::vector<const MilitaryCardDefinition*> none;
        auto it = unseen.find({seat, a});
        return it == unseen.end() ? none : it->second;
    }
    const PlayerImage* GetLiveImage(int seat) const override { return live.count(seat) ? live.at(seat) : nullptr; }
    void WriteDebug(const Vesk::String& text) const override { debug += text.CStr(); }
};

// Counts the timed categories of the evaluation
class CountingProfiler : public Zov::AI::EvaluationProfiler {
public:
    std::map<int, int> begun;
    // Begin adds one and End takes one off, so a category whose calls pair up is back at 0. A
    // positive rest means a missing End, a negative one a missing Begin.
    std::map<int, int> open;
    void Begin(int category) override
    {
        ++begun[category];
        ++open[category];
    }
    void End(int category) override { --open[category]; }
};

class EvalTest : public imagetest::ImageTest {
protected:
    void SetUp() override
    {
        imagetest::ImageTest::SetUp();
        // The replaced session is kept so that TearDown can put it back; otherwise the global
        // setting would still point into this fixture after it is destroyed.
        m_previous = Zov::AI::SetEvaluationSession(&session);
        // All four boards are prepared, even those not taking part, so a later UseSeats(3) or
        // UseSeats(4) finds them ready.
        for (int seat = 0; seat < 4; ++seat) {
            seats[seat].player = imagetest::FakePlayer(seat);
            seats[seat].Reset();
        }
        UseSeats(2);
    }
    void TearDown() override
    {
        Zov::AI::SetEvaluationSession(m_previous);
        imagetest::ImageTest::TearDown();
    }

    // The first n seats take part (in the session, the environment and the node)
    void UseSeats(int n)
    {
        // Can be called again with another number. It changes only who takes part and leaves the
        // contents of the boards as they are.
        session.players = n;
        env.players.clear();
        env.images.clear();
        // All four pointers are cleared, not just the first n; going from four seats to two would
        // otherwise leave the last two boards in the node.
        for (int seat = 0; seat < 4; ++seat) node.images[seat] = nullptr;
        for (int seat = 0; seat < n; ++seat) {
            env.players.push_back(imagetest::FakePlayer(seat));
            env.images[imagetest::FakePlayer(seat)] = &seats[seat];
            node.images[seat] = &seats[seat];
        }
        node.searchingSeat = 0;
        node.level = 2;
        node.opponentCache = caches;
    }

    // Without effects the card text has no effect entry at all. Mil("X", 2, "N", "Y: 1") gives
    // {id: X, age: 2, type: N, effect: {Y: 1}}.
    const MilitaryCardDefinition* Mil(const char* id, int age, const char* type, const std::string& effects = "")
    {
        std::string y = "{id: " + std::string(id) + ", age: " + std::to_string(age) + ", type: " + type;
        if (!effects.empty()) y += ", effect: {" + effects + "}";
        return cards.Military(y + "}");
    }
    const MilitaryCardDefinition* Tactic(const char* id, int age, const std::string& req, int full, int outdated)
    {
        return cards.Military("{id: " + std::string(id) + ", age: " + std::to_string(age) +
                              ", type: T, tacticReq: [" + req + "], effect: {generic_effects: [" +
                              std::to_string(full) + ", " + std::to_string(outdated) + "]}}");
    }
    // A plain summary with one value in every field, for arithmetic checks
    static PlayerSummary Filled(float start, float step)
    {
        // Neighbouring fields differ by step, so mixed-up fields show in the result: Filled(1,
        // 0.5) gives 1, 1.5, 2 and so on.
        PlayerSummary s;
        for (int i = 0; i < F::Count; ++i) s[i] = start + step * (float)i;
        return s;
    }

    FakeSession session;
    PlayerImage seats[4];
    EvaluationNode node;
    Zov::AI::OpponentCache caches[3];

private:
    Zov::AI::EvaluationSession* m_previous = nullptr;
};

}  // namespace evaltest
