// The table's answers to the player's view hooks and to the avatar marks the
// rules choose, held against the real table scene with its board views: the
// avatar's leader tokens and sand clock, the reminders with their war marks
// and layout, the war sky, the Olympic token, the private log of the
// YORL_DRAVOK panel and the marks of taken and improved cards.
#include <cmath>
#include <functional>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "engine/core/Localization.h"
#include "engine/core/StringManager.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/scroll/LogArea.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardTexts.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/transactions/Transaction.h"
#include "game/table/input/Reminders.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/table/views/row/CardRow.h"
#include "game/table/widgets/ZoomArea.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/tablemodel/CardRowModel.h"
#include "game/tablemodel/DeckModel.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/tablemodel/TableModel.h"
#include "game/tablemodel/HandModel.h"
#include "platform/s3eFile.h"
#include "tests/support/TestSupport.h"
#include "game/table/widgets/Sounds.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using scenetest::GameSceneTest;

// The table's sounds with their delays.
class HeardSounds : public Zov::Sounds {
public:
    // Entries stand in the order the sounds were asked for, so comparing the whole list checks
    // order and number as well as the delays. Nothing empties it by itself: a test that goes
    // through several steps clears it between them.
    std::vector<std::pair<std::string, float>> played;  // path, delay in ms

protected:
    // Records the request and does not call the base, so nothing is handed on to be played. The
    // path is copied into a std::string, which lets an entry outlive the sound passed in.
    void PlayResolved(const Duv::ResolvedSound& sound, float delayMs) override
    {
        played.push_back({sound.path.CStr(), delayMs});
    }
};

// Starts from a running game with board views in which the person is already in his actions. The
// tests then change the player's image, the table model or the session directly and look at what
// the scene made of it.
class GameScenePlayerViewTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        // Set before StartGame, so the flag is in place when the game and its table come up.
        host.boardViews = true;
        StartGame();
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
    }
    // Pairs players and avatars by index: the avatar at place i belongs to the player at place i
    // of the seated players. It looks the avatar up anew on each call, because
    // RebuildPlayersOverview makes new avatars and a pointer kept from before would be the old
    // one. Null when there is no overview or the player has no avatar.
    Zov::Avatar* AvatarOf(Zov::Player* player) const
    {
        Zov::PlayersOverview* overview = scene->GetViewOverview();
        const auto seated = session->GetSeatedPlayers();
        for (size_t i = 0; overview && i < seated.size() && i < overview->GetAvatars().size(); ++i)
            if (seated[i] == player) return overview->GetAvatars()[i].Get();
        return nullptr;
    }
    // A component that is hidden and one that was taken out of its parent both count as not shown,
    // and so does null.
    static bool Shown(const Duv::Component* c) { return c && c->IsVisible() && c->GetParent(); }
    const Zov::CardDefinition* Civil(const char* id) const { return database.FindCivilCard(Vesk::String(id)); }
    const Zov::MilitaryCardDefinition* Military(const char* id) const
    {
        return database.FindMilitaryCard(Vesk::String(id));
    }
};

TEST_F(GameScenePlayerViewTest, TheRulesMarksReachThePlayersAvatar)
{
    Zov::Player* person = Person();
    Zov::PlayerImage& image = *person->GetImage();
    ASSERT_EQ(person->GetAvatar() != nullptr, true) << "the table draws the avatar's marks";
    struct Case {
        const char* leader;
        bool olympics, expansion, secondAction;
        int tovarik;
        const char* token;  // the leader token's suffix; null: none
        bool tovarikShown;
    } const cases[] = {
        {"PRADOLET", true, false, false, 0, "PRADOLET", false},
        {"PRADOLET", false, false, false, 0, "", false},
        {"MIRVAYNE", false, true, false, 0, "MIRVAYNE", false},
        {"VAUDREL_QUENDRAS", false, false, true, 0, "VAUDREL_QUENDRAS", false},
        {"VAUDREL_QUENDRAS_2", false, false, false, 0, "", false},
        {"TOVARIK", false, false, false, 1, nullptr, true},
        {"TOVARIK", false, false, false, 2, nullptr, false},
    };
    // Each case sets the leader and all four flags, so nothing of the case before it can decide
    // the marks. The same leader appears with different flags to show that the mark depends on
    // both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leader);
        image.leader = Civil(c.leader);
        ASSERT_TRUE(image.leader);
        image.olympicsDeclared = c.olympics;
        image.mirvayneExpansionUsed = c.expansion;
        image.secondPoliticalActionUsed = c.secondAction;
        image.tovarikState = c.tovarik;
        // A token of another leader goes first.
        AvatarOf(person)->RemoveReminder();
        // The image's fields were written directly, so this refresh is what brings them to the
        // avatar.
        person->RefreshView();
        Zov::Avatar* avatar = AvatarOf(person);
        ASSERT_TRUE(avatar);
        if (c.token) {
            ASSERT_TRUE(Shown(avatar->GetReminder()));
            // The texture is compared with the one loaded by name: PRADOLET with his Olympics
            // declared must show "GameScene/reminderPRADOLET.png".
            EXPECT_EQ(Duv::LoadImage((std::string("GameScene/reminder") + c.token + ".png").c_str()),
                      avatar->GetReminder()->GetTexture());
        }
        // Checked in all cases: tovarikState 1 shows the token under TOVARIK, while state 2 and
        // the other leaders do not.
        EXPECT_EQ(c.tovarikShown, Shown(avatar->GetTovarikToken()));
    }
    // Another leader with a used Olympic declaration takes the token away.
    image.leader = Civil("TOVARIK");
    // The declaration stays true on purpose while the leader is one it does not belong to, so the
    // flag alone must not bring a token.
    image.tovarikState = 0;
    image.olympicsDeclared = true;
    person->RefreshView();
    EXPECT_FALSE(Shown(AvatarOf(person)->GetReminder()));
    // The castle: its mark, kept on an avatar made again.
    image.olympicsDeclared = false;
    // With no leader and no declaration left, the castle's mark has to come from the completed
    // wonders alone.
    image.leader = nullptr;
    image.completedWonders.push_back(Civil("HIMEJI_CASTLE"));
    person->RefreshView();
    EXPECT_TRUE(Shown(AvatarOf(person)->GetHimejiToken()));
    scene->AddSeat(*person);  // a seat already there: nothing
    // No RefreshView follows, so the rebuild itself has to put the marks of the player's image on
    // the new avatar.
    scene->RebuildPlayersOverview();
    EXPECT_TRUE(Shown(AvatarOf(person)->GetHimejiToken())) << "a new avatar shows it too";
}

TEST_F(GameScenePlayerViewTest, TheSandClockShowsWhileAPlayerIsAskedOutsideHisTurn)
{
    Zov::Player* other = session->GetPlayerAt(1);
    // The clock stays hidden for the player on turn, so the first half needs somebody else. The
    // last lines use the turn player for the opposite case.
    ASSERT_NE(other, session->GetTurnPlayer());
    Zov::Avatar* avatar = AvatarOf(other);
    ASSERT_TRUE(avatar && avatar->GetSandClock());
    EXPECT_FALSE(avatar->GetSandClock()->IsVisible());
    // SetActive has to reach the avatar by itself; no refresh of the view is asked for between the
    // call and the check.
    other->SetActive(1);
    EXPECT_TRUE(AvatarOf(other)->GetSandClock()->IsVisible());
    scene->RebuildPlayersOverview();
    EXPECT_TRUE(AvatarOf(other)->GetSandClock()->IsVisible()) << "kept on the avatar made again";
    other->SetActive(0);
    EXPECT_FALSE(AvatarOf(other)->GetSandClock()->IsVisible());
    // The player on turn waits for nobody.
    Zov::Player* turn = session->GetTurnPlayer();
    turn->SetActive(1);
    EXPECT_FALSE(AvatarOf(turn)->GetSandClock()->IsVisible());
}

