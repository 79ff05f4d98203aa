#pragma once
// Three players on fake environments with a fake opponent host: the card row
// the search sees (and the rules' checks read), the event board, the
// posted decisions and the debug text; helpers that build boards by hand;
// and a dump of every field a search could write, for "left untouched" checks.
#include <sstream>
#include <string>
#include <vector>

#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/controller/SearchScope.h"
#include "game/ai/search/TreeNode.h"
#include "game/rules/image/PlayerImagePool.h"
#include "tests/game/rules/player/PlayerTestSupport.h"

namespace aitest {

using playertest::Id;
using Zov::CardDefinition;
using Zov::MilitaryCardDefinition;
using Zov::Player;
using Zov::PlayerImage;
using Zov::AI::Controller;
using Zov::AI::ControllerRef;
using Zov::AI::EventKind;
using Zov::AI::MoveEvent;
using Zov::AI::TreeNode;
using Zov::AI::TreeNodeRef;

class RowEnvironment : public playertest::FakeTransactionEnvironment {
public:
    const CardDefinition* row[Zov::CardRowImage::kPositions] = {};
    const CardDefinition* GetCardRowCard(int position) const override
    {
        return position >= 0 && position < Zov::CardRowImage::kPositions ? row[position] : nullptr;
    }
};

class FakeHost : public Zov::AI::OpponentHost {
public:
    Zov::CardRowImageRef row{new Zov::CardRowImage()};
    std::vector<Zov::AI::EventBoardCard> currentEvents;
    std::vector<Zov::AI::EventBoardCard> futureEvents;
    bool finalRound = false;
    bool digitalEvents = false;
    bool extraPoliticalStep = false;
    bool allPlayers = false;
    bool delayed = false;
    std::vector<std::pair<int, MoveEvent>> posted;
    std::vector<float> progress;
    std::string debug;
    Vesk::Random random{12345};

    bool IsFinalRound() const override { return finalRound; }
    bool HasDigitalEvents() const override { return digitalEvents; }
    bool IsExtraPoliticalStep() const override { return extraPoliticalStep; }
    bool IsGolstavFlagSet() const override { return false; }
    bool ControlsAllPlayers() const override { return allPlayers; }
    bool IsPostingDelayed() const override { return delayed; }
    Zov::CardRowImageRef GetCardRowImage() const override
    {
        return Zov::CardRowImageRef(new Zov::CardRowImage(row));
    }
    const CardDefinition* GetCardRowCard(int position) const override
    {
        return position >= 0 && position < Zov::CardRowImage::kPositions ? row->GetCard(position) : nullptr;
    }
    std::vector<Zov::AI::EventBoardCard> GetCurrentEvents() const override { return currentEvents; }
    std::vector<Zov::AI::EventBoardCard> GetFutureEvents() const override { return futureEvents; }
    Vesk::Random& GetRandom() override { return random; }
    void PostEvent(Player* sender, const MoveEvent& event) override
    {
        posted.emplace_back(sender ? sender->GetSeatIndex() : -1, event);
    }
    void SetThinkingProgress(Player*, float fraction) override { progress.push_back(fraction); }
    void WriteDebugText(const char* text) override { debug += text; }
};

// Every field a search could write, as text
inline std::string SearchDump(const PlayerImage& im)
{
    std::ostringstream o;
    o << playertest::FullDump(im) << "\nmarks:";
    for (const Zov::TechSlot& s : im.techSlots) o << s.aiMark << int(s.selected) << int(s.savedTokens) << ",";
    o << "\nrates:" << im.scienceRate << "," << im.cultureRate << "," << im.foodRate << "," << im.resourceRate << ","
      << im.strength << "," << im.happiness << " stock:" << im.resources << "," << im.food
      << " discount:" << im.buildDiscount << im.tradeRouteAvailable << " answers:";
    for (const Zov::AnswerOption& a : im.answers) o << a.available << a.affirmative << Id(a.card) << ";";
    return o.str();
}

class AiFixture : public playertest::PlayerFixture {
protected:
    void SetUp() override
    {
        playertest::PlayerFixture::SetUp();
        m_previousTx = Zov::SetTransactionEnvironment(&rowEnv);
        m_previousHost = Zov::AI::SetOpponentHost(&host);
        env.firstPlayer = players[0].Get();
        session.round = 2;
        session.age = 1;
        Zov::AI::SearchScope::ResetFailures();
        for (const Zov::PlayerRef& p : players) Ready(*p->GetImage());
    }
    void TearDown() override
    {
        controllers.clear();
        Zov::AI::SetOpponentHost(m_previousHost);
        Zov::SetTransactionEnvironment(m_previousTx);
        playertest::PlayerFixture::TearDown();
    }

    // A content board at the start of a turn: the government's actions,
    // farms, mines, a lab, temples and warriors with workers, no stock
    void Ready(PlayerImage& im)
    {
        im.civilActions = 4;
        im.militaryActions = 2;
        im.yellowBank = 10;
        im.blueBank = 12;
        im.freeWorkers = 1;
        Develop(im, farm[0], 2);
        Develop(im, mine[0], 2);
        Develop(im, lab[0], 1);
        Develop(im, temple[0], 2);
        Develop(im, inf[0], 1);
        im.Recalculate();
    }
    // The first player with stock on its cards and science, and two
    // technologies of age I in the row
    void ReadyForActions()
    {
        IA().Slot(Zov::Area::Farm, 0).tokens = 4;
        IA().Slot(Zov::Area::Mine, 0).tokens = 6;
        IA().science = 4;
        IA().Recalculate();
        PutInRow(0, farm[1]);
        PutInRow(1, mine[1]);
    }
    void PutInRow(int position, const CardDefinition* card)
    {
        host.row->SetCard(position, card);
        rowEnv.row[position] = card;
    }
    Controller& MakeController(Player& player, int level)
    {
        controllers.emplace_back(new Controller(&player, level));
        // The tests count the calls a decision takes: no frame's search is
        // cut by the clock here (the cut itself is tested with a step of 0).
        controllers.back()->SetStepMs(1e9);
        return *controllers.back();
    }
    // A root for the player's controller on the current boards
    TreeNodeRef MakeRoot(Controller& controller)
    {
        Zov::AI::EventKnowledgeRef knowledge(new Zov::AI::EventKnowledge());
        return TreeNodeRef(new TreeNode(controller, host.GetCardRowImage().Get(), knowledge.Get()));
    }
    std::string LiveDump() const
    {
        std::ostringstream o;
        for (const Zov::PlayerRef& p : players) o << SearchDump(*p->GetImage()) << "\n";
        for (int i = 0; i < Zov::CardRowImage::kPositions; ++i) o << Id(host.row->GetCard(i)) << ",";
        return o.str();
    }
    // The children as "kind(first,second)" in child order
    static std::string Children(const TreeNode& node)
    {
        std::string out;
        for (const TreeNodeRef& c : node.GetChildren()) {
            if (!out.empty()) out += " ";
            const Zov::AI::Move* m = c->GetMove();
            out += std::to_string(m->GetKind()) + "(" + std::to_string(m->GetFirst());
            if (m->GetSecond() != -1) out += "," + std::to_string(m->GetSecond());
            if (m->GetFlag()) out += ",TR";
            out += ")";
        }
        return out;
    }

    FakeHost host;
    RowEnvironment rowEnv;
    std::vector<ControllerRef> controllers;

private:
    Zov::TransactionEnvironment* m_previousTx = nullptr;
    Zov::AI::OpponentHost* m_previousHost = nullptr;
};

}  // namespace aitest
