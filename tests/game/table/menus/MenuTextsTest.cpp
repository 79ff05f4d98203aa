// Every text the action menus ask the game's string table for is there: in
// a started game with the shipped tables, every card of the game is shown
// in every place a menu knows (the row, the own and another hand, the own
// and another board) in the actions, the politics and the discard step of
// the first and a later round, with the reminders and the menus over the
// table; no string key is found missing, and no text says a word twice in
// a row (a name that carries its age given the age again).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/MissingNames.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardTexts.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/session/rules/turn/DecisionMenus.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/menus/ActionChecks.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/menus/DecisionMenus.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "tests/game/app/GameObjectFixture.h"

namespace {

using Vesk::RefPtr;
using Zov::GameSession;

// The tests here check menu texts against the real string table. Each one starts a game of one
// person against computers, plays until the person must decide, then sets the round, the phase or
// the person's image by hand, builds menus straight from their functions and reads the labels.
// Nothing is clicked and no move is posted, so the values changed by hand are saved first and
// written back at the end. The noted missing names are shared by the whole program, not held by
// the fixture, which is why they are cleaned up between tests.
class MenuTextsTest : public gametest::GameObjectTest {
protected:
    // Runs even when an ASSERT has left a test early, so a recording still switched on there
    // cannot carry noted names into the next test. The session goes before the base class takes
    // down the game that started it.
    void TearDown() override
    {
        Vesk::MissingNames::SetRecording(false);
        Vesk::MissingNames::Take();
        session.Reset();
        GameObjectTest::TearDown();
    }
    // A member rather than a local, so that TearDown decides when this reference is dropped.
    RefPtr<Zov::GameSession> session;
};

// Reading also empties the list: names of other kinds taken by the same call are dropped, and a
// second call returns only what was noted since the first.
std::vector<std::string> MissingStrings()
{
    std::vector<std::string> strings;
    // An entry looks like "string: ab-no-such-key"; rfind with position 0 tests only the start of
    // it, so this is a prefix check.
    for (const std::string& noted : Vesk::MissingNames::Take())
        if (noted.rfind("string:", 0) == 0) strings.push_back(noted);
    return strings;
}

// The menu's texts said twice in a row, markup left out ("a mine of age A A").
void NoteRepeatedWords(const Zov::ActionMenu& menu, std::vector<std::string>& found)
{
    // The texts of disabled buttons are gathered too, since a person can be shown the reason as
    // well as the label.
    std::vector<Vesk::String> texts = {menu.GetDescription(), menu.GetNote()};
    for (const auto& button : menu.GetButtons()) {
        texts.push_back(button->label);
        texts.push_back(button->GetDisabledText());
    }
    // Static, so each pattern is compiled once and not again for every one of the many menus. Tags
    // are replaced by nothing, which brings words parted only by markup next to each other: "age
    // <b>A</b> A" becomes "age A A" and is found.
    static const std::regex markup("<[^>]*>");
    // The closing word boundary keeps "the theme" from matching, while "the the" does. The match
    // is case-sensitive and expects exactly one space between the two words.
    static const std::regex repeated("\\b([A-Za-z]+) \\1\\b");  // words, not counts ("Computer 1 1 culture")
    for (const Vesk::String& text : texts) {
        const std::string plain = std::regex_replace(std::string(text.CStr()), markup, "");
        if (std::regex_search(plain, repeated)) found.push_back(plain);
    }
}

TEST_F(MenuTextsTest, EveryMenuOfEveryCardFindsItsTexts)
{
    // A fatal failure inside a helper returns only from that helper; this wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    game->StartServices();
    session = game->StartGame(gametest::OnePersonAgainstComputers(5).Get());
    ASSERT_TRUE(session);
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    Zov::Player* viewer = session->GetLocalGamePlayer();
    ASSERT_TRUE(viewer && viewer->GetImage());
    ASSERT_EQ(session.Get(), Zov::ActionMenu::GetSession()) << "the table installed its session";
    // The person may sit at any place: seat 0 is taken unless it is his own, then seat 1, so the
    // two players always differ.
    Zov::Player* other = session->GetPlayerAt(0) == viewer ? session->GetPlayerAt(1) : session->GetPlayerAt(0);
    GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
    ASSERT_TRUE(turn);
    Zov::CardDatabase* cards = Zov::GetCardDatabase();
    ASSERT_TRUE(cards);
    Zov::PlayerImage& image = *viewer->GetImage();
    // The loops below overwrite both values; they are put back once the last menu has been built.
    const int round = session->GetRound(), subPhase = turn->GetSubPhase();

    ASSERT_TRUE(Zov::GetGameText()) << "the shipped string table";
    // A text equal to its own key would mean that the lookup did not find it.
    EXPECT_NE(Vesk::String("ab-take-card"), Zov::GameText("ab-take-card"));
    // Whatever was noted during the start of the game is thrown away, as the check below expects
    // exactly one entry.
    Vesk::MissingNames::Take();
    Vesk::MissingNames::SetRecording(true);
    // This key is missing on purpose. It proves that recording works, without which the empty list
    // expected at the end would mean nothing. The check that follows also takes the entry out
    // again, so it is not counted there.
    Zov::GameText("ab-no-such-key");
    ASSERT_EQ(std::vector<std::string>{"string: ab-no-such-key"}, MissingStrings()) << "a missing key is noted";
    // Location 1 is the card row, which has no owner, 0 is a hand and 2 a board; the last two are
    // tried for the person and for another player.
    const struct {
        int location;
        Zov::Player* owner;
    } places[] = {{1, nullptr}, {0, viewer}, {0, other}, {2, viewer}, {2, other}};
    int menus = 0;
    std::vector<std::string> repeated;
    for (int sub : {int(GameSession::PoliticsAndActions::Actions), int(GameSession::PoliticsAndActions::Politics),
                    int(GameSession::PoliticsAndActions::Discard)}) {
        turn->SetPhase(sub, false, false);
        // Round 1 alone would not do, because some buttons, such as build and disband, are offered
        // only from round 2.
        for (int r : {1, 2}) {
            session->SetRound(r);
            for (const auto& civil : cards->GetCivilCards()) {
                RefPtr<Zov::CivilCard> face(new Zov::CivilCard(civil.Get()));
                for (const auto& place : places) {
                    face->SetLocation(place.location);
                    // A new menu for each place, so no button or text of the previous one is left
                    // in it.
                    Zov::ActionMenu menu;
                    menu.ShowForCard(face.Get(), place.owner, 0);
                    NoteRepeatedWords(menu, repeated);
                    ++menus;
                }
            }
            for (const auto& military : cards->GetMilitaryCards()) {
                RefPtr<Zov::MilitaryCard> face(new Zov::MilitaryCard(military.Get()));
                for (const auto& place : places) {
                    face->SetLocation(place.location);
                    Zov::ActionMenu menu;
                    menu.ShowForCard(face.Get(), place.owner, 0);
                    NoteRepeatedWords(menu, repeated);
                    ++menus;
                }
                // The returned menu is dropped: building it is enough to make its lookups, and
                // those are being recorded.
                if (military->IsEvent() || military->IsTerritory())
                    Zov::CreateSureEventDecisionMenu(viewer, military.Get(), 0);
            }
        }
    }
    // Every type is tried with either player first and with either one tapped, 16 x 2 x 2 = 64
    // reminders. The action carries no card, so these are the texts for a null card.
    for (int type = 0; type < 16; ++type) {
        for (Zov::Player* first : {viewer, other}) {
            const Zov::UnresolvedAction action(type, nullptr, first, first == viewer ? other : viewer, 0);
            for (Zov::Player* tapped : {viewer, other}) {
                Zov::ActionMenu reminder;
                Zov::ShowReminder(reminder, action, tapped);
            }
        }
    }
    // The unit bonus's question names the card of the waiting action (the
    // card texts read from the game's table, the leader in play).
    Zov::StringTableCardTexts texts([](const char* table) -> Vesk::StringManager* {
        // Compared as std::string, so that the characters count and not the addresses; a request
        // for any other table gets null.
        return std::string(table) == Zov::kGameStringsTable ? Zov::GetGameText() : nullptr;
    });
    Zov::CardTextSource* previousTexts = Zov::GetCardTextSource();
    Zov::SetCardTextSource(&texts);
    const Zov::CardDefinition* leader = image.leader;
    image.leader = cards->FindCivilCard("DERVANT_HALSTREN");
    ASSERT_TRUE(image.leader);
    const Zov::CardDefinition* unit = nullptr;
    for (const auto& civil : cards->GetCivilCards())
        if (civil->IsMilitaryUnitTech() && !unit) unit = civil.Get();
    ASSERT_TRUE(unit);
    for (const char* title : {"desc-decision-what-build", "desc-decision-what-upgrade", "desc-decision-what-develop"}) {
        Zov::DecisionMenu question;
        question.player = viewer;
        question.title = title;
        question.text = "desc-decision-halstren";
        question.card = unit;
        question.from = unit;
        RefPtr<Zov::ActionMenu> bonus = Zov::CreateFollowUpDecisionMenu(question);
        ASSERT_TRUE(bonus);
        NoteRepeatedWords(*bonus, repeated);
        const std::string text = bonus->GetDescription().CStr();
        EXPECT_EQ(std::string::npos, text.find("???")) << title << ": " << text;
        EXPECT_EQ(std::string::npos, text.find('[')) << title << ": " << text;
        EXPECT_NE(std::string::npos, text.find(title == std::string("desc-decision-what-develop")
                                                   ? unit->GetColoredName().CStr()
                                                   : unit->GetAccusativeName().CStr()))
            << title << ": " << text;
    }
    image.leader = leader;
    Zov::SetCardTextSource(previousTexts);
    // These four are built only for the strings they look up, so they must come before the
    // recording is switched off.
    Zov::CreateForfeitMenu(viewer);
    Zov::CreateResignMenu(viewer);
    Zov::CreateAbandonMenu(viewer);
    Zov::CreateTovarikMenu(viewer);
    Vesk::MissingNames::SetRecording(false);
    turn->SetPhase(subPhase, false, false);
    session->SetRound(round);
    // Guards against loops that ran over nothing. Each card gives 3 phases x 2 rounds x 5 places =
    // 30 menus, so passing 1000 takes at least 34 cards.
    EXPECT_GT(menus, 1000);
    std::string said;
    // Only the first five are listed, to keep the message readable; the count in front of them is
    // the full one.
    for (size_t i = 0; i < repeated.size() && i < 5; ++i) said += "\n  " + repeated[i];
    EXPECT_TRUE(repeated.empty()) << repeated.size() << " texts say a word twice:" << said;
    const std::vector<std::string> missing = MissingStrings();
    std::string listed;
    for (const std::string& name : missing) listed += "\n  " + name;
    EXPECT_TRUE(missing.empty()) << listed;
}

// A unit in play names the units it builds, upgrades from and disbands in
// the genitive ("Build the infantry unit of age I"), the one it upgrades to
// in the accusative, read from the shipped table.
TEST_F(MenuTextsTest, AUnitsButtonsNameItsUnitsInTheGenitive)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    game->StartServices();
    session = game->StartGame(gametest::OnePersonAgainstComputers(5).Get());
    ASSERT_TRUE(session);
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    Zov::Player* viewer = session->GetLocalGamePlayer();
    ASSERT_TRUE(viewer && viewer->GetImage());
    Zov::StringTableCardTexts texts([](const char* table) -> Vesk::StringManager* {
        return std::string(table) == Zov::kGameStringsTable ? Zov::GetGameText() : nullptr;
    });
    Zov::CardTextSource* previousTexts = Zov::GetCardTextSource();
    Zov::SetCardTextSource(&texts);
    Zov::PlayerImage& image = *viewer->GetImage();
    Zov::CardDatabase* cards = Zov::GetCardDatabase();
    const Zov::CardDefinition* warriors = cards->FindCivilCard("WARRIORS");
    const Zov::CardDefinition* swordsmen = cards->FindCivilCard("SWORDSMEN");
    ASSERT_TRUE(warriors && swordsmen);
    ASSERT_TRUE(image.GetTechSlot(warriors) && image.GetTechSlot(warriors)->count > 0) << "the warriors of the start";
    // Both units must be in play: the warriors of the start are what the upgrade is made from, and
    // a count of 1 on the swordsmen gives the disband button something to disband.
    image.PutCardInPlay(swordsmen);
    image.GetTechSlot(swordsmen)->count = 1;
    // If the two forms were the same, a label using the wrong one would still pass.
    ASSERT_NE(swordsmen->GetGenitiveName(), swordsmen->GetAccusativeName()) << "the two forms differ";

