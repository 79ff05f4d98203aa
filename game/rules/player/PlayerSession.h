#pragma once
// What a player object needs of the running session beyond what its image
// asks (PlayerImageEnvironment: rules version, options, players by seat) and
// what the transactions ask (TransactionEnvironment: soft assertion, game
// log, tracked players): the replay flag, the local player, the round and
// age, the political-and-action step, the trace, achievements and sounds.
//
// The session implements this; tests fake it. One process-wide slot holds
// the running game's (main thread only). Without one a null session
// answers: nothing is replayed, tracked, traced, played or inspected.
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

class Player;
class TraceLine;
class UnresolvedAction;

// The computer controller of a seat. The artificial opponents derive their
// controller from it; the player only holds and releases it.
class PlayerController : public Vesk::RefCount {
public:
    explicit PlayerController(int level) : m_level(level) {}
    virtual ~PlayerController() = default;
    int GetLevel() const { return m_level; }

private:
    int m_level;
};

class PlayerSession {
public:
    virtual ~PlayerSession() = default;

    // Recorded events are being run again (loading, catching up online)
    virtual bool IsReplaying() const { return false; }
    // The "new_turn" sound may be played at the start of a turn; no session
    // switches it off, so the default is right for every one
    virtual bool IsTurnSoundOn() const { return true; }
    // The player of this machine, or none
    virtual Player* GetLocalPlayer() const { return nullptr; }
    virtual int GetCurrentAge() const { return 0; }
    virtual int GetRoundNumber() const { return 1; }
    // The question being answered now, or none
    virtual UnresolvedAction* GetCurrentQuestion() const { return nullptr; }
    // The table shows that player's board now
    virtual bool IsViewedPlayer(const Player* player) const { return false; }
    // The table's closer view of a board is open on that player's
    virtual bool IsInspectedPlayer(const Player* player) const = 0;
    virtual void PlaySound(const char* name) {}

    // The political-and-action state's sub-phase step
    virtual int GetPhaseStep() const { return 0; }
    virtual void SetPhaseStep(int step, bool header, bool reverting) {}

    // The session trace: a line appended when a record is performed, the
    // last one removed when it is taken back
    virtual void AppendTrace(TraceLine* line) {}
    virtual void RemoveLastTrace() {}

    // Achievements: a named counter raised (negative: lowered), a value
    // reported; only for the tracked live player
    virtual void ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount) {}
    virtual bool IsTrackedPlayerLive(const Player* player) const { return false; }
    virtual void ReportAchievement(const char* name, int value) {}

    // A controller for a computer-played seat (none when the game has no AI)
    virtual Vesk::RefPtr<PlayerController> CreateController(Player* player, int level)
    {
        return Vesk::RefPtr<PlayerController>(new PlayerController(level));
    }
};

// Without a session: no table, so nothing is looked at closer.
class NullPlayerSession final : public PlayerSession {
public:
    bool IsInspectedPlayer(const Player*) const override { return false; }
};

// The session of the running game; never null (a default one stands in).
PlayerSession& GetPlayerSession();
// Installs a session view (none restores the default); returns the previous one.
PlayerSession* SetPlayerSession(PlayerSession* session);

}  // namespace Zov
