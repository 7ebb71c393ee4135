#!/usr/bin/env python3
"""Writes a game directory whose error log has the given number of entries.

A few hundred distinct errors occur with skewed frequencies (a few very common, a long
tail of rare ones), some in letter-case variants, as a game writes them: CR LF line ends,
two lines per entry. The directory also gets the script files the errors name (some
changed against the table), a compile and a system log, and a hash table for --table.
The seed is fixed, so the same size gives the same bytes every time.

With DISTINCT, the log has that many distinct errors instead (each line number its own);
when DISTINCT equals ENTRIES, every entry occurs once, in a shuffled order: the worst case
of a summary, which keeps every entry.

Usage: generate_error_log.py DIR ENTRIES [DISTINCT]
"""
import os
import random
import sys

SEED = 20041213
DISTINCT = 300

TYPES = ["RUNTIME error", "COMPILE error", "COMPILE warning", "RUNTIME warning"]
FOLDERS = ["quests", "ships", "characters", "locations", "interface", "battle", "store",
           "items", "dialogs", "worldmap", "nations", "scripts"]
MESSAGES = [
    "function '{name}': no such quest '{what}'",
    "undefined variable '{name}'; 0 used",
    "index out of range: {num}",
    "invalid attribute '{name}' for object '{what}'",
    "missing argument {num} in call of '{name}'",
    "type mismatch: '{name}' is not a ref",
    "cannot open file '{what}.ini'",
]
WORDS = ["SetQuestHeader", "iShipType", "Smugglers", "officer", "rCharacter", "GetCargo",
         "refLocation", "Blaze", "Nathaniel", "Tortuga", "Redmond", "sAttr", "iRank"]


def errors(rng, distinct=DISTINCT):
    result = []
    files = [f"{rng.choice(FOLDERS)}\\{rng.choice(WORDS).lower()}{k}.c" for k in range(60)]
    for k in range(distinct):
        number = rng.randint(1, 4000) if distinct <= DISTINCT else k + 1
        first = f"{rng.choice(TYPES)} - file: {rng.choice(files)}; line: {number}"
        second = rng.choice(MESSAGES).format(name=rng.choice(WORDS), what=rng.choice(WORDS),
                                             num=rng.randint(0, 99))
        if k % 37 == 5:  # a letter-case variant of an earlier error
            first, second = result[k - 1][0].upper(), result[k - 1][1]
        result.append((first, second))
    return result, files


def main():
    directory, entries = sys.argv[1], int(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else DISTINCT
    rng = random.Random(SEED)
    distinct, files = errors(rng, count)
    if count == entries:
        picks = list(range(entries))
        rng.shuffle(picks)
    else:
        weights = [1.0 / (k + 1) ** 1.2 for k in range(len(distinct))]
        picks = rng.choices(range(len(distinct)), weights=weights, k=entries)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "error.log"), "wb") as out:
        chunk = []
        for p in picks:
            first, second = distinct[p]
            chunk.append(f"{first}\r\n{second}\r\n")
            if len(chunk) == 10000:
                out.write("".join(chunk).encode("cp1252"))
                chunk = []
        out.write("".join(chunk).encode("cp1252"))
    with open(os.path.join(directory, "compile.log"), "wb") as out:
        for k in range(200):
            out.write(f"Compiling {files[k % len(files)]} ... ok\r\n".encode())
    with open(os.path.join(directory, "system.log"), "wb") as out:
        for k in range(100):
            out.write(f"System: loading resource {k}\r\n".encode())
    # Script files: every third one differs from the table (date and content).
    table = []
    stamp = 1087307130  # 2004-06-15 13:45:30 UTC
    for k, name in enumerate(files):
        path = os.path.join(directory, "program", *name.split("\\"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(f"// {name}\r\nvoid f{k}() {{}}\r\n".encode())
        os.utime(path, (stamp, stamp + (3600 if k % 3 == 0 else 0)))
        packed = (24 << 25) | (6 << 21) | (15 << 16) | (13 << 11) | (45 << 5) | 15
        table.append(f"program\\{name.lower()}\t{k:08x}\t{packed}\t2004.06.15 13:45:30\r\n")
    with open(os.path.join(directory, "hashes.crc"), "wb") as out:
        out.write("".join(table).encode())


if __name__ == "__main__":
    main()
