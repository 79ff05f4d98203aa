// Screen density from SDL's display DPI (the X server's pixels over its
// physical size), read once.
#include "platform/s3eScreenDensity.h"

#include <SDL2/SDL.h>

#include "platform/linux/ScreenDensity.h"

namespace {
int s_cachedDpi = 0;
}

int s3eScreenDensityFromDpi(float horizontalDpi)
{
    if (!(horizontalDpi >= 1.0f)) return S3E_SCREEN_DPI_FALLBACK;
    return int(horizontalDpi);
}

int s3eGetScreenDPI()
{
    if (s_cachedDpi > 0) return s_cachedDpi;
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) != 0)
        horizontal = 0;
    s_cachedDpi = s3eScreenDensityFromDpi(horizontal);
    return s_cachedDpi;
}
