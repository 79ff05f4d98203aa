// Card faces drawn from the shipped cards, strings and generated art: the
// layers of each kind of face in both layouts, costs as the owner and as
// another viewer see them, tokens and the radio mark, notes and the
// location pie, the tactic displays, the registry's keys, texts and images
// for every card, and the large picture loaded only for faces drawn big.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/ui/core/Area.h"
#include "game/table/scene/TableButtons.h"
#include "framework/ui/core/Label.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/rules/cards/CardInstance.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/CardRegistry.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/faces/TacticDisplays.h"
#include "tests/game/YamlCards.h"
#include "tests/support/BackgroundPictures.h"
#include "tests/game/table/views/FaceTestSupport.h"

namespace {

using namespace viewtest;
using Strings = std::vector<std::string>;
using Vesk::RefPtr;
using Zov::CivilCard;
using Zov::MilitaryCard;

// The tests build faces directly from definitions, mostly with Face and MilFace, and read layers,
// positions and texture names from the component tree. Pixels are not compared here. Tests that
// depend on drawing add the face to the scene and run Frame and Draw.
class CardFaces : public ViewTest {
protected:
    // A civil face starts in the small layout, so only the large one needs a call.
    RefPtr<CivilCard> Face(const char* id, bool large)
    {
        RefPtr<CivilCard> card(new CivilCard(Civil(id)));
        if (large) card->ShowLarge();
        return card;
    }
    // A military face starts in the large layout, the reverse of a civil one, so here the small
    // one needs the call.
    RefPtr<MilitaryCard> MilFace(const char* id, bool large)
    {
        RefPtr<MilitaryCard> card(new MilitaryCard(Military(id)));
        if (!large) card->ShowSmall();
        return card;
    }
    std::string TextureOf(Duv::Component* c) const { return TextureName(c); }
    // Makes definitions from text for cards the shipped files lack. The tests keep bare pointers
    // to them, so this lives as long as the test.
    gametest::YamlCards yaml;
};

// Positions in card units: "layer x,y wxh" of the front part, drawing order.
TEST_F(CardFaces, EachKindOfFaceStacksItsLayersWhereTheLayoutPutsThem)
{
    struct Case {
        const char* id;
        bool military, large;
        Strings layers;
    };
    // The lower frame ends at the card's lower edge, which gives the heights: 255.6 + 53.95, about
    // 309.6, for the small civil layout and 343.6 + 53.95, about 397.6, for the large one. Numbers
    // are rounded to four digits, as the comparison is by text.
    const Case cases[] = {
        {"AGRICULTURE", false, false,
         {"picture 0,41.5 269.8x244.9", "top_simple 0,0 269.8x85.49", "bottom 0,255.6 269.8x53.95",
          "age 121.2,16.6 27.39x27.39", "title 8.3,66.4 253.1x140", "main_value 93.38,226.6 83x83"}},
        {"AGRICULTURE", false, true,
         {"picture 0,41.5 269.8x332", "top 0,0 269.8x85.49", "bottom 0,343.6 269.8x53.95",
          "age 121.2,16.6 27.39x27.39", "type_icon 216.2,18.67 26.56x26.56",
          "title 8.3,66.4 253.1x83", "main_value 93.38,314.6 83x83", "building_cost 8.3,255.2 87.15x54.78",
          "effect_text 99.6,242.7 161.9x67.87"}},
        {"DRAMA", false, false,
         {"picture 0,41.5 269.8x244.9", "top_simple 0,0 269.8x85.49", "bottom 0,255.6 269.8x53.95",
          "age 121.2,16.6 27.39x27.39", "tech_cost 3.32,3.32 66.4x66.4", "title 8.3,66.4 253.1x140",
          "culture 14.52,251.9 56.44x49.38", "happiness 113.1,257.7 43.58x43.58"}},
        {"LIBRARY_OF_ALEXANDRIA", false, true,
         {"picture 0,41.5 269.8x332", "top 0,0 269.8x85.49", "bottom 0,343.6 269.8x53.95",
          "age 121.2,16.6 27.39x27.39", "title 8.3,66.4 253.1x83", "science 198.8,339.9 56.44x49.38",
          "culture 14.52,339.9 56.44x49.38", "wonder_cost 31.12,304.2 207.5x37.35", "blur 0,240.7 269.8x61.49",
          "effect_text 8.3,242.7 253.2x57.49"}},
        {"BRENKOTH", false, true,
         {"picture 0,41.5 269.8x332", "top 0,0 269.8x85.49", "bottom 0,343.6 269.8x53.95",
          "portrait 135.7,0 134x190.1", "age 121.2,16.6 27.39x27.39", "title 8.3,66.4 135.7x83",
          "effect_text 8.3,242.7 253.2x98.92"}},
        {"DESPOTISM", false, true,
         {"picture 0,41.5 269.8x332", "top 0,0 269.8x85.49", "bottom 0,343.6 269.8x53.95",
          "age 121.2,16.6 27.39x27.39", "title 8.3,66.4 253.1x83", "gov_civil_actions 46.06,237.4 119.4x43.58",
          "gov_military_actions 46.06,286.8 68.85x43.58", "house 223.3,353.6 33.2x27.39",
          "effect_text 8.3,182.9 253.2x50.44"}},
        {"DEVELOPMENT_OF_SETTLEMENT", true, true,
         {"picture 0,5 269.8x169.7", "top 0,0 269.8x44.82", "bottom 0,119.5 269.8x278",
          "title 18.68,166.8 232.4x49.8", "age 123.9,10.58 22x22", "text 22.83,226.6 224.1x136.9"}},
        {"DEFENCE_COLONISATION_1", true, false,
         {"defence 78.85,57.55 112x91.3", "colonisation 78.85,160.7 112x91.3", "age 123.9,10.58 22x22"}},
        {"FIGHTING_BAND", true, false,
         {"picture 0,5 269.8x169.7", "top 0,0 269.8x44.82", "bottom 0,156 269.8x153.6", "age 123.9,10.58 22x22",
          "strength2 163.5,243.9 46.48x48.47", "strength 102.3,233.9 65.07x68.39", "army 35.28,180.9 199.2x62.25"}},
        {"RAID_1", true, true,
         {"picture 0,5 269.8x169.7", "top 0,0 269.8x44.82", "bottom 0,119.5 269.8x278",
          "title 18.68,166.8 232.4x49.8", "age 123.9,10.58 22x22", "cost 41.5,6.225 50.49x31.95",
          "text 22.83,226.6 224.1x136.9"}},
        {"ACCEPTANCE_OF_SUPREMACY", true, true,
         {"picture 0,5 269.8x169.7", "top 0,0 269.8x44.82", "bottom 0,119.5 269.8x278",
          "title 43.58,166.8 182.6x49.8", "age 123.9,10.58 22x22", "text 22.83,226.6 224.1x136.9"}},
    };
    for (const Case& c : cases) {
        RefPtr<Zov::MyCard> card;
        // The temporary RefPtr lives to the end of the statement, so card has taken its own
        // reference before the temporary lets go.
        if (c.military) card = MilFace(c.id, c.large).Get();
        else card = Face(c.id, c.large).Get();
        // Compares whole lists, so a missing layer, an extra one or a changed drawing order fails
        // just as a moved one does.
        EXPECT_EQ(c.layers, Layers(*card->GetFrontPart())) << c.id << (c.large ? " large" : " small");
    }
}

// The detail shows the full face: a card's text lies in the light panel
// under its picture's medallion, clear of the values and costs drawn there,
// in a box large enough to read (its size in the game's fonts is checked by
// tests/app/TableLookTest.cpp); checked for every card of the game.
TEST_F(CardFaces, EveryFullFacesTextLiesInThePanelUnderItsPicture)
{
    struct Box {
        float x0, y0, x1, y1;
    };
    // Gives the box a part covers in its parent's units, with its scale applied. For a part placed
    // by its centre half the size is taken off: a width of 83 at x 100 covers 58.5 to 141.5.
    auto boxOf = [](Duv::Component* c) {
        const float w = c->GetWidth() * c->GetScaleX(), h = c->GetHeight() * c->GetScaleY();
        const float x = c->IsByCenter() ? c->GetX() - w / 2 : c->GetX(), y = c->IsByCenter() ? c->GetY() - h / 2 : c->GetY();
        return Box{x, y, x + w, y + h};
    };
    // Parts the text may lie on, and the text itself, which would otherwise be reported as
    // covering itself.
    const std::set<std::string> behind = {"picture", "top", "bottom", "blur", "effect_text"};
    // Faults are collected instead of failing at the first, so one run names every card that
    // breaks a rule.
    Strings faults;
    int checked = 0;
    for (const auto& definition : db->GetCivilCards()) {
        const std::string id = definition->GetId().CStr();
        RefPtr<CivilCard> card = Face(id.c_str(), true);
        // GetLayer gives null for a layer the card does not have, and the cast keeps it null.
        // Cards with no text are passed over and do not count as checked.
        auto* text = static_cast<Duv::BMLabel*>(card->GetLayer("effect_text"));
        if (!text || text->GetText().IsEmpty()) continue;
        ++checked;
        const Box t = boxOf(text);
        // The text must end above the lower frame, at 397.6 - 53.95, about 343.6. Half a unit is
        // allowed for rounding on both limits.
        const float bandTop = card->GetHeight() - card->GetLayer("bottom")->GetHeight();
        if (t.y0 < card->GetTextPanelTop() - 0.5f || t.y1 > bandTop + 0.5f)
            faults.push_back(id + ": text " + uitest::Num(t.y0) + ".." + uitest::Num(t.y1) + " outside the panel");
        // The smallest readable box is 90 by 50. Despotism's, 50.44 high, only just passes, so a
        // small change to its layout can fail here.
        if (t.x1 - t.x0 < 90 || t.y1 - t.y0 < 50)
            faults.push_back(id + ": text box " + uitest::Num(t.x1 - t.x0) + "x" + uitest::Num(t.y1 - t.y0));
        for (const auto& part : card->GetFrontPart()->GetChildren()) {
            if (!part->IsVisible() || behind.count(part->GetName().CStr())) continue;
            const Box o = boxOf(part.Get());
            // Boxes overlap only if they do so on both axes and by more than half a unit. A part
            // that ends at x 95.45 beside a text starting at 99.6 is clear of it, whatever their
            // heights.
            if (o.x0 < t.x1 - 0.5f && t.x0 < o.x1 - 0.5f && o.y0 < t.y1 - 0.5f && t.y0 < o.y1 - 0.5f)
                faults.push_back(id + ": text over " + part->GetName().CStr());
        }
    }
    // An empty list of faults proves nothing if no card had a text, so the number checked is
    // tested too.
    EXPECT_GT(checked, 100) << "the cards with texts";
    EXPECT_EQ(Strings{}, faults);
}

TEST_F(CardFaces, FramesAndBacksFollowTheCardsKindAgeAndLayout)
{
    RefPtr<MilitaryCard> event = MilFace("DEVELOPMENT_OF_SETTLEMENT", true);
    EXPECT_EQ("Cards/img/military/Event_top.png", TextureOf(event->GetLayer("top")));
    RefPtr<MilitaryCard> later = MilFace("INHABITED_TERRITORY_1", true);
    EXPECT_EQ("Cards/img/military/Event_I_II_top.png", TextureOf(later->GetLayer("top"))) << "territory of age I";
    RefPtr<MilitaryCard> raid = MilFace("RAID_1", true);
    EXPECT_EQ("Cards/img/military/Aggression_top.png", TextureOf(raid->GetLayer("top")));
    // A bonus card has no picture or title of its own. One whole image is its front, and the
    // layout decides which.
    RefPtr<MilitaryCard> bonus = MilFace("DEFENCE_COLONISATION_1", true);
    EXPECT_EQ(nullptr, bonus->GetLayer("picture"));
    EXPECT_EQ(nullptr, bonus->GetLayer("title"));
    EXPECT_EQ("Cards/img/military/Defence_back.png", bonus->GetFrontImageName());
    bonus->ShowSmall();
    EXPECT_EQ("Cards/img/military/Defence_bottom_small.png", bonus->GetFrontImageName());
    // A layer that the current layout does not use is taken off the front but kept by the card.
    // GetLayer still finds it, so whether it shows has to be asked of its parent; the two tops of
    // the civil card below work the same way.
    EXPECT_EQ(nullptr, bonus->GetLayer("text")->GetParent()) << "the small face shows no rules text";
    RefPtr<MilitaryCard> special = MilFace("VORDANIKS_CONQUEST", true);
    EXPECT_EQ(246, special->GetLayer("top")->GetColor().r) << "a leader's special card is tinted";

    RefPtr<CivilCard> drama = Face("DRAMA", false);
    EXPECT_EQ("Cards/images/age1_small.png", TextureOf(drama->GetBackPart()));
    EXPECT_EQ("Cards/img/Urban_top_simple.png", TextureOf(drama->GetLayer("top_simple")));
    drama->ShowLarge();
    EXPECT_EQ("Cards/images/age1.png", TextureOf(drama->GetBackPart()));
    EXPECT_EQ(drama->GetFrontPart(), drama->GetLayer("top")->GetParent());
    EXPECT_EQ(nullptr, drama->GetLayer("top_simple")->GetParent());

    RefPtr<CivilCard> hollywood = Face("HOLLYWOOD", true);
    auto* title = static_cast<Duv::BMLabel*>(hollywood->GetLayer("title"));
    // The title layer exists even though it holds no words.
    EXPECT_EQ("", std::string(title->GetText().CStr()));
    // Its veil lies behind its text alone, not over the picture.
    EXPECT_NEAR(hollywood->GetLayer("effect_text")->GetHeight() + 4, hollywood->GetLayer("blur")->GetHeight(), 0.01);
}

// Three effects on one card give three groups, each named after its icon. The amounts 2, 3 and 1
// differ, so groups that were merged or overwritten would not match the list.
TEST_F(CardFaces, ATerritoryShowsEveryImmediateEffectNotOnlyTheLast)
{
    const Zov::MilitaryCardDefinition* colony =
        yaml.Military("{id: RICH_COLONY, age: 2, type: N, effect: {IC: 2, IS: 3, IMC: 1}}");
    RefPtr<MilitaryCard> card(new MilitaryCard(colony));
    Duv::Component* immediate = card->GetLayer("immediate");
    ASSERT_NE(nullptr, immediate);
    Strings groups;
    for (const auto& g : immediate->GetChildren()) groups.push_back(g->GetName().CStr());
    EXPECT_EQ((Strings{"culture.png", "science.png", "military_card.png"}), groups);
    // Side by side, left to right.
    EXPECT_LT(immediate->GetChildren()[0]->GetX(), immediate->GetChildren()[1]->GetX());
    EXPECT_LT(immediate->GetChildren()[1]->GetX(), immediate->GetChildren()[2]->GetX());
}

// A face asks three things for its cost: whose area it lies in, its location, and whether a raid
// loot choice is under way. The icon tells whether a discount applies and the digit gives the
// price.
TEST_F(CardFaces, CostsAreTheOwnersOnHisBoardTheViewersInTheRowAndPrintedElsewhere)
{
    RefPtr<Zov::Player> owner(new Zov::Player(nullptr));
    RefPtr<Zov::Player> viewer(new Zov::Player(nullptr));
    RefPtr<Zov::PlayerImage> ownerImage(new Zov::PlayerImage), viewerImage(new Zov::PlayerImage);
    owner->SetImage(ownerImage);
    viewer->SetImage(viewerImage);
    // A construction technology of age 2 lowers urban buildings of age 2 by 2 (by 1 for the viewer's age-1 one).
    const Zov::CardDefinition* construction = Civil("ARCHITECTURE");
    ASSERT_NE(nullptr, construction);
    ownerImage->specialTechs[Zov::SpecialConstruction] = construction;
    const Zov::CardDefinition* opera = Civil("OPERA");  // urban, age 2, printed 8
    ASSERT_EQ(8, opera->GetBuildingCost());
    // The viewer starts without a discount, so a low price in the loop can only have come from the
    // owner.
    environment.viewer = viewer;

    struct Case {
        const char* name;
        bool onOwnersBoard;
        int location;
        bool raid;
        const char* icon;
        int shown;
    };
    const int ownerCost = ownerImage->GetBuildCost(opera);
    // The expected cost comes from the player image itself. It must be below the printed 8, or the
    // discounted and the printed case could not be told apart.
    ASSERT_LT(ownerCost, 8);
    // Location 1 is the card row, 2 is used for the owner's board and 5 is where a civil face
    // starts. The loot choice repeats the owner's case and must fall back to the printed 8.
    const Case cases[] = {
        {"owner's board", true, 2, false, "Cards/img/cards_cost_bonus/resource_cost.png", ownerCost},
        {"raid loot choice", true, 2, true, "Cards/img/resource_cost.png", 8},
        {"card row, viewer without discount", false, 1, false, "Cards/img/resource_cost.png", 8},
        {"elsewhere", false, 5, false, "Cards/img/resource_cost.png", 8},
    };
    for (const Case& c : cases) {
        environment.raid = c.raid;
        RefPtr<Duv::Area> board(new Duv::Area);
        // The card learns its owner from the area that holds it. Area, parent and location are set
        // before ShowLarge, so the cost is worked out for the place under test.
        if (c.onOwnersBoard) board->SetPlayer(owner);
        RefPtr<CivilCard> card(new CivilCard(opera));
        board->AddChild(card);
        card->SetLocation(c.location);
        card->ShowLarge();
        Duv::Component* cost = card->GetLayer("building_cost");
        ASSERT_NE(nullptr, cost) << c.name;
        EXPECT_EQ(c.icon, TextureOf(cost->GetChildren()[0])) << c.name;
        // The icon is the first child of the cost and the digit the last. A cost of 8 has to end
        // in cost_8.png.
        const std::string digit = TextureOf(cost->GetChildren().back());
        EXPECT_EQ("Cards/img/cost_" + std::to_string(c.shown) + ".png", digit) << c.name;
    }
    // The viewer's own discount shows in the row.
    viewerImage->specialTechs[Zov::SpecialConstruction] = construction;
    RefPtr<CivilCard> inRow(new CivilCard(opera));
    inRow->SetLocation(1);
    inRow->ShowLarge();
    EXPECT_EQ("Cards/img/cards_cost_bonus/resource_cost.png",
              TextureOf(inRow->GetLayer("building_cost")->GetChildren()[0]));
    // Cleared before the players of this test go out of scope.
    environment.viewer = nullptr;
}

TEST_F(CardFaces, TokensStackSevenARowAndTheRadioMarkRemembersItsState)
{
    Zov::MyCard bare;
    EXPECT_EQ("NO_IDENT", std::string(bare.GetIdentifier().CStr()));
    EXPECT_EQ(5, bare.GetLocation());
    EXPECT_EQ(nullptr, bare.PopBlueToken().Get());
    EXPECT_EQ(nullptr, bare.GetLastYellowToken());
    bare.SetYellowTokenDetail(true);

    RefPtr<CivilCard> farm = Face("AGRICULTURE", true);
    RefPtr<MilitaryCard> raid = MilFace("RAID_1", true);
    // The two kinds start at different locations, 5 for civil and 4 for military, with nothing set
    // by the test.
    EXPECT_EQ(5, farm->GetLocation());
    EXPECT_EQ(4, raid->GetLocation());
    std::vector<RefPtr<Duv::Area>> tokens;
    // Fifteen tokens fill two rows of seven and begin a third, so both row changes are covered.
    for (int i = 0; i < 15; ++i) {
        tokens.emplace_back(new Duv::Area(Duv::kBackgroundImage));
        farm->AddBlueToken(tokens.back());
    }
    struct Case {
        int index;
        float x, y;
    };
    // Token i lies in column i % 7, 30 units apart from x 50, and in row i / 7, 25 units apart
    // from y 220. Token 14 is in column 0 of row 2, at 50 and 220 + 2 * 25 = 270.
    for (const Case& c : {Case{0, 50, 220}, Case{6, 230, 220}, Case{7, 50, 245}, Case{14, 50, 270}}) {
        EXPECT_FLOAT_EQ(c.x, tokens[c.index]->GetX()) << c.index;
        EXPECT_FLOAT_EQ(c.y, tokens[c.index]->GetY()) << c.index;
        EXPECT_TRUE(tokens[c.index]->IsByCenter());
    }
    RefPtr<Duv::Area> yellow(new Duv::Area(Duv::kBackgroundImage));
    farm->AddYellowToken(yellow);
    EXPECT_FLOAT_EQ(170, yellow->GetY());
    farm->SetYellowTokenDetail(true);
    EXPECT_EQ("GameScene/token_yellow_detail.png", TextureOf(yellow));
    // Popping takes the newest token off the card's list but leaves it in the component tree. A
    // caller that wants it elsewhere has to give it a new parent.
    EXPECT_EQ(tokens.back().Get(), farm->PopBlueToken().Get());
    EXPECT_EQ(farm.Get(), tokens.back()->GetParent()) << "still the card's child";

    farm->SetHighlighted(true);
    EXPECT_EQ(nullptr, farm->GetRadio()) << "only stored before the first show";
    farm->ShowRadio();
    ASSERT_NE(nullptr, farm->GetRadio());
    // The state set before the mark existed is applied when ShowRadio creates it; later changes
    // reach it at once.
    EXPECT_EQ(1, farm->GetRadio()->GetVisualState());
    EXPECT_FLOAT_EQ(farm->GetWidth() + 5, farm->GetRadio()->GetX());
    farm->SetHighlighted(false);
    EXPECT_EQ(0, farm->GetRadio()->GetVisualState());
    farm->HideRadio();
    // Hiding takes the mark off the card without destroying it, so GetRadio still returns it.
    EXPECT_EQ(nullptr, farm->GetRadio()->GetParent());
}

// A taken key gets a 1 appended until it is free: AB, then AB1, then AB11. The separate card A
// shows that keys are compared whole and not by their beginning.
TEST_F(CardFaces, TheRegistryKeysEachFaceUniquelyAndFindsItByKind)
{
    const Zov::CardDefinition* ab = yaml.Civil("{id: AB, age: 1, type: farm}");
    const Zov::CardDefinition* a = yaml.Civil("{id: A, age: 1, type: farm}");
    RefPtr<Zov::CardRegistry> registry(new Zov::CardRegistry);
    RefPtr<CivilCard> first(new CivilCard(ab)), second(new CivilCard(ab)), third(new CivilCard(a));
    RefPtr<MilitaryCard> raid = MilFace("RAID_1", true);
    for (Zov::MyCard* card : {static_cast<Zov::MyCard*>(first.Get()), static_cast<Zov::MyCard*>(second.Get()),
                              static_cast<Zov::MyCard*>(third.Get()), static_cast<Zov::MyCard*>(raid.Get())})
        registry->Register(card);
    EXPECT_EQ((Strings{"AB", "AB1", "A", "RAID_1"}),
              (Strings{first->GetUniqueKey().CStr(), second->GetUniqueKey().CStr(), third->GetUniqueKey().CStr(),
                       raid->GetUniqueKey().CStr()}));
    // Asking for a key does not reserve it: the face made by the views below gets AB11 as well.
    EXPECT_EQ("AB11", std::string(registry->MakeUniqueKey(Vesk::String("AB")).CStr()));
    EXPECT_EQ(second.Get(), registry->FindCivilCard(Vesk::String("AB1")));
    // Both AB faces share one definition, so the lookup by key leads from the second face back to
    // the same card data.
    EXPECT_EQ(ab, registry->FindCivilDefinition(Vesk::String("AB1")));
    // Civil and military lookups share the keys but not the results. The key of a face of the
    // other kind gives null, just as an unknown key does.
    EXPECT_EQ(nullptr, registry->FindCivilCard(Vesk::String("RAID_1")));
    EXPECT_EQ(raid.Get(), registry->FindMilitaryCard(Vesk::String("RAID_1")));
    EXPECT_EQ(nullptr, registry->FindMilitaryCard(Vesk::String("missing")));

    // The table's faces: one per instance, registered, following the instance's location.
    Zov::CardFaceViews views(registry);
    RefPtr<Zov::CardInstance> instance(new Zov::CardInstance(ab));
    instance->SetLocation(Zov::LocationCardRow);
    // The first request creates and registers the face; the next one must return the same object,
    // since the scene may already hold it.
    Duv::Card* face = views.GetCardView(instance);
    EXPECT_EQ(face, views.GetCardView(instance));
    EXPECT_EQ("AB11", std::string(static_cast<CivilCard*>(face)->GetUniqueKey().CStr()));
    EXPECT_EQ(1, static_cast<CivilCard*>(face)->GetLocation());

    // Kept as a bare pointer on purpose: after both resets the test owns no reference to this
    // face. The read below is valid only because the views share the registry and the registry
    // holds the face.
    Zov::MyCard* held = third.Get();
    third.Reset();
    registry.Reset();
    EXPECT_EQ("A", std::string(held->GetUniqueKey().CStr())) << "held by the views' registry still";
}

// One code at a time says where the card is. Some codes draw an icon on a backdrop and others give
// a line of text, and a change of code must remove what the new one does not use.
TEST_F(CardFaces, CivilNotesMarkWhereTheCardIs)
{
    RefPtr<CivilCard> card = Face("DRAMA", true);
    card->SetShowBackdrop(true);
    card->SetNoteCode(5);
    Duv::Component* backdrop = card->GetLayer("backdrop");
    ASSERT_NE(nullptr, backdrop);
    EXPECT_EQ("Cards/icons/board_red.png", TextureOf(card->GetLayer("zone_holder")->GetChildren()[0]));
    Duv::Component* holder = card->GetLayer("zone_holder");
    // The same pointer afterwards shows that a repeated code returns early and does not rebuild
    // the same icon.
    card->SetNoteCode(5);
    EXPECT_EQ(holder, card->GetLayer("zone_holder")) << "the same code again changes nothing";
    card->SetNoteCode(17);
    EXPECT_EQ(backdrop, card->GetLayer("backdrop")) << "17 keeps the backdrop of 5";
    // Code 17 has no icon of its own, so the holder is empty though the backdrop stays.
    EXPECT_EQ(0u, card->GetLayer("zone_holder")->GetChildCount());
    card->SetNoteCode(12);
    EXPECT_EQ(nullptr, card->GetLayer("backdrop"));
    // Code 12 is told by text alone, and the note is looked up after the change to the large
    // layout, whose width and height place it.
    card->ShowLarge();
    auto* note = static_cast<Duv::BMLabel*>(card->GetLayer("note"));
    ASSERT_NE(nullptr, note);
    EXPECT_EQ("In the deck", std::string(note->GetText().CStr()));
    EXPECT_NEAR(4.15f, note->GetX(), 0.01) << "full-width note under the card";
    EXPECT_NEAR(card->GetHeight(), note->GetY(), 0.01);
    // A code without a text gives an empty note and no error.
    card->SetNoteCode(99);
    EXPECT_EQ("", std::string(card->GetNoteText().CStr()));
}

// Unlike the civil face, a military one collects several codes, and AddNote drops those that
// contradict what is already noted. It reports nothing, so the test sees a refusal only by asking
// HasNote afterwards.
TEST_F(CardFaces, MilitaryNotesAcceptOnlyConsistentLocations)
{
    RefPtr<MilitaryCard> card = MilFace("FIGHTING_BAND", true);
    struct Step {
        int code;
        bool accepted;
    };
    // The order within a case matters: 16 then 0 is taken, while 17 then 0 is not. A code that
    // excludes others has to come first.
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"second hand note refused", {{1, true}, {2, false}}},
        {"deck only on a card without notes", {{17, true}, {0, false}}},
        {"deck refused after a note", {{13, true}, {17, false}}},
        {"removed only first", {{20, true}, {1, false}}},
        {"discard after past event", {{16, true}, {0, true}}},
        {"a tactic on two tables", {{5, true}, {7, true}, {13, true}}},
        {"codes above 23 always", {{1, true}, {24, true}, {24, false}}},
    };
    for (const auto& [name, steps] : cases) {
        // One card serves for all cases, so the codes of the case before must go first.
        card->ClearNotes();
        for (const Step& s : steps) {
            // Accepted means that the code was absent and is now present. Adding 24 a second time
            // therefore counts as not accepted, though the card still has the note.
            const bool had = card->HasNote(s.code);
            card->AddNote(s.code);
            EXPECT_EQ(s.accepted, !had && card->HasNote(s.code)) << name << " code " << s.code;
        }
    }
    // Past event then discard: only the past event's text and icon.
    card->ClearNotes();
    card->AddNote(16);
    card->AddNote(0);
    // Every note text ends in a space, so that several can be joined; the expected words keep it.
    EXPECT_EQ("Past event ", std::string(card->GetNoteText().CStr()));
    card->BuildPie(true);
    ASSERT_NE(nullptr, card->GetPie());
    ASSERT_EQ(1u, card->GetPie()->GetChildCount());
    EXPECT_EQ("Cards/icons/event_past.png", TextureOf(card->GetPie()->GetChildren()[0]));
    // The test has not set the facing itself: building the pie with true turned the card up.
    EXPECT_EQ(Duv::kFacingUp, card->GetFacing());

    // A common tactic on the red and green tables: one cell, tables drawn over it.
    card->ClearNotes();
    // The tables are added red first, yet green is drawn before red below. The drawing order is
    // fixed and does not follow the order of adding.
    for (int code : {13, 5, 7}) card->AddNote(code);
    card->BuildPie(false);
    Strings icons;
    for (const auto& c : card->GetPie()->GetChildren())
        icons.push_back(TextureOf(c) + "@" + uitest::Num(c->GetY()));
    EXPECT_EQ((Strings{"Cards/icons/tactics_common.png@0", "Cards/icons/tactics_common_green.png@0",
                       "Cards/icons/tactics_common_red.png@0"}),
              icons);

    // A red event counts only while red is the current player.
    RefPtr<MilitaryCard> event = MilFace("DEVELOPMENT_OF_SETTLEMENT", true);
    // The note text is worked out when it is asked for, from the environment's current player, so
    // the same two codes give different words as the turn passes.
    event->AddNote(14);
    event->AddNote(9);
    RefPtr<Zov::Player> red(new Zov::Player(nullptr)), blue(new Zov::Player(nullptr));
    red->SetColorIndex(1);
    blue->SetColorIndex(2);
    environment.current = blue;
    EXPECT_EQ("", std::string(event->GetNoteText().CStr()));
    environment.current = red;
    EXPECT_EQ("Event played by red ", std::string(event->GetNoteText().CStr()));
    event->BuildPie(true);
    ASSERT_EQ(1u, event->GetPie()->GetChildCount()) << "the red event's cell; the current event draws none";
    // The event's pie has a background cell with the coloured piece as its child, so the colour is
    // checked one level down.
    Duv::Component* cell = event->GetPie()->GetChildren()[0];
    EXPECT_EQ("GameScene/pie/bg.png", TextureOf(cell));
    EXPECT_EQ("GameScene/pie/r_1-1.png", TextureOf(cell->GetChildren()[0]));
    // The environment outlives red and blue, so it must let go of them here.
    environment.current = nullptr;
}

