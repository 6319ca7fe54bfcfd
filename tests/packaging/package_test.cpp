// The Debian package as it ships (the test package_deb makes it as `make deb` does): its files
// and their modes, its control fields, and the start script /usr/bin/vindolo run from the
// package unpacked into a temporary root, with a temporary home, under the offscreen platform.
// Nothing is installed into the machine.
#include "packagetest.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

// What the installation folder holds, and so what each data folder links to.
const QStringList kSuiteNames = {
    QStringLiteral("contarello"), QStringLiteral("frazioni"), QStringLiteral("help"),    QStringLiteral("libandamento.so"),
    QStringLiteral("libvd1.so"),  QStringLiteral("libvoce.so"), QStringLiteral("lumetto"), QStringLiteral("quattro"),
    QStringLiteral("registro"),   QStringLiteral("tab"),        QStringLiteral("ulmo")};

// The output is trimmed because dpkg ends it with a newline, which would otherwise land inside the
// file name DebFile builds. If dpkg cannot run the result is empty, and the next dpkg call on that
// file name is where the failure shows.
QString Architecture() { return RunCommand(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed(); }

// PACKAGE_DIR and VINDOLO_VERSION are string macros joined to the literal at compile time, so just
// the architecture is filled in at run time. On an amd64 machine the name ends in "_amd64.deb".
QString DebFile() { return QStringLiteral(PACKAGE_DIR "/vindolo_" VINDOLO_VERSION "_%1.deb").arg(Architecture()); }

// Mode 0755. QTemporaryDir creates its folder for the owner alone, so a process under another user
// id could not even pass through it until this mode is set.
constexpr QFile::Permissions kOpenToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// The package unpacked into a new temporary root that every user may read (one test runs the
// start script as another user).
std::unique_ptr<QTemporaryDir> Unpack() {
    // Whoever holds the pointer holds the files: destroying the QTemporaryDir deletes the whole
    // unpacked tree.
    auto root = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(root->path(), kOpenToAll);
    // With -x dpkg extracts the files and does nothing else: no maintainer script runs and the
    // package database of the machine stays as it was.
    const CommandRun x = RunCommand(QStringLiteral("dpkg"), {QStringLiteral("-x"), DebFile(), root->path()});
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
    // compile in a function that returns one. After a failure the incomplete root is still handed
    // back.
    EXPECT_EQ(x.status, 0) << x.err.toStdString();
    return root;
}

// Resolves every symbolic link on the way, as the kernel does for the links under /proc, so both
// sides compare equal even when the temporary folder itself is reached through a link. A path that
// does not exist gives an empty string.
QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// How one start of the script went.
struct Start {
    // Stays false both when the script refuses to start and when the launcher does not appear in
    // time; status tells the two apart.
    bool launcherUp = false;  // lumetto of the package ran, with the package's libvd1 loaded
    QString workDir;          // lumetto's working directory
    // Remains -1 when the program could not be started, when it had to be killed and when the
    // launcher came up, so a test that expects 1 cannot be satisfied by a default.
    int status = -1;          // the script's exit status, when it ended by itself
    QString err;
};

// Runs <root>/usr/bin/vindolo (after the command prefix, if any) from an unrelated folder and
// waits until the launcher is up, then stops it; or until the script ends by itself.
Start StartSuite(const QString& root, const QProcessEnvironment& env, const QStringList& prefix = {}) {
    // Opened to all users because the command may switch to another user id, which must still be
    // able to stand in this working directory.
    QTemporaryDir elsewhere;
    QFile::setPermissions(elsewhere.path(), kOpenToAll);
    QStringList command = prefix;
    // The script comes after the prefix, so with a prefix the program started is the prefix's
    // first word and the script is one of its arguments.
    command << root + QStringLiteral("/usr/bin/vindolo");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(elsewhere.path());
    p.start(command.first(), command.mid(1));
    Start s;
    if (!p.waitForStarted(10000)) {
        // Nothing ran, so there is no standard error to read; the reason QProcess gives takes its
        // place.
        s.err = p.errorString();
        return s;
    }
    const QString lumetto = Canonical(root + QStringLiteral("/usr/lib/vindolo/lumetto"));
    // Kept as UTF-8 bytes because it is searched for in the raw contents of /proc/<pid>/maps. The
    // full path below the temporary root tells this library from a copy of the same name elsewhere
    // on the machine.
    const QByteArray vd1 = Canonical(root + QStringLiteral("/usr/lib/vindolo/libvd1.so")).toUtf8();
    // The process id is that of the command as started. The launcher is found under it only if the
    // prefix and the script replace themselves with exec; a launcher run as a child process would
    // never be seen here.
    const QString proc = QStringLiteral("/proc/%1").arg(p.processId());
    QElapsedTimer waited;
    waited.start();
    // Two ways out besides success: the script ended by itself, or 30 seconds went by.
    while (p.state() != QProcess::NotRunning && waited.elapsed() < 30000) {
        // The exe link changes as soon as lumetto is executed, while its libraries are mapped a
        // moment later. Asking for both avoids stopping a launcher that has not yet loaded libvd1.
        if (QFile::symLinkTarget(proc + QStringLiteral("/exe")) == lumetto &&
            ReadAll(proc + QStringLiteral("/maps")).contains(vd1)) {
            s.launcherUp = true;
            // Read before terminate, since the cwd link can no longer be read once the process has
            // gone.
            s.workDir = QFile::symLinkTarget(proc + QStringLiteral("/cwd"));
            p.terminate();
            break;
        }
        // This is both the pause between two looks and what lets QProcess notice the end of the
        // script: no event loop runs here, so p.state() would not change without it.
        p.waitForFinished(50);
    }
    // Gives a stopped launcher ten seconds to leave, then kills it. When the script has already
    // ended the call returns false at once, and the kill and the second wait find nothing to do.
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
    // An exit code counts just for a script that ended on its own. After terminate the code would
    // describe how the launcher was stopped, and after a kill there is none.
    if (!s.launcherUp && p.exitStatus() == QProcess::NormalExit) s.status = p.exitCode();
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// A data folder as a start leaves it: a link to each file of the installation and "lm1.ini".
void ExpectDataFolder(const QString& folder, const QString& suite) {
    // The list is compared whole, so a name too many fails as surely as one missing. It is sorted
    // because NamesIn sorts: "lm1.ini" falls between "libvoce.so" and "lumetto".
    QStringList expected = kSuiteNames;
    expected << QStringLiteral("lm1.ini");
    expected.sort();
    EXPECT_EQ(NamesIn(folder), expected);
    for (const QString& name : kSuiteNames) {
        const QFileInfo link(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(link.isSymLink()) << name.toStdString();
        EXPECT_TRUE(QDir::isAbsolutePath(link.symLinkTarget())) << name.toStdString();
        // Both sides are resolved to the real file, so what counts is where the link finally leads
        // and not how its target is written.
        EXPECT_EQ(link.canonicalFilePath(), Canonical(suite + QLatin1Char('/') + name)) << name.toStdString();
    }
    // The settings must be a file of the folder's own: through a link, one pupil's changes would
    // reach the others. A first start fills it with 960 zero bytes.
    const QFileInfo ini(folder + QStringLiteral("/lm1.ini"));
    EXPECT_FALSE(ini.isSymLink());
    EXPECT_EQ(ReadAll(ini.filePath()), QByteArray(960, '\0'));
}

// Reads the listing of the archive without unpacking it, because ownership by root is recorded
// there and would be lost when an ordinary user extracts the files.
TEST(Package, HoldsTheSuiteAndItsMenuEntryWithTheirModesAllOwnedByRoot) {
    const CommandRun c = RunCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), DebFile()});
    ASSERT_EQ(c.status, 0) << c.err.toStdString();
    QMap<QString, QString> modes;
    for (const QString& line : c.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Each line of the listing reads mode, owner/group, size, date, time, path, so the path is
        // the sixth field. Runs of padding spaces vanish with SkipEmptyParts.
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(f.size(), 6) << line.toStdString();
        const QString path = f[5];
        modes[path] = f[0];
        EXPECT_EQ(f[1], QStringLiteral("root/root")) << path.toStdString();
        // Keeps the package within /usr: an entry under /etc or /var, for example, fails here.
        EXPECT_TRUE(path.startsWith(QStringLiteral("./usr/"))) << path.toStdString();
        // The pupil's files live only in data folders: shipped, they would be linked into
        // every folder and shared by every pupil.
        const QString name = path.section(QLatin1Char('/'), -1);
        // For a directory the path ends in a slash, so the name is empty and passes. The ".rs"
        // test is a search within the name, which catches result files such as "ROSSI_AN.rs1"
        // whatever their number.
        EXPECT_FALSE(name == QLatin1String("lm1.ini") || name == QLatin1String("alunno.att") ||
                     name == QLatin1String("vindolo.ini") || name.contains(QLatin1String(".rs")))
            << path.toStdString();
    }
    // Paths are written as the listing gives them, with "./" in front and a closing slash for a
    // directory. The table is a minimum: a file shipped beyond it does not fail the test, but a
    // new file is covered only once it is added here.
    const struct {
        const char* path;
        const char* mode;
    } expected[] = {
        {"./usr/bin/vindolo", "-rwxr-xr-x"},
        {"./usr/lib/vindolo/lumetto", "-rwxr-xr-x"},
        {"./usr/lib/vindolo/tab", "-rwxr-xr-x"},
        {"./usr/lib/vindolo/contarello", "-rwxr-xr-x"},
        {"./usr/lib/vindolo/quattro", "-rwxr-xr-x"},
        {"./usr/lib/vindolo/ulmo", "-rwxr-xr-x"},
        {"./usr/lib/vindolo/frazioni", "-rwxr-xr-x"},
        {"./usr/lib/vindolo/registro", "-rwxr-xr-x"},
        {"./usr/lib/vindolo/libvd1.so", "-rw-r--r--"},
        {"./usr/lib/vindolo/libandamento.so", "-rw-r--r--"},
        {"./usr/lib/vindolo/help/andamento.html", "-rw-r--r--"},
        {"./usr/lib/vindolo/libvoce.so", "-rw-r--r--"},
        {"./usr/lib/vindolo/help/", "drwxr-xr-x"},
        {"./usr/lib/vindolo/help/indice.html", "-rw-r--r--"},
        {"./usr/lib/vindolo/help/lumetto.html", "-rw-r--r--"},
        {"./usr/lib/vindolo/help/schede.html", "-rw-r--r--"},
        {"./usr/lib/vindolo/help/registro.html", "-rw-r--r--"},
        {"./usr/libexec/vindolo/vindolo-message", "-rwxr-xr-x"},
        {"./usr/share/applications/vindolo.desktop", "-rw-r--r--"},
        {"./usr/share/applications/vindolo-registro.desktop", "-rw-r--r--"},
        {"./usr/share/icons/hicolor/scalable/apps/vindolo.svg", "-rw-r--r--"},
        {"./usr/share/icons/hicolor/48x48/apps/vindolo.png", "-rw-r--r--"},
        {"./usr/share/icons/hicolor/256x256/apps/vindolo.png", "-rw-r--r--"},
        {"./usr/share/metainfo/org.vindolo.Vindolo.metainfo.xml", "-rw-r--r--"},
        {"./usr/share/man/man1/vindolo.1.gz", "-rw-r--r--"},
        {"./usr/share/doc/vindolo/copyright", "-rw-r--r--"},
        {"./usr/share/doc/vindolo/changelog.gz", "-rw-r--r--"},
    };
    for (const auto& e : expected) {
        const QString path = QString::fromLatin1(e.path);
        // Checked first because operator[] on a QMap that can be changed inserts an empty entry
        // for a missing key, and the failure would then speak of a wrong mode instead of a missing
        // file.
        ASSERT_TRUE(modes.contains(path)) << e.path;
        EXPECT_EQ(modes[path], QString::fromLatin1(e.mode)) << e.path;
    }
}

