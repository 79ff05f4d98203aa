// The deck overview asks only for names the shipped data has: walked by
// pointer over every tab with the locations shown, the events and the large
// strip, every image it loads exists and every text key it asks for is in
// the built string tables it reads.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/app/resources/ResourceManager.h"
#include "engine/core/Config.h"
#include "engine/core/MissingNames.h"
#include "engine/core/StringManager.h"
#include "framework/ui/cards/CardDeck.h"
#include "game/table/cardlist/CardListScene.h"
#include "game/table/cardlist/CardShowScene.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

class CardListNamesTest : public scenetest::GameSceneTest {
protected:
    void TearDown() override
    {
        Vesk::MissingNames::SetRecording(false);
        Vesk::MissingNames::Take();
        GameSceneTest::TearDown();
        Vesk::SetResourceManager(nullptr);
    }
    // The keys of a built table ("game_strings", "tooltips").
    static std::set<std::string> Keys(const char* table)
    {
        const std::string path = civtest::DataDir() + "/Localization_strings/" + table + "_EN.yaml";
        std::set<std::string> keys;
        if (!civtest::FileExists(path)) return keys;
        const std::string text = civtest::ReadFile(path);
        Vesk::RefPtr<Vesk::Config> tree = Vesk::ParseYaml(Vesk::String(text.c_str()));
        const Vesk::ConfigMapping* mapping = tree ? tree->AsMapping() : nullptr;
        if (!mapping) return keys;
        for (const auto& entry : mapping->Entries()) keys.insert(entry.first.CStr());
        return keys;
    }
    Vesk::ResourceManager resources;
};

TEST_F(CardListNamesTest, EveryTabTheEventsAndTheLargeStripAskOnlyForShippedNames)
{
    if (!civtest::FileExists(civtest::DataDir() + "/GameScene/pie/r_1-2.png") ||
        !civtest::FileExists(civtest::DataDir() + "/Localization_strings/game_strings_EN.yaml"))
        GTEST_SKIP() << "data not built (targets civ_data)";
    host.boardViews = true;
    StartGame(3, 11);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frames(10, 33);
    // Images from here on are loaded as the program loads them, and missing ones noted.
    Vesk::SetResourceManager(&resources);
    Vesk::MissingNames::Take();
    Vesk::MissingNames::SetRecording(true);

    ClickOn(scene->GetDeckInSlot(Zov::GameScene::CivilSlot));
    auto* cards = dynamic_cast<Zov::CardListScene*>(session->GetCardListScene());
    ASSERT_TRUE(cards && cards->IsOverlayShown());
    ClickOn(cards->GetEyeButton());
    ASSERT_TRUE(cards->AreLocationsShown());
    const int opened = cards->GetSelectedTab();
    for (int tab = 3; tab <= 10; ++tab) {
        if (tab == opened) continue;
        ClickOn(cards->GetTab(tab));
        EXPECT_EQ(tab, cards->GetSelectedTab());
    }
    ASSERT_FALSE(cards->GetShownCivilFaces().empty());
    ClickOn(cards->GetShownCivilFaces().front().Get());
    ASSERT_TRUE(cards->GetShowScene() && cards->GetShowScene()->IsOverlayShown());
    ClickOn(cards->GetShowScene()->GetCloseButton());
    ClickOn(cards->GetTab(Zov::CardListScene::GetTabForDeck(1, false)));
    ASSERT_FALSE(cards->GetShownMilitaryFaces().empty());
    ClickOn(cards->GetShownMilitaryFaces().front().Get());
    ClickOn(cards->GetShowScene()->GetCloseButton());
    ClickOn(cards->GetTab(Zov::CardListScene::kEventsTab));
    ASSERT_FALSE(cards->GetShownMilitaryFaces().empty());
    ClickOn(cards->GetShownMilitaryFaces().back().Get());
    ASSERT_TRUE(cards->GetShowScene()->IsOverlayShown());
    ClickOn(cards->GetShowScene()->GetCloseButton());
    ClickOn(cards->GetCloseButton());
    EXPECT_FALSE(cards->IsOverlayShown());
    Frame(0);

    // The fixture loads no string tables, mounts no data drive and reads no
    // hotkeys file: every name asked for is noted, and each must be in the
    // built tables, the data folder and the shipped hotkeys.
    std::set<std::string> shipped = Keys("game_strings");
    const std::set<std::string> tooltips = Keys("tooltips");
    shipped.insert(tooltips.begin(), tooltips.end());
    ASSERT_FALSE(shipped.empty());
    const std::string hotkeys = civtest::ReadFile(civtest::DataDir() + "/hotkeys.yaml");
    std::string missing;
    int keys = 0, images = 0;
    const std::vector<std::string> noted_names = Vesk::MissingNames::Take();
    for (const char* own : {"string: tooltip_show_icons", "string: event_decks", "image: Cards/images/ageMilA_small.png",
                            "image: CardList/ZOV_overview_slot_numbers_selected.png", "hotkey: show_icons"})
        EXPECT_NE(noted_names.end(), std::find(noted_names.begin(), noted_names.end(), own)) << own << " was asked for";
    for (const std::string& noted : noted_names) {
        const size_t colon = noted.find(": ");
        const std::string kind = noted.substr(0, colon), name = noted.substr(colon + 2);
        bool found = true;
        if (kind == "string") found = shipped.count(name) > 0, ++keys;
        else if (kind == "image") found = civtest::FileExists(civtest::DataDir() + "/" + name), ++images;
        else if (kind == "hotkey") found = hotkeys.find("name: " + name + ",") != std::string::npos;
        if (!found) missing += "\n  " + noted;
    }
    EXPECT_GT(keys, 5) << "the walk asked for the list's texts";
    EXPECT_GT(images, 5) << "and for its images";
    EXPECT_TRUE(missing.empty()) << "not in the shipped data:" << missing;
}

}  // namespace
