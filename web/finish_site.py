#!/usr/bin/env python3
"""Finishes the page's folder after each link of the browser build:

    finish_site.py SITE WEB_SOURCES ASSETS PRISTINE_HTML [--no-compress]

- draws the home-screen icons (192 and 512 px, and a 512 px one for phones
  that cut icons to a shape) from the game's icon, assets/icon/snackstand.svg;
- copies the web app manifest;
- names the build by the content hashes of its files, writes them into the
  page (which asks for each file with its hash on the address) and into the
  service worker (which caches that build and nothing else);
- writes .gz and .br copies of the files a browser downloads, for servers that
  send them as they are (tools/serve-web.sh does); --no-compress removes
  them instead (a quick build for tests: a stale copy must never be served).
Needs Debian's librsvg2-bin (rsvg-convert); brotli when present."""

import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

HASH_LENGTH = 16  # hex digits of SHA-256: enough to tell two builds apart
PAGE = "snackstand.html"
HASHED = ["snackstand.js", "snackstand.wasm", "snackstand.data", "snackstand.webmanifest", "icon-192.png",
          "icon-512.png", "icon-maskable-512.png"]
COMPRESSED = [PAGE, "snackstand.js", "snackstand.wasm", "snackstand.data", "snackstand-sw.js",
              "snackstand.webmanifest"]


def say(text):
    print(f"finish-site: {text}", flush=True)


def inner(svg_text, x, y, w, h):
    """An art file as a nested <svg> placed at x, y in w by h."""
    m = re.search(r"<svg\b[^>]*>", svg_text)
    view = re.search(r'viewBox="([^"]+)"', m.group(0)).group(1)
    return (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{view}">' + svg_text[m.end():])


def game_icon(assets):
    """The game's own icon (the desktop's too), if this tree has one."""
    path = os.path.join(assets, "icon", "snackstand.svg")
    return open(path, encoding="utf-8").read() if os.path.isfile(path) else None


def maskable_svg(icon):
    """The icon on the page's background, inside the middle 80 % that a
    phone keeps when it cuts an icon to a circle or a rounded square."""
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">',
        '<rect width="512" height="512" fill="#2b1a10"/>',
        inner(icon, 77, 77, 358, 358),
        "</svg>",
    ])


def icon_svg(assets):
    """Without an icon of the game's own: a hot dog from the kitchen's art,
    on the awning's warm colours."""
    art = lambda name: open(os.path.join(assets, "kitchen", name + ".svg"), encoding="utf-8").read()
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">',
        # Full bleed (a maskable icon is cut to a circle or a rounded square).
        '<rect width="512" height="512" fill="#ffd23f"/>',
        '<circle cx="256" cy="256" r="200" fill="#ff9d2e"/>',
        '<circle cx="256" cy="256" r="200" fill="none" stroke="#4a2a18" stroke-width="10"/>',
        inner(art("roll_top"), 106, 150, 300, 120),
        inner(art("sausage_2"), 76, 208, 360, 104),
        inner(art("ketchup_strip"), 136, 232, 240, 36),
        inner(art("roll_bottom"), 96, 240, 320, 128),
        "</svg>",
    ])


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()[:HASH_LENGTH]


def main():
    site, web, assets, pristine = sys.argv[1:5]
    compress = "--no-compress" not in sys.argv[5:]
    page_path = os.path.join(site, PAGE)
    html = open(page_path, encoding="utf-8").read()
    if "__SNACK_BUILD__" in html:
        shutil.copyfile(page_path, pristine)  # as the link made it
    else:
        html = open(pristine, encoding="utf-8").read()  # stamped already: start again from the link's page

    if not shutil.which("rsvg-convert"):
        sys.exit("finish-site: rsvg-convert is missing (librsvg2-bin); run tools/install-web-deps.sh")
    icon = game_icon(assets) or icon_svg(assets)
    drawn = [(icon, "icon-192.png", 192), (icon, "icon-512.png", 512),
             (maskable_svg(icon), "icon-maskable-512.png", 512)]
    for svg, name, size in drawn:
        with open(os.path.join(site, "icon.svg"), "w", encoding="utf-8") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", os.path.join(site, name),
                        os.path.join(site, "icon.svg")], check=True)
    os.remove(os.path.join(site, "icon.svg"))
    shutil.copyfile(os.path.join(web, "snackstand.webmanifest"), os.path.join(site, "snackstand.webmanifest"))

    files = {name: digest(os.path.join(site, name)) for name in HASHED}
    whole = hashlib.sha256((html + json.dumps(files, sort_keys=True)).encode()).hexdigest()[:HASH_LENGTH]
    build = json.dumps({"id": whole, "hashLength": HASH_LENGTH, "files": files}, sort_keys=True,
                       separators=(",", ":"))
    html = html.replace("__SNACK_BUILD__", build)
    html = html.replace('src="snackstand.js"', f'src="snackstand.js?v={files["snackstand.js"]}"')
    for name in ("snackstand.webmanifest", "icon-192.png"):
        html = html.replace(f'href="{name}"', f'href="{name}?v={files[name]}"')
    if f'src="snackstand.js?v=' not in html:
        sys.exit("finish-site: the page has no script tag for snackstand.js")
    with open(page_path, "w", encoding="utf-8") as f:
        f.write(html)
    sw = open(os.path.join(web, "sw.js"), encoding="utf-8").read().replace("__SNACK_BUILD__", build)
    with open(os.path.join(site, "snackstand-sw.js"), "w", encoding="utf-8") as f:
        f.write(sw)

    if not compress:
        for name in COMPRESSED:
            for suffix in (".gz", ".br"):
                if os.path.exists(os.path.join(site, name + suffix)):
                    os.remove(os.path.join(site, name + suffix))
        say(f"build {whole}, not compressed")
        return
    brotli = shutil.which("brotli")
    if not brotli:
        say("no brotli here (tools/install-web-deps.sh installs it): .gz copies only")
    for name in COMPRESSED:
        path = os.path.join(site, name)
        data = open(path, "rb").read()
        with open(path + ".gz", "wb") as f:
            f.write(gzip.compress(data, compresslevel=9, mtime=0))
        if brotli:
            subprocess.run([brotli, "-f", "-q", "11", "-o", path + ".br", path], check=True)
        elif os.path.exists(path + ".br"):
            os.remove(path + ".br")  # an older build's
    say(f"build {whole}: " + ", ".join(f"{n} {os.path.getsize(os.path.join(site, n))}" for n in COMPRESSED))


if __name__ == "__main__":
    main()
