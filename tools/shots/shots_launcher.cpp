// The launcher's windows: the main window alone and with each menu open, the information box,
// the help pages of the launcher, and the results viewer of the latest results and of the archive.
#include "shots.h"

#include "lm1.h"
#include "showvoti.h"

#include "ui/helpwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

namespace {

class NoPrinter : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }
};

ResultRecord Sample(const char* date, const char* code, int right, int count, int e1 = 0, int e2 = 0, int e3 = 0,
                    int e4 = 0, int kind = 0) {
    ResultRecord r;
    r.DateText = date;
    r.ExerciseCode = code;
    r.PupilNames = " ";
    r.RightCount = right;
    r.QuestionCount = count;
    r.Extra1 = e1;
    r.Extra2 = e2;
    r.Extra3 = e3;
    r.Extra4 = e4;
    r.ExtraKind = static_cast<uint8_t>(kind);
    return r;
}

// A fortnight of sessions of the sample pupil (key "Giulia_R").
QByteArray SampleResults(int count) {
    const ResultRecord kinds[] = {
        Sample("", "TABLX_2_9-15", 18, 20),        Sample("", "CONTAR+2_30", 14, 15),
        Sample("", "ADDIZIONI_3", 40, 46, 2, 5, 0, 1, 1), Sample("", "ULMO_L2-20", 7, 10),
        Sample("", "FRAZ1_3-30", 9, 12),           Sample("", "TABL:_3_8-20", 1234, 1300),
        Sample("", "DIVISIONI_9", 52, 61, 3, 9, 1, 2, 1), Sample("", "DIECI_2-20", 11, 11),
    };
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        ResultRecord r = kinds[i % 8];
        r.DateText = QByteArray::number(1 + i / 2).rightJustified(2, '0') + "/12/26";
        const auto b = r.Encode();
        out.append(reinterpret_cast<const char*>(b.data()), ResultRecord::Size);
    }
    return out;
}

// The window with its open popup menu painted where it opened, as the pupil sees them, and
// the tooltip shown over the menu, if any.
void SaveWithMenu(Shot& shot, QWidget* window, QMenu* menu, const QString& name) {
    Shot::Wait(30);
    QPixmap picture = window->grab();
    const QPoint at = menu->pos() - window->geometry().topLeft();
    const QPixmap popup = menu->grab();
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel")) tip = w;
    const QPoint tipAt = tip ? tip->pos() - window->geometry().topLeft() : QPoint();
    const QPixmap tipPicture = tip ? tip->grab() : QPixmap();
    QPixmap sheet(std::max({picture.width(), at.x() + popup.width(), tipAt.x() + tipPicture.width()}),
                  std::max({picture.height(), at.y() + popup.height(), tipAt.y() + tipPicture.height()}));
    sheet.fill(Qt::darkGray);
    QPainter p(&sheet);
    p.drawPixmap(0, 0, picture);
    p.drawPixmap(at, popup);
    if (tip) p.drawPixmap(tipAt, tipPicture);
    p.end();
    if (tip) QToolTip::hideText();
    menu->close();
    QLabel label;
    label.setPixmap(sheet);
    label.resize(sheet.size());
    shot.Save(&label, name);
}

ShotScene launcher("launcher", [](Shot& shot) {
    NoPrinter printers;
    Tlumetto1 w(shot.ctx, printers);
    shot.Save(&w, QStringLiteral("lumetto1"));
});

// The pupil shown, with facts due under the name.
ShotScene due("launcher-ripasso", [](Shot& shot) {
    shot.WriteMissed(QStringLiteral("tab"), {QStringLiteral("7x8"), QStringLiteral("56:8"), QStringLiteral("6x7"),
                                             QStringLiteral("9x3"), QStringLiteral("8x4"), QStringLiteral("3x7")});
    NoPrinter printers;
    Tlumetto1 w(shot.ctx, printers);
    w.show();
    w.BitBtn1Click();
    w.PopupMenu1()->close();
    shot.Save(&w, QStringLiteral("lumetto1"));
});

ShotScene menu1("launcher-menu1", [](Shot& shot) {
    NoPrinter printers;
    Tlumetto1 w(shot.ctx, printers);
    w.show();
    w.BitBtn1Click();
    SaveWithMenu(shot, &w, w.PopupMenu1(), QStringLiteral("PopupMenu1"));
});

