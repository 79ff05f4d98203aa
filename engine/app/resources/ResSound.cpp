/*
 * Makes a sound's buffer on first request, from the file or from its bytes, and keeps it for later
 * calls.
 */
#include "engine/app/resources/ResSound.h"

#include <vector>

#include "engine/app/sound/SoundBuffer.h"
#include "engine/app/sound/SoundManager.h"
#include "engine/app/resources/ResourceFile.h"

namespace Vesk {

// The manager is looked up once, here: a sound made before one is installed keeps returning null
// from GetSound.
ResSound::ResSound(const char* name, bool fromFile)
    : m_manager(GetSoundManager()), m_name(name ? name : ""), m_fromFile(fromFile)
{
}

ResSound::~ResSound() = default;

SoundBuffer* ResSound::GetSound()
{
    if (m_sound) return m_sound.get();
    if (!m_manager) return nullptr;
    if (m_fromFile) {
        m_sound.reset(m_manager->CreateBufferFromFile(m_name.CStr()));
        return m_sound.get();
    }
    std::vector<uint8_t> bytes;
    if (!ReadResourceFile(m_name.CStr(), bytes)) return nullptr;
    m_sound.reset(m_manager->CreateBufferFromMemory(bytes.data(), uint32_t(bytes.size())));
    return m_sound.get();
}

}  // namespace Vesk
