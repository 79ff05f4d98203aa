// The opponents' search applies change records with its own applier, on its
// own copies of the boards. Every item kind applied through the player (the
// rules' applier) and through a search node on the same boards must leave the
// same boards, or the opponents search on rules that drifted.
#include "tests/game/ai/AiTestSupport.h"

namespace aitest {
namespace {

using Zov::Transaction;
using Zov::TransactionRef;

class ChangeApplierAgreementTest : public playertest::ItemCardsFixture {
protected:
    void SetUp() override
    {
        playertest::PlayerFixture::SetUp();
        MakeItemCards();
        m_previousHost = Zov::AI::SetOpponentHost(&host);
        Zov::AI::SearchScope::ResetFailures();
    }
    void TearDown() override
    {
        controllers.clear();
        Zov::AI::SetOpponentHost(m_previousHost);
        playertest::PlayerFixture::TearDown();
    }

    // The legal answers to the first question are worked out when a question
    // is put to a player: the session does it when it asks, the search at once
    // (nobody asks there). They are no part of the board.
    static std::string WithoutAnswers(std::string dump)
    {
        const size_t at = dump.rfind(" answers:");
        return at == std::string::npos ? dump : dump.substr(0, at);
    }
    // The dump lines of each seat's board that differ between the two, as
    // "seat N: searched | live"; empty when the boards agree.
    static std::vector<std::string> Differences(const std::vector<PlayerImage*>& searched,
                                                const std::vector<PlayerImage*>& live)
    {
        std::vector<std::string> out;
        for (size_t seat = 0; seat < live.size(); ++seat) {
            std::istringstream a(WithoutAnswers(playertest::FullDump(*searched[seat])));
            std::istringstream b(WithoutAnswers(playertest::FullDump(*live[seat])));
            std::string x, y;
            while (std::getline(a, x) && std::getline(b, y))
                if (x != y) out.push_back("seat " + std::to_string(seat) + ": " + x + " | " + y);
        }
        return out;
    }

    FakeHost host;
    std::vector<ControllerRef> controllers;

private:
    Zov::AI::OpponentHost* m_previousHost = nullptr;
};

// Also under the rules code of an older game: the search follows its revision.
TEST_F(ChangeApplierAgreementTest, EveryKindLeavesTheSameBoardsThroughThePlayerAndTheSearch)
{
    for (const int revision : {0, Zov::kNewestRulesRevision})
    for (const ItemCase& c : EveryKindCases()) {
        SCOPED_TRACE(testing::Message() << c.name << ", revision " << revision);
        env.rulesRevision = revision;
        MakePlayers();
        c.setup();
        for (const Zov::PlayerRef& p : players) p->GetImage()->Recalculate();
        controllers.clear();
        controllers.emplace_back(new Controller(&A(), 1));
        Zov::AI::EventKnowledgeRef knowledge(new Zov::AI::EventKnowledge());
        TreeNodeRef node(new TreeNode(*controllers.back(), host.GetCardRowImage().Get(), knowledge.Get()));

        TransactionRef forSearch(new Transaction());
        c.build(*forSearch);
        node->ApplyTransaction(*forSearch, false);
        TransactionRef forPlayer(new Transaction());
        c.build(*forPlayer);
        A().ApplyItems(forPlayer.Get());

        std::vector<PlayerImage*> live, searched;
        for (const Zov::PlayerRef& p : players) {
            p->GetImage()->Recalculate();
            live.push_back(p->GetImage());
            PlayerImage* copy = node->GetImage(p->GetSeatIndex());
            ASSERT_NE(copy, nullptr);
            ASSERT_NE(copy, p->GetImage());
            copy->Recalculate();
            searched.push_back(copy);
        }
        EXPECT_EQ(Differences(searched, live), std::vector<std::string>{});
        node.Reset();
    }
}

}  // namespace
}  // namespace aitest
