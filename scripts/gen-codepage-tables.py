#!/usr/bin/env python3
# Writes the character tables of the code-page registry
# (appbase/services/strings/src/TgCodepageTables.inc) from the codecs of Python.
#   scripts/gen-codepage-tables.py appbase/services/strings/src/TgCodepageTables.inc
import sys
tabs = [('Iso8859_1','iso8859_1'),('Iso8859_2','iso8859_2'),('Iso8859_3','iso8859_3'),('Iso8859_4','iso8859_4'),('Iso8859_5','iso8859_5'),('Iso8859_6','iso8859_6'),('Iso8859_7','iso8859_7'),('Iso8859_8','iso8859_8'),('Iso8859_9','iso8859_9')]
tabs += [('Dos%d'%n,'cp%d'%n) for n in (437,850,852,855,857,860,861,863,864,865,869,866)]
tabs += [('MacRoman','mac_roman')]
tabs += [('Ansi%d'%n,'cp%d'%n) for n in (1250,1251,1252,1253,1254,1255,1256,1257,874)]
out=['// The characters of the bytes 0x80 to 0xFF of the single-byte code pages (0: unassigned).','// Generated from the codec tables of the code pages.','']
for name, codec in tabs:
    vals=[]
    for b in range(0x80,0x100):
        try:
            s=bytes([b]).decode(codec)
            vals.append(ord(s) if len(s)==1 else 0)
        except UnicodeDecodeError:
            vals.append(0)
    out.append('const unsigned short kTgTable%s[128] = {' % name)
    for i in range(0,128,8):
        out.append('    ' + ', '.join('0x%04X'%v for v in vals[i:i+8]) + ',')
    out.append('};')
    out.append('')
# half-width katakana of code page 932
vals=[0]*128
for b in range(0xA1,0xE0): vals[b-0x80]=0xFF61+(b-0xA1)
out.append('const unsigned short kTgTableAnsi932[128] = {')
for i in range(0,128,8):
    out.append('    ' + ', '.join('0x%04X'%v for v in vals[i:i+8]) + ',')
out.append('};')
out.append('')
out.append('const unsigned short kTgTableIdentity[128] = {')
for i in range(0,128,8):
    out.append('    ' + ', '.join('0x%04X'%(0x80+i+j) for j in range(8)) + ',')
out.append('};')
out.append('')
out.append('const unsigned short kTgTableNone[128] = {};')
open(sys.argv[1],'w').write('\n'.join(out)+'\n')
