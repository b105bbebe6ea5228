#!/usr/bin/env python3
"""Writes DIR/sw.js from ServiceWorker.js and DIR/build-id.txt: the build id is a hash of every
file in DIR (names and contents), so any change of any file is a new cache.
    make-service-worker.py DIR"""
import hashlib
import json
import pathlib
import sys

GENERATED = {"sw.js", "build-id.txt"}


def main(out):
    files = sorted(str(p.relative_to(out)) for p in out.rglob("*") if p.is_file() and p.name not in GENERATED)
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    build = digest.hexdigest()[:16]
    template = pathlib.Path(__file__).with_name("ServiceWorker.js").read_text()
    text = template.replace("@BUILD_ID@", build).replace("@FILES@", json.dumps(["./"] + files))
    (out / "sw.js").write_text(text)
    (out / "build-id.txt").write_text(build + "\n")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or not pathlib.Path(sys.argv[1]).is_dir():
        sys.exit("usage: make-service-worker.py DIR")
    sys.exit(main(pathlib.Path(sys.argv[1])))
