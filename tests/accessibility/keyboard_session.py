#!/usr/bin/python3
"""A pupil's session of one exercise program from the launcher to the grade, with the keyboard
alone and read as a screen reader reads it, on a desktop of the test's own (desktop.py).

  keyboard_session.py BIN_DIR HELP_DIR PROGRAM

The suite runs from an installation folder made here (the programs of BIN_DIR, the help, a
settings file of zeros, no pupil yet). The launcher is read (a window named Vindolo, three
named picture buttons), the name dialog answered with the keys, the program chosen from the
exercise menu with the arrows and Return; its setup window and its exercise window are read,
a question answered and its change seen as an event on the accessibility bus, the feedback
dialogs read and closed with Return, stop reached with Tab and pressed with Space, the grade
read and closed; the session is then in the pupil's results file. For PROGRAM lumetto the
launcher's own windows are opened from its results menu, read and closed with Escape: the
results viewer, the progress window (Return on a row of its table) and the worksheets. For
PROGRAM tab-pupil-pipe, tab's stop meets a pipe in the place of the pupil file, then the file.
"""

import os
import re
import struct
import sys
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree

from desktop import TIMEOUT, Desktop, Failure, check, controls, showing, walk

# The exercise menu's items in order: the program each starts, the item and the setup window.
PROGRAMS = {
    "contarello": (0, "Primi calcoli", "PRIMI CALCOLI: SCELTE INIZIALI"),
    "tab": (1, "Le tabelline", "TABELLINE"),
    "quattro": (2, "Le 4 operazioni", "LE QUATTRO OPERAZIONI"),
    "ulmo": (3, "10,100, 100, equivalenze", "EQUIVALENZE E OPERAZIONI PER 10, 100, 1000"),
    "frazioni": (4, "Le frazioni", "Frazioni"),
}

UNITS = ["zero", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove", "dieci", "undici",
         "dodici", "tredici", "quattordici", "quindici", "sedici", "diciassette", "diciotto", "diciannove"]
TENS = {2: "venti", 3: "trenta", 4: "quaranta", 5: "cinquanta", 6: "sessanta", 7: "settanta", 8: "ottanta",
        9: "novanta"}


def italian(n):
    """A whole number below 101 in the words an Italian child says."""
    if n < 20:
        return UNITS[n]
    if n == 100:
        return "cento"
    tens, units = divmod(n, 10)
    word = TENS[tens]
    if units in (1, 8):
        word = word[:-1]
    if units == 0:
        return word
    return word + ("tré" if units == 3 else UNITS[units])


NUMBERS = {italian(n): n for n in range(101)}
PRAISES = ("Esatto!", "Benissimo!", "Fantastico!")


def numbers_in(words):
    return [NUMBERS[w] for w in re.findall(r"\w+", words) if w in NUMBERS]


