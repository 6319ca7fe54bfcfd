// The design's fonts on this platform: "MS Sans Serif" and "Arial" are Liberation Sans
// (metric-compatible with Arial), "MS Serif" Liberation Serif, "System" Liberation Mono.
// Sizes are always pixels, so scaling can multiply them.
#pragma once

#include <QFont>

enum class FontFace { Sans, Serif, Mono };

QFont UiFont(FontFace face, int pixelSize, bool bold = false);
// "MS Sans Serif", 8 points: the default font of the windows (11 pixels at 96 dpi).
QFont DefaultWindowFont();
