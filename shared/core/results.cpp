#include "results.h"

#include "posixfile.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void PutInt32(unsigned char* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

int32_t GetInt32(const unsigned char* p) {
    const uint32_t u = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    return static_cast<int32_t>(u);
}

}  // namespace

std::array<unsigned char, ResultRecord::Size> ResultRecord::Encode() const {
    std::array<unsigned char, Size> b{};
    WriteShortText(b.data() + 0, 8, DateText);
    WriteShortText(b.data() + 9, 12, ExerciseCode);
    WriteShortText(b.data() + 22, 23, PupilNames);
    WriteShortText(b.data() + 46, 2, PupilGroup);
    PutInt32(b.data() + 52, RightCount);
    PutInt32(b.data() + 56, QuestionCount);
    PutInt32(b.data() + 60, Extra1);
    PutInt32(b.data() + 64, Extra2);
    PutInt32(b.data() + 68, Extra3);
    PutInt32(b.data() + 72, Extra4);
    b[76] = ExtraKind;
    return b;
}

ResultRecord ResultRecord::Decode(const unsigned char* b) {
    ResultRecord r;
    r.DateText = ReadShortText(b + 0, 8);
    r.ExerciseCode = ReadShortText(b + 9, 12);
    r.PupilNames = ReadShortText(b + 22, 23);
    r.PupilGroup = ReadShortText(b + 46, 2);
    r.RightCount = GetInt32(b + 52);
    r.QuestionCount = GetInt32(b + 56);
    r.Extra1 = GetInt32(b + 60);
    r.Extra2 = GetInt32(b + 64);
    r.Extra3 = GetInt32(b + 68);
    r.Extra4 = GetInt32(b + 72);
    r.ExtraKind = b[76];
    return r;
}

int ScorePercent(int32_t rightCount, int32_t questionCount) {
    if (questionCount <= 0) return 0;
    // Only a damaged record leaves 0..100 (more right answers than questions, negative or huge
    // counts): its counts are shown as stored, its percentage kept within the range.
    return static_cast<int>(std::clamp<int64_t>(int64_t{rightCount} * 100 / questionCount, 0, 100));
}

QByteArray ResultText(const ResultRecord& r) {
    return DecimalText(r.RightCount) + '/' + DecimalText(r.QuestionCount) + " (" +
           DecimalText(ScorePercent(r.RightCount, r.QuestionCount)) + "%)";
}

int GradeFor(int p, const std::array<int32_t, 4>& t) {
    if (p >= t[3]) return 5;
    if (p >= t[2]) return 4;
    if (p >= t[1]) return 3;
    if (p >= t[0]) return 2;
    return 1;
}

QString ResultsFileDisplayName(const QByteArray& key, const char* extension) {
    return FromCp1252(key) + QLatin1String(extension);
}

QString ResultsFilePath(const QString& workDir, const QByteArray& key, const char* extension) {
    if (key.contains('/') || key.contains('\0'))
        throw IoError(ResultsFileDisplayName(key, extension), QString::fromUtf8(IoReason::BadName));
    // Joined by hand: QDir::filePath takes a name that starts with ":" (a pupil called ":)")
    // for a Qt resource path and returns it without the folder.
    const QString name = ResultsFileDisplayName(key, extension);
    if (workDir.isEmpty()) return QStringLiteral("./") + name;
    return workDir.endsWith(u'/') ? workDir + name : workDir + u'/' + name;
}

QString ResultsLockPath(const QString& workDir) {
    return QDir(workDir).filePath(QStringLiteral("risultati.lck"));
}

void AppendResultRecord(const QString& workDir, const QByteArray& key, const ResultRecord& record) {
    const QString path = ResultsFilePath(workDir, key, ".rs1");
    const QString name = ResultsFileDisplayName(key, ".rs1");
    FileLock lock(ResultsLockPath(workDir));
    // Opened only under the lock: archiving may have just deleted the file.
    PosixFile f(path, O_RDWR | O_CREAT, name);
    // A folder where no lock file can be made but ".rs1" is still writable (made read-only
    // after the first sessions): two programs recording at once must not write over each
    // other. Archiving cannot run in such a folder, so the file itself is lock enough.
    lock.LockInstead(f);
    const int64_t end = f.Size() / ResultRecord::Size * ResultRecord::Size;
    const auto bytes = record.Encode();
    f.WriteAt(end, bytes.data(), ResultRecord::Size);
    f.Sync();
    f.Close();
}

std::vector<ResultRecord> DecodeResults(const QByteArray& bytes) {
    std::vector<ResultRecord> out;
    const qsizetype n = bytes.size() / ResultRecord::Size;
    out.reserve(static_cast<size_t>(n));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i) out.push_back(ResultRecord::Decode(p + i * ResultRecord::Size));
    return out;
}

std::vector<ResultRecord> ReadResultsFile(const QString& path, const QString& displayName) {
    PosixFile f(path, O_RDONLY, displayName);
    return DecodeResults(f.ReadAll());
}

void ArchiveResults(const QString& workDir, const QByteArray& key, int limit) {
    const QString rs1 = ResultsFilePath(workDir, key, ".rs1");
    const QString rs2 = ResultsFilePath(workDir, key, ".rs2");
    const QString rs3 = ResultsFilePath(workDir, key, ".rs3");
    const QString name1 = ResultsFileDisplayName(key, ".rs1");
    const QString name2 = ResultsFileDisplayName(key, ".rs2");
    const QString name3 = ResultsFileDisplayName(key, ".rs3");

    FileLock lock(ResultsLockPath(workDir));

    QByteArray archive;
    bool rotate = false;
    if (FileExists(rs2)) {
        PosixFile f2(rs2, O_RDONLY, name2);
        archive = f2.ReadAll();
        archive.truncate(archive.size() / ResultRecord::Size * ResultRecord::Size);
        if (archive.size() / ResultRecord::Size > limit) {
            rotate = true;
            archive.clear();
        }
    }

    QByteArray fresh;
    {
        PosixFile f1(rs1, O_RDONLY, name1);
        fresh = f1.ReadAll();
    }
    fresh.truncate(fresh.size() / ResultRecord::Size * ResultRecord::Size);
    archive += fresh;

    // The new archive is complete on disk before anything is moved.
    const QString temp = rs2 + QStringLiteral(".tmp~");
    {
        PosixFile t(temp, O_WRONLY | O_CREAT | O_TRUNC, name2);
        try {
            t.WriteAt(0, archive.constData(), archive.size());
            t.Sync();
            t.Close();
        } catch (...) {
            ::unlink(QFile::encodeName(temp).constData());
            throw;
        }
    }
    auto renameOrThrow = [&](const QString& from, const QString& to, const QString& shown) {
        if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
            const int err = errno;
            ::unlink(QFile::encodeName(temp).constData());
            throw IoError::FromErrno(shown, err);
        }
    };
    if (rotate) renameOrThrow(rs2, rs3, name3);  // replaces an older ".rs3"
    renameOrThrow(temp, rs2, name2);
    // The new archive is on disk for good before the sessions leave ".rs1".
    SyncFolderOf(rs2);
    if (::unlink(QFile::encodeName(rs1).constData()) != 0) throw IoError::FromErrno(name1, errno);
    SyncFolderOf(rs1);
}
