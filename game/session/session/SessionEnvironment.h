#pragma once
// The running session seen through the narrow windows the rules model was
// built against: the player images' environment (with the table part), the
// transactions' environment, the pending questions' services, the turn
// rules, the player objects' session, the card database's session view and
// the table's rules host. One object answers them all from its session;
// GameSession::Activate installs it in every slot.
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/questions/PendingQuestions.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TurnRulesEnvironment.h"
#include "game/tablemodel/TableImageEnvironment.h"
#include "game/tablemodel/TableModel.h"
#include "game/tablemodel/TableRecorder.h"

namespace Zov {

class GameSession;

class SessionEnvironment : public TableImageEnvironment,
                           public TransactionEnvironment,
                           public QuestionServices,
                           public TurnRulesEnvironment,
                           public PlayerSession,
                           public CardSessionView,
                           public TableRulesHost {
public:
    explicit SessionEnvironment(GameSession& session);

    // --- shared by several windows ---------------------------------------------------
    int GetRulesVersion() const override;
    int GetRulesRevision() const override;
    bool HasOption(const char* name) const override;
    int GetOption(const char* name) const override;
    int GetRoundNumber() const override;
    bool IsTutorial() const override;
    bool IsTrackedPlayerLive(const Player* player) const override;

    // --- player images ----------------------------------------------------------------
    int GetPlayerCount() const override;
    Player* GetPlayerAt(int seat) const override;
    PlayerImage* GetImageOf(const Player* player) const override;
    Player* GetFirstPlayer() const override;
    bool HasStartSetting(const Player* player, const char* name) const override;
    int GetStartSettingValue(const Player* player, const char* name) const override;
    Vesk::String GetStartSetting(const Player* player, const char* name) const override;
    const CardDefinition* FindCivilCardByKind(int buildingKind, int age) const override;
    int GetSessionAge() const override;
    int GetScenarioCultureBonus(const Player* player) const override;
    int GetScenarioScienceBonus(const Player* player) const override;
    int GetScenarioStrengthBonus(const Player* player) const override;
    int GetDictatorStrength(const Player* player) const override;
    Vesk::String GetText(const char* key) const override;
    Vesk::String FormatText(const char* key, int value) const override;

    // --- transactions -------------------------------------------------------------------
    void SoftAssert(bool condition, const Vesk::String& text) override;
    bool IsTrackedPlayer(const Player* player, bool forced) const override;
    int GetSeatOf(const Player* player) const override;
    Vesk::TextPlayer GetTextPlayer(const Player* player) const override;
    bool HasEventsRule() const override;
    const CardDefinition* GetCardRowCard(int position) const override;
    Vesk::RefPtr<TraceLine> MakeTraceLine(const char* key, const std::vector<int>& values,
                                          const Player* actor) const override;
    Vesk::StringManager* GetGameStrings() const override;
    GameLogSink* GetGameLog() const override;

    // --- pending questions ------------------------------------------------------------------
    bool IsDigitalRules() const override;
    int GetGameKind() const override;
    bool IsDiscardPhase(bool firstEventStep) const override;
    std::vector<const MilitaryCardDefinition*> GetMilitaryDeckTop(int age, int n) const override;
    // The session's impact evaluation, not applied (the answer's record gives the culture).
    std::vector<std::pair<Player*, int>> ResolveImpactEvent(const MilitaryCardDefinition* card) const override;
    Vesk::String GetCommonText(const char* key) const override;
    int GetDravokCounter() const override;

    // --- turn rules --------------------------------------------------------------------------
    bool IsPassAndPlay() const override;
    int GetLastAge() const override;
    int GetMilitaryCardsLeft() const override;
    bool IsRemovedFromGame(const Player* player) const override;

    // --- player objects -------------------------------------------------------------------------
    bool IsReplaying() const override;
    Player* GetLocalPlayer() const override;
    int GetCurrentAge() const override;
    UnresolvedAction* GetCurrentQuestion() const override;
    bool IsViewedPlayer(const Player* player) const override;
    bool IsInspectedPlayer(const Player* player) const override;
    void PlaySound(const char* name) override;
    int GetPhaseStep() const override;
    void SetPhaseStep(int step, bool header, bool reverting) override;
    void AppendTrace(TraceLine* line) override;
    void RemoveLastTrace() override;
    Vesk::RefPtr<PlayerController> CreateController(Player* player, int level) override;
    void ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount) override;
    void ReportAchievement(const char* name, int value) override;
    using QuestionServices::ReportAchievement;

    // --- the card database's view of the session ------------------------------------------------
    bool AnyPlayerHasStartSetting(const char* key, const Vesk::String& value) const override;
    const std::vector<CardDefinitionPtr>& GetGameCivilCards() const override;
    void AddGameCivilCard(CardDefinition* card) override;
    void AddGameMilitaryCard(MilitaryCardDefinition* card) override;
    float NextRandomFloat() override;

    // --- the table's rules host ----------------------------------------------------------------------
    bool HasStartSetting(int seat, const char* key) const override;
    bool IsFastReplay() const override;
    bool IsOnline() const override;
    bool IsCurrentPlayerStartPlayer() const override;
    bool HasPersonalLog(int seat) const override;
    int GetStoredTokenCount(int seat) const override;
    void SpendStoredYellowToken(int seat) override;
    void EndOldPact(int seat, int age) override;
    void LeaderLeaves(int seat, CardInstance* leader) override;
    void OnWonderDiscarded(int seat, CardInstance* wonder) override;
    int GetStrengthBonus(int seat) const override;
    void SetStrengthBonus(int seat, int value) override;
    void OnYellowTokenLost(int seat) override;
    void OnWonderInProgressDiscarded(int seat, CardInstance* wonder, int blueTokens) override;
    void ClearMarksAndRecalculate(int seat) override;
    void OnMilitaryCardDrawn(int seat, CardInstance* card) override;
    void OnMilitaryCardDiscarded(int seat, int index, CardInstance* card, bool faceUp) override;
    void OnCivilCardDiscarded(int seat, int index, CardInstance* card) override;
    void OnMilitaryDeckRefilled(int age, const DeckModel& deck) override;

private:
    Player* AtSeat(int seat) const;

    GameSession& m_session;
};

// Where the table's rules write: the game log (formatted from the session's
// text table), the players' private logs, the chat and the trace.
class SessionTableRecorder : public TableRecorder {
public:
    explicit SessionTableRecorder(GameSession& session) : m_session(session) {}

    void AddLogLine(const TableText& text, const Vesk::String& color) override;
    void IncreaseIndent() override;
    void DecreaseIndent() override;
    void AddPersonalLogLine(int seat, const TableText& text, const Vesk::String& color, int indent) override;
    void AddChatSystemLine(const TableText& text) override;
    void AddTraceLine(const TableTraceLine& line) override;
    // The table's log collects the same lines as mark-up, with their indents.
    void StartCollecting() override;
    std::vector<TableLogLine> StopCollecting() override;
    // What the table's log collected at the last stop.
    const Vesk::String& GetCollectedText() const { return m_collectedText; }

    // The text of a table text from the session's "gameStrings".
    Vesk::String Format(const TableText& text) const;

private:
    GameSession& m_session;
    Vesk::String m_collectedText;
};

}  // namespace Zov
