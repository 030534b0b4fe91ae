#!/usr/bin/python3
"""Saves drawings of the corpus in every format with the round-trip tool and has independent
readers check what it wrote:

- the tool itself: the file reloads ("reload": saved, reloaded, the drawing in memory as before)
  with the same handles and counts ("counts": its handle, count, value and object checks);
- ezdxf opens every DXF file written, R12 included ("ezdxf-open"), and its audit reports no kind
  of error the input did not have ("ezdxf-audit"). The input's audit is the baseline: a DXF
  input's own, a DWG input's is that of its DXF twin in the corpus (the same drawing written by
  its source as DXF) when there is one, and nothing otherwise;
- GDAL's ogrinfo opens every text DXF file and the 2000 DWG file with no recoding error
  ("ogrinfo");
- LibreDWG opens every DWG file with no warning bit the input did not give ("libredwg-open"; a DXF
  input's baseline is its DWG twin's bits, else none) and its counts of each DWG file equal its
  counts of the input ("libredwg-counts"). A DXF input, which LibreDWG does not read, is counted
  by the tool (its entities by type). Saved in another kind or version of file than the input,
  the entities and objects of classes the database holds as placeholders count together with
  the proxies.

With --known, the checks that fail today (KNOWN below) are expected, and any other failure, or a
listed one that passes, fails the run. Without it, every failure is listed. Either way a table
per format is printed. Exit status 0 when the run passes.

  roundtrip-peers.py --tool PvDbRoundTripTool [--set LIST | --all] [--known] [--jobs N]
                     [--work DIR] [--corpus DIR] [--node-dir DIR]
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

FORMATS = ['dxf-R12', 'dxf-2000', 'dxf-2004', 'dxf-2007', 'dxf-2010', 'dxf-2013', 'dxfb-2013',
           'dwg-AC1014', 'dwg-AC1015', 'dwg-AC1018', 'dwg-AC1021', 'dwg-AC1024', 'dwg-AC1027']
# The version each format writes, as the corpus index names versions.
FORMAT_VERSION = {'dxf-R12': 'AC1009', 'dxf-2000': 'AC1015', 'dxf-2004': 'AC1018',
                  'dxf-2007': 'AC1021', 'dxf-2010': 'AC1024', 'dxf-2013': 'AC1027',
                  'dxfb-2013': 'AC1027', 'dwg-AC1014': 'AC1014', 'dwg-AC1015': 'AC1015',
                  'dwg-AC1018': 'AC1018', 'dwg-AC1021': 'AC1021', 'dwg-AC1024': 'AC1024',
                  'dwg-AC1027': 'AC1027'}
# The tool's checks that say the file did not come back at all, and those of its contents.
RELOAD_CHECKS = {'load', 'save', 'memory', 'reload', 'crash'}
CONTENT_CHECKS = {'handles', 'counts', 'values', 'objects'}
LIBREDWG_BITS = ['WRONGCRC', 'NOTYETSUPPORTED', 'UNHANDLEDCLASS', 'INVALIDTYPE', 'INVALIDHANDLE',
                 'INVALIDEED', 'VALUEOUTOFBOUNDS', 'CLASSESNOTFOUND', 'SECTIONNOTFOUND',
                 'PAGENOTFOUND', 'INTERNALERROR', 'INVALIDDWG', 'IOERROR', 'OUTOFMEM']

# The peer checks that fail today over the CI set, each with the kind of fault behind it (the
# kinds of the round-trip test's table): 1 records of classes without filing yet, 2 end markers
# of block references, 3 objects a save adds to or removes from the drawing, 4 objects lost,
# added or renamed on the way through a format, 5 names changed by saves of R13 and R14 drawings,
# 6 saves refused, 7 an independent reader's complaint.
# (file, check, formats, item): formats as in the round-trip test, a name ending in '*' standing
# for every format it begins. A listed format whose check passes fails the run: delete it.
# "sanitizer" rows (format "all") are the reports of a sanitizer build of the tool.
KNOWN = [
    # Besides what older saves add or leave out, in every version: a material's tile records
    # (BUMPTILE, DIFFUSETILE, ...) become its mappers' tilings at load and are written again
    # only where the U and V tilings differ, and a 2010 save carries the newer properties of
    # each visual style in a round-trip xrecord of its own extension dictionary.
    ('docs__graphics__dim_linear_tutorial.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__2004__HatchG.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__2007__Leader.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__2010__gh209_1.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__2013__Text.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__example_2000.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__example_r13.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__example_r14.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('tests__test_08_addons__807_1.dwg', 'libredwg-counts', 'dwg-*', 4),
    # The same in the drawings with multileaders outside the CI set (run with --set by hand):
    # dictionaries and xrecords of materials, visual styles and table styles, the cell style map
    # a 2007 file keeps beside its table style, the R2000 VX table of 2000__Leader. LibreDWG's
    # counts of multileaders, their styles and context data equal the input's in every version.
    ('test__test-data__2000__Leader.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__2004__Leader.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__2010__Leader.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__2013__Leader.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__example_2004.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__example_2007.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__example_2010.dwg', 'libredwg-counts', 'dwg-*', 4),
    ('test__test-data__example_2013.dwg', 'libredwg-counts', 'dwg-*', 4),
    # A text of several columns is written before 2013 as one text per column beside a column
    # block, which a load merges back into one (3 texts of 3 columns give 9 in the file).
    ('examples_dxf__mtext_columns_R2000.dxf', 'libredwg-counts', 'dwg-AC1014 dwg-AC1015 dwg-AC1018 dwg-AC1021 dwg-AC1024', 3),
    ('examples_dxf__mtext_columns_R2007.dxf', 'libredwg-counts', 'dwg-AC1014 dwg-AC1015 dwg-AC1018 dwg-AC1021 dwg-AC1024', 3),
    # LibreDWG flags the attribute records of every 2010 and 2013 drawing, the native ones too
    # (example_2010.dwg, example_2013.dwg, gh209_1.dwg); this one has no DWG twin to compare.
    ('examples_dxf__multi_insert_with_attribs.dxf', 'libredwg-open', 'dwg-AC1024 dwg-AC1027', 7),
    # LibreDWG flags the table content, geometry and cell style map classes as unhandled, in the
    # native example_2007 drawing too: a 2007 file keeps a table's content and geometry as
    # objects of their own in the table's round-trip record. Saved as 2010 or 2013, the table
    # files its content itself, and LibreDWG opens those files without a warning.
    ('test__test-data__example_2000.dxf', 'libredwg-open', 'dwg-AC1021', 7),
    ('test__test-data__example_r13.dwg', 'libredwg-open', 'dwg-AC1021', 7),
    ('test__test-data__example_r14.dwg', 'libredwg-open', 'dwg-AC1021', 7),
    ('test__test-data__example_2000.dwg', 'libredwg-open', 'dwg-AC1021', 7),
    ('test__test-data__example_2004.dxf', 'libredwg-open', 'dwg-AC1021', 7),
    ('test__test-data__example_2004.dwg', 'libredwg-open', 'dwg-AC1021', 7),
    # LibreDWG reads the text payload of a value (a field's cached value, its named data) as a
    # text field: before 2007 with a 16-bit length, from 2007 in the string stream. The files of
    # other programs hold a 32-bit byte count and the bytes in the data stream, as these do (the
    # table contents of example_2007 to example_2018 hold "test" as 10, then 74 00 65 00 73 00
    # 74 00 00 00). The long value texts of the first drawing and the sheet-set names of TS1
    # throw it out of step.
    ('examples_dxf__mtext_complex_inline_codes.dxf', 'libredwg-open', 'dwg-*', 7),
    ('test__test-data__2000__TS1.dwg', 'libredwg-open', 'dwg-AC1021 dwg-AC1024 dwg-AC1027', 7),
    ('test__test-data__2000__TS1.dxf', 'libredwg-open', 'dwg-AC1021 dwg-AC1024 dwg-AC1027', 7),
    # LibreDWG flags a 2004 file-dependency section that lists any file as out of bounds, the
    # native 2004__Leader.dwg's too (its image and shape font). The section of these saves has
    # the same layout, one entry for the drawing's image.
    ('test__test-data__2007__Leader.dwg', 'libredwg-open', 'dwg-AC1018', 7),
]


def corpus_dir(given):
    if given:
        return given
    if os.environ.get('PV_CORPUS_DIR'):
        return os.environ['PV_CORPUS_DIR']
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))))
    return os.path.join(root, '..', 'shared', 'corpus')


def read_index(corpus):
    """Path: (kind, version) of every drawing of the corpus index."""
    entries = {}
    with open(os.path.join(corpus, 'INDEX.tsv'), encoding='utf-8') as index:
        next(index)
        for line in index:
            fields = line.rstrip('\n').split('\t')
            if len(fields) >= 3 and fields[1] in ('dxf', 'dwg'):
                entries[fields[0]] = (fields[1], fields[2].replace('binary ', ''))
    return entries


def twin(corpus, path, kind):
    """The same drawing as the other kind of file, written by the same source; None if none."""
    other = 'dxf' if kind == 'dwg' else 'dwg'
    stem = os.path.splitext(path[len(kind) + 1:])[0]
    candidate = os.path.join(corpus, other, stem + '.' + other)
    return candidate if os.path.exists(candidate) else None


def ezdxf_audit(path):
    """(error kinds, failure text): the kinds of error ezdxf's audit reports of a DXF file."""
    import ezdxf
    from ezdxf import recover
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # ezdxf raises its own and the standard errors alike.
        return None, '%s: %s' % (type(e).__name__, str(e)[:200])
    try:
        auditor = doc.audit()
    except Exception as e:
        return None, 'audit raised %s: %s' % (type(e).__name__, str(e)[:200])
    return {error.code for error in auditor.errors}, None


