// Dialogs and menu words the seeded pointer games rarely or never reach,
// each reached here by taps through the gesture router on a seeded game the
// test helpers bring to the needed state: a leader put into the person's
// hand and elected by its menu, a wonder or a pact put into play, a tactic
// laid down, the international agreement's actions, a hot-seat game. The
// cards of the board are opened through the zoom and the avatar, which the
// pointer games do not tap.
#include <algorithm>
#include <functional>
#include <string>

#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/GameEventIds.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/dialogs/ChooseOpponentDialog.h"
#include "game/table/dialogs/ConfirmEndTurnDialog.h"
#include "game/table/dialogs/HimejiCastleSacrificeDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/PactResultDialogs.h"
#include "game/table/dialogs/EventChoiceDialog.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/dialogs/PlayerAnnouncementDialog.h"
#include "game/table/input/ControlArea.h"
#include "game/table/menus/ActionMenu.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/NationRatingsArea.h"
#include "game/table/views/board/TokenBanks.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Label.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/table/widgets/ZoomArea.h"
#include "tests/game/table/scene/GameSceneFixture.h"
#include "tests/game/table/menus/MenuButtonFinder.h"

namespace {

using scenetest::GameSceneTest;
using Zov::GameSession;

class NoPauseHost : public Zov::PauseHost {
public:
    void RequestNavigation(Destination) override {}
    void RequestQuit() override {}
    void Report(const char*, const ReportParams&) override {}
};

class PointerReachTest : public GameSceneTest {
protected:
    static Zov::ActionButton* FindMenuButton(Duv::Component* root, const char* command)
    {
        return menutest::FindMenuButton(root, command);
    }
    Zov::ActionButton* MenuButton(const char* command) const { return FindMenuButton(scene->GetRoot(), command); }
    Zov::ActionButton* MenuButton(const char* command, int option) const
    {
        return menutest::FindMenuButton(scene->GetRoot(), command, option);
    }
    size_t EventCount() const { return session->GetSaver().GetEvents().size(); }
    int LastEventType() const
    {
        const auto& events = session->GetSaver().GetEvents();
        return events.empty() ? -1 : int(events.back()->typeId);
    }
    // The first shown component of that class under the table's root, or null.
    template <typename T>
    T* FindShown(Duv::Component* root = nullptr) const
    {
        if (!root) root = scene->GetRoot();
        if (!root || !root->IsVisible()) return nullptr;
        if (auto* found = dynamic_cast<T*>(root)) return found;
        for (const auto& child : root->GetChildren())
            if (T* found = FindShown<T>(child.Get())) return found;
        return nullptr;
    }
    Zov::InGameControlArea& Controls() const { return *scene->GetControlArea(); }
    void Tap(Duv::Component* component)
    {
        ASSERT_TRUE(component);
        ClickOn(component);
        Step();
        Frames(12, 33);
    }
    // The civil card of that name put into the person's hand, on the table and on his board alike.
    void GiveCivil(const char* id)
    {
        const Zov::CardDefinition* card = database.FindCivilCard(Vesk::String(id));
        ASSERT_TRUE(card) << id;
        Zov::CardInstanceRef face(new Zov::CardInstance(card));
        Table().GetHand(0).AddCivilCard(face.Get());
        Person()->GetImage()->AddCardToHand(card, false, -1);
        session->RefreshTable();
        Frames(20, 33);
    }
    void GiveMilitary(const char* id)
    {
        const Zov::MilitaryCardDefinition* card = database.FindMilitaryCard(Vesk::String(id));
        ASSERT_TRUE(card) << id;
        Zov::CardInstanceRef face(new Zov::CardInstance(card));
        Table().GetHand(0).AddMilitaryCard(face.Get());
        Person()->GetImage()->AddMilitaryCardToHand(card, -1);
        session->RefreshTable();
        Frames(20, 33);
    }
    // A game at the person's first actions, turned into the actions the
    // international agreement grants: its question stays pending through them.
    void EnterTheAgreementsActions(GameSession::PoliticsAndActions*& turn)
    {
        StartGame(3, 11);
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
        Step();
        turn = session->FindPoliticsAndActions();
        ASSERT_TRUE(turn);
        turn->SetPhase(GameSession::PoliticsAndActions::EventsEvaluation, false, false);
        turn->SetSubPhaseStep(2);
        agreement = new Zov::UnresolvedAction(Zov::UnresolvedAction::Event,
                                              database.FindMilitaryCard("INTERNATIONAL_AGREEMENT"));
        turn->SetPendingQuestion(agreement.Get());
    }
    Zov::UnresolvedActionRef agreement;
    // The first card of the row replaced by one of that name.
    void PutIntoTheRow(const char* id)
    {
        const Zov::CardDefinition* card = database.FindCivilCard(Vesk::String(id));
        ASSERT_TRUE(card) << id;
        Zov::CardRowModel& row = Table().GetCardRow();
        if (Zov::CardInstance* old = row.GetCardAt(0)) row.DetachCard(old);
        Zov::CardInstanceRef face(new Zov::CardInstance(card));
        row.PlaceCard(face.Get(), 0);
        row.RefreshImage();
        session->RefreshTable();
        Frames(20, 33);
        ASSERT_TRUE(scene->GetRowSlot(0) && scene->GetRowSlot(0)->GetCard()) << "the row shows it";
    }
    Duv::Card* CivilInHand(const char* id) const
    {
        const auto& held = Table().GetHand(0).GetCivilCards();
        for (size_t i = 0; i < held.size(); ++i)
            if (held[i]->GetCivil() && held[i]->GetCivil()->GetId() == Vesk::String(id))
                return scene->GetHand(Person(), false)->GetCard(int(i));
        return nullptr;
    }
    // The leader in the hand elected by the card's menu.
    // A card put on the seat's board (a wonder completed or in progress), and the board read again.
    void PutOnBoard(int seat, const char* id, bool completed)
    {
        const Zov::CardDefinition* card = database.FindCivilCard(Vesk::String(id));
        ASSERT_TRUE(card) << id;
        Zov::CardInstanceRef face(new Zov::CardInstance(card));
        Zov::PlayerBoardModel& board = Table().GetBoard(seat);
        if (completed)
            board.AddCompletedWonder(face.Get());
        else
            ASSERT_TRUE(board.PlaceCard(face.Get()));
        Zov::Player* owner = session->GetPlayerAt(seat);
        const int actions = owner->GetImage()->civilActions;
        owner->GetImage()->LoadFromTable();
        owner->GetImage()->civilActions = actions;
        owner->RefreshView();
        session->RefreshTable();
        Frames(20, 33);
    }
    // A tap on the seat's avatar shows his table.
    void ShowTheTableOf(int seat)
    {
        auto* overview = dynamic_cast<Zov::PlayersOverview*>(Find("players_overview"));
        ASSERT_TRUE(overview);
        Tap(overview->GetAvatars()[size_t(seat)].Get());
        Frames(30, 33);
    }
    void ElectFromTheHand(const char* id)
    {
        ASSERT_NO_FATAL_FAILURE(GiveCivil(id));
        Duv::Card* card = CivilInHand(id);
        ASSERT_TRUE(card) << "the card in the hand";
        Tap(card);
        ASSERT_TRUE(MenuButton("play_leader")) << "the hand card's menu offers the election";
        const size_t events = EventCount();
        Tap(MenuButton("play_leader"));
        ASSERT_EQ(events + 1, EventCount());
        ASSERT_TRUE(Person()->GetImage()->HasLeader(id));
        Frames(30, 33);
    }
    // The person's own avatar in the players overview opens his leader's detail and menu.
    void OpenTheLeader()
    {
        auto* overview = dynamic_cast<Zov::PlayersOverview*>(Find("players_overview"));
        ASSERT_TRUE(overview);
        ASSERT_FALSE(overview->GetAvatars().empty());
        Tap(overview->GetAvatars()[0].Get());
        ASSERT_TRUE(scene->GetDetailCard() && scene->GetDetailCard()->GetCivil() &&
                    scene->GetDetailCard()->GetCivil()->IsLeader())
            << "the leader's detail";
    }
    // A tap on a building of the board in sight opens the zoom on the buildings.
    void OpenTheZoom()
    {
        auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
        Zov::MyCard* face = nullptr;
        for (const auto& card : Table().GetBoard(0).GetBoardCards()) {
            Zov::MyCard* f = card->IsCivil() && card->GetCivil()->IsProductionOrUrbanTech() ? faces.FindFace(card.Get()) : nullptr;
            if (f && CentreOf(f).y >= 0 && CentreOf(f).y < scene->GetRoot()->GetHeight()) face = f;
        }
        ASSERT_TRUE(face) << "a building in sight";
        Tap(face);
        ASSERT_TRUE(scene->GetViewZoom() && scene->GetViewZoom()->IsOpen());
        Frames(30, 33);
    }
    // A building on the board: its tap lifts it into the zoom, a tap on the lifted face opens its detail.
    void OpenOnTheBoard(const std::function<bool(const Zov::CardInstance&)>& which, int seat = 0)
    {
        Zov::CardInstance* target = nullptr;
        for (const auto& card : Table().GetBoard(seat).GetBoardCards())
            if (!target && which(*card)) target = card.Get();
        ASSERT_TRUE(target) << "the card on the board";
        auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
        Zov::MyCard* face = faces.FindFace(target);
        ASSERT_TRUE(face);
        Tap(face);
        Frames(30, 33);
        if (scene->GetDetailCard() != target) Tap(face);
        ASSERT_EQ(target, scene->GetDetailCard()) << "the card's detail";
    }
    // Frames, with dialogs answered, until the person may act in his next turn.
    void ToThePersonsNextTurn(bool politics)
    {
        Answers answers;
        Post(new Zov::EventEndTurn(Person()));
        ASSERT_TRUE(RunUntil([&] {
            if (!scene->GetShownDialogView() && (politics ? PersonInPolitics() : PersonToAct())) return true;
            Answer(answers, false);
            if (!politics && PersonInPolitics()) Post(new Zov::EventPassPolitic(Person()));
            return false;
        }));
        Frames(20, 33);
    }

