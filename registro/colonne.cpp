/*
 * Turns a finished PupilRow into what one column shows: its text, its tip, its sorting value and
 * its grade. The functions keep no state and read no files; they take a row and a column and
 * choose by switch, with ProgramOfColumn sending the mean columns to the matching entry of
 * row.programs. An unreadable row keeps its name, class and problem, and its other cells are
 * blank. The rest rests on the marks MakePupilRow leaves: -1 in daysSince for an unknown day, and
 * HasMean() false for a program without sessions in the last 30 days.
 */
#include "colonne.h"

#include "core/texts.h"

namespace {

QString Count(int n) { return QString::number(n); }

QString SessionsWord(int n) { return n == 1 ? QStringLiteral("1 seduta") : QStringLiteral("%1 sedute").arg(n); }

}  // namespace

// Works by position: the mean columns must stay together, in the order of ProgramId, starting at
// Primi. Tabelline stands one after Primi and gives 1; Alunno stands before it, gives a negative
// number and so no program. A column inserted among them would shift the programs after it.
std::optional<ProgramId> ProgramOfColumn(RegisterColumn column) {
    const int c = static_cast<int>(column) - static_cast<int>(RegisterColumn::Primi);
    if (c < 0 || c >= ProgramCount) return std::nullopt;
    return static_cast<ProgramId>(c);
}

QString ShortProgramName(ProgramId program) {
    switch (program) {
    case ProgramId::Primi: return QStringLiteral("Primi calcoli");
    case ProgramId::Tabelline: return QStringLiteral("Tabelline");
    case ProgramId::Quattro: return QStringLiteral("4 operazioni");
    case ProgramId::Dieci: return QStringLiteral("Equivalenze");
    case ProgramId::Frazioni: return QStringLiteral("Frazioni");
    }
    return {};
}

QString ColumnHeader(RegisterColumn column) {
    // Mean columns are answered here, so the switch below has no case for them.
    if (const auto program = ProgramOfColumn(column)) return ShortProgramName(*program);
    switch (column) {
    case RegisterColumn::Alunno: return QStringLiteral("Alunno");
    case RegisterColumn::Classe: return QStringLiteral("Classe");
    case RegisterColumn::Sedute7: return QStringLiteral("7 giorni");
    case RegisterColumn::Sedute30: return QStringLiteral("30 giorni");
    case RegisterColumn::Ultima: return QStringLiteral("Ultima seduta");
    case RegisterColumn::Programma: return QStringLiteral("Programma");
    case RegisterColumn::Andamento: return QStringLiteral("Andamento");
    case RegisterColumn::Esercitare: return QStringLiteral("Da esercitare");
    case RegisterColumn::Note: return QStringLiteral("Note");
    default: return {};
    }
}

QString ColumnTitle(RegisterColumn column) {
    if (const auto program = ProgramOfColumn(column))
        return ProgramName(*program) + QStringLiteral(": media degli ultimi 30 giorni");
    switch (column) {
    case RegisterColumn::Sedute7: return QStringLiteral("Sedute negli ultimi 7 giorni");
    case RegisterColumn::Sedute30: return QStringLiteral("Sedute negli ultimi 30 giorni");
    case RegisterColumn::Programma: return QStringLiteral("Programma dell'ultima seduta");
    case RegisterColumn::Andamento: return QStringLiteral("Andamento degli esercizi");
    case RegisterColumn::Esercitare: return QStringLiteral("I fatti da esercitare, dalle ultime risposte");
    // The columns not named above have a header that already says enough.
    default: return ColumnHeader(column);
    }
}

// A real day is written in one fixed form, whatever pattern the session used. Without one the
// pupil's file text is shown as it stands, and with neither the result is empty.
QString DayText(const std::optional<QDate>& day, const QByteArray& written) {
    if (day) return day->toString(QStringLiteral("dd/MM/yy"));
    return FromCp1252(written);
}

