"""Small line drawings with known areas, written as BMP and packed by the pinx tool as drawn."""
import os
import struct
import subprocess

W, H = 1600, 1200
LINE = 14
# The drawing: a white margin, an outer rectangle split into four rooms by a cross.
OUTER = (100, 100, 1500, 1100)      # left, top, right, bottom (inclusive of the line's outer edge)
CROSS_X, CROSS_Y = 800, 600


def grid_pixels():
    rows = []
    left, top, right, bottom = OUTER
    half = LINE // 2
    for y in range(H):
        row = bytearray(b"\xff" * (W * 3))
        inside_y = top <= y < bottom
        def black(x0, x1):
            row[x0 * 3:x1 * 3] = b"\x00" * ((x1 - x0) * 3)
        if inside_y:
            if top <= y < top + LINE or bottom - LINE <= y < bottom or CROSS_Y - half <= y < CROSS_Y + half:
                black(left, right)
            else:
                black(left, left + LINE)
                black(right - LINE, right)
                black(CROSS_X - half, CROSS_X + half)
        rows.append(bytes(row))
    return rows


def write_bmp(path, rows):
    stride = (W * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        # rows are RGB; a BMP stores BGR
        bgr = bytearray(row)
        bgr[0::3], bgr[2::3] = row[2::3], row[0::3]
        pixels += bgr + b"\x00" * (stride - W * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def make_library(pinx, data_folder, names=("Domky", "Okna"), new_page=True):
    """Packs one grid picture per name into data_folder; returns their paths in display order."""
    os.makedirs(data_folder, exist_ok=True)
    bmp = os.path.join(data_folder, "..", "grid.bmp")
    write_bmp(bmp, grid_pixels())
    paths = []
    for name in names:
        out = os.path.join(data_folder, name + ".pinx")
        subprocess.run([pinx, "pack", bmp, out, "--raw"], check=True, capture_output=True)
        paths.append(out)
    if new_page:
        blank = os.path.join(data_folder, "..", "blank.bmp")
        write_bmp(blank, [b"\xff" * (W * 3)] * H)
        out = os.path.join(data_folder, "Nový obrázek.pinx")
        subprocess.run([pinx, "pack", blank, out, "--kind", "3", "--raw"], check=True, capture_output=True)
        paths.append(out)
    return paths


def room_centre(room, pb):
    """Screen point in the middle of room 0..3 (TL, TR, BL, BR) of the grid shown in paint area pb."""
    x, y, w, h = pb
    left, top, right, bottom = OUTER
    cx = [(left + CROSS_X) / 2, (CROSS_X + right) / 2][room % 2]
    cy = [(top + CROSS_Y) / 2, (CROSS_Y + bottom) / 2][room // 2]
    return x + cx * w / W, y + cy * h / H


def margin_point(pb):
    """A point of the white margin around the rectangle."""
    x, y, w, h = pb
    return x + 40 * w / W, y + 40 * h / H
