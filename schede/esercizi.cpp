/*
 * Turns a worksheet number into a sheet of exercises with their answers. The number splits into a
 * draw and a place in the list of choices, and also seeds the one generator from which the
 * exercises are taken in order, so the order of choices and of random draws decides what a number
 * prints. The programs' rules supply the questions, which become lines of pieces; the four written
 * operations are read back from the digits that their generator leaves on a column sheet. A filter
 * on the text of each line keeps repeats off the sheet. Review sheets skip number and generator
 * and turn given facts into the same lines.
 */
#include "esercizi.h"

#include "core/texts.h"
#include "diviso.h"
#include "equivalences.h"
#include "foglio.h"
#include "frazrules.h"
#include "meno.h"
#include "per.h"
#include "piu.h"
#include "primirules.h"
#include "tabrules.h"
#include "ui/frame.h"
#include "ui/silent.h"
#include "var1.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// An upper bound below the lower one, as the last index of an empty list is, is raised to it,
// because std::clamp is undefined for crossed bounds: Clamp(5, 0, -1) gives 0.
int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, std::max(lo, hi)); }

int ExercisesOf(int program) { return static_cast<int>(SheetExerciseItems(program).size()); }

// Every choice, in the order that numbers them; the order is part of every printed number.
const std::vector<SheetChoice>& AllChoices() {
    // Built once, at the first call, from the catalogues. An item added to a catalogue anywhere
    // but at the very end of this sequence moves the places after it, and numbers already printed
    // would then give other exercises.
    static const std::vector<SheetChoice> all = [] {
        std::vector<SheetChoice> v;
        for (int program = 0; program < SheetProgramOf::Count; ++program)
            for (int exercise = 0; exercise < ExercisesOf(program); ++exercise) {
                if (program == SheetProgramOf::Tab) {
                    // Each exercise of tab has 35 ranges: 8 that start at 2, 7 at 3, down to 2 at
                    // 8. The range 9 to 9 is not among them, which is why Normalised holds
                    // FromTable to 8 at most.
                    for (int from = 2; from <= 8; ++from)
                        for (int to = from; to <= 9; ++to) v.push_back({program, exercise, 1, from, to});
                    continue;
                }
                const int levels = static_cast<int>(SheetLevelItems(program, exercise).size());
                // The tables 2 and 9 mean nothing here, but they must be the values that
                // Normalised sets for these programs, since ChoiceIndex finds a choice by
                // comparing every field.
                for (int level = 1; level <= levels; ++level) v.push_back({program, exercise, level, 2, 9});
            }
        return v;
    }();
    return all;
}

QString Number(int v) { return QString::number(v); }

// These helpers fill LinePiece by position: kind, text, numerator, denominator. A field inserted
// among them would shift the answers without an error from the compiler.
LinePiece Text(const QString& t) { return {LinePiece::Text, t, {}, {}}; }
LinePiece Blank(const QString& answer) { return {LinePiece::Blank, answer, {}, {}}; }
LinePiece Fraction(int n, int d) { return {LinePiece::Fraction, {}, Number(n), Number(d)}; }
LinePiece Fraction(const QString& n, const QString& d) { return {LinePiece::Fraction, {}, n, d}; }
LinePiece BlankFraction(const QString& n, const QString& d) { return {LinePiece::BlankFraction, {}, n, d}; }
LinePiece SignBox(const QString& sign) { return {LinePiece::SignBox, sign, {}, {}}; }
LinePiece Remark(const QString& t) { return {LinePiece::Remark, t, {}, {}}; }

const QString Times = QStringLiteral("\u00d7");
const QString Minus = QStringLiteral("\u2212");
const QString Arrow = QStringLiteral("\u2192");

// ---- Exact decimals

