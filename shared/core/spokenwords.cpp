#include "spokenwords.h"

#include <QStringList>
#include <vector>

namespace {

// The longest number said in words (999 999 999 999); longer ones are said digit by digit.
constexpr qsizetype kMaxWordDigits = 12;

const char* const kUnits[20] = {"zero",     "uno",         "due",      "tre",         "quattro",
                                "cinque",   "sei",         "sette",    "otto",        "nove",
                                "dieci",    "undici",      "dodici",   "tredici",     "quattordici",
                                "quindici", "sedici",      "diciassette", "diciotto", "diciannove"};
const char* const kTens[10] = {"", "", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};

// 1..99, without the accent of a final "tre" (added once the whole number is built).
QString Under100(int n) {
    if (n < 20) return QLatin1String(kUnits[n]);
    QString tens = QLatin1String(kTens[n / 10]);
    const int u = n % 10;
    if (u == 0) return tens;
    if (u == 1 || u == 8) tens.chop(1);  // ventuno, ventotto
    return tens + QLatin1String(kUnits[u]);
}

// 1..999.
QString Under1000(int n) {
    const int h = n / 100, r = n % 100;
    QString hundreds;
    if (h == 1) hundreds = QStringLiteral("cento");
    else if (h > 1) hundreds = QLatin1String(kUnits[h]) + QStringLiteral("cento");
    if (r == 0) return hundreds;
    if (!hundreds.isEmpty() && (r / 10 == 8 || r == 8)) hundreds.chop(1);  // centottanta, centotto
    return hundreds + Under100(r);
}

// A count of millions or of billions before its name: "un milione", "tre miliardi".
QString Count(int n, const char* one, const char* many) {
    if (n == 1) return QStringLiteral("un ") + QLatin1String(one);
    return Under1000(n) + QLatin1Char(' ') + QLatin1String(many);
}

// 1..999 999 999 999: the billions and the millions are words of their own, the rest one word.
QString Compose(long long n) {
    QStringList words;
    const int billions = static_cast<int>(n / 1000000000);
    const int millions = static_cast<int>(n / 1000000 % 1000);
    const int thousands = static_cast<int>(n / 1000 % 1000);
    const int rest = static_cast<int>(n % 1000);
    if (billions > 0) words << Count(billions, "miliardo", "miliardi");
    if (millions > 0) words << Count(millions, "milione", "milioni");
    QString small;
    if (thousands == 1) {
        small = QStringLiteral("mille");
    } else if (thousands > 1) {
        small = Under1000(thousands);
        if (thousands % 10 == 1 && thousands % 100 != 11) small.chop(1);  // ventunmila
        small += QStringLiteral("mila");
    }
    if (rest > 0) small += Under1000(rest);
    if (!small.isEmpty()) words << small;
    QString joined = words.join(QLatin1Char(' '));
    // "tre" closing a longer word takes its accent, wherever that word stands: ventitré,
    // centotré, ventitré milioni (but ventitremila).
    for (qsizetype end = joined.indexOf(QLatin1String("tre")); end >= 0; end = joined.indexOf(QLatin1String("tre"), end + 1)) {
        const qsizetype after = end + 3;
        if (end > 0 && joined.at(end - 1) != QLatin1Char(' ') && (after == joined.size() || joined.at(after) == QLatin1Char(' ')))
            joined[after - 1] = QChar(0xE9);
    }
    return joined;
}

QString DigitByDigit(const QString& digits) {
    QStringList words;
    for (QChar c : digits) words << QLatin1String(kUnits[c.digitValue()]);
    return words.join(QLatin1Char(' '));
}

QString DigitsWords(const QString& digits) {
    QString d = digits;
    while (d.size() > 1 && d.startsWith(QLatin1Char('0'))) d.remove(0, 1);
    if (d.size() > kMaxWordDigits) return DigitByDigit(digits);
    return NumberWords(d.toLongLong());
}

// Words that end in a count of millions or billions take "di" before what they count:
// "un milione di centimetri", "sei miliardi novecentoventi milioni di decagrammi".
bool NeedsDi(const QString& words) {
    for (const char* name : {" milione", " milioni", " miliardo", " miliardi"})
        if (words.endsWith(QLatin1String(name))) return true;
    return false;
}

// The ordinal of a denominator 2..100 or 1000, singular or plural.
QString Ordinal(int n, bool plural) {
    static const char* const kSmall[11] = {"", "", "mezz", "terz", "quart", "quint", "sest", "settim", "ottav", "non", "decim"};
    QString stem;
    if (n <= 10) {
        stem = QLatin1String(kSmall[n]);
    } else if (n == 1000) {
        stem = QStringLiteral("millesim");
    } else {
        stem = Compose(n);
        if (stem.endsWith(QChar(0xE9))) stem.replace(stem.size() - 1, 1, QLatin1Char('e'));  // ventitreesimo
        else if (!stem.endsWith(QLatin1String("sei"))) stem.chop(1);                      // ventiseiesimo
        stem += QStringLiteral("esim");
    }
    return stem + (plural ? QLatin1Char('i') : QLatin1Char('o'));
}

const struct {
    const char* symbol;
    const char* singular;
    const char* plural;
    bool feminine;
} kUnitTable[] = {
    {"mm", "millimetro", "millimetri", false},   {"cm", "centimetro", "centimetri", false},
    {"dm", "decimetro", "decimetri", false},     {"m", "metro", "metri", false},
    {"dam", "decametro", "decametri", false},    {"hm", "ettometro", "ettometri", false},
    {"km", "chilometro", "chilometri", false},   {"Km", "chilometro", "chilometri", false},
    {"ml", "millilitro", "millilitri", false},   {"cl", "centilitro", "centilitri", false},
    {"dl", "decilitro", "decilitri", false},     {"l", "litro", "litri", false},
    {"dal", "decalitro", "decalitri", false},    {"hl", "ettolitro", "ettolitri", false},
    {"kl", "chilolitro", "chilolitri", false},   {"mg", "milligrammo", "milligrammi", false},
    {"cg", "centigrammo", "centigrammi", false}, {"dg", "decigrammo", "decigrammi", false},
    {"g", "grammo", "grammi", false},            {"dag", "decagrammo", "decagrammi", false},
    {"hg", "ettogrammo", "ettogrammi", false},   {"kg", "chilogrammo", "chilogrammi", false},
    {"Kg", "chilogrammo", "chilogrammi", false}, {"Mg", "tonnellata", "tonnellate", true},
    {"Mg (t)", "tonnellata", "tonnellate", true},
};

// The nouns that the suite's texts put after a number, so that 1 agrees with them: "una
// cifra decimale", "un posto". Units of measure are in the table above.
const struct {
    const char* word;  // in small letters
    bool feminine;
} kCountedNouns[] = {
    {"cifra", true},  {"cifre", true},   {"seduta", true},   {"sedute", true}, {"sessione", true},
    {"sessioni", true}, {"riga", true},  {"righe", true},    {"posto", false}, {"posti", false},
};

// Small-letter words that the screen writes without their accent: "non si puo fare".
const struct {
    const char* written;
    const char* spoken;
} kUnaccented[] = {{"puo", "pu\u00F2"}, {"cosi", "cos\u00EC"}};

// Whether a word is one of those nouns, and its gender.
std::optional<bool> CountedNoun(const QString& word) {
    const QString lower = word.toLower();
    for (const auto& noun : kCountedNouns)
        if (lower == QLatin1String(noun.word)) return noun.feminine;
    return std::nullopt;
}

// ---- Reading a text

enum class T {
    Word,
    Number,    // a, and b when it has decimals
    Fraction,  // a / b
    Bar,       // a run of dashes
    Minus,
    Plus,
    Equals,
    Less,
    Greater,
    SameAs,  // "=" after the bar of a fraction: the comparison of two fractions
    Colon,
    Times,  // "×"
    Divide,  // "÷"
    Punct,
};

struct Token {
    T type;
    QString a, b;
    bool decimal = false;
};

bool IsNumeric(const Token* t) { return t && (t->type == T::Number || t->type == T::Fraction); }

std::vector<Token> Tokenize(const QString& line) {
    std::vector<Token> out;
    const qsizetype n = line.size();
    auto digitsFrom = [&](qsizetype& i) {
        const qsizetype start = i;
        while (i < n && line.at(i).isDigit()) ++i;
        return line.mid(start, i - start);
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = line.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c.isDigit()) {
            Token t{T::Number, digitsFrom(i), {}};
            if (i + 1 < n && (line.at(i) == QLatin1Char(',') || line.at(i) == QLatin1Char('.')) && line.at(i + 1).isDigit()) {
                ++i;
                t.b = digitsFrom(i);
                t.decimal = true;
            } else if (i + 1 < n && line.at(i) == QLatin1Char('/') && line.at(i + 1).isDigit()) {
                ++i;
                t.type = T::Fraction;
                t.b = digitsFrom(i);
            }
            out.push_back(t);
        } else if (c.isLetter()) {
            QString word;
            for (; i < n; ++i) {
                const QChar l = line.at(i);
                if (l.isLetter()) {
                    word += l;
                } else if (l == QLatin1Char('0') && !word.isEmpty() && word.back().isUpper() && i + 1 < n &&
                           (line.at(i + 1) == QLatin1Char('\'') || line.at(i + 1).isUpper())) {
                    word += QLatin1Char('O');  // "PU0'": an O typed as a zero
                } else {
                    break;
                }
            }
            if (i < n && (line.at(i) == QLatin1Char('\'') || line.at(i) == QChar(0x2019))) {  // E', l', po'
                word += QLatin1Char('\'');
                ++i;
            }
            out.push_back({T::Word, word, {}});
        } else if (c == QLatin1Char('-')) {
            const qsizetype start = i;
            while (i < n && line.at(i) == QLatin1Char('-')) ++i;
            out.push_back({i - start >= 2 ? T::Bar : T::Minus, {}, {}});
        } else {
            ++i;
            switch (c.unicode()) {
            case '+': out.push_back({T::Plus, {}, {}}); break;
            case '=': out.push_back({T::Equals, {}, {}}); break;
            case '<': out.push_back({T::Less, {}, {}}); break;
            case '>': out.push_back({T::Greater, {}, {}}); break;
            case ':': out.push_back({T::Colon, {}, {}}); break;
            case 0x00D7: out.push_back({T::Times, {}, {}}); break;
            case 0x00F7: out.push_back({T::Divide, {}, {}}); break;
            case '.': case ',': case ';': case '!': case '?':
                out.push_back({T::Punct, QString(c), {}});
                break;
            default: break;  // brackets, quotes, stars: nothing to say
            }
        }
    }
    return out;
}