// Zero and below read as "oggi", so callers must rule out the -1 of an unknown day first, as the
// cell and its tip do.
QString DaysAgoText(int days) {
    if (days <= 0) return QStringLiteral("oggi");
    if (days == 1) return QStringLiteral("ieri");
    return QStringLiteral("%1 giorni fa").arg(days);
}

QString CellText(const PupilRow& row, RegisterColumn column) {
    // These three come before the test of Readable(), because they are what an unreadable row
    // still has to show; its problem takes the place of the notes.
    switch (column) {
    case RegisterColumn::Alunno: return row.name;
    case RegisterColumn::Classe: return row.group;
    case RegisterColumn::Note: return row.Readable() ? row.notes.join(QStringLiteral("; ")) : row.problem;
    default: break;
    }
    if (!row.Readable()) return {};
    switch (column) {
    case RegisterColumn::Sedute7: return Count(row.sessions7);
    case RegisterColumn::Sedute30: return Count(row.sessions30);
    case RegisterColumn::Ultima:
        if (row.sessions == 0) return QStringLiteral("nessuna");
        // The age is added just for a stale pupil, as in "01/12/26 (19 giorni fa)". In the other
        // rows it is left to the tip.
        if (row.stale && row.daysSince >= 0)
            return QStringLiteral("%1 (%2)").arg(DayText(row.lastDate, row.lastDateText), DaysAgoText(row.daysSince));
        return DayText(row.lastDate, row.lastDateText);
    case RegisterColumn::Programma: return row.lastProgram ? ShortProgramName(*row.lastProgram) : QString();
    case RegisterColumn::Andamento: return TrendText(row.trend);
    case RegisterColumn::Esercitare: return row.toPractise.join(QStringLiteral(", "));
    default: break;
    }
    if (const auto program = ProgramOfColumn(column)) {
        const ProgramSummary& p = row.programs[static_cast<size_t>(*program)];
        // An empty cell means no session in the last 30 days, which keeps it apart from a true
        // mean of 0%.
        return p.HasMean() ? QStringLiteral("%1%").arg(p.MeanPercent()) : QString();
    }
    return {};
}

