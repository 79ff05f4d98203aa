// The deck overview over a seeded game on the table: the locations it gives
// the cards as the person at this machine may know them (never an
// opponent's hidden card), its tabs, stacks and counts, its grid, and the
// deck taps that open, switch and close it through the gesture router.
#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/Gesture.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Texture.h"
#include "engine/app/render/TextureCensus.h"
#include "game/table/widgets/Window.h"
#include "engine/app/resources/ResourceManager.h"
#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"
#include "game/rules/cards/CardInstance.h"
#include "game/table/cardlist/CardListScene.h"
#include "game/table/cardlist/CardShowScene.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/widgets/Label.h"
#include "tests/game/rules/cards/CardTestSupport.h"
#include "tests/game/table/scene/GameSceneFixture.h"
#include "tests/support/BackgroundPictures.h"

namespace {

using scenetest::GameSceneTest;

// The helpers split into two ways of getting an overview: MakeList builds one straight over the
// scene and keeps it in `list`, while tests that tap the table's decks leave `list` empty and read
// the overview the session made. The play helpers must run first in either case, because both ways
// need a started game.
class CardListSceneTest : public GameSceneTest {
protected:
    void TearDown() override
    {
        // The overview was built on the table's scene and the session, so this reference goes
        // before the base fixture starts taking those down.
        list.Reset();
        GameSceneTest::TearDown();
    }
    // A game at the person's second turn.
    void StartAtTheSecondTurn()
    {
        // PlayToTheSecondTurn fills both of these for its caller. The tests here need just the
        // state of the game it leaves, so both are dropped on return.
        Answers answers;
        Zov::TokenBanks* banks = nullptr;
        PlayToTheSecondTurn(answers, banks);
    }
    // Turns that only take cards, until the person and an opponent hold military cards.
    bool PlayUntilMilitaryHands()
    {
        // Returns true with the person still to act, because the hands are counted before his turn
        // is played. It returns false when a run to his turn fails or twelve turns pass without
        // both sides holding military cards, so callers must assert the result.
        Answers answers;
        for (int turn = 0; turn < 12; ++turn) {
            if (!RunUntilPersonActs(answers, true)) return false;
            // The sum runs over players from index 1 on, so one opponent with a single military
            // card is enough. The test that follows needs somebody else's hidden card, not one in
            // each hand.
            int opponents = 0;
            for (int i = 1; i < session->GetPlayerCount(); ++i)
                opponents += Table().GetHand(Seat(Opponent(i))).GetMilitaryCardCount();
            if (opponents > 0 && Table().GetHand(Seat(Person())).GetMilitaryCardCount() > 0) return true;
            PlayPersonsTurn();
        }
        return false;
    }
    // The overview made over the table as the deck taps make it.
    Zov::CardListScene& MakeList()
    {
        // The member keeps the scene alive even after the game removes it, so the returned
        // reference holds until `list` is reset or this is called again. A second call replaces
        // the reference but does not take the earlier scene off the game.
        list = new Zov::CardListScene(scene, *session);
        game->PushScene(list.Get());
        return *list;
    }
    // The faces of a definition, in pool order.
    template <class Face, class Definition>
    static std::vector<Face*> FacesOf(const std::vector<Vesk::RefPtr<Face>>& pool, const Definition* d)
    {
        // Faces are matched by the definition's address, not by its id, so the definition must
        // come from the same session as the pool. The result holds bare pointers that the pool
        // keeps alive, and it is empty when no face matches. Pool order matters to callers: the
        // copies of a card are given their codes in that order.
        std::vector<Face*> out;
        for (const auto& face : pool)
            if (face->GetDefinition() == d) out.push_back(face.Get());
        return out;
    }
    static int CountCode(const Zov::CardListScene::CivilFaces& pool, int code)
    {
        // The cast turns the iterator difference into an int, so that it compares with the deck
        // counts without mixing types.
        return int(std::count_if(pool.begin(), pool.end(), [&](const auto& f) { return f->GetNoteCode() == code; }));
    }
    Zov::Player* Opponent(int i) const { return session->GetPlayerAt(i); }
    int Seat(Zov::Player* p) const { return Table().SeatOf(p); }
    // A tap delivered to the state's routing, as the router would deliver it.
    bool RouteTap(Duv::Component* component)
    {
        // The event carries no position; the component alone says what was tapped. This goes
        // straight to the state, so it reaches a table deck even while the overview blocks the
        // scene's input, where ClickOn would meet the overview instead.
        Vesk::TapGestureEvent tap;
        return session->GetCurrentGameState()->HandleInput(component, tap);
    }

