// The landscape of a player's board: built from the layered picture of the
// player's colour, the place of every landscape object, the zoom and shift
// of the bands as the civilization grows, and the night and war skies.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/app/BaseGame.h"
#include "engine/app/image/ImageLoader.h"
#include "engine/app/render/Texture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/NameTables.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/widgets/Points.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "game/table/views/faces/MyCard.h"

namespace Zov {

namespace {

constexpr float kObjectScale[4] = {1.14f, 1.0f, 0.88f, 0.73f};
constexpr float kRowOffset[4] = {-1.5f, -1.0f, -0.5f, 0.5f};
constexpr float kCardSlotScale[4] = {1, 1, 1, 1};
constexpr float kRightNormal[4] = {1200, 1400, 1500, 1650};
constexpr float kRightWide[4] = {1200, 1400, 1650, 1800};
constexpr float kLeftNormal[4] = {210, 80, 0, 0};
constexpr float kLeftWide[4] = {150, 150, 100, 100};
constexpr float kLabOffset[4] = {10, 0, 0, 0};
constexpr float kTempleOffset[4] = {10, 0, 0, 0};
// The government's palace on the ground picture: small enough, and low and
// right enough, to leave the temples' row clear at every zoom.
constexpr float kGovernmentX = 1330, kGovernmentY = 380, kGovernmentScale = 1.6f;

float ScreenWidth() { return GetFaceEnvironment().GetDesignWidth(); }
float ScreenHeight() { return GetFaceEnvironment().GetDesignHeight(); }
float HeightRatio() { return GetFaceEnvironment().GetScreenHeightFactor(); }

// The first civil card of that building kind and age in the card data.
const CardDefinition* TechnologyOf(int kind, int age)
{
    CardDatabase* db = GetCardDatabase();
    if (!db) return nullptr;
    for (const auto& card : db->GetCivilCards())
        if (card->GetCategory() <= 2 && card->GetBuildingKind() == kind && card->GetAge() == age) return card;
    return nullptr;
}

}  // namespace

bool PlayerArea::IsWideLayout() const { return HeightRatio() < 0.89f; }

Duv::Component* PlayerArea::GetLandscapePart(int index) const
{
    return FindPart(std::to_string(index).c_str());
}

float PlayerArea::PartStartY(int index) const { return index >= 0 && index < 6 ? m_partY[index] : 0; }

int PlayerArea::ReleaseLandscapePictures()
{
    int released = 0;
    // A cut on its way is made again when the board is in sight again.
    for (LandscapeCut& cut : m_cuts) cut.next.Reset();
    for (const Vesk::RefPtr<Duv::Component>& part : GetParts())
        if (auto* area = dynamic_cast<Duv::Area*>(part.Get()))
            if (Vesk::Texture* texture = area->GetTexture()) released += texture->ReleasePixels();
    if (m_bottom)
        if (Vesk::Texture* texture = m_bottom->GetTexture()) released += texture->ReleasePixels();
    return released;
}

void PlayerArea::SizeLandscapePictures()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    const Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    const float window = screen ? screen->DesignToDevice(1, 0, true).x : 0.0f;
    if (!(window > 0.0f)) return;
    PrepareLandscapeCuts();
    // A picture is stretched over its area (one with fewer pixels than its
    // area's design size is shown that much larger; one not read yet is
    // taken as the area's size). A cut is drawn at its file's scale.
    int released = 0;
    for (LandscapeCut& cut : m_cuts) {
        const float scale = window * (cut.area == m_bottom ? m_bottom->GetScaleX() : GetScaleX());
        const float stretch = cut.fileWidth > 0 ? cut.area->GetWidth() / float(cut.fileWidth) : 1.0f;
        cut.shownScale = scale * stretch;
        if (Vesk::Texture* texture = cut.area->GetTexture()) released += texture->SetShownScale(cut.shownScale) ? 1 : 0;
        if (cut.next) cut.next->SetShownScale(cut.shownScale);
    }
    if (released > 0) Vesk::Texture::ReturnFreedMemory();
}