// A word in capitals whose last vowel is written with an apostrophe for its accent:
// "PERCHE'" perché, "PUO'" può, "COSI'" così, "E'" è; an apostrophe after a consonant
// ("COM'") elides.
QString Accented(const QString& lower) {
    if (lower.size() < 2 || !lower.endsWith(QLatin1Char('\''))) return lower;
    const QChar v = lower.at(lower.size() - 2);
    QChar accented;
    switch (v.unicode()) {
    case 'a': accented = QChar(0xE0); break;
    case 'e': accented = lower.endsWith(QLatin1String("che\'")) ? QChar(0xE9) : QChar(0xE8); break;
    case 'i': accented = QChar(0xEC); break;
    case 'o': accented = QChar(0xF2); break;
    case 'u': accented = QChar(0xF9); break;
    default: return lower;
    }
    return lower.left(lower.size() - 2) + accented;
}

// A word written in capitals: two letters at least, or one before an apostrophe ("C'E'").
bool IsAllCapitals(const QString& word) {
    int letters = 0;
    for (QChar c : word) {
        if (!c.isLetter()) continue;
        if (!c.isUpper()) return false;
        ++letters;
    }
    return letters >= 2 || (letters == 1 && word.endsWith(QLatin1Char('\'')));
}

// "l'", "com'": the apostrophe of an elision, which binds the word to the next one.
bool Elides(const QString& word) {
    if (word.size() < 2 || !word.endsWith(QLatin1Char('\''))) return false;
    return !QStringLiteral("aeiou\u00E0\u00E8\u00E9\u00EC\u00F2\u00F9").contains(word.at(word.size() - 2).toLower());
}

