// The explanation-text builder: argument formatting, colours, indents, the
// joined result and the current-builder slot.
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/ExplanationBuilder.h"
#include "tests/game/rules/transactions/TransactionTestSupport.h"

namespace {

using namespace txtest;
using Zov::ExplanationBuilder;

// Gives the session a small string table whose templates show where each argument ends up. It is
// filled after the base SetUp, so nothing done there can replace it.
class ExplanationBuilderTest : public TransactionTest {
protected:
    void SetUp() override
    {
        TransactionTest::SetUp();
        session.strings = new Vesk::StringManager();
        auto& t = session.strings->texts;
        t[Vesk::String("det-value")] = Vesk::String("[s] points");
        t[Vesk::String("det-card")] = Vesk::String("[s] from [s1]");
        t[Vesk::String("det-count-card")] = Vesk::String("[n] x [s1] = [s]");
        t[Vesk::String("det-three")] = Vesk::String("[s]: [s1], [s2], [s3]");
        t[Vesk::String("det-marked")] = Vesk::String("[s] from @temples@ here");
        // The age placeholder [s2] stands before the card placeholder [s1], so swapped arguments
        // would change the line.
        t[Vesk::String("det-age")] = Vesk::String("[s] in [s2] ([s1])");
        t[Vesk::String("det-indented")] = Vesk::String("[n] from [s]");
        t[Vesk::String("det-addition-card")] = Vesk::String("[n] extra from [s]");
        t[Vesk::String("det-addition-card-with")] = Vesk::String("[n] extra from [s] and [s1]");
        t[Vesk::String("det-cult-none")] = Vesk::String("No culture");
        t[Vesk::String("det-player")] = Vesk::String("[s] from [s1] of [p]");
        t[Vesk::String("age2")] = Vesk::String("Age II");
    }
    // none is a key to look up, not the text itself. The result is copied into a std::string
    // before the temporary that CStr() points into is gone.
    std::string Take(ExplanationBuilder& b, const char* none = "") { return b.TakeText(Vesk::String(none)).CStr(); }
};

// Values arrive through [s] with a sign, zero as "+0", and counts through [n] without one.
// AddCardCountLine(4, ..., temple, 2) shows both: "2 x", the card name, then "= +4".
TEST_F(ExplanationBuilderTest, ValuesAreSignedAndCountsArePlain)
{
    ExplanationBuilder b(FakePlayer(0));
    const Zov::CardDefinition* temple = cards.Tech("RELIGION", "temple", 0);
    const std::string name = temple->GetColoredName().CStr();
    b.AddLine(0, "det-value");
    b.AddLine(-2, "det-value");
    b.AddLine(3, "det-value");
    b.AddCardCountLine(4, "det-count-card", temple, 2);
    b.AddIndentedCountCardLine(2, "det-indented", temple);
    // The last argument is an age number that becomes a key: 2 is looked up as "age2" and gives
    // "Age II".
    b.AddCardAgeLine(1, "det-age", temple, 2);
    b.AddPlayerMilitaryCardLine(-1, "det-player", cards.Military("{id: RAID_1, age: 1, type: A}"), FakePlayer(1));
    EXPECT_EQ(b.lines.size(), 7u);
    EXPECT_STREQ(b.lines[0].CStr(), "+0 points");
    EXPECT_STREQ(b.lines[1].CStr(), "-2 points");
    EXPECT_STREQ(b.lines[2].CStr(), "+3 points");
    EXPECT_EQ(std::string(b.lines[3].CStr()), "2 x " + name + " = +4");
    EXPECT_EQ(std::string(b.lines[4].CStr()), std::string(Zov::kExplanationIndent) + "2 from " + name);
    EXPECT_EQ(std::string(b.lines[5].CStr()), "+1 in Age II (" + name + ")");
    // Position 0 means that the line starts with the signed value. The card name in between is
    // left unchecked.
    EXPECT_EQ(b.lines[6].Find("-1 from "), 0);
    EXPECT_GT(b.lines[6].Find(" of Boris"), 0);
}

// Taking the text also empties the builder. The second call therefore finds no lines and falls
// back to the none key, and an empty key gives an empty text. The builder can be used again
// afterwards, as the added key line shows.
TEST_F(ExplanationBuilderTest, TakeTextJoinsLinesOnceThenGivesTheNoneText)
{
    ExplanationBuilder b(nullptr);
    for (int v : {1, 2, 3}) b.AddLine(v, "det-value");
    EXPECT_EQ(Take(b, "det-cult-none"), "+1 points<br />+2 points<br />+3 points");
    EXPECT_EQ(Take(b, "det-cult-none"), "No culture");
    EXPECT_EQ(Take(b), "");
    b.AddKeyLine("det-cult-none");
    EXPECT_EQ(Take(b), "No culture");
}

// The colour comes from the category of the card passed last. A template with a pair of @ signs
// has only the part between them coloured and loses the signs; without them the whole line is
// wrapped.
TEST_F(ExplanationBuilderTest, ColouredLinesColourTheMarkedPartOrTheWhole)
{
    ExplanationBuilder b(nullptr);
    const Zov::CardDefinition* temple = cards.Tech("RELIGION", "temple", 0);
    const Zov::CardDefinition* a = cards.Tech("BRONZE", "mine", 0);
    const Zov::CardDefinition* w = cards.Wonder("PYRAMIDS", 0, "1");
    const Zov::CardDefinition* l = cards.Leader("BRENKOTH");
    b.AddColoredLine(2, "det-marked", temple);
    b.AddColoredLine(2, "det-value", temple);
    // The first three cards fill [s1] to [s3], while temple supplies the colour and does not
    // appear in the text.
    b.AddColoredThreeCardLine(1, "det-three", a, w, l, temple);
    b.AddMilitaryColoredLine(1, "det-value", cards.Military("{id: RAID_1, age: 1, type: A}"));
    const std::string color = temple->GetCategoryColor().CStr();
    EXPECT_EQ(std::string(b.lines[0].CStr()), "+2 from <div color='" + color + "'>temples</div> here");
    EXPECT_EQ(std::string(b.lines[1].CStr()), "<div color='" + color + "'>+2 points</div>");
    EXPECT_EQ(std::string(b.lines[2].CStr()), "<div color='" + color + "'>+1: " + a->GetColoredName().CStr() + ", " +
                                                  w->GetColoredName().CStr() + ", " + l->GetColoredName().CStr() +
                                                  "</div>");
    EXPECT_EQ(b.lines[3].Find("<div color='"), 0);
}

// Two conditions are tried one at a time: first a count of 2 without the card in the database,
// then both cards present with a count of 0. Neither may add a line.
TEST_F(ExplanationBuilderTest, AdditionCardLineNeedsACountAndTheOrmestilCard)
{
    ExplanationBuilder b(nullptr);
    b.AddAdditionCardLine(2, false);  // no ORMESTIL in the database
    EXPECT_TRUE(b.lines.empty());
    const Zov::CardDefinition* ormestil = cards.Leader("ORMESTIL");
    const Zov::CardDefinition* basilica = cards.Wonder("ST_PETERS_BASILICA", 2, "1");
    // From here on the database lookup can find both cards; the builder is never handed them
    // directly.
    env.civil = {ormestil, basilica};
    b.AddAdditionCardLine(0, true);
    EXPECT_TRUE(b.lines.empty());
    // The flag chooses the template: false names ORMESTIL alone, true uses the "-with" text and
    // adds the basilica as [s1].
    b.AddAdditionCardLine(2, false);
    b.AddAdditionCardLine(1, true);
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(b.lines.size(), 2u);
    const std::string indent = Zov::kExplanationIndent;
    EXPECT_EQ(std::string(b.lines[0].CStr()), indent + "2 extra from " + ormestil->GetColoredName().CStr());
    EXPECT_EQ(std::string(b.lines[1].CStr()), indent + "1 extra from " + ormestil->GetColoredName().CStr() +
                                                  " and " + basilica->GetColoredName().CStr());
}

// The slot owns a reference of its own, so the count is 2 while first is installed: one for the
// local pointer, one for the slot. Installing second must release first, or its count would stay
// at 2. The final null empties the slot, which would otherwise keep second alive beyond this test.
TEST_F(ExplanationBuilderTest, CurrentSlotHoldsOneReference)
{
    Vesk::RefPtr<ExplanationBuilder> first(new ExplanationBuilder(nullptr));
    Zov::SetCurrentExplanation(first.Get());
    EXPECT_EQ(Zov::GetCurrentExplanation(), first.Get());
    EXPECT_EQ(first->GetRefCount(), 2);
    Vesk::RefPtr<ExplanationBuilder> second(new ExplanationBuilder(nullptr));
    Zov::SetCurrentExplanation(second.Get());
    EXPECT_EQ(first->GetRefCount(), 1);
    Zov::SetCurrentExplanation(nullptr);
    EXPECT_EQ(Zov::GetCurrentExplanation(), nullptr);
    EXPECT_EQ(second->GetRefCount(), 1);
}

// These functions need no string table, so this is a plain TEST without the fixture.
TEST(TransactionText, SignedNumbersAndColourWrapping)
{
    EXPECT_STREQ(Zov::FormatSignedNumber(0).CStr(), "+0");
    EXPECT_STREQ(Zov::FormatSignedNumber(7).CStr(), "+7");
    EXPECT_STREQ(Zov::FormatSignedNumber(-3).CStr(), "-3");
    const Vesk::String red("ff0000");
    // Three forms of marking: no @ wraps the whole text, a pair wraps what lies between, and a
    // single @ colours from there to the end, so "a @b c" gives a coloured "b c".
    EXPECT_STREQ(Zov::WrapInColor(Vesk::String("all"), red).CStr(), "<div color='ff0000'>all</div>");
    EXPECT_STREQ(Zov::WrapInColor(Vesk::String("a @b@ c"), red).CStr(), "a <div color='ff0000'>b</div> c");
    EXPECT_STREQ(Zov::WrapInColor(Vesk::String("a @b c"), red).CStr(), "a <div color='ff0000'>b c</div>");
}

}  // namespace
