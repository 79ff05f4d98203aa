#pragma once
// What the session layer needs of the global game object, and no more. The
// game object implements this and installs itself with SetGameHost; tests
// install fakes.
#include <cstdint>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class BaseEvent;
class BaseEventFactory;
class Random;
struct SerializationContext;

class GameHost {
public:
    virtual ~GameHost();

    // The factory that turns type ids of this game into empty events.
    virtual BaseEventFactory* GetEventFactory() = 0;
    // Reads one framed event record with the game's factory; null when the
    // record cannot be read.
    virtual RefPtr<BaseEvent> ReadEvent(SerializationContext& context);
    // "version" of the game's main configuration (0 when absent): the format
    // version of every ".events" file started.
    virtual int32_t GetEventFormatVersion() = 0;
    // "savePath" of the game's main configuration (empty when absent).
    virtual String GetSavePathSetting() = 0;
    // 0: the generator that holds the game's seed; 1: the opponents' one.
    virtual Random& GetRandom(int which) = 0;
    // Sends an event of the current online session to the game server;
    // false when nothing could be sent.
    virtual bool SendGameEvent(BaseEvent* event) { return false; }
    // A host that is shutting down is treated as no host at all.
    virtual bool IsShuttingDown() { return false; }
};

// The installed host, or null (none, or shutting down).
GameHost* GetGameHost();
void SetGameHost(GameHost* host);

}  // namespace Vesk
