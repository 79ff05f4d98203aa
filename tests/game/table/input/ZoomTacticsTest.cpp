// The zoom's units page with tactics: the players without a current tactic
// show their tactic tokens above the common tactics' frame, and the frame's
// help button opens the common tactics' help, all by injected clicks.
#include <algorithm>
#include <functional>

#include "engine/app/camera/Camera.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/PlayerTable.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/InfoDialog.h"
#include "game/tablemodel/HandModel.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/faces/TacticDisplays.h"
#include "game/table/widgets/ZoomArea.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using scenetest::GameSceneTest;

class ZoomTacticsTest : public GameSceneTest {
protected:
    // Turns that only take a card, until the person may play a tactic; then he plays it.
    bool PlayATactic(Answers& answers)
    {
        for (int turn = 0; turn < 16; ++turn) {
            if (!RunUntilPersonActs(answers, true)) return false;
            const auto& hand = Table().GetHand(0).GetMilitaryCards();
            for (size_t i = 0; i < hand.size(); ++i) {
                const Zov::MilitaryCardDefinition* definition = hand[i]->GetMilitary();
                if (!definition || !definition->IsTactic() || Person()->GetImage()->tacticPlayed ||
                    Person()->GetImage()->GetMilitaryActions() < 1)
                    continue;
                Post(new Zov::EventPlayTactic(Person(), definition, int32_t(i)));
                return Table().GetTacticCard(0) != nullptr;
            }
            PlayPersonsTurn();
        }
        return false;
    }
    std::vector<Zov::Player*> PlayersWithoutTactic() const
    {
        std::vector<Zov::Player*> players;
        for (int seat = 0; seat < Table().GetPlayerCount(); ++seat)
            if (!Table().GetTacticCard(seat)) players.push_back(session->GetPlayerAt(seat));
        return players;
    }
};

TEST_F(ZoomTacticsTest, WithoutAnyTacticTheFrameAndTheTokensStayHidden)
{
    host.boardViews = true;
    StartGame(3, 11);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frames(10, 33);
    scene->OpenZoom(Person(), Zov::kZoomUnits);
    Step();
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    ASSERT_TRUE(zoom && zoom->IsOpen()) << "the starting warriors fill the page";
    EXPECT_FALSE(zoom->GetFrame()->IsVisible());
    for (size_t i = 0; i < zoom->GetSideItemCount(); ++i)
        EXPECT_FALSE(zoom->GetSideItem(i)->IsVisible()) << "no side item without the frame";
}

TEST_F(ZoomTacticsTest, TheOthersTokensStandAboveTheFrameAndLeaveWithThePage)
{
    host.boardViews = true;
    StartGame(3, 11);
    Answers answers;
    ASSERT_TRUE(PlayATactic(answers)) << "the seeded game deals the person a tactic";
    Frames(20, 33);
    const std::vector<Zov::Player*> waiting = PlayersWithoutTactic();
    ASSERT_FALSE(waiting.empty());
    ASSERT_EQ(waiting.end(), std::find(waiting.begin(), waiting.end(), Person()));

    scene->OpenZoom(Person(), Zov::kZoomUnits);
    Step();
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    ASSERT_TRUE(zoom && zoom->IsOpen());
    Duv::Area* frame = zoom->GetFrame();
    ASSERT_TRUE(frame->IsVisible()) << "the person's tactic is on the page";

    // One token per player without a current tactic, in seat order, laid out
    // right to left from the frame's right edge, standing on the frame.
    ASSERT_EQ(waiting.size(), zoom->GetSideItemCount());
    float right = frame->GetX() + frame->GetWidth() * frame->GetScaleX();
    for (size_t i = waiting.size(); i-- > 0;) {
        auto* token = dynamic_cast<Zov::TacticToken*>(zoom->GetSideItem(i));
        ASSERT_NE(nullptr, token);
        EXPECT_EQ(waiting[i], token->GetOwner());
        EXPECT_EQ(zoom, token->GetParent());
        EXPECT_TRUE(token->IsVisible());
        EXPECT_NEAR(frame->GetY() - 170, token->GetHeight() * token->GetScaleY(), 0.5f);
        EXPECT_NEAR(right, token->GetX() + token->GetWidth() * token->GetScaleX(), 0.5f);
        right = token->GetX();
    }

    // Turning to another page and back shows each token once.
    ClickOn(zoom->GetRightArrow());
    Step();
    EXPECT_NE(Zov::kZoomUnits, zoom->GetPage());
    EXPECT_EQ(0u, zoom->GetSideItemCount());
    ClickOn(zoom->GetLeftArrow());
    Step();
    ASSERT_EQ(Zov::kZoomUnits, zoom->GetPage());
    EXPECT_EQ(waiting.size(), zoom->GetSideItemCount());

    // A tap on the panel closes the zoom: the tokens leave with the page.
    Duv::Component* first = zoom->GetSideItem(0);
    Click(zoom->GetWidth() * 0.5f, 200);
    Frames(12, 33);  // the panel also takes double taps: its tap waits
    EXPECT_FALSE(zoom->IsOpen());
    EXPECT_EQ(0u, zoom->GetSideItemCount());
    EXPECT_EQ(nullptr, first->GetParent());
}

