/*
 * Seats two real players at one table model and wires them to the fake session, turn rules and
 * setups that the turn tests steer. SetUp installs these objects as the current global
 * environments before it creates the players, and TearDown puts the earlier ones back. Card moves
 * on the table reach the players through the host, which finds them by seat, so session, host and
 * table must agree on the seat order. The round trip tests go further: they place cards on the
 * table, load the images from it, then apply, undo and redo one record and compare the images at
 * each stage.
 */
#pragma once
// Two real players over a table model: their images, the player window onto
// the table, a host that forwards the table's card moves to the players, and
// the fake session windows of the turn tests.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerTable.h"
#include "game/context/GameContext.h"
#include "game/tablemodel/PlayerTableAdapter.h"
#include "game/tablemodel/TableModel.h"
#include "tests/game/rules/transactions/TurnTestSupport.h"

namespace turntest {

using Zov::CardInstance;
using Zov::CardInstanceRef;

// Answers a player's setup questions from two maps that a test fills by hand. A key that was not
// filled in reads as 0 or as an empty text instead of failing.
class FakeSetup : public Zov::PlayerSetup {
public:
    std::map<std::string, int> ints;
    std::map<std::string, std::string> texts;
    // Either map is enough, so a key that only has a text is reported as present while GetInt
    // still answers 0 for it.
    bool Has(const char* key) const override { return ints.count(key) || texts.count(key); }
    int GetInt(const char* key) const override
    {
        auto it = ints.find(key);
        return it == ints.end() ? 0 : it->second;
    }
    Vesk::String GetText(const char* key) const override
    {
        auto it = texts.find(key);
        return Vesk::String(it == texts.end() ? "" : it->second.c_str());
    }
};

// Seats and names of the real players
class SeatSession : public txtest::FakeSession {
public:
    // The position in this list is the seat number, so players must be added in seat order. The
    // pointers are not owned.
    std::vector<const Player*> seats;
    // Compares by address. A player that was never added, or a null pointer when no seat holds
    // one, gives -1.
    int GetSeatOf(const Player* player) const override
    {
        for (size_t i = 0; i < seats.size(); ++i) {
            if (seats[i] == player) return (int)i;
        }
        return -1;
    }
    Vesk::TextPlayer GetTextPlayer(const Player* player) const override
    {
        const int seat = GetSeatOf(player);
        // The seat also indexes the names of the base session, so -1 has to be caught before the
        // lookup.
        return seat < 0 ? Vesk::TextPlayer() : Vesk::TextPlayer(Vesk::String(names[seat].c_str()), 0);
    }
};

// The session's side of the table's card moves: every player follows.
class ForwardingHost : public Zov::TableRulesHost {
public:
    // Indexed directly by seat without a range check, so both players must be in here before the
    // table makes its first card move.
    std::vector<Zov::Player*> players;
    int rulesVersion = Zov::kNewestRulesVersion;
    std::set<int> personalLogs;

    int GetRulesVersion() const override { return rulesVersion; }
    bool HasPersonalLog(int seat) const override { return personalLogs.count(seat) != 0; }
    void OnMilitaryCardDrawn(int seat, CardInstance* card) override { players[seat]->OnMilitaryCardDrawn(card); }
    void OnMilitaryCardDiscarded(int seat, int index, CardInstance* card, bool faceUp) override
    {
        players[seat]->OnMilitaryCardDiscarded(index, card, faceUp);
    }
    void OnCivilCardDiscarded(int seat, int index, CardInstance* card) override
    {
        players[seat]->OnCivilCardDiscarded(index, card);
    }
    void OnMilitaryDeckRefilled(int age, const Zov::DeckModel& deck) override
    {
        // A refill belongs to no seat, so each player is told about it.
        for (Zov::Player* p : players) p->OnMilitaryDeckRefilled(age, deck.GetCards());
    }
    // The end of an age: yellow tokens lost, FENDROSK's tokens, the turn marks
    void OnYellowTokenLost(int seat) override { players[seat]->GetImage()->yellowBank -= 1; }
    int GetStoredTokenCount(int seat) const override { return players[seat]->GetFendroskTokens(); }
    // Empties the whole store in one call. The loop relies on SpendFendroskToken lowering the
    // count that GetFendroskTokens reads; with an empty store it does nothing.
    void SpendStoredYellowToken(int seat) override
    {
        while (players[seat]->GetFendroskTokens() > 0) players[seat]->SpendFendroskToken();
    }
    void ClearMarksAndRecalculate(int seat) override
    {
        // The marks go first so that the refresh already works on the cleared state.
        players[seat]->ClearTakenMarks();
        players[seat]->RefreshView();
    }
};

class PlayerTurnTest : public imagetest::ImageTest {
protected:
    // The 2 given to the table goes with the two-entry arrays below and the seat loops in SetUp;
    // all of them have to change together.
    PlayerTurnTest() : context(4242), table(new Zov::TableModel(context, 2)), adapter(*table) {}

