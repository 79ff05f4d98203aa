#pragma once
// The game object base: the application's frame loop initialises it, updates
// and renders it once per frame, and shuts it down when the loop ends.
#include "engine/core/RefCount.h"

namespace Vesk {

class BaseGame : public RefCount {
public:
    BaseGame();
    virtual ~BaseGame();
    BaseGame(const BaseGame&) = delete;
    BaseGame& operator=(const BaseGame&) = delete;

    // Before the first frame; false ends the run at once.
    virtual bool Init() { return true; }
    // Once per frame with the elapsed time in ms; false ends the loop.
    virtual bool Update(float frameMs) { return true; }
    virtual void Render() {}
    // After the last frame.
    virtual void Shutdown() {}

    // True between Shutdown and destruction; callers treat such a game as gone.
    bool IsShuttingDown() const { return m_shuttingDown; }
    void SetShuttingDown() { m_shuttingDown = true; }

private:
    bool m_shuttingDown = false;
};

// The one global game object, or null.
BaseGame* GetGame();

}  // namespace Vesk
