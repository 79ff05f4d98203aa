#pragma once
// A running game whose boards are built card by card on the table and in
// the board models alike (so that applied records find both in agreement),
// with the game log and trace read back as plain lines, a lobby that keeps
// what an online game writes, and a table-input fake that records the
// order in which the input slots were offered a gesture.
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/input/Gesture.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/session/states/BaseState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "game/tablemodel/TableModel.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessionturn {

using Zov::CardDefinition;
using Zov::CardInstance;
using Zov::CardInstanceRef;
using Zov::GameSession;
using Zov::MilitaryCardDefinition;
using Zov::Player;
using Zov::PlayerImage;
using Phase = GameSession::PoliticsAndActions;

// The lobby of an online game, keeping every session setting written.
class RecordingLobby : public civtest::FakeLobby {
public:
    void UpdateSessionSetting(int32_t sessionId, const char* key, const Vesk::String& value) override
    {
        settings.push_back(std::string(key) + "=" + value.CStr());
    }
    std::vector<std::string> settings;
};

class TurnTest : public sessiontest::SessionTest {
protected:
    // A civil card of the test's database ("{id: ..., type: ..., ...}").
    const CardDefinition* Civil(const std::string& yaml)
    {
        Vesk::RefPtr<Vesk::Config> tree = Vesk::ParseYaml(Vesk::String(("- " + yaml).c_str()));
        EXPECT_TRUE(tree) << yaml;
        const size_t before = database.GetCivilCards().size();
        database.LoadCivilCardsFromTree(tree.Get(), "Cards/CivilCards");
        EXPECT_GT(database.GetCivilCards().size(), before) << yaml;
        return database.GetCivilCards().back().Get();
    }
    const CardDefinition* Tech(const char* id, const char* type, int age, const char* effects = "")
    {
        std::string y = std::string("{id: ") + id + ", age: " + std::to_string(age) + ", type: " + type;
        if (*effects) y += std::string(", effect: {") + effects + "}";
        return Civil(y + "}");
    }
    const CardDefinition* Leader(const char* id, const char* generic = "")
    {
        std::string y = std::string("{id: ") + id + ", age: 1, type: P";
        if (*generic) y += std::string(", effect: {generic_effects: [") + generic + "]}";
        return Civil(y + "}");
    }
    const CardDefinition* Wonder(const char* id, int age = 1)
    {
        return Civil(std::string("{id: ") + id + ", age: " + std::to_string(age) + ", type: W, wonder_cost: [1]}");
    }
    const MilitaryCardDefinition* MilitaryCard(const std::string& yaml)
    {
        LoadMilitaryCards(("- " + yaml + "\n").c_str());
        return database.GetMilitaryCards().back().Get();
    }

    PlayerImage& Board(int seat) { return *P(seat).GetImage(); }

    // A technology in play with workers (or units) and blue tokens.
    void Place(int seat, const CardDefinition* card, int workers = 0, int tokens = 0)
    {
        PlayerImage& board = Board(seat);
        board.PutCardInPlay(card);
        if (Zov::TechSlot* slot = board.GetTechSlot(card)) {
            slot->count = uint8_t(workers);
            slot->tokens = uint8_t(tokens);
        }
        CardInstanceRef face(new CardInstance(card));
        face->AddYellowTokens(workers);
        face->AddBlueTokens(tokens);
        session->GetTable()->GetBoard(seat).PlaceCard(face.Get());
    }
    void SetLeader(int seat, const CardDefinition* leader)
    {
        Board(seat).SetLeader(leader);
        CardInstanceRef face(new CardInstance(leader));
        session->GetTable()->GetBoard(seat).PlaceCard(face.Get());
    }
    void AddWonder(int seat, const CardDefinition* wonder)
    {
        Board(seat).completedWonders.push_back(wonder);
        CardInstanceRef face(new CardInstance(wonder));
        session->GetTable()->GetBoard(seat).AddCompletedWonder(face.Get());
    }
    void Banks(int seat, int blue, int yellow, int workers)
    {
        PlayerImage& board = Board(seat);
        board.blueBank = blue;
        board.yellowBank = yellow;
        board.freeWorkers = workers;
        Zov::TokenBanksModel& banks = session->GetTable()->GetTokenBanks(seat);
        banks.Add(Zov::BankBlue, blue - banks.GetBlueTokenCount());
        banks.Add(Zov::BankYellow, yellow - banks.GetYellowTokenCount());
        banks.Add(Zov::BankWorkers, workers - banks.GetWorkerCount());
    }
    // Military cards of an age for the draw.
    void FillMilitaryDeck(int age, const MilitaryCardDefinition* card, int count)
    {
        Zov::MilitaryDeckCards deck;
        for (int i = 0; i < count; ++i) deck.emplace_back(const_cast<MilitaryCardDefinition*>(card));
        session->GetTable()->FillMilitaryDeck(age, deck);
    }