TEST_F(GameScenePlayerViewTest, WarsBringTheirMarkedRemindersAndTheWarSkyAndLeaveWithThem)
{
    Zov::Player* person = Person();
    Zov::Player* other = session->GetPlayerAt(1);
    Zov::PlayerArea* board = scene->GetViewParts(person)->GetBoard();
    Zov::ReminderStrip* strip = scene->GetViewReminders(person);
    ASSERT_TRUE(board && strip);
    EXPECT_FALSE(board->IsWarSkyShown());
    // The strip's height is read first because the expected scale and positions below are all
    // derived from it.
    const float H = scene->GetViewParts(person)->GetReminderStrip()->GetHeight();

    Vesk::RefPtr<Zov::UnresolvedAction> war(
        new Zov::UnresolvedAction(Zov::UnresolvedAction::War, Military("WAR_OVER_TECHNOLOGY"), other, person, 0));
    Vesk::RefPtr<Zov::UnresolvedAction> event(new Zov::UnresolvedAction(Zov::UnresolvedAction::GameEnd, nullptr));
    person->AddUnresolvedAction(war.Get(), false);
    person->AddUnresolvedAction(event.Get(), false);
    EXPECT_TRUE(board->IsWarSkyShown()) << "the sky follows the model's wars";
    // Reminders stand in the order the actions were added: the war at 0, the event at 1.
    ASSERT_EQ(2u, strip->GetReminders().size());
    Zov::Reminder* warReminder = strip->GetReminders()[0].Get();
    EXPECT_EQ(war.Get(), warReminder->GetQuestion());
    EXPECT_FLOAT_EQ(112, warReminder->GetWidth());
    Duv::Component* mark = uitest::FindByName(*warReminder, "war_mark");
    ASSERT_TRUE(mark) << "the technology war's science mark";
    EXPECT_FLOAT_EQ(56, mark->GetWidth());
    EXPECT_NEAR(82.05f, mark->GetHeight(), 0.01f);
    EXPECT_FLOAT_EQ(56, mark->GetX());
    EXPECT_NEAR(50.55f, mark->GetY(), 0.01f);
    // Scaled to the strip's height, side by side 20 apart, centred.
    const float s = H / 128;
    // 20 frames of 33 ms, 0.66 s, let the reminders reach their places before these are measured.
    Frames(20, 33);
    EXPECT_NEAR(s, warReminder->GetScaleX(), 1e-4f);
    EXPECT_NEAR(112 * s / 2, warReminder->GetX(), 0.01f);
    // The event's reminder is 92 wide before scaling and 20 is the unscaled gap. With H = 64 the
    // scale would be 0.5, the war's centre at 28 and this one at 56 + 20 + 23 = 99.
    EXPECT_NEAR(112 * s + 20 + 92 * s / 2, strip->GetReminders()[1]->GetX(), 0.01f);
    EXPECT_NEAR(H / 2, warReminder->GetY(), 0.01f);

    // A reminder that goes leaves the strip and the keys' list.
    Vesk::RefPtr<Zov::Reminder> leaving(warReminder);
    // The reference taken above keeps the reminder alive after the strip drops it, so its parent
    // and its key binding can still be asked for.
    person->ResolveFirstWar();
    EXPECT_FALSE(board->IsWarSkyShown());
    ASSERT_EQ(1u, strip->GetReminders().size());
    EXPECT_EQ(nullptr, leaving->GetParent());
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager())
        EXPECT_EQ(nullptr, hotkeys->FindBindingForComponent(leaving.Get()));
    Frames(20, 33);
    EXPECT_NEAR(92 * s / 2, strip->GetReminders()[0]->GetX(), 0.01f) << "the rest moves up";
    person->RestoreUnresolvedAction();
    EXPECT_TRUE(board->IsWarSkyShown()) << "a war taken back returns with its sky";
    EXPECT_EQ(2u, strip->GetReminders().size());
}

TEST_F(GameScenePlayerViewTest, AWarQuestionComingOrGoingChoosesTheMusicAgain)
{
    // No step of the session follows: the reminders' own change decides.
    Zov::Player* person = Person();
    // The last track asked for before the war, or -1 when none was. With -1 there is nothing to
    // return to, so the end of the test then checks only that the war theme is no longer the
    // latest.
    const int peaceTrack = host.music.empty() ? -1 : host.music.back();
    Vesk::RefPtr<Zov::UnresolvedAction> war(new Zov::UnresolvedAction(
        Zov::UnresolvedAction::War, Military("WAR_OVER_TECHNOLOGY"), session->GetPlayerAt(1), person, 0));
    person->AddUnresolvedAction(war.Get(), false);
    ASSERT_FALSE(host.music.empty());
    EXPECT_EQ(7, host.music.back()) << "the war theme";
    person->ResolveFirstWar();
    EXPECT_NE(7, host.music.back());
    if (peaceTrack >= 0) EXPECT_EQ(peaceTrack, host.music.back()) << "the age's music again";
}

TEST_F(GameScenePlayerViewTest, AnEndedTurnSharesTheHandsByTheirCountsUntilHisNextTurn)
{
    Zov::HandManager* hands = scene->GetViewParts(Person())->GetHands();
    ASSERT_TRUE(hands);
    EXPECT_EQ(0, hands->GetArrangement()) << "his actions: the civil fan first";
    Post(new Zov::EventEndTurn(Person()));
    // His upkeep and the others' turns refresh the table again and again:
    // the shared look stays.
    int othersFrames = 0;
    // Set once the turn belongs to somebody else and never cleared again. Without it the person's
    // own turn, which may still be running just after the event is posted, would be taken for his
    // next one.
    bool othersPlayed = false;
    Answers answers;
    ASSERT_TRUE(RunUntil([&] {
        othersPlayed = othersPlayed || session->GetTurnPlayer() != Person();
        if (othersPlayed && session->GetTurnPlayer() == Person()) return true;
        ++othersFrames;
        EXPECT_EQ(3, hands->GetArrangement()) << "frame " << othersFrames;
        // Stops at the first wrong arrangement. The failure is already recorded, and going on
        // would repeat it for every frame that follows.
        if (hands->GetArrangement() != 3) return true;
        Answer(answers, false);
        return false;
    }));
    // Guards the loop above: had it ended after a few frames, its check of the arrangement would
    // have proved little.
    EXPECT_GT(othersFrames, 10);
    ASSERT_TRUE(RunUntilPersonActs(answers, true));
    EXPECT_EQ(0, hands->GetArrangement()) << "his own turn decides again";
}

// POLITICS_OF_STRENGTH asks the person to discard in another player's turn:
// his military fan comes forward for it and his hands go back after.
TEST_F(GameScenePlayerViewTest, ADiscardOutOfHisTurnBringsTheMilitaryFanForwardAndBackAfter)
{
    using Turn = Zov::GameSession::PoliticsAndActions;
    Zov::HandManager* hands = scene->GetViewParts(Person())->GetHands();
    ASSERT_TRUE(hands);
    Post(new Zov::EventEndTurn(Person()));
    Zov::Player* bob = session->GetPlayerAt(1);
    Answers answers;
    // Plays on until the politics and actions state is current for Bob. The deciding player, phase
    // and step set below belong to that state object, so it has to be the one in force.
    ASSERT_TRUE(RunUntil([&] {
        Turn* turn = session->FindPoliticsAndActions();
        if (turn && session->GetCurrentState() == turn && session->GetTurnPlayer() == bob) return true;
        Answer(answers, false);
        return false;
    }));
    const int shared = hands->GetArrangement();
    // Arrangement 2 is what the discard must bring. Were it already in use here, the change could
    // not be seen.
    ASSERT_NE(2, shared);
    Turn* turn = session->FindPoliticsAndActions();
    // RefreshTable brings the state to the views, and a frame of no length lets them take it up
    // without moving the game on.
    auto refresh = [&] {
        session->RefreshTable();
        Frame(0);
    };

    // The discard is set up by hand instead of playing the card: the person decides, during Bob's
    // turn, in the evaluation of events at step 1.
    turn->SetDecidingPlayer(Person());
    turn->SetPhase(Turn::EventsEvaluation, true, false);
    turn->SetSubPhaseStep(1);
    refresh();
    EXPECT_EQ(2, hands->GetArrangement()) << "the military fan first, its cards turned";
    EXPECT_NE(2, scene->GetViewParts(bob)->GetHands()->GetArrangement()) << "only the discarding player's hands";

    // The step and the deciding player go back to Bob's ordinary turn. The hands must then return
    // to the arrangement noted before, not to a fixed one.
    turn->SetSubPhaseStep(0);
    turn->SetDecidingPlayer(bob);
    refresh();
    EXPECT_EQ(shared, hands->GetArrangement()) << "the arrangement he had before";
}

