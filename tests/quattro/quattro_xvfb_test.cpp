// quattro as a pupil has it: installed, started on a real X server of the test's own, and
// worked with the mouse and the keyboard through xdotool, so that every press, release and
// double click reaches it as the window system delivers it. What the sheet shows is read off
// the screen: the squared paper's lines give the cells, the ink in a cell tells a digit from
// a comma, the yellow and aqua panels stand where they are. The digits are never known in
// advance: a pupil who types 0 everywhere is answered, at each cell, right at once or with
// "RIPROVA" and then the explanation, which writes the digit in.
//   - the messages of the sheet open off the cells it uses, within the screen, at 800 x 600,
//     1024 x 768 and 1920 x 1080, for every operation;
//   - an arrow held through a message neither repeats after it nor into the next exercise,
//     nor clicks when it is let go of after a right answer hid its panel;
//   - the alignment from the keyboard alone, and the slide after two wrong places, a column
//     at a time;
//   - a double click on the division's start panel answers one question.
#include "packaging/packagetest.h"
#include "xserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace {

// What the sheet paints (quattro2.cpp): its paper, its grid lines, the current cell, the two
// panels' backgrounds.
const QRgb kLine = qRgb(150, 190, 230);
const QRgb kCurrent = qRgb(255, 226, 90);
const QRgb kArrowPanel = qRgb(255, 255, 0);
const QRgb kStartPanel = qRgb(0, 255, 255);
// The background of libvd1's wrong-answer and explanation messages, which the sheet never shows.
const QRgb kMessage = qRgb(0xff, 0xf0, 0xe6);
// The score line's bar (ui/frame.cpp): the right answers' part, and the rest.
const QRgb kBarRight = qRgb(0, 128, 0);
const QRgb kBarRest = qRgb(0, 0, 0);

QString Installed() {
    static QTemporaryDir dir;
    static const bool done = [] {
        const CommandRun r = RunCommand(QStringLiteral("bash"), {QStringLiteral(INSTALL_SCRIPT), QStringLiteral(BUILD_DIR),
                                                                  dir.path()});
        if (r.status != 0) ADD_FAILURE() << r.out.toStdString() << r.err.toStdString();
        return r.status == 0;
    }();
    return done ? dir.path() : QString();
}

bool HaveTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// The bounding box of the pixels of one colour, and how many there are.
QRect AreaOf(const QImage& image, QRgb colour, int* count = nullptr, const QRect& within = QRect()) {
    const QRect r = within.isEmpty() ? image.rect() : within.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if ((line[x] & 0xffffff) != (colour & 0xffffff)) continue;
            ++n;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (count) *count = n;
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The 40 x 10 cells of the sheet on the screen, found from its grid lines.
struct Sheet {
    QRect grid;
    int colW = 0, rowH = 0;

    QRect Cell(int c, int r) const { return {grid.left() + c * colW, grid.top() + r * rowH, colW, rowH}; }

    // What one cell holds, read from its inside (the grid lines left out).
    enum class Holds { Nothing, Comma, Mark };
    Holds Read(const QImage& image, int c, int r) const {
        const QRect cell = Cell(c, r).adjusted(1, 1, -1, -1);
        int top = -1, n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(image.pixel(x, y)) < 120) {
                    if (top < 0) top = y;
                    ++n;
                }
        if (n < 3) return Holds::Nothing;
        // A comma stands low in its cell; a digit, a sign or a rule reaches higher.
        return top - cell.top() > rowH * 55 / 100 ? Holds::Comma : Holds::Mark;
    }
    bool Current(const QImage& image, int c, int r) const {
        int n = 0;
        AreaOf(image, kCurrent, &n, Cell(c, r).adjusted(1, 1, -1, -1));
        return n > colW * rowH / 4;
    }
    // The cells with something in them, and the current one, as one rectangle of the screen.
    QRect Used(const QImage& image) const {
        QRect used;
        for (int c = 0; c < 40; ++c)
            for (int r = 0; r < 10; ++r)
                if (Read(image, c, r) != Holds::Nothing || Current(image, c, r)) used |= Cell(c, r);
        return used;
    }
    // The columns of a row that hold a comma, and that hold anything.
    std::vector<int> Commas(const QImage& image, int r) const {
        std::vector<int> cols;
        for (int c = 0; c < 40; ++c)
            if (Read(image, c, r) == Holds::Comma) cols.push_back(c);
        return cols;
    }
    std::vector<int> Filled(const QImage& image, int r) const {
        std::vector<int> cols;
        for (int c = 0; c < 40; ++c)
            if (Read(image, c, r) != Holds::Nothing) cols.push_back(c);
        return cols;
    }
};

