/*
 * Runs the times tables quiz as a loop: NewQuestion picks a fact and shows it, key releases in
 * Edit1 lead to CheckAnswer once enough characters are typed, and CheckAnswer counts, records and
 * tells the result before it asks the next question. FormShow starts the loop from the choices in
 * TabState. TableNumber, Multiplier and Product hold the current fact; what judges, records or
 * words it reads them, so that work has to be finished before NewQuestion replaces them.
 */
#include "tab1.h"

#include "core/facts.h"
#include "core/spokenwords.h"
#include "core/texts.h"
#include "tabrules.h"
#include "ui/fonts.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace {

ExerciseLayout TabLayout() {
    ExerciseLayout l;
    l.scorepanel = {14, 4, 435, 37};
    l.G1 = {22, 2, 403, 6};
    l.smile = {2, 0, 16, 14};
    l.smileName = QStringLiteral("Image3");
    l.timepanel = {48, 376, 329, 25};
    l.Gauge1 = {8, 8, 313, 9};
    l.timepanelVisibleAtDesign = false;
    l.stopbtn = {553, 390, 63, 63};
    l.Image1 = {464, 24, 137, 169};
    return l;
}

}  // namespace

Ttab1f::Ttab1f(ProgramCore& core, TabState& state)
    : ExerciseFrame(core, QStringLiteral("     Le tabelline"), TabLayout(), TimeoutTick::AfterFull), state_(state) {
    setObjectName(QStringLiteral("Ttab1f"));

    Panel1 = new Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(32, 112, 313, 57);
    Panel1->setFont(UiFont(FontFace::Sans, 24));
    Panel1->setEnabled(false);  // display only; the panel keeps its black text

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(128, 200, 41, 37);
    Edit1->setFont(UiFont(FontFace::Sans, 24));
    Edit1->installEventFilter(this);
    Edit1->setAccessibleName(QStringLiteral("Risposta"));

    StringGrid1 = new QTableWidget(10, 10, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(8, 56, 310, 210);
    StringGrid1->setFont(UiFont(FontFace::Sans, 13));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setFocusPolicy(Qt::NoFocus);  // typed digits always reach Edit1
    StringGrid1->setAttribute(Qt::WA_TransparentForMouseEvents);
    StringGrid1->setShowGrid(true);
    StringGrid1->setAccessibleName(QStringLiteral("Schema delle tabelline"));
    // Yellow cells in grey lines, the selected block blue with white text, in every state of
    // the window. The style draws the grid lines in the grid's window colour made darker by a
    // fifth (the grid paints nothing else in that colour): #9a9a9a gives lines of #808080.
    QPalette cells = StringGrid1->palette();
    cells.setColor(QPalette::Base, QColor(0xff, 0xff, 0x00));
    cells.setColor(QPalette::Text, Qt::black);
    cells.setColor(QPalette::Window, QColor(0x9a, 0x9a, 0x9a));
    cells.setColor(QPalette::Highlight, QColor(0x2a, 0x62, 0xc9));
    cells.setColor(QPalette::HighlightedText, Qt::white);
    StringGrid1->setPalette(cells);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            // Row r and column c hold (r + 1) x (c + 1), so 7 x 3 = 21 stands at row 6, column 2.
            auto* item = new QTableWidgetItem(QString::number((r + 1) * (c + 1)));
            item->setTextAlignment(Qt::AlignCenter);
            StringGrid1->setItem(r, c, item);
        }
    StringGrid1->hide();

    // Comes after every control has its design geometry and before the cells are sized, because
    // the grid's width and height read below must be the scaled ones.
    ScaleWindow();
    // Cells sized for the screen, but never wider than the grid itself (at 16:9 the screen's
    // width would give ten columns wider than the grid, scaled by the height).
    const Scaler s = ctx_.Scaling();
    // The smaller size wins: at 640 x 480 a column gets min(30, 310 / 10 = 31) = 30 and a row
    // min(20, 210 / 10 = 21) = 20.
    const int colWidth = std::min(s.ScaleX(30), StringGrid1->width() / 10);
    const int rowHeight = std::min(s.ScaleY(20), StringGrid1->height() / 10);
    for (int i = 0; i < 10; ++i) {
        StringGrid1->setColumnWidth(i, colWidth);
        StringGrid1->setRowHeight(i, rowHeight);
    }
}

QString Ttab1f::ScoreText() const {
    return QStringLiteral("domande: %1; risposte esatte: %2").arg(session_.QuestionCount).arg(session_.RightCount);
}

void Ttab1f::showEvent(QShowEvent* e) {
    ExerciseFrame::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and must not restart the session.
    if (!e->spontaneous()) FormShow();
}

void Ttab1f::FormShow() {
    const Scaler s = ctx_.Scaling();
    if (state_.SchemaOn) {
        StringGrid1->show();
        Panel1->setGeometry(s.ScaleX(370), s.ScaleY(224), s.ScaleX(260), s.ScaleY(25));
        Edit1->move(s.ScaleX(408), s.ScaleY(272));
    }
    // Rebuilt at each start, and empty outside a review, so that nothing missed in an earlier
    // session is asked again.
    review_ = ReviewQueue(state_.IsReview ? state_.ReviewFacts : std::vector<QString>{});
    StartSession();
    NewQuestion();
}

void Ttab1f::SetCell(int col, int row, const QByteArray& text) {
    // The column comes first in SetCell, the row first in QTableWidget.
    StringGrid1->item(row, col)->setText(FromCp1252(text));
}

