// A thin RAII layer over the POSIX file calls, so that every failure carries errno and
// becomes an IoError naming the file as the pupil or parent knows it. Only regular files are
// opened: a pipe, a device or a folder in a data file's place is refused at once with its
// reason, never waited on.
#pragma once

#include "ioerror.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The file layer's seam: every system call of the file steps asks it first. The programs
// leave it empty; a test puts in one that makes a chosen call fail, to see what each failure
// leaves on disk.
class FileFaults {
public:
    // How the call ends: as the system says (error 0), or with error, either refused before
    // it does anything or (partly) after doing part of its work (half of a write) or all of it
    // (a sync, a rename, a close that report an error once done).
    struct Fault {
        int error = 0;
        bool partly = false;
    };
    virtual ~FileFaults() = default;
    // path: the file the call works on (for a rename, the one it moves).
    virtual Fault Next(FileStep step, const QByteArray& path) = 0;
};

// Puts faults in the file layer while it lives.
class InjectFileFaults {
public:
    explicit InjectFileFaults(FileFaults& faults);
    ~InjectFileFaults();
    InjectFileFaults(const InjectFileFaults&) = delete;
    InjectFileFaults& operator=(const InjectFileFaults&) = delete;

private:
    FileFaults* before_;
};

class PosixFile {
public:
    PosixFile() = default;
    // Opens path with open(2) flags, never blocking on a pipe or a device, and refuses what is
    // not a regular file; throws IoError naming displayName.
    PosixFile(const QString& path, int flags, const QString& displayName, int mode = 0666);
    ~PosixFile();
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    PosixFile(PosixFile&& other) noexcept;
    PosixFile& operator=(PosixFile&& other) noexcept;

    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    int64_t Size() const;
    // Reads exactly n bytes at offset; a short read throws the "file too short" error.
    void ReadAt(int64_t offset, void* buf, int64_t n) const;
    // Reads up to n bytes at offset; the count read, 0 at the end of the file.
    int64_t ReadSome(int64_t offset, void* buf, int64_t n) const;
    // Reads the whole file.
    QByteArray ReadAll() const;
    void WriteAt(int64_t offset, const void* buf, int64_t n) const;
    void Sync() const;
    // Cuts the file to length bytes; the errno of a failure, 0 when done.
    int Truncate(int64_t length) const;
    // A second descriptor of the same open file (closed with it: flock locks stay held until
    // both are closed); an unopened one when the system has none to give.
    PosixFile Duplicate() const;
    // Closes and reports a failed close (a late write error) as IoError.
    void Close();

private:
    int fd_ = -1;
    QString name_;
    QByteArray path_;
};

// True when path names an existing file (of any kind).
bool FileExists(const QString& path);
// True when path itself exists, a symbolic link included (even one that leads nowhere).
bool NameTaken(const QString& path);
// The same for a step that deletes or replaces on the answer: IoError naming shownName when
// the system cannot tell (a file server that does not answer).
bool NameTaken(const QString& path, const QString& shownName);

// Why path cannot be used as a data file: empty when it is absent or a regular file (or a
// link to one); otherwise the reason (a folder, a pipe, a link that loops).
QString WhyNotAFile(const QString& path);

// Makes a rename or a deletion in path's folder durable (best effort: some file systems
// cannot sync a folder).
void SyncFolderOf(const QString& path);

// Moves from to to (replacing to); IoError naming shownName when it cannot be done. A rename
// that reports an error once done (a file server's late reply) counts as done.
void RenameFile(const QString& from, const QString& to, const QString& shownName);
// Deletes path; the errno of a failure, 0 when done or when it was not there.
int RemoveFile(const QString& path);

// Writes data to path whole or not at all: a temporary file beside it, synced, then
// renamed over path.
void WriteFileAtomically(const QString& path, const QByteArray& data, const QString& displayName);

// How long the results lock is waited for before the pupil is told to try again.
inline constexpr int ResultsLockWaitMs = 5000;

// Holds an advisory exclusive lock (flock) on a lock file for its lifetime. If the lock
// file cannot be opened (a read-only folder), the lock is not held; a writer that can
// still write a file there locks that file instead (LockInstead). Another program keeping
// the lock beyond waitMs is an IoError whose message is IoReason::ResultsBusy.
class FileLock {
public:
    explicit FileLock(const QString& lockPath, int waitMs = ResultsLockWaitMs);
    ~FileLock();
    bool Held() const { return fd_ >= 0; }
    // The lock or the reason it could not be had (for a step that must never run unlocked).
    void RequireHeld() const;
    // When the lock file could not be had: an exclusive lock on the open file itself, held
    // until that file is closed; waited for as the lock file is.
    void LockInstead(const PosixFile& file) const;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
    int openError_ = 0;
    int waitMs_;
    QString name_;
};
