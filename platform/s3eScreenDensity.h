#pragma once
// Screen density in pixels per inch, so that sizes can be given in physical units.

// Computed once (from the display's reported density) and cached; 240 when
// the display reports none.
int s3eGetScreenDPI();
