// The progress window: every session of the pupil as a point of a chart, one coloured line
// for each program over the five grade bands, a table with one row for each exercise and
// its trend, and for the column operations where the mistakes are. It reads the results
// files and never writes one. Built into libandamento.so, which the launcher loads the
// first time the window is asked for.
#pragma once

#include "printerchooser.h"
#include "progress.h"
#include "progresswindow.h"

#include "ui/context.h"

#include <QColor>
#include <QWidget>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class QChart;
class QChartView;
class QCategoryAxis;
class QComboBox;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineSeries;
class QPainter;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QValueAxis;
class QVBoxLayout;

// The colour of a program's line, legend and table rows.
QColor ProgramColor(ProgramId program);

class Tandamentof : public QWidget, public ProgressWindow {
    Q_OBJECT
public:
    Tandamentof(AppContext& ctx, PrinterChooser& printers, QWidget* launcher);
    ~Tandamentof() override;

    bool ShowFor(const PupilLines& pupil, const QByteArray& key) override;
    QWidget* Widget() override { return this; }

    // Fills the window from sessions already read (ShowFor reads them).
    void Load(const PupilLines& pupil, Progress progress);
    // The choice above the chart: 0 for every program, then the programs present, each of
    // quattro's operations after quattro.
    void SetChoice(int index);
    // What the chart says of the point of a program's line nearest x (empty: no point).
    QString PointText(ProgramId program, double x) const;
    // The chart and the table on one page. Throws IoError when the printer refuses.
    void Print(QPrinter& printer) const;

    void stampabtnClick();
    void BitBtn2Click();

    QComboBox* Choice() const { return ComboBox1_; }
    QChartView* ChartView() const { return Chart1_; }
    QTableWidget* Table() const { return Grid1_; }
    QLabel* EmptyText() const { return Label2_; }
    QLabel* UnreadableText() const { return Label3_; }
    QLineSeries* Series(ProgramId program) const { return series_[static_cast<size_t>(program)]; }
    const ProgressFilter& Filter() const { return filter_; }

private:
    void Fill();
    void FillChart(const std::vector<const Session*>& shown);
    void FillTable(const std::vector<FamilyRow>& rows);
    void FillColumns(const std::array<ColumnErrors, OperationCount>& columns);
    void ShowTip(ProgramId program, const QPointF& point, bool over);
    void PlaceGrades(const QRectF& plot);
    void PlaceDates(double plotWidth);

    AppContext& ctx_;
    PrinterChooser& printers_;
    PupilLines pupil_;
    Progress progress_;
    ProgressFilter filter_;
    std::vector<ProgressFilter> choices_;
    std::unique_ptr<QPrinter> printer_;

    QLabel* Label1_;          // the pupil and the number of sessions
    QLabel* show_;
    QComboBox* ComboBox1_;    // every program, one, or one operation
    QWidget* Legenda1_;       // a coloured mark and the name of each program shown
    std::array<QLabel*, ProgramCount> legend_{};
    QChartView* Chart1_;
    QLabel* Label2_;          // in place of the chart when there are no sessions
    QScrollArea* Errori1_;    // quattro's two bars for each operation
    QWidget* errorsBox_;
    QVBoxLayout* errorsLayout_;
    QTableWidget* Grid1_;
    QLabel* Label3_;          // the sessions left out
    QPushButton* stampabtn_;
    QPushButton* BitBtn2_;

    QChart* chart_;
    QCategoryAxis* axisX_;
    QValueAxis* axisY_;
    std::array<QGraphicsSimpleTextItem*, 5> grades_{};
    std::array<QLineSeries*, ProgramCount> series_{};
    // For each program the x of its points and the session each stands for, in order.
    std::array<std::vector<std::pair<double, const Session*>>, ProgramCount> points_;
    // The dates of the points shown, and how many of them label the axis now.
    std::vector<QByteArray> dates_;
    int dateLabels_ = -1;
};
