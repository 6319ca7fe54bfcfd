/*
 * Turns file names into paths and the day into text from values held in one struct, filled from
 * the running process by FromSystem or set by the caller.
 */
#include "environment.h"

#include "texts.h"

#include <QDir>
#include <QLocale>

QString Environment::PathOf(const QString& fileName) const {
    return QDir(workDir).filePath(fileName);
}

QByteArray Environment::TodayText() const {
    // Calling an empty std::function throws, so the system clock serves when today was never set.
    const QDate date = today ? today() : QDate::currentDate();
    return ToCp1252(QLocale::c().toString(date, shortDatePattern));
}

QString Environment::SystemShortDatePattern() {
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C || system.name() == QLatin1String("C"))
        return QStringLiteral("dd/MM/yy");
    return system.dateFormat(QLocale::ShortFormat);
}

Environment Environment::FromSystem(QSize screen, QRect available) {
    Environment env;
    env.workDir = QDir::currentPath();
    env.screen = screen;
    env.available = available;
    env.today = [] { return QDate::currentDate(); };
    env.shortDatePattern = SystemShortDatePattern();
    return env;
}