void PlayerArea::PrepareLandscapeCuts()
{
    auto add = [this](Duv::Area* area) {
        if (std::any_of(m_cuts.begin(), m_cuts.end(), [area](const LandscapeCut& cut) { return cut.area == area; }))
            return;
        Vesk::Texture* texture = area ? area->GetTexture() : nullptr;
        if (!texture || area->GetKind() != Duv::kBackgroundImage || texture->GetFilePath().IsEmpty()) return;
        Vesk::ImageLoader header;
        if (!header.Open(texture->GetFilePath().CStr(), 1) || header.GetWidth() <= 0 || header.GetHeight() <= 0) return;
        LandscapeCut cut;
        cut.area = area;
        cut.path = texture->GetFilePath();
        cut.fileWidth = header.GetWidth();
        cut.fileHeight = header.GetHeight();
        cut.have[2] = cut.fileWidth;
        cut.have[3] = cut.fileHeight;
        m_cuts.push_back(cut);
    };
    for (const Vesk::RefPtr<Duv::Component>& part : GetParts()) add(dynamic_cast<Duv::Area*>(part.Get()));
    add(m_bottom);
}

namespace {

struct Span {
    float from = 0, to = 0;
    bool Empty() const { return !(to > from); }
};

// The window's design rectangle in the component's own units, now and once
// its changes are done: each corner moves from the one to the other as the
// changes run, so both together hold every rectangle in between.
bool WindowIn(Duv::Component& component, Span& x, Span& y)
{
    // The design screen the board is laid out for.
    const float W = ScreenWidth(), H = ScreenHeight();
    if (!(W > 0) || !(H > 0)) return false;
    x = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    y = x;
    for (bool displayed : {true, false})
        for (float sx : {0.0f, W})
            for (float sy : {0.0f, H}) {
                const Duv::Vec2f p = Duv::ScreenToLocal(component, sx, sy, displayed);
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
                x.from = std::min(x.from, p.x), x.to = std::max(x.to, p.x);
                y.from = std::min(y.from, p.y), y.to = std::max(y.to, p.y);
            }
    return true;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

bool Opaque(const Duv::Component& part)
{
    return part.IsVisible() && part.GetDisplayedColor().a == 255 && part.GetColor().a == 255;
}

}  // namespace

bool PlayerArea::NeededPixels(const LandscapeCut& cut, int32_t needed[4])
{
    Duv::Area& area = *cut.area;
    const float w = area.GetWidth(), h = area.GetHeight();
    if (w <= 0 || h <= 0 || !area.IsVisible()) return false;
    Span x, y;
    if (&area == m_bottom.Get()) {
        // Drawn on its own: whatever of it the window shows.
        if (!WindowIn(area, x, y)) return false;
        x = {std::max(x.from, 0.0f), std::min(x.to, w)};
        y = {std::max(y.from, 0.0f), std::min(y.to, h)};
    } else {
        // The parts are placed in the board's units, one over another in
        // their order; the window's rectangle there holds every place the
        // board takes while its zoom changes. The parts' places change
        // together with the zoom, so their places at a few steps between
        // now and the changes' end tell what the parts in front hide.
        Span wx, wy;
        if (!WindowIn(*this, wx, wy)) return false;
        const std::vector<Vesk::RefPtr<Duv::Component>>& parts = GetParts();
        const auto self = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.Get() == &area; });
        if (self == parts.end()) return false;
        const Duv::ComponentGeometry &shown = area.GetDisplayed(), &logical = area.GetLogical();
        const float left = logical.x, scaleY = logical.scaleY;
        x = {std::max(wx.from, left) - left, std::min(wx.to, left + w * logical.scaleX) - left};
        if (x.Empty()) return false;
        x = {x.from / logical.scaleX, x.to / logical.scaleX};
        y = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
        constexpr int kSteps = 8;
        for (int step = 0; step <= kSteps; ++step) {
            const float t = float(step) / kSteps;
            const float top = Lerp(shown.y, logical.y, t);
            Span seen{std::max(wy.from, top), std::min(wy.to, top + h * scaleY)};
            if (seen.Empty()) continue;
            // What the opaque parts in front hide of it, top down.
            std::vector<Span> hidden;
            for (auto front = self + 1; front != parts.end(); ++front) {
                const Duv::Component& part = **front;
                const float opaque = GetOpaqueFrom(&part);
                if (opaque >= 1.0f || !Opaque(part) || part.GetDrawLayer(0) != area.GetDrawLayer(0)) continue;
                const Duv::ComponentGeometry &a = part.GetDisplayed(), &b = part.GetLogical();
                // It hides only where it covers the whole width in sight.
                if (b.x > left + x.from * logical.scaleX || b.x + part.GetWidth() * b.scaleX < left + x.to * logical.scaleX)
                    continue;
                const float partTop = Lerp(a.y, b.y, t), partHeight = part.GetHeight() * b.scaleY;
                hidden.push_back({partTop + opaque * partHeight, partTop + partHeight});
            }
            std::sort(hidden.begin(), hidden.end(), [](const Span& p, const Span& q) { return p.from < q.from; });
            // The first and last rows of it that nothing in front hides.
            float first = seen.from, last = seen.to;
            for (const Span& s : hidden)
                if (s.from <= first && s.to > first) first = s.to;
            for (auto s = hidden.rbegin(); s != hidden.rend(); ++s)
                if (s->to >= last && s->from < last) last = s->from;
            // Hidden in between without a gap in front: the sorted spans
            // from the top run on past the bottom.
            if (!(last > first)) continue;
            y.from = std::min(y.from, (first - top) / scaleY);
            y.to = std::max(y.to, (last - top) / scaleY);
        }
        if (y.Empty()) return false;
    }
    // In the file's pixels, to the whole pixel.
    const float fx = float(cut.fileWidth) / w, fy = float(cut.fileHeight) / h;
    needed[0] = std::clamp(int32_t(std::floor(x.from * fx)), 0, cut.fileWidth);
    needed[1] = std::clamp(int32_t(std::floor(y.from * fy)), 0, cut.fileHeight);
    needed[2] = std::clamp(int32_t(std::ceil(x.to * fx)), 0, cut.fileWidth);
    needed[3] = std::clamp(int32_t(std::ceil(y.to * fy)), 0, cut.fileHeight);
    return needed[2] > needed[0] && needed[3] > needed[1];
}

