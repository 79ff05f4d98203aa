#include "engine/app/text/FontLibrary.h"

#include "engine/app/text/FontLibraryInternal.h"

#include FT_MODULE_H

#include "platform/s3eFont.h"

namespace Vesk {

namespace {

FontLibrary* g_library = nullptr;  // the running library, or null
bool g_processHold = false;

}  // namespace

FontLibrary* AcquireFontLibrary()
{
    if (!g_library) {
        // The library allocates through the platform's memory record, as it
        // reads its files through the platform's streams.
        auto* library = new FontLibrary;
        library->memory = s3eFontNewMemory();
        if (!library->memory || FT_New_Library(library->memory, &library->handle) != 0) {
            s3eFontDoneMemory(library->memory);
            delete library;
            return nullptr;
        }
        FT_Add_Default_Modules(library->handle);
        FT_Set_Default_Properties(library->handle);
        g_library = library;
    }
    ++g_library->holders;
    return g_library;
}

void ReleaseFontLibrary(FontLibrary* library)
{
    if (!library || --library->holders > 0) return;
    FT_Done_Library(library->handle);
    s3eFontDoneMemory(library->memory);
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