TEST_F(ZoomTacticsTest, TheFramesHelpButtonOpensTheCommonTacticsHelp)
{
    host.boardViews = true;
    StartGame(3, 11);
    Answers answers;
    ASSERT_TRUE(PlayATactic(answers));
    Frames(20, 33);
    scene->OpenZoom(Person(), Zov::kZoomUnits);
    Step();
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    ASSERT_TRUE(zoom && zoom->IsOpen() && zoom->GetFrame()->IsVisible());
    ASSERT_EQ(nullptr, scene->GetShownDialogView());
    const size_t events = session->GetSaver().GetEvents().size();
    // The table's tactics help was made with the table, hidden.
    Zov::BasicInfoDialog* help = scene->GetDialogs().GetTacticsHelp();
    ASSERT_TRUE(help && help->GetTextLabel());
    EXPECT_EQ(scene->GetRoot(), help->GetParent());
    EXPECT_FALSE(help->IsVisible());
    EXPECT_FLOAT_EQ(1500, help->GetWidth());
    EXPECT_FLOAT_EQ(1000, help->GetHeight());
    EXPECT_STREQ("dt-tactics-help", help->GetTextLabel()->GetText().CStr());

    ClickOn(zoom->GetHelpButton());
    Step();
    ASSERT_TRUE(help->IsShown() && help->IsVisible()) << "the help is shown";
    // Only tactics of the first ages are about: the later ages' paragraph stays out.
    EXPECT_STREQ("desc-common-tactics", help->GetTextLabel()->GetText().CStr());
    EXPECT_TRUE(zoom->IsOpen()) << "the help opens over the zoom";
    EXPECT_EQ(events, session->GetSaver().GetEvents().size()) << "help changes nothing in the game";

    // With a tactic of age II among the common ones the help says more.
    const Zov::MilitaryCardDefinition* later = nullptr;
    for (const auto& card : database.GetMilitaryCards())
        if (card && card->IsTactic() && card->GetAge() >= 2) later = card.Get();
    ASSERT_NE(nullptr, later);
    Table().GetTactics(-1).push_back(Zov::CardInstanceRef(new Zov::CardInstance(later)));
    Frames(30, 33);  // the dialog settles before its OK takes a click
    ClickOn(help->GetOkButton());
    Frames(12, 33);
    ASSERT_FALSE(help->IsShown()) << "its OK closes it";
    EXPECT_TRUE(zoom->IsOpen());
    ClickOn(zoom->GetHelpButton());
    Step();
    ASSERT_TRUE(help->IsShown()) << "the same help, shown again";
    EXPECT_EQ(scene->GetRoot(), help->GetParent());
    EXPECT_STREQ("desc-common-tactics desc-common-tactics-II", help->GetTextLabel()->GetText().CStr());
    Table().GetTactics(-1).pop_back();

    // Leaving the zoom closes the help with it.
    scene->CloseOverlays(false, nullptr);
    Frames(12, 33);
    EXPECT_FALSE(help->IsShown());
}

