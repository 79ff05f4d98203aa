// What a searching player knows of the event decks when its search starts:
// its own, seen and (under IRMESTA_OF_TULM) the top current cards for sure,
// and the event and territory cards it cannot see suspected by the level's
// chance, weighted by how many unseen cards of their age lie in each deck.
#include "game/ai/search/EventKnowledge.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardInstance.h"
#include "tests/game/ai/AiTestSupport.h"

namespace aitest {
namespace {

using Zov::AI::EventBoardCard;
using Zov::AI::EventKnowledge;

class EventKnowledgeTest : public AiFixture {
protected:
    void SetUp() override
    {
        AiFixture::SetUp();
        ev0a = cards.Military("{id: DEVELOPMENT_OF_POLITICS, age: 0, type: E}");
        ev0b = cards.Military("{id: DEVELOPMENT_OF_SCIENCE, age: 0, type: E}");
        land0 = cards.Military("{id: FERTILE_LAND, age: 0, type: N}");
        raid0 = cards.Military("{id: RAID_1, age: 0, type: A}");
        ev1a = cards.Military("{id: EPIDEMIC, age: 1, type: E}");
        ev1b = cards.Military("{id: REBELLION, age: 1, type: E}");
        ev1c = cards.Military("{id: NEW_DEPOSITS, age: 1, type: E}");
        raid1 = cards.Military("{id: PLUNDER_1, age: 1, type: A}");
        // The board: the current deck holds an unseen card of age A (top)
        // and the player's own; the future deck one of age A, one of age I
        // the player saw placed and one of age I it did not see.
        host.currentEvents = {{ev0a, 1}, {ev1a, 0}};
        host.futureEvents = {{ev0b, 1}, {ev1b, 1}, {ev1c, 1}};
        seen = new Zov::CardInstance(ev1b);
        A().AddPlacedEventCard(seen.Get());
        // What the player cannot see: four cards of age A (three suspects)
        // and two of age I (one suspect).
        for (const MilitaryCardDefinition* card : {ev0a, raid0, ev0b, land0, ev1c, raid1}) A().AddUnseenMilitaryCard(card);
    }
    static float At(const EventKnowledge::Probabilities& map, const MilitaryCardDefinition* card)
    {
        const auto it = map.find(card);
        return it == map.end() ? 0.0f : it->second;
    }

    const MilitaryCardDefinition *ev0a = nullptr, *ev0b = nullptr, *land0 = nullptr, *raid0 = nullptr, *ev1a = nullptr,
                                 *ev1b = nullptr, *ev1c = nullptr, *raid1 = nullptr;
    Zov::CardInstanceRef seen;
};

TEST_F(EventKnowledgeTest, KnownCardsAreCertainAndUnseenSuspectsComeByTheLevelsChance)
{
    struct Case {
        int level;
        bool irmesta;
        uint32_t seed;
    };
    const Case cases[] = {{0, false, 1}, {0, false, 77}, {1, false, 5}, {1, false, 2024},
                          {2, false, 9}, {2, false, 31}, {2, true, 9},  {0, true, 3}};
    const CardDefinition* irmesta = cards.Leader(Zov::CardIds::IRMESTA_OF_TULM, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.irmesta ? " irmesta " : " ") + std::to_string(c.seed));
        IA().leader = c.irmesta ? irmesta : nullptr;
        host.random.SetSeed(c.seed);
        Vesk::Random draws(0);
        draws.SetSeed(c.seed);
        const EventKnowledge knowledge(&A(), c.level);

        EXPECT_EQ(2, knowledge.currentCount);
        EXPECT_EQ(3, knowledge.futureCount);
        // Certain: the player's own card, the one it saw placed, and under
        // IRMESTA_OF_TULM the top of the current deck (never the future's).
        EXPECT_EQ(1.0f, At(knowledge.currentEvents, ev1a));
        EXPECT_EQ(1.0f, At(knowledge.futureEvents, ev1b));
        if (c.irmesta) EXPECT_EQ(1.0f, At(knowledge.currentEvents, ev0a));

        // Unseen: age A has one card in each deck (none in the current one
        // once IRMESTA_OF_TULM shows it), age I one in the future deck; each
        // over its age's four and two unseen cards. One draw a suspect, the
        // aggressions draw nothing; at level 2 age A is always suspected and
        // age I by 3 in 6, below by (level + 1) in 6.
        const float currentA = c.irmesta ? 0.0f : 0.25f;
        std::map<const MilitaryCardDefinition*, float> current{{ev1a, 1.0f}}, future{{ev1b, 1.0f}};
        if (c.irmesta) current[ev0a] = 1.0f;
        int admitted = 0;
        for (const MilitaryCardDefinition* suspect : {ev0a, ev0b, land0, ev1c}) {
            const int age = suspect->GetAge();
            const int t = c.level == 2 ? (age == 0 ? 5 : 2) : c.level;
            if (t < int(6.0f * draws.NextFloat())) continue;
            ++admitted;
            if (age == 0) {
                if (currentA > 0) current[suspect] = currentA;
                future[suspect] = 0.25f;
            } else {
                future[suspect] = 0.5f;
            }
        }
        if (c.level == 2) EXPECT_GE(admitted, 3) << "every suspect of age A at level 2";
        EXPECT_EQ(draws.NextFloat(), host.random.NextFloat()) << "one draw a suspect, none for the others";
        for (const MilitaryCardDefinition* card : {ev0a, ev0b, land0, raid0, ev1a, ev1b, ev1c, raid1}) {
            SCOPED_TRACE(card->GetId().CStr());
            EXPECT_EQ(current.count(card) ? current[card] : 0.0f, At(knowledge.currentEvents, card));
            EXPECT_EQ(future.count(card) ? future[card] : 0.0f, At(knowledge.futureEvents, card));
        }
        EXPECT_EQ(current.size(), knowledge.currentEvents.size());
        EXPECT_EQ(future.size(), knowledge.futureEvents.size());
    }
}

// Every search the controller starts knows the board this way: the player's
// own placed event is certain in the root's knowledge.
TEST_F(EventKnowledgeTest, TheControllersSearchRootStartsFromThePlayersKnowledge)
{
    Controller& c = MakeController(A(), 1);
    c.PrepareSearchRoot();
    ASSERT_TRUE(c.GetSearchRoot());
    const EventKnowledge* knowledge = c.GetSearchRoot()->GetEventKnowledge();
    ASSERT_TRUE(knowledge);
    EXPECT_EQ(1.0f, At(knowledge->currentEvents, ev1a));
    EXPECT_EQ(1.0f, At(knowledge->futureEvents, ev1b));
    EXPECT_EQ(3, knowledge->futureCount);
    c.ReleaseSearchRoot();
}

}  // namespace
}  // namespace aitest