QString CellToolTip(const PupilRow& row, RegisterColumn column) {
    if (!row.Readable())
        return column == RegisterColumn::Alunno || column == RegisterColumn::Note ? row.folder + QStringLiteral(": ") + row.problem
                                                                                : QString();
    switch (column) {
    case RegisterColumn::Alunno: {
        QString tip = row.folder;
        // A stale row that has sessions has a known daysSince of at least StaleDays, so the
        // sentence can't show -1.
        if (row.stale)
            tip += row.sessions == 0 ? QStringLiteral("\nNon ha ancora fatto esercizi.")
                                     : QStringLiteral("\nNon fa esercizi da %1 giorni.").arg(row.daysSince);
        return tip;
    }
    case RegisterColumn::Ultima:
        return row.daysSince >= 0 ? DaysAgoText(row.daysSince) : QString();
    case RegisterColumn::Programma: return row.lastProgram ? ProgramName(*row.lastProgram) : QString();
    case RegisterColumn::Note: return CellText(row, column);
    case RegisterColumn::Esercitare: {
        if (!row.hasAnswers) return QStringLiteral("Nessuna risposta registrata.");
        QStringList lines;
        // The row keeps the facts to practise as words, so the counts are found again by folding
        // the facts and comparing their wording. FactForReading must therefore word a fact exactly
        // as toPractise does; one that matches nothing adds no line. The outer loop keeps the
        // order of the cell.
        const std::vector<PupilFact> facts = FoldFacts(row.facts);
        for (const QString& shown : row.toPractise)
            for (const PupilFact& f : facts)
                if (FactForReading(f.fact) == shown)
                    lines << QStringLiteral("%1: %2, %3, l'ultima %4")
                                 .arg(shown,
                                      f.answers == 1 ? QStringLiteral("1 volta") : QStringLiteral("%1 volte").arg(f.answers),
                                      f.rights == 1 ? QStringLiteral("1 esatta") : QStringLiteral("%1 esatte").arg(f.rights),
                                      f.Missed() ? QStringLiteral("sbagliata") : QStringLiteral("esatta"));
        return lines.join(u'\n');
    }
    case RegisterColumn::Andamento: {
        QStringList lines;
        if (!row.declining.isEmpty()) lines << QStringLiteral("In calo: ") + row.declining.join(QStringLiteral(", "));
        if (!row.improving.isEmpty()) lines << QStringLiteral("In miglioramento: ") + row.improving.join(QStringLiteral(", "));
        return lines.join(u'\n');
    }
    default: break;
    }
    if (const auto program = ProgramOfColumn(column)) {
        const ProgramSummary& p = row.programs[static_cast<size_t>(*program)];
        // A program can have a latest day and still no mean, when its sessions are older than 30
        // days; the tip then gives that day. With no dated session at all there is no tip.
        if (!p.HasMean()) {
            if (!p.last) return {};
            return QStringLiteral("%1: nessuna seduta negli ultimi 30 giorni (l'ultima il %2)")
                .arg(ProgramName(*program), DayText(p.last));
        }
        // The first call fills %1 and %2 together, and the next two take %3 and %4 in turn. The
        // percent sign after %3 has no digit behind it and stays as text.
        QString tip = QStringLiteral("%1: %2 negli ultimi 30 giorni, media %3% (voto %4)")
                          .arg(ProgramName(*program), SessionsWord(p.sessions30))
                          .arg(p.MeanPercent())
                          .arg(p.Grade());
        if (p.trend != Trend::None) tip += QStringLiteral("; ") + TrendText(p.trend);
        return tip;
    }
    return {};
}

// Text columns sort by what the cell shows, even in an unreadable row. In the others the low
// values are ranks: -2 for an unreadable row, below the -1 of a readable one with no value, so the
// two groups don't mix.
QVariant SortValue(const PupilRow& row, RegisterColumn column) {
    switch (column) {
    case RegisterColumn::Alunno:
    case RegisterColumn::Classe:
    case RegisterColumn::Programma:
    case RegisterColumn::Esercitare:
    case RegisterColumn::Note: return CellText(row, column);
    default: break;
    }
    if (!row.Readable()) return -2;
    switch (column) {
    case RegisterColumn::Sedute7: return row.sessions7;
    case RegisterColumn::Sedute30: return row.sessions30;
    // Julian day numbers sort by date, where the shown "dd/MM/yy" would sort by day of the month.
    // Sessions without a readable date give 0, between no session at all and any recent day.
    case RegisterColumn::Ultima: return row.lastDate ? row.lastDate->toJulianDay() : (row.sessions > 0 ? 0 : -1);
    case RegisterColumn::Andamento:
        // Those to look at first: in calo, then stabile, then in miglioramento.
        switch (row.trend) {
        case Trend::Declining: return 1;
        case Trend::Steady: return 2;
        case Trend::Improving: return 3;
        case Trend::None: return 0;
        }
        return 0;
    default: break;
    }
    if (const auto program = ProgramOfColumn(column)) {
        const ProgramSummary& p = row.programs[static_cast<size_t>(*program)];
        // Sorts by the mean before truncation: 87.2 and 87.9 both show as 87% but still fall in
        // their true order.
        return p.HasMean() ? p.Mean() : -1.0;
    }
    return {};
}

// 0 covers three cases alike: a column that is no mean, an unreadable row, and a program with no
// sessions in the last 30 days.
int CellGrade(const PupilRow& row, RegisterColumn column) {
    const auto program = ProgramOfColumn(column);
    if (!program || !row.Readable()) return 0;
    return row.programs[static_cast<size_t>(*program)].Grade();
}
