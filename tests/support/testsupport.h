// Fakes for the seams and a fixture with a working directory of its own: the scripted random
// source, the recording feedback, error box and help, and an AppContext built from them.
#pragma once

#include "core/answerlog.h"
#include "core/lumetvar.h"
#include "feedback/vd1binding.h"
#include "ui/context.h"
#include "voice/speech.h"
#include "voice/voice.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }

// Returns the scripted values in order; a draw the script does not have, or a value that
// does not fit the draw, fails the test.
class ScriptedRandom : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> values) : values_(values) {}
    void Push(std::initializer_list<int> values) { values_.insert(values_.end(), values); }
    void Push(int value) { values_.push_back(value); }
    int Random(int n) override;
    void Randomize() override { ++randomized; }
    size_t Left() const { return values_.size(); }
    std::vector<int> asked;  // the n of every draw, in order
    int randomized = 0;

private:
    std::deque<int> values_;
};

// Records every call as "name|arg|arg" (texts in UTF-8); returns at once.
class RecordingFeedback : public Feedback {
public:
    void voto3(int32_t mode, int32_t grade, int32_t right, int32_t count) override;
    void esatto1() override { Add("esatto1"); }
    void esatto2() override { Add("esatto2"); }
    void esatto3() override { Add("esatto3"); }
    void errore1(const QByteArray& t1, const QByteArray& t2) override;
    void errore2(const QByteArray& t) override;
    void scaduto1(int32_t mode, const QByteArray& t1, const QByteArray& t2) override;
    void messaggio1(const QByteArray& t) override;
    void getname(QByteArray& l1, QByteArray& l2, QByteArray& l3, uint8_t& flag) override;
    // Kept apart from the calls: it is a hint about where, not feedback.
    void KeepInView(const QRect& area, const QRect& alsoWhereRoom = QRect()) override {
        keptInView.push_back(area);
        alsoKeptInView.push_back(alsoWhereRoom);
    }

    std::vector<std::string> calls;
    std::vector<QRect> keptInView, alsoKeptInView;  // every area given, in order
    // What getname answers (Windows-1252 bytes); the flag it was given.
    QByteArray nameLine1, nameLine2, nameLine3;
    int lastNameFlag = -1;
    // Runs inside every call, after it is recorded: a test may act while feedback is "shown".
    std::function<void(const std::string&)> during;

    std::string Last() const { return calls.empty() ? std::string() : calls.back(); }
    void Clear() { calls.clear(); }

private:
    void Add(std::string call);
};

class RecordingErrorBox : public ErrorBox {
public:
    void Show(QWidget* parent, const IoError& error) override;
    void ShowInputError(QWidget* parent, const QString& message) override;
    std::vector<std::string> shown;  // "file: reason", or the input error's message
};

class RecordingHelp : public HelpViewer {
public:
    void ShowTopic(const QString& helpFile, const QString& topic, QWidget* from) override;
    std::vector<std::string> topics;  // "file#topic"
};

// Records the words said, in UTF-8; Start and Ask answer at once, or when Answer is called.
class RecordingSpeech : public Speech {
public:
    void Start(std::function<void(SpeechAnswer)> answer) override;
    void Ask(std::function<void(SpeechAnswer)> answer) override;
    void Say(const QString& words) override { said.push_back(words.toStdString()); }
    // Gives the answer to the Starts and Asks that wait for it.
    void Answer(SpeechAnswer a);

    std::vector<std::string> said;
    int starts = 0;
    int asks = 0;
    SpeechAnswer answer = SpeechAnswer::Ready;  // what Start and Ask answer
    bool answerLater = false;                   // they wait for Answer

    std::string Last() const { return said.empty() ? std::string() : said.back(); }

private:
    std::vector<std::function<void(SpeechAnswer)>> waiting_;
};

// The real libvd1.so of the build, loaded once through the programs' binding.
Vd1Feedback& RealLibvd1();

// The real libvd1 saying its dialogs' words through a voice, for the life of the object.
class SpeakingLibvd1 {
public:
    explicit SpeakingLibvd1(Voice& voice) { RealLibvd1().SetVoice(&Voice::SayFromLibrary, &voice); }
    ~SpeakingLibvd1() { RealLibvd1().SetVoice(nullptr, nullptr); }
    SpeakingLibvd1(const SpeakingLibvd1&) = delete;
    SpeakingLibvd1& operator=(const SpeakingLibvd1&) = delete;
};

