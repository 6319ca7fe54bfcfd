// What the hardening tests share: a pupil's working directory, the helper processes that do
// the file steps, and an account of which numbered records a set of files holds.
#pragma once

#include "numbered.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

struct HelperRun {
    int exitCode = -1;
    QByteArray out, err;
    // "IoError<TAB>file<TAB>reason" of a failed step.
    QString ErrorFile() const { return QString::fromUtf8(out.split('\t').value(1)); }
    QString ErrorReason() const { return QString::fromUtf8(out.split('\t').value(2).trimmed()); }
};

inline HelperRun RunProcess(const QString& program, const QStringList& args, int timeoutMs = 60000) {
    QProcess p;
    p.start(program, args);
    HelperRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "timed out";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 128;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline HelperRun RunHelper(const QStringList& args) { return RunProcess(QStringLiteral(RESULTS_HELPER), args); }

class PupilDir : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.path() + u'/' + name; }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The file's bytes; a missing file reads as "<none>", which no results file can hold.
    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    bool Exists(const QString& name) const { return QFile::exists(Path(name)); }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    void Clear() const {
        for (const QString& f : Files()) QFile::remove(Path(f));
    }

    QTemporaryDir dir;
};

inline QByteArray Numbered(const char* tag, int from, int count) {
    QByteArray out;
    for (int i = from; i < from + count; ++i) out += NumberedBytes(tag, i);
    return out;
}

inline QByteArray WholeRecords(const QByteArray& b) { return b.left(b.size() / ResultRecord::Size * ResultRecord::Size); }

// Every whole record of some files, read in the order given: whose it is and how often it
// appears; a whole record that is not exactly a numbered one is counted as foreign.
struct Account {
    std::map<RecordId, int> count;
    std::map<std::string, std::vector<int>> order;  // each writer's indices as read
    int foreign = 0;

    void Add(const QByteArray& file) {
        if (file == "<none>") return;
        for (qsizetype at = 0; at + ResultRecord::Size <= file.size(); at += ResultRecord::Size) {
            const auto id = IdOf(file.mid(at, ResultRecord::Size));
            if (!id) {
                ++foreign;
                continue;
            }
            ++count[*id];
            order[id->tag].push_back(id->index);
        }
    }
    int Of(const std::string& tag, int i) const {
        const auto it = count.find(RecordId{tag, i});
        return it == count.end() ? 0 : it->second;
    }
};
