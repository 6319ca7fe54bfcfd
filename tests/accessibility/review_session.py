#!/usr/bin/python3
"""A review of the times tables as the pupil works it, from the outside: the installed programs
on a desktop of the test's own (desktop.py), with keys sent through the X server.

  review_session.py BIN_DIR HELP_DIR ANSWERS_HELPER [page]

The pupil's record of answers is made before the suite starts: the programs' own writer
(answers_helper log) records 7 x 8 answered well twice and then missed, and a division missed
an hour earlier is added beside it. The launcher then says under the pupil's name that two
tables are due; tab's setup window offers the review, which the arrows choose; the review asks
the division first (the most overdue), then 7 x 8; the division, missed, comes back three
questions later; the session is recorded with the review's code.

With page, the same record (and 3 x 4 quick, 6 x 7 slow, contarello's 2 + 3) is read on the
progress window's page of what the pupil knows, as a screen reader reads it: its grids tables
whose cells say their fact and how sure the pupil is, the cell the keys move to told as the
focus.
"""

import os
import sqlite3
import subprocess
import sys
import time
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree

from desktop import Desktop, Failure, check, walk
from keyboard_session import Session, numbers_in, results_record

REVIEW = "ripasso delle tabelline da ripassare"


def make_record(install, helper, more=()):
    """7x8 right, right, wrong through the programs' writer; 56:8 wrong an hour ago; more:
    (program, fact, ms) answered right, in a session of that program."""
    with open(os.path.join(install, "alunno.att"), "wb") as f:
        f.write(b"Anna Rossi\r\nIII B\r\nManzoni\r\n")
    out = subprocess.run([helper, "log", install, "tab", "3"], capture_output=True, text=True, timeout=60).stdout
    check("flushed\t1" in out, "the writer did not keep the answers: %r" % out)
    db = sqlite3.connect(os.path.join(install, "Anna_Ros.risposte.db"))
    at = int(time.time() * 1000) - 3600 * 1000
    with db:
        session = db.execute("INSERT INTO sessions (program, code, level, pupil, started_at) VALUES"
                             " ('tab', 'TABL:_2_9-15', 0, 'Anna Rossi', ?)", (at,)).lastrowid
        db.execute("INSERT INTO answers (session, answered_at, step, fact, typed, expected, correct, attempt, ms,"
                   " timed_out) VALUES (?, ?, 'answer', '56:8', '6', '7', 0, 1, 3000, 0)", (session, at))
        sessions = {"tab": session}
        for i, (program, fact, ms) in enumerate(more):
            if program not in sessions:
                sessions[program] = db.execute(
                    "INSERT INTO sessions (program, code, level, pupil, started_at) VALUES"
                    " (?, 'CONTAR+2_10', 2, 'Anna Rossi', ?)", (program, at)).lastrowid
            db.execute("INSERT INTO answers (session, answered_at, step, fact, typed, expected, correct, attempt,"
                       " ms, timed_out) VALUES (?, ?, 'answer', ?, '1', '1', 1, 1, ?, 0)",
                       (sessions[program], at + 1000 * (i + 1), fact, ms))
    db.close()
    # The launcher asks the pupil's name again, as on a first start: the same key.
    os.remove(os.path.join(install, "alunno.att"))


def answer(s, app, shown, expect, typed):
    """Waits for the question of these two numbers, types the answer and closes the feedback."""
    d = s.d
    d.wait("the question of %r" % (expect,), lambda: numbers_in(shown.name)[:2] == list(expect), 10, quiet=True)
    check(numbers_in(shown.name)[:2] == list(expect), "the question reads %r, not of %r" % (shown.name, expect))
    before = shown.name
    d.type(typed)
    s.close_alert(app)
    return before


def run(s, helper):
    d = s.d
    make_record(s.install, helper)
    s.store(4, {2: 2, 3: 9})  # the tables from 2 to 9, multiplications, no time limit
    app = s.launch()
    frame = d.window(app, "frame", "Vindolo: Anna Rossi III B - Manzoni")
    lines = [o.name for o in walk(frame, s.a11y) if o.getRoleName() == "label"]
    check("Oggi ci sono 2 tabelline da ripassare" in lines, "the launcher's lines are %r" % lines)

    tab, setup = s.setup_window()
    item = d.wait("the review offered", lambda: next(
        (o for o in walk(setup, s.a11y) if o.name == REVIEW and
         o.getState().contains(s.a11y.STATE_ENABLED)), None))
    check(item is not None, "the review is not offered")
    s.tab_to(tab, "tabellina della moltiplicazione")
    s.move_focus("Down")
    s.move_focus("Down")
    s.expect_focus(tab, REVIEW, "the arrows in the kinds")
    check(item.getState().contains(s.a11y.STATE_CHECKED), "the review is not chosen")
    d.keys("Return")

    window = s.exercise_window(tab, "Le tabelline")
    field = d.focused(tab)
    shown = s.question_label(window, field)
    check("diviso" in shown.name, "the first question reads %r" % shown.name)
    answer(s, tab, shown, (56, 8), "6")   # the most overdue, missed again
    answer(s, tab, shown, (7, 8), "56")   # due since the writer's miss
    # The list is over: a drawn multiplication, answered well.
    d.wait("the third question", lambda: numbers_in(shown.name)[:2] != [7, 8], 10, quiet=True)
    table, factor = numbers_in(shown.name)[:2]
    check("per" in shown.name, "the third question reads %r" % shown.name)
    d.type(str(table * factor))
    s.close_alert(tab)
    # The division missed at the first question, three questions later.
    answer(s, tab, shown, (56, 8), "7")
    s.stop(tab)
    return s.recorded_one("TABLR_2_9-0", right=3, count=4)


