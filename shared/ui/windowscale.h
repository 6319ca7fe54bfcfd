// Scaling a window laid out at the 640 x 480 design size to the real screen: the contents
// (position, size and font of each control) by screen height / 480; a setup window also
// its own height by screen height / 480 and its width by screen width / 640.
#pragma once

#include "core/scaling.h"

#include <QRect>

class QWidget;

// Every descendant's geometry and every explicitly set font, and the window's own font.
void ScaleContents(QWidget* window, const Scaler& s);
// ScaleContents, then the window's size, then centred in the available area.
void ScaleSetupWindow(QWidget* window, const Scaler& s, const QRect& available);
// How far ScaleSetupWindow moved the contents right to centre them (0 on a 4:3 screen);
// positions computed later from the window's corner add it.
int ContentShift(const QWidget* window);
// A maximised window without a window manager to maximise it: the available area, given
// explicitly.
void ShowMaximised(QWidget* window, const QRect& available);
// Places a window of the given size at the centre of the available area.
void CentreIn(QWidget* window, const QRect& available);