    // Filled by MakeList alone. It stays null in tests that open the overview by tapping a deck.
    Vesk::RefPtr<Zov::CardListScene> list;
};

// The test works from the outside in: first the marks on the pool, then an opponent's event and
// the person's own event side by side on the events tab, the age's tab and the large strip. The
// same two faces are followed through all three views, so the own event shows that the hiding is
// selective.
TEST_F(CardListSceneTest, MilitaryMarksShowOnlyWhatThePersonMayKnow)
{
    StartAtTheSecondTurn();
    ASSERT_TRUE(PlayUntilMilitaryHands());
    Zov::CardListScene& cards = MakeList();
    // Marks are put on faces already in the pool, so all four ages are loaded before the marking
    // pass. A card of an age left out would have no face to carry its mark.
    for (int age = 0; age < 4; ++age) cards.LoadMilitaryCards(age);
    cards.MarkMilitaryCards();

    // The second argument picks the kind of mark for a player. As used in these tests, 0 is a card
    // in his hand, 1 a card he has in play and 2 an event he placed.
    const int own = Zov::CardListScene::GetPlayerMark(Person(), 0);
    ASSERT_GE(own, 1);
    // The person's hand: one face per card carries his hand mark.
    std::map<const Zov::MilitaryCardDefinition*, int> held;
    // Counts copies for each definition, because the number of marked faces must match exactly.
    // With two copies in hand and three faces in the pool, two faces are marked and the third
    // stays plain.
    for (const auto& card : Table().GetHand(Seat(Person())).GetMilitaryCards()) ++held[card->GetMilitary()];
    ASSERT_FALSE(held.empty()) << "the person holds military cards at his second turn";
    for (const auto& [definition, count] : held) {
        int marked = 0;
        for (Zov::MilitaryCard* face : FacesOf(cards.GetMilitaryPool(), definition)) marked += face->HasNote(own);
        EXPECT_EQ(count, marked) << definition->GetId().CStr();
    }
    // The opponents hold cards too, and none of their hands shows.
    int opponentsCards = 0;
    for (int i = 1; i < session->GetPlayerCount(); ++i)
        opponentsCards += Table().GetHand(Seat(Opponent(i))).GetMilitaryCardCount();
    // Without a card in some opponent's hand the loop below would pass while proving nothing.
    ASSERT_GT(opponentsCards, 0);
    // Marks 1 to 4 are checked, not just those of the seated players, so a mark worked out from a
    // wrong index would show here as well.
    for (const auto& face : cards.GetMilitaryPool())
        for (int mark = 1; mark <= 4; ++mark)
            if (mark != own) { EXPECT_FALSE(face->HasNote(mark)) << face->GetIdentifier().CStr() << " shows hand " << mark; }

    // An event an opponent put on the future events of age I: his mark is
    // kept for the counts, but the person sees neither its face nor who put it there.
    Zov::Player* bob = Opponent(1);
    // A definition the person also holds would carry his own hand mark and could be confused with
    // the one placed here, so held definitions are passed over.
    const Zov::MilitaryCardDefinition* secret = nullptr;
    for (const auto& d : session->GetMilitaryCards())
        if (d->GetAge() == 1 && held.count(d.Get()) == 0) {
            secret = d.Get();
            break;
        }
    ASSERT_TRUE(secret);
    Zov::CardInstanceRef placed(new Zov::CardInstance(secret));
    // The same instance goes on the deck and into Bob's list of placed events. The deck says where
    // the card lies and the list says who put it there; the mark checked below needs both.
    Table().GetEventBoard().GetFutureDeck().AddCardOnTop(placed);
    bob->AddPlacedEventCard(placed);
    // And one the person put there himself.
    const Zov::MilitaryCardDefinition* mine = nullptr;
    // It must differ from the secret one, because the faces are told apart below by definition
    // alone.
    for (const auto& d : session->GetMilitaryCards())
        if (d->GetAge() == 1 && d.Get() != secret && held.count(d.Get()) == 0) {
            mine = d.Get();
            break;
        }
    ASSERT_TRUE(mine);
    Zov::CardInstanceRef own_event(new Zov::CardInstance(mine));
    Table().GetEventBoard().GetFutureDeck().AddCardOnTop(own_event);
    Person()->AddPlacedEventCard(own_event);

    cards.SelectTab(Zov::CardListScene::kEventsTab);
    cards.ShowOverlayWindow(true);
    // The shown faces, pies and notes are read after a frame has run with the events tab selected
    // and the window open.
    Frame(0);
    Zov::MilitaryCard* hidden = nullptr;
    Zov::MilitaryCard* known = nullptr;
    size_t hiddenEntry = 0;
    // The shown faces and the pies run in parallel, so the index found for the hidden face also
    // finds its pie. A pie entry can be null, which is why it is asserted before use.
    const auto& laidOut = cards.GetShownMilitaryFaces();
    for (size_t i = 0; i < laidOut.size(); ++i) {
        if (laidOut[i]->GetDefinition() == secret) hidden = laidOut[i].Get(), hiddenEntry = i;
        if (laidOut[i]->GetDefinition() == mine) known = laidOut[i].Get();
    }
    ASSERT_TRUE(hidden && known) << "both future events are laid out";
    EXPECT_EQ(Duv::kFacingDown, hidden->GetFacing()) << "an opponent's event stays face down";
    // The mark is on the face even though the person may not know it. Hiding is therefore a matter
    // of facing and icons, and code that shows notes must not take a mark as leave to show it.
    EXPECT_TRUE(hidden->HasNote(Zov::CardListScene::GetPlayerMark(bob, 2)));
    ASSERT_LT(hiddenEntry, cards.GetPies().size());
    // Its entry says only that others know cards of its age, never which (texts read as keys here).
    ASSERT_TRUE(cards.GetPies()[hiddenEntry]);
    EXPECT_EQ(std::string("knowledgePie"), cards.GetPies()[hiddenEntry]->GetName().CStr());
    EXPECT_EQ(Duv::kFacingUp, known->GetFacing()) << "the person knows his own event";

    // The age's military tab, locations shown, and the card shown large: still its back.
    cards.GetEyeButton()->ShowPressed();
    // Deck 1 without the civil flag is the military tab of age I, index 4. The checks below reuse
    // the face pointers found on the events tab, so they rely on the pool keeping age I's faces
    // through this switch.
    cards.SelectDeckTab(1, false);
    cards.Refresh();
    EXPECT_TRUE(cards.AreLocationsShown());
    EXPECT_EQ(Duv::kFacingDown, hidden->GetFacing()) << "hidden on its age's tab";
    // A pie may still exist from the events tab. What counts is that it hangs on no parent and so
    // is not drawn.
    EXPECT_FALSE(hidden->GetPie() && hidden->GetPie()->GetParent()) << "no icon tells where it lies";
    EXPECT_EQ(Duv::kFacingUp, known->GetFacing());
    // The known card is tapped because the strip takes the whole tab with it, so the hidden card
    // stands on the strip too without having been tapped itself.
    ClickOn(known);
    ASSERT_TRUE(cards.GetShowScene() && cards.GetShowScene()->IsOverlayShown());
    EXPECT_EQ(Duv::kFacingDown, hidden->GetFacing()) << "hidden on the large strip";
    EXPECT_EQ(Duv::kFacingUp, known->GetFacing());
}

// What the players have in play: a pact with its three players and its
// description between its partners, a war with who declared it on whom, a
// colony and an exclusive tactic on their holder's table.
TEST_F(CardListSceneTest, PactsWarsColoniesAndExclusiveTacticsShowWhoHoldsThem)
{
    StartAtTheSecondTurn();
    // The game's texts of the two notes.
    cardtest::MapTextSource texts;
    texts.tables[Zov::faceart::kGameStrings] = {{"desc-play-pact-PEACE_TREATY", "[p] and [p1] gain 1 culture per turn each."},
                                               {"note-declared-war", "War declared by [p] on [p1]."}};
    // Declared after `texts`, so it is destroyed first and the source never points at a table that
    // is gone.
    const cardtest::ScopedTextSource textSource(&texts);
    Zov::CardListScene& cards = MakeList();
    for (int age = 0; age < 4; ++age) cards.LoadMilitaryCards(age);
    // Returns null for an id the session's card set lacks. The four cards are asserted together
    // once all of them have been looked up.
    auto definition = [&](const char* id) -> const Zov::MilitaryCardDefinition* {
        for (const auto& d : session->GetMilitaryCards())
            if (d->GetId() == id) return d.Get();
        return nullptr;
    };
    const Zov::MilitaryCardDefinition* pactCard = definition("PEACE_TREATY");
    const Zov::MilitaryCardDefinition* warCard = definition("WAR_OVER_CULTURE");
    const Zov::MilitaryCardDefinition* colonyCard = nullptr;
    const Zov::MilitaryCardDefinition* tacticCard = nullptr;
    for (const auto& d : session->GetMilitaryCards()) {
        // Any territory will do, but the tactic is held to age I. The first match in session order
        // is kept by the null test.
        if (!colonyCard && d->IsTerritory()) colonyCard = d.Get();
        if (!tacticCard && d->IsTactic() && d->GetAge() == 1) tacticCard = d.Get();
    }
    ASSERT_TRUE(pactCard && warCard && colonyCard && tacticCard);
    Zov::Player* bob = Opponent(1);
    Zov::Player* carol = Opponent(2);
    // Each partner's image gets its own Pact object with the same contents. The person stands as
    // both side A and the one who offered, Bob as side B, which is what the three colours below
    // read back.
    Person()->GetImage()->pacts.emplace_back(new Zov::Pact(pactCard, Person(), bob, Person()));
    bob->GetImage()->pacts.emplace_back(new Zov::Pact(pactCard, Person(), bob, Person()));
    // Bob declares and the person is the target, so the entry goes on Bob's image. His in-play
    // mark on the card is what tells the declarer from the target.
    bob->GetImage()->AddQuestion(new Zov::UnresolvedAction(Zov::UnresolvedAction::War, warCard, bob, Person(), 0));
    carol->GetImage()->colonies.push_back(colonyCard);
    // An exclusive tactic is one waiting in its player's list on the session, not a card on his
    // board. The face then gets two notes, one for the exclusivity and one for Carol.
    session->GetWaitingTactics(carol).push_back(Zov::CardInstanceRef(new Zov::CardInstance(tacticCard)));
    // The pass reads the players' state when it is called, so it has to follow the set-up above.
    // Nothing marks the faces as the images change.
    cards.MarkMilitaryCards();

    // The first face in pool order is looked at, since with several copies of a card the marks go
    // to the earliest ones.
    auto only = [&](const Zov::MilitaryCardDefinition* d) -> Zov::MilitaryCard* {
        const std::vector<Zov::MilitaryCard*> faces = FacesOf(cards.GetMilitaryPool(), d);
        return faces.empty() ? nullptr : faces.front();
    };
    Zov::MilitaryCard* pact = only(pactCard);
    ASSERT_TRUE(pact);
    EXPECT_TRUE(pact->HasNote(Zov::CardListScene::kMarkPact));
    EXPECT_EQ(Person()->GetColorIndex(), pact->GetPactOfferedByColour());
    EXPECT_EQ(Person()->GetColorIndex(), pact->GetPactSideAColour());
    EXPECT_EQ(bob->GetColorIndex(), pact->GetPactSideBColour());
    const std::string pactNote = pact->GetText().CStr();
    // The search text leaves out the part with [p] and [p1], so the check does not depend on how
    // the players' names are written into the sentence.
    EXPECT_NE(std::string::npos, pactNote.find("gain 1 culture per turn each")) << pactNote;

    Zov::MilitaryCard* war = only(warCard);
    ASSERT_TRUE(war);
    EXPECT_TRUE(war->HasNote(Zov::CardListScene::kMarkWar));
    EXPECT_TRUE(war->HasNote(Zov::CardListScene::GetPlayerMark(bob, 1)));
    const std::string warNote = war->GetText().CStr();
    EXPECT_NE(std::string::npos, warNote.find("War declared by")) << warNote;

    Zov::MilitaryCard* colony = only(colonyCard);
    ASSERT_TRUE(colony);
    EXPECT_TRUE(colony->HasNote(Zov::CardListScene::GetPlayerMark(carol, 1)));
    Zov::MilitaryCard* tactic = only(tacticCard);
    ASSERT_TRUE(tactic);
    EXPECT_TRUE(tactic->HasNote(Zov::CardListScene::kMarkExclusiveTactic));
    EXPECT_TRUE(tactic->HasNote(Zov::CardListScene::GetPlayerMark(carol, 1)));

    // Once the pact and the war are over, the next pass leaves their faces plain.
    Person()->GetImage()->pacts.clear();
    // Both partners' lists are emptied, since either copy of the pact would be enough to keep the
    // note on the card.
    bob->GetImage()->pacts.clear();
    bob->GetImage()->wars.clear();
    cards.MarkMilitaryCards();
    // These are the same faces as before, not new ones, so the pass has to wipe the old notes and
    // text before it sets any. Otherwise a finished pact or war would stay written on its card.
    EXPECT_FALSE(pact->HasNote(Zov::CardListScene::kMarkPact));
    EXPECT_EQ(std::string::npos, std::string(pact->GetText().CStr()).find("gain 1 culture per turn each"));
    EXPECT_EQ(std::string::npos, std::string(war->GetText().CStr()).find("War declared by"));
}

TEST_F(CardListSceneTest, CivilCodesFollowHandsRowDecksAndTheRest)
{
    StartAtTheSecondTurn();
    Zov::CardListScene& cards = MakeList();
    // The size is taken after two loads and compared after a third. If each call added its n faces
    // again, the size would be 2n here and 3n after the next call.
    cards.LoadCivilCards(0);
    cards.LoadCivilCards(0);
    const size_t loaded = cards.GetCivilPool().size();
    cards.LoadCivilCards(0);
    EXPECT_EQ(loaded, cards.GetCivilPool().size()) << "an age is made once";
    cards.LoadCivilCards(1);
    // Age III is left out on purpose of the count at the end: with ages A to II loaded, the faces
    // in a later deck are exactly those of age II.
    cards.LoadCivilCards(2);
    cards.MarkCivilCards();
    const auto& pool = cards.GetCivilPool();
    // After a pass each loaded face has some code. The cards found nowhere on the table must still
    // fall into one of the remaining places.
    for (const auto& face : pool) EXPECT_NE(Zov::CardListScene::kUnplaced, face->GetNoteCode());

    // Hands first: the person's civil cards carry his colour.
    const int colour = Person()->GetColorIndex();
    std::map<const Zov::CardDefinition*, int> hand;
    for (const auto& card : Table().GetHand(Seat(Person())).GetCivilCards()) ++hand[card->GetCivil()];
    for (const auto& [definition, count] : hand) {
        int coded = 0;
        // The comparison yields 0 or 1, which is added. Other copies of the card may carry other
        // codes, so the count is compared with the hand and not with the number of faces.
        for (Zov::CivilCard* face : FacesOf(pool, definition)) coded += face->GetNoteCode() == colour;
        EXPECT_EQ(count, coded) << definition->GetId().CStr();
    }
    // The row by thirds.
    const Zov::CardRowModel& row = Table().GetCardRow();
    for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
        const Zov::CardInstance* card = row.GetCardAt(i);
        if (!card) continue;
        // Slots 0 to 4 give 9, slots 5 to 8 give 10 and the rest give 11. Slot 4 is thus the last
        // with code 9 and slot 9 the first with code 11.
        const int code = i < 5 ? 9 : i < 9 ? 10 : 11;
        std::vector<Zov::CivilCard*> faces = FacesOf(pool, card->GetCivil());
        // One copy with the right code is enough. Another copy of the same card may lie in a hand
        // or in a different third of the row, with its own code.
        EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), [&](auto* f) { return f->GetNoteCode() == code; }))
            << "row slot " << i;
    }
    // Every card of the draw deck, and a later age's cards lie in its deck.
    EXPECT_EQ(Table().GetCivilDeck().GetCardCount(), CountCode(pool, Zov::CardListScene::kDrawDeck));
    int ageTwo = 0;
    for (const auto& face : pool) ageTwo += face->GetDefinition()->GetAge() == 2;
    EXPECT_GT(ageTwo, 0);
    // Age II's deck has not been started at the second turn, so the two numbers must agree.
    EXPECT_EQ(ageTwo, CountCode(pool, Zov::CardListScene::kLaterDeck));
}