    // Building and disbanding are offered from the second round.
    const int round = session->GetRound();
    session->SetRound(2);
    RefPtr<Zov::CivilCard> face(new Zov::CivilCard(swordsmen));
    face->SetLocation(2);
    Zov::ActionMenu menu;
    menu.ShowForCard(face.Get(), viewer, 0);
    const struct {
        const char* command;
        Vesk::String label;
    } expected[] = {
        {"build", Zov::GameText("ab-build-unit", swordsmen->GetGenitiveName())},
        {"upgrade", Zov::GameText("ab-upgrade-unit", warriors->GetGenitiveName(), swordsmen->GetAccusativeName())},
        {"destroy", Zov::GameText("ab-disband-unit", swordsmen->GetGenitiveName())},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.command);
        const Zov::ActionButton* found = nullptr;
        for (const auto& button : menu.GetButtons())
            if (button->command == Vesk::String(e.command) && !found) found = button.Get();
        ASSERT_TRUE(found);
        EXPECT_EQ(e.label, found->label);
        // The expected label comes from the same GameText call, so a table entry that leaves out
        // its argument would equal itself above. Looking for the name in the text catches that.
        EXPECT_NE(std::string::npos, std::string(found->label.CStr()).find(
                                         (std::string(e.command) == "upgrade" ? warriors : swordsmen)->GetGenitiveName().CStr()))
            << found->label.CStr();
    }
    session->SetRound(round);
    Zov::SetCardTextSource(previousTexts);
}