int64_t TenTo(int n) {
    // Zero or a negative n gives 1. The largest power that int64_t holds is 10^18, so n must stay
    // below 19.
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

Decimal WithDecimals(const Decimal& d, int decimals) {
    // Rewrites the same value with more decimals: 12,5 is 125 with 1 decimal and becomes 1250 with
    // 2. The new count must not be below the old one, as nothing is divided away. Written is
    // dropped, since the result only serves for arithmetic.
    return {d.Units * TenTo(decimals - d.Decimals), decimals};
}

// The number whose digits are row of the digit table, position 1 the rightmost, with as
// many digits before the comma as the sheet writes.
Decimal FromDigits(const ColumnSheet& s, int row, int integers, int decimals) {
    // The integer places go into Written so that a leading zero is printed as the sheet has it.
    // With 2 integers and 1 decimal, positions 3, 2, 1 holding 0, 7, 5 give 75 units and the text
    // "07,5".
    Decimal d{0, decimals, integers};
    for (int p = integers + decimals; p >= 1; --p) d.Units = d.Units * 10 + s.D(row, p);
    return d;
}

QString Joined(const std::vector<Decimal>& numbers, const QString& sign) {
    QStringList parts;
    for (const Decimal& d : numbers) parts << d.Text();
    return parts.join(QLatin1Char(' ') + sign + QLatin1Char(' '));
}

// ---- quattro: the operation's own generator on a column sheet, read back from its digit table

ColumnOperation ReadAddition(ColumnSheet& s) {
    auto& a = dynamic_cast<Addition&>(*s.CurrentOperation());
    ColumnOperation op;
    op.Operation = OperationOf::Addition;
    // At this level each addend has its own count of digits; at the others all share the sheet's.
    // InstructionOf tests the same level to tell the pupil to put the numbers in columns, so the
    // two must change together.
    op.ToAlign = s.State().Level == 9;
    int decimals = 0;
    for (int k = 1; k <= a.AddendCount; ++k) {
        const int ints = op.ToAlign ? a.AddendInt[k] : s.IntDigits;
        const int decs = op.ToAlign ? a.AddendDec[k] : s.DecDigits;
        // The addends begin at row 2 of the digit table, hence k + 1; a subtraction begins at row
        // 1.
        op.Numbers.push_back(FromDigits(s, k + 1, ints, decs));
        decimals = std::max(decimals, decs);
    }
    op.Result = {0, decimals};
    // The units can be added only once all have the same decimals: 12,5 + 3,25 is 1250 + 325 =
    // 1575 with 2 decimals, 15,75.
    for (const Decimal& d : op.Numbers) op.Result.Units += WithDecimals(d, decimals).Units;
    return op;
}

// Minuend and subtrahend have rows 1 and 2; at the last level each has digits of its own.
ColumnOperation ReadSubtraction(ColumnSheet& s) {
    auto& m = dynamic_cast<Subtraction&>(*s.CurrentOperation());
    ColumnOperation op;
    op.Operation = OperationOf::Subtraction;
    // The level whose numbers are given in a row; InstructionOf repeats this test for its text.
    op.ToAlign = s.State().Level == 7;
    int decimals = 0;
    for (int k = 1; k <= 2; ++k) {
        const int ints = op.ToAlign ? m.NumberInt[k] : s.IntDigits;
        const int decs = op.ToAlign ? m.NumberDec[k] : s.DecDigits;
        op.Numbers.push_back(FromDigits(s, k, ints, decs));
        decimals = std::max(decimals, decs);
    }
    // Both numbers are brought to the longer count of decimals first: 5 - 1,25 is 500 - 125 = 375,
    // printed 3,75. The minuend must not be the smaller, because Decimal::Text has no form for a
    // negative value.
    op.Result = {WithDecimals(op.Numbers[0], decimals).Units - WithDecimals(op.Numbers[1], decimals).Units, decimals};
    return op;
}

// The multiplier has the first places of digit table row 1, its rightmost digit first; the
// multiplicand the places after them.
ColumnOperation ReadMultiplication(ColumnSheet& s) {
    auto& m = dynamic_cast<Multiplication&>(*s.CurrentOperation());
    ColumnOperation op;
    op.Operation = OperationOf::Multiplication;
    Decimal a{0, m.MultiplicandDec}, b{0, m.MultiplierDec};
    // With a multiplier of 2 digits and a multiplicand of 3, the multiplicand is read from places
    // 5, 4, 3 and the multiplier from 2, 1, the leading digit first in both.
    for (int j = m.MultiplicandLength; j >= 1; --j) a.Units = a.Units * 10 + s.D(1, m.MultiplierLength + j);
    for (int p = m.MultiplierLength; p >= 1; --p) b.Units = b.Units * 10 + s.D(1, p);
    op.Numbers = {a, b};
    // The factors are multiplied as whole numbers and their decimals added: 1,2 x 0,3 is 12 x 3 =
    // 36 with 2 decimals, 0,36. Zeros at the end stay, so 1,5 x 0,4 reads 0,60.
    op.Result = {a.Units * b.Units, a.Decimals + b.Decimals};
    return op;
}

// Dividend and divisor have rows 1 and 2, their leading digit first. A divisor with a comma
// is worked as the division of both numbers times the same power of ten; the quotient stops
// at the last digit of the dividend, and the remainder is what is left there.
ColumnOperation ReadDivision(ColumnSheet& s) {
    auto& d = dynamic_cast<Division&>(*s.CurrentOperation());
    ColumnOperation op;
    op.Operation = OperationOf::Division;
    Decimal dividend{0, d.DividendDec}, divisor{0, d.DivisorDec};
    // Places run upwards here, against the other operations, because the leading digit has place
    // 1.
    for (int p = 1; p <= d.DividendLength; ++p) dividend.Units = dividend.Units * 10 + s.D(1, p);
    for (int p = 1; p <= d.DivisorLength; ++p) divisor.Units = divisor.Units * 10 + s.D(2, p);
    op.Numbers = {dividend, divisor};
    Decimal worked = dividend;
    if (divisor.Decimals > 0) {
        op.Changed = true;
        const int shift = divisor.Decimals;
        // The comma moves right by the divisor's decimals, and zeros are added when the dividend
        // has too few: for 4,5 : 0,25 the shift is 2, so 45 units with 1 decimal become 45 x 10 =
        // 450, worked as 450 : 25 = 18.
        worked = dividend.Decimals >= shift ? Decimal{dividend.Units, dividend.Decimals - shift}
                                            : Decimal{dividend.Units * TenTo(shift - dividend.Decimals), 0};
        op.ChangedDividend = worked;
        op.ChangedDivisor = {divisor.Units, 0};
    }
    // A whole division of units, cut and not rounded, with the decimals of the worked dividend:
    // 7,5 : 2 is 75 / 2 = 37, so 3,7 with 1 unit left, 0,1. The divisor drawn must not be zero.
    op.Result = {worked.Units / divisor.Units, worked.Decimals};
    op.Remainder = {worked.Units - op.Result.Units * divisor.Units, worked.Decimals};
    // The same units with the comma moved back by the divisor's decimals, which undoes the
    // multiplication of both numbers. For a divisor without a comma it equals Remainder.
    op.GivenRemainder = {op.Remainder.Units, op.Remainder.Decimals + divisor.Decimals};
    return op;
}

// An empty function marks an operation that cannot be printed; SheetExerciseReady and
// QuattroDraws::Ready both test for it. The numbers of the cases are also the items of quattro's
// exercise list.
std::function<ColumnOperation(ColumnSheet&)> ReaderOf(int operation) {
    switch (operation) {
    case OperationOf::Addition: return ReadAddition;
    case OperationOf::Subtraction: return ReadSubtraction;
    case OperationOf::Multiplication: return ReadMultiplication;
    case OperationOf::Division: return ReadDivision;
    default: return {};
    }
}

SheetExercise ColumnExercise(const ColumnOperation& op) {
    SheetExercise e;
    // The operation is kept whole beside its line, so that the pages can set it in columns while
    // the line carries the answer and serves as the key against repeats.
    e.Column = op;
    switch (op.Operation) {
    case OperationOf::Addition:
        e.Line = {Text(Joined(op.Numbers, QStringLiteral("+")) + QStringLiteral(" =")), Blank(op.Result.Text())};
        break;
    case OperationOf::Subtraction:
        e.Line = {Text(Joined(op.Numbers, Minus) + QStringLiteral(" =")), Blank(op.Result.Text())};
        break;
    case OperationOf::Multiplication:
        e.Line = {Text(Joined(op.Numbers, Times) + QStringLiteral(" =")), Blank(op.Result.Text())};
        break;
    case OperationOf::Division: {
        // The answer says the division as the pupil works it, when the divisor had a comma,
        // and then whose remainder it gives: the printed division's is another.
        const QString given = Joined(op.Numbers, QStringLiteral(":"));
        QString division = given + QStringLiteral(" =");
        // A changed division is printed as a chain, 4,5 : 0,25 = 450 : 25 =, followed by the
        // answer 18 resto 0.
        if (op.Changed) division += ' ' + Joined({op.ChangedDividend, op.ChangedDivisor}, QStringLiteral(":")) + " =";
        e.Line = {Text(division), Blank(op.Result.Text() + QStringLiteral(" resto ") + op.Remainder.Text())};
        // A remainder of zero is the same in both divisions, so the remark is left out then.
        if (op.Changed && op.Remainder.Units != 0)
            e.Line.push_back(Remark(QStringLiteral("(nella divisione ") + given + QStringLiteral(" il resto è ") +
                                    op.GivenRemainder.Text() + QLatin1Char(')')));
        break;
    }
    default: break;
    }
    return e;
}

// quattro's own sheet, on which its generator writes one operation after another.
class QuattroDraws {
public:
    // The sheet is made in the body, after the state has its operation and level, since it is
    // constructed from that state. The generator is held by pointer and must outlive this object.
    QuattroDraws(const SheetChoice& c, RandomSource& rng) : read_(ReaderOf(c.Exercise)), ctx_(Context(silent_, rng)) {
        state_.Operation = c.Exercise;
        state_.Level = c.Level;
        sheet_ = std::make_unique<ColumnSheet>(core_, state_);
    }
    // Must be true before Next is called, which uses the reader and the current operation without
    // a test.
    bool Ready() const { return read_ && sheet_->CurrentOperation(); }
    SheetExercise Next() {
        sheet_->ClearCells();
        // The reading has to follow NewExercise, because the readers take the operands from the
        // digit table and the lengths and decimals from the operation object as they stand at that
        // moment.
        sheet_->CurrentOperation()->NewExercise();
        return ColumnExercise(read_(*sheet_));
    }

private:
    static AppContext Context(SilentFeedback& feedback, RandomSource& rng) {
        AppContext ctx;
        ctx.feedback = &feedback;
        ctx.random = &rng;
        return ctx;
    }
    std::function<ColumnOperation(ColumnSheet&)> read_;
    // Members are initialised in the order of declaration: ctx_ points to silent_ and core_ is
    // built from ctx_, so these three must keep their order. The sheet comes last and is therefore
    // destroyed before what it was built from.
    SilentFeedback silent_;
    AppContext ctx_;
    ProgramCore core_{ctx_};
    QuattroState state_;
    std::unique_ptr<ColumnSheet> sheet_;
};

// ---- The programs whose exercises are lines

SheetExercise LineExercise(std::vector<LinePiece> line) {
    SheetExercise e;
    e.Line = std::move(line);
    return e;
}

SheetExercise CalculationLine(const FirstCalculation& q, bool subtraction) {
    const QString sign = subtraction ? Minus : QStringLiteral("+");
    // The blank holds the result alone; the operands stay in the order drawn, so 7 + 5 and 5 + 7
    // count as two exercises.
    return LineExercise({Text(Number(q.FirstOperand) + ' ' + sign + ' ' + Number(q.SecondOperand) + " ="),
                         Blank(Number(q.ExpectedResult))});
}

SheetExercise TimesLine(const TimesFact& f, bool multiplication) {
    if (multiplication)
        return LineExercise({Text(Number(f.TableNumber) + ' ' + Times + ' ' + Number(f.Multiplier) + " ="),
                             Blank(Number(f.Product))});
    // The division asks for the multiplier: the fact 7 x 8 = 56 is printed as 56 : 7 = with the
    // answer 8.
    return LineExercise({Text(Number(f.Product) + " : " + Number(f.TableNumber) + " ="), Blank(Number(f.Multiplier))});
}

SheetExercise Contarello(const SheetChoice& c, RandomSource& rng) {
    const int limit = c.Level * 10;
    const bool subtraction = c.Exercise == 1;
    // Levels 1, 2, 3 give limits of 10, 20, 30, and the last argument is one more than half the
    // limit: 6, 11, 16.
    return CalculationLine(DrawFirstCalculation(rng, subtraction, limit, limit / 2 + 1), subtraction);
}

SheetExercise Tab(const SheetChoice& c, RandomSource& rng) {
    return TimesLine(DrawTimesFact(rng, c.FromTable, c.ToTable), c.Exercise == 0);
}

SheetExercise Ulmo(const SheetChoice& c, RandomSource& rng) {
    if (c.Exercise == 0) {
        const PowersQuestion q = NewPowersQuestion(c.Level, rng);
        QString op = FromCp1252(q.OperatorText);
        // Only an x at the start is the sign; it is replaced by the multiplication sign that the
        // other programs' lines use.
        if (op.startsWith(QLatin1Char('x'))) op.replace(0, 1, Times);
        return LineExercise({Text(FromCp1252(q.OperandText) + ' ' + op + " ="), Blank(FromCp1252(q.CommaAnswer))});
    }
    const ConversionQuestion q = NewConversionQuestion(c.Exercise, c.Level, rng);
    return LineExercise({Text(FromCp1252(q.OperandText) + ' ' + FromCp1252(q.SourceName) + " ="),
                         Blank(FromCp1252(q.CommaAnswer)), Text(FromCp1252(q.TargetName))});
}

SheetExercise Frazioni(const SheetChoice& c, RandomSource& rng) {
    // The fraction rules name their kinds by the characters '1' onwards, while Exercise counts
    // from 0: exercise 2 is kind '3'.
    const char kind = static_cast<char>('1' + c.Exercise);
    const int limit = LevelLimitOf(kind, c.Level);
    switch (kind) {
    case '1':
    case '2': {
        const bool fromFraction = kind == '2';
        // In both directions N is the number printed and R the answer. They change places in
        // meaning: N is the whole for kind '1' and the part for kind '2', so the unguided line
        // puts the blank after "di" there.
        const FractionOfNumber q = DrawFractionOfNumber(rng, fromFraction, limit);
        if (GuidedCalcOf(c.Level)) {
            // The steps the window guides: N divided by the divisor, that times the multiplier.
            std::vector<LinePiece> line = {Fraction(q.a, q.b),
                                           Text(fromFraction ? "di ? = " + Number(q.N) : "di " + Number(q.N)),
                                           Text(Arrow + ' ' + Number(q.N) + " :"), Blank(Number(q.Divisor()))};
            for (const LinePiece& p : {Text(QStringLiteral("=")), Blank(Number(q.Q)), Text(QStringLiteral(";")),
                                       Blank(Number(q.Q)), Text(Times), Blank(Number(q.Multiplier())),
                                       Text(QStringLiteral("=")), Blank(Number(q.R))})
                line.push_back(p);
            return LineExercise(std::move(line));
        }
        if (fromFraction)
            return LineExercise(
                {Fraction(q.a, q.b), Text(QStringLiteral("di")), Blank(Number(q.R)), Text("= " + Number(q.N))});
        return LineExercise({Fraction(q.a, q.b), Text("di " + Number(q.N) + " ="), Blank(Number(q.R))});
    }
    case '3': {
        const Complement q = DrawComplement(rng, limit);
        return LineExercise({Text("1 " + Minus), Fraction(q.a, q.b), Text(QStringLiteral("=")),
                             BlankFraction(Number(q.c), Number(q.b))});
    }
    case '4': {
        const Comparison q = DrawComparison(rng, c.Level, limit);
        return LineExercise({Fraction(q.A, q.B), SignBox(FromCp1252(q.Sign())), Fraction(q.C, q.D)});
    }
    case '5': {
        const DecimalQuestion q = DrawDecimalQuestion(rng, c.Level);
        return LineExercise({Text(FromCp1252(q.CommaForm()) + " ="),
                             BlankFraction(FromCp1252(q.numerator), FromCp1252(q.denominator))});
    }
    default: {
        // The same question as kind '5' with its sides exchanged: the fraction is given and the
        // decimal form is the blank.
        const DecimalQuestion q = DrawDecimalQuestion(rng, c.Level);
        return LineExercise({Fraction(FromCp1252(q.numerator), FromCp1252(q.denominator)), Text(QStringLiteral("=")),
                             Blank(FromCp1252(q.CommaForm()))});
    }
    }
}

}  // namespace

