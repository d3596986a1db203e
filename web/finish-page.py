#!/usr/bin/env python3
"""Finishes the page after each link: the level pictures as a package of their own, the install files,
the build stamp, the service worker's file list, and a brotli and a gzip copy of each file.

    python3 web/finish-page.py BUILD_DIR RESOURCES_DIR WEB_DIR

The level pictures are left out of penstroke.data (the first frame does not need them) and packed into
penstroke-levels.data with the index penstroke-levels.json ({"files": [[path, start, end], ...]}), which
the page loads after its first frame. The stamp is a digest of every file the page consists of, so any
change to any of them makes a new build the service worker takes.
"""
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

# Left out of the first package by the link (WebPage.cmake names the same folders).
LATER_FOLDERS = ["Levels/Figures", "Levels/Groups"]
INSTALL_FILES = ["manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png",
                 "icons/icon-maskable-512.png", "icons/apple-touch-icon-180.png"]
PAGE_FILES = ["penstroke.html", "penstroke.js", "penstroke.wasm", "penstroke.data",
              "penstroke-levels.data", "penstroke-levels.json"] + INSTALL_FILES
STAMP = "@PENSTROKE_BUILD@"
# PNG is compressed already; the rest is worth serving compressed.
COMPRESSED = {".html", ".js", ".wasm", ".data", ".json", ".webmanifest"}


def pack_later(resources, build):
    blob = bytearray()
    index = []
    for folder in LATER_FOLDERS:
        for file in sorted((resources / folder).rglob("*")):
            if file.is_file():
                start = len(blob)
                blob += file.read_bytes()
                index.append([f"/resources/{file.relative_to(resources).as_posix()}", start, len(blob)])
    (build / "penstroke-levels.data").write_bytes(blob)
    (build / "penstroke-levels.json").write_text(json.dumps({"files": index}, separators=(",", ":")))


def copy_install_files(web, build):
    for name in INSTALL_FILES:
        (build / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(web / name, build / name)


def stamp_of(build, html):
    digest = hashlib.sha256()
    for name in PAGE_FILES:
        content = html if name == "penstroke.html" else (build / name).read_bytes()
        digest.update(name.encode() + b"\0" + hashlib.sha256(content).digest())
    return digest.hexdigest()[:16]


def write_if_changed(path, content):
    if not path.exists() or path.read_bytes() != content:
        path.write_bytes(content)


def compress(path):
    data = path.read_bytes()
    brotli = subprocess.run(["brotli", "-q", "11", "-c"], input=data, capture_output=True, check=True).stdout
    write_if_changed(path.with_name(path.name + ".br"), brotli)
    write_if_changed(path.with_name(path.name + ".gz"), gzip.compress(data, compresslevel=9, mtime=0))


def main():
    build, resources, web = (pathlib.Path(arg).resolve() for arg in sys.argv[1:4])
    pack_later(resources, build)
    copy_install_files(web, build)
    # The link writes penstroke.html from the shell with the stamp's placeholder in it.
    html = (build / "penstroke.html").read_bytes()
    if STAMP.encode() not in html:
        sys.exit("finish-page: penstroke.html has no build stamp placeholder (was it linked anew?)")
    stamp = stamp_of(build, html)
    (build / "penstroke.html").write_bytes(html.replace(STAMP.encode(), stamp.encode()))
    files = [[name, hashlib.sha256((build / name).read_bytes()).hexdigest()] for name in PAGE_FILES]
    worker = (web / "service-worker.js").read_text()
    worker = worker.replace(STAMP, stamp).replace("@PENSTROKE_FILES@", json.dumps(files, indent=2))
    (build / "service-worker.js").write_text(worker)
    for name in PAGE_FILES + ["service-worker.js"]:
        if (build / name).suffix in COMPRESSED:
            compress(build / name)
    print(f"finish-page: build {stamp}")


if __name__ == "__main__":
    main()
