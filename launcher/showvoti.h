// The results viewer: the sessions of one results file of the current pupil in a grid, and,
// for the results not yet archived, printing them and moving them into the archive. The
// launcher chooses the file and the buttons, then shows the window, modal to itself.
#pragma once

#include "printerchooser.h"

#include "core/pupil.h"
#include "core/results.h"
#include "ui/context.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QFont>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QPushButton;
class QTableView;

// The grid's contents: the header row and one row per record, the row number first. A model
// over the records rather than a cell object each, so that years of sessions open at once.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    static constexpr int ResultTextMax = 14;

    void SetRecords(std::vector<ResultRecord> records);
    const std::vector<ResultRecord>& Records() const { return records_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<ResultRecord> records_;
};

// The printout, as Windows-1252 lines: an empty line, the header with the pupil (second line
// first), an empty line, then one line per record with the result whole and, for a record
// whose extra counters are shown, "[Extra1/Extra2][Extra3/Extra4]".
std::vector<QByteArray> PrintedLines(const PupilLines& pupil, const std::vector<ResultRecord>& records);

// The grid's font, "System" 13 pixels high, fixed pitch; the printout uses it at the same size
// on paper (about 10 points).
QFont GridFont();

// Sends the lines to the printer from the top left of the page, a new page when one is full.
// Throws IoError, with the job aborted, when the printer does not take the document.
void PrintLines(QPrinter& printer, const std::vector<QByteArray>& lines);

class Tshowvotif : public QWidget {
    Q_OBJECT
public:
    // pupil is the launcher's held pupil lines, which printing refreshes from the pupil file.
    Tshowvotif(AppContext& ctx, PrinterChooser& printers, PupilLines& pupil, QWidget* launcher);
    ~Tshowvotif() override;

    // The file to show: the pupil's key and ".rs1" or ".rs2". The key is kept for archiving,
    // whatever the launcher's key becomes while the window is open.
    void SetShownResults(const QByteArray& key, const char* extension);
    // stampabtn and cancellabtn: shown only for the results not yet archived.
    void SetActionsVisible(bool visible);
    // The launcher's refresh of its results menu, run after archiving.
    std::function<void()> RefreshResultsMenu;

    void FillResultsGrid();
    void SetGridHeaders();
    void BitBtn2Click();
    void cancellabtnClick();
    void stampabtnClick();

    QTableView* Grid() const { return stringgrid1_; }
    const ResultsModel& Model() const { return *model_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString ShownPath() const;
    QString ShownName() const;

    AppContext& ctx_;
    PrinterChooser& printers_;
    PupilLines& pupil_;
    QByteArray key_;
    QByteArray extension_ = ".rs1";
    std::unique_ptr<QPrinter> printer_;  // kept, so a second printout offers the same choice
    ResultsModel* model_;
    QTableView* stringgrid1_;
    QPushButton* stampabtn_;
    QPushButton* cancellabtn_;
    QPushButton* BitBtn2_;
};