TEST_F(GameScenePlayerViewTest, ProducedTokensFlyFromTheBlueBankOntoTheMinesBillboardOneAfterAnother)
{
    Zov::Player* person = Person();
    // About a second, so that movements from the start of the game are over before positions are
    // measured.
    Frames(30, 33);
    Zov::PlayerArea* board = scene->GetViewParts(person)->GetBoard();
    ASSERT_TRUE(board && board->GetTokenBanks());
    Duv::TokenBank* bank = board->GetTokenBanks()->GetBlueBank();
    Zov::MapObject* mine = nullptr;
    // Looks for a production technology that is no farm and has its card. The loop does not stop
    // at a match, so with several the last one is used.
    for (const auto& o : board->GetMapObjects()) {
        const Zov::CardDefinition* d = o->GetCivilDefinition();
        if (d && d->IsProductionTech() && !d->IsFarm() && o->HasRepresentedCard()) mine = o.Get();
    }
    ASSERT_TRUE(mine);
    auto* billboard = dynamic_cast<Zov::BuildingImageArea*>(mine->GetPicture());
    ASSERT_TRUE(billboard) << "the landscape shows the mine's billboard";
    // Leaves out token images that are hidden or hang under another parent. The order of the
    // billboard is kept, so tokens added later are expected from index "before" on.
    const auto shownTokens = [&] {
        std::vector<Duv::Area*> shown;
        for (const auto& t : billboard->GetTokenImages())
            if (t->IsVisible() && t->GetParent() == billboard) shown.push_back(t.Get());
        return shown;
    };
    const size_t before = shownTokens().size();
    // The bank's last tokens, in the order they leave it, where the billboard sees them.
    std::vector<Duv::Vec2f> leaving;
    // Walks back from the bank's highest index and notes four places at most. This has to happen
    // before the production, which takes those tokens away. The centres go through world
    // coordinates into the billboard's own, where the flying tokens are measured.
    for (int i = bank->GetTokenCount() - 1; i >= 0 && leaving.size() < 4; --i) {
        const Duv::Vec2f world = bank->GetToken(i)->GetWorldCenter();
        const Duv::Vec3f local = billboard->WorldToLocal(world.x, world.y, 0);
        leaving.push_back({local.x, local.y});
    }
    ASSERT_GE(leaving.size(), 2u);

    person->ProduceResourcesAnimated();
    // The helper above keeps the old picture's pointer, so its answer holds only while the mine
    // still shows that same billboard.
    ASSERT_EQ(billboard, mine->GetPicture()) << "the same billboard takes the new tokens";
    const std::vector<Duv::Area*> tokens = shownTokens();
    ASSERT_GE(tokens.size(), before + 2) << "the mine produced two resources or more";
    // The checks need a known start for each token. With five new tokens and four places noted,
    // four are followed.
    const size_t produced = std::min<size_t>(tokens.size() - before, leaving.size());
    // Without the landscape's art the objects stand loose: they tick as the landscape would tick them.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Frame(30);
            if (!mine->GetParent()) mine->Tick(30);
        }
    };
    const auto near = [](Duv::Vec2f a, Duv::Vec2f b) { return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1; };
    // The displayed position is where the token is drawn during a flight, while GetX and GetY
    // already give the place it is flying to. The two agree once it has landed.
    const auto at = [&](size_t k) { return Duv::Vec2f{tokens[before + k]->GetDisplayed().x, tokens[before + k]->GetDisplayed().y}; };
    const auto home = [&](size_t k) { return Duv::Vec2f{tokens[before + k]->GetX(), tokens[before + k]->GetY()}; };
    // The first leaves the bank's last token; every one waits away from its place.
    EXPECT_TRUE(near(leaving[0], at(0))) << "it starts on the bank token it was";
    // The starting places are kept so that a token still waiting can be told from one that has set
    // out.
    std::vector<Duv::Vec2f> start;
    for (size_t k = 0; k < produced; ++k) {
        EXPECT_FALSE(near(home(k), at(k))) << k;
        start.push_back(at(k));
    }
    // A quarter second apart: at 0.15 s the first is under way and the second still waits.
    frames(5);
    // 5 frames of 30 ms make 150 ms. Token k sets out at k times 250 ms and needs 400 ms, so the
    // first is between its ends and the second has not moved.
    EXPECT_FALSE(near(leaving[0], at(0)));
    EXPECT_FALSE(near(home(0), at(0))) << "a flight lasts 0.4 s";
    EXPECT_TRUE(near(start[1], at(1)));
    // At 0.45 s the first has landed and the second is on its way.
    frames(10);
    EXPECT_TRUE(near(home(0), at(0)));
    EXPECT_FALSE(near(start[1], at(1)));
    EXPECT_FALSE(near(home(1), at(1)));
    // Another 300 ms for each token followed. With four, 450 + 1200 = 1650 ms have passed and the
    // last landed at 750 + 400 = 1150 ms; with two, 1050 ms against 650 ms.
    frames(10 * int(produced));
    for (size_t k = 0; k < produced; ++k) EXPECT_TRUE(near(home(k), at(k))) << k;
}

TEST_F(GameScenePlayerViewTest, TokensPaidFlyFromTheMineIntoTheBlueBankAndNoneFlyWhileTheBoardIsLookedAtCloser)
{
    Zov::Player* person = Person();
    Frames(30, 33);
    Zov::PlayerArea* board = scene->GetViewParts(person)->GetBoard();
    ASSERT_TRUE(board && board->GetTokenBanks());
    Duv::TokenBank* bank = board->GetTokenBanks()->GetBlueBank();
    Zov::MapObject* mine = nullptr;
    for (const auto& o : board->GetMapObjects()) {
        const Zov::CardDefinition* d = o->GetCivilDefinition();
        if (d && d->IsProductionTech() && !d->IsFarm() && o->HasRepresentedCard()) mine = o.Get();
    }
    ASSERT_TRUE(mine);
    auto* billboard = dynamic_cast<Zov::BuildingImageArea*>(mine->GetPicture());
    ASSERT_TRUE(billboard);
    // Counts what the mine's picture shows at the moment, as its token images may also include
    // hidden ones.
    const auto shownTokens = [&] {
        std::vector<Duv::Area*> shown;
        for (const auto& t : billboard->GetTokenImages())
            if (t->IsVisible() && t->GetParent() == billboard) shown.push_back(t.Get());
        return shown;
    };
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Frame(30);
            if (!mine->GetParent()) mine->Tick(30);
        }
    };
    const auto near = [](Duv::Vec2f a, Duv::Vec2f b) { return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1; };
    const auto at = [](const Duv::Component* t) { return Duv::Vec2f{t->GetDisplayed().x, t->GetDisplayed().y}; };
    const auto home = [](const Duv::Component* t) { return Duv::Vec2f{t->GetX(), t->GetY()}; };

    // Produced while the zoom area shows his board: the tokens are on the mine at once.
    scene->OpenZoom(person, Zov::kZoomBuildings);
    ASSERT_EQ(person, scene->GetZoomedPlayer());
    const size_t before = shownTokens().size();
    person->ProduceResourcesAnimated();
    const std::vector<Duv::Area*> produced = shownTokens();
    ASSERT_GE(produced.size(), before + 2) << "the mine produced two resources or more";
    // No frame has passed since the production, so a token that had to fly would still be away
    // from its place.
    for (size_t k = before; k < produced.size(); ++k) EXPECT_TRUE(near(home(produced[k]), at(produced[k]))) << k;
    scene->CloseZoomArea();
    EXPECT_EQ(nullptr, scene->GetZoomedPlayer());
    // 0.6 s for the zoom to close, so that the payment below happens on a board no longer looked
    // at closer.
    frames(20);

    // Two resources paid: the tokens leave the mine's picture and fly into the bank.
    const Duv::Vec2f origin = billboard->GetLastTokenWorldPosition();
    // The count before the payment is also the index of the first token that comes back; the
    // second follows at inBank + 1.
    const int inBank = bank->GetTokenCount();
    person->ChangeResources(-2);
    ASSERT_EQ(inBank + 2, bank->GetTokenCount());
    EXPECT_EQ(produced.size() - 2, shownTokens().size()) << "the picture shows two tokens fewer";
    Duv::Token* first = bank->GetToken(inBank);
    Duv::Token* second = bank->GetToken(inBank + 1);
    // The mine's position was read in world coordinates before the payment changed its picture. It
    // is turned into the bank's own coordinates, in which the bank's tokens are placed.
    const Duv::Vec3f start = bank->WorldToLocal(origin.x, origin.y, 0);
    // Half the token's width and height are taken off, so that its middle and not its corner lies
    // on the starting point.
    EXPECT_TRUE(near({start.x - first->GetWidth() / 2, start.y - first->GetHeight() / 2}, at(first)))
        << "it starts on the mine's newest token";
    EXPECT_FALSE(near(home(first), at(first)));
    EXPECT_FALSE(near(home(second), at(second)));
    frames(5);
    EXPECT_FALSE(near(home(first), at(first))) << "a flight lasts 0.4 s";
    // Together 450 ms. Both tokens must be home by now, so tokens paid leave at the same time:
    // with the quarter second between produced tokens the second would need 650 ms.
    frames(10);
    EXPECT_TRUE(near(home(first), at(first)));
    EXPECT_TRUE(near(home(second), at(second)));
}

TEST_F(GameScenePlayerViewTest, ThePicturesOfTheLandscapeTellWhatTheyStandForAndTheirKeysLookCloser)
{
    UseShippedHotkeys();
    // The @ stands for the shortcut of the key: for show_buildings the hint must contain "[Closer
    // (H)]".
    host.tooltips["tooltip_map_object_action"] = "Closer (@)";
    // The refresh comes after the keys and the text are set, so that the pictures take both into
    // account.
    session->RefreshTable();
    Frame(0);
    Zov::PlayerArea* board = scene->GetViewParts(Person())->GetBoard();
    ASSERT_TRUE(board);
    const auto hint = [&](Duv::Component* picture) { return HintOf(picture); };
    // The person's buildings, units and government of the start: each
    // picture its own text; the first of a kind answers the kind's key.
    struct Case {
        const char* key;
        char shortcut;
    } const cases[] = {{"show_buildings", 'H'}, {"show_units", 'U'}, {"show_spec", 'K'}};
    Zov::MapObject* government = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Duv::HotkeyBinding* binding = shipped->FindBinding(Vesk::String(c.key));
        ASSERT_TRUE(binding);
        Duv::Component* bound = binding->tapComponent.Get();
        Zov::MapObject* object = nullptr;
        // Goes from the key to the object: the component bound to the key must be the picture of
        // one of the board's objects. Objects without a picture are passed over, so an unbound key
        // cannot match one of them.
        for (const auto& o : board->GetMapObjects())
            if (o->GetPicture() && o->GetPicture() == bound) object = o.Get();
        ASSERT_TRUE(object) << "a picture of the landscape takes the key";
        EXPECT_EQ(Vesk::String(c.key), object->GetShowFilterKey());
        const std::string text = hint(object->GetPicture());
        // The hint must carry two things: the object's own tooltip and the line that names the
        // key.
        EXPECT_NE(std::string::npos, text.find(object->GetTooltip().CStr())) << text;
        EXPECT_NE(std::string::npos, text.find(std::string("[Closer (") + c.shortcut + ")]")) << text;
        if (object == board->GetGovernmentMapObject()) government = object;
    }
    // The key does what a tap on the picture's card does: the government's detail.
    ASSERT_TRUE(government);
    ASSERT_EQ(nullptr, scene->GetDetailCard());
    shipped->TriggerHotkey(*shipped->FindBinding(Vesk::String("show_spec")));
    Frames(12, 33);
    ASSERT_TRUE(scene->GetDetailCard());
    // The detail card must be the very face that the government's picture stands for, not just a
    // card with the same content.
    EXPECT_EQ(scene->GetViewFace(scene->GetDetailCard()), government->GetRepresentedCard());
    shipped->TriggerHotkey(*shipped->FindBinding(Vesk::String("show_spec")));
    Frames(12, 33);
    EXPECT_EQ(nullptr, scene->GetDetailCard()) << "asked again, it closes";
    // A building's key opens the zoom on the buildings.
    shipped->TriggerHotkey(*shipped->FindBinding(Vesk::String("show_buildings")));
    Frames(12, 33);
    ASSERT_TRUE(scene->IsZoomOpen());
    EXPECT_EQ(Zov::kZoomBuildings, scene->GetViewZoom()->GetPage());
    // The tooltip is hidden and its label taken off the key manager before the fixture comes down.
    shipped->HideTooltip();
    shipped->SetTooltipLabel(nullptr);
}

