// The image's data model: initial values, reset, copies and the pool, the
// turn reset, pacts and pending questions.
#include "game/rules/image/PlayerImagePool.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"

namespace imagetest {
namespace {

using Zov::AnswerOption;
using Zov::UnresolvedAction;

// Checks what a PlayerImage holds when it is created, reset, copied or taken from a pool, and how
// the pacts and pending questions it carries behave. Copies are compared with their source through
// Dump and then changed, which shows what is shared and what is separate. Reference counts are
// checked where ownership moves. Rules that changed between versions are run on both sides of the
// change by setting env before the call.
class PlayerImageModelTest : public ImageTest {};

TEST_F(PlayerImageModelTest, NewImageStartsWithTheTurnDefaultsAndPresetGrid)
{
    // The grid must exist before the image is created, because a new image takes its preset cards
    // from it.
    MakeGrid();
    PlayerImage image;
    EXPECT_EQ(image.civilActions, 4);
    EXPECT_EQ(image.militaryActions, 2);
    EXPECT_EQ(image.scienceRate, 1);
    EXPECT_EQ(image.foodRate, 2);
    EXPECT_EQ(image.resourceRate, 2);
    EXPECT_EQ(image.leaderCounter, 0);
    EXPECT_FALSE(image.sulkiroBonusGranted || image.sorivaneBonusGranted || image.gundrellFlag);
    EXPECT_EQ(image.gundrellResources, 0);
    EXPECT_EQ(image.leaderAgeBits, 4);
    // Presets stand in every slot even though nothing is developed.
    EXPECT_EQ(image.Slot(Zov::Area::Mine, 2).card, mine[2]);
    EXPECT_EQ(image.Slot(Zov::Area::Infantry, 3).card, inf[3]);
    EXPECT_FALSE(image.Slot(Zov::Area::Mine, 2).inPlay);
    EXPECT_EQ(image.Slot(Zov::Area::Lab, 0).card, lab[0]);
}

// The age mask is 4 bits wide by default and 8 with the mix rule. A reset may not narrow it, even
// when the option is gone.
TEST_F(PlayerImageModelTest, LeaderAgeBitsFollowTheMixRuleAndKeepTheirValues)
{
    env.options["leadersMixRule"] = 1;
    PlayerImage mixed;
    EXPECT_EQ(mixed.leaderAgeBits, 8);
    env.options.clear();
    // Bits 0 and 5 are set. Bit 5 fits into 8 bits but not into 4, so a mask cut back to the
    // default width would lose it.
    mixed.leaderAgeUsed = 0x21;
    mixed.Reset();  // already long enough: unchanged
    EXPECT_EQ(mixed.leaderAgeBits, 8);
    EXPECT_EQ(mixed.leaderAgeUsed, 0x21);
}

// The copy is independent in its military hand and its questions, but both images point to the
// same civil hand entries. Changing such an entry through one image shows in the other.
TEST_F(PlayerImageModelTest, CopySharesCivilHandButNotMilitaryHandOrQuestions)
{
    MakeGrid();
    PlayerImage source;
    const CardDefinition* card = cards.Action("RICH_LAND_1", 1, 1);
    const MilitaryCardDefinition* event = cards.Military("{id: RATS, age: 1, type: E}");
    source.civilHand.emplace_back(new Zov::CivilHandEntry(card, false));
    source.militaryHand.push_back({event, false});
    Vesk::RefPtr<UnresolvedAction> question(new UnresolvedAction(UnresolvedAction::Event, event, Vesk::String("why")));
    question->players = {FakePlayer(0), FakePlayer(1)};
    question->chosen.push_back(AnswerOption(true, true, Vesk::String("yes")));
    source.questions.push_back(question);
    Develop(source, farm[1], 2, 3);

    PlayerImage copy(source);
    // Compare before anything is changed below, while the two should still match.
    EXPECT_EQ(Dump(copy), Dump(source));
    copy.militaryHand[0].takenThisTurn = true;
    EXPECT_FALSE(source.militaryHand[0].takenThisTurn);
    copy.civilHand[0]->takenThisTurn = true;
    EXPECT_TRUE(source.civilHand[0]->takenThisTurn);  // the entry is shared

    ASSERT_EQ(copy.questions.size(), 1u);
    const UnresolvedAction& q = *copy.questions[0];
    EXPECT_NE(&q, question.Get());
    // The explaining text is not carried over to the copied question, while card, players and
    // chosen answers are.
    EXPECT_TRUE(q.GetText().IsEmpty());
    EXPECT_EQ(q.card, event);
    EXPECT_EQ(q.players, question->players);
    ASSERT_EQ(q.chosen.size(), 1u);
    EXPECT_TRUE(q.chosen[0].affirmative);
    // The source question is held by two handles, the test's and the list's. The copy must start
    // its own count, with its own list as the only holder.
    EXPECT_EQ(q.GetRefCount(), 1);
}

// A pooled image used to keep the leader counter and bonus flags of the image
// it was before; the strength ranking reads that counter.
TEST_F(PlayerImageModelTest, PooledCopyTakesLeaderCounterAndBonusFlagsFromTheSource)
{
    Zov::PlayerImagePool pool;
    {
        Zov::PlayerImageRef stale(new PlayerImage());
        stale->leaderCounter = 9;
        stale->sulkiroBonusGranted = true;
        stale->gundrellFlag = true;
        stale->gundrellResources = 4;
        stale->currentQuestion = 3;
        pool.Put(stale.Get());
    }
    Zov::PlayerImageRef source(new PlayerImage());
    source->leaderCounter = 2;
    source->sorivaneBonusGranted = true;
    PlayerImage* sourceRaw = source.Get();
    Zov::PlayerImageRef copy = PlayerImage::CopyFromPool(pool, source);
    // An empty pool proves that the stored image was reused rather than a new one made.
    EXPECT_TRUE(pool.IsEmpty());
    EXPECT_NE(copy.Get(), sourceRaw);
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->leaderCounter, 2);
    EXPECT_TRUE(copy->sorivaneBonusGranted);
    // The source never set these, so the old values must be overwritten with its defaults, not
    // merely left alone.
    EXPECT_FALSE(copy->sulkiroBonusGranted);
    EXPECT_FALSE(copy->gundrellFlag);
    EXPECT_EQ(copy->gundrellResources, 0);
    EXPECT_EQ(copy->currentQuestion, 0);
}

TEST_F(PlayerImageModelTest, CopyFromEmptyPoolMakesANewImageAndDropsTheSourceHandle)
{
    Zov::PlayerImagePool pool;
    Zov::PlayerImageRef source(new PlayerImage());
    source->culture = 17;
    // The count is now 2: the source handle and this one. It keeps raw valid after the handle is
    // moved away, so the drop to 1 can be read.
    source->AddRef();  // a watcher keeps it alive
    PlayerImage* raw = source.Get();
    Zov::PlayerImageRef copy = PlayerImage::CopyFromPool(pool, std::move(source));
    EXPECT_EQ(copy->culture, 17);
    EXPECT_EQ(raw->GetRefCount(), 1);  // only the watcher's reference is left
    // The watcher's reference was added by hand, so it has to be given back by hand or the image
    // would leak.
    Vesk::Release(raw);
}

// Everything is set to a value that differs from its reset state, so each check can tell a cleared
// field from an untouched one. A fresh image is used for each version.
TEST_F(PlayerImageModelTest, TurnResetClearsTurnFlagsAndKeepsTovarikFromVersion266)
{
    struct Case {
        int rules;
        int tovarikAfter;
    };
    for (Case c : {Case{265, 0}, Case{266, 2}}) {
        env.rulesVersion = c.rules;
        PlayerImage image;
        SetLeader(image, "SULKIRO");
        image.civilHand.emplace_back(new Zov::CivilHandEntry(cards.Action("FRUGALITY_1", 1, 1), true));
        image.tovarikState = 2;
        image.militaryBoost = 2;
        image.linerUsed = image.harvardUsed = image.tacticPlayed = image.leaderReplaced = true;
        image.halstrenOption = 3;
        image.extraUnitResources = 2;
        image.irmestaUsed = true;
        image.ResetTurn();
        EXPECT_EQ(image.tovarikState, c.tovarikAfter) << c.rules;
        EXPECT_FALSE(image.civilHand[0]->takenThisTurn);
        EXPECT_EQ(image.militaryBoost, 0);
        EXPECT_FALSE(image.linerUsed || image.harvardUsed || image.tacticPlayed || image.leaderReplaced);
        EXPECT_EQ(image.halstrenOption, 0);
        // This flag is set by the reset, not cleared: it was false before and becomes true with
        // SULKIRO as leader, while the other leader's flag stays false.
        EXPECT_TRUE(image.sulkiroBonusGranted);
        EXPECT_FALSE(image.sorivaneBonusGranted);
        EXPECT_EQ(image.extraUnitResources, 2);  // not a turn value
        EXPECT_TRUE(image.irmestaUsed);
    }
}

TEST_F(PlayerImageModelTest, PactPartnerAndCard)
{
    const MilitaryCardDefinition* mutual =
        cards.Military("{id: PEACE_TREATY, age: 1, type: P, effect: {generic_effects: [1]}}");
    Zov::Pact pact(mutual, FakePlayer(0), FakePlayer(1), FakePlayer(0));
    EXPECT_EQ(pact.GetPartner(FakePlayer(0)), FakePlayer(1));
    EXPECT_EQ(pact.GetPartner(FakePlayer(1)), FakePlayer(0));
    // A player who is not part of the pact has no partner, so callers must expect null.
    EXPECT_EQ(pact.GetPartner(FakePlayer(2)), nullptr);
    EXPECT_TRUE(pact.IsMutual());
    // A pact without a card still answers: it reports a placeholder id and counts as not mutual.
    Zov::Pact empty(nullptr, FakePlayer(0), FakePlayer(1), FakePlayer(0));
    EXPECT_TRUE(empty.GetCardId() == "NO_MILITARY");
    EXPECT_FALSE(empty.IsMutual());
}

// The table puts rows on both sides of a version change. An ordinary event goes from 4 to 3 at
// version 221, losing population from 2 to 3 at 221, and gaining population from 4 to 3 at 224.
// Some event cards have a priority of their own, such as the territory with 0.
TEST_F(PlayerImageModelTest, QuestionPriorityFollowsTheRulesVersion)
{
    const MilitaryCardDefinition* territory = cards.Military("{id: INHABITED_TERRITORY_1, age: 1, type: N}");
    const MilitaryCardDefinition* agreement = cards.Military("{id: INTERNATIONAL_AGREEMENT, age: 2, type: E}");
    const MilitaryCardDefinition* negotiations = cards.Military("{id: INTERNATIONAL_NEGOTIATIONS, age: 2, type: E}");
    const MilitaryCardDefinition* rats = cards.Military("{id: RATS, age: 1, type: E}");
    struct Case {
        int type;
        const MilitaryCardDefinition* card;
        int rules;
        int priority;
    };
    const Case cases[] = {
        {UnresolvedAction::Event, territory, 200, 0},
        {UnresolvedAction::Event, agreement, 221, 1},
        {UnresolvedAction::Event, negotiations, 221, 0},
        {UnresolvedAction::Event, rats, 221, 3},
        {UnresolvedAction::Event, rats, 220, 4},
        {UnresolvedAction::Event, agreement, 220, 4},
        {UnresolvedAction::Aggression, rats, 200, 0},
        {UnresolvedAction::AutonomousTerritory, rats, 200, 0},
        {UnresolvedAction::AggressionLoot, rats, 200, 1},
        {UnresolvedAction::BlueTokenShortage, rats, 200, 1},
        {UnresolvedAction::LosePopulation, rats, 220, 2},
        {UnresolvedAction::LosePopulation, rats, 221, 3},
        {UnresolvedAction::GainPopulation, rats, 223, 4},
        {UnresolvedAction::GainPopulation, rats, 224, 3},
        {UnresolvedAction::War, rats, 300, 4},
        {UnresolvedAction::GainChoice, rats, 300, 4},
    };
    for (const Case& c : cases) {
        // The version must be set before the question is asked, as the priority depends on it.
        env.rulesVersion = c.rules;
        UnresolvedAction q(c.type, c.card);
        EXPECT_EQ(q.GetPriority(), c.priority) << "type " << c.type << " rules " << c.rules;
    }
}

TEST_F(PlayerImageModelTest, QuestionStepsAndCurrentPlayer)
{
    const MilitaryCardDefinition* raid = cards.Military("{id: RAID_2, age: 2, type: A}");
    const MilitaryCardDefinition* terror = cards.Military("{id: TERRORISM, age: 2, type: E}");
    const MilitaryCardDefinition* freedom = cards.Military("{id: FREEDOM_OF_MOVEMENT, age: 0, type: E}");
    // This raid is settled in two steps, so exactly one further step follows the first.
    UnresolvedAction loot(UnresolvedAction::AggressionLoot, raid);
    EXPECT_TRUE(loot.HasNextStep());
    loot.NextStep();
    EXPECT_FALSE(loot.HasNextStep());

    UnresolvedAction t(UnresolvedAction::Event, terror);
    t.players = {FakePlayer(0), FakePlayer(1), FakePlayer(2)};
    // This event takes one step per player and the step is the index into players. With 3 players,
    // step 2 is the last, and step 3 is past the end and gives null.
    t.step = 1;
    EXPECT_TRUE(t.HasNextStep());
    EXPECT_EQ(t.GetCurrentPlayer(), FakePlayer(1));
    t.step = 2;
    EXPECT_FALSE(t.HasNextStep());
    t.step = 3;
    EXPECT_EQ(t.GetCurrentPlayer(), nullptr);

    UnresolvedAction f(UnresolvedAction::Event, freedom);
    EXPECT_FALSE(f.HasNextStep());
    // Whether a second step exists depends on the first answer: none before it, one once a card
    // has been chosen.
    f.SetChosenAnswer(AnswerOption(cards.Action("FRUGALITY_1", 1, 1), Vesk::String("c"), true));
    EXPECT_TRUE(f.HasNextStep());

    // A chosen answer at an earlier step drops the later ones.
    f.chosen.resize(3);
    f.step = 0;
    f.SetChosenAnswer(AnswerOption(false, true, Vesk::String("no")));
    ASSERT_EQ(f.chosen.size(), 1u);
    EXPECT_EQ(f.chosen[0].label, Vesk::String("no"));
}

}  // namespace
}  // namespace imagetest