// Closes every modal dialog as soon as it is shown, as a pupil pressing OK would, for tests
// that open the real libvd1's dialogs.
class DialogCloser {
public:
    DialogCloser();
    ~DialogCloser();
    int closed = 0;

private:
    QTimer* timer_;
};

// A clock that stands still until the test moves it.
class ManualClock : public AnswerClock {
public:
    qint64 NowMs() const override { return now; }
    qint64 SteadyMs() const override { return steady; }
    // Both clocks forward by ms.
    void Advance(qint64 ms) {
        now += ms;
        steady += ms;
    }
    qint64 now = 1797758400000;  // 20/12/26 09:20 UTC
    qint64 steady = 5000;
};

// A working directory of its own with "lm1.ini" (12 records of zeros), and a context whose
// screen is 640 x 480 and whose date is 20/12/26. Its voice is off until ChooseVoice, and
// says what it says into speech.
class SessionTest : public ::testing::Test {
protected:
    SessionTest();

    QString Path(const QString& name) const;
    void WriteFile(const QString& name, const QByteArray& bytes) const;
    QByteArray ReadFile(const QString& name) const;
    bool Exists(const QString& name) const;
    void Remove(const QString& name) const;
    void WritePupil(const QByteArray& line1, const QByteArray& line2 = "", const QByteArray& line3 = "") const;
    // Screen size for windows created after the call.
    void SetScreen(int w, int h);
    // The voice chosen in the suite's settings file, as the launcher leaves it.
    void ChooseVoice() const;
    // The record of every answer, the programs' own writer on a real database of this folder
    // (for the pupil "pupil" unless a pupil file is there), its clock moved by the test.
    void KeepAnswers(const char* program);
    // What it has written by now, each answer as "step|fact|typed|expected|right|attempt|ms|
    // timed out", each session as "program|code|level|recorded".
    std::vector<std::string> AnswerRows();
    std::vector<std::string> SessionRows();

    QTemporaryDir dir;
    ScriptedRandom random;
    RecordingFeedback feedback;
    RecordingErrorBox errors;
    RecordingHelp help;
    RecordingSpeech speech;
    Voice voice;
    AppContext ctx;
    int quits = 0;
    ManualClock answerClock;
    std::unique_ptr<AnswerLog> answerLog;
};

// The rows a query gives on a database file, read with SQLite itself (not the suite's reader),
// each as its values joined by "|" (NULL as "NULL"); a query that fails gives one row
// "ERROR: ...".
std::vector<std::string> SqlRows(const QString& path, const QString& sql);

// 80 bytes of a settings record with the given slots, the others zero.
QByteArray SettingsBytes(std::initializer_list<std::pair<int, int32_t>> slotValues);

// A real full disk: a small memory file system (tmpfs) mounted over a folder for the life of
// the object, the folder's files copied onto it first, so that everything that used the folder
// goes on using it. Mounting needs the right to (root); where it is refused, Mounted() is
// false and Why() says why, for the test to skip.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder, int kilobytes = 64);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // Takes every free block with a file of its own; Free gives them back.
    void Fill();
    void Free();

private:
    QString folder_;
    bool mounted_ = false;
    std::string why_;
};

// Another program that takes a lock file and then stalls, as one hung on a file server does:
// flock(1) holding it around a sleep, until Release or the end of the object.
class StalledLockHolder {
public:
    explicit StalledLockHolder(const QString& lockPath);
    ~StalledLockHolder();
    StalledLockHolder(const StalledLockHolder&) = delete;
    StalledLockHolder& operator=(const StalledLockHolder&) = delete;
    // True once the lock is taken.
    bool Holding() const { return holding_; }
    void Release();

private:
    QProcess* process_;
    bool holding_ = false;
};

// One answer of a fact as a program writes it into the pupil's database.
struct FactAnswer {
    const char* program;
    const char* fact;
    qint64 at;  // ms since the epoch
    bool right;
    const char* step = "answer";
    qint64 ms = 2000;
};
// Writes each answer in a session of its own into the database at path.
void WriteFactAnswers(const QString& path, const std::vector<FactAnswer>& answers);
