#pragma once
// The engine's session base: the seats of a game, the local player, the
// server's session id, and the hooks through which events reach a session.
#include <cstdint>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/session/Player.h"

namespace Vesk {

class BaseEvent;
class GameHost;

extern const char kGameSessionTypeName[];

class GameSession : public RefCount, public RemoveSoftLinks {
public:
    GameSession();
    virtual ~GameSession();
    virtual bool IsKindOf(const char* typeName) const { return typeName == kGameSessionTypeName; }
    virtual const char* GetTypeName() const { return kGameSessionTypeName; }
    virtual bool Update(float dt) { return true; }
    virtual void ApplyEvent(RefPtr<BaseEvent> event) {}
    virtual void Prepare() {}
    // The default is right for every session class: nothing to do.
    virtual void ReservedHook() {}
    // False for null or an id already seated; otherwise appends it.
    virtual bool AddPlayer(RefPtr<Player> player);
    virtual void RemovePlayerById(int32_t playerId);
    virtual void RemovePlayer(RefPtr<Player> player);
    virtual void ClearPlayers();
    virtual RefPtr<Player> FindPlayer(int32_t playerId) const;
    virtual int GetPlayerCount() const { return static_cast<int>(m_players.size()); }
    virtual RefPtr<Player> GetPlayer(int index) const;
    virtual void OnPlayerReplacedByAI(RefPtr<BaseEvent> event) {}
    virtual void OnPlayerLeftSession(RefPtr<BaseEvent> event) {}
    virtual void OnPlayerReplaced(RefPtr<BaseEvent> event) {}
    virtual void OnChatMessage(RefPtr<BaseEvent> event) {}
    // The default is right for every session class: the derived ones only read it.
    virtual void SetLocalPlayer(RefPtr<Player> player) { m_localPlayer = player; }
    virtual RefPtr<Player> GetLocalPlayer() const { return m_localPlayer; }
    virtual bool IsReplaying() const { return false; }

    int32_t GetSessionId() const { return m_sessionId; }
    void SetSessionId(int32_t id) { m_sessionId = id; }
    GameHost* GetGame() const { return m_game; }

protected:
    std::vector<RefPtr<Player>> m_players;
    RefPtr<Player> m_localPlayer;
    GameHost* m_game;
    int32_t m_sessionId = 0;
};

}  // namespace Vesk
