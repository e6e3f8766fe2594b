#!/usr/bin/env python3
"""Checks the story table in game/state/StorySentences.cpp against its text rules.

Usage: check.py [StorySentences.cpp | lines.txt] [-v]
Prints one line per figure, 'ok' or what differs. Not used by the build; the unit test
checks the same figures. Exit status 1 when anything differs.
"""
import re, sys, collections

LEN_DIST = {3: 10, 4: 23, 5: 35, 6: 61, 7: 61, 8: 60, 9: 31, 10: 32, 11: 21, 12: 14}
LEN3 = [18, 48, 74, 75, 97, 130, 163, 200, 258, 293]
LEN12 = [9, 22, 25, 145, 153, 164, 186, 198, 272, 279, 306, 321, 335, 346]
CHOONPU = [9, 25, 111, 116, 132, 135, 139, 153, 267, 287]
ITER = [56, 171, 188]
COMMA = [0, 336, 341]
DOTS = [109, 155, 296]
DIGITS = [0, 10, 30, 90, 128, 140, 158, 170, 190, 237, 240]
FIXED = {0: "1968年、冬", 9: "死んだばーちゃんに聞いた", 23: "うれしくて", 36: "大好きだった",
         117: "毎日毎日", 138: "毎日毎日", 195: "うれしくて", 240: "28の時", 274: "大好きだった",
         347: "そんな人生だった"}
PAIRS = {(23, 195), (36, 274), (117, 138)}

def load(path):
    text = open(path, encoding='utf-8').read()
    if path.endswith('.cpp'):
        body = text[text.index('= {'):]
        return re.findall(r'^\s*"((?:[^"\\]|\\.)*)",', body, re.M)
    return [l for l in text.split('\n') if l.strip() and not l.startswith('#')]

def kind(c):
    o = ord(c)
    if 0x4E00 <= o <= 0x9FFF: return 'kanji'
    if 0x3041 <= o <= 0x3096: return 'hira'
    if 0x30A1 <= o <= 0x30FA: return 'kata'
    if c == 'ー': return 'choon'
    if c == '々': return 'iter'
    if c == '、': return 'comma'
    if c == '・': return 'dot'
    if c.isascii() and c.isdigit(): return 'digit'
    if c in 'OK': return 'letter'
    return 'other'

def jis_level(c):
    try:
        b = c.encode('iso2022_jp')
        e = c.encode('euc_jp')
    except UnicodeEncodeError:
        return None
    if len(e) != 2: return None
    return 1 if e[0] <= 0xCF else 2

