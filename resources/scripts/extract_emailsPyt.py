# Prints the e-mail addresses found in a text, one per line, in the order they appear.
# The text is the file named by the last argument, or the standard input.
import re
import sys

if len(sys.argv) > 1:
    with open(sys.argv[-1], encoding="utf-8", errors="replace") as source:
        text = source.read()
elif not sys.stdin.isatty():
    text = sys.stdin.read()
else:
    text = ""
for address in re.findall(r"[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}", text):
    print(address)