    void SetUp() override
    {
        ImageTest::SetUp();
        MakeGrid();
        // Each setter hands back the object it replaces. TearDown needs these values to leave the
        // globals as it found them, so a setter added here needs its counterpart there.
        m_previousTx = Zov::SetTransactionEnvironment(&session);
        m_previousSession = Zov::SetPlayerSession(&playerSession);
        m_previousTurn = Zov::SetTurnRulesEnvironment(&turn);
        m_previousTable = Zov::SetPlayerTable(&adapter);
        m_previousContext = Zov::GameContext::SetCurrent(&context);
        context.SetTable(table.Get());
        // The host has no players yet at this point, so no card may move on the table until the
        // loop below is done.
        table->SetHost(&host);
        for (int seat = 0; seat < 2; ++seat) {
            players[seat] = new Zov::Player(seat, &setups[seat], nullptr);
            images[seat] = new Zov::PlayerImage();
            players[seat]->SetImage(images[seat].Get());
            // The environment, the session and the host are given bare pointers here. The
            // references held in players and images have to keep the objects alive for as long as
            // these are used.
            env.players.push_back(players[seat].Get());
            env.images[players[seat].Get()] = images[seat].Get();
            session.seats.push_back(players[seat].Get());
            host.players.push_back(players[seat].Get());
        }
    }
    void TearDown() override
    {
        // The players are released while the fixture's environments are still installed; only then
        // are the globals restored, in reverse order of SetUp.
        for (auto& p : players) p.Reset();
        Zov::GameContext::SetCurrent(m_previousContext);
        Zov::SetPlayerTable(m_previousTable);
        Zov::SetTurnRulesEnvironment(m_previousTurn);
        Zov::SetPlayerSession(m_previousSession);
        Zov::SetTransactionEnvironment(m_previousTx);
        ImageTest::TearDown();
    }

    Zov::Player& P(int seat) { return *players[seat]; }
    Zov::PlayerImage& I(int seat) { return *images[seat]; }

    // Places the card on the table model only, with its workers stored as yellow tokens. The
    // player's image does not learn of it until it is loaded from the table.
    CardInstanceRef Board(int seat, const Zov::CardDefinition* card, int workers = 0, int tokens = 0)
    {
        CardInstanceRef face(new CardInstance(card));
        face->AddYellowTokens(workers);
        face->AddBlueTokens(tokens);
        table->GetBoard(seat).PlaceCard(face.Get());
        return face;
    }
    // Adds the card to the table's hand and to the image, so the two agree without a reload.
    CardInstanceRef GiveMilitary(int seat, const Zov::MilitaryCardDefinition* card)
    {
        CardInstanceRef face(new CardInstance(card));
        table->GetHand(seat).AddMilitaryCard(face.Get());
        I(seat).AddMilitaryCardToHand(card, -1);
        return face;
    }
    // Like GiveMilitary, this keeps the table's civil hand and the image's in step.
    CardInstanceRef GiveCivil(int seat, const Zov::CardDefinition* card)
    {
        CardInstanceRef face(new CardInstance(card));
        table->GetHand(seat).AddCivilCard(face.Get());
        I(seat).AddCardToHand(card, false, -1);
        return face;
    }
    // Sets absolute counts by adding the difference to what is there: a bank of 16 blue tokens
    // asked to hold 10 gets -6. Repeating a call adds 0. Only the table changes, not the image.
    void Banks(int seat, int blue, int yellow, int workers)
    {
        Zov::TokenBanksModel& banks = table->GetTokenBanks(seat);
        banks.Add(Zov::BankBlue, blue - banks.GetBlueTokenCount());
        banks.Add(Zov::BankYellow, yellow - banks.GetYellowTokenCount());
        banks.Add(Zov::BankWorkers, workers - banks.GetWorkerCount());
    }

    // Joins each key with its values by spaces, so key K with the values 1 and 2 reads "K 1 2".
    std::vector<std::string> Trace()
    {
        std::vector<std::string> out;
        for (const auto& l : table->GetRecorder().GetTraceLines()) {
            std::string s = l.key.CStr();
            for (int v : l.values) s += " " + std::to_string(v);
            out.push_back(s);
        }
        return out;
    }
    // Shows the indent as leading '>' signs, one for each level, so a text at level 2 starts with
    // ">>".
    std::vector<std::string> Log()
    {
        std::vector<std::string> out;
        for (const auto& l : table->GetRecorder().GetLogLines()) {
            out.push_back(std::string(l.indent, '>') + l.text.Describe().CStr());
        }
        return out;
    }

