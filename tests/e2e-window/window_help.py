#!/usr/bin/env python3
"""The help sheet in a real window under Xvfb, opened with X's own mouse.

Starts the real brackwing program at the main menu and clicks through the screens by the names of
their buttons (the --target-file report lists every button that can be pressed, with its middle):
the main menu's Help (six paragraphs), the arcade "?" of the mode screen (two lines), then an
arcade game and the pause menu's Help (four paragraphs). The sheet must fit each text as it opens; its OK button sits at the
sheet's foot, so where OK is tells the sheet's height. A sheet sized to the text shown before cut the
pause menu's help to the two scrolling lines of the "?" before it.

    tests/e2e-window/window_help.py --game build/play/src/app/brackwing --out /tmp/help

Exit status: 0 when every sheet fits its text, 1 on a failure (said on stderr), 77 when Xvfb or
xdotool is not installed (ctest counts that a skip).
"""

import argparse
import os
import sys
import time

from window_session import Mouse, Session, add_arguments, cannot_run, find_window, outcome, read_report, say


def controls(report_file):
    report = read_report(report_file)
    return report.get("controls", []) if report else []


def find_control(report_file, name, deadline, game=None):
    while time.time() < deadline:
        if game is not None and game.poll() is not None:
            raise RuntimeError("the game ended by itself (status %s)" % game.returncode)
        for control in controls(report_file):
            if control["name"] == name and control.get("at"):
                return control
        time.sleep(0.05)
    raise RuntimeError("no button %s came up; pressable: %s"
                       % (name, ", ".join(c["name"] for c in controls(report_file))))


def click(mouse, report_file, name, deadline):
    control = find_control(report_file, name, deadline)
    mouse.click(*control["at"])
    say("clicked %s (%s) at (%.0f, %.0f)" % (name, control["label"], control["at"][0], control["at"][1]))
    time.sleep(1.2)  # the next screen's open animation


def ok_height(report_file, deadline):
    """Where the help sheet's OK button is, once it has stood still for a moment."""
    last = None
    while time.time() < deadline:
        at = find_control(report_file, "Button_Close", deadline)["at"][1]
        if last is not None and abs(at - last) < 0.5:
            return at
        last = at
        time.sleep(0.3)
    raise RuntimeError("the help sheet never settled")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_arguments(parser, "/tmp/help", "folder for the log and the report", 300.0)
    args = parser.parse_args()
    status = cannot_run("window help", args.game)
    if status is not None:
        return status

    os.makedirs(args.out, exist_ok=True)
    report_file = os.path.join(args.out, "targets.json")
    log_file = os.path.join(args.out, "window.log")
    if os.path.exists(report_file):
        os.remove(report_file)
    width, height = 1280, 720
    failure = None
    try:
        with Session(width, height, "brackwing-help-") as session:
            game = session.start([args.game, "--debug", "--windowed", "--resolution", "%dx%d" % (width, height),
                                  "--target-file", report_file, "--data-dir", session.data_dir, "--log-file",
                                  log_file, "--quit-after", str(int(args.timeout))], args.assets)
            deadline = time.time() + args.timeout
            window = find_window(session.display, game.pid, min(deadline, time.time() + 120))
            if not window:
                raise RuntimeError("the game's window never appeared")
            open_the_sheets(game, Mouse(session.display, window), report_file, deadline)
    except RuntimeError as error:
        failure = str(error)
    return outcome("window help", failure, log_file)


def open_the_sheets(game, mouse, report_file, deadline):
    """Opens the three help sheets in turn and checks that each fits its text."""
    find_control(report_file, "Button_Help", deadline, game)
    time.sleep(1.0)

    click(mouse, report_file, "Button_Help", deadline)
    full = ok_height(report_file, deadline)
    click(mouse, report_file, "Button_Close", deadline)
    click(mouse, report_file, "Button_play", deadline)
    click(mouse, report_file, "Help", deadline)  # the first "?": arcade
    arcade = ok_height(report_file, deadline)
    click(mouse, report_file, "Button_Close", deadline)
    # An arcade game, and the pause menu's Help: the general help with the arcade paragraph.
    click(mouse, report_file, "Button_Arcade", deadline)
    click(mouse, report_file, "Button_1", deadline)
    while time.time() < deadline:
        report = read_report(report_file)
        if report and report["state"] == "InCombat":
            break
        time.sleep(0.1)
    time.sleep(2.0)
    mouse.key("Escape")
    time.sleep(1.2)
    click(mouse, report_file, "Button_Help", deadline)
    paused = ok_height(report_file, deadline)
    say("OK at y %.1f (full help), %.1f (arcade help), %.1f (pause menu's help)" % (full, arcade, paused))
    # The sheet is centred, so a shorter sheet brings its OK up by half the difference: the
    # pause menu's four paragraphs sit well between the arcade's two lines and the full six.
    if full - arcade < 40:
        raise RuntimeError("the arcade help's sheet is as tall as the full help's (OK at %.1f, %.1f)"
                           % (arcade, full))
    if not arcade + 40 < paused < full - 20:
        raise RuntimeError("the pause menu's help sheet does not fit its four paragraphs (OK at %.1f; "
                           "%.1f for two lines, %.1f for six)" % (paused, arcade, full))


if __name__ == "__main__":
    sys.exit(main())
