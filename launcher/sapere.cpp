/*
 * Turns a pupil's stored answers into what a parent can read: grids of facts marked by how well
 * they are known, lines for the steps of column operations, and a short list to review.
 * ReadKnowledge fetches totals, latest answers, steps and sessions and hands them to
 * BuildKnowledge, which touches no database. There the facts are first given places in the grids,
 * the totals create the cells, the latest answers join cells that exist, and Finish then judges
 * them. MakeGrid copies the finished cells into full tables, and ToReviewSentence words the list
 * drawn from the same cells.
 */
#include "sapere.h"

#include "core/facts.h"
#include "core/texts.h"
#include "equivalences.h"
#include "frazrules.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

namespace {

const QString Tab = QStringLiteral("tab"), Contarello = QStringLiteral("contarello"), Quattro = QStringLiteral("quattro"),
              Ulmo = QStringLiteral("ulmo"), Frazioni = QStringLiteral("frazioni");

// The grids, in the order the page shows them.
enum GridId { TimesGrid, AdditionGrid, SubtractionGrid, LengthGrid, CapacityGrid, WeightGrid, PowerGrid, FractionGrid, GridCount };

// A cell's address. In PowerGrid the row is 0 for multiplying and 1 for dividing and the column
// counts the zeros; in FractionGrid the row is the kind from 0 and the column the level from 1.
struct Place {
    GridId grid;
    // The row's and the column's key: a number, or a unit's place in its scale.
    int row, column;
};

// Where a unit stands in its scale, and which scale: ulmo's own names, smallest first.
std::optional<std::pair<GridId, int>> UnitPlace(const QString& unit) {
    // Kinds 1 to 3 of UnitNames in this order; UnitName below maps back the same way, so the two
    // must change together.
    static const GridId grids[] = {LengthGrid, CapacityGrid, WeightGrid};
    for (int kind = 1; kind <= 3; ++kind)
        for (int i = 1; i < 11; ++i)
            if (UnitNames[kind][i][0] != '\0' && unit == QLatin1String(UnitNames[kind][i]))
                return std::make_pair(grids[kind - 1], i);
    return std::nullopt;
}

// The inverse of UnitPlace. Any grid but lengths and capacities reads as weights, so it is called
// for the unit grids alone.
QString UnitName(GridId grid, int place) {
    const int kind = grid == LengthGrid ? 1 : grid == CapacityGrid ? 2 : 3;
    return QString::fromLatin1(UnitNames[kind][place]);
}

// Where a fact of a program goes; none for one that no grid shows.
std::optional<Place> PlaceOf(const QString& program, const QString& fact) {
    const ParsedFact p = ParseFact(fact);
    switch (p.kind) {
    case FactKind::Times:
    case FactKind::Division:
        // The table is drawn with columns 0 to 10, so a fact beyond that range has no cell to go
        // to.
        if ((program != Tab && program != Quattro) || p.Table() < 0 || p.Table() > 10 || p.Times() < 0 || p.Times() > 10)
            return std::nullopt;
        // A division whose b is 0 is dropped even when its table and times are within range.
        if (p.kind == FactKind::Division && p.b == 0) return std::nullopt;
        // A multiplication and a division with the same Table() and Times() share one cell, and
        // their answers are added together.
        return Place{TimesGrid, p.Table(), p.Times()};
    case FactKind::Addition:
    case FactKind::Subtraction:
        if (program != Contarello && program != Quattro) return std::nullopt;
        // The order of the operands is kept: 3 + 4 and 4 + 3 are two cells.
        return Place{p.kind == FactKind::Addition ? AdditionGrid : SubtractionGrid, p.a, p.b};
    case FactKind::Power: {
        if (program != Ulmo) return std::nullopt;
        const int zeros = static_cast<int>(fact.size()) - 2;  // "x100": 2
        // "x1000" has five characters, so it goes to row 0, column 3; a fact that does not begin
        // with x goes to row 1.
        return Place{PowerGrid, fact.at(0) == u'x' ? 0 : 1, zeros};
    }
    case FactKind::Unit: {
        if (program != Ulmo) return std::nullopt;
        const auto from = UnitPlace(p.from), to = UnitPlace(p.to);
        // Both units must belong to one scale. The direction counts: the unit converted from is
        // the row, so the reverse conversion is another cell.
        if (!from || !to || from->first != to->first) return std::nullopt;
        return Place{from->first, from->second, to->second};
    }
    case FactKind::Other: break;
    }
    return std::nullopt;
}

// frazioni's cell: its kind (0..5) and level from the session's code, "FRAZ3_2-10".
std::optional<Place> FractionPlace(const QString& code) {
    // Open at the end, so what follows the level is ignored: "FRAZ3_2-10" gives row 2, column 2.
    static const QRegularExpression form(QStringLiteral("^FRAZ([1-6])_(\\d+)"));
    const QRegularExpressionMatch m = form.match(code);
    if (!m.hasMatch()) return std::nullopt;
    const int level = m.captured(2).toInt();
    // toInt gives 0 for digits too large for an int, so such a code is refused here too.
    if (level < 1 || level > 20) return std::nullopt;
    return Place{FractionGrid, m.captured(1).toInt() - 1, level};
}

struct Gathered {
    FactCell cell;
    std::vector<RecentAnswer> all;  // the latest of each fact of the cell, to be cut to RecentAnswers
};

using CellMap = std::map<std::pair<int, int>, Gathered>;

// Settles a cell once its totals and latest answers are complete. The newest answer comes first in
// recent, which the cut below and History both rely on.
void Finish(FactCell& c, std::vector<RecentAnswer> all) {
    std::sort(all.begin(), all.end(), [](const RecentAnswer& a, const RecentAnswer& b) { return a.at > b.at; });
    if (all.size() > static_cast<size_t>(RecentAnswers)) all.resize(RecentAnswers);
    c.recent = std::move(all);
    // With no single answers to look at, the totals decide: one miss ever makes the cell Wrong,
    // and no speed is judged.
    if (c.recent.empty()) {
        c.sure = c.answers > 0 ? (c.rights == c.answers ? Sureness::Sure : Sureness::Wrong) : Sureness::Never;
        return;
    }
    qint64 ms = 0;
    bool wrong = false;
    for (const RecentAnswer& r : c.recent) {
        ms += r.ms;
        wrong = wrong || !r.right;
    }
    // One miss among the kept answers outweighs any speed. Otherwise the truncated mean time
    // decides, and a mean of exactly QuickMs is still Sure.
    if (wrong) c.sure = Sureness::Wrong;
    else if (ms / static_cast<qint64>(c.recent.size()) > QuickMs) c.sure = Sureness::Slow;
    else c.sure = Sureness::Sure;
}

QString CellName(GridId grid, int row, int column, const QStringList& kinds) {
    switch (grid) {
    case TimesGrid: return QStringLiteral("%1 \u00D7 %2").arg(row).arg(column);
    case AdditionGrid: return QStringLiteral("%1 + %2").arg(row).arg(column);
    case SubtractionGrid: return QStringLiteral("%1 \u2212 %2").arg(row).arg(column);
    // The zeros are appended to the 1: row 0, column 2 reads "× 100".
    case PowerGrid: return (row == 0 ? QStringLiteral("\u00D7 1") : QStringLiteral(": 1")) + QString(column, u'0');
    case FractionGrid:
        return (row < kinds.size() ? kinds[row] : QString()) + QStringLiteral(", livello %1").arg(column);
    default: return UnitName(grid, row) + QStringLiteral(" \u2192 ") + UnitName(grid, column);
    }
}

// The grid's rows and columns: numbers over a range, or the units and kinds that were asked.
FactGrid MakeGrid(GridId grid, const CellMap& cells, const QStringList& kinds) {
    FactGrid g;
    std::vector<int> rows, columns;
    auto range = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    };
    // BuildKnowledge calls this only for a grid that has cells, so these starting values are
    // always replaced by real keys.
    int minRow = 1 << 30, maxRow = -1, maxColumn = -1;
    std::vector<int> present;
    for (const auto& [key, c] : cells) {
        minRow = std::min(minRow, key.first);
        maxRow = std::max(maxRow, key.first);
        maxColumn = std::max(maxColumn, key.second);
        // Rows and columns go into one list because a unit grid has the same units on both sides:
        // cells (2, 5) and (5, 7) give 2, 5 and 7 both down and across.
        present.push_back(key.first);
        present.push_back(key.second);
    }
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    switch (grid) {
    case TimesGrid:
        g.title = QStringLiteral("Tabelline");
        g.rowsTitle = QStringLiteral("tabellina");
        g.columnsTitle = QStringLiteral("per");
        // Tables between the lowest and the highest asked are shown too: with answers on 3 and 6,
        // the rows are 3, 4, 5 and 6.
        rows = range(minRow, maxRow);
        columns = range(0, 10);
        break;
    case AdditionGrid:
    case SubtractionGrid:
        g.title = grid == AdditionGrid ? QStringLiteral("Addizioni") : QStringLiteral("Sottrazioni");
        g.rowsTitle = QStringLiteral("primo numero");
        g.columnsTitle = grid == AdditionGrid ? QStringLiteral("pi\u00F9") : QStringLiteral("meno");
        rows = range(0, maxRow);
        columns = range(0, maxColumn);
        break;
    case PowerGrid: {
        g.title = QStringLiteral("Per e diviso 10, 100, 1000");
        g.rowsTitle = QStringLiteral("operazione");
        g.columnsTitle = QStringLiteral("per");
        for (const auto& [key, c] : cells) columns.push_back(key.second);
        // The map runs by row first, so cells (0, 1), (0, 3) and (1, 2) give 1, 3, 2. They must be
        // sorted, since unique drops only neighbouring duplicates.
        std::sort(columns.begin(), columns.end());
        columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
        rows = {0, 1};
        break;
    }
    case FractionGrid: {
        g.title = QStringLiteral("Frazioni");
        g.rowsTitle = QStringLiteral("esercizio");
        g.columnsTitle = QStringLiteral("livello");
        for (const auto& [key, c] : cells) rows.push_back(key.first);
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        columns = range(1, maxColumn);
        break;
    }
    default:
        g.title = grid == LengthGrid ? QStringLiteral("Lunghezze") : grid == CapacityGrid ? QStringLiteral("Capacit\u00E0")
                                                                                          : QStringLiteral("Pesi");
        g.rowsTitle = QStringLiteral("da");
        g.columnsTitle = QStringLiteral("a");
        rows = present;
        columns = present;
        break;
    }
    for (int r : rows) {
        switch (grid) {
        case PowerGrid: g.rows << (r == 0 ? QStringLiteral("\u00D7") : QStringLiteral(":")); break;
        case FractionGrid: g.rows << (r < kinds.size() ? kinds[r] : QString()); break;
        case LengthGrid:
        case CapacityGrid:
        case WeightGrid: g.rows << UnitName(grid, r); break;
        default: g.rows << QString::number(r); break;
        }
    }
    for (int c : columns) {
        switch (grid) {
        case PowerGrid: g.columns << QStringLiteral("1") + QString(c, u'0'); break;
        case LengthGrid:
        case CapacityGrid:
        case WeightGrid: g.columns << UnitName(grid, c); break;
        default: g.columns << QString::number(c); break;
        }
    }
    // The cells are stored row by row in one list, so the cell of row i and column j is at i times
    // the number of columns plus j. Each position must get a cell, or the ones after it would
    // shift.
    for (int r : rows)
        for (int c : columns) {
            const auto it = cells.find({r, c});
            if (it != cells.end()) {
                g.cells.push_back(it->second.cell);
            } else {
                FactCell never;
                never.name = CellName(grid, r, c, kinds);
                g.cells.push_back(std::move(never));
            }
        }
    return g;
}

