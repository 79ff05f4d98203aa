#include "engine/app/text/FontLibrary.h"

#include "engine/app/text/FontLibraryInternal.h"

namespace Vesk {

namespace {

FontLibrary* g_library = nullptr;  // the running library, or null
bool g_processHold = false;

}  // namespace

FontLibrary* AcquireFontLibrary()
{
    if (!g_library) {
        auto* library = new FontLibrary;
        if (FT_Init_FreeType(&library->handle) != 0) {
            delete library;
            return nullptr;
        }
        g_library = library;
    }
    ++g_library->holders;
    return g_library;
}

void ReleaseFontLibrary(FontLibrary* library)
{
    if (!library || --library->holders > 0) return;
    FT_Done_FreeType(library->handle);
    if (g_library == library) g_library = nullptr;
    delete library;
}

bool InitFontLibrary()
{
    if (g_processHold) return true;
    if (!AcquireFontLibrary()) return false;
    g_processHold = true;
    return true;
}

void ShutdownFontLibrary()
{
    if (!g_processHold) return;
    g_processHold = false;
    // After this a new request starts a fresh library; faces still open keep
    // the old one until they close.
    FontLibrary* library = g_library;
    g_library = nullptr;
    ReleaseFontLibrary(library);
}

}  // namespace Vesk