TEST_F(ZoomTacticsTest, AtItsOwnersNextTurnTheTacticIsCommonAndKeepsItsPlaceInTheFrame)
{
    host.boardViews = true;
    StartGame(3, 11);
    Answers answers;
    ASSERT_TRUE(PlayATactic(answers));
    Zov::CardInstance* played = Table().GetTacticCard(0);
    // Around the table once: the person's tactic has become common.
    PlayPersonsTurn();
    ASSERT_TRUE(RunUntil([&] {
        if (PersonToAct() && !scene->GetShownDialogView()) return true;
        Answer(answers, false);
        if (PersonInPolitics()) Post(new Zov::EventPassPolitic(Person()));
        return false;
    }));
    Frames(20, 33);
    const auto& common = Table().GetTactics(-1);
    ASSERT_NE(common.end(), std::find_if(common.begin(), common.end(), [&](const auto& c) { return c.Get() == played; }))
        << "the played tactic is common now";

    scene->OpenZoom(Person(), Zov::kZoomUnits);
    Step();
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    ASSERT_TRUE(zoom && zoom->IsOpen() && zoom->GetFrame()->IsVisible());
    bool shown = false;
    for (const Zov::ZoomCard& card : zoom->GetCards()) {
        if (card.view.Get() != scene->GetCardViews().FindCardView(played)) continue;
        shown = true;
        EXPECT_TRUE(card.commonTactic);
        EXPECT_EQ(Table().GetTacticCard(0) == played, card.ownCurrentTactic);
    }
    EXPECT_TRUE(shown) << "the common tactic is on the units page";
    EXPECT_EQ(PlayersWithoutTactic().size(), zoom->GetSideItemCount());
}

}  // namespace

namespace {

// A tap on a colony on the shown board, with the zoom closed: a single
// colony opens the card's detail, two open the colonies' page. A tutorial
// that takes the detail over leaves the table as it was.
TEST_F(ZoomTacticsTest, ATapOnTheBoardsColoniesOpensTheirPageOrTheCardsDetail)
{
    class Refusing : public Zov::NullSessionTutorial {
    public:
        bool OnEvent(Zov::TutorialAction action, const Zov::TutorialSubject&) override
        {
            asked.push_back(int(action));
            return action == Zov::TutorialAction::ZoomCard;
        }
        void OnTableRefreshed() override { ++refreshes; }
        std::vector<int> asked;
        int refreshes = 0;
    };
    host.boardViews = true;
    StartGame(3, 11);
    Answers answers;
    // Some turns in, the person's turn.
    ASSERT_TRUE(PlayATactic(answers));
    Frames(20, 33);
    std::vector<Zov::CardInstanceRef> colonies;
    for (const auto& definition : database.GetMilitaryCards())
        if (definition->IsTerritory() && colonies.size() < 2) colonies.emplace_back(new Zov::CardInstance(definition.Get()));
    ASSERT_EQ(2u, colonies.size());
    // Laid on the person's board as the change application lays them.
    Zov::PlayerTable& board = Zov::GetPlayerTable();
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    ASSERT_TRUE(zoom);
    auto tapOn = [&](Zov::CardInstance* card) {
        Zov::MyCard* face = faces.FindFace(card);
        ASSERT_TRUE(face && face->IsVisible() && face->GetParent()) << "the card lies on the board";
        ClickOn(face);
        Step();
        Frames(12, 33);
    };
    struct Case {
        const char* name;
        int colonies;
        int page;  // -1: the card's detail opens
    };
    for (const Case& c : {Case{"a single colony", 1, -1}, Case{"two colonies", 2, Zov::kZoomColonies}}) {
        SCOPED_TRACE(c.name);
        board.InsertColony(0, c.colonies - 1, colonies[size_t(c.colonies - 1)].Get());
        Frames(20, 33);
        ASSERT_NO_FATAL_FAILURE(tapOn(colonies[0].Get()));
        if (c.page >= 0) {
            EXPECT_TRUE(zoom->IsOpen());
            EXPECT_EQ(c.page, zoom->GetPage());
            EXPECT_EQ(nullptr, scene->GetDetailCard());
        } else {
            EXPECT_FALSE(scene->IsZoomOpen());
            EXPECT_EQ(colonies[0].Get(), scene->GetDetailCard());
        }
        scene->CloseZoomArea();
        scene->ShowCardDetail(nullptr);
        Frames(12, 33);
    }

    // One colony again: the tutorial is asked for the detail and keeps it shut.
    board.RemoveColony(0, 1);
    Frames(20, 33);
    Vesk::RefPtr<Refusing> tutorial(new Refusing());
    session->SetTutorial(tutorial.Get());
    ASSERT_NO_FATAL_FAILURE(tapOn(colonies[0].Get()));
    session->SetTutorial(nullptr);
    EXPECT_NE(tutorial->asked.end(),
              std::find(tutorial->asked.begin(), tutorial->asked.end(), int(Zov::TutorialAction::ZoomCard)));
    EXPECT_EQ(nullptr, scene->GetDetailCard());
    EXPECT_EQ(0, tutorial->refreshes) << "the tutorial took the tap over";
}

}  // namespace

