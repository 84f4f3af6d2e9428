#!/usr/bin/env bash
# Developers: collects the program's texts (qtTrId ids with their //% English defaults) from program/,
# app/ and browser/ into program/translations/*.ts, and gives the English file its texts as
# translations. The other languages' new entries stay unfinished until they are translated.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
lupdate=/usr/lib/qt6/bin/lupdate
dirs=(program app)
[ -d browser ] && dirs+=(browser)
# English is the base; Italian, Spanish, German and French are translated by us.
for lang in en it es de fr; do
  "$lupdate" "${dirs[@]}" -ts "program/translations/sonavell_$lang.ts" -target-language "$lang" -locations none -no-obsolete
done
python3 - program/translations/sonavell_en.ts <<'PY'
import sys, xml.etree.ElementTree as ET
path = sys.argv[1]
tree = ET.parse(path)
for m in tree.iter('message'):
    src, tr = m.find('source'), m.find('translation')
    if src is not None and tr is not None:
        tr.text = src.text
        tr.attrib.pop('type', None)
body = ET.tostring(tree.getroot(), encoding='unicode')
with open(path, 'w', encoding='utf-8') as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + '\n')
PY
