#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Puts the app's icon into SITE/index.html itself, so the loading screen shows it in
the first paint instead of after a request of its own."""
import re
import sys

site, icon = sys.argv[1], sys.argv[2]
with open(icon, encoding='utf-8') as f:
    svg = re.sub(r'<\?xml[^>]*\?>\s*', '', f.read()).strip()
svg = svg.replace('<svg ', '<svg id="icon" role="img" aria-label="Orvalis" ', 1)
path = site + '/index.html'
with open(path, encoding='utf-8') as f:
    page = f.read()
page = page.replace('<img id="icon" src="orvalis.svg" alt="">', svg)
with open(path, 'w', encoding='utf-8') as f:
    f.write(page)