TEST_F(CardListSceneTest, TabsStackOneBackPerFiveCardsAndTheGridKeepsFiveColumnsAtLeast)
{
    StartAtTheSecondTurn();
    Zov::CardListScene& cards = MakeList();
    EXPECT_EQ(11, cards.GetTabCount()) << "no wonders-and-leaders tab without the mixed set";
    EXPECT_EQ(cards.GetTab(0), cards.GetTab(2)) << "0 - 2 are the events slot";
    EXPECT_EQ(7, Zov::CardListScene::GetTabForDeck(0, true));
    EXPECT_EQ(4, Zov::CardListScene::GetTabForDeck(1, false));
    for (int index = 3; index <= 10; ++index) {
        SCOPED_TRACE(index);
        const int count = cards.GetTabCardCount(index);
        EXPECT_EQ(std::to_string(count), cards.GetCountLabel(index)->GetText().CStr());
        // Whole-number division: 0 to 4 cards give one back, 5 give two and 12 give three. An
        // empty deck therefore still shows one back.
        EXPECT_EQ(size_t(count / 5 + 1), cards.GetStack(index)->GetChildCount()) << count << " cards";
    }
    // The current age's civil tab counts the cards still in the draw deck, not all the cards of
    // that age.
    EXPECT_EQ(Table().GetCivilDeck().GetCardCount(), cards.GetTabCardCount(7 + session->GetAge()));
    // Index 12 lies past the last tab. The count answers 0 for it, so callers need no range check
    // of their own.
    EXPECT_EQ(0, cards.GetTabCardCount(12));

    cards.SelectDeckTab(0, true);
    EXPECT_TRUE(cards.GetHighlight(7)->IsVisible());
    EXPECT_FALSE(cards.GetHighlight(8)->IsVisible());
    cards.ShowOverlayWindow(true);
    Frame(0);
    const auto& shown = cards.GetShownCivilFaces();
    ASSERT_GT(shown.size(), 5u);
    // Sets give the number of distinct positions. This works on floats because faces in one column
    // or row are given the very same coordinate.
    std::set<float> rows, columns;
    for (const auto& face : shown) {
        EXPECT_EQ(0, face->GetDefinition()->GetAge());
        EXPECT_TRUE(face->GetParent()) << "laid out on the window";
        rows.insert(face->GetY());
        columns.insert(face->GetX());
    }
    EXPECT_GE(columns.size(), 5u);
    const float scale = shown.front()->GetScaleX();
    // The first column stands one scaled face width plus 10 from the left. A face 100 wide at
    // scale 0.5 would have its x at 60.
    EXPECT_NEAR(Zov::CardListScene::kFaceWidth * scale + 10, shown.front()->GetX(), 0.01f);
    // The set is sorted, so its last element is the lowest row. The face's y is its middle, hence
    // half the scaled height is added to reach its bottom edge.
    EXPECT_LE(*rows.rbegin() + Zov::CardListScene::kFaceHeight * scale / 2, cards.GetOverlayContent()->GetHeight())
        << "the last row stays on the window";
}

