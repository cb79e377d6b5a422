#!/usr/bin/env python3
"""The game in a real window under Xvfb, played with the mouse by a script.

Starts its own X server (Xvfb), runs the real brackwing program in a window with an arcade game
started, and drives X's own pointer with xdotool: the pointer goes where the game's target report
(--target-file) says it turns the guns onto a wave-1 plane's lead marker, and the left button is
held while the guns point there, in bursts that keep them cool. Once a plane is shot down (or the
whole wave, with --whole-wave) the game is asked to quit, which saves its last frame: the world
with the overlay over it (score, wave, shields, heat bar, markers).

With --next-wave the whole first wave is played, Continue on the wave results is clicked where
the button is, the mouse is left there, and the frame 2 s into the second wave is the one saved:
the centring between waves must have brought the pointer to the window's centre with the view,
so that the guns point straight ahead (at the horizon) rather than where the click was.

    tests/e2e-window/window_duel.py --game build/duel/src/app/brackwing --out /tmp/duel

Exit status: 0 when the plane went down by the mouse's rounds and the picture was saved, 1 on a
failure (said on stderr), 77 when Xvfb or xdotool is not installed (ctest counts that a skip).
"""

import argparse
import math
import os
import signal
import subprocess
import sys
import time

from window_session import Mouse, Session, add_arguments, cannot_run, find_window, outcome, read_report, say

FIRE_WITHIN_PIXELS = 12  # the guns point within about half a degree of the marker (45° over 720 px)
FIRING_RANGE = 2200.0  # units: farther out a fighter is too small to hit
LIVE_STATES = ("approaching", "attacking", "stunned")


def continue_into_next_wave(mouse, game, report_file, deadline):
    """Clicks Continue on the first wave's results and waits 2 s into the second wave with the mouse
    left alone. Returns the report of that moment and the pointer's place in the window."""
    clicked_at = None
    last_click = -10.0
    while time.time() < deadline:
        if game.poll() is not None:
            raise RuntimeError("the game ended by itself (status %s) on the wave results" % game.returncode)
        report = read_report(report_file)
        if not report:
            time.sleep(0.005)
            continue
        if report["wave"] >= 2:
            break
        button = report.get("continue")
        if button and report["time"] >= last_click + 1.0:
            mouse.click(*button)
            clicked_at, last_click = button, report["time"]
            say("Continue clicked at (%d, %d), frame %d" % (button[0], button[1], report["frame"]))
        time.sleep(0.01)
    else:
        raise RuntimeError("the second wave never came after the wave results")
    start = None
    while time.time() < deadline:
        if game.poll() is not None:
            raise RuntimeError("the game ended by itself (status %s) in the second wave" % game.returncode)
        report = read_report(report_file)
        if not report:
            time.sleep(0.005)
            continue
        if start is None and report["state"] == "InCombat" and report.get("worldReady"):
            start = report["time"]
            say("wave %d under way at frame %d (%.1f s)" % (report["wave"], report["frame"], start))
        if start is not None and report["time"] >= start + 2.0:
            return report, clicked_at, mouse.location()
        time.sleep(0.01)
    raise RuntimeError("the second wave did not get under way")


class Gunner:
    """Keeps one plane under fire while it lives; the nearest one in range otherwise."""

    def __init__(self):
        self.target = None
        self.resting = False

    def choose(self, planes):
        live = [p for p in planes if p["state"] in LIVE_STATES and p["health"] > 0 and p["aim"] and p["distance"] > 100]
        for plane in live:
            if plane["id"] == self.target:
                return plane
        live.sort(key=lambda p: p["distance"])
        self.target = live[0]["id"] if live else None
        return live[0] if live else None

    def trigger(self, report, plane):
        heat = report["heat"]
        if heat >= 0.5:
            self.resting = True
        if heat <= 0.1:
            self.resting = False
        guns = report.get("guns")
        if not plane or not guns or self.resting or plane["distance"] > FIRING_RANGE:
            return False
        return math.dist(guns, plane["aim"]) <= FIRE_WITHIN_PIXELS


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_arguments(parser, "/tmp/duel", "folder for window.png, the log and the report", 600.0)
    parser.add_argument("--whole-wave", action="store_true", help="play on until the wave is over")
    parser.add_argument("--next-wave", action="store_true",
                        help="play wave 1 through, click Continue, and save the frame 2 s into wave 2")
    args = parser.parse_args()
    status = cannot_run("window duel", args.game)
    if status is not None:
        return status

    os.makedirs(args.out, exist_ok=True)
    picture = os.path.join(args.out, "window.png")
    report_file = os.path.join(args.out, "targets.json")
    log_file = os.path.join(args.out, "window.log")
    for stale in (picture, report_file):
        if os.path.exists(stale):
            os.remove(stale)
    width, height = 1280, 720
    failure = None
    try:
        with Session(width, height, "brackwing-window-") as session:
            # 30 frames a game second whatever the machine manages, so the flight is the same however
            # slowly a software renderer draws it; the frame bound ends a run that hangs.
            game = session.start([args.game, "--debug", "--start-game", "arcade", "--windowed", "--resolution",
                                  "%dx%d" % (width, height), "--fixed-fps", "30", "--frames", str(30 * 240),
                                  "--screenshot", picture, "--target-file", report_file, "--data-dir",
                                  session.data_dir, "--log-file", log_file], args.assets)
            deadline = time.time() + args.timeout
            window = find_window(session.display, game.pid, deadline)
            if not window:
                raise RuntimeError("the game's window never appeared")
            duel(args, game, Mouse(session.display, window), report_file, picture, width, height, deadline)
    except RuntimeError as error:
        failure = str(error)
    return outcome("window duel", failure, log_file)


