#include "progress.h"

#include "core/posixfile.h"
#include "core/texts.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <fcntl.h>

namespace {

constexpr std::array<int32_t, 4> GradeThresholds{70, 80, 90, 95};

bool StartsWith(const QByteArray& code, const char* prefix) { return code.startsWith(prefix); }

// The code up to the last occurrence of sep, the time per answer that follows it left out;
// the whole code when sep is not there (a code cut to its 12 characters keeps its level).
QByteArray WithoutTime(const QByteArray& code, char sep, int from) {
    const qsizetype at = code.lastIndexOf(sep);
    return at >= from ? code.left(at) : code;
}

// "dal 2", "dall'8"; "al 9", "all'8": the article before a table's number.
QString From(int n) { return (n == 8 || n == 11) ? QStringLiteral("dall'%1").arg(n) : QStringLiteral("dal %1").arg(n); }
QString To(int n) { return (n == 8 || n == 11) ? QStringLiteral("all'%1").arg(n) : QStringLiteral("al %1").arg(n); }
QString Of(int n) { return (n == 8 || n == 11) ? QStringLiteral("dell'%1").arg(n) : QStringLiteral("del %1").arg(n); }

// Orders "ADDIZIONI_2" before "ADDIZIONI_10": runs of digits compare by their value.
bool NaturalLess(const QByteArray& a, const QByteArray& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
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
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

void AddFile(Progress& p, QHash<QByteArray, int>& familyIndex, const QByteArray& bytes) {
    const qsizetype n = bytes.size() / ResultRecord::Size;
    if (bytes.size() % ResultRecord::Size != 0) ++p.unreadable;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const ResultRecord r = ResultRecord::Decode(data + i * ResultRecord::Size);
        const std::optional<CodeInfo> info = ClassifyCode(r.ExerciseCode);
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

std::optional<CodeInfo> ClassifyCode(const QByteArray& code) {
    struct Column {
        const char* prefix;
        Operation operation;
    };
    static constexpr Column columns[] = {{"ADDIZIONI", Operation::Addizioni},
                                         {"SOTTRAZ", Operation::Sottrazioni},
                                         {"MOLTIPL", Operation::Moltiplicazioni},
                                         {"DIVISIONI", Operation::Divisioni}};
    for (const Column& c : columns)
        if (StartsWith(code, c.prefix)) return CodeInfo{ProgramId::Quattro, c.operation, code};
    if (StartsWith(code, "TABL")) return CodeInfo{ProgramId::Tabelline, Operation::None, WithoutTime(code, '-', 5)};
    if (StartsWith(code, "CONTAR")) return CodeInfo{ProgramId::Primi, Operation::None, WithoutTime(code, '_', 7)};
    if (StartsWith(code, "DIECI") || StartsWith(code, "ULMO"))
        return CodeInfo{ProgramId::Dieci, Operation::None, WithoutTime(code, '-', 5)};
    if (StartsWith(code, "FRAZ")) return CodeInfo{ProgramId::Frazioni, Operation::None, WithoutTime(code, '-', 5)};
    return std::nullopt;
}

QString FamilyDescription(const QByteArray& family) {
    const QString f = FromCp1252(family);
    QRegularExpressionMatch m;
    if ((m = QRegularExpression(QStringLiteral("^TABL([X:])_(\\d+)_(\\d+)$")).match(f)).hasMatch()) {
        const QString kind = m.captured(1) == QLatin1String("X") ? QStringLiteral("moltiplicazioni")
                                                                 : QStringLiteral("divisioni");
        const int a = m.captured(2).toInt(), b = m.captured(3).toInt();
        if (a == b) return QStringLiteral("Tabellina %1: %2").arg(Of(a), kind);
        return QStringLiteral("Tabelline: %1 %2 %3").arg(kind, From(a), To(b));
    }
    if ((m = QRegularExpression(QStringLiteral("^CONTAR([+-])(\\d+)$")).match(f)).hasMatch())
        return QStringLiteral("Primi calcoli: %1, livello %2")
            .arg(m.captured(1) == QLatin1String("+") ? QStringLiteral("addizioni") : QStringLiteral("sottrazioni"),
                 m.captured(2));
    if ((m = QRegularExpression(QStringLiteral("^(ADDIZIONI|SOTTRAZ|MOLTIPL|DIVISIONI)_(\\d+)$")).match(f)).hasMatch()) {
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
        return QStringLiteral("%1, livello %2").arg(QLatin1String(kinds[m.captured(1).toInt() - 1]), m.captured(2));
    }
    // A code of a known program in a form of its own: shown as it is.
    return f;
}

QString SessionText(const Session& s) {
    ResultRecord r;
    r.RightCount = s.RightCount;
    r.QuestionCount = s.QuestionCount;
    return FromCp1252(s.DateText + " - " + s.ExerciseCode + " - " + ResultText(r));
}

bool ProgressFilter::Matches(const Session& s) const {
    if (program && s.program != *program) return false;
    if (operation != Operation::None && s.operation != operation) return false;
    return true;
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

Trend TrendOf(const std::vector<int>& percents) {
    const size_t n = percents.size();
    if (n < 6) return Trend::None;
    const int64_t before = static_cast<int64_t>(std::min<size_t>(5, n - 5));
    int64_t lastSum = 0, beforeSum = 0;
    for (size_t i = n - 5; i < n; ++i) lastSum += percents[i];
    for (size_t i = n - 5 - static_cast<size_t>(before); i < n - 5; ++i) beforeSum += percents[i];
    // lastSum / 5 - beforeSum / before against 5 points, in whole numbers.
    const int64_t diff = lastSum * before - beforeSum * 5;
    const int64_t step = 5 * 5 * before;
    if (diff >= step) return Trend::Improving;
    if (diff <= -step) return Trend::Declining;
    return Trend::Steady;
}

QString CarryName(Operation operation) {
    return operation == Operation::Sottrazioni ? QStringLiteral("prestiti") : QStringLiteral("riporti");
}

QString PlacementName(Operation operation) {
    return (operation == Operation::Addizioni || operation == Operation::Sottrazioni) ? QStringLiteral("incolonnamento")
                                                                                     : QStringLiteral("virgola");
}

QString PracticeSentence(const ColumnErrors& e) {
    if (!e.Any()) return {};
    const QString in = QStringLiteral("Nelle ") + OperationName(e.operation).toLower();
    const QString carry = QStringLiteral("sui ") + CarryName(e.operation);
    const QString placement = e.operation == Operation::Addizioni || e.operation == Operation::Sottrazioni
                                  ? QStringLiteral("sull'incolonnamento")
                                  : QStringLiteral("sulla virgola");
    const bool carryWrong = e.carryTries > 0 && e.carryErrors > 0;
    const bool placementWrong = e.placementTries > 0 && e.placementErrors > 0;
    if (!carryWrong && !placementWrong)
        return QStringLiteral("%1 nessun errore n\u00E9 nei %2 n\u00E9 %3.")
            .arg(in, CarryName(e.operation),
                 PlacementName(e.operation) == QLatin1String("virgola") ? QStringLiteral("nella virgola")
                                                                        : QStringLiteral("nell'incolonnamento"));
    // The shares of wrong over tried, compared without division.
    const int64_t c = carryWrong ? e.carryErrors * std::max<int64_t>(e.placementTries, 1) : 0;
    const int64_t p = placementWrong ? e.placementErrors * std::max<int64_t>(e.carryTries, 1) : 0;
    if (c > p) return QStringLiteral("%1 servono pi\u00F9 esercizi %2.").arg(in, carry);
    if (p > c) return QStringLiteral("%1 servono pi\u00F9 esercizi %2.").arg(in, placement);
    return QStringLiteral("%1 servono esercizi sia %2 sia %3.").arg(in, carry, placement);
}

std::vector<FamilyRow> Progress::Rows(const ProgressFilter& filter) const {
    std::vector<FamilyRow> rows(families.size());
    std::vector<std::vector<int>> recent(families.size());
    std::vector<int64_t> percentSum(families.size(), 0);
    for (const Session& s : sessions) {
        if (!filter.Matches(s)) continue;
        FamilyRow& row = rows[static_cast<size_t>(s.family)];
        ++row.sessions;
        row.right += s.RightCount;
        row.questions += s.QuestionCount;
        percentSum[static_cast<size_t>(s.family)] += s.Percent;
        row.bestPercent = std::max(row.bestPercent, s.Percent);
        row.lastGrade = GradeFor(s.Percent, GradeThresholds);
        // The trend needs the last ten only.
        std::vector<int>& r = recent[static_cast<size_t>(s.family)];
        if (r.size() == 10) r.erase(r.begin());
        r.push_back(s.Percent);
    }
    std::vector<FamilyRow> out;
    for (size_t i = 0; i < families.size(); ++i) {
        FamilyRow& row = rows[i];
        if (row.sessions == 0) continue;
        row.family = families[i].family;
        row.program = families[i].program;
        row.operation = families[i].operation;
        row.averagePercent = static_cast<int>(percentSum[i] / row.sessions);
        row.trend = TrendOf(recent[i]);
        out.push_back(row);
    }
    std::sort(out.begin(), out.end(), [](const FamilyRow& a, const FamilyRow& b) {
        if (a.program != b.program) return a.program < b.program;
        if (a.operation != b.operation) return a.operation < b.operation;
        return NaturalLess(a.family, b.family);
    });
    return out;
}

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
    for (const QByteArray& f : files) total += f.size() / ResultRecord::Size;
    p.sessions.reserve(static_cast<size_t>(total));
    for (const QByteArray& f : files) AddFile(p, familyIndex, f);
    return p;
}

Progress ReadProgress(const QString& workDir, const QByteArray& key) {
    std::vector<QByteArray> files;
    for (const char* extension : {".rs3", ".rs2", ".rs1"}) {
        const QString path = ResultsFilePath(workDir, key, extension);
        if (!FileExists(path)) continue;
        PosixFile f(path, O_RDONLY, ResultsFileDisplayName(key, extension));
        files.push_back(f.ReadAll());
    }
    return BuildProgress(files);
}

QString UnreadableLine(int count) {
    if (count <= 0) return {};
    if (count == 1) return QStringLiteral("1 sessione illeggibile non \u00E8 mostrata");
    return QStringLiteral("%1 sessioni illeggibili non sono mostrate").arg(count);
}