TEST_F(CardListSceneTest, DeckTapsOpenSwitchAndCloseTheOverviewThroughTheRouter)
{
    StartAtTheSecondTurn();
    Frames(10, 33);
    Duv::CardDeck* civil = scene->GetDeckInSlot(Zov::GameScene::CivilSlot);
    Duv::CardDeck* military = scene->GetDeckInSlot(Zov::GameScene::MilitarySlot);
    ASSERT_TRUE(civil && military);
    const int age = session->GetAge();

    ClickOn(civil);
    Frame(0);
    // The session hands out a base type, so the cast also checks that the right kind of scene was
    // made. It gives null when the tap opened nothing.
    auto* opened = dynamic_cast<Zov::CardListScene*>(session->GetCardListScene());
    ASSERT_TRUE(opened) << "the session keeps the overview";
    EXPECT_TRUE(opened->IsOverlayShown());
    EXPECT_EQ(age + 7, opened->GetSelectedTab());
    EXPECT_TRUE(scene->IsInputBlocked()) << "the table waits beneath";
    EXPECT_FALSE(opened->GetShownCivilFaces().empty());
    // The game's framed window, its close button at the game's UI scale in its corner.
    auto* window = dynamic_cast<Zov::Window*>(opened->GetOverlayWindow());
    ASSERT_TRUE(window);
    ASSERT_EQ(window->GetCloseButton().Get(), opened->GetCloseButton());
    const float ui = Duv::Game::Get()->GetUIScale();
    EXPECT_FLOAT_EQ(ui, opened->GetCloseButton()->GetScaleX());
    // The button's x lies three quarters of its scaled size in from the right edge, so it moves
    // with the UI scale as well as with the window's width.
    EXPECT_FLOAT_EQ(window->GetWidth() - 0.75f * ui * Zov::kWindowCloseSize, opened->GetCloseButton()->GetX());
    EXPECT_EQ(window, opened->GetCloseButton()->GetParent());
    // Later children are drawn over earlier ones, so the button has to be the last child even
    // after the list's content has been added.
    EXPECT_EQ(opened->GetCloseButton(), window->GetChildren().back().Get()) << "above the list's content";

    // The list's tab of the military deck switches to it; the deck's tab again closes the list.
    ClickOn(opened->GetTab(age + 3));
    EXPECT_EQ(age + 3, opened->GetSelectedTab());
    EXPECT_TRUE(opened->IsOverlayShown());
    EXPECT_FALSE(opened->GetShownMilitaryFaces().empty());
    ClickOn(opened->GetTab(age + 3));
    EXPECT_FALSE(opened->IsOverlayShown());
    EXPECT_FALSE(scene->IsInputBlocked()) << "the table takes taps again";

    // The military deck opens the same overview on its tab; its close button closes it.
    ClickOn(military);
    // The same pointer comes back, so closing hides the overview and does not throw it away. What
    // the list holds can be freed on closing, but the scene itself stays with the session.
    EXPECT_EQ(opened, session->GetCardListScene()) << "made once";
    EXPECT_TRUE(opened->IsOverlayShown());
    EXPECT_EQ(age + 3, opened->GetSelectedTab());
    ClickOn(opened->GetCloseButton());
    EXPECT_FALSE(opened->IsOverlayShown());

    // The table's own toggle: the deck whose tab is shown closes, another switches.
    ClickOn(civil);
    ASSERT_TRUE(opened->IsOverlayShown());
    // The overview is open and the table is blocked, so the tap is handed to the state directly.
    // The first one switches from the civil tab to the military one; the second finds its own tab
    // shown and closes the list.
    EXPECT_TRUE(RouteTap(military));
    EXPECT_EQ(age + 3, opened->GetSelectedTab());
    EXPECT_TRUE(opened->IsOverlayShown());
    EXPECT_TRUE(RouteTap(military));
    EXPECT_FALSE(opened->IsOverlayShown());

    // Afterwards the table's controls answer as before: the event decks open the events.
    ClickOn(scene->GetDeckInSlot(Zov::GameScene::FutureEventsSlot));
    // This goes through ClickOn again, so it also proves that the close made by the routed tap
    // lifted the block on the table.
    EXPECT_TRUE(opened->IsOverlayShown());
    EXPECT_EQ(Zov::CardListScene::kEventsTab, opened->GetSelectedTab());
    ClickOn(opened->GetCloseButton());
    EXPECT_FALSE(opened->IsOverlayShown());
}

TEST_F(CardListSceneTest, TheEyeShowsLocationsAndACardTapOpensTheDeckLarge)
{
    StartAtTheSecondTurn();
    Frames(10, 33);
    ClickOn(scene->GetDeckInSlot(Zov::GameScene::CivilSlot));
    auto* opened = dynamic_cast<Zov::CardListScene*>(session->GetCardListScene());
    ASSERT_TRUE(opened && opened->IsOverlayShown());
    EXPECT_FALSE(opened->AreLocationsShown());
    ClickOn(opened->GetEyeButton());
    EXPECT_TRUE(opened->AreLocationsShown());
    ClickOn(opened->GetEyeButton());
    EXPECT_FALSE(opened->AreLocationsShown());

    // A copy and not a reference: it holds the faces and their order while the strip takes them
    // off the grid and the list lays them out again.
    const auto shown = opened->GetShownCivilFaces();
    ASSERT_GT(shown.size(), 2u);
    Zov::CivilCard* tapped = shown[1].Get();
    ClickOn(tapped);
    Zov::CardShowScene* large = opened->GetShowScene();
    ASSERT_TRUE(large && large->IsOverlayShown());
    EXPECT_TRUE(opened->IsInputBlocked()) << "the list waits beneath";
    EXPECT_FALSE(tapped->IsSmall());
    size_t onStrip = 0;
    // Both halves matter. A face taken off the grid but not put on the strip would have no parent,
    // and one left on the grid would still be small.
    for (const auto& face : shown) onStrip += face->GetParent() && !face->IsSmall();
    EXPECT_EQ(shown.size(), onStrip) << "every face of the age, large";
    // The tapped face is the second, index 1, and is expected at two strip face widths plus 2.
    EXPECT_NEAR(Zov::CardListScene::kFaceWidth * large->GetStripScale() * 2 + 2, large->GetSelectedX(), 0.01f);

    ClickOn(large->GetCloseButton());
    EXPECT_FALSE(large->IsOverlayShown());
    EXPECT_TRUE(opened->IsOverlayShown());
    EXPECT_FALSE(opened->IsInputBlocked());
    EXPECT_TRUE(tapped->IsSmall()) << "given back small and laid out again";
    EXPECT_EQ(opened->GetOverlayContent(), tapped->GetParent());
}