    NoPauseHost pause;
};

// At a hot-seat table the person on turn resigns in his politics through the
// pause menu's forfeit and the yes of its question (the pointer games never
// leave a game); the table then announces the resignation.
TEST_F(PointerReachTest, AResignationAskedByThePauseMenuIsAnnouncedOverTheTable)
{
    host.pauseHost = &pause;
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_NO_FATAL_FAILURE(ToThePersonsNextTurn(true));
    session->SetGameKind(GameSession::kHotSeat);
    Zov::PauseScene* menu = scene->GetPauseScene();
    ASSERT_TRUE(menu);
    Tap(menu->GetMenuButton());
    ASSERT_TRUE(menu->IsMenuOpen());
    ASSERT_TRUE(menu->IsButtonEnabled(menu->GetForfeitButton())) << "offered in the person's politics";
    Tap(menu->GetForfeitButton().area);
    Zov::GameConfirmDialog* question = scene->GetResignConfirmation();
    ASSERT_TRUE(question && question->IsShown()) << "asked first";
    const size_t events = EventCount();
    Tap(question->GetConfirmButton());
    EXPECT_EQ(nullptr, scene->GetResignConfirmation());
    ASSERT_EQ(events + 1, EventCount());
    EXPECT_EQ(int(Zov::kEventResign), LastEventType());
    ASSERT_TRUE(RunUntil([&] {
        Duv::Area* shown = scene->GetShownDialogView();
        return shown && dynamic_cast<Zov::PlayerAnnouncementDialog*>(shown);
    }, 200)) << "the resignation announced";
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

// The pointer resting on a rating, the strength of an avatar or the happy
// faces explains it and leaving hides it again; a click on the faces shows
// it. The LOUVRE reminder tells what it is and opens the wonder.
TEST_F(PointerReachTest, TheRatingsStrengthFacesAndLouvreExplainThemselvesUnderThePointer)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    const auto hover = [&](Duv::Component* c) {
        Frame(0);
        const Duv::Vec2f p = c ? CentreOf(c) : Duv::Vec2f{1024, 700};
        game->ApplyScreenTransform();
        router.HandleMotion(int32_t(p.x), int32_t(p.y));
        s_now += 50;
        Frames(3, 33);
    };
    auto* overview = dynamic_cast<Zov::PlayersOverview*>(Find("players_overview"));
    ASSERT_TRUE(overview && !overview->GetAvatars().empty());
    struct Case {
        Duv::Component* mark;
        char kind;
    } cases[] = {{scene->GetRatingPart('c'), 'c'},
                 {scene->GetRatingPart('s'), 's'},
                 {scene->GetRatingPart('f'), 'f'},
                 {scene->GetRatingPart('r'), 'r'},
                 {overview->GetAvatars()[1]->GetStrengthIcon(), 'x'}};
    // Where an open explanation stands, in screen units.
    const auto placed = [&](Duv::Component* c) {
        const Duv::Vec2f a = c->DisplayedLocalToWorld(0, 0), b = c->DisplayedLocalToWorld(c->GetWidth(), c->GetHeight());
        return std::pair<Duv::Vec2f, Duv::Vec2f>{a, b};
    };
    const float screenHeight = scene->GetRoot()->GetHeight();
    for (const Case& c : cases) {
        ASSERT_TRUE(c.mark) << c.kind;
        hover(c.mark);
        EXPECT_EQ(c.kind, scene->GetRatingDetailKind()) << c.kind << " under the pointer";
        ASSERT_TRUE(scene->GetRatingDetail());
        Frames(12, 33);
        const auto [at, end] = placed(scene->GetRatingDetail());
        const auto [markAt, markEnd] = placed(c.mark);
        if (c.kind == 'x') {
            EXPECT_NEAR(markAt.x - 10, end.x, 1.0f) << "left of the strength";
            EXPECT_NEAR(std::min(markAt.y, screenHeight - 10 - (end.y - at.y)), at.y, 1.0f);
        } else {
            EXPECT_LE(at.x, markAt.x - 30 + 1.0f) << c.kind << " under its rating, or left of the overview";
            EXPECT_GT(at.y, markAt.y) << c.kind;
        }
        hover(nullptr);
        EXPECT_EQ(0, scene->GetRatingDetailKind()) << c.kind << " left";
    }

    // The happy faces (two produced) explain the happiness, at the faces and
    // on the screen.
    banks->UpdateHappiness(2, 0, 0, 0);
    ASSERT_TRUE(banks->GetFaces()[0]->IsVisible());
    hover(banks->GetHappinessPanel());
    EXPECT_EQ('h', scene->GetRatingDetailKind());
    Frames(12, 33);
    {
        const auto [at, end] = placed(scene->GetRatingDetail());
        const auto [facesAt, facesEnd] = placed(banks->GetHappinessPanel());
        EXPECT_NEAR(facesAt.x - 30, at.x, 1.0f) << "at the faces, not at the ratings";
        EXPECT_LE(end.y, screenHeight - 10 + 0.5f);
    }
    hover(nullptr);

    // Without a completed LOUVRE its reminder opens nothing; with one, the wonder.
    auto* ratings = dynamic_cast<Zov::NationRatingsArea*>(scene->GetNationRatings());
    ASSERT_TRUE(ratings && ratings->GetLouvreLabel());
    Duv::BMLabel* louvre = ratings->GetLouvreLabel();
    louvre->SetVisible(true);
    Tap(louvre);
    EXPECT_EQ(nullptr, scene->GetDetailCard());
    ASSERT_NO_FATAL_FAILURE(PutOnBoard(0, "LOUVRE", true));
    louvre->SetVisible(true);
    Tap(louvre);
    ASSERT_TRUE(scene->GetDetailCard() && scene->GetDetailCard()->GetCivil());
    EXPECT_EQ(Vesk::String("LOUVRE"), scene->GetDetailCard()->GetCivil()->GetId());
    scene->ShowCardDetail(nullptr);

    // With art tokens to use, culture's explanation opens lower, clear of the reminder.
    Zov::PlayerImage* image = session->GetPlayerAt(0)->GetImage();
    const int tokens = image->louvreTokens;
    const auto cultureTop = [&](int artTokens) {
        image->louvreTokens = artTokens;
        scene->ToggleRatingDetail('c');
        const float y = scene->GetRatingDetail() ? scene->GetRatingDetail()->GetY() : -1;
        scene->CloseRatingDetail();
        return y;
    };
    const float plain = cultureTop(0);
    image->louvreTokens = 2;
    ASSERT_GT(image->GetLouvreResourceGain(), 0);
    const float ratingsHeight = ratings->DisplayedLocalToWorld(0, ratings->GetHeight()).y -
                                ratings->DisplayedLocalToWorld(0, 0).y;
    EXPECT_NEAR(plain + 0.6f * ratingsHeight, cultureTop(2), 0.5f);
    image->louvreTokens = tokens;

    // It tells what it is once the pointer rests on it, on another player's table too.
    Vesk::RefPtr<Duv::BMLabel> box(new Duv::BMLabel());
    Duv::HotkeyManager& hotkeys = *Duv::GetHotkeyManager();
    hotkeys.SetTooltipLabel(box.Get());
    const auto hinted = [&] {
        hotkeys.HideTooltip();
        Vesk::MouseoverGestureEvent start;
        start.SetType(Vesk::kMouseoverStartGestureEvent);
        hotkeys.OnTooltipGesture(&start, louvre);
        for (int i = 0; i < 60 && !hotkeys.GetShownTooltip(); ++i) Frame(33);
        return hotkeys.GetShownTooltip() != nullptr;
    };
    EXPECT_TRUE(hinted());
    ASSERT_NO_FATAL_FAILURE(ShowTheTableOf(1));
    EXPECT_TRUE(hinted());
    hotkeys.HideTooltip();
    hotkeys.SetTooltipLabel(nullptr);
}

struct BoardCase {
    const char* name;
    int seat;                       // whose board
    const char* put;                // a card put there (null: none)
    bool completed;                 // the wonder put there is completed
    const char* open;               // the card opened (null: the one put, else a building with workers)
    const char* word;
    const char* leader = nullptr;   // elected from the person's hand first
};
class PointerReachBoardTest : public PointerReachTest, public ::testing::WithParamInterface<BoardCase> {};

// Cards in play offer their actions in the menu their tap on the board opens
// (the pointer games only open cards of the hands and the row): a building's
// destruction, its build and upgrade at PRETOLIN's discount, a completed
// wonder's own action, a stage of another player's wonder built for him.
TEST_P(PointerReachBoardTest, ACardInPlayOffersItsActionInTheMenuItsTapOpens)
{
    const BoardCase& c = GetParam();
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    if (c.leader) { ASSERT_NO_FATAL_FAILURE(ElectFromTheHand(c.leader)); }
    if (c.put) { ASSERT_NO_FATAL_FAILURE(PutOnBoard(c.seat, c.put, c.completed)); }
    const char* open = c.open ? c.open : c.put;
    const Zov::CardDefinition* opened = open ? database.FindCivilCard(Vesk::String(open)) : nullptr;
    if (c.seat != 0) { ASSERT_NO_FATAL_FAILURE(ShowTheTableOf(c.seat)); }
    ASSERT_NO_FATAL_FAILURE(OpenOnTheBoard(
        [&](const Zov::CardInstance& card) {
            if (opened) return card.GetCivil() == opened;
            return card.IsCivil() && card.GetCivil()->IsProductionOrUrbanTech() && card.GetYellowTokens() > 0;
        },
        c.seat));
    EXPECT_TRUE(MenuButton(c.word)) << c.word;
    EXPECT_EQ(0, session->GetInconsistency().GetCount()) << "failed soft assertions";
}

INSTANTIATE_TEST_SUITE_P(InPlay, PointerReachBoardTest,
                         ::testing::Values(BoardCase{"destroy", 0, nullptr, false, nullptr, "destroy"},
                                           BoardCase{"louvre", 0, "LOUVRE", true, nullptr, "louvre"},
                                           BoardCase{"red_cross", 1, "RED_CROSS", false, nullptr, "wonder-other"},
                                           BoardCase{"build_pretolin", 0, nullptr, false, "PHILOSOPHY",
                                                     "build_pretolin", "PRETOLIN"},
                                           BoardCase{"upgrade_pretolin", 0, "ALCHEMY", false, "PHILOSOPHY",
                                                     "upgrade_pretolin", "PRETOLIN"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With OCEAN_LINER_SERVICE completed, a yellow token dropped on the workers
// asks first whether the liner carries the growth.
// The avatar takes the clicks of its parts: one on its strength explains the
// strength; one beside it still shows that player's table.
TEST_F(PointerReachTest, AClickOnTheStrengthOfAnAvatarExplainsIt)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    auto* overview = dynamic_cast<Zov::PlayersOverview*>(Find("players_overview"));
    ASSERT_TRUE(overview && overview->GetAvatars().size() >= 2);
    Zov::Avatar& other = *overview->GetAvatars()[1];
    Duv::Component* strength = other.GetStrengthIcon();
    ASSERT_TRUE(strength && strength->IsVisible());
    Zov::Player* shown = scene->GetLocalPlayer();
    Tap(strength);
    EXPECT_EQ('x', scene->GetRatingDetailKind()) << "the strength explained";
    EXPECT_EQ(shown, scene->GetLocalPlayer()) << "the table stays";
    // A second tap closes it; a tap on another avatar's strength explains his.
    Tap(strength);
    EXPECT_EQ(0, scene->GetRatingDetailKind()) << "the second tap closed it";
    Tap(strength);
    ASSERT_EQ('x', scene->GetRatingDetailKind());
    Zov::Avatar& own = *overview->GetAvatars()[0];
    if (own.GetStrengthIcon() && own.GetStrengthIcon()->IsVisible()) {
        Tap(own.GetStrengthIcon());
        EXPECT_EQ('x', scene->GetRatingDetailKind()) << "another player's strength, not closed";
    }
    Tap(strength);
    EXPECT_EQ('x', scene->GetRatingDetailKind()) << "back to his";
    Tap(strength);
    EXPECT_EQ(0, scene->GetRatingDetailKind());
    ASSERT_NO_FATAL_FAILURE(ShowTheTableOf(1));
    EXPECT_NE(shown, scene->GetLocalPlayer()) << "the avatar's own click shows his table";
}

// A click on the only wonder of a board shows that wonder's card; with a
// second one on the board it opens the wonders' page.
TEST_F(PointerReachTest, AClickOnABoardsOnlyWonderShowsItAndOneOfTwoOpensTheWondersPage)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_EQ(nullptr, Table().GetBoard(0).GetWonderInProgress());
    ASSERT_NO_FATAL_FAILURE(PutOnBoard(0, "COLOSSUS", true));
    ASSERT_EQ(1, Person()->GetImage()->CountWonders());
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    Zov::CardInstance* colossus = Table().GetBoard(0).GetCompletedWonders().back().Get();
    Tap(faces.FindFace(colossus));
    EXPECT_EQ(colossus, scene->GetDetailCard()) << "the one wonder itself";
    EXPECT_FALSE(scene->IsZoomOpen());
    scene->ShowCardDetail(nullptr);
    Frames(12, 33);

    ASSERT_NO_FATAL_FAILURE(PutOnBoard(0, "PYRAMIDS", true));
    Tap(faces.FindFace(colossus));
    EXPECT_EQ(nullptr, scene->GetDetailCard());
    ASSERT_TRUE(scene->IsZoomOpen());
    EXPECT_EQ(Zov::kZoomWonders, scene->GetViewZoom()->GetPage());
}

TEST_F(PointerReachTest, AGrowthWithTheLinerCompletedAsksHowFirst)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_NO_FATAL_FAILURE(PutOnBoard(0, "OCEAN_LINER_SERVICE", true));
    ASSERT_TRUE(Person()->GetImage()->CanUseOceanLiner());
    ASSERT_TRUE(banks->GetYellowBank() && banks->GetWorkerPool());
    const size_t events = EventCount();
    Frame(0);
    const Duv::Vec2f bank = CentreOf(banks->GetYellowBank());
    const Duv::Vec2f pool = CentreOf(banks->GetWorkerPool());
    DragFromTo(bank.x, bank.y, pool.x, pool.y);
    Step();
    Frames(4, 33);
    ASSERT_TRUE(MenuButton("liner")) << "the liner's way offered";
    EXPECT_EQ(events, EventCount()) << "nothing grows before the answer";
    Tap(MenuButton("liner"));
    ASSERT_EQ(events + 1, EventCount());
    EXPECT_EQ(int(Zov::kEventLiner), LastEventType());
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

// A pact the person played is cancelled in his politics from the menu of its
// card on the zoom's pacts page; the cancellation is announced over the table.
TEST_F(PointerReachTest, APactInPlayIsCancelledFromTheZoomsPactsPageAndTheCancellationIsShown)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_NO_FATAL_FAILURE(ToThePersonsNextTurn(true));
    // The pact comes into play out of the person's military hand, as his played offer does.
    ASSERT_NO_FATAL_FAILURE(GiveMilitary("PROMISE_OF_MILITARY_PROTECTION"));
    const Zov::MilitaryCardDefinition* pact = database.FindMilitaryCard("PROMISE_OF_MILITARY_PROTECTION");
    Person()->PutPactInPlay(pact, int(Person()->GetImage()->militaryHand.size()) - 1, Person(),
                            session->GetPlayerAt(1));
    session->RefreshTable();
    Frames(20, 33);
    ASSERT_TRUE(Person()->GetImage()->FindPact(pact->GetId().CStr()));

    // A building's tap opens the zoom; its arrows turn to the pacts.
    ASSERT_NO_FATAL_FAILURE(OpenTheZoom());
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    for (int i = 0; i < 8 && zoom->GetPage() != Zov::kZoomPacts; ++i) Tap(zoom->GetRightArrow());
    ASSERT_EQ(Zov::kZoomPacts, zoom->GetPage());
    Duv::Component* face = nullptr;
    for (const Zov::ZoomCard& card : zoom->GetCards())
        if (card.view && !card.civil) face = card.view.Get();
    ASSERT_TRUE(face) << "the pact on its page";
    Tap(face);
    ASSERT_TRUE(MenuButton("pact_cancel")) << "offered in his politics";
    const size_t events = EventCount();
    Tap(MenuButton("pact_cancel"));
    ASSERT_EQ(events + 1, EventCount());
    EXPECT_EQ(int(Zov::kEventCancelPact), LastEventType());
    EXPECT_FALSE(Person()->GetImage()->FindPact(pact->GetId().CStr()));
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<Zov::CancelPactDialog*>(scene->GetShownDialogView()) != nullptr; },
                         200))
        << "the cancellation shown";
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

