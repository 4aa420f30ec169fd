# A blind pupil's series, as the pupil meets it: the program on a private
# desktop, driven with the keyboard alone (xdotool), with what a screen
# reader makes of it checked.
#
#   screen_reader_test.py speech <motavia>   Orca reads the items and the verdicts
#   screen_reader_test.py tree <motavia>     the windows' accessible tree (AT-SPI)
#
# Exit 77 (skipped) where the tools are missing.

import importlib.util
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import DesktopSession, fail, skip, wait_for  # noqa: E402

INSTRUCTION = "Écris le déterminant qui convient quand tu changes le genre du nom."
PHRASE = "ce musicien"
TEMPLATE = "..... musicienne"
EXPECTED = "cette musicienne"
START_TITLE = "MOTAVIA"
EXERCISE_TITLE = "Ecrire le déterminant en changeant le genre"


def word_list():
    """Level 1's list with fifty times the same item: every draw is known."""
    lines = [INSTRUCTION]
    for _ in range(50):
        lines += ["", "masculin", PHRASE, TEMPLATE, EXPECTED]
    return lines


def plain(text):
    """Spoken text with its narrow no-break spaces as plain blanks."""
    return text.replace("\u202f", " ").replace("\u00a0", " ")


class SpeechLog:
    """The SPEECH OUTPUT lines of Orca's debug log, read as Orca writes them."""

    pattern = re.compile(r"SPEECH OUTPUT: '(.*?)' ?[\[{]")

    def __init__(self, path):
        self.path = path
        self.mark = 0

    def lines(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            return []
        return [plain(m.group(1)) for m in self.pattern.finditer(text)]

    def since_mark(self):
        return self.lines()[self.mark:]

    def set_mark(self):
        self.mark = len(self.lines())

    def wait_said(self, session, *phrases, seconds=15):
        """Waits until every phrase has been said since the mark."""
        def all_said():
            said = self.since_mark()
            return all(any(p in line for line in said) for p in phrases)
        try:
            wait_for(all_said, seconds, "")
        except TimeoutError:
            fail("Orca n'a pas dit " + " / ".join("« %s »" % p for p in phrases) + " ; il a dit :\n  " +
                 "\n  ".join(self.since_mark()) + "\n-- le programme a écrit :\n" + session.log_of("motavia"))


def start_orca(session):
    log = SpeechLog(os.path.join(session.root, "orca-debug.txt"))
    launcher = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_logged.py")
    session._spawn("orca", [sys.executable, launcher, log.path])
    try:
        wait_for(log.lines, 30, "")
    except TimeoutError:
        fail("Orca ne parle pas :\n" + session.log_of("orca"))
    return log


def check_speech(program):
    missing = DesktopSession.missing_tools(["orca", "speech-dispatcher"])
    if missing:
        skip("outils absents : " + ", ".join(missing))
    for module in ("orca", "pyatspi", "speechd"):
        if importlib.util.find_spec(module) is None:
            skip("le module Python %s manque à %s" % (module, sys.executable))

    transcript = []
    with DesktopSession(program) as session:
        session.start()
        session.start_speech_server()
        session.prepare_folder("1", word_list())
        log = start_orca(session)

        def step(keys=(), text=None, expect=()):
            """Types `text`, then presses `keys`; waits for `expect`."""
            log.set_mark()
            if text:
                session.type_text(text)
            if keys:
                session.keys(*keys)
            log.wait_said(session, *expect)
            transcript.extend(log.since_mark())

        log.set_mark()
        program_process = session.start_program()
        log.wait_said(session, START_TITLE, seconds=30)
        # The focus is on level 1's button: Space opens the exercise.
        item = "GN de départ : %s, masculin. À écrire : féminin." % PHRASE
        step(["space"], expect=[EXERCISE_TITLE, "Ta réponse", item, INSTRUCTION])
        # The keyboard alone (Enter in the answer box does not validate): Tab
        # and Space for the dots button, whose caption has no shortcut
        # letter; Alt and the underlined letter for "Valider" and "Suivant".
        dots, validate, following = ["Tab", "space"], ["alt+v"], ["alt+s"]
        # Item 1, right: the dots go (the focus comes back to the answer box,
        # which Orca names), the pupil types, and validates.
        step(dots, expect=["Ta réponse"])
        step(validate, text="cette", expect=["Bonne réponse ! Ton score : 10 sur 100."])
        # Item 2, wrong twice; it comes with the focus in the answer box.
        step(following, expect=[item])
        step(dots, expect=["Ta réponse"])
        step(validate, text="la", expect=["Tu t'es trompé ! Tu peux cliquer sur Aide"])
        step(validate, expect=["Tu t'es encore trompé. La bonne réponse est : %s." % EXPECTED])
        # Items 3 to 10, right: the series ends at 90 out of 100.
        for number in range(3, 11):
            step(following, expect=[item])
            step(dots, expect=["Ta réponse"])
            score = 10 * (number - 1)
            said = ("Bonne réponse ! La série est finie : ton score est de 90 sur 100." if number == 10 else
                    "Bonne réponse ! Ton score : %d sur 100." % score)
            step(validate, text="cette", expect=[said])
        if program_process.poll() is not None:
            fail("le programme s'est arrêté (code %s) :\n%s" % (program_process.returncode, session.log_of("motavia")))

        if os.environ.get("MOTAVIA_SHOW_SPEECH"):
            print("\n".join(transcript))
    print("Orca a lu les questions, les verdicts et le score.")


# --- the accessible tree ------------------------------------------------------

# The roles of controls a pupil acts on. A pane's scroll bars are not among
# them: they take no focus, and a screen reader reads the pane they belong to.
def interactive_roles(pyatspi):
    return {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
            pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT,
            pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE,
            pyatspi.ROLE_TREE, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_MENU_ITEM,
            pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_PAGE_TAB}


def find_application(pyatspi, pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def walk(node, path, found, pyatspi, depth=0):
    if depth > 40:
        return
    try:
        role = node.getRole()
        name = node.name or ""
        states = node.getState()
        count = node.childCount
    except Exception:
        return
    found.append((path, role, name, states))
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            walk(child, path + "/" + (name or node.getRoleName()) + "[%d]" % i, found, pyatspi, depth + 1)


def windows_of(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def check_tree(program):
    missing = DesktopSession.missing_tools()
    if missing:
        skip("outils absents : " + ", ".join(missing))
    if importlib.util.find_spec("pyatspi") is None:
        skip("le module Python pyatspi manque à %s" % sys.executable)

    faults = []
    checked = 0
    with DesktopSession(program) as session:
        session.start()
        # This process reads the tree: it joins the private desktop's buses
        # before pyatspi connects to them.
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[name] = session.env[name]
        import pyatspi
        session.prepare_folder("1", word_list())
        process = session.start_program({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})

        def app_with_windows(count):
            app = find_application(pyatspi, process.pid)
            if app is None:
                return None
            names = [w.name for w in windows_of(app) if w is not None]
            return app if len(names) >= count else None

        try:
            app = wait_for(lambda: app_with_windows(1), 30, "")
        except TimeoutError:
            fail("le programme n'apparaît pas sur le bus d'accessibilité :\n" + session.log_of("motavia"))
        wait_for(lambda: START_TITLE in session.active_window_name(), 30, "la fenêtre de départ")
        session.keys("space")  # level 1, through its button that has the focus
        try:
            app = wait_for(lambda: app_with_windows(2), 30, "")
        except TimeoutError:
            fail("la fenêtre d'exercice ne s'ouvre pas au clavier")

        roles = interactive_roles(pyatspi)
        expected_windows = {START_TITLE: None, EXERCISE_TITLE: None}
        # A control of each window that must be there under its name.
        expected_controls = {(pyatspi.ROLE_PUSH_BUTTON, "1"): False, (pyatspi.ROLE_TEXT, "Ta réponse"): False,
                             (pyatspi.ROLE_PUSH_BUTTON, "Valider"): False}
        for window in windows_of(app):
            if window is None:
                continue
            role, name = window.getRole(), window.name or ""
            for title in expected_windows:
                if title in name:
                    expected_windows[title] = (role, name)
            if role not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG):
                faults.append("la fenêtre « %s » a le rôle « %s », pas fenêtre ni dialogue" %
                              (name, window.getRoleName()))
            if not name.strip():
                faults.append("une fenêtre de rôle « %s » n'a pas de nom" % window.getRoleName())
            found = []
            walk(window, name, found, pyatspi)
            checked += len(found)
            for path, role, control_name, states in found:
                if (role, control_name) in expected_controls:
                    expected_controls[(role, control_name)] = True
                focusable = states.contains(pyatspi.STATE_FOCUSABLE)
                if (focusable or role in roles) and not control_name.strip():
                    faults.append("%s : un contrôle « %s »%s sans nom" %
                                  (path, _role_name(pyatspi, role), " qui prend le focus" if focusable else ""))
        for title, seen in expected_windows.items():
            if seen is None:
                faults.append("pas de fenêtre « %s » dans l'arbre" % title)
        for (role, name), seen in expected_controls.items():
            if not seen:
                faults.append("pas de contrôle « %s » nommé « %s »" % (_role_name(pyatspi, role), name))
        faults.extend(answer_box_pieces(session, app, pyatspi))
    if faults:
        fail("arbre d'accessibilité :\n  " + "\n  ".join(faults))
    print("%d contrôles vus dans %d fenêtres : fenêtres et contrôles nommés, rôles de fenêtre." %
          (checked, len(expected_windows)))


def answer_box_pieces(session, app, pyatspi):
    """Once the dots are gone the answer box holds " musicienne", the caret at
    the start: a screen reader moving by words asks for the word there, which
    once froze the program. Each piece must come back at once."""
    session.keys("Tab", "space")  # the dots button, then the focus back in the box
    box = None
    for window in windows_of(app):
        box = box or find_named(window, "Ta réponse")
    if box is None:
        return ["pas de zone « Ta réponse » après les points"]
    text = box.queryText()
    wait_for(lambda: not text.getText(0, -1).startswith("."), 10, "les points effacés")
    faults = []
    for boundary, name in ((pyatspi.TEXT_BOUNDARY_WORD_START, "mot"), (pyatspi.TEXT_BOUNDARY_CHAR, "caractère"),
                           (pyatspi.TEXT_BOUNDARY_SENTENCE_START, "phrase"), (pyatspi.TEXT_BOUNDARY_LINE_START, "ligne")):
        for offset in (0, 3, text.characterCount):
            try:
                text.getTextAtOffset(offset, boundary)
                text.getTextBeforeOffset(offset, boundary)
                text.getTextAfterOffset(offset, boundary)
            except Exception as error:
                faults.append("zone « Ta réponse » %r : pas de réponse pour le %s à la place %d (%s)" %
                              (text.getText(0, -1) if not faults else "", name, offset, str(error)[:60]))
                return faults
    return faults


def find_named(node, name, depth=0):
    if node is None or depth > 12:
        return None
    if node.name == name:
        return node
    for i in range(node.childCount):
        found = find_named(node.getChildAtIndex(i), name, depth + 1)
        if found is not None:
            return found
    return None


def _role_name(pyatspi, role):
    try:
        return pyatspi.Atspi.role_get_name(role)
    except Exception:
        return str(role)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("speech", "tree"):
        print("usage : screen_reader_test.py speech|tree <motavia>")
        return 2
    started = time.monotonic()
    (check_speech if sys.argv[1] == "speech" else check_tree)(os.path.abspath(sys.argv[2]))
    print("%.1f s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
