// How a screen reader reads the page of what the pupil knows: the chart of the grids is a
// pane whose children are the grids, each a table of its facts; every cell is named with its
// fact and how sure the pupil is, in the page's own words ("7 × 8, sbagliata di recente, da
// ripassare"), its history as its description; quattro's lines of kinds of step follow as
// texts. The cell the keyboard is on is the focus while the chart has the keys.
#pragma once

#include <QString>

class KnowledgeChart;
struct FactCell;

// "7 × 8, sbagliata di recente, da ripassare"; "3 + 4, mai chiesta"; a fact missed in
// quattro's column work says so too.
QString FactCellName(const FactCell& cell, bool due);

// The chart's interface for assistive technology, registered once per process.
void InstallKnowledgeAccessibility();

// The grids shown changed: the interfaces of the old cells go, a reader reads the new ones.
void NotifyKnowledgeChanged(KnowledgeChart* chart);
// The keyboard's cell, told as the focus while the chart has the keys.
void NotifyCurrentFact(KnowledgeChart* chart);