// The owner of HIMEJI_CASTLE who plays an aggression chooses its target and
// then the unit the castle sacrifices.
TEST_F(PointerReachTest, AnAggressionByTheCastlesOwnerOpensTheCastlesSacrificeAfterTheTarget)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_NO_FATAL_FAILURE(ToThePersonsNextTurn(true));
    ASSERT_NO_FATAL_FAILURE(PutOnBoard(0, "HIMEJI_CASTLE", true));
    ASSERT_NO_FATAL_FAILURE(GiveMilitary("RAID_1"));
    ASSERT_GT(Person()->GetImage()->GetHimejiDefenceBonus(true), 0);
    Duv::PlayerHand* military = scene->GetHand(Person(), true);
    Tap(military->GetCard(military->GetCardCount() - 1));
    Zov::ActionButton* aggression = MenuButton("aggression");
    ASSERT_TRUE(aggression) << "the card's menu";
    ASSERT_FALSE(aggression->IsDisabled()) << aggression->GetDisabledText().CStr();
    Tap(aggression);
    Zov::ChooseOpponentDialog* choice = FindShown<Zov::ChooseOpponentDialog>();
    ASSERT_TRUE(choice) << "the target asked first";
    for (int i = 0; i < 30; ++i) Frame(33);
    Zov::Player* target = nullptr;
    for (int seat = 1; seat < session->GetPlayerCount() && !target; ++seat)
        if (choice->CanTarget(session->GetPlayerAt(seat))) target = session->GetPlayerAt(seat);
    ASSERT_TRUE(target) << "a player the raid can reach";
    Tap(choice->GetSlot(target));
    ASSERT_EQ(target, choice->GetTarget());
    const size_t events = EventCount();
    Tap(choice->GetConfirmButton());
    EXPECT_TRUE(FindShown<Zov::HimejiCastleSacrificeDialog>()) << "the castle's sacrifice";
    EXPECT_EQ(events, EventCount()) << "nothing played before the sacrifice";
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

