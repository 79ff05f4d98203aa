/*
 * Draws single tokens and keeps piles of them in banks. A bank holds each token twice, as a child
 * component and in m_tokens, with m_count beside them; adding and removing change all three before
 * Layout runs, because Layout sizes the grid from m_count and then places the tokens in list
 * order. Tokens leave from the end of the list through PopToken, and a bank without a grid
 * scatters its tokens from its own generator instead.
 */
#include "framework/ui/tokens/Token.h"

#include <algorithm>

#include "engine/app/render/Texture.h"
#include "framework/ui/core/RefList.h"


namespace Duv {

namespace {

// Indexed by kind, 0 to 10. kTokenKindOther is the first number past the end, so a new colour has
// to move that constant too.
constexpr Color4 kTokenColors[] = {
    {255, 255, 255, 255}, {255, 255, 0, 255}, {102, 205, 0, 255},   {24, 116, 205, 255},
    {75, 0, 130, 255},    {205, 0, 0, 255},   {232, 161, 176, 255}, {255, 127, 0, 255},
    {139, 90, 43, 255},   {127, 127, 127, 255}, {0, 0, 0, 255},
};

constexpr uint32_t kScatterSeed = 0x5eed7;

// One draw of a scatter: the mean of two draws.
float ScatterDraw(Vesk::Random& random)
{
    // Averaging pulls the result towards the middle: draws of 0.1 and 0.9 give 0.5, and an edge
    // needs two extreme draws.
    const float a = random.NextFloat();
    const float b = random.NextFloat();
    return (a + b) / 2;
}

}  // namespace

// --- token ----------------------------------------------------------------------------------

Token::Token(Vesk::Texture* image) : m_image(image) { SetSize(50, 50); }

Token::Token(int32_t kind)
{
    SetSize(50, 50);
    SetKind(kind);
}

Token::~Token() = default;

// Compares addresses, not characters; the inline constant has one address in the whole program.
bool Token::IsKindOf(const char* typeName) const { return typeName == kTokenTypeName || Component::IsKindOf(typeName); }

void Token::DrawSelf(Vesk::Renderer& context) { DrawTexture(context, m_image); }

void Token::SetKind(int32_t kind)
{
    if (kind < 0 || kind >= int32_t(std::size(kTokenColors))) {
        m_kind = kTokenKindOther;
        return;
    }
    m_kind = kind;
    SetColor(kTokenColors[kind]);
}

// --- bank -----------------------------------------------------------------------------------

TokenBank::TokenBank(Vesk::Texture* tokenImage)
    : Area(kBackgroundNone), m_image(tokenImage), m_scatterRandom(kScatterSeed)
{
}

TokenBank::~TokenBank() = default;

bool TokenBank::IsKindOf(const char* typeName) const { return typeName == kTokenBankTypeName || Area::IsKindOf(typeName); }

void TokenBank::AddTokens(int n)
{
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) {
        Token* token = m_image ? new Token(m_image.Get()) : new Token(tokenKind);
        AddChild(token);
        m_tokens.emplace_back(token);
    }
    // Raised before Layout, which reads m_count. m_created counts only the tokens the bank made
    // itself, so AddToken leaves it alone.
    m_count += n;
    m_created += n;
    Layout();
}

void TokenBank::AddToken(Token* token)
{
    if (!token) return;
    ++m_count;
    AddChild(token);
    m_tokens.emplace_back(token);
    Layout();
}

void TokenBank::RemoveToken(Token* token, bool relayout)
{
    if (!token) return;
    // Holds the token to the end of the call, so that leaving the parent and the list cannot
    // destroy it midway.
    Vesk::RefPtr<Token> keep(token);
    auto it = std::find(m_tokens.begin(), m_tokens.end(), token);
    // A token that is not in the bank leaves the count alone.
    if (it == m_tokens.end()) return;
    token->RemoveFromParent();
    m_tokens.erase(it);
    --m_count;
    if (relayout) Layout();
}

