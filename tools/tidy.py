#!/usr/bin/env python3
"""Runs clang-tidy (.clang-tidy) on the module and the emulator, in parallel.

  tools/tidy.py BUILD_DIR JOBS

Reads BUILD_DIR/compile_commands.json and lints every project source under
the folders below once per distinct compile command, so both module builds
(nb_arx14, nb_arx13) are seen. A file whose source, project headers, command
and check list are unchanged since its last clean run is skipped: the stamps
live in BUILD_DIR/tidy-clean/. Prints the findings and exits 1 if there are any.
"""
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

FOLDERS = ("host", "frame", "calc", "picking", "solid", "seamcut", "placement", "insertface",
           "emulator", "geometry")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
NOISE = re.compile(r"^(\d+ warnings? (and \d+ errors? )?generated\.|"
                   r"Suppressed \d+ warnings.*|Use -header-filter=.*|"
                   r"\d+ warnings? treated as errors?)$")


def project_headers(path, root, seen):
    """Adds the project headers PATH includes, transitively, to SEEN."""
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except OSError:
        return
    for name in INCLUDE.findall(text):
        for base in (os.path.dirname(path), root):
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                if candidate not in seen:
                    seen.add(candidate)
                    project_headers(candidate, root, seen)
                break


def compiler_args(entry):
    """The compile command without the compiler, the output and the source."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    out, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
        elif a in ("-o", "-c"):
            skip = True
        elif a != entry["file"]:
            out.append(a)
    return out


def stamp_key(source, args, root, salt):
    h = hashlib.sha256(salt)
    h.update("\0".join(args).encode())
    headers = set()
    project_headers(source, root, headers)
    for path in [source] + sorted(headers):
        h.update(path.encode())
        with open(path, "rb") as f:
            h.update(f.read())
    return h.hexdigest()


def main():
    build, jobs = sys.argv[1], int(sys.argv[2])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    stamps = os.path.join(build, "tidy-clean")
    os.makedirs(stamps, exist_ok=True)
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout
    salt = version + open(os.path.join(root, ".clang-tidy"), "rb").read()

    work, seen = [], set()
    for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        rel = os.path.relpath(source, root)
        if rel.split(os.sep)[0] not in FOLDERS:
            continue
        args = compiler_args(entry)
        key = (source, tuple(args))
        if key not in seen:
            seen.add(key)
            work.append((source, rel, args))

    def lint(item):
        source, rel, args = item
        key = stamp_key(source, args, root, salt)
        stamp = os.path.join(stamps, key)
        if os.path.exists(stamp):
            return rel, True, ""
        run = subprocess.run(["clang-tidy", "--quiet", source, "--"] + args,
                             cwd=build, capture_output=True, text=True)
        text = "\n".join(line for line in (run.stdout + run.stderr).splitlines()
                         if not NOISE.match(line.strip()))
        clean = run.returncode == 0 and "warning:" not in text and "error:" not in text
        if clean:
            open(stamp, "w").close()
        return rel, clean, text

    findings, failed = [], []
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for rel, clean, text in pool.map(lint, work):
            if not clean:
                failed.append(rel)
                if text not in findings:
                    findings.append(text)
    for text in findings:
        print(text)
    if failed:
        print("clang-tidy: findings in %d of %d sources: %s"
              % (len(set(failed)), len(work), " ".join(sorted(set(failed)))), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