// Words of one line (or of one fraction written over three lines), and whether it ends
// with a sign that the next line completes ("è minore di").
struct Spoken {
    QString words;
    bool open = false;
};

// "3/4 : 9 = 12", the screen's shorthand for "12 is the number whose three quarters are 9",
// said as the true sentence it stands for: "i tre quarti di dodici fanno nove".
std::optional<QString> NumberFromItsFraction(const std::vector<Token>& tokens) {
    if (tokens.size() != 5 || tokens[0].type != T::Fraction || tokens[1].type != T::Colon ||
        tokens[2].type != T::Number || tokens[2].decimal || tokens[3].type != T::Equals || tokens[4].type != T::Number ||
        tokens[4].decimal)
        return std::nullopt;
    for (const QString& digits : {tokens[0].a, tokens[0].b, tokens[2].a, tokens[4].a})
        if (digits.size() > 9) return std::nullopt;
    const long long a = tokens[0].a.toLongLong(), b = tokens[0].b.toLongLong();
    const long long part = tokens[2].a.toLongLong(), whole = tokens[4].a.toLongLong();
    if (b == 0 || whole * a != part * b) return std::nullopt;  // a real division of a fraction
    const QString fraction = FractionWords(a, b);
    if (a == 1) return fraction + QStringLiteral(" di ") + NumberWords(whole) + QStringLiteral(" fa ") + NumberWords(part);
    const bool vowel = QStringLiteral("aeiou").contains(fraction.at(0));
    return (vowel ? QStringLiteral("gli ") : QStringLiteral("i ")) + fraction + QStringLiteral(" di ") + NumberWords(whole) +
           QStringLiteral(" fanno ") + NumberWords(part);
}