def main():
    paths = [a for a in sys.argv[1:] if not a.startswith('-')]
    path = paths[0] if paths else 'game/state/StorySentences.cpp'
    s = load(path)
    bad = []
    def rep(name, ok, detail=''):
        print(('ok   ' if ok else 'FAIL ') + name + ('' if ok else ': ' + str(detail)))
        if not ok: bad.append(name)
    rep('348 entries', len(s) == 348, len(s))
    if len(s) != 348:
        s = (s + [''] * 348)[:348]
    L = [len(x) for x in s]
    dist = collections.Counter(L)
    diff = {n: (dist.get(n, 0), LEN_DIST.get(n, 0)) for n in set(dist) | set(LEN_DIST) if dist.get(n, 0) != LEN_DIST.get(n, 0)}
    rep('lengths 3..12', all(3 <= n <= 12 for n in L), [(i, n) for i, n in enumerate(L) if not 3 <= n <= 12])
    rep('length distribution', not diff, ' '.join(f'{n}:{h}/{w}' for n, (h, w) in sorted(diff.items())))
    rep('2568 characters', sum(L) == 2568, sum(L))
    rep('3-char entries', [i for i, n in enumerate(L) if n == 3] == LEN3,
        f'extra {sorted(set(i for i,n in enumerate(L) if n==3)-set(LEN3))} missing {[(i,L[i]) for i in LEN3 if L[i]!=3]}')
    rep('12-char entries', [i for i, n in enumerate(L) if n == 12] == LEN12,
        f'extra {sorted(set(i for i,n in enumerate(L) if n==12)-set(LEN12))} missing {[(i,L[i]) for i in LEN12 if L[i]!=12]}')
    B = [len(x.encode()) for x in s]
    rep('bytes 8..36', all(8 <= b <= 36 for b in B), [(i, b) for i, b in enumerate(B) if not 8 <= b <= 36])
    rep('7666 bytes', sum(B) == 7666, sum(B))
    rep('8014 with NULs', sum(B) + 348 == 8014, sum(B) + 348)
    rep('36-byte entries are the 12-char ones', [i for i, b in enumerate(B) if b == 36] == LEN12, [i for i, b in enumerate(B) if b == 36])
    rep('only 8-byte entry is 240', [i for i, b in enumerate(B) if b == 8] == [240], [i for i, b in enumerate(B) if b == 8])
    rep('3-char entries 9 bytes', all(B[i] == 9 for i in LEN3), [(i, B[i]) for i in LEN3])
    kinds = collections.defaultdict(set)
    where = collections.defaultdict(list)
    for i, x in enumerate(s):
        for c in x:
            k = kind(c)
            kinds[k].add(c)
            where[c].append(i)
    rep('no other characters', not kinds['other'], ''.join(sorted(kinds['other'])) + ' in ' + str({c: where[c] for c in kinds['other']}))
    rep('294 kanji', len(kinds['kanji']) == 294, len(kinds['kanji']))
    lvl2 = {c: where[c] for c in kinds['kanji'] if jis_level(c) != 1}
    rep('kanji level 1 except U+8A03 in 292', lvl2 == {'\u8a03': [292]}, lvl2)
    rep('64 hiragana', len(kinds['hira']) == 64, f"{len(kinds['hira'])}")
    rep('small っゃょ used', set('っゃょ') <= kinds['hira'], '')
    rep('39 katakana', len(kinds['kata']) == 39, f"{len(kinds['kata'])}: {''.join(sorted(kinds['kata']))}")
    rep('small ィッャヶ used', set('ィッャヶ') <= kinds['kata'], '')
    rep('ヶ once in 10 after digit', where['ヶ'] == [10] and s[10][s[10].index('ヶ') - 1].isdigit(), where['ヶ'])
    rep('ー 11 times', len(where['ー']) == 11, len(where['ー']))
    rep('ー entries', sorted(set(where['ー'])) == CHOONPU, sorted(set(where['ー'])))
    rep('ー in 9 after hiragana', 'ー' in s[9] and kind(s[9][s[9].index('ー') - 1]) == 'hira', '')
    rep('々 entries', sorted(set(where['々'])) == ITER, where['々'])
    rep('、 entries', sorted(set(where['、'])) == COMMA, where['、'])
    rep('、 not at ends', all(not x.startswith('、') and not x.endswith('、') for x in s), '')
    dots = sorted(set(where['・']))
    rep('・ entries', dots == DOTS, dots)
    rep('・ only as ending run of three', all(s[i].endswith('・・・') and s[i].count('・') == 3 and not s[i].endswith('・・・・') for i in dots), '')
    dig = sorted(set(i for i, x in enumerate(s) if any(c.isdigit() and c.isascii() for c in x)))
    rep('digit entries', dig == DIGITS, dig)
    rep('O and K once side by side in 165', where['O'] == [165] and where['K'] == [165] and 'OK' in s[165], (where['O'], where['K']))
    distinct = set(''.join(s))
    rep('412 distinct characters', len(distinct) == 412, len(distinct))
    rep('highest U+9AD8', max(map(ord, distinct)) == 0x9AD8, hex(max(map(ord, distinct))))
    rep('JIS X 0208', all(c.isascii() or jis_level(c) for c in distinct), [c for c in distinct if not c.isascii() and not jis_level(c)])
    for i, t in FIXED.items():
        rep(f'entry {i} fixed', s[i] == t, s[i])
    cnt = collections.Counter(s)
    dup = {t: [i for i, x in enumerate(s) if x == t] for t, n in cnt.items() if n > 1}
    got = {tuple(v) for v in dup.values()}
    rep('three equal pairs only', got == PAIRS, dup)
    rep('345 distinct texts', len(cnt) == 345, len(cnt))
    a, b = s[37], s[275]
    one_more = len(b) == len(a) + 1 and any(b[:j] + b[j+1:] == a and kind(b[j]) == 'hira' for j in range(len(b)))
    rep('275 is 37 plus one particle', one_more, (a, b))
    pre = 0
    while pre < min(len(s[252]), len(s[292])) and s[252][pre] == s[292][pre]: pre += 1
    rep('252 and 292 open alike', pre >= 2, (s[252], s[292]))
    print('digits distinct:', ''.join(sorted(kinds['digit'])))
    print(f"counts: kanji {len(kinds['kanji'])} hira {len(kinds['hira'])} kata {len(kinds['kata'])} distinct {len(distinct)}")
    if '-v' in sys.argv:
        print('hira missing:', ''.join(chr(o) for o in range(0x3041, 0x3094) if chr(o) not in kinds['hira']))
        print('kata used:', ''.join(sorted(kinds['kata'])))
        kc = collections.Counter(c for x in s for c in x if kind(c) == 'kanji')
        print('kanji used once:', ''.join(sorted(c for c, n in kc.items() if n == 1)))
        hc = collections.Counter(c for x in s for c in x if kind(c) == 'hira')
        print('hira by count:', ' '.join(f'{c}{n}' for c, n in sorted(hc.items(), key=lambda t: t[1])))
        katac = collections.Counter(c for x in s for c in x if kind(c) == 'kata')
        print('kata by count:', ' '.join(f'{c}{n}{where[c][:3]}' for c, n in sorted(katac.items(), key=lambda t: t[1])))
    sys.exit(1 if bad else 0)

if __name__ == '__main__':
    main()
