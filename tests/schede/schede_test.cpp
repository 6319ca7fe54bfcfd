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
// the power of ten that takes it away: "38,25 : 1,7 = 382,5 : 17 = 22,5 resto 0".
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
    ASSERT_EQ(read.size(), expected.size() + 3) << read.join(' ').toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        if (i % 2 == 0 && expected[i] != "=") EXPECT_TRUE(Num(read[i]) == Num(expected[i])) << read.join(' ').toStdString();
        else EXPECT_EQ(read[i], expected[i]);
    }
    EXPECT_TRUE(Num(read[expected.size()]) == q) << read.join(' ').toStdString() << " expected " << Written(q).toStdString();
    EXPECT_EQ(read[expected.size() + 1], "resto");
    EXPECT_TRUE(Num(read[expected.size() + 2]) == r) << read.join(' ').toStdString() << " expected " << Written(r).toStdString();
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

TEST_P(ReadBackTest, EveryExerciseOnThePaperHasItsOwnAnswerOnTheLastPage) {
    const ReadBackCase& c = GetParam();
    Tschede1f& s = Sheets();
    const std::vector<PdfPage> pages = ReadPdfWords(Print(s, c.choice, c.count, true, 2718));
    ASSERT_GE(pages.size(), 2u);
    EXPECT_TRUE(errors.shown.empty());
    const std::map<int, std::vector<Piece>> answers = NumberedLines(pages.back());
    ASSERT_EQ(answers.size(), static_cast<size_t>(c.count));
    int seen = 0;
    for (size_t p = 0; p + 1 < pages.size(); ++p) {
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
    ASSERT_EQ(first.size(), 2);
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
};

void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }

class PagesTest : public WorksheetTest, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(PagesTest, PagesFillInOrderAndTheAnswersComeLast) {
    const PagesCase& c = GetParam();
    Tschede1f& s = Sheets();
    const QString pdf = Print(s, c.choice, c.count, c.answers, 77);
    const std::vector<PdfPage> pages = ReadPdfWords(pdf);
    const QStringList texts = ReadPdfText(pdf);
    const size_t total = c.exercisePages.size() + (c.answers ? 1 : 0);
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
    if (c.answers) {
        EXPECT_TRUE(texts.back().contains("soluzioni"));
        EXPECT_EQ(NumberedLines(pages.back()).size(), static_cast<size_t>(c.count));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, PagesTest,
    ::testing::Values(
        // Two columns of 20 lines; with fractions two columns of 16.
        PagesCase{"FortyTablesOnOnePage", Choice(Tab, 0, 1), 40, true, {{1, 40}}},
        PagesCase{"FortyComparisonsOnTwoPages", Choice(Frazioni, 3, 1), 40, true, {{1, 32}, {33, 40}}},
        PagesCase{"SixLinesWithoutAnswers", Choice(Contarello, 0, 2), 6, false, {{1, 6}}},
        // Squared paper of 36 x 46 squares: two-digit additions in boxes of 12 x 6, three by
        // seven; numbers to put in columns in boxes of 18 x 9, two by five.
        PagesCase{"FortyAdditionsInBoxesOfTwentyOne", Choice(Quattro, 0, 1), 40, true, {{1, 21}, {22, 40}}},
        PagesCase{"AdditionsToAlignTenAPage", Choice(Quattro, 0, 9), 24, false, {{1, 10}, {11, 20}, {21, 24}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Header and footer

TEST_F(WorksheetTest, TheHeaderNamesThePupilOfThePupilFileOrLeavesLinesToWriteOn) {
    WritePupil("Giulia Rossi", "classe 3B", "Scuola Collodi");
    Tschede1f& s = Sheets();
    QString page = ReadPdfText(Print(s, Choice(Tab, 0, 1), 10, true, 5, "named")).value(0);
    const QString number = s.Edit1->text();
    EXPECT_TRUE(page.contains(QRegularExpression("Nome: +Giulia Rossi +Classe: +3B +Data: 20/12/26"))) << page.toStdString();
    EXPECT_TRUE(page.contains("Le tabelline"));
    EXPECT_TRUE(page.contains("tabellina della moltiplicazione - dalla tabellina del 2 alla tabellina del 9"));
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
    EXPECT_EQ(view->pageCount(), 3);  // 32 and 8 comparisons, the answers
    EXPECT_EQ(printers.asked, 0);
    EXPECT_TRUE(s.Preview()->windowTitle().endsWith(s.Edit1->text()));
    s.Preview()->close();
}

}  // namespace
