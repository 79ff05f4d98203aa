// The landscape of a player's board: built from the layered picture of the
// player's colour, the place of every landscape object, the zoom and shift
// of the bands as the civilization grows, and the night and war skies.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/app/BaseGame.h"
#include "engine/app/render/Texture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/NameTables.h"
#include "framework/ui/core/Area.h"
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
    // A picture is stretched over its area (one with fewer pixels than its
    // area's design size is shown that much larger; one not read yet is
    // taken as the area's size).
    int released = 0;
    const auto size = [&released](Duv::Area* area, float scale) {
        Vesk::Texture* texture = area ? area->GetTexture() : nullptr;
        if (!texture) return;
        const float stretch = texture->GetWidth() > 0 ? area->GetWidth() / float(texture->GetWidth()) : 1.0f;
        released += texture->SetShownScale(scale * stretch) ? 1 : 0;
    };
    for (const Vesk::RefPtr<Duv::Component>& part : GetParts()) size(dynamic_cast<Duv::Area*>(part.Get()), window * GetScaleX());
    if (m_bottom) size(m_bottom, window * m_bottom->GetScaleX());
    if (released > 0) Vesk::Texture::ReturnFreedMemory();
}

bool PlayerArea::RequestLandscapePictures()
{
    Vesk::Texture::DecodeInBackgroundScope inBackground;
    bool ready = true;
    auto request = [&ready](Vesk::Texture* texture) {
        if (!texture) return;
        texture->RequestLoad(texture->GetPremultiply());
        // One that cannot be read draws nothing, as when drawn: only decodes are waited for.
        if (texture->IsDecoding()) ready = false;
    };
    for (const Vesk::RefPtr<Duv::Component>& part : GetParts())
        if (auto* area = dynamic_cast<Duv::Area*>(part.Get())) request(area->GetTexture());
    if (m_bottom) request(m_bottom->GetTexture());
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
