#pragma once
// A seeded game of the shipped cards on the table scene: the framework's
// game object among fakes, one person (seat 0) and two computer players
// (the session's stand-in opponents), the table made by the launcher the
// game object hands the session, frames as the game loop runs them, and
// taps found and delivered by the game's own gesture dispatch.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/s3eFile.h"
#include "engine/app/input/GestureRouter.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/cards/CardSlot.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/scroll/LogArea.h"
#include "game/table/bind/TableBindings.h"
#include "framework/ui/display/ProgressBar.h"
#include "game/context/GameContext.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/player/Player.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/board/TokenBanks.h"
#include "framework/ui/core/Label.h"
#include "tests/framework/app/ShellFixture.h"
#include "tests/game/session/GameSessionFixture.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/support/TestSupport.h"

namespace scenetest {

using Vesk::RefPtr;

// What the table asked of the game object.
class RecordingHost : public Zov::NullTableHost {
public:
    void PlayMusic(int track, bool) override { music.push_back(track); }
    void ReportAnalytics(const char* event, const std::vector<std::pair<const char*, Vesk::String>>&) override
    {
        analytics.push_back(event);
    }
    int GetUserSetting(const char* key, int defaultValue) const override
    {
        auto it = settings.find(key);
        return it == settings.end() ? defaultValue : it->second;
    }
    // The tooltips given; any other key stands for itself.
    Vesk::String GetTooltip(const char* key) const override
    {
        auto it = tooltips.find(key);
        return Vesk::String(it == tooltips.end() ? key : it->second.c_str());
    }
    std::map<std::string, std::string> tooltips;
    void AbandonSinglePlayerGame() override { ++abandoned; }
    void AbandonOnlineGame() override { ++leftOnline; }
    int leftOnline = 0;
    Zov::PauseHost* GetPauseHost() override { return pauseHost; }
    Zov::PauseHost* pauseHost = nullptr;
    bool ShowsBoardViews() const override { return boardViews; }
    bool AllowsEditing() const override { return editing; }
    bool boardViews = false, editing = false;
    void ShowFriendsButton() override { ++friendsButtons; }
    bool HasFriendsButton() const override { return friendsButton; }
    void ReportLocalGamePlaying() override { ++localGameReports; }
    bool friendsButton = false;
    int friendsButtons = 0, localGameReports = 0;
    int abandoned = 0;
    std::vector<int> music;
    std::vector<std::string> analytics;
    std::map<std::string, int> settings;
};

class GameSceneTest : public shelltest::ShellTest {
protected:
    // The window shows the design screen one to one: window pixels are design units.
    void BeforeGame() override
    {
        Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{2048, 1536, 2048, 1536}; });
    }
    void SetUp() override
    {
        ShellTest::SetUp();
        s_now = 1000;
        router.Init();
        router.SetClock([] { return s_now; });
        Vesk::SetGestureRouter(&router);
        dispatcher = std::make_unique<Vesk::SceneGestureDispatcher>(game.Get());
        router.AddDispatcher(dispatcher.get());
        game->SetDisplayScale(2.0f);  // UI scale 1: the design layout
        context.SetCardDatabase(&database);
        const std::string folder = civtest::DataDir() + "/cards-src/";
        RefPtr<Vesk::Config> civil = Vesk::ParseYaml(Vesk::String(civtest::ReadFile(folder + "CivilCards.yaml").c_str()));
        RefPtr<Vesk::Config> military =
            Vesk::ParseYaml(Vesk::String(civtest::ReadFile(folder + "MilitaryCards.yaml").c_str()));
        ASSERT_TRUE(civil && military);
        database.LoadCivilCardsFromTree(civil.Get(), Zov::CardDatabase::kCivilCardsPath);
        database.LoadMilitaryCardsFromTree(military.Get(), Zov::CardDatabase::kMilitaryCardsPath);
    }
    void TearDown() override
    {
        if (shipped) Duv::SetHotkeyManager(previousHotkeys);
        if (session) {
            session->SetPresenter(nullptr);
            session->Deactivate();
        }
        game->SetRootScene(nullptr);
        Frame(0);
        session.Reset();
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        dispatcher.reset();
        Vesk::VirtualScreen::SetSizeSource(nullptr);
        ShellTest::TearDown();
    }

    // Seat 0 is the person on this machine; the others are computer players.
    void StartGame(int players = 3, uint32_t seed = 7, int rulesRevision = Zov::kNewestRulesRevision)
    {
        static const char* names[] = {"Ann", "Bob", "Cid", "Dee"};
        config->gameType = Zov::kGameTypeSinglePlayer;
        config->agesToPlay = 3;
        config->seed = seed;
        // A new game of this build, as the program starts one (or one an older build recorded).
        config->rulesRevision = rulesRevision;
        for (int i = 0; i < players; ++i)
            config->AddPlayer(Vesk::String(names[i]), false, 0, Vesk::String(""), i + 1, i == 0, false, i != 0, false,
                              false, int32_t(i + 1), nullptr);
        session = new Zov::GameSession(&context);
        game->SetEventSession(session, true);
        session->SetPresenter(&launcher);
        session->StartFromConfig(config.Get());
        scene = launcher.GetScene();
        ASSERT_TRUE(scene) << "the session asked for its table";
    }
    void Step(float ms = 33)
    {
        Frame(ms);
        session->DrainEvents(ms);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 4000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    Zov::Player* Person() const { return session->GetPlayerAt(0); }
    Zov::TableModel& Table() const { return *session->GetTable(); }
    bool PersonToAct() const
    {
        Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
        return turn && session->GetCurrentState() == turn && session->GetTurnPlayer() == Person() &&
               turn->IsInActions();
    }
    bool PersonInPolitics() const
    {
        Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
        return turn && session->GetCurrentState() == turn && session->GetTurnPlayer() == Person() &&
               turn->IsInPolitics() && !turn->GetPendingQuestion();
    }
    void Post(Zov::BaseGameEvent* event)
    {
        session->PostEvent(event, Person()->GetId());
        Step();
    }
    // The person takes the leftmost card he may take, then ends his turn.
    void PlayPersonsTurn()
    {
        for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
            const Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
            if (!card || !Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i)) continue;
            Post(new Zov::EventTakeCard(Person(), card->GetCivil(), i));
            break;
        }
        Post(new Zov::EventEndTurn(Person()));
        Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
        if (turn && turn->GetSubPhase() == Zov::GameSession::PoliticsAndActions::Discard) {
            auto* discard = new Zov::EventDiscardMilitaryCards(Person());
            for (int i = 0; i < turn->GetDiscardCount(); ++i) discard->militaryPositions.push_back(i);
            Post(discard);
        }
    }
    // What the person did while the game ran.
    struct Answers {
        int turns = 0, dialogsClosed = 0, eventsClosed = 0, questionsAnswered = 0;
        std::vector<int> dialogKinds;
        std::vector<std::string> dialogTexts;  // the models' texts, in the same order
    };
    // The person's side of one frame: a shown dialog is closed with a tap on
    // its OK button, a presented event card with a tap on the table's OK
    // button, and (with playTurns) his turn is played; otherwise a frame runs.
    void Answer(Answers& answers, bool playTurns)
    {
        if (Duv::Area* dialog = scene->GetShownDialogView()) {
            answers.dialogKinds.push_back(scene->GetLastQueuedDialog()->GetKind());
            answers.dialogTexts.push_back(scene->GetLastQueuedDialog()->text.CStr());
            // The dialog grows out of the table before its button takes taps.
            for (int i = 0; i < 30; ++i) Frame(33);
            EXPECT_TRUE(TapOn(scene->GetShownDialogOk())) << "the dialog's OK button";
            EXPECT_NE(dialog, scene->GetShownDialogView()) << "the OK button closed it";
            ++answers.dialogsClosed;
        } else if (scene->GetQuestionView() || scene->GetAnswerButton(0)) {
            // The first answer that may be given: a button, or a mark on a picture.
            for (int i = 0; Duv::Area* button = scene->GetAnswerButton(i); ++i)
                if (button->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0)) {
                    ClickOn(button);
                    break;
                }
            ++answers.questionsAnswered;
        } else if (scene->GetEventOkButton()->IsVisible()) {
            EXPECT_TRUE(TapOn(scene->GetEventOkButton()));
            ++answers.eventsClosed;
        } else if (playTurns && PersonInPolitics()) {
            Post(new Zov::EventPassPolitic(Person()));
        } else if (playTurns && PersonToAct()) {
            PlayPersonsTurn();
            ++answers.turns;
        }
        Step();
    }
    // A game on the board views played to the person's second turn (the
    // first round only takes cards), and the person's token banks.
    void PlayToTheSecondTurn(Answers& answers, Zov::TokenBanks*& banks)
    {
        host.boardViews = true;
        StartGame();
        ASSERT_TRUE(RunUntilPersonActs(answers));
        Post(new Zov::EventEndTurn(Person()));
        ASSERT_TRUE(RunUntilPersonActs(answers));
        Frame(0);
        banks = nullptr;
        for (Duv::Component* c = scene->GetHand(Person(), false); c && !banks; c = c->GetParent())
            for (const auto& child : c->GetChildren())
                if ((banks = dynamic_cast<Zov::TokenBanks*>(child.Get()))) break;
        ASSERT_TRUE(banks) << "the person's token banks";
    }
    // Frames (with the person answering dialogs, and passing his politics
    // when asked to) until the person may act.
    bool RunUntilPersonActs(Answers& answers, bool passPolitics = false)
    {
        return RunUntil([&] {
            if (PersonToAct() && !scene->GetShownDialogView()) return true;
            Answer(answers, false);
            if (passPolitics && PersonInPolitics()) Post(new Zov::EventPassPolitic(Person()));
            return false;
        });
    }
    // The centre of a component in design units.
    static Duv::Vec2f CentreOf(Duv::Component* c)
    {
        return c->DisplayedLocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
    }
    bool TapOn(Duv::Component* c)
    {
        Frame(0);
        const Duv::Vec2f p = CentreOf(c);
        return Tap(p.x, p.y);
    }
    // A press and release at the design point, through the platform's
    // pointer path: the gesture router, its recognisers and the scene dispatcher.
    void Click(float x, float y)
    {
        game->ApplyScreenTransform();
        router.HandleButton(0, true, int32_t(x), int32_t(y));
        s_now += 50;
        router.HandleButton(0, false, int32_t(x), int32_t(y));
        s_now += 400;
    }
    void DoubleClick(float x, float y)
    {
        game->ApplyScreenTransform();
        for (int i = 0; i < 2; ++i) {
            router.HandleButton(0, true, int32_t(x), int32_t(y));
            s_now += 40;
            router.HandleButton(0, false, int32_t(x), int32_t(y));
            s_now += 60;
        }
        s_now += 600;
    }
    // Pressed at one point, moved in steps to another, released there.
    void DragFromTo(float x0, float y0, float x1, float y1)
    {
        game->ApplyScreenTransform();
        router.HandleButton(0, true, int32_t(x0), int32_t(y0));
        for (int i = 1; i <= 8; ++i) {
            s_now += 30;
            router.HandleMotion(int32_t(x0 + (x1 - x0) * float(i) / 8), int32_t(y0 + (y1 - y0) * float(i) / 8));
            Frame(0);
        }
        s_now += 30;
        router.HandleButton(0, false, int32_t(x1), int32_t(y1));
        s_now += 600;
    }
    void ClickOn(Duv::Component* c)
    {
        Frame(0);
        const Duv::Vec2f p = CentreOf(c);
        Click(p.x, p.y);
    }
    Duv::Component* Find(const char* name) const { return uitest::FindByName(*scene->GetRoot(), name); }
    // The shipped key bindings, read from a copy on the user drive, in place
    // of the test program's manager until the test ends.
    void UseShippedHotkeys()
    {
        const std::string bindings = civtest::ReadFile(civtest::DataDir() + "/hotkeys.yaml");
        s3eFileHandle file = s3eFileOpen("ram://table_test_hotkeys.yaml", "wb");
        ASSERT_TRUE(file);
        s3eFileWrite(bindings.data(), 1, uint32_t(bindings.size()), file);
        s3eFileClose(file);
        shipped = std::make_unique<Duv::HotkeyManager>("ram://table_test_hotkeys.yaml");
        shipped->LoadHotkeys();
        ASSERT_NE(nullptr, shipped->FindBinding("raise_pop"));
        previousHotkeys = Duv::GetHotkeyManager();
        Duv::SetHotkeyManager(shipped.get());
    }
    std::unique_ptr<Duv::HotkeyManager> shipped;
    Duv::HotkeyManager* previousHotkeys = nullptr;
    // The tooltip the shipped manager shows once the pointer rests on the component.
    std::string HintOf(Duv::Component* component)
    {
        if (!shipped->GetTooltipLabel()) {
            hintBox = new Duv::BMLabel();
            shipped->SetTooltipLabel(hintBox.Get());
        }
        shipped->HideTooltip();
        Vesk::MouseoverGestureEvent start;
        start.SetType(Vesk::kMouseoverStartGestureEvent);
        shipped->OnTooltipGesture(&start, component);
        for (int i = 0; i < 60 && !shipped->GetShownTooltip(); ++i) Frame(33);
        return shipped->GetShownTooltip() ? shipped->GetShownTooltip()->GetText().CStr() : "";
    }
    RefPtr<Duv::BMLabel> hintBox;
    // A state in the session's place that records the answers sent to it.
    sessiontest::RecordingState* RecordSentAnswers()
    {
        auto* recording = new sessiontest::RecordingState(session.Get());
        recording->onEvent = [this](Vesk::BaseEvent* event) {
            if (auto* answer = dynamic_cast<Zov::EventSendAnswer*>(event)) sentAnswer = answer->answer;
        };
        session->SetState(Vesk::RefPtr<Duv::State>(recording), 0);
        Frame(0);
        return recording;
    }
    int sentAnswer = -1;

    static inline uint64_t s_now = 0;
    Vesk::GestureRouter router;
    std::unique_ptr<Vesk::SceneGestureDispatcher> dispatcher;
    Zov::GameContext context{4242};
    Zov::CardDatabase database;
    Zov::SessionConfigRef config{new Zov::SessionConfig()};
    RecordingHost host;
    Zov::GameTableLauncher launcher{&host};
    RefPtr<Zov::GameSession> session;
    RefPtr<Zov::GameScene> scene;
};

}  // namespace scenetest
