// The progress window: every session of the pupil as a faint point of a chart over the five
// grade bands, one coloured line for each program through the mean of its latest sessions, a
// table with one row for each exercise, its trend and a mark on those to practise, named in a
// sentence above it, and for the column operations where the mistakes are. A click on a row
// shows that exercise alone on the chart. Its pages are tabs, this one the first. It reads
// the results files and never writes one. Built into libandamento.so, which the launcher
// loads the first time the window is asked for.
#pragma once

#include "printerchooser.h"
#include "progress.h"
#include "progresswindow.h"

#include "ui/context.h"

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class KnowledgePage;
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
class QTabWidget;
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
    // Starts a program of the working directory with its parameters ("tab", "--ripasso");
    // LaunchProgram unless a test replaces it.
    std::function<void(const QByteArray& programFile, const QByteArray& parameters)> Launch;
    QWidget* Widget() override { return this; }

    // Fills the window from sessions already read (ShowFor reads them).
    void Load(const PupilLines& pupil, Progress progress);
    // The page of what the pupil knows, read from the record of answers the first time it is
    // shown or printed after ShowFor; Load leaves it empty.
    void LoadKnowledge();
    // The choice above the chart: 0 for every program, then the programs present, each of
    // quattro's operations after quattro.
    void SetChoice(int index);
    // A click on a row of the table: that exercise alone on the chart; on the row already
    // shown alone, every exercise again.
    void Grid1Click(int row);
    void Tutti1Click();
    // The session whose faint point of a program is nearest x (empty: no point).
    QString PointText(ProgramId program, double x) const;
    // What a program's line says where it passes nearest x: the sessions of its mean.
    QString LineText(ProgramId program, double x) const;
    // The chart, the sentence of what to practise, the table and the sentences of the column
    // operations, over as many pages as they need; the chart on the first. Throws IoError when
    // the printer refuses.
    void Print(QPrinter& printer);
    // What the print dialog offers as the file's name: "Andamento - <pupil>".
    QString DocumentName() const;

    void stampabtnClick();
    void BitBtn2Click();

    QTabWidget* Pages() const { return Pagine1_; }
    QLabel* Header() const { return Label1_; }
    QComboBox* Choice() const { return ComboBox1_; }
    QChartView* ChartView() const { return Chart1_; }
    QTableWidget* Table() const { return Grid1_; }
    QLabel* EmptyText() const { return Label2_; }
    QLabel* UnreadableText() const { return Label3_; }
    QLabel* PractiseText() const { return Esercitare1_; }
    QLabel* AloneText() const { return Solo1_; }
    KnowledgePage* KnowledgeView() const { return Sapere1_; }
    QLineSeries* Series(ProgramId program) const { return series_[static_cast<size_t>(program)]; }
    QLineSeries* Points(ProgramId program) const { return points_[static_cast<size_t>(program)]; }
    // Where the five grades' labels are drawn in the chart, voto 1 first.
    std::array<QRectF, 5> GradeLabels() const;
    const ProgressFilter& Filter() const { return filter_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Point {
        double x;
        const Session* session;
    };
    void Fill();
    void FillHeader(size_t shown);
    void FillChart();
    void FillTable(const std::vector<FamilyRow>& rows);
    void FillColumns(const std::array<ColumnErrors, OperationCount>& columns);
    void ShowTip(const QString& text, bool over);
    void PlaceGrades(const QRectF& plot);
    void PlaceDates(double plotWidth);
    size_t Nearest(ProgramId program, double x) const;
    void RenderChart(QPainter& p, const QRectF& target);
    int Paginate(QPainter& p, QPrinter& printer, int pages, bool draw);

    AppContext& ctx_;
    PrinterChooser& printers_;
    PupilLines pupil_;
    Progress progress_;
    ProgressFilter filter_;
    std::optional<int> alone_;  // the family shown alone on the chart
    std::vector<ProgressFilter> choices_;
    std::vector<FamilyRow> rows_;  // as the table shows them
    std::unique_ptr<QPrinter> printer_;

    QLabel* Label1_;          // the pupil and the number of sessions shown
    QTabWidget* Pagine1_;     // the window's pages; the sessions' chart and table first
    QLabel* show_;
    QComboBox* ComboBox1_;    // every program, one, or one operation
    QLabel* Solo1_;           // the exercise shown alone on the chart
    QPushButton* Tutti1_;     // back to every exercise
    QLabel* Legenda1_;        // a coloured mark and the name of each program shown
    std::array<bool, ProgramCount> legend_{};  // the programs on the chart
    QChartView* Chart1_;
    QLabel* Label2_;          // in place of the chart when there are no sessions
    QScrollArea* Errori1_;    // quattro's two bars for each operation
    QWidget* errorsBox_;
    QVBoxLayout* errorsLayout_;
    QLabel* Esercitare1_;     // "Da esercitare: …"
    QTableWidget* Grid1_;
    QLabel* Label3_;          // the sessions left out
    KnowledgePage* Sapere1_;  // "Cosa sa e cosa ripassare"
    QByteArray key_;           // whose record of answers; empty: none to read
    bool knowledgeRead_ = true;
    QPushButton* stampabtn_;
    QPushButton* BitBtn2_;

    QChart* chart_;
    QCategoryAxis* axisX_;
    QValueAxis* axisY_;
    std::array<QGraphicsSimpleTextItem*, 5> grades_{};
    std::array<QLineSeries*, ProgramCount> series_{};
    std::array<QLineSeries*, ProgramCount> points_{};
    // For each program the x of its sessions on the chart, in order, and its line's means.
    std::array<std::vector<Point>, ProgramCount> runs_;
    std::array<std::vector<MeanPoint>, ProgramCount> means_;
    // The dates of the sessions shown, and how many of them label the axis now.
    std::vector<QByteArray> dates_;
    int dateLabels_ = -1;
};