// A tactic the person laid down before his current one has become common:
// its card on the zoom's units page, opened by taps on a unit of the board
// and on the card, offers its adoption.
TEST_F(PointerReachTest, ACommonTacticIsOfferedForAdoptionOnTheUnitsPage)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    auto playTactic = [&](const char* id) {
        ASSERT_NO_FATAL_FAILURE(GiveMilitary(id));
        const int at = int(Person()->GetImage()->militaryHand.size()) - 1;
        Post(new Zov::EventPlayTactic(Person(), database.FindMilitaryCard(Vesk::String(id)), at));
        ASSERT_TRUE(Table().GetTacticCard(0) &&
                    Table().GetTacticCard(0)->GetMilitary() == database.FindMilitaryCard(Vesk::String(id)))
            << id << " laid down";
    };
    ASSERT_NO_FATAL_FAILURE(playTactic("FIGHTING_BAND"));
    Zov::CardInstance* first = Table().GetTacticCard(0);
    ASSERT_NO_FATAL_FAILURE(ToThePersonsNextTurn(false));
    ASSERT_NO_FATAL_FAILURE(playTactic("LEGION"));
    ASSERT_NO_FATAL_FAILURE(ToThePersonsNextTurn(false));
    const auto& common = Table().GetTactics(-1);
    ASSERT_NE(common.end(), std::find_if(common.begin(), common.end(), [&](const auto& c) { return c.Get() == first; }))
        << "the first tactic is common";

    // A building in sight opens the zoom; its left arrow turns to the units.
    ASSERT_NO_FATAL_FAILURE(OpenTheZoom());
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    for (int i = 0; i < 8 && zoom->GetPage() != Zov::kZoomUnits; ++i) Tap(zoom->GetLeftArrow());
    ASSERT_EQ(Zov::kZoomUnits, zoom->GetPage());
    Frames(30, 33);
    Tap(scene->GetCardViews().FindCardView(first));
    ASSERT_EQ(first, scene->GetDetailCard()) << "the tactic's detail";
    EXPECT_TRUE(MenuButton("tactic_adopt"));
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

