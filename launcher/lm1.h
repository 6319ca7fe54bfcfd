// The launcher's window: three picture buttons that start an exercise program, open the
// results menu (results, the pupil's name, help, information) and leave. It keeps the current
// pupil, refreshes the results items from the files and opens the results viewer.
#pragma once

#include "progresswindow.h"

#include "core/pupil.h"
#include "ui/context.h"
#include "ui/frame.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class PictureButton;
class PrinterChooser;
class QAction;
class QLabel;
class QMenu;
class Tschede1f;
class Tshowvotif;

class Tlumetto1 : public QWidget {
    Q_OBJECT
public:
    // The results viewer is built with the window or, for a quicker start, once the window has
    // shown its first frame (and always before the pupil's first click or key).
    Tlumetto1(AppContext& ctx, PrinterChooser& printers, QWidget* parent = nullptr,
              HiddenWindows viewer = HiddenWindows::Now);
    ~Tlumetto1() override;

    // The pupil lines as last read or named, empty at start; the key of the results files;
    // the file the viewer shows.
    PupilLines Pupil;
    QByteArray ResultsKey;
    QByteArray ShownResultsFile;
    // Starts a program file of the working directory; LaunchProgram unless a test replaces it.
    std::function<void(const QByteArray& programFile)> Launch;

    // The results items from the files: "alunno.att" gives the key, ".rs1" and ".rs2" of that
    // key enable the two items, any of ".rs1", ".rs2", ".rs3" the progress item. Throws IoError
    // when the pupil file cannot be read.
    void RefreshResultsMenu();
    // The text of the title: "   " line 1 "  " line 2 " - " line 3.
    QString TitleText() const;
    // The window's name for a screen reader: "Vindolo", and the pupil once shown.
    QString AccessibleTitle() const;
    // The small line under the pupil's name when facts are due: "Oggi ci sono 6 tabelline da
    // ripassare"; hidden when none is, and before a pupil is shown.
    QLabel* ReviewLine() const { return ReviewLine_; }
    void RefreshReviewLine();

    void FormCreate();
    void ApplicationActivate();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void Contarello1Click();
    void Letabelline1Click();
    void Le4operazioni1Click();
    void equvalenze1Click();
    void Lefrazioni1Click();
    void Controllagliultimirisultati1Click();
    void controllairisultatiprecedenti1Click();
    void Andamentodeirisultati1Click();
    void Schedediesercizidastampare1Click();
    void cambiailnomedichieseguegliesercizi1Click();
    // The voice: on or off for every program from now on, kept in the suite's settings file.
    void Leggiadaltavocedomandeerisposte1Click(bool checked);
    void Help1Click();
    void informazionisulprogramma1Click();

    QMenu* PopupMenu1() const { return PopupMenu1_; }
    QMenu* PopupMenu2() const { return PopupMenu2_; }
    Tshowvotif* Viewer() const { return showvotif_; }
    // The progress window's library is looked for beside the program.
    ProgressLoader& ProgressLibrary() { return progress_; }
    // The worksheet window, made when it is first asked for.
    Tschede1f* Worksheets() const { return schede_; }
    QAction* VoiceItem() const { return Leggiadaltavocedomandeerisposte1_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void StartIfPresent(const char* programFile);
    void ShowResults(const char* extension, bool withActions);
    void SetTitle();
    void SetAccessibleTitle();
    void PopupFromButton(QMenu* menu, PictureButton* button, QPoint at);
    // The voice item from the choice and from what the engine answers (made the first time
    // the menu opens: the speech libraries are not loaded before).
    void RefreshVoiceItem();
    void ShowVoiceAnswer(SpeechAnswer answer);

    AppContext& ctx_;
    PictureButton* BitBtn1_;
    PictureButton* BitBtn2_;
    PictureButton* BitBtn3_;
    QLabel* ReviewLine_;
    QMenu* PopupMenu1_;
    QMenu* PopupMenu2_;
    QAction* Controllagliultimirisultati1_;
    QAction* controllairisultatiprecedenti1_;
    QAction* Andamentodeirisultati1_;
    QAction* Leggiadaltavocedomandeerisposte1_;
    Tshowvotif* showvotif_ = nullptr;
    PrinterChooser& printers_;
    ProgressLoader progress_;
    Tschede1f* schede_ = nullptr;
    QString lastActivateError_;
};

// The launcher as the program runs it: the system's print dialog, the window shown, the
// viewer created hidden after its first frame.
std::shared_ptr<void> StartLauncher(AppContext& ctx);
