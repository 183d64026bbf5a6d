#!/usr/bin/env python3
"""The real program as a Wayland client of weston, Qt's Wayland plugin doing the drawing.

First on weston's headless output: the window must cover the whole output, the compositor's
panel hidden, every control at its place for the output's size. Then in weston nested in a
virtual X screen, the one way here to hand weston a mouse: a crayon and a click colour a room,
and the exit button ends the program.
Usage: wayland_session.py PINXEL PINX ARTEFACT_DIR WIDTHxHEIGHT
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import CONVERT, NO_SESSION_BUS, Checks, scaled, session_arguments, start_xvfb  # noqa: E402
from fixtures import make_library, room_centre  # noqa: E402

RED, GREEN, WHITE, BLACK = (255, 0, 0), (3, 133, 52), (255, 255, 255), (0, 0, 0)

check = Checks()


class Weston:
    """One weston with its own runtime folder and socket; screenshots through its screenshooter."""

    def __init__(self, backend, width, height, artefacts, display=None):
        self.backend = backend
        self.width, self.height, self.artefacts = width, height, artefacts
        os.makedirs(artefacts, exist_ok=True)
        self.runtime = tempfile.mkdtemp(prefix="pinxel-wl-")  # mode 0700, as Wayland wants
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY="pinxel-wl",
                        DBUS_SESSION_BUS_ADDRESS=NO_SESSION_BUS)
        for name in ("DISPLAY", "QT_QPA_PLATFORM"):
            self.env.pop(name, None)
        server_env = dict(self.env, DISPLAY=display) if display else self.env
        # --debug lets the screenshooter client take shots; the pixman renderer draws them.
        self.log = open(os.path.join(artefacts, f"weston-{backend}.log"), "w")
        self.process = subprocess.Popen(
            ["weston", f"--backend={backend}-backend.so", "--use-pixman", f"--width={width}",
             f"--height={height}", "--socket=pinxel-wl", "--idle-time=0", "--debug", "--no-config"],
            env=server_env, stdout=self.log, stderr=self.log)
        socket = os.path.join(self.runtime, "pinxel-wl")
        end = time.time() + 20
        while not os.path.exists(socket) and time.time() < end and self.process.poll() is None:
            time.sleep(0.05)
        if not os.path.exists(socket):
            raise AssertionError(f"weston ({backend}) did not start")
        self.shots = 0
        self.pixels = b""

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def shot(self, label, keep=True):
        folder = tempfile.mkdtemp(dir=self.runtime)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=folder, check=True, capture_output=True, timeout=20)
        taken = glob.glob(os.path.join(folder, "*.png"))
        if not taken:
            raise AssertionError("weston took no screenshot")
        path = taken[0]
        if keep:
            self.shots += 1
            path = os.path.join(self.artefacts, f"{self.backend}-{self.shots:02d}-{label}.png")
            shutil.move(taken[0], path)
        self.pixels = subprocess.run([CONVERT, path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        if not keep:
            os.remove(path)
        return path

    def alive(self):
        return self.process.poll() is None

    def pixel(self, x, y):
        i = (int(y) * self.width + int(x)) * 3
        return tuple(self.pixels[i:i + 3])

    def start(self, pinxel, home):
        env = dict(self.env, QT_QPA_PLATFORM="wayland", XDG_DATA_HOME=home,
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), PINXEL_SEED="7",
                   SDL_AUDIODRIVER="dummy", PINXEL_BUNDLED_PICTURES="")
        log = open(os.path.join(self.artefacts, "program.log"), "a")
        return subprocess.Popen([pinxel], env=env, stdout=log, stderr=log)

    def wait_ready(self, swatch, timeout=60.0):
        """Shots until the colour swatch shows the starting red where the layout puts it."""
        end = time.time() + timeout
        while time.time() < end:
            self.shot("waiting", keep=False)
            if self.pixel(*swatch) == RED:
                time.sleep(0.5)
                return self.shot("start")
            time.sleep(0.5)
        raise AssertionError(f"the program's window did not appear within {timeout} s")


def warm_share(row):
    """Share of the pixels that are the wooden frame's warm colour (the panel is neutral grey)."""
    return sum(1 for r, g, b in row if r - b > 30) / len(row)


