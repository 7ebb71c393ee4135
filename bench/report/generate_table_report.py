#!/usr/bin/env python3
"""Writes a game directory whose error log names many distinct files, and a large table.

The error log has one entry for each of FILES distinct script files, which exist in the
game's program folder. The hash table has TABLE lines: other files first, then a line for
each file the errors name, so that a search from the top reads nearly the whole table for
every file. Every second table date differs from the local file's, so half the blocks carry
dates and checksums. The seed is fixed: the same sizes give the same bytes every time.

Usage: generate_table_report.py DIR FILES TABLE
"""
import os
import random
import sys

SEED = 20041214
DATE = 0x30CF6B4F  # a packed date in 2004
FOLDERS = ["quests", "ships", "characters", "locations", "interface", "battle", "store"]


def main():
    directory, files, table_lines = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(SEED)
    program = os.path.join(directory, "program")
    named = []
    for k in range(files):
        folder = FOLDERS[k % len(FOLDERS)]
        name = f"{folder}\\script{k:05d}.c"
        named.append(name)
        os.makedirs(os.path.join(program, folder), exist_ok=True)
        with open(os.path.join(program, folder, f"script{k:05d}.c"), "wb") as f:
            f.write(bytes(rng.randrange(256) for _ in range(64)))
    with open(os.path.join(directory, "error.log"), "wb") as log:
        for k, name in enumerate(named):
            log.write(f"RUNTIME error - file: {name}; line: {k + 1}\r\n".encode())
            log.write(f"undefined variable 'v{k}'\r\n".encode())
    for other in ("compile.log", "system.log"):
        with open(os.path.join(directory, other), "wb") as f:
            f.write(b"nothing\r\n")
    with open(os.path.join(directory, "hashes.crc"), "wb") as table:
        for k in range(table_lines - files):
            path = f"program\\{FOLDERS[k % len(FOLDERS)]}\\other{k:06d}.c"
            table.write(f"{path}\t{rng.getrandbits(32):08x}\t{DATE}\t2004.06.15 13:45:30\r\n"
                        .encode())
        for k, name in enumerate(named):
            date = DATE + (k % 2)
            table.write(f"program\\{name}\t{rng.getrandbits(32):08x}\t{date}\t"
                        f"2004.06.15 13:45:30\r\n".encode())


if __name__ == "__main__":
    main()
