/*
 * Runs a private Xvfb process and holds one Xlib connection to it, through which the screen's
 * pixels, mapped windows and keyboard focus are read. The constructor starts the server, learns
 * its display number, connects, and sets display_ as its last step; when it stops earlier, error_
 * says why and the queries, finding dpy_ null, return empty results. Input and started programs do
 * not use that connection: they are child processes that get the display's name through their
 * environment. The destructor closes the connection before it ends the server.
 */
#include "xserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

::Display* Dpy(void* d) { return static_cast<::Display*>(d); }

// A window that goes between two requests about it (a message closing) is no failure of the
// test: Xlib's own handler would end the process; the request fails and the window is passed.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

// The child of the root that holds w.
::Window TopLevel(::Display* d, ::Window w) {
    const ::Window rootWindow = DefaultRootWindow(d);
    // Climbs from parent to parent, since the window asked about may lie several levels below the
    // root. The root itself, or a window that vanishes on the way, gives 0.
    while (w != 0 && w != rootWindow) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
        // Xlib allocates the list of children on each query, so it is freed even though only the
        // parent is wanted.
        if (children) XFree(children);
        if (parent == rootWindow) return w;
        w = parent;
    }
    return 0;
}

QString NameOf(::Display* d, ::Window w) {
    char* name = nullptr;
    QString title;
    // A window of 0, as TopLevel gives when it finds none, ends here with an empty title and no
    // request sent.
    if (w && XFetchName(d, w, &name) && name) {
        title = QString::fromLatin1(name);
        XFree(name);
    }
    return title;
}

}  // namespace

bool WaitFor(const std::function<bool()>& cond, int ms) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tried before the clock is looked at, so one that already holds succeeds
    // even with ms at 0. No event loop runs in between: a condition that depends on a QProcess has
    // to pump it itself, as the constructor's does with waitForReadyRead.
    while (!cond()) {
        if (clock.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

XServer::XServer(QSize screen) : size_(screen) {
    // The server writes the number of the display it took on its standard output.
    xvfb_.start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                 QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
                 QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!xvfb_.waitForStarted(10000)) {
        error_ = QStringLiteral("Xvfb does not start: ") + xvfb_.errorString();
        return;
    }
    QByteArray out;
    // The number can arrive in pieces, so only the newline shows it is complete. A server that has
    // died ends the wait at once instead of using up the 15 seconds.
    WaitFor(
        [&] {
            xvfb_.waitForReadyRead(50);
            out += xvfb_.readAllStandardOutput();
            return out.contains('\n') || xvfb_.state() != QProcess::Running;
        },
        15000);
    const QString number = QString::fromLatin1(out).trimmed();
    if (number.isEmpty()) {
        error_ = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(xvfb_.readAllStandardError());
        return;
    }
    const QByteArray name = ":" + number.toLatin1();
    // The handler holds for the whole process, not just for this connection.
    XSetErrorHandler(IgnoreError);
    dpy_ = XOpenDisplay(name.constData());
    if (!dpy_) {
        error_ = QStringLiteral("cannot open the display ") + QString::fromLatin1(name);
        return;
    }
    QFile::setPermissions(runtimeDir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    display_ = QString::fromLatin1(name);
}

XServer::~XServer() {
    // Xlib ends the process when a connection in use loses its server, so this must come before
    // terminate().
    if (dpy_) XCloseDisplay(Dpy(dpy_));
    if (xvfb_.state() != QProcess::NotRunning) {
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(5000)) {
            xvfb_.kill();
            xvfb_.waitForFinished(5000);
        }
    }
}

QImage XServer::Grab(const QRect& part) const {
    if (!dpy_) return {};
    const QRect screen(QPoint(0, 0), size_);
    // An empty part means the whole screen. The clipping matters because XGetImage fails for a
    // rectangle that reaches outside the root window.
    const QRect r = part.isEmpty() ? screen : part.intersected(screen);
    QImage image(size_, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (r.isEmpty()) return image;
    ::Display* d = Dpy(dpy_);
    XImage* xi = XGetImage(d, DefaultRootWindow(d), r.x(), r.y(), static_cast<unsigned>(r.width()),
                           static_cast<unsigned>(r.height()), AllPlanes, ZPixmap);
    if (!xi) return {};
    // A 24-bit screen comes in 32-bit pixels of the machine's byte order, read as they are;
    // any other, a pixel at a time.
    const bool direct = xi->bits_per_pixel == 32 && xi->red_mask == 0xff0000 && xi->green_mask == 0xff00 &&
                        xi->blue_mask == 0xff && xi->byte_order == (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst);
    for (int y = 0; y < r.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(r.y() + y)) + r.x();
        if (direct) {
            // Rows are bytes_per_line apart, which may be more than the width times four because
            // of padding.
            const auto* from = reinterpret_cast<const quint32*>(xi->data + static_cast<ptrdiff_t>(y) * xi->bytes_per_line);
            for (int x = 0; x < r.width(); ++x) line[x] = 0xff000000u | (from[x] & 0xffffffu);
            continue;
        }
        for (int x = 0; x < r.width(); ++x) {
            const unsigned long p = XGetPixel(xi, x, y);
            line[x] = qRgb(static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff));
        }
    }
    XDestroyImage(xi);
    return image;
}

std::vector<XServer::Window> XServer::Windows() const {
    std::vector<Window> windows;
    if (!dpy_) return windows;
    ::Display* d = Dpy(dpy_);
    XSync(d, False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return windows;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        // A window destroyed since the list was taken fails here and is skipped, like one that is
        // not viewable.
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        windows.push_back({NameOf(d, children[i]), QRect(a.x, a.y, a.width, a.height)});
    }
    if (children) XFree(children);
    return windows;
}

QString XServer::Focused() const {
    if (!dpy_) return {};
    ::Display* d = Dpy(dpy_);
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // These two are special values and not windows, so they must not reach TopLevel.
    if (focus == PointerRoot || focus == None) return {};
    return NameOf(d, TopLevel(d, focus));
}

std::vector<XServer::Window> XServer::Named(const QString& name) const {
    std::vector<Window> named;
    for (const Window& w : Windows())
        if (w.name == name) named.push_back(w);
    return named;
}

bool XServer::Do(const QStringList& args) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    // Also false when xdotool could not be started at all.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::unique_ptr<QProcess> XServer::Start(const QString& program, const QString& workDir) const {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // Set explicitly, so that a platform chosen for the test process itself is not inherited.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    // No session bus of anyone else's: nothing to say, nothing to read aloud.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("0"));
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(workDir);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Returns without waiting for the start. The caller owns the process, and destroying the
    // QProcess kills a program that still runs.
    p->start(program, {});
    return p;
}
