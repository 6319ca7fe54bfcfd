/*
 * Makes the questions on powers of ten and on units of measure, with their answers. Numbers are
 * digit texts, an integer part and a fraction part, and the arithmetic moves the comma one place
 * at a time, so nothing is ever rounded. A question draws an operand from a pattern of digits,
 * keeps its text, and only then shifts the parts, which change in place; MakeAnswerTexts turns the
 * result into the accepted answers. Chance comes only from the RandomSource passed in, so the
 * order of the draws is part of the behaviour: a prepared list of draws gives a chosen question.
 */
#include "equivalences.h"

#include "core/spokenwords.h"

#include <algorithm>

// ---- Catalogue

QStringList ExerciseItems() {
    return {QStringLiteral("Operazioni per 10, 100, 1000"), QStringLiteral("Equivalenze con le misure di lunghezza"),
            QStringLiteral("Equivalenze con le misure di capacità"), QStringLiteral("Equivalenze con le misure di peso")};
}

// These texts promise limits that are kept elsewhere: CaseTable for the operations, LargestJump
// and ConversionCases for the units, ShowsUnitScale for "e schema". A change in one needs the same
// change in the other. Any exercise but 0 gets the list of the units.
QStringList LevelTexts(int exercise) {
    if (exercise == 0)
        return {QStringLiteral("operando intero max 3 cifre con operatore max 100 e risultato intero"),
                QStringLiteral("operando intero max 4 cifre con operatore max 100 e risultato intero"),
                QStringLiteral("operando intero max 4 cifre con operatore max 1000 e risultato intero"),
                QStringLiteral("operando max 3 cifre con operatore max 100"),
                QStringLiteral("operando max 4 cifre con operatore max 100"),
                QStringLiteral("operando max 4 cifre con operatore max 1000"),
                QStringLiteral("operando max 5 cifre con operatore max 1000"),
                QStringLiteral("operando max 5 cifre con operatore max 10000"),
                QStringLiteral("operando max 6 cifre con operatore max 10000")};
    return {QStringLiteral("max 3 cifre con operatore max 100 e schema"),
            QStringLiteral("max 3 cifre con operatore max 100"),
            QStringLiteral("max 3 cifre con operatore max 1000"),
            QStringLiteral("max 4 cifre con operatore max 1000 e schema"),
            QStringLiteral("max 4 cifre con operatore max 1000"),
            QStringLiteral("max 5 cifre con operatore max 1000"),
            QStringLiteral("max 6 cifre con operatore max 1000"),
            QStringLiteral("max 6 cifre con operatore max 10000"),
            QStringLiteral("max 6 cifre con operatore max 100000")};
}

QByteArray ExerciseCodePrefix(int exercise) {
    static const char* const prefixes[ExerciseCount] = {"DIECI_", "ULMO_L", "ULMO_C", "ULMO_P"};
    // An exercise out of range takes the nearest prefix: -1 gives "DIECI_".
    return prefixes[std::clamp(exercise, 0, ExerciseCount - 1)];
}

// ---- Numbers as digit texts

void MultiplyByTen(QByteArray& integerPart, QByteArray& fractionPart) {
    // An empty fraction lends a zero, so there is always a digit to move: 4,75 becomes 47,5, and
    // 47 becomes 470. Zeros gathered in front, as in "005", are left for MakeAnswerTexts.
    if (fractionPart.isEmpty()) fractionPart = "0";
    integerPart.append(fractionPart.at(0));
    fractionPart.remove(0, 1);
}

void DivideByTen(QByteArray& integerPart, QByteArray& fractionPart) {
    // The mirror of MultiplyByTen, with a zero lent by an empty integer part: 7 divided twice goes
    // through "" and "7" to "" and "07", that is 0,07.
    if (integerPart.isEmpty()) integerPart = "0";
    fractionPart.prepend(integerPart.back());
    integerPart.chop(1);
}

