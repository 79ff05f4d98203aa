#include "game/screens/lobby/LobbyLook.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Encodings.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

namespace {

Vesk::String TableText(const char* table, const char* key)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable(table) : nullptr;
    return strings ? strings->GetString(key) : Vesk::String(key);
}

}  // namespace

Vesk::String LobbyText(const char* key) { return TableText("lobbyStrings", key); }
Vesk::String GameText(const char* key) { return TableText("gameStrings", key); }

void SizeSeatName(Avatar& avatar, float parentScale)
{
    constexpr float kSeatNameSize = 25;
    const float scale = avatar.GetScaleY() * parentScale;
    if (scale <= 0 || !avatar.GetNameLabel()) return;
    avatar.GetNameLabel()->SetFontSize(
        std::max(Avatar::kSmallNameFontSize, int32_t(std::ceil(kSeatNameSize / scale))));
}

void SetPicture(Duv::Area& area, const char* image, int32_t kind, float low, float high)
{
    Duv::BackgroundDesc picture;
    picture.kind = kind;
    picture.color = area.GetAreaColor();
    picture.image = image;
    picture.u0 = picture.v0 = low;
    picture.u1 = picture.v1 = high;
    area.SetBackground(picture);
}

void StyleFrameButton(Duv::UITextButton& button, const Duv::Color4& textColour)
{
    button.SetKind(Duv::kBackgroundThreePatch);
    button.SetSplits(1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3);
    button.SetNormalImage("common/frames/normal_but.png");
    button.SetPressedImage("common/frames/normal_but_pressed.png");
    button.SetDisabledImage("common/frames/normal_but_dis.png");
    button.SetTextColorRGBA(textColour.r, textColour.g, textColour.b, textColour.a);
    button.SetPadding(20, 30, 30, 30);
}

ShownName CutToFit(const Vesk::String& name, const std::function<bool(const Vesk::String& shown, bool cut)>& fits)
{
    if (fits(name, false)) return {name, false};
    auto cut = [&](int count) {
        // No space or comma just before the ellipsis.
        std::string start = Vesk::Utf8Substring(name, 0, count).CStr();
        while (!start.empty() && (start.back() == ' ' || start.back() == ',')) start.pop_back();
        return Vesk::String((start + "...").c_str());
    };
    // By halving: every start shorter than one that fits fits too.
    int low = 0, high = Vesk::Utf8Length(name) - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (fits(cut(middle), true)) low = middle;
        else high = middle - 1;
    }
    return {cut(low), true};
}

void PlayButtonSound()
{
    if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
}

void ReportUsage(const char* code, const std::vector<std::pair<Vesk::String, Vesk::String>>& params)
{
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage(code, params);
}

float LeftEdge(const Duv::Component& c)
{
    const float w = c.GetWidth() * c.GetScaleX();
    return c.IsByCenter() ? c.GetX() - w / 2 : c.GetX();
}

float RightEdge(const Duv::Component& c) { return LeftEdge(c) + c.GetWidth() * c.GetScaleX(); }

float TopEdge(const Duv::Component& c)
{
    const float h = c.GetHeight() * c.GetScaleY();
    return c.IsByCenter() ? c.GetY() - h / 2 : c.GetY();
}

float BottomEdge(const Duv::Component& c) { return TopEdge(c) + c.GetHeight() * c.GetScaleY(); }

}  // namespace Zov
