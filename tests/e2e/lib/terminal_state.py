"""Asks the terminal on /dev/tty for its modes with DECRQM and its settings with DECRQSS and
prints one answer per line: "NAME VALUE" (DECRQM: 1 set, 2 reset, 0 unknown; DECRQSS: the
setting's text, or "none" when the terminal gave no answer)."""
import os
import select
import sys
import termios
import tty

MODES = [("1049", "alternate_1049"), ("1047", "alternate_1047"), ("47", "alternate_47"),
         ("25", "cursor_visible"), ("66", "application_keypad"), ("7", "autowrap")]
SETTINGS = [("m", "sgr"), ("r", "scroll_region")]


def read_answer(fd, terminator):
    answer = b""
    while not answer.endswith(terminator):
        ready, _, _ = select.select([fd], [], [], 2)
        if not ready:
            return None
        answer += os.read(fd, 64)
    return answer.decode("latin-1")


def main():
    fd = os.open("/dev/tty", os.O_RDWR)
    saved = termios.tcgetattr(fd)
    tty.setraw(fd)
    lines = []
    try:
        for number, name in MODES:
            os.write(fd, f"\x1b[?{number}$p".encode())
            answer = read_answer(fd, b"$y")
            value = answer.rsplit(";", 1)[1][:-2] if answer else "none"
            lines.append(f"{name} {value}")
        for request, name in SETTINGS:
            os.write(fd, f"\x1bP$q{request}\x1b\\".encode())
            answer = read_answer(fd, b"\x1b\\")
            valid = answer is not None and answer.startswith("\x1bP1$r")
            lines.append(f"{name} {answer[5:-2] if valid else 'none'}")
    finally:
        termios.tcsetattr(fd, termios.TCSANOW, saved)
    with open(sys.argv[1], "w") as out:
        out.write("\n".join(lines) + "\n")


main()
