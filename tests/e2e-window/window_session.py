"""What the window scripts (window_duel.py, window_help.py) drive the game with: an X server of
their own (Xvfb), the real brackwing program in a window on it, X's own pointer, buttons and keys
through xdotool, and the report the game writes each frame (--target-file)."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77  # ctest counts this exit status a skip


def say(text):
    print("[ window   ] " + text, flush=True)


def start_xvfb(width, height):
    """An X server of this run's own. Xvfb picks a free display number itself and tells it through
    a pipe (-displayfd): picking one by looking for free lock files let two scripts started at once
    take the same number, and then one game's window caught the other script's clicks."""
    read, write = os.pipe()
    try:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (width, height),
                                 "-nolisten", "tcp"], pass_fds=[write], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
    finally:
        os.close(write)
    # The number comes once the server listens; an end of file (the server died) gives "".
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number.isdigit() or xvfb.poll() is not None:
        xvfb.kill()
        xvfb.wait()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number


def find_window(display, pid, deadline):
    env = dict(os.environ, DISPLAY=display)
    while time.time() < deadline:
        for query in (["search", "--pid", str(pid)], ["search", "--name", "Brackwing"]):
            found = subprocess.run(["xdotool"] + query, env=env, capture_output=True, text=True)
            ids = found.stdout.split()
            if ids:
                return ids[-1]
        time.sleep(0.2)
    return None


def read_report(path):
    try:
        with open(path, encoding="utf-8") as file:
            return json.loads(file.read())
    except (OSError, ValueError):
        return None


class Mouse:
    """X's pointer, left button and keyboard through xdotool, relative to the game's window."""

    def __init__(self, display, window):
        self.env = dict(os.environ, DISPLAY=display)
        self.window = window
        self.held = False

    def run(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, check=False, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def move(self, x, y):
        self.run("mousemove", "--window", self.window, str(int(round(x))), str(int(round(y))))

    def button(self, held):
        if held != self.held:
            self.run("mousedown" if held else "mouseup", "1")
            self.held = held

    def click(self, x, y):
        self.move(x, y)
        self.run("click", "1")

    def key(self, name):
        """Presses and releases a key in the game's window. `xdotool key --window` sends the key to
        the window as a synthetic event, which some X servers refuse (BadWindow); with no window
        manager on Xvfb a real key goes to the window under the pointer, so the pointer is put in
        the window first (where it is when it already is inside)."""
        window = self._shell("getwindowgeometry", "--shell", self.window)
        try:
            width, height = int(window["WIDTH"]), int(window["HEIGHT"])
        except (KeyError, ValueError):
            width = height = None
        at = self.location()
        if width and (not at or not (0 <= at[0] < width and 0 <= at[1] < height)):
            self.move(width / 2, height / 2)
        self.run("key", name)

    def _shell(self, *args):
        found = subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, text=True)
        return dict(line.split("=", 1) for line in found.stdout.split() if "=" in line)

    def location(self):
        """The pointer in window pixels, or None."""
        pointer = self._shell("getmouselocation", "--shell")
        window = self._shell("getwindowgeometry", "--shell", self.window)
        try:
            return (int(pointer["X"]) - int(window["X"]), int(pointer["Y"]) - int(window["Y"]))
        except (KeyError, ValueError):
            return None


def add_arguments(parser, out, out_help, timeout):
    """The options every window script takes: the program, its assets, where its files go and how
    long it may take."""
    parser.add_argument("--game", required=True, help="the brackwing program (a build with --debug support)")
    parser.add_argument("--assets", help="game assets folder (default: the program's own)")
    parser.add_argument("--out", default=out, help=out_help)
    parser.add_argument("--timeout", type=float, default=timeout, help="wall-clock seconds before giving up")


def cannot_run(what, game):
    """The exit status when the script cannot run here (SKIP without Xvfb or xdotool, 1 without the
    program), or None."""
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print("%s skipped: %s is not installed (scripts/packages/e2e-window.txt lists it)" % (what, tool))
            return SKIP
    if not os.access(game, os.X_OK):
        print("%s: no program at %s" % (what, game), file=sys.stderr)
        return 1
    return None


class Session:
    """An X server at width x height and a data folder of the game's own for a with block, and the
    game once started; the game is killed, the server stopped and the folder removed at its end."""

    def __init__(self, width, height, data_prefix):
        self.width, self.height = width, height
        self.data_prefix = data_prefix
        self.xvfb = self.display = self.data_dir = self.game = None

    def __enter__(self):
        self.xvfb, self.display = start_xvfb(self.width, self.height)
        self.data_dir = tempfile.mkdtemp(prefix=self.data_prefix)
        return self

    def start(self, command, assets=None):
        """Runs the game (`command`, with --assets where given) on the server, sound off."""
        if assets:
            command = command + ["--assets", assets]
        env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        say("display %s: %s" % (self.display, " ".join(command)))
        self.game = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self.game

    def __exit__(self, *exc):
        if self.game and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.data_dir, ignore_errors=True)
        return False


def outcome(what, failure, log_file):
    """The exit status of a run that ended with `failure` (None when it passed), said on stderr."""
    if failure:
        print("%s failed: %s (log: %s)" % (what, failure, log_file), file=sys.stderr)
        return 1
    return 0