// Drops the zeros that shifting leaves at both ends, then writes the number with a comma and with
// a point: "" and "070" give "0,07" and "0.07". A whole number has the same text for both.
AnswerTexts MakeAnswerTexts(QByteArray integerPart, QByteArray fractionPart) {
    qsizetype lead = 0;
    while (lead < integerPart.size() && integerPart.at(lead) == '0') ++lead;
    integerPart.remove(0, lead);
    while (!fractionPart.isEmpty() && fractionPart.back() == '0') fractionPart.chop(1);
    if (fractionPart.isEmpty()) {
        // A number of zeros only is written "0", never as an empty answer that no one can type.
        const QByteArray whole = integerPart.isEmpty() ? QByteArray("0") : integerPart;
        return {whole, whole};
    }
    if (integerPart.isEmpty()) return {"0," + fractionPart, "0." + fractionPart};
    return {integerPart + ',' + fractionPart, integerPart + '.' + fractionPart};
}

// Reads digits to draw, then fixed zeros, then after a comma fixed zeros and digits to draw:
// "dd0,0dd" counts 2, 1, 1 and 2. Reading stops at anything out of this order, and the pattern
// must not be null.
OperandPattern OperandPattern::Parse(const char* pattern) {
    OperandPattern p;
    const char* c = pattern;
    for (; *c == 'd'; ++c) ++p.IntegerDigits;
    for (; *c == '0'; ++c) ++p.IntegerZeros;
    if (*c == ',') {
        ++c;
        for (; *c == '0'; ++c) ++p.FractionZeros;
        for (; *c == 'd'; ++c) ++p.FractionDigits;
    }
    return p;
}

QByteArray Operand::Text() const {
    if (FractionPart.isEmpty()) return IntegerPart;
    return IntegerPart + ',' + FractionPart;
}

namespace {
// Draws 1 to 9, never 0, so an operand has zeros only where its pattern puts them and keeps its
// full count of digits.
char DrawDigit(RandomSource& random) { return static_cast<char>('0' + random.Random(9) + 1); }
}  // namespace

Operand DrawOperand(const OperandPattern& pattern, RandomSource& random) {
    Operand o;
    for (int k = 0; k < pattern.IntegerDigits; ++k) o.IntegerPart.append(DrawDigit(random));
    o.IntegerPart.append(QByteArray(pattern.IntegerZeros, '0'));
    // Zeros after the comma count only when drawn digits follow them, so no operand ends in a
    // useless zero after the comma.
    if (pattern.FractionDigits > 0) {
        o.FractionPart = QByteArray(pattern.FractionZeros, '0');
        for (int k = 0; k < pattern.FractionDigits; ++k) o.FractionPart.append(DrawDigit(random));
    }
    return o;
}

// ---- Operations by 10, 100, 1000, 10000

QByteArray OperatorText(int index) {
    static const char* const texts[8] = {"x 10000", "x 1000", "x 100", "x 10", ": 10", ": 100", ": 1000", ": 10000"};
    return texts[std::clamp(index, 1, 8) - 1];
}

// Indexes 1 to 4 multiply 5 - index times and 5 to 8 divide index - 4 times, matching the list in
// OperatorText: 1 is four shifts, x 10000, and 6 is two, : 100. The index is not clamped here, so
// it must already be from 1 to 8.
void ApplyOperator(int index, QByteArray& integerPart, QByteArray& fractionPart) {
    if (index <= 4) {
        for (int k = index; k < 5; ++k) MultiplyByTen(integerPart, fractionPart);
    } else {
        for (int k = 4; k < index; ++k) DivideByTen(integerPart, fractionPart);
    }
}