// Splits the control fields into a map, checks them one by one, then takes out the control files
// and compares each maintainer script line by line with a short list of permitted lines.
TEST(Package, ControlFieldsWithComputedDependenciesAndNoScriptThatTouchesData) {
    const CommandRun c = RunCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), DebFile()});
    ASSERT_EQ(c.status, 0) << c.err.toStdString();
    QMap<QString, QString> fields;
    QString last;
    for (const QString& line : c.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A line that begins with a space continues the field before it. It is joined on with a
        // newline, less its leading space, so a Description keeps its synopsis as its first line.
        if (line.startsWith(QLatin1Char(' '))) {
            fields[last] += QLatin1Char('\n') + line.mid(1);
        } else {
            last = line.section(QLatin1Char(':'), 0, 0);
            // Takes everything after the first colon, so a value that contains colons itself stays
            // whole.
            fields[last] = line.section(QLatin1Char(':'), 1).trimmed();
        }
    }
    EXPECT_EQ(fields.value(QStringLiteral("Package")), QStringLiteral("vindolo"));
    EXPECT_EQ(fields.value(QStringLiteral("Version")), QStringLiteral(VINDOLO_VERSION));
    EXPECT_EQ(fields.value(QStringLiteral("Architecture")), Architecture());
    EXPECT_EQ(fields.value(QStringLiteral("Section")), QStringLiteral("education"));
    EXPECT_EQ(fields.value(QStringLiteral("Priority")), QStringLiteral("optional"));
    // Demands a name, a space and an address in angle brackets with exactly one "@" and no spaces
    // in it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[^<>]+ <[^@<> ]+@[^@<> ]+>$"))
                    .match(fields.value(QStringLiteral("Maintainer"))).hasMatch())
        << fields.value(QStringLiteral("Maintainer")).toStdString();

    // Versioned C and C++ runtimes and the print support of the results viewer are what
    // dpkg-shlibdeps finds (the speech server's client library among them, from libvoce.so, Qt
    // SQL from every exercise program, the class register's libxlsxwriter); the fonts, the Qt
    // packages of the plugins (SQLite's for the record of answers) and the voice's speech server
    // are named by hand.
    const QString depends = fields.value(QStringLiteral("Depends"));
    // These are plain substring searches. "(>= " asks for a computed minimum version as well as
    // the name, and the comma after "speech-dispatcher" keeps "speech-dispatcher-espeak-ng" from
    // standing in for it, which also means that it may not be the last name in the field.
    for (const char* dep : {"libc6 (>= ", "libstdc++6 (>= ", "libqt6widgets6 (>= ", "libqt6printsupport6 (>= ",
                            "libqt6svg6", "libqt6gui6", "fonts-liberation2", "libspeechd2 (>= ", "libqt6sql6 (>= ",
                            "libqt6sql6-sqlite", "speech-dispatcher,", "speech-dispatcher-espeak-ng", "libxlsxwriter4"})
        EXPECT_TRUE(depends.contains(QLatin1String(dep))) << dep << " in " << depends.toStdString();
    EXPECT_FALSE(depends.contains(QLatin1String("texttospeech"))) << depends.toStdString();

    const QString description = fields.value(QStringLiteral("Description"));
    const QString synopsis = description.section(QLatin1Char('\n'), 0, 0);
    EXPECT_FALSE(synopsis.isEmpty());
    EXPECT_LT(synopsis.size(), 80);
    EXPECT_TRUE(description.contains(QLatin1String("primary-school pupils")));
    EXPECT_TRUE(description.contains(QLatin1String("esercizi di aritmetica per la scuola primaria")));

    // The only maintainer scripts are CPack's calls of ldconfig: nothing runs at removal that
    // could reach a data folder.
    QTemporaryDir control;
    // With -e dpkg-deb writes the control files into the folder and leaves the package's own files
    // alone.
    ASSERT_EQ(RunCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), DebFile(), control.path()}).status, 0);
    // Lines are compared after trimming, so indentation is free, but any other wording fails, even
    // a harmless one. A deliberate change to the scripts has to be entered here too.
    const QStringList allowedLines = {QStringLiteral("#!/bin/sh"),
                                      QStringLiteral("set -e"),
                                      QStringLiteral("if [ \"$1\" = \"configure\" ]; then"),
                                      QStringLiteral("if [ \"$1\" = \"remove\" ]; then"),
                                      QStringLiteral("ldconfig"),
                                      QStringLiteral("fi")};
    for (const QString& name : NamesIn(control.path())) {
        // The other names allowed are postinst and postrm, so a prerm, a preinst or a conffiles
        // file makes the test fail.
        if (name == QLatin1String("control") || name == QLatin1String("md5sums")) continue;
        EXPECT_TRUE(name == QLatin1String("postinst") || name == QLatin1String("postrm")) << name.toStdString();
        const QString script = QString::fromUtf8(ReadAll(control.path() + QLatin1Char('/') + name));
        for (const QString& line : script.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            EXPECT_TRUE(allowedLines.contains(line.trimmed())) << name.toStdString() << ": " << line.toStdString();
    }
}

