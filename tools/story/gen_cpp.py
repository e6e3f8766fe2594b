#!/usr/bin/env python3
"""Writes game/state/StorySentences.cpp from a plain list of the 348 lines (one per line).

Usage: gen_cpp.py lines.txt > game/state/StorySentences.cpp
       gen_cpp.py --extract game/state/StorySentences.cpp > lines.txt
Each episode of ten lines gets a short comment naming its scene, taken from lines of the
form '# text' in the input, which precede the episode they describe. --extract turns the
table back into such a list, so that the .cpp stays the one copy of the text.
"""
import re
import sys

def extract(path):
    for raw in open(path, encoding='utf-8'):
        note = re.match(r'\s*// \d+: (.*)$', raw)
        entry = re.match(r'\s*"((?:[^"\\]|\\.)*)",$', raw.rstrip('\n'))
        if note:
            print('# ' + note.group(1))
        elif entry:
            print(entry.group(1))

def main():
    if sys.argv[1] == '--extract':
        extract(sys.argv[2])
        return
    entries, notes = [], {}
    with open(sys.argv[1], encoding='utf-8') as f:
        for raw in f:
            line = raw.rstrip('\n')
            if not line.strip():
                continue
            if line.startswith('#'):
                notes[len(entries)] = line[1:].strip()
                continue
            entries.append(line)
    out = []
    out.append('// The hero\'s life story, one line per climbing height; see StorySentences.h.')
    out.append('// Ten lines make one scene of his life, five scenes one stage; a scene never')
    out.append('// leaves a sentence open for the next one.')
    out.append('#include "game/state/StorySentences.h"')
    out.append('')
    out.append('const std::array<std::string_view, kStorySentenceCount> kStorySentences = {')
    for i, e in enumerate(entries):
        if i in notes:
            if i % 50 == 0 and i:
                out.append('')
            out.append(f'    // {i}: {notes[i]}')
        out.append(f'    "{e}",')
    out.append('};')
    out.append('')
    sys.stdout.write('\n'.join(out))
    if len(entries) != 348:
        sys.stderr.write(f'warning: {len(entries)} lines, want 348\n')

if __name__ == '__main__':
    main()