// ---- Catalogue

QStringList SheetProgramItems() {
    return {QStringLiteral("Primi calcoli"), QStringLiteral("Le tabelline"), QStringLiteral("Le 4 operazioni"),
            QStringLiteral("10,100, 100, equivalenze"), QStringLiteral("Le frazioni")};
}

QString SheetReviewItem() { return QStringLiteral("ripasso"); }

bool SheetHasReview(int program) { return program == SheetProgramOf::Tab || program == SheetProgramOf::Contarello; }

QStringList SheetExerciseItems(int program) {
    switch (program) {
    case SheetProgramOf::Contarello: return CalculationKindItems();
    case SheetProgramOf::Tab: return TableKindItems();
    case SheetProgramOf::Quattro: return OperationItems();
    case SheetProgramOf::Ulmo: return ExerciseItems();
    case SheetProgramOf::Frazioni: {
        QStringList items;
        for (const FractionKind& k : FractionCatalogue()) items << k.item;
        return items;
    }
    default: return {};
    }
}

QStringList SheetLevelItems(int program, int exercise) {
    switch (program) {
    case SheetProgramOf::Contarello: return RangeItems();
    case SheetProgramOf::Quattro: return LevelCatalogue(exercise);
    case SheetProgramOf::Ulmo: return LevelTexts(exercise);
    case SheetProgramOf::Frazioni:
        // The fraction catalogue is indexed directly, so a wrong exercise must be stopped here.
        if (exercise < 0 || exercise >= KindCount) return {};
        return FractionCatalogue()[static_cast<size_t>(exercise)].levels;
    default: return {};
    }
}

