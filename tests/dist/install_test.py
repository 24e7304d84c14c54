#!/usr/bin/env python3
"""Installs the build into a temporary prefix and checks what a desktop reads from it: the
desktop entry (desktop-file-validate), the AppStream metainfo (appstreamcli validate --no-net),
the icon at every size and scalable, and that the committed icons are what tools/icons draws.
A validator that is not installed is named and its check left out; tools/ensure-deps installs
both.

    install_test.py --build DIR --source DIR --desktop-file-validate PATH --appstreamcli PATH
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.dom.minidom

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
METAINFO = "org.example.tavlo.metainfo.xml"


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", header[16:24])


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    return result.returncode, (result.stdout + result.stderr).strip()


def check_install(options, prefix, problems):
    code, output = run(["cmake", "--install", options.build, "--prefix", prefix])
    if code != 0:
        problems.append(f"cmake --install failed: {output}")
        return
    share = os.path.join(prefix, "share")
    entry = os.path.join(share, "applications", "tavlo.desktop")
    metainfo = os.path.join(share, "metainfo", METAINFO)
    for path in (entry, metainfo):
        if not os.path.isfile(path):
            problems.append(f"not installed: {os.path.relpath(path, prefix)}")
    if options.desktop_file_validate and os.path.isfile(entry):
        code, output = run([options.desktop_file_validate, entry])
        if code != 0 or output:
            problems.append(f"desktop-file-validate: {output}")
    elif not options.desktop_file_validate:
        print("desktop-file-validate is not installed: the desktop entry is not validated")
    if options.appstreamcli and os.path.isfile(metainfo):
        code, output = run([options.appstreamcli, "validate", "--no-net", metainfo])
        if code != 0:
            problems.append(f"appstreamcli validate: {output}")
    elif not options.appstreamcli:
        print("appstreamcli is not installed: the metainfo is not validated")
    if os.path.isfile(metainfo):
        launchable = xml.dom.minidom.parse(metainfo).getElementsByTagName("launchable")
        if not launchable or launchable[0].firstChild.data != "tavlo.desktop":
            problems.append("the metainfo does not launch tavlo.desktop")

    icons = os.path.join(share, "icons", "hicolor")
    for size in ICON_SIZES:
        path = os.path.join(icons, f"{size}x{size}", "apps", "tavlo.png")
        if not os.path.isfile(path):
            problems.append(f"no {size}x{size} icon")
        elif png_size(path) != (size, size):
            problems.append(f"the {size}x{size} icon is {png_size(path)}")
    svg = os.path.join(icons, "scalable", "apps", "tavlo.svg")
    if not os.path.isfile(svg):
        problems.append("no scalable icon")
    elif xml.dom.minidom.parse(svg).documentElement.tagName != "svg":
        problems.append("the scalable icon is no SVG")


def check_icons_drawn(options, folder, problems):
    """The committed icons are exactly what the generator draws now."""
    generator = os.path.join(options.source, "tools", "icons", "make_icons.py")
    os.makedirs(folder)
    code, output = run([sys.executable, generator, folder])
    if code != 0:
        problems.append(f"make_icons.py failed: {output}")
        return
    committed = os.path.join(options.source, "resources", "icons")
    for root, _, files in os.walk(folder):
        for name in files:
            drawn = os.path.join(root, name)
            kept = os.path.join(committed, os.path.relpath(drawn, folder))
            if not os.path.isfile(kept):
                problems.append(f"not committed: {os.path.relpath(kept, options.source)}")
                continue
            with open(drawn, "rb") as a, open(kept, "rb") as b:
                if a.read() != b.read():
                    problems.append(f"differs from the generator's: "
                                    f"{os.path.relpath(kept, options.source)}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--desktop-file-validate", default="")
    parser.add_argument("--appstreamcli", default="")
    options = parser.parse_args()
    problems = []
    folder = tempfile.mkdtemp(prefix="tavlo-install-")
    try:
        check_install(options, os.path.join(folder, "prefix"), problems)
        check_icons_drawn(options, os.path.join(folder, "icons"), problems)
    finally:
        shutil.rmtree(folder)
    for problem in problems:
        print(f"FAILED: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
