"""The program the terminal target of the end-to-end tests runs in its
terminal: it reads the keys as they come (no line editing by the terminal
driver), keeps the text with a caret as a shell's line editor would, and
records it as the multi-line field.
   terminal_reader.py <output.json>"""

import codecs
import os
import sys
import termios

import recording

if len(sys.argv) != 2:
    sys.exit("usage: terminal_reader.py <output.json>")
output = sys.argv[1]

# Control sequences of the keys and events this reader follows; others are ignored.
FOCUS_IN, FOCUS_OUT = "\x1b[I", "\x1b[O"
LEFT, RIGHT = ("\x1b[D", "\x1bOD"), ("\x1b[C", "\x1bOC")
HOME, END = ("\x1b[H", "\x1bOH", "\x1b[1~"), ("\x1b[F", "\x1bOF", "\x1b[4~")
ERASE = ("\x7f", "\x08")
KILL_LINE = "\x15"  # Ctrl+U empties the text, as in a shell


class Line:
    def __init__(self):
        self.text = ""
        self.caret = 0
        self.active = False

    def insert(self, characters):
        self.text = self.text[: self.caret] + characters + self.text[self.caret :]
        self.caret += len(characters)

    def erase(self):
        if self.caret > 0:
            self.text = self.text[: self.caret - 1] + self.text[self.caret :]
            self.caret -= 1

    def handle(self, sequence):
        if sequence in (FOCUS_IN, FOCUS_OUT):
            self.active = sequence == FOCUS_IN
        elif sequence in LEFT:
            self.caret = max(0, self.caret - 1)
        elif sequence in RIGHT:
            self.caret = min(len(self.text), self.caret + 1)
        elif sequence in HOME:
            self.caret = 0
        elif sequence in END:
            self.caret = len(self.text)
        elif sequence in ERASE:
            self.erase()
        elif sequence == KILL_LINE:
            self.text, self.caret = "", 0
        elif not sequence.startswith("\x1b"):
            self.insert(sequence)


def split(text):
    """Splits what was read into escape sequences and single characters, and
    returns them with an escape sequence cut off at the end of the read (to
    wait for its rest). An escape sequence is ESC, then [ or O, then
    parameters up to a final letter or ~."""
    parts = []
    index = 0
    while index < len(text):
        if text[index] != "\x1b":
            parts.append(text[index])
            index += 1
            continue
        if index + 1 == len(text):
            return parts, text[index:]
        if text[index + 1] not in "[O":
            parts.append(text[index])
            index += 1
            continue
        end = index + 2
        while end < len(text) and not (text[end].isalpha() or text[end] == "~"):
            end += 1
        if end == len(text):
            return parts, text[index:]
        parts.append(text[index : end + 1])
        index = end + 1
    return parts, ""


def show(line):
    display = line.text.replace("\n", "\r\n")
    os.write(sys.stdout.fileno(), ("\x1b[H\x1b[2J" + display).encode("utf-8"))


def main():
    descriptor = sys.stdin.fileno()
    attributes = termios.tcgetattr(descriptor)
    attributes[3] &= ~(termios.ICANON | termios.ECHO)
    attributes[6][termios.VMIN] = 1
    attributes[6][termios.VTIME] = 0
    termios.tcsetattr(descriptor, termios.TCSANOW, attributes)
    # Ask the terminal to report focus changes (ESC [ I and ESC [ O), then for
    # its device attributes: once that answer is here, the terminal has read
    # the first request too, and the test may give it the focus.
    os.write(sys.stdout.fileno(), b"\x1b[?1004h\x1b[c")
    decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
    pending = ""
    while not pending.endswith("c"):
        pending += decoder.decode(os.read(descriptor, 64))
    pending = ""
    line = Line()
    recording.save(output, "", "", False)
    while True:
        data = os.read(descriptor, 4096)
        if not data:
            return
        parts, pending = split(pending + decoder.decode(data))
        for part in parts:
            line.handle(part)
        show(line)
        recording.save(output, "", line.text, line.active)


main()
