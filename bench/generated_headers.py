#!/usr/bin/env python3
"""Sorts the failures of generated headers for bench/generated_headers.sh.

    generated_headers.py input.dx run.txt alone-errors/ context-errors/

run.txt is what dxgenerate printed (the classes it stored and the warnings
it was given); each folder holds one <header>.err per generated header with
what g++ said (empty when it passed): compiled alone, and compiled in the
context of the wx headers. Prints the counts and, for every header that
failed in context for a reason of its own, the header and its first error.
"""
import os
import re
import sys
from collections import Counter, defaultdict

# Each failure in context is put under the first of these whose pattern one
# of its errors matches (in this order), else under "other": the reasons
# that lie in the input (ctags' view of the headers) come first, an
# undeclared name last.
INPUT_REASONS = [
    ('the same function twice (both branches of an #if)', r'cannot be overloaded with|redefinition of'),
    ('a macro taken for a type, a function or a member',
     r'unterminated argument list invoking macro|wxDEPRECATED|WXDLLIMPEXP|wxDECLARE_|wxDEFINE_|deduced class type|'
     r'marked .override., but does not override|Py_|\$\$'),
    ('a body that is the declaration line (ctags keeps no bodies)',
     r'expected initializer before .}|a function-definition is not allowed here|stray .\\. in program'),
    ('a data text ctags splits (array bounds, bit-fields, no static)',
     r'expected unqualified-id before .\[|at end of member declaration|field .[^ ]*. has incomplete type'),
    ('a parameter or function text ctags gives wrong (a marker in the type, no return type)',
     r'\$const|\)\$|with no type'),
]
# The options' default writes a class's namespace through the suite's macros,
# which no generated file defines (UseNamespaceMacro, on by default).
NAMESPACE_MACRO = r'ZRVN_BEGIN_NAMESPACE|ZRVN_END_NAMESPACE'
UNDECLARED = (r"(?:‘|')([A-Za-z_][A-Za-z_0-9:]*)(?:<[^’']*)?(?:’|') (?:does not name a type|has not been declared|"
              r"was not declared|is not a template|is not a class|is not a namespace)|"
              r"expected class-name before|expected template-name before")


def read_run(path):
    classes = {}  # name -> header file
    warnings = Counter()
    for line in open(path, encoding='utf-8', errors='replace'):
        parts = line.rstrip('\n').split('\t')
        if parts[0] == 'class' and len(parts) >= 4:
            classes[parts[2]] = parts[3]
        elif parts[0] == 'warning':
            warnings[parts[1]] += 1
    return classes, warnings


def read_dx(path):
    """The header file and the base classes of every class of the DX file."""
    header, bases, current = {}, defaultdict(list), None
    for line in open(path, encoding='utf-8', errors='replace'):
        if line.startswith('+Class:"'):
            current = line[8:line.index('"', 8)]
        elif line.startswith('+HeaderFile:"') and current:
            header[current] = line[13:line.index('"', 13)]
        elif line.startswith('+BaseClass:"') and current:
            bases[current].append(line[12:line.rindex('"')])
    return header, bases


def holder(path):
    """The class named on a generated file's identification line."""
    with open(path, encoding='utf-8', errors='replace') as f:
        first = f.readline()
    m = re.search(r'"([^"]*)"', first)
    return m.group(1) if m else ''


def errors_of(path):
    return [l for l in open(path, encoding='utf-8', errors='replace') if ': error: ' in l or 'cc1plus: error' in l]


def main():
    dx, run, alone_dir, context_dir, gen_dir = sys.argv[1:6]
    classes, warnings = read_run(run)
    header_of, bases = read_dx(dx)
    files = sorted(f[:-4] for f in os.listdir(context_dir) if f.endswith('.err'))
    held = {f: holder(os.path.join(gen_dir, f)) for f in files}
    in_run = set(classes)
    # A class lost its header when a later class of the same header took it.
    lost = {c for c in in_run if held.get(classes[c]) not in (None, c)}
    shared = Counter(classes.values())

    print('classes in the run          %d' % len(classes))
    print('headers written             %d (%d of them named by more than one class)'
          % (len(files), sum(1 for f in files if shared[f] > 1)))
    print('warnings 1510 answered Yes  %d (classes whose header a later class took: %d)'
          % (warnings.get('1510', 0), len(lost)))

    alone_failed = [f for f in files if errors_of(os.path.join(alone_dir, f + '.err'))]
    print('alone:       passed %d, failed %d (the headers include nothing: the DX names no include)'
          % (len(files) - len(alone_failed), len(alone_failed)))

    # What the generator itself must get right in every header, whatever
    # the input: the guard closed, no include of the file itself.
    unsound = []
    for f in files:
        text = open(os.path.join(gen_dir, f), encoding='utf-8', errors='replace').read()
        opened = len(re.findall(r'^#\s*if', text, re.M))
        closed = len(re.findall(r'^#\s*endif', text, re.M))
        if opened != closed or re.search(r'^#include\s*["<]%s[">]' % re.escape(f), text, re.M):
            unsound.append(f)
    print('headers with an open #if or an include of themselves: %d %s' % (len(unsound), ' '.join(unsound)))

    buckets = defaultdict(list)
    for f in files:
        errors = errors_of(os.path.join(context_dir, f + '.err'))
        if not errors:
            continue
        cls = held[f]
        text = ''.join(errors)
        reason = None
        for title, pattern in INPUT_REASONS:
            if re.search(pattern, text):
                reason = '(i) input: ' + title
                break
        whole = open(os.path.join(context_dir, f + '.err'), encoding='utf-8', errors='replace').read()
        if reason is None and re.search(NAMESPACE_MACRO, whole):
            reason = '(o) options: the namespace macros, defined by no generated file'
        if reason is None:
            names = {m.split('::')[-1] for m in re.findall(UNDECLARED, text) if m}
            # An undeclared base or type of the run whose own header a later
            # class of the same header holds, and which wx's public headers
            # do not declare either.
            if names & {n.split('::')[-1] for n in lost}:
                reason = '(a) a class of the run lost to a shared header'
            elif names or re.search(UNDECLARED + '|incomplete type', text):
                reason = '(b) a base class or used type the context lacks'
        if reason is None:
            reason = '(c) other'
        buckets[reason].append((f, errors[0].strip()))
    failed = sum(len(v) for v in buckets.values())
    print('in context:  passed %d, failed %d' % (len(files) - failed, failed))
    # The headers whose class has every base class in the run.
    def plain(base):
        base = re.sub(r'^(public|protected|private|virtual)\s+', '', base.strip())
        return re.sub(r'<.*', '', base).strip()
    based = [f for f in files if bases.get(held[f]) and all(plain(b) in in_run for b in bases[held[f]])]
    failing = {f for v in buckets.values() for f, _ in v}
    print('  of them with every base class in the run: %d, passed %d, failed %d'
          % (len(based), len([f for f in based if f not in failing]), len([f for f in based if f in failing])))
    for reason in sorted(buckets):
        print('  %-70s %d' % (reason, len(buckets[reason])))
    for f, first in buckets.get('(c) other', []):
        print('    %s: %s' % (f, first))
    if os.environ.get('VERBOSE'):
        for reason in sorted(buckets):
            for f, first in buckets[reason]:
                print('%s\t%s\t%s' % (reason[:3], f, first))
    return 0


if __name__ == '__main__':
    sys.exit(main())
