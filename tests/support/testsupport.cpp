/*
 * Stands in for what a session needs from outside: chance, feedback, error boxes, help and speech
 * are replaced by objects that record each request or answer it from a script. SessionTest joins
 * them in one context over a folder of its own, and its helpers write and read the files there.
 * The rest sets up conditions that are hard to meet, such as a full disk or a lock held by another
 * process, and reads answer databases back as plain text rows.
 */
#include "testsupport.h"

#include "core/texts.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

// Each draw takes the next scripted value, which must lie in 0 to n - 1, or be 0 when n is not
// positive: 5 fits Random(6), 6 does not. A misfit or an empty script is recorded as a failure
// that does not stop the test, so the code under test still gets a number.
int ScriptedRandom::Random(int n) {
    asked.push_back(n);
    if (values_.empty()) {
        ADD_FAILURE() << "unscripted draw Random(" << n << ")";
        return 0;
    }
    const int v = values_.front();
    values_.pop_front();
    if (v < 0 || (n > 0 && v >= n) || (n <= 0 && v != 0)) ADD_FAILURE() << "scripted " << v << " does not fit Random(" << n << ")";
    return v;
}

namespace {
// Recorded texts are UTF-8, so tests can compare them with ordinary literals.
std::string U(const QByteArray& cp1252) { return FromCp1252(cp1252).toStdString(); }
}  // namespace

// The call is stored before during runs, so the callback already finds it last in calls.
void RecordingFeedback::Add(std::string call) {
    calls.push_back(call);
    if (during) during(calls.back());
}

void RecordingFeedback::voto3(int32_t mode, int32_t grade, int32_t right, int32_t count) {
    Add("voto3|" + std::to_string(mode) + "|" + std::to_string(grade) + "|" + std::to_string(right) + "|" +
        std::to_string(count));
}
void RecordingFeedback::errore1(const QByteArray& t1, const QByteArray& t2) { Add("errore1|" + U(t1) + "|" + U(t2)); }
void RecordingFeedback::errore2(const QByteArray& t) { Add("errore2|" + U(t)); }
void RecordingFeedback::scaduto1(int32_t mode, const QByteArray& t1, const QByteArray& t2) {
    Add("scaduto1|" + std::to_string(mode) + "|" + U(t1) + "|" + U(t2));
}
void RecordingFeedback::messaggio1(const QByteArray& t) { Add("messaggio1|" + U(t)); }
// The lines are noted as they came in, before the scripted ones replace them. Add comes last, so
// during runs when the caller's lines are already changed.
void RecordingFeedback::getname(QByteArray& l1, QByteArray& l2, QByteArray& l3, uint8_t& flag) {
    lastNameFlag = flag;
    const std::string call = "getname|" + U(l1) + "|" + U(l2) + "|" + U(l3);
    l1 = nameLine1;
    l2 = nameLine2;
    l3 = nameLine3;
    Add(call);
}

void RecordingErrorBox::Show(QWidget*, const IoError& error) {
    shown.push_back(error.FileName().toStdString() + ": " + error.Reason().toStdString());
}

void RecordingErrorBox::ShowInputError(QWidget*, const QString& message) { shown.push_back(message.toStdString()); }

void RecordingHelp::ShowTopic(const QString& helpFile, const QString& topic, QWidget*) {
    topics.push_back(helpFile.toStdString() + "#" + topic.toStdString());
}

// With answerLater the callback waits for Answer; otherwise it runs before Start returns.
void RecordingSpeech::Start(std::function<void(SpeechAnswer)> a) {
    ++starts;
    if (answerLater) waiting_.push_back(std::move(a));
    else if (a) a(answer);
}

void RecordingSpeech::Ask(std::function<void(SpeechAnswer)> a) {
    ++asks;
    if (answerLater) waiting_.push_back(std::move(a));
    else if (a) a(answer);
}

void RecordingSpeech::Answer(SpeechAnswer a) {
    answer = a;
    // The list is emptied before the callbacks run: one that starts or asks again joins a new list
    // and does not disturb this loop.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& w : waiting)
        if (w) w(a);
}