namespace {

// A tap on the board's tactic picture or on its pacts, with the zoom closed,
// as a person clicks them: the tactic opens the units page (or closes it when
// it shows), one pact its card's detail, two pacts the pacts' page.
TEST_F(ZoomTacticsTest, ATapOnTheBoardsTacticOrPactsOpensTheirPageOrTheCardsDetail)
{
    host.boardViews = true;
    StartGame(3, 11);
    Answers answers;
    ASSERT_TRUE(PlayATactic(answers));
    Frames(20, 33);
    Zov::PlayerArea* area = scene->GetViewParts(Person()) ? scene->GetViewParts(Person())->GetBoard() : nullptr;
    ASSERT_TRUE(area);
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    ASSERT_TRUE(zoom);
    Zov::TacticMapObject* tacticObject = area->GetTacticMapObject();
    ASSERT_TRUE(tacticObject);
    EXPECT_EQ(faces.FindFace(Table().GetTacticCard(0)), tacticObject->GetRepresentedCard())
        << "the board's tactic picture stands for the followed tactic";
    Duv::Component* tacticPicture = tacticObject->GetPicture();
    ASSERT_TRUE(tacticPicture && tacticPicture->IsVisible() && tacticPicture->GetParent());

    std::vector<Zov::CardInstanceRef> pacts;
    for (const auto& definition : database.GetMilitaryCards())
        if (definition->IsPact() && pacts.size() < 2) pacts.emplace_back(new Zov::CardInstance(definition.Get()));
    ASSERT_EQ(2u, pacts.size());
    // Offered by the person to the next seat, as a concluded pact lies.
    for (const Zov::CardInstanceRef& pact : pacts) pact->SetPactPlayers(0, 0, 1);
    Zov::PlayerTable& board = Zov::GetPlayerTable();
    auto pictureOf = [&](Zov::CardInstance* card) -> Duv::Component* {
        for (const auto& object : area->GetPactMapObjects())
            if (object->GetRepresentedCard() == faces.FindFace(card)) return object->GetPicture();
        return nullptr;
    };
    // Where the person sees the component (under its camera, when it has
    // one); this table's layout puts the card row over the top of the tent.
    auto clickAsSeen = [&](Duv::Component* c) {
        Frame(0);
        const float y = c == tacticPicture ? c->GetHeight() - 8 : c->GetHeight() / 2;
        const Duv::Vec2f world = c->DisplayedLocalToWorld(c->GetWidth() / 2, y);
        Vesk::Vec2 seen{world.x, world.y};
        if (Vesk::Camera* camera = c->GetCamera()) seen = camera->WorldToScreen(world.x, world.y, 0, true);
        Click(seen.x, seen.y);
        Step();
        Frames(12, 33);
    };
    auto closeAll = [&] {
        scene->CloseZoomArea();
        scene->ShowCardDetail(nullptr);
        Frames(12, 33);
    };
    struct Case {
        const char* name;
        int pacts;       // laid on the board before the tap; -1: the tap is on the tactic
        int page;        // -1: the card's detail opens
        bool zoomFirst;  // the units page is open before the tap, which lands on the tactic there
    };
    Zov::CardInstance* tactic = Table().GetTacticCard(0);
    for (const Case& c : {Case{"the tactic", -1, Zov::kZoomUnits, false},
                          Case{"the tactic lifted into the open units page", -1, -1, true},
                          Case{"a single pact", 1, -1, false}, Case{"two pacts", 2, Zov::kZoomPacts, false}}) {
        SCOPED_TRACE(c.name);
        if (c.pacts > 0) {
            board.AddPactCard(0, pacts[size_t(c.pacts - 1)].Get(), false);
            Frames(20, 33);
        }
        if (c.zoomFirst) {
            clickAsSeen(tacticPicture);
            ASSERT_TRUE(zoom->IsOpen());
        }
        Duv::Component* target = c.pacts > 0 ? pictureOf(pacts[0].Get())
                                 : c.zoomFirst   ? scene->GetCardViews().FindCardView(tactic)
                                                 : tacticPicture;
        ASSERT_TRUE(target && target->IsVisible()) << "the picture lies on the board";
        clickAsSeen(target);
        if (c.page >= 0) {
            EXPECT_TRUE(zoom->IsOpen());
            EXPECT_EQ(c.page, zoom->GetPage());
            EXPECT_EQ(nullptr, scene->GetDetailCard());
        } else {
            EXPECT_EQ(c.zoomFirst, scene->IsZoomOpen());
            EXPECT_EQ(c.pacts > 0 ? pacts[0].Get() : tactic, scene->GetDetailCard());
        }
        closeAll();
    }
}

}  // namespace

