#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes SITE/sw.js from the page's service worker: the list of files of the offline
copy (the app, its page files and the help pages with their pictures) and a version
drawn from their contents, so every build that changes a file is a new version.
With --copy-to DIR it copies those files (and sw.js) into DIR instead: the files a web
server needs are the offline copy's, listed in this one place."""
import hashlib
import os
import shutil
import sys

args = sys.argv[1:]
dest = None
if len(args) == 4 and args[0] == '--copy-to':
    dest, args = args[1], args[2:]
elif len(args) != 2:
    sys.exit('usage: offline_copy.py [--copy-to DIR] SITE TEMPLATE')
site, template = args
skip_dirs = {'deps', 'cmake', 'test', 'test-output'}
skip_files = {'sw.js'}
files = []
for top, dirs, names in os.walk(site):
    dirs[:] = sorted(d for d in dirs if not (top == site and d in skip_dirs))
    for n in sorted(names):
        rel = os.path.relpath(os.path.join(top, n), site).replace(os.sep, '/')
        if rel in skip_files or rel.endswith('.map'):
            continue
        if '/' not in rel and not (rel.endswith(('.html', '.js', '.wasm', '.data', '.webmanifest', '.png', '.svg'))):
            continue
        files.append(rel)
if dest is not None:
    if not os.path.isfile(os.path.join(site, 'sw.js')):
        sys.exit(site + '/sw.js is missing: run make web first')
    for rel in files + ['sw.js']:
        target = os.path.join(dest, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(site, rel), target)
    print('%d files copied into %s' % (len(files) + 1, dest))
    sys.exit(0)
digest = hashlib.sha256()
for rel in files:
    digest.update(rel.encode())
    with open(os.path.join(site, rel), 'rb') as f:
        digest.update(hashlib.sha256(f.read()).digest())
with open(template, encoding='utf-8') as f:
    text = f.read()
listing = ',\n  '.join("'" + rel + "'" for rel in files)
text = text.replace("'@VERSION@'", "'" + digest.hexdigest()[:16] + "'").replace("'@FILES@'", listing)
with open(os.path.join(site, 'sw.js'), 'w', encoding='utf-8') as f:
    f.write(text)