class Session:
    def __init__(self, d, install, program):
        self.d = d
        self.install = install
        self.program = program
        self.a11y = d.pyatspi

    def roles_and_names(self, window):
        return [(role, name) for role, name, _ in controls(window, self.a11y)]

    def expect_named(self, window):
        for role, name, _ in controls(window, self.a11y):
            check(role != "filler", "a nameless filler can be reached in %r" % window.name)
            if role == "table cell":
                continue
            check(name.strip(), "a %s without a name in %r" % (role, window.name))

    def focus_name(self, app):
        return self.d.focused(app).name

    def expect_focus(self, app, name, what):
        """Waits for the focus to come to the control of that name (a busy machine is slow)."""
        if self.d.wait(what, lambda: self.focus_name(app) == name, quiet=True) is None:
            raise Failure("%s: the focus is on %r, not %r" % (what, self.focus_name(app), name))

    def move_focus(self, key):
        """Presses a key that moves the focus and waits until it has moved."""
        moves = len(self.d.focus_moves())
        self.d.keys(key)
        self.d.wait("the focus to move with " + key, lambda: len(self.d.focus_moves()) > moves)

    def tab_to(self, app, name, limit=20):
        """Presses Tab, one move of the focus at a time, until the control with that name has it."""
        for _ in range(limit):
            if self.focus_name(app) == name:
                return
            self.move_focus("Tab")
        raise Failure("Tab never reached " + name)

    def alert(self, app, timeout=TIMEOUT):
        return self.d.wait("a feedback dialog", lambda: next(
            (app.getChildAtIndex(i) for i in range(app.childCount)
             if app.getChildAtIndex(i) is not None and app.getChildAtIndex(i).getRoleName() == "alert"), None),
            timeout)

    def close_alert(self, app, expect_in_text=None):
        """Reads the dialog that came up, as a reader reads an alert at once, and closes it with Return."""
        dialog = self.alert(app)
        text = dialog.description
        if expect_in_text:
            check(expect_in_text in text, "the dialog says %r, not %r" % (text, expect_in_text))
        self.d.keys("Return")

        def closed():
            try:
                return all(app.getChildAtIndex(i) is None or app.getChildAtIndex(i).getRoleName() != "alert"
                           for i in range(app.childCount))
            except Exception:  # the program has ended with it
                return True
        self.d.wait("the dialog to close", closed)
        return text

    # ---- the launcher

    def launch(self):
        d = self.d
        d.start(os.path.join(self.install, "lumetto"), self.install)
        app = d.application("lumetto")
        frame = d.window(app, "frame", "Vindolo")
        check(self.roles_and_names(frame) == [("push button", "Esercizi"), ("push button", "Risultati"),
                                              ("push button", "Fine")],
              "the launcher shows %r" % self.roles_and_names(frame))
        d.listen()
        self.expect_focus(app, "Esercizi", "the launcher's first button")
        d.keys("space")
        # No pupil yet: the name dialog, its fields named by their labels.
        dialog = d.window(app, "dialog")
        fields = [name for role, name, _ in controls(dialog, self.a11y) if role == "text"]
        check(fields == ["Nome e cognome", "Classe", "Scuola"], "the name dialog's fields are %r" % fields)
        self.expect_focus(app, "Nome e cognome", "the name dialog's first field")
        d.type("Anna Rossi")
        self.move_focus("Tab")
        d.type("III B")
        self.move_focus("Tab")
        d.type("Manzoni")
        d.keys("Return")
        # The exercise menu, open on its first item; the window now says the pupil.
        d.wait("the first item of the exercise menu", lambda: ("menu item", "Primi calcoli") in d.focus_moves())
        check(frame.name == "Vindolo: Anna Rossi III B - Manzoni", "the launcher is called %r" % frame.name)
        index, item, _ = PROGRAMS[self.program]
        for _ in range(index):
            d.keys("Down")
        d.wait("the menu item " + item, lambda: d.focus_moves()[-1] == ("menu item", item))
        d.keys("Return")
        return app

    # ---- the program

    def setup_window(self):
        _, _, title = PROGRAMS[self.program]
        app = self.d.application(self.program)
        window = self.d.window(app, "frame", title)
        self.expect_named(window)
        return app, window

    def exercise_window(self, app, title):
        window = self.d.window(app, "frame", title)
        self.expect_named(window)
        names = [name for _, name, _ in controls(window, self.a11y)]
        check("Stop: termina gli esercizi" in names, "no stop in %r" % names)
        status = [o.name for o in walk(window, self.a11y) if o.getRoleName() == "status bar"]
        check(status, "the exercise window has no status line")
        return window

    def question_label(self, window, answer_field):
        """The widget that shows the question: its name is the words the answer field describes."""
        words = answer_field.description
        check(words, "the answer field %r says no question" % answer_field.name)
        for o in walk(window, self.a11y):
            if o.name == words and o is not answer_field and o.getRoleName() in ("label", "panel"):
                return o
        raise Failure("nothing shows the question %r" % words)

    def stop(self, app):
        self.tab_to(app, "Stop: termina gli esercizi")
        self.d.keys("space")
        grade = self.close_alert(app, "Il tuo voto")
        self.d.gone(self.program)
        return grade

    def store(self, record, slots):
        """Slots of a program's record in the settings file, before the program starts."""
        with open(os.path.join(self.install, "lm1.ini"), "r+b") as f:
            data = bytearray(f.read())
            for slot, value in slots.items():
                struct.pack_into("<i", data, record * 80 + 4 * slot, value)
            f.seek(0)
            f.write(data)

    def answered(self, app):
        """The number of questions the score line gives."""
        line = [o.name for o in walk(app, self.a11y) if o.getRoleName() == "status bar" and ":" in o.name][0]
        return int(re.findall(r"\d+", line)[0])

    def recorded_one(self, code, right, count):
        """The one record of the session in the pupil's results file, with its counts."""
        path = os.path.join(self.install, "Anna_Ros.rs1")
        self.d.wait("the results file", lambda: os.path.exists(path) and os.path.getsize(path) > 0)
        data = open(path, "rb").read()
        check(len(data) == 80, "the results file holds %d bytes" % len(data))
        recorded = (data[10:10 + data[9]].decode("cp1252"),) + struct.unpack_from("<ii", data, 52)
        check(recorded == (code, right, count), "recorded %r, not %r" % (recorded, (code, right, count)))
        return recorded


