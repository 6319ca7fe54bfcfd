// The progress window's page "Cosa sa e cosa ripassare": the five facts to practise in one
// sentence, then for each program its grids of facts coloured by how sure the pupil is (each
// colour with a pattern of its own, so a black and white printout still tells them apart) and
// quattro's kinds of step by operation. One drawing serves the screen and the printed page.
#pragma once

#include "sapere.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;

// Lays out and draws the grids at a width; without a painter only measures. Returns the height.
// Each cell drawn is named with its history in hits, when given.
struct KnowledgeHit {
    QRectF rect;
    QString text;
};
double DrawKnowledge(QPainter* p, const Knowledge& k, double width, const QFont& font, std::vector<KnowledgeHit>* hits = nullptr);
// The legend of the colours, one line wrapping as it must. Returns its height.
double DrawKnowledgeLegend(QPainter* p, double width, const QFont& font);
// The fill of a cell and the mark drawn over it.
QColor SurenessColor(Sureness s);
// What the black corner of a cell says: "sbagliata anche nelle operazioni in colonna".
QString ColumnMissMark();

// The grids as a widget: as tall as its width needs, the history of a cell under the pointer.
// From the keyboard it takes the focus with Tab; the arrows move a marked cell within a grid,
// Home and End to the ends of its row, Page Down and Page Up to the next and the previous grid,
// and a screen reader hears each cell as the focus (sapereaccess).
class KnowledgeChart : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgeChart(QWidget* parent = nullptr);
    void SetKnowledge(const Knowledge* k);
    const Knowledge* Shown() const { return k_; }

    // The grids drawn, in the page's order, and quattro's lines of kinds of step as written.
    int Grids() const { return static_cast<int>(grids_.size()); }
    const FactGrid& GridAt(int grid) const { return *grids_[static_cast<size_t>(grid)]; }
    const QStringList& StepTexts() const { return steps_; }
    QRectF CellRect(int grid, int row, int column) const;
    // The cell the keyboard is on; grid -1 with no grid shown.
    struct Place {
        int grid = -1, row = 0, column = 0;
    };
    Place Current() const { return current_; }
    void SetCurrent(Place at);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    // The history of the cell at a point of the widget; empty off the cells.
    QString TextAt(const QPoint& at) const;
    // The cell of a grid's fact by its name ("7 × 8"), where it is drawn now.
    QRectF CellRect(const QString& name) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Measure();
    void Remember();
    // Scrolls the page's scroll area to show (x, y) of the chart with the margins given.
    void ShowInScrollArea(int x, int y, int xMargin, int yMargin);
    const Knowledge* k_ = nullptr;
    std::vector<KnowledgeHit> hits_;
    std::vector<const FactGrid*> grids_;
    std::vector<size_t> firstHit_;  // each grid's first cell among hits_
    QStringList steps_;
    Place current_;
    QString onGrid_, onFact_;  // the grid's title and the fact of current_
};

class KnowledgePage : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgePage(int fontPixels, QWidget* parent = nullptr);
    // What the page shows: the pupil's knowledge, or why it cannot be read.
    void Show(Knowledge k);
    void ShowUnreadable(const QString& why);
    const Knowledge& Shown() const { return k_; }
    bool Unreadable() const { return unreadable_; }
    // The page on one printed page within r: heading lines already drawn above by the caller.
    void Print(QPainter& p, const QRectF& r) const;

    QLabel* Sentence() const { return Ripasso1_; }
    // "Inizia il ripasso" beside the sentence, for the program whose review it starts ("tab",
    // "contarello"); hidden for none.
    void OfferReview(const QString& program);
    QPushButton* ReviewButton() const { return Ripasso2_; }
    QLabel* Note() const { return Nota1_; }
    KnowledgeChart* Chart() const { return Caselle1_; }

Q_SIGNALS:
    // "Inizia il ripasso" pressed: the program to start in its review.
    void ReviewAsked(const QString& program);

private:
    Knowledge k_;
    bool unreadable_ = false;
    QLabel* Ripasso1_;    // "Da ripassare: …"
    QPushButton* Ripasso2_;  // "Inizia il ripasso"
    QString reviewProgram_;
    QLabel* Nota1_;       // no answers yet, or the file that cannot be read
    QWidget* Legenda2_;   // the colours
    QScrollArea* scroll_;
    KnowledgeChart* Caselle1_;
};
