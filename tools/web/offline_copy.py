#!/usr/bin/env python3
"""Writes SITE/sw.js from the page's service worker: the list of files of the offline
copy (the app, its page files and the help pages with their pictures) and a version
drawn from their contents, so every build that changes a file is a new version."""
import hashlib
import os
import sys

site, template = sys.argv[1], sys.argv[2]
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
