/*
 * Turns the raw bytes of a pupil's results files into sessions grouped by exercise family, then
 * derives the figures and Italian sentences for showing progress. ReadProgress collects the files
 * and BuildProgress passes them to AddFile, which decodes the records, has ClassifyCode name the
 * family and stores each session with an index into the families list. Rows and Columns read that
 * Progress through a filter and add up per family or per operation. Sessions must stay in the
 * order oldest to newest, because the last grade, the trend and the rolling means depend on
 * position alone. The remaining functions work on values handed to them and keep no state.
 */
#include "progress.h"

#include "core/posixfile.h"
#include "core/texts.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <tuple>
#include <fcntl.h>

namespace {

// Ascending percent limits handed to GradeFor. The first one is also the average below which
// NeedsPractice marks a family, so changing 70 moves both the grades and the list of exercises to
// practise.
constexpr std::array<int32_t, 4> GradeThresholds{70, 80, 90, 95};

bool StartsWith(const QByteArray& code, const char* prefix) { return code.startsWith(prefix); }

// The code up to the last occurrence of sep, the time per answer that follows it left out;
// the whole code when sep is not there (a code cut to its 12 characters keeps its level).
QByteArray WithoutTime(const QByteArray& code, char sep, int from) {
    // lastIndexOf gives -1 when sep is missing, which is below every from used here, so the code
    // comes back whole. "TABLX_2_9-5" has its '-' at 9 and becomes "TABLX_2_9". A separator before
    // from belongs to the name and cuts nothing.
    const qsizetype at = code.lastIndexOf(sep);
    return at >= from ? code.left(at) : code;
}

// "dal 2", "dall'8"; "al 9", "all'8": the article before a table's number.
QString From(int n) { return (n == 8 || n == 11) ? QStringLiteral("dall'%1").arg(n) : QStringLiteral("dal %1").arg(n); }
QString To(int n) { return (n == 8 || n == 11) ? QStringLiteral("all'%1").arg(n) : QStringLiteral("al %1").arg(n); }
// Otto and undici begin with a vowel, so 8 and 11 take the elided article here as in From and To:
// "dell'11", but "del 7".
QString Of(int n) { return (n == 8 || n == 11) ? QStringLiteral("dell'%1").arg(n) : QStringLiteral("del %1").arg(n); }

// Orders "ADDIZIONI_2" before "ADDIZIONI_10": runs of digits compare by their value.
bool NaturalLess(const QByteArray& a, const QByteArray& b) {
    // i and j advance separately, since two digit runs of equal value may differ in length: "02"
    // and "2" are passed over together as equal.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // isdigit is undefined for negative values, and a char above 127 can be negative, hence
        // the casts to unsigned char here and below.
        const bool da = std::isdigit(static_cast<unsigned char>(a[i])), db = std::isdigit(static_cast<unsigned char>(b[j]));
        if (da && db) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            // A code has at most 12 characters: every run fits in 64 bits.
            const qlonglong na = a.mid(i, ei - i).toLongLong(), nb = b.mid(j, ej - j).toLongLong();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
            continue;
        }
        // Reached when at least one side is not a digit; bytes then compare as unsigned, so
        // characters above 127 sort after ASCII.
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // One code has run out: the one with less left comes first, so a code precedes its own
    // extensions. Equal remainders give false, as std::sort requires of equivalent elements.
    return a.size() - i < b.size() - j;
}

// Where a family stands in its program's setup window: the exercise's place in the window's
// list (additions before subtractions, multiplications before divisions; the operations by
// 10, 100, 1000, then lengths, capacities and weights; quattro's operations in their order),
// then its level or its range of tables. A code of a form of its own comes after the rest of
// its program.
struct LevelOrder {
    int program = 0, exercise = 0;
    qlonglong first = 0, second = 0;
    // Tuples compare from left to right: program first, then exercise, then the level or the first
    // table, then the last table. TABLX_2_9 gives exercise 0, first 2, second 9 and so precedes
    // TABLX_3_5.
    std::tuple<int, int, qlonglong, qlonglong> Key() const { return {program, exercise, first, second}; }
};