TEST_F(GameScenePlayerViewTest, TheLeadersReminderCardGrowsOutOfHisAvatarAndShrinksBackIntoIt)
{
    Zov::Player* person = Person();
    Zov::PlayerImage& image = *person->GetImage();
    image.leader = Civil("MIRVAYNE");
    ASSERT_TRUE(image.leader);
    // His expansion has to be unused, or there would be no reason for its reminder card to come.
    image.mirvayneExpansionUsed = false;
    Duv::PlayerHand* hand = scene->GetHand(person, true);
    ASSERT_TRUE(hand);
    // Finds the card by the id of its definition, as it has no place of its own in the hand. Other
    // kinds of card fail the cast, and faces without a definition are passed over. Null means that
    // the hand does not hold it.
    auto reminder = [&]() -> Duv::Card* {
        for (const auto& card : hand->GetCards())
            if (auto* face = dynamic_cast<Zov::MilitaryCard*>(card.Get()))
                if (face->GetDefinition() && face->GetDefinition()->GetId() == Vesk::String("MIRVAYNES_EXPANSION"))
                    return card.Get();
        return nullptr;
    };
    // Taken before the game runs on, as the point from which the card must start and to which it
    // must return.
    const Duv::Vec2f avatar = CentreOf(AvatarOf(person));
    // His next politics (the first rounds have none): the card comes first
    // at the avatar, as a point.
    Answers answers;
    ASSERT_TRUE(RunUntil([&] {
        if (reminder()) return true;
        // The person's actions are played through and the other players' steps answered. In his
        // own politics the game is only stepped, so that his politics are not answered away before
        // the card has been seen.
        if (PersonToAct() && !scene->GetShownDialogView()) PlayPersonsTurn();
        else if (!PersonInPolitics()) Answer(answers, false);
        else Step();
        return false;
    }));
    // Keeps the card alive once the hand lets it go, so that its way back to the avatar can be
    // followed to the end.
    Vesk::RefPtr<Duv::Card> card(reminder());
    const Duv::Vec2f start = CentreOf(card);
    // Seen a frame after it set out: still small, beside the avatar.
    EXPECT_NEAR(avatar.x, start.x, 40.0f);
    EXPECT_NEAR(avatar.y, start.y, 120.0f);
    EXPECT_LT(card->GetDisplayed().scaleX, 0.15f);
    Frames(20, 33);
    EXPECT_GT(card->GetDisplayed().scaleX, 0.1f) << "grown into the hand";
    EXPECT_GT(CentreOf(card).y, avatar.y + 200) << "down in the hand";
    // Out of politics it leaves the hand for the avatar and is gone.
    ASSERT_TRUE(PersonInPolitics());
    Post(new Zov::EventPassPolitic(person));
    Step();
    // The hand drops the card at once, while the card itself stays among the drawn components
    // until it has shrunk. Hence the two separate checks, on the hand and on the parent.
    EXPECT_EQ(nullptr, reminder());
    ASSERT_TRUE(card->GetParent()) << "on its way to the avatar";
    Frames(30, 33);
    EXPECT_EQ(nullptr, card->GetParent()) << "shrunk into the avatar";
    EXPECT_NEAR(avatar.x, CentreOf(card).x, 1.0f);
    EXPECT_NEAR(0, card->GetDisplayed().scaleX, 1e-3f);
}

TEST_F(GameScenePlayerViewTest, APactOfferShowsThePactsFaceUnderAQuestionMark)
{
    const Zov::MilitaryCardDefinition* pact = nullptr;
    // Any pact will do, and the last one in the database is taken. Empty entries are passed over.
    for (const Zov::MilitaryCardDefinition* card : database.GetMilitaryCards())
        if (card && card->IsPact()) pact = card;
    ASSERT_TRUE(pact);
    Zov::Player* person = Person();
    Vesk::RefPtr<Zov::UnresolvedAction> offer(
        new Zov::UnresolvedAction(pact, session->GetPlayerAt(1), person, session->GetPlayerAt(1)));
    person->AddUnresolvedAction(offer.Get(), false);
    Zov::ReminderStrip* strip = scene->GetViewReminders(person);
    ASSERT_EQ(1u, strip->GetReminders().size());
    Duv::Component* face = uitest::FindByName(*strip->GetReminders()[0], "pact_reminder");
    ASSERT_TRUE(face) << "the pact's face with its players";
    EXPECT_TRUE(uitest::FindByName(*face, "question_mark"));
    // Width times scale is measured, so the check does not depend on the face's own size: one 256
    // wide would have to be scaled by 0.5.
    EXPECT_FLOAT_EQ(128, face->GetWidth() * face->GetScaleX());
    EXPECT_FLOAT_EQ(128, face->GetHeight() * face->GetScaleY());
}

TEST_F(GameScenePlayerViewTest, APactOnTheBoardSaysWhatItDoesToItsSides)
{
    // The faces read the shipped game strings.
    const std::string shipped =
        civtest::ReadFile(civtest::DataDir() + "/" + Vesk::GetStringTableBasePath("gameStrings") + "EN.yaml");
    ASSERT_FALSE(shipped.empty());
    s3eFileHandle copy = s3eFileOpen("ram://game_strings_EN.yaml", "wb");
    ASSERT_TRUE(copy);
    s3eFileWrite(shipped.data(), 1, uint32_t(shipped.size()), copy);
    s3eFileClose(copy);
    Vesk::RefPtr<Vesk::StringManager> strings(new Vesk::StringManager());
    ASSERT_TRUE(strings->LoadFile("ram://game_strings_EN.yaml"));
    // Answers for the game strings alone and gives null for other tables.
    Zov::StringTableCardTexts texts([&](const char* table) -> Vesk::StringManager* {
        return std::string(table) == "gameStrings" ? strings.Get() : nullptr;
    });
    // The text source is global while this one lives on the stack, so the former source is kept
    // and put back as soon as the pact is made.
    Zov::CardTextSource* previous = Zov::GetCardTextSource();
    Zov::SetCardTextSource(&texts);
    Zov::Player* person = Person();
    Zov::Player* other = session->GetPlayerAt(1);
    // The pact is made while the shipped texts are in force. The face's text read further down
    // must already have been written by then, since the source is changed back on the next line.
    person->EstablishPact(Military("PEACE_TREATY"), other, true);
    Zov::SetCardTextSource(previous);
    const auto& pacts = Table().GetBoard(other->GetSeatIndex()).GetPactCards();
    ASSERT_EQ(1u, pacts.size()) << "the partner's board holds the pact";
    auto* face = dynamic_cast<Zov::MilitaryCard*>(scene->GetViewFace(pacts[0].Get()));
    ASSERT_TRUE(face);
    const std::string note = face->GetText().CStr();
    EXPECT_NE(std::string::npos, note.find("Ann")) << note;
    EXPECT_NE(std::string::npos, note.find("culture per turn")) << note;
}

TEST_F(GameScenePlayerViewTest, TheOlympicTokenFollowsTheDeclaration)
{
    Zov::Player* person = Person();
    ASSERT_TRUE(person->GetView());
    // The hook is called directly, as the rules would call it, so no Olympic game has to be played
    // for the token.
    person->GetView()->OnOlympicGames(*person, true);
    Duv::Component* token = Find("olympicToken");
    ASSERT_TRUE(token && token->GetParent());
    person->GetView()->OnOlympicGames(*person, false);
    // The token may be hidden or taken out of its parent; either counts as gone.
    EXPECT_FALSE(token->GetParent() && token->IsVisible());
}

