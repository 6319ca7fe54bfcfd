#include "quattro2.h"

#include "core/spokenwords.h"
#include "core/texts.h"
#include "foglioaccess.h"
#include "ui/accessibility.h"
#include "ui/fonts.h"
#include "ui/windowscale.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>

namespace {

ExerciseLayout SheetLayout() {
    ExerciseLayout l;
    l.scorepanel = {6, 4, 499, 37};
    l.G1 = {22, 2, 467, 6};
    l.smile = {2, 0, 16, 14};
    l.smileName = QStringLiteral("Image3");
    l.countdown = false;
    l.stopbtn = {552, 381, 63, 63};
    l.Image1 = {512, 32, 121, 153};
    l.image1Picture = QStringLiteral("juggler");
    return l;
}

// The squared paper of an exercise book.
const QColor PaperColor(255, 255, 250);
const QColor LineColor(150, 190, 230);
const QColor InkColor(20, 30, 90);
const QColor CursorColor(210, 0, 0);
const QColor CurrentCellColor(255, 226, 90);

bool IsRulePiece(const QByteArray& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c == '-'; });
}

}  // namespace

// ---- SheetGrid

SheetGrid::SheetGrid(const ColumnSheet& sheet, QWidget* parent) : QWidget(parent), sheet_(sheet) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallSheetAccessibility();
}

void SheetGrid::SetCellSize(int colWidth, int rowHeight) {
    colWidth_ = std::max(2, colWidth);
    rowHeight_ = std::max(2, rowHeight);
    update();
}

QRect SheetGrid::CellRect(int col, int row) const {
    // The cells are centred in the widget, a margin of paper around them.
    const int left = (width() - ColumnSheet::Cols * colWidth_) / 2;
    const int top = (height() - ColumnSheet::Rows * rowHeight_) / 2;
    return {left + col * colWidth_, top + row * rowHeight_, colWidth_, rowHeight_};
}

void SheetGrid::UpdateCell(int col, int row) {
    // A text of several characters runs over the cells on its right, whatever it was before.
    const QRect cells = CellRect(col, row).united(CellRect(std::min(col + 2, ColumnSheet::Cols - 1), row));
    update(cells.adjusted(-1, -1, 1, 1));
    for (int c = col; c <= std::min(col + 2, ColumnSheet::Cols - 1); ++c) NotifyCellChanged(this, c, row);
}

void SheetGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), PaperColor);
    const QRect first = CellRect(0, 0);
    const QRect all(first.topLeft(), QSize(ColumnSheet::Cols * colWidth_, ColumnSheet::Rows * rowHeight_));

    const QRect current = CellRect(sheet_.CurrentCol, sheet_.CurrentRow);
    p.fillRect(current, CurrentCellColor);

    p.setPen(QPen(LineColor, 1));
    for (int c = 0; c <= ColumnSheet::Cols; ++c) p.drawLine(all.left() + c * colWidth_, all.top(), all.left() + c * colWidth_, all.bottom() + 1);
    for (int r = 0; r <= ColumnSheet::Rows; ++r) p.drawLine(all.left(), all.top() + r * rowHeight_, all.right() + 1, all.top() + r * rowHeight_);

    if (hasFocus()) {
        p.setPen(QPen(CursorColor, std::max(1, rowHeight_ / 12)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(current.adjusted(0, 0, -1, -1));
    }

    // Digits as large as the narrow columns allow: a digit is about 0.55 of the font size wide.
    const QFont font = UiFont(FontFace::Sans, std::max(6, std::min(rowHeight_ * 9 / 10, colWidth_ * 18 / 10)), true);
    // The blink mark, a star as tall as half the cell, centred on its own outline (an
    // asterisk stands high in its line).
    const QFont starFont = UiFont(FontFace::Sans, std::max(6, rowHeight_ * 11 / 10), true);
    const QRect star = QFontMetrics(starFont).tightBoundingRect(QStringLiteral("*"));
    const int bar = std::max(2, rowHeight_ / 9);
    for (int c = 0; c < ColumnSheet::Cols; ++c) {
        for (int r = 0; r < ColumnSheet::Rows; ++r) {
            const QByteArray& text = sheet_.Cell(c, r);
            if (text.trimmed().isEmpty()) continue;
            const QRect cell = CellRect(c, r);
            if (IsRulePiece(text) && !sheet_.IsSign(c, r)) {
                // A rule piece fills its cell, so that the pieces join into one line.
                p.fillRect(QRect(cell.left(), cell.center().y() - bar / 2, cell.width() + 1, bar), InkColor);
                continue;
            }
            if (text.size() > 1) {
                // "= =" marks two empty places: one character a cell, from its own cell on.
                p.setFont(font);
                p.setPen(InkColor);
                for (int i = 0; i < text.size() && c + i < ColumnSheet::Cols; ++i)
                    p.drawText(CellRect(c + i, r), Qt::AlignCenter, FromCp1252(text.mid(i, 1)));
                continue;
            }
            p.save();
            p.setClipRect(cell);
            if (text == "*") {
                p.setFont(starFont);
                p.setPen(CursorColor);
                p.drawText(cell.center() - star.center() + QPoint(1, 1), QStringLiteral("*"));
            } else {
                p.setFont(font);
                p.setPen(InkColor);
                // A minus as wide as the plus, not the short hyphen of the text.
                p.drawText(cell, Qt::AlignCenter, text == "-" ? QString(QChar(0x2212)) : FromCp1252(text));
            }
            p.restore();
        }
    }
}

void SheetGrid::keyPressEvent(QKeyEvent* e) {
    const QString text = e->text();
    if (text.isEmpty()) {
        QWidget::keyPressEvent(e);
        return;
    }
    for (QChar c : text) Q_EMIT Typed(c);
    e->accept();
}

void SheetGrid::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    e->accept();
}

