#!/usr/bin/python3
"""The class register as the teacher runs it, on a desktop of the test's own (desktop.py).

  registro_outside.py BIN_DIR FIXTURE WRITER

The test's class folder is made with FIXTURE, and a pupil set to work in a folder of the same
class with WRITER (sessions and answers recorded, archived every few). The register is started
on the class from an installation folder of its own, read through the accessibility bus (its
window, the table's rows, the sentences of what the class misses), a pupil's page opened with a
double click of the mouse on the pupil's name; then "Aggiorna" is pressed again and again while
the pupil writes, and the register is killed in the middle of a reading. Every file of every
other pupil is then as it was, byte for byte, and nothing was made in the class folder; the
pupil's program, killed in its turn, leaves a record of answers of whole sessions that SQLite
finds sound.
"""

import faulthandler
import hashlib
import os
import signal
import sqlite3
import subprocess
import sys
import time
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "accessibility"))

from desktop import TIMEOUT, Desktop, Failure, check, walk  # noqa: E402

PUPILS = ["Luca Bianchi", "Ugo Blu", "documenti", "Sara Neri", "Anna Rossi", "senza-nome", "Giulia Verdi"]
SESSIONS = 100000  # more than the test lasts: the pupil is still at work when it ends


def prints(folder, leave_out):
    """Every entry under folder but leave_out: its size, mode, time of change and digest."""
    out = {}
    for base, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if os.path.join(base, d) != leave_out]
        for name in dirs + files:
            path = os.path.join(base, name)
            st = os.lstat(path)
            digest = ""
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    digest = hashlib.sha256(f.read()).hexdigest()
            out[os.path.relpath(path, folder)] = (st.st_size, st.st_mode, st.st_mtime_ns, digest)
    return out


def names_in(window, pyatspi, role):
    return [o.name for o in walk(window, pyatspi) if o.getRoleName() == role]


def main():
    faulthandler.dump_traceback_later(170, exit=True)  # a hang says where it was
    bin_dir, fixture, writer_bin = sys.argv[1:4]
    d = Desktop()
    try:
        root = os.path.join(d.root, "server")
        klass = os.path.join(root, "3B")
        subprocess.run([fixture, klass], check=True, timeout=TIMEOUT)
        at_work = os.path.join(klass, "blu-marta")
        os.makedirs(at_work)
        # A session every 50 ms: busier than any pupil, and still room for a reader between them.
        writer = subprocess.Popen([writer_bin, at_work, str(SESSIONS), "7", "50"], stdout=subprocess.PIPE, text=True)
        d.processes.append(writer)
        check(writer.stdout.readline().strip() == "pronto", "the pupil at work did not start")
        before = prints(klass, at_work)

        # The teacher's own installation folder: the register's choices go there, nowhere else.
        teacher = os.path.join(d.root, "insegnante")
        os.makedirs(teacher)
        env = dict(d.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        register = subprocess.Popen([os.path.join(bin_dir, "registro"), klass], cwd=teacher, env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        d.processes.append(register)
        app = d.application("registro")
        window = d.wait("the register's window", lambda: d.window(app, "frame", "Registro della classe 3B"), timeout=90)

        # The class at a glance: every pupil a row (the one at work among them), the sentences.
        # The table's cells as a reader goes through them, those scrolled out of sight too.
        def rows():
            table = next((o for o in walk(window, d.pyatspi) if o.getRoleName() == "table"), None)
            if table is None:
                return None
            names = [table.getChildAtIndex(i).name for i in range(table.childCount)]
            return names if all(p in names for p in PUPILS) and "Marta Blu" in names else None
        if not d.wait("every pupil's row", rows, timeout=90, quiet=True):
            raise Failure("not every pupil's row")
        labels = names_in(window, d.pyatspi, "label")
        check(any("Tabelline: 7 \u00d7 8 \u00e8 sbagliato da" in text for text in labels),
              "no sentence of what the class misses: %r" % labels)

        # A pupil's page: a double click on Anna's name opens her progress window.
        table = next(o for o in walk(window, d.pyatspi) if o.getRoleName() == "table")
        anna = next(c for c in (table.getChildAtIndex(i) for i in range(table.childCount))
                    if c.getRoleName() == "table cell" and c.name == "Anna Rossi")
        x, y, w, h = anna.queryComponent().getExtents(d.pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "--repeat", "2",
                        "--delay", "60", "1"], env=d.env, check=True, timeout=TIMEOUT)
        page = d.window(app, "frame", "Andamento dei risultati")
        check(any("Anna Rossi" in text for text in names_in(page, d.pyatspi, "label")),
              "the page is not Anna's: %r" % names_in(page, d.pyatspi, "label"))

        # "Aggiorna" again and again while the pupil writes, then the register killed midway.
        refresh = d.wait("Aggiorna", lambda: next(
            (o for o in walk(window, d.pyatspi) if o.getRoleName() == "push button" and o.name == "Aggiorna"), None))
        x, y, w, h = refresh.queryComponent().getExtents(d.pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "--repeat", "6",
                        "--delay", "150", "1"], env=d.env, check=True, timeout=TIMEOUT)
        d.processes.append(subprocess.Popen(["xdotool", "click", "--repeat", "20", "--delay", "30", "1"], env=d.env))
        time.sleep(0.3)
        if register.poll() is not None:
            raise Failure("the register ended by itself: %s" % register.stderr.read().decode())
        register.send_signal(signal.SIGKILL)
        register.wait(TIMEOUT)

        after = prints(klass, at_work)
        changed = sorted(set(before.items()) ^ set(after.items()))
        check(not changed, "the class folder changed: %r" % changed)
        # The pupil's program killed too, in the middle of its work: its record of answers
        # holds whole sessions of ten.
        if writer.poll() is not None:
            raise Failure("the pupil at work stopped with %d" % writer.returncode)
        writer.send_signal(signal.SIGKILL)
        writer.wait(TIMEOUT)
        # Opened to write, as the pupil's next program opens it: a transaction the kill cut is
        # rolled back first.
        db = sqlite3.connect(os.path.join(at_work, "Marta_Bl.risposte.db"))
        answers = db.execute("SELECT count(*) FROM answers").fetchone()[0]
        check(answers > 0 and answers % 10 == 0, "the pupil's record holds %d answers" % answers)
        check(db.execute("PRAGMA integrity_check").fetchone()[0] == "ok", "the record of answers is damaged")
        db.close()
        check(sorted(os.listdir(teacher)) == ["vindolo.ini"], "the teacher's folder has %r" % os.listdir(teacher))
        print("ok: %d entries of the class unchanged" % len(after))
        return 0
    except Failure as f:
        print("FAILED:", f)
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    finally:
        d.close()


if __name__ == "__main__":
    sys.exit(main())
