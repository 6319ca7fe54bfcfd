/*
 * Turns the folders of a class into rows, and the rows into figures for the class as a whole.
 * ReadClass lists the subfolders and has MakePupilRow build one row from what was read of each;
 * once the rows are complete it passes them to MissesOfClass and TimesGridOfClass, which count
 * over them. A row with a problem is returned early with its identity and notes but no figures, so
 * code that counts over rows has to test Readable() first. Dates reach the rows through
 * SessionDay, and the day called today comes from the caller, never from the clock.
 */
#include "classe.h"

#include "colonne.h"

#include "core/ioerror.h"
#include "core/results.h"
#include "core/texts.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// Four ascending bounds make the five bands of Grade(). They are compared with a truncated
// percentage, so they stay whole numbers.
constexpr std::array<int32_t, 4> GradeThresholds{70, 80, 90, 95};

// The order of day, month and year in a date pattern: "dd/MM/yy" gives d, M, y.
std::optional<std::array<char, 3>> FieldOrder(const QString& pattern) {
    std::array<char, 3> order{};
    int n = 0;
    bool quoted = false;
    // A letter counts the first time it appears, so "dd/MM/yyyy" gives d, M, y just as "d/M/yy"
    // does. Text between single quotes is passed over: a d or an M inside it is a literal and not
    // a field.
    for (const QChar c : pattern) {
        if (c == u'\'') quoted = !quoted;
        if (quoted) continue;
        const char f = c == u'd' ? 'd' : c == u'M' ? 'M' : c == u'y' ? 'y' : 0;
        if (!f || std::find(order.begin(), order.begin() + n, f) != order.begin() + n) continue;
        if (n == 3) return std::nullopt;
        order[static_cast<size_t>(n++)] = f;
    }
    // A pattern that lacks a field, such as "dd/MM", gives no order, and SessionDay goes on to its
    // fixed one.
    if (n != 3) return std::nullopt;
    return order;
}

// Needs at least three numbers, which SessionDay has checked. QDate's own validity test turns away
// days such as 31 February, and that refusal is what lets the caller try another order.
std::optional<QDate> DayOf(const std::vector<int>& numbers, const std::array<char, 3>& order) {
    int d = 0, m = 0, y = 0;
    for (size_t i = 0; i < 3; ++i) (order[i] == 'd' ? d : order[i] == 'M' ? m : y) = numbers[i];
    if (y < 100) y += 2000;
    const QDate day(y, m, d);
    if (!day.isValid()) return std::nullopt;
    return day;
}

}  // namespace

// Collects the runs of digits whatever stands between them, then tries the pattern's order before
// day, month, year. With the pattern "M/d/yy" the text "20/12/26" would need a month 20, so it
// falls through and becomes 20 December 2026; "05/06/26" is already a real day in the pattern's
// order and is taken as 6 May.
std::optional<QDate> SessionDay(const QByteArray& dateText, const QString& pattern) {
    std::vector<int> numbers;
    // -1 means no number is open, which keeps a written 0 distinct from no digits at all.
    int value = -1;
    for (const char c : dateText) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            // Stopping above 9999 also keeps the multiplication by ten from overflowing on a long
            // run of digits.
            if (value > 9999) return std::nullopt;
        } else if (value >= 0) {
            numbers.push_back(value);
            value = -1;
        }
    }
    // A number that ends the text has no separator after it to close it.
    if (value >= 0) numbers.push_back(value);
    if (numbers.size() != 3) return std::nullopt;
    if (const auto order = FieldOrder(pattern))
        if (const auto day = DayOf(numbers, *order)) return day;
    return DayOf(numbers, {'d', 'M', 'y'});
}

// Grades the truncated mean, the same figure the cell shows: a mean of 79.9 is graded as 79, below
// the bound of 80.
int ProgramSummary::Grade() const { return HasMean() ? GradeFor(MeanPercent(), GradeThresholds) : 0; }

Trend CombinedTrend(const std::vector<Trend>& trends) {
    const auto has = [&](Trend t) { return std::find(trends.begin(), trends.end(), t) != trends.end(); };
    if (has(Trend::Declining)) return Trend::Declining;
    if (has(Trend::Improving)) return Trend::Improving;
    if (has(Trend::Steady)) return Trend::Steady;
    return Trend::None;
}