// The grid from its lines: the width of all forty columns, the height of a row from two
// lines in a row (a panel may cover the lower rows).
std::optional<Sheet> FindSheet(const QImage& image) {
    int n = 0;
    const QRect lines = AreaOf(image, kLine, &n);
    if (n < 1000) return std::nullopt;
    std::vector<int> across;  // the rows of pixels that are a horizontal line
    for (int y = lines.top(); y <= lines.bottom() && across.size() < 2; ++y) {
        int count = 0;
        AreaOf(image, kLine, &count, QRect(lines.left(), y, lines.width(), 1));
        if (count > lines.width() / 2) across.push_back(y);
    }
    if (across.size() < 2) return std::nullopt;
    Sheet s;
    s.colW = (lines.width() - 1) / 40;
    s.rowH = across[1] - across[0];
    s.grid = QRect(lines.left(), across[0], 40 * s.colW + 1, 10 * s.rowH + 1);
    if (s.colW < 4 || s.rowH < 4) return std::nullopt;
    return s;
}

// The score line above the sheet: its bar, the longest run of the bar's colours across a row,
// and the counts written under it once there are any (the ink in the bar's columns down to the
// first row without any, within the line's panel, six bars high), as one rectangle of the
// screen; empty when there is no bar.
QRect FindScoreLine(const QImage& image, const Sheet& sheet) {
    QRect bar;
    for (int y = 0; y < sheet.grid.top(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int run = 0, longest = 0, end = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x] & 0xffffff;
            run = c == (kBarRight & 0xffffff) || c == (kBarRest & 0xffffff) ? run + 1 : 0;
            if (run > longest) longest = run, end = x;
        }
        if (longest > sheet.grid.width() / 2) bar |= QRect(end - longest + 1, y, longest, 1);
    }
    if (bar.isEmpty()) return {};
    // The ink of one row in the bar's columns.
    auto inkOf = [&](int y) {
        QRect row;
        for (int x = bar.left(); x <= bar.right(); ++x)
            if (qGray(image.pixel(x, y)) < 120) row |= QRect(x, y, 1, 1);
        return row;
    };
    const int end = std::min(sheet.grid.top(), bar.top() + 6 * bar.height());
    int y = bar.bottom() + 1;
    while (y < end && !inkOf(y).isEmpty()) ++y;  // the bar's own edge
    QRect ink;
    for (; y < end; ++y) {
        const QRect row = inkOf(y);
        if (row.isEmpty() && !ink.isEmpty()) break;
        ink |= row;
    }
    return bar | ink;
}

