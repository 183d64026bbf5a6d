#!/usr/bin/env python3
"""The colouring survives what ends the program without a page turn, with the real program under
a virtual X screen: SIGTERM (a shutdown or logout), SIGKILL after the child paused (a crash),
SIGHUP, SIGINT, and the X server going away ("The X11 connection broke"). After each, the next
start shows the colouring.
Usage: persist_session.py PINXEL PINX ARTEFACT_DIR WIDTHxHEIGHT
"""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import Checks, Program, Screen, scaled, session_arguments  # noqa: E402
from fixtures import make_library, room_centre  # noqa: E402

GREEN, BLUE, WHITE, BLACK = (3, 133, 52), (3, 72, 176), (255, 255, 255), (0, 0, 0)
# The background write comes 3 s after the last change; this leaves room for a busy machine.
PAST_THE_PAUSE = 8

check = Checks()


def main():
    pinxel, pinx, artefacts, width, height, home = session_arguments("persist")
    data = os.path.join(home, "pinxel", "Data")
    pictures = make_library(pinx, data, names=("Domky",), new_page=False)
    state_file = pictures[0][:-len(".pinx")] + ".pinxv"
    pb = scaled("PB1", width, height)
    line = (pb[0] + pb[2] * 100 / 1600 + 3, pb[1] + pb[3] / 4)
    screens = [Screen(width, height, artefacts)]

    def start(label, expected):
        """Starts the program and waits until the picture shows the rooms' expected colours."""
        screen = screens[-1]
        program = Program(screen, pinxel, home)
        screen.wait_window("Pinxel")
        shown = screen.shot_until(label, lambda: screen.painted() and screen.pixel(*line) == BLACK and all(
            screen.pixel(*room_centre(room, pb)) == colour for room, colour in expected.items()))
        return program, shown

    def colour(room, crayon, label):
        screen = screens[-1]
        screen.click_control(crayon)
        screen.click(*room_centre(room, pb))
        screen.shot_until(label, lambda: screen.pixel(*room_centre(room, pb)) != WHITE)

    def ended(program, how):
        try:
            code = program.wait(30)
        except Exception:
            program.kill()
            code = "still running"
        check(code == 0 if how != "display" else code not in (None, "still running"),
              f"the program ends after {how} (exit status {code})")

    def session():
        program, _ = start("first", {0: WHITE})
        colour(0, "Image3", "green")
        program.process.send_signal(signal.SIGTERM)
        ended(program, "SIGTERM")
        check(os.path.exists(state_file), "SIGTERM saved the colouring file")

        program, shown = start("after-sigterm", {0: GREEN})
        check(shown, "the colouring is back after SIGTERM")
        colour(1, "Image4", "blue")
        time.sleep(PAST_THE_PAUSE)
        program.process.send_signal(signal.SIGKILL)
        program.wait(30)

        program, shown = start("after-sigkill", {0: GREEN, 1: BLUE})
        check(shown, "the colouring of before the pause is back after SIGKILL")
        colour(2, "Image3", "green-2")
        program.process.send_signal(signal.SIGHUP)
        ended(program, "SIGHUP")

        program, shown = start("after-sighup", {2: GREEN})
        check(shown, "the colouring is back after SIGHUP")
        colour(3, "Image4", "blue-2")
        program.process.send_signal(signal.SIGINT)
        ended(program, "SIGINT")

        program, shown = start("after-sigint", {0: GREEN, 1: BLUE, 2: GREEN, 3: BLUE})
        check(shown, "the colouring is back after SIGINT")
        screens[-1].click_control("IClear", pause=1.5)
        colour(0, "Image4", "after-clear")
        screens[-1].xvfb.kill()
        screens[-1].xvfb.wait()
        ended(program, "display")
        with open(os.path.join(artefacts, "program.log"), errors="replace") as log:
            check("X11 connection broke" in log.read(), "the program saw its display connection break")

        screens.append(Screen(width, height, artefacts))
        program, shown = start("after-lost-display", {0: BLUE, 1: WHITE, 3: WHITE})
        check(shown, "the colouring made just before the display went is back")
        screens[-1].click_control("ImgKonec")
        ended(program, "the exit button")

    class Latest:
        """The screen in use (a new one after the first X server went), for the failure's shot,
        and every screen closed at the end."""
        def __init__(self):
            self.artefacts = artefacts

        def shot(self, label):
            return screens[-1].shot(label)

        def close(self):
            for screen in screens:
                screen.close()

    return check.run(Latest(), session)


if __name__ == "__main__":
    sys.exit(main())