// Which program's section shows a grid. Quattro is never returned: its facts are merged into the
// grids of Tabelline and Primi, and its own section holds steps only.
ProgramId HostOf(GridId grid) {
    switch (grid) {
    case TimesGrid: return ProgramId::Tabelline;
    case AdditionGrid:
    case SubtractionGrid: return ProgramId::Primi;
    case FractionGrid: return ProgramId::Frazioni;
    default: return ProgramId::Dieci;
    }
}

// Contarello, and any name not listed here, counts as Primi.
ProgramId ProgramOf(const QString& program) {
    if (program == Tab) return ProgramId::Tabelline;
    if (program == Quattro) return ProgramId::Quattro;
    if (program == Ulmo) return ProgramId::Dieci;
    if (program == Frazioni) return ProgramId::Frazioni;
    return ProgramId::Primi;
}

// The order of quattro's kinds of step, as a parent reads them.
int StepOrder(const QString& step) {
    static const char* const order[] = {Steps::Digit,     Steps::Carry, Steps::Borrow, Steps::Partial, Steps::Quotient,
                                        Steps::Remainder, Steps::Comma, Steps::Align,  Steps::Start};
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
        if (step == QLatin1String(order[i])) return i;
    // A step not in the list sorts after the known ones.
    return static_cast<int>(std::size(order));
}