// Reads the place out of the family name, so info must come from ClassifyCode, with the time
// already removed; a time left in would make number fail and send the family to the end of its
// program.
LevelOrder OrderOf(const CodeInfo& info) {
    LevelOrder o;
    o.program = static_cast<int>(info.program);
    // Marks a form not recognised. It is larger than the exercise places assigned below, which
    // puts such families last within their program, and it is tested again at the end.
    o.exercise = 1000;
    const QByteArray& f = info.family;
    // Accepts digits alone, because toLongLong by itself would also take a sign or surrounding
    // spaces. An empty text fails without touching out; a number too large for 64 bits fails
    // through ok.
    const auto number = [](const QByteArray& digits, qlonglong& out) {
        bool ok = !digits.isEmpty();
        for (char c : digits) ok = ok && std::isdigit(static_cast<unsigned char>(c));
        if (ok) out = digits.toLongLong(&ok);
        return ok;
    };
    switch (info.program) {
    case ProgramId::Primi:  // CONTAR+2, CONTAR-3, the review CONTARR2
        // The size test comes first so that f[6] exists and at least one character follows it.
        // "CONTAR-3" gives exercise 1 and level 3.
        if (f.size() > 7 && (f[6] == '+' || f[6] == '-' || f[6] == 'R') && number(f.mid(7), o.first))
            o.exercise = f[6] == '+' ? 0 : f[6] == '-' ? 1 : 2;
        break;
    case ProgramId::Tabelline: {  // TABLX_2_9, TABL:_3_8, the review TABLR_2_9
        const QList<QByteArray> parts = f.split('_');
        // The position in this list is the exercise's place: multiplications 0, divisions 1,
        // review 2. An unknown first part gives -1 and leaves the 1000 in force.
        const int kind = parts.isEmpty() ? -1 : QList<QByteArray>{"TABLX", "TABL:", "TABLR"}.indexOf(parts[0]);
        if (parts.size() == 3 && kind >= 0 && number(parts[1], o.first) && number(parts[2], o.second)) o.exercise = kind;
        break;
    }
    case ProgramId::Quattro: {  // ADDIZIONI_3
        const qsizetype at = f.lastIndexOf('_');
        // The numeric values of Operation set the order of the four operations here, so
        // rearranging that enum rearranges the rows.
        if (at > 0 && number(f.mid(at + 1), o.first)) o.exercise = static_cast<int>(info.operation);
        break;
    }
    case ProgramId::Dieci:  // DIECI_2, ULMO_L2, ULMO_C4, ULMO_P1
        if (f.startsWith("DIECI_") && number(f.mid(6), o.first)) o.exercise = 0;
        else if (f.size() > 6 && f.startsWith("ULMO_") && number(f.mid(6), o.first)) {
            // Lengths, capacities and weights become 1, 2 and 3, after the 0 of DIECI. "ULMO_C4"
            // gives exercise 2, level 4; another letter leaves the family unrecognised.
            const int at = QByteArray("LCP").indexOf(f[5]);
            if (at >= 0) o.exercise = 1 + at;
        }
        break;
    case ProgramId::Frazioni:  // FRAZ1_3
        // The digit itself is the place, 1 to 6; that this program has no place 0 does not matter,
        // as only the order counts. "FRAZ1_3" gives exercise 1, level 3.
        if (f.size() > 6 && f[5] == '_' && f[4] >= '1' && f[4] <= '6' && number(f.mid(6), o.first)) o.exercise = f[4] - '0';
        break;
    }
    // number may have stored the first value before the second failed, as with "TABLX_2_x".
    // Clearing both gives all unrecognised families of a program the same key, so that NaturalLess
    // alone orders them.
    if (o.exercise == 1000) o.first = o.second = 0;
    return o;
}