void SheetGrid::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
    // The current cell is told as the focus after the sheet itself, which Qt tells once this
    // handler is over.
    QTimer::singleShot(0, this, [this] { NotifyCurrentCell(this); });
}

void SheetGrid::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
    ToldCurrent = QPoint(-1, -1);
}

// ---- TQUATTRO2F

TQUATTRO2F::TQUATTRO2F(ProgramCore& core, QuattroState& state)
    : ExerciseFrame(core, QStringLiteral("LE QUATTRO OPERAZIONI"), SheetLayout(), TimeoutTick::AfterFull),
      state_(state),
      sheet_(core, state) {
    setObjectName(QStringLiteral("TQUATTRO2F"));
    setWindowFlags(Qt::Window);
    SetScaledFont(this, UiFont(FontFace::Sans, 13), ctx_.Scaling());
    resize(808, 608);

    GroupBox4 = new QGroupBox(this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setGeometry(8, 56, 497, 345);
    GroupBox4->setAutoFillBackground(true);
    {
        QPalette pal = GroupBox4->palette();
        pal.setColor(QPalette::Window, QColor(180, 180, 180));
        GroupBox4->setPalette(pal);
    }
    GroupBox4->hide();

    foglio = new SheetGrid(sheet_, GroupBox4);
    foglio->setObjectName(QStringLiteral("foglio"));
    foglio->setGeometry(24, 32, 420, 171);
    connect(foglio, &SheetGrid::Typed, this, &TQUATTRO2F::foglioKeyPress);

    muovoaddendi = new Panel(GroupBox4);
    muovoaddendi->setObjectName(QStringLiteral("muovoaddendi"));
    muovoaddendi->setGeometry(64, 248, 361, 73);
    muovoaddendi->SetBackground(Qt::yellow);
    muovoaddendi->hide();
    sn = new QPushButton(QStringLiteral("<--"), muovoaddendi);
    sn->setObjectName(QStringLiteral("sn"));
    sn->setGeometry(40, 8, 57, 25);
    sn->setFont(UiFont(FontFace::Mono, 13, true));
    okad = new GlyphButton(QStringLiteral("OK"), Glyph::Ok, muovoaddendi);
    okad->setObjectName(QStringLiteral("okad"));
    okad->setGeometry(144, 8, 57, 33);
    okad->setAutoDefault(true);  // Return presses it while it has the focus
    dx = new QPushButton(QStringLiteral("-->"), muovoaddendi);
    dx->setObjectName(QStringLiteral("dx"));
    dx->setGeometry(248, 8, 57, 25);
    dx->setFont(UiFont(FontFace::Mono, 13, true));
    // The arrows leave the keyboard focus on the sheet: a button that lost it while held
    // would let go of the press, and the repeat with it.
    sn->setFocusPolicy(Qt::NoFocus);
    dx->setFocusPolicy(Qt::NoFocus);
    sn->setAccessibleName(QStringLiteral("Sposta a sinistra"));
    dx->setAccessibleName(QStringLiteral("Sposta a destra"));
    Label2 = new QLabel(QStringLiteral("Per spostare i numeri clicca sulle frecce"), muovoaddendi);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 48, 345, 16);

    divisostart = new Panel(GroupBox4);
    divisostart->setObjectName(QStringLiteral("divisostart"));
    divisostart->setGeometry(16, 144, 441, 134);
    divisostart->SetBackground(Qt::cyan);
    divisostart->setLineWidth(3);
    divisostart->hide();
    spiegodiviso = new QLabel(divisostart);
    spiegodiviso->setObjectName(QStringLiteral("spiegodiviso"));
    spiegodiviso->setGeometry(8, 8, 353, 70);
    spiegodiviso->setWordWrap(true);
    spiegodiviso->hide();
    diviso1 = new QPushButton(divisostart);
    diviso1->setObjectName(QStringLiteral("diviso1"));
    diviso1->setGeometry(16, 8, 409, 33);
    diviso2 = new QPushButton(divisostart);
    diviso2->setObjectName(QStringLiteral("diviso2"));
    diviso2->setGeometry(16, 48, 409, 33);
    diviso3 = new QPushButton(divisostart);
    diviso3->setObjectName(QStringLiteral("diviso3"));
    diviso3->setGeometry(16, 88, 409, 33);
    diviso3->hide();
    // Return presses the choice that has the focus, as Space does.
    for (QPushButton* b : {diviso1, diviso2, diviso3}) b->setAutoDefault(true);
    ok3 = new GlyphButton(QStringLiteral("OK"), Glyph::Ok, divisostart);
    ok3->setObjectName(QStringLiteral("ok3"));
    ok3->setGeometry(368, 24, 65, 49);
    ok3->setAutoDefault(true);  // Return goes on past an explanation, as the mouse does
    ok3->hide();

    Timer1->setInterval(200);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(200);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(100);
    // Never early, and counted from the step before: a tick that came late (a busy machine)
    // must not bring the next one closer, or two steps look like one jump.
    Timer3->setTimerType(Qt::PreciseTimer);
    snKey = new QShortcut(QKeySequence(Qt::Key_Left), this);
    snKey->setObjectName(QStringLiteral("snKey"));
    snKey->setEnabled(false);
    dxKey = new QShortcut(QKeySequence(Qt::Key_Right), this);
    dxKey->setObjectName(QStringLiteral("dxKey"));
    dxKey->setEnabled(false);

    connect(sn, &QPushButton::pressed, this, [this] { sheet_.snMouseDown(); });
    connect(sn, &QPushButton::released, this, [this] { sheet_.snMouseUp(); });
    connect(sn, &QPushButton::clicked, this, [this] { sheet_.snClick(); });
    connect(dx, &QPushButton::pressed, this, [this] { sheet_.dxMouseDown(); });
    connect(dx, &QPushButton::released, this, [this] { sheet_.dxMouseUp(); });
    connect(dx, &QPushButton::clicked, this, [this] { sheet_.dxClick(); });
    connect(okad, &QPushButton::clicked, this, [this] { sheet_.okadClick(); });
    connect(diviso1, &QPushButton::clicked, this, [this] { StartPanelClick(&ColumnSheet::diviso1Click); });
    connect(diviso2, &QPushButton::clicked, this, [this] { StartPanelClick(&ColumnSheet::diviso2Click); });
    connect(diviso3, &QPushButton::clicked, this, [this] { StartPanelClick(&ColumnSheet::diviso3Click); });
    connect(ok3, &QPushButton::clicked, this, [this] { StartPanelClick(&ColumnSheet::ok3Click); });
    for (QPushButton* b : {static_cast<QPushButton*>(diviso1), diviso2, diviso3, static_cast<QPushButton*>(ok3)})
        b->installEventFilter(this);
    connect(Timer2, &QTimer::timeout, this, [this] { sheet_.Timer2Timer(); });
    connect(Timer3, &QTimer::timeout, this, [this] {
        sheet_.Timer3Timer();
        if (Timer3->isActive()) Timer3->start();
    });
    connect(snKey, &QShortcut::activated, this, [this] { sheet_.snClick(); });
    connect(dxKey, &QShortcut::activated, this, [this] { sheet_.dxClick(); });

    sheet_.SetHost(this);
    FormCreate();
}

