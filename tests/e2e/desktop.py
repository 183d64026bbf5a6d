"""Drives the real program in a virtual X screen: start, click, type, screenshot, read pixels."""
import functools
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert-im6.q16") else "convert"
_PROGRAM = None
# How long a session waits for the screen or a file to show what an action must bring: long
# enough for a machine busy with other work, and only spent in full when the action failed.
WAIT = 30.0


def session_arguments(kind):
    """The arguments every session is started with (program, tool, artefact folder, WxH), the
    program named for the layout, and a fresh home folder: pinxel, pinx, artefacts of this
    session, width, height, home."""
    pinxel, pinx, artefacts = (os.path.abspath(a) for a in sys.argv[1:4])
    width, height = map(int, sys.argv[4].split("x"))
    use_program(pinxel)
    artefacts = os.path.join(artefacts, f"{kind}-{width}x{height}")
    home = tempfile.mkdtemp(prefix="pinxel-e2e-")
    return pinxel, pinx, artefacts, width, height, home


def use_program(executable):
    """Places controls by this program's own layout, which it prints on request."""
    global _PROGRAM
    _PROGRAM = executable
    _layout.cache_clear()


@functools.lru_cache(maxsize=None)
def _layout(cw, ch):
    printed = subprocess.run([_PROGRAM, "--print-layout", f"{cw}x{ch}"], capture_output=True, text=True,
                             check=True, timeout=30)
    return {control["name"]: tuple(control["rect"]) for control in json.loads(printed.stdout)}


def wait_until(condition, timeout=WAIT):
    """Polls condition() until it holds or the deadline passes; returns the last result."""
    end = time.time() + timeout
    while not condition():
        if time.time() >= end:
            return False
        time.sleep(0.1)
    return True


def scaled(name, cw, ch):
    """The control's rectangle (left, top, width, height) on a cw x ch client, as the program lays it out."""
    if _PROGRAM is None:
        raise RuntimeError("desktop.use_program() names the program first")
    return _layout(cw, ch)[name]


# A session bus address that fails at once (no such socket), for every program the sessions start.
NO_SESSION_BUS = "unix:path=/nonexistent/pinxel-test-bus"


def start_xvfb(width, height):
    """An Xvfb and its display name. Xvfb picks a free display number itself and tells it once it
    accepts clients: sessions started side by side cannot take the same number. Without -noreset
    the server starts over whenever its last client leaves (the readiness check, say), and a client
    that connects meanwhile is turned away."""
    read, write = os.pipe()
    try:
        process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                                    "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        os.close(write)
    with os.fdopen(read) as told:
        number = told.readline().strip()
    if not number.isdigit():
        process.kill()
        process.wait()
        raise AssertionError("Xvfb did not start")
    return process, f":{number}"


