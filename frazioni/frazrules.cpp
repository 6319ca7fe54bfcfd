/*
 * Draws the questions of the fraction exercises and works out their expected answers,
 * explanations, solutions and spoken wording. A stored slot becomes a kind and a level, the level
 * gives a limit, and a draw function fills a plain struct whose methods derive the texts from its
 * fields. The only state kept between calls is the catalogue. Randomness comes from the source
 * passed in, so changing the order or number of Random calls changes the questions a given
 * sequence yields.
 */
#include "frazrules.h"

#include "core/spokenwords.h"
#include "core/texts.h"

#include <algorithm>

namespace {

// Inside FractionOfNumber the field N hides this function, so its methods have to write ::N to
// reach it.
QByteArray N(long long v) { return DecimalText(v); }

// The texts with an accented letter are written here in Unicode and given out in Windows-1252.
QByteArray Cp(const QString& s) { return ToCp1252(s); }

}  // namespace

// ---- Catalogue

const std::array<FractionKind, KindCount>& FractionCatalogue() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The position of an entry is the kind index in stored slots; moving one would change
    // what those slots mean.
    static const std::array<FractionKind, KindCount> kinds = [] {
        // Guided and plain levels alternate, guided first; GuidedCalcOf relies on this when it
        // takes odd levels as guided.
        const QStringList ofNumber = {
            QStringLiteral("<= 100 e calcolo guidato"), QStringLiteral("<= 100"),
            QStringLiteral("<= 300 e calcolo guidato"), QStringLiteral("<= 300"),
            QStringLiteral("<= 1000 e calcolo guidato"), QStringLiteral("<= 1000")};
        const QStringList fromFraction = {
            QStringLiteral("C = a/b di x con c<100 e calcolo guidato"),  QStringLiteral("C = a/b di x con c<100"),
            QStringLiteral("C = a/b di x con c<300 e calcolo guidato"),  QStringLiteral("C = a/b di x con c<300"),
            QStringLiteral("C = a/b di x con c<1000 e calcolo guidato"), QStringLiteral("C = a/b di x con c<1000")};
        const QStringList complement = {QStringLiteral("a/b con b<10"), QStringLiteral("a/b con b<100"),
                                        QStringLiteral("a/b con b<1000")};
        const QStringList comparison = {QStringLiteral("A/B e C/D con B=D e numeri<=10"),
                                        QStringLiteral("A/B e C/D con A=C e numeri <=10"),
                                        QStringLiteral("A/B e C/D con B=D o A=C e numeri<=10"),
                                        QStringLiteral("A/B e C/D con B=D e numeri<=100"),
                                        QStringLiteral("A/B e C/D con A=C e numeri <=100"),
                                        QStringLiteral("A/B e C/D con B=D o A=C e numeri<=100"),
                                        QStringLiteral("A/B e C/D  con numeri <= 10"),
                                        QStringLiteral("A/B e C/D  con numeri<= 100")};
        const QStringList decimals = {QStringLiteral("frazioni proprie con una cifra al numeratore"),
                                      QStringLiteral("frazioni proprie"), QStringLiteral("frazioni di vario tipo")};
        return std::array<FractionKind, KindCount>{{
            {QStringLiteral("Trova la frazione di un numero"), "FRAZ1_", ofNumber},
            {QStringLiteral("Trova un numero data una sua frazione"), "FRAZ2_", fromFraction},
            {QStringLiteral("Trova la frazione complementare"), "FRAZ3_", complement},
            {QStringLiteral("Confronta le frazioni"), "FRAZ4_", comparison},
            {QStringLiteral("Trasforma i numeri decimali in frazioni"), "FRAZ5_", decimals},
            {QStringLiteral("Trasforma le frazioni in numeri decimali"), "FRAZ6_", decimals},
        }};
    }();
    return kinds;
}

StoredChoice ChoiceFromSlot(int32_t slot) {
    StoredChoice c;
    // Truncating division and remainder, as the slot was always read.
    int level = slot % 10;
    if (level == 0) level = 1;
    // The kind is clamped first because the number of levels depends on it. Slot 29 gives kind 2,
    // whose level 9 comes down to 3; slot -13 gives kind 0, level 1.
    c.kind = std::clamp(slot / 10, 0, KindCount - 1);
    const int levels = static_cast<int>(FractionCatalogue()[static_cast<size_t>(c.kind)].levels.size());
    c.level = std::clamp(level, 1, levels);
    return c;
}

// For kinds '1' and '2' the limit bounds the factor k, not the number: the terms go up to 10, so a
// limit of 30 keeps N within 300. For kind '4' DrawComparison multiplies it by 10.
int LevelLimitOf(char kind, int level) {
    switch (kind) {
    case '1':
    case '2': return level <= 2 ? 10 : level <= 4 ? 30 : 100;
    case '3': return level <= 1 ? 10 : level == 2 ? 100 : 1000;
    case '4': return (level <= 3 || level == 7) ? 1 : 10;
    default: return 0;
    }
}