// Follows a tactic from the tokens on its card to the army drawn for it, and on to the cell that
// shows a player's armies.
TEST_F(CardFaces, TacticTokensArmiesAndCells)
{
    RefPtr<MilitaryCard> tactic = MilFace("FIGHTING_BAND", true);
    RefPtr<Zov::Player> red(new Zov::Player(nullptr));
    red->SetColorIndex(1);
    RefPtr<Zov::TacticToken> token(new Zov::TacticToken);
    token->SetOwner(red);
    token->SetOwner(nullptr);
    EXPECT_EQ(red.Get(), token->GetOwner()) << "a null owner changes nothing";
    EXPECT_EQ("GameScene/tactic_token_red.png", TextureOf(token));
    tactic->AttachToken(token);
    // Attaching a token that is already there adds nothing, so the list holds it once.
    tactic->AttachToken(token);
    EXPECT_EQ(1u, tactic->GetAttachedTokens().size());
    // The first token lies at a fifth of a fifth of the card's width, 0.2 * 269.75 / 5, about 10.8
    // units from the left.
    EXPECT_NEAR(0.2f * tactic->GetWidth() / 5, token->GetX(), 0.01);
    EXPECT_EQ(nullptr, tactic->DetachTokenOf(nullptr).Get());
    // Detaching finds the token by its owner and hands it back to the caller; null as owner finds
    // none.
    EXPECT_EQ(token.Get(), tactic->DetachTokenOf(red).Get());

    // The requirement 1, 2, 0 asks for three units in all, and so for three icons.
    const Zov::MilitaryCardDefinition* mixed =
        yaml.Military("{id: MIXED, age: 1, type: T, tacticReq: [1, 2, 0], effect: {generic_effects: [4, 0]}}");
    Zov::MilitaryArmyVis army(mixed);
    ASSERT_EQ(3u, army.GetUnitIcons().size());
    const float H = army.GetBanner()->GetHeight();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(0.1f * H + 0.1825f * H * float(i + 1), army.GetUnitIcons()[i]->GetY(), 0.01) << i;

    RefPtr<Zov::MilitaryArmyVisSlot> cell(new Zov::MilitaryArmyVisSlot);
    // Without a tactic there is nothing to draw an army from, so the call is ignored and not saved
    // up for later.
    cell->AddArmy(5);
    EXPECT_TRUE(cell->GetArmies().empty()) << "no tactic yet";
    cell->SetTactic(mixed);
    // Each army is set 30 right and 5 down from the one before, at (30, 230), (60, 235) and (90,
    // 240), so that those behind still show.
    cell->SetArmies({5, 3, 2});
    ASSERT_EQ(3u, cell->GetArmies().size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(30.0f * float(i + 1), cell->GetArmies()[i]->GetX());
        EXPECT_FLOAT_EQ(225.0f + 5 * float(i + 1), cell->GetArmies()[i]->GetY());
        EXPECT_FLOAT_EQ(1, cell->GetArmies()[i]->GetScaleX());
    }
    cell->SetSize(120, 200);
    // The scale follows the size of the cell and is read here after SetArmies has run again: at
    // 120 by 200 an army is drawn at half size.
    cell->SetArmies({5});
    EXPECT_FLOAT_EQ(0.5f, cell->GetArmies()[0]->GetScaleX());
}

