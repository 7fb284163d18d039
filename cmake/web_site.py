#!/usr/bin/env python3
"""Writes the servable web folder: the page, the build's script, wasm and data,
the app manifest, the icons (drawn here) and the service worker, whose cache
is named after the content hash of everything else."""
import argparse
import gzip
import hashlib
import json
import math
import pathlib
import shutil
import struct
import zlib

THEME = "#2a9fd6"
BACKGROUND = "#14212e"


def png(width, height, pixels):
    """pixels: bytes of RGBA rows."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + pixels[y * width * 4:(y + 1) * width * 4] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def icon(size, maskable=False):
    """A blue tile with soap bubbles over a squeegee blade. The plain icon is a
    rounded tile; the maskable one fills its whole square with the tile's colour
    and keeps the picture inside the middle circle (four fifths across) that
    every launcher's mask leaves."""
    s = float(size)
    out = bytearray(size * size * 4)
    bubbles = [(0.36, 0.38, 0.17), (0.62, 0.30, 0.11), (0.64, 0.55, 0.13)]
    radius = 0.2 * s
    # The picture is drawn in the inner square of side `fit`, centred.
    fit = 0.72 if maskable else 1.0
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            if maskable:
                inside = 1.0
            else:
                # Rounded-square mask (antialiased by distance).
                dx = max(radius - px, px - (s - radius), 0.0)
                dy = max(radius - py, py - (s - radius), 0.0)
                inside = min(1.0, max(0.0, radius - math.hypot(dx, dy) + 0.5))
            t = py / s
            r, g, b = 42 + 20 * t, 159 - 50 * t, 214 - 40 * t
            u, v = (px / s - 0.5) / fit + 0.5, (py / s - 0.5) / fit + 0.5
            for cx, cy, cr in bubbles:
                d = math.hypot(u - cx, v - cy)
                if d < cr:
                    shine = 1.0 if math.hypot(u - (cx - cr * 0.35), v - (cy - cr * 0.35)) < cr * 0.25 else 0.0
                    rim = 1.0 if d > cr * 0.85 else 0.55
                    a = max(rim, shine)
                    r, g, b = r + (255 - r) * a, g + (255 - g) * a, b + (255 - b) * a
            # The squeegee: a handle and a blade.
            if abs(u - 0.5) < 0.035 and 0.62 < v < 0.80:
                r, g, b = 250, 196, 60
            if abs(u - 0.5) < 0.26 and 0.78 < v < 0.84:
                r, g, b = 250, 196, 60
            i = (y * size + x) * 4
            out[i:i + 4] = bytes((int(r), int(g), int(b), int(255 * inside)))
    return png(size, size, bytes(out))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--assets", required=True)
    args = ap.parse_args()
    page, build, out = pathlib.Path(args.page), pathlib.Path(args.build), pathlib.Path(args.out)
    assets = pathlib.Path(args.assets)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    game_files = ("sudsrun.js", "sudsrun.wasm", "sudsrun.data")
    for name in game_files:
        shutil.copy(build / name, out / name)
    # The loading bar counts the game's files' bytes against their sizes.
    sizes = {name: (out / name).stat().st_size for name in game_files}
    html = (page / "index.html").read_text()
    if "@FILE_BYTES@" not in html:
        raise SystemExit("index.html: no @FILE_BYTES@ for the loading bar's sizes")
    (out / "index.html").write_text(html.replace("@FILE_BYTES@", json.dumps(sizes)))
    # The studio: its page, and the shipped level sources and themes it starts from.
    shutil.copy(page / "editor.html", out / "editor.html")
    catalogue = {
        "themes": sorted(p.stem for p in (assets / "themes").glob("*.json")),
        "levels": {p.name: p.read_text() for p in sorted((assets / "levels" / "src").glob("level_*.json"))},
    }
    (out / "levels.json").write_text(json.dumps(catalogue, ensure_ascii=False, separators=(",", ":")))
    for size in (192, 512):
        (out / f"icon-{size}.png").write_bytes(icon(size))
        (out / f"icon-maskable-{size}.png").write_bytes(icon(size, maskable=True))
    manifest = {
        "name": "Suds Run", "short_name": "Suds Run", "start_url": "./", "scope": "./",
        "display": "fullscreen", "orientation": "portrait",
        "theme_color": THEME, "background_color": BACKGROUND,
        "icons": [{"src": f"icon{kind}-{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": purpose}
                  for kind, purpose in (("", "any"), ("-maskable", "maskable")) for s in (192, 512)],
    }
    (out / "manifest.json").write_text(json.dumps(manifest, indent=2) + "\n")

    files = sorted(p.name for p in out.iterdir())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    worker = (page / "sw.js").read_text()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    (out / "sw.js").write_text(worker)

    total = gz = 0
    for p in sorted(out.iterdir()):
        data = p.read_bytes()
        total += len(data)
        gz += len(gzip.compress(data, 9))
    print(f"site: {len(files) + 1} files, {total} bytes, {gz} bytes gzip-compressed")


if __name__ == "__main__":
    main()