// Appends one file's sessions to p. familyIndex must be the same map for all files of one
// Progress, since it holds positions in p.families; a fresh map for each file would list a family
// twice.
void AddFile(Progress& p, QHash<QByteArray, int>& familyIndex, const QByteArray& bytes) {
    const qsizetype n = bytes.size() / ResultRecord::Size;
    // A file whose length is not a multiple of the record size ends in a partial record. It counts
    // as one unreadable session, and the whole records before it are still read.
    if (bytes.size() % ResultRecord::Size != 0) ++p.unreadable;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const ResultRecord r = ResultRecord::Decode(data + i * ResultRecord::Size);
        const std::optional<CodeInfo> info = ClassifyCode(r.ExerciseCode);
        // Impossible counts and unknown codes are counted and skipped before a percentage is
        // formed, so every stored session has at least one question, a right count from 0 to the
        // question count, and a known program.
        if (r.QuestionCount <= 0 || r.RightCount < 0 || r.RightCount > r.QuestionCount || !info) {
            ++p.unreadable;
            continue;
        }
        Session s;
        s.DateText = r.DateText;
        s.ExerciseCode = r.ExerciseCode;
        s.RightCount = r.RightCount;
        s.QuestionCount = r.QuestionCount;
        s.Percent = ScorePercent(r.RightCount, r.QuestionCount);
        s.program = info->program;
        s.operation = info->operation;
        // Counters that cannot be (more wrong than tried) say nothing of where the mistakes are.
        if (info->program == ProgramId::Quattro) {
            // Wrong and tried are stored as a pair or not at all. This keeps 0 <= errors <= tries
            // in the sums of Columns, which PracticeSentence needs when it converts them to
            // unsigned. Each pair is judged alone, so a bad one does not discard the other.
            if (r.Extra1 >= 0 && r.Extra1 <= r.Extra2) {
                s.carryErrors = r.Extra1;
                s.carryTries = r.Extra2;
            }
            if (r.Extra3 >= 0 && r.Extra3 <= r.Extra4) {
                s.placementErrors = r.Extra3;
                s.placementTries = r.Extra4;
            }
        }
        auto it = familyIndex.constFind(info->family);
        if (it == familyIndex.constEnd()) {
            // The new family's index is the list's size before the push_back that follows;
            // swapping the two steps would leave every index one too high. Families thus stand in
            // order of first appearance, and Rows sorts them later.
            it = familyIndex.insert(info->family, static_cast<int>(p.families.size()));
            p.families.push_back(*info);
        }
        s.family = it.value();
        p.sessions.push_back(std::move(s));
    }
}

}  // namespace

QString ProgramName(ProgramId program) {
    switch (program) {
    case ProgramId::Primi: return QStringLiteral("Primi calcoli");
    case ProgramId::Tabelline: return QStringLiteral("Le tabelline");
    case ProgramId::Quattro: return QStringLiteral("Le 4 operazioni");
    case ProgramId::Dieci: return QStringLiteral("10, 100, 1000 ed equivalenze");
    case ProgramId::Frazioni: return QStringLiteral("Le frazioni");
    }
    return {};
}

QString OperationName(Operation operation) {
    switch (operation) {
    case Operation::Addizioni: return QStringLiteral("Addizioni");
    case Operation::Sottrazioni: return QStringLiteral("Sottrazioni");
    case Operation::Moltiplicazioni: return QStringLiteral("Moltiplicazioni");
    case Operation::Divisioni: return QStringLiteral("Divisioni");
    case Operation::None: break;
    }
    return {};
}