// One unpacked package for the tests that only read it.
class UnpackedPackage : public ::testing::Test {
protected:
    // Runs once for each test suite built on this fixture, the derived ones included, since they
    // inherit the static functions. The pointer is released from its unique_ptr because it has to
    // outlive this call; TearDownTestSuite deletes it.
    static void SetUpTestSuite() { root_ = Unpack().release(); }
    static void TearDownTestSuite() {
        delete root_;
        // The derived fixtures share this one pointer, and the next suite fills it again with an
        // unpacking of its own.
        root_ = nullptr;
    }
    static QString Root() { return root_->path(); }
    static QString Suite() { return root_->path() + QStringLiteral("/usr/lib/vindolo"); }

    static QTemporaryDir* root_;
};
QTemporaryDir* UnpackedPackage::root_ = nullptr;

// Width and height from the header of a PNG file.
QSize PngSize(const QByteArray& png) {
    // A PNG file has 8 bytes of signature, then 4 of length and 4 of chunk type, then width and
    // height of 4 bytes each: 24 in all. Anything shorter or with another start gives an invalid
    // QSize, which equals none of the expected sizes.
    if (png.size() < 24 || !png.startsWith("\x89PNG")) return {};
    auto be32 = [&](int at) {
        // The numbers are stored with the highest byte first: 0, 0, 1, 0 is 256. The casts to
        // uchar stop a byte above 127 from being extended as a negative number.
        return int((uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8) | uchar(png[at + 3]));
    };
    return {be32(16), be32(20)};
}

