/*
 * Lays out a 750 by 75 row of four stock and rate pairs with bonus labels beneath, then refreshes
 * it from a player's image. The constructor builds the labels once through Build; Update
 * afterwards changes their texts, the bonus positions and the stripe. The arrays m_value, m_rate
 * and m_touch share the index order of Group, and the tables in this code have to keep it. Markers
 * stand to the right of the row, and adding or removing one recomputes the hit area.
 * RegisterTargets connects the touch areas and the louvre label to the hotkey manager.
 */
#include "game/table/views/panels/NationRatingsArea.h"

#include <cstdio>

#include <algorithm>
#include <string>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerColors.h"
#include "game/table/views/faces/FaceArt.h"

namespace Zov {

using namespace faceart;

namespace {

// x0 and w give the group's place in the row, and w also sizes icon and divider; wl is the width
// from which the two labels are measured. The widths add up without gaps: 545 + 205 = 750, the
// row's width. Culture has a smaller wl, so its labels match those of resources and science.
struct GroupLook {
    float x0, w, wl;
    const char* icon;
    uint8_t r, g, b;
};

constexpr GroupLook kGroups[4] = {{0, 175, 175, "Cards/img/food.png", 236, 222, 189},
                                  {175, 185, 175, "Cards/img/resource_small.png", 216, 232, 241},
                                  {360, 185, 185, "Cards/img/science.png", 177, 237, 255},
                                  {545, 205, 185, "Cards/img/culture.png", 255, 244, 222}};

Duv::BMLabel* Number(const char* name, float x, float y, float w, float h, int size, int hAlign, uint8_t r, uint8_t g,
                     uint8_t b, const char* text)
{
    auto* label = new Duv::BMLabel;
    label->SetName(name);
    label->SetFont("Fonts/myriadNums.fnt");
    label->SetPosition(x, y);
    label->SetSize(w, h);
    label->SetRawText(text);
    label->SetLineMode(1);
    label->SetShrinkToFit(true);
    label->SetHAlign(hAlign);
    label->SetVAlign(3);
    label->SetFontSize(size);
    label->SetTextColorRGBA(r, g, b, 255);
    return label;
}

// The plus sign is fixed, so this suits positive amounts; values that may be negative go through
// FormatSignedNumber.
std::string Plus(int n)
{
    char text[16];
    std::snprintf(text, sizeof(text), "+%d", n);
    return text;
}

}  // namespace

Vesk::String NationRatingsArea::FormatSignedNumber(int n)
{
    char text[16];
    // A negative number brings its own minus sign. The longest result, such as "-2147483648",
    // takes 12 bytes with its terminator and fits the buffer.
    std::snprintf(text, sizeof(text), n >= 0 ? "+%d" : "%d", n);
    return Vesk::String(text);
}

NationRatingsArea::NationRatingsArea(bool show, bool withBackground) : m_show(show), m_withBackground(withBackground)
{
    SetName("nation_ratings");
    Build();
    Duv::MultiArea::SetVisible(show);
}

// m_show is fixed at construction and acts as a master switch: an area built with show false stays
// hidden even when asked to appear.
void NationRatingsArea::SetVisible(bool visible) { Duv::MultiArea::SetVisible(visible && m_show); }

void NationRatingsArea::Build()
{
    const float H = 75;
    SetSize(750, H);
    if (m_withBackground) {
        m_background = MakeImage("background", "GameScene/nation_ratings_bg.png", 846, 97);
        AddChildAt(m_background, -47, -21);
        // The margins are kept in a member because ReachMarkers starts from them whenever the
        // markers change. Without a background they stay 0.
        m_margins = {23.5f, 10.5f, 150, 60};
        SetExtensionMargins(m_margins[0], m_margins[1], m_margins[2], m_margins[3]);
    }
    m_row = MakePanel("row", 750, H);
    m_row->SetKind(Duv::kBackgroundImage);
    // The row stays hidden until SetStripe has given it a texture.
    m_row->SetVisible(false);
    m_row->SetExtensionMargins(0, 0, 0, 60);
    for (int i = 0; i < 4; ++i) {
        const GroupLook& g = kGroups[i];
        if (i < 3) m_row->AddChildAt(MakeImage("divider", "common/divider.png", 5, 0.7f * H, true), g.x0 + g.w, 0.5f * H);
        m_row->AddChildAt(MakeImageByHeight("icon", g.icon, 0, true), g.x0 + 0.48f * g.w, 0.55f * H);
        // The icon was created without a useful size, so it is fetched back as the last child and
        // resized.
        Duv::Component* icon = m_row->GetChildren().back();
        const Size s = ImageSize(g.icon);
        // The width is 0.24 of the group and the height follows the image's proportions: for a
        // group of 175, an image of 100 by 50 becomes 42 by 21. An image of unknown width becomes
        // a square instead of dividing by zero.
        icon->SetSize(0.24f * g.w, s.w > 0 ? 0.24f * g.w * s.h / s.w : 0.24f * g.w);
        m_value[i] = Number("value", g.x0, 0, 0.43f * g.wl, H, int(0.715f * H), 3, g.r, g.g, g.b, "0");
        // The rate starts lower than the value but ends at the same bottom edge: 0.17 H + 0.83 H =
        // H.
        m_rate[i] = Number("rate", g.x0 + 0.6f * g.wl, 0.17f * H, 0.4f * g.wl, 0.83f * H, int(0.55f * H), 1, g.r, g.g,
                           g.b, "0");
        m_row->AddChild(m_value[i]);
        m_row->AddChild(m_rate[i]);
    }
    // The widening goes to the right. Culture's labels end at 545 + 185 = 730, so 20 more reach
    // the row's end at 750; resources reach 370, 10 into the science group.
    const std::pair<int, float> touches[] = {{kCulture, 20}, {kScience, 0}, {kFood, 0}, {kResources, 10}};
    for (const auto& [group, widening] : touches) {
        m_touch[group] = new Duv::Area(255, 255, 255, 0);
        m_touch[group]->SetName("touch");
        FitTouchArea(m_touch[group], m_value[group], m_rate[group], widening);
        m_row->AddChild(m_touch[group]);
    }
    Duv::BMLabel* R = m_value[kResources];
    Duv::BMLabel* S = m_value[kScience];
    Duv::BMLabel* C = m_value[kCulture];
    m_unitResources = Number("unit_resources", R->GetX() + 0.25f * R->GetWidth(), 0.75f * H + R->GetY(), R->GetWidth(),
                             H, int(0.6f * H), 3, 208, 64, 0, "");
    m_urbanResources = Number("urban_resources", R->GetX() + 0.25f * R->GetWidth(), 0.75f * H + R->GetY(),
                              R->GetWidth(), H, 45, 3, 128, 128, 128, "");
    m_unitScience = Number("unit_science", S->GetX() + 0.25f * S->GetWidth(), 0.75f * H + S->GetY(), S->GetWidth(), H,
                           45, 3, 208, 64, 0, "");
    m_cultureHint = Number("culture_hint", C->GetX() + 1.25f * C->GetWidth(), 0.75f * H + S->GetY(), C->GetWidth(), H,
                           int(0.5f * H), 3, 255, 208, 128, "");
    // The height is derived from the width in the ratio 45 to 38, so the painting keeps its shape
    // if the label width changes.
    m_louvre = Number("louvre", R->GetX() + 0.25f * R->GetWidth(), 0.75f * H + R->GetY(), R->GetWidth(),
                      R->GetWidth() * 45 / 38, 37, 2, 255, 255, 255, "");
    m_louvre->SetTexture(LoadTexture("GameScene/blue_token_louvre_painting.png"));
    m_louvre->SetKind(Duv::kBackgroundImage);
    for (Duv::BMLabel* l : {m_unitResources.Get(), m_urbanResources.Get(), m_unitScience.Get(), m_cultureHint.Get(),
                            m_louvre.Get()})
        m_row->AddChild(l);
    AddChild(m_row);
}

// Covers both labels with one box. A component placed by its centre has its position in the
// middle, so half its scaled size is taken off to find its edge. For culture the box runs from 545
// to 730, and the widening makes it 205 wide.
void NationRatingsArea::FitTouchArea(Duv::Area* area, Duv::BMLabel* a, Duv::BMLabel* b, float widening)
{
    auto left = [](Duv::Component* c) { return c->GetX() - (c->IsByCenter() ? c->GetWidth() * c->GetScaleX() / 2 : 0); };
    auto top = [](Duv::Component* c) { return c->GetY() - (c->IsByCenter() ? c->GetHeight() * c->GetScaleY() / 2 : 0); };
    auto right = [&](Duv::Component* c) { return left(c) + c->GetWidth() * c->GetScaleX(); };
    auto bottom = [&](Duv::Component* c) { return top(c) + c->GetHeight() * c->GetScaleY(); };
    const float x = std::min(left(a), left(b)), y = std::min(top(a), top(b));
    area->SetPosition(x, y);
    area->SetSize(std::max(right(a), right(b)) - x + widening, std::max(bottom(a), bottom(b)) - y);
}

void NationRatingsArea::SetStripe(int colourIndex)
{
    // A colour outside 1 to 4 falls back to stripe 2, so the file name stays within the four
    // stripes.
    if (colourIndex < 1 || colourIndex > 4) colourIndex = 2;
    m_row->SetTexture(LoadTexture(("GameScene/stripe_" + std::to_string(colourIndex) + ".png").c_str()));
    m_row->SetVisible(true);
}

void NationRatingsArea::Update(const PlayerImage& b, int colourIndex, int louvreGain)
{
    SetStripe(colourIndex);
    const int stock[4] = {b.food, b.resources, b.science, b.culture};
    // Food is shown net of consumption: a rate of 4 with consumption 1 reads "+3", a rate of 1
    // with consumption 3 reads "-2".
    const int rate[4] = {b.foodRate - b.GetFoodConsumption(), b.resourceRate, b.scienceRate, b.cultureRate};
    for (int i = 0; i < 4; ++i) {
        m_value[i]->SetRawText(std::to_string(stock[i]).c_str());
        m_rate[i]->SetRawText(FormatSignedNumber(rate[i]).CStr());
    }
    // A bonus of 0 gets an empty text, which is enough to hide a plain label. The louvre label has
    // a picture too, so it is switched by visibility.
    m_unitResources->SetRawText(b.extraUnitResources ? Plus(b.extraUnitResources).c_str() : "");
    m_urbanResources->SetRawText(b.extraUrbanResources ? Plus(b.extraUrbanResources).c_str() : "");
    m_louvre->SetVisible(louvreGain > 0);
    m_louvre->SetRawText(Plus(louvreGain).c_str());
    Duv::BMLabel* R = m_value[kResources];
    // c is the middle of the resources label and d half its width, both cut to whole units. At x
    // 175 and width 79.55 they are 214 and 39, so a pair of bonuses stands at 175 and 253, while a
    // lone one stands at 214. The y positions from Build are kept.
    const float c = float(int(R->GetX() + R->GetWidth() / 2)), d = float(int(R->GetWidth() / 2));
    if (b.extraUrbanResources && b.extraUnitResources) {
        m_unitResources->SetPosition(c + d, m_unitResources->GetY());
        m_urbanResources->SetPosition(c - d, m_urbanResources->GetY());
    } else if (!b.extraUrbanResources && b.extraUnitResources && louvreGain) {
        m_unitResources->SetPosition(c + d, m_unitResources->GetY());
        m_louvre->SetPosition(c - d, m_louvre->GetY());
    } else {
        for (Duv::BMLabel* l : {m_unitResources.Get(), m_urbanResources.Get(), m_louvre.Get()})
            l->SetPosition(c, l->GetY());
    }
    m_unitScience->SetRawText(b.extraMilitaryScience ? Plus(b.extraMilitaryScience).c_str() : "");
    // A leader's culture bonus that is not yet certain ("+3?").
    m_cultureHint->SetRawText(b.GetLeaderCultureHint().CStr());
}

void NationRatingsArea::PlaceBelowCardRow(float rowScaleX, float rowBottom, float uiScale)
{
    SetPosition(rowScaleX * 720, rowBottom + 7 * uiScale);
}

void NationRatingsArea::PlaceAtTop(float uiScale) { SetPosition(GetX(), 96 * uiScale); }

void NationRatingsArea::AddMarker(Duv::Component* marker)
{
    if (!marker) return;
    m_markers.emplace_back(marker);
    // The marker is already in the list, so the count includes it: the first stands at 750 + 72 =
    // 822, the second at 894.
    AddChildAt(marker, GetWidth() + 72 * float(m_markers.size()), 40);
    ReachMarkers();
}

void NationRatingsArea::RemoveMarker(Duv::Component* marker)
{
    m_markers.erase(std::remove_if(m_markers.begin(), m_markers.end(),
                                   [&](const Vesk::RefPtr<Duv::Component>& m) { return m.Get() == marker; }),
                    m_markers.end());
    if (marker) marker->RemoveFromParent();
    // The remaining markers close the gap and keep their y. The hit area is measured afterwards
    // because it depends on these positions.
    for (size_t i = 0; i < m_markers.size(); ++i)
        m_markers[i]->SetPosition(GetWidth() + 72 * float(i + 1), m_markers[i]->GetY());
    ReachMarkers();
}

void NationRatingsArea::ReachMarkers()
{
    // A tap reaches a marker only through the panel: its hit area reaches
    // past the last one (a second marker would stand half outside it).
    float right = m_margins[2];
    for (const auto& marker : m_markers) {
        const float half = marker->IsByCenter() ? marker->GetWidth() * marker->GetScaleX() / 2 : 0;
        // A marker at 894 that is 60 wide needs 894 - 750 + 60 = 204, or 174 if placed by its
        // centre. Starting from the stored margin lets the area shrink again when markers go.
        right = std::max(right, marker->GetX() - GetWidth() + marker->GetWidth() * marker->GetScaleX() - half);
    }
    SetExtensionMargins(m_margins[0], m_margins[1], right, m_margins[3]);
}

void NationRatingsArea::RegisterTargets(Vesk::BaseScene* scene, Player* shown, bool local)
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    for (auto& touch : m_touch) {
        touch->SetMouseoverIgnored(false);
        if (hotkeys) hotkeys->AddHotkeyComponent(touch, scene);
    }
    CardDatabase* cards = GetCardDatabase();
    const CardDefinition* louvre = cards ? cards->FindCivilCard(Vesk::String(CardIds::LOUVRE)) : nullptr;
    if (!louvre) return;
    // Taps are enabled before the hotkey test, so the label takes them even without a hotkey
    // manager.
    m_louvre->SetTapIgnored(false);
    if (!hotkeys) return;
    hotkeys->AddHotkeyComponent(m_louvre, scene);
    Vesk::TextArgs args;
    args.s[0] = louvre->GetColoredName();
    Vesk::String text;
    // The plain text serves the local seat and also a missing player, whose name could not be
    // filled in.
    if (local || !shown) {
        text = TextWithArgs(kTooltips, Vesk::String("tooltip_louvre_reminder"), args);
    } else {
        args.p[0] = Vesk::TextPlayer(static_cast<Vesk::Player*>(shown));
        text = DarkenPlayerColors(TextWithArgs(kTooltips, Vesk::String("tooltip_louvre_reminder_other"), args));
    }
    hotkeys->AddFocusTarget(text, m_louvre, scene, 1000);
}

}  // namespace Zov
