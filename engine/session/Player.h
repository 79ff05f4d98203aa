#pragma once
// One seat of a session. The session holds its players; a player reaches its
// session only through a weak link, so it may outlive it.
#include <cstdint>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class GameSession;
struct SerializationContext;

class Player : public RefCount, public RemoveSoftLinks {
public:
    explicit Player(GameSession* session);
    virtual ~Player();
    virtual void Update(float dt) {}
    virtual void SetActive(uint8_t active) { m_active = active; }
    virtual String GetName() const { return m_name; }
    // Player id (int32), local-control flag (bool), name (string).
    virtual int Serialize(SerializationContext& context);
    // True while the session lives and this player is its local player.
    virtual bool IsLocal() const;
    virtual bool HasAI() const { return false; }
    virtual void RemoveAI() { m_aiRemoved = 1; }
    virtual void MarkRemoved() { m_removed = 1; }

    void SetName(const String& name) { m_name = name; }
    void SetId(int32_t id)
    {
        m_playerId = id;
        m_self = this;
    }
    int32_t GetId() const { return m_playerId; }
    void SetGender(int32_t gender) { m_gender = gender; }
    int32_t GetGender() const { return m_gender; }
    GameSession* GetSession() const { return m_session.Get(); }

    int32_t m_userId = 0;
    uint8_t m_localControl = 1;
    uint8_t m_active = 0;
    uint8_t m_aiRemoved = 0;
    uint8_t m_markedForAIReplacement = 0;
    int32_t m_replacementAILevel = 0;
    uint8_t m_inactive = 0;
    int32_t m_replacedUserId = 0;
    uint8_t m_leftSession = 0;
    uint8_t m_puppetMaster = 0;
    uint8_t m_removed = 0;

protected:
    String m_name;
    int32_t m_gender = 0;
    int32_t m_playerId = -1;
    Player* m_self = nullptr;
    SoftRef<GameSession> m_session;
};

}  // namespace Vesk