// Two checks in one pass over the database: the string tables are asked directly, while the art is
// learned by building every face and noting the image names it requests.
TEST_F(CardFaces, EveryCardHasATitleATextAndAllTheArtItsFacesAskFor)
{
    std::set<std::string> asked;
    // The watcher writes to a local set, so it is removed before the set is used for the checks
    // and goes out of scope. Names asked for many times are kept once.
    Zov::faceart::SetImageWatcher([&](const char* name) { asked.insert(name); });
    Strings missingTexts;
    for (const auto& c : db->GetCivilCards()) {
        for (const char* table : {"civNames", "civTexts"})
            if (!Zov::faceart::HasText(table, c->GetId())) missingTexts.push_back(std::string(table) + " " + c->GetId().CStr());
        RefPtr<CivilCard> face(new CivilCard(c));
        // A face lying face down builds nothing and would ask for no front art, so each is turned
        // up before its layout is switched.
        face->SetFacing(Duv::kFacingUp);
        face->ShowLarge();
        face->GetTooltip();
    }
    for (const auto& c : db->GetMilitaryCards()) {
        for (const char* table : {"milNames", "milTexts"})
            if (!Zov::faceart::HasText(table, c->GetId())) missingTexts.push_back(std::string(table) + " " + c->GetId().CStr());
        RefPtr<MilitaryCard> face(new MilitaryCard(c));
        face->SetFacing(Duv::kFacingUp);
        face->ShowSmall();
        // An empty tooltip fails only for types up to 7; those above may have none.
        EXPECT_FALSE(face->GetTooltip().IsEmpty() && c->GetType() <= 7) << c->GetId().CStr();
    }
    Zov::faceart::SetImageWatcher(nullptr);
    EXPECT_EQ(Strings{}, missingTexts);
    Strings missingArt;
    for (const std::string& name : asked)
        if (!Zov::faceart::ImageExists(name.c_str())) missingArt.push_back(name);
    EXPECT_EQ(Strings{}, missingArt);
    // Guards against a watcher that heard nothing, which would leave the list of missing art empty
    // as well.
    EXPECT_GT(asked.size(), 100u);
}