// GOLSTAV replaced by another leader leaves his card with the table: his
// medal stands beside the ratings and opens that card, shines while the shown
// player has developed enough this turn to earn it, and goes when the
// replacement is taken back.
// A completed HIMEJI_CASTLE marks the avatar whatever leader marks it
// carries. Ravaged, the board shows the ravaged card with its crumbled
// picture and the mark goes; taken back, both come back.
TEST_F(GameScenePlayerViewTest, ARavagedWonderChangesItsFaceAndPictureAndTheCastleItsMark)
{
    Zov::Player* person = Person();
    Zov::PlayerImage& image = *person->GetImage();
    image.leader = Civil("TOVARIK");  // his own mark would come first
    const Zov::CardDefinition* castle = Civil("HIMEJI_CASTLE");
    const Zov::CardDefinition* ravaged = Civil("HIMEJI_CASTLE_RAVAGED");
    ASSERT_TRUE(castle && ravaged);
    // The table's hand and the hand in the player's image are separate records. The castle goes
    // into both, so that playing it finds the card in the rules and on the table alike.
    Zov::CardInstanceRef face(new Zov::CardInstance(castle));
    Table().GetHand(0).AddCivilCard(face.Get());
    image.AddCardToHand(castle, false, -1);
    Zov::TransactionRef build(new Zov::Transaction());
    // One transaction plays the wonder, builds one stage and completes it, so the castle stands
    // finished after a single step.
    build->AddPlayWonderFromHand(castle).AddBuildWonderStages(1).AddCompleteWonder();
    person->ApplyTransaction(build.Get());
    Frame(0);
    ASSERT_TRUE(image.HasWonder(Zov::CardKey::HIMEJI_CASTLE));
    EXPECT_TRUE(Shown(AvatarOf(person)->GetHimejiToken())) << "completed under TOVARIK";

    Zov::PlayerArea* board = scene->GetViewParts(person)->GetBoard();
    ASSERT_TRUE(board);
    // Compares definitions by pointer. The castle and its ravaged form are two definitions, so
    // each has to be looked for on its own.
    const auto pictureOf = [&](const Zov::CardDefinition* card) -> Zov::MapObject* {
        for (const auto& o : board->GetMapObjects())
            if (o->GetCivilDefinition() == card) return o.Get();
        return nullptr;
    };
    Zov::TransactionRef ravage(new Zov::Transaction());
    ravage->AddRavageWonder(castle);
    person->ApplyTransaction(ravage.Get());
    Frame(0);
    // The same card instance is asked as before: ravaging changes what it shows and does not put
    // another card in its place.
    EXPECT_EQ(ravaged, Zov::CivilOf(scene->GetViewFace(face.Get())));
    ASSERT_TRUE(pictureOf(ravaged));
    EXPECT_EQ(nullptr, pictureOf(castle));
    EXPECT_EQ("wonder_crumbled", pictureOf(ravaged)->GetPictureKind());
    EXPECT_FALSE(Shown(AvatarOf(person)->GetHimejiToken()));
    person->RefreshView();
    EXPECT_FALSE(Shown(AvatarOf(person)->GetHimejiToken())) << "no view refresh brings it back";

    // Undo gives back the transaction it took away. It must be the ravaging, not the building
    // before it, or the castle itself would be gone.
    ASSERT_EQ(ravage.Get(), person->Undo());
    Frame(0);
    EXPECT_EQ(castle, Zov::CivilOf(scene->GetViewFace(face.Get())));
    ASSERT_TRUE(pictureOf(castle));
    EXPECT_EQ("wonder", pictureOf(castle)->GetPictureKind());
    EXPECT_TRUE(Shown(AvatarOf(person)->GetHimejiToken()));
}

// Another player's military cards tell nothing under the pointer until his
// hand is revealed to this machine; his civil cards and the person's own
// military cards do.
TEST_F(GameScenePlayerViewTest, AnotherPlayersMilitaryCardsTellNothingUntilHisHandIsRevealed)
{
    UseShippedHotkeys();
    Zov::Player* other = session->GetPlayerAt(1);
    // Both players get the same card, so the difference in the hints can only come from whose hand
    // it lies in.
    other->AddMilitaryCardToHand(Military("RAID_1"));
    Person()->AddMilitaryCardToHand(Military("RAID_1"));
    session->RefreshTable();
    Frame(0);
    Zov::HandManager* hands = scene->GetViewParts(other)->GetHands();
    Zov::HandManager* own = scene->GetViewParts(Person())->GetHands();
    ASSERT_TRUE(hands && own && hands->GetMilitaryCardCount() > 0 && own->GetMilitaryCardCount() > 0);
    // The last card of the hand is kept in a variable because the same card is asked again after
    // the reveal.
    Duv::Card* hidden = hands->GetMilitaryCard(hands->GetMilitaryCardCount() - 1);
    EXPECT_EQ("", HintOf(hidden));
    EXPECT_NE("", HintOf(own->GetMilitaryCard(own->GetMilitaryCardCount() - 1)));
    // The other player may hold no civil cards at this point, so this check is made only when
    // there is one.
    if (hands->GetCivilCardCount() > 0) EXPECT_NE("", HintOf(hands->GetCivilCard(0)));
    // Setting the revealed player changes the session; the refresh and the frame bring it to the
    // cards.
    session->SetRevealedPlayer(other);
    session->RefreshTable();
    Frame(0);
    EXPECT_NE("", HintOf(hidden)) << "revealed to this machine";
    shipped->HideTooltip();
    shipped->SetTooltipLabel(nullptr);
}

// YORL_DRAVOK's button on the board of the opponent he looked at answers the
// pointer like the table's other controls.
TEST_F(GameScenePlayerViewTest, YorlDravoksButtonIsAControlOfTheTable)
{
    Zov::Player* other = session->GetPlayerAt(1);
    // Two things bring the button: the person's leader and an opponent revealed to him. Both are
    // set before the refresh.
    Person()->GetImage()->leader = Civil("YORL_DRAVOK");
    session->SetRevealedPlayer(other);
    session->RefreshTable();
    Frame(0);
    Zov::PlayerTableParts* parts = scene->GetViewParts(other);
    ASSERT_TRUE(parts && parts->GetDravokButton());
    Duv::Component* button = parts->GetDravokButton();
    // The gesture goes straight to the key manager with the button as its target. The end is sent
    // as well, so that the button is not left in the state of being pointed at.
    Vesk::MouseoverGestureEvent hover;
    hover.SetType(Vesk::kMouseoverStartGestureEvent);
    Duv::GetHotkeyManager()->OnHoverGesture(scene.Get(), &hover, button);
    EXPECT_TRUE(button->HasEffect("highlight")) << "among the hotkey components";
    hover.SetType(Vesk::kMouseoverEndGestureEvent);
    Duv::GetHotkeyManager()->OnHoverGesture(scene.Get(), &hover, button);
}

TEST_F(GameScenePlayerViewTest, GolstavsMedalFollowsTheCardTheTableKeepsForHim)
{
    Answers answers;
    Post(new Zov::EventEndTurn(Person()));
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::Player* person = Person();
    // Both leaders are put into the table's hand and into the image's hand, since the rules look
    // in the one and the table moves the faces of the other.
    for (const char* id : {"GOLSTAV", "ZUMELDO"}) {
        Zov::CardInstanceRef face(new Zov::CardInstance(Civil(id)));
        Table().GetHand(0).AddCivilCard(face.Get());
        person->GetImage()->AddCardToHand(Civil(id), false, -1);
    }
    person->ElectLeaderFromHand(Civil("GOLSTAV"));
    person->RefreshView();
    EXPECT_EQ(nullptr, scene->GetGolstavMedal()) << "not while he leads";
    // Gives him civil actions to spend on the new leader. Whether the step was accepted is checked
    // by the undo count below.
    person->GetImage()->civilActions = 4;

    // A step that was taken adds one entry to be undone. Comparing the count tells a refused event
    // from one that was carried out.
    const int undo = person->GetUndoCount();
    Post(new Zov::EventPlayLeader(person, Civil("ZUMELDO"), nullptr, false));
    ASSERT_EQ(undo + 1, person->GetUndoCount()) << "the new leader was played";
    Zov::CardInstance* kept = Table().GetKeptGolstav();
    ASSERT_TRUE(kept && kept->GetCivil() == Civil("GOLSTAV"));
    ASSERT_NE(nullptr, scene->GetGolstavMedal());
    // No other token stands in the ratings row here, so the medal is the first, and the row is
    // empty again after the undo.
    EXPECT_EQ(scene->GetGolstavMedal(), scene->GetRatingTokens().front().Get()) << "in the ratings' token row";
    EXPECT_FALSE(scene->IsGolstavMedalShining());
    Frames(2, 33);
    ClickOn(scene->GetGolstavMedal());
    EXPECT_EQ(kept, scene->GetDetailCard()) << "the medal opens GOLSTAV's card";
    ClickOn(scene->GetGolstavMedal());

    // The counter of this turn's technologies is written directly and then refreshed. At the limit
    // the medal shines; back at 0 it must stop.
    person->GetImage()->specialTechCounter = Zov::kGolstavTechnologies;
    person->RefreshView();
    EXPECT_TRUE(scene->IsGolstavMedalShining()) << "two technologies this turn earn its culture";
    person->GetImage()->specialTechCounter = 0;
    person->RefreshView();
    EXPECT_FALSE(scene->IsGolstavMedalShining());

    // Taking back the new leader must also clear the card the table kept, and with it the medal.
    Post(new Zov::EventUndo(person));
    EXPECT_EQ(nullptr, Table().GetKeptGolstav());
    EXPECT_EQ(nullptr, scene->GetGolstavMedal()) << "GOLSTAV leads again";
    EXPECT_TRUE(scene->GetRatingTokens().empty());
}

