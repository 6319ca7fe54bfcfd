/*
 * Writes a class register out as a spreadsheet, either CSV or a workbook. Both writers draw on
 * tables of Column, whose functions turn a pupil's row into a typed Value; CsvText renders that
 * value as text, while ExportXlsx picks a cell type for it, so what a column holds is settled in
 * one place. Each format is built under a temporary name and takes the target's place only once
 * complete, and a write that fails is reported as an IoError. ExportRegister chooses between the
 * two by the path's ending.
 */
#include "esporta.h"

#include "colonne.h"
#include "core/ioerror.h"
#include "core/posixfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <variant>
#include <xlsxwriter.h>

namespace {

// A value of a cell with its type: nothing, text, a whole number, a percentage (0..100), a day.
struct Percent {
    // A type of its own, so that the writers can tell a mean from a count and scale it in their
    // own way.
    double value;
};
using Value = std::variant<std::monostate, QString, int, Percent, QDate>;

struct Column {
    QString header;
    // An empty Value means that the pupil has nothing to show here, and the cell stays blank.
    std::function<Value(const PupilRow&)> value;
    double width;  // in characters, for the workbook
};

// The value is an argument, so it is worked out even for a row that is not readable. Anything that
// may be dereferenced only in a readable row has to test Readable() itself, as the column of the
// last program does.
Value IfReadable(const PupilRow& r, Value v) { return r.Readable() ? std::move(v) : Value{}; }

// A real date when the row has one, so that a workbook can sort it as a day; otherwise the words
// of DayText, which end up in a text cell. Without sessions the cell is blank.
Value LastDay(const PupilRow& r) {
    if (!r.Readable() || r.sessions == 0) return {};
    if (r.lastDate) return *r.lastDate;
    return DayText(r.lastDate, r.lastDateText);
}

std::vector<Column> ClassColumns() {
    std::vector<Column> c{
        {QStringLiteral("Alunno"), [](const PupilRow& r) { return Value{r.name}; }, 28},
        {QStringLiteral("Classe"), [](const PupilRow& r) { return Value{r.group}; }, 8},
        {QStringLiteral("Cartella"), [](const PupilRow& r) { return Value{r.folderName}; }, 18},
        {QStringLiteral("Sedute negli ultimi 7 giorni"), [](const PupilRow& r) { return IfReadable(r, r.sessions7); }, 12},
        {QStringLiteral("Sedute negli ultimi 30 giorni"), [](const PupilRow& r) { return IfReadable(r, r.sessions30); }, 12},
        {QStringLiteral("Ultima seduta"), LastDay, 12},
        {QStringLiteral("Programma dell'ultima seduta"),
         [](const PupilRow& r) { return r.Readable() && r.lastProgram ? Value{ProgramName(*r.lastProgram)} : Value{}; }, 26},
    };
    // The program columns are generated, so the RegisterColumn values from Primi onwards must
    // follow the order of ProgramId: program p takes its title from Primi + p.
    for (int p = 0; p < ProgramCount; ++p) {
        const auto program = static_cast<ProgramId>(p);
        c.push_back({ColumnTitle(static_cast<RegisterColumn>(static_cast<int>(RegisterColumn::Primi) + p)),
                     [p](const PupilRow& r) {
                         // The reference is taken before Readable() is tested, so programs needs
                         // an entry for p in unreadable rows too. The lambda holds p by value
                         // because it outlives the loop.
                         const ProgramSummary& s = r.programs[static_cast<size_t>(p)];
                         return r.Readable() && s.HasMean() ? Value{Percent{s.Mean()}} : Value{};
                     },
                     program == ProgramId::Dieci ? 16.0 : 12.0});
    }
    c.push_back({QStringLiteral("Andamento"), [](const PupilRow& r) { return IfReadable(r, TrendText(r.trend)); }, 16});
    c.push_back({QStringLiteral("Da esercitare"),
                 [](const PupilRow& r) { return IfReadable(r, r.toPractise.join(QStringLiteral(", "))); }, 30});
    // Written for unreadable rows as well, unlike the figures before it.
    c.push_back({QStringLiteral("Note"), [](const PupilRow& r) { return Value{CellText(r, RegisterColumn::Note)}; }, 40});
    return c;
}

std::vector<Column> ProgramColumns(int p) {
    // The return type is spelled out so that the row's own summary is referred to; a deduced one
    // would copy it at each call. The lambdas below each take a copy of this helper, and with it
    // p.
    const auto at = [p](const PupilRow& r) -> const ProgramSummary& { return r.programs[static_cast<size_t>(p)]; };
    return {
        {QStringLiteral("Alunno"), [](const PupilRow& r) { return Value{r.name}; }, 28},
        {QStringLiteral("Classe"), [](const PupilRow& r) { return Value{r.group}; }, 8},
        {QStringLiteral("Sedute negli ultimi 7 giorni"), [at](const PupilRow& r) { return IfReadable(r, at(r).sessions7); }, 12},
        {QStringLiteral("Sedute negli ultimi 30 giorni"), [at](const PupilRow& r) { return IfReadable(r, at(r).sessions30); }, 12},
        {QStringLiteral("Media degli ultimi 30 giorni"),
         [at](const PupilRow& r) { return r.Readable() && at(r).HasMean() ? Value{Percent{at(r).Mean()}} : Value{}; }, 12},
        {QStringLiteral("Voto della media"),
         [at](const PupilRow& r) { return r.Readable() && at(r).HasMean() ? Value{at(r).Grade()} : Value{}; }, 10},
        {QStringLiteral("Ultima seduta"),
         [at](const PupilRow& r) { return r.Readable() && at(r).last ? Value{*at(r).last} : Value{}; }, 12},
        {QStringLiteral("Andamento"), [at](const PupilRow& r) { return IfReadable(r, TrendText(at(r).trend)); }, 16},
    };
}

// A text that a spreadsheet would take for a formula is given as text.
QString Harmless(const QString& text) {
    // Only the first character counts: "-3 punti" becomes "'-3 punti", while "3-2" stays as it is.
    // Numbers do not pass through here, so a negative one would keep its bare sign.
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front())) return u'\'' + text;
    return text;
}