void TQUATTRO2F::FormCreate() {
    ScaleWindow();
    const Scaler& s = lv_.Scaling();
    divisostart->resize(divisostart->width(), s.ScaleY(89));
    // Cells for the screen, but all forty columns and ten rows always inside the grid: at a
    // screen wider than 4:3 the screen's width would give columns wider than the grid allows.
    const int colWidth = std::min(s.ScaleX(10), foglio->width() / ColumnSheet::Cols);
    const int rowHeight = std::min(s.ScaleY(16), foglio->height() / ColumnSheet::Rows);
    foglio->SetCellSize(colWidth, rowHeight);
}

QString TQUATTRO2F::ScoreText() const { return sheet_.ScoreText(); }

void TQUATTRO2F::showEvent(QShowEvent* e) {
    ExerciseFrame::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TQUATTRO2F::FormShow() {
    sheet_.StartSession();
    // The line shows nothing until the first check; a screen reader hears the score it will
    // show from the moment the sheet opens.
    if (scorepanel->Caption().isEmpty()) scorepanel->setAccessibleName(sheet_.ScoreText());
    if (QWidget* setup = SetupWindow()) setup->hide();
}

void TQUATTRO2F::Timer1Timer() { sheet_.Timer1Timer(); }

void TQUATTRO2F::foglioKeyPress(QChar key) { sheet_.foglioKeyPress(key); }

void TQUATTRO2F::StopOtherTimers() {
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
}

void TQUATTRO2F::RecordSession() {
    const SessionState& s = session_;
    try {
        lv_.RecordResult("", "", "", s.ExerciseCode, s.RightCount, s.QuestionCount, state_.CarryErrors,
                         state_.CarryTries, state_.PlacementErrors, state_.PlacementTries, 1);
    } catch (...) {
        // The pupil stays on the sheet: the cursor goes on blinking where it was.
        sheet_.Timer2On = false;
        SyncTimers();
        throw;
    }
}

void TQUATTRO2F::SyncTimers() {
    if (sheet_.Timer1On != Timer1->isActive()) sheet_.Timer1On ? Timer1->start() : Timer1->stop();
    if (sheet_.Timer2On != Timer2->isActive()) sheet_.Timer2On ? Timer2->start() : Timer2->stop();
    if (sheet_.Timer3On != Timer3->isActive()) sheet_.Timer3On ? Timer3->start() : Timer3->stop();
}

void TQUATTRO2F::CellChanged(int col, int row) { foglio->UpdateCell(col, row); }

void TQUATTRO2F::Repaint() { foglio->repaint(); }

void TQUATTRO2F::StateChanged() {
    SyncTimers();
    GroupBox4->setVisible(sheet_.GroupBox4Visible);
    muovoaddendi->setVisible(sheet_.ArrowPanelVisible);
    snKey->setEnabled(sheet_.ArrowPanelVisible);
    dxKey->setEnabled(sheet_.ArrowPanelVisible);
    Label2->setText(sheet_.Label2Text);
    // The arrow panel's message is said as it appears, and again when it changes.
    const QString arrowMessage = sheet_.GroupBox4Visible && sheet_.ArrowPanelVisible ? sheet_.Label2Text : QString();
    if (arrowMessage != arrowMessage_) {
        arrowMessage_ = arrowMessage;
        ctx_.Say(arrowMessage);
    }
    ShowStartPanel();
    NamePanels();
    foglio->update();
    NotifyCurrentCell(foglio);
}

void TQUATTRO2F::ShowStartPanel() {
    const StartPanelState& panel = sheet_.StartPanel;
    divisostart->resize(divisostart->width(), lv_.Scaling().ScaleY(panel.Height));
    spiegodiviso->setText(FromCp1252(panel.Explanation).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    spiegodiviso->setVisible(panel.ExplanationVisible);
    const struct {
        QPushButton* button;
        const QByteArray& caption;
        bool visible;
    } buttons[] = {{diviso1, panel.Caption1, panel.Diviso1Visible},
                   {diviso2, panel.Caption2, panel.Diviso2Visible},
                   {diviso3, panel.Caption3, panel.Diviso3Visible}};
    // A button that appears (shown, or shown with a new caption) under the click that made
    // it appear remembers that click.
    auto appearing = [this](QPushButton* button, bool appears) {
        if (!appears) return;
        if (inStartClick_) appearedAt_[button] = startClickAt_;
        else appearedAt_.remove(button);
    };
    for (const auto& b : buttons) {
        const QString caption = FromCp1252(b.caption);
        appearing(b.button, b.visible && (b.button->isHidden() || b.button->text() != caption));
        b.button->setText(caption);
        b.button->setVisible(b.visible);
    }
    // The explanation hides the buttons that had the focus: the focus goes to the OK that
    // follows it, or a pupil who answers with the keyboard is left with nothing to press.
    const bool ok3Appears = panel.Ok3Visible && ok3->isHidden();
    appearing(ok3, ok3Appears);
    ok3->setVisible(panel.Ok3Visible);
    divisostart->setVisible(panel.Visible);
    if (ok3Appears && panel.Visible) ok3->setFocus(Qt::OtherFocusReason);
    // Each explanation of the start panel is said as it appears.
    const QString explanation = panel.Visible && panel.ExplanationVisible ? spiegodiviso->text() : QString();
    if (explanation != startExplanation_) {
        startExplanation_ = explanation;
        ctx_.Say(explanation);
    }
}

void TQUATTRO2F::StartPanelClick(void (ColumnSheet::*handler)()) {
    // A click by the mouse has its release's time; one by the keyboard has none.
    inStartClick_ = releaseSeen_;
    startClickAt_ = lastRelease_;
    releaseSeen_ = false;
    (sheet_.*handler)();
    inStartClick_ = false;
}

bool TQUATTRO2F::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A child double-clicks: the second click must not answer the button that the first
        // one put in the same place.
        const auto at = appearedAt_.constFind(watched);
        if (at == appearedAt_.constEnd()) break;
        const ulong t = static_cast<QMouseEvent*>(e)->timestamp();
        const auto interval = static_cast<ulong>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        if (t >= *at && t - *at < interval) {
            swallowed_ = watched;
            return true;
        }
        appearedAt_.erase(at);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == swallowed_) {
            swallowed_ = nullptr;
            return true;
        }
        lastRelease_ = static_cast<QMouseEvent*>(e)->timestamp();
        releaseSeen_ = true;
        break;
    default: break;
    }
    return ExerciseFrame::eventFilter(watched, e);
}