TEST_F(UnpackedPackage, MenuEntryStartsTheScriptWithTheIconAtBothSizesAndPassesTheValidators) {
    const QString share = Root() + QStringLiteral("/usr/share");
    const QString desktop = share + QStringLiteral("/applications/vindolo.desktop");
    const QString entry = QString::fromUtf8(ReadAll(desktop));
    // Split into lines so that each key is compared as a whole line: "Exec=vindolo --registro"
    // would not pass for "Exec=vindolo".
    const QStringList lines = entry.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=vindolo")));
    EXPECT_TRUE(QFileInfo(Root() + QStringLiteral("/usr/bin/vindolo")).isExecutable());
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=vindolo")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Categories=Education;Math;")));
    EXPECT_EQ(PngSize(ReadAll(share + QStringLiteral("/icons/hicolor/48x48/apps/vindolo.png"))), QSize(48, 48));
    EXPECT_EQ(PngSize(ReadAll(share + QStringLiteral("/icons/hicolor/256x256/apps/vindolo.png"))), QSize(256, 256));

    const CommandRun d = RunCommand(QStringLiteral("desktop-file-validate"), {desktop});
    EXPECT_EQ(d.status, 0) << d.out.toStdString() << d.err.toStdString();
    // A clean exit is not enough: the validator may print warnings or hints and still return 0, so
    // its output has to be empty too.
    EXPECT_EQ(d.out.trimmed(), QString()) << d.out.toStdString();
    // The teacher's entry beside it: the class register, through the same script.
    const QString teacher = share + QStringLiteral("/applications/vindolo-registro.desktop");
    const QStringList register_ = QString::fromUtf8(ReadAll(teacher)).split(QLatin1Char('\n'));
    EXPECT_TRUE(register_.contains(QStringLiteral("Name=Vindolo \u2013 registro della classe")));
    EXPECT_TRUE(register_.contains(QStringLiteral("Exec=vindolo --registro")));
    EXPECT_TRUE(register_.contains(QStringLiteral("Icon=vindolo")));
    const CommandRun t = RunCommand(QStringLiteral("desktop-file-validate"), {teacher});
    EXPECT_EQ(t.status, 0) << t.out.toStdString() << t.err.toStdString();
    EXPECT_EQ(t.out.trimmed(), QString()) << t.out.toStdString();
    // With --no-net the validator does not try the web addresses in the file, so the result does
    // not depend on a connection. Here the exit status alone decides.
    const CommandRun a = RunCommand(QStringLiteral("appstreamcli"),
                                    {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                     share + QStringLiteral("/metainfo/org.vindolo.Vindolo.metainfo.xml")});
    EXPECT_EQ(a.status, 0) << a.out.toStdString() << a.err.toStdString();
}

