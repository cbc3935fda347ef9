#!/usr/bin/python3
"""Renders a terminal capture (tmux capture-pane -e -p -N) to a PNG, one cell per character.

The capture is plain text with SGR escapes (ESC [ ... m) that change the colours of the cells
after them; the state carries over from one line to the next, as tmux writes it. Every cell
is painted as its background rectangle with its character on top, in a monospace font, using
the PC text-mode palette for the sixteen basic colours. Cells the capture does not reach were
never written and show in the default colours.

Usage: render_capture.py CAPTURE PNG [COLUMNS ROWS]
"""
import re
import sys

from PIL import Image, ImageDraw, ImageFont

# The sixteen terminal colours in their escape order (black, red, green, yellow, blue, magenta,
# cyan, white, then the bright forms), with the RGB values of the PC text-mode palette.
PALETTE = [
    (0x00, 0x00, 0x00), (0xAA, 0x00, 0x00), (0x00, 0xAA, 0x00), (0xAA, 0x55, 0x00),
    (0x00, 0x00, 0xAA), (0xAA, 0x00, 0xAA), (0x00, 0xAA, 0xAA), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0xFF, 0x55, 0x55), (0x55, 0xFF, 0x55), (0xFF, 0xFF, 0x55),
    (0x55, 0x55, 0xFF), (0xFF, 0x55, 0xFF), (0x55, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
DEFAULT_FOREGROUND = 7
DEFAULT_BACKGROUND = 0
FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|\][^\x07]*\x07|[()][0-9A-Za-z])")


def colour_256(n):
    """The RGB of xterm colour n: the sixteen basic ones, the 6x6x6 cube, the grey ramp."""
    if n < 16:
        return PALETTE[n]
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return (steps[n // 36], steps[(n // 6) % 6], steps[n % 6])
    grey = 8 + 10 * (n - 232)
    return (grey, grey, grey)


class Pen:
    """The attributes in force: colours as palette indexes or RGB tuples, and the flags."""

    def __init__(self):
        self.reset()

    def reset(self):
        self.foreground = DEFAULT_FOREGROUND
        self.background = DEFAULT_BACKGROUND
        self.bold = False
        self.reverse = False

    def apply(self, parameters):
        """Applies one SGR escape's parameters, given as the text between '[' and 'm'."""
        codes = [int(p) if p else 0 for p in re.split("[;:]", parameters)] if parameters else [0]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code in (38, 48) and i + 1 < len(codes):
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    value, i = codes[i + 2], i + 3
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    value, i = tuple(codes[i + 2:i + 5]), i + 5
                else:
                    i += 2
                    continue
                if code == 38:
                    self.foreground = value
                else:
                    self.background = value
                continue
            self.apply_one(code)
            i += 1

    def apply_one(self, code):
        """Applies one plain SGR code."""
        if code == 0:
            self.reset()
        elif code == 1:
            self.bold = True
        elif code == 22:
            self.bold = False
        elif code == 7:
            self.reverse = True
        elif code == 27:
            self.reverse = False
        elif 30 <= code <= 37:
            self.foreground = code - 30
        elif code == 39:
            self.foreground = DEFAULT_FOREGROUND
        elif 40 <= code <= 47:
            self.background = code - 40
        elif code == 49:
            self.background = DEFAULT_BACKGROUND
        elif 90 <= code <= 97:
            self.foreground = code - 90 + 8
        elif 100 <= code <= 107:
            self.background = code - 100 + 8

    def colours(self):
        """The RGB foreground and background of a cell written now; bold brightens 0 to 7."""
        foreground, background = self.foreground, self.background
        if self.bold and isinstance(foreground, int) and foreground < 8:
            foreground += 8
        if self.reverse:
            foreground, background = background, foreground
        as_rgb = lambda c: c if isinstance(c, tuple) else colour_256(c)
        return as_rgb(foreground), as_rgb(background), self.bold


def parse_capture(text, columns, rows):
    """The cells of the capture as rows of (character, foreground, background, bold)."""
    pen = Pen()
    blank = (" ",) + Pen().colours()
    grid = []
    for line in text.split("\n")[:rows]:
        line = OTHER_ESCAPE.sub(lambda m: "" if not m.group(0).endswith("m") else m.group(0), line)
        cells = []
        position = 0
        for match in SGR.finditer(line):
            cells.extend((ch,) + pen.colours() for ch in line[position:match.start()])
            pen.apply(match.group(1))
            position = match.end()
        cells.extend((ch,) + pen.colours() for ch in line[position:])
        # Cells past the captured end of a line were never written: default colours.
        cells = cells[:columns]
        cells.extend([blank] * (columns - len(cells)))
        grid.append(cells)
    while len(grid) < rows:
        grid.append([blank] * columns)
    return grid


def render(grid, path, size=18):
    """Draws the cells into a PNG at `path`."""
    regular = ImageFont.truetype(FONT_DIR + "DejaVuSansMono.ttf", size)
    bold = ImageFont.truetype(FONT_DIR + "DejaVuSansMono-Bold.ttf", size)
    ascent, descent = regular.getmetrics()
    width, height = round(regular.getlength("M")), ascent + descent
    image = Image.new("RGB", (width * len(grid[0]), height * len(grid)))
    draw = ImageDraw.Draw(image)
    for row, cells in enumerate(grid):
        for column, (character, foreground, background, is_bold) in enumerate(cells):
            x, y = column * width, row * height
            draw.rectangle([x, y, x + width - 1, y + height - 1], fill=background)
            if character != " ":
                draw.text((x, y), character, fill=foreground, font=bold if is_bold else regular)
    image.save(path)


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    columns, rows = (int(sys.argv[3]), int(sys.argv[4])) if len(sys.argv) == 5 else (80, 25)
    with open(sys.argv[1], encoding="utf-8", errors="replace") as capture:
        text = capture.read()
    render(parse_capture(text, columns, rows), sys.argv[2])


if __name__ == "__main__":
    main()