void PlayerArea::TakeCut(LandscapeCut& cut, Vesk::Texture* texture, const int32_t rect[4])
{
    std::copy(rect, rect + 4, cut.have);
    cut.area->SetTexture(texture);
    const bool whole = rect[0] == 0 && rect[1] == 0 && rect[2] == cut.fileWidth && rect[3] == cut.fileHeight;
    if (whole) cut.area->ClearImagePart();
    else
        cut.area->SetImagePart(float(rect[0]) / float(cut.fileWidth), float(rect[1]) / float(cut.fileHeight),
                               float(rect[2]) / float(cut.fileWidth), float(rect[3]) / float(cut.fileHeight));
}

void PlayerArea::CutLandscapePictures()
{
    PrepareLandscapeCuts();
    const auto holds = [](const int32_t outer[4], const int32_t inner[4]) {
        return outer[0] <= inner[0] && outer[1] <= inner[1] && outer[2] >= inner[2] && outer[3] >= inner[3];
    };
    const auto pixels = [](const int32_t r[4]) { return int64_t(r[2] - r[0]) * int64_t(r[3] - r[1]); };
    for (LandscapeCut& cut : m_cuts) {
        Vesk::Texture* current = cut.area->GetTexture();
        // A wider cut that is in takes over.
        if (cut.next && cut.next->GetNative() && !cut.next->IsDecoding() && !cut.next->PixelsGivenBack()) {
            TakeCut(cut, cut.next.Get(), cut.want);
            cut.next.Reset();
            current = cut.area->GetTexture();
        }
        int32_t needed[4];
        if (!NeededPixels(cut, needed)) continue;
        const bool shown = current && current->GetNative() && !current->PixelsGivenBack() && !current->IsDecoding();
        // Some room around what is needed, so that small moves keep the cut.
        const int32_t mx = std::max<int32_t>(64, (needed[2] - needed[0]) / 10);
        const int32_t my = std::max<int32_t>(32, (needed[3] - needed[1]) / 10);
        // On a grid of 16 pixels: a picture decoded smaller is scaled in
        // sixteenths, so a cut starting on the grid gets the very pixels of
        // the whole picture decoded at that scale.
        const auto down = [](int32_t v) { return std::max(v, 0) / 16 * 16; };
        const auto up = [](int32_t v, int32_t size) { return std::min((v + 15) / 16 * 16, size); };
        const int32_t want[4] = {down(needed[0] - mx), down(needed[1] - my), up(needed[2] + mx, cut.fileWidth),
                                 up(needed[3] + my, cut.fileHeight)};
        const bool settled = cut.area->GetDisplayed().y == cut.area->GetLogical().y &&
                             GetDisplayed().scaleX == GetLogical().scaleX && GetDisplayed().y == GetLogical().y;
        // Kept while it holds what is needed, unless it holds more: a picture
        // shown is cut anew only when it holds much more and the board is at
        // rest (a smaller zoom, a smaller window), since that decodes it again.
        const int64_t more = shown ? pixels(want) * 3 / 2 : pixels(want) * 21 / 20;
        if (holds(cut.have, needed) && (pixels(cut.have) <= more || (shown && !settled))) {
            cut.next.Reset();
            continue;
        }
        if (cut.next && holds(cut.want, needed)) continue;  // on its way
        Vesk::RefPtr<Vesk::Texture> texture(new Vesk::Texture(cut.path.CStr()));
        texture->SetSourceCrop(want[0], want[1], want[2] - want[0], want[3] - want[1]);
        texture->SetShownScale(cut.shownScale);
        if (!shown) {
            // Nothing drawn yet or given back: the new cut is the picture now.
            cut.next.Reset();
            TakeCut(cut, texture.Get(), want);
            continue;
        }
        std::copy(want, want + 4, cut.want);
        cut.next = texture;
        Vesk::Texture::DecodeInBackgroundScope inBackground;
        cut.next->RequestLoad(current ? current->GetPremultiply() : true);
    }
}

