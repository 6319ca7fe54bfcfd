#include "results.h"

#include "posixfile.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

// The files of one pupil's results and those an archive passes through. While an archive is
// made, the sessions of ".rs1" wait under a name of their own (aside), so that they are never
// in ".rs1" and ".rs2" at once; the new archive is written beside first, under a name that says
// whether the old one goes to ".rs3" (newArchive) or grows (grownArchive), so that an archive
// cut short can be finished as it was meant.
struct ResultsFiles {
    ResultsFiles(const QString& workDir, const QByteArray& key)
        : rs1(ResultsFilePath(workDir, key, ".rs1")),
          rs2(ResultsFilePath(workDir, key, ".rs2")),
          rs3(ResultsFilePath(workDir, key, ".rs3")),
          aside(rs1 + QStringLiteral(".arc~")),
          grownArchive(rs2 + QStringLiteral(".tmp~")),
          newArchive(rs2 + QStringLiteral(".new~")),
          name1(ResultsFileDisplayName(key, ".rs1")),
          name2(ResultsFileDisplayName(key, ".rs2")),
          name3(ResultsFileDisplayName(key, ".rs3")) {}
    QString rs1, rs2, rs3, aside, grownArchive, newArchive;
    QString name1, name2, name3;

    // Anything left of an archive cut short; IoError when the system cannot tell.
    bool Interrupted() const {
        return NameTaken(aside, name1) || NameTaken(grownArchive, name2) || NameTaken(newArchive, name2);
    }
};

QByteArray WholeRecordsOf(QByteArray bytes) {
    bytes.truncate(bytes.size() / ResultRecord::Size * ResultRecord::Size);
    return bytes;
}

// A leftover of ours goes; whatever else took its name (a folder) stays.
void RemoveLeftover(const QString& path) {
    if (NameTaken(path) && WhyNotAFile(path).isEmpty()) RemoveFile(path);
}

// The same where what is left must be gone before the archive goes on: a new archive or an
// aside file of an earlier one would be taken for this one's if the archive were cut short.
void RemoveBeforeArchiving(const QString& path, const QString& shown) {
    if (!NameTaken(path, shown)) return;
    if (const QString why = WhyNotAFile(path); !why.isEmpty()) throw IoError(shown, why);
    if (const int err = RemoveFile(path)) throw IoError::FromErrno(shown, err, FileStep::Unlink);
}

// Brings an archive that was cut short (the launcher killed, the power gone) to its end, with
// the results lock held. Sessions set aside are in the new archive once it is in place: until
// then it is put in place, and then the aside file goes. An archive cut short before anything
// was moved leaves only its new archive beside, which goes.
void FinishArchiveLocked(const ResultsFiles& f) {
    if (!NameTaken(f.aside, f.name1)) {
        RemoveBeforeArchiving(f.grownArchive, f.name2);
        RemoveBeforeArchiving(f.newArchive, f.name2);
        return;
    }
    if (NameTaken(f.newArchive, f.name2)) {
        if (NameTaken(f.rs2, f.name2)) RenameFile(f.rs2, f.rs3, f.name3);
        RenameFile(f.newArchive, f.rs2, f.name2);
    } else if (NameTaken(f.grownArchive, f.name2)) {
        RenameFile(f.grownArchive, f.rs2, f.name2);
    }
    SyncFolderOf(f.rs2);
    // The sessions are in the archive now. An aside file that cannot go stops the next archive
    // before it begins (it asks for this one to be finished again first).
    RemoveBeforeArchiving(f.aside, f.name1);
}

// Writes the new archive beside, whole and synced; nothing is left of it when that fails.
void WriteNewArchive(const QString& temp, const QByteArray& archive, const QString& shown) {
    try {
        PosixFile t(temp, O_WRONLY | O_CREAT | O_TRUNC, shown);
        t.WriteAt(0, archive.constData(), archive.size());
        t.Sync();
        t.Close();
    } catch (...) {
        RemoveLeftover(temp);
        throw;
    }
}

// The pupil's ".rs1" opened for a record under the lock (or, where no lock file can be made,
// locked itself); created when absent.
struct OpenedResults {
    PosixFile file;
    bool created = false;
};

OpenedResults OpenForAppend(const QString& path, const QString& name, const FileLock& lock) {
    for (int attempt = 0;; ++attempt) {
        OpenedResults r;
        try {
            r.file = PosixFile(path, O_RDWR, name);
        } catch (const IoError&) {
            if (NameTaken(path, name)) throw;
            // The first session of the pupil: the file is made here, and taken back if the
            // record cannot be written.
            try {
                r.file = PosixFile(path, O_RDWR | O_CREAT | O_EXCL, name);
                r.created = true;
            } catch (const IoError&) {
                if (!lock.Held() && FileExists(path) && attempt < 10) continue;  // made by another program meanwhile
                // Under the lock nobody else makes it: a file made before the step failed is ours.
                if (lock.Held()) RemoveLeftover(path);
                throw;
            }
        }
        if (lock.Held()) return r;
        lock.LockInstead(r.file);
        // Locked on the file itself: it must still be the pupil's file, not one that another
        // program took back after a failed first record.
        struct stat atPath {}, opened {};
        if (attempt >= 10 || (::stat(QFile::encodeName(path).constData(), &atPath) == 0 &&
                              ::fstat(r.file.Fd(), &opened) == 0 && atPath.st_ino == opened.st_ino &&
                              atPath.st_dev == opened.st_dev))
            return r;
    }
}

}  // namespace

