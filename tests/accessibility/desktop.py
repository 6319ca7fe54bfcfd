"""A desktop of the test's own for the suite's programs, read as a screen reader reads it.

An X server (Xvfb, on the first free display), a session bus and the accessibility bus
(at-spi-bus-launcher) are started for the test alone, with their own runtime folder, so that
tests of other people running at the same time never meet. The programs run there with Qt's
bridge to the accessibility bus always on; their windows are read through pyatspi, as Orca
reads them, and worked with keys sent through the X server (xdotool key), never a mouse event.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

TIMEOUT = 60  # seconds for anything the desktop has to do (a machine busy with other tests is slow); only a hang takes longer


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Desktop:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="vindolo-desktop-")
        self.processes = []
        self.env = dict(os.environ)
        for name in ("SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        runtime = os.path.join(self.root, "runtime")
        home = os.path.join(self.root, "home")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(home)
        self.env.update({
            "XDG_RUNTIME_DIR": runtime,
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        })
        self._start_x()
        self._start_buses()
        # pyatspi finds the accessibility bus through the session bus of the environment.
        os.environ.clear()
        os.environ.update(self.env)
        import pyatspi  # noqa: E402 (only now that the buses of the test are known)
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.glib = GLib
        self.events = []
        self._listening = False

    # ---- the servers

    def _start_x(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env)
        os.close(write_fd)
        self.processes.append(xvfb)
        number = b""
        deadline = time.time() + TIMEOUT
        with os.fdopen(read_fd, "rb") as pipe:
            while time.time() < deadline and not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        check(number.strip().isdigit(), "Xvfb did not start")
        self.env["DISPLAY"] = ":" + number.strip().decode()

    def _start_buses(self):
        out = subprocess.run(["dbus-launch", "--sh-syntax"], env=self.env, capture_output=True, text=True,
                             timeout=TIMEOUT, check=True).stdout
        address = re.search(r"DBUS_SESSION_BUS_ADDRESS='([^']*)'", out)
        pid = re.search(r"DBUS_SESSION_BUS_PID=(\d+)", out)
        check(address and pid, "dbus-launch gave no session bus: " + out)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address.group(1)
        self.bus_pid = int(pid.group(1))
        launcher = "/usr/libexec/at-spi-bus-launcher"
        check(os.path.exists(launcher), "at-spi-bus-launcher is missing (Debian's at-spi2-core)")
        self.processes.append(subprocess.Popen([launcher, "--launch-immediately"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    def start(self, program, cwd):
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        p = subprocess.Popen([program], cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.processes.append(p)
        return p

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(5)
        try:
            os.kill(self.bus_pid, signal.SIGTERM)
        except (AttributeError, ProcessLookupError):
            pass
        shutil.rmtree(self.root, ignore_errors=True)

    # ---- the keyboard

    def keys(self, *keys):
        """Presses keys as the pupil does, one after another (xdotool's names: Tab, space, Return)."""
        subprocess.run(["xdotool", "key", "--delay", "80"] + list(keys), env=self.env, check=True, timeout=TIMEOUT)
        self.pump(0.3)

    def focus_window(self, title):
        """Gives the keys to the showing window of that title (a regular expression), as a window
        manager does when one goes back to a window with Alt+Tab."""
        def run(*args):
            return subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, text=True,
                                  timeout=TIMEOUT).stdout
        names = {}
        for window in run("search", "--onlyvisible", "--name", ".*").split():
            names[window] = run("getwindowname", window).rstrip("\n")
        found = [window for window, name in names.items() if re.search(title, name)]
        check(len(found) == 1, "the windows called %r: %r of %r" % (title, found, names))
        subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=self.env, check=True, timeout=TIMEOUT)
        self.pump(0.3)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "80", text], env=self.env, check=True, timeout=TIMEOUT)
        self.pump(0.3)

    # ---- what a screen reader reads

    def listen(self):
        """Keeps every change of a name or a description, and every window that comes up."""
        if self._listening:
            return
        self._listening = True

        def keep(event):
            try:
                source = event.source
                self.events.append((event.type, source.getRoleName(), source.name, event.detail1, source.description))
            except Exception:  # an object gone before its event is read
                pass
        self._keep = keep
        for kind in ("object:property-change:accessible-name", "object:property-change:accessible-description",
                     "object:state-changed:focused", "window:activate"):
            self.pyatspi.Registry.registerEventListener(keep, kind)

    def pump(self, seconds=0.0):
        deadline = time.time() + seconds
        context = self.glib.MainContext.default()
        while True:
            while context.iteration(False):
                pass
            if time.time() >= deadline:
                return
            time.sleep(0.02)

    def wait(self, what, find, timeout=TIMEOUT, quiet=False):
        deadline = time.time() + timeout
        while True:
            self.pump()
            try:
                found = find()
            except Exception:  # the tree changes as it is read
                found = None
            if found:
                return found
            if time.time() > deadline:
                if quiet:
                    return None
                raise Failure("gave up waiting for " + what)
            time.sleep(0.1)

    def application(self, name):
        def find():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == name:
                    return app
            return None
        return self.wait("the program " + name + " on the accessibility bus", find)

    def gone(self, name, timeout=TIMEOUT):
        def find():
            desktop = self.pyatspi.Registry.getDesktop(0)
            return all(desktop.getChildAtIndex(i) is None or desktop.getChildAtIndex(i).name != name
                       for i in range(desktop.childCount))
        return self.wait(name + " to end", find, timeout)

    def window(self, app, role, name=None):
        """The showing top-level window of that role (and name, the blanks around it aside)."""
        def find():
            for i in range(app.childCount):
                w = app.getChildAtIndex(i)
                if w is None or w.getRoleName() != role or not showing(w, self.pyatspi):
                    continue
                if name is None or w.name.strip() == name:
                    return w
            return None
        return self.wait("a %s %r" % (role, name), find)

    def focused(self, app):
        def find():
            for obj in walk(app, self.pyatspi):
                if obj.getState().contains(self.pyatspi.STATE_FOCUSED):
                    return obj
            return None
        return self.wait("the focus", find)

    def changed_names(self, role=None):
        """The names that objects (of that role) took, in the order of their events."""
        return [e[2] for e in self.events
                if e[0] == "object:property-change:accessible-name" and (role is None or e[1] == role)]

    def changed_descriptions(self):
        return [e[4] for e in self.events if e[0] == "object:property-change:accessible-description"]

    def focus_moves(self):
        """(role, name) of each object that gained the focus, in order: menus are read this way."""
        return [(e[1], e[2]) for e in self.events if e[0] == "object:state-changed:focused" and e[3] == 1]


def showing(obj, pyatspi):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def walk(obj, pyatspi):
    """obj and everything in it that is showing, as a reader goes through a window; the cells
    of a table are read through the table itself, as a reader moves among them."""
    stack = [obj]
    while stack:
        o = stack.pop()
        if o is None:
            continue
        yield o
        if o.getRoleName() == "table":
            continue
        for i in reversed(range(o.childCount)):
            c = o.getChildAtIndex(i)
            if c is not None and showing(c, pyatspi):
                stack.append(c)


def controls(window, pyatspi):
    """(role, name) of every control a pupil can reach: what takes the focus or can be pressed."""
    out = []
    for o in walk(window, pyatspi):
        if o is window:
            continue
        state = o.getState()
        try:
            action = o.queryAction()
            pressable = any(action.getName(i) in ("press", "Press") for i in range(action.nActions))
        except NotImplementedError:
            pressable = False
        if state.contains(pyatspi.STATE_FOCUSABLE) or pressable:
            out.append((o.getRoleName(), o.name, o))
    return out
