// The class register's window, for the teacher: the class folder chosen (the last ones
// opened are kept in the suite's settings file), one row per pupil sortable by every column,
// a pupil's page (the launcher's progress window) on a double click, the printout and the
// spreadsheet. A school folder shows its classes to choose from. It reads pupils' folders
// and never writes into one.
#pragma once

#include "classe.h"
#include "colonne.h"
#include "griglia.h"
#include "printerchooser.h"
#include "progresswindow.h"

#include "ui/context.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

// The table's rows over a class as it was read.
class RegisterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // What the sort uses.
    static constexpr int SortRole = Qt::UserRole;

    void SetRows(const std::vector<PupilRow>* rows);
    // The table's font, bold for the names that stand out.
    void SetFont(const QFont& font) { bold_ = font; bold_.setBold(true); }
    const QFont& BoldFont() const { return bold_; }
    const PupilRow& Row(int row) const { return (*rows_)[static_cast<size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const std::vector<PupilRow>* rows_ = nullptr;
    QFont bold_;
};

// Where the register asks the teacher for a folder or a file; tests answer themselves.
class RegisterChooser {
public:
    virtual ~RegisterChooser() = default;
    // A class (or school) folder; empty when the teacher cancels.
    virtual QString ChooseFolder(QWidget* parent, const QString& start) = 0;
    // The spreadsheet to write, .xlsx or .csv; empty when the teacher cancels.
    virtual QString ChooseExportFile(QWidget* parent, const QString& suggested) = 0;
};

class DialogRegisterChooser : public RegisterChooser {
public:
    QString ChooseFolder(QWidget* parent, const QString& start) override;
    QString ChooseExportFile(QWidget* parent, const QString& suggested) override;
};

// The last class folders opened, newest first, from the suite's settings file of a folder.
inline constexpr int RecentClassesKept = 8;
QStringList RecentClasses(const QString& workDir);
void RememberClass(const QString& workDir, const QString& classFolder);

class Tregistro1f : public QWidget {
    Q_OBJECT
public:
    // programsDir is where libandamento.so lies, for the pupil's page.
    Tregistro1f(AppContext& ctx, PrinterChooser& printers, RegisterChooser& chooser, const QString& programsDir,
                QWidget* parent = nullptr);
    ~Tregistro1f() override;

    // Opens a class folder (remembered), a school folder (its classes to choose from), or
    // says why it cannot.
    void OpenFolder(const QString& folder);
    // Reads the open class again.
    void Reload();

    void apribtnClick();
    void stampabtnClick();
    void esportabtnClick();
    void BitBtn2Click();
    // The pupil's page of a row of the table as shown (sorted).
    void OpenPupil(int shownRow);

    // The printout: the title, the class and its rows in the table's order, on A4 landscape.
    void Print(QPrinter& printer) const;

    const ClassRegister& Register() const { return register_; }
    // The rows in the table's order.
    std::vector<const PupilRow*> ShownRows() const;
    QTableView* Table() const { return Grid1_; }
    QListWidget* Classes() const { return Classi1_; }
    QLabel* Header() const { return Label1_; }
    QLabel* ClassSentences() const { return Label3_; }
    ClassGridView* Grid() const { return Griglia1_; }
    QComboBox* Recent() const { return ComboBox1_; }
    ProgressWindow* PupilPage() const { return progress_.Made(); }

private:
    void SetRegister(ClassRegister reg);
    void OpenClass(const QString& folder);
    void ShowSchool(const QString& folder);
    void ShowMessage(const QString& text);
    void FillRecent();
    void FillHeader();
    void FillClass();
    void FitColumns();

    AppContext& ctx_;
    PrinterChooser& printers_;
    RegisterChooser& chooser_;
    // The pupil's page reads the pupil's folder: a context of its own whose folder is the pupil's.
    AppContext pupilCtx_;
    ProgressLoader progress_;
    ClassRegister register_;
    std::unique_ptr<QPrinter> printer_;

    QComboBox* ComboBox1_;       // the last classes opened
    QPushButton* apribtn_;
    QPushButton* aggiornabtn_;
    QLabel* Label1_;             // the class, its pupils, who stands out
    QLabel* Label2_;             // in place of the table: what to do, or why nothing shows
    QWidget* Classe1_;           // what the class misses: the sentences and the grid
    QLabel* Label3_;             // one sentence a program
    ClassGridView* Griglia1_;
    QLabel* Legenda2_;           // the grid's colours
    QTableView* Grid1_;
    RegisterModel* model_;
    QSortFilterProxyModel* sorted_;
    QListWidget* Classi1_;       // a school's classes
    QLabel* Legenda1_;
    QPushButton* stampabtn_;
    QPushButton* esportabtn_;
    QPushButton* BitBtn2_;
};
