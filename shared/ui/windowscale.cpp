#include "windowscale.h"

#include <QEvent>
#include <QFont>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace {

// The pixel size SetScaledFont gave a widget's font.
constexpr char kScaledFontSize[] = "vindoloScaledFontSize";
// The object name of a window's stage.
constexpr char kStageName[] = "stage";

QFont Scaled(QFont f, const Scaler& s) {
    if (f.pixelSize() > 0) {
        f.setPixelSize(std::max(1, s.ScaleContents(f.pixelSize())));
    } else if (f.pointSizeF() > 0) {
        // Points at 96 dpi, as the design's fonts are given.
        f.setPixelSize(std::max(1, s.ScaleContents(static_cast<int>(f.pointSizeF() * 96 / 72 + 0.5))));
    }
    return f;
}

void ScaleFont(QWidget* w, const Scaler& s) {
    const QVariant scaled = w->property(kScaledFontSize);
    if (scaled.isValid()) {
        w->setProperty(kScaledFontSize, QVariant());
        if (w->font().pixelSize() == scaled.toInt()) return;
    }
    w->setFont(Scaled(w->font(), s));
}

void ScaleChildren(QWidget* parent, const Scaler& s);

void ScaleChild(QWidget* w, const Scaler& s) {
    const QRect g = w->geometry();
    const int left = s.ScaleContents(g.left()), top = s.ScaleContents(g.top());
    w->setGeometry(left, top, s.ScaleContents(g.width()), s.ScaleContents(g.height()));
    if (w->testAttribute(Qt::WA_SetFont)) ScaleFont(w, s);
    ScaleChildren(w, s);
}

void ScaleChildren(QWidget* parent, const Scaler& s) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow()) ScaleChild(w, s);
    }
}

// The 4:3 area of a window on a wider screen: as wide as the contents scaled by the height,
// as high as the window, kept in the middle of the window whenever it is resized. It paints
// nothing and takes no event of its own: the window's background shows through, and keys
// and clicks that no control takes go on to the window.
class Stage : public QWidget {
public:
    Stage(QWidget* window, int width) : QWidget(window), width_(width) {
        setObjectName(QLatin1String(kStageName));
        window->installEventFilter(this);
        Follow();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parent() && e->type() == QEvent::Resize) Follow();
        return false;
    }

private:
    void Follow() {
        const QWidget* window = parentWidget();
        setGeometry(std::max(0, (window->width() - width_) / 2), 0, width_, window->height());
    }
    int width_;
};

// Moves a child of the window onto its stage as it was: its place, stacking, and whether it
// shows with the window.
void MoveOnto(QWidget* w, QWidget* stage) {
    const bool shown = !w->isHidden() || !w->testAttribute(Qt::WA_WState_ExplicitShowHide);
    QWidget* window = stage->parentWidget();
    QWidget* focus = window->focusWidget();
    w->setParent(stage);
    if (shown) w->show();
    if (focus && !window->focusWidget() && (w == focus || w->isAncestorOf(focus))) focus->setFocus();
}

}  // namespace

void ScaleWidget(QWidget* w, const Scaler& s) {
    ScaleChild(w, s);
    QWidget* parent = w->parentWidget();
    if (parent && parent->isWindow()) {
        if (QWidget* stage = StageOf(parent); stage != parent) MoveOnto(w, stage);
    }
}

void PlaceOnStage(QWidget* window, const Scaler& s) {
    if (!s.Wide() || StageOf(window) != window) return;
    std::vector<QWidget*> contents;
    for (QObject* o : window->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow()) contents.push_back(w);
    }
    auto* stage = new Stage(window, s.ScaleContents(640));
    for (QWidget* w : contents) MoveOnto(w, stage);
    stage->show();
}

QWidget* StageOf(QWidget* window) {
    auto* stage = window->findChild<QWidget*>(QLatin1String(kStageName), Qt::FindDirectChildrenOnly);
    return stage ? stage : window;
}

void SetScaledFont(QWidget* w, const QFont& designFont, const Scaler& s) {
    const QFont f = Scaled(designFont, s);
    w->setFont(f);
    w->setProperty(kScaledFontSize, f.pixelSize());
}

void ScaleContents(QWidget* window, const Scaler& s) {
    ScaleFont(window, s);
    ScaleChildren(window, s);
}

void ScaleSetupWindow(QWidget* window, const Scaler& s, const QRect& available) {
    ScaleContents(window, s);
    // The width follows the screen's width, the contents its height: on a screen narrower
    // than 4:3 the window would cut its own contents, so it never gets narrower than they are.
    const QRect used = window->childrenRect();
    const int width = std::max(s.ScreenX(window->width()), used.right() + 1 + s.ScaleContents(8));
    const int height = std::max(s.ScaleY(window->height()), used.bottom() + 1 + s.ScaleContents(8));
    window->resize(width, height);
    // On a screen wider than 4:3 the window grows more than its contents: keep them centred
    // rather than crowded on the left.
    const int spare = width - (used.right() + 1 + used.left());
    if (spare > 1) {
        for (QObject* o : window->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow()) w->move(w->x() + spare / 2, w->y());
        }
        window->setProperty("vindoloContentShift", spare / 2);
    }
    CentreIn(window, available);
}

void ShowMaximised(QWidget* window, const QRect& available) {
    window->setGeometry(available);
    window->show();
    window->raise();
    window->activateWindow();
}

void CentreIn(QWidget* window, const QRect& available) {
    const QSize size = window->size();
    window->move(available.left() + (available.width() - size.width()) / 2,
                 available.top() + (available.height() - size.height()) / 2);
}

int ContentShift(const QWidget* window) { return window->property("vindoloContentShift").toInt(); }
