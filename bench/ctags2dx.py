#!/usr/bin/env python3
"""Makes a DX file of real classes from C++ headers, for the repository's
benchmark: Universal Ctags lists the classes, structs and unions of the
headers with their template parameters, member functions, member data and
base classes (a base list is split only at its top-level commas, so
"Base<T, Sorter>" stays one base), and each
becomes one class of the DX file (with a description, and a body text for
every function defined in the header).

    ctags2dx.py -o classes.dx [--max-classes N] <header folder or file>...
"""
import argparse
import json
import subprocess
import sys


def quote(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def cut(text, size):
    """At most `size` bytes of UTF-8, whole characters only."""
    data = text.encode('utf-8')
    if len(data) <= size:
        return text
    return data[:size].decode('utf-8', 'ignore')


def split_top(text):
    """The items of a comma-separated list, split only at commas outside
    every bracket: "Base<T, Sorter>, Other" is two items."""
    items, depth, current = [], 0, ''
    for c in text:
        if c in '<([{':
            depth += 1
        elif c in '>)]}':
            depth -= 1
        if c == ',' and depth == 0:
            items.append(current.strip())
            current = ''
        else:
            current += c
    if current.strip():
        items.append(current.strip())
    return items


def split_params(signature):
    """The parameters of "(a, b<c, d>)" at the top level of brackets."""
    inner = signature.strip()
    if not inner.startswith('('):
        return []
    end = inner.rfind(')')
    return [p for p in split_top(inner[1:end]) if p != 'void']


def template_params(tag):
    """The template parameters of a class: "<typename T,class A=x<T>>" gives
    "typename T" and "class A=x<T>"; none for a class that is no template."""
    text = (tag.get('template') or '').strip()
    if not (text.startswith('<') and text.endswith('>')):
        return []
    return split_top(text[1:-1])


def param_decl(param):
    """'const T& __x' -> 'const T& $__x' (the '$' marks the declared name)."""
    if '=' in param:
        param = param.split('=', 1)[0].rstrip()
    head = param.rstrip()
    i = len(head)
    while i > 0 and (head[i - 1].isalnum() or head[i - 1] == '_'):
        i -= 1
    if 0 < i < len(head) and head[:i].strip():
        return head[:i] + '$' + head[i:]
    return head


def access_word(tag):
    return {'private': 'Private', 'protected': 'Protected'}.get(tag.get('access'), 'Public')


def read_tags(paths):
    command = ['ctags', '-R', '--output-format=json', '--languages=C++', '--langmap=C++:+.',
               '--kinds-C++=+p', '--fields=+aiKSnst', '--fields-C++=+{template}', '-f', '-'] + paths
    out = subprocess.run(command, check=True, capture_output=True, text=True, errors='replace').stdout
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get('_type') == 'tag':
            yield tag


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('-o', '--output', required=True)
    parser.add_argument('--max-classes', type=int, default=0)
    parser.add_argument('paths', nargs='+')
    args = parser.parse_args()

    classes, members = {}, {}
    for tag in read_tags(args.paths):
        kind = tag['kind']
        scope = tag.get('scope')
        if kind in ('class', 'struct', 'union'):
            # The repository keeps classes at namespace scope: a stored name
            # "outer::inner" means the namespace "outer". A class nested in a
            # class has no such name, so it is left out.
            if tag.get('scopeKind') in ('class', 'struct', 'union'):
                continue
            name = (scope + '::' if scope else '') + tag['name']
            # One class per name (template specialisations share it); the
            # name must fit the class name column with its namespace.
            if name in classes or len(name.encode()) > 60 or tag['name'].startswith('__anon'):
                continue
            classes[name] = tag
        elif kind in ('function', 'prototype', 'member') and scope and tag.get('scopeKind') in ('class', 'struct', 'union'):
            members.setdefault(scope, []).append(tag)

    names = [n for n in classes if members.get(n)]
    if args.max_classes:
        names = names[:args.max_classes]
    counts = [0, 0]
    with open(args.output, 'w', encoding='utf-8', newline='\n') as dx:
        for name in names:
            tag = classes[name]
            dx.write('+DXLevel:2\n')
            dx.write('+Class:%s,Replace,Create\n' % quote(name))
            # The class reference finds the class; its name is its own
            # directive (the class web refuses a class without one).
            dx.write('+Name:%s\n' % quote(name))
            dx.write('+ClassType:%s\n' % {'class': 'Class', 'struct': 'Struct', 'union': 'Union'}[tag['kind']])
            dx.write('+HeaderFile:%s\n' % quote(cut(tag['path'].rsplit('/', 1)[-1], 127)))
            for parm in template_params(tag):
                dx.write('+TemplateParm:%s\n' % quote(cut(parm, 127)))
            for base in split_top(tag.get('inherits') or ''):
                dx.write('+BaseClass:%s,Public\n' % quote(cut(base, 127)))
            dx.write('+Description\n %s\n %s:%d\n' % (cut(tag.get('pattern', '')[2:-2].strip(), 1000),
                                                       tag['path'], tag.get('line', 0)))
            seen = set()
            for m in members[name]:
                key = (m['kind'] == 'member', m['name'], m.get('signature', ''))
                if key in seen:
                    continue
                seen.add(key)
                if m['kind'] == 'member':
                    typeref = (m.get('typeref') or 'typename:int').split(':', 1)[-1]
                    dx.write('+Data\n+Name:%s\n+Access:%s\n+EndData\n'
                             % (quote(cut(typeref + ' $' + m['name'], 127)), access_word(m)))
                    counts[1] += 1
                    continue
                fn = m['name']
                short = name.rsplit('::', 1)[-1]
                if fn == short:
                    fn = '*'
                elif fn == '~' + short:
                    fn = '~'
                dx.write('+Function\n+Name:%s\n' % quote(cut(fn, 63)))
                typeref = (m.get('typeref') or '').split(':', 1)[-1]
                dx.write('+ReturnType:%s\n+Access:%s\n' % (quote(cut(typeref, 63)), access_word(m)))
                signature = m.get('signature', '()')
                if signature.rstrip().endswith('const'):
                    dx.write('+Const:Yes\n')
                for p in split_params(signature):
                    dx.write('+Parm:%s\n' % quote(cut(param_decl(p), 127)))
                if m['kind'] == 'function':
                    dx.write('+Code\n %s\n' % cut(m.get('pattern', '')[2:-2].strip(), 1000))
                dx.write('+EndFunction\n')
                counts[0] += 1
            dx.write('+EndClass\n')
    print('%s: %d classes, %d functions, %d data items' % (args.output, len(names), counts[0], counts[1]))


if __name__ == '__main__':
    sys.exit(main())
