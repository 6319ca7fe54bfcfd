// The seams that fix everything outside the rules: the working directory, the screen size
// and today's date. The programs read them once from the system; tests fix them.
#pragma once

#include <QDate>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

struct Environment {
    QString workDir;                       // every file name is relative to it
    QSize screen{640, 480};                // the primary screen's full geometry
    QRect available{0, 0, 640, 480};       // where maximised windows go (no taskbar under them)
    std::function<QDate()> today;          // the date of a recorded session
    QString shortDatePattern = QStringLiteral("dd/MM/yy");

    // An absolute path for a file of the working directory.
    QString PathOf(const QString& fileName) const;
    // Today in the short date pattern (not yet cut to the record's 8 characters).
    QByteArray TodayText() const;

    // The system's short date pattern; "dd/MM/yy" when no real locale is set (C or POSIX).
    static QString SystemShortDatePattern();
    // What the programs use: the process's current directory, the given screen, the clock.
    static Environment FromSystem(QSize screen, QRect available);
};