Vesk::RefPtr<Token> TokenBank::PopToken()
{
    if (m_refill && m_count == 0) AddTokens(1);
    if (m_tokens.empty()) return nullptr;
    // This reference keeps the token alive for the caller once the bank has let go of it.
    Vesk::RefPtr<Token> token = m_tokens.back();
    RemoveToken(token, false);
    return token;
}

Vesk::RefPtr<Token> TokenBank::TakeToken()
{
    Vesk::RefPtr<Token> token = PopToken();
    // Laying out a scattered bank here would throw all the remaining tokens to new places.
    if (grid) Layout();
    return token;
}

void TokenBank::RemoveTokens(int n)
{
    for (int i = 0; i < n; ++i) TakeToken();
}

void TokenBank::SetTokenCount(int count)
{
    count = std::max(count, 0);
    if (count > m_count) AddTokens(count - m_count);
    while (m_count > count && !m_tokens.empty()) TakeToken();
}

Token* TokenBank::GetToken(int index) const { return ElementAt(m_tokens, index); }

// Takes effect at the next Layout; the tokens are not moved here.
void TokenBank::SetPadding(float top, float left, float bottom, float right)
{
    m_top = top;
    m_left = left;
    m_bottom = bottom;
    m_right = right;
}

// Used for tokens made from now on; those already in the bank keep their look.
void TokenBank::SetTokenTexture(Vesk::Texture* image) { m_image = image; }

void TokenBank::Layout()
{
    if (m_tokens.empty()) return;
    if (!grid) {
        ScatterTokens();
        return;
    }
    const float W = GetWidth() - m_right - m_left;
    const float H = GetHeight() - m_top - m_bottom;
    if (W == 0) return;
    const float tw = tokenWidth, th = tokenHeight;
    const int n = m_count;
    // Without a usable token size there is nothing to divide by, so all tokens go in one row.
    if (tw <= 0 || th <= 0) {
        m_rows = 1;
        m_columns = std::max(n, 1);
    } else {
        m_rows = singleRow ? 1 : int(H / th);
        m_columns = int(W / tw);
        // A bank smaller than one token still gets a row and a column.
        m_rows = std::max(m_rows, 0);
        m_columns = std::max(m_columns, 0);
        // Grows by a column and a row at a time until the tokens fit. Room of 200 x 100 with 55 x
        // 55 tokens starts as 3 columns and 1 row; seven tokens make it 4 by 2. A single row grows
        // only in columns.
        while (m_rows * m_columns < n) {
            ++m_columns;
            if (!singleRow) ++m_rows;
        }
    }
    // The distance between neighbours is at most one token, less when they must overlap to fit:
    // four columns in 200 units give (200 - 55) / 3, about 48.3. With no room left a step of 1
    // still keeps them apart.
    auto step = [](float room, float size, int count) {
        if (count <= 1) return 0.0f;
        const float s = std::min((room - size) / float(count - 1), size);
        return s <= 0 ? 1.0f : s;
    };
    m_stepX = step(W, tw, m_columns);
    m_stepY = step(H, th, m_rows);
    const int columns = std::max(m_columns, 1);
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        const int column = int(i) % columns, row = int(i) / columns;
        m_tokens[i]->SetPosition(m_left + float(column) * m_stepX, m_top + float(row) * m_stepY);
    }
}

void TokenBank::ScatterTokens()
{
    Vesk::Random& random = m_scatterRandom;
    const float W = GetWidth() - m_right - m_left;
    const float H = GetHeight() - m_top - m_bottom;
    // Each run continues the generator, so a new layout moves the old tokens as well. The order of
    // draws, x before y and token by token, decides the picture a seed gives.
    for (const Vesk::RefPtr<Token>& token : m_tokens) {
        const float rx = ScatterDraw(random);
        const float ry = ScatterDraw(random);
        token->SetPosition(m_left + (W - tokenWidth) * rx + tokenWidth / 2, m_top + (H - tokenHeight) * ry + tokenHeight / 2);
    }
}

}  // namespace Duv
