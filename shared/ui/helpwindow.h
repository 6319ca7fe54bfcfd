// The suite's own help window: the pages in the installation's "help" folder (HTML, in
// Italian, for a parent), shown inside the program. The help files and topics of the design
// are mapped to pages here, and F1 is wired to a window's topic.
#pragma once

#include "context.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QTextBrowser;

// The page of a help topic, such as "tab.html" for "vd0help.hlp" topic 10.
QString HelpPageFor(const QString& helpFile, const QString& topic);

class HelpWindow : public QWidget, public HelpViewer {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& helpDir, QWidget* parent = nullptr);
    void ShowTopic(const QString& helpFile, const QString& topic, QWidget* from) override;
    void ShowTopic(const QString& helpFile, const QString& topic) { ShowTopic(helpFile, topic, nullptr); }
    // Shows a page of the help folder, or a short note when it is not installed.
    void ShowPage(const QString& page);
    QString CurrentPage() const { return current_; }
    // The screen area the window opens in: it takes most of it, centred.
    void SetArea(const QRect& area) { area_ = area; }

private:
    // The page view and its buttons, made when a page is first asked for: every program
    // has the window from its start, few open it, and a text browser is costly to build.
    void Build();

    QString helpDir_;
    QString current_;
    QRect area_;
    bool placed_ = false;
    QTextBrowser* browser_ = nullptr;
};

// Opens the window's topic when F1 is pressed anywhere in it.
void InstallHelpKey(QWidget* window, AppContext& ctx, const QString& helpFile, const QString& topic);