namespace {

// One case at one level: the operand's pattern and the first and last operator index, both
// included.
struct Cell {
    const char* pattern;  // nullptr: the level never draws the case
    int min, max;
};

constexpr Cell None{nullptr, 0, 0};

// Rows: cases 1..20; columns: levels 1..9.
constexpr Cell CaseTable[20][LevelCount] = {
    {{"d", 3, 4}, {"d", 3, 4}, {"d", 2, 4}, {"d", 3, 6}, {"d", 3, 6}, {"d", 2, 7}, {"d", 2, 7}, {"d", 1, 8}, {"d", 1, 8}},
    {{"dd", 3, 4}, {"dd", 3, 4}, {"dd", 2, 4}, {"dd", 3, 6}, {"dd", 3, 6}, {"dd", 2, 7}, {"dd", 2, 7}, {"dd", 1, 8},
     {"dd", 1, 8}},
    {{"d00", 3, 6}, {"d00", 3, 6}, {"d00", 3, 6}, {"d00", 4, 6}, {"d00", 4, 6}, {"d00", 2, 7}, {"d00", 2, 7},
     {"d00", 2, 8}, {"d00", 2, 8}},
    {{"dd0", 3, 5}, {"dd0", 3, 5}, {"dd0", 3, 5}, {"dd0", 3, 6}, {"dd0", 3, 6}, {"dd0", 2, 7}, {"dd0", 2, 7},
     {"dd0", 2, 8}, {"dd0", 2, 8}},
    {{"ddd", 3, 4}, {"ddd", 3, 4}, {"ddd", 2, 4}, {"ddd", 3, 6}, {"ddd", 3, 6}, {"ddd", 2, 7}, {"ddd", 2, 7},
     {"ddd", 2, 8}, {"ddd", 2, 8}},
    // Level 4 asks easier operands than its neighbours in cases 6, 7, 8, 14 and 15.
    {None, {"d000", 4, 6}, {"d000", 4, 7}, {"d0", 4, 6}, {"d000", 4, 6}, {"d000", 4, 7}, {"d000", 4, 7}, {"d000", 3, 8},
     {"d000", 3, 8}},
    {None, {"dd00", 3, 6}, {"dd00", 4, 6}, {"dd0", 4, 6}, {"dd00", 4, 6}, {"dd00", 4, 7}, {"dd00", 4, 7},
     {"dd00", 3, 8}, {"dd00", 3, 8}},
    {None, {"ddd0", 4, 5}, {"ddd0", 3, 5}, {"dd0", 3, 6}, {"ddd0", 3, 6}, {"ddd0", 3, 7}, {"ddd0", 3, 7},
     {"ddd0", 3, 8}, {"ddd0", 3, 8}},
    {None, None, None, {"0,dd", 3, 6}, {"0,dd", 3, 6}, {"0,dd", 2, 7}, {"0,dd", 2, 7}, {"0,dd", 1, 7}, {"0,dd", 1, 7}},
    {None, None, None, {"d,d", 3, 6}, {"d,d", 3, 6}, {"d,d", 2, 7}, {"d,d", 2, 7}, {"d,d", 1, 8}, {"d,d", 1, 8}},
    {None, None, None, {"d,dd", 3, 6}, {"d,dd", 3, 6}, {"d,dd", 2, 7}, {"d,dd", 2, 7}, {"d,dd", 1, 8},
     {"d,dd", 1, 8}},
    {None, None, None, {"dd,d", 3, 6}, {"dd,d", 3, 6}, {"dd,d", 2, 7}, {"dd,d", 2, 7}, {"dd,d", 1, 8},
     {"dd,d", 1, 8}},
    {None, None, None, {"0,0d", 3, 6}, {"0,0d", 3, 6}, {"0,0d", 2, 6}, {"0,0d", 2, 6}, {"0,0d", 1, 6},
     {"0,0d", 1, 6}},
    {None, None, None, {"dd,d", 3, 6}, {"dd,dd", 3, 6}, {"dd,dd", 2, 7}, {"dd,dd", 2, 7}, {"dd,dd", 1, 8},
     {"dd,dd", 1, 8}},
    {None, None, None, {"0,0d", 3, 6}, {"0,0dd", 3, 6}, {"0,0dd", 2, 6}, {"0,0dd", 2, 6}, {"0,0dd", 1, 6},
     {"0,0dd", 1, 6}},
    {None, None, None, None, None, None, {"ddd00", 3, 7}, {"ddd00", 2, 8}, {"ddd00", 2, 8}},
    {None, None, None, None, None, None, {"dd0,dd", 2, 7}, {"dd0,dd", 1, 8}, {"dd0,dd", 1, 8}},
    {None, None, None, None, None, None, {"0,00dd", 2, 5}, {"0,00dd", 1, 5}, {"0,00dd", 1, 5}},
    {None, None, None, None, None, None, None, None, {"dd,00dd", 1, 8}},
    {None, None, None, None, None, None, None, None, {"dd0,0dd", 1, 8}},
};

// How many rows of CaseTable each level draws from, counted from the top. In each column the None
// cells come after all the others, and this count is what keeps their null pattern away from
// Parse.
constexpr int CaseCounts[LevelCount] = {5, 8, 8, 15, 15, 15, 18, 18, 20};

int ClampLevel(int level) { return std::clamp(level, 1, LevelCount); }

}  // namespace

