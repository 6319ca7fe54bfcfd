// A launcher over the test's working directory: the program starts are recorded instead of
// run, the printer is chosen by the test, and the menus and the viewer's parts are at hand.
#pragma once

#include "lm1.h"
#include "showvoti.h"

#include "core/results.h"
#include "support/records.h"
#include "support/testsupport.h"

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

// Answers the print dialog: cancelled, or confirmed with the output sent to a PDF file.
class ScriptedPrinters : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter& printer, QWidget*) override {
        ++asked;
        lastDocName = printer.docName();
        lastFileName = printer.outputFileName();
        if (pdfPath.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        return true;
    }
    QString pdfPath;  // empty: the user cancels
    int asked = 0;
    QString lastDocName;  // what the print dialog names
    QString lastFileName;  // the file the print dialog offers, when one is set
};

// n records whose exercise code is tag + their number, so that order and origin show.
inline QByteArray Numbered(int n, const char* tag) {
    std::vector<ResultRecord> records;
    for (int i = 1; i <= n; ++i)
        records.push_back(Record("20/12/26", (QByteArray(tag) + QByteArray::number(i)).constData(), i % 7, 7));
    return Bytes(records);
}

class LauncherTest : public SessionTest {
protected:
    std::unique_ptr<Tlumetto1> Open(bool recordStarts = true) {
        auto w = std::make_unique<Tlumetto1>(ctx, printers);
        if (recordStarts) w->Launch = [this](const QByteArray& file) { started.push_back(file.toStdString()); };
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    static QAction* Item(const Tlumetto1& w, const char* name) {
        auto* a = w.findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    template <class W>
    static QPushButton* Button(const W& w, const char* name) {
        auto* b = w.template findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    static void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Picks an item of an open popup menu with the mouse, as the pupil does.
    static void Pick(QMenu* menu, QAction* item) {
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
    // The item chosen from the results menu, opened with the second button.
    void FromResultsMenu(Tlumetto1& w, const char* item) {
        Click(Button(w, "BitBtn2"));
        Pick(w.PopupMenu2(), Item(w, item));
    }
    static QString Cell(const Tshowvotif& v, int row, int column) {
        return v.Model().data(v.Model().index(row, column)).toString();
    }

    ScriptedPrinters printers;
    std::vector<std::string> started;
};