// Tells the program by the prefix and gives the family, the code under which sessions of the same
// exercise are grouped. An empty result means that no program is known for the code, and AddFile
// counts the record as unreadable.
std::optional<CodeInfo> ClassifyCode(const QByteArray& code) {
    struct Column {
        const char* prefix;
        Operation operation;
    };
    static constexpr Column columns[] = {{"ADDIZIONI", Operation::Addizioni},
                                         {"SOTTRAZ", Operation::Sottrazioni},
                                         {"MOLTIPL", Operation::Moltiplicazioni},
                                         {"DIVISIONI", Operation::Divisioni}};
    // The codes of the four operations are kept whole as the family; no time is cut from them.
    for (const Column& c : columns)
        if (StartsWith(code, c.prefix)) return CodeInfo{ProgramId::Quattro, c.operation, code};
    if (StartsWith(code, "TABL")) return CodeInfo{ProgramId::Tabelline, Operation::None, WithoutTime(code, '-', 5)};
    // The time follows '_' here and not '-', because '-' is the sign for subtraction: "CONTAR-3_5"
    // becomes "CONTAR-3", while cutting at '-' would lose the level.
    if (StartsWith(code, "CONTAR")) return CodeInfo{ProgramId::Primi, Operation::None, WithoutTime(code, '_', 7)};
    if (StartsWith(code, "DIECI") || StartsWith(code, "ULMO"))
        return CodeInfo{ProgramId::Dieci, Operation::None, WithoutTime(code, '-', 5)};
    if (StartsWith(code, "FRAZ")) return CodeInfo{ProgramId::Frazioni, Operation::None, WithoutTime(code, '-', 5)};
    return std::nullopt;
}

// Puts a family into words by trying one anchored pattern after another. A code with anything
// extra before or after matches none of them and falls through to the last return.
QString FamilyDescription(const QByteArray& family) {
    const QString f = FromCp1252(family);
    QRegularExpressionMatch m;
    if ((m = QRegularExpression(QStringLiteral("^TABL([X:R])_(\\d+)_(\\d+)$")).match(f)).hasMatch()) {
        const QString kind = m.captured(1) == QLatin1String("X")   ? QStringLiteral("moltiplicazioni")
                             : m.captured(1) == QLatin1String(":") ? QStringLiteral("divisioni")
                                                                   : QStringLiteral("ripasso");
        const int a = m.captured(2).toInt(), b = m.captured(3).toInt();
        // A range of one table gets the singular: "TABLX_8_8" reads "Tabellina dell'8:
        // moltiplicazioni", while "TABLX_2_9" reads "Tabelline: moltiplicazioni dal 2 al 9".
        if (a == b) return QStringLiteral("Tabellina %1: %2").arg(Of(a), kind);
        return QStringLiteral("Tabelline: %1 %2 %3").arg(kind, From(a), To(b));
    }
    if ((m = QRegularExpression(QStringLiteral("^CONTAR([+-R])(\\d+)$")).match(f)).hasMatch())
        return QStringLiteral("Primi calcoli: %1, livello %2")
            .arg(m.captured(1) == QLatin1String("+")   ? QStringLiteral("addizioni")
                 : m.captured(1) == QLatin1String("-") ? QStringLiteral("sottrazioni")
                                                       : QStringLiteral("ripasso"),
                 m.captured(2));
    if ((m = QRegularExpression(QStringLiteral("^(ADDIZIONI|SOTTRAZ|MOLTIPL|DIVISIONI)_(\\d+)$")).match(f)).hasMatch()) {
        // The result can be used without a test: the pattern admits only the four prefixes that
        // ClassifyCode looks for first.
        const std::optional<CodeInfo> info = ClassifyCode(family);
        return QStringLiteral("%1, livello %2").arg(OperationName(info->operation), m.captured(2));
    }
    if ((m = QRegularExpression(QStringLiteral("^DIECI_(\\d+)$")).match(f)).hasMatch())
        return QStringLiteral("Per 10, 100, 1000, livello %1").arg(m.captured(1));
    if ((m = QRegularExpression(QStringLiteral("^ULMO_([LCP])(\\d+)$")).match(f)).hasMatch()) {
        const QString unit = m.captured(1) == QLatin1String("L")   ? QStringLiteral("lunghezza")
                             : m.captured(1) == QLatin1String("C") ? QStringLiteral("capacit\u00E0")
                                                                   : QStringLiteral("peso");
        return QStringLiteral("Equivalenze di %1, livello %2").arg(unit, m.captured(2));
    }
    if ((m = QRegularExpression(QStringLiteral("^FRAZ([1-6])_(\\d+)$")).match(f)).hasMatch()) {
        static const char* const kinds[] = {"Frazione di un numero",
                                            "Numero data una sua frazione",
                                            "Frazione complementare",
                                            "Confronto di frazioni",
                                            "Da numero decimale a frazione",
                                            "Da frazione a numero decimale"};
        // The pattern limits the digit to 1 to 6, so the index stays within the six kinds:
        // "FRAZ4_2" takes kinds[3] and reads "Confronto di frazioni, livello 2". A new kind needs
        // both the pattern and the list extended.
        return QStringLiteral("%1, livello %2").arg(QLatin1String(kinds[m.captured(1).toInt() - 1]), m.captured(2));
    }
    // A code of a known program in a form of its own: shown as it is.
    return f;
}