def ezdxf_baseline(path):
    """The error kinds of an input drawing's audit, recovering what does not open."""
    import ezdxf
    from ezdxf import recover
    try:
        doc, auditor = recover.readfile(path)
    except Exception:
        return set()
    return {error.code for error in auditor.errors}


def audit_names(codes):
    from ezdxf.audit import AuditError
    names = []
    for code in sorted(codes):
        try:
            names.append(AuditError(code).name)
        except ValueError:
            names.append(str(code))
    return ' '.join(names)


def ogrinfo(path):
    """None when ogrinfo opens the file with no recoding error, else what went wrong."""
    try:
        run = subprocess.run(['ogrinfo', '-ro', '-al', '-so', path], capture_output=True,
                             text=True, errors='replace', timeout=120)
    except subprocess.TimeoutExpired:
        return 'timed out'
    recode = [line for line in run.stderr.splitlines() if re.search('recod', line, re.I)]
    if run.returncode != 0:
        return 'exit %d: %s' % (run.returncode, run.stderr.strip()[:200])
    if recode:
        return recode[0][:200]
    return None


def libredwg(node_dir, paths):
    """File: LibreDWG's reading of it ({"error", "counts"}, or {"failure"}) for DWG files read
    in one run of Node (starting LibreDWG costs about a second)."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'libredwg-read.mjs')
    readings = {}
    try:
        run = subprocess.run(['node', script, node_dir] + list(paths), capture_output=True,
                             text=True, errors='replace', timeout=600)
        for line in run.stdout.splitlines():
            try:
                reading = json.loads(line)
                readings[reading['file']] = reading
            except (ValueError, KeyError):
                continue
        failure = 'exit %d: %s' % (run.returncode, run.stderr.strip()[-200:])
    except subprocess.TimeoutExpired:
        failure = 'timed out'
    for path in paths:
        readings.setdefault(path, {'failure': failure})
    return readings


def bit_names(bits):
    return ' '.join(name for i, name in enumerate(LIBREDWG_BITS) if bits & (1 << i))


# LibreDWG names some kinds by their variant; the database by their DXF name.
LIBREDWG_KINDS = [(re.compile(r'^E:DIMENSION.+'), 'E:DIMENSION'),
                  (re.compile(r'^E:VERTEX.+'), 'E:VERTEX'),
                  (re.compile(r'^E:POLYLINE.+'), 'E:POLYLINE'),
                  (re.compile(r'^E:MINSERT$'), 'E:INSERT')]


def fold(counts, placeholders, entities_only):
    """Counts by kind with LibreDWG's variants under their DXF name and, given placeholders, the
    kinds held as placeholders and the proxies under one name for entities and one for
    objects."""
    folded = {}
    for name, count in counts.items():
        if entities_only and not name.startswith('E:'):
            continue
        for pattern, kind in LIBREDWG_KINDS:
            name = pattern.sub(kind, name) if pattern.match(name) else name
        if placeholders is not None:
            bare = name[2:]
            if bare in placeholders or bare in ('ACAD_PROXY_ENTITY', 'ACAD_PROXY_OBJECT'):
                name = name[:2] + '(placeholder or proxy)'
        folded[name] = folded.get(name, 0) + count
    return folded


def count_diff(before, after):
    keys = sorted(set(before) | set(after))
    diff = ['%s %d=>%d' % (k, before.get(k, 0), after.get(k, 0)) for k in keys
            if before.get(k, 0) != after.get(k, 0)]
    return '; '.join(diff[:6]) + ('; and %d more' % (len(diff) - 6) if len(diff) > 6 else '')


def run_tool_once(args, source, folder, formats):
    """The tool's JSON records, its exit status and the sanitizer report it gave, if any."""
    try:
        run = subprocess.run([args.tool, source, folder] + formats, capture_output=True,
                             text=True, errors='replace', timeout=args.timeout)
        lines, code, stderr = run.stdout.splitlines(), run.returncode, run.stderr
    except subprocess.TimeoutExpired as e:
        out = e.stdout.decode(errors='replace') if isinstance(e.stdout, bytes) else e.stdout
        lines, code, stderr = (out or '').splitlines(), 'timeout', ''
    records = []
    for line in lines:
        try:
            records.append(json.loads(line))
        except ValueError:
            pass
    report = re.search(r'SUMMARY: \w+Sanitizer.*|runtime error:.*', stderr)
    return records, code, report.group(0) if report else None