TEST_F(CardFaces, TheLargePictureLoadsOnlyForAFaceDrawnBigOnTheScreen)
{
    RefPtr<CivilCard> farm = Face("AGRICULTURE", false);
    EXPECT_EQ("Cards/img/civil/small/AGRICULTURE.png", std::string(farm->GetPictureName().CStr()));
    // Knowing the picture's name does not load it; turning the face up does.
    EXPECT_FALSE(farm->IsPictureLoaded());
    farm->SetFacing(Duv::kFacingUp);
    EXPECT_TRUE(farm->IsPictureLoaded());
    EXPECT_EQ("Cards/img/civil/small/AGRICULTURE.png", TextureOf(farm->GetPictureArea())) << "its own picture";
    Add(farm.Get());
    struct Case {
        float height;
        float x;
        bool loads;
    };
    // The limit lies at 240 units of drawn height. 239 is too small, 241 at x 3000 is large enough
    // but off the screen, and 241 at x 500 meets both conditions. The loading case comes last, as
    // a large picture is not given up at once.
    for (const Case& c : {Case{239, 500, false}, Case{241, 3000, false}, Case{241, 500, true}}) {
        // Dividing by the card's own height turns the wanted height into a scale: 241 / 309.6 is
        // about 0.78.
        farm->SetScale(c.height / farm->GetHeight(), c.height / farm->GetHeight());
        farm->SetPosition(c.x, 300);
        Frame();
        Draw();
        EXPECT_EQ(c.loads, farm->HasLargePicture()) << c.height << " at " << c.x;
    }
    EXPECT_EQ("Cards/img/civil/AGRICULTURE.png", std::string(farm->GetPictureName().CStr())) << "one of five .png";
    RefPtr<CivilCard> iron = Face("IRON", false);
    iron->SetScale(2, 2);
    Add(iron.Get());
    iron->SetFacing(Duv::kFacingUp);
    Frame();
    Draw();
    // Large pictures are not all of one file type: this card's is a jpg, so the name cannot be
    // made by appending .png.
    EXPECT_EQ("Cards/img/civil/IRON.jpg", std::string(iron->GetPictureName().CStr()));
}