QString SheetLevelCaption(int program) {
    return program == SheetProgramOf::Contarello ? QStringLiteral("Calcoli entro il...")
                                                 : QStringLiteral("Grado di difficoltà");
}

bool SheetExerciseReady(int program, int exercise) {
    if (program != SheetProgramOf::Quattro) return true;
    return static_cast<bool>(ReaderOf(exercise));
}

SheetChoice Normalised(SheetChoice c) {
    // The order matters: the bounds of the exercise depend on the program, and those of the level
    // on both. A review is always exercise 0, so it takes its levels from the first exercise.
    c.Program = Clamp(c.Program, 0, SheetProgramOf::Count - 1);
    c.Exercise = Clamp(c.Exercise, 0, ExercisesOf(c.Program) - 1);
    c.Review = c.Review && SheetHasReview(c.Program);
    if (c.Review) c.Exercise = 0;
    if (c.Program == SheetProgramOf::Tab) {
        c.Level = 1;
        c.FromTable = Clamp(c.FromTable, 2, 8);
        c.ToTable = Clamp(c.ToTable, 2, 9);
        // A range given backwards is turned round: 6 to 3 becomes 3 to 6. FromTable is at most 8
        // before the swap and can only get smaller by it, so the range is still one that
        // AllChoices lists.
        if (c.FromTable > c.ToTable) std::swap(c.FromTable, c.ToTable);
    } else {
        c.Level = Clamp(c.Level, 1, static_cast<int>(SheetLevelItems(c.Program, c.Exercise).size()));
        c.FromTable = 2;
        c.ToTable = 9;
    }
    return c;
}

