// What every fuzz target shares: a check that stops the run with a message libFuzzer keeps
// beside the crashing input, and a scratch folder for the readers that work on files.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <unistd.h>

#define FUZZ_CHECK(cond)                                                                   \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

inline QByteArray FuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// One folder for the whole run, in memory when the machine has /dev/shm; emptied by each input.
class ScratchDir {
public:
    ScratchDir() {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        path_ = QDir(base).filePath(QStringLiteral("vindolo-fuzz-%1").arg(::getpid()));
        QDir().mkpath(path_);
    }
    ~ScratchDir() { QDir(path_).removeRecursively(); }
    const QString& Path() const { return path_; }
    QString File(const QString& name) const { return QDir(path_).filePath(name); }
    void Clear() const {
        QDir d(path_);
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden)) d.remove(f);
    }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(File(name));
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(bytes) == bytes.size());
    }
    QByteArray Read(const QString& name) const {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool Exists(const QString& name) const { return QFile::exists(File(name)); }

private:
    QString path_;
};
