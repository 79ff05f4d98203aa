#pragma once
// A session over a small fixed table for the interactions of several players
// (the colonisation auction and sacrifice, pacts, wars, aggressions): military
// cards, units on the boards, the game log and trace read back as plain
// lines, and a presenter and a player-session view that record what the
// states showed, played and counted.
#include <sstream>
#include <string>
#include <vector>

#include "game/rules/player/PlayerSession.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {

const char kInteractionCards[] =
    "- {id: NEW_LANDS, age: 1, type: N, statId: 301, count: 1, effect: {F: 1}}\n"
    "- {id: RICH_LAND, age: 2, type: N, statId: 304, count: 1, effect: {R: 1}}\n"
    "- {id: PEACE_PACT, age: 1, type: P, statId: 302, count: 1, effect: {generic_effects: [1]}}\n"
    "- {id: TRADE_DEAL, age: 1, type: P, statId: 305, count: 1, effect: {generic_effects: [0]}}\n"
    "- {id: NAVAL_TRADE_AGREEMENT, age: 2, type: P, statId: 1132, count: 1, effect: {generic_effects: [0]}}\n"
    "- {id: OPEN_BORDERS_AGREEMENT, age: 1, type: P, statId: 1126, count: 1, effect: {generic_effects: [1]}}\n"
    "- {id: GOOD_HARVEST, age: 1, type: E, statId: 303, count: 1}\n"
    "- {id: HERO_BONUS, age: 1, type: B, statId: 311, count: 1}\n"
    "- {id: GREAT_BONUS, age: 2, type: B, statId: 312, count: 1}\n"
    "- {id: SOME_TACTIC, age: 1, type: T, statId: 313, count: 1}\n"
    "- {id: ANOTHER_TACTIC, age: 2, type: T, statId: 314, count: 1}\n"
    "- {id: WAR_OVER_TERRITORY, age: 2, type: W, statId: 321, count: 1}\n"
    "- {id: WAR_OVER_TECHNOLOGY, age: 2, type: W, statId: 322, count: 1}\n"
    "- {id: WAR_OVER_CULTURE, age: 3, type: W, statId: 323, count: 1}\n"
    "- {id: WAR_HYBRID, age: 3, type: W, statId: 324, count: 1}\n"
    "- {id: WAR_OF_WORDS, age: 3, type: W, statId: 325, count: 1}\n"
    "- {id: RAID_1, age: 1, type: A, statId: 331, count: 1}\n"
    "- {id: KIDNAPPING, age: 1, type: A, statId: 332, count: 1}\n"
    "- {id: PLUNDER_1, age: 1, type: A, statId: 333, count: 1}\n"
    "- {id: ANNEX, age: 2, type: A, statId: 334, count: 1}\n"
    "- {id: INFILTRATE, age: 2, type: A, statId: 335, count: 1}\n"
    "- {id: SPY, age: 1, type: A, statId: 336, count: 1}\n"
    "- {id: RAID_2, age: 2, type: A, statId: 337, count: 1}\n"
    "- {id: RAID_3, age: 3, type: A, statId: 338, count: 1}\n"
    "- {id: PLUNDER_2, age: 2, type: A, statId: 339, count: 1}\n"
    "- {id: PLUNDER_3, age: 3, type: A, statId: 340, count: 1}\n"
    "- {id: ENSLAVE_1, age: 1, type: A, statId: 341, count: 1}\n"
    "- {id: ARMED_INTERVENTION, age: 2, type: A, statId: 342, count: 1}\n"
    "- {id: EXPLOITING, age: 3, type: A, statId: 343, count: 1}\n";

// What the states showed, played and stored, as short texts.
class InteractionPresenter : public RecordingPresenter {
public:
    void ShowStateDialog(Zov::InfoDialog& dialog) override
    {
        shown.push_back("state-dialog " + std::to_string(dialog.GetKind()));
        stateDialogs.emplace_back(&dialog);
    }
    void HideStateDialog(Zov::InfoDialog& dialog) override
    {
        shown.push_back("hide-state-dialog " + std::to_string(dialog.GetKind()));
    }
    void PlaySound(const char* name) override { shown.push_back(std::string("sound ") + name); }
    void SetUserSetting(const char* key, int value) override
    {
        shown.push_back(std::string("setting ") + key + "=" + std::to_string(value));
    }
    void SetControlAreaLayer(int layer) override { shown.push_back("control-layer " + std::to_string(layer)); }
    void HandOverTo(Zov::Player* player) override { shown.push_back("hand-over " + std::to_string(player->GetId())); }
    void RelayoutHand(Zov::Player* player, bool military, float seconds) override
    {
        shown.push_back("relayout " + std::to_string(player->GetId()));
    }
    std::vector<Zov::InfoDialogRef> stateDialogs;
};

