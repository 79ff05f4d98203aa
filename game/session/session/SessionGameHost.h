#pragma once
// The session layer's side of the engine's game host: the game's event
// factory, the two seeded generators of the game context (the first for the
// rules, the second for the opponents), the saved games' format version and
// folder, and the sending of an online game's events. The game object owns
// one and installs it with Vesk::SetGameHost; headless games and tests do
// the same.
#include <functional>

#include "engine/core/String.h"
#include "engine/session/GameHost.h"
#include "game/session/events/GameEventFactory.h"

namespace Zov {

class GameContext;

class SessionGameHost : public Vesk::GameHost {
public:
    using Sender = std::function<bool(Vesk::BaseEvent* event)>;

    explicit SessionGameHost(GameContext& context);

    Vesk::BaseEventFactory* GetEventFactory() override { return &m_factory; }
    int32_t GetEventFormatVersion() override { return m_formatVersion; }
    Vesk::String GetSavePathSetting() override { return m_savePath; }
    Vesk::Random& GetRandom(int which) override;
    // False without a sender (no network).
    bool SendGameEvent(Vesk::BaseEvent* event) override;

    void SetFormatVersion(int32_t version) { m_formatVersion = version; }
    void SetSavePath(const Vesk::String& path) { m_savePath = path; }
    void SetSender(Sender sender) { m_sender = std::move(sender); }

private:
    GameContext& m_context;
    EventFactory m_factory;
    int32_t m_formatVersion = 0;
    Vesk::String m_savePath;
    Sender m_sender;
};

}  // namespace Zov