QString SessionText(const Session& s) {
    // The record is only a carrier for the two counts that go to ResultText; its other fields keep
    // their initial values.
    ResultRecord r;
    r.RightCount = s.RightCount;
    r.QuestionCount = s.QuestionCount;
    return FromCp1252(s.DateText + " - " + s.ExerciseCode + " - " + ResultText(r));
}

// An unset program and Operation::None each mean no restriction, so a default choice of both lets
// every session through.
bool ProgressFilter::Matches(const Session& s) const {
    if (program && s.program != *program) return false;
    if (operation != Operation::None && s.operation != operation) return false;
    return true;
}

uint32_t GradeBandRgb(int grade) {
    static constexpr std::array<uint32_t, 5> bands{0xfbe3e0, 0xfdeed8, 0xfbf6d6, 0xe6f4dc, 0xd6efe4};
    // Grades outside 1 to 5 take the nearest band instead of reading past the array: 0 gives the
    // first colour, 7 the last.
    return bands[static_cast<size_t>(std::clamp(grade, 1, 5) - 1)];
}

QString TrendText(Trend trend) {
    switch (trend) {
    case Trend::Improving: return QStringLiteral("in miglioramento");
    case Trend::Steady: return QStringLiteral("stabile");
    case Trend::Declining: return QStringLiteral("in calo");
    case Trend::None: break;
    }
    return {};
}

// Compares the pooled answers of the last five sessions with those of up to five before them;
// sessions must run from oldest to newest. Pooling lets a session of 50 questions weigh more than
// one of 5. From 30 of 50 to 45 of 50 is Improving: the step is 0.3 - 0.02 = 0.28, its square
// 0.0784, above 4 * 0.0075.
Trend TrendOf(const std::vector<Answers>& sessions) {
    const size_t n = sessions.size();
    // Six is the least that leaves one session to compare with the last five.
    if (n < 6) return Trend::None;
    Answers last, before;
    for (size_t i = n - 5; i < n; ++i) {
        last.right += sessions[i].right;
        last.questions += sessions[i].questions;
    }
    // With n = 8 the earlier group is 0 to 2 and the last one 3 to 7; with n = 10 they are 0 to 4
    // and 5 to 9. The min keeps the unsigned start from wrapping below zero.
    for (size_t i = n - 5 - std::min<size_t>(5, n - 5); i < n - 5; ++i) {
        before.right += sessions[i].right;
        before.questions += sessions[i].questions;
    }
    if (last.questions <= 0 || before.questions <= 0) return Trend::None;
    const double q1 = static_cast<double>(before.questions), q2 = static_cast<double>(last.questions);
    const double p1 = static_cast<double>(before.right) / q1, p2 = static_cast<double>(last.right) / q2;
    // Under an unchanged skill both groups share one rate, the pooled one; the difference of
    // the two shares then has this variance.
    const double pooled = static_cast<double>(before.right + last.right) / (q1 + q2);
    const double variance = pooled * (1 - pooled) * (1 / q1 + 1 / q2);
    // Answers come whole: half an answer of each group is taken off the difference before it
    // is measured against the spread (without it, one short session against five called a
    // steady pupil's change up to one time in fourteen).
    const double diff = p2 - p1;
    const double step = std::abs(diff) - 0.5 * (1 / q1 + 1 / q2);
    // The change must exceed two standard deviations; squaring both sides avoids a root, but needs
    // step > 0 first, as a negative step would lose its sign. From 30 of 50 to 40 of 50 stays
    // Steady: 0.18 squared is 0.0324, not above 4 * 0.0084 = 0.0336.
    if (step <= 0 || step * step <= 4 * variance) return Trend::Steady;
    return diff > 0 ? Trend::Improving : Trend::Declining;
}