// The start script of the shared unpacked package, each test with its own home.
class StartScript : public UnpackedPackage {
protected:
    // The home has to be open as well, because one case of UnusableFolder runs the script under
    // another user id with its data folder in here.
    void SetUp() override { QFile::setPermissions(home_.path(), kOpenToAll); }

    QString Home() const { return home_.path(); }
    QString Path(const QString& relative) const { return home_.path() + QLatin1Char('/') + relative; }

    // Starts from the real environment, so that PATH and the like still work, and takes out what
    // would steer the script: the first two variables choose the data folder and could lead it to
    // real data, the two displays would let it open a dialog.
    QProcessEnvironment Env() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"VINDOLO_HOME", "XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // A new fixture object is built for each test, so each has an empty home, which is deleted
    // with the object.
    QTemporaryDir home_;
};

TEST_F(StartScript, FirstStartMakesTheFolderWithLinksAndZeroSettingsAndRunsTheLauncherThere) {
    const Start s = StartSuite(Root(), Env());
    ASSERT_TRUE(s.launcherUp) << s.err.toStdString();
    const QString folder = Path(QStringLiteral(".local/share/vindolo"));
    EXPECT_EQ(s.workDir, Canonical(folder));
    ExpectDataFolder(folder, Suite());
}

TEST_F(StartScript, WithRegistroTheClassRegisterRunsInTheDataFolderOnTheFolderAskedFor) {
    // A teacher in a folder of their own names a class folder relative to it.
    QTemporaryDir from;
    QFile::setPermissions(from.path(), kOpenToAll);
    ASSERT_TRUE(QDir(from.path()).mkdir(QStringLiteral("3B")));
    QProcess p;
    p.setProcessEnvironment(Env());
    p.setWorkingDirectory(from.path());
    // Started here and not through StartSuite, which offers no way to pass arguments or to choose
    // the working directory.
    p.start(Root() + QStringLiteral("/usr/bin/vindolo"), {QStringLiteral("--registro"), QStringLiteral("3B")});
    ASSERT_TRUE(p.waitForStarted(10000));
    const QString registro = Canonical(Suite() + QStringLiteral("/registro"));
    const QString proc = QStringLiteral("/proc/%1").arg(p.processId());
    QElapsedTimer waited;
    waited.start();
    bool up = false;
    while (p.state() != QProcess::NotRunning && waited.elapsed() < 30000 && !up) {
        // The program is started through the link in the data folder, but the exe link names the
        // real file, hence the comparison with the resolved path.
        up = QFile::symLinkTarget(proc + QStringLiteral("/exe")) == registro;
        if (!up) QThread::msleep(20);
    }
    ASSERT_TRUE(up) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QFile::symLinkTarget(proc + QStringLiteral("/cwd")), Canonical(Path(QStringLiteral(".local/share/vindolo"))));
    // The kernel ends each argument with a zero byte. "./registro" has 10 characters, and the
    // length 11 takes in the zero after them. The relative "3B" must arrive as an absolute path,
    // because the register runs in the data folder, where "3B" would mean another place.
    EXPECT_EQ(ReadAll(proc + QStringLiteral("/cmdline")), QByteArray("./registro", 11) + (from.path() + QStringLiteral("/3B")).toUtf8() + '\0');
    p.terminate();
    p.waitForFinished(10000);
}