def run_tool(args, corpus, path):
    """The tool's results for one drawing: {"path", "load", "head", "outputs": format: file
    written, "failures": [(format, check, detail)]}. A format the tool did not get through (it
    crashed or hung) fails as "crash", and the tool goes on with the formats after it."""
    source = os.path.join(corpus, path)
    folder = os.path.join(args.work, path.replace('/', '_'))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    result = {'path': path, 'outputs': {}, 'failures': [], 'head': {}}
    formats = list(FORMATS)
    while formats:
        records, code, report = run_tool_once(args, source, folder,
                                              formats if formats != FORMATS else [])
        if report:
            result['failures'].append(('all', 'sanitizer', report[:200]))
        if not records or 'load' not in records[0]:
            if result['head']:
                result['failures'].append((formats[0], 'crash', 'the tool ended (%s)' % code))
                formats = formats[1:]
                continue
            result['load'] = 'crash (%s)' % code
            return result
        if not result['head']:
            result['head'] = records[0]
            result['load'] = records[0]['load']
            if result['load'] != 'ok':
                return result
        for record in records[1:]:
            if os.path.exists(record['output']):
                result['outputs'][record['format']] = record['output']
            for failure in record['failures']:
                result['failures'].append((record['format'], failure['check'],
                                           failure['detail']))
        reported = {record['format'] for record in records[1:]}
        left = [name for name in formats if name not in reported]
        if left:
            result['failures'].append((left[0], 'crash', 'the tool ended (%s)' % code))
        formats = left[1:]
    return result


