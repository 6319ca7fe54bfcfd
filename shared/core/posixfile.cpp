#include "posixfile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray Native(const QString& path) { return QFile::encodeName(path); }
}  // namespace

PosixFile::PosixFile(const QString& path, int flags, const QString& displayName, int mode)
    : name_(displayName) {
    do {
        fd_ = ::open(Native(path).constData(), flags | O_CLOEXEC, mode);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) throw IoError::FromErrno(name_, errno);
}

PosixFile::~PosixFile() {
    if (fd_ >= 0) ::close(fd_);
}

PosixFile::PosixFile(PosixFile&& other) noexcept : fd_(other.fd_), name_(std::move(other.name_)) {
    other.fd_ = -1;
}

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        name_ = std::move(other.name_);
        other.fd_ = -1;
    }
    return *this;
}

int64_t PosixFile::Size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw IoError::FromErrno(name_, errno);
    return st.st_size;
}

void PosixFile::ReadAt(int64_t offset, void* buf, int64_t n) const {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
        const ssize_t got = ::pread(fd_, p, static_cast<size_t>(n), offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw IoError::FromErrno(name_, errno);
        }
        if (got == 0) throw IoError(name_, QString::fromUtf8(IoReason::ShortFile));
        p += got;
        n -= got;
        offset += got;
    }
}

int64_t PosixFile::ReadSome(int64_t offset, void* buf, int64_t n) const {
    for (;;) {
        const ssize_t got = ::pread(fd_, buf, static_cast<size_t>(n), offset);
        if (got >= 0) return got;
        if (errno != EINTR) throw IoError::FromErrno(name_, errno);
    }
}

QByteArray PosixFile::ReadAll() const {
    const int64_t size = Size();
    QByteArray data(static_cast<qsizetype>(size), Qt::Uninitialized);
    // The file may shrink between fstat and the read: keep what is there.
    int64_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd_, data.data() + done, static_cast<size_t>(size - done), done);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw IoError::FromErrno(name_, errno);
        }
        if (got == 0) break;
        done += got;
    }
    data.truncate(static_cast<qsizetype>(done));
    return data;
}

void PosixFile::WriteAt(int64_t offset, const void* buf, int64_t n) const {
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        const ssize_t put = ::pwrite(fd_, p, static_cast<size_t>(n), offset);
        if (put < 0) {
            if (errno == EINTR) continue;
            throw IoError::FromErrno(name_, errno);
        }
        p += put;
        n -= put;
        offset += put;
    }
}

void PosixFile::Sync() const {
    if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        throw IoError::FromErrno(name_, errno);
}

void PosixFile::Close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw IoError::FromErrno(name_, errno);
}

bool FileExists(const QString& path) {
    struct stat st {};
    return ::stat(Native(path).constData(), &st) == 0;
}

void WriteFileAtomically(const QString& path, const QByteArray& data, const QString& displayName) {
    const QString temp = path + QStringLiteral(".tmp~");
    {
        PosixFile f(temp, O_WRONLY | O_CREAT | O_TRUNC, displayName);
        try {
            f.WriteAt(0, data.constData(), data.size());
            f.Sync();
            f.Close();
        } catch (...) {
            ::unlink(Native(temp).constData());
            throw;
        }
    }
    if (::rename(Native(temp).constData(), Native(path).constData()) != 0) {
        const int err = errno;
        ::unlink(Native(temp).constData());
        throw IoError::FromErrno(displayName, err);
    }
    SyncFolderOf(path);
}

void SyncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

FileLock::FileLock(const QString& lockPath) {
    const QByteArray native = Native(lockPath);
    fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

void FileLock::LockInstead(const PosixFile& file) const {
    if (Held()) return;
    while (::flock(file.Fd(), LOCK_EX) != 0 && errno == EINTR) {
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}
