#!/usr/bin/env python3
"""Regenerates every file of the game's asset folder, and the desktop icons.

    python3 tools/make_assets.py            # writes data/ and dist/icons/ beside tools/
    python3 tools/make_assets.py OUT_DIR    # writes the asset folder into OUT_DIR instead
    python3 tools/make_assets.py --check    # regenerates both into a temporary folder
                                            # and compares them byte for byte with
                                            # data/ and dist/icons/

The desktop icons (dist/icons/SIZExSIZE.png) stay out of data/: the game reads
every file there, and the installation gives them the theme's names.

Needs Python 3 (standard library), ImageMagick's convert (to rasterise the
texts), oggenc from vorbis-tools, and the Debian package fonts-quicksand (the
game font is copied from it; without it the font already in data/fonts/ is
reused)."""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # leave no cache folder in the source tree

ROOT = os.path.dirname(HERE)
DATA = os.path.join(ROOT, "data")
ICONS = os.path.join(ROOT, "dist", "icons")

FONT_PACKAGE = "fonts-quicksand"
FONT_FILE = "Quicksand-Bold.ttf"


def package_file(package, suffix):
    """Path of the file of an installed Debian package that ends with suffix."""
    try:
        listing = subprocess.run(["dpkg", "-L", package], check=True, capture_output=True,
                                 text=True).stdout.split("\n")
    except (OSError, subprocess.CalledProcessError):
        return None
    for path in listing:
        if path.endswith(suffix) and os.path.isfile(path):
            return path
    return None


def licence_text(copyright_text):
    head = (
        "zorlane.ttf is the font Quicksand Bold (file Quicksand-Bold.ttf),\n"
        "copied unchanged from the Debian package fonts-quicksand and renamed for\n"
        "the game. It is free software under the SIL Open Font License 1.1.\n"
        "Copyright 2011 The Quicksand Project Authors.\n"
        "\n"
        "The package's copyright file follows.\n"
        "\n"
    )
    return head + copyright_text


def install_font(out):
    """Copy the game font and its licence into out/fonts/; returns the font path."""
    fonts = os.path.join(out, "fonts")
    os.makedirs(fonts, exist_ok=True)
    font = package_file(FONT_PACKAGE, "/" + FONT_FILE)
    copyright_file = package_file(FONT_PACKAGE, "/copyright")
    target_font = os.path.join(fonts, "zorlane.ttf")
    target_licence = os.path.join(fonts, "LICENSE-zorlane.txt")
    if font and copyright_file:
        shutil.copyfile(font, target_font)
        with open(copyright_file, encoding="utf-8") as f:
            text = licence_text(f.read())
        with open(target_licence, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    else:
        print(f"note: {FONT_PACKAGE} is not installed; reusing the font in data/fonts/")
        for src, dst in ((os.path.join(DATA, "fonts", "zorlane.ttf"), target_font),
                         (os.path.join(DATA, "fonts", "LICENSE-zorlane.txt"), target_licence)):
            if os.path.abspath(src) != os.path.abspath(dst):
                shutil.copyfile(src, dst)
    return target_font


def make_pictures(out, font):
    from gfx import Typesetter
    import pictures
    import sprites

    ts = Typesetter(font)
    window = os.path.join(out, "graphics", "window")
    field = os.path.join(out, "graphics", "map")
    entity = os.path.join(field, "entity")
    character = os.path.join(out, "graphics", "character")
    for d in (window, entity, character):
        os.makedirs(d, exist_ok=True)
    jobs = [
        (window, "intro", lambda: pictures.intro(ts)),
        (window, "gameover", lambda: pictures.game_over(ts)),
        (window, "background", lambda: pictures.start_menu(ts)),
        (window, "menu", lambda: pictures.pause_menu(ts)),
        (window, "stats", lambda: pictures.stats(ts)),
        (field, "background", pictures.playfield),
        (out, "icon", pictures.icon),
    ]
    for name, (label, colour) in pictures.BUTTONS.items():
        jobs.append((window, name, lambda label=label, colour=colour:
                     pictures.button(ts, label, colour)))
    for folder, name, make in jobs:
        make().save_png(os.path.join(folder, name + ".png"))
    for name, canvas in sprites.snake_sprites().items():
        canvas.save_png(os.path.join(character, name + ".png"))
    for name, canvas in sprites.pickup_sprites().items():
        canvas.save_png(os.path.join(entity, name + ".png"))


def make_icons(out):
    import pictures

    os.makedirs(out, exist_ok=True)
    for size in pictures.ICON_SIZES:
        pictures.icon(size).save_png(os.path.join(out, f"{size}x{size}.png"))


def make_sound(out, name):
    import sounds

    sounds.write(os.path.join(out, "sounds"), name)
    return name


def generate(out, icons=None):
    start = time.time()
    os.makedirs(os.path.join(out, "sounds"), exist_ok=True)
    font = install_font(out)
    import sounds

    with ProcessPoolExecutor(max_workers=max(1, min(4, os.cpu_count() or 1))) as pool:
        waiting = [pool.submit(make_sound, out, name) for name in sounds.NAMES]
        make_pictures(out, font)
        if icons:
            make_icons(icons)
        for job in waiting:
            job.result()
    print(f"assets written to {out}{' and ' + icons if icons else ''} "
          f"in {time.time() - start:.1f} s")


def all_files(top):
    found = set()
    for folder, _, files in os.walk(top):
        for f in files:
            found.add(os.path.relpath(os.path.join(folder, f), top))
    return found


def check():
    """Regenerate into a temporary folder and compare with data/ and dist/icons/."""
    problems = []
    made_count = 0
    with tempfile.TemporaryDirectory() as tmp:
        pairs = ((os.path.join(tmp, "data"), DATA), (os.path.join(tmp, "icons"), ICONS))
        generate(*(fresh for fresh, _ in pairs))
        for fresh, kept_dir in pairs:
            name = os.path.relpath(kept_dir, ROOT)
            made, kept = all_files(fresh), all_files(kept_dir)
            made_count += len(made)
            problems += [f"not generated: {name}/{f}" for f in sorted(kept - made)]
            problems += [f"missing from {name}/: {f}" for f in sorted(made - kept)]
            for f in sorted(made & kept):
                if not filecmp.cmp(os.path.join(fresh, f), os.path.join(kept_dir, f),
                                   shallow=False):
                    problems.append(f"differs from a fresh build: {name}/{f}")
    for p in problems:
        print(p)
    if problems:
        print("data/ or dist/icons/ does not match the generator; run python3 tools/make_assets.py")
        return 1
    print(f"data/ and dist/icons/ match the generator ({made_count} files)")
    return 0


def main(argv):
    if argv[1:] == ["--check"]:
        return check()
    if len(argv) > 2 or (len(argv) == 2 and argv[1].startswith("-")):
        print(__doc__)
        return 2
    if len(argv) == 2:
        generate(os.path.abspath(argv[1]))
    else:
        generate(DATA, ICONS)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