TEST_F(StartScript, LaterStartKeepsThePupilsFilesByteForByteAndMendsTheLinks) {
    // A first start makes the folder and its links, which are then disturbed below.
    ASSERT_TRUE(StartSuite(Root(), Env()).launcherUp);
    const QString folder = Path(QStringLiteral(".local/share/vindolo"));
    auto at = [&](const char* name) { return folder + QLatin1Char('/') + QLatin1String(name); };

    QByteArray record(80, '\0');
    // As 37 is odd, the 80 values modulo 256 are all different: 11, 48, 85 and so on, with 270
    // stored as 14. A shifted, cut or re-encoded copy therefore shows.
    for (int i = 0; i < 80; ++i) record[i] = char(i * 37 + 11);
    QByteArray settings(960, '\0');
    settings[4 * 80] = 2;   // the times tables' first slot
    // The last byte is set too, so that a file cut short or padded again with zeros would differ.
    settings[959] = '\x7f';
    const QByteArray pupil = "Rossi Anna\r\nIII B\r\nScuola Manzoni\r\n";
    ASSERT_TRUE(WriteAll(at("ROSSI_AN.rs1"), record + record));
    ASSERT_TRUE(WriteAll(at("alunno.att"), pupil));
    ASSERT_TRUE(WriteAll(at("lm1.ini"), settings));

    // A link removed by hand, one left by an earlier installation elsewhere, one to a file
    // that an upgrade dropped, and two links of the family's own.
    ASSERT_TRUE(QFile::remove(at("tab")));
    ASSERT_TRUE(QFile::remove(at("quattro")));
    // QFile::link takes the target first. This target does not exist, so the link is broken, and
    // because it bears the name of a program of the suite it has to be pointed at the installation
    // again.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("old/quattro")), at("quattro")));
    // Leads into the installation folder to a file that is not there: this is the kind of link the
    // start has to take away.
    ASSERT_TRUE(QFile::link(Suite() + QStringLiteral("/vecchio"), at("vecchio")));
    ASSERT_TRUE(QDir(Home()).mkdir(QStringLiteral("archivio")));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("archivio")), at("archivio")));
    // Broken like "vecchio" but leading outside the installation, as with a USB stick not plugged
    // in. Being broken is thus no sufficient reason to remove a link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/media/chiavetta/risultati"), at("chiavetta")));

    const Start s = StartSuite(Root(), Env());
    ASSERT_TRUE(s.launcherUp) << s.err.toStdString();
    EXPECT_EQ(ReadAll(at("ROSSI_AN.rs1")), record + record);
    EXPECT_EQ(ReadAll(at("alunno.att")), pupil);
    EXPECT_EQ(ReadAll(at("lm1.ini")), settings);
    // ExpectDataFolder would not do here: the folder now holds more names than the suite's, and
    // its settings are no longer zeros.
    for (const QString& name : kSuiteNames)
        EXPECT_EQ(QFileInfo(folder + QLatin1Char('/') + name).canonicalFilePath(),
                  Canonical(Suite() + QLatin1Char('/') + name))
            << name.toStdString();
    EXPECT_FALSE(QFileInfo(at("vecchio")).isSymLink());
    EXPECT_EQ(QFileInfo(at("archivio")).symLinkTarget(), Path(QStringLiteral("archivio")));
    EXPECT_EQ(QFileInfo(at("chiavetta")).symLinkTarget(), QStringLiteral("/media/chiavetta/risultati"));
}

