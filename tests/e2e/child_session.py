#!/usr/bin/env python3
"""A child's session with the real program under a virtual X screen.

Colours rooms of a known drawing with crayons, a shade, the pencil and the keyboard mode, pages
away and back, closes with the exit button, starts again and finds the colouring, then clears it.
Usage: child_session.py PINXEL PINX ARTEFACT_DIR WIDTHxHEIGHT
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from desktop import Checks, Program, Screen, scaled, wait_until, session_arguments  # noqa: E402
from fixtures import make_library, margin_point, room_centre  # noqa: E402

GREEN, BLUE, WHITE, BLACK = (3, 133, 52), (3, 72, 176), (255, 255, 255), (0, 0, 0)
BLUE_SCALE_TOP = (3, 53, 129)

check = Checks()


def shade(begin, row, height):
    band = row * 256 // height
    return tuple(b + band * (255 - b) // 255 for b in begin)


def main():
    pinxel, pinx, artefacts, width, height, home = session_arguments("child")
    data = os.path.join(home, "pinxel", "Data")
    pictures = make_library(pinx, data)
    state_file = pictures[0][:-len(".pinx")] + ".pinxv"

    screen = Screen(width, height, artefacts)
    pb = scaled("PB1", width, height)
    def session():
        program = Program(screen, pinxel, home)
        screen.wait_window("Pinxel")
        line = (pb[0] + pb[2] * 100 / 1600 + 3, pb[1] + pb[3] / 4)
        # The window maps before the picture is painted: wait for the drawing's line.
        screen.shot_until("start", lambda: screen.painted() and screen.pixel(*line) == BLACK)
        check(screen.pixel(*room_centre(0, pb)) == WHITE, "the first picture is shown white")
        check(screen.pixel(*line) == BLACK, "the drawing's lines are black on the screen")

        screen.click_control("Image3")          # green crayon
        screen.click(*room_centre(0, pb))
        screen.click_control("Image4")          # blue crayon
        screen.click(*room_centre(1, pb))
        screen.shot_until("two-rooms", lambda: screen.pixel(*room_centre(1, pb)) != WHITE)
        check(screen.pixel(*room_centre(0, pb)) == GREEN, "a click with the green crayon fills the first room")
        check(screen.pixel(*room_centre(1, pb)) == BLUE, "a click with the blue crayon fills the second room")
        check(screen.pixel(*room_centre(2, pb)) == WHITE, "the other rooms stay white")

        scale = scaled("SkalaGrad", width, height)
        row = scale[3] * 3 // 4
        screen.click(scale[0] + scale[2] / 2, scale[1] + row)
        screen.click(*room_centre(2, pb))
        screen.shot_until("shade", lambda: screen.pixel(*room_centre(2, pb)) != WHITE)
        check(screen.pixel(*room_centre(2, pb)) == shade(BLUE_SCALE_TOP, row, scale[3]),
              "a shade picked on the scale fills the third room with that band's colour")

        # A right-button stroke across the fourth room splits it; a fill above stops at it.
        x0, y0 = room_centre(3, pb)
        x_left, x_right = x0 - pb[2] * 0.2, x0 + pb[2] * 0.2
        screen.drag([(x_left - pb[2] * 0.1, y0)] + [(x_left + i * (x_right - x_left) / 8, y0) for i in range(9)]
                    + [(x_right + pb[2] * 0.1, y0)], button=3)
        screen.click_control("Image3")
        screen.click(x0, y0 - pb[3] * 0.1)
        screen.shot_until("pencil", lambda: screen.pixel(x0, y0 - pb[3] * 0.1) != WHITE)
        check(screen.pixel(x0, y0) == BLACK, "the right button draws a black line")
        check(screen.pixel(x0, y0 - pb[3] * 0.1) == GREEN and screen.pixel(x0, y0 + pb[3] * 0.1) == WHITE,
              "the pencil line bounds the fill")

        # The pencil button: the left button draws; a crayon turns it off again.
        screen.click_control("ITuzka")
        screen.drag([(x0, y0 + pb[3] * 0.02 * i) for i in range(13)])
        screen.click_control("Image4")
        screen.click(x0 - pb[2] * 0.1, y0 + pb[3] * 0.1)
        screen.shot_until("pencil-mode", lambda: screen.pixel(x0 - pb[2] * 0.1, y0 + pb[3] * 0.1) != WHITE)
        check(screen.pixel(x0, y0 + pb[3] * 0.1) == BLACK, "with the pencil on, a left drag draws")
        check(screen.pixel(x0 - pb[2] * 0.1, y0 + pb[3] * 0.1) == BLUE
              and screen.pixel(x0 + pb[2] * 0.1, y0 + pb[3] * 0.1) == WHITE,
              "a crayon turns the pencil off and the fill stops at the drawn line")

        # All colours: each fill uses the colour shown, then a new one is shown.
        swatch = scaled("MainColor", width, height)
        swatch_centre = (swatch[0] + swatch[2] / 2, swatch[1] + swatch[3] / 2)
        screen.click_control("IAll")
        # The swatch showed the blue crayon; the mode shows its first colour in its stead.
        screen.shot_until("all-colours", lambda: screen.pixel(*swatch_centre) != BLUE)
        shown = screen.pixel(*swatch_centre)
        screen.click(x0 + pb[2] * 0.1, y0 + pb[3] * 0.1)
        screen.shot_until("random-fill", lambda: screen.pixel(x0 + pb[2] * 0.1, y0 + pb[3] * 0.1) != WHITE
                          and screen.pixel(*swatch_centre) != shown)
        check(screen.pixel(x0 + pb[2] * 0.1, y0 + pb[3] * 0.1) == shown and 255 not in shown,
              "in the all-colours mode a click fills with the colour the swatch showed")
        check(screen.pixel(*swatch_centre) != shown,
              "and the swatch then shows a new colour")
        random_room = shown

        screen.click_control("RandomBtn")
        screen.key("a")
        screen.shot_until("keyboard-fill", lambda: screen.pixel(*margin_point(pb)) != WHITE)
        margin = screen.pixel(*margin_point(pb))
        check(margin != WHITE and 255 not in margin, "a key in the random mode fills the lowest white area")

        screen.click_control("IRight")
        screen.shot_until("next-picture", lambda: screen.pixel(*room_centre(0, pb)) == WHITE)
        check(screen.pixel(*room_centre(0, pb)) == WHITE, "the next picture is shown uncoloured")
        check(wait_until(lambda: os.path.isfile(state_file)), "leaving a coloured picture writes its colouring file")
        screen.click_control("ILeft")
        screen.shot_until("back", lambda: screen.pixel(*room_centre(0, pb)) == GREEN)
        check(screen.pixel(*room_centre(0, pb)) == GREEN and screen.pixel(*room_centre(1, pb)) == BLUE,
              "paging back shows the colouring again")

        screen.click_control("ImgKonec")
        check(program.wait() == 0, "the exit button ends the program")

        program = Program(screen, pinxel, home)
        screen.wait_window("Pinxel")
        screen.shot_until("restart", lambda: screen.pixel(*margin_point(pb)) == margin)
        check(screen.pixel(*room_centre(0, pb)) == GREEN and screen.pixel(*room_centre(1, pb)) == BLUE,
              "the colouring is still there after a restart")
        check(screen.pixel(*room_centre(2, pb)) == shade(BLUE_SCALE_TOP, row, scale[3])
              and screen.pixel(x0, y0) == BLACK and screen.pixel(x0, y0 + pb[3] * 0.1) == BLACK
              and screen.pixel(x0 + pb[2] * 0.1, y0 + pb[3] * 0.1) == random_room
              and screen.pixel(*margin_point(pb)) == margin,
              "the shade, both pencil lines, the random fill and the keyboard fill are all still there")

        screen.click_control("IClear")
        screen.shot_until("cleared", lambda: screen.pixel(*room_centre(0, pb)) == WHITE)
        check(screen.pixel(*room_centre(0, pb)) == WHITE, "the clear command shows the drawing white again")
        check(wait_until(lambda: not os.path.exists(state_file)), "the clear command deletes the colouring file")
        screen.click_control("ImgKonec")
        check(program.wait() == 0, "the program closes again")
    return check.run(screen, session)


if __name__ == "__main__":
    sys.exit(main())