def run_tab(s):
    d = s.d
    s.store(4, {2: 2, 3: 9})  # the tables from 2 to 9, multiplications, no time limit
    s.launch()
    tab, setup = s.setup_window()
    names = dict((name, role) for role, name in s.roles_and_names(setup))
    for label in ("Dalla tabellina del", "alla tabellina del"):
        check(names.get(label) == "spin button", "the field %r is %r" % (label, names.get(label)))
    # F1 opens the help, its page read as its text; Escape closes it and the control that had
    # the keys has them again.
    before = s.focus_name(tab)
    d.keys("F1")
    help_window = d.window(tab, "frame", "Guida di Vindolo")
    texts = [o for o in walk(help_window, s.a11y) if o.name == "Testo della guida"]
    check(texts and "tabelline" in texts[0].queryText().getText(0, -1).lower(), "the help reads no page of the tables")
    d.keys("Escape")
    d.wait("the help to close", lambda: not help_window.getState().contains(s.a11y.STATE_SHOWING))
    s.expect_focus(tab, before, "the setup window after the help")
    d.keys("Return")
    window = s.exercise_window(tab, "Le tabelline")
    answer = d.focused(tab)
    check(answer.name == "Risposta" and answer.getRoleName() == "text", "the focus is on %r" % answer.name)
    shown = s.question_label(window, answer)
    check(re.fullmatch(r"Quanto fa \w+ per \w+\?", shown.name), "the question reads %r" % shown.name)
    # Right answers until the question changes (a fact may come twice running): each new one
    # comes as an event, and the answer field says it too.
    for _ in range(4):
        first = shown.name
        table, factor = numbers_in(first)[:2]
        d.type(str(table * factor))
        praise = s.close_alert(tab)
        check(praise in PRAISES, "the praise reads %r" % praise)
        if d.wait("the next question", lambda: shown.name != first, 10, quiet=True):
            break
    check(shown.name != first, "the question never changed")
    check(shown.name in d.changed_names("label"), "no event told the new question %r" % shown.name)
    check(answer.description == shown.name, "the answer field describes %r" % answer.description)
    table, factor = numbers_in(shown.name)[:2]
    product = table * factor
    # A wrong answer of as many digits, which the program judges as soon as it is typed.
    wrong = product + 1 if len(str(product + 1)) == len(str(product)) else product - 1
    d.type(str(wrong))
    s.close_alert(tab, "%s per %s fa %s" % (italian(table), italian(factor), italian(product)))
    answered = s.answered(tab)
    s.stop(tab)
    return s.recorded_one("TABLX_2_9-0", right=answered - 1, count=answered)


