// Scaling a window laid out at the design size: geometry and explicitly set fonts grow by the
// screen's height / 480; fonts already given at their scaled size are left as they are, and
// a widget made after its window was scaled is scaled the same way.
#include "ui/fonts.h"
#include "ui/windowscale.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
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

// ---- Screens wider than 4:3

namespace {

struct ScreenCase {
    int w, h;
    QPoint designed;  // where a child laid out at (10, 20) lies in the window
    QPoint placed;    // where one moved later to ScaleX(100), ScaleY(100) lies
    bool stage;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

// A full-screen window with a teal background, a label laid out at (10, 20) and one hidden.
struct FullScreenWindow {
    explicit FullScreenWindow(const Scaler& s) {
        window.setAutoFillBackground(true);
        QPalette teal = window.palette();
        teal.setColor(QPalette::Window, QColor(0, 128, 128));
        window.setPalette(teal);
        label = new QLabel(QStringLiteral("uno"), &window);
        label->setGeometry(10, 20, 100, 30);
        hidden = new QLabel(QStringLiteral("due"), &window);
        hidden->setGeometry(10, 60, 100, 30);
        hidden->hide();
        ScaleContents(&window, s);
        PlaceOnStage(&window, s);
        window.setGeometry(0, 0, s.Width(), s.Height());
        window.show();
    }
    QPoint InWindow(const QWidget* w) const { return w->mapTo(&window, QPoint(0, 0)); }
    QWidget window;
    QLabel* label;
    QLabel* hidden;
};

}  // namespace

class WideScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(WideScreenTest, ContentsAndLaterPositionsKeepTheFourByThreeAreaInTheMiddle) {
    const ScreenCase& c = GetParam();
    const Scaler s(QSize(c.w, c.h));
    FullScreenWindow f(s);
    EXPECT_EQ(StageOf(&f.window) != &f.window, c.stage);
    EXPECT_EQ(f.InWindow(f.label), c.designed);
    f.label->move(s.ScaleX(100), s.ScaleY(100));
    EXPECT_EQ(f.InWindow(f.label), c.placed);
    EXPECT_TRUE(f.label->isVisible());
    EXPECT_FALSE(f.hidden->isVisible());
    // The background fills the window, beside the 4:3 area too.
    const QImage shot = f.window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, c.h - 3), QColor(0, 128, 128));
    EXPECT_EQ(shot.pixelColor(c.w - 3, c.h - 3), QColor(0, 128, 128));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WideScreenTest,
    // 1920 x 1080: factor 2.25, the 4:3 area 1440 wide from 240; 1366 x 768: factor 1.6, 1024
    // wide from 171; 4:3 and narrower screens as ever (1280 x 1024: the width's factor 2 for
    // the contents and the lefts, 1024 / 480 for the tops).
    ::testing::Values(ScreenCase{1920, 1080, {240 + 22, 45}, {240 + 225, 225}, true},
                      ScreenCase{1366, 768, {171 + 16, 32}, {171 + 160, 160}, true},
                      ScreenCase{1024, 768, {16, 32}, {160, 160}, false},
                      ScreenCase{1280, 1024, {20, 40}, {200, 213}, false}));

TEST(WideScreen, TheAreaFollowsTheWindowAndAWidgetMadeLaterJoinsIt) {
    const Scaler s(QSize(1920, 1080));
    FullScreenWindow f(s);
    f.window.resize(1800, 1000);  // a screen's available area, a panel beside it
    EXPECT_EQ(f.InWindow(f.label), QPoint(180 + 22, 45));
    auto* late = new QLabel(QStringLiteral("tre"), &f.window);
    late->setGeometry(10, 20, 100, 30);
    ScaleWidget(late, s);
    late->show();
    EXPECT_EQ(f.InWindow(late), QPoint(180 + 22, 45));
    EXPECT_EQ(late->size(), f.label->size());
}