bool PlayerArea::RequestLandscapePictures()
{
    // Only the cuts the window shows are asked for.
    CutLandscapePictures();
    Vesk::Texture::DecodeInBackgroundScope inBackground;
    bool ready = true;
    auto request = [&ready](Duv::Area* area) {
        Vesk::Texture* texture = area && area->IsVisible() ? area->GetTexture() : nullptr;
        if (!texture) return;
        texture->RequestLoad(texture->GetPremultiply());
        // One that cannot be read draws nothing, as when drawn: only decodes are waited for.
        if (texture->IsDecoding()) ready = false;
    };
    for (const Vesk::RefPtr<Duv::Component>& part : GetParts()) request(dynamic_cast<Duv::Area*>(part.Get()));
    request(m_bottom);
    return ready;
}

void PlayerArea::BuildLandscape(Duv::Component* layer, Duv::Area* bottomPicture, Duv::Component* boardArea)
{
    Load(("GameScene/landscapes/" + std::string(Vesk::GetColorName(m_colour).CStr()) + ".psd").c_str());
    auto overlay = [](const char* name, float w, float h) {
        auto* area = new Duv::Area(Duv::kBackgroundNone);
        area->SetName(name);
        area->SetSize(w, h);
        area->SetAlpha(0);
        return area;
    };
    m_nightSky = overlay("night_sky", 2600, 428);
    m_warSky = overlay("war_sky", 2600, 428);
    if (Duv::Component* sky = GetLandscapePart(6)) {
        sky->AddChild(m_nightSky);
        sky->AddChild(m_warSky);
    }
    for (int i = 0; i < 2; ++i)
        if (Duv::Component* part = GetLandscapePart(4 + i)) {
            m_partOverlays[i] = overlay("part_overlay", part->GetWidth(), part->GetHeight());
            part->AddChild(m_partOverlays[i]);
        }
    for (int i = 0; i < 6; ++i)
        if (Duv::Component* part = GetLandscapePart(i)) {
            part->SetExtensionMargins(100, 100, 100, 100);
            m_partY[i] = part->GetY();
        }
    m_urbanKinds = {2, 3};
    m_layer = layer;
    m_banksArea = new Duv::Area(Duv::kBackgroundNone);
    m_banksArea->SetName("_banksUnitsBuildings");
    m_banksArea->SetSize(1800, 800);
    m_banksArea->SetPlayer(GetPlayer());
    AddChildAt(m_banksArea, 0, 0);
    LayoutLooseCards(false);

    for (int age = 3; age >= 0; --age)
        for (int kind = 0; kind <= 10; ++kind) {
            const CardDefinition* d = TechnologyOf(kind, age);
            if (!d) continue;
            MapObject* object = NewObject(GetLandscapePart(age));
            object->SetCivilDefinition(d);
            object->SetDrawLayer(GetDrawLayer(0) + 1);
            object->SetAnimLayer(GetDrawLayer(0) + 1);
            auto& group = kind <= 1 ? m_productionObjects : kind <= 6 ? m_urbanObjects : m_unitObjects;
            group.emplace_back(object);
            // Placed from the start, so that an object emptied again stands where a new one would.
            PlaceMapObject(object);
        }
    m_bottom = bottomPicture;
    if (m_bottom) m_bottom->SetExtensionMargins(0, 250, 0, 0);
    for (int type = 0; type < 4; ++type) {
        MapObject* object = NewObject(m_bottom);
        object->SetObjectKind(3);
        object->SetSpecialType(type);
        m_specialObjects.emplace_back(object);
    }
    m_governmentObject = NewObject(m_bottom);
    m_governmentObject->SetObjectKind(6);
    m_wonderObject = NewObject(GetLandscapePart(4));
    m_wonderObject->SetObjectKind(4);
    m_leaderObject = NewObject(boardArea, false);
    m_leaderObject->SetObjectKind(5);

    m_tacticObject = new TacticMapObject(m_layer);
    m_tacticObject->SetBoard(this);
    m_tacticObject->SetPlayer(GetPlayer());
    m_tacticObject->SetMilitaryType(3);
    m_tacticObject->SetDrawLayer(GetDrawLayer(0) + 1);
    m_tacticObject->SetAnimLayer(GetDrawLayer(0) + 1);
    m_objects.emplace_back(m_tacticObject.Get());
    if (Duv::Component* part = GetLandscapePart(0)) part->AddChild(m_tacticObject);
    const float x0 = GetFaceEnvironment().IsNotchedScreen() ? 130 : 30;
    m_tacticObject->SetPosition(((GetWidth() - 200) / 9.5f) * 0.5f * 1.14f + x0, -12);
    m_tacticObject->SetScale(1.14f, 1.14f);
    m_tacticObject->SetCardSlotScale(kCardSlotScale[m_highestAge]);
    m_tacticObject->PlaceCardSlot();

    m_colonyObject = new MultiMapObject(m_layer);
    m_colonyObject->SetBoard(this);
    m_colonyObject->SetPlayer(GetPlayer());
    m_colonyObject->SetMilitaryType(1);
    m_objects.emplace_back(m_colonyObject.Get());
    if (Duv::Component* part = GetLandscapePart(4)) part->AddChild(m_colonyObject);
    m_colonyObject->SetPosition(380, 440 - PartStartY(4));
    m_colonyObject->SetScale(2.12f, 2.12f);
    m_colonyObject->PlaceCardSlot();
}

