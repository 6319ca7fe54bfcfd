/*
 * Carries out file steps on POSIX descriptors, from opening to locking and atomic replacement.
 * Small wrappers ask the installed fault source first and report failure as the system does, with
 * -1 and errno; the code above them turns errno into an IoError or hands it back for the caller to
 * judge. PosixFile and FileLock each own a descriptor and close it in their destructors. The fault
 * source is one pointer shared by the whole process, so it acts on every thread that uses these
 * wrappers.
 */
#include "posixfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// ---- The system calls, each through the seam

std::atomic<FileFaults*> g_faults{nullptr};

// With no source installed the answer is a Fault with error 0, which tells the wrapper to go on
// with the real call. The acquire load pairs with the exchange that installs a source, so a thread
// that sees the pointer also sees the object behind it.
FileFaults::Fault Ask(FileStep step, const QByteArray& path) {
    FileFaults* f = g_faults.load(std::memory_order_acquire);
    return f ? f->Next(step, path) : FileFaults::Fault{};
}

int Fail(int err) {
    errno = err;
    return -1;
}

int SysOpen(const QByteArray& path, int flags, mode_t mode) {
    const FileFaults::Fault fault = Ask(FileStep::Open, path);
    // A fault that is not partial returns before the real call, so nothing on disk changes.
    if (fault.error && !fault.partly) return Fail(fault.error);
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started later; an inherited copy would
        // keep a flock held after this program closed its own.
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    // In a partial fault the real open has already taken effect, so O_CREAT may have left a file
    // behind. The descriptor is closed because the caller gets only -1, and errno is set last so
    // that close cannot overwrite it.
    if (fault.error) {
        if (fd >= 0) ::close(fd);
        return Fail(fault.error);
    }
    return fd;
}

int SysFstat(int fd, const QByteArray& path, struct stat* st) {
    if (const FileFaults::Fault fault = Ask(FileStep::Stat, path); fault.error) return Fail(fault.error);
    return ::fstat(fd, st);
}

// Without followLinks the link itself is examined, so a link whose target is missing still
// succeeds.
int SysStat(const QByteArray& path, struct stat* st, bool followLinks = true) {
    if (const FileFaults::Fault fault = Ask(FileStep::Stat, path); fault.error) return Fail(fault.error);
    return followLinks ? ::stat(path.constData(), st) : ::lstat(path.constData(), st);
}

ssize_t SysPread(int fd, const QByteArray& path, void* buf, size_t n, off_t offset) {
    if (const FileFaults::Fault fault = Ask(FileStep::Read, path); fault.error) return Fail(fault.error);
    return ::pread(fd, buf, n, offset);
}

ssize_t SysPwrite(int fd, const QByteArray& path, const void* buf, size_t n, off_t offset) {
    const FileFaults::Fault fault = Ask(FileStep::Write, path);
    if (fault.error && !fault.partly) return Fail(fault.error);
    if (fault.error) {
        // Part of the bytes reach the file before the error: the torn write of a full disk.
        if (n > 1) ::pwrite(fd, buf, n / 2, offset);
        return Fail(fault.error);
    }
    return ::pwrite(fd, buf, n, offset);
}

int SysFdatasync(int fd, const QByteArray& path) {
    const FileFaults::Fault fault = Ask(FileStep::Sync, path);
    if (fault.error && !fault.partly) return Fail(fault.error);
    const int r = ::fdatasync(fd);
    return fault.error ? Fail(fault.error) : r;
}

// A descriptor is gone after close(2) whatever it reports: refused or not, the close happens.
int SysClose(int fd, const QByteArray& path) {
    const FileFaults::Fault fault = Ask(FileStep::Close, path);
    const int r = ::close(fd);
    return fault.error ? Fail(fault.error) : r;
}

int SysFtruncate(int fd, const QByteArray& path, off_t length) {
    const FileFaults::Fault fault = Ask(FileStep::Truncate, path);
    if (fault.error && !fault.partly) return Fail(fault.error);
    int r;
    do {
        r = ::ftruncate(fd, length);
    } while (r != 0 && errno == EINTR);
    return fault.error ? Fail(fault.error) : r;
}

