/*
 * Builds the panel that announces an achievement, entirely in the constructor: a framed picture on
 * the left, and a background on the right with the name, a separator, the points and the
 * description. The free functions make the pictures, labels and localised texts, and can be used
 * outside the pop-up as well. The layout follows the picture size, which depends on the screen.
 */
#include "game/achievements/AchievementPopup.h"

#include <algorithm>

#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/game/Game.h"

namespace Zov {

namespace {

constexpr float kPopupWidth = 1170;
Vesk::RefPtr<Duv::StringManager> AchievementStrings()
{
    Duv::Game* game = Duv::Game::Get();
    // An empty reference when there is no game; the callers then show the raw key instead of a
    // translation.
    return game ? game->GetStringTable("achievementsStrings") : Vesk::RefPtr<Duv::StringManager>();
}

Vesk::RefPtr<Duv::Area> Picture(const Vesk::String& path, float x, float y, float w, float h)
{
    return AchievementPicture(path, Duv::kBackgroundImage, x, y, w, h);
}

}  // namespace

Vesk::RefPtr<Duv::Area> AchievementPicture(const Vesk::String& path, int32_t kind, float x, float y, float w, float h)
{
    Vesk::RefPtr<Duv::Area> area(new Duv::Area(path.CStr(), kind));
    if (kind == Duv::kBackgroundThreePatch) area->SetSplits(0.4f, 0.42f, 0.0f, 1.0f);
    area->SetPosition(x, y);
    area->SetSize(w, h);
    return area;
}

Vesk::RefPtr<Duv::BMLabel> AchievementText(const Vesk::String& text, float x, float y, float w, float h, int32_t size,
                                           const char* font)
{
    Vesk::RefPtr<Duv::BMLabel> label(new Duv::BMLabel(font, x, y, w, h, text.CStr(), false));
    label->SetFontSize(size);
    // The codes match the words in UITextAreaSetter: 2 is "center" across and 3 is "middle" down.
    label->SetHAlign(2);
    label->SetVAlign(3);
    label->SetShrinkToFit(true);
    label->SetTextColorRGBA(255, 255, 255, 255);
    return label;
}

float AchievementPictureSize()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    // The screen can only enlarge the picture; 200 is the minimum and also the size without a
    // screen.
    return screen ? std::max(200.0f, screen->InchesToDesign(200.0f, 0.4f)) : 200.0f;
}

Vesk::String AchievementTitle(const Duv::Achievement& achievement)
{
    Vesk::RefPtr<Duv::StringManager> strings = AchievementStrings();
    return strings ? strings->GetString(achievement.name) : achievement.name;
}

Vesk::String AchievementDescription(const Duv::Achievement& achievement)
{
    Vesk::RefPtr<Duv::StringManager> strings = AchievementStrings();
    const Vesk::String& key = achievement.GetDescription();
    // The objective count is passed along with the key as an argument for the text.
    return strings ? strings->GetString(key, int(achievement.objectivesCount)) : key;
}

AchievementPopup::AchievementPopup(Duv::Achievement* achievement) : m_achievement(achievement)
{
    // Its pictures belong to the pop-ups, not to the scene under them.
    Vesk::ResourceGroupScope group("popup");
    SetName("achievementPopup");
    const float P = AchievementPictureSize();
    // The frame is 33 larger than the picture, and k scales the points badge with it. For a
    // picture of 200, F is 233 and k about 0.39.
    const float F = P + 33;
    const float k = F / 595;
    Duv::Game* game = Duv::Game::Get();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    const float margin = screen ? screen->InchesToDesign(0.0f, 0.04f) : 10.0f;
    const float screenWidth = screen && screen->GetDesignWidth() > 0 ? float(screen->GetDesignWidth()) : 2048.0f;
    SetSize(kPopupWidth, F + margin);
    SetByCenter(true);
    // The position is that of the centre, so half the height plus 5 puts the top edge at y 5.
    // SetSize must come first because GetHeight is read here.
    SetPosition(screenWidth * 0.5f, GetHeight() * 0.5f + 5);
    // With no achievement the pop-up keeps its size and place but has no children.
    if (!achievement) return;

    Vesk::RefPtr<Duv::Area> background =
        AchievementPicture("achievements/achiev_bg.png", Duv::kBackgroundThreePatch, F + 5, 0, kPopupWidth - F, F);
    AddChild(background.Get());
    // The frame starts at 30, 0 and the picture at 44, 14, which leaves a border of 14 at the left
    // and top and 19 at the right and bottom.
    AddChild(Picture("achievements/img_frame.png", 30, 0, F, F).Get());
    AddChild(Picture(Vesk::String("achievements/images/") + achievement->GetPicture(), 44, 14, P, P).Get());

    // From here on positions are relative to the background, whose children these are.
    const float bw = background->GetWidth(), bh = background->GetHeight();
    m_name = AchievementText(AchievementTitle(*achievement), 25, 30, bw - 140, 70, 40);
    m_name->SetName("achievementName");
    background->AddChild(m_name.Get());
    const float nameBottom = m_name->GetY() + m_name->GetHeight();
    // The separator is 120 high and starts 60 above the bottom of the name, so its middle lies on
    // that edge. With the name at y 30 and 70 high, the edge is at 100 and the separator runs from
    // 40 to 160.
    background->AddChild(Picture("achievements/separator.png", 0, nameBottom - 60, bw - 40, 120).Get());

    Vesk::RefPtr<Duv::Area> points(new Duv::Area("achievements/points_bg.png", Duv::kBackgroundImage));
    // Places the badge flush with the right edge and centred vertically, 159 being half of 318. At
    // k 0.39 it is about 108 x 125. The font size of 48 is not scaled by k; the label shrinks its
    // text to fit instead.
    points->SetPosition(bw - 275 * k, bh * 0.5f - 159 * k);
    points->SetSize(275 * k, 318 * k);
    Vesk::RefPtr<Duv::BMLabel> value =
        AchievementText(Vesk::String::Format("%d", int(achievement->points)), 50 * k, 50 * k, 185 * k, 178 * k, 48);
    points->AddChild(value.Get());
    background->AddChild(points.Get());

    // Larger than the name's 25 of old, which left it 6 px high in a 1024 x 768
    // window at the default scale; it shrinks where it does not fit.
    m_description = AchievementText(AchievementDescription(*achievement), 45, nameBottom + 10, bw - 170, 70, 40);
    m_description->SetName("achievementDescription");
    m_description->SetLineMode(1);
    // Replaces the white set by AchievementText, so it has to come after that call.
    m_description->SetTextColorRGBA(253, 225, 170, 255);
    background->AddChild(m_description.Get());
}

AchievementPopup::~AchievementPopup() = default;

}  // namespace Zov