int PowersCaseCount(int level) { return CaseCounts[ClampLevel(level) - 1]; }

PowersCase PowersCaseAt(int level, int caseNumber) {
    level = ClampLevel(level);
    // The level is clamped first because the highest case depends on it.
    caseNumber = std::clamp(caseNumber, 1, PowersCaseCount(level));
    const Cell& c = CaseTable[caseNumber - 1][level - 1];
    return {OperandPattern::Parse(c.pattern), c.min, c.max};
}

QByteArray PowersQuestion::QuestionText() const { return OperandText + OperatorText + '='; }

QByteArray PowersQuestion::SolutionText() const { return OperandText + OperatorText + "= " + CommaAnswer; }

// Draws the case, the digits, then the operator. At level 9 the draws 19, 8, 8, 8, 8, 7 give case
// 20, the operand 990,099 and operator 8, ": 10000", so the answer is 0,0990099.
PowersQuestion NewPowersQuestion(int level, RandomSource& random) {
    const int caseNumber = random.Random(PowersCaseCount(level)) + 1;
    const PowersCase c = PowersCaseAt(level, caseNumber);
    Operand operand = DrawOperand(c.Pattern, random);
    const int op = random.Random(c.MaxOperator - c.MinOperator + 1) + c.MinOperator;
    PowersQuestion q;
    q.OperandText = operand.Text();
    q.OperatorText = OperatorText(op);
    ApplyOperator(op, operand.IntegerPart, operand.FractionPart);
    const AnswerTexts a = MakeAnswerTexts(operand.IntegerPart, operand.FractionPart);
    q.CommaAnswer = a.CommaAnswer;
    q.PointAnswer = a.PointAnswer;
    return q;
}

// ---- Unit conversions

const char* const UnitNames[4][11] = {
    {},
    {"", "mm", "cm", "dm", "m", "dam", "hm", "km", "", "", ""},
    {"", "ml", "cl", "dl", "l", "dal", "hl", "kl", "", "", ""},
    {"", "mg", "cg", "dg", "g", "dag", "hg", "kg", "10 Kg", "100 Kg", "Mg (t)"},
};

QString UnitScale(int kind) {
    switch (kind) {
    case Length: return QStringLiteral("Km - hm - dam - m - dm - cm - mm");
    case Capacity: return QStringLiteral("hl - dal - l - dl - cl - ml");
    // 10Kg and 100Kg are never asked, but stay on the scale so that each step is still one factor
    // of ten.
    default: return QStringLiteral("Mg (t) - 100Kg - 10Kg - Kg - hg - dag - g - dg - cg - mg");
    }
}

bool ShowsUnitScale(int level) { return level == 1 || level == 4; }

// The most places between the two units, each a factor of ten: 2 means at most 100.
int LargestJump(int level) {
    if (level <= 2) return 2;
    if (level <= 7) return 3;
    if (level == 8) return 4;
    return 5;
}

