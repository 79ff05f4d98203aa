/*
 * Builds the surroundings that card faces read through global hooks, so that a view test can
 * create faces from real card data and inspect the result. SetUp points the file drive at the
 * data, loads the cards and string tables from it, and then installs the text source and the
 * environment. A test changes the environment's fields to alter what the faces are told, and reads
 * the outcome back as texture names and child rectangles. The hooks hold pointers into the
 * fixture, so TearDown has to detach them before their targets go.
 */
#pragma once
// The board views' test fixture: the UI fixture with the shipped data drive,
// a resource manager over it (the generated art), the shipped
// card database and the English string tables as the card text source.
#include <map>
#include <string>
#include <vector>

#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/core/Localization.h"
#include "engine/core/StringManager.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardTexts.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/game/rules/cards/CardTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

namespace viewtest {

// Every environment fact in a plain field.
class FakeEnvironment : public Zov::NullFaceEnvironment {
public:
    int players = 4;
    bool digital = false;
    Zov::Player* viewer = nullptr;
    Zov::Player* current = nullptr;
    bool raid = false;
    int dictator = 0;
    int GetPlayerCount() const override { return players; }
    bool UsesDigitalRules() const override { return digital; }
    Zov::Player* GetViewer() const override { return viewer; }
    Zov::Player* GetCurrentPlayer() const override { return current; }
    // Raid loot belongs to the viewer alone: with raid set, any other player still gets false.
    // While viewer is null, a null player matches it.
    bool IsRaidLootChoiceOf(const Zov::Player* p) const override { return raid && p == viewer; }
    int GetDictatorStrength() const override { return dictator; }
    float GetPixelsPerUnitY() const override { return 1; }
    float GetDesignWidth() const override { return 2048; }
    float GetDesignHeight() const override { return 1536; }
};

class ViewTest : public uitest::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        civtest::BeginOwnFileModule();
        s3eFileSetDrivePath("rom://", civtest::DataDir().c_str());
        Vesk::SetResourceManager(&resources);
        // A skip leaves SetUp here but TearDown still runs. db and texts are then still null, and
        // deleting null does nothing.
        if (!civtest::FileExists(civtest::DataDir() + "/Cards/CivilCards.v2") ||
            !civtest::FileExists(civtest::DataDir() + "/Cards/img/Production_top.png"))
            GTEST_SKIP() << "data not built (targets civ_data)";
        db = new Zov::CardDatabase;
        db->AttachSession(&cardSession);
        ASSERT_TRUE(db->LoadCivilCards("rom://Cards/CivilCards").fileRead);
        ASSERT_TRUE(db->LoadMilitaryCards("rom://Cards/MilitaryCards").fileRead);
        for (const char* table : {"civNames", "milNames", "civTexts", "milTexts", "tooltips", "gameStrings"}) {
            Vesk::RefPtr<Vesk::StringManager> strings(new Vesk::StringManager());
            // One file per table and language: the table's base path with "EN.yaml" added.
            const std::string path = std::string("rom://") + Vesk::GetStringTableBasePath(table) + "EN.yaml";
            ASSERT_TRUE(strings->LoadFile(path.c_str())) << path;
            tables[table] = strings;
        }
        // The lambda captures the fixture and looks in tables at each call, so the source must not
        // be used after the fixture is gone. A table that was not loaded above yields null.
        texts = new Zov::StringTableCardTexts([this](const char* table) -> Vesk::StringManager* {
            auto it = tables.find(table);
            return it == tables.end() ? nullptr : it->second.Get();
        });
        m_previousTexts = Zov::GetCardTextSource();
        Zov::SetCardTextSource(texts);
        Zov::SetFaceEnvironment(&environment);
    }
    void TearDown() override
    {
        Zov::SetFaceEnvironment(nullptr);
        Zov::SetCardTextSource(m_previousTexts);
        delete texts;
        texts = nullptr;
        // The component tree is dropped before the card database, since faces may still point at
        // its definitions.
        root.Reset();
        delete db;
        db = nullptr;
        UITest::TearDown();
        resources.ReleaseAll();
        Vesk::SetResourceManager(nullptr);
        civtest::EndOwnFileModule();
    }
    const Zov::CardDefinition* Civil(const char* id) const { return db->FindCivilCard(Vesk::String(id)); }
    const Zov::MilitaryCardDefinition* Military(const char* id) const
    {
        return db->FindMilitaryCard(Vesk::String(id));
    }

    // The name the resource manager files an area's image under ("" for none).
    std::string TextureName(Duv::Component* c) const
    {
        // The cast gives null for a null component as well as for one that is not an Area, so both
        // return "".
        auto* area = dynamic_cast<Duv::Area*>(c);
        if (!area || !area->GetTexture()) return "";
        // Textures are matched by pointer, not by name. If two resources share one texture, the
        // first one met in the groups gives the name.
        for (const auto& [group, entries] : resources.GetGroups())
            for (const auto& [hash, resource] : entries)
                if (auto* texture = dynamic_cast<Vesk::ResTexture*>(resource.Get()))
                    if (texture->GetTexture() == area->GetTexture()) return texture->GetName();
        // A picture of its own: its file.
        if (const char* pending = area->GetTexture()->GetPendingPath()) return pending;
        if (!area->GetTexture()->GetFilePath().IsEmpty()) return area->GetTexture()->GetFilePath().CStr();
        // "?" marks a texture that exists but has neither a resource nor a path, to tell it from
        // "" for no texture.
        return "?";
    }

    Vesk::ResourceManager resources;
    cardtest::FakeCardSession cardSession;
    Zov::CardDatabase* db = nullptr;
    std::map<std::string, Vesk::RefPtr<Vesk::StringManager>> tables;
    Zov::StringTableCardTexts* texts = nullptr;
    FakeEnvironment environment;

private:
    Zov::CardTextSource* m_previousTexts = nullptr;
};

// "name x,y wxh" of each child of a component, in drawing order, in the
// component's own units (scaled sizes as drawn).
inline std::vector<std::string> Layers(Duv::Component& parent)
{
    std::vector<std::string> out;
    for (const auto& c : parent.GetChildren()) {
        const float w = c->GetWidth() * c->GetScaleX(), h = c->GetHeight() * c->GetScaleY();
        float x = c->GetX(), y = c->GetY();
        // A centred component's position is its middle, so half the scaled size is taken off to
        // get the top left corner. A 40x20 child at 100,80 with scale 0.5 is drawn 20x10 and
        // listed at 90,75.
        if (c->IsByCenter()) x -= w / 2, y -= h / 2;
        out.push_back(std::string(c->GetName().CStr()) + " " + uitest::Num(x) + "," + uitest::Num(y) + " " +
                      uitest::Num(w) + "x" + uitest::Num(h));
    }
    return out;
}

}  // namespace viewtest