// Without a tactic of his own the person's token stands above the common
// tactics; dragged onto one of them it adopts that tactic, dropped beside
// them it goes back and nothing is played.
TEST_F(PointerReachTest, ThePersonsTacticTokenDraggedOntoACommonTacticAdoptsIt)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_EQ(nullptr, Table().GetTacticCard(0)) << "no tactic of his own";
    const Zov::MilitaryCardDefinition* band = database.FindMilitaryCard(Vesk::String("FIGHTING_BAND"));
    ASSERT_TRUE(band);
    Zov::CardInstanceRef common(new Zov::CardInstance(band));
    session->GetCommonTactics().push_back(common);
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    Zov::MyCard* card = faces.GetFace(common.Get());
    Person()->GetImage()->militaryActions = std::max(2, Person()->GetImage()->militaryActions);
    session->RefreshTable();
    scene->OpenZoom(Person(), Zov::kZoomUnits);
    session->RefreshTable();
    Frames(30, 33);
    Duv::Component* token = scene->FindPersonsTacticToken();
    ASSERT_TRUE(token && token->IsVisible()) << "his token above the frame";
    ASSERT_TRUE(card && card->IsVisible()) << "the common tactic on the page";

    // Dropped on the empty panel: back above the frame, nothing played.
    const size_t events = EventCount();
    const Duv::Vec2f from = CentreOf(token);
    DragFromTo(from.x, from.y, 1000, 1300);
    Step();
    Frames(12, 33);
    EXPECT_EQ(events, EventCount());
    EXPECT_EQ(token, scene->FindPersonsTacticToken()) << "back among the side items";

    // Dropped on the common tactic: adopted, at two military actions.
    const int actions = Person()->GetImage()->militaryActions;
    const Duv::Vec2f at = CentreOf(card), again = CentreOf(token);
    ASSERT_GE(actions, 2);
    ASSERT_FALSE(Person()->GetImage()->tacticPlayed);
    ASSERT_EQ(common.Get(), scene->FindCommonTacticAt(at.x, at.y)) << "the card under the drop";
    DragFromTo(again.x, again.y, at.x, at.y);
    Step();
    Frames(12, 33);
    ASSERT_EQ(events + 1, EventCount());
    EXPECT_EQ(int(Zov::kEventChangeTacticNew), LastEventType());
    EXPECT_EQ(band, Person()->GetImage()->tactic) << "his tactic now";
    EXPECT_EQ(actions - 2, Person()->GetImage()->militaryActions);
    // His token rests on the tactic he adopted, no longer above the frame.
    EXPECT_EQ(nullptr, scene->FindPersonsTacticToken());
    EXPECT_EQ(static_cast<Duv::Component*>(card), token->GetParent());
    EXPECT_EQ(card, static_cast<Zov::MyCard*>(scene->GetTacticTokenCard(Person())));
    EXPECT_TRUE(token->IsVisible());

    // Dragged off and dropped on the empty panel: back onto his tactic, nothing played.
    const Duv::Vec2f resting = CentreOf(token);
    DragFromTo(resting.x, resting.y, 1000, 1300);
    Step();
    Frames(12, 33);
    EXPECT_EQ(events + 1, EventCount());
    EXPECT_EQ(static_cast<Duv::Component*>(card), token->GetParent());
    EXPECT_EQ(nullptr, scene->FindPersonsTacticToken());
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

