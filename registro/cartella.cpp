#include "cartella.h"

#include "core/ioerror.h"
#include "core/posixfile.h"
#include "core/results.h"
#include "core/texts.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::array<const char*, 3> ResultsExtensions{".rs3", ".rs2", ".rs1"};

QString Join(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// A folder's reason for not being listed, in the words of a folder rather than of a file.
QString FolderReason(int err) {
    switch (err) {
    case ENOENT: return QStringLiteral("la cartella non c'\u00E8 pi\u00F9");
    case EACCES:
    case EPERM: return QStringLiteral("la cartella non si pu\u00F2 leggere (permesso negato)");
    case ENOTDIR: return QStringLiteral("non \u00E8 una cartella");
    default: return ItalianSystemMessage(err);
    }
}

struct Entry {
    QString name;
    bool folder = false;
};

// The entries of a folder, "." and ".." left out. A symbolic link counts as what it points to.
std::vector<Entry> List(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir) throw IoError(folder, FolderReason(errno));
    std::vector<Entry> out;
    errno = 0;
    while (const dirent* d = ::readdir(dir)) {
        const char* n = d->d_name;
        if (!std::strcmp(n, ".") || !std::strcmp(n, "..")) continue;
        Entry e;
        e.name = QFile::decodeName(n);
        if (d->d_type == DT_DIR) {
            e.folder = true;
        } else if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
            struct stat st {};
            e.folder = ::fstatat(::dirfd(dir), n, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        out.push_back(std::move(e));
        errno = 0;
    }
    const int err = errno;
    ::closedir(dir);
    if (err != 0) throw IoError(folder, FolderReason(err));
    return out;
}

std::vector<QString> Subfolders(const std::vector<Entry>& entries) {
    std::vector<QString> out;
    for (const Entry& e : entries)
        if (e.folder && !e.name.startsWith(u'.')) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
}

// The results key of a results file's name; empty when it is none.
std::optional<QByteArray> KeyOfResultsFile(const QString& name) {
    for (const char* ext : ResultsExtensions)
        if (name.endsWith(QLatin1String(ext))) return ToCp1252(name.chopped(4));
    return std::nullopt;
}

// Names that only a pupil's data folder holds.
bool IsPupilFileName(const QString& name) {
    return name == QLatin1String(PupilFileName) || name == QLatin1String("lm1.ini") ||
           name == QLatin1String("risultati.lck") || name.endsWith(QLatin1String(AnswersExtension)) ||
           KeyOfResultsFile(name).has_value();
}

bool Exists(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// A shared hold of the results lock: writers hold it exclusively while they append or
// archive. Archiving renames the new ".rs2" into place before it deletes ".rs1", so a reader
// that does not hold the lock may find both and count the archived sessions twice; the
// lock is the one safe way to read a folder where the lock file is.
class SharedHold {
public:
    enum class State { Held, Busy, NoLockFile, Unsupported };

    explicit SharedHold(const QString& lockPath) : path_(QFile::encodeName(lockPath)) {}
    ~SharedHold() {
        if (fd_ >= 0) ::close(fd_);
    }
    SharedHold(const SharedHold&) = delete;
    SharedHold& operator=(const SharedHold&) = delete;

    // Tries the hold once, never waits; the lock file is opened for reading, never made.
    State Try() {
        if (held_) return State::Held;
        if (fd_ < 0) fd_ = ::open(path_.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) return errno == ENOENT ? State::NoLockFile : State::Unsupported;
        if (::flock(fd_, LOCK_SH | LOCK_NB) == 0) {
            held_ = true;
            return State::Held;
        }
        // A file server without locks: the writers cannot hold it either.
        return errno == EWOULDBLOCK || errno == EINTR ? State::Busy : State::Unsupported;
    }
    bool LockFileExists() const {
        struct stat st {};
        return ::stat(path_.constData(), &st) == 0;
    }

private:
    QByteArray path_;
    int fd_ = -1;
    bool held_ = false;
};

// What stat says of a file, enough to tell that it changed.
struct Stamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtime = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const QString& path) {
    struct stat st {};
    Stamp s;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

}  // namespace

FolderKind KindOfFolder(const QString& folder) {
    const std::vector<Entry> entries = List(folder);
    for (const Entry& e : entries)
        if (!e.folder && IsPupilFileName(e.name)) return FolderKind::Pupil;
    const std::vector<QString> children = Subfolders(entries);
    // A pupil's folder nearly always has its pupil file or settings: a look at the names
    // settles a class without entering a folder.
    for (const QString& c : children)
        for (const char* name : {PupilFileName, "lm1.ini", "risultati.lck"})
            if (Exists(Join(Join(folder, c), QLatin1String(name)))) return FolderKind::Class;
    bool classes = false;
    for (const QString& c : children) {
        std::vector<Entry> inside;
        try {
            inside = List(Join(folder, c));
        } catch (const IoError&) {
            continue;
        }
        for (const Entry& e : inside) {
            if (!e.folder && IsPupilFileName(e.name)) return FolderKind::Class;
            if (e.folder && !e.name.startsWith(u'.')) classes = true;
        }
    }
    return classes ? FolderKind::School : FolderKind::Other;
}

std::vector<ClassEntry> ListSchool(const QString& folder) {
    std::vector<ClassEntry> out;
    for (const QString& c : Subfolders(List(folder))) {
        ClassEntry e;
        e.name = c;
        e.path = Join(folder, c);
        try {
            e.pupils = static_cast<int>(Subfolders(List(e.path)).size());
        } catch (const IoError&) {
            e.pupils = 0;
        }
        out.push_back(std::move(e));
    }
    return out;
}

QStringList PupilFolders(const QString& classFolder) {
    QStringList out;
    for (const QString& c : Subfolders(List(classFolder))) out << c;
    return out;
}

std::vector<QByteArray> ReadResultsSnapshot(const QString& folder, const QByteArray& key) {
    std::array<QString, 3> paths;
    for (size_t i = 0; i < paths.size(); ++i) paths[i] = ResultsFilePath(folder, key, ResultsExtensions[i]);
    SharedHold hold(ResultsLockPath(folder));
    // The three files as one moment had them: read under the hold, or, where there is no lock
    // to hold, read with none of them changing meanwhile. Empty when that did not happen.
    const auto read = [&](bool held) -> std::optional<std::vector<QByteArray>> {
        std::array<Stamp, 3> before;
        for (size_t i = 0; i < paths.size(); ++i) before[i] = StampOf(paths[i]);
        std::vector<QByteArray> files;
        for (size_t i = 0; i < paths.size(); ++i) {
            if (!before[i].exists) continue;
            try {
                PosixFile f(paths[i], O_RDONLY | O_NOCTTY, ResultsFileDisplayName(key, ResultsExtensions[i]));
                files.push_back(f.ReadAll());
            } catch (const IoError&) {
                // Archived away between the look and the opening: read the three again.
                if (StampOf(paths[i]).exists) throw;
                return std::nullopt;
            }
        }
        if (held) return files;
        for (size_t i = 0; i < paths.size(); ++i)
            if (!(StampOf(paths[i]) == before[i])) return std::nullopt;
        return files;
    };
    QElapsedTimer waited;
    waited.start();
    do {
        switch (hold.Try()) {
        case SharedHold::State::Held: {
            if (auto files = read(true)) return std::move(*files);
            break;
        }
        case SharedHold::State::Busy: break;
        case SharedHold::State::NoLockFile: {
            // A writer that came meanwhile made the lock file first: then read under it.
            auto files = read(false);
            if (files && !hold.LockFileExists()) return std::move(*files);
            break;
        }
        case SharedHold::State::Unsupported: {
            if (auto files = read(false)) return std::move(*files);
            break;
        }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (waited.elapsed() < 3000);
    throw IoError(ResultsFileDisplayName(key, ".rs1"),
                  QStringLiteral("i risultati cambiavano mentre erano letti: riprovate con \u00ABAggiorna\u00BB"));
}

namespace {

// A file step that failed because the whole folder went away says so.
QString ProblemOf(const QString& folder, const IoError& e) {
    if (!Exists(folder)) return FolderReason(ENOENT);
    return QStringLiteral("%1: %2").arg(e.FileName(), e.Reason());
}

}  // namespace

namespace {

// The record of answers, read-only: SQLite opens it without creating or writing anything
// beside it, and a transaction in progress is waited for, so the totals are those of one
// moment. A record that cannot be read is a note: the sessions still show.
void ReadAnswers(PupilFolder& p) {
    const QString path = AnswersFilePath(p.path, p.key);
    const QString name = AnswersFileDisplayName(p.key);
    try {
        const std::unique_ptr<AnswerDatabase> db = AnswerDatabase::OpenIfExists(path, name, AnswersAccess::ReadOnly);
        if (!db) return;
        p.facts = db->FactTotals();
        p.hasAnswers = true;
    } catch (const AnswersDamaged&) {
        p.facts.clear();
        p.notes << QStringLiteral("il registro delle risposte %1 \u00E8 danneggiato: le risposte non si possono leggere")
                       .arg(name);
    } catch (const IoError& e) {
        p.facts.clear();
        p.notes << QStringLiteral("le risposte non si possono leggere (%1: %2)").arg(e.FileName(), e.Reason());
    }
}

}  // namespace

PupilFolder ReadPupilFolder(const QString& path) {
    PupilFolder p;
    p.path = path;
    const qsizetype slash = path.lastIndexOf(u'/', path.endsWith(u'/') ? -2 : -1);
    p.name = path.mid(slash + 1);
    if (p.name.endsWith(u'/')) p.name.chop(1);
    std::vector<Entry> entries;
    try {
        entries = List(path);
    } catch (const IoError& e) {
        p.problem = e.Reason();
        return p;
    }
    // Every results key that the folder's files name, with the newest change of each.
    std::vector<std::pair<QByteArray, int64_t>> keys;
    for (const Entry& e : entries) {
        if (e.folder) continue;
        if (e.name == QLatin1String(PupilFileName)) p.hasPupilFile = true;
        const std::optional<QByteArray> key = KeyOfResultsFile(e.name);
        if (!key) continue;
        const int64_t changed = StampOf(Join(path, e.name)).mtime;
        auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == *key; });
        if (it == keys.end())
            keys.emplace_back(*key, changed);
        else
            it->second = std::max(it->second, changed);
    }
    if (p.hasPupilFile) {
        try {
            p.pupil = ReadPupilFile(path);
        } catch (const IoError& e) {
            p.problem = ProblemOf(path, e);
            return p;
        }
        p.key = ResultsKey(p.pupil.Line1);
    } else if (keys.empty()) {
        p.problem = QStringLiteral("non \u00E8 la cartella di un alunno: non ci sono n\u00E9 %1 n\u00E9 risultati")
                        .arg(QLatin1String(PupilFileName));
        return p;
    } else {
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        p.key = keys.front().first;
        if (keys.size() == 1) {
            p.notes << QStringLiteral("manca %1").arg(QLatin1String(PupilFileName));
        } else {
            QStringList names;
            for (const auto& k : keys) names << FromCp1252(k.first);
            p.notes << QStringLiteral("manca %1 e ci sono i risultati di pi\u00F9 alunni (%2): "
                                      "sono mostrati quelli di \u00AB%3\u00BB, i pi\u00F9 recenti")
                           .arg(QLatin1String(PupilFileName), names.join(QStringLiteral(", ")), FromCp1252(p.key));
        }
    }
    try {
        p.results = ReadResultsSnapshot(path, p.key);
    } catch (const IoError& e) {
        p.problem = ProblemOf(path, e);
        p.results.clear();
        return p;
    }
    ReadAnswers(p);
    // Gone while it was read: what was read may be any part of it.
    if (!Exists(path)) {
        p.problem = FolderReason(ENOENT);
        p.results.clear();
        p.facts.clear();
        p.hasAnswers = false;
        p.notes.clear();
        return p;
    }
    p.hasResults = !p.results.empty();
    return p;
}