struct FolderCase {
    const char* label;
    const char* vindoloHome;  // below the home, or none
    const char* xdgDataHome;  // "~/..." below the home, another value as it is, or none
    const char* folder;       // where the data go, below the home
};

// GoogleTest finds this by the type of its argument and shows the label in its messages in place
// of the raw bytes of the struct.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.label; }

// StartScript already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DataFolderChoice : public StartScript, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(DataFolderChoice, LauncherRunsInTheChosenFolderAndNothingIsMadeElsewhere) {
    const FolderCase& c = GetParam();
    QProcessEnvironment env = Env();
    // A null pointer leaves the variable out of the environment altogether.
    if (c.vindoloHome) env.insert(QStringLiteral("VINDOLO_HOME"), Path(QString::fromLatin1(c.vindoloHome)));
    if (c.xdgDataHome) {
        const QString xdg = QString::fromLatin1(c.xdgDataHome);
        // "~/xdg" loses its "~" and becomes the home followed by "/xdg". A value such as "dati"
        // goes in unchanged and so stays a relative path.
        env.insert(QStringLiteral("XDG_DATA_HOME"), xdg.startsWith(QLatin1Char('~')) ? Home() + xdg.mid(1) : xdg);
    }
    const Start s = StartSuite(Root(), env);
    ASSERT_TRUE(s.launcherUp) << s.err.toStdString();
    const QString folder = Path(QString::fromLatin1(c.folder));
    // With "scuola/3B/rossi" the home may hold just "scuola": an "xdg" folder made needlessly, or
    // a hidden folder left by a program, fails the check on names below.
    EXPECT_EQ(s.workDir, Canonical(folder));
    ExpectDataFolder(folder, Suite());
    // The home holds only the path to the chosen folder.
    EXPECT_EQ(NamesIn(Home()), QStringList{QString::fromLatin1(c.folder).section(QLatin1Char('/'), 0, 0)});
}

// VINDOLO_HOME wins over XDG_DATA_HOME and is the data folder as it stands, while XDG_DATA_HOME
// has "vindolo" added to it. The labels become parts of test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    StartScript, DataFolderChoice,
    ::testing::Values(FolderCase{"VindoloHomeOverXdg", "scuola/3B/rossi", "~/xdg", "scuola/3B/rossi"},
                      FolderCase{"VindoloHomeAlone", "famiglia/luca", nullptr, "famiglia/luca"},
                      FolderCase{"XdgDataHome", nullptr, "~/xdg", "xdg/vindolo"},
                      FolderCase{"RelativeXdgIgnored", nullptr, "dati", ".local/share/vindolo"},
                      FolderCase{"EmptyXdgIgnored", nullptr, "", ".local/share/vindolo"}),
    [](const auto& info) { return std::string(info.param.label); });

// The first two keep the folder from being made, by a plain file as its parent or in its own
// place. In the third the folder exists but cannot be written to.
enum class Obstacle { FileAbove, FileInTheWay, ReadOnlyFolder };

struct UnusableCase {
    const char* label;
    Obstacle obstacle;
    const char* message;  // the first line of what the pupil's family reads
};

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.label; }