int PlayerArea::GetRowIndex(const CardDefinition* d) const
{
    if (!d) return -1;
    if (d->IsMilitaryUnitTech()) return 10 - d->GetBuildingKind();
    if (d->IsFarm()) return 4;
    if (d->IsMine()) return 5;
    if (d->IsUrbanTech()) {
        auto it = std::find(m_urbanKinds.begin(), m_urbanKinds.end(), d->GetBuildingKind());
        return it == m_urbanKinds.end() ? -1 : 6 + int(it - m_urbanKinds.begin());
    }
    return -1;
}

void PlayerArea::PlaceMapObject(MapObject* object)
{
    if (!object) return;
    object->SetByCenter(true);
    const CardDefinition* d = object->GetCivilDefinition();
    FaceEnvironment& environment = GetFaceEnvironment();
    const bool wide = IsWideLayout();
    if (!d) {
        if (object->GetMilitaryType() == 6) {
            for (size_t i = 0; i < m_pactObjects.size(); ++i) m_pactObjects[i]->SetPosition(1240 - 100.0f * float(i), 220);
            object->SetScale(0.4f, 0.4f);
        }
        return;
    }
    switch (d->GetCategory()) {
    case 3: {
        const float scale = wide ? 1.0f : 1.2f;
        object->SetScale(scale, scale);
        object->SetCardSlotScale(0.5f);
        switch (d->GetSpecialTechType()) {
        case 0: {
            const float t = wide ? 1.1f : 1.3f;
            Duv::Area* picture = object->GetPicture();
            const float h = picture ? picture->GetScaleY() * picture->GetHeight() : 0;
            object->SetPosition(700, 330 - h * (t - 1.2f) * 0.5f);
            break;
        }
        case 1: object->SetPosition(830, 360); break;
        case 2: object->SetPosition(1170, 420); break;
        default: object->SetPosition(1000, 390); break;
        }
        return;
    }
    case 6:
        // The palace stands in the ground's right part, left of the side
        // panel with the players' avatars at any zoom of the landscape.
        object->SetPosition(kGovernmentX, kGovernmentY);
        object->SetScale(kGovernmentScale, kGovernmentScale);
        return;
    case 5: return;
    case 4: {
        Duv::Component* part = GetLandscapePart(4);
        const float partH = part ? part->GetHeight() : 0;
        if (d->GetBaseId() == "OCEAN_LINER_SERVICE") {
            object->SetPosition(700, partH - 140 + (m_colour == 3 ? 30 : 0));
            object->SetScale(0.76f, 0.76f);
            return;
        }
        if (d->GetId() == "SUEZ") {
            object->SetPosition(920, partH - 138 + (m_colour == 3 || m_colour == 4 ? 20 : 0));
            object->SetScale(0.76f, 0.76f);
            return;
        }
        float x = 0, y = 468 - PartStartY(4);
        int n = 0;
        const int c = wide ? 6 : 5;
        for (const auto& done : m_completedWonderObjects) {
            if (done.Get() == object) break;
            const CardDefinition* w = done->GetCivilDefinition();
            if (w && (w->GetBaseId() == "OCEAN_LINER_SERVICE" || w->GetId() == "SUEZ")) continue;
            ++n;
            const float v = (1 - 0.2f / float(n + 1)) * 0.95f * 190;
            if (n < c) x += v;
            else if (n == c) y = 520 - PartStartY(4), x -= v / 2;
            else x -= (1 - 0.2f / float(c + 1)) * 0.95f * 190;
        }
        float base = 1100;
        if (environment.IsExtraWideScreen()) {
            x *= 1.1f;
            if (environment.IsNotchedScreen()) base = 1050;
        }
        object->SetPosition(base + x, y);
        const float scale = (1 - 0.2f / float(std::min(n, c) + 1)) * 0.95f;
        object->SetScale(scale, scale);
        return;
    }
    default: break;
    }
    const int age = std::clamp(d->GetAge(), 0, 3);
    const float scale = kObjectScale[age];
    object->SetScale(scale, scale);
    object->SetCardSlotScale(kCardSlotScale[m_highestAge]);
    const float u = ((ScreenWidth() - 200) - 30) / 9.5f * scale;
    const int row = GetRowIndex(d);
    float x = (kRowOffset[age] + float(row)) * u;
    if (row > 8) x += float(row - 8) * (environment.IsExtraWideScreen() ? 60 : 15);
    const float y = age == 3 ? 530 - PartStartY(3) : 0;
    if (d->IsLab()) x += kLabOffset[age];
    if (d->IsTemple()) x += kTempleOffset[age];
    if (environment.IsNotchedScreen()) x += 100;
    object->SetPosition(x, y);
}

