// Numbers and token rows drawn as sprites: which pictures, where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/NumberImages.h"

namespace {

// Lists the children's names in child order, so a comparison checks both which sprites were made
// and their sequence. It relies on each sprite carrying its picture path as its name.
std::vector<std::string> Names(const Duv::Component& parent)
{
    std::vector<std::string> names;
    for (const auto& child : parent.GetChildren()) names.push_back(child->GetName().CStr());
    return names;
}

TEST(NumberImagesTest, DigitsSignsAndTheirFiles)
{
    struct Case {
        int value;
        const char* prefix;
        // When set, 42 is drawn from the cost_ set instead of the given prefix, while -42 keeps
        // big_ and takes its _minus digits.
        bool costForBig;
        bool plus;
        std::vector<std::string> sprites;
    };
    // The sign sprite follows the digits, and 0 gets no plus even when one is asked for. In 1234
    // everything above the tens goes into one picture: 12, then 3, then 4.
    const Case cases[] = {
        {7, "Cards/img/cost_", false, false, {"Cards/img/cost_7.png"}},
        {-3, "Cards/img/big_", false, false, {"Cards/img/big_3_minus.png", "Cards/img/minus.png"}},
        {5, "Cards/img/big_", false, true, {"Cards/img/big_5.png", "Cards/img/plus.png"}},
        {0, "Cards/img/big_", false, true, {"Cards/img/big_0.png"}},
        {42, "Cards/img/big_", true, false, {"Cards/img/cost_4.png", "Cards/img/cost_2.png"}},
        {-42, "Cards/img/big_", true, false,
         {"Cards/img/big_4_minus.png", "Cards/img/big_2_minus.png", "Cards/img/minus.png"}},
        {1234, "Cards/img/red_", false, false,
         {"Cards/img/red_12.png", "Cards/img/red_3.png", "Cards/img/red_4.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A fresh parent for each case, since sprites left from the previous one would show up in
        // Names.
        Vesk::RefPtr<Duv::Area> parent(new Duv::Area(Duv::kBackgroundNone));
        Zov::MakeNumberImage(c.value, parent.Get(), 0, 0, c.prefix, 1, c.costForBig, c.plus);
        EXPECT_EQ(c.sprites, Names(*parent));
    }
    EXPECT_EQ(63, Zov::GetDigitHeight("Cards/img/cost_"));
    // This prefix also ends in cost_ yet has its own height, so the ending alone does not decide
    // it.
    EXPECT_EQ(59, Zov::GetDigitHeight("Cards/img/cards_cost_bonus/tech_cost_"));
    EXPECT_EQ(93, Zov::GetDigitHeight("Cards/img/red_"));
    EXPECT_EQ(127, Zov::GetDigitHeight("Cards/img/big_"));
}

TEST(NumberImagesTest, AZeroDigitSitsCloserToItsLeftNeighbour)
{
    // Without pictures a digit is as wide as it is high: 63 for the cost set.
    struct Case {
        int value;
        std::vector<float> xs;  // the digits' centres
    };
    // A digit is w * s = 126 wide. For 10 the first centre is -63, which puts its right edge at 0;
    // the zero then sits a third of a width on, at 42, where the 1 of 11 sits at 126 / 2.5 = 50.4.
    // For 100 the centres are -189, -84 and 21, each step starting from the right edge of the
    // digit before.
    const float w = 63, s = 2;
    const Case cases[] = {
        {10, {-w * s / 2, 0 + w * s / 3.0f}},
        {11, {-w * s / 2, 0 + w * s / 2.5f}},
        {100, {-w * s * 1.5f, -w * s + w * s / 3.0f, -w * s + w * s / 3.0f + w * s / 2 + w * s / 3.0f}},
        {123, {-w * s * 1.5f, -w * s + w * s / 2.5f, -w * s + w * s / 2.5f + w * s / 2 + w * s / 2.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Vesk::RefPtr<Duv::Area> parent(new Duv::Area(Duv::kBackgroundNone));
        Zov::MakeNumberImage(c.value, parent.Get(), 0, 50, "Cards/img/cost_", s, false, false);
        // Stops the test on a wrong count, because the loop below indexes the children by the
        // expected size.
        ASSERT_EQ(c.xs.size(), parent->GetChildren().size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_NEAR(c.xs[i], parent->GetChildren()[i]->GetX(), 0.01f) << i;
            EXPECT_EQ(50, parent->GetChildren()[i]->GetY());
        }
    }
}

TEST(NumberImagesTest, TokenRowsOfEachKind)
{
    struct Case {
        int count;
        int kind;
        std::vector<std::string> sprites;
        // Tokens may overlap: two of kind 4 give 0.48 * 105 + 105 = 155.4, two of kind 9 give 189.
        // A count of 0 still takes one token's width, 105.
        float width;
    };
    const std::string smile = "GameScene/smile.png", sad = "GameScene/smile_discontent.png";
    const Case cases[] = {
        {-2, 4, {sad, sad}, (0.48f * 105 + 105)},  // the face says the sign
        {-2, 5, {smile, smile, "Cards/img/minus.png"}, 2 * 105},
        {0, 2, {}, 105},
        {3, 12, {}, 3 * 105},  // no picture of its own
        {2, 9, {"GameScene/TokenYellow.png", "GameScene/TokenYellow.png"}, 0.8f * 105 + 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Starts out null; MakeTokenRow has to fill it in, even for the rows that end up without
        // sprites.
        Vesk::RefPtr<Duv::Area> row;
        Zov::MakeTokenRow(row, c.count, c.kind, false, false, 1, 0, 1);
        ASSERT_TRUE(row);
        EXPECT_EQ(c.sprites, Names(*row));
        EXPECT_FLOAT_EQ(c.width, row->GetWidth());
    }
    // Kinds 10 and 11 are tinted; with a number the digits come first.
    Vesk::RefPtr<Duv::Area> row;
    Zov::MakeTokenRow(row, 1, 11, false, true, 1, 0, 1);
    ASSERT_EQ(2u, row->GetChildren().size());
    EXPECT_EQ(std::string("Cards/img/token_yellow.png"), row->GetChildren()[0]->GetName().CStr());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Duv::Color4{0x0a, 0x73, 0xf1, 0xff}), row->GetChildren()[0]->GetColor());
    EXPECT_EQ(std::string("Cards/img/big_1.png"), row->GetChildren()[1]->GetName().CStr());
}

TEST(NumberImagesTest, StageAndPaintingTokens)
{
    // Their pictures are asked for as every face picture is (the art check sees them).
    std::vector<std::string> asked;
    Zov::faceart::SetImageWatcher([&asked](const char* name) { asked.push_back(name); });
    Vesk::RefPtr<Duv::Area> watched;
    Zov::AddStageTokens(watched, 2, 1, 40);
    // The watcher holds a reference to the local asked, so it must be removed before the test
    // ends; removing it here also keeps the later rows out of the list.
    Zov::faceart::SetImageWatcher(nullptr);
    EXPECT_EQ((std::vector<std::string>{"GameScene/TokenBlue.png", "GameScene/TokenBlue_empty.png"}), asked);

    Vesk::RefPtr<Duv::Area> stages;
    Zov::AddStageTokens(stages, 3, 1, 40);
    // The width is the token count times the step, 3 * 40, however many tokens are filled.
    EXPECT_EQ(120, stages->GetWidth());
    EXPECT_TRUE(stages->IsByCenter());
    ASSERT_EQ(3u, stages->GetChildren().size());
    EXPECT_FLOAT_EQ(44, stages->GetChildren()[1]->GetX());
    Vesk::RefPtr<Duv::Area> louvre;
    Zov::AddLouvreTokens(louvre, 4, 2, 45);
    EXPECT_EQ(180, louvre->GetWidth());
    // Unlike the stage row, which also draws its empty places, only the 2 filled of 4 become
    // children, though the width still covers all four: 4 * 45 = 180.
    ASSERT_EQ(2u, louvre->GetChildren().size());
    EXPECT_FLOAT_EQ(38, louvre->GetChildren()[0]->GetWidth());
    // The second token is centred in its 45-wide place: 45 + 22.5 = 67.5.
    EXPECT_FLOAT_EQ(45 + 22.5f, louvre->GetChildren()[1]->GetX());
}

}  // namespace