// ---- Number

int ChoiceIndex(const SheetChoice& choice) {
    const auto& all = AllChoices();
    const auto it = std::find(all.begin(), all.end(), Normalised(choice));
    return static_cast<int>(it - all.begin());
}

int SheetNumber(const SheetChoice& choice, int draw) {
    // Each draw has a block of 200 numbers, one for each place in the list, so the list must not
    // outgrow 200: draw 3 and place 17 give 100000 + 600 + 17 = 100617.
    return SheetNumberMin + 200 * Clamp(draw, 0, SheetDraws - 1) + ChoiceIndex(choice);
}

std::optional<SheetChoice> ChoiceOfNumber(int number) {
    if (number < SheetNumberMin || number > SheetNumberMax) return std::nullopt;
    // Undoes SheetNumber: 100617 leaves 617, and 617 % 200 is place 17. The draw need not be
    // recovered, because the whole number is the seed. Places past the end of the list belong to
    // no worksheet.
    const size_t index = static_cast<size_t>((number - SheetNumberMin) % 200);
    if (index >= AllChoices().size()) return std::nullopt;
    return AllChoices()[index];
}

std::optional<int> ParseSheetNumber(const QString& typed) {
    const QString t = typed.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    // toInt accepts a sign, which no printed number has, so "+100617" is refused although its
    // value would pass.
    if (!ok || t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')) || !ChoiceOfNumber(n)) return std::nullopt;
    return n;
}

int SheetRandom::Random(int n) {
    // One possible result needs no draw, and the generator does not advance.
    if (n <= 1) return 0;
    // The largest multiple of n that 32 bits hold: draws at or above it are drawn again.
    const uint64_t range = uint64_t{1} << 32;
    // For n = 3 the limit is 4294967295, a multiple of 3, so only the highest of the 2^32 values
    // is redrawn and 0, 1, 2 stay equally likely. A change here would alter the exercises of
    // numbers already printed.
    const uint64_t limit = range - range % static_cast<uint64_t>(n);
    uint64_t r = 0;
    do r = gen_();
    while (r >= limit);
    return static_cast<int>(r % static_cast<uint64_t>(n));
}

// ---- Decimal

int Decimal::IntegerDigits() const {
    int64_t whole = Units / TenTo(Decimals);
    int n = 1;
    while (whole >= 10) {
        whole /= 10;
        ++n;
    }
    return std::max(n, Written);
}

QString Decimal::Text() const {
    const int64_t scale = TenTo(Decimals);
    // Written pads with zeros on the left but never cuts: 54321 with Written 6 gives 054321.
    QString t = QString::number(Units / scale).rightJustified(Written, QLatin1Char('0'));
    // The decimals are padded to their full count, or 5 units with 2 decimals would read 0,5
    // instead of 0,05. Units must not be negative: the remainder would carry a second minus behind
    // the comma.
    if (Decimals > 0) t += QLatin1Char(',') + QString::number(Units % scale).rightJustified(Decimals, QLatin1Char('0'));
    return t;
}

// ---- Worksheet

namespace {

QString TitleOf(const SheetChoice& c) {
    switch (c.Program) {
    case SheetProgramOf::Contarello: return QStringLiteral("Primi calcoli");
    case SheetProgramOf::Tab: return QStringLiteral("Le tabelline");
    case SheetProgramOf::Quattro: return QStringLiteral("Le quattro operazioni");
    case SheetProgramOf::Ulmo: return QStringLiteral("Equivalenze e operazioni per 10, 100, 1000");
    default: return QStringLiteral("Le frazioni");
    }
}

QString LevelTextOf(const SheetChoice& c) {
    const QString exercise = c.Review ? SheetReviewItem() : SheetExerciseItems(c.Program).value(c.Exercise);
    if (c.Program == SheetProgramOf::Tab) {
        if (c.FromTable == c.ToTable) return exercise + QStringLiteral(" - tabellina del ") + Number(c.FromTable);
        return exercise + QStringLiteral(" - dalla tabellina del ") + Number(c.FromTable) +
               QStringLiteral(" alla tabellina del ") + Number(c.ToTable);
    }
    // Levels count from 1 and the list from 0. QStringList::value gives an empty text beyond the
    // list instead of failing.
    const QString level = SheetLevelItems(c.Program, c.Exercise).value(c.Level - 1);
    if (c.Program == SheetProgramOf::Contarello) return exercise + QStringLiteral(" - calcoli entro il ") + level;
    return exercise + QStringLiteral(" - ") + level;
}

QString NoteOf(const SheetChoice& c) {
    // Exercise 0 of ulmo multiplies and divides by powers of ten and has no units, so it gets no
    // scale.
    if (c.Program == SheetProgramOf::Ulmo && c.Exercise > 0 && ShowsUnitScale(c.Level)) return UnitScale(c.Exercise);
    return {};
}

// What the pupil is to do, in one line a child reads.
QString InstructionOf(const SheetChoice& c) {
    switch (c.Program) {
    case SheetProgramOf::Contarello:
    case SheetProgramOf::Tab: return QStringLiteral("Scrivi il risultato.");
    case SheetProgramOf::Quattro:
        if ((c.Exercise == OperationOf::Addition && c.Level == 9) || (c.Exercise == OperationOf::Subtraction && c.Level == 7))
            return QStringLiteral("Incolonna i numeri ed esegui.");
        // The text goes by the level, while ReadDivision goes by the divisor drawn; hence the
        // "Se", which holds for both sorts of division.
        if (c.Exercise == OperationOf::Division && c.Level >= 8)
            return QStringLiteral("Esegui in colonna. Se il divisore ha la virgola, trasforma prima la divisione.");
        return QStringLiteral("Esegui in colonna.");
    case SheetProgramOf::Ulmo:
        return c.Exercise == 0 ? QStringLiteral("Scrivi il risultato.") : QStringLiteral("Completa l'equivalenza.");
    default: break;
    }
    // Only the fraction program gets this far, the others having returned above.
    const bool guided = GuidedCalcOf(c.Level);
    switch (c.Exercise) {
    case 0:
        return guided ? QStringLiteral("Calcola la frazione del numero: prima dividi, poi moltiplica.")
                      : QStringLiteral("Calcola la frazione del numero.");
    case 1:
        return guided ? QStringLiteral("Trova il numero: prima dividi, poi moltiplica.")
                      : QStringLiteral("Trova il numero.");
    case 2: return QStringLiteral("Scrivi la frazione complementare.");
    case 3: return QStringLiteral("Scrivi il segno <, > oppure =.");
    case 4: return QStringLiteral("Scrivi la frazione.");
    default: return QStringLiteral("Scrivi il numero decimale.");
    }
}

// One exercise after another from the same generator, none again while others are left.
void Fill(Worksheet& w, int count, const std::function<SheetExercise()>& draw) {
    QSet<QString> used;
    for (int i = 0; i < count; ++i) {
        SheetExercise e = draw();
        QString key = ExerciseKey(e);
        // The first draw counts among the tries, so an exercise is drawn at most SheetRedraws
        // times. Repeats use up the generator too, which makes the redraw limit part of what a
        // number prints.
        for (int tries = 1; tries < SheetRedraws && used.contains(key); ++tries) key = ExerciseKey(e = draw());
        // The repeat in hand is kept and opens the new round. A level with 3 exercises and a count
        // of 7 gives rounds of 3, 3 and 1.
        if (used.contains(key)) used.clear();
        used.insert(key);
        w.Exercises.push_back(std::move(e));
    }
}

}  // namespace

QString ExerciseKey(const SheetExercise& e) {
    QStringList parts;
    // The kind, the answers and the separators all enter the key, so pieces with the same text in
    // another role or split differently do not compare equal. Column is not compared.
    for (const LinePiece& p : e.Line) parts << QString::number(p.kind) + p.text + '/' + p.numerator + '/' + p.denominator;
    return parts.join(QChar(0x1f));
}

Worksheet MakeReviewWorksheet(const SheetChoice& choice, const std::vector<QString>& facts, int count) {
    Worksheet w;
    const SheetChoice c = Normalised(choice);
    w.Choice = c;
    w.Title = TitleOf(c);
    w.LevelText = LevelTextOf(c);
    w.Instruction = InstructionOf(c);
    for (const QString& fact : facts) {
        // Counts the exercises made, not the facts read: a fact that gives no question is skipped
        // and leaves its place to the next one.
        if (static_cast<int>(w.Exercises.size()) >= count) break;
        if (c.Program == SheetProgramOf::Tab) {
            if (const std::optional<ReviewQuestion> q = TimesReviewQuestion(fact))
                w.Exercises.push_back(TimesLine(q->fact, q->isMultiplication));
        } else if (const std::optional<ReviewCalculation> q = CalculationReviewQuestion(fact)) {
            w.Exercises.push_back(CalculationLine(q->calculation, q->isSubtraction));
        }
    }
    return w;
}

QString SheetName(const Worksheet& sheet) {
    // Tested before the number, which is 0 on a review sheet.
    if (sheet.Choice.Review) return QStringLiteral("Scheda di ripasso");
    return QStringLiteral("Scheda n. %1").arg(sheet.Number);
}

Worksheet MakeWorksheet(int number, int count) {
    Worksheet w;
    const std::optional<SheetChoice> choice = ChoiceOfNumber(number);
    // The caller gets a worksheet with number 0 and no exercises, and has to test for that.
    if (!choice || !SheetExerciseReady(choice->Program, choice->Exercise)) return w;
    const SheetChoice c = *choice;
    w.Number = number;
    w.Choice = c;
    w.Title = TitleOf(c);
    w.LevelText = LevelTextOf(c);
    w.Instruction = InstructionOf(c);
    w.Note = NoteOf(c);
    // One generator serves the whole sheet and is declared before QuattroDraws, which keeps a
    // pointer to it. Anything that drew from it before Fill would change every exercise.
    SheetRandom rng(static_cast<uint32_t>(number));
    switch (c.Program) {
    case SheetProgramOf::Quattro: {
        QuattroDraws quattro(c, rng);
        // Each call of the lambda continues from the generator's last state, and count only ends
        // the loop in Fill, so a longer sheet begins with the exercises of a shorter one.
        if (quattro.Ready()) Fill(w, count, [&] { return quattro.Next(); });
        break;
    }
    case SheetProgramOf::Contarello: Fill(w, count, [&] { return Contarello(c, rng); }); break;
    case SheetProgramOf::Tab: Fill(w, count, [&] { return Tab(c, rng); }); break;
    case SheetProgramOf::Ulmo: Fill(w, count, [&] { return Ulmo(c, rng); }); break;
    default: Fill(w, count, [&] { return Frazioni(c, rng); }); break;
    }
    return w;
}