def duel(args, game, mouse, report_file, picture, width, height, deadline):
    """Plays until the run has what it came for, quits the game and checks what it left."""
    # The debug overlay would cover the score and wave in the corner: F1 hides it.
    mouse.key("F1")
    gunner = Gunner()
    last_frame = -1
    first_kill = None
    done_since = None  # game time at which the run first had what it came for
    last_continue = -10.0
    while time.time() < deadline:
        if game.poll() is not None:
            raise RuntimeError("the game ended by itself (status %s) before the duel was over" % game.returncode)
        report = read_report(report_file)
        if not report or report["frame"] == last_frame:
            time.sleep(0.005)
            continue
        last_frame = report["frame"]
        if report["state"] == "GameOver":
            raise RuntimeError("game over: the planes got past")
        if report["kills"] > 0 and first_kill is None:
            first_kill = report
            say("plane shot down at frame %d (%.1f s): %d rounds, %d hits, score %d"
                % (report["frame"], report["time"], report["rounds"], report["hits"], report["score"]))
        whole_wave = args.whole_wave or args.next_wave
        done = report["state"] in ("WaveComplete", "BetweenWaves") if whole_wave else first_kill is not None
        if done and done_since is None:
            done_since = report["time"]
        if done and report["time"] >= done_since + 1.0:
            mouse.button(False)
            break
        if report["state"] != "InCombat":
            mouse.button(False)
            # A wave that ended with no kill (a busy machine lets the game outrun the script):
            # on to the next wave and try again there.
            button = report.get("continue")
            if not whole_wave and first_kill is None and button and report["time"] >= last_continue + 1.0:
                mouse.click(*button)
                last_continue = report["time"]
            continue
        plane = gunner.choose(report["planes"])
        if plane:
            mouse.move(*plane["aim"])
        mouse.button(gunner.trigger(report, plane))
    else:
        raise RuntimeError("no plane was shot down within %.0f s" % args.timeout)

    ahead = None
    if args.next_wave:
        ahead, clicked_at, pointer = continue_into_next_wave(mouse, game, report_file, deadline)
    final = read_report(report_file) or report
    # Quitting saves the last frame (SDL turns the signal into a quit request).
    game.send_signal(signal.SIGTERM)
    try:
        game.wait(timeout=60)
    except subprocess.TimeoutExpired:
        raise RuntimeError("the game did not quit")
    if not os.path.exists(picture):
        raise RuntimeError("no screenshot at %s" % picture)
    say("wave %d: %d rounds, %d hits, %d kills, %d shields, score %d; picture %s"
        % (final["wave"], final["rounds"], final["hits"], final["kills"], final["shields"], final["score"],
           picture))
    if ahead:
        # Where the pointer would have to be for the guns to point where they do: the window's
        # centre is straight ahead.
        centre = (width / 2.0, height / 2.0)
        guns = ahead.get("guns")
        say("2 s into wave %d: guns at pointer pixel %s (centre %s), pointer at %s after the click at %s"
            % (ahead["wave"], guns, centre, pointer, clicked_at))
        if not guns or math.dist(guns, centre) > FIRE_WITHIN_PIXELS:
            raise RuntimeError("2 s into the next wave the guns point at %s, not straight ahead" % guns)
        if not pointer or math.dist(pointer, centre) > 2:
            raise RuntimeError("the pointer stayed at %s instead of the window's centre" % (pointer,))


if __name__ == "__main__":
    status = main()
    if status == 1:
        # The script drives a real window in real time while the game runs on its own clock: on a
        # loaded machine the two can drift apart (a wave with no kill, a click landing late). One
        # more run tells a busy machine from a broken game.
        say("the run failed; trying once more")
        status = main()
    sys.exit(status)
