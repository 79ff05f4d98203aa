#include "game/table/views/faces/FaceArt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/app/resources/ResourceManager.h"
#include "engine/core/File.h"
#include "engine/app/render/Texture.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardTexts.h"

namespace Zov {
namespace faceart {

namespace {

std::function<void(const char*)>& Watcher()
{
    static std::function<void(const char*)> watcher;
    return watcher;
}

Vesk::Texture* Load(const char* name)
{
    if (!name || !*name) return nullptr;
    if (Watcher()) Watcher()(name);
    return Duv::LoadImage(name);
}

// A by-centre sprite of the image at height h with its image's aspect,
// scaled; its unscaled width goes to width.
Duv::Area* Sprite(const char* name, float h, float scale, float& width)
{
    Vesk::Texture* texture = Load(name);
    const Duv::Vec2f size = Duv::ImageDesignSize(texture);
    width = size.y > 0 ? size.x * h / size.y : h;
    auto* area = new Duv::Area(Duv::kBackgroundNone);
    area->SetTexture(texture);
    area->SetKind(Duv::kBackgroundImage);
    area->SetName(name);
    area->SetByCenter(true);
    area->SetSize(width, h);
    area->SetScale(scale, scale);
    return area;
}

Vesk::String DigitName(const char* prefix, int digit, const char* suffix)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s%d%s.png", prefix, digit, suffix);
    return Vesk::String(buffer);
}

}  // namespace

Vesk::Texture* LoadTexture(const char* name) { return Load(name); }

Size ImageSize(const char* name)
{
    const Duv::Vec2f s = Duv::ImageDesignSize(Load(name));
    return {s.x, s.y};
}

Duv::Area* MakeImage(const char* layer, const char* imageName, float w, float h, bool centred)
{
    Vesk::Texture* texture = Load(imageName);
    auto* area = new Duv::Area(Duv::kBackgroundNone);
    area->SetTexture(texture);
    area->SetKind(Duv::kBackgroundImage);
    area->SetName(layer);
    if (w <= 0 && h <= 0) {
        const Duv::Vec2f s = Duv::ImageDesignSize(texture);
        w = s.x, h = s.y;
    }
    area->SetSize(w, h);
    area->SetByCenter(centred);
    return area;
}

Duv::Area* MakeImageByHeight(const char* layer, const char* imageName, float h, bool centred)
{
    const Size s = ImageSize(imageName);
    const float w = s.h > 0 ? h * s.w / s.h : h;
    return MakeImage(layer, imageName, w, h, centred);
}

Duv::Area* MakePanel(const char* layer, float w, float h, bool centred)
{
    auto* area = new Duv::Area(Duv::kBackgroundNone);
    area->SetName(layer);
    area->SetSize(w, h);
    area->SetByCenter(centred);
    return area;
}

float DigitHeight(const char* prefix)
{
    if (!std::strcmp(prefix, "Cards/img/cost_")) return 63;
    if (!std::strcmp(prefix, "Cards/img/tech_cost_") || !std::strcmp(prefix, "Cards/img/cards_cost_bonus/tech_cost_"))
        return 59;
    if (!std::strcmp(prefix, "Cards/img/red_")) return 93;
    return 127;
}

void MakeNumberImage(int value, Duv::Component* parent, float x, float y, const char* prefix, float scale,
                     bool costForBig, bool showPlus)
{
    if (!parent) return;
    const char* suffix = value < 0 ? "_minus" : "";
    const int n = std::abs(value);
    const float h = DigitHeight(prefix);
    if (costForBig && !*suffix && !std::strcmp(prefix, "Cards/img/big_")) prefix = "Cards/img/cost_";
    float w1 = 0, x1 = x;
    Duv::Area* first = nullptr;
    if (n < 10) {
        first = Sprite(DigitName(prefix, n, suffix).CStr(), h, scale, w1);
        x1 = x;
        parent->AddChildAt(first, x1, y);
    } else {
        // The leading part may exceed 9 (1234 draws "12" as its hundreds).
        const bool three = n >= 100;
        const int lead = three ? n / 100 : n / 10;
        first = Sprite(DigitName(prefix, lead, suffix).CStr(), h, scale, w1);
        x1 = three ? x - w1 * scale * 3 / 2 : x - w1 * scale / 2;
        parent->AddChildAt(first, x1, y);
        float prevX = x1, prevHalf = w1 * first->GetScaleX() / 2;
        const int rest[2] = {three ? (n / 10) % 10 : n % 10, n % 10};
        for (int k = 0; k < (three ? 2 : 1); ++k) {
            float w = 0;
            Duv::Area* digit = Sprite(DigitName(prefix, rest[k], suffix).CStr(), h, scale, w);
            const float d = rest[k] == 0 ? 3.0f : 2.5f;
            const float at = prevX + prevHalf + w * scale / d;
            parent->AddChildAt(digit, at, y);
            prevX = at, prevHalf = w * digit->GetScaleX() / 2;
        }
    }
    if (value < 0) {
        float unused = 0;
        Duv::Area* minus = Sprite("Cards/img/minus.png", 1, 1, unused);
        minus->SetScale(1, 1);
        minus->SetSize(w1 * scale / 2, w1 * scale / 6);
        parent->AddChildAt(minus, x1 - minus->GetWidth(), y);
    } else if (showPlus && value > 0) {
        float unused = 0;
        Duv::Area* plus = Sprite("Cards/img/plus.png", 1, 1, unused);
        const float s = h * first->GetScaleY() * 4 / 7;
        plus->SetSize(s, s);
        parent->AddChildAt(plus, x1 - s, y);
    }
}

Duv::Area* MakeIconRow(int count, int kind, bool detail, bool showNumber, float scale, float rotation, float spacing)
{
    const char* image = nullptr;
    const char* digits = "Cards/img/big_";
    float digitScale = 0.8f;
    bool minus = false;
    switch (kind) {
    case kMilitaryAction:
        image = detail ? "GameScene/action_ball_military.png" : "Cards/img/token_red.png";
        digits = "Cards/img/red_";
        digitScale = 1.09f;
        break;
    case kCivilAction: image = detail ? "GameScene/action_ball_civil.png" : "Cards/img/token_white.png"; break;
    case kBlueToken: image = "GameScene/TokenBlue.png"; break;
    case kYellowToken: image = detail ? "GameScene/token_yellow_detail.png" : "Cards/img/token_yellow.png"; break;
    case kHappyFace:
        image = count > 0 ? "GameScene/smile.png" : "GameScene/smile_discontent.png";
        count = std::abs(count);
        spacing = 0.48f;
        break;
    case 7: image = "GameScene/smile_discontent.png"; break;
    case 8: image = "GameScene/smile_bad.png"; break;
    case 11: image = "GameScene/token_yellow_detail.png"; break;
    default: image = "GameScene/smile.png"; break;
    }
    if (count < 0) {
        minus = true;
        count = -count;
    }
    const float size = 105 * scale;
    const float step = spacing * 105;
    auto* area = new Duv::Area(Duv::kBackgroundNone);
    area->SetName("icons");
    area->SetSize((float(std::max(count, 1) - 1) * step + 105) * scale, size);
    for (int i = 0; i < count; ++i) {
        Duv::Area* token = MakeImage(image, image, size, size);
        if (rotation != 0) token->SetRotation(rotation);
        if (kind == 11) token->SetColor(241, 115, 10, 255);
        area->AddChildAt(token, float(i) * step * scale, 0);
    }
    if (showNumber)
        MakeNumberImage(count, area, -5 * scale, area->GetHeight() / 2, digits, digitScale * scale, detail, false);
    if (minus) {
        Duv::Area* sign = MakeImage("minus", "Cards/img/minus.png", size / 2, size / 6, true);
        area->AddChildAt(sign, 0, area->GetHeight() / 2);
    }
    return area;
}

Duv::Area* MakeTokenSlotRow(int slots, int filled, float size)
{
    auto* area = new Duv::Area(Duv::kBackgroundNone);
    area->SetName("slots");
    area->SetSize(float(slots) * size, size);
    for (int i = 1; i <= slots; ++i) {
        const char* image = i <= filled ? "GameScene/TokenBlue.png" : "GameScene/TokenBlue_empty.png";
        area->AddChildAt(MakeImage(image, image, size, size), float(i - 1) * size + size / 10, 0);
    }
    area->SetByCenter(true);
    return area;
}

Vesk::String Text(const char* table, const Vesk::String& key)
{
    CardTextSource* source = GetCardTextSource();
    return source ? source->GetString(table, key) : Vesk::String("");
}

Vesk::String TextWithNumber(const char* table, const Vesk::String& key, int n)
{
    CardTextSource* source = GetCardTextSource();
    return source ? source->GetString(table, key, n) : Vesk::String("");
}

Vesk::String TextWithText(const char* table, const Vesk::String& key, const Vesk::String& s)
{
    CardTextSource* source = GetCardTextSource();
    return source ? source->GetString(table, key, CardTextSource::kNoNumber, s) : Vesk::String("");
}

bool HasText(const char* table, const Vesk::String& key)
{
    CardTextSource* source = GetCardTextSource();
    if (!source || !source->HasTable(table)) return false;
    // The tables answer a missing key with a message of their own.
    const Vesk::String text = source->Lookup(table, key);
    return !text.IsEmpty() && std::strncmp(text.CStr(), "There is no string with key: ", 29) != 0;
}

namespace {
LabelMaker& InstalledMaker()
{
    static LabelMaker maker = nullptr;
    return maker;
}
}  // namespace

void SetLabelMaker(LabelMaker maker) { InstalledMaker() = maker; }

Duv::BMLabel* MakeLabel(const char* layer, int style)
{
    Duv::BMLabel* label = InstalledMaker() ? InstalledMaker()(style) : nullptr;
    if (!label) label = new Duv::BMLabel;
    label->SetName(layer);
    return label;
}

bool ImageExists(const char* name)
{
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    if (!resources || !name) return false;
    return Vesk::File::Exists(resources->ResolvePath(name).CStr());
}

void SetImageWatcher(std::function<void(const char*)> watcher) { Watcher() = std::move(watcher); }

}  // namespace faceart
}  // namespace Zov
