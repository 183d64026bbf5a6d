#!/usr/bin/env python3
"""A parent's session with the real program under a virtual X screen.

The settings dialog from the command line hides printing and saving, the keyboard shortcut
brings the dialog back to show them again; a picture is saved as JPEG, and printed (there is
no printer: the page is saved as a PDF file where chosen); the information button shows the about window, and a key closes it.
Usage: parent_session.py PINXEL PINX ARTEFACT_DIR WIDTHxHEIGHT
"""
import glob
import re
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import CONVERT, Checks, Program, Screen, scaled, wait_until, session_arguments  # noqa: E402
from fixtures import make_library, room_centre  # noqa: E402

check = Checks()


def region(screen, name):
    """A coarse sample of the pixels where a control stands."""
    x, y, w, h = scaled(name, screen.width, screen.height)
    return [screen.pixel(x + w * i / 6, y + h * j / 6) for i in range(1, 6) for j in range(1, 6)]


def window_origin(screen, window):
    out = screen.xdotool("getwindowgeometry", "--shell", window).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def other_window(screen, known, timeout=10.0):
    """Waits for a visible window that is not one of `known`."""
    end = time.time() + timeout
    while time.time() < end:
        windows = screen.xdotool("search", "--onlyvisible", "--name", ".").stdout.split()
        fresh = [w for w in windows if w not in known]
        if fresh:
            return fresh[-1]
        time.sleep(0.1)
    return None


def visible_windows(screen):
    return set(screen.xdotool("search", "--onlyvisible", "--name", ".").stdout.split())


def settings_dialog(screen, tick):
    """Sets the no-print box of the open settings dialog to `tick` and saves."""
    dialog = screen.wait_window("Nastaveni programu Pinxel")
    time.sleep(0.5)
    screen.shot("settings")
    dx, dy = window_origin(screen, dialog)
    checked_before = None
    screen.xdotool("windowfocus", dialog)
    # The dialog's check box at its design place; click it only when it must change.
    box = (dx + 24 + 8, dy + 104 + 8)
    checked_before = screen.pixel(*box)
    screen.click(*box)
    screen.shot("settings-ticked")
    screen.click(dx + 191 + 37, dy + 180 + 12)   # "Uložit"
    return checked_before


