#!/usr/bin/env python3
"""Writes the files of the demo's command items: their icons (drawn here as small bitmaps) and the
Lisp program of the item that shows its own folder.
    commanditems.py PAGE_FOLDER   (the Commands page's folder below Container/)"""
import math
import os
import struct
import sys

BLACK = (0, 0, 0)  # transparent in the lists
WHITE = (255, 255, 255)


class Picture:
    def __init__(self, width, height, back):
        self.w, self.h = width, height
        self.px = [[back] * width for _ in range(height)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[int(y)][int(x)] = c

    def line(self, x0, y0, x1, y1, c):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), c)

    def rect(self, x0, y0, x1, y1, c):
        for a, b, d, e in ((x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0)):
            self.line(a, b, d, e, c)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def arc(self, cx, cy, r, a0, a1, c):
        steps = int(r * 8) + 8
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.dot(round(cx + r * math.cos(a)), round(cy - r * math.sin(a)), c)

    def save(self, path):
        row = (self.w * 3 + 3) // 4 * 4
        bits = b''
        for y in range(self.h - 1, -1, -1):
            line = b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in self.px[y])
            bits += line + b'\0' * (row - len(line))
        header = struct.pack('<2sIHHI', b'BM', 54 + len(bits), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(header + info + bits)


def circle(w, h, back, c):
    p = Picture(w, h, back)
    p.arc((w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 2, 0, 360, c)
    p.fill(w // 2 - 1, h // 2 - 1, w // 2, h // 2, c)
    return p


def where(w, h, back):
    p = Picture(w, h, back)
    p.fill(2, h // 4, w - 3, h - 3, (230, 190, 60))
    p.fill(2, h // 4 - 2, w // 2 - 1, h // 4, (230, 190, 60))
    p.rect(2, h // 4, w - 3, h - 3, (140, 100, 20))
    p.arc(w / 2, h * 0.55, min(w, h) / 6, -90, 180, (30, 30, 160))
    p.line(w / 2, h * 0.55 + min(w, h) / 6, w / 2, h * 0.55 + min(w, h) / 6 + 1, (30, 30, 160))
    return p


def frame(w, h, back, c, title=False):
    p = Picture(w, h, back)
    p.rect(1, 2, w - 2, h - 3, c)
    if title:
        p.fill(w // 2, h - 7, w - 3, h - 4, (200, 60, 60))
    return p


def main():
    page = sys.argv[1]
    blue, red, green = (40, 90, 220), (210, 50, 50), (40, 150, 60)
    drafting = os.path.join(page, 'Drafting')
    circle(32, 32, BLACK, blue).save(os.path.join(drafting, 'Circle', 'LCircle.bmp'))
    circle(16, 15, BLACK, blue).save(os.path.join(drafting, 'Circle', 'SCircle.bmp'))
    where(32, 32, BLACK).save(os.path.join(drafting, 'Where am I', 'LWhere am I.bmp'))
    where(16, 15, BLACK).save(os.path.join(drafting, 'Where am I', 'SWhere am I.bmp'))
    with open(os.path.join(drafting, 'Where am I', 'where.lsp'), 'w') as f:
        f.write('(defun tour-where (folder)\n'
                '  (princ (strcat "\\nThis item\'s own folder: " folder))\n'
                '  (princ))\n')

    frames = os.path.join(page, 'Details', 'Frames')
    frame(16, 16, BLACK, green).save(os.path.join(frames, 'Frames.bmp'))
    frame(16, 16, BLACK, blue).save(os.path.join(frames, 'Border', 'Border.bmp'))
    frame(16, 16, BLACK, blue, True).save(os.path.join(frames, 'Title block', 'Title block.bmp'))

    tablet = os.path.join(page, 'Tablet')
    p = Picture(24, 24, WHITE)
    p.line(3, 20, 20, 3, blue)
    p.save(os.path.join(tablet, 'Line', 'Line.bmp'))
    p = Picture(24, 24, WHITE)
    p.arc(12, 18, 9, 0, 180, red)
    p.save(os.path.join(tablet, 'Arc', 'Arc.bmp'))
    p = Picture(24, 24, WHITE)
    p.rect(4, 4, 19, 19, green)
    p.save(os.path.join(tablet, 'Square', 'Square.bmp'))
    p = Picture(24, 24, WHITE)
    p.arc(10, 10, 6, 0, 360, BLACK)
    p.line(14, 14, 20, 20, BLACK)
    p.save(os.path.join(tablet, 'Zoom', 'Zoom.bmp'))
    p = Picture(24, 24, WHITE)
    for y in (6, 10, 14, 18):
        p.line(4, y, 19 if y < 18 else 12, y, BLACK)
    p.save(os.path.join(tablet, 'Note', 'Note.bmp'))


if __name__ == '__main__':
    main()