// With the cards' pictures on the drive and a cache of resources, onto a
// device that records (its textures are real handles).
class CardListPicturesTest : public CardListSceneTest {
protected:
    void BeforeGame() override
    {
        // The base step runs first because the link is made inside `rom`. Device and resource
        // manager are set here, before the game starts, so that the table's own faces already load
        // through them.
        CardListSceneTest::BeforeGame();
        std::filesystem::create_directory_symlink(civtest::DataDir() + "/Cards", rom / "Cards");
        Vesk::SetRenderDevice(&Device());
        Vesk::SetResourceManager(&resources);
    }
    void TearDown() override
    {
        // The table and the list go first, while the device and the cache their textures came from
        // are still set. The cache is then emptied, and only after that are the two global
        // pointers cleared, since `resources` ends with this fixture.
        CardListSceneTest::TearDown();
        resources.ReleaseAll();
        Vesk::SetResourceManager(nullptr);
        Vesk::SetRenderDevice(nullptr);
    }
    // It outlives the fixture's table, whose textures it made.
    static Vesk::RecordingRenderDevice& Device()
    {
        // Made on the first call and kept until the program ends, so the tests of this fixture
        // share one device and its recordings are not fresh for each test.
        static Vesk::RecordingRenderDevice device;
        return device;
    }
    Vesk::ResourceManager resources;
};

TEST_F(CardListPicturesTest, TheListsMilitaryPicturesAreDecodedAtTheirShownSizeAndGoWhenItCloses)
{
    StartAtTheSecondTurn();
    Frames(10, 33);
    ClickOn(scene->GetDeckInSlot(Zov::GameScene::MilitarySlot));
    auto* opened = dynamic_cast<Zov::CardListScene*>(session->GetCardListScene());
    ASSERT_TRUE(opened && opened->IsOverlayShown());
    const float pixelsPerUnit = Zov::GetFaceEnvironment().GetPixelsPerUnitY();
    // The picture's width on the window, and the width of the pixels it holds once decoded.
    const auto widths = [&](Zov::MilitaryCard& face, float scale) {
        // Gives a pair of zeros when the face has no picture or it cannot be decoded, and the
        // caller's check for a width above zero catches that. The scale is passed in because the
        // same face is measured on the grid and again on the strip.
        auto* picture = static_cast<Duv::Area*>(face.GetLayer("picture"));
        Vesk::Texture* texture = picture ? picture->GetTexture() : nullptr;
        if (!texture || !texture->EnsureLoaded(true, true) || !texture->GetNative()) return std::pair(0.0f, 0);
        return std::pair(picture->GetWidth() * scale * pixelsPerUnit, texture->GetNative()->GetWidth());
    };
    std::vector<Vesk::RefPtr<Vesk::Texture>> pictures;
    Zov::MilitaryCard* tapped = nullptr;
    for (const auto& face : opened->GetShownMilitaryFaces()) {
        auto* picture = static_cast<Duv::Area*>(face->GetLayer("picture"));
        if (!picture) continue;  // a bonus card has none
        const auto [shown, held] = widths(*face, face->GetScaleX());
        ASSERT_GT(shown, 0) << face->GetIdentifier().CStr();
        // The texture's own width is that of the file, while its native handle has the width of
        // the decoded pixels. The difference between them is what this test measures.
        const int file = picture->GetTexture()->GetWidth();
        // With a file 640 wide shown at 200 pixels, the pixels held may be 199 to 241 wide: one
        // for rounding on each side and a step of 640 / 16 = 40 above.
        EXPECT_GE(float(held), shown - 1) << face->GetIdentifier().CStr() << " is not blurred";
        // Up to the next sixteenth of the file's width.
        EXPECT_LE(float(held), shown + float(file) / 16 + 1) << face->GetIdentifier().CStr();
        EXPECT_LT(held, file);
        const std::string name = "Cards/img/military/" + std::string(face->GetIdentifier().CStr()) + ".png";
        // The cache is asked for the full file by name. The list's texture must be another object,
        // or decoding it small would blur the table's face of the same card.
        EXPECT_NE(resources.FindTexture(name.c_str()), picture->GetTexture()) << "the table's faces keep the full picture";
        // These references are what the count of 1 is measured against after closing. Without them
        // a freed texture could not be looked at.
        pictures.push_back(picture->GetTexture());
        if (!tapped) tapped = face.Get();
    }
    ASSERT_GE(pictures.size(), 10u);

    // Tapped, the deck's faces stand large on the strip: their pictures are decoded at that size.
    ClickOn(tapped);
    Zov::CardShowScene* large = opened->GetShowScene();
    ASSERT_TRUE(large && large->IsOverlayShown());
    // The picture is fetched from the face again inside the helper, as the texture on the strip
    // need not be the one recorded on the grid.
    const auto [shown, held] = widths(*tapped, tapped->GetScaleX());
    EXPECT_GE(float(held), shown - 1) << "not blurred on the large strip";
    ClickOn(large->GetCloseButton());
    ASSERT_TRUE(opened->IsOverlayShown());

    // Closed, the list holds no face and no picture: only this test still does.
    ClickOn(opened->GetCloseButton());
    EXPECT_FALSE(opened->IsOverlayShown());
    EXPECT_TRUE(opened->GetMilitaryPool().empty());
    EXPECT_TRUE(opened->GetShownMilitaryFaces().empty());
    for (const auto& picture : pictures) EXPECT_EQ(1, picture->GetRefCount());

    // Opened again, it makes them anew.
    ClickOn(scene->GetDeckInSlot(Zov::GameScene::MilitarySlot));
    ASSERT_TRUE(opened->IsOverlayShown());
    EXPECT_FALSE(opened->GetShownMilitaryFaces().empty());
    EXPECT_FALSE(opened->GetMilitaryPool().empty());
}