PupilRow MakePupilRow(const PupilFolder& folder, const QDate& today, const QString& datePattern) {
    PupilRow row;
    row.folder = folder.path;
    row.folderName = folder.name;
    row.hasPupilFile = folder.hasPupilFile;
    row.pupil = folder.pupil;
    row.key = folder.key;
    row.problem = folder.problem;
    row.notes = folder.notes;
    // Name, group, problem and notes are set before the early return, so an unreadable folder
    // still shows who it belongs to and why it failed. Its figures keep their defaults: stale
    // stays false and daysSince stays -1.
    const QString line1 = FromCp1252(folder.pupil.Line1).trimmed();
    row.name = line1.isEmpty() ? folder.name : line1;
    row.group = FromCp1252(folder.pupil.Line2).trimmed();
    if (!row.Readable()) return row;

    const Progress progress = BuildProgress(folder.results);
    row.sessions = static_cast<int>(progress.sessions.size());
    row.unreadable = progress.unreadable;
    if (row.unreadable > 0)
        row.notes << (row.unreadable == 1 ? QStringLiteral("1 seduta illeggibile")
                                          : QStringLiteral("%1 sedute illeggibili").arg(row.unreadable));
    // Today is one of the days, hence the minus one: on 20 December the seven days begin on the
    // 14th.
    const QDate recent = today.addDays(-(RecentDays - 1));
    const QDate month = today.addDays(-(MonthDays - 1));
    for (const Session& s : progress.sessions) {
        // A session whose date gives no day still counts in row.sessions, but enters neither the
        // two windows nor the program's latest day.
        const std::optional<QDate> day = SessionDay(s.DateText, datePattern);
        ProgramSummary& p = row.programs[static_cast<size_t>(s.program)];
        if (day) {
            if (!p.last || *day > *p.last) p.last = day;
            if (*day >= recent) {
                ++row.sessions7;
                ++p.sessions7;
            }
            if (*day >= month) {
                ++row.sessions30;
                ++p.sessions30;
                p.percentSum30 += s.Percent;
            }
        }
    }
    if (!progress.sessions.empty()) {
        // The last element is taken as the latest session, so this relies on the order
        // BuildProgress gives them.
        const Session& last = progress.sessions.back();
        row.lastDateText = last.DateText;
        row.lastDate = SessionDay(last.DateText, datePattern);
        row.lastProgram = last.program;
        // A session dated after today gives 0 days; a negative number would be confused with -1,
        // which means unknown.
        if (row.lastDate) row.daysSince = static_cast<int>(std::max<qint64>(0, row.lastDate->daysTo(today)));
    }
    // When the latest date can't be read daysSince is still -1, so a pupil with sessions is not
    // called stale on a guess.
    row.stale = progress.sessions.empty() || row.daysSince >= StaleDays;

    // Gathers the trends across the programs, so that the row's trend is judged from the exercises
    // themselves.
    std::vector<Trend> all;
    for (int p = 0; p < ProgramCount; ++p) {
        std::vector<Trend> trends;
        for (const FamilyRow& f : progress.Rows({static_cast<ProgramId>(p), Operation::None})) {
            trends.push_back(f.trend);
            all.push_back(f.trend);
            if (f.trend == Trend::Improving) row.improving << FamilyDescription(f.family);
            if (f.trend == Trend::Declining) row.declining << FamilyDescription(f.family);
        }
        row.programs[static_cast<size_t>(p)].trend = CombinedTrend(trends);
    }
    row.trend = CombinedTrend(all);

    row.hasAnswers = folder.hasAnswers;
    row.facts = folder.facts;
    row.toPractise = FactsToPractise(row.facts);
    return row;
}

QString ClassMisses::Sentence() const {
    const QString program = ShortProgramName(this->program);
    if (facts.empty())
        return QStringLiteral("%1: nessun fatto \u00E8 sbagliato all'ultima risposta (%2).")
            .arg(program, pupils == 1 ? QStringLiteral("1 alunno") : QStringLiteral("%1 alunni").arg(pupils));
    QStringList parts;
    for (size_t i = 0; i < facts.size(); ++i) {
        const auto& [fact, n] = facts[i];
        const QString who = n == 1 ? QStringLiteral("1 alunno") : QStringLiteral("%1 alunni").arg(n);
        // The first fact alone carries the number of pupils it is measured against; the ones after
        // it share that number and leave it out.
        parts << (i == 0 ? QStringLiteral("%1 \u00E8 sbagliato da %2 su %3").arg(FactForReading(fact), who).arg(pupils)
                         : QStringLiteral("%1 da %2").arg(FactForReading(fact)).arg(n));
    }
    return program + QStringLiteral(": ") + parts.join(QStringLiteral(", ")) + u'.';
}

