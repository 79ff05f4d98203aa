#pragma once
// Screen density internals, open to the tests.

constexpr int S3E_SCREEN_DPI_FALLBACK = 240;

// Density from a display's horizontal dots per inch: truncated, with the
// fallback for none (0, negative or not a number).
int s3eScreenDensityFromDpi(float horizontalDpi);
