#pragma once
// Tokens and token banks. A token is a small component standing for one
// game token: an image, or a square in one of eleven token colours. A bank
// is an area holding a pile of tokens arranged in a grid that grows to fit,
// or scattered at random; tokens are added, taken and moved between banks.
// A bank that shows a table model follows its counts and never decides them.
//
// The scatter draws from the bank's own seeded generator, never from the
// game's: a view that is shown in one run and not in another must not move
// the draws that shuffles and replays depend on.
#include <vector>

#include "engine/core/Random.h"
#include "framework/ui/core/Area.h"

namespace Duv {

inline constexpr char kTokenTypeName[] = "Token";
inline constexpr char kTokenBankTypeName[] = "TokenBank";

// Any other kind keeps the colour and reads as this.
constexpr int32_t kTokenKindOther = 11;

class Token : public Component {
public:
    explicit Token(Vesk::Texture* image);
    explicit Token(int32_t kind);
    Token() : Token(3) {}
    ~Token() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kTokenTypeName; }
    // The image, or a plain square in the token's colour.
    void DrawSelf(Vesk::Renderer& context) override;

    void SetKind(int32_t kind);
    int32_t GetKind() const { return m_kind; }
    Vesk::Texture* GetImage() const { return m_image; }

private:
    Vesk::RefPtr<Vesk::Texture> m_image;
    int32_t m_kind = 0;
};

class TokenBank : public Area {
public:
    explicit TokenBank(Vesk::Texture* tokenImage = nullptr);
    ~TokenBank() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kTokenBankTypeName; }

    virtual void Layout();

    // New tokens of the bank's image, else of its token kind.
    void AddTokens(int n);
    void AddToken(Token* token);
    void RemoveToken(Token* token, bool relayout);
    // The last token, taken out without a new layout; with refill an empty
    // bank first makes one. Null when there is none.
    Vesk::RefPtr<Token> PopToken();
    // PopToken, then a new layout of a grid.
    Vesk::RefPtr<Token> TakeToken();
    void RemoveTokens(int n);
    // Adds or takes tokens until the bank holds count (never below 0).
    void SetTokenCount(int count);

    Token* GetToken(int index) const;
    Token* GetLastToken() const { return m_tokens.empty() ? nullptr : m_tokens.back().Get(); }
    const std::vector<Vesk::RefPtr<Token>>& GetTokens() const { return m_tokens; }
    int GetTokenCount() const { return m_count; }
    int GetTokensCreated() const { return m_created; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    float GetStepX() const { return m_stepX; }
    float GetStepY() const { return m_stepY; }

    void SetPadding(float top, float left, float bottom, float right);
    void SetRefill(bool refill) { m_refill = refill; }
    void SetTokenTexture(Vesk::Texture* image);
    // The scatter's generator starts again from the seed.
    void SetScatterSeed(uint32_t seed) { m_scatterRandom.SetSeed(seed); }

    float tokenWidth = 55, tokenHeight = 55;
    int32_t tokenKind = 3;
    bool grid = true;
    bool singleRow = false;

private:
    // Each token at a random place of the bank, two draws per axis.
    void ScatterTokens();

    Vesk::RefPtr<Vesk::Texture> m_image;
    int m_count = 0;
    std::vector<Vesk::RefPtr<Token>> m_tokens;
    float m_top = 0, m_left = 0, m_bottom = 0, m_right = 0;
    int m_rows = 0, m_columns = 0;
    float m_stepX = 0, m_stepY = 0;
    bool m_refill = false;
    int m_created = 0;
    Vesk::Random m_scatterRandom;
};

}  // namespace Duv
