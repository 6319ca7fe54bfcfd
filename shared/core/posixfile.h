// A thin RAII layer over the POSIX file calls, so that every failure carries errno and
// becomes an IoError naming the file as the pupil or parent knows it.
#pragma once

#include "ioerror.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class PosixFile {
public:
    PosixFile() = default;
    // Opens path with open(2) flags; throws IoError naming displayName.
    PosixFile(const QString& path, int flags, const QString& displayName, int mode = 0666);
    ~PosixFile();
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    PosixFile(PosixFile&& other) noexcept;
    PosixFile& operator=(PosixFile&& other) noexcept;

    int Fd() const { return fd_; }
    int64_t Size() const;
    // Reads exactly n bytes at offset; a short read throws the "file too short" error.
    void ReadAt(int64_t offset, void* buf, int64_t n) const;
    // Reads up to n bytes at offset; the count read, 0 at the end of the file.
    int64_t ReadSome(int64_t offset, void* buf, int64_t n) const;
    // Reads the whole file.
    QByteArray ReadAll() const;
    void WriteAt(int64_t offset, const void* buf, int64_t n) const;
    void Sync() const;
    // Closes and reports a failed close (a late write error) as IoError.
    void Close();

private:
    int fd_ = -1;
    QString name_;
};

// True when path names an existing file (of any kind).
bool FileExists(const QString& path);

// Makes a rename or a deletion in path's folder durable (best effort: some file systems
// cannot sync a folder).
void SyncFolderOf(const QString& path);

// Writes data to path whole or not at all: a temporary file beside it, synced, then
// renamed over path.
void WriteFileAtomically(const QString& path, const QByteArray& data, const QString& displayName);

// Holds an advisory exclusive lock (flock) on a lock file for its lifetime. If the lock
// file cannot be created (a read-only folder), the lock is not held; a writer that can
// still write a file there locks that file instead (LockInstead).
class FileLock {
public:
    explicit FileLock(const QString& lockPath);
    ~FileLock();
    bool Held() const { return fd_ >= 0; }
    // When the lock file could not be had: an exclusive lock on the open file itself, held
    // until that file is closed.
    void LockInstead(const PosixFile& file) const;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};