def end(process):
    if process.poll() is None:
        process.kill()
    process.wait()


def main():
    pinxel, pinx, artefacts, width, height, home = session_arguments("wayland")
    make_library(pinx, os.path.join(home, "pinxel", "Data"))
    pb = scaled("PB1", width, height)
    sx, sy, sw, sh = scaled("MainColor", width, height)
    swatch = (sx + sw // 2, sy + sh // 2)
    closing = []
    westons = []

    def session():
        headless = Weston("headless", width, height, artefacts)
        westons.append(headless)
        closing.append(headless.close)
        program = headless.start(pinxel, home)
        closing.append(lambda: end(program))
        headless.wait_ready(swatch)
        top = [headless.pixel(x, 2) for x in range(0, width, 8)]
        bottom = [headless.pixel(x, height - 2) for x in range(0, width, 8)]
        check(warm_share(top) > 0.9, "no panel: the window's frame reaches the top edge of the output")
        check(warm_share(bottom) > 0.9, "the window's frame reaches the bottom edge of the output")
        check(headless.pixel(*room_centre(0, pb)) == WHITE, "the first picture is shown white")
        check(headless.pixel(pb[0] + pb[2] * 100 / 1600 + 3, pb[1] + pb[3] / 4) == BLACK,
              "the drawing's line lies where the layout for the whole output puts it")
        end(program)
        headless.close()

        xvfb, xvfb_display = start_xvfb(width, height)
        closing.append(lambda: (xvfb.terminate(), xvfb.wait()))
        x_env = dict(os.environ, DISPLAY=xvfb_display)
        for _ in range(100):
            if subprocess.run(["xdpyinfo"], env=x_env, capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        nested = Weston("x11", width, height, artefacts, display=xvfb_display)
        westons.append(nested)
        closing.append(nested.close)
        program = nested.start(pinxel, home)
        closing.append(lambda: end(program))
        nested.wait_ready(swatch)
        # Weston's X11 backend starts its pointer at the output's corner and moves it by the
        # differences between X motion events: the first event it sees must be at X's corner
        # too, or every later position is off by wherever the X pointer happened to be.
        for corner in ("0", "1", "0"):
            subprocess.run(["xdotool", "mousemove", corner, corner], env=x_env, check=True)
            time.sleep(0.2)

        def click(x, y):
            # weston's window fills the X screen, so X coordinates are the output's.
            subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "1"], env=x_env, check=True)
            time.sleep(0.5)

        x, y, w, h = scaled("Image3", width, height)  # green crayon
        click(x + w / 2, y + h / 2)
        click(*room_centre(0, pb))
        # Weston's shots show the pointer: it leaves the picture for the shot.
        subprocess.run(["xdotool", "mousemove", "1", str(height // 2)], env=x_env, check=True)
        time.sleep(0.3)
        nested.shot("green-room")
        check(nested.pixel(*room_centre(0, pb)) == GREEN, "a click with the green crayon fills the first room")
        check(nested.pixel(*room_centre(1, pb)) == WHITE, "the other rooms stay white")
        x, y, w, h = scaled("ImgKonec", width, height)
        click(x + w / 2, y + h / 2)
        try:
            code = program.wait(15)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, "the exit button ends the program")

    class Closing:
        def close(self):
            for close in reversed(closing):
                try:
                    close()
                except Exception as error:  # a failed clean-up must not hide the session's result
                    print("clean-up:", repr(error), flush=True)
            shutil.rmtree(home, ignore_errors=True)

        def shot(self, label):
            if westons and westons[-1].alive():
                westons[-1].shot(label)

    return check.run(Closing(), session)


if __name__ == "__main__":
    sys.exit(main())
