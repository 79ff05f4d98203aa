#pragma once
// A sound resource: its buffer is made by the sound manager on first use
// (from the file's bytes, or from the file itself when fromFile is set).
#include <memory>

#include "engine/app/resources/Resource.h"
#include "engine/core/String.h"

namespace Vesk {

class SoundBuffer;
class SoundManager;

class ResSound : public Resource {
public:
    // Takes the process-wide sound manager; loads nothing yet.
    ResSound(const char* name, bool fromFile);
    ~ResSound() override;

    const char* GetName() const override { return m_name.CStr(); }
    void AcquireDependencies() override {}
    void ReleaseDependencies() override {}

    // The buffer, made on the first call; null while it cannot be made
    // (tried again at the next call).
    SoundBuffer* GetSound();

private:
    SoundManager* m_manager;
    String m_name;
    bool m_fromFile;
    std::unique_ptr<SoundBuffer> m_sound;
};

}  // namespace Vesk