Spoken Speak(const std::vector<Token>& tokens, bool sentenceStart) {
    if (const std::optional<QString> said = NumberFromItsFraction(tokens)) return {*said, false};
    // A line written all in capitals: its one-letter words too ("E", "A") are small letters.
    bool capitalsLine = false;
    for (const Token& t : tokens) {
        if (t.type != T::Word || t.a.size() < 2) continue;
        if (!IsAllCapitals(t.a)) {
            capitalsLine = false;
            break;
        }
        capitalsLine = true;
    }
    QStringList out;
    bool operation = false;  // an operation since the start or the last "="
    bool open = false;
    auto add = [&](const QString& w) {
        out << w;
        open = false;
    };
    auto sign = [&](const char* w, bool isOperation) {
        out << QString::fromUtf8(w);
        open = true;
        if (isOperation) operation = true;
    };
    const qsizetype n = static_cast<qsizetype>(tokens.size());
    for (qsizetype i = 0; i < n; ++i) {
        const Token& t = tokens[i];
        const Token* prev = i > 0 ? &tokens[i - 1] : nullptr;
        const Token* next = i + 1 < n ? &tokens[i + 1] : nullptr;
        switch (t.type) {
        case T::Number: {
            // A unit right after it: "25,45 m", "47 Mg (t)", "10Kg".
            std::optional<UnitName> unit;
            if (next && next->type == T::Word) unit = FindUnit(next->a);
            const bool one = !t.decimal && t.a == QLatin1String("1");
            if (unit) {
                if (one) {
                    add((unit->feminine ? QStringLiteral("una ") : QStringLiteral("un ")) + unit->singular);
                } else {
                    const QString number = t.decimal ? DecimalWords(t.a, t.b) : DigitsWords(t.a);
                    add(number + (NeedsDi(number) ? QStringLiteral(" di ") : QStringLiteral(" ")) + unit->plural);
                }
                ++i;
                if (next->a == QLatin1String("Mg") && i + 1 < n && tokens[i + 1].type == T::Word &&
                    tokens[i + 1].a == QLatin1String("t"))
                    ++i;  // "Mg (t)"
            } else if (const std::optional<bool> feminine = one && next && next->type == T::Word ? CountedNoun(next->a)
                                                                                                 : std::nullopt) {
                add(*feminine ? QStringLiteral("una") : QStringLiteral("un"));
            } else {
                add(t.decimal ? DecimalWords(t.a, t.b) : DigitsWords(t.a));
            }
            break;
        }
        case T::Fraction: {
            const qsizetype longest = kMaxWordDigits;
            const QString num = t.a.size() > longest ? QString() : t.a, den = t.b.size() > longest ? QString() : t.b;
            if (num.isEmpty() || den.isEmpty()) add(DigitsWords(t.a) + QStringLiteral(" su ") + DigitsWords(t.b));
            else add(FractionWords(num.toLongLong(), den.toLongLong()));
            break;
        }
        case T::Word: {
            QString w = t.a;
            if ((w == QLatin1String("x") || w == QLatin1String("X")) && IsNumeric(prev) && IsNumeric(next)) {
                sign("per", true);
                break;
            }
            if (w == QLatin1String("E'") || w == QLatin1String("e'") || w == QString(QChar(0xE9)) ||
                w == QString(QChar(0xC9))) {
                w = QString(QChar(0xE8));
            } else if (IsAllCapitals(w) || (capitalsLine && w.size() == 1 && w.at(0).isUpper())) {
                w = Accented(w.toLower());
                if (sentenceStart) w[0] = w.at(0).toUpper();
            } else {
                for (const auto& u : kUnaccented)
                    if (w == QLatin1String(u.written)) w = QString::fromUtf8(u.spoken);
            }
            // "fa 59 scrivo 9 e porto 5": a pause before what is written down.
            if (w == QLatin1String("scrivo") && prev && prev->type == T::Number && !out.isEmpty())
                out.last() += QLatin1Char(',');
            add(w);
            break;
        }
        case T::Times: sign("per", true); break;
        case T::Divide: sign("diviso", true); break;
        case T::Plus: sign("più", true); break;
        case T::Minus:
            if (IsNumeric(prev) && IsNumeric(next)) sign("meno", true);
            else if (!out.isEmpty() && next) out.last() += QLatin1Char(',');
            break;
        case T::Colon:
            if (IsNumeric(prev) && IsNumeric(next)) sign("diviso", true);
            else if (!out.isEmpty()) out.last() += QLatin1Char(':');
            break;
        case T::Equals:
            // Not said where a question ends, at the end of the line or before its punctuation.
            if (!next || next->type == T::Punct) break;
            sign(operation ? "fa" : "uguale", false);
            operation = false;
            break;
        case T::SameAs: sign("è uguale a", false); break;
        case T::Less: sign("è minore di", false); break;
        case T::Greater: sign("è maggiore di", false); break;
        case T::Bar: break;
        case T::Punct:
            if (!out.isEmpty()) {
                out.last() += t.a;
                open = false;
            }
            break;
        }
        if (!out.isEmpty()) sentenceStart = t.type == T::Punct && t.a != QLatin1String(",") && t.a != QLatin1String(";");
    }
    QString words;
    for (const QString& w : out) {
        if (!words.isEmpty() && !Elides(words.section(QLatin1Char(' '), -1))) words += QLatin1Char(' ');
        words += w;
    }
    return {words, open};
}

