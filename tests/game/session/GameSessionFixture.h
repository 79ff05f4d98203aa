#pragma once
// A real game session over a small fixed table: seated players with their
// boards, a table model with a few cards per deck, the session's windows
// installed, a presenter that records what it was asked to show, and a host
// that records what an online session sends. Frames run the session's
// update and then deliver queued events, as the game loop does.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/session/EventManager.h"
#include "engine/session/EventRecord.h"
#include "framework/ui/scroll/LogArea.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/context/GameContext.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/events/GameEventFactory.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/BaseState.h"
#include "game/tablemodel/TableModel.h"
#include "tests/framework/session/FakeHostSupport.h"
#include "tests/framework/session/SessionFixture.h"
#include "tests/game/YamlCards.h"

namespace sessiontest {

using Zov::GameSession;
using Zov::Player;

// The game's host: its event factory; what an online session sends.
class GameHost : public civtest::FakeHostOf<Zov::EventFactory> {
public:
    bool SendGameEvent(Vesk::BaseEvent* event) override
    {
        sent.emplace_back(event);
        return true;
    }
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> sent;
};

// What the session showed, in order, as short texts.
class RecordingPresenter : public Zov::NullSessionPresenter {
public:
    void ShowHint(const Vesk::String& text) override { shown.push_back(std::string("hint ") + text.CStr()); }
    void ShowPhaseCaption(const char* key) override { shown.push_back(std::string("phase ") + key); }
    void PlayMusic(int track, bool force) override { shown.push_back("music " + std::to_string(track)); }
    void ShowInfoDialog(Zov::InfoDialog& dialog) override
    {
        shown.push_back("dialog " + std::to_string(dialog.GetKind()));
        dialogs.emplace_back(&dialog);
        if (closeDialogs) dialog.Close();
    }
    void HideInfoDialog(Zov::InfoDialog& dialog) override { shown.push_back("hide " + std::to_string(dialog.GetKind())); }
    void AddChatNotice(const Vesk::String& text) override { shown.push_back(std::string("chat ") + text.CStr()); }
    void ShowConsistencyReport(const Vesk::String& text) override { report = text.CStr(); }
    void ShowMilitaryHandOpen(Zov::Player* player, bool open) override
    {
        shown.push_back(std::string("military hand ") + (open ? "open " : "closed ") +
                        std::to_string(player ? player->GetSeatIndex() : -1));
    }
    int GetUserSetting(const char* key, int defaultValue) const override
    {
        for (const auto& s : settings)
            if (s.first == key) return s.second;
        return defaultValue;
    }
    // The game log's lines from the start on, collected as the table's log buffer collects them.
    void StartLogCollecting() override { collectFrom = log ? log->GetLineCount() : 0; }
    Vesk::String StopLogCollecting() override
    {
        if (!log) return Vesk::String();
        Vesk::RefPtr<Duv::LogBuffer> buffer(new Duv::LogBuffer);
        buffer->markup = true;
        buffer->StartCollecting();
        const auto& lines = log->GetLines();
        for (size_t i = size_t(collectFrom); i < lines.size(); ++i)
            buffer->AddLineAtLevel(lines[i].text.CStr(), lines[i].indent);
        return buffer->GetText();
    }
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& s : shown) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    bool closeDialogs = false;
    std::vector<std::string> shown;
    std::vector<Zov::InfoDialogRef> dialogs;
    std::vector<std::pair<std::string, int>> settings;
    std::string report;
    const Zov::GameLog* log = nullptr;
    int collectFrom = 0;
};

// A state that takes every event and records it: the submission tests see
// exactly what reached the current state.
class RecordingState : public GameSession::BaseState {
public:
    explicit RecordingState(GameSession* session) : BaseState(session) {}
    bool AcceptsEvents() override { return true; }
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override
    {
        auto* game = dynamic_cast<Zov::BaseGameEvent*>(event.Get());
        std::ostringstream s;
        s << event->typeId << "@" << (game ? game->player : -9);
        handled.push_back(s.str());
        if (onEvent) onEvent(event.Get());
    }
    std::vector<std::string> handled;
    std::function<void(Vesk::BaseEvent*)> onEvent;
};

// A tutorial that answers the session's round questions as the test sets them.
class RoundsTutorial : public Zov::NullSessionTutorial {
public:
    RoundsTutorial(bool above6, bool above7) : above6(above6), above7(above7) {}
    bool IsRoundAbove6() const override { return above6; }
    bool IsRoundAbove7() const override { return above7; }
    bool above6;
    bool above7;
};

// The type names the tests compare state kinds with.
std::string KindOf(Duv::State* state);

class SessionTest : public ::testing::Test {
protected:
    SessionTest();
    ~SessionTest() override;

    // Seats the players (0 is the local one), makes the table and installs
    // the session's windows.
    void SetUpGame(int players, int version = Zov::kNewestRulesVersion);
    // A fresh session of the same context in place of the current one (the
    // next case of a table of cases).
    void RenewSession();
    // The age A civil deck gets this many cards (the card row needs 13);
    // statIds 101, 102, ... from the bottom up.
    void FillCivilDeck(int age, int cards, int firstStatId);
    Player& P(int seat) { return *players[size_t(seat)]; }
    // One frame of the game loop.
    void Frame(float ms = 16.0f);
    // Frames until the predicate holds (false after too many).
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000);
    bool RunUntilKind(const char* typeName, int maxFrames = 2000);
    std::string CurrentKind() const { return KindOf(session->GetCurrentState()); }
    // Loads military cards ("- {id: ..., type: N, ...}" lines) into the database.
    void LoadMilitaryCards(const char* yaml);
    const Zov::MilitaryCardDefinition* Military(const char* id) const;
    // A card instance of a military definition.
    Zov::CardInstanceRef Instance(const char* id) const;
    // A civil card (YAML of one definition) in play on the seat's board with
    // that many workers or units and blue tokens: placed on the table, then
    // the seat's board model is read from it again.
    const Zov::CardDefinition* Place(int seat, const std::string& yaml, int yellow, int blue = 0);
    // The seat's board model read from the table and recalculated.
    void LoadBoard(int seat);
    // A military card of the database in the seat's hand, on the table and
    // in his board model.
    const Zov::MilitaryCardDefinition* GiveMilitary(int seat, const char* id);
    // Posts the event as the seat's and runs a frame. The seat is the one the
    // player had when the game was set up: after a resignation his sender id
    // is the number he has now.
    void Post(Zov::BaseGameEvent* event, int seat);
    // Serialised and read back with the game's factory: what the server returns.
    Vesk::RefPtr<Vesk::BaseEvent> Copy(Vesk::BaseEvent* event);

    GameHost host;
    civtest::FakeServices services;
    Zov::GameContext context{4242};
    Zov::CardDatabase database;
    Zov::SessionConfigRef config{new Zov::SessionConfig()};
    RecordingPresenter presenter;
    gametest::YamlCards cards;
    Vesk::RefPtr<GameSession> session;
    std::vector<Zov::PlayerRef> players;
};

}  // namespace sessiontest