QString CsvField(const QString& text) {
    // A field holding the separator, a quote or a line break is quoted, with its own quotes
    // doubled: a;"b" becomes "a;""b""". The text is copied first because replace() changes the
    // string in place.
    if (text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return text;
}

// The apostrophe is added before the quoting, since afterwards the first character could be a
// quote and hide the sign that Harmless looks for. A blank value falls through to an empty field.
QString CsvText(const Value& v) {
    if (const auto* s = std::get_if<QString>(&v)) return CsvField(Harmless(*s));
    if (const auto* n = std::get_if<int>(&v)) return QString::number(*n);
    // Rounded to one decimal, halves away from zero, and given a decimal comma: 87.25 becomes 873
    // tenths, written "87,3".
    if (const auto* p = std::get_if<Percent>(&v))
        return QString::number(std::round(p->value * 10) / 10, 'f', 1).replace(u'.', u',');
    if (const auto* d = std::get_if<QDate>(&v)) return d->toString(QStringLiteral("dd/MM/yyyy"));
    return {};
}

void Rename(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        // Kept before the temporary file is removed, as that call may change errno.
        const int err = errno;
        QFile::remove(from);
        throw IoError::FromErrno(QFileInfo(to).fileName(), err);
    }
}

// A workbook being made, closed (and so freed) whatever happens.
class Workbook {
public:
    explicit Workbook(const QByteArray& path) {
        lxw_workbook_options options{};
        // With constant_memory off, libxlsxwriter keeps the cells in memory until the workbook is
        // closed, so they can be written in any order.
        options.constant_memory = 0;
        book_ = workbook_new_opt(path.constData(), &options);
    }
    ~Workbook() {
        if (book_) workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    lxw_workbook* get() const { return book_; }
    // Gives the result that the destructor has to drop. The pointer is cleared first because
    // workbook_close frees the workbook even when it fails, and the destructor would otherwise
    // close it again.
    lxw_error Close() {
        lxw_workbook* b = book_;
        book_ = nullptr;
        return workbook_close(b);
    }

private:
    lxw_workbook* book_ = nullptr;
};

QByteArray Utf8(const QString& s) { return s.toUtf8(); }

}  // namespace

// The pointers lead into reg.rows, so they hold only while the register lives and its rows are not
// changed.
std::vector<const PupilRow*> FolderOrder(const ClassRegister& reg) {
    std::vector<const PupilRow*> out;
    for (const PupilRow& r : reg.rows) out.push_back(&r);
    return out;
}

void ExportCsv(const QString& path, const ClassRegister&, const std::vector<const PupilRow*>& rows) {
    const std::vector<Column> columns = ClassColumns();
    QString text;
    QStringList fields;
    for (const Column& c : columns) fields << CsvField(c.header);
    text += fields.join(u';') + QStringLiteral("\r\n");
    for (const PupilRow* r : rows) {
        fields.clear();
        for (const Column& c : columns) fields << CsvText(c.value(*r));
        text += fields.join(u';') + QStringLiteral("\r\n");
    }
    const QString name = QFileInfo(path).fileName();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw IoError(name, f.errorString());
    // The byte order mark goes first, so that a spreadsheet reads the accented letters as UTF-8.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // QSaveFile replaces the target only at commit(). Leaving by the exception discards what was
    // written, and an earlier export of the same name stays.
    if (f.write(bytes) != bytes.size() || !f.commit()) throw IoError(name, f.errorString());
}

