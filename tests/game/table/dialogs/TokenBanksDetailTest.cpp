// The token banks detail: which section of each bank is left clear, the
// happy faces the yellow bank asks for, a second showing rebuilding the banks
// instead of adding to them, and the sections' numbers standing apart.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/app/resources/ResourceManager.h"
#include "engine/app/text/Text.h"
#include "engine/core/NameTables.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/dialogs/TokenBanksDetailDialog.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;

// Both tables pair the tokens left with the expected section number, testing each side of a
// boundary. A blue section holds five tokens and a yellow one four, and a started section counts
// whole: 6 blue give 2, 17 yellow give 5. An empty bank gives 0.
TEST(TokenBanksDetailTest, TheClearSectionFollowsTheTokensLeft)
{
    const int blue[][2] = {{0, 0}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {16, 4}};
    for (const auto& c : blue) EXPECT_EQ(c[1], Zov::ClearBlueSection(c[0])) << "blue " << c[0];
    const int yellow[][2] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {12, 3}, {16, 4}, {17, 5}, {20, 5}, {21, 6}};
    for (const auto& c : yellow) EXPECT_EQ(c[1], Zov::ClearYellowSection(c[0])) << "yellow " << c[0];
}

TEST(TokenBanksDetailTest, TheHappyFaces)
{
    using Faces = std::vector<std::string>;
    // Shortens each picture path to its last part so the lists below stay readable: the text after
    // the first underscore, or from the eleventh character on when the name has none.
    auto faces = [](int produced, int required, int byBank, int free) {
        Faces out;
        for (const char* f : Zov::HappyFacePictures(produced, required, byBank, free)) {
            const std::string name = f;
            out.push_back(name.substr(name.find('_') == std::string::npos ? 10 : name.find('_') + 1));
        }
        return out;
    };
    // One face is produced of three required, so two are missing: the one free worker turns the
    // first into a discontent face and the second stays bad. Outlines fill the row up to eight.
    EXPECT_EQ((Faces{"smile.png", "discontent.png", "bad.png", "outline.png", "outline.png", "outline.png",
                     "outline.png", "outline.png"}),
              faces(1, 3, 3, 1));
    // All three required faces are produced, but the bank alone would ask for five; the two in
    // between show as suppressed, and three outlines complete the eight.
    EXPECT_EQ((Faces{"smile.png", "smile.png", "smile.png", "suppressed.png", "suppressed.png", "outline.png",
                     "outline.png", "outline.png"}),
              faces(3, 3, 5, 0))
        << "a requirement lifted by the wonder";
}

class TokenBanksDetailDialogTest : public widgettest::WidgetsTest {};

TEST_F(TokenBanksDetailDialogTest, EachShowingRebuildsFromTheBoard)
{
    RefPtr<shelltest::TestScene> scene = ShowScene();
    RefPtr<Zov::TokenBanksDetailDialog> dialog(new Zov::TokenBanksDetailDialog);
    scene->GetRoot()->AddChild(dialog);
    RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    player->SetImage(new Zov::PlayerImage);
    // Zero is the edge case for blue, and 7 is a yellow count that a doubled bank would turn into
    // 14; blue could not reveal that, as twice nothing is still nothing.
    player->GetImage()->blueBank = 0;
    player->GetImage()->yellowBank = 7;
    dialog->ShowFor(player);
    dialog->ShowFor(player);
    EXPECT_EQ(0, dialog->GetBlueBank()->GetTokenCount());
    EXPECT_EQ(7, dialog->GetYellowBank()->GetTokenCount()) << "not 14";
    std::vector<bool> blue, yellow;
    for (const auto& s : dialog->GetBlueShades()) blue.push_back(s->IsVisible());
    for (const auto& s : dialog->GetYellowShades()) yellow.push_back(s->IsVisible());
    // A shade is hidden at the index of the clear section: no blue tokens give section 0, so the
    // first shade is off.
    EXPECT_EQ((std::vector<bool>{false, true, true}), blue) << "the -6 section is clear";
    // Seven yellow tokens reach into the second group of four, so section 2 is clear and the third
    // shade is off.
    EXPECT_EQ((std::vector<bool>{true, true, false, true, true, true}), yellow);
    EXPECT_TRUE(dialog->IsShown());
    dialog->Hide(false);
    EXPECT_FALSE(dialog->IsShown());
}