TEST_F(CardFaces, TheLargePictureIsDecodedOnAWorkerWhileTheSmallOneShows)
{
    // While this object lives, pictures are decoded in the background. Without it, as in the test
    // before, the large one is there straight after the first Draw.
    civtest::BackgroundPictures workers;
    RefPtr<CivilCard> iron = Face("IRON", false);
    iron->SetFacing(Duv::kFacingUp);
    Add(iron.Get());
    iron->SetScale(2, 2);
    iron->SetPosition(500, 300);
    Frame();
    Draw();
    EXPECT_FALSE(iron->HasLargePicture()) << "on its way";
    EXPECT_EQ("Cards/img/civil/small/IRON.png", TextureOf(iron->GetPictureArea()));
    // The finished picture is taken over in a later frame, hence another Frame and Draw after the
    // wait.
    ASSERT_TRUE(workers.WaitForAll());
    Frame();
    Draw();
    EXPECT_TRUE(iron->HasLargePicture());
    EXPECT_EQ("Cards/img/civil/IRON.jpg", TextureOf(iron->GetPictureArea()));
}

// Drawn small again, a face keeps its large picture for half a second (a face
// near the threshold does not flip each frame), then shows its small one
// again, the table's shared one or a list's own, and the large one leaves the
// cache with its pixels.
TEST_F(CardFaces, AFaceDrawnSmallAgainGivesBackItsLargePicture)
{
    // Runs once as on the table, with 0, and once as in a list, with 0.9, since the two get their
    // small picture from different places.
    for (const float shownAt : {0.0f, 0.9f}) {
        SCOPED_TRACE(shownAt);
        RefPtr<CivilCard> iron = Face("IRON", false);
        iron->SetPictureShownAt(shownAt);
        iron->SetFacing(Duv::kFacingUp);
        Add(iron.Get());
        iron->SetPosition(500, 300);
        Vesk::Texture* small = iron->GetPictureArea()->GetTexture();
        // Scales the face to a height in units and draws it for a number of frames, which serve as
        // the clock for the half second.
        const auto drawAt = [&](float height, int frames) {
            iron->SetScale(height / iron->GetHeight(), height / iron->GetHeight());
            for (int i = 0; i < frames; ++i) {
                Frame();
                Draw();
            }
        };
        drawAt(300, 1);
        ASSERT_TRUE(iron->HasLargePicture());
        EXPECT_EQ("Cards/img/civil/IRON.jpg", TextureOf(iron->GetPictureArea()));
        // Thirty small frames in a row give the picture back. Here 58 are drawn, but the large
        // frame in the middle restarts the count, so neither run of 29 is enough and the next
        // small frame is the one that tips it.
        drawAt(230, 29);
        drawAt(241, 1);
        drawAt(230, 29);
        EXPECT_TRUE(iron->HasLargePicture()) << "drawn large within the last half second";
        drawAt(230, 1);
        EXPECT_FALSE(iron->HasLargePicture());
        EXPECT_EQ("Cards/img/civil/small/IRON.png", TextureOf(iron->GetPictureArea()));
        // A list's own one is the one it showed before; on the table the small
        // picture is the face's own, decoded at the width drawn.
        if (shownAt > 0) EXPECT_EQ(small, iron->GetPictureArea()->GetTexture()) << "the small picture it showed before";
        EXPECT_EQ(nullptr, resources.FindTexture("Cards/img/civil/IRON.jpg")) << "its pixels are gone";
        drawAt(300, 1);
        EXPECT_TRUE(iron->HasLargePicture()) << "large again";
        // The scene holds a reference too; without this the face would still be drawn in the next
        // round.
        iron->RemoveFromParent();
    }
}