struct LeaderCase {
    const char* leader;
    const char* word;
    bool politics;  // offered in the person's politics, else in his actions
    const char* military = nullptr;  // a card of the military hand the ability needs
    const char* hand = nullptr;      // the civil card of the hand whose menu shows it (else the leader's)
    const char* row = nullptr;       // the card of the row whose menu shows it
};
class PointerReachLeaderTest : public PointerReachTest, public ::testing::WithParamInterface<LeaderCase> {};

// A leader elected from the hand offers its ability in the menu of his card,
// opened by a tap on the person's avatar, or in the menus of the hand and
// row cards it acts on. Most of these leaders come only with the expansion's
// cards, which the seeded pointer games do not deal.
TEST_P(PointerReachLeaderTest, TheLeadersAbilityShowsInTheMenuATapOpens)
{
    const LeaderCase& c = GetParam();
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_NO_FATAL_FAILURE(ElectFromTheHand(c.leader));
    if (c.politics) { ASSERT_NO_FATAL_FAILURE(ToThePersonsNextTurn(true)); }
    if (c.military) { ASSERT_NO_FATAL_FAILURE(GiveMilitary(c.military)); }
    if (c.hand) {
        ASSERT_NO_FATAL_FAILURE(GiveCivil(c.hand));
        Tap(CivilInHand(c.hand));
    } else if (c.row) {
        ASSERT_NO_FATAL_FAILURE(PutIntoTheRow(c.row));
        Tap(scene->GetRowSlot(0)->GetCard());
    } else {
        ASSERT_NO_FATAL_FAILURE(OpenTheLeader());
    }
    EXPECT_TRUE(MenuButton(c.word)) << c.word;
    EXPECT_EQ(0, session->GetInconsistency().GetCount()) << "failed soft assertions";
}