bool IsLoneWholeNumber(const std::vector<Token>& line) {
    return line.size() == 1 && line[0].type == T::Number && !line[0].decimal;
}

}  // namespace

QString NumberWords(long long n) {
    if (n < 0) return QStringLiteral("meno ") + NumberWords(-n);
    if (n == 0) return QStringLiteral("zero");
    if (n > 999999999999LL) return DigitByDigit(QString::number(n));
    return Compose(n);
}

QString DecimalWords(const QString& integerDigits, const QString& fractionDigits) {
    QString words = (integerDigits.isEmpty() ? QStringLiteral("zero") : DigitsWords(integerDigits)) +
                    QStringLiteral(" virgola");
    qsizetype zeros = 0;
    while (zeros < fractionDigits.size() && fractionDigits.at(zeros) == QLatin1Char('0')) ++zeros;
    for (qsizetype i = 0; i < zeros; ++i) words += QStringLiteral(" zero");
    if (zeros < fractionDigits.size()) words += QLatin1Char(' ') + DigitsWords(fractionDigits.mid(zeros));
    return words;
}

QString FractionWords(long long numerator, long long denominator) {
    if (denominator < 2 || (denominator > 100 && denominator != 1000))
        return NumberWords(numerator) + QStringLiteral(" su ") + NumberWords(denominator);
    const int d = static_cast<int>(denominator);
    if (numerator == 1) return QStringLiteral("un ") + Ordinal(d, false);
    return NumberWords(numerator) + QLatin1Char(' ') + Ordinal(d, true);
}