// The person holding YORL_DRAVOK reads the private log of the opponent he
// looked at: its panel is on that opponent's board, and he writes it.
TEST_F(GameScenePlayerViewTest, TheYorlDravokPanelMirrorsThePrivateLog)
{
    Zov::Player* person = Person();
    Zov::Player* looked = session->GetPlayerAt(1);
    person->GetImage()->leader = Civil("YORL_DRAVOK");
    // The leader alone is not enough: until an opponent is revealed there is no board to carry the
    // panel.
    scene->RefreshHud();
    EXPECT_FALSE(scene->GetViewParts(looked)->GetPrivateLog()) << "nobody looked at yet";
    session->SetRevealedPlayer(looked);
    scene->RefreshHud();
    EXPECT_FALSE(scene->GetViewParts(person)->GetPrivateLog()) << "not on his own board";
    Zov::PlayerTableParts* parts = scene->GetViewParts(looked);
    ASSERT_TRUE(parts->GetPrivateLog()) << "the panel is built on the board looked at";
    EXPECT_TRUE(looked->HasPrivateLog()) << "and that player writes his log";
    // The lines are written after the panel exists, as it is the panel that makes this player keep
    // a log.
    looked->AddLogLine(Vesk::String("first"));
    looked->AddLogLineIndented(Vesk::String("second"));
    Duv::LogBuffer& buffer = *parts->GetPrivateLog();
    // The log may already hold earlier lines, so the totals are compared first and the two new
    // lines are then read from the end.
    ASSERT_EQ(int(looked->GetPrivateLog().size()), buffer.GetLineCount());
    EXPECT_STREQ("first", buffer.GetLine(buffer.GetLineCount() - 2)->text.CStr());
    EXPECT_STREQ("second", buffer.GetLine(buffer.GetLineCount() - 1)->text.CStr());
    EXPECT_EQ(buffer.GetLine(buffer.GetLineCount() - 2)->level + 1, buffer.GetLine(buffer.GetLineCount() - 1)->level);
}

TEST_F(GameScenePlayerViewTest, TakenCardsAreMarkedInTheRowAndInTheHand)
{
    Zov::TableModel& table = Table();
    Zov::CardRow* row = scene->GetViewCardRow();
    ASSERT_TRUE(row);
    Zov::Player* person = Person();
    // The person takes a card of the row, as his turn does.
    int taken = -1;
    // Takes the first card that the rules let him take; "taken" ends the loop and remembers the
    // slot. The image is asked with the slot as well as the card, because the answer depends on
    // both.
    for (int i = 0; i < Zov::CardRowModel::kSlotCount && taken < 0; ++i) {
        const Zov::CardInstance* card = table.GetCardRow().GetCardAt(i);
        if (card && person->GetImage()->CanTakeCardAt(card->GetCivil(), i)) {
            Post(new Zov::EventTakeCard(person, card->GetCivil(), i));
            taken = i;
        }
    }
    ASSERT_GE(taken, 0);
    Frames(5, 33);
    EXPECT_TRUE(row->GetSlot(taken)->HasTakenMark()) << "the row shows the taker's mark";

    const auto& hand = table.GetHand(person->GetSeatIndex()).GetCivilCards();
    // His hand was empty, so the card just taken is the only one and can be read at index 0.
    ASSERT_EQ(1u, hand.size());
    auto* face = dynamic_cast<Zov::CivilCard*>(scene->GetViewFace(hand[0].Get()));
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->IsTakenThisTurn()) << "the hand's face mirrors the model";
    // The hand's mark follows the player, so it needs his refresh.
    person->ClearTakenMarks();
    person->RefreshView();
    EXPECT_FALSE(face->IsTakenThisTurn());
    // The row keeps marks of its own. Its slot must change at once, with no refresh in between.
    table.GetCardRow().ClearTakenMarks();
    EXPECT_FALSE(row->GetSlot(taken)->HasTakenMark());
}

TEST_F(GameScenePlayerViewTest, TheCardsOfOneDrawAreDealtAQuarterSecondApart)
{
    HeardSounds sounds;
    // Creating the listener has to make it the table's current sounds. Otherwise the list would
    // stay empty and the second half of the test would pass for the wrong reason.
    ASSERT_EQ(&sounds, Zov::Sounds::Get()) << "the test hears the table's sounds";
    Zov::Player* person = Person();
    // Cards of age I wait in the military deck.
    for (int i = 0; i < 4; ++i)
        if (Zov::CardInstanceRef card = Table().GetMilitaryDeckOfAge(1).TakeTopCard())
            Table().GetMilitaryDeck().AddCardOnTop(card.Get());
    const int before = Table().GetHand(person->GetSeatIndex()).GetMilitaryCardCount();
    person->DrawMilitaryCards(3);
    ASSERT_EQ(before + 3, Table().GetHand(person->GetSeatIndex()).GetMilitaryCardCount());
    // The delay grows by 250 ms with each card: 0, 250 and 500 for three cards.
    const std::vector<std::pair<std::string, float>> expected = {
        {"sounds/DEAL_CARD", 0}, {"sounds/DEAL_CARD", 250}, {"sounds/DEAL_CARD", 500}};
    EXPECT_EQ(expected, sounds.played);
    // A single card drawn is no deal: it comes at once.
    sounds.played.clear();
    person->DrawMilitaryCard();
    EXPECT_TRUE(sounds.played.empty());
}