QByteArray ConversionQuestion::QuestionText() const { return OperandText + ' ' + SourceName + " ="; }

QString ConversionQuestion::SpokenQuestion() const {
    const QString target = QString::fromLatin1(TargetName);
    const std::optional<UnitName> unit = FindUnit(target);
    // "Quante" or "quanti" follows the gender of the unit; a unit that FindUnit doesn't know is
    // read by its written name.
    const QString howMany = unit ? (unit->feminine ? QStringLiteral("quante ") : QStringLiteral("quanti ")) + unit->plural
                                 : QStringLiteral("quanti ") + target;
    return SpokenWords(QString::fromLatin1(OperandText + ' ' + SourceName)) + QStringLiteral(", ") + howMany +
           QLatin1Char('?');
}

QByteArray ConversionQuestion::SolutionText() const {
    return OperandText + ' ' + SourceUnit + " = " + CommaAnswer + ' ' + TargetUnit;
}

namespace {

// Level n draws from the first n patterns, so each level adds one kind of operand and keeps the
// easier ones.
constexpr const char* ConversionCases[LevelCount] = {"dd", "dd0", "ddd", "0,dd", "dd00", "ddd0", "dd,dd", "0,0dd", "ddd00"};

// Capacity has no "kl" to ask, weight no "10 Kg" or "100 Kg".
bool NeverAsked(int kind, int position) {
    if (kind == Weight) return position == 8 || position == 9;
    if (kind == Capacity) return position == 7;
    return false;
}

}  // namespace

ConversionQuestion NewConversionQuestion(int kind, int level, RandomSource& random) {
    kind = std::clamp(kind, 1, 3);
    level = ClampLevel(level);
    const int jump = LargestJump(level);

    // This draw is made for weights too, which then draw again, so a prepared list for a weight
    // needs a first value that is thrown away.
    int s = random.Random(7) + 1;
    if (kind == Weight) {
        s = level <= 2 ? random.Random(7) + 1 : random.Random(10) + 1;
        while (s == 8 || s == 9) s = random.Random(10) + 1;
    } else if (kind == Capacity) {
        while (s == 7) s = random.Random(7) + 1;
    }

    const int caseNumber = random.Random(level) + 1;
    Operand operand = DrawOperand(OperandPattern::Parse(ConversionCases[caseNumber - 1]), random);

    const int highest = (kind == Weight && level >= 3) ? 10 : 7;
    const int hi = std::min(s + jump, highest);
    const int lo = std::max(s - jump, 1);
    int t = s;
    // Draws again until the target is another unit that may be asked. One must be in reach or the
    // loop never ends: from Mg (t), position 10, the nearest is kg at 7, which is why Mg (t) comes
    // in only at level 3, where the jump becomes 3.
    do {
        t = random.Random(hi - lo + 1) + lo;
        while (NeverAsked(kind, t)) t = random.Random(hi - lo + 1) + lo;
    } while (t == s);

    ConversionQuestion q;
    q.OperandText = operand.Text();
    q.SourcePosition = s;
    q.TargetPosition = t;
    q.SourceName = UnitNames[kind][s];
    q.TargetName = UnitNames[kind][t];
    q.SourceUnit = q.SourceName.left(3);
    q.TargetUnit = q.TargetName.left(3);
    // Positions grow with the unit, so a larger target divides and a smaller one multiplies, once
    // for each step, the unasked positions included: 47 Mg (t) into kg goes from 10 to 7, three
    // shifts, 47000.
    if (t > s) {
        for (int k = s; k < t; ++k) DivideByTen(operand.IntegerPart, operand.FractionPart);
    } else {
        for (int k = t; k < s; ++k) MultiplyByTen(operand.IntegerPart, operand.FractionPart);
    }
    const AnswerTexts a = MakeAnswerTexts(operand.IntegerPart, operand.FractionPart);
    q.CommaAnswer = a.CommaAnswer;
    q.PointAnswer = a.PointAnswer;
    return q;
}