QString Seconds(qint64 ms) {
    if (ms < 1000) return QStringLiteral("meno di un secondo");
    // Rounded to the nearest second, halves up: 1499 ms is "1 s", 1500 ms is "2 s".
    return QStringLiteral("%1 s").arg((ms + 500) / 1000);
}

}  // namespace

QString FactCell::History() const {
    // Returning here also keeps the mean below from dividing by zero. Three answers, two right,
    // the latest wrong, 11000 ms in all read "7 × 8: 3 volte, 2 esatte, l'ultima sbagliata, in
    // media 4 s".
    if (answers == 0) return name + QStringLiteral(": mai chiesta");
    QString t = name + QStringLiteral(": %1 %2, %3 %4")
                           .arg(answers)
                           .arg(answers == 1 ? QStringLiteral("volta") : QStringLiteral("volte"))
                           .arg(rights)
                           .arg(rights == 1 ? QStringLiteral("esatta") : QStringLiteral("esatte"));
    if (!recent.empty()) t += recent.front().right ? QStringLiteral(", l'ultima esatta") : QStringLiteral(", l'ultima sbagliata");
    t += QStringLiteral(", in media ") + Seconds(totalMs / answers);
    // These answers are already within the count above; this only says how many of them came from
    // quattro.
    if (columnAnswers > 0) {
        t += QStringLiteral("; %1 nelle operazioni in colonna, ").arg(columnAnswers);
        t += columnMisses == 0   ? QStringLiteral("nessuna sbagliata")
             : columnMisses == 1 ? QStringLiteral("1 sbagliata")
                                 : QStringLiteral("%1 sbagliate").arg(columnMisses);
    }
    return t;
}