bool GuidedCalcOf(int level) { return level % 2 == 1; }

// ---- Fraction of a number

FractionOfNumber DrawFractionOfNumber(RandomSource& rng, bool fromFraction, int levelLimit) {
    FractionOfNumber q;
    q.fromFraction = fromFraction;
    q.b = rng.Random(9) + 2;
    q.a = rng.Random(9) + 1;
    q.k = rng.Random(levelLimit) + 1;
    // N is made a multiple of the divisor, so the division below leaves no remainder. With a = 3,
    // b = 4 and k = 6, N is 24, Q 6 and R 18; with fromFraction, N is 18, Q 6 and R 24.
    q.N = q.k * (fromFraction ? q.a : q.b);
    q.Q = q.N / q.Divisor();
    q.R = q.Q * q.Multiplier();
    return q;
}

int FractionOfNumber::StepExpected(int step) const {
    switch (step) {
    case 1: return Divisor();
    case 2: return Q;
    default: return Multiplier();
    }
}

QByteArray FractionOfNumber::StepExplanation(int step) const {
    switch (step) {
    case 1: return "No, " + ::N(N) + " va diviso per " + ::N(Divisor());
    case 2: return "No, " + ::N(N) + " : " + ::N(Divisor()) + " = " + ::N(Q);
    default: return "No, " + ::N(Q) + " va moltiplicato per " + ::N(Multiplier());
    }
}

QByteArray FractionOfNumber::SolutionText() const {
    const QByteArray sign = fromFraction ? ":" : "x";
    return ::N(a) + '\r' + "----  " + sign + ' ' + ::N(N) + " = " + ::N(R) + '\r' + ::N(b);
}

std::optional<int32_t> WholeNumber(const QByteArray& cleaned) {
    if (cleaned.isEmpty()) return std::nullopt;
    int64_t v = 0;
    for (char ch : cleaned) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
        // Checked after each digit, so v cannot overflow 64 bits however long the input is.
        // 2147483648 is refused, while 007 gives 7.
        if (v > INT32_MAX) return std::nullopt;
    }
    return static_cast<int32_t>(v);
}

// ---- Complementary fraction

Complement DrawComplement(RandomSource& rng, int levelLimit) {
    Complement q;
    // Both terms are drawn again until a < b, which keeps c at 1 or more. The limit must be at
    // least 2, where 1/2 is the only outcome.
    do {
        q.b = rng.Random(levelLimit - 1) + 2;
        q.a = rng.Random(levelLimit - 1) + 1;
        q.c = q.b - q.a;
    } while (q.a >= q.b);
    return q;
}

QByteArray Complement::NumeratorExplanation() const {
    return "Al numeratore va " + N(b) + " - " + N(a) + " = " + N(c);
}

QByteArray Complement::Solution() const {
    return Cp(QStringLiteral("la frazione complementare é ")) + N(c) + '/' + N(b);
}

QByteArray DenominatorExplanation(const QByteArray& denominator) {
    return "Il denominatore deve essere uguale a " + denominator;
}

// ---- Decimal numbers and decimal fractions

DecimalDigits DrawDecimalDigits(RandomSource& rng) {
    DecimalDigits g;
    for (int& d : g.d) {
        d = rng.Random(13);
        if (d > 9) d = 0;  // so a 0 comes with chance 4/13
    }
    while (g.d[0] == 0) g.d[0] = rng.Random(10);
    while (g.d[4] == 0) g.d[4] = rng.Random(10);
    // The first digit is no longer 0, so digits before the comma never start with 0. Nor is the
    // last, so the decimals never end in 0.
    g.k = rng.Random(3) + 1;
    return g;
}

namespace {

QByteArray Digits(const DecimalDigits& g, int from, int to) {
    QByteArray s;
    for (int i = from; i <= to; ++i) s += static_cast<char>('0' + g.d[static_cast<size_t>(i)]);
    return s;
}

// The last character is kept even if it is 0, so a text of zeros becomes "0" and not an empty one.
QByteArray WithoutLeadingZeros(QByteArray s) {
    while (s.size() > 1 && s.startsWith('0')) s.remove(0, 1);
    return s;
}

}  // namespace