def error_box(s, app):
    """The error box that came up, and what it says: its labels as a reader reads them."""
    def find():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.name.strip() == "Errore" and showing(w, s.a11y):
                return w
        return None
    box = s.d.wait("the error box", find)
    words = " ".join(o.name for o in walk(box, s.a11y) if o.getRoleName() == "label" and o.name)
    return box, words


def run_tab_pupil_pipe(s):
    """tab's stop with a pipe (FIFO) in the place of the pupil file: before, stop waited on it for
    ever; now the error box says so at once, the pupil stays in the exercise, and once the file
    is back the same stop records the session, once."""
    d = s.d
    s.program = "tab"
    s.store(4, {2: 2, 3: 9})
    s.launch()
    tab, setup = s.setup_window()
    d.keys("Return")
    window = s.exercise_window(tab, "Le tabelline")
    answer = d.focused(tab)
    shown = s.question_label(window, answer)
    table, factor = numbers_in(shown.name)[:2]
    d.type(str(table * factor))
    s.close_alert(tab)
    pupil = os.path.join(s.install, "alunno.att")
    lines = open(pupil, "rb").read()
    os.remove(pupil)
    os.mkfifo(pupil)
    s.tab_to(tab, "Stop: termina gli esercizi")
    d.keys("space")
    box, words = error_box(s, tab)
    check("alunno.att" in words and "pipe (FIFO)" in words, "the error box says %r" % words)
    d.keys("Return")
    d.wait("the error box to close", lambda: not showing(box, s.a11y), quiet=True)
    check(s.d.window(tab, "frame", "Le tabelline") is not None, "the exercise window is gone")
    path = os.path.join(s.install, "Anna_Ros.rs1")
    check(not os.path.exists(path), "a results file was made")
    os.remove(pupil)
    with open(pupil, "wb") as f:
        f.write(lines)
    s.stop(tab)
    return s.recorded_one("TABLX_2_9-0", right=1, count=1)


def run_contarello(s):
    d = s.d
    a11y = s.a11y
    s.launch()
    app, setup = s.setup_window()
    names = [name for role, name in s.roles_and_names(setup) if role == "radio button"]
    check("ADDIZIONI" in names and "1 - con linea dei numeri e simboli" in names, "the options are %r" % names)
    d.keys("Return")
    window = s.exercise_window(app, "PRIMI CALCOLI")
    # The counters are drawn first; then the answer field takes the focus, saying the question.
    answer = d.wait("the answer field", lambda: d.focused(app) if d.focused(app).name == "Risposta" else None)
    first = answer.description
    a, b = numbers_in(first)[:2]
    check(first == "%s più %s" % (italian(a), italian(b)), "the question reads %r" % first)
    counters = [o.name for o in walk(window, a11y) if o.getRoleName() == "image" and o.name.startswith("gettone")]
    check(counters.count("gettone blu") == a and counters.count("gettone rosso") == b,
          "the counters read %r" % counters)
    # The answer on the number line: Tab goes to its zero, the arrows to the sum, Return gives it.
    s.move_focus("Tab")
    s.expect_focus(app, "zero", "Tab from the answer field")
    for _ in range(a + b):
        s.move_focus("Right")
    s.expect_focus(app, italian(a + b), "the arrows along the number line")
    d.keys("Return")
    praise = s.close_alert(app)
    check(praise in PRAISES, "the praise reads %r" % praise)
    answer = d.wait("the next question", lambda: d.focused(app) if d.focused(app).name == "Risposta" else None)
    check(answer.description in d.changed_descriptions(), "no event told the new question %r" % answer.description)
    a, b = numbers_in(answer.description)[:2]
    d.type(str((a + b + 1) % 10 if a + b < 10 else a + b + 1))
    s.close_alert(app, "%s più %s fa %s" % (italian(a), italian(b), italian(a + b)))
    # The next question's counters are drawn before its answer field shows and takes the keys:
    # stop is pressed once they are, or the field would take the keys back from it.
    d.wait("the next question drawn", lambda: d.focused(app).name == "Risposta" and
           d.focused(app).getState().contains(a11y.STATE_SHOWING))
    s.stop(app)
    return s.recorded_one("CONTAR+1_0", right=1, count=2)