// The tokens lie in the table's groups, each group under its section, and
// the banks leave the numbers to the sections.
TEST_F(TokenBanksDetailDialogTest, TheTokensStandUnderTheirSections)
{
    RefPtr<shelltest::TestScene> scene = ShowScene();
    RefPtr<Zov::TokenBanksDetailDialog> dialog(new Zov::TokenBanksDetailDialog);
    scene->GetRoot()->AddChild(dialog);
    RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    player->SetImage(new Zov::PlayerImage);
    // Neither count fills its last group: 14 blue lie as 5, 5 and 4, and 18 yellow as four groups
    // of 4 and one of 2.
    player->GetImage()->blueBank = 14;
    player->GetImage()->yellowBank = 18;
    dialog->ShowFor(player);
    Zov::TokenBanks::BlueTokenBank* blue = dialog->GetBlueBank();
    const float section = blue->GetWidth() * 0.258f;
    // Stops here on a wrong count, since the loop below would pass on an empty bank.
    ASSERT_EQ(14u, blue->GetTokens().size());
    for (size_t i = 0; i < blue->GetTokens().size(); ++i) {
        const Duv::Token& token = *blue->GetTokens()[i];
        // Dividing x by the section width and cutting the fraction gives the token's column; token
        // 7 must be in column 1, token 13 in column 2.
        EXPECT_EQ(std::min<int>(int(i) / 5, 2), int(token.GetX() / section)) << "blue token " << i;
        // The right edge must stay inside the same section too, with half a unit allowed for
        // rounding.
        EXPECT_LE(token.GetX() + token.GetWidth(), section * float(std::min<int>(int(i) / 5, 2) + 1) + 0.5f);
    }
    Zov::TokenBanks::YellowTokenBank* yellow = dialog->GetYellowBank();
    ASSERT_TRUE(yellow->IsDetailLayout());
    // Eighteen tokens in fours need five columns, so a column is a fifth of the bank's width.
    const float quarter = yellow->GetWidth() / 5;
    for (size_t i = 0; i < yellow->GetTokens().size(); ++i)
        EXPECT_EQ(int(i) / 4, int(yellow->GetTokens()[i]->GetX() / quarter)) << "yellow token " << i;
    EXPECT_FALSE(blue->GetLabel()->IsVisible());
    EXPECT_FALSE(yellow->GetLabel()->IsVisible());
}

// Every number of the banks (corruption, consumption and the population's
// cost in its raise picture) stands clear of the others.
TEST_F(TokenBanksDetailDialogTest, TheNumbersOfTheSectionsDoNotOverlap)
{
    RefPtr<shelltest::TestScene> scene = ShowScene();
    RefPtr<Zov::TokenBanksDetailDialog> dialog(new Zov::TokenBanksDetailDialog);
    scene->GetRoot()->AddChild(dialog);
    struct Box {
        std::string text;
        float x0, y0, x1, y1;
    };
    std::vector<Box> numbers;
    // The sections' numbers are in the numbers font, the bank's own colours.
    std::map<uint32_t, int> colours;
    Vesk::Font* numbersFont = Vesk::GetResourceManager()->GetFont("fonts/myriadNums.fnt");
    // A std::function rather than auto, because the lambda calls itself through the captured
    // reference to walk the whole tree.
    std::function<void(Duv::Component*)> collect = [&](Duv::Component* c) {
        if (auto* label = dynamic_cast<Duv::BMLabel*>(c); label && !label->GetText().IsEmpty()) {
            const std::string text = label->GetText().CStr();
            // Keeps only labels made of digits and minus signs, so captions and other texts are
            // not measured.
            if (text.find_first_not_of("-0123456789") == std::string::npos) {
                ++colours[label->GetTextObject().GetColour()];
                EXPECT_EQ(numbersFont, label->GetFont()) << text;
                // Two opposite corners are taken to world space and sorted by min and max, so the
                // box holds even if a transform flips an axis.
                const Duv::Vec2f a = c->DisplayedLocalToWorld(0, 0);
                const Duv::Vec2f b = c->DisplayedLocalToWorld(c->GetWidth(), c->GetHeight());
                numbers.push_back({text, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
            }
        }
        for (const auto& child : c->GetChildren()) collect(child.Get());
    };
    collect(dialog.Get());
    ASSERT_EQ(3u + 5u + 5u, numbers.size()) << "corruption, consumption and population costs";
    EXPECT_EQ(3, colours[Vesk::MakeColor(225, 236, 247, 255)]) << "corruption";
    EXPECT_EQ(5, colours[Vesk::MakeColor(235, 226, 217, 255)]) << "consumption";
    // Starting j after i compares each pair once and no number with itself: 13 numbers make 78
    // pairs.
    for (size_t i = 0; i < numbers.size(); ++i)
        for (size_t j = i + 1; j < numbers.size(); ++j) {
            const Box& a = numbers[i];
            const Box& b = numbers[j];
            // Two boxes are apart when one ends before the other begins on either axis; edges that
            // just touch are allowed.
            EXPECT_TRUE(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0)
                << "\"" << a.text << "\" over \"" << b.text << "\"";
        }
}

}  // namespace