// A BREAKTHROUGH's labels carry its bonus, one more while SILK_ROAD's
// benefit is there: on the develop decision of a technology played from the
// hand and on the card's own menu in the hand; so does FRUGALITY's on the
// population decision.
TEST_F(MenuTextsTest, ABreakthroughsLabelsCountTheSilkRoad)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    game->StartServices();
    session = game->StartGame(gametest::OnePersonAgainstComputers(5).Get());
    ASSERT_TRUE(session);
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    Zov::Player* viewer = session->GetLocalGamePlayer();
    ASSERT_TRUE(viewer && viewer->GetImage());
    Zov::PlayerImage& image = *viewer->GetImage();
    Zov::CardDatabase* cards = Zov::GetCardDatabase();
    const Zov::CardDefinition* breakthrough = cards->FindCivilCard("BREAKTHROUGH_1");
    const Zov::CardDefinition* alchemy = cards->FindCivilCard("ALCHEMY");
    const Zov::CardDefinition* silk = cards->FindCivilCard("SILK_ROAD");
    ASSERT_TRUE(breakthrough && alchemy && silk);
    const Zov::CardDefinition* frugality = cards->FindCivilCard("FRUGALITY_1");
    ASSERT_TRUE(frugality);
    // Pins the base bonus of both cards, on which the 2 and 3 of the cases below rest.
    ASSERT_EQ(2, breakthrough->GetFirstGenericEffect());
    ASSERT_EQ(2, frugality->GetFirstGenericEffect());
    // A copy, not a reference, as the hand is emptied next. The cards then go in in a fixed order,
    // BREAKTHROUGH_1 at 0, ALCHEMY at 1 and FRUGALITY_1 at 2, and the buttons are later found by
    // these indices.
    const auto hand = image.civilHand;
    image.civilHand.clear();
    image.AddCardToHand(breakthrough, false, -1);
    image.AddCardToHand(alchemy, false, -1);
    image.AddCardToHand(frugality, false, -1);
    const auto wonders = image.completedWonders;
    const bool silkUsed = image.silkRoadUsed;
    // Cards are played from the hand in the actions of a later round.
    GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
    ASSERT_TRUE(turn);
    const int round = session->GetRound(), subPhase = turn->GetSubPhase();
    turn->SetPhase(GameSession::PoliticsAndActions::Actions, false, false);
    session->SetRound(2);
    const struct {
        bool silkRoad;
        int bonus;
    } cases[] = {{false, 2}, {true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silkRoad);
        // Each case starts again from the saved wonders, so the card pushed for one case cannot
        // reach another.
        image.completedWonders = wonders;
        image.silkRoadUsed = false;
        if (c.silkRoad) image.completedWonders.push_back(silk);
        // Checks the setup itself: without the added wonder the benefit must be absent, so the
        // wonders the person already had do not grant it.
        ASSERT_EQ(c.silkRoad, image.CanUseSilkRoad());

        Vesk::RefPtr<Zov::ActionMenu> develop = Zov::CreateDevelopDecisionMenu(viewer, alchemy);
        ASSERT_TRUE(develop);
        const Zov::ActionButton* use = nullptr;
        for (const auto& b : develop->GetButtons())
            if (b->civilHandIndex == 0 && !use) use = b.Get();
        ASSERT_TRUE(use) << "the button that uses the card";
        EXPECT_EQ(Zov::GameText("ab-decision-action-breakthrough-use", c.bonus, breakthrough->GetColoredName()),
                  use->label);

        RefPtr<Zov::CivilCard> face(new Zov::CivilCard(breakthrough));
        face->SetLocation(0);
        Zov::ActionMenu inHand;
        inHand.ShowForCard(face.Get(), viewer, 0);
        // The menu of the BREAKTHROUGH names the technology it would develop, here ALCHEMY, so the
        // button is found by its command and not by a hand index.
        const Zov::ActionButton* play = nullptr;
        for (const auto& b : inHand.GetButtons())
            if (b->command == Vesk::String("develop") && !play) play = b.Get();
        ASSERT_TRUE(play);
        EXPECT_EQ(Zov::GameText("ab-play-breakthrough", c.bonus, alchemy->GetColoredName()), play->label);
        // 5 - bonus swaps the two cases, 2 for 3 and 3 for 2. The label with the other number must
        // differ, or the check above would pass for a text that shows no number.
        EXPECT_NE(Zov::GameText("ab-play-breakthrough", 5 - c.bonus, alchemy->GetColoredName()), play->label)
            << "the number is in the text";

        Vesk::RefPtr<Zov::ActionMenu> population = Zov::CreatePopulationDecisionMenu(viewer);
        ASSERT_TRUE(population) << "a FRUGALITY to use";
        const Zov::ActionButton* grow = nullptr;
        for (const auto& b : population->GetButtons())
            if (b->civilHandIndex == 2 && !grow) grow = b.Get();
        ASSERT_TRUE(grow);
        EXPECT_EQ(Zov::GameText("ab-decision-action-frugality-use", c.bonus, frugality->GetColoredName()), grow->label);
    }
    image.completedWonders = wonders;
    image.silkRoadUsed = silkUsed;
    image.civilHand = hand;
    turn->SetPhase(subPhase, false, false);
    session->SetRound(round);
}

}  // namespace