class Screen:
    def __init__(self, width, height, artefacts):
        self.width, self.height = width, height
        self.artefacts = artefacts
        os.makedirs(artefacts, exist_ok=True)
        self.xvfb, self.display = start_xvfb(width, height)
        # No session bus: without this, Qt's accessibility bridge can find one through the X
        # screen that a previous program left behind and wait on it for half a minute.
        self.env = dict(os.environ, DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=NO_SESSION_BUS)
        self.env.pop("QT_QPA_PLATFORM", None)
        wait_until(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0)
        self.shots = 0
        self.pixels = None

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True)

    def wait_window(self, title, timeout=WAIT):
        end = time.time() + timeout
        while time.time() < end:
            found = self.xdotool("search", "--onlyvisible", "--name", f"^{title}$").stdout.split()
            if found:
                return found[-1]
            time.sleep(0.1)
        raise AssertionError(f"no visible window '{title}' within {timeout} s")

    def window_gone(self, title, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            if not self.xdotool("search", "--onlyvisible", "--name", f"^{title}$").stdout.split():
                return True
            time.sleep(0.1)
        return False

    def click(self, x, y, button=1, pause=0.35):
        self.xdotool("mousemove", int(x), int(y))
        time.sleep(0.05)
        self.xdotool("click", button)
        time.sleep(pause)

    def click_control(self, name, button=1, pause=0.35, dx=0.5, dy=0.5):
        x, y, w, h = scaled(name, self.width, self.height)
        self.click(x + w * dx, y + h * dy, button, pause)

    def drag(self, points, button=1, pause=0.35):
        self.xdotool("mousemove", *map(int, points[0]))
        self.xdotool("mousedown", button)
        for p in points[1:]:
            time.sleep(0.05)
            self.xdotool("mousemove", *map(int, p))
        time.sleep(0.05)
        self.xdotool("mouseup", button)
        time.sleep(pause)

    def key(self, *keys, pause=0.35):
        for k in keys:
            self.xdotool("key", k)
            time.sleep(0.1)
        time.sleep(pause)

    def shot(self, label):
        self.shots += 1
        path = os.path.join(self.artefacts, f"{self.shots:02d}-{label}.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)
        raw = subprocess.run([CONVERT, path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        self.pixels = raw
        return path

    def pixel(self, x, y):
        i = (int(y) * self.width + int(x)) * 3
        return tuple(self.pixels[i:i + 3])

    def painted(self):
        """Whether the window's own frame is on screen: a bare X screen is all black, so a black
        line alone does not tell that the program has painted yet."""
        return self.pixel(self.width // 2, 1) != (0, 0, 0)

    def shot_until(self, label, condition, timeout=WAIT):
        """Takes screenshots until condition() holds on the latest one, or the deadline passes.

        The program answers a click in its own time; on a loaded machine that can be seconds.
        Returns whether the condition came true: a check on it then still fails when the
        behaviour is wrong, only later."""
        self.shots += 1
        path = os.path.join(self.artefacts, f"{self.shots:02d}-{label}.png")
        end = time.time() + timeout
        while True:
            subprocess.run(["import", "-window", "root", path], env=self.env, check=True)
            self.pixels = subprocess.run([CONVERT, path, "-depth", "8", "rgb:-"],
                                         capture_output=True, check=True).stdout
            if condition():
                return True
            if time.time() >= end:
                return False
            time.sleep(0.2)


class Program:
    """The program under test, with its own data folder and a fixed random seed."""

    def __init__(self, screen, executable, data_home, args=(), seed="7", cwd=None, bundled=False, extra_env=None,
                 runtime=None):
        """cwd, when given, is also the program's home folder (where a saved PDF goes).
        The sessions bring their own pictures: the bundled ones join them only when bundled is set.
        runtime, when given, is a runtime folder the session shares between starts (and removes
        itself); else each start has its own."""
        env = dict(screen.env, XDG_DATA_HOME=data_home, XDG_CACHE_HOME=os.path.join(data_home, ".cache"),
                   PINXEL_SEED=seed, SDL_AUDIODRIVER="dummy", **(extra_env or {}))
        if not bundled:
            env["PINXEL_BUNDLED_PICTURES"] = ""
        if cwd:
            env["HOME"] = cwd
        self.own_runtime = runtime is None
        runtime = runtime or tempfile.mkdtemp(prefix="pinxel-run-")
        env["XDG_RUNTIME_DIR"] = runtime
        self.env = env
        self.log = open(os.path.join(screen.artefacts, "program.log"), "a")
        self.process = subprocess.Popen([executable, *args], env=env, stdout=self.log, stderr=self.log, cwd=cwd)
        self.runtime = runtime

    def wait(self, timeout=WAIT):
        try:
            return self.process.wait(timeout)
        finally:
            if self.own_runtime:
                shutil.rmtree(self.runtime, ignore_errors=True)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.wait()


class Checks:
    """Counts the checks of a session; a failed one is reported and the session goes on."""

    def __init__(self):
        self.passed = 0
        self.failures = []

    def __call__(self, condition, what):
        print(("ok   " if condition else "FAIL ") + what, flush=True)
        if condition:
            self.passed += 1
        else:
            self.failures.append(what)

    def run(self, screen, session):
        """Runs the session; a hang or a missing window fails it instead of crashing the suite.
        Qt's warning that the application object lives in another thread than the one it takes
        for the main thread (a helper used Qt first) fails it too: events then go astray."""
        artefacts = getattr(screen, "artefacts", None)
        log = os.path.join(artefacts, "program.log") if artefacts else None
        start = os.path.getsize(log) if log and os.path.exists(log) else 0
        try:
            session()
        except Exception as error:
            self.failures.append(repr(error))
            print("FAIL", repr(error), flush=True)
            screen.shot("failure")
        finally:
            screen.close()
        if log and os.path.exists(log):
            with open(log, errors="replace") as f:
                f.seek(start)
                self("was not created in the main() thread" not in f.read(),
                     "Qt's main thread is the program's main thread")
        print(f"{self.passed} passed, {len(self.failures)} failed")
        return 1 if self.failures else 0