    // Members are built in the order of declaration, and the table takes the context while the
    // adapter takes the table. These three must stay in this order.
    Zov::GameContext context;
    Vesk::RefPtr<Zov::TableModel> table;
    Zov::PlayerTableAdapter adapter;
    ForwardingHost host;
    SeatSession session;
    FakePlayerSession playerSession;
    FakeTurnEnvironment turn;
    FakeSetup setups[2];
    Zov::PlayerRef players[2];
    Zov::PlayerImageRef images[2];

private:
    Zov::TransactionEnvironment* m_previousTx = nullptr;
    Zov::PlayerSession* m_previousSession = nullptr;
    Zov::TurnRulesEnvironment* m_previousTurn = nullptr;
    Zov::PlayerTable* m_previousTable = nullptr;
    Zov::GameContext* m_previousContext = nullptr;
};

// A real player applies a record built on seat 0's image over the table
// model, takes it back and does it again: image, table and log return exactly.
class RoundTripTest : public PlayerTurnTest {
protected:
    // Seat 0 with a farm, a mine (with mineTokens blue tokens) and a unit; both seats' banks
    void SetUpBoards(int mineTokens)
    {
        keep.push_back(Board(0, farm[0], 2, 4));
        keep.push_back(Board(0, mine[0], 2, mineTokens));
        keep.push_back(Board(0, inf[0], 1));
        // The banks are set last and to absolute counts, so placing the cards cannot disturb the
        // numbers a test starts from.
        Banks(0, 10, 14, 1);
        Banks(1, 10, 14, 1);
    }

    // Puts an age 1 leader on the table only, so it has to be called before RoundTrip, which loads
    // the images.
    void Leader(int seat, const char* id, const std::string& generic = "")
    {
        keep.push_back(Board(seat, cards.Leader(id, 1, generic)));
    }

    // The rates the legality checks read; science < 0 leaves it as loaded
    struct Rates {
        // Food and resources overwrite the loaded values even when they are 0; only a negative
        // science keeps what was loaded.
        int food, resources, science;
    };

    // Answers seat 0's image as it was right after the first application.
    std::string RoundTrip(const Rates& rates, const std::function<void(Zov::PlayerImage&, Zov::Transaction&)>& build)
    {
        for (int seat = 0; seat < 2; ++seat) {
            // Loading comes first because the rates below must replace the loaded values, and the
            // view is refreshed once both are in.
            I(seat).LoadFromTable();
            I(seat).food = rates.food;
            I(seat).resources = rates.resources;
            if (rates.science >= 0) I(seat).science = rates.science;
            P(seat).RefreshView();
            EXPECT_TRUE(I(seat).MatchesTable()) << seat;
            // If the image differs from the table before anything is applied, the later
            // comparisons mean nothing, so the round trip stops with an empty dump.
            if (!I(seat).MatchesTable()) return "";
        }
        env.tableYellow[players[0].Get()] = table->GetTokenBanks(0).GetYellowTokenCount();
        Zov::TransactionRef tx(new Zov::Transaction());
        // The record is built before the first dumps are taken, so anything building it does to
        // the image counts as part of the starting state and not as an effect of the record.
        build(I(0), *tx);
        const std::string before0 = imagetest::Dump(I(0));
        const std::string before1 = imagetest::Dump(I(1));
        const size_t pacts0 = I(0).pacts.size();
        const size_t pacts1 = I(1).pacts.size();
        const int logBefore = session.log.GetLineCount();

        P(0).ApplyTransaction(tx.Get());
        const std::string after0 = imagetest::Dump(I(0));
        // A record without effect would pass the undo and redo checks trivially.
        EXPECT_NE(after0, before0);
        EXPECT_TRUE(I(0).MatchesTable());
        EXPECT_TRUE(I(1).MatchesTable());
        // Lines starting with '#', such as "#indent", steer the layout and add no log line, so
        // they are left out of the expected count.
        EXPECT_EQ(session.log.GetLineCount() - logBefore,
                  (int)std::count_if(tx->lines.begin(), tx->lines.end(),
                                     [](const Vesk::String& l) { return l.CStr()[0] != '#'; }));

        EXPECT_TRUE(P(0).CanUndo());
        if (!P(0).CanUndo()) return after0;
        P(0).Undo();
        EXPECT_EQ(imagetest::Dump(I(0)), before0);
        EXPECT_EQ(imagetest::Dump(I(1)), before1);
        EXPECT_EQ(I(0).pacts.size(), pacts0);
        EXPECT_EQ(I(1).pacts.size(), pacts1);
        EXPECT_TRUE(I(0).MatchesTable());
        EXPECT_TRUE(I(1).MatchesTable());
        EXPECT_EQ(session.log.GetLineCount(), logBefore);

        P(0).Redo();
        EXPECT_EQ(imagetest::Dump(I(0)), after0);
        EXPECT_TRUE(I(0).MatchesTable());
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(session.failed.empty()) << session.failed.front();
        return after0;
    }

    // Holds a reference to each placed card until the test ends.
    std::vector<CardInstanceRef> keep;
};

}  // namespace turntest