// A face's large picture is its own: it goes with the face, or when the face
// shows another card, whatever other faces of the card show.
TEST_F(CardFaces, ALargePictureGoesWithItsFace)
{
    // Two faces of one card show whether the picture is shared, and the third changes its card.
    std::vector<RefPtr<CivilCard>> faces = {Face("IRON", false), Face("IRON", false), Face("ALCHEMY", false)};
    for (const auto& face : faces) {
        face->SetFacing(Duv::kFacingUp);
        face->SetScale(2, 2);
        face->SetPosition(500, 300);
        Add(face.Get());
    }
    Frame();
    Draw();
    // These references keep the textures alive after their faces let go. A count of 1 then means
    // that no one but this list holds the texture.
    std::vector<RefPtr<Vesk::Texture>> large;
    for (const auto& face : faces) {
        ASSERT_TRUE(face->HasLargePicture());
        large.emplace_back(face->GetPictureArea()->GetTexture());
    }
    EXPECT_NE(large[0], large[1]) << "each face its own";
    EXPECT_EQ(nullptr, resources.FindTexture("Cards/img/civil/IRON.jpg")) << "none is filed";
    // The scene must release the faces first, or resetting the RefPtr below would not destroy the
    // face.
    for (const auto& face : faces) face->RemoveFromParent();
    faces[0].Reset();
    EXPECT_EQ(1, large[0]->GetRefCount()) << "nothing but the test holds the gone face's";
    EXPECT_GT(large[1]->GetRefCount(), 1) << "the other face keeps its own";
    // The face is no longer in the scene and no frame is drawn after this, yet it shows the new
    // card's large picture at once.
    faces[2]->ChangeDefinition(Civil("BRONZE"));
    EXPECT_EQ(1, large[2]->GetRefCount()) << "the card it showed before";
    EXPECT_EQ("Cards/img/civil/BRONZE.png", TextureOf(faces[2]->GetPictureArea())) << "it shows the new card large";
}