QString Name(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

class PupilOnScreen : public ::testing::Test {
protected:
    // quattro started on a screen of this size with an operation and level chosen (slot 2 of
    // record 3 of "lm1.ini"), OK pressed with Return; true once the sheet shows.
    bool Open(QSize screen, int operation, int level) {
        if (!x || x->ScreenSize() != screen) {
            quattro.reset();
            x = std::make_unique<XServer>(screen);
        }
        if (x->Display().isEmpty()) {
            ADD_FAILURE() << x->Error().toStdString();
            return false;
        }
        Close();
        const QString folder = Installed();
        if (folder.isEmpty()) return false;
        QByteArray settings(960, '\0');
        const int slot2 = operation * 10 + level;
        for (int i = 0; i < 4; ++i) settings[3 * 80 + 8 + i] = static_cast<char>((slot2 >> (8 * i)) & 0xff);
        WriteAll(folder + QStringLiteral("/lm1.ini"), settings);
        WriteAll(folder + QStringLiteral("/alunno.att"), "Anna Rossi\r\nIII B\r\nScuola Manzoni\r\n");
        quattro = x->Start(folder + QStringLiteral("/quattro"), folder);
        if (!quattro->waitForStarted(10000)) {
            ADD_FAILURE() << "quattro does not start";
            return false;
        }
        auto setup = [&] { return !x->Named(QStringLiteral("LE QUATTRO OPERAZIONI")).empty(); };
        if (!WaitFor(setup, 30000)) {
            ADD_FAILURE() << "no setup window";
            return false;
        }
        // Return goes to the setup window once it has the keys.
        if (!WaitFor([&] { return x->Focused() == QLatin1String("LE QUATTRO OPERAZIONI"); }, 10000)) {
            ADD_FAILURE() << "the setup window does not take the keys";
            return false;
        }
        x->Do({QStringLiteral("key"), QStringLiteral("Return")});
        // Found twice the same, so that a sheet still being painted does not count.
        std::optional<Sheet> found, before;
        WaitFor(
            [&] {
                before = found;
                found = FindSheet(x->Grab());
                return found && before && found->grid == before->grid;
            },
            30000);
        if (!found) {
            ADD_FAILURE() << "no sheet on the screen";
            return false;
        }
        sheet = *found;
        // The sheet's row height and column width grow with the screen.
        EXPECT_GE(sheet.rowH, screen.height() * 16 / 480 - 2);
        EXPECT_FALSE(FindScoreLine(x->Grab(), sheet).isEmpty()) << "no score line above the sheet";
        QThread::msleep(400);  // the first blink
        return true;
    }
    void Close() {
        if (!quattro) return;
        quattro->kill();
        quattro->waitForFinished(10000);
        quattro.reset();
    }
    void TearDown() override { Close(); }

    QImage SheetShot() const { return x->Grab(sheet.grid.adjusted(-2, -2, 2, 2)); }
    std::vector<XServer::Window> Messages() const { return x->Named(QStringLiteral("Vindolo")); }
    // A message shows, and has the keys (a key sent before would go to the sheet, which a
    // message keeps from taking it).
    bool MessageOpens(int ms = 1500) const {
        if (!WaitFor([&] { return !Messages().empty(); }, ms)) return false;
        return WaitFor([&] { return x->Focused() == QLatin1String("Vindolo"); }, 5000);
    }
    // The message goes, and the keys come back to the sheet.
    bool MessageGoes() const {
        if (!WaitFor([&] { return Messages().empty(); }, 10000)) return false;
        return WaitFor([&] { return x->Focused() == QLatin1String("LE QUATTRO OPERAZIONI"); }, 5000);
    }
    bool Key(const char* key) const { return x->Do({QStringLiteral("key"), QLatin1String(key)}); }
    bool ClickAt(QPoint p, int times = 1) const {
        return x->Do({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                      QStringLiteral("--repeat"), QString::number(times), QStringLiteral("--delay"),
                      QStringLiteral("90"), QStringLiteral("1")});
    }

    // The messages that show, checked against the cells the sheet used and its score line just
    // before they opened (read off shot): wholly on the screen and off both. Each screen here
    // has room for a message beside the cells and off the score line.
    void CheckMessages(const QImage& shot) {
        const QRect used = sheet.Used(shot), score = FindScoreLine(shot, sheet);
        const QSize screen = x->ScreenSize();
        for (const XServer::Window& m : Messages()) {
            ++messages;
            const QRect g = m.geometry;
            const std::string at = QStringLiteral("the message at %1,%2 %3x%4")
                                       .arg(g.x())
                                       .arg(g.y())
                                       .arg(g.width())
                                       .arg(g.height())
                                       .toStdString();
            EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(g)) << at << " is off the screen";
            EXPECT_FALSE(g.intersects(used)) << at << " covers the cells " << used.x() << "," << used.y() << " "
                                             << used.width() << "x" << used.height();
            EXPECT_FALSE(g.intersects(score)) << at << " covers the score line " << score.x() << "," << score.y() << " "
                                              << score.width() << "x" << score.height();
            shown |= g;
        }
    }

    // A 0 typed at the asked cell, as a pupil who does not know the digit does. A message that
    // opens is checked (CheckMessages) and closed with Return. Whether one opened.
    bool ZeroAndCheck() {
        const QImage before = Settled();
        Key("0");
        if (!MessageOpens()) return false;
        CheckMessages(before);
        Key("Return");
        EXPECT_TRUE(MessageGoes());
        return true;
    }

    // The screen once the sheet has painted again where the messages were (a busy X server
    // shows their last pixels a while), and its used cells and score line read the same in two
    // shots in a row.
    QImage Settled() {
        QImage shot, last;
        const bool settled = WaitFor(
            [&] {
                last = std::exchange(shot, x->Grab());
                int stale = 0;
                if (!shown.isEmpty()) AreaOf(shot, kMessage, &stale, shown);
                return stale == 0 && !last.isNull() && sheet.Used(shot) == sheet.Used(last) &&
                       FindScoreLine(shot, sheet) == FindScoreLine(last, sheet);
            },
            10000);
        EXPECT_TRUE(settled) << "the sheet is not painted again where the message was";
        shown = QRect();
        return shot;
    }

    // The arrow panel (yellow) and the start panel (aqua) on the screen; empty when hidden.
    static QRect ArrowPanel(const QImage& shot) {
        int n = 0;
        const QRect r = AreaOf(shot, kArrowPanel, &n);
        return n > 500 ? r : QRect();
    }
    QRect ArrowPanel() const { return ArrowPanel(x->Grab()); }
    QRect StartPanel() const {
        int n = 0;
        const QRect r = AreaOf(x->Grab(), kStartPanel, &n);
        return n > 500 ? r : QRect();
    }
    // A point of a panel given in the design's pixels (the arrow panel is 361 wide, the start
    // panel 441).
    static QPoint At(const QRect& panel, int designWidth, int dx, int dy) {
        const double s = static_cast<double>(panel.width()) / designWidth;
        return {panel.left() + static_cast<int>(dx * s), panel.top() + static_cast<int>(dy * s)};
    }
    // Shots of the sheet over 600 ms, long enough for the cursor to blink: the cells whose ink
    // comes and goes (the cursor), and those that hold ink in every shot.
    std::vector<QImage> Shots() const {
        std::vector<QImage> shots;
        for (int i = 0; i < 8; ++i) {
            shots.push_back(SheetShot());
            QThread::msleep(75);
        }
        return shots;
    }
    std::set<std::pair<int, int>> Blinking() const {
        const std::vector<QImage> shots = Shots();
        std::set<std::pair<int, int>> blinking;
        for (int c = 0; c < 40; ++c)
            for (int r = 0; r < 10; ++r) {
                std::set<bool> seen;
                for (const QImage& s : shots) seen.insert(sheet.Read(s, c, r) != Sheet::Holds::Nothing);
                if (seen.size() == 2) blinking.insert({c, r});
            }
        return blinking;
    }
    // The same once the sheet has painted again where a message was: a busy X server can
    // show the message's last pixels in the first shots, cells that change once and never
    // again. A cursor that moves by itself never settles into one cell (or stands at the
    // last column, which the caller checks).
    std::set<std::pair<int, int>> BlinkingOnceRepainted() const {
        std::set<std::pair<int, int>> blinking;
        for (int i = 0; i < 6; ++i) {
            blinking = Blinking();
            if (blinking.size() == 1) break;
        }
        return blinking;
    }
    std::vector<int> Steady(int row) const {
        const std::vector<QImage> shots = Shots();
        std::vector<int> cols;
        for (int c = 0; c < 40; ++c)
            if (std::all_of(shots.begin(), shots.end(),
                            [&](const QImage& s) { return sheet.Read(s, c, row) != Sheet::Holds::Nothing; }))
                cols.push_back(c);
        return cols;
    }
    static bool Holds(const std::vector<int>& cols, int c) { return std::find(cols.begin(), cols.end(), c) != cols.end(); }

    std::unique_ptr<XServer> x;
    std::unique_ptr<QProcess> quattro;
    Sheet sheet;
    int messages = 0;
    QRect shown;  // where the messages checked since the last settled shot were
};

