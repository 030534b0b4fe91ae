#!/usr/bin/env python3
# Writes the case tables of the application strings (appbase/services/strings/src/TgCaseTables.inc)
# from the Unicode character database of the machine (UnicodeData.txt, DerivedAge.txt in
# /usr/share/unicode), keeping only what version 5.0 held.
#   scripts/gen-case-tables.py appbase/services/strings/src/TgCaseTables.inc
import re
age = {}
for line in open('/usr/share/unicode/DerivedAge.txt'):
    line=line.split('#')[0].strip()
    if not line: continue
    rng, v = [x.strip() for x in line.split(';')]
    maj, mi = map(int, v.split('.'))
    if '..' in rng:
        a,b = [int(x,16) for x in rng.split('..')]
    else:
        a=b=int(rng,16)
    for c in range(a,b+1): age[c]=(maj,mi)
def old(c): return c in age and age[c] <= (5,0)
up={}; lo={}
for line in open('/usr/share/unicode/UnicodeData.txt'):
    f=line.rstrip('\n').split(';')
    c=int(f[0],16)
    if c>0xFFFF or not old(c): continue
    if f[12]:
        t=int(f[12],16)
        if t<=0xFFFF and old(t): up[c]=t
    if f[13]:
        t=int(f[13],16)
        if t<=0xFFFF and old(t): lo[c]=t
exu=[0xB5,0x131,0x17F,0x1C5,0x1C8,0x1CB,0x1F2,0x345,0x3C2,0x3D0,0x3D1,0x3D5,0x3D6,0x3F0,0x3F1,0x3F5,0x1E9B,0x1FBE]+list(range(0x1F80,0x1F88))+list(range(0x1F90,0x1F98))+list(range(0x1FA0,0x1FA8))+[0x1FB3,0x1FC3,0x1FF3]
exl=[0x130,0x1C5,0x1C8,0x1CB,0x1F2,0x3F4,0x2126,0x212A,0x212B]
for c in exu: up.pop(c,None)
for c in exl: lo.pop(c,None)
print("mappings to upper case:", len(up), "to lower case:", len(lo))
import sys
if len(sys.argv)>1:
    def emit(name, m):
        out=[]
        out.append('static const TgCaseMapping %s[] = {' % name)
        items=sorted(m.items())
        row=[]
        for c,t in items:
            row.append('{0x%04X, 0x%04X}' % (c, (t-c) & 0xFFFF))
        for i in range(0,len(row),5):
            out.append('    ' + ', '.join(row[i:i+5]) + ',')
        out.append('};')
        return '\n'.join(out)
    with open(sys.argv[1],'w') as fo:
        fo.write('// Simple case mappings of the Basic Multilingual Plane: character and offset, sorted by\n// character. Generated from the Unicode 5.0 character database.\n\n')
        fo.write(emit('kTgToUpper', up)+'\n\n'+emit('kTgToLower', lo)+'\n')