class UnusableFolder : public StartScript, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFolder, GivesTheMessageAndStatusOneAndStartsNothing) {
    const UnusableCase& c = GetParam();
    QProcessEnvironment env = Env();
    QStringList asPupil;
    QString folder;
    switch (c.obstacle) {
    case Obstacle::FileAbove:
        // A plain file cannot have a folder below it, so "appunti/vindolo" cannot be created by
        // any user, root included.
        ASSERT_TRUE(WriteAll(Path(QStringLiteral("appunti")), "x"));
        folder = Path(QStringLiteral("appunti/vindolo"));
        break;
    case Obstacle::FileInTheWay:
        ASSERT_TRUE(WriteAll(Path(QStringLiteral("vindolo")), "x"));
        folder = Path(QStringLiteral("vindolo"));
        break;
    case Obstacle::ReadOnlyFolder:
        folder = Path(QStringLiteral("classe"));
        ASSERT_TRUE(QDir(Home()).mkdir(QStringLiteral("classe")));
        // Mode 0555: it can be listed and entered, but nothing can be created in it.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        // As root every folder is writable: the script runs as a pupil's account would.
        if (geteuid() == 0)
            asPupil = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups")};
        break;
    }
    env.insert(QStringLiteral("VINDOLO_HOME"), folder);
    // The prefix is empty except in the read-only case run by root.
    const Start s = StartSuite(Root(), env, asPupil);
    EXPECT_FALSE(s.launcherUp);
    EXPECT_EQ(s.status, 1) << s.err.toStdString();
    // The message has a fixed shape: the sentence, then the folder concerned on a line of its own.
    // The later text must name VINDOLO_HOME, the variable that leads elsewhere.
    EXPECT_TRUE(s.err.startsWith(QString::fromUtf8(c.message) + QLatin1Char('\n') + folder + QLatin1Char('\n')))
        << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QLatin1String("VINDOLO_HOME"))) << s.err.toStdString();
    if (c.obstacle == Obstacle::ReadOnlyFolder) {
        // A refusal must leave nothing half made behind, neither links nor settings.
        EXPECT_EQ(NamesIn(folder), QStringList());
    }
    if (c.obstacle == Obstacle::FileInTheWay) {
        // The file found in the folder's place keeps its one byte: the script may not replace it.
        EXPECT_EQ(ReadAll(folder), QByteArray("x"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    StartScript, UnusableFolder,
    ::testing::Values(
        UnusableCase{"FileAbove", Obstacle::FileAbove, "Vindolo non riesce a creare la cartella dei dati"},
        UnusableCase{"FileInTheWay", Obstacle::FileInTheWay, "Vindolo non riesce a creare la cartella dei dati"},
        UnusableCase{"ReadOnlyFolder", Obstacle::ReadOnlyFolder,
                     "Vindolo non riesce a scrivere nella cartella dei dati"}),
    [](const auto& info) { return std::string(info.param.label); });

struct DisplayCase {
    const char* label;
    const char* variable;  // the display the script sees, or none
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.label; }

// Not derived from StartScript, since the test changes a file of the package and the shared root
// must stay as it was unpacked.
class MessageDialog : public ::testing::TestWithParam<DisplayCase> {};

// The dialog program of a package of its own is replaced by one that writes down what it was
// asked to show.
TEST_P(MessageDialog, ShowsTheMessageOnlyWhenThereIsADisplay) {
    const std::unique_ptr<QTemporaryDir> root = Unpack();
    const QString dialog = root->path() + QStringLiteral("/usr/libexec/vindolo/vindolo-message");
    const QString shown = root->path() + QStringLiteral("/shown.txt");
    // Asserting the removal also proves that the package ships a dialog program at this path.
    ASSERT_TRUE(QFile::remove(dialog));
    ASSERT_TRUE(WriteAll(dialog, "#!/bin/sh\nprintf '%s' \"$*\" > \"$(dirname \"$0\")/../../../shown.txt\"\n"));
    // WriteAll makes an ordinary file without the execute bit, and the script could not run it.
    ASSERT_TRUE(QFile::setPermissions(dialog, kOpenToAll));

    QTemporaryDir home;
    ASSERT_TRUE(WriteAll(home.path() + QStringLiteral("/appunti"), "x"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("VINDOLO_HOME"), home.path() + QStringLiteral("/appunti/vindolo"));
    // Nothing listens on ":77" for this test. The replaced dialog never connects, so it is enough
    // that the variable is set.
    if (GetParam().variable) env.insert(QString::fromLatin1(GetParam().variable), QStringLiteral(":77"));

    const Start s = StartSuite(root->path(), env);
    EXPECT_EQ(s.status, 1) << s.err.toStdString();
    if (GetParam().variable) {
        // Read as soon as the script has ended, so the dialog must have finished by then. A
        // missing file reads as empty and fails the next check.
        const QString message = QString::fromUtf8(ReadAll(shown));
        EXPECT_TRUE(message.startsWith(QStringLiteral("Vindolo non riesce a creare la cartella dei dati\n") + home.path() +
                                       QStringLiteral("/appunti/vindolo\n\n")))
            << message.toStdString();
        // The same text goes to standard error as well, so a start from a terminal shows it even
        // when a dialog appears.
        EXPECT_TRUE(s.err.startsWith(message)) << s.err.toStdString();
    } else {
        EXPECT_FALSE(QFile::exists(shown));
    }
}

INSTANTIATE_TEST_SUITE_P(StartScript, MessageDialog,
                         ::testing::Values(DisplayCase{"X11", "DISPLAY"}, DisplayCase{"Wayland", "WAYLAND_DISPLAY"},
                                           DisplayCase{"NoDisplay", nullptr}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