std::vector<ClassMisses> MissesOfClass(const std::vector<PupilRow>& rows) {
    std::vector<ClassMisses> out;
    for (int p = 0; p < ProgramCount; ++p) {
        const auto program = static_cast<ProgramId>(p);
        ClassMisses m;
        m.program = program;
        std::map<QString, int> missed;
        for (const PupilRow& r : rows) {
            if (!r.Readable()) continue;
            const std::vector<PupilFact> facts = FoldFacts(r.facts, program);
            // A pupil with no facts in this program is left out of the total: if 18 of 25 answered
            // in it, the sentence says "su 18".
            if (facts.empty()) continue;
            ++m.pupils;
            for (const PupilFact& f : facts)
                if (f.Missed()) ++missed[f.fact];
        }
        if (m.pupils == 0) continue;
        m.facts.assign(missed.begin(), missed.end());
        // The map hands the facts over in order of their text and the sort is stable, so facts
        // missed by equally many pupils keep that order from one reading to the next. The cut to
        // ClassMissesShown has to come after it.
        std::stable_sort(m.facts.begin(), m.facts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        if (m.facts.size() > static_cast<size_t>(ClassMissesShown)) m.facts.resize(ClassMissesShown);
        out.push_back(std::move(m));
    }
    return out;
}

const ClassGridCell* ClassTimesGrid::At(int table, int times) const {
    const auto it = cells.find({table, times});
    return it == cells.end() ? nullptr : &it->second;
}

ClassTimesGrid TimesGridOfClass(const std::vector<PupilRow>& rows) {
    // Beyond the tables a pupil learns, a cell would only be a long division's odd step.
    constexpr int Largest = 12;
    ClassTimesGrid g;
    for (const PupilRow& r : rows) {
        if (!r.Readable()) continue;
        // The pupil's cells: asked, and missed when the latest answer of any of its facts was wrong.
        std::map<std::pair<int, int>, std::pair<qint64, bool>> cells;  // latest answer: when, right
        for (const PupilFact& f : FoldFacts(r.facts)) {
            const std::optional<TimesCell> cell = TimesCellOf(f.fact);
            if (!cell || cell->table > Largest || cell->times > Largest) continue;
            auto [it, added] = cells.try_emplace({cell->table, cell->times}, f.lastAt, f.lastRight);
            // Several facts can fall on one cell, and the most recent answer decides. If 7 × 8 was
            // wrong at time 100 and right at time 200, the cell is not missed; at equal times the
            // fact met later wins.
            if (!added && f.lastAt >= it->second.first) it->second = {f.lastAt, f.lastRight};
        }
        if (cells.empty()) continue;
        ++g.pupils;
        for (const auto& [at, latest] : cells) {
            // The pupil's own map holds a cell once, so asked and missed count pupils and not
            // answers.
            ClassGridCell& c = g.cells[at];
            ++c.asked;
            if (!latest.second) {
                ++c.missed;
                c.missedBy << r.name;
            }
        }
    }
    for (const auto& [at, cell] : g.cells) {
        // The first cell sets all four bounds. Without this the minimum would start from the
        // default 0, and a class asked the tables 6 to 8 would get a grid starting at 0.
        if (g.lastTable < 0) {
            g.firstTable = g.lastTable = at.first;
            g.firstTimes = g.lastTimes = at.second;
        }
        g.firstTable = std::min(g.firstTable, at.first);
        g.lastTable = std::max(g.lastTable, at.first);
        g.firstTimes = std::min(g.firstTimes, at.second);
        g.lastTimes = std::max(g.lastTimes, at.second);
    }
    return g;
}

// Rows that could not be read are left to WithProblems, so no pupil is in both counts.
int ClassRegister::Stale() const {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const PupilRow& r) { return r.Readable() && r.stale; }));
}

int ClassRegister::WithProblems() const {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const PupilRow& r) { return !r.Readable(); }));
}

ClassRegister ReadClass(const QString& folder, const QDate& today, const QString& datePattern) {
    ClassRegister c;
    c.folder = QDir::cleanPath(folder);
    // Cleaning drops a trailing slash, after which fileName() would find nothing. The root of a
    // drive has no name even so, and shows its path.
    c.name = QFileInfo(c.folder).fileName();
    if (c.name.isEmpty()) c.name = c.folder;
    c.today = today;
    QStringList pupils;
    // Failing to list the class folder ends the reading with a problem and no rows; trouble in one
    // pupil's folder stays in that pupil's row.
    try {
        pupils = PupilFolders(c.folder);
    } catch (const IoError& e) {
        c.problem = e.Reason();
        return c;
    }
    c.rows.reserve(static_cast<size_t>(pupils.size()));
    for (const QString& p : pupils) {
        // A cleaned root path still ends in a slash, and a second one must not be added.
        const QString path = c.folder.endsWith(u'/') ? c.folder + p : c.folder + u'/' + p;
        c.rows.push_back(MakePupilRow(ReadPupilFolder(path), today, datePattern));
    }
    c.misses = MissesOfClass(c.rows);
    c.grid = TimesGridOfClass(c.rows);
    return c;
}
