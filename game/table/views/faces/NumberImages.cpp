/*
 * Builds numbers and token rows as trees of image areas. MakeNumberImage splits a value into
 * digits and hangs one sprite per digit, with an optional sign, on a parent the caller supplies.
 * MakeTokenRow uses it for the number beside its tokens. The row builders create a new area, store
 * it in the caller's reference and return the same object as a plain pointer, so a reference must
 * be kept while that pointer is in use.
 */
#include "game/table/views/faces/NumberImages.h"

#include <cstdlib>
#include <cstring>

#include "game/table/views/faces/FaceArt.h"

namespace Zov {

namespace {

// A token's side before scaling, and also the unit of the spacing argument: spacing 0.48 puts
// neighbours 50.4 apart, so they overlap by about half.
constexpr float kTokenSide = 105;

// An image area; its picture is loaded as every face picture is (watched).
Duv::Area* Image(const char* image)
{
    return new Duv::Area(faceart::LoadTexture(image), Duv::kBackgroundImage);
}

Duv::Area* Sprite(const char* image)
{
    Duv::Area* area = Image(image);
    area->SetByCenter(true);
    // Named by its picture, so a dump of the tree says what it shows.
    area->SetName(image);
    return area;
}

// A digit sprite of height h keeping its image's aspect, scaled.
Duv::Area* Digit(const char* prefix, int digit, const char* suffix, float h, float scale)
{
    const Vesk::String name = Vesk::String::Format("%s%d%s.png", prefix, digit, suffix);
    Duv::Area* sprite = Sprite(name.CStr());
    const Duv::Vec2f image = Duv::ImageDesignSize(sprite->GetTexture());
    // A picture without a height would divide by zero, so its digit becomes a square of side h.
    // Otherwise an 80 x 160 picture at h = 63 comes out 31.5 wide.
    const float width = image.y > 0 ? image.x * h / image.y : h;
    sprite->SetSize(width, h);
    sprite->SetScale(scale, scale);
    return sprite;
}

float Divisor(int digit) { return digit == 0 ? 3.0f : 2.5f; }

}  // namespace

float GetDigitHeight(const char* prefix)
{
    if (!prefix) return 127;
    if (std::strcmp(prefix, "Cards/img/cost_") == 0) return 63;
    if (std::strcmp(prefix, "Cards/img/tech_cost_") == 0) return 59;
    if (std::strcmp(prefix, "Cards/img/cards_cost_bonus/tech_cost_") == 0) return 59;
    if (std::strcmp(prefix, "Cards/img/red_") == 0) return 93;
    return 127;
}

void MakeNumberImage(int value, Duv::Component* parent, float x, float y, const char* prefix, float scale,
                     bool costDigitsForBig, bool showPlus)
{
    if (!parent || !prefix) return;
    const char* suffix = value < 0 ? "_minus" : "";
    const int n = std::abs(value);
    // Taken before the prefix may be switched below: positive big numbers drawn with cost digits
    // keep the big set's height of 127, not the 63 of the cost set.
    const float h = GetDigitHeight(prefix);
    if (costDigitsForBig && std::strcmp(prefix, "Cards/img/big_") == 0 && *suffix == 0) prefix = "Cards/img/cost_";

    // The digits from the left: the first may exceed 9 (hundreds of 1234 are 12).
    int digits[3];
    int count = 0;
    if (n < 10) {
        digits[count++] = n;
    } else if (n < 100) {
        digits[count++] = n / 10;
        digits[count++] = n % 10;
    } else {
        digits[count++] = n / 100;
        digits[count++] = (n / 10) % 10;
        digits[count++] = n % 10;
    }
    Duv::Area* first = Digit(prefix, digits[0], suffix, h, scale);
    const float w1 = first->GetWidth();
    float x1 = x;
    // x1 is the centre of the first digit, moved left to make room for the rest. With x = 100, w1
    // = 60 and scale 0.5 it is 85 for two digits and 55 for three.
    if (count == 2) x1 = x - w1 * scale / 2;
    if (count == 3) x1 = x - w1 * scale * 3 / 2;
    first->SetPosition(x1, y);
    parent->AddChild(first);
    Duv::Area* previous = first;
    for (int i = 1; i < count; ++i) {
        Duv::Area* sprite = Digit(prefix, digits[i], suffix, h, scale);
        // GetWidth is unscaled, hence the scale factors. A first digit 60 wide at 85, scaled by
        // 0.5, ends at 100; a second of the same width goes to 112, or to 110 if it is a zero.
        const float at = previous->GetX() + previous->GetWidth() * previous->GetScaleX() / 2 +
                         sprite->GetWidth() * scale / Divisor(digits[i]);
        sprite->SetPosition(at, y);
        parent->AddChild(sprite);
        previous = sprite;
    }
    if (value < 0) {
        Duv::Area* minus = Sprite("Cards/img/minus.png");
        // Signs get their final size here and no scale of their own, so the digit's scale is
        // multiplied in. The minus is centred on the first digit's left edge.
        minus->SetSize(w1 * scale / 2, w1 * scale / 6);
        minus->SetPosition(x1 - minus->GetWidth(), y);
        parent->AddChild(minus);
    } else if (value > 0 && showPlus) {
        Duv::Area* plus = Sprite("Cards/img/plus.png");
        // Four sevenths of the drawn digit height: a digit 63 high at scale 1 gets a plus of 36 x
        // 36.
        const float s = first->GetHeight() * first->GetScaleY() * 4 / 7;
        plus->SetSize(s, s);
        plus->SetPosition(x1 - plus->GetWidth(), y);
        parent->AddChild(plus);
    }
}

Duv::Area* MakeTokenRow(Vesk::RefPtr<Duv::Area>& out, int count, int kind, bool alternative, bool showNumber,
                        float scale, float rotation, float spacing)
{
    const char* image = nullptr;
    const char* digits = "Cards/img/big_";
    float digitScale = 0.8f;
    bool tinted = false;
    switch (kind) {
    case 0:
        image = alternative ? "GameScene/action_ball_military.png" : "Cards/img/token_red.png";
        digits = "Cards/img/red_";
        digitScale = 1.09f;
        break;
    case 1: image = alternative ? "GameScene/action_ball_civil.png" : "Cards/img/token_white.png"; break;
    case 2: image = "GameScene/TokenBlue.png"; break;
    case 3:
    case 11:
        image = alternative ? "GameScene/token_yellow_detail.png" : "Cards/img/token_yellow.png";
        tinted = kind == 11;
        break;
    case 4:
        // The sign must be read before abs removes it. A count of zero gets the discontented
        // picture but draws no token.
        image = count > 0 ? "GameScene/smile.png" : "GameScene/smile_discontent.png";
        // The face says the sign: no minus.
        count = std::abs(count);
        spacing = 0.48f;
        break;
    case 5: image = "GameScene/smile.png"; break;
    case 6: image = "GameScene/smile_very_happy.png"; break;
    case 7: image = "GameScene/smile_discontent.png"; break;
    case 8: image = "GameScene/smile_bad.png"; break;
    case 9:
    case 10:
        image = "GameScene/TokenYellow.png";
        spacing = 0.8f;
        tinted = kind == 10;
        break;
    // An unknown kind leaves image null: no tokens are drawn, yet the row still gets its size, its
    // minus and its number.
    default: break;
    }
    const float size = kTokenSide * scale;
    const float step = spacing * kTokenSide;
    const int tokens = std::abs(count);
    out = new Duv::Area(Duv::kBackgroundNone);
    // The last token needs its full side, the ones before it just one step. Three tokens at
    // spacing 0.5 and scale 1 take 2 x 52.5 + 105 = 210; an empty row is as wide as one token.
    out->SetSize((float(tokens > 0 ? tokens - 1 : 0) * step + kTokenSide) * scale, size);
    Duv::Area* minus = nullptr;
    if (count < 0) {
        minus = Sprite("Cards/img/minus.png");
        minus->SetSize(size / 2, size / 6);
        minus->SetPosition(0, out->GetHeight() / 2);
    }
    for (int i = 0; image && i < tokens; ++i) {
        Duv::Area* token = Image(image);
        token->SetName(image);
        token->SetSize(size, size);
        if (rotation != 0) token->SetRotation(rotation);
        if (tinted) token->SetColor(0x0a, 0x73, 0xf1, 0xff);
        token->SetPosition(float(i) * step * scale, 0);
        out->AddChild(token);
    }
    // The number gets the absolute count, so the row's own minus is the single sign. For the kinds
    // using the big digits, alternative also switches them to the cost set.
    if (showNumber)
        MakeNumberImage(tokens, out.Get(), -5 * scale, out->GetHeight() / 2, digits, digitScale * scale, alternative,
                        false);
    if (minus) out->AddChild(minus);
    return out.Get();
}

Duv::Area* AddLouvreTokens(Vesk::RefPtr<Duv::Area>& out, int slotCount, int tokenCount, float size)
{
    out = new Duv::Area(Duv::kBackgroundNone);
    out->SetSize(float(slotCount) * size, size);
    for (int i = 0; i < tokenCount; ++i) {
        Duv::Area* token = Sprite("GameScene/blue_token_louvre_painting.png");
        // The painting keeps a 38 to 45 shape inside a square place: at size 45 it is 38 wide,
        // centred at 22.5, 67.5 and so on.
        token->SetSize(size * 38 / 45, size);
        token->SetPosition(float(i) * size + size / 2, size / 2);
        out->AddChild(token);
    }
    out->SetByCenter(true);
    return out.Get();
}

Duv::Area* AddStageTokens(Vesk::RefPtr<Duv::Area>& out, int stageCount, int filledCount, float size)
{
    out = new Duv::Area(Duv::kBackgroundNone);
    out->SetSize(float(stageCount) * size, size);
    for (int i = 1; i <= stageCount; ++i) {
        // Stages count from 1, so a filledCount of 0 leaves them empty and one at or above
        // stageCount fills the row.
        const char* image = i <= filledCount ? "GameScene/TokenBlue.png" : "GameScene/TokenBlue_empty.png";
        Duv::Area* token = Image(image);
        token->SetName(image);
        token->SetSize(size, size);
        token->SetPosition(float(i - 1) * size + size * 0.1f, 0);
        out->AddChild(token);
    }
    out->SetByCenter(true);
    return out.Get();
}

}  // namespace Zov
