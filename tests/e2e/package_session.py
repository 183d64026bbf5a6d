#!/usr/bin/env python3
"""The Debian package as a family gets it.

Builds the package, checks its file list, validates the menu entry and the software centre's
description, unpacks it into a scratch root and starts the unpacked program (through its bin/
symlink) under a virtual X screen with an empty data folder: the first bundled picture must be
on screen and the Data folder must hold the whole bundle.
Usage: package_session.py BUILD_DIR ARTEFACT_DIR WIDTHxHEIGHT
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import CONVERT, Checks, Program, Screen, scaled, use_program  # noqa: E402

APP_ID = "cz.pinxel.pinxel"
EXPECTED = [
    "usr/bin/pinx", "usr/bin/pinxel", "usr/lib/pinxel/pinxel", "usr/lib/pinxel/pinxel-import",
    "usr/lib/pinxel/pinxel-sound.so",
    "usr/lib/pinxel/Media/select.wav", f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml", f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    *[f"usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in (48, 64, 128, 256)],
    "usr/share/man/man1/pinx.1.gz", "usr/share/man/man1/pinxel.1.gz",
    "usr/share/doc/pinxel/copyright", "usr/share/doc/pinxel/changelog.gz",
]

check = Checks()


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def file_list(deb):
    """Paths in the package (without the leading ./), directories with a trailing /."""
    listing = run("dpkg-deb", "--contents", deb).stdout.splitlines()
    return [line.split(None, 5)[5].split(" -> ")[0].removeprefix("./") for line in listing]


def rgb(path, width, height):
    return subprocess.run([CONVERT, path, "-depth", "8", "-resize", f"{width}x{height}!", "rgb:-"],
                          capture_output=True, check=True).stdout


def main():
    build, artefacts = (os.path.abspath(a) for a in sys.argv[1:3])
    width, height = map(int, sys.argv[3].split("x"))
    artefacts = os.path.join(artefacts, f"package-{width}x{height}")
    os.makedirs(artefacts, exist_ok=True)

    made = run("cmake", "--build", build, "--target", "package")
    print(made.stdout[-2000:], made.stderr[-2000:])
    debs = glob.glob(os.path.join(build, "pinxel_*_amd64.deb"))
    check(made.returncode == 0 and len(debs) == 1, "the package target writes one pinxel_<version>_amd64.deb")
    if not debs:
        return 1
    deb = debs[0]

    files = file_list(deb)
    missing = [f for f in EXPECTED if f not in files]
    check(not missing, f"the package holds the program, module, media, menu entry, icons and manuals {missing}")
    pictures = sorted(os.path.basename(f) for f in files if f.startswith("usr/share/pinxel/pictures/")
                      and f.endswith(".pinx"))
    check(len(pictures) > 1, f"the package holds the bundled pictures ({len(pictures)})")
    check(all(f.startswith("usr/") for f in files if f not in ("", "/")), "everything lies under /usr")
    check(not [f for f in files if "/test" in f or "/bench" in f], "no tests or benchmarks are packaged")
    depends = run("dpkg-deb", "--field", deb, "Depends").stdout
    check(all(p in depends for p in ("libqt6widgets6", "timgm6mb-soundfont", "fonts-liberation2", "xdg-utils",
                                     "qt6-translations-l10n")),
          f"the dependencies name the libraries and the run-time files ({depends.strip()})")

    root = tempfile.mkdtemp(prefix="pinxel-package-")
    run("dpkg", "-x", deb, root, check=True)
    desktop = run("desktop-file-validate", os.path.join(root, f"usr/share/applications/{APP_ID}.desktop"))
    # Its one hint is meant: the program belongs in the menu's Education and Graphics both.
    complaints = [line for line in desktop.stdout.splitlines()
                  if "hint:" not in line or "more than one main category" not in line]
    check(desktop.returncode == 0 and not complaints, f"desktop-file-validate is clean {complaints}")
    metainfo = run("appstreamcli", "validate", "--no-net", "--pedantic", "--no-color",
                   os.path.join(root, f"usr/share/metainfo/{APP_ID}.metainfo.xml"))
    issues = [line for line in metainfo.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:")]
    check(metainfo.returncode == 0 and not issues, f"appstreamcli validate is clean {issues}")
    check(os.path.islink(os.path.join(root, "usr/bin/pinxel"))
          and os.readlink(os.path.join(root, "usr/bin/pinxel")) == "../lib/pinxel/pinxel",
          "bin/pinxel is a relative link to the program")

    # The first picture of the bundle, as the unpacked tool lists, unpacks and scales it.
    pinx = os.path.join(root, "usr/bin/pinx")
    share = os.path.join(root, "usr/share/pinxel/pictures")
    first = run(pinx, "list", share).stdout.split("\n")[0]
    # The unpacked tool reads an image in the import helper installed beside the program.
    drawing = os.path.join(root, "kresba.svg")
    with open(drawing, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300"><rect x="20" y="20" '
                'width="360" height="260" fill="none" stroke="black" stroke-width="8"/></svg>')
    packed = run(pinx, "pack", drawing, os.path.join(root, "kresba.pinx"))
    check(packed.returncode == 0, f"pinx pack finds its import helper in the package ({packed.stderr.strip()})")
    use_program(os.path.join(root, "usr/bin/pinxel"))
    pb = scaled("PB1", width, height)
    expected_png = os.path.join(root, "first.png")
    run(pinx, "unpack", os.path.join(share, first), os.path.join(root, "first.bmp"), check=True)
    run(pinx, "scale", os.path.join(root, "first.bmp"), expected_png, str(pb[2]), str(pb[3]), "--keep-lines", check=True)
    expected = rgb(expected_png, pb[2], pb[3])

    home = tempfile.mkdtemp(prefix="pinxel-package-home-")
    screen = Screen(width, height, artefacts)

    def session():
        program = Program(screen, os.path.join(root, "usr/bin/pinxel"), home, bundled=True)
        screen.wait_window("Pinxel")
        time.sleep(1.5)
        screen.shot("start")
        same = 0
        for y in range(pb[3]):
            row = (pb[1] + y) * width + pb[0]
            shown = screen.pixels[row * 3:(row + pb[2]) * 3]
            want = expected[y * pb[2] * 3:(y + 1) * pb[2] * 3]
            same += sum(1 for i in range(0, len(want), 3) if shown[i:i + 3] == want[i:i + 3])
        share_same = same / (pb[2] * pb[3])
        check(share_same > 0.99, f"the first bundled picture, {first}, is on screen ({share_same:.4f} of its pixels)")

        # The sounds load once the picture is on screen; a missing module or Media folder
        # would be reported in an error box.
        time.sleep(2)
        errors = screen.xdotool("search", "--onlyvisible", "--name", "chyba").stdout.split()
        check(not errors, "no error box: the sound module and Media are found beside the program")

        data = os.path.join(home, "pinxel", "Data")
        check(sorted(os.listdir(data)) == pictures, "the Data folder holds the bundle, and nothing else")
        with open(os.path.join(home, "pinxel", "offered-pictures.txt"), encoding="utf-8") as record:
            offered = sorted(line.strip() for line in record if line.strip() and not line.startswith("#"))
        check(offered == pictures, "the offered pictures are remembered")
        screen.click_control("ImgKonec")
        check(program.wait(10) == 0, "the unpacked program closes cleanly")

    try:
        return check.run(screen, session)
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