// Worked from the keyboard: the focus on the first button, then the menu that Return opens
// on its first item.
ShotScene keys("launcher-tastiera", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("alunno.att"), "Giulia Rossi\r\nIII B\r\nScuola Manzoni\r\n");
    NoPrinter printers;
    Tlumetto1 w(shot.ctx, printers);
    w.show();
    w.activateWindow();
    Shot::Wait(30);
    auto* first = w.findChild<QWidget*>(QStringLiteral("BitBtn1"));
    first->setFocus(Qt::TabFocusReason);
    w.setAttribute(Qt::WA_KeyboardFocusChange);  // as after a press of Tab
    shot.Save(&w, QStringLiteral("lumetto1-fuoco"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(first, &press);
    SaveWithMenu(shot, &w, w.PopupMenu1(), QStringLiteral("PopupMenu1-tastiera"));
});

// A speech engine that answers at once as told and says nothing.
class AnsweringSpeech : public Speech {
public:
    explicit AnsweringSpeech(SpeechAnswer answer) : answer_(answer) {}
    void Start(std::function<void(SpeechAnswer)> answer) override { answer(answer_); }
    void Ask(std::function<void(SpeechAnswer)> answer) override { answer(answer_); }
    void Say(const QString&) override {}

private:
    SpeechAnswer answer_;
};

// The results menu on a machine with an Italian voice (the voice off, or on) and on one
// without, where the voice item is disabled and its hint says what to install.
void ResultsMenu(Shot& shot, SpeechAnswer answer, bool voiceOn, const QString& name) {
    shot.WriteFile(QStringLiteral("Giulia_R.rs1"), SampleResults(3));
    if (voiceOn) shot.WriteFile(QStringLiteral("vindolo.ini"), "[Voice]\nReadAloud=true\n");
    AnsweringSpeech speech(answer);
    Voice voice(shot.WorkDir(), &speech);
    shot.ctx.voice = &voice;
    NoPrinter printers;
    Tlumetto1 w(shot.ctx, printers);
    w.show();
    w.BitBtn2Click();
    if (answer != SpeechAnswer::Ready) {
        QMenu* menu = w.PopupMenu2();
        Shot::Wait(30);
        const QRect item = menu->actionGeometry(w.VoiceItem());
        QToolTip::showText(menu->mapToGlobal(item.bottomLeft() + QPoint(item.height(), item.height() / 2)),
                           w.VoiceItem()->toolTip(), menu);
    }
    SaveWithMenu(shot, &w, w.PopupMenu2(), name);
    shot.ctx.voice = nullptr;
}

ShotScene menu2("launcher-menu2", [](Shot& shot) {
    ResultsMenu(shot, SpeechAnswer::Ready, false, QStringLiteral("PopupMenu2"));
});

ShotScene menu2Voice("launcher-menu2-voce", [](Shot& shot) {
    ResultsMenu(shot, SpeechAnswer::Ready, true, QStringLiteral("PopupMenu2"));
});

ShotScene menu2NoVoice("launcher-menu2-senzavoce", [](Shot& shot) {
    ResultsMenu(shot, SpeechAnswer::NoEngine, true, QStringLiteral("PopupMenu2"));
});

ShotScene info("launcher-info", [](Shot& shot) {
    NoPrinter printers;
    Tlumetto1 w(shot.ctx, printers);
    w.show();
    w.informazionisulprogramma1Click();
    auto* box = w.findChild<QMessageBox*>(QStringLiteral("informazioni"));
    if (box) shot.Save(box, QStringLiteral("informazioni"));
});

// The pages of the source tree: the screenshot program runs from the repository's top folder.
ShotScene help("launcher-help", [](Shot& shot) {
    HelpWindow window(QDir::current().filePath(QStringLiteral("help")));
    window.ShowTopic(QStringLiteral("lm2.hlp"), QStringLiteral("SHM_contents9999"));
    shot.Save(&window, QStringLiteral("indice"));
    window.ShowTopic(QStringLiteral("lm2.hlp"), QStringLiteral("1"));
    shot.Save(&window, QStringLiteral("lumetto"));
});

ShotScene viewer("launcher-viewer", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("Giulia_R.rs1"), SampleResults(26));
    NoPrinter printers;
    Tlumetto1 w(shot.ctx, printers);
    w.show();
    w.Controllagliultimirisultati1Click();
    shot.Save(w.Viewer(), QStringLiteral("showvotif"));
});

ShotScene archive("launcher-archive", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("Giulia_R.rs2"), SampleResults(4));
    NoPrinter printers;
    Tlumetto1 w(shot.ctx, printers);
    w.show();
    w.controllairisultatiprecedenti1Click();
    shot.Save(w.Viewer(), QStringLiteral("showvotif-archivio"));
});

}  // namespace
