#!/usr/bin/env python3
"""The real program in a real X window: Tavlo started under its own Xvfb in a folder of fixture
files, driven with xdotool as a user drives it (the chord bar's buttons and list, the point-mode
keys, the note field, a second window, the File menu, a tuning list of the instrument dialog,
the shape keys), and judged by what a user sees and keeps: window titles, the fretboard on the
screen against tavlo-chart's picture of the same chord, and the files left behind. `--language
en` runs it all again as a user whose locale asks for the English interface.

    program_test.py --tavlo PATH --chart PATH --bitmaps DIR [--language ja|en]

Every wait polls with a deadline; nothing sleeps for a fixed time. On failure the folder with the
files and the last screenshot is kept and named."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from images import find, find_all, read_png, read_xwd  # noqa: E402

WAIT_SECONDS = 15
# The locale variables of a user of each language of the interface; every other variable that
# names a language is taken out of the environment the program gets.
LOCALE = {"ja": {"LANG": "C.UTF-8"}, "en": {"LANG": "en_US.UTF-8"}}
LOCALE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")
# The instrument dialog's title in each language.
INSTRUMENT_TITLE = {"ja": "機材の設定", "en": "Instrument"}
SPLASH_SIZE = (320, 160)
# A line of `xwininfo -root -children`: id, name, classes, then WIDTHxHEIGHT+X+Y and +X+Y.
WINDOW_LINE = re.compile(r"^\s*(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+-?\d+\+-?\d+\s*$")

# Chord types as the [VOICE] section holds them: position = interval, digit = mark cell.
LIBRARY = ("[VOICE]\r\nM=10005008\r\nm=10040008\r\n7=10005008007\r\n"
           "[NOTE]\r\n7=kept as it was\r\n")
PRESETS = ("[GUITER]\r\nFLET=15\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\nTUNE03=7\r\nTUNE04=2\r\n"
           "TUNE05=9\r\nTUNE06=4\r\n"
           "[BASS]\r\nFLET=20\r\nLINE=4\r\nTUNE01=7\r\nTUNE02=2\r\nTUNE03=9\r\nTUNE04=4\r\n")


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def wait_for(what, probe, seconds=WAIT_SECONDS):
    """Polls `probe` until it gives something true, which is returned. `what` (a text, or a
    function giving one when the time is up) names what did not happen."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TestFailure(f"timed out waiting for {what() if callable(what) else what}")
        time.sleep(0.02)


def read_profile(path, section, key):
    """A value as the program reads it: sections without regard to case, keys exactly."""
    current = None
    with open(path, "rb") as f:
        for raw in f.read().decode("cp932").splitlines():
            line = raw.strip()
            if line.startswith("[") and "]" in line:
                current = line[1:line.index("]")].strip().lower()
            elif current == section.lower() and "=" in line:
                name, value = line.split("=", 1)
                if name.strip() == key:
                    return value.strip()
    return None