def peer_tasks(corpus, result, kind):
    """The peer readings one drawing needs: (reader, file)."""
    path, outputs = result['path'], result['outputs']
    tasks = set()
    if any(name.startswith('dxf') for name in outputs):
        baseline = os.path.join(corpus, path) if kind == 'dxf' else twin(corpus, path, kind)
        if baseline:
            tasks.add(('ezdxf-baseline', baseline))
    dwg_files = [output for name, output in sorted(outputs.items()) if name.startswith('dwg')]
    if dwg_files:
        baseline = os.path.join(corpus, path) if kind == 'dwg' else twin(corpus, path, kind)
        dwg_files += [baseline] if baseline else []
        # A few files a run, dealt out in turn: the versions of one drawing read alike.
        runs = (len(dwg_files) + 2) // 3
        for i in range(runs):
            tasks.add(('libredwg', tuple(dwg_files[i::runs])))
    for name, output in outputs.items():
        if name.startswith('dxf'):
            tasks.add(('ezdxf', output))
        if name.startswith('dxf-') or name == 'dwg-AC1015':
            tasks.add(('ogrinfo', output))
    return tasks


def read_with_peer(node_dir, reader, path):
    if reader == 'ezdxf':
        return ezdxf_audit(path)
    if reader == 'ezdxf-baseline':
        return ezdxf_baseline(path)
    if reader == 'ogrinfo':
        return ogrinfo(path)
    return libredwg(node_dir, path)