void Ttab1f::NewQuestion() {
    StartCountdown();
    // A review asks its listed facts (and those missed, again) before the usual draws.
    const std::optional<ReviewQuestion> listed =
        state_.IsReview ? TimesReviewQuestion(review_.Next()) : std::optional<ReviewQuestion>();
    // Without a listed fact, outside a review or when TimesReviewQuestion gives none, the
    // session's own kind and range of tables apply.
    AskingMultiplication = listed ? listed->isMultiplication : state_.IsMultiplication;
    const TimesFact fact = listed ? listed->fact : DrawTimesFact(*ctx_.random, state_.FromTable, state_.ToTable);
    Multiplier = fact.Multiplier;
    TableNumber = fact.TableNumber;
    Product = fact.Product;
    MultiplierText = DecimalText(Multiplier);
    ProductText = DecimalText(Product);

    if (AskingMultiplication) {
        if (state_.SchemaOn) {
            // A product of 0 has no cell: the grid begins at 1 x 1, and a factor of 0 would give
            // the index -1. The grid is hidden for such a question.
            if (Product > 0) {
                StringGrid1->show();
                // The product stands in two mirrored cells, 7 x 3 at row 6, column 2 and 3 x 7 at
                // row 2, column 6. Both are blanked, or the second would give the answer away; for
                // a square they are the same cell.
                SetCell(Multiplier - 1, TableNumber - 1, " ");
                SetCell(TableNumber - 1, Multiplier - 1, " ");
                StringGrid1->clearSelection();
                // NoUpdate leaves the selection to the next line, which selects the fact as an
                // area: for 7 x 3, rows 0 to 6 and columns 0 to 2, 21 cells.
                StringGrid1->setCurrentCell(TableNumber - 1, Multiplier - 1, QItemSelectionModel::NoUpdate);
                StringGrid1->setRangeSelected(QTableWidgetSelectionRange(0, 0, TableNumber - 1, Multiplier - 1), true);
            } else {
                StringGrid1->hide();
            }
        }
        Panel1->SetCaption(QStringLiteral("Quanto fa %1 per %2 ?").arg(TableNumber).arg(Multiplier));
    } else {
        if (state_.SchemaOn) {
            if (Product > 0) {
                StringGrid1->show();
                StringGrid1->clearSelection();
                // A division names the product in its question, so the cell keeps its number and
                // is the only one selected.
                StringGrid1->setCurrentCell(TableNumber - 1, Multiplier - 1, QItemSelectionModel::ClearAndSelect);
            } else {
                StringGrid1->hide();
            }
        }
        Panel1->SetCaption(QStringLiteral("Quanto fa %1 diviso %2 ?").arg(Product).arg(TableNumber));
    }
    Edit1->clear();
    Edit1->setFocus();
    SayQuestion(SpokenWords(Panel1->Caption()), Panel1, Edit1);
    core_.Asked();
}

void Ttab1f::TellAnswer(const QByteArray& expected, bool right) {
    Answer a;
    a.fact = FactText();
    a.typed = Edit1->text();
    a.expected = FromCp1252(expected);
    a.right = right;
    a.timedOut = session_.TimedOut;
    core_.Answered(a);
}

bool Ttab1f::eventFilter(QObject* watched, QEvent* e) {
    // The repeated releases of a key held down are left out, so one long press is looked at once,
    // when the key really goes up.
    if (watched == Edit1 && e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
        Edit1KeyUp();
    return ExerciseFrame::eventFilter(watched, e);
}

void Ttab1f::Edit1KeyUp() {
    const int expected = AskingMultiplication ? Product : Multiplier;
    // The length of the right answer decides when to judge: for 6 any single character is judged,
    // for 21 a typed 2 still waits for a second character.
    if (expected < 10 && ToCp1252(Edit1->text()).size() == 1) CheckAnswer();
    // CheckAnswer may have asked another question by now, so the expected answer is read again.
    // NewQuestion has then cleared the field, so the key just judged does not count for the new
    // question.
    const int again = AskingMultiplication ? Product : Multiplier;
    if (again > 9 && ToCp1252(Edit1->text()).size() == 2) CheckAnswer();
}

QString Ttab1f::FactText() const {
    return AskingMultiplication ? TimesFactText(TableNumber, Multiplier) : DivisionFactText(Product, TableNumber);
}

QByteArray Ttab1f::Equation() const {
    if (AskingMultiplication) return DecimalText(TableNumber) + " x " + MultiplierText + " = " + ProductText;
    return ProductText + " : " + DecimalText(TableNumber) + " = " + MultiplierText;
}

void Ttab1f::CheckAnswer() {
    ++session_.QuestionCount;
    StopCountdown();
    Edit1->setFocus();
    const QByteArray equation = Equation();
    const QByteArray expected = AskingMultiplication ? ProductText : MultiplierText;
    // Once the time is up the answer is not right, even if the typed digits are.
    const bool right = !session_.TimedOut && ToCp1252(Edit1->text()) == expected;
    // Has to come before NewQuestion, which clears the typed text and replaces the fact that are
    // recorded here.
    TellAnswer(expected, right);
    if (session_.TimedOut) {
        lv_.Messages().scaduto1(lv_.FeedbackMode, "", equation);
        ++session_.WrongCount;
    } else if (right) {
        lv_.PraiseAnswer();
        ++session_.RightCount;
    } else {
        lv_.Messages().errore1("", equation);
        ++session_.WrongCount;
    }
    // Puts the product back into the cells NewQuestion blanked, under the same conditions;
    // otherwise each multiplication would leave holes in the schema.
    if (state_.SchemaOn && AskingMultiplication && Product > 0) {
        SetCell(Multiplier - 1, TableNumber - 1, ProductText);
        SetCell(TableNumber - 1, Multiplier - 1, ProductText);
    }
    // Queued before NewQuestion takes its next fact from the same queue; a fact that timed out
    // counts as missed too.
    if (state_.IsReview && !right) review_.Missed(FactText());
    UpdateScore();
    NewQuestion();
}
