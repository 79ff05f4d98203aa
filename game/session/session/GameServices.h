#pragma once
// What a finished game needs of the game object beyond the view: the
// achievements service, the statistics store, the analytics reporter and the
// current profile, the challenges store, the lobby's record of a finished
// online session, the network client's result message and rank reply, and leaving
// the game for a menu. The game object installs one; without it every
// operation answers as a game without those services would (nothing stored,
// nothing sent, no profile, no lobby), which is what tests and tools need.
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
    virtual void IncrementAchievement(const char* name) {}
    // Counts one step unless this parameter was already recorded.
    virtual void AdvanceAchievementOnce(const char* name, const Vesk::String& parameter) {}
    // Threshold achievements: only a better value counts.
    virtual void ReportAchievementValue(const char* name, int value) {}
    // A named counter raised by amount (negative: lowered).
    virtual void ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount) {}
    // The progress collected during a turn is kept, or dropped (a replayed turn).
    virtual void CommitAchievementProgress(bool discard) {}

    // --- records of a finished game --------------------------------------------
    virtual bool HasStatisticsStore() const { return false; }
    virtual void RecordFinishedGame(GameSession& session, const std::vector<Player*>& finalOrder,
                                    const Vesk::String& traceText)
    {
    }
    virtual void ReportGameEnd(GameSession& session, const std::vector<Player*>& finalOrder, int challengeMargin) {}
    virtual bool HasProfile() const { return false; }
    virtual void RecordGameResult(bool won) {}
    // Updates the profile's own bookkeeping when it answers true.
    virtual bool ShouldAskForRating() { return false; }
    // The best margin stored for the scenario under the card set, -1 when none.
    virtual int GetChallengeMargin(int cardSet, const Vesk::String& scenario) const { return -1; }
    virtual void StoreChallengeMargin(int cardSet, const Vesk::String& scenario, int margin) {}
    // The scenario became the last improved challenge; the challenge
    // achievements are evaluated.
    virtual void OnChallengeImproved(int cardSet, const Vesk::String& scenario) {}
    // The challenge a game finished for the first time, given once (the
    // challenges screen reveals it); "" when none.
    virtual Vesk::String TakeJustWonChallenge() { return Vesk::String(); }
    virtual Vesk::String GetJustWonChallenge() const { return Vesk::String(); }

    // --- the lobby and the network client ---------------------------------------
    // Whether the lobby has a record of the session, and whether that record
    // is among its finished sessions.
    virtual bool FindLobbySession(int sessionId, bool* finished) const { return false; }
    // False when the message did not go out (no connection).
    virtual bool SendNetMessage(ZovFinalizeGameSessionMessage& message) { return false; }
    virtual void RegisterNetListener(const char* typeName, NetMessageListener* listener, int priority) {}
    virtual void UnregisterNetListener(NetMessageListener* listener) {}
    // Connected to the game server now.
    virtual bool IsConnected() const { return false; }

    // --- leaving the game --------------------------------------------------------
    // The session's saved game is finished (it is not offered for loading again).
    virtual void MarkSavedGameFinished(GameSession& session) {}
    // The pass-and-play reload state of the save folder is deleted.
    virtual void DeletePassAndPlayReload() {}
    // Loads a saved game of that name in place of the running one (the
    // hand-over of a hot-seat game that reloads at every turn).
    virtual void LoadSavedGame(const Vesk::String& name) {}
    // Ends the session and goes to the target.
    virtual void LeaveGame(LeaveTarget target) {}
    // The loading picture stays over the table while a game joined online
    // replays (keep), and may leave again once the table is rebuilt.
    virtual void KeepLoadingScene(bool keep) {}
    // The game's own loading picture is again the one shown while loading.
    virtual void RestoreLoadingScene() {}
};

// The game object's services; never null (a default one stands in).
GameServices& GetGameServices();
// Installs services (none restores the default); returns the previous ones.
GameServices* SetGameServices(GameServices* services);

}  // namespace Zov