Vd1Feedback& RealLibvd1() {
    // Loaded at the first call and then shared by the tests of the process.
    static std::unique_ptr<Vd1Feedback> lib = [] {
        QString error;
        auto loaded = Vd1Feedback::Load(QStringLiteral(VD1_DIR), &error);
        if (!loaded) ADD_FAILURE() << error.toStdString();
        return loaded;
    }();
    return *lib;
}

// A modal dialog runs its own event loop, in which this timer still fires, so exec() returns in
// the test that opened it. Each tick accepts at most one visible dialog; nested ones are closed
// from the top down.
DialogCloser::DialogCloser() : timer_(new QTimer) {
    timer_->setInterval(5);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        d->accept();
        ++closed;
    });
    timer_->start();
}

// Deleting the timer also ends its connection, whose lambda holds this.
DialogCloser::~DialogCloser() { delete timer_; }

// Day, screen and date pattern are fixed, so results do not depend on the machine: the date reads
// 20/12/26. The settings file starts as 960 zero bytes, which is 12 records of 80.
SessionTest::SessionTest() : voice(dir.path(), &speech) {
    ctx.env.workDir = dir.path();
    ctx.env.screen = QSize(640, 480);
    ctx.env.available = QRect(0, 0, 640, 480);
    ctx.env.today = [] { return QDate(2026, 12, 20); };
    ctx.env.shortDatePattern = QStringLiteral("dd/MM/yy");
    ctx.feedback = &feedback;
    ctx.random = &random;
    ctx.errors = &errors;
    ctx.help = &help;
    ctx.voice = &voice;
    ctx.quit = [this] { ++quits; };
    WriteFile(QStringLiteral("lm1.ini"), QByteArray(960, '\0'));
}

QString SessionTest::Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

