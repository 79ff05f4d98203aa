#pragma once
// The process-wide FreeType library. The resource manager's side starts it
// with InitFontLibrary and lets it go with ShutdownFontLibrary; every open
// face keeps it alive too, so a face that outlives the shutdown is still
// closed safely. FreeType's own headers stay out of here.
namespace Vesk {

class FontLibrary;

// Starts the library when it is not running; false when FreeType cannot start.
bool InitFontLibrary();
// Drops the process's hold; the library ends with the last open face.
void ShutdownFontLibrary();
// The running library, started on demand (null when FreeType cannot start).
FontLibrary* AcquireFontLibrary();
void ReleaseFontLibrary(FontLibrary* library);

}  // namespace Vesk