TEST_F(CardListPicturesTest, TheListsCivilPicturesAreDecodedAtTheirShownSizeAndGoWhenAnotherTabShows)
{
    StartAtTheSecondTurn();
    Frames(10, 33);
    ClickOn(scene->GetDeckInSlot(Zov::GameScene::CivilSlot));
    auto* opened = dynamic_cast<Zov::CardListScene*>(session->GetCardListScene());
    ASSERT_TRUE(opened && opened->IsOverlayShown());
    const int firstTab = opened->GetSelectedTab();
    const float pixelsPerUnit = Zov::GetFaceEnvironment().GetPixelsPerUnitY();
    std::vector<Vesk::RefPtr<Vesk::Texture>> pictures;
    for (const auto& face : opened->GetShownCivilFaces()) {
        Duv::Area* picture = face->GetPictureArea();
        Vesk::Texture* texture = picture ? picture->GetTexture() : nullptr;
        // Unlike the military faces, where one without a picture is passed over, each civil face
        // shown must have a picture that decodes.
        ASSERT_TRUE(texture && texture->EnsureLoaded(true, true) && texture->GetNative()) << face->GetTitle().CStr();
        const float shown = picture->GetWidth() * face->GetScaleX() * pixelsPerUnit;
        const int held = texture->GetNative()->GetWidth(), file = texture->GetWidth();
        EXPECT_GE(float(held), shown - 1) << face->GetTitle().CStr() << " is not blurred";
        EXPECT_LE(float(held), shown + float(file) / 16 + 1) << face->GetTitle().CStr();
        EXPECT_NE(resources.FindTexture(face->GetPictureFile().CStr()), texture)
            << "the table's faces keep the picture they share";
        pictures.push_back(texture);
    }
    ASSERT_GE(pictures.size(), 10u);

    // Another tab, the other ages' civil cards, the military ones, the events:
    // the faces shown before go with their pictures (a look through every tab
    // held them all until the list closed).
    for (int tab : {firstTab + 1, firstTab == Zov::CardListScene::kFirstCivilTab ? firstTab + 2 : firstTab - 1,
                    int(Zov::CardListScene::kFirstMilitaryTab), int(Zov::CardListScene::kEventsTab)}) {
        SCOPED_TRACE(tab);
        // Opened on tab 8, the loop visits 9 and 7, then the first military tab and the events.
        // Opened on tab 7, the first civil one, it visits 8 and 9 instead, so the step down cannot
        // land on a military tab.
        opened->SelectTab(tab);
        opened->Refresh();
        Frames(2, 33);
        // The first tab's pictures are checked again after each switch, so a later tab that
        // brought them back would be noticed too.
        for (const auto& picture : pictures) EXPECT_EQ(1, picture->GetRefCount()) << "only this test holds it";
        // The first tab's index less that of the first civil tab is its age: 8 - 7 = 1. No face of
        // that age may stay in the pool.
        for (const auto& face : opened->GetCivilPool())
            EXPECT_NE(firstTab - Zov::CardListScene::kFirstCivilTab, face->GetDefinition()->GetAge());
    }

    // Back on the first tab, its faces are made anew.
    opened->SelectTab(firstTab);
    opened->Refresh();
    EXPECT_EQ(pictures.size(), opened->GetShownCivilFaces().size());
}

// Tapped, the age's faces stand large on the strip and those drawn large show
// their full pictures. Closed, the strip gives them back to the grid, drawn
// small: there each shows its own small picture again and lets go of the
// large one, whose pixels go at once (they stayed until the tab changed).
TEST_F(CardListPicturesTest, FacesBackFromTheLargeStripGiveBackTheirLargePictures)
{
    StartAtTheSecondTurn();
    Frames(10, 33);
    // Full pictures are a matter of being drawn large, so the frames here must render and not just
    // advance the game. The device records the drawing.
    Vesk::RefPtr<Vesk::Renderer> renderer(new Vesk::Renderer());
    renderer->CreateBuffers();
    game->SetRenderer(renderer.Get());
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Frame(33);
            game->Render(false);
        }
    };
    // The large pictures holding pixels now.
    const auto decoded = [](const std::set<std::string>& files) {
        // The census lists textures that hold pixels, and their paths may have a folder in front,
        // hence the match on the ending. The result is always a subset of the files asked for, and
        // a file found twice counts once.
        std::set<std::string> out;
        for (const Vesk::TextureCensusEntry& entry : Vesk::TakeTextureCensus())
            for (const std::string& file : files)
                if (entry.path.ends_with(file)) out.insert(file);
        return out;
    };
    ClickOn(scene->GetDeckInSlot(Zov::GameScene::CivilSlot));
    auto* opened = dynamic_cast<Zov::CardListScene*>(session->GetCardListScene());
    ASSERT_TRUE(opened && opened->IsOverlayShown());
    frames(2);
    // The copy keeps these very faces, in this order, so that index i means the same card in
    // `small` before the strip opens and after it closes.
    const Zov::CardListScene::CivilFaces shown = opened->GetShownCivilFaces();
    ASSERT_GT(shown.size(), 2u);
    std::vector<Vesk::Texture*> small;
    for (const auto& face : shown) {
        EXPECT_FALSE(face->HasLargePicture()) << face->GetTitle().CStr() << " drawn small";
        small.push_back(face->GetPictureArea()->GetTexture());
    }

    // The large pictures are decoded on the workers, as in the program.
    civtest::BackgroundPictures workers;
    ClickOn(shown[1].Get());
    Zov::CardShowScene* strip = opened->GetShowScene();
    ASSERT_TRUE(strip && strip->IsOverlayShown());
    // A drawn frame asks for pictures, the wait lets the workers finish them, and the next frame
    // can show them. The second round covers pictures first asked for in the second frame.
    frames(1);
    ASSERT_TRUE(workers.WaitForAll());
    frames(1);
    ASSERT_TRUE(workers.WaitForAll());
    frames(1);
    std::set<std::string> large;
    // Faces off the screen on the strip are not drawn and need not have a large picture, so the
    // set is gathered from the faces that do.
    for (const auto& face : shown)
        if (face->HasLargePicture()) large.insert(face->GetPictureFile().CStr());
    ASSERT_GE(large.size(), 2u) << "the faces drawn large on the screen";
    // The helper can return no file outside the set, so equality means that each of these large
    // pictures really holds pixels.
    EXPECT_EQ(large, decoded(large));

    ClickOn(strip->GetCloseButton());
    ASSERT_FALSE(strip->IsOverlayShown());
    // The result is read after forty drawn frames, which leaves room for the faces to be drawn
    // small and the large pictures to be let go.
    frames(40);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i]->GetIdentifier().CStr());
        EXPECT_TRUE(shown[i]->IsSmall());
        EXPECT_FALSE(shown[i]->HasLargePicture());
        // Compared by address: the face must return to the texture it had before, not to a new one
        // decoded from the same file.
        EXPECT_EQ(small[i], shown[i]->GetPictureArea()->GetTexture()) << "its own small picture again";
    }
    EXPECT_EQ(std::set<std::string>{}, decoded(large)) << "the large pictures' pixels are gone";
    // Pixels gone and entry gone are separate things. The census shows the first, this shows that
    // the cache has no entry left under the file's name.
    for (const std::string& file : large)
        EXPECT_EQ(nullptr, resources.FindTexture(file.c_str())) << file << " is not kept for a later draw";
}

}  // namespace

namespace {

// The events tab and the large strip of its cards, on a game at its start
// (no event of a later age on the board) with events the test puts there.
class CardListEventsTest : public CardListSceneTest {
protected:
    void SetUp() override
    {
        CardListSceneTest::SetUp();
        // Set before StartGame, because the game is built with what the host holds at that moment.
        host.boardViews = true;
        StartGame(3, 7);
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
        for (const auto& d : session->GetMilitaryCards())
            if (d->GetAge() == 1) ageOne.push_back(d.Get());
        // The tests place at most seven events from this list, four and three in the largest case,
        // so twelve leaves a margin before Place would run off its end.
        ASSERT_GE(ageOne.size(), 12u);
    }
    // An age-I event the player put on a deck of the event board.
    Zov::CardInstance* Place(Zov::Player* player, Zov::DeckModel& deck)
    {
        // Each call takes the next definition, so the events placed in one go have different
        // faces. `at` throws when the list runs out. The pointer returned is kept alive by the
        // deck and the player's list.
        Zov::CardInstanceRef card(new Zov::CardInstance(ageOne.at(next++)));
        deck.AddCardOnTop(card);
        player->AddPlacedEventCard(card);
        return card.Get();
    }
    Zov::DeckModel& Current() { return Table().GetEventBoard().GetCurrentDeck(); }
    Zov::DeckModel& Future() { return Table().GetEventBoard().GetFutureDeck(); }
    std::vector<std::string> LayerNames(Duv::Area* pie)
    {
        // The names come in child order, which is the order of the pie's layers from the bottom
        // up, so comparing the lists checks the stacking as well.
        std::vector<std::string> names;
        for (const auto& child : pie->GetChildren()) names.push_back(child->GetName().CStr());
        return names;
    }
    std::string Prefix(Zov::Player* p)
    {
        return Zov::CardListScene::GetPieImagePrefix(Zov::CardListScene::GetPlayerMark(p, 2)).CStr();
    }
    Zov::CardListScene& OpenEvents()
    {
        Zov::CardListScene& cards = MakeList();
        // The game is still in age A: the faces of age I are made ahead.
        cards.LoadMilitaryCards(1);
        // Age I's faces must be in the pool before the tab is laid out, or the events the test
        // placed would have nothing to stand for them.
        cards.SelectTab(Zov::CardListScene::kEventsTab);
        cards.ShowOverlayWindow(true);
        Frame(0);
        return cards;
    }