// The large picture is decoded at the width the face shows it: a face shown
// wider takes a wider one and shows the narrower one until that is in; one
// shown narrower keeps the one it has.
TEST_F(CardFaces, TheLargePictureIsDecodedAtTheWidthItIsShown)
{
    civtest::BackgroundPictures workers;
    RefPtr<CivilCard> iron = Face("IRON", false);
    iron->SetFacing(Duv::kFacingUp);
    Add(iron.Get());
    iron->SetPosition(500, 300);
    const auto drawAt = [&](float height) {
        iron->SetScale(height / iron->GetHeight(), height / iron->GetHeight());
        Frame();
        Draw();
    };
    // Waits for the workers and draws once more, so that the face takes over what they decoded.
    const auto settle = [&] {
        EXPECT_TRUE(workers.WaitForAll());
        Frame();
        Draw();
    };
    const auto shown = [&] { return iron->GetPictureArea()->GetTexture(); };
    // At 2000 units the picture would be about 1740 wide. The file has 540 pixels, so the decoded
    // scale stops at 1.
    drawAt(2000);
    settle();
    ASSERT_TRUE(iron->HasLargePicture());
    EXPECT_EQ(1.0f, shown()->GetDecodedScale()) << "shown wider than its file";
    // One frame more than the thirty that give the large picture back, so that the next request
    // starts afresh at a new width.
    for (int i = 0; i < 31; ++i) drawAt(230);
    ASSERT_FALSE(iron->HasLargePicture());

    // 300 units tall, the picture is shown about half of its 540 pixels wide.
    drawAt(300);
    settle();
    ASSERT_TRUE(iron->HasLargePicture());
    // Held, so that it can be told from the wider one after the face let it go.
    Vesk::RefPtr<Vesk::Texture> first(shown());
    const float narrow = first->GetDecodedScale();
    EXPECT_GT(narrow, 0.3f);
    EXPECT_LE(narrow, 0.5f);
    drawAt(260);
    EXPECT_EQ(first, shown()) << "shown narrower";
    // At 315 units the picture is about 274 wide, slightly more than the 261 it was decoded for.
    // Such a small step is not worth decoding again.
    drawAt(315);
    EXPECT_EQ(first, shown()) << "shown a little wider";

    drawAt(450);
    // At 450 units the picture is about 392 wide, half as much again as before, and a new one is
    // asked for. The old one stays until that is ready, so the face is not blank meanwhile.
    EXPECT_EQ(first, shown()) << "the wider one on its way";
    settle();
    ASSERT_NE(first, shown());
    EXPECT_EQ("Cards/img/civil/IRON.jpg", TextureOf(iron->GetPictureArea()));
    // The widths 450 and 300 differ by a factor of 1.5; 1.4 leaves room for rounding the decoded
    // size.
    EXPECT_GT(shown()->GetDecodedScale(), narrow * 1.4f);
    EXPECT_LT(shown()->GetDecodedScale(), 1.0f);
}

// On the table a face's picture is its own, decoded at about the width it is
// drawn (a hand's card does not hold its whole 540 pixel picture): drawn
// wider it takes a wider one and shows the one it has until that is in;
// drawn under half as wide for a second, a narrower one; not drawn for a
// while, its pixels go as the cache's pictures' do.
TEST_F(CardFaces, OnTheTableAFacesPictureIsDecodedAtTheWidthItIsDrawn)
{
    civtest::BackgroundPictures workers;
    RefPtr<MilitaryCard> raid = MilFace("RAID_1", true);
    RefPtr<CivilCard> iron = Face("IRON", false);
    for (Zov::MyCard* face : {static_cast<Zov::MyCard*>(raid.Get()), static_cast<Zov::MyCard*>(iron.Get())}) {
        face->SetFacing(Duv::kFacingUp);
        Add(face);
        face->SetPosition(500, 300);
    }
    iron->SetScale(0.3f, 0.3f);  // under the large picture's threshold
    Duv::Area* picture = raid->GetPictureArea();
    ASSERT_TRUE(picture);
    const std::string file = "Cards/img/military/RAID_1.png";
    const float fileWidth = 540;
    const auto drawAt = [&](float scale, int frames = 1) {
        raid->SetScale(scale, scale);
        for (int i = 0; i < frames; ++i) {
            Frame();
            Draw();
        }
    };
    // What the face shows is decoded (a first picture is decoded when drawn).
    const auto settle = [&] {
        // Asks for the first pictures here instead of leaving it to a later draw, so that
        // WaitForAll has something to wait for. A face may have no picture area yet, which is
        // passed over.
        for (Duv::Area* area : {picture, iron->GetPictureArea()})
            if (Vesk::Texture* t = area ? area->GetTexture() : nullptr) t->RequestLoad(true);
        EXPECT_TRUE(workers.WaitForAll());
        Frame();
        Draw();
    };
    // The share of the file's 540 pixels that the drawn width needs: at scale 0.4 it is 269.75 *
    // 0.4 / 540, about 0.2.
    const auto drawnShare = [&] { return picture->GetWidth() * raid->GetScaleX() / fileWidth; };

    drawAt(0.4f);
    settle();
    // Held, so that the replaced pictures can still be compared and asked
    // after the face let them go.
    Vesk::RefPtr<Vesk::Texture> first(picture->GetTexture());
    ASSERT_TRUE(first);
    EXPECT_EQ(file, TextureOf(picture));
    EXPECT_NE(resources.FindTexture(file.c_str()), first) << "not the cache's";
    // The cache may know the file without holding its pixels. If it has an entry, that must be an
    // empty one.
    if (Vesk::Texture* shared = resources.FindTexture(file.c_str()))
        EXPECT_TRUE(shared->PixelsGivenBack()) << "the cache's whole picture was never decoded";
    // The decoded scale may exceed the need by at most a sixteenth and may not fall below it, so
    // here it lies between about 0.2 and 0.26.
    EXPECT_LE(first->GetDecodedScale(), drawnShare() + 1.0f / 16);
    EXPECT_GE(first->GetDecodedScale(), drawnShare());
    EXPECT_LT(first->GetDecodedScale(), 0.5f);

    // The share rises from 0.2 to 0.21, too little for a new picture.
    drawAt(0.42f);
    EXPECT_EQ(first, picture->GetTexture()) << "drawn a little wider";
    // The share doubles to about 0.4, which the first picture cannot serve.
    drawAt(0.8f);
    EXPECT_EQ(first, picture->GetTexture()) << "the wider one on its way";
    settle();
    Vesk::RefPtr<Vesk::Texture> wide(picture->GetTexture());
    ASSERT_NE(first, wide);
    EXPECT_GE(wide->GetDecodedScale(), drawnShare());
    EXPECT_FALSE(wide->PixelsGivenBack());

    // At 0.3 the share is about 0.15, less than half of what the wide picture was decoded for.
    // That has to last before a narrower one is asked for, so 29 frames change nothing and the two
    // that follow do.
    drawAt(0.3f, 29);
    EXPECT_EQ(wide, picture->GetTexture()) << "drawn narrower for less than a second";
    drawAt(0.3f, 2);
    settle();
    ASSERT_NE(wide, picture->GetTexture());
    EXPECT_LT(picture->GetTexture()->GetDecodedScale(), 0.5f * wide->GetDecodedScale());

    // The civil face's small picture alike.
    Vesk::Texture* small = iron->GetPictureArea()->GetTexture();
    EXPECT_EQ("Cards/img/civil/small/IRON.png", TextureOf(iron->GetPictureArea()));
    EXPECT_NE(resources.FindTexture("Cards/img/civil/small/IRON.png"), small);
    // The small picture is measured against 270 pixels, so at scale 0.3 it may be decoded at no
    // more than about 0.3 plus a sixteenth.
    EXPECT_LE(small->GetDecodedScale(), 0.3f * iron->GetPictureArea()->GetWidth() / 270 + 1.0f / 16);

    // Out of sight: their pixels go with the undrawn pictures'.
    raid->SetVisible(false);
    iron->SetVisible(false);
    // CountFrame moves on the clock by which textures know when they were last drawn. Three frames
    // out of sight exceed the limit of 2 passed below.
    for (int i = 0; i < 3; ++i) {
        Vesk::Texture::CountFrame();
        Frame();
        Draw();
    }
    resources.ReleaseUndrawnPictures(2, true);
    // Only the pixels go. The texture objects stay with their faces, which is why both pointers
    // can still be asked.
    EXPECT_TRUE(picture->GetTexture()->PixelsGivenBack());
    EXPECT_TRUE(small->PixelsGivenBack());
}