int SysRename(const QByteArray& from, const QByteArray& to) {
    const FileFaults::Fault fault = Ask(FileStep::Rename, from);
    if (fault.error && !fault.partly) return Fail(fault.error);
    const int r = ::rename(from.constData(), to.constData());
    return fault.error ? Fail(fault.error) : r;
}

int SysUnlink(const QByteArray& path) {
    const FileFaults::Fault fault = Ask(FileStep::Unlink, path);
    if (fault.error && !fault.partly) return Fail(fault.error);
    const int r = ::unlink(path.constData());
    return fault.error ? Fail(fault.error) : r;
}

int SysFlock(int fd, const QByteArray& path, int operation) {
    if (const FileFaults::Fault fault = Ask(FileStep::Lock, path); fault.error) return Fail(fault.error);
    return ::flock(fd, operation);
}

// ---- What a name holds

const char* NotAFileReason(mode_t mode) {
    if (S_ISDIR(mode)) return IoReason::Folder;
    if (S_ISFIFO(mode)) return IoReason::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return IoReason::Device;
    if (S_ISSOCK(mode)) return IoReason::Socket;
    return IoReason::NotAFile;
}

// Waits for an exclusive flock on fd, at most waitMs: 0 once held, EWOULDBLOCK when another
// program kept it all that time, another errno when the lock cannot be had at all.
int WaitForLock(int fd, const QByteArray& path, int waitMs) {
    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the wait the same length even if the system time is changed meanwhile.
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    auto pause = std::chrono::milliseconds(5);
    for (;;) {
        // A blocking flock has no time limit, so the lock is tried without waiting and the pauses
        // are made here. The try comes before the deadline check: a waitMs of 0 still gets one
        // attempt.
        if (SysFlock(fd, path, LOCK_EX | LOCK_NB) == 0) return 0;
        const int err = errno;
        // An interrupting signal says nothing about who holds the lock, so the next try follows at
        // once.
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK) return err;
        const auto now = Clock::now();
        if (now >= deadline) return EWOULDBLOCK;
        // Pauses grow as 5, 10, 20, 40, 80 and then 100 ms. The last is shortened to the time
        // left, so one more try is made when the deadline arrives.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

IoError Busy(const QString& name) { return IoError::Whole(name, QString::fromUtf8(IoReason::ResultsBusy)); }

}  // namespace

// The previous source is kept and put back by the destructor, so nested injections must end in
// reverse order. The source is held by address and must outlive this object.
InjectFileFaults::InjectFileFaults(FileFaults& faults) : before_(g_faults.exchange(&faults)) {}
InjectFileFaults::~InjectFileFaults() { g_faults.store(before_); }

// ---- PosixFile

PosixFile::PosixFile(const QString& path, int flags, const QString& displayName, int mode)
    : name_(displayName), path_(Native(path)) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes.
    fd_ = SysOpen(path_, flags | O_NONBLOCK, static_cast<mode_t>(mode));
    if (fd_ < 0) throw IoError::FromErrno(name_, errno, FileStep::Open);
    struct stat st {};
    // The destructor does not run for an object whose constructor throws, so the failing paths
    // from here on close the descriptor themselves. errno is copied first because close may change
    // it.
    if (SysFstat(fd_, path_, &st) != 0) {
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        throw IoError::FromErrno(name_, err, FileStep::Stat);
    }
    // The check uses the open descriptor rather than the path, so it judges the very file that was
    // opened even if the name has since been given to another.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw IoError(name_, QString::fromUtf8(NotAFileReason(st.st_mode)));
    }
    // A regular file: ordinary blocking calls from here on.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

PosixFile::~PosixFile() {
    if (fd_ >= 0) ::close(fd_);
}

PosixFile::PosixFile(PosixFile&& other) noexcept
    : fd_(other.fd_), name_(std::move(other.name_)), path_(std::move(other.path_)) {
    // The moved-from object must give up the number, or both destructors would close it.
    other.fd_ = -1;
}

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held until now is closed without a report; call Close first where a late
        // write error matters.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        name_ = std::move(other.name_);
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

int64_t PosixFile::Size() const {
    struct stat st {};
    if (SysFstat(fd_, path_, &st) != 0) throw IoError::FromErrno(name_, errno, FileStep::Stat);
    return st.st_size;
}