// Either a low average or a bad latest session is enough, so a family with a good average is still
// marked after one session of grade 1. Rows must have filled in both fields before the call.
bool NeedsPractice(const FamilyRow& row) {
    return row.averagePercent < GradeThresholds[0] || row.lastGrade == 1;
}

// Names the first marked rows in the order given and only counts the others: with most = 2 and
// four marked, two are named and the sentence ends "e altri 2 esercizi segnati nella tabella".
// most must be at least 1, since an empty list of names is read as nothing to practise.
QString ToPractiseSentence(const std::vector<FamilyRow>& rows, int most) {
    QStringList named;
    int more = 0;
    for (const FamilyRow& r : rows) {
        if (!r.needsPractice) continue;
        if (named.size() < most) named << FamilyDescription(r.family);
        else ++more;
    }
    if (named.isEmpty()) return QStringLiteral("Da esercitare: niente in particolare.");
    QString out = QStringLiteral("Da esercitare: ") + named.join(QStringLiteral("; "));
    if (more == 1) out += QStringLiteral("; e un altro esercizio segnato nella tabella");
    else if (more > 1) out += QStringLiteral("; e altri %1 esercizi segnati nella tabella").arg(more);
    return out + QLatin1Char('.');
}

// The window stays at 5 up to 71 sessions and then grows by one for every twelve: 72 give 6, 240
// give 20.
int RollingWindow(size_t sessions) { return static_cast<int>(std::max<size_t>(5, sessions / 12)); }

// Gives one mean per session, over that session and those before it within the window, along with
// the index of the first one included. A running sum saves adding up each window anew. For 60, 80,
// 100, 40 and window 3 the means are 60, 70, 80 and 73.3, the last with first = 1.
std::vector<MeanPoint> RollingMeans(const std::vector<int>& percents, int window) {
    std::vector<MeanPoint> out;
    out.reserve(percents.size());
    const size_t w = static_cast<size_t>(std::max(1, window));
    int64_t sum = 0;
    for (size_t i = 0; i < percents.size(); ++i) {
        sum += percents[i];
        if (i >= w) sum -= percents[i - w];
        // Until the window is full it starts at 0 and the divisor is the number of sessions so
        // far, so early points are means of fewer sessions.
        const size_t first = i + 1 >= w ? i + 1 - w : 0;
        out.push_back({static_cast<double>(sum) / static_cast<double>(i + 1 - first), first});
    }
    return out;
}

// A mean of one session is that session, so its own text is shown. Otherwise the mean is cut to a
// whole percent, 73.3 to 73, and two equal dates become a single "il".
QString MeanText(const Session& first, const Session& last, double mean, size_t count) {
    if (count <= 1) return SessionText(last);
    const QString from = FromCp1252(first.DateText), to = FromCp1252(last.DateText);
    const QString when = from == to ? QStringLiteral("il %1").arg(from) : QStringLiteral("dal %1 al %2").arg(from, to);
    return QStringLiteral("%1: media %2% di %3 sedute").arg(when).arg(static_cast<int>(mean)).arg(count);
}

QString CarryName(Operation operation) {
    return operation == Operation::Sottrazioni ? QStringLiteral("prestiti") : QStringLiteral("riporti");
}

QString PlacementName(Operation operation) {
    return (operation == Operation::Addizioni || operation == Operation::Sottrazioni) ? QStringLiteral("incolonnamento")
                                                                                     : QStringLiteral("virgola");
}

