#pragma once
// The card faces' environment over a running game session: players, rules,
// the viewer, the raid loot choice, the dictator's strength, the age and
// replays. The table scene installs one (and tells it the player the table
// shows and its screen facts); without a session it answers the defaults.
#include "engine/core/RefCount.h"
#include "game/table/views/faces/FaceEnvironment.h"

namespace Zov {

class GameSession;

class SessionFaceEnvironment : public FaceEnvironment {
public:
    explicit SessionFaceEnvironment(GameSession* session) : m_session(session) {}

    void SetSession(GameSession* session) { m_session = session; }
    // The player whose board the table shows; the session's local player when null.
    void SetViewer(Player* viewer) { m_viewer = viewer; }

    int GetPlayerCount() const override;
    bool UsesDigitalRules() const override;
    Player* GetViewer() const override;
    Player* GetCurrentPlayer() const override;
    bool IsRaidLootChoiceOf(const Player* viewer) const override;
    int GetDictatorStrength() const override;
    bool IsReplaying() const override;
    int GetTableAge() const override;

private:
    GameSession* m_session;
    Player* m_viewer = nullptr;
};

}  // namespace Zov
