// Scaling a window laid out at the design size: geometry and explicitly set fonts grow by the
// screen's height / 480; fonts already given at their scaled size are left as they are, and
// a widget made after its window was scaled is scaled the same way.
#include "ui/fonts.h"
#include "ui/windowscale.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const Scaler k1024(QSize(1024, 768));  // factor 1.6, truncated

struct Window {
    Window() {
        plain = new QLabel(QStringLiteral("uno"), &window);
        plain->setGeometry(10, 20, 100, 30);
        designFont = new QLabel(QStringLiteral("due"), &window);
        designFont->setGeometry(0, 50, 50, 25);
        designFont->setFont(UiFont(FontFace::Serif, 13));
        scaledFont = new QWidget(&window);
        scaledFont->setGeometry(5, 100, 200, 60);
        SetScaledFont(scaledFont, UiFont(FontFace::Sans, 16), k1024);
        inside = new QLabel(QStringLiteral("tre"), scaledFont);
        inside->setGeometry(4, 6, 50, 20);
    }
    QWidget window;
    QLabel* plain;
    QLabel* designFont;
    QWidget* scaledFont;
    QLabel* inside;
};

}  // namespace

TEST(ScaleContents, ScalesGeometryAndDesignFontsButLeavesScaledFontsAlone) {
    Window w;
    SetScaledFont(&w.window, DefaultWindowFont(), k1024);
    EXPECT_EQ(w.window.font().pixelSize(), 17);
    EXPECT_EQ(w.inside->font().pixelSize(), 25);  // at its size before the window is scaled
    ScaleContents(&w.window, k1024);
    EXPECT_EQ(w.window.font().pixelSize(), 17);
    EXPECT_EQ(w.plain->font().pixelSize(), 17);
    EXPECT_EQ(w.plain->geometry(), QRect(16, 32, 160, 48));
    EXPECT_EQ(w.designFont->font().pixelSize(), 20);
    EXPECT_EQ(w.designFont->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(w.scaledFont->font().pixelSize(), 25);
    EXPECT_EQ(w.scaledFont->geometry(), QRect(8, 160, 320, 96));
    EXPECT_EQ(w.inside->font().pixelSize(), 25);
    EXPECT_EQ(w.inside->geometry(), QRect(6, 9, 80, 32));
}

TEST(ScaleContents, AWindowLeftAtTheDesignFontIsScaledAsBefore) {
    Window w;
    ScaleContents(&w.window, k1024);
    EXPECT_EQ(w.window.font().pixelSize(), 17);
    EXPECT_EQ(w.scaledFont->font().pixelSize(), 25);
}

TEST(ScaleContents, AnotherFontSetAfterTheScaledOneIsScaledLikeAnyDesignFont) {
    Window w;
    w.scaledFont->setFont(UiFont(FontFace::Sans, 30));
    ScaleContents(&w.window, k1024);
    EXPECT_EQ(w.scaledFont->font().pixelSize(), 48);
}

TEST(ScaleWidget, AWidgetMadeAfterItsWindowWasScaledEndsAsIfItHadBeenThere) {
    Window early, late;
    ScaleContents(&early.window, k1024);
    delete late.scaledFont;  // made again after the scaling
    ScaleContents(&late.window, k1024);
    auto* again = new QWidget(&late.window);
    again->setGeometry(5, 100, 200, 60);
    SetScaledFont(again, UiFont(FontFace::Sans, 16), k1024);
    auto* inside = new QLabel(QStringLiteral("tre"), again);
    inside->setGeometry(4, 6, 50, 20);
    ScaleWidget(again, k1024);
    EXPECT_EQ(again->geometry(), early.scaledFont->geometry());
    EXPECT_EQ(again->font().pixelSize(), early.scaledFont->font().pixelSize());
    EXPECT_EQ(inside->geometry(), early.inside->geometry());
    EXPECT_EQ(inside->font().pixelSize(), 25);
}
