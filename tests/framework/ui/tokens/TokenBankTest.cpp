// Tokens and token banks: token colours by kind, grid rows, columns and
// steps, the single row, refill, moves between banks, counts, and the
// scatter, which repeats for a seed and leaves the game's generator alone.
#include "engine/app/app/BaseGame.h"
#include "framework/ui/tokens/Token.h"
#include "tests/framework/ui/ImageSupport.h"

namespace {

using Duv::Color4;
using Duv::Token;
using Duv::TokenBank;
using Vesk::RefPtr;

// Covers single tokens first, then the banks that make, place, hand out and drop them. Tests get
// plain pointers from the base fixture's Add and work on those. A bank's size, padding and mode
// are set before AddTokens, because the checks read rows, steps and positions straight after it.
class TokenBankTest : public uitest::ImageUITest {
protected:
    // The size goes in before the tokens, so they are placed in a bank of known size. With n = 0
    // the bank starts empty, as the refill case needs.
    TokenBank* Bank(float w, float h, int n)
    {
        auto* bank = Add(new TokenBank);
        bank->SetSize(w, h);
        bank->AddTokens(n);
        return bank;
    }
};

TEST_F(TokenBankTest, TokenKindsColourTheToken)
{
    // Kinds 12 and -1 are out of range: both are stored as 11 and leave the colour alone, so 1, 2,
    // 3, 4 comes back. Kind 10 still has a colour of its own.
    const struct {
        int kind;
        Color4 color;
        int stored;
    } cases[] = {{0, {255, 255, 255, 255}, 0}, {1, {255, 255, 0, 255}, 1},  {3, {24, 116, 205, 255}, 3},
                 {6, {232, 161, 176, 255}, 6}, {10, {0, 0, 0, 255}, 10},      {12, {1, 2, 3, 4}, 11},
                 {-1, {1, 2, 3, 4}, 11}};
    for (const auto& c : cases) {
        Token token(0);
        // Set before the kind, to show which kinds replace an earlier colour and which keep it.
        token.SetColor(1, 2, 3, 4);
        token.SetKind(c.kind);
        EXPECT_EQ(c.color, token.GetColor()) << c.kind;
        EXPECT_EQ(c.stored, token.GetKind()) << c.kind;
    }
    EXPECT_EQ(3, Token().GetKind());
    EXPECT_EQ(50, Token().GetWidth());
}

TEST_F(TokenBankTest, AnImagelessTokenIsASquareOfItsColour)
{
    Token* token = Add(new Token(5));
    token->SetPosition(10, 10);
    Frame();
    const std::vector<uitest::DrawnQuad> quads = DrawQuads();
    ASSERT_EQ(1u, quads.size());
    EXPECT_FALSE(quads[0].textured);
    EXPECT_EQ(0xFF0000CDu, quads[0].color);
    // The right edge is the position, 10, plus the default width of 50.
    EXPECT_FLOAT_EQ(60, quads[0].X1());
}

TEST_F(TokenBankTest, TheGridGrowsToFitAndStepsStayWithinTheBank)
{
    // A token takes 55 units of room. In the first case 200 / 55 gives 3 columns and 120 / 55
    // gives 2 rows, 6 places for 7 tokens, so both grow by one. The steps then spread what is left
    // after one token: (200 - 55) / 3 = 48.33 and (120 - 55) / 2 = 32.5. In the third case (400 -
    // 55) / 6 = 57.5 is cut to 55, and in the last (50 - 55) / 2 is negative and becomes 1.
    struct Case {
        const char* what;
        float w, h;
        int n;
        bool singleRow;
        float top, left, bottom, right;
        int rows, columns;
        float stepX, stepY;
    } cases[] = {
        {"3 x 2 are too few for 7: 4 x 3", 200, 120, 7, false, 0, 0, 0, 0, 3, 4, 145.0f / 3, 32.5f},
        {"single row", 200, 120, 7, true, 0, 0, 0, 0, 1, 7, 145.0f / 6, 0},
        {"room enough: steps limited to the token", 400, 200, 4, false, 0, 0, 0, 0, 3, 7, 55, 55},
        {"paddings narrow the room", 220, 120, 7, false, 10, 10, 10, 10, 2, 4, 145.0f / 3, 45},
        {"a crowded row steps by one unit", 50, 55, 3, true, 0, 0, 0, 0, 1, 3, 1, 0},
    };
    for (const Case& c : cases) {
        auto* bank = Add(new TokenBank);
        bank->singleRow = c.singleRow;
        bank->SetPadding(c.top, c.left, c.bottom, c.right);
        bank->SetSize(c.w, c.h);
        bank->AddTokens(c.n);
        EXPECT_EQ(c.rows, bank->GetRows()) << c.what;
        EXPECT_EQ(c.columns, bank->GetColumns()) << c.what;
        EXPECT_NEAR(c.stepX, bank->GetStepX(), 1e-3) << c.what;
        EXPECT_NEAR(c.stepY, bank->GetStepY(), 1e-3) << c.what;
        // Token i in column i mod columns, row i div columns.
        const Token& last = *bank->GetLastToken();
        // In the first case the last index is 6: column 2, row 1, so x = 2 * 48.33 = 96.67 and y =
        // 32.5.
        const int i = c.n - 1;
        EXPECT_NEAR(c.left + float(i % c.columns) * c.stepX, last.GetX(), 1e-3) << c.what;
        EXPECT_NEAR(c.top + float(i / c.columns) * c.stepY, last.GetY(), 1e-3) << c.what;
        bank->RemoveFromParent();
    }
}

TEST_F(TokenBankTest, TakingRefillingAndMovingBetweenBanks)
{
    TokenBank* a = Bank(200, 120, 3);
    TokenBank* b = Bank(200, 120, 0);
    EXPECT_EQ(nullptr, b->TakeToken().Get()) << "no refill: nothing";
    b->SetRefill(true);
    RefPtr<Token> made = b->TakeToken();
    ASSERT_NE(nullptr, made.Get());
    // A token made by refill goes straight to the caller: it raises the created count, not the
    // held one, and has no parent until it is added somewhere.
    EXPECT_EQ(0, b->GetTokenCount());
    EXPECT_EQ(1, b->GetTokensCreated());
    EXPECT_EQ(nullptr, made->GetParent());

    RefPtr<Token> moved = a->TakeToken();
    b->AddToken(moved);
    EXPECT_EQ(2, a->GetTokenCount());
    EXPECT_EQ(1, b->GetTokenCount());
    EXPECT_EQ(b, moved->GetParent());
    EXPECT_EQ(3, a->GetTokensCreated()) << "only grows";

    a->RemoveToken(made, true);  // not a's: the count stays
    EXPECT_EQ(2, a->GetTokenCount());
    // Asking for more than the two tokens left empties the bank and stops at zero.
    a->RemoveTokens(5);
    EXPECT_EQ(0, a->GetTokenCount());
    EXPECT_EQ(0u, a->GetChildCount());
}

TEST_F(TokenBankTest, SettingACountAddsOrTakesTokens)
{
    TokenBank* bank = Bank(200, 120, 2);
    bank->SetTokenCount(5);
    EXPECT_EQ(5, bank->GetTokenCount());
    EXPECT_EQ(5u, bank->GetChildCount());
    bank->SetTokenCount(1);
    EXPECT_EQ(1, bank->GetTokenCount());
    EXPECT_EQ(1u, bank->GetChildCount());
    // A negative count is treated as zero.
    bank->SetTokenCount(-4);
    EXPECT_EQ(0, bank->GetTokenCount());
}

TEST_F(TokenBankTest, BankImagesAndKindsMakeTheTokens)
{
    Vesk::Texture* image = Image("token.png", 8, 8);
    TokenBank* withImage = Add(new TokenBank(image));
    withImage->AddTokens(1);
    EXPECT_EQ(image, withImage->GetToken(0)->GetImage());
    EXPECT_EQ(0, withImage->GetToken(0)->GetKind());
    TokenBank* plain = Add(new TokenBank);
    plain->tokenKind = 5;
    plain->AddTokens(1);
    EXPECT_EQ(5, plain->GetToken(0)->GetKind());
    // An index past the last token gives null.
    EXPECT_EQ(nullptr, plain->GetToken(1));
}

TEST_F(TokenBankTest, TheScatterRepeatsForASeedAndLeavesTheGameGeneratorAlone)
{
    // Each run builds a new bank with the seed set before the tokens are added, and copies the
    // positions out before the bank leaves its parent.
    auto scatter = [&](uint32_t seed) {
        auto* bank = Add(new TokenBank);
        bank->grid = false;
        bank->SetScatterSeed(seed);
        bank->SetSize(300, 200);
        bank->AddTokens(6);
        std::vector<std::pair<float, float>> at;
        for (const auto& token : bank->GetTokens()) at.emplace_back(token->GetX(), token->GetY());
        bank->RemoveFromParent();
        return at;
    };
    game->GetRandom(0).SetSeed(99);
    // Taken before the three scatters, so a single draw from the game's generator in them would
    // show as a changed state.
    const uint32_t before = game->GetRandom(0).GetState();
    const auto first = scatter(7), again = scatter(7), other = scatter(8);
    EXPECT_EQ(before, game->GetRandom(0).GetState());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // With 55 units to a token, x must lie in 27.5 to 272.5 and y in 27.5 to 172.5.
    for (const auto& [x, y] : first) {
        // Centres within the bank, half a token from its edges.
        EXPECT_GE(x, 27.5f);
        EXPECT_LE(x, 300 - 27.5f);
        EXPECT_GE(y, 27.5f);
        EXPECT_LE(y, 200 - 27.5f);
    }
}

}  // namespace