// Advises on carrying or borrowing against placement for one operation. A kind with fewer than
// MinAdviceTries tries takes no part in the advice, even if all of them were wrong; with no
// counters at all the sentence is empty.
QString PracticeSentence(const ColumnErrors& e) {
    if (!e.Any()) return {};
    const QString in = QStringLiteral("Nelle ") + OperationName(e.operation).toLower();
    const bool aligned = e.operation == Operation::Addizioni || e.operation == Operation::Sottrazioni;
    const QString carry = QStringLiteral("sui ") + CarryName(e.operation);
    const QString placement = aligned ? QStringLiteral("sull'incolonnamento") : QStringLiteral("sulla virgola");
    const bool carrySpeaks = e.carryTries >= MinAdviceTries, placementSpeaks = e.placementTries >= MinAdviceTries;
    if (!carrySpeaks && !placementSpeaks)
        return QStringLiteral("%1 le prove sono ancora poche per un consiglio.").arg(in);
    const bool carryWrong = carrySpeaks && e.carryErrors > 0;
    const bool placementWrong = placementSpeaks && e.placementErrors > 0;
    if (!carryWrong && !placementWrong) {
        const QString inCarry = QStringLiteral("nei ") + CarryName(e.operation);
        const QString inPlacement = aligned ? QStringLiteral("nell'incolonnamento") : QStringLiteral("nella virgola");
        if (carrySpeaks && placementSpeaks)
            return QStringLiteral("%1 nessun errore n\u00E9 %2 n\u00E9 %3.").arg(in, inCarry, inPlacement);
        // Only one kind has enough tries here, and only that one is named: claiming no errors for
        // the other would rest on too few tries.
        return QStringLiteral("%1 nessun errore %2.").arg(in, carrySpeaks ? inCarry : inPlacement);
    }
    if (!placementWrong) return QStringLiteral("%1 servono pi\u00F9 esercizi %2.").arg(in, carry);
    if (!carryWrong) return QStringLiteral("%1 servono pi\u00F9 esercizi %2.").arg(in, placement);
    // The two shares of wrong over tried, compared as fractions: the sums of many sessions'
    // 32-bit counters overflow any 64-bit product, never a 128-bit one.
    using Wide = unsigned __int128;
    // Each error count is multiplied by the other kind's tries, which compares the shares without
    // division. For 3 wrong of 20 carries and 2 of 10 placements, c is 30 and p is 40, so
    // placement is advised although it has fewer errors. Equal products name both.
    const Wide c = static_cast<Wide>(e.carryErrors) * static_cast<Wide>(e.placementTries);
    const Wide p = static_cast<Wide>(e.placementErrors) * static_cast<Wide>(e.carryTries);
    if (c > p) return QStringLiteral("%1 servono pi\u00F9 esercizi %2.").arg(in, carry);
    if (p > c) return QStringLiteral("%1 servono pi\u00F9 esercizi %2.").arg(in, placement);
    return QStringLiteral("%1 servono esercizi sia %2 sia %3.").arg(in, carry, placement);
}