def run_ulmo(s):
    d = s.d
    s.launch()
    app = d.application("ulmo")
    window = d.window(app, "frame", PROGRAMS["ulmo"][2])
    s.expect_named(window)
    names = [name for role, name in s.roles_and_names(window) if role == "radio button"]
    check("Operazioni per 10, 100, 1000" in names, "the options are %r" % names)
    d.keys("Return")
    answer = d.wait("the answer field", lambda: d.focused(app) if d.focused(app).name == "Risposta" else None)
    shown = s.question_label(window, answer)
    check(" per " in shown.name or " diviso " in shown.name, "the question reads %r" % shown.name)
    first = shown.name
    d.type("1")
    d.keys("Return")
    solution = s.close_alert(app)
    check(solution.startswith("Ops!"), "the error reads %r" % solution)
    d.wait("the next question", lambda: shown.name in d.changed_names("label") and shown.name != first or
           first in d.changed_names("label"))
    s.stop(app)
    return s.recorded_one("DIECI_1-0", right=0, count=1)


def run_frazioni(s):
    d = s.d
    s.launch()
    app, setup = s.setup_window()
    d.keys("Return")
    window = s.exercise_window(app, "FRAZIONI")
    # The guided calculation: four fields, each named by its step and saying the question.
    first = d.focused(app)
    check(first.name == "Diviso", "the focus is on %r" % first.name)
    shown = s.question_label(window, first)
    question = shown.name
    check(" di " in question, "the question reads %r" % question)
    for step in ("Diviso", "Quoziente", "Per"):
        s.expect_focus(app, step, "the guided step")
        check(d.focused(app).description == question, "the step %r says %r" % (step, d.focused(app).description))
        d.type("0")
        d.keys("Return")
        s.close_alert(app)  # the hint of a wrong step
    s.expect_focus(app, "Risultato", "the last step")
    d.type("0")
    d.keys("Return")
    s.close_alert(app)
    d.wait("the next question", lambda: d.changed_names("panel"))
    s.stop(app)
    return s.recorded_one("FRAZ1_1-0", right=0, count=4)