INSTANTIATE_TEST_SUITE_P(Leaders, PointerReachLeaderTest,
                         ::testing::Values(LeaderCase{"DERVANT_HALSTREN", "halstren", false},
                                           LeaderCase{"YOSTRAM_VELMORA", "velmora", false},
                                           LeaderCase{"VORDANIK_THE_GREAT", "vordanik", true},
                                           LeaderCase{"MIRVAYNE", "mirvayne", true},
                                           LeaderCase{"PRADOLET", "pradolet", true},
                                           LeaderCase{"ZORVENIK_PELDRAMO", "peldramo", true, "FERTILE_TERRITORY_1"},
                                           LeaderCase{"PRETOLIN", "develop_pretolin", false, nullptr, "PRINTING_PRESS"},
                                           LeaderCase{"PRETOLIN", "pretolin_take", false, nullptr, nullptr, "ALCHEMY"},
                                           LeaderCase{"PENDRIK_WOLTRIM", "develop-woltrim", false, nullptr, "ALCHEMY"},
                                           LeaderCase{"PENDRIK_WOLTRIM", "revolution-woltrim", false, nullptr, "MONARCHY"}),
                         [](const auto& info) {
                             std::string name = info.param.word;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// With TOVARIK elected, the end-turn button offers his bonus first; a bonus
// chosen while actions are left shows the end-turn warnings, whose end-turn
// button ends the turn with that bonus.
TEST_F(PointerReachTest, TovariksBonusIsChosenAtTheEndTurnButtonAndTheWarningsEndTheTurnWithIt)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_NO_FATAL_FAILURE(ElectFromTheHand("TOVARIK"));
    ASSERT_TRUE(Person()->GetImage()->HasUnusedOptions()) << "actions are left";
    ASSERT_TRUE(Controls().IsButtonShown(Zov::InGameControlArea::EndTurn));
    const size_t events = EventCount();

    // The menu's cancel gives the button back and ends nothing.
    Tap(Controls().GetButton(Zov::InGameControlArea::EndTurn));
    ASSERT_TRUE(MenuButton("tovarik", 1)) << "the bonus offered at the end of the turn";
    ASSERT_TRUE(MenuButton("tovarik", 2));
    EXPECT_FALSE(Controls().IsButtonShown(Zov::InGameControlArea::EndTurn));
    Tap(MenuButton("cancel"));
    EXPECT_EQ(nullptr, MenuButton("tovarik"));
    EXPECT_TRUE(Controls().IsButtonShown(Zov::InGameControlArea::EndTurn));
    EXPECT_EQ(events, EventCount());

    Tap(Controls().GetButton(Zov::InGameControlArea::EndTurn));
    Tap(MenuButton("tovarik", 1));
    Zov::ConfirmEndTurnDialog* warnings = scene->GetDialogs().GetEndTurnDialog();
    ASSERT_TRUE(warnings && warnings->IsShown()) << "the warnings first";
    EXPECT_EQ(events, EventCount());
    for (int i = 0; i < 30; ++i) Frame(33);
    Tap(Find("end-turn"));
    ASSERT_EQ(events + 1, EventCount());
    auto* ended = dynamic_cast<const Zov::EventEndTurnWithTovarik*>(session->GetSaver().GetEvents().back().Get());
    ASSERT_TRUE(ended) << "the turn ended with the bonus";
    EXPECT_EQ(1, ended->option);
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

// In the actions the international agreement gives, the finish button asks
// first while civil actions are left; no keeps them, yes finishes.
TEST_F(PointerReachTest, FinishingTheAgreementsActionsWithActionsLeftAsksFirst)
{
    GameSession::PoliticsAndActions* turn = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterTheAgreementsActions(turn));
    Zov::PlayerImage& image = *Person()->GetImage();
    image.substituteActive = true;
    image.substituteCivilActions = 2;
    session->RefreshTable();
    Frames(4, 33);
    ASSERT_EQ(2, image.GetCivilActions()) << "the agreement's actions";
    ASSERT_TRUE(Controls().IsButtonShown(Zov::InGameControlArea::EndTurn));
    const size_t events = EventCount();

    Tap(Controls().GetButton(Zov::InGameControlArea::EndTurn));
    Zov::GameConfirmDialog* question = scene->GetAgreementConfirmation();
    ASSERT_TRUE(question && question->IsShown()) << "asked first";
    EXPECT_EQ(nullptr, scene->GetDialogs().GetEndTurnDialog()) << "not the end-turn warnings";
    for (int i = 0; i < 30; ++i) Frame(33);
    Tap(question->GetCancelButton());
    EXPECT_EQ(nullptr, scene->GetAgreementConfirmation()) << "no closes it";
    EXPECT_EQ(events, EventCount());

    Tap(Controls().GetButton(Zov::InGameControlArea::EndTurn));
    question = scene->GetAgreementConfirmation();
    ASSERT_TRUE(question && question->IsShown());
    for (int i = 0; i < 30; ++i) Frame(33);
    Tap(question->GetConfirmButton());
    EXPECT_EQ(nullptr, scene->GetAgreementConfirmation());
    ASSERT_EQ(events + 1, EventCount()) << "yes finishes";
    EXPECT_EQ(int(Zov::kEventEndTurn), LastEventType());
}

// The agreement's actions granted to a computer player in the person's turn
// are that player's: the person's table offers no finish of them.
TEST_F(PointerReachTest, TheAgreementsActionsOfAnotherPlayerOfferThePersonNoFinish)
{
    GameSession::PoliticsAndActions* turn = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterTheAgreementsActions(turn));
    ASSERT_EQ(Person(), session->GetTurnPlayer());
    turn->SetDecidingPlayer(session->GetPlayerAt(1));
    session->RefreshTable();
    Frames(4, 33);
    EXPECT_FALSE(Controls().IsButtonShown(Zov::InGameControlArea::EndTurn)) << "no finish for the person";
    EXPECT_FALSE(Controls().IsButtonShown(Zov::InGameControlArea::Undo));

    // Granted to the person, in the same turn, the finish is his.
    turn->SetDecidingPlayer(Person());
    session->RefreshTable();
    Frames(4, 33);
    EXPECT_TRUE(Controls().IsButtonShown(Zov::InGameControlArea::EndTurn));
}

}  // namespace

// With TRADE_ROUTES_AGREEMENT in play a build asks first whether the
// agreement's exchange pays a part of it; the answer goes with the build.
TEST_F(PointerReachTest, ABuildWithTheTradeRoutesAgreementAsksWhetherTheExchangePays)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_NO_FATAL_FAILURE(GiveMilitary("TRADE_ROUTES_AGREEMENT"));
    const Zov::MilitaryCardDefinition* pact = database.FindMilitaryCard("TRADE_ROUTES_AGREEMENT");
    ASSERT_TRUE(pact);
    Person()->PutPactInPlay(pact, int(Person()->GetImage()->militaryHand.size()) - 1, Person(),
                            session->GetPlayerAt(1));
    session->RefreshTable();
    Frames(20, 33);
    ASSERT_TRUE(Person()->GetImage()->CanUseTradeRoutes()) << "usable from the start";

    ASSERT_NO_FATAL_FAILURE(OpenOnTheBoard([](const Zov::CardInstance& card) {
        return card.IsCivil() && card.GetCivil()->IsProductionOrUrbanTech() && card.GetYellowTokens() > 0;
    }));
    ASSERT_TRUE(MenuButton("build")) << "the building's menu";
    ASSERT_FALSE(MenuButton("build")->IsDisabled()) << MenuButton("build")->GetDisabledText().CStr();
    const size_t events = EventCount();
    Tap(MenuButton("build"));
    ASSERT_TRUE(MenuButton("trade_routes")) << "the exchange offered";
    EXPECT_EQ(events, EventCount()) << "nothing built before the answer";
    Tap(MenuButton("trade_routes", 0) ? MenuButton("trade_routes", 0) : MenuButton("trade_routes"));
    ASSERT_EQ(events + 1, EventCount());
    EXPECT_EQ(int(Zov::kEventBuildStuff), LastEventType());
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