class XServer:
    """An Xvfb of its own on a display number it picks itself."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise TestFailure("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class Program:
    """One run of tavlo in `folder`, and the user's hands and eyes on it."""

    def __init__(self, tavlo, folder, display, arguments, runtime, language, environment=None):
        self.display = display
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DESKTOP_STARTUP_ID") + LOCALE_VARIABLES:
            env.pop(name, None)
        env.update(LOCALE[language])
        env.update(environment or {})
        self.env = env
        self.process = subprocess.Popen([tavlo] + arguments, cwd=folder, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.main = None
        self.splash_seen = False
        self.last_shot = None

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env,
                                capture_output=True, text=True, timeout=WAIT_SECONDS)
        return result.stdout.split("\n") if result.returncode == 0 else []

    def visible_windows(self):
        """(id, x, y, width, height) of every mapped window of the program: two quick queries,
        so that polling sees even a short-lived window."""
        ids = {int(w) for w in self.xdotool("search", "--onlyvisible", "--pid", self.process.pid)
               if w}
        listing = subprocess.run(["xwininfo", "-root", "-children"], env=self.env,
                                 capture_output=True, text=True, errors="replace",
                                 timeout=WAIT_SECONDS).stdout
        windows = []
        for line in listing.splitlines():
            match = WINDOW_LINE.match(line)
            if match and int(match.group(1), 16) in ids:
                width, height, x, y = (int(v) for v in match.group(2, 3, 4, 5))
                windows.append((int(match.group(1), 16), x, y, width, height))
        return windows

    def splash_shown(self):
        shown = any((w[3], w[4]) == SPLASH_SIZE for w in self.visible_windows())
        self.splash_seen = self.splash_seen or shown
        return shown

    def wait_for_main_window(self, title):
        def probe():
            check(self.process.poll() is None, f"the program ended early: {self.error_output()}")
            windows = self.visible_windows()
            self.splash_seen = self.splash_seen or any((w[3], w[4]) == SPLASH_SIZE for w in windows)
            return next((w for w in windows if self.name_of(w[0]) == title), None)
        self.main = wait_for(f"the main window titled {title!r}", probe)
        return self.main

    def name_of(self, window):
        return (self.xdotool("getwindowname", window) or [""])[0]

    def title(self):
        return self.name_of(self.main[0])

    def wait_for_title(self, title):
        wait_for(lambda: f"the title {title!r} (it is {self.title()!r})",
                 lambda: self.title() == title)

    def focus(self):
        self.xdotool("windowfocus", self.main[0])
        wait_for("the input focus on the main window",
                 lambda: self.xdotool("getwindowfocus")[:1] == [str(self.main[0])])

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", x, y, "click", "1")

    def has_loaded(self, name):
        """Whether a file whose name holds `name` is mapped into the program."""
        with open(f"/proc/{self.process.pid}/maps", encoding="utf-8") as maps:
            return any(name in line for line in maps)

    def screenshot(self):
        dump = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True,
                              timeout=WAIT_SECONDS).stdout
        self.last_shot = read_xwd(dump)
        return self.last_shot

    def wait_for_exit(self):
        try:
            return self.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise TestFailure("the program did not end") from None

    def error_output(self):
        if self.process.poll() is None:
            return ""
        return self.process.stderr.read().decode(errors="replace")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class BarLayout:
    """Where the bars' controls stand on the screen. The keyboard picture and its dots are found
    by their bitmaps; the dots' known places (in dialog units) give the size of a dialog unit,
    and the bars' rows are told apart by the lines between them."""

    # Dialog units of the bar templates.
    KEYBOARD_X = 5
    WHITE_DOT_Y = 16
    DOT_X = (7, 22, 35)  # the dots of C major: C, E and G of the lowest octave
    BUTTON_X, BUTTON_PITCH, BUTTON_WIDTH = 4, 15, 15
    LIST_X, LIST_WIDTH = 185, 103

    def __init__(self, shot, main, bitmaps):
        _, mx, my, mw, mh = main
        view = shot.crop(mx, my, mw, mh)
        keyboard = read_png(os.path.join(bitmaps, "145.png"))
        dot = read_png(os.path.join(bitmaps, "146.png"))
        # The top rows of the keyboard carry no dots.
        place = find(view, keyboard.crop(0, 0, keyboard.width, 8))
        check(place is not None, "the keyboard picture is not on the screen")
        kx, ky = place
        dots = sorted(find_all(view.crop(kx, ky, keyboard.width, keyboard.height), dot))
        check(len(dots) == len(self.DOT_X),
              f"expected the three dots of C major on the keyboard, found {dots}")
        first, last = dots[0], dots[-1]
        self.unit_x = (last[0] - first[0]) / (self.DOT_X[-1] - self.DOT_X[0])
        self.unit_y = first[1] / self.WHITE_DOT_Y
        self.page_x = mx + kx - self.KEYBOARD_X * self.unit_x
        self.keyboard_top = my + ky
        self.keyboard_bottom = my + ky + keyboard.height
        self.chord_row_middle = self._row_above(shot, mx + mw - 8, self.keyboard_top)
        self.note_field_top = self._white_below(shot, mx + kx + 20, self.keyboard_bottom)

    @staticmethod
    def _lines_above(shot, x, y):
        """Rows above `y` where a line divides two bar rows: clearly darker than below."""
        for row in range(y - 1, 0, -1):
            here, below = shot.pixel(x, row)[0], shot.pixel(x, row + 1)[0]
            if below - here > 20:
                yield row

    def _row_above(self, shot, x, y):
        lines = self._lines_above(shot, x, y)
        bottom = next(lines)
        top = next(lines)
        return (top + bottom) // 2

    @staticmethod
    def _white_below(shot, x, y):
        run = 0
        for row in range(y, shot.height):
            run = run + 1 if shot.pixel(x, row) == (255, 255, 255) else 0
            if run == 20:
                return row - run + 1
        raise TestFailure("the note field is not below the keyboard")

    def root_button(self, root):
        x = self.BUTTON_X + self.BUTTON_PITCH * root + self.BUTTON_WIDTH / 2
        return round(self.page_x + x * self.unit_x), self.chord_row_middle

    def chord_list(self):
        x = self.LIST_X + self.LIST_WIDTH / 2
        return round(self.page_x + x * self.unit_x), self.chord_row_middle

    def note_field(self):
        return round(self.page_x + 40 * self.unit_x), self.note_field_top + 10


