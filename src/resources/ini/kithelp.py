#!/usr/bin/env python3
"""Writes the HTML help of the editor kit from its menu file, at build time.

    python3 kithelp.py <ZrvnCw.mnu> <system directory>/ZrvnCw

The folder (kernel/helpfile.h names its pages) gets a contents page that lists
the menu commands and the kit functions they run, and one page per help
context of the file ("-" is the command's own id; 0, the contents, and 65535,
help on help, have no page of their own). The folder is made afresh, so a
command that left the file leaves no page behind. The file's lines are
checked only as far as the pages need; the kit reads it strictly when it runs.
Exit status 0 on success, 1 with a line on standard error otherwise.
"""
import html
import pathlib
import re
import shutil
import sys

LINE = re.compile(r"^(\d+)[ \t]+(-|\d+)[ \t]+(\S.*?)[ \t]*$")


def page(path, title, body):
    path.write_text(
        '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
        f"<title>{html.escape(title)}</title>\n</head>\n<body>\n<h1>{html.escape(title)}</h1>\n"
        f"{body}</body>\n</html>\n",
        encoding="utf-8",
    )


def main(menu, folder):
    items = []
    pages = {}
    for number, raw in enumerate(menu.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip(" \t\r")
        if not line or line[0] in ";#":
            continue
        match = LINE.match(line)
        if not match:
            raise ValueError(f"{menu}: line {number}: not a menu line")
        command, help_field, call = match.groups()
        context = int(command) if help_field == "-" else int(help_field)
        code = f"<code>{html.escape(call)}</code>"
        if context in (0, 65535):
            items.append(f"<li>Command {command}: {code}</li>\n")
            continue
        items.append(f'<li><a href="context-{context}.html">Command {command}</a>: {code}</li>\n')
        pages[context] = (
            f"Editor command {command}",
            f"<p>The menu command {command} runs the editor function {code} on the active editor window.</p>\n"
            '<p><a href="index.html">Contents</a></p>\n',
        )
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for context, (title, body) in pages.items():
        page(folder / f"context-{context}.html", title, body)
    page(
        folder / "index.html",
        "Editor Help",
        "<p>The menu commands of the editor and the editor functions they run, as its menu file names them.</p>\n"
        f"<ul>\n{''.join(items)}</ul>\n",
    )


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: kithelp.py <menu file> <help folder>", file=sys.stderr)
        sys.exit(1)
    try:
        main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
    except (OSError, ValueError) as error:
        print(f"kithelp: {error}", file=sys.stderr)
        sys.exit(1)