def main():
    pinxel, pinx, artefacts, width, height, home = session_arguments("parent")
    make_library(pinx, os.path.join(home, "pinxel", "Data"))
    ini = os.path.join(home, "pinxel", "pinxel.ini")
    work = tempfile.mkdtemp(prefix="pinxel-out-")

    screen = Screen(width, height, artefacts)
    pb = scaled("PB1", width, height)
    def session():
        program = Program(screen, pinxel, home, cwd=work)
        screen.wait_window("Pinxel")
        # The window maps before it is painted: wait for the drawing's line in the paint area.
        line = (pb[0] + pb[2] * 100 / 1600 + 3, pb[1] + pb[3] / 4)
        screen.shot_until("plain-start", lambda: screen.painted() and screen.pixel(*line) == (0, 0, 0))
        print_visible, save_visible = region(screen, "RrnBtn"), region(screen, "ISave")
        screen.click_control("ImgKonec")
        program.wait()

        # The start-up's stamps show when the Data folder is read.
        program = Program(screen, pinxel, home, args=["p"], cwd=work, extra_env={"PINXEL_STARTUP_TRACE": "1"})
        settings_dialog(screen, True)
        screen.wait_window("Pinxel")
        screen.shot_until("no-print", lambda: screen.painted() and screen.pixel(*line) == (0, 0, 0))
        with open(program.log.name, encoding="utf-8", errors="replace") as log:
            stamps = [l.split(" ", 1)[1].strip() for l in log if l.startswith("startup_stamp_us=")]
        after_dialog = stamps[stamps.index("settings dialog closed"):] if "settings dialog closed" in stamps else []
        check("bundled pictures offered, preload started" in after_dialog,
              "with the settings dialog first, the Data folder is read after the dialog closes")
        check("notisk=1" in open(ini, encoding="utf-8").read().replace(" ", ""),
              "saving the dialog opened by the argument writes the switch")
        check(region(screen, "RrnBtn") != print_visible and region(screen, "ISave") != save_visible,
              "the print and save buttons are hidden from the first moment")

        main_window = screen.wait_window("Pinxel")
        screen.xdotool("windowfocus", main_window)
        screen.key("ctrl+p")
        settings_dialog(screen, False)
        screen.shot_until("print-again", lambda: region(screen, "RrnBtn") == print_visible)
        check(region(screen, "RrnBtn") == print_visible and region(screen, "ISave") == save_visible,
              "unticking the switch shows print and save again at once")

        # Colour a room, then save the picture as JPEG through the save dialog.
        screen.click_control("Image3")
        screen.click(*room_centre(0, pb))
        known = visible_windows(screen)
        screen.click_control("ISave")
        dialog = other_window(screen, known)
        check(dialog is not None, "the save button opens the file dialog")
        target = os.path.join(work, "obrazek")
        if dialog:
            time.sleep(0.5)
            screen.xdotool("windowfocus", dialog)
            screen.xdotool("type", "--delay", "20", target)
            screen.key("Return", pause=1.0)
        saved = target + ".jpg"
        check(wait_until(lambda: os.path.isfile(saved)), "typing a name without extension writes NAME.jpg")
        if os.path.isfile(saved):
            size = subprocess.run(["identify", "-format", "%w %h %Q %[interlace]", saved],
                                  capture_output=True, text=True).stdout.split()
            check(size[:3] == [str(pb[2]), str(pb[3]), "90"], f"the JPEG has the paint area's size and quality 90 ({size})")

        # Print without a printer: the family is told so and saves the page as a PDF file.
        known = visible_windows(screen)
        screen.click_control("RrnBtn")
        note = other_window(screen, known)
        check(note is not None and screen.xdotool("getwindowname", note).stdout.strip() == "Tisk",
              "without a printer the print button says so")
        target_pdf = os.path.join(work, "stranka")
        if note:
            time.sleep(0.5)
            screen.shot("no-printer")
            screen.xdotool("windowfocus", note)
            known = visible_windows(screen)
            screen.key("Return", pause=1.0)             # "Uložit jako PDF…"
            dialog = other_window(screen, known)
            check(dialog is not None, "a file dialog asks where the PDF goes")
            time.sleep(0.5)
            screen.xdotool("windowfocus", dialog)
            screen.key("ctrl+a")
            screen.xdotool("type", "--delay", "20", target_pdf)
            screen.key("Return", pause=2.0)
        def pdfs_written():
            return glob.glob(os.path.join(work, "*.pdf")) + glob.glob(os.path.join(home, "*.pdf"))
        # A PDF that is still being written has no page count yet.
        wait_until(lambda: pdfs_written() and subprocess.run(["pdfinfo", pdfs_written()[0]],
                                                             capture_output=True).returncode == 0)
        pdfs = pdfs_written()
        check(pdfs == [target_pdf + ".pdf"], f"the page is saved as NAME.pdf where chosen ({pdfs})")
        if pdfs:
            info = subprocess.run(["pdfinfo", pdfs[0]], capture_output=True, text=True).stdout
            check("842 x 595 pts (A4)" in info and "Pages:           1" in info and re.search(r"^Title:\s*$", info, re.M), "one A4 landscape page with an empty title")
            # At 50 dpi the page is 585 x 413 pixels; the picture is stretched to the 10 mm frame,
            # so the green room's middle lands at about (88 mm, 65 mm).
            page = subprocess.run(["pdftoppm", "-r", "50", "-png", "-singlefile", pdfs[0], os.path.join(work, "page")])
            raw = subprocess.run([CONVERT, os.path.join(work, "page.png"), "-depth", "8", "rgb:-"],
                                 capture_output=True).stdout
            def page_pixel(mm_x, mm_y):
                x, y = round(mm_x / 25.4 * 50), round(mm_y / 25.4 * 50)
                i = (y * 585 + x) * 3
                return tuple(raw[i:i + 3])
            green = page_pixel(10 + 0.28125 * 277, 10 + 0.2917 * 190)
            check(all(abs(a - b) <= 12 for a, b in zip(green, (3, 133, 52))),
                  f"the printed page shows the coloured room where the frame puts it ({green})")
            check(page_pixel(5, 5) == (255, 255, 255), "the paper outside the frame stays white")

        known = visible_windows(screen)
        screen.click_control("IInfo")
        about = other_window(screen, known)
        screen.shot("about")
        check(about is not None, "the information button shows the about window")
        if about:
            screen.key("space", pause=1.0)
            check(screen.window_gone("O programu Pinxel"), "a key closes the about window")

        main_window = screen.wait_window("Pinxel")
        screen.click_control("ImgKonec")
        check(program.wait() == 0, "the program closes")
    return check.run(screen, session)


if __name__ == "__main__":
    sys.exit(main())