def run_page(s, helper):
    d = s.d
    a11y = s.a11y
    make_record(s.install, helper, more=[("tab", "3x4", 1000), ("tab", "6x7", 9000), ("tab", "6x7", 9000),
                                         ("contarello", "2+3", 1000)])
    with open(os.path.join(s.install, "alunno.att"), "wb") as f:
        f.write(b"Anna Rossi\r\nIII B\r\nManzoni\r\n")
    with open(os.path.join(s.install, "Anna_Ros.rs1"), "wb") as f:
        f.write(results_record("01/12/26", "TABLX_2_9-15", 2, 3))
    d.start(os.path.join(s.install, "lumetto"), s.install)
    app = d.application("lumetto")
    d.window(app, "frame", "Vindolo")
    d.listen()
    s.expect_focus(app, "Esercizi", "the launcher's first button")
    s.move_focus("Tab")
    s.expect_focus(app, "Risultati", "Tab to the results")
    d.keys("Return")
    d.wait("the results menu", lambda: d.focus_moves() and d.focus_moves()[-1][0] == "menu item")
    for _ in range(8):
        if d.focus_moves()[-1] == ("menu item", "Andamento dei risultati"):
            break
        s.move_focus("Down")
    d.keys("Return")
    progress = d.window(app, "frame", "Andamento dei risultati")
    # The next page with Control and Tab; Tab then goes to its grids.
    s.tab_to(app, "Esercizi")
    d.keys("ctrl+Tab")
    d.wait("the page of what the pupil knows", lambda: next(
        (o for o in walk(progress, a11y) if o.name == "Caselle dei calcoli"), None))
    s.tab_to(app, "Caselle dei calcoli")
    s.expect_named(progress)
    chart = d.focused(app)
    grids = d.wait("the grids", lambda: [chart.getChildAtIndex(i) for i in range(chart.childCount)
                                        if chart.getChildAtIndex(i).getRoleName() == "table"])
    check([g.name for g in grids] == ["Addizioni", "Tabelline"], "the grids are %r" % [g.name for g in grids])
    table = grids[1].queryTable()
    check((table.nRows, table.nColumns) == (6, 11), "the tables' grid has %d rows, %d columns" % (table.nRows, table.nColumns))
    check((table.getRowDescription(4), table.getColumnDescription(8)) == ("tabellina 7", "per 8"),
          "the grid heads 7 x 8 as %r" % [table.getRowDescription(4), table.getColumnDescription(8)])
    for (row, column), name in (((0, 0), "3 \u00D7 0, mai chiesta"), ((0, 4), "3 \u00D7 4, sa bene (esatta e rapida)"),
                                ((3, 7), "6 \u00D7 7, esatta ma lenta, da ripassare"),
                                ((4, 8), "7 \u00D7 8, sbagliata di recente, da ripassare"),
                                ((5, 7), "8 \u00D7 7, sbagliata di recente, da ripassare")):
        cell = table.getAccessibleAt(row, column)
        check(cell.name == name and cell.getRoleName() == "table cell", "the cell reads %r, not %r" % (cell.name, name))
    history = table.getAccessibleAt(4, 8).description
    check(history.startswith("7 \u00D7 8: 3 volte, 2 esatte, l'ultima sbagliata"), "7 x 8's history reads %r" % history)
    # The first cell of the first grid is the focus as the grids take the keys; Page Down goes to
    # the next grid, the arrows within it, Page Up back to the same row and column or the
    # nearest the grid before has; each move told.
    d.wait("the first cell as the focus", lambda: ("table cell", "0 + 0, mai chiesta") in d.focus_moves())
    for key, reached in (("Next", "3 \u00D7 0, mai chiesta"),
                         (["Down"] * 4 + ["Right"] * 8, "7 \u00D7 8, sbagliata di recente, da ripassare"),
                         ("End", "7 \u00D7 10, mai chiesta"), ("Prior", "2 + 3, sa bene (esatta e rapida)")):
        for k in [key] if isinstance(key, str) else key:
            s.move_focus(k)
        check(d.focus_moves()[-1] == ("table cell", reached), "%s came to %r, not %r" % (key, d.focus_moves()[-1], reached))
    check(grids[0].queryTable().getAccessibleAt(2, 3).getState().contains(a11y.STATE_FOCUSED),
          "the cell of the focus is not focused")
    d.keys("Escape")
    d.wait("the progress window to close", lambda: not progress.getState().contains(a11y.STATE_SHOWING))
    return None


def main():
    mode = sys.argv[4] if len(sys.argv) > 4 else "review"
    bin_dir, help_dir, helper = sys.argv[1:4]
    d = Desktop()
    try:
        install = os.path.join(d.root, "vindolo")
        os.makedirs(install)
        for name in ("lumetto", "tab", "libvd1.so", "libandamento.so", "libvoce.so"):
            if os.path.exists(os.path.join(bin_dir, name)):
                os.symlink(os.path.join(bin_dir, name), os.path.join(install, name))
        os.symlink(help_dir, os.path.join(install, "help"))
        with open(os.path.join(install, "lm1.ini"), "wb") as f:
            f.write(bytes(12 * 80))
        if mode == "page":
            run_page(Session(d, install, "lumetto"), helper)
        else:
            code, right, count = run(Session(d, install, "tab"), helper)
            print("recorded: %s, %d right of %d" % (code, right, count))
    except Failure as e:
        traceback.print_exc()
        print("FAILED:", e)
        return 1
    finally:
        d.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
