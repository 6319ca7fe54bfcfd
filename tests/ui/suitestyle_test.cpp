// The suite's style draws some things its own way to start faster; what the pupil sees must
// not change: each is compared pixel for pixel with what Fusion itself draws (the group box
// frame within the one level its smoothing rounds differently).
#include "ui/fonts.h"
#include "ui/widgets.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <QGroupBox>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct BoxCase {
    const char* name;
    const char* title;
    bool checkable;
    int fontPixels;
    QSize size;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

QImage Render(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

class GroupBoxFrame : public ::testing::TestWithParam<BoxCase> {};

TEST_P(GroupBoxFrame, LooksAsFusionDrawsIt) {
    const BoxCase& c = GetParam();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    QImage images[2];
    for (int i = 0; i < 2; ++i) {
        QGroupBox box(QString::fromUtf8(c.title));
        box.setCheckable(c.checkable);
        box.setFont(UiFont(FontFace::Sans, c.fontPixels, true));
        if (i == 1) box.setStyle(fusion.get());  // the other one has the suite's style
        box.resize(c.size);
        images[i] = Render(box);
    }
    ASSERT_EQ(images[0].size(), images[1].size());
    // The suite repeats the parts of the frame's picture where Fusion stretches them smoothly:
    // the picture is even along each stretch, and the smoothing only rounds some edge pixels
    // one level differently. Anything more is a different frame.
    int differing = 0, worst = 0;
    for (int y = 0; y < images[0].height(); ++y)
        for (int x = 0; x < images[0].width(); ++x) {
            const QRgb a = images[0].pixel(x, y), b = images[1].pixel(x, y);
            if (a == b) continue;
            ++differing;
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    EXPECT_LE(worst, 1) << "the frame differs from Fusion's in " << differing << " pixels";
    EXPECT_LT(differing, images[0].width() * images[0].height() / 20);
}

INSTANTIATE_TEST_SUITE_P(Boxes, GroupBoxFrame,
                         ::testing::Values(BoxCase{"Titled", "TIPO DI TABELLINA", false, 11, {233, 73}},
                                           BoxCase{"Untitled", "", false, 11, {120, 60}},
                                           BoxCase{"LargeTitle", "Scelta esercizio", false, 24, {420, 200}},
                                           BoxCase{"Checkable", "tempo", true, 13, {273, 65}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The OK and close glyphs are drawn on their buttons at the size the button gives them.
TEST(GlyphButtonIcon, IsDrawnAtTheButtonsIconSize) {
    for (Glyph g : {Glyph::Ok, Glyph::Close}) {
        GlyphButton button(QStringLiteral("OK"), g);
        button.resize(153, 49);
        button.show();
        QApplication::processEvents();
        const QSize s = button.iconSize();
        EXPECT_GE(s.width(), 12);
        const QImage icon = button.icon().pixmap(s).toImage();
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), s);
        int ink = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (qAlpha(icon.pixel(x, y)) > 128) ++ink;
        EXPECT_GT(ink, s.width() * s.height() / 20) << "the glyph drew (almost) nothing";
    }
}

}  // namespace
