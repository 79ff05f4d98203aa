#pragma once
// A tutorial game the game object started, on the table with its board
// views, and what the tests read of its controller: the queue as words, the
// table's parts as shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/app/screen/VirtualScreen.h"
#include "game/app/Game.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/Tutorial.h"
#include "game/screens/tutorial/TutorialElements.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/scene/GameScene.h"
#include "game/tablemodel/TableModel.h"
#include "tests/game/app/GameObjectFixture.h"

namespace tutorialtest {

class TutorialTest : public gametest::GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{2048, 1536, 2048, 1536}; });
        ASSERT_NO_FATAL_FAILURE(StartGameObject());
        game->StartServices();
        ASSERT_NO_FATAL_FAILURE(StartTutorial());
    }
    void TearDown() override
    {
        tutorial = nullptr;
        session.Reset();
        EndGame();
        GameObjectTest::TearDown();
    }
    void StartTutorial()
    {
        session = game->StartNewTutorial();
        ASSERT_TRUE(session);
        Attach();
    }
    void Attach()
    {
        tutorial = dynamic_cast<Zov::Tutorial*>(session->GetTutorial());
        ASSERT_TRUE(tutorial) << "a tutorial game holds its controller";
        scene = dynamic_cast<Zov::GameScene*>(&session->GetPresenter());
        ASSERT_TRUE(scene);
    }
    // The saved game continued by the game object, up to the end of its replay.
    void Continue(const char* name)
    {
        tutorial = nullptr;
        session.Reset();
        ASSERT_TRUE(game->ContinueSavedGame(name)) << game->GetLastLoadError().CStr();
        session = game->GetSession();
        ASSERT_NO_FATAL_FAILURE(Attach());
        Frames(1);
        ASSERT_TRUE(RunUntil([&] { return !session->IsReplaying() && !session->GetSaver().IsReplaying(); }));
    }
    void Frames(int n, float ms = 33)
    {
        for (int i = 0; i < n; ++i) {
            game->Update(ms);
            game->Render(false);
        }
    }
    // Frames until the condition holds; false when it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000, float ms = 33)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1, ms);
        }
        return done();
    }
    // The queue in words: each command's kind and its key, name or length.
    std::string Queue() const
    {
        static const char* const kNames[] = {
            "Speak",       "Wait",        "WaitForPoliticsOrActions", "WaitForTrigger", "AddEmphasis",
            "RemoveEmphasis", "-",        "ClearEmphases",            "ShowHint",       "ShowCaption",
            "PauseGame",   "ResumeGame",  "SuppressTablePulsing",     "RestoreTablePulsing", "HighlightElement",
            "AddPulsing",  "ClearPulsing", "DragBetween",             "DragBy",         "PostTutorialCommand",
            "PostGameEvent", "DisableEventSaving", "EnableEventSaving", "PlayCardEffect", "EndTutorial"};
        std::string out;
        for (const Zov::TutorialCommandRef& c : tutorial->GetQueue()) {
            if (!out.empty()) out += " ";
            out += c->kind >= 0 && c->kind <= 24 ? kNames[c->kind] : "?";
            if (!c->key.IsEmpty()) out += std::string(":") + c->key.CStr();
            if (!c->name.IsEmpty()) out += std::string(":") + c->name.CStr();
            if (c->kind == Zov::TutorialCommand::Wait) out += ":" + std::to_string(int(c->duration));
            if (c->hasHint) out += std::string("[") + c->hintKey.CStr() + "]";
        }
        return out;
    }
    std::string First() const
    {
        const std::string q = Queue();
        return q.substr(0, q.find(' '));
    }
    Zov::Player& Local() const { return *session->GetLocalGamePlayer(); }
    const Zov::CardDefinition* Civil(const char* id) const
    {
        return session->GetContext().GetCardDatabase()->FindCivilCard(Vesk::String(id));
    }
    Zov::CardInstance* RowCard(int position) const { return session->GetTable()->GetCardRow().GetCardAt(position); }
    // Taps the speech and waits away until the first command is no tap-wait.
    void TapThrough()
    {
        for (int i = 0; i < 200 && tutorial->IsWaitingForTap(); ++i) {
            tutorial->OnTap();
            Frames(1);
        }
    }

    Vesk::RefPtr<Zov::GameSession> session;
    Zov::Tutorial* tutorial = nullptr;
    Zov::GameScene* scene = nullptr;
};

}  // namespace tutorialtest
