/*
 * Decides once per process whether sound goes to real outputs or to null ones.
 * s3eSoundChooseOutputs gathers the card list and the presence of a sound server, and
 * s3eSoundDeviceAvailable judges them without touching the system. The answer stays in a static
 * flag that later calls return.
 */
#include "platform/linux/s3eSoundDevices.h"

#include <SDL2/SDL.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {

bool IsSocket(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool SoundServerPresent()
{
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    const std::string dir(runtime);
    return IsSocket(dir + "/pulse/native") || IsSocket(dir + "/pipewire-0");
}

std::string ReadCards()
{
    std::ifstream in("/proc/asound/cards");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool s3eSoundDeviceAvailable(const std::string& cards, bool soundServer)
{
    if (soundServer) return true;
    // Each card's first line starts with its number: " 0 [PCH            ]: ..."
    size_t start = 0;
    while (start < cards.size()) {
        size_t end = cards.find('\n', start);
        if (end == std::string::npos) end = cards.size();
        size_t i = cards.find_first_not_of(' ', start);
        // For " 0 [PCH" i lands on the 0 and a card is found; a card's second line leads to a
        // letter. On a blank line i falls beyond end, so the next line's digit is not counted
        // twice.
        if (i < end && cards[i] >= '0' && cards[i] <= '9') return true;
        start = end + 1;
    }
    return false;
}

bool s3eSoundChooseOutputs()
{
    static std::once_flag once;
    static bool silent = false;
    std::call_once(once, [] {
        if (s3eSoundDeviceAvailable(ReadCards(), SoundServerPresent())) return;
        silent = true;
        // Drivers the user named are left alone.
        if (!std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // The last argument 0 keeps a value the user has already set.
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::fprintf(stderr, "Sound: no sound device found; playing silently\n");
    });
    return silent;
}