std::optional<UnitName> FindUnit(const QString& unit) {
    for (const auto& u : kUnitTable)
        if (unit == QLatin1String(u.symbol))
            return UnitName{QLatin1String(u.singular), QLatin1String(u.plural), u.feminine};
    return std::nullopt;
}

QString SpokenWords(const QString& text) {
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::vector<std::vector<Token>> lines;
    for (const QString& line : normal.split(QLatin1Char('\n'))) {
        std::vector<Token> tokens = Tokenize(line);
        if (!tokens.empty()) lines.push_back(std::move(tokens));
    }

    // A fraction over three lines: the numerator, the bar (with what follows it), the
    // denominator; "=" alone after the bar compares it with the next fraction.
    std::vector<std::vector<Token>> merged;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i + 2 < lines.size() && IsLoneWholeNumber(lines[i]) && lines[i + 1].front().type == T::Bar &&
            IsLoneWholeNumber(lines[i + 2])) {
            std::vector<Token> one{{T::Fraction, lines[i][0].a, lines[i + 2][0].a}};
            one.insert(one.end(), lines[i + 1].begin() + 1, lines[i + 1].end());
            if (one.size() == 2 && one[1].type == T::Equals) one[1].type = T::SameAs;
            merged.push_back(std::move(one));
            i += 2;
        } else {
            merged.push_back(lines[i]);
        }
    }

    QString words;
    bool open = false;
    for (const auto& line : merged) {
        // A line that begins with a small letter goes on with the sentence before it ("e 1 che
        // riportavo fa 13", "perché 12 é minore di 5"): a comma between them. Any other line
        // after a finished one starts a sentence, after a full stop.
        const bool goesOn = line.front().type == T::Word && line.front().a.at(0).isLower();
        const bool start = words.isEmpty() || words.endsWith(QLatin1Char('.')) || words.endsWith(QLatin1Char('!')) ||
                           words.endsWith(QLatin1Char('?')) || (!open && !goesOn && words.back().isLetterOrNumber());
        const Spoken s = Speak(line, start && !open);
        if (s.words.isEmpty()) continue;
        if (!words.isEmpty()) {
            const QChar last = words.back();
            if (!open && (last.isLetterOrNumber())) words += goesOn ? QLatin1Char(',') : QLatin1Char('.');
            words += QLatin1Char(' ');
        }
        words += s.words;
        open = s.open;
    }
    return words;
}
