#!/usr/bin/env python3
"""One copy per user, with the real program under a virtual X screen and no window manager.

While a child colours, another program has the keyboard; then the program is started again
with an image file, as "Open with" does: the second start ends at once, and the running window
imports the file, comes to the front and takes the keyboard. `pinxel P` opens the running
window's settings dialog. After a kill -9 of the running copy the next start runs normally.
Usage: instance_session.py PINXEL PINX ARTEFACT_DIR WIDTHxHEIGHT
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import CONVERT, WAIT, Checks, Program, Screen, scaled, session_arguments, wait_until  # noqa: E402
from fixtures import make_library, room_centre  # noqa: E402

GREEN, BLACK = (3, 133, 52), (0, 0, 0)
SETTINGS = "Nastaveni programu Pinxel"

check = Checks()


def region(screen, name):
    x, y, w, h = scaled(name, screen.width, screen.height)
    return [screen.pixel(x + w * i / 8, y + h * j / 4) for i in range(1, 8) for j in range(1, 4)]


def later_start(program, pinxel, *args):
    """Starts the program again in the running one's surroundings; its exit status and seconds taken."""
    started = time.time()
    done = subprocess.run([pinxel, *args], env=program.env, capture_output=True, text=True, timeout=60)
    if done.stderr:
        print(done.stderr.strip(), flush=True)
    return done.returncode, time.time() - started


def main():
    pinxel, pinx, artefacts, width, height, home = session_arguments("instance")
    data = os.path.join(home, "pinxel", "Data")
    pictures = make_library(pinx, data)
    photo = os.path.join(home, "kocka.png")
    subprocess.run([CONVERT, os.path.join(home, "pinxel", "grid.bmp"), "-resize", "400x300", photo], check=True)
    runtime = tempfile.mkdtemp(prefix="pinxel-run-")

    screen = Screen(width, height, artefacts)
    pb = scaled("PB1", width, height)
    line = (pb[0] + pb[2] * 100 / 1600 + 3, pb[1] + pb[3] / 4)

    def session():
        first = Program(screen, pinxel, home, runtime=runtime)
        window = screen.wait_window("Pinxel")
        screen.shot_until("start", lambda: screen.painted() and screen.pixel(*line) == BLACK)
        screen.click_control("Image3")
        screen.click(*room_centre(0, pb))
        screen.shot_until("coloured", lambda: screen.pixel(*room_centre(0, pb)) == GREEN)

        # Another program takes the keyboard and stands above the window.
        other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "jiný program"], env=screen.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            other_window = screen.wait_window("xmessage")
            screen.xdotool("windowfocus", "--sync", other_window)
            check(screen.xdotool("getwindowfocus").stdout.strip() == other_window,
                  "another program has the keyboard")
            screen.shot("other-program")
            covered = screen.pixel(5, 5)

            status, seconds = later_start(first, pinxel, photo)
            check(status == 0, f"a second start with a file ends with status 0 ({status})")
            check(seconds < 10, f"the second start ends at once ({seconds:.1f} s)")
            check(first.process.poll() is None, "the first copy still runs")
            made = lambda: [p for p in glob.glob(os.path.join(data, "*.pinx")) if p not in pictures]
            check(wait_until(made), "the running window imports the file")
            check(wait_until(lambda: screen.xdotool("getwindowfocus").stdout.strip() == window),
                  "the running window takes the keyboard")
            screen.shot_until("to-the-front", lambda: screen.pixel(5, 5) != covered)
            check(screen.pixel(5, 5) != covered, "the running window comes to the front")
            # The arrow keys now reach it: the picture's name changes.
            screen.shot_until("imported", lambda: screen.pixel(*room_centre(0, pb)) != GREEN)
            name_before = region(screen, "lFile")
            screen.key("Left", pause=1.0)
            check(screen.shot_until("left-key", lambda: region(screen, "lFile") != name_before),
                  "an arrow key pages the running window")
        finally:
            other.kill()
            other.wait()

        status, seconds = later_start(first, pinxel, "P")
        check(status == 0 and seconds < 10, f"`pinxel P` ends at once with status 0 ({status}, {seconds:.1f} s)")
        dialog = screen.wait_window(SETTINGS)
        screen.shot("settings")
        check(bool(dialog), "the running window shows its settings dialog")
        screen.xdotool("windowfocus", "--sync", dialog)
        screen.key("Escape")
        check(screen.window_gone(SETTINGS), "the settings dialog closes")

        # Killed hard: the lock file and the socket stay behind, and block nothing.
        first.process.kill()
        first.process.wait()
        check(os.path.exists(os.path.join(runtime, "Pinxel7MutexNazev")), "a killed copy leaves its lock file")
        started = time.time()
        again = Program(screen, pinxel, home, runtime=runtime)
        screen.wait_window("Pinxel")
        check(screen.shot_until("after-kill", lambda: screen.painted() and screen.pixel(*line) == BLACK),
              "after a kill -9 the next start runs")
        print(f"started again in {time.time() - started:.1f} s", flush=True)
        status, seconds = later_start(again, pinxel, "P")
        check(status == 0 and bool(screen.wait_window(SETTINGS)), "and takes later starts itself")
        screen.xdotool("windowfocus", "--sync", screen.wait_window(SETTINGS))
        screen.key("Escape")
        screen.window_gone(SETTINGS)
        screen.click_control("ImgKonec")
        check(again.wait() == 0, "the program closes")
        check(not os.path.exists(os.path.join(runtime, "Pinxel7MutexNazev")), "a clean end leaves no lock file")

    try:
        return check.run(screen, session)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