// A take or a wonder's stage made by a drag has no menu to refuse it: when
// the rules refuse it (no civil action left), nothing is sent, the card lies
// in the row again and the game stays consistent.
TEST_F(PointerReachTest, ADraggedTakeOrStageTheRulesRefuseSendsNothing)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_TRUE(banks);
    Zov::PlayerImage& image = *Person()->GetImage();
    int position = -1;
    for (int i = 0; i < Zov::CardRowModel::kSlotCount && position < 0; ++i)
        if (Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i); card && image.CanTakeCardAt(card->GetCivil(), i))
            position = i;
    ASSERT_GE(position, 0) << "a card the person could take with an action";
    Zov::CardInstance* card = Table().GetCardRow().GetCardAt(position);
    auto noCivilActions = [&] {
        image.civilActions = 0;
        Person()->RefreshView();
        session->RefreshTable();
        Frames(20, 33);
    };
    noCivilActions();
    const size_t events = EventCount();

    // The row's card dragged onto the board.
    const Duv::Vec2f from = CentreOf(scene->GetRowSlot(position)->GetCard());
    DragFromTo(from.x, from.y, 1000, 1100);
    Step();
    Frames(12, 33);
    EXPECT_EQ(events, EventCount()) << "no take sent";
    EXPECT_EQ(position, Table().GetCardRow().IndexOfCard(card)) << "the card lies in its place again";

    // A blue token dragged onto a wonder in progress.
    ASSERT_NO_FATAL_FAILURE(PutOnBoard(0, "PYRAMIDS", false));
    ASSERT_TRUE(image.unfinishedWonder) << "a wonder in progress";
    noCivilActions();
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    Zov::MyCard* wonder = faces.FindFace(Table().GetBoard(0).GetWonderInProgress());
    ASSERT_TRUE(wonder);
    const Duv::Vec2f blue = CentreOf(banks->GetBlueBank()), at = CentreOf(wonder);
    DragFromTo(blue.x, blue.y, at.x, at.y);
    Step();
    Frames(12, 33);
    EXPECT_EQ(events, EventCount()) << "no stage sent";

    // With an action card for wonders in the hand the drop asks how: without
    // a civil action left no way is offered.
    ASSERT_NO_FATAL_FAILURE(GiveCivil("ENGINEERING_GENIUS_0"));
    noCivilActions();
    DragFromTo(blue.x, blue.y, at.x, at.y);
    Step();
    Frames(12, 33);
    Zov::ActionButton* stage = MenuButton("wonder");
    ASSERT_TRUE(stage) << "the ways of building the stage";
    Zov::ActionMenu* menu = Zov::ActionMenu::FindEnclosing(stage);
    ASSERT_TRUE(menu);
    for (const auto& button : menu->GetButtons())
        if (button->command == Vesk::String("wonder")) { EXPECT_TRUE(button->IsDisabled()) << "no civil action left"; }
    EXPECT_EQ(events, EventCount());
    EXPECT_EQ(0, session->GetInconsistency().GetCount()) << "failed soft assertions";
}

// An event is a political action: dragged off the military hand in the
// actions phase it plays nothing and lies in the hand again.
TEST_F(PointerReachTest, AnEventDroppedInTheActionsPhasePlaysNothing)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_NO_FATAL_FAILURE(GiveMilitary("DEVELOPMENT_OF_SCIENCE"));
    Duv::PlayerHand* military = scene->GetHand(Person(), true);
    const int cards = military->GetCardCount();
    const size_t events = EventCount();
    const Duv::Vec2f from = CentreOf(military->GetCard(cards - 1));
    DragFromTo(from.x, from.y, from.x, from.y - 450);
    Step();
    Frames(12, 33);
    EXPECT_EQ(events, EventCount()) << "no event played in the actions";
    EXPECT_EQ(size_t(cards), Table().GetHand(0).GetMilitaryCards().size());
    EXPECT_EQ(cards, military->GetCardCount()) << "back in the hand";
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}
// YORL_DRAVOK's look at another player's hand turns the table to that
// player; the person's own avatar brings his board back with his politics.
TEST_F(PointerReachTest, AfterYorlDravoksLookTheOwnBoardOffersThePolitics)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_NO_FATAL_FAILURE(ElectFromTheHand("YORL_DRAVOK"));
    Post(new Zov::EventEndTurn(Person()));
    Zov::EventChoiceDialog* choice = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        choice = FindShown<Zov::EventChoiceDialog>();
        if (choice) return true;
        Answer(answers, false);
        return false;
    })) << "the leader asks whose hand to see";
    Frames(30, 33);
    Duv::Component* pick = nullptr;
    for (const auto& button : choice->GetAnswerButtons())
        if (!pick && button && button->IsVisible()) pick = button.Get();
    ASSERT_TRUE(pick);
    Tap(pick);
    ASSERT_TRUE(RunUntil([&] {
        if (PersonInPolitics() && !scene->GetShownDialogView()) return true;
        Answer(answers, false);
        return false;
    })) << "his politics after the look; sub-phase " << session->FindPoliticsAndActions()->GetSubPhase() << " question "
        << (session->FindPoliticsAndActions()->GetPendingQuestion() != nullptr) << " action "
        << (session->FindPoliticsAndActions()->GetPendingAction() != nullptr) << " shown board is the person's "
        << (scene->GetLocalPlayer() == Person()) << " turn buttons " << Controls().IsButtonShown(Zov::InGameControlArea::PassPolitics)
        << " choice " << (FindShown<Zov::EventChoiceDialog>() != nullptr) << " events " << EventCount();
    Frames(20, 33);
    ShowTheTableOf(0);
    Frames(20, 33);
    EXPECT_EQ(Person(), scene->GetLocalPlayer()) << "the own board in sight";
    EXPECT_TRUE(Controls().IsButtonShown(Zov::InGameControlArea::PassPolitics)) << "his politics go on";
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}
