#!/usr/bin/env bash
# Fails when a text the user reads has no English translation: lupdate collects every text marked
# for translation in src/ into a copy of translations/torvane_en.ts, and no entry may stay
# unfinished. Run `lupdate src -ts translations/torvane_en.ts -locations none -no-obsolete` and
# fill in the new entries to fix it.
# Chinese written into a string without the marking is caught too, except font names and the texts
# of code free of the toolkit, which text/user_text.cpp translates where they are shown.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
lupdate=/usr/lib/qt6/bin/lupdate
copy=$(mktemp --suffix=.ts)
trap 'rm -f "$copy"' EXIT
cp "$repo/translations/torvane_en.ts" "$copy"
"$lupdate" "$repo/src" -ts "$copy" -locations none -no-obsolete
python3 - "$copy" <<'PY'
import sys
import xml.etree.ElementTree as ET
missing = []
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation.get("type") == "unfinished" or not (translation.text or "").strip():
            missing.append(f"{context.findtext('name')}: {message.findtext('source')!r}")
if missing:
    print("texts without an English translation:\n  " + "\n  ".join(missing))
    sys.exit(1)
PY
python3 - "$repo/src" <<'PY'
import pathlib, re, sys
keyed = {"palette/toolbar_commands.h", "palette/toolbar_commands.cpp", "tools/tool_catalogue.cpp"}
literal = re.compile(r'"(?:[^"\\\n]|\\.)*"')
chinese = re.compile(r"[\u4e00-\u9fff\uff00-\uffef]")
marker = re.compile(r"\b(?:translate|QT_TRANSLATE_NOOP|tr)\(")


def without_marked_calls(text):
    """The source with every marked call, up to its closing parenthesis, blanked out."""
    out, at = [], 0
    for found in marker.finditer(text):
        if found.start() < at:
            continue
        out.append(text[at:found.start()])
        depth, i, quoted = 1, found.end(), False
        while i < len(text) and depth:
            c = text[i]
            if quoted:
                if c == "\\":
                    i += 1
                elif c == '"':
                    quoted = False
            elif c == '"':
                quoted = True
            elif c in "()":
                depth += 1 if c == "(" else -1
            i += 1
        at = i
    out.append(text[at:])
    return "".join(out)


unmarked = []
root = pathlib.Path(sys.argv[1])
for path in sorted(root.rglob("*")):
    name = path.relative_to(root).as_posix()
    if path.suffix not in (".cpp", ".h") or name in keyed:
        continue
    code = re.sub(r"//[^\n]*", "", without_marked_calls(path.read_text(encoding="utf-8")))
    for text in literal.findall(code):
        if chinese.search(text) and text != '"宋体"':
            unmarked.append(f"{name}: {text}")
if unmarked:
    print("Chinese texts not marked for translation:\n  " + "\n  ".join(unmarked))
    sys.exit(1)
PY
echo "   every text has its English translation"