// Everything a face shows: each part's place, visibility and colour, its
// picture, and a text's words and size.
Strings FaceDump(Duv::Component& c, const std::function<std::string(Duv::Component*)>& textureOf)
{
    // The tree dump comes first, then a line for each part with its texture and, for a label, its
    // words and font size. The lookup of texture names is passed in because it belongs to the
    // fixture.
    Strings lines = uitest::DumpTree(c);
    Strings extra;
    // Held in a std::function so that the lambda can call itself by reference for the children.
    std::function<void(Duv::Component&)> walk = [&](Duv::Component& part) {
        std::string line = std::string(part.GetName().CStr()) + " " + textureOf(&part);
        if (auto* label = dynamic_cast<Duv::BMLabel*>(&part))
            line += " '" + std::string(label->GetText().CStr()) + "' " + std::to_string(label->GetFontSize());
        extra.push_back(line);
        for (const auto& child : part.GetChildren()) walk(*child);
    };
    walk(c);
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
}

// Faces lying face down build nothing; the face built when it first shows
// is the one a face built at once would show after the same changes.
TEST_F(CardFaces, AFaceIsBuiltWhenFirstShownAndEqualsOneBuiltAtOnce)
{
    struct Case {
        const char* id;
        bool military;
        std::function<void(Zov::MyCard&)> changes;
    };
    // Some cases switch the layout back and forth, so that a face built late must arrive at the
    // last state and not at the first or at a mixture.
    const Case cases[] = {
        {"AGRICULTURE", false, [](Zov::MyCard&) {}},
        {"AGRICULTURE", false, [](Zov::MyCard& c) { c.ShowLarge(); }},
        {"BRENKOTH", false, [](Zov::MyCard& c) { c.ShowLarge(), c.ShowSmall(), c.ShowLarge(); }},
        {"LIBRARY_OF_ALEXANDRIA", false, [](Zov::MyCard& c) { c.ShowLarge(); }},
        {"DESPOTISM", false, [](Zov::MyCard& c) { c.ShowLarge(); }},
        {"DEVELOPMENT_OF_SETTLEMENT", true, [](Zov::MyCard&) {}},
        {"DEFENCE_COLONISATION_1", true, [](Zov::MyCard& c) { c.ShowSmall(); }},
        {"FIGHTING_BAND", true, [](Zov::MyCard& c) { c.ShowSmall(), c.ShowLarge(), c.ShowSmall(); }},
        {"ACCEPTANCE_OF_SUPREMACY", true,
         [](Zov::MyCard& c) {
             // Colours and a note are given before the late face has any layers to carry them.
             // They have to be stored and used when it is built.
             auto& pact = static_cast<MilitaryCard&>(c);
             pact.SetPactColours(1, 2, 3);
             pact.SetNote("A note of its own");
             pact.ShowLarge();
         }},
    };
    for (const Case& c : cases) {
        auto make = [&]() -> RefPtr<Zov::MyCard> {
            if (c.military) return RefPtr<Zov::MyCard>(new MilitaryCard(Military(c.id)));
            return RefPtr<Zov::MyCard>(new CivilCard(Civil(c.id)));
        };
        RefPtr<Zov::MyCard> early = make(), late = make();
        // Asking for the front part builds it. So the early face takes the changes on finished
        // layers and the late one takes the same changes with none.
        early->GetFrontPart();
        ASSERT_TRUE(early->IsFaceBuilt());
        c.changes(*early);
        c.changes(*late);
        Add(early.Get());
        Add(late.Get());
        Frame();
        Draw();
        // Being added and drawn does not build a face as long as it lies face down; its back is
        // enough.
        EXPECT_FALSE(late->IsFaceBuilt()) << c.id << ": face down, drawn";
        for (Zov::MyCard* card : {early.Get(), late.Get()}) card->SetFacing(Duv::kFacingUp);
        early->ApplyChanges(), late->ApplyChanges();
        Frame();
        Draw();
        EXPECT_TRUE(late->IsFaceBuilt()) << c.id;
        // The dump contains places, so both faces must stand at the same spot to compare equal.
        late->SetPosition(early->GetX(), early->GetY());
        Frame();
        EXPECT_EQ(FaceDump(*early, [this](Duv::Component* p) { return TextureOf(p); }),
                  FaceDump(*late, [this](Duv::Component* p) { return TextureOf(p); }))
            << c.id;
        early->RemoveFromParent(), late->RemoveFromParent();
    }
}

// A face another player holds (shown only to him) stays unbuilt until it
// lands with the local player, and is built when it is first drawn there.
TEST_F(CardFaces, AFaceShownOnlyToItsHolderIsBuiltWhenItShowsToTheLocalPlayer)
{
    // Whether a face shows to its holder alone depends on who the local player is, so a session
    // with one has to be in place before the faces are drawn.
    uitest::CurrentSession current;
    RefPtr<Vesk::Player> local(new Vesk::Player(current.session)), other(new Vesk::Player(current.session));
    current.session->SetLocalPlayer(local);
    // Two areas that belong to different players. A card takes its holder from the area it lies
    // in, so moving it between them is enough to change who sees it.
    Duv::Component* theirs = Add(new Duv::Component);
    theirs->SetPlayer(other);
    Duv::Component* mine = Add(new Duv::Component);
    mine->SetPlayer(local);
    theirs->SetSize(10, 10), mine->SetSize(10, 10);
    RefPtr<CivilCard> civil = Face("AGRICULTURE", false);
    RefPtr<MilitaryCard> military = MilFace("FIGHTING_BAND", false);
    for (Zov::MyCard* card : {static_cast<Zov::MyCard*>(civil.Get()), static_cast<Zov::MyCard*>(military.Get())}) {
        Add(card, theirs);
        // The facing stays the same through both halves; the move alone makes the face visible and
        // has it built.
        card->SetFacing(Duv::kFacingLocalOnly);
        card->ApplyChanges();
        Frame();
        Draw();
        EXPECT_FALSE(card->IsFaceBuilt()) << card->GetTypeName();
        card->RemoveFromParent();
        Add(card, mine);
        Frame();
        Draw();
        EXPECT_TRUE(card->IsFaceBuilt()) << card->GetTypeName();
    }
    EXPECT_TRUE(civil->IsPictureLoaded());
    EXPECT_EQ("Cards/img/military/FIGHTING_BAND.png", TextureOf(military->GetLayer("picture")));
}

}  // namespace

#include "game/table/views/faces/SessionFaceEnvironment.h"

namespace {

// Both arguments are null, so every answer is a default. Most of them are zero, null or false, but
// the player count is 4, so code that scales by it still gets a usable number. A null card is
// accepted as a question too and is no loot choice.
TEST(SessionFaces, WithoutASessionTheDefaultsHold)
{
    Zov::SessionFaceEnvironment environment(nullptr, nullptr);
    EXPECT_EQ(4, environment.GetPlayerCount());
    EXPECT_FALSE(environment.UsesDigitalRules());
    EXPECT_EQ(nullptr, environment.GetViewer());
    EXPECT_FALSE(environment.IsRaidLootChoiceOf(nullptr));
    EXPECT_EQ(0, environment.GetDictatorStrength());
    EXPECT_FALSE(environment.IsReplaying());
    EXPECT_EQ(0, environment.GetTableAge());
    // Without a table nothing is registered and no zoom is open.
    EXPECT_FALSE(environment.AreTooltipsEnabled());
    EXPECT_FALSE(environment.IsZoomAreaOpen());
    EXPECT_EQ(nullptr, environment.GetOverlayRoot());
}

}  // namespace
