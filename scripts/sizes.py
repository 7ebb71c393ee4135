#!/usr/bin/env python3
"""The sizes of the project's sources: the files under src/ over 400 lines, and the functions
over 60 lines (by brace matching: a function counts from the line its name is on to the line
of its closing brace). A function with "better whole" in the comment lines right above it is
kept long on purpose and marked "(whole)".

Usage: scripts/sizes.py [--check] [--lines N] [FILE...]   (default: every source git lists
under src/). With --check, fails when a function over the limit is not marked whole.
"""
import re
import sys


def strip(text):
    """Blanks comments, string and character literals and preprocessor lines, keeping lines."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '/' and text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i)); i = j
        elif c == '/' and text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j])); i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i-1].isalnum() or text[i-1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(')' + m.group(1) + '"', i)
                j = n if end < 0 else end + len(m.group(1)) + 2
                out.append(re.sub(r'[^\n]', ' ', text[i:j])); i = j
            else:
                out.append(c); i += 1
        elif c in '"\'':
            if c == '\'' and i > 0 and text[i-1].isalnum():  # digit separator 1'000
                out.append(' '); i += 1; continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(' ' * (j - i)); i = j
        elif c == '#' and (i == 0 or text[:i].rstrip(' \t').endswith('\n') or text[:i].strip() == ''):
            j = i
            while True:
                k = text.find('\n', j)
                if k < 0: k = n; break
                if text[k-1] == '\\': j = k + 1; continue
                break
            out.append(re.sub(r'[^\n]', ' ', text[i:k])); i = k
        else:
            out.append(c); i += 1
    return ''.join(out)


SCOPE = re.compile(r'^(template\s*<.*>\s*)?(inline\s+)?(namespace\b|extern\s*$|(class|struct|union)\b)', re.S)
ENUM = re.compile(r'^(template\s*<.*>\s*)?enum\b', re.S)
TAIL = re.compile(r'(\)|\bconst|\bnoexcept|\boverride|\bfinal|\bmutable|>|\w+\s*\))\s*$')


def functions(path):
    raw = open(path, encoding='utf-8', errors='replace').read()
    text = strip(raw)
    rawlines = raw.split('\n')
    stack = []        # per open brace: 'scope', 'func', 'other', 'init'
    heads = [0]       # where the current head starts, per scope level
    found = []
    for idx, c in enumerate(text):
        if c == '{':
            inside_func = any(k == 'func' for k, _, _ in stack)
            if inside_func:
                stack.append(('other', idx, None)); heads.append(idx + 1); continue
            head = text[heads[-1]:idx]
            h = head.strip()
            if SCOPE.match(h) and '(' not in h.split('{')[0][:h.find('class') if 'class' in h else len(h)]:
                stack.append(('scope', idx, None))
            elif ENUM.match(h):
                stack.append(('other', idx, None))
            elif '(' in h and TAIL.search(h) and not re.search(r'=\s*$', h) and not re.search(r'\w\s*$', h.replace('const', ')').replace('noexcept', ')').replace('override', ')').replace('final', ')').replace('mutable', ')')):
                start = heads[-1] + (len(head) - len(head.lstrip()))
                # the head begins at its first non-blank character
                stack.append(('func', idx, start))
            elif '(' in h and re.search(r'\)\s*:', h) and re.search(r'\w\s*$', h):
                stack.append(('init', idx, None))  # brace initialiser in a constructor's list
            else:
                stack.append(('other', idx, None))
            heads.append(idx + 1)
        elif c == '}':
            if not stack:
                continue
            kind, open_at, start = stack.pop()
            heads.pop()
            if kind == 'init':
                continue  # the constructor's head goes on
            if kind == 'func':
                first = text.count('\n', 0, start) + 1
                last = text.count('\n', 0, idx) + 1
                name = re.sub(r'\s+', ' ', text[start:open_at]).strip()
                name = name.split('(')[0].split()[-1] if '(' in name else name
                above = rawlines[first - 2] if first >= 2 else ''
                found.append((last - first + 1, first, name, 'better whole' in above.lower()
                              or any('better whole' in rawlines[k].lower() for k in range(max(0, first - 4), first - 1))))
            heads[-1] = idx + 1
        elif c == ';':
            if not any(k == 'func' for k, _, _ in stack):
                heads[-1] = idx + 1
    return found


def main():
    import argparse
    import os
    import subprocess
    parser = argparse.ArgumentParser(description='file and function sizes of the sources')
    parser.add_argument('--check', action='store_true')
    parser.add_argument('--lines', type=int, default=60)
    parser.add_argument('files', nargs='*')
    args = parser.parse_args()
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    files = args.files or subprocess.run(
        ['git', 'ls-files', '--', 'src/*.c', 'src/*.cpp', 'src/*.h'], check=True,
        capture_output=True, text=True).stdout.split()
    for path in files:
        with open(path, encoding='utf-8', errors='replace') as f:
            count = f.read().count('\n')
        if count > 400:
            print(f'{count:4d} {path} (file)')
    rows = []
    for path in files:
        for length, first, name, whole in functions(path):
            if length > args.lines:
                rows.append((length, path, first, name, whole))
    for length, path, first, name, whole in sorted(rows, reverse=True):
        print(f'{length:4d} {path}:{first} {name}' + (' (whole)' if whole else ''))
    if args.check and any(not whole for *_, whole in rows):
        print(f'sizes: functions over {args.lines} lines not marked whole', file=sys.stderr)
        sys.exit(1)


main()
