#!/usr/bin/env python3
"""A hostile image given while a child colours: the import helper crashes, the window stays.

The program is started with an image file as "Open with" would give it; the helper that reads it
(a stand-in that waits for a sign from this session, then crashes with SIGSEGV, as a decoder
overflowing its stack does) is set through PINXEL_IMPORT_HELPER. Meanwhile the child colours two
rooms. Then the helper crashes: the window shows the Czech message naming the file, the colouring
stays on the screen, the exit button saves it, and a restart shows it again.
Usage: import_session.py PINXEL PINX ARTEFACT_DIR WIDTHxHEIGHT
"""
import os
import stat
import sys

sys.path.insert(0, os.path.dirname(__file__))
from desktop import Checks, Program, Screen, scaled, session_arguments  # noqa: E402
from fixtures import make_library, room_centre  # noqa: E402

GREEN, BLUE, WHITE, BLACK = (3, 133, 52), (3, 72, 176), (255, 255, 255), (0, 0, 0)
ERROR_TITLE = "Pinxel – chyba"

check = Checks()


def crashing_helper(folder, sign):
    """A helper that waits for `sign` to exist, then dies of a segmentation fault."""
    path = os.path.join(folder, "crashing-import-helper")
    with open(path, "w") as f:
        f.write(f"#!/bin/sh\nwhile [ ! -e '{sign}' ]; do sleep 0.1; done\nkill -SEGV $$\n")
    os.chmod(path, stat.S_IRWXU)
    return path


def main():
    pinxel, pinx, artefacts, width, height, home = session_arguments("import")
    data = os.path.join(home, "pinxel", "Data")
    pictures = make_library(pinx, data)
    state_file = pictures[0][:-len(".pinx")] + ".pinxv"
    hostile = os.path.join(home, "odkaz-sam-na-sebe.svg")
    with open(hostile, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="100" height="100"><image xlink:href="odkaz-sam-na-sebe.svg" width="100" height="100"/></svg>')
    sign = os.path.join(home, "crash-now")

    screen = Screen(width, height, artefacts)
    # The sign is a file of this session: the helper runs outside the sandbox here (the sandbox
    # has its own tests), so it can see it.
    screen.env.update(PINXEL_IMPORT_HELPER=crashing_helper(home, sign), PINXEL_IMPORT_NO_SANDBOX="1")
    pb = scaled("PB1", width, height)

    def session():
        program = Program(screen, pinxel, home, args=[hostile])
        screen.wait_window("Pinxel")
        line = (pb[0] + pb[2] * 100 / 1600 + 3, pb[1] + pb[3] / 4)
        screen.shot_until("start", lambda: screen.painted() and screen.pixel(*line) == BLACK)

        screen.click_control("Image3")          # green crayon
        screen.click(*room_centre(0, pb))
        screen.click_control("Image4")          # blue crayon
        screen.click(*room_centre(1, pb))
        screen.shot_until("coloured", lambda: screen.pixel(*room_centre(1, pb)) == BLUE)
        check(screen.pixel(*room_centre(0, pb)) == GREEN and screen.pixel(*room_centre(1, pb)) == BLUE,
              "the child colours two rooms while the image is being read")

        open(sign, "w").close()                 # the helper crashes now
        box = screen.wait_window(ERROR_TITLE)
        screen.shot("message")
        check(bool(box), "the crash of the helper is reported in a message box")
        check(program.process.poll() is None, "the window survives the helper's crash")
        check(screen.pixel(*room_centre(0, pb)) == GREEN and screen.pixel(*room_centre(1, pb)) == BLUE,
              "the colouring stays on the screen")

        screen.xdotool("windowactivate", "--sync", box)
        screen.key("Return")
        check(screen.window_gone(ERROR_TITLE), "the message box closes")
        check(sorted(os.listdir(data)) == sorted(os.path.basename(p) for p in pictures),
              "nothing was written into the Data folder")
        screen.click_control("ImgKonec")
        check(program.wait() == 0, "the exit button ends the program")
        check(os.path.isfile(state_file), "the colouring is saved")

        program = Program(screen, pinxel, home)
        screen.wait_window("Pinxel")
        screen.shot_until("restart", lambda: screen.pixel(*room_centre(1, pb)) == BLUE)
        check(screen.pixel(*room_centre(0, pb)) == GREEN and screen.pixel(*room_centre(1, pb)) == BLUE,
              "the colouring is there after a restart")
        screen.click_control("ImgKonec")
        check(program.wait() == 0, "the program closes again")
    return check.run(screen, session)


if __name__ == "__main__":
    sys.exit(main())
