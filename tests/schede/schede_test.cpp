// Printed worksheets as a teacher gets them: the window opened from the results menu, the sheet
// printed to PDF through the print dialog's seam and read back with pdftotext. Each exercise
// read from the paper is worked out here with exact arithmetic and compared with the page of
// answers; the number remakes the sheet; the pages break where they fill; the header shows the
// pupil or lines to write on; nothing is recorded and the choices are kept.
#include "launcher_fixture.h"
#include "schede1.h"
#include "sheetreader.h"

#include "core/suitesettings.h"
#include "ui/helpwindow.h"
#include "var1.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <functional>

namespace {

SheetChoice Choice(int program, int exercise, int level, int from = 2, int to = 9) {
    return Normalised({program, exercise, level, from, to});
}

class WorksheetTest : public LauncherTest {
protected:
    void SetUp() override {
        if (!PdfToolsPresent()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    Tschede1f& Sheets() {
        if (!launcher) launcher = Open();
        FromResultsMenu(*launcher, "Schedediesercizidastampare1");
        Tschede1f* s = launcher->Worksheets();
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s->isVisible());
        return *s;
    }
    // Prints a new sheet of the choice whose number comes from the draw; the PDF's path.
    QString Print(Tschede1f& s, const SheetChoice& c, int count, bool answers, int draw, const QString& name = "sheet") {
        s.SetChoice(c);
        s.Edit1->clear();
        s.SpinEdit3->setValue(count);
        s.CheckBox1->setChecked(answers);
        random.Push(draw);
        printers.pdfPath = Path(name + QStringLiteral(".pdf"));
        Click(s.stampabtn);
        return printers.pdfPath;
    }
    // An option is picked by its circle, as a pupil does (the button is wider than its text).
    static void Choose(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
    std::unique_ptr<Tlumetto1> launcher;
};

// ---- Reading the exercises back and working them out

QString Text(const std::vector<Piece>& pieces) {
    QStringList t;
    for (const Piece& p : pieces) t << (p.IsFraction() ? p.numerator + "/" + p.denominator : p.text);
    return t.join(' ');
}

Exact Num(const QString& t) {
    const std::optional<Exact> e = Exact::Parse(t);
    EXPECT_TRUE(e.has_value()) << t.toStdString();
    return e.value_or(Exact{});
}

QString Written(const Exact& e) {
    QString digits = QString::number(e.units).rightJustified(e.decimals + 1, '0');
    if (e.decimals > 0) digits.insert(digits.size() - e.decimals, ',');
    return digits;
}

// The line a question reads, with the answer the test works out put where the blank is.
using LineCheck = std::function<std::vector<Piece>(const std::vector<Piece>& question)>;

// a op b =
std::vector<Piece> Operation(const std::vector<Piece>& q, const QString& sign, const std::function<Exact(Exact, Exact)>& f,
                             const std::function<void(Exact, Exact)>& ranges = {}) {
    EXPECT_EQ(q.size(), 4u) << Text(q).toStdString();
    if (q.size() != 4 || q[1].text != sign || q[3].text != "=") return {};
    const Exact a = Num(q[0].text), b = Num(q[2].text);
    if (ranges) ranges(a, b);
    std::vector<Piece> answer = q;
    answer.push_back(W(Written(f(a, b))));
    return answer;
}

LineCheck Times(int from, int to) {
    return [=](const std::vector<Piece>& q) {
        return Operation(q, "\u00d7", [](Exact a, Exact b) { return a * b; }, [=](Exact a, Exact b) {
            EXPECT_TRUE(a.units >= from && a.units <= to && b.units <= 10) << a.units << " x " << b.units;
        });
    };
}

LineCheck TableDivision(int from, int to) {
    return [=](const std::vector<Piece>& q) {
        return Operation(q, ":", [](Exact a, Exact b) { return Exact{a.units / b.units, 0}; }, [=](Exact a, Exact b) {
            EXPECT_TRUE(b.units >= from && b.units <= to && a.units % b.units == 0 && a.units / b.units <= 10)
                << a.units << " : " << b.units;
        });
    };
}

LineCheck WithinLimit(const QString& sign, int limit) {
    return [=](const std::vector<Piece>& q) {
        const bool add = sign == "+";
        return Operation(q, sign, [=](Exact a, Exact b) { return add ? a + b : a - b; }, [=](Exact a, Exact b) {
            EXPECT_TRUE(b.units >= 1 && (add ? a.units + b.units : a.units) <= limit && (add || a.units > b.units))
                << a.units << sign.toStdString() << b.units;
        });
    };
}

// 345 x 100 = or 3,45 : 1000 =
std::vector<Piece> ByPowerOfTen(const std::vector<Piece>& q) {
    EXPECT_EQ(q.size(), 4u) << Text(q).toStdString();
    if (q.size() != 4) return {};
    const Exact n = Num(q[0].text), p = Num(q[2].text);
    EXPECT_TRUE(p.units == 10 || p.units == 100 || p.units == 1000 || p.units == 10000) << p.units;
    int zeros = 0;
    for (int64_t v = p.units; v > 1; v /= 10) ++zeros;
    Exact r = q[1].text == "\u00d7" ? n * p : Exact{n.units, n.decimals + zeros};
    // Written without the zeros that end a decimal part.
    while (r.decimals > 0 && r.units % 10 == 0) r = {r.units / 10, r.decimals - 1};
    std::vector<Piece> answer = q;
    answer.insert(answer.begin() + 4, W(Written(r)));
    return answer;
}

// 25,45 m = ... cm
std::vector<Piece> Conversion(const std::vector<Piece>& q) {
    static const QStringList units = {"mm", "cm", "dm", "m", "dam", "hm", "km"};
    EXPECT_EQ(q.size(), 4u) << Text(q).toStdString();
    if (q.size() != 4 || q[2].text != "=") return {};
    const int from = static_cast<int>(units.indexOf(q[1].text)), to = static_cast<int>(units.indexOf(q[3].text));
    EXPECT_TRUE(from >= 0 && to >= 0 && from != to) << Text(q).toStdString();
    Exact r = Num(q[0].text);
    for (int k = to; k < from; ++k) r = r * Exact{10, 0};
    for (int k = from; k < to; ++k) r = {r.units, r.decimals + 1};
    while (r.decimals > 0 && r.units % 10 == 0) r = {r.units / 10, r.decimals - 1};
    std::vector<Piece> answer = q;
    answer.insert(answer.begin() + 3, W(Written(r)));
    return answer;
}

// a/b di N =
std::vector<Piece> FractionOfNumber(const std::vector<Piece>& q) {
    EXPECT_EQ(q.size(), 4u) << Text(q).toStdString();
    if (q.size() != 4 || !q[0].IsFraction() || q[1].text != "di") return {};
    const int a = q[0].numerator.toInt(), b = q[0].denominator.toInt(), n = q[2].text.toInt();
    EXPECT_EQ(n % b, 0) << Text(q).toStdString();
    std::vector<Piece> answer = q;
    answer.push_back(W(QString::number(n / b * a)));
    return answer;
}

// The guided calculation: "3/8 di 48 → 48 : __ = __ ; __ × __ = __", or for the number from
// its fraction "3/8 di ? = 48 → ...": the number divided by the denominator (by the numerator
// when the number is found), the quotient times the other term.
LineCheck Guided(bool fromFraction) {
    return [=](const std::vector<Piece>& q) {
        const QStringList head = fromFraction ? QStringList{"di", "?", "="} : QStringList{"di"};
        const int at = static_cast<int>(head.size()) + 1;  // the number after the fraction and the head
        EXPECT_EQ(q.size(), static_cast<size_t>(at + 8)) << Text(q).toStdString();
        if (q.size() != static_cast<size_t>(at + 8) || !q[0].IsFraction()) return std::vector<Piece>{};
        for (int i = 0; i < head.size(); ++i) EXPECT_EQ(q[static_cast<size_t>(i + 1)].text, head[i]);
        const QString n = q[static_cast<size_t>(at)].text;
        const std::vector<Piece> steps(q.begin() + at + 1, q.end());
        EXPECT_EQ(steps, (std::vector<Piece>{W("\u2192"), W(n), W(":"), W("="), W(";"), W("\u00d7"), W("=")}))
            << Text(q).toStdString();
        const int a = q[0].numerator.toInt(), b = q[0].denominator.toInt(), number = n.toInt();
        const int divisor = fromFraction ? a : b, multiplier = fromFraction ? b : a;
        EXPECT_EQ(number % divisor, 0) << Text(q).toStdString();
        const QString quotient = QString::number(number / divisor);
        std::vector<Piece> answer(q.begin(), q.begin() + at + 1);
        for (const QString& w : {QString("\u2192"), n, QString(":"), QString::number(divisor), QString("="), quotient,
                                 QString(";"), quotient, QString("\u00d7"), QString::number(multiplier), QString("="),
                                 QString::number(number / divisor * multiplier)})
            answer.push_back(W(w));
        return answer;
    };
}

// A/B [ ] C/D
std::vector<Piece> Comparison(const std::vector<Piece>& q) {
    EXPECT_EQ(q.size(), 2u) << Text(q).toStdString();
    if (q.size() != 2 || !q[0].IsFraction() || !q[1].IsFraction()) return {};
    const int64_t left = q[0].numerator.toLongLong() * q[1].denominator.toLongLong();
    const int64_t right = q[1].numerator.toLongLong() * q[0].denominator.toLongLong();
    return {q[0], W(left < right ? "<" : left > right ? ">" : "="), q[1]};
}

// 0,07 = [ ]/[ ]: the decimal fraction
std::vector<Piece> DecimalToFraction(const std::vector<Piece>& q) {
    EXPECT_EQ(q.size(), 2u) << Text(q).toStdString();
    if (q.size() != 2) return {};
    const Exact d = Num(q[0].text);
    std::vector<Piece> answer = q;
    answer.push_back(F(QString::number(d.units), "1" + QString(d.decimals, '0')));
    return answer;
}

// The rows of a column operation: the numbers with their signs on the right, or in one row.
struct ReadOperation {
    std::vector<Exact> numbers;
    QString sign;
};

bool EndsWithSign(const QString& row) { return !row.isEmpty() && !row.back().isDigit() && row.back() != ','; }

ReadOperation ReadColumns(const QStringList& rows) {
    ReadOperation op;
    if (rows.size() == 2 && !EndsWithSign(rows[0]) && !EndsWithSign(rows[1])) {  // dividend | divisor
        op.numbers = {Num(rows[0]), Num(rows[1])};
        op.sign = ":";
        return op;
    }
    if (rows.size() == 1) {  // to be put in columns: "0,8408+0,1+0,863="
        QString row = rows[0];
        EXPECT_TRUE(row.endsWith('=')) << row.toStdString();
        row.chop(1);
        const QString sign = row.contains('+') ? "+" : "\u2212";
        for (const QString& n : row.split(sign)) op.numbers.push_back(Num(n));
        op.sign = sign;
        return op;
    }
    for (const QString& row : rows) {
        const QString last = row.right(1);
        op.numbers.push_back(Num(row.chopped(1)));
        if (last != "=") op.sign = last;
    }
    return op;
}

QStringList Words(const std::vector<Piece>& pieces) {
    QStringList w;
    for (const Piece& p : pieces) w << p.text;
    return w;
}

// "847 : 3 = 282 resto 1"; with a comma in the divisor both numbers are first multiplied by
// the power of ten that takes it away: "38,25 : 1,7 = 382,5 : 17 = 22,5 resto 0". Then the
// remainder of the printed division is said too, which is another: "45,866 : 7,3 = 458,66 :
// 73 = 6,28 resto 0,22 (nella divisione 45,866 : 7,3 il resto è 0,022)", for a parent who
// checks 7,3 x 6,28 + 0,022 = 45,866.
void CheckDivisionAnswer(const Exact& dividend, const Exact& divisor, const std::vector<Piece>& answer) {
    Exact a = dividend, b = divisor;
    QStringList expected = {Written(a), ":", Written(b), "="};
    if (b.decimals > 0) {
        // The comma moves as many places right; zeros are written where the dividend has none.
        const int shift = b.decimals;
        a = dividend.decimals >= shift ? Exact{dividend.units, dividend.decimals - shift} : Exact{dividend.At(shift).units, 0};
        b = {b.units, 0};
        expected << Written(a) << ":" << Written(b) << "=";
    }
    Exact q, r;
    Divide(a, b, q, r);
    EXPECT_TRUE(r.units >= 0 && r.units < b.units);  // r is counted in the dividend's last place
    const QStringList read = Words(answer);
    const bool changed = divisor.decimals > 0 && r.units != 0;
    ASSERT_EQ(read.size(), expected.size() + 3 + (changed ? 9 : 0)) << read.join(' ').toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        if (i % 2 == 0 && expected[i] != "=") EXPECT_TRUE(Num(read[i]) == Num(expected[i])) << read.join(' ').toStdString();
        else EXPECT_EQ(read[i], expected[i]);
    }
    EXPECT_TRUE(Num(read[expected.size()]) == q) << read.join(' ').toStdString() << " expected " << Written(q).toStdString();
    EXPECT_EQ(read[expected.size() + 1], "resto");
    EXPECT_TRUE(Num(read[expected.size() + 2]) == r) << read.join(' ').toStdString() << " expected " << Written(r).toStdString();
    if (!changed) return;
    const Exact given = dividend - divisor * q;
    const QStringList remark = read.mid(expected.size() + 3);
    EXPECT_EQ(remark.mid(0, 2), (QStringList{"(nella", "divisione"})) << read.join(' ').toStdString();
    EXPECT_TRUE(Num(remark[2]) == dividend && Num(remark[4]) == divisor) << read.join(' ').toStdString();
    EXPECT_EQ(remark.mid(5, 3), (QStringList{"il", "resto", "è"})) << read.join(' ').toStdString();
    ASSERT_TRUE(remark[8].endsWith(')')) << read.join(' ').toStdString();
    EXPECT_TRUE(Num(remark[8].chopped(1)) == given)
        << read.join(' ').toStdString() << " expected " << Written(given).toStdString();
}

// The answer line of a column operation: "a + b = r".
void CheckColumnAnswer(const QStringList& rows, const std::vector<Piece>& answer) {
    const ReadOperation op = ReadColumns(rows);
    ASSERT_FALSE(op.numbers.empty());
    if (op.sign == ":") {
        CheckDivisionAnswer(op.numbers[0], op.numbers[1], answer);
        return;
    }
    Exact expected = op.numbers[0];
    QStringList line = {Written(op.numbers[0])};
    for (size_t i = 1; i < op.numbers.size(); ++i) {
        if (op.sign == "+") expected = expected + op.numbers[i];
        else if (op.sign == "\u2212") expected = expected - op.numbers[i];
        else expected = expected * op.numbers[i];
        line << op.sign << Written(op.numbers[i]);
    }
    ASSERT_GE(answer.size(), 3u) << Text(answer).toStdString();
    QStringList read;
    for (size_t i = 0; i + 2 < answer.size(); ++i) read << answer[i].text;
    // The same numbers as on the paper (however many decimals each was written with).
    ASSERT_EQ(read.size(), line.size()) << Text(answer).toStdString();
    for (int i = 0; i < read.size(); i += 2) EXPECT_TRUE(Num(read[i]) == Num(line[i])) << Text(answer).toStdString();
    EXPECT_EQ(answer[answer.size() - 2].text, "=");
    EXPECT_TRUE(Num(answer.back().text) == expected)
        << Text(answer).toStdString() << " expected " << Written(expected).toStdString();
}

struct ReadBackCase {
    const char* name;
    SheetChoice choice;
    int count;
    LineCheck check;  // empty: a column operation
};

void PrintTo(const ReadBackCase& c, std::ostream* os) { *os << c.name; }

class ReadBackTest : public WorksheetTest, public ::testing::WithParamInterface<ReadBackCase> {};

// Two columns of 87.5 mm with 5 mm between them, from 15 mm to 195 mm of the paper: no word of
// a line runs past its column, or past the margin in a line across the page.
void ExpectLinesWithinTheirColumns(const PdfPage& page, int pageNumber) {
    const double mm = 72 / 25.4, right = 195 * mm, gap = 5 * mm;
    const std::vector<PdfWord> labels = Labels(page);
    for (const PdfWord& label : labels) {
        double end = right;
        for (const PdfWord& other : labels)
            if (other.x0 > label.x1 && std::abs(other.Middle() - label.Middle()) < 15) end = std::min(end, other.x0 - gap);
        for (const PdfWord& w : page) {
            if (w.x0 <= label.x1 || w.x0 >= end || std::abs(w.Middle() - label.Middle()) >= 15) continue;
            EXPECT_LE(w.x1, end + 0.3) << "page " << pageNumber << ", " << label.text.toStdString() << " "
                                       << w.text.toStdString() << " ends " << (w.x1 - end) / mm << " mm past its column";
        }
    }
}

TEST_P(ReadBackTest, EveryExerciseOnThePaperHasItsOwnAnswerOnThePagesOfAnswers) {
    const ReadBackCase& c = GetParam();
    Tschede1f& s = Sheets();
    const QString pdf = Print(s, c.choice, c.count, true, 2718);
    const std::vector<PdfPage> all = ReadPdfWords(pdf);
    const QStringList texts = ReadPdfText(pdf);
    ASSERT_EQ(all.size(), static_cast<size_t>(texts.size()));
    EXPECT_TRUE(errors.shown.empty());
    std::vector<PdfPage> pages;
    std::map<int, std::vector<Piece>> answers;
    for (size_t p = 0; p < all.size(); ++p) {
        ExpectLinesWithinTheirColumns(all[p], static_cast<int>(p + 1));
        if (texts[static_cast<int>(p)].contains("soluzioni")) answers.merge(NumberedLines(all[p]));
        else pages.push_back(all[p]);
    }
    ASSERT_EQ(answers.size(), static_cast<size_t>(c.count));
    int seen = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        if (c.check) {
            for (const auto& [n, question] : NumberedLines(pages[p])) {
                SCOPED_TRACE("exercise " + std::to_string(n) + ": " + Text(question).toStdString());
                EXPECT_EQ(answers.at(n), c.check(question));
                ++seen;
            }
        } else {
            for (const auto& [n, rows] : ColumnOperations(pages[p])) {
                SCOPED_TRACE("exercise " + std::to_string(n) + ": " + rows.join(" / ").toStdString());
                CheckColumnAnswer(rows, answers.at(n));
                ++seen;
            }
        }
    }
    EXPECT_EQ(seen, c.count);
}

using namespace SheetProgramOf;
INSTANTIATE_TEST_SUITE_P(
    Programs, ReadBackTest,
    ::testing::Values(
        ReadBackCase{"TablesTwoToNine", Choice(Tab, 0, 1, 2, 9), 40, Times(2, 9)},
        ReadBackCase{"DivisionsThreeToFive", Choice(Tab, 1, 1, 3, 5), 24, TableDivision(3, 5)},
        ReadBackCase{"AdditionsWithinTen", Choice(Contarello, 0, 1), 20, WithinLimit("+", 10)},
        ReadBackCase{"SubtractionsWithinThirty", Choice(Contarello, 1, 3), 40, WithinLimit("\u2212", 30)},
        ReadBackCase{"TimesAndByPowersOfTen", Choice(Ulmo, 0, 7), 40, ByPowerOfTen},
        ReadBackCase{"LengthsUpToTenThousand", Choice(Ulmo, 1, 8), 30, Conversion},
        ReadBackCase{"FractionOfANumber", Choice(Frazioni, 0, 6), 40, FractionOfNumber},
        ReadBackCase{"FractionOfANumberGuided", Choice(Frazioni, 0, 5), 30, Guided(false)},
        ReadBackCase{"NumberFromItsFractionGuided", Choice(Frazioni, 1, 3), 20, Guided(true)},
        ReadBackCase{"ComparingFractions", Choice(Frazioni, 3, 8), 40, Comparison},
        ReadBackCase{"DecimalsToFractions", Choice(Frazioni, 4, 3), 20, DecimalToFraction},
        ReadBackCase{"AdditionsTwoDigits", Choice(Quattro, OperationOf::Addition, 3), 30, {}},
        ReadBackCase{"AdditionsThreeAddendsWithDecimals", Choice(Quattro, OperationOf::Addition, 8), 25, {}},
        ReadBackCase{"AdditionsToPutInColumns", Choice(Quattro, OperationOf::Addition, 9), 12, {}},
        ReadBackCase{"ThreeDigitSubtractions", Choice(Quattro, OperationOf::Subtraction, 3), 20, {}},
        ReadBackCase{"ChainBorrows", Choice(Quattro, OperationOf::Subtraction, 6), 20, {}},
        ReadBackCase{"SubtractionsToPutInColumns", Choice(Quattro, OperationOf::Subtraction, 7), 12, {}},
        ReadBackCase{"ThreeDigitsTimesTwo", Choice(Quattro, OperationOf::Multiplication, 3), 20, {}},
        ReadBackCase{"FiveDigitsTimesThreeWithCommas", Choice(Quattro, OperationOf::Multiplication, 6), 20, {}},
        ReadBackCase{"ThreeDigitsByOne", Choice(Quattro, OperationOf::Division, 2), 20, {}},
        ReadBackCase{"DividendWithComma", Choice(Quattro, OperationOf::Division, 7), 20, {}},
        ReadBackCase{"DivisorWithComma", Choice(Quattro, OperationOf::Division, 8), 30, {}},
        ReadBackCase{"ThreeDigitDivisorWithComma", Choice(Quattro, OperationOf::Division, 9), 30, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The number

TEST_F(WorksheetTest, TheNumberTypedAgainMakesTheSameSheetWhateverTheWindowShows) {
    Tschede1f& s = Sheets();
    const SheetChoice level = Choice(Quattro, OperationOf::Addition, 6);
    const QStringList first = ReadPdfText(Print(s, level, 20, true, 1234, "first"));
    const QString number = s.Edit1->text();
    EXPECT_EQ(number, QString::number(SheetNumber(level, 1234)));
    ASSERT_EQ(first.size(), 3);  // the exercises, the back of their sheet, the answers
    EXPECT_TRUE(first[0].contains("Scheda n. " + number));

    // Another program chosen, then the number typed: the window comes back to the level.
    s.SetChoice(Choice(Frazioni, 2, 1));
    s.SpinEdit3->setValue(20);
    QTest::keyClicks(s.Edit1, number);
    QTest::keyClick(s.Edit1, Qt::Key_Return);
    EXPECT_EQ(s.Choice(), level);
    printers.pdfPath = Path("again.pdf");
    Click(s.stampabtn);
    EXPECT_EQ(ReadPdfText(printers.pdfPath), first);

    // A shorter sheet of the number is the start of the longer one.
    s.SpinEdit3->setValue(6);
    printers.pdfPath = Path("short.pdf");
    Click(s.stampabtn);
    const auto longer = ReadPdfWords(Path("first.pdf")), shorter = ReadPdfWords(printers.pdfPath);
    const auto all = ColumnOperations(longer[0]), start = ColumnOperations(shorter[0]);
    ASSERT_EQ(start.size(), 6u);
    for (const auto& [n, rows] : start) EXPECT_EQ(rows, all.at(n)) << n;
}

TEST_F(WorksheetTest, ANumberOfNoSheetPrintsNothingAndSaysSo) {
    Tschede1f& s = Sheets();
    for (const char* typed : {"100172", "99999", "999"}) {
        s.Edit1->setText(typed);
        printers.pdfPath = Path("none.pdf");
        Click(s.stampabtn);
        EXPECT_EQ(printers.asked, 0) << typed;
        EXPECT_EQ(s.Label5->text(), "Nessuna scheda ha questo numero") << typed;
        EXPECT_FALSE(Exists("none.pdf"));
    }
    // Changing the choice starts a new sheet: the number goes, and so does the message.
    s.SetChoice(Choice(Tab, 0, 1));
    Choose(s.RadioGroup1->Button(0));
    EXPECT_TRUE(s.Edit1->text().isEmpty());
    EXPECT_TRUE(s.Label5->text().isEmpty());
}

// ---- Pages

struct PagesCase {
    const char* name;
    SheetChoice choice;
    int count;
    bool answers;
    std::vector<std::pair<int, int>> exercisePages;  // first and last number on each page
    bool blank;  // a blank page before the answers
};

void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }

class PagesTest : public WorksheetTest, public ::testing::WithParamInterface<PagesCase> {};

// Printed to a PDF file, which may go to paper two-sided later: the answers begin on a sheet
// of paper of their own.
TEST_P(PagesTest, PagesFillInOrderAndTheAnswersComeLastOnASheetOfTheirOwn) {
    const PagesCase& c = GetParam();
    Tschede1f& s = Sheets();
    const QString pdf = Print(s, c.choice, c.count, c.answers, 77);
    const std::vector<PdfPage> pages = ReadPdfWords(pdf);
    const QStringList texts = ReadPdfText(pdf);
    const size_t total = c.exercisePages.size() + (c.blank ? 1 : 0) + (c.answers ? 1 : 0);
    ASSERT_EQ(pages.size(), total);
    const bool columns = c.choice.Program == Quattro;
    for (size_t p = 0; p < c.exercisePages.size(); ++p) {
        std::vector<int> numbers;
        if (columns) for (const auto& op : ColumnOperations(pages[p])) numbers.push_back(op.first);
        else for (const auto& line : NumberedLines(pages[p])) numbers.push_back(line.first);
        ASSERT_FALSE(numbers.empty()) << "page " << p + 1;
        EXPECT_EQ(numbers.front(), c.exercisePages[p].first) << "page " << p + 1;
        EXPECT_EQ(numbers.back(), c.exercisePages[p].second) << "page " << p + 1;
        EXPECT_EQ(numbers.size(), static_cast<size_t>(c.exercisePages[p].second - c.exercisePages[p].first + 1));
        EXPECT_FALSE(texts[static_cast<int>(p)].contains("soluzioni"));
    }
    for (size_t p = 0; p < total; ++p)
        EXPECT_TRUE(texts[static_cast<int>(p)].contains(QString("pagina %1 di %2").arg(p + 1).arg(total))) << p + 1;
    if (c.blank) {
        // Nothing but the footer, which says whose page it is.
        const PdfPage& blank = pages[c.exercisePages.size()];
        QStringList words;
        for (const PdfWord& w : blank) words << w.text;
        EXPECT_EQ(words.join(' '), QString("Scheda n. %1 pagina %2 di %3")
                                       .arg(s.Edit1->text())
                                       .arg(c.exercisePages.size() + 1)
                                       .arg(total));
    }
    if (c.answers) {
        EXPECT_TRUE(texts.back().contains("soluzioni"));
        EXPECT_EQ(NumberedLines(pages.back()).size(), static_cast<size_t>(c.count));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, PagesTest,
    ::testing::Values(
        // Two columns of 20 lines; with fractions to fill or compare two columns of 14.
        PagesCase{"FortyTablesOnOnePage", Choice(Tab, 0, 1), 40, true, {{1, 40}}, true},
        PagesCase{"FortyComparisonsOnTwoPages", Choice(Frazioni, 3, 1), 40, true, {{1, 28}, {29, 40}}, false},
        PagesCase{"SixLinesWithoutAnswers", Choice(Contarello, 0, 2), 6, false, {{1, 6}}, false},
        // Squared paper of 36 x 46 squares, a free square under each row but the last:
        // two-digit additions in boxes of 12 x 6, three a row, seven rows (41 squares);
        // three digits divided by one in boxes of 12 x 7 (the dividend, the line, the divisor
        // and three quotient digits; three rows of remainders), three a row, six rows.
        PagesCase{"FortyAdditionsInBoxesOfTwentyOne", Choice(Quattro, 0, 1), 40, true, {{1, 21}, {22, 40}}, false},
        PagesCase{"DivisionsByOneDigitEighteenAPage", Choice(Quattro, OperationOf::Division, 2), 40, true,
                  {{1, 18}, {19, 36}, {37, 40}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows of a page of squared paper, from the labels of its operations: how many a row.
std::vector<int> OperationsARow(const PdfPage& page) {
    std::vector<double> rows;
    std::vector<int> counts;
    for (const PdfWord& label : Labels(page)) {
        const auto it = std::find_if(rows.begin(), rows.end(), [&](double y) { return std::abs(y - label.y0) < 3; });
        if (it == rows.end()) {
            rows.push_back(label.y0);
            counts.push_back(1);
        } else {
            ++counts[static_cast<size_t>(it - rows.begin())];
        }
    }
    return counts;
}

struct CommaDivisorCase {
    int level;
    int draw;
    int mostPages;
};

void PrintTo(const CommaDivisorCase& c, std::ostream* os) { *os << "level " << c.level << " draw " << c.draw; }

class CommaDivisorPagesTest : public WorksheetTest, public ::testing::WithParamInterface<CommaDivisorCase> {};

// Five digits divided by two (level 8) or three (level 9), the divisor's comma anywhere: a
// division is at most 18 squares wide (2 for its number, the 5 digits and 2 for the zeros the
// comma's move may add, the line, up to 6 quotient digits, the rule's square and a free one),
// so two go in a row whatever the others are. At level 8 a division is at most 10 squares tall
// with its free square (the quotient of 6 digits is its rows of remainders too), at level 9 at
// most 9 (5 quotient digits): four rows or five of 46 squares, 40 divisions on five pages or
// four. Their answers, the longest of the suite, stay within their column.
TEST_P(CommaDivisorPagesTest, DivisionsGoTwoARowHoweverWideTheOthers) {
    const CommaDivisorCase& c = GetParam();
    Tschede1f& s = Sheets();
    const QString pdf = Print(s, Choice(Quattro, OperationOf::Division, c.level), 40, true, c.draw);
    std::vector<PdfPage> pages = ReadPdfWords(pdf);
    const QStringList texts = ReadPdfText(pdf);
    ASSERT_TRUE(!texts.isEmpty() && texts.back().contains("soluzioni"));
    ExpectLinesWithinTheirColumns(pages.back(), static_cast<int>(pages.size()));
    // The exercises: neither the answers nor the back of the last sheet of them.
    while (!pages.empty() && (texts[static_cast<int>(pages.size() - 1)].contains("soluzioni") || Labels(pages.back()).empty()))
        pages.pop_back();
    EXPECT_LE(pages.size(), static_cast<size_t>(c.mostPages));
    int seen = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<int> rows = OperationsARow(pages[p]);
        if (p + 1 < pages.size()) {
            EXPECT_GE(rows.size(), 4u) << "page " << p + 1;
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            seen += rows[r];
            EXPECT_TRUE(rows[r] == 2 || seen == 40) << "page " << p + 1 << " row " << r + 1 << ": " << rows[r];
        }
    }
    EXPECT_EQ(seen, 40);
}

INSTANTIATE_TEST_SUITE_P(Levels, CommaDivisorPagesTest,
                         ::testing::Values(CommaDivisorCase{8, 1, 5}, CommaDivisorCase{8, 2, 5},
                                           CommaDivisorCase{8, 3, 5}, CommaDivisorCase{9, 1, 4},
                                           CommaDivisorCase{9, 2, 4}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Draw" + std::to_string(info.param.draw);
                         });

// The boxes of a fraction to fill, over and under its bar, a line of ink each edge: down the
// middle of the boxes, the lower box of one exercise and the upper box of the next stand apart
// as on a sheet of 28, where a child tells whose they are.
// The white between the lower box of each exercise of the left column and the upper box of
// the next one, in millimetres.
std::vector<double> GapsBetweenBoxes(const QString& pdf) {
    const PdfPage page = ReadPdfWords(pdf).at(0);
    const QImage image = RenderPdfPage(pdf, 1);
    EXPECT_FALSE(image.isNull());
    // The boxes follow the "=" of each line.
    std::vector<const PdfWord*> equals;
    for (const PdfWord& w : page)
        if (w.text == "=" && w.x0 < 595 / 2) equals.push_back(&w);
    double right = 0, top = 842, bottom = 0;
    for (const PdfWord* e : equals) {
        right = std::max(right, e->x1);
        top = std::min(top, e->y0 - 30);
        bottom = std::max(bottom, e->y1 + 30);
    }
    const auto ink = InkDown(image, right + 10, top, bottom);
    // Edge, edge, bar, edge, edge: five a fraction.
    EXPECT_EQ(ink.size(), 5 * equals.size());
    std::vector<double> gaps;
    for (size_t k = 0; 5 * k + 5 < ink.size(); ++k) gaps.push_back((ink[5 * k + 5].first - ink[5 * k + 4].second) * 25.4 / 72);
    return gaps;
}

// The boxes of a fraction to fill, over and under its bar: on a full page of 40 the lower box
// of one exercise and the upper box of the next stand as far apart as on a sheet of 28, where
// a child tells whose they are.
TEST_F(WorksheetTest, TheBoxesOfOneFractionStandClearOfTheNextOnesOnAFullPage) {
    Tschede1f& s = Sheets();
    const std::vector<double> roomy = GapsBetweenBoxes(Print(s, Choice(Frazioni, 2, 2), 28, false, 13, "roomy"));
    const std::vector<double> full = GapsBetweenBoxes(Print(s, Choice(Frazioni, 2, 2), 40, false, 13, "full"));
    ASSERT_EQ(roomy.size(), 13u);
    ASSERT_EQ(full.size(), 13u);
    EXPECT_GT(roomy.front(), 2.5);
    for (size_t k = 0; k < full.size(); ++k)
        EXPECT_GE(full[k], roomy.front() - 0.1) << "between exercises " << k + 1 << " and " << k + 2 << ": " << full[k] << " mm";
}

// ---- Printing two-sided, and the answers alone

TEST(WorksheetPlanTest, TheBlankPageComesOnlyWhereTheAnswersWouldBeOnTheBackOfTheExercises) {
    const Worksheet one = MakeWorksheet(SheetNumber(Choice(Tab, 0, 1), 3), 40);  // one page of exercises
    const Worksheet two = MakeWorksheet(SheetNumber(Choice(Frazioni, 3, 1), 3), 40);  // two
    const auto kinds = [](const std::vector<SheetPage>& pages) {
        std::vector<PageKind> k;
        for (const SheetPage& p : pages) k.push_back(p.Kind);
        return k;
    };
    using K = PageKind;
    EXPECT_EQ(kinds(PlanPages(one, SheetParts::ExercisesAndAnswers, true)), (std::vector<K>{K::Exercises, K::Blank, K::Answers}));
    EXPECT_EQ(kinds(PlanPages(one, SheetParts::ExercisesAndAnswers, false)), (std::vector<K>{K::Exercises, K::Answers}));
    EXPECT_EQ(kinds(PlanPages(two, SheetParts::ExercisesAndAnswers, true)),
              (std::vector<K>{K::Exercises, K::Exercises, K::Answers}));
    EXPECT_EQ(kinds(PlanPages(one, SheetParts::Exercises, true)), (std::vector<K>{K::Exercises}));
    EXPECT_EQ(kinds(PlanPages(one, SheetParts::Answers, true)), (std::vector<K>{K::Answers}));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_TRUE(MayPrintTwoSided(printer));
}

TEST_F(WorksheetTest, TheAnswersAlonePrintTheirOwnPagesAndTheChoiceIsKept) {
    Tschede1f& s = Sheets();
    // Either box brings the other along as it must: the answers alone are answers.
    s.CheckBox1->setChecked(false);
    s.CheckBox2->setChecked(true);
    EXPECT_TRUE(s.CheckBox1->isChecked());
    s.CheckBox1->setChecked(false);
    EXPECT_FALSE(s.CheckBox2->isChecked());

    const SheetChoice comparisons = Choice(Frazioni, 3, 2);
    const QString both = Print(s, comparisons, 40, true, 21, "both");
    const QString number = s.Edit1->text();
    s.CheckBox2->setChecked(true);
    printers.pdfPath = Path("answers.pdf");
    Click(s.stampabtn);
    const QStringList alone = ReadPdfText(printers.pdfPath);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_TRUE(alone[0].contains("Le frazioni - soluzioni"));
    EXPECT_TRUE(alone[0].contains("pagina 1 di 1"));
    EXPECT_TRUE(alone[0].contains("Scheda n. " + number));
    // The same answers as at the end of the whole sheet.
    EXPECT_EQ(NumberedLines(ReadPdfWords(printers.pdfPath).at(0)), NumberedLines(ReadPdfWords(both).back()));

    s.close();
    launcher.reset();
    Tschede1f& again = Sheets();
    EXPECT_TRUE(again.CheckBox1->isChecked());
    EXPECT_TRUE(again.CheckBox2->isChecked());
}

// ---- Short sheets, and the name of the file

TEST_F(WorksheetTest, AShortSheetSpreadsOverThePage) {
    Tschede1f& s = Sheets();
    const double middle = 842.0 / 2;
    const PdfPage lines = ReadPdfWords(Print(s, Choice(Contarello, 0, 1), 6, false, 4, "lines")).at(0);
    const PdfPage columns = ReadPdfWords(Print(s, Choice(Quattro, OperationOf::Addition, 5), 6, false, 4, "columns")).at(0);
    for (const PdfPage* page : {&lines, &columns}) {
        const std::vector<PdfWord> labels = Labels(*page);
        ASSERT_EQ(labels.size(), 6u);
        double lowest = 0;
        for (const PdfWord& l : labels) lowest = std::max(lowest, l.y0);
        EXPECT_GT(lowest, middle) << "the last exercise stands in the upper half of the page";
    }
}

TEST_F(WorksheetTest, TheDialogOffersEachSheetItsOwnFileNameBesideTheLastOne) {
    Tschede1f& s = Sheets();
    QDir(dir.path()).mkdir("schede");
    Print(s, Choice(Tab, 0, 1), 10, false, 8, "schede/prima");
    EXPECT_TRUE(Exists("schede/prima.pdf"));
    s.Edit1->clear();
    random.Push(9);
    printers.pdfPath = Path("schede/seconda.pdf");
    Click(s.stampabtn);
    EXPECT_EQ(printers.lastFileName, Path("schede/Scheda n. " + s.Edit1->text() + ".pdf"));
}

// ---- What the paper shows of quattro's sheet

TEST_F(WorksheetTest, ASubtrahendThatTheSheetBeginsWithZeroIsPrintedWithIt) {
    Tschede1f& s = Sheets();
    const std::vector<PdfPage> pages = ReadPdfWords(Print(s, Choice(Quattro, OperationOf::Subtraction, 6), 40, false, 5));
    int zeros = 0, seen = 0;
    for (const PdfPage& page : pages)
        for (const auto& [n, rows] : ColumnOperations(page)) {
            ++seen;
            // Six digits and the sign in both rows, as the column sheet writes them.
            ASSERT_EQ(rows.size(), 2) << n;
            EXPECT_TRUE(QRegularExpression("^\\d{6}\u2212$").match(rows[0]).hasMatch()) << rows[0].toStdString();
            EXPECT_TRUE(QRegularExpression("^\\d{6}=$").match(rows[1]).hasMatch()) << rows[1].toStdString();
            if (rows[1].startsWith('0')) ++zeros;
        }
    EXPECT_EQ(seen, 40);
    EXPECT_GT(zeros, 0);  // the sheet has a minuend that begins with 1
}

// ---- Header and footer

TEST_F(WorksheetTest, TheHeaderNamesThePupilOfThePupilFileOrLeavesLinesToWriteOn) {
    WritePupil("Giulia Rossi", "classe 3B", "Scuola Collodi");
    Tschede1f& s = Sheets();
    QString page = ReadPdfText(Print(s, Choice(Tab, 0, 1), 10, true, 5, "named")).value(0);
    const QString number = s.Edit1->text();
    EXPECT_TRUE(page.contains(QRegularExpression("Nome: +Giulia Rossi +Classe: +3B +Data: 20/12/26"))) << page.toStdString();
    EXPECT_TRUE(page.contains("Le tabelline"));
    // Under the level, what the pupil is to do.
    EXPECT_TRUE(page.contains(QRegularExpression(
        "tabellina della moltiplicazione - dalla tabellina del 2 alla tabellina del 9 *\n *Scrivi il risultato\\.")))
        << page.toStdString();
    EXPECT_TRUE(page.contains("Scheda n. " + number));

    Remove("alunno.att");
    page = ReadPdfText(Print(s, Choice(Tab, 0, 1), 10, true, 5, "unnamed")).value(0);
    EXPECT_TRUE(page.contains(QRegularExpression("Nome: +Classe: +Data: 20/12/26"))) << page.toStdString();
    EXPECT_FALSE(page.contains("Giulia"));
    EXPECT_TRUE(page.contains("Scheda n. " + number));
}

// ---- What stays on the disk

TEST_F(WorksheetTest, PrintingRecordsNothingAndKeepsTheChoicesInTheSuitesOwnFile) {
    WritePupil("Giulia Rossi", "3B");
    const QByteArray settings = ReadFile("lm1.ini");
    {
        Tschede1f& s = Sheets();
        Print(s, Choice(Ulmo, 2, 5), 12, false, 9);
        ASSERT_TRUE(Exists("sheet.pdf"));
        s.close();
    }
    EXPECT_EQ(ReadFile("lm1.ini"), settings);
    EXPECT_FALSE(Exists("Giulia_R.rs1"));
    EXPECT_TRUE(Exists(SuiteSettingsFileName));

    launcher.reset();
    Tschede1f& again = Sheets();
    EXPECT_EQ(again.Choice(), Choice(Ulmo, 2, 5));
    EXPECT_EQ(again.SpinEdit3->value(), 12);
    EXPECT_FALSE(again.CheckBox1->isChecked());
    EXPECT_TRUE(again.Edit1->text().isEmpty());
    // Each program keeps its own exercise and level.
    Choose(again.RadioGroup1->Button(Quattro));
    Choose(again.RadioGroup3->Button(4));
    Choose(again.RadioGroup1->Button(Ulmo));
    EXPECT_EQ(again.Choice(), Choice(Ulmo, 2, 5));
    Choose(again.RadioGroup1->Button(Quattro));
    EXPECT_EQ(again.Choice(), Choice(Quattro, 0, 5));
}

// On a full disk the choices cannot be kept: the box says why, and the sheet is printed all
// the same. The next window then starts from the choices last kept.
TEST_F(WorksheetTest, ChoicesThatCannotBeKeptOnAFullDiskAreSaidAndTheSheetIsPrinted) {
    SmallDisk disk(dir.path(), 512);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    WritePupil("Giulia Rossi", "3B");
    {
        Tschede1f& s = Sheets();
        disk.Fill();
        s.SetChoice(Choice(Ulmo, 2, 5));
        random.Push(9);
        QTemporaryDir elsewhere;  // the printer's spool is not on the full disk
        printers.pdfPath = elsewhere.filePath(QStringLiteral("sheet.pdf"));
        Click(s.stampabtn);
        EXPECT_EQ(errors.shown, std::vector<std::string>{"vindolo.ini: il disco è pieno"});
        disk.Free();
        EXPECT_GT(QFileInfo(printers.pdfPath).size(), 0);
        errors.shown.clear();
        disk.Fill();
        s.close();
        EXPECT_EQ(errors.shown, std::vector<std::string>{"vindolo.ini: il disco è pieno"});
        disk.Free();
    }
    EXPECT_FALSE(Exists(SuiteSettingsFileName));
    launcher.reset();
    EXPECT_EQ(Sheets().Choice(), Choice(Contarello, 0, 2));
}

TEST_F(WorksheetTest, ADamagedOrMissingSettingsFileGivesTheFirstChoices) {
    for (const QByteArray& file : {QByteArray(), QByteArray("\x00\xff[Schede\nProgramma=zz\nEsercizi=1000\n", 33)}) {
        Remove(SuiteSettingsFileName);
        if (!file.isEmpty()) WriteFile(SuiteSettingsFileName, file);
        launcher.reset();
        Tschede1f& s = Sheets();
        EXPECT_EQ(s.Choice(), Choice(Contarello, 0, 2));
        EXPECT_EQ(s.SpinEdit3->value(), 20);
        EXPECT_TRUE(s.CheckBox1->isChecked());
        s.close();
    }
}

// ---- Printing that does not happen

TEST_F(WorksheetTest, ACancelledDialogPrintsNothingAndSaysNothing) {
    Tschede1f& s = Sheets();
    s.Edit1->clear();
    random.Push(3);
    printers.pdfPath.clear();
    Click(s.stampabtn);
    EXPECT_EQ(printers.asked, 1);
    EXPECT_EQ(printers.lastDocName, "Scheda n. " + s.Edit1->text());
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.pdf"}).isEmpty());
}

TEST_F(WorksheetTest, APrinterThatDoesNotTakeTheSheetIsReportedOnce) {
    Tschede1f& s = Sheets();
    random.Push(3);
    s.Edit1->clear();
    printers.pdfPath = Path("no such folder/sheet.pdf");
    Click(s.stampabtn);
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_NE(errors.shown[0].find("la stampante non accetta il documento"), std::string::npos) << errors.shown[0];
}

// ---- The window and its place

TEST_F(WorksheetTest, TheItemFollowsTheResultsItemsAndIsAlwaysThere) {
    launcher = Open();
    const QList<QAction*> items = launcher->PopupMenu2()->actions();
    QStringList names;
    for (QAction* a : items) names << a->objectName();
    const auto at = names.indexOf("Schedediesercizidastampare1");
    ASSERT_GT(at, names.indexOf("controllairisultatiprecedenti1"));
    EXPECT_EQ(names.value(at + 1), "cancellagliultimirisultati1");  // the separator after the results
    EXPECT_EQ(items[at]->text(), "Schede di esercizi da stampare");
    EXPECT_TRUE(items[at]->isEnabled());  // no pupil file, no results
    Tschede1f& s = Sheets();
    EXPECT_EQ(s.windowTitle(), "   Schede di esercizi");
    // The window takes the keyboard once it is on the screen, after the menu has closed.
    for (int i = 0; i < 200 && QApplication::activeWindow() != &s; ++i) QTest::qWait(5);
    ASSERT_EQ(QApplication::activeWindow(), &s);
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(help.topics, std::vector<std::string>{"lm2.hlp#schede"});
    EXPECT_EQ(HelpPageFor("lm2.hlp", "schede"), "schede.html");
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(HELP_DIR "/schede.html")));
}

TEST_F(WorksheetTest, TheListsAreTheProgramsOwnAndTheTablesComeInOrder) {
    Tschede1f& s = Sheets();
    Choose(s.RadioGroup1->Button(Frazioni));
    Choose(s.RadioGroup2->Button(3));
    EXPECT_EQ(s.RadioGroup3->Items().value(6), "A/B e C/D  con numeri <= 10");
    Choose(s.RadioGroup1->Button(Contarello));
    EXPECT_EQ(s.RadioGroup3->title(), "Calcoli entro il...");
    EXPECT_EQ(s.RadioGroup3->Items(), (QStringList{"10", "20", "30"}));
    Choose(s.RadioGroup1->Button(Tab));
    EXPECT_FALSE(s.RadioGroup3->isVisible());
    EXPECT_TRUE(s.GroupBox1->isVisible());
    s.SpinEdit1->setValue(8);
    s.SpinEdit2->setValue(3);
    random.Push(0);
    printers.pdfPath = Path("tables.pdf");
    Click(s.stampabtn);
    EXPECT_EQ(s.SpinEdit1->value(), 3);
    EXPECT_EQ(s.SpinEdit2->value(), 8);
    EXPECT_EQ(s.Edit1->text(), QString::number(SheetNumber(Choice(Tab, 0, 1, 3, 8), 0)));
}

TEST_F(WorksheetTest, ThePreviewShowsThePagesOfTheSheet) {
    Tschede1f& s = Sheets();
    s.SetChoice(Choice(Frazioni, 3, 1));
    s.SpinEdit3->setValue(40);
    random.Push(11);
    Click(s.anteprimabtn);
    ASSERT_NE(s.Preview(), nullptr);
    auto* view = s.Preview()->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(view, nullptr);
    view->updatePreview();
    EXPECT_EQ(view->pageCount(), 3);  // 28 and 12 comparisons, the answers
    EXPECT_EQ(printers.asked, 0);
    EXPECT_TRUE(s.Preview()->windowTitle().endsWith(s.Edit1->text()));
    s.Preview()->close();
}

}  // namespace

// ---- The review sheet

namespace {

// The questions of a sheet's first page and its answers, each as its text.
std::pair<QStringList, QStringList> Lines(const std::vector<PdfPage>& pages) {
    QStringList questions, answers;
    if (pages.size() < 2) return {};
    for (const auto& [n, q] : NumberedLines(pages.front())) questions << QString::number(n) + ". " + Text(q);
    for (const auto& [n, a] : NumberedLines(pages.back())) answers << QString::number(n) + ". " + Text(a);
    return {questions, answers};
}

}  // namespace

TEST_F(WorksheetTest, AReviewSheetAsksThePupilsFactsDueInTheirOrder) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch(), day = 24 * 3600 * 1000;
    WritePupil("Anna", "3B");
    WriteFactAnswers(Path("Anna.risposte.db"),
                     {{"tab", "7x8", now - 2 * day, false},                         // due two days ago
                      {"quattro", "45:9", now - 3600 * 1000, false, "quotient"},  // 45 : 9, an hour ago
                      {"tab", "9x3", now - 1000, false}, {"tab", "9x3", now, true},  // box 2
                      {"tab", "2x4", now - 1000, false},                           // of the table of 2
                      {"contarello", "7+5", now - 2 * day, false},
                      {"contarello", "12-3", now - 1000, false},
                      {"tab", "6x6", now - 2 * day, true}});                       // never missed
    Tschede1f& s = Sheets();
    s.SetChoice(Choice(Tab, 0, 1, 3, 9));
    Choose(s.RadioGroup2->Button(2));
    ASSERT_EQ(s.RadioGroup2->Items(),
              (QStringList{"tabellina della moltiplicazione", "tabellina della divisione", "ripasso"}));
    EXPECT_TRUE(s.Choice().Review);
    EXPECT_FALSE(s.Edit1->isEnabled());
    s.SpinEdit3->setValue(6);
    printers.pdfPath = Path("review.pdf");
    Click(s.stampabtn);
    const std::vector<PdfPage> pages = ReadPdfWords(printers.pdfPath);
    const auto [questions, answers] = Lines(pages);
    EXPECT_EQ(questions, (QStringList{"1. 7 \u00d7 8 =", "2. 45 : 9 =", "3. 9 \u00d7 3 ="}));
    EXPECT_EQ(answers, (QStringList{"1. 7 \u00d7 8 = 56", "2. 45 : 9 = 5", "3. 9 \u00d7 3 = 27"}));
    const QStringList text = ReadPdfText(printers.pdfPath);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text[0].contains("ripasso - dalla tabellina del 3 alla tabellina del 9")) << text[0].toStdString();
    EXPECT_TRUE(text[0].contains("Scheda di ripasso"));
    EXPECT_TRUE(s.Edit1->text().isEmpty());

    // contarello's, within 20.
    s.SetChoice(Choice(Contarello, 0, 2));
    Choose(s.RadioGroup2->Button(2));
    printers.pdfPath = Path("calculations.pdf");
    Click(s.stampabtn);
    EXPECT_EQ(Lines(ReadPdfWords(printers.pdfPath)).second, (QStringList{"1. 7 + 5 = 12", "2. 12 \u2212 3 = 9"}));
}

TEST_F(WorksheetTest, AReviewSheetWithNothingDuePrintsNothingAndSaysSo) {
    WritePupil("Anna");
    // Without a record of answers there is no review to choose.
    Sheets().SetChoice(Choice(Contarello, 0, 2));
    EXPECT_EQ(Sheets().RadioGroup2->Items(), (QStringList{"ADDIZIONI", "SOTTRAZIONI"}));
    Sheets().close();
    WriteFactAnswers(Path("Anna.risposte.db"), {{"contarello", "7+5", QDateTime::currentMSecsSinceEpoch(), true}});
    Tschede1f& s = Sheets();
    s.SetChoice(Choice(Contarello, 0, 2));
    Choose(s.RadioGroup2->Button(2));
    printers.pdfPath = Path("none.pdf");
    Click(s.stampabtn);
    EXPECT_EQ(printers.asked, 0);
    EXPECT_EQ(s.Label5->text(), "Nessun calcolo da ripassare");
    EXPECT_FALSE(Exists("none.pdf"));
}