// A building's own sound follows its age's by 1250 ms, a unit plays only its
// own, a disbanded unit its own moment; a completed wonder's sound comes
// 800 ms after the completion. Played by the session through the table.
TEST_F(GameScenePlayerViewTest, CardSoundsOfThePersonsStepsComeWithTheirDelays)
{
    Answers answers;
    // The steps are taken in a later turn of the person, not in the one the fixture starts with.
    Post(new Zov::EventEndTurn(Person()));
    ASSERT_TRUE(RunUntilPersonActs(answers));
    HeardSounds sounds;
    ASSERT_EQ(&sounds, Zov::Sounds::Get());
    Zov::Player* person = Person();
    using Played = std::vector<std::pair<std::string, float>>;
    struct Case {
        const char* name;
        // A function rather than an event, so that each event is made at the moment it is posted
        // and handed over once.
        std::function<Zov::BaseGameEvent*()> event;
        Played heard;
    } const cases[] = {
        {"a farm built", [&] { return new Zov::EventBuildStuff(person, Civil("AGRICULTURE"), nullptr, -1, false); },
         {{"sounds/BUILD_0", 0}, {"sounds/AGRICULTURE", 1250}}},
        {"a unit built", [&] { return new Zov::EventBuildStuff(person, Civil("WARRIORS"), nullptr, -1, false); },
         {{"sounds/WARRIORS", 0}}},
        {"a unit disbanded", [&] { return new Zov::EventDestroyStuff(person, Civil("WARRIORS")); },
         {{"sounds/DISBAND_UNIT", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.played.clear();
        const int undo = person->GetUndoCount();
        // Posting has to carry out the step at once, as the undo count and the sounds are read
        // with no frame between.
        Post(c.event());
        ASSERT_EQ(undo + 1, person->GetUndoCount()) << "the step was taken";
        EXPECT_EQ(c.heard, sounds.played);
        // Undone so that the next case starts from the same board. A sound that the undo makes is
        // thrown away when the list is cleared at the top of the loop.
        Post(new Zov::EventUndo(person));
    }
    sounds.played.clear();
    scene->PlayCardSound(Zov::SessionPresenter::CardSound::WonderCompleted, Civil("COLOSSUS"));
    EXPECT_EQ((Played{{"sounds/COLOSSUS", 800}}), sounds.played);
}

// A refill as the session's refill state runs it: the first positions leave
// 0.15 s apart, the last of them first; each card dealt comes with its sound
// a quarter second after the one before.
TEST_F(GameScenePlayerViewTest, ARefillRemovesInTurnAndDealsAQuarterSecondApart)
{
    // About two seconds, so that the cards of the row lie still before their places are noted.
    Frames(60, 33);
    Zov::CardRowModel& row = Table().GetCardRow();
    const int n = Zov::CardRowModel::CountRemovedPositions(session->GetPlayerCount());
    ASSERT_EQ(2, n) << "three players: two positions leave";
    std::vector<Duv::Card*> leaving;
    std::vector<Duv::Vec2f> from;
    for (int i = 0; i < n; ++i) {
        Zov::CardInstance* card = row.GetCardAt(i);
        ASSERT_TRUE(card) << i;
        // The faces are remembered now, because after the removal the row no longer leads to these
        // cards.
        leaving.push_back(scene->GetViewFace(card));
        ASSERT_TRUE(leaving.back()) << i;
        from.push_back(CentreOf(leaving.back()));
    }
    // A card counts as moved once its centre is more than one unit from where it lay, both axes
    // added together.
    auto moved = [&](int i) {
        const Duv::Vec2f now = CentreOf(leaving[size_t(i)]);
        return std::abs(now.x - from[size_t(i)].x) + std::abs(now.y - from[size_t(i)].y) > 1.0f;
    };
    ASSERT_EQ(n, row.RemoveFirstCards(session->GetPlayerCount(), Table().GetInvisibleDeck()));
    // Card i waits (n - i) times 150 ms: 300 ms for position 0 and 150 ms for position 1. After 3
    // frames 99 ms have passed and both wait, after 7 frames 231 ms and only position 1 has gone,
    // and after 27 frames 891 ms and both have.
    Frames(3, 33);
    EXPECT_FALSE(moved(0));
    EXPECT_FALSE(moved(1)) << "the second waits 0.15 s";
    Frames(4, 33);
    EXPECT_TRUE(moved(1));
    EXPECT_FALSE(moved(0)) << "the first waits 0.3 s";
    Frames(20, 33);
    EXPECT_TRUE(moved(0));

    // The gaps are closed before dealing, and the deal then brings as many cards as were removed.
    row.CloseGaps();
    HeardSounds sounds;
    ASSERT_EQ(&sounds, Zov::Sounds::Get());
    const int dealt = row.DealFromDeck(Table().GetCivilDeck());
    ASSERT_EQ(n, dealt);
    std::vector<std::pair<std::string, float>> expected;
    for (int k = 0; k < dealt; ++k) expected.push_back({"sounds/DEAL_CARD", 250.0f * float(k)});
    EXPECT_EQ(expected, sounds.played);
}

// The units page shows the player's current tactic large and a common tactic
// small; both faces take back their own size when the zoom closes.
TEST_F(GameScenePlayerViewTest, TheUnitsPageSizesTheTacticFacesAndGivesThemBack)
{
    Zov::Player* person = Person();
    const int seat = person->GetSeatIndex();
    Zov::CardInstanceRef own(new Zov::CardInstance(Military("LEGION")));
    Zov::CardInstanceRef common(new Zov::CardInstance(Military("FIGHTING_BAND")));
    // The common tactic is laid out under -1, the player's own under his seat.
    Table().LayOutTactic(-1, common.Get());
    Table().LayOutTactic(seat, own.Get());
    Table().SetTacticCard(seat, own.Get());
    Table().GetBoard(seat).AddTacticCard(own.Get());
    // Asks for the common card's view, so that there is a face to find below even though no board
    // was given the card.
    scene->GetCardViews().GetCardView(common.Get());
    Frames(5, 33);
    auto* ownFace = dynamic_cast<Zov::MilitaryCard*>(scene->GetViewFace(own.Get()));
    auto* commonFace = dynamic_cast<Zov::MilitaryCard*>(scene->GetViewFace(common.Get()));
    ASSERT_TRUE(ownFace && commonFace);
    ASSERT_TRUE(ownFace->GetParent()) << "the current tactic lies on the board";
    // Each face gets the size opposite to the one the page wants. So the page has to change both,
    // and giving the sizes back can be told from leaving them alone.
    ownFace->ShowSmall();
    commonFace->ShowLarge();
    scene->OpenZoom(person, Zov::kZoomUnits);
    ASSERT_TRUE(scene->IsZoomOpen());
    EXPECT_FALSE(ownFace->IsSmall()) << "the current tactic is large";
    EXPECT_TRUE(commonFace->IsSmall()) << "a common tactic is small";
    scene->CloseZoomArea();
    Frames(5, 33);
    EXPECT_TRUE(ownFace->IsSmall());
    EXPECT_FALSE(commonFace->IsSmall());
}

// An open zoom page follows the board: a card built while its page shows is
// lifted into it, a card that leaves the board leaves the page and is not put
// back when the zoom closes.
TEST_F(GameScenePlayerViewTest, AnOpenZoomPageFollowsTheBoard)
{
    Zov::Player* person = Person();
    const int seat = person->GetSeatIndex();
    scene->OpenZoom(person, Zov::kZoomBuildings);
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    ASSERT_TRUE(zoom && zoom->IsOpen());
    ASSERT_EQ(Zov::kZoomBuildings, zoom->GetPage());
    // Looks for the face among the cards the page has lifted, whatever its place there.
    auto onPage = [&](const Duv::Component* face) {
        for (const Zov::ZoomCard& card : zoom->GetCards())
            if (card.view.Get() == face) return true;
        return false;
    };
    const size_t before = zoom->GetCards().size();
    Zov::CardInstanceRef irrigation(new Zov::CardInstance(Civil("IRRIGATION")));
    // The model is changed directly while the page is open. No frame or refresh comes before the
    // check, so the page has to follow the model's own notice.
    Table().GetBoard(seat).PlaceCard(irrigation.Get());
    Zov::MyCard* face = scene->GetViewFace(irrigation.Get());
    ASSERT_TRUE(face);
    EXPECT_TRUE(onPage(face)) << "the new building joins the open page";
    EXPECT_EQ(before + 1, zoom->GetCards().size());
    Table().GetBoard(seat).RemoveCard(irrigation.Get());
    EXPECT_FALSE(onPage(face)) << "the card that left is off the page";
    EXPECT_EQ(before, zoom->GetCards().size());
    scene->CloseZoomArea();
    Frames(5, 33);
    // The frames after closing give the zoom time to put its cards back. This one left the board
    // while lifted, so it must end without a parent.
    EXPECT_EQ(nullptr, face->GetParent()) << "neither the zoom nor the board keeps the card that left";
}

// A wonder ravaged and restored by the rules: its picture and card on the
// board turn into the other card, and back.
TEST_F(GameScenePlayerViewTest, ARavagedWonderTurnsIntoItsRavagedCardOnTheBoard)
{
    Zov::Player* person = Person();
    const int seat = person->GetSeatIndex();
    Zov::CardInstanceRef colossus(new Zov::CardInstance(Civil("COLOSSUS")));
    Table().GetBoard(seat).PlaceCard(colossus.Get());
    Table().GetBoard(seat).CompleteWonder();
    Frame(0);
    Zov::PlayerArea* board = scene->GetViewParts(person)->GetBoard();
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->FindMapObjectFor(Civil("COLOSSUS")));
    auto* face = dynamic_cast<Zov::CivilCard*>(scene->GetViewFace(colossus.Get()));
    ASSERT_TRUE(face);
    // The second case starts from what the first one left: the wonder is ravaged and then
    // restored, so the order of the two matters.
    const struct {
        bool forward;
        const char* shown;
        const char* gone;
    } cases[] = {{true, "COLOSSUS_RAVAGED", "COLOSSUS"}, {false, "COLOSSUS", "COLOSSUS_RAVAGED"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The unravaged definition is named in both directions; the flag alone decides which way
        // the exchange goes.
        person->ExchangeRavagedWonder(Civil("COLOSSUS"), c.forward);
        Frame(0);
        // The card instance stays the same and takes on the other definition. That is why its face
        // and the picture's link to that face can be expected to last.
        EXPECT_EQ(Civil(c.shown), colossus->GetCivil());
        Zov::MapObject* object = board->FindMapObjectFor(Civil(c.shown));
        ASSERT_TRUE(object) << "the landscape's picture stands for the new card";
        EXPECT_EQ(nullptr, board->FindMapObjectFor(Civil(c.gone)));
        EXPECT_EQ(Civil(c.shown), face->GetDefinition()) << "the card on the board shows it too";
        EXPECT_EQ(face, object->GetRepresentedCard());
    }
}

}  // namespace

// FENDROSK keeps a token at the start of each of his player's turns, three
// at most, shown as caducei on the government; a new age turns one into a
// yellow token, and the newest caduceus flies into the token it became.
TEST_F(GameScenePlayerViewTest, FendroskTokensLieOnTheGovernmentAndFlyIntoTheYellowBankAtTheNewAge)
{
    Zov::Player* person = Person();
    Zov::PlayerArea* board = scene->GetViewParts(person)->GetBoard();
    ASSERT_TRUE(board && board->GetTokenBanks());
    Zov::MapObject* government = board->GetGovernmentMapObject();
    ASSERT_TRUE(government);
    // FENDROSK in play, on the board and in the rules' model alike.
    Zov::CardInstanceRef fendrosk(new Zov::CardInstance(Civil("FENDROSK")));
    ASSERT_TRUE(fendrosk->GetCivil());
    fendrosk->SetOwner(person->GetId());
    Zov::PlayerBoardModel& model = Table().GetBoard(person->GetId());
    ASSERT_TRUE(model.PlaceCard(fendrosk.Get()));
    // The leader is set in the image for the rules and laid on the board model for the table. The
    // refresh then lets the views show him.
    person->GetImage()->leader = fendrosk->GetCivil();
    session->RefreshTable();
    Step();
    ASSERT_TRUE(board->GetLeaderSlot()) << "the leader stands on the board";
    // Finds the caducei by name among the government's children. The last one found is taken as
    // the newest.
    const auto caducei = [&] {
        std::vector<Duv::Component*> shown;
        for (const auto& c : government->GetChildren())
            if (c->GetName() == Vesk::String("caduceus")) shown.push_back(c.Get());
        return shown;
    };
    Answers answers;
    // Three turns give three tokens; the fourth gives none.
    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        PlayPersonsTurn();
        ASSERT_TRUE(RunUntilPersonActs(answers, true));
        // The number held stops at three: the turns give 1, 2, 3 and again 3.
        const int held = std::min(turn, 3);
        EXPECT_EQ(held, person->GetFendroskTokens());
        EXPECT_EQ(held, model.GetCaduceusCount()) << "the board model counts them";
        ASSERT_EQ(held, board->GetCaduceusCount()) << "the board shows them";
        ASSERT_EQ(size_t(held), caducei().size()) << "they lie on the government";
        // Three seconds in long frames, so that the new caduceus lies still when its place is
        // read.
        Frames(5, 600);
        const Duv::Component* newest = caducei().back();
        // The row advances by a sixth of the government's width. For a width of 180 the places
        // would be 30, 60 and 90, and in the fourth turn the newest is still at 90.
        EXPECT_FLOAT_EQ(held * government->GetWidth() / 6, newest->GetX()) << "in the government's row";
        EXPECT_FLOAT_EQ(2 * government->GetHeight() / 3, newest->GetY());
    }

    Zov::TokenBanks* banks = board->GetTokenBanks();
    // Held by a reference, because the caduceus is taken out of the bank after its flight and is
    // still asked for its parent then.
    RefPtr<Duv::Component> last(caducei().back());
    const int yellowBefore = Table().GetTokenBanks(person->GetId()).GetYellowTokenCount();
    session->StartAge(2);
    EXPECT_EQ(2, person->GetFendroskTokens());
    EXPECT_EQ(2, model.GetCaduceusCount());
    EXPECT_EQ(2, board->GetCaduceusCount()) << "one caduceus spent";
    const int yellowAfter = Table().GetTokenBanks(person->GetId()).GetYellowTokenCount();
    // The new age takes two yellow tokens, or fewer if the bank has fewer, and one comes back from
    // the caduceus. From 18 the bank goes to 17, and 18 - 17 + 1 = 2; from 1 it stays at 1, and 1
    // - 1 + 1 = 1.
    EXPECT_EQ(std::min(yellowBefore, 2), yellowBefore - yellowAfter + 1) << "two lost to the new age, one back";
    EXPECT_EQ(yellowAfter, banks->GetYellowBank()->GetTokenCount()) << "the bank shows the model's count";
    EXPECT_EQ(banks->GetYellowBank(), last->GetParent()) << "the first spent flies into the yellow bank";
    Frames(6, 600);
    EXPECT_EQ(2u, caducei().size()) << "the other two stay on the government";
    EXPECT_EQ(nullptr, last->GetParent()) << "gone once it faded into the token";
    EXPECT_EQ(255, banks->GetLastYellowToken()->GetDisplayedColor().a) << "the token shows again";
}

// The card row makes room for the zoom: it slides up out of the table and
// only then goes, and comes back to its place when the zoom closes.
TEST_F(GameScenePlayerViewTest, TheCardRowSlidesAwayWhileTheZoomIsOpenAndBackAfter)
{
    Duv::Area* row = scene->GetCardRow();
    ASSERT_TRUE(row && row->IsVisible());
    Frames(5, 33);
    // The resting place, against which the displayed position is compared: smaller while the row
    // slides up, equal again at the end.
    const float home = row->GetY();
    scene->OpenZoom(Person(), Zov::kZoomBuildings);
    ASSERT_TRUE(scene->GetViewZoom()->IsOpen());
    Frames(6, 33);  // 0.2 s
    EXPECT_TRUE(row->IsVisible()) << "still seen while it slides";
    EXPECT_LT(row->GetDisplayed().y, home) << "on its way up";
    Frames(15, 33);  // 0.7 s
    EXPECT_FALSE(row->IsVisible()) << "gone once out of the table";
    // The row still exists while the zoom is open, so it also has to refuse taps and not merely be
    // out of sight.
    EXPECT_FALSE(row->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
    scene->CloseZoomArea();
    Frames(25, 33);
    EXPECT_TRUE(row->IsVisible());
    EXPECT_FLOAT_EQ(home, row->GetDisplayed().y) << "back at its place";
    EXPECT_TRUE(row->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
}

// The players overview rolls in and out with its own two sounds.
TEST_F(GameScenePlayerViewTest, ThePlayersOverviewRollsInAndOutWithItsSounds)
{
    HeardSounds sounds;
    ASSERT_EQ(&sounds, Zov::Sounds::Get());
    scene->TogglePlayersOverview();
    ASSERT_TRUE(scene->IsPlayersOverviewExpanded());
    scene->TogglePlayersOverview();
    ASSERT_FALSE(scene->IsPlayersOverviewExpanded());
    // Both sounds come without delay, and the list must hold nothing else.
    const std::vector<std::pair<std::string, float>> expected = {{"sounds/ROLL_IN", 0}, {"sounds/ROLL_OUT", 0}};
    EXPECT_EQ(expected, sounds.played);
}

namespace {

// A scenario's DICTATOR on the person's board, in a game of a given rules
// revision: when someone is as strong as he at the start of his turn, his
// bonus grows and his leader card is laid into its slot again, so its face
// shows the new bonus; games of older builds kept the face as it was.
class DictatorLeaderSlotTest : public GameSceneTest, public ::testing::WithParamInterface<int> {
protected:
    // The number the strength panel of a face shows (-1 when none).
    static int ShownStrength(Zov::CivilCard& face)
    {
        Duv::Component* panel = face.GetLayer("strength");
        if (!panel) return -1;
        // Builds the number from the digits in the order of the panel's children. "big_1" followed
        // by "big_2" gives 1 and then 12. The value starts at -1, so a panel without digits
        // differs from one that shows 0; the maximum with 0 keeps that -1 out of the sum.
        int value = -1;
        for (const auto& child : panel->GetChildren()) {
            // Each digit is a sprite named after its picture.
            const std::string name = child->GetName().CStr();
            const size_t at = name.find("big_");
            if (at != std::string::npos) value = std::max(value, 0) * 10 + std::atoi(name.c_str() + at + 4);
        }
        return value;
    }
};

TEST_P(DictatorLeaderSlotTest, HisLeaderCardIsLaidIntoItsSlotAgainWhenHisBonusGrows)
{
    const int revision = GetParam();
    // The revision decides what is expected at the end: whether the card is laid in again and
    // whether its face shows the grown bonus.
    const bool refilled = Zov::IsRulesRevisionAtLeast(revision, Zov::kRevisionDictatorLeaderRefilled);
    host.boardViews = true;
    StartGame(3, 7, revision);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    ASSERT_EQ(revision, session->GetRulesRevision());
    Zov::Player* person = Person();
    Zov::CardInstanceRef dictator(new Zov::CardInstance(database.FindCivilCard(Vesk::String("DICTATOR"))));
    ASSERT_TRUE(dictator->GetCivil());
    dictator->SetOwner(person->GetId());
    Zov::PlayerBoardModel& model = Table().GetBoard(person->GetId());
    ASSERT_TRUE(model.PlaceCard(dictator.Get()));
    person->GetImage()->leader = dictator->GetCivil();
    session->RefreshTable();
    Step();
    Zov::PlayerArea* board = scene->GetViewParts(person)->GetBoard();
    auto* face = dynamic_cast<Zov::CivilCard*>(scene->GetViewFace(dictator.Get()));
    ASSERT_TRUE(board && face);
    ASSERT_EQ(face, board->GetLeaderSlot());
    // Turned face up by hand before its strength panel is read.
    face->SetFacing(Duv::kFacingUp);
    ASSERT_EQ(0, ShownStrength(*face));

    // Everybody starts with the same army, so the others are as strong as he.
    int noticesOfTheLeader = 0;
    struct Counter : Zov::TableListener {
        const Zov::CardInstance* card;
        int* count;
        void OnTableNotice(const Zov::TableNotice& n) override
        {
            // Counts only this card's leaving and entering. Other cards and other kinds of notice
            // that come up during the turns would blur the number.
            if (n.card == card && (n.kind == Zov::TableNotice::CardLeft || n.kind == Zov::TableNotice::CardEntered))
                ++*count;
        }
    } counter;
    counter.card = dictator.Get();
    counter.count = &noticesOfTheLeader;
    // Subscribed after the card was first laid on the board, so that laying does not count.
    Table().GetNotifier().Subscribe(&counter);
    // Through his turn's start: the politics entry runs the scenario and shows its dialog.
    PlayPersonsTurn();
    // The number of dialogs so far, so that one shown at the start of his next turn can be told
    // from earlier ones.
    const int dialogs = int(answers.dialogKinds.size());
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Table().GetNotifier().Unsubscribe(&counter);
    ASSERT_GE(session->GetRound(), 2);
    // Read after the turns have passed, as the bonus grows by the age reached then. At age 0 it
    // would not show, hence the check below.
    const int age = session->GetAge();
    ASSERT_GE(age, 1) << "a bonus that shows";
    EXPECT_EQ(age, person->GetDictatorStrength()) << "someone as strong: the bonus grew by the age";
    EXPECT_GT(int(answers.dialogKinds.size()), dialogs) << "the dictator's dialog was shown";
    EXPECT_EQ(face, board->GetLeaderSlot()) << "the same card holds the slot";
    EXPECT_EQ(dictator.Get(), model.GetLeaderSlot());
    // One notice for leaving the slot and one for entering it make 2. In the older revision the
    // card is not touched, so there are none.
    EXPECT_EQ(refilled ? 2 : 0, noticesOfTheLeader) << "taken off the slot and laid in again";
    // In the older revision the face goes on showing 0 although the player's bonus has grown, and
    // that difference is kept on purpose.
    EXPECT_EQ(refilled ? age : 0, ShownStrength(*face));
}

// The newest revision and the last one before the change, so that both outcomes of "refilled" are
// run.
INSTANTIATE_TEST_SUITE_P(Revisions, DictatorLeaderSlotTest,
                         ::testing::Values(Zov::kNewestRulesRevision, Zov::kRevisionDictatorLeaderRefilled - 1));

}  // namespace