void PosixFile::ReadAt(int64_t offset, void* buf, int64_t n) const {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
        // pread may return fewer bytes than asked. If 10 are wanted and 6 arrive, the next turn
        // asks for 4 at offset + 6.
        const ssize_t got = SysPread(fd_, path_, p, static_cast<size_t>(n), offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw IoError::FromErrno(name_, errno, FileStep::Read);
        }
        // Zero means the end of the file came before n bytes were read.
        if (got == 0) throw IoError(name_, QString::fromUtf8(IoReason::ShortFile));
        p += got;
        n -= got;
        offset += got;
    }
}

int64_t PosixFile::ReadSome(int64_t offset, void* buf, int64_t n) const {
    for (;;) {
        const ssize_t got = SysPread(fd_, path_, buf, static_cast<size_t>(n), offset);
        // A short count is returned as it is, so callers advance their offset by the result and
        // not by n.
        if (got >= 0) return got;
        if (errno != EINTR) throw IoError::FromErrno(name_, errno, FileStep::Read);
    }
}

QByteArray PosixFile::ReadAll() const {
    const int64_t size = Size();
    QByteArray data(static_cast<qsizetype>(size), Qt::Uninitialized);
    // The file may shrink between fstat and the read: keep what is there.
    int64_t done = 0;
    // The size taken at the start is also the upper limit: bytes added to the file during the read
    // are left out.
    while (done < size) {
        const ssize_t got = SysPread(fd_, path_, data.data() + done, static_cast<size_t>(size - done), done);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw IoError::FromErrno(name_, errno, FileStep::Read);
        }
        if (got == 0) break;
        done += got;
    }
    // Drops the tail that was never filled, since the buffer was allocated without being
    // initialised.
    data.truncate(static_cast<qsizetype>(done));
    return data;
}

void PosixFile::WriteAt(int64_t offset, const void* buf, int64_t n) const {
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        // A write may take only part of the bytes: with 60 of 100 accepted, the next turn writes
        // the other 40 at offset + 60. If a later turn fails, the earlier bytes stay in the file,
        // and undoing them is left to the caller.
        const ssize_t put = SysPwrite(fd_, path_, p, static_cast<size_t>(n), offset);
        if (put < 0) {
            if (errno == EINTR) continue;
            throw IoError::FromErrno(name_, errno, FileStep::Write);
        }
        p += put;
        n -= put;
        offset += put;
    }
}

void PosixFile::Sync() const {
    // EINVAL and EROFS mean that the file system offers no sync for this descriptor, not that data
    // was lost, so they pass as done.
    if (SysFdatasync(fd_, path_) != 0 && errno != EINVAL && errno != EROFS)
        throw IoError::FromErrno(name_, errno, FileStep::Sync);
}

int PosixFile::Truncate(int64_t length) const {
    return SysFtruncate(fd_, path_, static_cast<off_t>(length)) == 0 ? 0 : errno;
}

PosixFile PosixFile::Duplicate() const {
    PosixFile copy;
    // Sharing the open file means sharing its flock too, which a fresh open would not. A failed
    // fcntl gives -1, so the copy simply reports IsOpen as false.
    copy.fd_ = fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1;
    copy.name_ = name_;
    copy.path_ = path_;
    return copy;
}

void PosixFile::Close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    // Cleared before the close, so that after a throw the destructor does not close the same
    // number again, which another open may have received by then.
    fd_ = -1;
    if (SysClose(fd, path_) != 0 && errno != EINTR) throw IoError::FromErrno(name_, errno, FileStep::Close);
}

// ---- Names

bool FileExists(const QString& path) {
    struct stat st {};
    return SysStat(Native(path), &st) == 0;
}

bool NameTaken(const QString& path) {
    struct stat st {};
    return SysStat(Native(path), &st, false) == 0;
}

bool NameTaken(const QString& path, const QString& shownName) {
    struct stat st {};
    if (SysStat(Native(path), &st, false) == 0) return true;
    // ENOENT alone proves that the name is free. Other errors leave the question open and throw,
    // so the caller does not replace something it could not see.
    if (errno == ENOENT) return false;
    throw IoError::FromErrno(shownName, errno, FileStep::Stat);
}

QString WhyNotAFile(const QString& path) {
    struct stat st {};
    if (SysStat(Native(path), &st) != 0) {
        const int err = errno;
        // stat follows links, so a link to a missing target also ends here as absent and gives an
        // empty reason.
        return err == ENOENT ? QString() : ItalianSystemMessage(err, FileStep::Stat);
    }
    return S_ISREG(st.st_mode) ? QString() : QString::fromUtf8(NotAFileReason(st.st_mode));
}

void SyncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // The folder holds the file's name, and syncing the file alone does not secure that entry;
    // hence the folder itself is opened and synced.
    const int fd = SysOpen(folder, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0) return;
    SysFdatasync(fd, folder);
    SysClose(fd, folder);
}

void RenameFile(const QString& from, const QString& to, const QString& shownName) {
    const QByteArray source = Native(from);
    if (SysRename(source, Native(to)) == 0) return;
    // Kept because the lstat below overwrites errno, and the error thrown must be the rename's
    // own.
    const int err = errno;
    struct stat st {};
    // A source that is gone is taken as proof that the move happened. The caller must therefore
    // know that from existed beforehand, as a missing source also counts as done.
    if (::lstat(source.constData(), &st) != 0 && errno == ENOENT) return;  // done all the same
    throw IoError::FromErrno(shownName, err, FileStep::Rename);
}

int RemoveFile(const QString& path) {
    const QByteArray native = Native(path);
    if (SysUnlink(native) == 0) return 0;
    const int err = errno;
    struct stat st {};
    // What counts is the end state: whatever unlink reported, a name that no longer exists is a
    // success.
    if (err == ENOENT || (::lstat(native.constData(), &st) != 0 && errno == ENOENT)) return 0;
    return err;
}

void WriteFileAtomically(const QString& path, const QByteArray& data, const QString& displayName) {
    // The temporary stays in the same folder because rename cannot move a file across file
    // systems.
    const QString temp = path + QStringLiteral(".tmp~");
    try {
        // O_TRUNC empties a leftover temporary, so old bytes cannot trail behind shorter new data.
        PosixFile f(temp, O_WRONLY | O_CREAT | O_TRUNC, displayName);
        f.WriteAt(0, data.constData(), data.size());
        // The data must reach the disk before the rename; otherwise a crash could leave path
        // naming an incomplete file.
        f.Sync();
        // Closed explicitly because the destructor ignores errors: a late write error has to throw
        // here, while path still holds the old content.
        f.Close();
        RenameFile(temp, path, displayName);
    } catch (...) {
        // Only a regular file of ours goes: whatever else has the temporary's name stays.
        if (WhyNotAFile(temp).isEmpty()) RemoveFile(temp);
        throw;
    }
    SyncFolderOf(path);
}

// ---- FileLock

FileLock::FileLock(const QString& lockPath, int waitMs)
    : waitMs_(waitMs), name_(QFileInfo(lockPath).fileName()) {
    const QByteArray native = Native(lockPath);
    // A pipe or a folder of that name serves as a lock as well, and is never waited on.
    fd_ = SysOpen(native, O_RDWR | O_CREAT | O_NONBLOCK, 0666);
    if (fd_ < 0) {
        // A lock file that cannot be made (a read-only folder) says why, not that it is absent.
        openError_ = errno;
        // flock needs only an open descriptor, not write access, so an existing lock file that may
        // only be read still serves.
        fd_ = SysOpen(native, O_RDONLY | O_NONBLOCK, 0);
        if (fd_ < 0 && errno != ENOENT) openError_ = errno;
    }
    if (fd_ < 0) return;
    openError_ = 0;
    const int err = WaitForLock(fd_, native, waitMs_);
    if (err == 0) return;
    ::close(fd_);
    fd_ = -1;
    if (err == EWOULDBLOCK) throw Busy(name_);
    // Other lock errors do not throw here. The object is left unheld with the reason stored, and
    // the caller chooses between RequireHeld, which throws it, and LockInstead.
    openError_ = err;
}

void FileLock::RequireHeld() const {
    // openError_ is nonzero whenever a constructed lock is not held, so the message has a real
    // cause to name.
    if (!Held()) throw IoError::FromErrno(name_, openError_, FileStep::Lock);
}

void FileLock::LockInstead(const PosixFile& file) const {
    // With the lock file held, the data file needs no lock of its own.
    if (Held()) return;
    // A file that cannot be locked at all is written unlocked, as before there were locks.
    if (WaitForLock(file.Fd(), QByteArray(), waitMs_) == EWOULDBLOCK) throw Busy(name_);
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}