DecimalQuestion DrawDecimalQuestion(RandomSource& rng, int level) {
    DecimalDigits g = DrawDecimalDigits(rng);
    DecimalQuestion q;
    QByteArray integerDigits;
    q.integerPart = "0";
    if (level >= 3) {
        const int j = rng.Random(3);
        if (j == 1) {
            integerDigits = Digits(g, 0, 0);
        } else if (j == 2) {
            integerDigits = Digits(g, 0, 1);
            g.k = rng.Random(2) + 1;  // two digits before the comma leave room for two after it
        }
        if (!integerDigits.isEmpty()) q.integerPart = integerDigits;
    }
    if (level <= 1) {
        // With k = 3 and last digit 7 this gives 007, that is 7/1000.
        q.decimals = QByteArray(g.k - 1, '0') + Digits(g, 4, 4);
        q.numerator = Digits(g, 4, 4);
    } else {
        // The decimals start at index 2 at the earliest, so they never reuse the digits before the
        // comma. Integer digit 3 with decimals 05 gives numerator 305, and 0 with 045 gives 45;
        // the fraction is not reduced.
        q.decimals = Digits(g, 5 - g.k, 4);
        q.numerator = WithoutLeadingZeros(integerDigits + q.decimals);
    }
    q.denominator = g.k == 1 ? "10" : g.k == 2 ? "100" : "1000";
    q.commaInMessages = level >= 3;
    return q;
}

QByteArray DecimalQuestion::NumeratorExplanation() const { return "Al numeratore va " + numerator; }

QByteArray DecimalQuestion::FractionSolution() const {
    return Cp(QStringLiteral("la frazione corrispondente é ")) + numerator + '/' + denominator;
}

QByteArray DecimalQuestion::DecimalSolution() const {
    return Cp(QStringLiteral("Il numero decimale corrispondente é ")) + (commaInMessages ? CommaForm() : PointForm());
}

// ---- Comparing fractions

ComparisonCode CompareFractions(int A, int B, int C, int D) {
    // Cross multiplication orders the fractions without rounding, provided both denominators are
    // positive. The 64-bit products keep int terms from overflowing.
    const int64_t left = int64_t{A} * D, right = int64_t{C} * B;
    return left < right ? Less : left > right ? Greater : Equal;
}

Comparison DrawComparison(RandomSource& rng, int level, int levelLimit) {
    const int M = levelLimit * 10;
    Comparison q;
    q.A = rng.Random(M) + 1;
    q.B = rng.Random(M) + 1;
    q.C = (level == 2 || level == 5) ? q.A : rng.Random(M) + 1;
    q.D = (level == 1 || level == 4) ? q.B : rng.Random(M) + 1;
    if (level == 3 || level == 6) {
        // All four terms are drawn by now and one is overwritten. r lies in 1..10, so the
        // denominator is shared in half of the cases and the numerator in the other half.
        const int r = rng.Random(10) + 1;
        if (r > 5) q.D = q.B;
        else q.C = q.A;
    }
    return q;
}

QByteArray Comparison::Sign() const {
    switch (Code()) {
    case Less: return "<";
    case Greater: return ">";
    default: return "=";
    }
}

QByteArray Comparison::ErrorLeft() const { return N(A) + '\r' + "-----  " + Sign() + '\r' + N(B); }
QByteArray Comparison::ErrorRight() const { return N(C) + '\r' + "-----" + '\r' + N(D); }
QByteArray Comparison::TimeoutLeft() const { return N(A) + '\r' + "------    " + Sign() + '\r' + N(B); }
QByteArray Comparison::TimeoutRight() const { return N(C) + '\r' + "------" + '\r' + N(D); }

// ---- What the voice asks

QString FractionOfNumber::SpokenQuestion() const {
    const QString fraction = FractionWords(a, b);
    if (!fromFraction) return fraction + QStringLiteral(" di ") + NumberWords(N);
    // The verb agrees with the numerator: 1/4 takes "è", 3/4 takes "sono".
    return fraction + (a == 1 ? QStringLiteral(" di un numero è ") : QStringLiteral(" di un numero sono ")) +
           NumberWords(N) + QStringLiteral(": qual è il numero?");
}

QString Complement::SpokenQuestion() const { return QStringLiteral("uno meno ") + FractionWords(a, b); }

QString DecimalQuestion::SpokenToFraction() const {
    return QStringLiteral("scrivi ") + DecimalWords(QString::fromLatin1(integerPart), QString::fromLatin1(decimals)) +
           QStringLiteral(" come frazione");
}

QString DecimalQuestion::SpokenToDecimal() const {
    // The terms are kept as digit texts and turned back into numbers here; the drawn ones have at
    // most four digits.
    return QStringLiteral("scrivi ") + FractionWords(numerator.toLongLong(), denominator.toLongLong()) +
           QStringLiteral(" come numero decimale");
}

QString Comparison::SpokenQuestion() const {
    return QStringLiteral("confronta ") + FractionWords(A, B) + QStringLiteral(" e ") + FractionWords(C, D);
}