QRect TQUATTRO2F::UsedCellsOnScreen() const {
    const QRect cells = sheet_.UsedCells();
    if (cells.isEmpty()) return {};
    return OnScreen(foglio, foglio->CellRect(cells.left(), cells.top()).united(foglio->CellRect(cells.right(), cells.bottom())));
}

QRect TQUATTRO2F::ScoreLineOnScreen() const { return OnScreen(scorepanel, scorepanel->rect()); }

void TQUATTRO2F::ScoreChanged() {
    UpdateScore();
    // From the first check on, the line's caption is its name (told as the name changes).
    if (!scorepanel->accessibleName().isEmpty()) scorepanel->setAccessibleName(QString());
}

void TQUATTRO2F::FocusSheet() { foglio->setFocus(Qt::OtherFocusReason); }

void TQUATTRO2F::FocusPanel() { okad->setFocus(Qt::OtherFocusReason); }

void TQUATTRO2F::QuestionLaidOut() {
    const QString words = SpokenWords(SheetQuestion(sheet_, state_.Operation));
    foglio->setAccessibleName(words);
    foglio->setAccessibleDescription(QStringLiteral("Foglio a quadretti: scrivi le cifre con la tastiera"));
}

void TQUATTRO2F::NamePanels() {
    for (QPushButton* b : {diviso1, diviso2, diviso3}) {
        const QString words = SpokenWords(b->text());
        if (b->accessibleName() != words) b->setAccessibleName(words);
    }
    const QString explanation = spiegodiviso->isVisibleTo(divisostart) ? SpokenWords(spiegodiviso->text()) : QString();
    if (ok3->accessibleDescription() != explanation) ok3->setAccessibleDescription(explanation);
    const QString message = muovoaddendi->isVisibleTo(GroupBox4) ? SpokenWords(Label2->text()) : QString();
    if (okad->accessibleDescription() != message) okad->setAccessibleDescription(message);
    const bool choices = divisostart->isVisibleTo(GroupBox4) && diviso1->isVisibleTo(divisostart);
    if (choices && !choicesShown_ && GroupBox4->isVisible()) diviso1->setFocus(Qt::OtherFocusReason);
    choicesShown_ = choices && GroupBox4->isVisible();
}

void TQUATTRO2F::ReleaseArrows() {
    sn->setDown(false);
    dx->setDown(false);
}

// The sheet's messages open where they leave the numbers they talk about in view, and the
// score line too where the screen has room for both.
void TQUATTRO2F::MessageOpens() { lv_.Messages().KeepInView(UsedCellsOnScreen(), ScoreLineOnScreen()); }

void TQUATTRO2F::MessageClosed() { lv_.Messages().KeepInView(QRect()); }
