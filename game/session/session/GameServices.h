#pragma once
// What a finished game needs of the game object beyond the view: the
// achievements service, the statistics store, the analytics reporter and the
// current profile, the challenges store, the lobby's record of a finished
// online session, the network client's result message and rank reply, and leaving
// the game for a menu. The game object installs one; without it the null
// services answer as a game without those services would.
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

class GameSession;
class Player;
class ZovFinalizeGameSessionMessage;

// A receiver of one kind of net message (by its registered type name).
class NetMessageListener {
public:
    virtual ~NetMessageListener();
    // True when the message was taken.
    virtual bool OnNetMessage(const char* typeName, const Vesk::Config* data) = 0;
};

// Where a finished game goes when its screen is left.
enum class LeaveTarget : int {
    MainMenu = 0,
    OnlineLobby = 1,
    ChallengeResult = 2,
    Challenges = 3,
    ChallengesExpansion = 4,
    ChallengesMix = 5,
};

class GameServices {
public:
    virtual ~GameServices();

    // --- achievements (only the tracked player's progress is reported here) --
    virtual void IncrementAchievement(const char* name) = 0;
    // Counts one step unless this parameter was already recorded.
    virtual void AdvanceAchievementOnce(const char* name, const Vesk::String& parameter) = 0;
    // Threshold achievements: only a better value counts.
    virtual void ReportAchievementValue(const char* name, int value) = 0;
    // A named counter raised by amount (negative: lowered).
    virtual void ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount) = 0;
    // The progress collected during a turn is kept, or dropped (a replayed turn).
    virtual void CommitAchievementProgress(bool discard) = 0;

    // --- records of a finished game --------------------------------------------
    virtual bool HasStatisticsStore() const = 0;
    virtual void RecordFinishedGame(GameSession& session, const std::vector<Player*>& finalOrder,
                                    const Vesk::String& traceText) = 0;
    virtual void ReportGameEnd(GameSession& session, const std::vector<Player*>& finalOrder, int challengeMargin) = 0;
    virtual void RecordGameResult(bool won) = 0;
    // Updates the profile's own bookkeeping when it answers true.
    virtual bool ShouldAskForRating() = 0;
    // The best margin stored for the scenario under the card set, -1 when none.
    virtual int GetChallengeMargin(int cardSet, const Vesk::String& scenario) const = 0;
    virtual void StoreChallengeMargin(int cardSet, const Vesk::String& scenario, int margin) = 0;
    // The scenario became the last improved challenge; the challenge
    // achievements are evaluated.
    virtual void OnChallengeImproved(int cardSet, const Vesk::String& scenario) = 0;
    // The challenge a game finished for the first time, given once (the
    // challenges screen reveals it); "" when none.
    virtual Vesk::String TakeJustWonChallenge() = 0;
    virtual Vesk::String GetJustWonChallenge() const = 0;

    // --- the lobby and the network client ---------------------------------------
    // Whether the lobby has a record of the session, and whether that record
    // is among its finished sessions.
    virtual bool FindLobbySession(int sessionId, bool* finished) const = 0;
    // False when the message did not go out (no connection).
    virtual bool SendNetMessage(ZovFinalizeGameSessionMessage& message) = 0;
    virtual void RegisterNetListener(const char* typeName, NetMessageListener* listener, int priority) = 0;
    virtual void UnregisterNetListener(NetMessageListener* listener) = 0;
    // Connected to the game server now.
    virtual bool IsConnected() const = 0;

    // --- leaving the game --------------------------------------------------------
    // The session's saved game is finished (it is not offered for loading again).
    virtual void MarkSavedGameFinished(GameSession& session) = 0;
    // The pass-and-play reload state of the save folder is deleted.
    virtual void DeletePassAndPlayReload() = 0;
    // Loads a saved game of that name in place of the running one (the
    // hand-over of a hot-seat game that reloads at every turn).
    virtual void LoadSavedGame(const Vesk::String& name) = 0;
    // Ends the session and goes to the target.
    virtual void LeaveGame(LeaveTarget target) = 0;
    // The loading picture stays over the table while a game joined online
    // replays (keep), and may leave again once the table is rebuilt.
    virtual void KeepLoadingScene(bool keep) = 0;
    // The game's own loading picture is again the one shown while loading.
    virtual void RestoreLoadingScene() = 0;
};

// A game without the game object's services (tests, tools, self-play):
// nothing is stored or sent, there is no profile and no lobby.
class NullGameServices : public GameServices {
public:
    void IncrementAchievement(const char* name) override {}
    void AdvanceAchievementOnce(const char* name, const Vesk::String& parameter) override {}
    void ReportAchievementValue(const char* name, int value) override {}
    void ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount) override {}
    void CommitAchievementProgress(bool discard) override {}
    bool HasStatisticsStore() const override { return false; }
    void RecordFinishedGame(GameSession& session, const std::vector<Player*>& finalOrder,
                            const Vesk::String& traceText) override
    {
    }
    void ReportGameEnd(GameSession& session, const std::vector<Player*>& finalOrder, int challengeMargin) override {}
    void RecordGameResult(bool won) override {}
    bool ShouldAskForRating() override { return false; }
    int GetChallengeMargin(int cardSet, const Vesk::String& scenario) const override { return -1; }
    void StoreChallengeMargin(int cardSet, const Vesk::String& scenario, int margin) override {}
    void OnChallengeImproved(int cardSet, const Vesk::String& scenario) override {}
    Vesk::String TakeJustWonChallenge() override { return Vesk::String(); }
    Vesk::String GetJustWonChallenge() const override { return Vesk::String(); }
    bool FindLobbySession(int sessionId, bool* finished) const override { return false; }
    bool SendNetMessage(ZovFinalizeGameSessionMessage& message) override { return false; }
    void RegisterNetListener(const char* typeName, NetMessageListener* listener, int priority) override {}
    void UnregisterNetListener(NetMessageListener* listener) override {}
    bool IsConnected() const override { return false; }
    void MarkSavedGameFinished(GameSession& session) override {}
    void DeletePassAndPlayReload() override {}
    void LoadSavedGame(const Vesk::String& name) override {}
    void LeaveGame(LeaveTarget target) override {}
    void KeepLoadingScene(bool keep) override {}
    void RestoreLoadingScene() override {}
};

// The game object's services; never null (the null ones stand in).
GameServices& GetGameServices();
// Installs services (none restores the default); returns the previous ones.
GameServices* SetGameServices(GameServices* services);

}  // namespace Zov