def judge(corpus, result, kind, version, readings):
    """Adds the peer checks' failures to a drawing's result."""
    path, outputs, failures = result['path'], result['outputs'], result['failures']
    placeholders = set(result['head'].get('placeholders', []))
    dxf_base = os.path.join(corpus, path) if kind == 'dxf' else twin(corpus, path, kind)
    dwg_base = os.path.join(corpus, path) if kind == 'dwg' else twin(corpus, path, kind)
    audit_base = readings.get(('ezdxf-baseline', dxf_base), set()) if dxf_base else set()
    lrd_base = readings.get(('libredwg', dwg_base)) if dwg_base else None
    base_bits = (lrd_base or {}).get('error') or 0
    for name in FORMATS:
        output = outputs.get(name)
        if output is None:
            continue
        if name.startswith('dxf'):
            codes, failure = readings[('ezdxf', output)]
            if failure:
                failures.append((name, 'ezdxf-open', failure))
            elif codes - audit_base:
                failures.append((name, 'ezdxf-audit', audit_names(codes - audit_base)))
        if ('ogrinfo', output) in readings and readings[('ogrinfo', output)]:
            failures.append((name, 'ogrinfo', readings[('ogrinfo', output)]))
        if not name.startswith('dwg'):
            continue
        reading = readings[('libredwg', output)]
        if reading.get('failure') or reading.get('error') is None:
            failures.append((name, 'libredwg-open', 'no reading: %s' % reading.get('failure')))
            continue
        new_bits = reading['error'] & ~base_bits
        if new_bits:
            failures.append((name, 'libredwg-open', bit_names(new_bits)))
        another = kind != 'dwg' or FORMAT_VERSION[name] != version
        folding = placeholders if another else None
        if kind == 'dwg':
            expected = (fold(lrd_base['counts'], folding, False)
                        if lrd_base and lrd_base.get('counts') is not None else None)
            actual = fold(reading['counts'], folding, False)
        else:
            entities = result['head'].get('entities', {})
            expected = fold({'E:' + k: v for k, v in entities.items()}, folding, True)
            actual = fold(reading['counts'], folding, True)
        if expected is not None and expected != actual:
            failures.append((name, 'libredwg-counts', count_diff(expected, actual)))