// Adds up the matching sessions in arrays parallel to families, drops families without a match and
// sorts the rest as the setup windows list them.
std::vector<FamilyRow> Progress::Rows(const ProgressFilter& filter) const {
    std::vector<FamilyRow> rows(families.size());
    std::vector<std::vector<Answers>> recent(families.size());
    std::vector<int64_t> percentSum(families.size(), 0);
    for (const Session& s : sessions) {
        if (!filter.Matches(s)) continue;
        FamilyRow& row = rows[static_cast<size_t>(s.family)];
        ++row.sessions;
        row.right += s.RightCount;
        row.questions += s.QuestionCount;
        percentSum[static_cast<size_t>(s.family)] += s.Percent;
        row.bestPercent = std::max(row.bestPercent, s.Percent);
        // Overwritten by each session, so the last one in file order decides.
        row.lastGrade = GradeFor(s.Percent, GradeThresholds);
        // The trend needs the last ten only.
        std::vector<Answers>& r = recent[static_cast<size_t>(s.family)];
        if (r.size() == 10) r.erase(r.begin());
        r.push_back({s.RightCount, s.QuestionCount});
    }
    std::vector<FamilyRow> out;
    std::vector<LevelOrder> order;
    for (size_t i = 0; i < families.size(); ++i) {
        FamilyRow& row = rows[i];
        if (row.sessions == 0) continue;
        row.family = families[i].family;
        // Keeps the position in families, which stays valid after the sort; OrderOf needs it below
        // to find the family's CodeInfo.
        row.index = static_cast<int>(i);
        row.program = families[i].program;
        row.operation = families[i].operation;
        // The mean of the session percentages, each session weighing the same whatever its length:
        // 100% of 10 questions and 50% of 100 give 75. The division drops the fraction, so 69.9
        // counts as 69 and falls below the limit of 70.
        row.averagePercent = static_cast<int>(percentSum[i] / row.sessions);
        row.trend = TrendOf(recent[i]);
        // Must follow the average, which NeedsPractice reads along with the last grade.
        row.needsPractice = NeedsPractice(row);
        out.push_back(row);
    }
    std::vector<std::pair<LevelOrder, FamilyRow>> keyed;
    keyed.reserve(out.size());
    // r.index is still valid in the first argument: std::move is only a cast, and the row is moved
    // inside emplace_back, after OrderOf has returned.
    for (FamilyRow& r : out) keyed.emplace_back(OrderOf(families[static_cast<size_t>(r.index)]), std::move(r));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // The name decides only between equal keys, chiefly the unrecognised forms, whose keys are
        // equal within a program.
        if (a.first.Key() != b.first.Key()) return a.first.Key() < b.first.Key();
        return NaturalLess(a.second.family, b.second.family);
    });
    out.clear();
    for (auto& k : keyed) out.push_back(std::move(k.second));
    return out;
}

// Sums the column counters by operation, using the operation's value as the index. Operations
// without matching sessions keep their initial counters, so callers get a full array and can tell
// the empty ones with Any.
std::array<ColumnErrors, OperationCount> Progress::Columns(const ProgressFilter& filter) const {
    std::array<ColumnErrors, OperationCount> out;
    for (int i = 0; i < OperationCount; ++i) out[static_cast<size_t>(i)].operation = static_cast<Operation>(i);
    for (const Session& s : sessions) {
        if (s.program != ProgramId::Quattro || !filter.Matches(s)) continue;
        ColumnErrors& e = out[static_cast<size_t>(s.operation)];
        e.carryErrors += s.carryErrors;
        e.carryTries += s.carryTries;
        e.placementErrors += s.placementErrors;
        e.placementTries += s.placementTries;
    }
    return out;
}

Progress BuildProgress(const std::vector<QByteArray>& files) {
    Progress p;
    QHash<QByteArray, int> familyIndex;
    qsizetype total = 0;
    // Only whole records are counted, as in AddFile. Unreadable ones are included, so the
    // reservation may be larger than needed but never too small.
    for (const QByteArray& f : files) total += f.size() / ResultRecord::Size;
    p.sessions.reserve(static_cast<size_t>(total));
    for (const QByteArray& f : files) AddFile(p, familyIndex, f);
    return p;
}

Progress ReadProgress(const QString& workDir, const QByteArray& key) {
    // Each session once, also after an archive that was cut short.
    FinishInterruptedArchive(workDir, key);
    std::vector<QByteArray> files;
    // The order matters: Rows takes later sessions as newer, so .rs1 must come last to supply the
    // latest grade and the recent half of the trend.
    for (const char* extension : {".rs3", ".rs2", ".rs1"}) {
        const QString path = ResultsFilePath(workDir, key, extension);
        // A pupil need not have all three files; with none of them the result is an empty
        // Progress.
        if (!FileExists(path)) continue;
        PosixFile f(path, O_RDONLY, ResultsFileDisplayName(key, extension));
        files.push_back(f.ReadAll());
    }
    return BuildProgress(files);
}

// Zero gives an empty text, and one has its own singular sentence. A partial record at the end of
// a file is included in the count as one session.
QString UnreadableLine(int count) {
    if (count <= 0) return {};
    if (count == 1) return QStringLiteral("1 sessione illeggibile non \u00E8 mostrata");
    return QStringLiteral("%1 sessioni illeggibili non sono mostrate").arg(count);
}