// The session's view for the players, with the achievements it was told of.
class AchievementRecorder : public Zov::PlayerSession {
public:
    AchievementRecorder() : m_inner(Zov::SetPlayerSession(this)) {}
    ~AchievementRecorder() override { Zov::SetPlayerSession(m_inner); }
    AchievementRecorder(const AchievementRecorder&) = delete;
    AchievementRecorder& operator=(const AchievementRecorder&) = delete;

    bool IsReplaying() const override { return Inner().IsReplaying(); }
    bool IsTurnSoundOn() const override { return Inner().IsTurnSoundOn(); }
    Zov::Player* GetLocalPlayer() const override { return Inner().GetLocalPlayer(); }
    int GetCurrentAge() const override { return Inner().GetCurrentAge(); }
    int GetRoundNumber() const override { return Inner().GetRoundNumber(); }
    Zov::UnresolvedAction* GetCurrentQuestion() const override { return Inner().GetCurrentQuestion(); }
    bool IsViewedPlayer(const Zov::Player* player) const override { return Inner().IsViewedPlayer(player); }
    bool IsInspectedPlayer(const Zov::Player* player) const override { return Inner().IsInspectedPlayer(player); }
    void PlaySound(const char* name) override { Inner().PlaySound(name); }
    int GetPhaseStep() const override { return Inner().GetPhaseStep(); }
    void SetPhaseStep(int step, bool header, bool reverting) override { Inner().SetPhaseStep(step, header, reverting); }
    void AppendTrace(Zov::TraceLine* line) override { Inner().AppendTrace(line); }
    void RemoveLastTrace() override { Inner().RemoveLastTrace(); }
    bool IsTrackedPlayerLive(const Zov::Player* player) const override { return Inner().IsTrackedPlayerLive(player); }
    Vesk::RefPtr<Zov::PlayerController> CreateController(Zov::Player* player, int level) override
    {
        return Inner().CreateController(player, level);
    }
    void ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount) override
    {
        told.push_back(std::string(name.CStr()) + "(" + parameter.CStr() + ")+" + std::to_string(amount));
    }
    void ReportAchievement(const char* name, int value) override
    {
        told.push_back(std::string(name) + "=" + std::to_string(value));
    }

    std::vector<std::string> told;

private:
    Zov::PlayerSession& Inner() const { return m_inner ? *m_inner : m_default; }
    Zov::PlayerSession* m_inner;
    mutable Zov::NullPlayerSession m_default;
};

class InteractionTest : public SessionTest {
protected:
    // Seats the players with the military cards loaded; seat 0 is the local
    // player and the turn player, in his politics.
    void SetUpPlayers(int count, int version = Zov::kNewestRulesVersion)
    {
        if (!m_cardsLoaded) LoadMilitaryCards(kInteractionCards);
        m_cardsLoaded = true;
        SetUpGame(count, version);
        shows.closeDialogs = true;
        session->SetPresenter(&shows);
        session->SetTurnPlayer(&P(0));
        Zov::Flow::BeginPlayerTurn(*session);
    }
    // That many units of strength 1 on the seat's board (his colonisation
    // force is as large, without a tactic or bonus cards).
    void Units(int seat, int units)
    {
        Place(seat, "{id: WARRIORS, age: 0, type: inf, statId: 401, effect: {x: 1}}", units);
    }
    // Every log line as "key|arguments" (no text tables are loaded).
    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        for (const auto& line : session->GetGameLog().GetLines()) lines.emplace_back(line.text.CStr());
        return lines;
    }
    // The log lines from the index on that start with the prefix.
    std::vector<std::string> LogOf(const std::string& prefix, size_t from = 0) const
    {
        std::vector<std::string> found;
        const std::vector<std::string> lines = Log();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) found.push_back(lines[i]);
        return found;
    }
    // The trace lines with the key, without their age, round and turn
    // player: "actor KEY values".
    std::vector<std::string> TraceOf(const std::string& key) const
    {
        std::vector<std::string> found;
        const Zov::GameTrace& trace = session->GetTrace();
        for (int i = 0; i < trace.GetLineCount(); ++i) {
            std::istringstream fields(trace.GetLine(i).CStr());
            std::string age, round, turn, actor, lineKey, rest;
            fields >> age >> round >> turn >> actor >> lineKey;
            if (lineKey != key) continue;
            std::getline(fields, rest);
            found.push_back(actor + " " + lineKey + rest);
        }
        return found;
    }
    // A new session for the next case of a table; the set-up record stays.
    virtual void TearDownSession()
    {
        if (players.empty()) return;
        session->Deactivate();
        services.session = nullptr;
        session.Reset();
        players.clear();
        shows.shown.clear();
        shows.stateDialogs.clear();
        session = new Zov::GameSession(&context);
        services.session = session.Get();
    }
    int Inconsistencies() const { return session->GetInconsistency().GetCount(); }

    InteractionPresenter shows;

private:
    bool m_cardsLoaded = false;
};

}  // namespace sessiontest
