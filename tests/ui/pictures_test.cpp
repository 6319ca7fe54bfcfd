// Every picture the windows ask for is in the build, parses without complaint, keeps the
// proportions of the frame it is shown in, and actually draws inside that frame; the picture
// widgets follow their size and picture although they keep what they drew.
#include "ui/widgets.h"

#include <QImage>
#include <QWidget>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct PictureCase {
    const char* name;
    int width, height;  // the frame a window shows it in
};

const PictureCase kPictures[] = {
    {"launcher_start", 145, 145}, {"launcher_results", 145, 145}, {"launcher_exit", 137, 145},
    {"stop", 63, 63},             {"smile", 16, 14},              {"thinker", 137, 169},
    {"juggler", 121, 153},        {"glyph_ok", 16, 16},           {"glyph_close", 16, 16},
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

QStringList g_warnings;
void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << message;
}

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, LoadsCleanlyWithTheFramesProportions) {
    const PictureCase& c = GetParam();
    g_warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
    QSvgRenderer renderer(PicturePath(QLatin1String(c.name)));
    qInstallMessageHandler(previous);

    ASSERT_TRUE(renderer.isValid()) << c.name;
    EXPECT_TRUE(g_warnings.isEmpty()) << c.name << ": " << g_warnings.join(QStringLiteral("; ")).toStdString();
    const QSizeF size = renderer.defaultSize();
    const QRectF box = renderer.viewBoxF();
    ASSERT_GT(size.height(), 0);
    ASSERT_GT(box.height(), 0);
    const double frame = double(c.width) / c.height;
    EXPECT_NEAR(size.width() / size.height(), frame, frame * 0.03) << c.name;
    EXPECT_NEAR(box.width() / box.height(), frame, frame * 0.03) << c.name;
}

TEST_P(PictureTest, DrawsInsideItsFrame) {
    const PictureCase& c = GetParam();
    QImage image(c.width, c.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(PicturePath(QLatin1String(c.name))).render(&painter, QRectF(0, 0, c.width, c.height));
    painter.end();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128) ++inked;
    // Even the sparest line drawing covers a good part of its frame; none should be blank.
    EXPECT_GT(inked, c.width * c.height / 20) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Suite, PictureTest, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// Rows of a grab holding anything but the background, top and bottom, as a span.
std::pair<int, int> InkedRows(QWidget& w) {
    const QImage image = w.grab().toImage();
    const QRgb ground = image.pixel(0, 0);
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

TEST(PictureBoxDrawing, FollowsTheBoxWhenItGrowsAndThePictureWhenItChanges) {
    QWidget ground;
    ground.setAutoFillBackground(true);
    ground.resize(200, 200);
    PictureBox* box = new PictureBox(QStringLiteral("stop"), &ground);
    box->setGeometry(0, 0, 40, 40);
    ground.show();
    const auto small = InkedRows(ground);
    ASSERT_GE(small.first, 0);
    EXPECT_LT(small.second, 40);
    box->resize(160, 160);
    const auto large = InkedRows(ground);
    EXPECT_GT(large.second, 120) << "still drawn at the first size";
    const QImage stop = box->grab().toImage();
    box->SetPicture(QStringLiteral("smile"));
    EXPECT_NE(box->grab().toImage(), stop) << "still the first picture";
}

TEST(PictureButtonDrawing, FollowsTheButtonWhenItGrows) {
    QWidget ground;
    ground.resize(200, 200);
    PictureButton* button = new PictureButton(QStringLiteral("stop"), &ground);
    button->setGeometry(0, 0, 40, 40);
    ground.show();
    const QImage small = button->grab().toImage();
    button->resize(160, 160);
    const QImage large = button->grab().toImage();
    // The red disc fills most of the button at either size.
    auto red = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++n;
            }
        return n;
    };
    EXPECT_GT(red(small), 40 * 40 / 4);
    EXPECT_GT(red(large), 160 * 160 / 4);
}

}  // namespace
