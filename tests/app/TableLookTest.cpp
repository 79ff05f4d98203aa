// The table as a person sees it at the run window's size and at 16:9: the
// buildings stand left of the side panel with the players' avatars, and the
// ground under the banks has no edge of its own across the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/render/Texture.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Component.h"
#include "game/app/Game.h"
#include "engine/app/input/Gesture.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/rules/player/Player.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/session/GameSession.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/table/widgets/ZoomArea.h"
#include "tests/app/LookFixture.h"

namespace {

using looktest::LookProgram;
using Vesk::RefPtr;

struct Window {
    int w, h;
    const char* name;
    friend void PrintTo(const Window& window, std::ostream* out) { *out << window.name; }
};

struct Rect {
    float x0, y0, x1, y1;
};

// The design units a component covers.
Rect Covered(Duv::Component* c)
{
    const Duv::Vec2f a = c->LocalToWorld(0, 0), b = c->LocalToWorld(c->GetWidth(), c->GetHeight());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Shown(Duv::Component* c)
{
    for (; c; c = c->GetParent())
        if (!c->IsVisible()) return false;
    return true;
}

class TableLookTest : public ::testing::TestWithParam<Window> {
protected:
    void SetUp() override
    {
        m_program = std::make_unique<LookProgram>(GetParam().w, GetParam().h);
        ASSERT_TRUE(m_program->Start());
        m_program->Frames(30);
        Zov::SessionConfigRef config(new Zov::SessionConfig());
        config->gameType = Zov::kGameTypeSinglePlayer;
        config->seed = 11;
        config->agesToPlay = 1;
        config->AddPlayer("Ann", false, 1, Vesk::String(""), 0, true, false, false, false, false, 0, nullptr);
        for (int seat = 1; seat < 3; ++seat)
            config->AddPlayer(Vesk::String::Format("Computer %d", seat), false, 0, Vesk::String(""), 0, false, false,
                              true, false, false, seat, nullptr);
        config->AssignDefaultColours(0);
        m_session = m_program->Game().StartGame(config.Get());
        for (int frame = 0; frame < 3000; ++frame) {
            m_program->Frame(100);
            Zov::Player* deciding = m_session->GetDecidingPlayer();
            if (frame > 50 && deciding && !deciding->HasAI()) break;
        }
        m_program->Frames(60);
        m_table = static_cast<Zov::GameScene*>(m_program->Game().FindScene(Zov::kGameSceneTypeName));
        ASSERT_TRUE(m_table);
    }
    void TearDown() override
    {
        m_session.Reset();
        m_program.reset();
    }

    std::unique_ptr<LookProgram> m_program;
    RefPtr<Zov::GameSession> m_session;
    Zov::GameScene* m_table = nullptr;
};

// The landscape's buildings and the government's palace (the board's
// objects that show a card) keep left of the avatars' panel.
TEST_P(TableLookTest, TheBuildingsStandLeftOfTheSidePanel)
{
    Zov::PlayersOverview* overview = m_table->GetViewOverview();
    ASSERT_TRUE(overview);
    float panelLeft = 1e9f;  // design units, as every rectangle here
    std::vector<Duv::Component*> open{overview};
    while (!open.empty()) {
        Duv::Component* c = open.back();
        open.pop_back();
        if (!c->IsVisible()) continue;
        if (c->GetName() == "avatar") panelLeft = std::min(panelLeft, Covered(c).x0);
        for (const auto& child : c->GetChildren()) open.push_back(child.Get());
    }
    ASSERT_LT(panelLeft, 1e8f) << "the avatars are shown";

    Zov::Player* local = m_table->GetLocalPlayer();
    Zov::PlayerTableParts* parts = m_table->GetViewParts(local);
    ASSERT_TRUE(parts && parts->GetBoard());
    int buildings = 0;
    std::string faults;
    for (const auto& object : parts->GetBoard()->GetMapObjects()) {
        if (!object->HasRepresentedCard() || !Shown(object.Get()) || !object->GetPicture()) continue;
        Duv::Component* drawing = object->GetPicture()->FindChild("pictogram");
        if (!drawing) drawing = object->GetPicture();
        const Rect r = Covered(drawing);
        ++buildings;
        const std::string name = object->GetCivilDefinition() ? object->GetCivilDefinition()->GetId().CStr() : "?";
        if (r.x1 > panelLeft) faults += " " + name + " reaches " + std::to_string(int(r.x1));
    }
    EXPECT_GE(buildings, 5) << "farm, mine, lab, temple, government and the units";
    EXPECT_EQ("", faults) << "the side panel begins at " << panelLeft;
}

// A click on a picture of the landscape, where the person sees it, looks
// closer as the picture's key does: a building or unit opens the zoom on its
// page, the government its card's detail. The pictures take clicks on their
// lower part only (the upper one lets them through to what stands behind).
TEST_P(TableLookTest, AClickOrTheKeyOnAPictureOfTheLandscapeLooksCloser)
{
    Zov::PlayerTableParts* parts = m_table->GetViewParts(m_table->GetLocalPlayer());
    ASSERT_TRUE(parts && parts->GetBoard());
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    ASSERT_TRUE(hotkeys);
    struct Case {
        const char* name;
        bool (*is)(const Zov::CardDefinition&);
        int page;  // -1: the card's detail opens
    } const cases[] = {
        {"the farm", [](const Zov::CardDefinition& d) { return d.IsFarm(); }, Zov::kZoomBuildings},
        {"the mine", [](const Zov::CardDefinition& d) { return d.IsProductionTech() && !d.IsFarm(); },
         Zov::kZoomBuildings},
        {"the temple or lab",
         [](const Zov::CardDefinition& d) {
             return d.IsBuildableTech() && !d.IsProductionTech() && !d.IsMilitaryUnitTech();
         },
         Zov::kZoomBuildings},
        {"the warriors", [](const Zov::CardDefinition& d) { return d.IsMilitaryUnitTech(); }, Zov::kZoomUnits},
        {"the government", [](const Zov::CardDefinition& d) { return d.IsGovernment(); }, -1},
    };
    const auto looksCloser = [&](const Case& c, Zov::MapObject& object) {
        if (c.page >= 0) {
            ASSERT_TRUE(m_table->IsZoomOpen());
            EXPECT_EQ(c.page, m_table->GetViewZoom()->GetPage());
            EXPECT_EQ(nullptr, m_table->GetDetailCard());
        } else {
            EXPECT_FALSE(m_table->IsZoomOpen());
            ASSERT_TRUE(m_table->GetDetailCard());
            EXPECT_EQ(m_table->GetViewFace(m_table->GetDetailCard()), object.GetRepresentedCard());
        }
    };
    const auto closeAll = [&] {
        m_table->CloseZoomArea();
        m_table->ShowCardDetail(nullptr);
        m_program->Frames(10);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zov::MapObject* object = nullptr;
        for (const auto& o : parts->GetBoard()->GetMapObjects())
            if (!object && o->GetCivilDefinition() && c.is(*o->GetCivilDefinition()) && o->HasRepresentedCard() &&
                Shown(o.Get()) && o->GetPicture())
                object = o.Get();
        ASSERT_TRUE(object) << "the picture stands on the board";
        ASSERT_FALSE(m_table->IsZoomOpen());
        ASSERT_EQ(nullptr, m_table->GetDetailCard());
        Duv::Component* drawing = object->GetPicture()->FindChild("pictogram");
        // The pointer resting there reaches the picture itself, for its tooltip.
        Duv::Component* shown = drawing ? drawing : object->GetPicture();
        const Duv::Vec2f at = shown->LocalToWorld(shown->GetWidth() * 0.5f, shown->GetHeight() * 0.8f);
        EXPECT_EQ(object->GetPicture(), Duv::RoutedTargetAt(at.x, at.y, Vesk::kMouseoverGestureEvent));
        ASSERT_TRUE(m_program->ClickAt(shown, 0.5f, 0.8f));
        m_program->Frames(10);
        looksCloser(c, *object);
        closeAll();
        // The key of the picture's kind, as the shortcut in its tooltip.
        Duv::HotkeyBinding* binding = hotkeys->FindBinding(object->GetShowFilterKey());
        ASSERT_TRUE(binding);
        EXPECT_TRUE(hotkeys->TriggerHotkey(*binding));
        m_program->Frames(10);
        looksCloser(c, *object);
        closeAll();
    }
    // With the zoom open on the units, the buildings' key turns it to the buildings; again, it closes.
    {
        Duv::HotkeyBinding* units = hotkeys->FindBinding(Vesk::String("show_units"));
        Duv::HotkeyBinding* buildings = hotkeys->FindBinding(Vesk::String("show_buildings"));
        ASSERT_TRUE(units && buildings);
        EXPECT_TRUE(hotkeys->TriggerHotkey(*units));
        m_program->Frames(10);
        ASSERT_TRUE(m_table->IsZoomOpen());
        EXPECT_TRUE(hotkeys->TriggerHotkey(*buildings));
        m_program->Frames(10);
        EXPECT_TRUE(m_table->IsZoomOpen());
        EXPECT_EQ(Zov::kZoomBuildings, m_table->GetViewZoom()->GetPage());
        EXPECT_TRUE(hotkeys->TriggerHotkey(*buildings));
        m_program->Frames(10);
        EXPECT_FALSE(m_table->IsZoomOpen());
    }
}

// Along the lower table, the colour changes little from column to column:
// the ground laid over the landscape shows no edge (a lighter strip once
// ran down the left side where the landscape showed beside it).
TEST_P(TableLookTest, TheGroundShowsNoEdgeAcrossTheLowerTable)
{
    m_program->Draw();
    std::unique_ptr<civtest::FramePainter> painter = m_program->Painter();
    const int w = GetParam().w, h = GetParam().h;
    for (float y : {0.88f * float(h), 0.95f * float(h)}) {
        float previous = -1, worst = 0;
        int worstX = 0;
        for (int x = 1; x < w / 3; ++x) {
            const civtest::Colour c = painter->ColourAt(float(x) + 0.5f, y);
            const float light = 255 * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
            if (previous >= 0 && std::fabs(light - previous) > worst) worst = std::fabs(light - previous), worstX = x;
            previous = light;
        }
        EXPECT_LT(worst, 6) << "a step of " << worst << " at x " << worstX << ", y " << y;
    }
}

// The detail's full faces in the game's fonts: every card's text fits the
// panel under its picture at a size that reads in the detail at 1024 x 768
// (the detail shows a face at about 1.2 pixels a unit).
TEST_P(TableLookTest, EveryFullFacesTextFitsItsPanelAtALegibleSize)
{
    if (GetParam().w != 1024) GTEST_SKIP() << "the faces are the same at every window size";
    constexpr int kSmallestLegible = 10;  // 12 pixels
    std::string faults;
    int checked = 0;
    for (const auto& definition : Zov::GetCardDatabase()->GetCivilCards()) {
        RefPtr<Zov::CivilCard> card(new Zov::CivilCard(definition.Get()));
        card->ShowLarge();
        auto* text = static_cast<Duv::BMLabel*>(card->GetLayer("effect_text"));
        if (!text || text->GetText().IsEmpty()) continue;
        ++checked;
        const Duv::Vec2f used = text->GetTextSize();
        const std::string id = definition->GetId().CStr();
        if (used.x > text->GetWidth() + 1 || used.y > text->GetHeight() + 1)
            faults += " " + id + " overflows";
        if (text->GetFontSize() < kSmallestLegible) faults += " " + id + " at " + std::to_string(text->GetFontSize());
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ("", faults);
}

// The card row shows small faces at about a fifth of their size: every
// card's name stays inside its face, and a long word is broken with a
// hyphen rather than shrunk out of reading.
TEST_P(TableLookTest, EveryRowCardsNameFitsItsFaceAtALegibleSize)
{
    if (GetParam().w != 1024) GTEST_SKIP() << "the faces are the same at every window size";
    // 9 pixels in the row at 1024 x 768: names of three lines (three words,
    // or a word broken) reach the face's picture below at this size.
    constexpr int kSmallestLegible = 39;
    std::string faults;
    for (const auto& definition : Zov::GetCardDatabase()->GetCivilCards()) {
        RefPtr<Zov::CivilCard> card(new Zov::CivilCard(definition.Get()));
        auto* title = static_cast<Duv::BMLabel*>(card->GetLayer("title"));
        if (!title || title->GetText().IsEmpty()) continue;
        const Duv::Vec2f used = title->GetTextSize();
        const std::string id = definition->GetId().CStr();
        if (used.x > title->GetWidth() + 1 || used.y > title->GetHeight() + 1) faults += " " + id + " overflows";
        if (title->GetFontSize() < kSmallestLegible)
            faults += " " + id + " at " + std::to_string(title->GetFontSize()) + " (" + title->GetText().CStr() + ")";
    }
    EXPECT_EQ("", faults);
}

// The board's landscape pictures hold only the cuts of their files that
// the window shows, less what the opaque layers in front hide: the table
// looks as with the whole pictures, at the first zoom, all along a zoom's
// change to the widest one and after it.
TEST_P(TableLookTest, TheLandscapeLooksTheSameWithOnlyTheCutsTheWindowShows)
{
    Zov::PlayerTableParts* parts = m_table->GetViewParts(m_table->GetLocalPlayer());
    ASSERT_TRUE(parts && parts->GetBoard());
    Zov::PlayerArea& board = *parts->GetBoard();
    std::vector<Duv::Area*> pictures{parts->GetLandscape()};
    for (const auto& part : board.GetParts()) pictures.push_back(static_cast<Duv::Area*>(part.Get()));
    // The share of the pictures' file pixels held, each picture holding them
    // (a cut's texture is the size of its part of the file).
    const auto kept = [&] {
        int64_t held = 0, whole = 0;
        for (Duv::Area* picture : pictures) {
            Vesk::Texture* texture = picture->GetTexture();
            EXPECT_TRUE(texture && texture->GetNative() && !texture->PixelsGivenBack()) << picture->GetName().CStr();
            Vesk::RefPtr<Vesk::Texture> file(new Vesk::Texture(texture->GetFilePath().CStr()));
            EXPECT_TRUE(file->RequestSize(true));
            held += int64_t(texture->GetWidth()) * texture->GetHeight();
            whole += int64_t(file->GetWidth()) * file->GetHeight();
        }
        return double(held) / double(whole);
    };
    // The window drawn as it is, then with each picture whole in its place.
    const int w = GetParam().w, h = GetParam().h;
    const auto look = [&] {
        m_program->Draw();
        std::unique_ptr<civtest::FramePainter> painter = m_program->Painter();
        std::vector<civtest::Colour> colours;
        for (int y = 2; y < h; y += 6)
            for (int x = 2; x < w; x += 6) colours.push_back(painter->ColourAt(float(x) + 0.5f, float(y) + 0.5f));
        return colours;
    };
    const auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<civtest::Colour> cut = look();
        std::vector<Vesk::RefPtr<Vesk::Texture>> held;
        std::vector<std::vector<float>> parts;
        for (Duv::Area* picture : pictures) {
            held.emplace_back(picture->GetTexture());
            const float* part = picture->GetImagePart();
            parts.emplace_back(picture->HasImagePart() ? std::vector<float>(part, part + 4) : std::vector<float>());
            Vesk::RefPtr<Vesk::Texture> whole(new Vesk::Texture(picture->GetTexture()->GetFilePath().CStr()));
            // Decoded at the scale the window shows it, as the cut is.
            whole->SetShownScale(picture->GetTexture()->GetDecodedScale());
            ASSERT_TRUE(whole->EnsureLoaded(true, picture->GetTexture()->GetPremultiply()));
            picture->SetTexture(whole.Get());
            picture->ClearImagePart();
        }
        const std::vector<civtest::Colour> full = look();
        for (size_t i = 0; i < pictures.size(); ++i) {
            pictures[i]->SetTexture(held[i].Get());
            if (!parts[i].empty()) pictures[i]->SetImagePart(parts[i][0], parts[i][1], parts[i][2], parts[i][3]);
        }
        // Only where a cut's edge falls inside a texel does the sampling differ.
        int differing = 0;
        float worst = 0;
        for (size_t i = 0; i < cut.size(); ++i) {
            const float d = std::max({std::fabs(cut[i].r - full[i].r), std::fabs(cut[i].g - full[i].g),
                                      std::fabs(cut[i].b - full[i].b)});
            worst = std::max(worst, d);
            differing += d > 8.0f / 255;
        }
        // A missing piece of a layer shows what lies behind it (sky through
        // the ground): many points far off.
        EXPECT_LE(differing * 1000, 3 * int(cut.size())) << "of " << cut.size() << " points, worst " << worst * 255;
        EXPECT_LT(worst, 48.0f / 255);
    };
    const double first = kept();
    EXPECT_LT(first, 0.65) << "at the first zoom";
    compare("first zoom");
    // The widest zoom, as late in the game: compared while it changes.
    board.ApplyLandscapeZoom(0, 1650, true);
    for (int step = 0; step < 6; ++step) {
        m_program->Frames(5, 100);
        compare(("zooming, step " + std::to_string(step)).c_str());
    }
    m_program->Frames(40, 100);
    compare("widest zoom");
    const double widest = kept();
    EXPECT_GT(widest, first) << "more shows at the widest zoom";
    EXPECT_LT(widest, 0.85);
    // Back to the first zoom, at rest: no cut holds much more than it needs.
    board.ApplyLandscapeZoom(210, 1200, false);
    m_program->Frames(10, 100);
    EXPECT_LT(kept(), first * 1.5);
    compare("first zoom again");
}

INSTANTIATE_TEST_SUITE_P(Windows, TableLookTest,
                         ::testing::Values(Window{1024, 768, "window"}, Window{1366, 768, "wide"}),
                         [](const ::testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

}  // namespace