QString StepLine::Text() const {
    return StepName(step) + QStringLiteral(": %1 %2 su %3")
                                .arg(wrong)
                                .arg(wrong == 1 ? QStringLiteral("sbagliata") : QStringLiteral("sbagliate"))
                                .arg(answers);
}

QString SurenessName(Sureness s) {
    switch (s) {
    case Sureness::Sure: return QStringLiteral("sa bene (esatta e rapida)");
    case Sureness::Slow: return QStringLiteral("esatta ma lenta");
    case Sureness::Wrong: return QStringLiteral("sbagliata di recente");
    case Sureness::Never: break;
    }
    return QStringLiteral("mai chiesta");
}

// The order of the passes matters: totals create the cells, latest answers are attached to them,
// Finish judges them, and only then are they copied into grids and compared for the list to
// practise. A step moved ahead of Finish would see cells without name, recent answers or sureness.
Knowledge BuildKnowledge(const std::vector<FactTotal>& totals, const std::vector<AnswerDatabase::FactAnswers>& latest,
                         const std::vector<StepTotal>& steps, const std::vector<SessionEntry>& sessions) {
    Knowledge k;
    QStringList kinds;
    // Indexed by the kind that FractionPlace reads from a code, so FRAZ1 takes the catalogue's
    // first item.
    for (const FractionKind& f : FractionCatalogue()) kinds << f.item;

    std::array<CellMap, GridCount> cells;
    // The totals of every fact into its cell.
    for (const FactTotal& t : totals) {
        const std::optional<Place> at = PlaceOf(t.program, t.fact);
        if (!at) continue;
        // The first total for a place creates its cell; later ones add to it, so 7 × 8 asked by
        // two programs is one cell with the sum.
        FactCell& c = cells[at->grid][{at->row, at->column}].cell;
        c.answers += t.answers;
        c.rights += t.rights;
        c.totalMs += t.totalMs;
        c.lastWrongAt = std::max(c.lastWrongAt, t.lastWrongAt);
        if (t.program == Quattro) {
            c.columnAnswers += t.answers;
            c.columnMisses += t.answers - t.rights;
        }
    }
    for (const AnswerDatabase::FactAnswers& f : latest)
        for (const AnswerEntry& e : f.latest) {
            const std::optional<Place> at = PlaceOf(e.program, f.fact);
            if (!at) continue;
            // Looked up with find rather than [], so that a recent answer without a total does not
            // create a cell with no counts.
            auto it = cells[at->grid].find({at->row, at->column});
            if (it != cells[at->grid].end()) it->second.all.push_back({e.row.at, e.row.ms, e.row.right});
        }

    // frazioni by kind and level, from the sessions' codes.
    QHash<qint64, QString> codes;
    for (const SessionEntry& s : sessions)
        if (s.row.program == Frazioni) codes.insert(s.id, s.row.code);
    for (const StepTotal& t : steps) {
        if (t.program != Frazioni) continue;
        const std::optional<Place> at = FractionPlace(t.code);
        if (!at) continue;
        // PlaceOf finds no place for frazioni, so these cells are filled from the step totals
        // alone and nothing is counted twice.
        FactCell& c = cells[FractionGrid][{at->row, at->column}].cell;
        c.answers += t.answers;
        c.rights += t.rights;
        c.totalMs += t.totalMs;
    }
    for (const AnswerDatabase::FactAnswers& f : latest)
        for (const AnswerEntry& e : f.latest) {
            if (e.program != Frazioni) continue;
            // A session that is not in the table gives an empty code, which has no place, and the
            // answer is passed over.
            const std::optional<Place> at = FractionPlace(codes.value(e.session));
            if (!at) continue;
            auto it = cells[FractionGrid].find({at->row, at->column});
            if (it == cells[FractionGrid].end()) continue;
            it->second.all.push_back({e.row.at, e.row.ms, e.row.right});
            // The other grids take the latest miss from their totals; here it comes from the
            // latest answers, so it knows only the misses among those.
            if (!e.row.right) it->second.cell.lastWrongAt = std::max(it->second.cell.lastWrongAt, e.row.at);
        }

    for (int g = 0; g < GridCount; ++g)
        for (auto& [key, c] : cells[static_cast<size_t>(g)]) {
            Finish(c.cell, std::move(c.all));
            c.cell.name = CellName(static_cast<GridId>(g), key.first, key.second, kinds);
        }

    // quattro's kinds of step by operation.
    std::map<std::pair<int, int>, StepLine> lines;
    for (const StepTotal& t : steps) {
        // Counted before the filter, so it covers the steps of all programs, not just quattro's.
        k.answers += t.answers;
        if (t.program != Quattro) continue;
        const std::optional<CodeInfo> info = ClassifyCode(ToCp1252(t.code));
        if (!info || info->operation == Operation::None) continue;
        // The key puts the lines in order of operation, then of step, as they are later copied
        // out. Codes of different levels of one operation add to the same line.
        StepLine& l = lines[{static_cast<int>(info->operation), StepOrder(t.step)}];
        l.operation = info->operation;
        l.step = t.step;
        l.answers += t.answers;
        l.wrong += t.answers - t.rights;
    }

    // The programs with answers, and those whose grids hold quattro's facts.
    std::array<bool, ProgramCount> present{};
    for (const StepTotal& t : steps) present[static_cast<size_t>(ProgramOf(t.program))] = true;
    // A pupil who met 7 × 8 only in a column operation still gets a Tabelline section, because the
    // grid is shown there.
    for (int g = 0; g < GridCount; ++g)
        if (!cells[static_cast<size_t>(g)].empty()) present[static_cast<size_t>(HostOf(static_cast<GridId>(g)))] = true;
    for (int p = 0; p < ProgramCount; ++p) {
        if (!present[static_cast<size_t>(p)]) continue;
        ProgramKnowledge pk;
        pk.program = static_cast<ProgramId>(p);
        for (int g = 0; g < GridCount; ++g)
            if (HostOf(static_cast<GridId>(g)) == pk.program && !cells[static_cast<size_t>(g)].empty())
                pk.grids.push_back(MakeGrid(static_cast<GridId>(g), cells[static_cast<size_t>(g)], kinds));
        if (pk.program == ProgramId::Quattro)
            for (const auto& [key, l] : lines) pk.steps.push_back(l);
        k.programs.push_back(std::move(pk));
    }

    // The five to practise: wrong lately before slow; among the wrong, more of the last answers
    // wrong first, then the latest miss; among the slow, the slowest.
    struct Candidate {
        // Points into the maps above, so they must not be changed until the names have been taken.
        const FactCell* cell;
        int wrong;
        qint64 ms;
    };
    std::vector<Candidate> candidates;
    for (int g = 0; g < GridCount; ++g) {
        // A fraction cell stands for a kind and a level, not for one fact that could be repeated.
        if (g == FractionGrid) continue;
        for (const auto& [key, gathered] : cells[static_cast<size_t>(g)]) {
            const FactCell& c = gathered.cell;
            if (c.sure != Sureness::Wrong && c.sure != Sureness::Slow) continue;
            int wrong = 0;
            qint64 ms = 0;
            for (const RecentAnswer& r : c.recent) {
                wrong += r.right ? 0 : 1;
                ms += r.ms;
            }
            // A cell judged Wrong by its totals alone has no recent answers: it keeps 0 wrong and
            // 0 ms and comes after those with recent misses.
            if (!c.recent.empty()) ms /= static_cast<qint64>(c.recent.size());
            candidates.push_back({&c, wrong, ms});
        }
    }
    // Two recent misses come before one, even if the single miss is later. The name settles what
    // is still equal, so the same answers give the same list.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        const bool aw = a.cell->sure == Sureness::Wrong, bw = b.cell->sure == Sureness::Wrong;
        if (aw != bw) return aw;
        if (aw) {
            if (a.wrong != b.wrong) return a.wrong > b.wrong;
            if (a.cell->lastWrongAt != b.cell->lastWrongAt) return a.cell->lastWrongAt > b.cell->lastWrongAt;
        } else if (a.ms != b.ms) {
            return a.ms > b.ms;
        }
        return a.cell->name < b.cell->name;
    });
    for (const Candidate& c : candidates) {
        if (k.toPractise.size() == 5) break;
        k.toPractise << c.cell->name;
    }
    return k;
}

Knowledge ReadKnowledge(const QString& workDir, const QByteArray& key) {
    const std::unique_ptr<AnswerDatabase> db =
        AnswerDatabase::OpenIfExists(AnswersFilePath(workDir, key), AnswersFileDisplayName(key));
    // With no database to open the result is an empty Knowledge, not an error.
    if (!db) return {};
    // Up to RecentAnswers are asked for each fact, because one fact may fill its cell alone; where
    // several share a cell, Finish cuts them again.
    return BuildKnowledge(db->FactTotals(), db->LatestAnswersOfEachFact(RecentAnswers), db->StepTotals(), db->Sessions());
}

QString ToReviewSentence(const Knowledge& k) {
    // Tested first, because the list is empty in this case too and a pupil without answers would
    // be told there is nothing to review.
    if (k.Empty()) return QStringLiteral("Nessuna risposta ancora registrata.");
    if (k.toPractise.isEmpty()) return QStringLiteral("Da ripassare: niente, per ora.");
    return QStringLiteral("Da ripassare: ") + k.toPractise.join(QStringLiteral(", "));
}
