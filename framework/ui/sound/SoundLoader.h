#pragma once
// Sound effects by name. The table file maps an effect name to a sound file
// under "sounds/" (volume 1.0), to [file, volume], or to a list of such
// pairs of which one is drawn at random from the game's second generator
// (never the session's, so replays are not disturbed). A name the table
// lacks plays "sounds/" + the name itself.
#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Duv {

struct ResolvedSound {
    Vesk::String path;
    float volume = 1.0f;
};

class SoundLoader {
public:
    SoundLoader();
    virtual ~SoundLoader();
    SoundLoader(const SoundLoader&) = delete;
    SoundLoader& operator=(const SoundLoader&) = delete;

    // The table file (the derived class's).
    virtual Vesk::String GetConfigPath() const = 0;

    // Loads the table once.
    void LoadTable();
    ResolvedSound ResolveSound(const char* name);
    // Nothing while a saved game is replayed or while the sound option is 0.
    void PlaySound(const char* name, float volumeFactor);
    // The same after delayMs milliseconds (0 plays at once).
    void PlaySoundDelayed(const char* name, float delayMs, float volumeFactor);
    Vesk::Config* GetTable() const { return m_table; }

protected:
    // Hands the sound to the engine's sound manager.
    virtual void PlayResolved(const ResolvedSound& sound, float delayMs);

private:
    void Play(const char* name, float delayMs, float volumeFactor);

    Vesk::RefPtr<Vesk::Config> m_table;
};

}  // namespace Duv