    std::vector<const Zov::MilitaryCardDefinition*> ageOne;
    size_t next = 0;
};

TEST_F(CardListEventsTest, TheKnowledgePieLayersEachOtherPlayersShareOfTheAgesKnownEvents)
{
    Zov::Player* bob = Opponent(1);
    Zov::Player* cid = Opponent(2);
    // Each layer's name is the share of its player and those after him, in lowest terms. With 2
    // and 2 events, Bob's is 4/4, a full 1-1, and Cid's 2/4, or 1-2, covers half of it. With 1 and
    // 2, Cid's is 2-3. With Bob at 0 he has no layer and Cid's is the full one.
    const struct {
        int bobs, cids;
        std::vector<std::string> layers;  // by prefix: "B" Bob's, "C" Cid's
    } cases[] = {
        {2, 2, {"B1-1.png", "C1-2.png"}},
        {1, 2, {"B1-1.png", "C2-3.png"}},
        {3, 1, {"B1-1.png", "C1-4.png"}},
        {4, 3, {"B1-1.png", ""}},  // seven: no picture for the rest
        {0, 1, {"C1-1.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bobs * 10 + c.cids);
        // Clearing the deck drops the earlier case's cards and the events the game began with. The
        // players' own lists still hold the earlier cards, so the expected layers are right only
        // if events no longer on the board are left out.
        Current().Clear();
        next = 0;
        for (int i = 0; i < c.bobs; ++i) Place(bob, Current());
        for (int i = 0; i < c.cids; ++i) Place(cid, Current());
        list.Reset();
        Zov::CardListScene& cards = OpenEvents();
        EXPECT_EQ(size_t(c.bobs + c.cids), cards.GetCurrentEvents().size());
        Vesk::RefPtr<Duv::Area> pie = cards.BuildKnowledgePie(1);
        ASSERT_TRUE(pie);
        std::vector<std::string> expected;
        for (const std::string& layer : c.layers)
            expected.push_back(layer.empty() ? "emptyShare" : (layer[0] == 'B' ? Prefix(bob) : Prefix(cid)) + layer.substr(1));
        EXPECT_EQ(expected, LayerNames(pie.Get()));
        EXPECT_FALSE(cards.BuildKnowledgePie(0)) << "age A has no pie";
        for (const auto& face : cards.GetCurrentEvents())
            EXPECT_EQ(Duv::kFacingDown, face->GetFacing()) << "the person knows none of them";
        cards.ShowOverlayWindow(false);
        Frame(0);
        // Taken off the game as well as hidden, so that the reset in the next round drops the last
        // case's overview and no scenes pile up beneath the new one.
        game->RemoveScene(list.Get(), false);
    }
}

TEST_F(CardListEventsTest, RowsWrapAfterThePlayersPlusTwoAndTheStripMarksCurrentAndPastWithArrows)
{
    // Six future events for three players: the row holds five.
    for (int i = 0; i < 6; ++i) Place(Opponent(1), Future());
    Zov::CardListScene& cards = OpenEvents();
    ASSERT_EQ(6u, cards.GetFutureEvents().size());
    std::set<float> rows;
    for (const auto& face : cards.GetFutureEvents()) rows.insert(face->GetY());
    EXPECT_EQ(2u, rows.size());
    EXPECT_TRUE(cards.GetArrow(0)->IsVisible() && cards.GetArrow(1)->IsVisible());
    EXPECT_FALSE(cards.GetEyeButton()->IsVisible()) << "the events have no eye";

    // An age-A current event nobody played: its back, no pie, an empty note.
    Zov::MilitaryCard* ageA = nullptr;
    size_t entry = 0;
    const auto& laidOut = cards.GetShownMilitaryFaces();
    for (size_t i = 0; i < laidOut.size(); ++i)
        if (laidOut[i]->GetAge() == 0 && laidOut[i]->HasNote(Zov::CardListScene::kMarkCurrentEvent)) {
            ageA = laidOut[i].Get();
            entry = i;
        }
    ASSERT_TRUE(ageA) << "the age's current events lie on the board";
    EXPECT_EQ(Duv::kFacingDown, ageA->GetFacing());
    ASSERT_LT(entry, cards.GetPies().size());
    EXPECT_FALSE(cards.GetPies()[entry]);
    EXPECT_EQ(std::string(), cards.GetNotes()[entry].CStr());

    // The large strip from the events: one arrow before the first current event.
    ClickOn(ageA);
    Zov::CardShowScene* large = cards.GetShowScene();
    ASSERT_TRUE(large && large->IsOverlayShown());
    EXPECT_EQ(std::string("event_decks"), large->GetTitle()->GetText().CStr());
    // The arrows have no accessor on the strip, so they are counted by name among the children of
    // its canvas.
    int arrows = 0;
    for (const auto& child : large->GetStrip()->GetCanvas()->GetChildren())
        arrows += child->GetName() == "eventsArrow";
    EXPECT_EQ(1, arrows) << "no past events yet: only the current events' arrow";
    EXPECT_EQ(Duv::kFacingDown, ageA->GetFacing()) << "still unknown on the strip";
}

}  // namespace

namespace {

TEST_F(CardListSceneTest, CopiesTakeCodesInTurnAndARavagedWonderMarksEveryFaceItNames)
{
    host.boardViews = true;
    StartGame(3, 7);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::CardListScene& cards = MakeList();
    for (int age = 0; age < 4; ++age) cards.LoadCivilCards(age);
    // A card of age II (nowhere on the table yet) with two copies or more.
    const Zov::CardDefinition* twice = nullptr;
    for (const auto& face : cards.GetCivilPool())
        if (face->GetDefinition()->GetAge() == 2 && FacesOf(cards.GetCivilPool(), face->GetDefinition()).size() >= 2) {
            twice = face->GetDefinition();
            break;
        }
    ASSERT_TRUE(twice);
    // One in Cid's hand, one gone from the game: hands come first.
    Zov::Player* cid = Opponent(2);
    // The card gone from the game is added before the one in the hand, yet the hand's takes the
    // first code. The order comes from the marking pass, not from the order in which cards were
    // placed.
    Table().GetInvisibleDeck().AddCardOnTop(Zov::CardInstanceRef(new Zov::CardInstance(twice)));
    Table().GetHand(Seat(cid)).AddCivilCard(Zov::CardInstanceRef(new Zov::CardInstance(twice)));
    // A wonder of the game ravaged on the person's board.
    const Zov::CardDefinition* wonder = nullptr;
    const Zov::CardDefinition* ravaged = nullptr;
    for (const auto& face : cards.GetCivilPool()) {
        const Zov::CardDefinition* d = face->GetDefinition();
        if (!d->IsWonder() || d->GetAge() != 2) continue;
        // The ravaged side is a definition of its own, found by adding a suffix to the wonder's
        // id. The pool has the plain wonder, so the marking pass must lead from one to the other.
        ravaged = database.FindCivilCard(d->GetId() + "_RAVAGED");
        if (ravaged) {
            wonder = d;
            break;
        }
    }
    // If no age II wonder has a ravaged side, one of any loaded age will do.
    if (!ravaged) {
        for (const auto& face : cards.GetCivilPool()) {
            const Zov::CardDefinition* d = face->GetDefinition();
            if (!d->IsWonder()) continue;
            if ((ravaged = database.FindCivilCard(d->GetId() + "_RAVAGED"))) {
                wonder = d;
                break;
            }
        }
    }
    ASSERT_TRUE(ravaged) << "the shipped cards have ravaged wonders";
    Table().GetBoard(Seat(Person())).AddCard(Zov::CardInstanceRef(new Zov::CardInstance(ravaged)));
    cards.MarkCivilCards();

    const std::vector<Zov::CivilCard*> copies = FacesOf(cards.GetCivilPool(), twice);
    EXPECT_EQ(cid->GetColorIndex(), copies[0]->GetNoteCode()) << "the first copy in the hand";
    EXPECT_EQ(Zov::CardListScene::kDiscarded, copies[1]->GetNoteCode()) << "the second gone";
    for (size_t i = 2; i < copies.size(); ++i) EXPECT_EQ(Zov::CardListScene::kLaterDeck, copies[i]->GetNoteCode());
    const std::vector<Zov::CivilCard*> wonders = FacesOf(cards.GetCivilPool(), wonder);
    ASSERT_FALSE(wonders.empty());
    // The code for a ravaged wonder is its owner's colour plus 12, so colour 1 gives 13. That
    // keeps it clear of the row's codes 9 to 11.
    EXPECT_EQ(Person()->GetColorIndex() + 4 + 8, wonders.front()->GetNoteCode()) << "ravaged on his board";
}

TEST_F(CardListSceneTest, TheMixedSetAddsTheWondersAndLeadersTabAndShiftsTheOthers)
{
    host.boardViews = true;
    // The set has to be chosen before StartGame, which deals from it.
    config->cardSet = 3;
    StartGame(3, 7);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::CardListScene& mixed = MakeList();
    ASSERT_EQ(12, mixed.GetTabCount());
    EXPECT_EQ(48, mixed.GetTabCardCount(Zov::CardListScene::kWondersAndLeadersTab));
    // A missing label becomes an empty string, so the test fails with a message instead of reading
    // through null.
    EXPECT_EQ("48", std::string(mixed.GetCountLabel(11) ? mixed.GetCountLabel(11)->GetText().CStr() : ""));
    const float stripWidth = mixed.GetStrip()->GetWidth();
    // The events tab is placed from the strip's width, the others by a fixed step of 150: tab 3 at
    // 600 - 50 = 550. The civil tabs stand 50 further on, so tab 7 is at 1200 - 50 + 50 = 1200.
    EXPECT_NEAR(stripWidth * 2 / 13 - 50, mixed.GetTab(0)->GetX(), 0.01f);
    EXPECT_NEAR(150 * 4 - 50, mixed.GetTab(3)->GetX(), 0.01f);
    EXPECT_NEAR(150 * 8 - 50 + 50, mixed.GetTab(7)->GetX(), 0.01f);
    mixed.SelectTab(Zov::CardListScene::kWondersAndLeadersTab);
    mixed.ShowOverlayWindow(true);
    Frame(0);
    ASSERT_FALSE(mixed.GetShownCivilFaces().empty());
    for (const auto& face : mixed.GetShownCivilFaces())
        EXPECT_TRUE(face->GetDefinition()->IsWonder() || face->GetDefinition()->IsLeader());
    EXPECT_TRUE(mixed.OnBackPressed()) << "Back closes the shown list";
    EXPECT_FALSE(mixed.IsOverlayShown());
    // The false answer matters: it tells the caller that the press was not used, so the table can
    // act on it.
    EXPECT_FALSE(mixed.OnBackPressed()) << "and is the table's again";
}


TEST_F(CardListSceneTest, TheListAndItsLargeStripCloseWhenTheMachinePassesToAnotherPlayer)
{
    StartAtTheSecondTurn();
    Frames(10, 33);
    ClickOn(scene->GetDeckInSlot(Zov::GameScene::MilitarySlot));
    auto* opened = dynamic_cast<Zov::CardListScene*>(session->GetCardListScene());
    ASSERT_TRUE(opened && opened->IsOverlayShown());
    ASSERT_FALSE(opened->GetShownMilitaryFaces().empty());
    ClickOn(opened->GetShownMilitaryFaces().front().Get());
    ASSERT_TRUE(opened->GetShowScene() && opened->GetShowScene()->IsOverlayShown());
    // These frames show that the list does not close by itself while the player stays the same, so
    // the close below can be put down to the hand-over.
    Frames(3, 33);
    EXPECT_TRUE(opened->IsOverlayShown()) << "open while the same person sits at the table";

    // A hot-seat hand-over: what the list showed was the previous player's.
    Vesk::RefPtr<Vesk::Player> ann(Person());
    session->SetLocalPlayer(Vesk::RefPtr<Vesk::Player>(Opponent(1)));
    // The change is noticed in a frame, not inside SetLocalPlayer. Both the strip and the list
    // beneath it must close, or the next player would see cards known to the last one.
    Frames(2, 33);
    EXPECT_FALSE(opened->GetShowScene()->IsOverlayShown());
    EXPECT_FALSE(opened->IsOverlayShown());
    // The first person is given his seat back before the fixture's teardown.
    session->SetLocalPlayer(ann);
}


// A tutorial whose first command waits for a tap.
class WaitingTutorial : public Zov::NullSessionTutorial {
public:
    // Read again for each tap, so a test can stop the waiting halfway by changing the field.
    bool IsWaitingForTap() const override { return waiting; }
    void OnTap() override { ++taps; }
    bool waiting = true;
    int taps = 0;
};

TEST_F(CardListSceneTest, ATutorialWaitingForATapTakesTheListsTapsAndTheHintShowsOnTheEarlyAges)
{
    host.boardViews = true;
    StartGame(3, 7);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::CardListScene& cards = MakeList();
    cards.SelectDeckTab(1, true);
    cards.ShowOverlayWindow(true);
    Frame(0);
    EXPECT_FALSE(cards.GetTutorialHint()->IsVisible()) << "no tutorial, no hint";

    Vesk::RefPtr<WaitingTutorial> tutorial(new WaitingTutorial());
    // The session is given a bare pointer. The local reference keeps the tutorial alive and its
    // counters readable until it is taken off the session at the end.
    session->SetTutorial(tutorial.Get());
    ClickOn(cards.GetTab(Zov::CardListScene::kEventsTab));
    ClickOn(cards.GetEyeButton());
    // Both taps landed on live controls, a tab and the eye, and each was counted once. The
    // tutorial's turn comes before the control's own action, which is why tab 8 stays selected.
    EXPECT_EQ(2, tutorial->taps) << "the taps went on the tutorial";
    EXPECT_EQ(8, cards.GetSelectedTab()) << "the list did not change";
    EXPECT_FALSE(cards.AreLocationsShown());

    // The tutorial is still set, it just no longer waits. Taps work again, while the hint still
    // sees a tutorial game.
    tutorial->waiting = false;
    ClickOn(cards.GetTab(Zov::CardListScene::GetTabForDeck(0, true)));
    EXPECT_EQ(7, cards.GetSelectedTab());
    EXPECT_TRUE(cards.GetTutorialHint()->IsVisible()) << "over the cards of age A in a tutorial game";
    ClickOn(cards.GetTab(Zov::CardListScene::GetTabForDeck(3, true)));
    EXPECT_FALSE(cards.GetTutorialHint()->IsVisible()) << "not on age III";
    session->SetTutorial(nullptr);
}

}  // namespace