// ---- Where the messages open

struct Run {
    const char* name;
    int operation, level, keys;
};
// The fullest sheets: three addends, a chain of borrows, three partial products and their sum
// down to the last row, a division after its start panel; and the alignment's "riprova" with
// the rows still where they were drawn.
const Run kRuns[] = {{"AdditionOfThreeAddends", 0, 8, 24},
                     {"SubtractionWithAChainOfBorrows", 1, 6, 20},
                     {"MultiplicationByThreeDigits", 2, 6, 60},
                     {"DivisionByADecimalDivisor", 3, 9, 24},
                     {"SubtractionToAlign", 1, 7, 0}};

// Each screen and each operation a test of its own, on a server of its own.
class MessagesOnScreen : public PupilOnScreen, public ::testing::WithParamInterface<std::tuple<QSize, Run>> {};

TEST_P(MessagesOnScreen, EveryMessageOfTheSheetLeavesTheCellsItUsesInView) {
    if (!HaveTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
    const auto& [screen, run] = GetParam();
    ASSERT_TRUE(Open(screen, run.operation, run.level));
    messages = 0;
    if (run.operation == 3) {
        // Through the start panel by the mouse: OK after an explanation (a place no other
        // button covers), otherwise the first choice. Each click waits for the panel to change
        // (or for nothing, where it hit no button), and comes after the one before by more than
        // a double click's interval, as a pupil's separate clicks do.
        auto clickPanel = [&](int dx, int dy) {
            const QRect panel = StartPanel();
            const QImage before = x->Grab(panel);
            QElapsedTimer clock;
            clock.start();
            ClickAt(At(panel, 441, dx, dy));
            WaitFor([&] { return StartPanel() != panel || x->Grab(panel) != before; }, 2000);
            QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 600 - clock.elapsed())));
        };
        for (int i = 0; i < 12 && !StartPanel().isEmpty(); ++i) {
            clickPanel(420, 44);
            if (StartPanel().isEmpty()) break;
            clickPanel(220, 24);
        }
        ASSERT_TRUE(StartPanel().isEmpty()) << "the start panel does not go";
    }
    if (run.level == 7) {
        // The OK of the arrow panel has the focus: Return answers with the row unmoved.
        const QImage before = Settled();
        Key("Return");
        ASSERT_TRUE(MessageOpens(3000));
        CheckMessages(before);
        Key("Return");
        EXPECT_TRUE(MessageGoes());
    }
    for (int k = 0; k < run.keys; ++k) ZeroAndCheck();
    EXPECT_GE(messages, run.keys / 3 + (run.level == 7 ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Screens, MessagesOnScreen,
                         ::testing::Combine(::testing::Values(QSize(800, 600), QSize(1024, 768), QSize(1920, 1080)),
                                            ::testing::ValuesIn(kRuns)),
                         [](const ::testing::TestParamInfo<std::tuple<QSize, Run>>& info) {
                             return Name(std::get<0>(info.param)).toStdString() + "_" + std::get<1>(info.param).name;
                         });

// ---- The arrows

class ArrowsOnScreen : public PupilOnScreen {};

// Multiplication by two digits with decimals: zeros until the product's comma is placed.
// dx held, Return: "riprova", and the mouse let go of while it shows. The comma stays where
// the hold took it. Held again, Return: the explanation, let go of while it shows; in the next
// exercise the first digit typed stays where it is, and nothing else appears in its row.
TEST_F(ArrowsOnScreen, AnArrowHeldThroughAMessageStopsWithIt) {
    if (!HaveTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
    ASSERT_TRUE(Open(QSize(1024, 768), 2, 5));
    for (int k = 0; k < 80 && ArrowPanel().isEmpty(); ++k) ZeroAndCheck();
    const QRect panel = ArrowPanel();
    ASSERT_FALSE(panel.isEmpty()) << "the product's comma is never asked";
    const QPoint dx = At(panel, 361, 276, 20);
    const auto start = BlinkingOnceRepainted();
    ASSERT_EQ(start.size(), 1u);
    const int sumRow = start.begin()->second;
    EXPECT_EQ(start.begin()->first, 19);  // right of the product's last digit

    x->Do({QStringLiteral("mousemove"), QString::number(dx.x()), QString::number(dx.y()), QStringLiteral("mousedown"),
           QStringLiteral("1")});
    QThread::msleep(500);
    Key("Return");
    ASSERT_TRUE(MessageOpens(3000));
    x->Do({QStringLiteral("mouseup"), QStringLiteral("1")});
    QThread::msleep(300);
    Key("Return");
    ASSERT_TRUE(MessageGoes());
    // One cell blinks, the same a second and a half later: a comma that went on moving would
    // leave a trail of cells, or stand still only at the last column.
    const auto afterMessage = BlinkingOnceRepainted();
    QThread::msleep(1500);
    const auto later = Blinking();
    EXPECT_EQ(afterMessage.size(), 1u) << "the comma goes on moving by itself";
    EXPECT_EQ(later, afterMessage) << "the comma goes on moving by itself";
    if (afterMessage.size() == 1) {
        EXPECT_GT(afterMessage.begin()->first, 19) << "the hold moved the comma";
        EXPECT_LT(afterMessage.begin()->first, 31) << "the comma went on moving while the message showed";
    }

    x->Do({QStringLiteral("mousedown"), QStringLiteral("1")});
    QThread::msleep(300);
    Key("Return");
    ASSERT_TRUE(MessageOpens(3000));  // the comma shown in its place, explained
    x->Do({QStringLiteral("mouseup"), QStringLiteral("1")});
    Key("Return");
    ASSERT_TRUE(MessageGoes());
    ASSERT_TRUE(WaitFor([&] { return ArrowPanel().isEmpty(); }, 5000));
    // The first cell of the new partial product, typed until it holds its digit (the cursor
    // then blinks in the next one).
    for (int k = 0; k < 3 && !Holds(Steady(5), 18); ++k) ZeroAndCheck();
    ASSERT_TRUE(Holds(Steady(5), 18));
    QThread::msleep(5000);
    // The digit stands, and nothing was written left of the cell after it (a key that came
    // late to a busy program may have filled that one).
    const std::vector<int> steady = Steady(5);
    EXPECT_TRUE(Holds(steady, 18)) << "the first digit was wiped";
    EXPECT_TRUE(std::all_of(steady.begin(), steady.end(), [](int c) { return c >= 16; })) << "the row was written over";
    EXPECT_NE(sumRow, 5);
}

// Subtraction to align, from the keyboard: Right until the commas stand in one column (read
// off the screen), then dx pressed and Return at once: the row is right, the panel hides,
// and the mouse is let go of afterwards. The aligned row stays where it is.
TEST_F(ArrowsOnScreen, TheAlignmentFromTheKeyboardAndAReleaseAfterTheRightAnswerMovesNothing) {
    if (!HaveTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
    ASSERT_TRUE(Open(QSize(1024, 768), 1, 7));
    QRect panel = ArrowPanel();
    ASSERT_FALSE(panel.isEmpty());
    QImage shot = SheetShot();
    // The minuend's comma, or the gap after its units digit in column 18; the subtrahend's,
    // or the gap after its last digit.
    const auto commaOf = [&](const QImage& image, int row) {
        const std::vector<int> commas = sheet.Commas(image, row);
        if (!commas.empty()) return commas.back();
        const std::vector<int> filled = sheet.Filled(image, row);
        return filled.empty() ? -1 : filled.back() + 1;
    };
    const int target = commaOf(shot, 3);
    const int from = commaOf(shot, 4);
    ASSERT_GE(target, 11);
    ASSERT_GT(target, from);
    ASSERT_TRUE(x->Do({QStringLiteral("key"), QStringLiteral("--repeat"), QString::number(target - from),
                       QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("Right")}));
    QThread::msleep(300);
    shot = SheetShot();
    EXPECT_EQ(commaOf(shot, 4), target) << "Right moves the row a column at a time";
    ASSERT_FALSE(ArrowPanel().isEmpty());

    const QPoint dx = At(panel, 361, 276, 20);
    x->Do({QStringLiteral("mousemove"), QString::number(dx.x()), QString::number(dx.y()), QStringLiteral("mousedown"),
           QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return ArrowPanel().isEmpty(); }, 5000)) << "Return did not confirm the place";
    EXPECT_TRUE(Messages().empty());
    QThread::msleep(300);
    const std::vector<int> aligned = sheet.Filled(SheetShot(), 4);
    x->Do({QStringLiteral("mouseup"), QStringLiteral("1")});
    QThread::msleep(600);
    EXPECT_EQ(sheet.Filled(SheetShot(), 4), aligned) << "the release moved the aligned row";
}

// Two wrong places with Return: the second time the row slides to its place, a column at a
// time, each step on the screen.
TEST_F(ArrowsOnScreen, ARowPlacedWrongTwiceSlidesAColumnAtATime) {
    if (!HaveTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
    ASSERT_TRUE(Open(QSize(1024, 768), 1, 7));
    Key("Return");
    ASSERT_TRUE(MessageOpens(3000));
    Key("Return");
    ASSERT_TRUE(MessageGoes());
    QThread::msleep(300);
    const int first = sheet.Filled(SheetShot(), 4).front();
    QElapsedTimer clock;
    clock.start();
    Key("Return");
    std::vector<int> lefts{first};
    // The row and the panel read off one shot of the screen: once the panel has gone the
    // sheet is the exercise's, its own marks in row 4 no step of the slide.
    WaitFor(
        [&] {
            const QImage shot = x->Grab();
            if (ArrowPanel(shot).isEmpty()) return true;
            const std::vector<int> filled = sheet.Filled(shot, 4);
            if (!filled.empty() && filled.front() != lefts.back()) lefts.push_back(filled.front());
            return false;
        },
        10000);
    const qint64 took = clock.elapsed();
    // Seen at several places on its way (a busy machine may look late, and see a step or more
    // between two looks), always to the right, and a tenth of a second a column at least.
    ASSERT_GE(lefts.size(), 4u) << "the row jumped into place";
    for (size_t i = 1; i < lefts.size(); ++i) EXPECT_GT(lefts[i], lefts[i - 1]) << i;
    EXPECT_GE(took, (lefts.back() - first - 1) * 90) << "the row went faster than a column each 100 ms";
}

// ---- The division's start panel

// "per modificare dividendo e divisore" double-clicked when the divisor has a comma: the
// first click offers the powers of ten (the panel grows to show the third), the second one
// lands on "per 100" and must not answer it, so the three stay offered.
TEST_F(ArrowsOnScreen, ADoubleClickOnTheStartPanelAnswersOneQuestion) {
    if (!HaveTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
    bool tried = false;
    for (int attempt = 0; attempt < 12 && !tried; ++attempt) {
        ASSERT_TRUE(Open(QSize(1024, 768), 3, 9));
        ASSERT_TRUE(WaitFor([&] { return !StartPanel().isEmpty(); }, 5000));
        // Both numbers in row 1 from column 1: five digits of the dividend, ":" in column 11,
        // the divisor after it. A comma right of column 11 is the divisor's.
        const std::vector<int> commas = sheet.Commas(SheetShot(), 1);
        if (commas.empty() || commas.back() <= 11) continue;  // an integer divisor: draw again
        tried = true;
        const QRect panel = StartPanel();
        ClickAt(At(panel, 441, 220, 64), 2);
        QThread::msleep(700);
        const QRect after = StartPanel();
        ASSERT_FALSE(after.isEmpty());
        // 134 of 441 while the three powers show, 89 otherwise.
        EXPECT_GT(after.height() * 441, 110 * after.width()) << "the second click answered the power of ten";
    }
    EXPECT_TRUE(tried) << "no divisor with a comma in twelve exercises";
}

}  // namespace