void PlayerArea::FitLandscape(bool animate)
{
    const bool wide = IsWideLayout();
    float right = (wide ? kRightWide : kRightNormal)[m_highestAge];
    float left = (wide ? kLeftWide : kLeftNormal)[m_highestAge];
    if (GetFaceEnvironment().IsNotchedScreen()) left = std::max(left, 90.0f);
    for (const auto& object : m_objects) {
        if (!object->HasRepresentedCard()) continue;
        const CardDefinition* d = object->GetCivilDefinition();
        if (d && (d->IsLeader() || d->IsGovernment() || d->IsSpecialTech())) continue;
        // Every building's drawing, a temple's too, ends inside 0.8 of its
        // object's width: the zoom keeps all of it left of the side panel.
        const float w = object->GetScaleX() * object->GetWidth() * 0.8f;
        right = std::max(right, object->GetX() + w / 2);
        left = std::min(left, object->GetX() - w / 2);
    }
    ApplyLandscapeZoom(std::max(left, 0.0f), right, animate);
    // Empty slots move too: a card arriving later flies to the right place.
    for (const auto& object : m_objects) object->PlaceCardSlot();
}

void PlayerArea::ApplyLandscapeZoom(float left, float right, bool animate)
{
    FaceEnvironment& environment = GetFaceEnvironment();
    const float W = ScreenWidth(), H = ScreenHeight(), q = HeightRatio();
    const bool wide = q < 0.89f;
    if (environment.IsNotchedScreen()) left -= 90;
    const float a = wide ? 1700 / std::max(q, 0.75f) : W;
    float z = right > left ? (a - 200) / (right - left) : 1;
    z = std::max(z, wide ? 1.07f : 1.01f);
    if (q * z * 2580 < W) z = W / (q * 2580);
    const float e = z - 1;
    const float y0 = PartStartY(0), y5 = PartStartY(5);
    for (int i = 0; i <= 6; ++i) {
        Duv::Component* part = GetLandscapePart(i);
        if (!part) continue;
        if (animate) {
            part->StopAnimations();
            part->ApplyChanges();
        }
        float y;
        if (i == 6) {
            y = part->GetHeight() * -0.25f * e;
        } else {
            const float base = y0 != y5 ? (PartStartY(i) - y5) / (y0 - y5) : 1;
            y = (std::pow(std::max(base, 0.0f), 1 / (e / 3 + 1)) * (y0 - y5) + y5) / z;
            if (i == 5 && m_colour == 2) y -= 30 * e;
        }
        part->SetPosition(part->GetX(), y);
        if (animate) part->AnimateChanges(3, 2, false);
    }
    if (animate) {
        StopAnimations();
        ApplyChanges();
    }
    SetScale(q * z, q * z);
    SetPosition(-(z * left * q), wide ? (0.6f - z * 0.8f) * 170 + 70 : (1 - z) * 250);
    if (animate) AnimateChanges(3, 2, false);
    if (m_bottom) {
        const float F = wide ? 0.95f : 0.85f;
        float s = (1.25f - F) * e + F;
        if (animate) {
            m_bottom->StopAnimations();
            m_bottom->ApplyChanges();
        }
        float x, y;
        if (!wide) {
            x = W - 560 - s * 1210;
            y = H - 510 - s * 280;
        } else {
            s *= 0.75f;
            x = W - 1350 - e * e * 400 - (environment.IsNotchedScreen() ? 90 : 0);
            y = (std::max(H, 1152.0f) + 3 * H) / 4 - 620 - (e - 0.7f) * (e - 0.7f) * 180 / 0.7f;
        }
        m_bottom->SetScale(s, s);
        if (y + s * m_bottom->GetHeight() < H) y = H - s * m_bottom->GetHeight();
        m_bottom->SetPosition(x, y);
        if (animate) m_bottom->AnimateChanges(3, 2, false);
    }
    SizeLandscapePictures();
}