class Suite:
    def __init__(self, options):
        self.options = options
        self.folder = tempfile.mkdtemp(prefix="tavlo-e2e-")
        self.data = os.path.join(self.folder, "data")
        self.runtime = os.path.join(self.folder, "runtime")
        os.mkdir(self.data)
        os.mkdir(self.runtime, 0o700)
        for name, text in (("TAVLO.INI", LIBRARY), ("MATERIAL.INI", PRESETS)):
            with open(os.path.join(self.data, name), "wb") as f:
                f.write(text.encode("cp932"))
        self.charts = {}
        self.program = None

    def path(self, name):
        return os.path.join(self.data, name)

    def chart(self, root, chord, mode, shape=None):
        """tavlo-chart's picture of the chord on the fixture's guitar, with shape N shown."""
        key = (root, chord, mode, shape)
        if key not in self.charts:
            out = os.path.join(self.folder, f"chart-{root}-{chord}-{mode}-{shape}.png")
            shown = ["--shape", str(shape)] if shape else []
            subprocess.run([self.options.chart, "--dir", self.data, "--material", "GUITER",
                            "--mode", str(mode)] + shown + [root, chord, "-o", out], check=True,
                           timeout=WAIT_SECONDS)
            self.charts[key] = read_png(out)
        return self.charts[key]

    def wait_for_board(self, root, chord, mode, shape=None):
        """Waits until the active chord window shows exactly tavlo-chart's picture."""
        picture = self.chart(root, chord, mode, shape)
        _, mx, my, mw, mh = self.program.main

        def shown():
            window = self.program.screenshot().crop(mx, my, mw, mh)
            return find(window, picture) is not None
        wait_for(lambda: f"the fretboard of {root}{chord} in point mode {mode} with shape {shape} "
                 f"(the title is {self.program.title()!r})", shown)

    def start(self, arguments, title, environment=None):
        self.program = Program(self.options.tavlo, self.data, self.display, arguments,
                               self.runtime, self.options.language, environment)
        self.program.wait_for_main_window(title)
        return self.program

    def exit_from_menu(self, click_menu=False):
        program = self.program
        if click_menu:
            _, mx, my, _, _ = program.main
            program.click(mx + 20, my + 9)  # the File menu's title, first in the menu bar
        else:
            program.key("alt+f")
        program.key("x")
        code = program.wait_for_exit()
        check(code == 0, f"the program ended with {code}: {program.error_output()}")

    def run_with_splash(self):
        """A plain start: the splash goes by itself, then the user works and exits."""
        p = self.start([], "Tavlo - CM")
        wait_for("the splash screen to go", lambda: not p.splash_shown(), seconds=5)
        check(p.splash_seen, "no splash screen was shown at start-up")
        p.focus()
        bars = BarLayout(p.screenshot(), p.main, self.options.bitmaps)

        p.click(*bars.root_button(5))
        p.wait_for_title("Tavlo - FM")
        p.key("ctrl+w")  # tiling gives the one window the whole client area
        for key, mode in (("alt+e", 2), ("alt+q", 0), ("alt+w", 1)):
            p.key(key)
            self.wait_for_board("F", "M", mode)

        p.click(*bars.chord_list())
        p.key("Down", "Return")
        p.wait_for_title("Tavlo - Fm")
        self.wait_for_board("F", "m", 1)

        p.click(*bars.note_field())
        p.type("fifth on top")
        wait_for("the note to be stored as typed",
                 lambda: read_profile(self.path("TAVLO.INI"), "NOTE", "m") == "fifth on top")

        p.key("ctrl+n")  # root C with the chord type the bar shows
        p.wait_for_title("Tavlo - Cm")
        p.key("alt+2")
        p.wait_for_title("Tavlo - C#/Dbm")

        self.exit_from_menu()
        check(read_profile(self.path("APP.INI"), "DEFAULT", "MATERIAL") == "GUITER",
              "MATERIAL is not saved")
        check(read_profile(self.path("APP.INI"), "DEFAULT", "VIEWMODE") == "1",
              "the point mode chosen last is not saved")
        check(read_profile(self.path("TAVLO.INI"), "NOTE", "m") == "fifth on top",
              "the note is lost")
        check(read_profile(self.path("TAVLO.INI"), "NOTE", "7") == "kept as it was",
              "another chord's note changed")

    def run_embedded(self):
        """/Embedding: no splash, the first key press counts, the saved point mode is back."""
        p = self.start(["/Embedding"], "Tavlo - CM")
        # Printing comes with its module at the first print command, not with the start.
        check(not p.has_loaded("libQt6PrintSupport") and not p.has_loaded("tavlo_print"),
              "printing was loaded at start-up")
        p.focus()
        p.key("alt+3")
        p.wait_for_title("Tavlo - DM")
        check(not p.splash_seen, "a splash screen was shown with /Embedding")
        p.key("ctrl+w")
        self.wait_for_board("D", "M", 1)
        # There is no audio device here: the play keys sound nothing, say why in the status bar,
        # and the program goes on taking keys at once.
        p.key("F5")
        p.key("shift+F5")
        p.key("alt+4")
        p.wait_for_title("Tavlo - D#/EbM")
        self.exit_from_menu(click_menu=True)
        check(read_profile(self.path("APP.INI"), "DEFAULT", "VIEWMODE") == "1",
              "the point mode is not kept from run to run")

    def run_instrument_dialog(self):
        """The instrument dialog from the menu; a click at a tuning list drops the list open,
        though the group box around the lists was made after them."""
        p = self.start(["/Embedding"], "Tavlo - CM")
        p.focus()
        bars = BarLayout(p.screenshot(), p.main, self.options.bitmaps)
        before = {w[0] for w in p.visible_windows()}
        p.key("alt+f", "Right", "Right", "Right", "Return")  # settings > instrument
        title = INSTRUMENT_TITLE[self.options.language]
        dialog = wait_for(f"the instrument dialog titled {title!r}", lambda: next(
            (w for w in p.visible_windows()
             if w[0] not in before and p.name_of(w[0]) == title), None))
        _, dx, dy, _, _ = dialog
        # The fourth string's list, at 35, 125 and 35 units wide in the template; its closed
        # part is a line high.
        x = round(dx + (35 + 35 / 2) * bars.unit_x)
        y = round(dy + (80 + 15 * 3 + 5) * bars.unit_y)
        shown = {w[0] for w in p.visible_windows()}
        p.click(x, y)
        dropped = wait_for("the tuning list to drop open", lambda: next(
            (w for w in p.visible_windows() if w[0] not in shown), None))
        check(dropped[1] <= x <= dropped[1] + dropped[3],
              f"the dropped list at {dropped[1:]} is not under the list clicked at {x}, {y}")
        p.key("Escape")
        wait_for("the dropped list to close",
                 lambda: dropped[0] not in {w[0] for w in p.visible_windows()})
        p.key("Escape")  # Cancel
        wait_for("the instrument dialog to close",
                 lambda: dialog[0] not in {w[0] for w in p.visible_windows()})
        p.focus()  # no window manager gives it back
        self.exit_from_menu()

    def status_text(self):
        """The status bar's message pane as it looks: the left of the main window's bottom row.
        A text that reads the same looks the same, so steps that come back to a text come back
        to its pixels."""
        _, mx, my, mw, mh = self.program.main
        shot = self.program.screenshot()
        return b"".join(shot.crop(mx + 4, my + mh - 18, min(mw // 2, 360), 14).rows)

    def wait_for_status(self, what, test):
        def probe():
            text = self.status_text()
            return text if test(text) else None
        return wait_for(f"the status bar to show {what}", probe)

    def run_shapes(self):
        """The shape keys: the board against tavlo-chart's picture of each shape, the status bar
        changing with each shape and back to its idle text when shapes end."""
        p = self.start(["/Embedding"], "Tavlo - CM")
        p.focus()
        p.key("ctrl+w")
        self.wait_for_board("C", "M", 1)
        idle = self.status_text()
        p.key("alt+Right")
        self.wait_for_board("C", "M", 1, shape=1)
        first = self.wait_for_status("the first shape", lambda t: t != idle)
        p.key("alt+Right")
        self.wait_for_board("C", "M", 1, shape=2)
        self.wait_for_status("the second shape", lambda t: t not in (idle, first))
        p.key("alt+Left")
        self.wait_for_board("C", "M", 1, shape=1)
        self.wait_for_status("the first shape again", lambda t: t == first)
        p.key("Escape")
        self.wait_for_board("C", "M", 1)
        self.wait_for_status("its idle text again", lambda t: t == idle)
        self.exit_from_menu()

    def first_look(self, environment):
        """The main window as it first settles, painted and no longer changing: a start with
        /Embedding that the user has not touched yet."""
        p = self.start(["/Embedding"], "Tavlo - CM", environment)
        _, mx, my, mw, mh = p.main
        keyboard = read_png(os.path.join(self.options.bitmaps, "145.png"))
        keyboard = keyboard.crop(0, 0, keyboard.width, 8)  # its top rows carry no dots
        last = []

        def settled():
            rows = p.screenshot().crop(mx, my, mw, mh).rows
            steady = rows == last and find(p.last_shot.crop(mx, my, mw, mh), keyboard) is not None
            last[:] = rows
            return steady
        wait_for("the main window to be painted", settled)
        p.focus()
        self.exit_from_menu()
        return last

    def run_fonts_read_by_qt(self):
        """The program reads the font configuration ahead, beside its connection to the display,
        except when it is started with a launcher's start-up id: then Qt reads it at the first
        font, as it always has. Both ways the window looks the same, texts and bars alike."""
        ahead = self.first_look({})
        by_qt = self.first_look({"DESKTOP_STARTUP_ID": "tavlo-e2e_TIME0"})
        differing = sum(a != b for a, b in zip(ahead, by_qt))
        check(len(ahead) == len(by_qt) and differing == 0,
              f"the window looks different when Qt reads the fonts itself ({differing} rows)")

    def run(self):
        server = XServer()
        self.display = server.display
        try:
            for step in (self.run_with_splash, self.run_embedded, self.run_instrument_dialog,
                         self.run_shapes, self.run_fonts_read_by_qt):
                try:
                    step()
                finally:
                    if self.program is not None:
                        self.program.stop()
        finally:
            server.stop()

    def keep_evidence(self):
        shot = getattr(self.program, "last_shot", None)
        if shot is not None:
            shot.write_ppm(os.path.join(self.folder, "last-screen.ppm"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tavlo", required=True)
    parser.add_argument("--chart", required=True)
    parser.add_argument("--bitmaps", required=True)
    parser.add_argument("--language", choices=sorted(LOCALE), default="ja")
    options = parser.parse_args()
    options.tavlo, options.chart = os.path.abspath(options.tavlo), os.path.abspath(options.chart)
    for tool in ("Xvfb", "xdotool", "xwd"):
        if shutil.which(tool) is None:
            print(f"{tool} is missing (tools/ensure-deps installs it)", file=sys.stderr)
            return 1
    suite = Suite(options)
    started = time.monotonic()
    try:
        suite.run()
    except TestFailure as failure:
        suite.keep_evidence()
        print(f"FAILED: {failure}\n(files and last screen kept in {suite.folder})", file=sys.stderr)
        return 1
    shutil.rmtree(suite.folder)
    print(f"passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
