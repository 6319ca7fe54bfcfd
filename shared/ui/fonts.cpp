/*
 * Builds the fonts from a face and a size in pixels, which does not vary with the screen's DPI.
 */
#include "fonts.h"

QFont UiFont(FontFace face, int pixelSize, bool bold) {
    QFont f;
    switch (face) {
    case FontFace::Sans: f.setFamily(QStringLiteral("Liberation Sans")); break;
    case FontFace::Serif: f.setFamily(QStringLiteral("Liberation Serif")); break;
    case FontFace::Mono: f.setFamily(QStringLiteral("Liberation Mono")); break;
    }
    // Guides Qt to a similar font when the Liberation family is not installed.
    f.setStyleHint(face == FontFace::Mono ? QFont::Monospace : face == FontFace::Serif ? QFont::Serif : QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont DefaultWindowFont() { return UiFont(FontFace::Sans, 11); }
