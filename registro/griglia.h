// The class's times tables as a grid: tables down, times across, each cell coloured by how
// many of the pupils asked it missed it at their latest answer, with that number written in
// it so that it reads in black and white too; who missed it under the pointer.
#pragma once

#include "classe.h"

#include <QWidget>

// The colours of the grid by the share of those asked who missed it at their latest answer:
// under one in ten, one in ten or more, one in four or more, half or more.
enum class GridBand { NotAsked, Few, Tenth, Quarter, Half };
GridBand BandOfCell(const ClassGridCell* cell);
QColor GridBandColor(GridBand band);
QString GridBandText(GridBand band);

// "7 × 8: chiesto a 22 alunni, sbagliato all'ultima risposta da 14: Anna Rossi, …"
QString GridCellText(int table, int times, const ClassGridCell* cell);

class ClassGridView : public QWidget {
    Q_OBJECT
public:
    explicit ClassGridView(QWidget* parent = nullptr);
    void SetGrid(const ClassTimesGrid* grid);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The cell under a point of the widget; empty outside the cells.
    std::optional<std::pair<int, int>> CellAt(const QPoint& at) const;
    QRect CellRect(int table, int times) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int Cell() const;
    const ClassTimesGrid* grid_ = nullptr;
};