bool FinishInterruptedArchive(const QString& workDir, const QByteArray& key) noexcept {
    try {
        const ResultsFiles f(workDir, key);
        if (!f.Interrupted()) return true;
        // Without waiting: a program that holds the lock now finishes it itself.
        FileLock lock(ResultsLockPath(workDir), 0);
        if (!lock.Held()) return false;
        FinishArchiveLocked(f);
        return true;
    } catch (...) {
        return false;
    }
}

void AppendResultRecord(const QString& workDir, const QByteArray& key, const ResultRecord& record) {
    const ResultsFiles files(workDir, key);
    const QString& path = files.rs1;
    FileLock lock(ResultsLockPath(workDir));
    // An archive cut short is finished first, so that the record goes to an ".rs1" whose
    // sessions are nowhere else; should that fail, the record is still kept.
    if (lock.Held()) {
        try {
            if (files.Interrupted()) FinishArchiveLocked(files);
        } catch (const IoError&) {
        }
    }
    // Opened only under the lock: archiving may have just moved the file.
    // In a folder where no lock file can be made but ".rs1" is still writable (made read-only
    // after the first sessions), the file itself is the lock: archiving cannot run there.
    OpenedResults opened = OpenForAppend(path, files.name1, lock);
    PosixFile& f = opened.file;
    const auto bytes = record.Encode();
    int64_t end = -1;  // known once the size is
    PosixFile kept;
    try {
        end = f.Size() / ResultRecord::Size * ResultRecord::Size;
        f.WriteAt(end, bytes.data(), ResultRecord::Size);
        f.Sync();
        // A close may report a late write error: the second descriptor keeps the file (and a
        // lock taken on it) open, so the record can still be taken back.
        kept = f.Duplicate();
        f.Close();
    } catch (const IoError& e) {
        // The pupil is told the session was not recorded and may press stop again: it must
        // not be there twice. The file goes back to its whole records, or away if it was made
        // for this record.
        const PosixFile& open = f.IsOpen() ? f : kept;
        const bool undone = opened.created ? RemoveFile(path) == 0
                                           : end < 0 || (open.IsOpen() && open.Truncate(end) == 0);
        if (!undone) throw e.WithNote(QString::fromUtf8(IoReason::MayBeRecorded));
        try {
            if (open.IsOpen()) open.Sync();
        } catch (const IoError&) {
        }
        throw;
    }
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
    const ResultsFiles f(workDir, key);

    FileLock lock(ResultsLockPath(workDir));
    // Unlocked, a program recording now could write into the ".rs1" being set aside.
    lock.RequireHeld();
    FinishArchiveLocked(f);

    QByteArray archive;
    bool rotate = false;
    if (NameTaken(f.rs2, f.name2)) {
        PosixFile f2(f.rs2, O_RDONLY, f.name2);
        archive = WholeRecordsOf(f2.ReadAll());
        if (archive.size() / ResultRecord::Size > limit) {
            rotate = true;
            archive.clear();
        }
    }
    // Whatever has the name ".rs3" is replaced by a rotation: it must be an older archive.
    if (rotate) {
        if (const QString why = WhyNotAFile(f.rs3); !why.isEmpty()) throw IoError(f.name3, why);
    }
    {
        PosixFile f1(f.rs1, O_RDONLY, f.name1);
        archive += WholeRecordsOf(f1.ReadAll());
    }

    // The new archive is complete on disk before anything is moved.
    const QString& temp = rotate ? f.newArchive : f.grownArchive;
    WriteNewArchive(temp, archive, f.name2);
    // The sessions leave ".rs1" first: from here on they are in one file, the aside file, and
    // then in the archive, never in ".rs1" and ".rs2" at once. A refusal here changes nothing.
    try {
        RenameFile(f.rs1, f.aside, f.name1);
    } catch (...) {
        RemoveLeftover(temp);
        throw;
    }
    try {
        if (rotate) RenameFile(f.rs2, f.rs3, f.name3);  // replaces an older ".rs3"
        RenameFile(temp, f.rs2, f.name2);
    } catch (...) {
        // The sessions go back to ".rs1". Should even that fail, the new archive stays beside
        // and the next program that takes the lock puts it in place.
        try {
            RenameFile(f.aside, f.rs1, f.name1);
            RemoveLeftover(temp);
        } catch (const IoError&) {
        }
        throw;
    }
    // The new archive is on disk for good before the sessions set aside go.
    SyncFolderOf(f.rs2);
    RemoveFile(f.aside);
    SyncFolderOf(f.rs1);
}
