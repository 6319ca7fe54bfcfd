// Scaling a window laid out at the 640 x 480 design size to the real screen: the contents
// (position, size and font of each control) by screen height / 480; a setup window also
// its own height by screen height / 480 and its width by screen width / 640. On a screen
// wider than 4:3 the contents keep the 4:3 area in the middle of the window.
#pragma once

#include "core/scaling.h"

#include <QRect>

class QWidget;

class QFont;

// Every descendant's geometry and every explicitly set font, and the window's own font; a font
// given by SetScaledFont is left as it is.
void ScaleContents(QWidget* window, const Scaler& s);
// Sets a font given at design size at its size on the screen while the window is being built.
// A widget whose font is right before its children are made lays them out once, at the size
// they are shown, and the font of the design size is never loaded; scaling the window later
// leaves this font alone. Set no other font on the widget before the window is scaled: one
// equal to the scaled font would not be told from it.
void SetScaledFont(QWidget* w, const QFont& designFont, const Scaler& s);
// One widget made after its window was scaled: its geometry, its font (unless given by
// SetScaledFont) and its descendants', as ScaleContents does for the window's children. A
// child of a window with a stage goes onto the stage, as the window's other children did.
void ScaleWidget(QWidget* w, const Scaler& s);
// A full-screen window on a screen wider than 4:3, after ScaleContents: its children go onto
// its stage, a transparent child of the 4:3 area (the contents' width, the window's height)
// kept in the middle of the window however it is resized. What the code places later, in
// design pixels through ScaleX and ScaleY, lands beside the controls it belongs to; the
// window's background still fills the window. On 4:3 and narrower screens nothing moves.
void PlaceOnStage(QWidget* window, const Scaler& s);
// Where a window's contents lie: its stage, or the window itself when it has none.
QWidget* StageOf(QWidget* window);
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