def pattern_matches(pattern, name):
    return name.startswith(pattern[:-1]) if pattern.endswith('*') else name == pattern


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--tool', required=True)
    parser.add_argument('--set', help='a list of corpus paths, one a line')
    parser.add_argument('--all', action='store_true', help='every drawing of the corpus')
    parser.add_argument('--known', action='store_true', help='expect the failures of KNOWN')
    parser.add_argument('--jobs', type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument('--work', help='folder for the files written (default: a scratch one)')
    parser.add_argument('--keep', action='store_true', help='keep the files written')
    parser.add_argument('--corpus')
    parser.add_argument('--node-dir')
    parser.add_argument('--timeout', type=int, default=600)
    args = parser.parse_args()
    corpus = corpus_dir(args.corpus)
    if not os.path.exists(os.path.join(corpus, 'INDEX.tsv')):
        print('roundtrip-peers: no corpus at %s' % corpus)
        return 0
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))))
    args.node_dir = args.node_dir or os.environ.get('PV_NODE_DIR') or os.path.join(
        root, 'build-deps', 'node')
    missing = []
    try:
        import ezdxf  # noqa: F401
    except ImportError:
        missing.append('ezdxf (python3-ezdxf)')
    if not shutil.which('ogrinfo'):
        missing.append('ogrinfo (gdal-bin)')
    if not shutil.which('node') or not os.path.exists(os.path.join(
            args.node_dir, 'node_modules', '@mlightcad', 'libredwg-web')):
        missing.append('LibreDWG (node, npm @mlightcad/libredwg-web in %s)' % args.node_dir)
    if missing:
        print('roundtrip-peers: missing %s: run scripts/setup' % ', '.join(missing))
        return 1
    scratch = None
    if not args.work:
        scratch = args.work = tempfile.mkdtemp(prefix='pvroundtrip-')
    index = read_index(corpus)
    if args.all:
        paths = sorted(index)
    else:
        with open(args.set, encoding='utf-8') as listing:
            paths = [line.strip() for line in listing if line.strip() and not line.startswith('#')]
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(run_tool, [args] * len(paths), [corpus] * len(paths), paths))
        tasks = set()
        for result in results:
            tasks |= peer_tasks(corpus, result, index.get(result['path'], ('dxf', ''))[0])
        # LibreDWG's runs, the slowest, first, so that they do not end the run alone.
        tasks = sorted(tasks, key=lambda task: (task[0] != 'libredwg', str(task[1])))
        done = pool.map(read_with_peer, [args.node_dir] * len(tasks),
                        [task[0] for task in tasks], [task[1] for task in tasks])
        readings = {}
        for task, reading in zip(tasks, done):
            if task[0] == 'libredwg':
                for path, one in reading.items():
                    readings[('libredwg', path)] = one
            else:
                readings[task] = reading
    for result in results:
        if result['load'] == 'ok':
            judge(corpus, result, *index.get(result['path'], ('dxf', '')), readings)
    if scratch:
        shutil.rmtree(scratch, ignore_errors=True)
    elif not args.keep:
        for result in results:
            shutil.rmtree(os.path.join(args.work, result['path'].replace('/', '_')),
                          ignore_errors=True)

    # The table per format.
    loaded = [r for r in results if r['load'] == 'ok']
    columns = ['files', 'reload ok', 'counts equal', 'ezdxf ok', 'ogrinfo ok', 'LibreDWG ok']
    print('%d drawings, %d load; %s' % (len(results), len(loaded), ', '.join(
        '%d %s' % (sum(1 for r in results if r['load'] == status), status)
        for status in sorted({r['load'] for r in results} - {'ok'}))))
    print('%-11s' % 'format' + ''.join('%14s' % c for c in columns))
    for name in FORMATS:
        rows = [{check for fmt, check, _ in r['failures'] if fmt == name}
                | (set() if name in r['outputs'] else {'crash'}) for r in loaded]
        text = name.startswith('dxf-')
        cells = [len(rows),
                 sum(1 for checks in rows if not checks & RELOAD_CHECKS),
                 sum(1 for checks in rows if not checks & (RELOAD_CHECKS | CONTENT_CHECKS))
                 if name != 'dxf-R12' else '-',
                 sum(1 for checks in rows if not checks & {'ezdxf-open', 'ezdxf-audit', 'crash'})
                 if name.startswith('dxf') else '-',
                 sum(1 for checks in rows if not checks & {'ogrinfo', 'crash'})
                 if text or name == 'dwg-AC1015' else '-',
                 sum(1 for checks in rows
                     if not checks & {'libredwg-open', 'libredwg-counts', 'crash'})
                 if name.startswith('dwg') else '-']
        print('%-11s' % name + ''.join('%14s' % c for c in cells))

    # The failures: all of them, or those the known table does not expect.
    failed = False
    seen = set()
    unexpected = []
    peer_checks = {'crash', 'sanitizer', 'ezdxf-open', 'ezdxf-audit', 'ogrinfo', 'libredwg-open',
                   'libredwg-counts'}
    for result in results:
        if result['load'].startswith('crash'):
            unexpected.append('%s: load %s' % (result['path'], result['load']))
        name = os.path.basename(result['path'])
        for fmt, check, detail in result['failures']:
            if args.known and check not in peer_checks:
                continue  # the round-trip test's table covers the tool's own checks
            known = False
            for row in KNOWN if args.known else []:
                if row[0] == name and row[1] == check:
                    for pattern in row[2].split():
                        if pattern_matches(pattern, fmt):
                            seen.add((row, pattern))
                            known = True
            if not known:
                unexpected.append('%s %s %s: %s' % (result['path'], fmt, check, detail))
    if unexpected:
        failed = args.known
        print('\n%s:' % ('unexpected failures' if args.known else 'failures'))
        for line in unexpected:
            print('  ' + line)
    if args.known:
        names = {os.path.basename(r['path']) for r in loaded}
        # Sanitizer reports come only from a sanitizer build: their rows never go stale.
        stale = ['%s %s %s (item %d)' % (row[0], pattern, row[1], row[3]) for row in KNOWN
                 if row[0] in names and row[1] != 'sanitizer' for pattern in row[2].split()
                 if (row, pattern) not in seen]
        if stale:
            failed = True
            print('\npassing now, to delete from KNOWN:')
            for line in stale:
                print('  ' + line)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