def run_quattro(s):
    d = s.d
    s.launch()
    app, setup = s.setup_window()
    names = [name for role, name in s.roles_and_names(setup) if role == "radio button"]
    check("Addizioni" in names, "the operations are %r" % names)
    d.keys("Return")  # additions of level 1: two numbers of two digits, no carry
    sheet = d.wait("the sheet", lambda: next((o for o in walk(app, s.a11y) if o.getRoleName() == "table"), None))
    window = sheet
    while window.getRoleName() != "frame":
        window = window.parent
    s.expect_named(window)
    names = [name for _, name, _ in controls(window, s.a11y)]
    check("Stop: termina gli esercizi" in names, "no stop in %r" % names)
    # The sheet: a table of the exercise, its cells saying their place and what they show.
    table = sheet.queryTable()
    check((table.nRows, table.nColumns) == (10, 40), "the sheet has %d rows, %d columns" % (table.nRows, table.nColumns))
    first = sheet.name
    a, b = numbers_in(first)[:2]
    check(first == "%s più %s" % (italian(a), italian(b)), "the sheet's question reads %r" % first)
    for (row, col), expected in (((3, 18), italian(a % 10)), ((3, 16), italian(a // 10)), ((3, 20), "più"),
                                 ((4, 18), italian(b % 10)), ((4, 20), "uguale"), ((0, 0), "vuota")):
        name = table.getAccessibleAt(row, col).name
        check(name == "riga %d, colonna %d, %s" % (row + 1, col + 1, expected), "the cell reads %r" % name)
    # The score line shows nothing before the first check; a reader hears the score all the
    # same, then the line's own words as they change.
    score = [o for o in walk(window, s.a11y) if o.getRoleName() == "status bar"]
    check([o.name for o in score] == ["Totale calcoli: 0 - esatti: 0 - operazioni completate: 0"],
          "the score line reads %r" % [o.name for o in score])
    # The cursor's cell is the focus, told as it moves; each digit typed is told in its cell.
    d.wait("the units' cell as the focus", lambda: ("table cell", "riga 7, colonna 19, vuota") in d.focus_moves())
    total = a + b
    d.type(str(total % 10))
    d.wait("the units digit in its cell",
           lambda: "riga 7, colonna 19, " + italian(total % 10) in d.changed_names("table cell"))
    d.wait("the score after the first digit", lambda: "Totale calcoli: 1 - esatti: 1 - operazioni completate: 0"
           in d.changed_names("status bar"))
    d.wait("the tens' cell as the focus", lambda: ("table cell", "riga 7, colonna 17, vuota") in d.focus_moves())
    d.type(str(total // 10))
    # The row done, the next exercise comes as the sheet's new name.
    d.wait("the next question", lambda: sheet.name != first)
    check(sheet.name in d.changed_names("table"), "no event told the new question %r" % sheet.name)
    a, b = numbers_in(sheet.name)[:2]
    d.type(str((a + b + 1) % 10))  # a wrong units digit
    message = s.close_alert(app)
    check(message.endswith("Riprova"), "the error reads %r" % message)
    s.expect_focus(app, sheet.name, "the sheet after the message")
    s.stop(app)
    return s.recorded_one("ADDIZIONI_1", right=2, count=3)


def short_text(text, size):
    """A results file's short text: its length, then its characters, in size + 1 bytes."""
    data = text.encode("cp1252")
    return bytes([len(data)]) + data + bytes(size - len(data))


def results_record(date, code, right, count):
    record = short_text(date, 8) + short_text(code, 12) + short_text(" ", 23) + short_text("", 2)
    record += bytes(52 - len(record)) + struct.pack("<ii", right, count)
    return record + bytes(80 - len(record))


def run_lumetto(s):
    """The launcher's own windows, opened from its results menu and closed with the keys."""
    d = s.d
    a11y = s.a11y
    with open(os.path.join(s.install, "alunno.att"), "wb") as f:
        f.write(b"Anna Rossi\r\nIII B\r\nManzoni\r\n")
    with open(os.path.join(s.install, "Anna_Ros.rs1"), "wb") as f:
        f.write(results_record("01/12/26", "TABLX_2_9-15", 18, 20) + results_record("02/12/26", "ADDIZIONI_3", 30, 40))
    d.start(os.path.join(s.install, "lumetto"), s.install)
    app = d.application("lumetto")
    d.window(app, "frame", "Vindolo")
    d.listen()
    s.expect_focus(app, "Esercizi", "the launcher's first button")
    s.move_focus("Tab")
    s.expect_focus(app, "Risultati", "Tab to the results")

    def open_from_menu(item, title):
        d.keys("Return")
        d.wait("the results menu", lambda: d.focus_moves() and d.focus_moves()[-1][0] == "menu item")
        for _ in range(8):
            if d.focus_moves()[-1] == ("menu item", item):
                break
            moves = len(d.focus_moves())
            d.keys("Down")
            d.wait("the next item", lambda: len(d.focus_moves()) > moves)
        check(d.focus_moves()[-1] == ("menu item", item), "the menu never reached %r" % item)
        d.keys("Return")
        window = d.window(app, "frame", title)
        s.expect_named(window)
        return window

    def close_with_escape(window, what):
        d.keys("Escape")
        d.wait(what + " to close", lambda: not window.getState().contains(a11y.STATE_SHOWING))
        s.expect_focus(app, "Risultati", "the launcher after " + what)

    # The results viewer: its table of the sessions, its buttons; Escape closes it.
    viewer = open_from_menu("Controlla gli ultimi risultati", "Controllo dei risultati")
    tables = [o for o in walk(viewer, a11y) if o.getRoleName() == "table"]
    check([t.name for t in tables] == ["Risultati"], "the viewer's tables are %r" % [t.name for t in tables])
    grid = tables[0].queryTable()
    texts = [grid.getAccessibleAt(r, c).name for r in range(grid.nRows) for c in range(grid.nColumns)]
    check(any("18" in t for t in texts) and any("30" in t for t in texts), "the viewer reads %r" % texts)
    names = [name for _, name, _ in controls(viewer, a11y)]
    check({"Stampa i risultati", "Cancella i risultati", "FINE"} <= set(names), "the viewer shows %r" % names)
    close_with_escape(viewer, "the viewer")

    # F1 opens the help. Left open, the pupil goes back to the launcher (as Alt+Tab does) and
    # opens the progress window, whose F1 brings up the same help: when it closes, the keys
    # are the progress window's, the one it was last opened from.
    d.keys("F1")
    help_window = d.window(app, "frame", "Guida di Vindolo")
    d.wait("the help active", lambda: help_window.getState().contains(a11y.STATE_ACTIVE))
    d.focus_window("^ *Anna Rossi")
    s.expect_focus(app, "Risultati", "the launcher, the help left open")

    # The progress window: the table of the exercises, Return on a row shows it alone.
    progress = open_from_menu("Andamento dei risultati", "Andamento dei risultati")
    s.tab_to(app, "Esercizi")
    d.keys("F1")
    d.wait("the help over the progress window", lambda: help_window.getState().contains(a11y.STATE_ACTIVE))
    d.keys("Escape")
    d.wait("the help to close", lambda: not help_window.getState().contains(a11y.STATE_SHOWING))
    s.expect_focus(app, "Esercizi", "the progress window after the help")
    table = s.d.focused(app)
    check(table.getRoleName() == "table" and table.queryTable().nRows == 2,
          "the progress table is a %s of %d rows" % (table.getRoleName(), table.queryTable().nRows))
    d.keys("Down", "Return")
    alone = d.wait("the exercise alone", lambda: next(
        (o for o in walk(progress, a11y) if o.getRoleName() == "label" and "Nel grafico solo" in o.name), None))
    check("Tabelline" in alone.name or "Addizioni" in alone.name, "the chart shows %r alone" % alone.name)
    close_with_escape(progress, "the progress window")

    # The worksheets: every field named by its label; Escape closes them too.
    sheets = open_from_menu("Schede di esercizi da stampare", "Schede di esercizi")
    named = dict((name, role) for role, name, _ in controls(sheets, a11y))
    for label, role in (("Numero di esercizi", "spin button"), ("Scheda n.", "text"), ("con le soluzioni", "check box")):
        check(named.get(label) == role, "the worksheets' %r is %r" % (label, named.get(label)))
    close_with_escape(sheets, "the worksheets")

    s.move_focus("Tab")
    s.expect_focus(app, "Fine", "Tab to the end")
    d.keys("Return")
    d.gone("lumetto")
    return None


def main():
    bin_dir, help_dir, program = sys.argv[1:4]
    d = Desktop()
    try:
        install = os.path.join(d.root, "vindolo")
        os.makedirs(install)
        for name in ("lumetto", "tab", "contarello", "quattro", "ulmo", "frazioni", "libvd1.so", "libandamento.so",
                     "libvoce.so"):
            if os.path.exists(os.path.join(bin_dir, name)):
                os.symlink(os.path.join(bin_dir, name), os.path.join(install, name))
        os.symlink(help_dir, os.path.join(install, "help"))
        with open(os.path.join(install, "lm1.ini"), "wb") as f:
            f.write(bytes(12 * 80))
        s = Session(d, install, program)
        recorded = {"tab": run_tab, "contarello": run_contarello, "quattro": run_quattro, "ulmo": run_ulmo,
                    "frazioni": run_frazioni, "lumetto": run_lumetto,
                    "tab-pupil-pipe": run_tab_pupil_pipe}[program](s)
        if recorded:
            print("recorded: %s, %d right of %d" % recorded)
    except Failure as e:
        traceback.print_exc()
        print("FAILED:", e)
        return 1
    finally:
        d.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