void SessionTest::WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    // ASSERT_TRUE leaves this function but not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    f.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty one; Exists tells them
// apart.
QByteArray SessionTest::ReadFile(const QString& name) const {
    QFile f(Path(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void SessionTest::KeepAnswers(const char* program) {
    // A pupil file the test wrote beforehand is kept.
    if (!Exists(QStringLiteral("alunno.att"))) WritePupil("pupil");
    answerLog = std::make_unique<AnswerLog>(dir.path(), QString::fromLatin1(program), &answerClock);
    ctx.answers = answerLog.get();
}

std::vector<std::string> SessionTest::AnswerRows() {
    // Flush comes first, so that answers still waiting are in the database when it is read.
    if (!answerLog || !answerLog->Flush()) return {"not written"};
    return SqlRows(answerLog->DatabasePath(),
                   QStringLiteral("SELECT step, fact, typed, expected, correct, attempt, ms, timed_out FROM answers ORDER BY id"));
}

std::vector<std::string> SessionTest::SessionRows() {
    if (!answerLog || !answerLog->Flush()) return {"not written"};
    return SqlRows(answerLog->DatabasePath(), QStringLiteral("SELECT program, code, level, recorded FROM sessions ORDER BY id"));
}

bool SessionTest::Exists(const QString& name) const { return QFile::exists(Path(name)); }
void SessionTest::Remove(const QString& name) const { QFile::remove(Path(name)); }

void SessionTest::WritePupil(const QByteArray& l1, const QByteArray& l2, const QByteArray& l3) const {
    WriteFile(QStringLiteral("alunno.att"), l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n");
}

void SessionTest::ChooseVoice() const { WriteFile(QStringLiteral("vindolo.ini"), "[Voice]\nReadAloud=true\n"); }

void SessionTest::SetScreen(int w, int h) {
    ctx.env.screen = QSize(w, h);
    ctx.env.available = QRect(0, 0, w, h);
}

// Slot k takes bytes 4k to 4k + 3, low byte first: -2 becomes FE FF FF FF. Slots not named stay 0.
QByteArray SettingsBytes(std::initializer_list<std::pair<int, int32_t>> slotValues) {
    QByteArray b(80, '\0');
    for (auto [k, v] : slotValues) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) b[4 * k + i] = static_cast<char>(u >> (8 * i));
    }
    return b;
}

std::vector<std::string> SqlRows(const QString& path, const QString& sql) {
    static int next = 0;
    // A new connection name each time keeps one call from replacing the connection of another.
    const QString name = QStringLiteral("test-rows-%1").arg(next++);
    std::vector<std::string> rows;
    {
        // The inner block destroys the query and the database handle before removeDatabase, which
        // Qt requires of a connection being removed. SQL errors come back as a row beginning
        // "ERROR: ", so a comparison shows them.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            rows.push_back("ERROR: " + db.lastError().text().toStdString());
        } else {
            QSqlQuery q(db);
            if (!q.exec(sql)) rows.push_back("ERROR: " + q.lastError().text().toStdString());
            while (q.next()) {
                std::string row;
                for (int i = 0; i < q.record().count(); ++i) {
                    if (i > 0) row += '|';
                    row += q.value(i).isNull() ? std::string("NULL") : q.value(i).toString().toStdString();
                }
                rows.push_back(row);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// The folder's files are read into memory first, because the mount hides them, and are then
// written to the small disk under the same paths. Mounting needs privileges; without them the
// reason is kept in why_ and the folder stays as it was.
SmallDisk::SmallDisk(const QString& folder, int kilobytes) : folder_(folder) {
    QDir d(folder);
    std::vector<std::pair<QString, QByteArray>> files;
    for (const QString& name : d.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(d.filePath(name));
        if (f.open(QIODevice::ReadOnly)) files.emplace_back(name, f.readAll());
    }
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    if (::mount("vindolo-test", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        why_ = std::string("no small file system can be mounted here: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
    for (const auto& [name, bytes] : files) {
        QFile f(d.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) ADD_FAILURE() << "cannot copy " << name.toStdString();
    }
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH takes the mount away even while a file on it is open; the files hidden beneath
    // then show again.
    if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

void SmallDisk::Fill() {
    QFile filler(QDir(folder_).filePath(QStringLiteral("filler~")));
    // Unbuffered, so that a full disk shows in the result of write and not later.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        ADD_FAILURE() << "cannot make the filler";
        return;
    }
    // Whole pages first, then single bytes for the last part of a page.
    for (const qsizetype block : {qsizetype{4096}, qsizetype{1}}) {
        const QByteArray bytes(block, 'f');
        while (filler.write(bytes) == block) {
        }
    }
}

void SmallDisk::Free() { QFile::remove(QDir(folder_).filePath(QStringLiteral("filler~"))); }

StalledLockHolder::StalledLockHolder(const QString& lockPath) : process_(new QProcess) {
    // flock keeps the lock (--close: its command does not) while the command waits for the end
    // of its input, which Release gives.
    process_->start(QStringLiteral("flock"), {QStringLiteral("--exclusive"), QStringLiteral("--close"), lockPath,
                                              QStringLiteral("sh"), QStringLiteral("-c"),
                                              QStringLiteral("echo held; exec cat >/dev/null")});
    // "held" is printed by the command that flock starts after getting the lock, so reading it
    // proves the lock is taken.
    holding_ = process_->waitForReadyRead(30000) && process_->readAll().startsWith("held");
}

StalledLockHolder::~StalledLockHolder() {
    Release();
    delete process_;
}

// Closing the input ends cat, then flock, which frees the lock. A second call, as from the
// destructor, finds the process ended and returns.
void StalledLockHolder::Release() {
    if (process_->state() == QProcess::NotRunning) return;
    process_->closeWriteChannel();
    if (!process_->waitForFinished(30000)) {
        process_->kill();
        process_->waitForFinished(30000);
    }
    holding_ = false;
}

// Each answer is written as a batch with a session of its own, both at the answer's time. typed
// and expected are "1" even for a wrong answer: the outcome is in right alone.
void WriteFactAnswers(const QString& path, const std::vector<FactAnswer>& answers) {
    AnswerDatabase db(path, QFileInfo(path).fileName(), AnswersAccess::Write);
    for (const FactAnswer& a : answers) {
        AnswerBatch b;
        b.session = SessionRow{QString::fromLatin1(a.program), QStringLiteral("CODE"), 0, QStringLiteral("pupil"), a.at};
        AnswerRow r;
        r.at = a.at;
        r.step = QString::fromLatin1(a.step);
        r.fact = QString::fromLatin1(a.fact);
        r.typed = r.expected = QStringLiteral("1");
        r.right = a.right;
        r.ms = a.ms;
        b.answers = {r};
        db.Write(b);
    }
}