void PlayerArea::ShowNightSky(bool on)
{
    if (on) m_nightSky->SetTexture(faceart::LoadTexture("GameScene/landscapes/night_sky.png")), m_nightSky->SetKind(1);
    m_night = on;
    m_nightSky->ApplyChanges();
    m_nightSky->SetAlpha(on ? 255 : 0);
    m_nightSky->AnimateChanges(3, 0, false);
    UpdateSkyTint();
}

void PlayerArea::ShowWarSky(bool on)
{
    if (on) m_warSky->SetTexture(faceart::LoadTexture("GameScene/landscapes/war_sky.jpg")), m_warSky->SetKind(1);
    m_war = on;
    m_warSky->ApplyChanges();
    m_warSky->SetAlpha(on ? 255 : 0);
    m_warSky->AnimateChanges(3, 0, false);
    UpdateSkyTint();
}

void PlayerArea::UpdateSkyTint()
{
    Duv::Component* part = GetLandscapePart(5);
    if (!part) return;
    part->ApplyChanges();
    static const Duv::Color4 kWar[4] = {{252, 205, 173, 255}, {254, 204, 158, 255}, {248, 154, 91, 255},
                                        {250, 185, 141, 255}};
    static const Duv::Color4 kNight[4] = {{183, 183, 236, 255}, {150, 176, 199, 255}, {173, 173, 205, 255},
                                          {183, 183, 236, 255}};
    const bool known = m_colour >= 1 && m_colour <= 4;
    if (m_war) {
        if (known) part->SetColor(kWar[m_colour - 1]);
    } else if (m_night) {
        if (known) part->SetColor(kNight[m_colour - 1]);
    } else {
        part->SetColor(255, 255, 255, 255);
    }
    part->AnimateChanges(3, 0, false);
}

}  // namespace Zov