void ExportXlsx(const QString& path, const ClassRegister& reg, const std::vector<const PupilRow*>& rows) {
    // The temporary file is in the target's own folder, so that the final rename stays on one file
    // system. For "a.xlsx" and process 412 it is ".a.xlsx.412.tmp".
    const QString name = QFileInfo(path).fileName();
    // Written beside the file and renamed over it once whole.
    const QString temp = QFileInfo(path).absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(name).arg(QCoreApplication::applicationPid()));
    // Made here first, so that a folder that cannot be written is said in the system's words.
    {
        PosixFile probe(temp, O_WRONLY | O_CREAT | O_TRUNC, name, 0644);
    }
    Workbook book(QFile::encodeName(temp));
    if (!book.get()) {
        QFile::remove(temp);
        throw IoError(name, QStringLiteral("il file non si pu\u00F2 creare"));
    }
    lxw_workbook* wb = book.get();

    const QByteArray title = Utf8(QStringLiteral("Registro della classe ") + reg.name);
    lxw_doc_properties properties{};
    // The properties take a plain char*, so title is a named variable that outlives the call.
    properties.title = const_cast<char*>(title.constData());
    workbook_set_properties(wb, &properties);

    // The formats belong to the workbook and are freed with it.
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_text_wrap(head);
    format_set_align(head, LXW_ALIGN_VERTICAL_TOP);
    format_set_bottom(head, LXW_BORDER_THIN);
    lxw_format* day = workbook_add_format(wb);
    format_set_num_format(day, "dd/mm/yyyy");
    lxw_format* percent = workbook_add_format(wb);
    format_set_num_format(percent, "0.0%");

    const auto sheet = [&](const QString& sheetName, const std::vector<Column>& columns) {
        const QByteArray n = Utf8(sheetName);
        lxw_worksheet* ws = workbook_add_worksheet(wb, n.constData());
        // libxlsxwriter refuses a sheet name that is too long, repeated or has characters not
        // allowed in one.
        if (!ws) throw IoError(name, QStringLiteral("il foglio \u00AB%1\u00BB non si pu\u00F2 creare").arg(sheetName));
        for (size_t c = 0; c < columns.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            worksheet_set_column(ws, col, col, columns[c].width, nullptr);
            worksheet_write_string(ws, 0, col, Utf8(columns[c].header).constData(), head);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto row = static_cast<lxw_row_t>(i + 1);
            for (size_t c = 0; c < columns.size(); ++c) {
                const auto col = static_cast<lxw_col_t>(c);
                const Value v = columns[c].value(*rows[i]);
                if (const auto* s = std::get_if<QString>(&v)) {
                    if (!s->isEmpty()) worksheet_write_string(ws, row, col, Utf8(*s).constData(), nullptr);
                } else if (const auto* k = std::get_if<int>(&v)) {
                    worksheet_write_number(ws, row, col, *k, nullptr);
                } else if (const auto* p = std::get_if<Percent>(&v)) {
                    // The workbook wants a fraction: 87.25 is stored as 0.873 and shown as 87.3%,
                    // the same rounding as in the CSV.
                    worksheet_write_number(ws, row, col, std::round(p->value * 10) / 1000, percent);
                } else if (const auto* d = std::get_if<QDate>(&v)) {
                    lxw_datetime when{d->year(), d->month(), d->day(), 0, 0, 0};
                    worksheet_write_datetime(ws, row, col, &when, day);
                }
            }
        }
        worksheet_freeze_panes(ws, 1, 1);
        // Row 0 is the header, so the last row of the filter equals the number of pupils: 22
        // pupils fill rows 1 to 22.
        worksheet_autofilter(ws, 0, 0, static_cast<lxw_row_t>(rows.size()), static_cast<lxw_col_t>(columns.size() - 1));
    };
    try {
        sheet(QStringLiteral("Classe"), ClassColumns());
        for (int p = 0; p < ProgramCount; ++p) sheet(ProgramName(static_cast<ProgramId>(p)), ProgramColumns(p));
    } catch (...) {
        // Closing writes the file even now, so the removal has to come after it.
        book.Close();
        QFile::remove(temp);
        throw;
    }
    // The file is really written here, so this result tells of a full disk or the like.
    const lxw_error err = book.Close();
    if (err != LXW_NO_ERROR) {
        QFile::remove(temp);
        throw IoError(name, QStringLiteral("il foglio di calcolo non si \u00E8 potuto scrivere (%1)")
                                .arg(QString::fromUtf8(lxw_strerror(err))));
    }
    Rename(temp, path);
}

void ExportRegister(const QString& path, const ClassRegister& reg, const std::vector<const PupilRow*>& rows) {
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        ExportXlsx(path, reg, rows);
    else
        ExportCsv(path, reg, rows);
}