    // The game log's lines from the given one on.
    std::vector<std::string> LogFrom(int first) const
    {
        std::vector<std::string> lines;
        const auto& log = session->GetGameLog().GetLines();
        for (size_t i = size_t(first); i < log.size(); ++i) lines.push_back(log[i].text.CStr());
        return lines;
    }
    // The trace's lines from the given one on.
    std::vector<std::string> TraceFrom(int first) const
    {
        std::vector<std::string> lines;
        const Zov::GameTrace& trace = session->GetTrace();
        for (int i = first; i < trace.GetLineCount(); ++i) lines.push_back(trace.GetLine(i).CStr());
        return lines;
    }
    // The keys of the log's lines from the given one on (a line is its key
    // followed by "|" and its arguments while no text table is installed).
    std::vector<std::string> LogKeysFrom(int first) const
    {
        std::vector<std::string> keys;
        for (const std::string& line : LogFrom(first)) keys.push_back(line.substr(0, line.find('|')));
        return keys;
    }
    // The trace lines with that key from the given one on, without their
    // context ("KEY n n ...").
    std::vector<std::string> TraceWith(const std::string& key, int first = 0) const
    {
        std::vector<std::string> out;
        for (const std::string& line : TraceFrom(first)) {
            std::istringstream words(line);
            std::string word, rest;
            for (int i = 0; i < 4 && words >> word; ++i) {
            }
            if (!(words >> word) || word != key) continue;
            std::getline(words, rest);
            out.push_back(key + rest);
        }
        return out;
    }
    int InconsistencyCount() const { return session->GetInconsistency().GetCount(); }

    // The politics and actions state of a turn of the seat, in the sub-phase.
    Phase& BeginTurn(int seat)
    {
        session->SetTurnPlayer(&P(seat));
        Zov::Flow::BeginPlayerTurn(*session);
        Phase* state = session->FindPoliticsAndActions();
        EXPECT_TRUE(state);
        return *state;
    }
};

// Records which input slot and which of the table's own handlers were
// offered a gesture, in order, and takes it where a test says so.
class RecordingTableInput : public Zov::NullTableInput {
public:
    RecordingTableInput() { m_previous = Zov::SetTableInput(this); }
    ~RecordingTableInput() override { Zov::SetTableInput(m_previous); }

    bool OnSlot(Slot slot, GameSession::BaseState&, Duv::Component*, const Vesk::GestureEvent&) override
    {
        offered.push_back("slot" + std::to_string(int(slot)));
        return int(slot) == takeSlot;
    }
    bool IsTableRoot(const Duv::Component* c) const override { return c == root; }
    bool HandleSceneControls(Duv::Component*, const Vesk::GestureEvent&) override { return Offer("controls"); }
    bool HandleOpenDialog(Duv::Component*, const Vesk::GestureEvent&) override { return Offer("dialog"); }
    bool HandleZoomArea(Duv::Component*, const Vesk::GestureEvent&) override { return Offer("zoom"); }
    bool HandleCardDetail(Duv::Component*, const Vesk::GestureEvent&) override { return Offer("detail"); }
    bool IsContinueButton(const Duv::Component* c) const override { return c == continueButton; }
    bool IsButton(const Duv::Component* c) const override { return c && c == button; }
    Zov::TableHand* GetShownHand(bool military) override { return military ? militaryHand : civilHand; }

    bool Offer(const std::string& name)
    {
        offered.push_back(name);
        return name == take;
    }

    std::vector<std::string> offered;
    int takeSlot = -1;
    std::string take;
    Duv::Component* root = nullptr;
    Duv::Component* continueButton = nullptr;
    Duv::Component* button = nullptr;
    Zov::TableHand* civilHand = nullptr;
    Zov::TableHand* militaryHand = nullptr;

private:
    Zov::TableInput* m_previous = nullptr;
};

// Distinct component identities; the routing never looks inside one.
inline Duv::Component* FakeComponent(int n)
{
    static char components[16];
    return reinterpret_cast<Duv::Component*>(&components[n]);
}

}  // namespace sessionturn
