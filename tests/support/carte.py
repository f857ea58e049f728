#!/usr/bin/env python3
"""Keeps the test map (tests/README.md) honest against the tests themselves.

Every ctest name or pattern the map names must match a test of the build,
every label it names must be a label in use, every file it names must exist
under tests/ (or the repository), and every GoogleTest name it gives in
parentheses after a file must be a suite or a test of that file. The other
way round, every label in use and every file of tests/ must be named in the
map. Each missing name is printed; the exit code is 1 if any is.

Usage: carte.py TESTS_README BUILD_DIR
"""

import json
import os
import re
import subprocess
import sys

# The families of ctest names; a name in backquotes that starts with one is a test name.
FAMILLES = ("unit", "e2e", "reliability", "install", "assets")
# Files that are made, not written: the map may name them, they are not looked for.
PRODUITS = ("build/",)
# What tests/ holds that is no test's file.
IGNORES = {"__pycache__", "README.md", "CMakeLists.txt"}
# Labels of the other builds (the sanitizer build's, the Windows build's),
# whose tests this build does not list.
LABELS_AILLEURS = {"asan", "windows"}


def tests_de_la_construction(construction):
    sortie = subprocess.run(
        ["ctest", "--test-dir", construction, "--show-only=json-v1"],
        check=True, capture_output=True, text=True).stdout
    tests = {}
    for t in json.loads(sortie)["tests"]:
        labels = []
        for p in t.get("properties", []):
            if p["name"] == "LABELS":
                labels = p["value"]
        tests[t["name"]] = set(labels)
    return tests


def motif(nom):
    """`e2e.bureau.*` and `unit.<unit>` stand for several tests."""
    r = re.escape(nom).replace(r"\*", ".+")
    r = re.sub(r"<[^>]*>", ".+", r.replace(r"\<", "<").replace(r"\>", ">"))
    return re.compile("^" + r + "$")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    carte, construction = sys.argv[1], sys.argv[2]
    dossier_tests = os.path.dirname(os.path.abspath(carte))
    racine = os.path.dirname(dossier_tests)
    texte = open(carte, encoding="utf-8").read()
    tests = tests_de_la_construction(construction)
    labels_en_usage = set().union(*tests.values()) if tests else set()
    manques = []

    cites = re.findall(r"`([^`\n]+)`", texte)
    # Every file of tests/, by its path from tests/ and by its name alone (the
    # map names a file by its name within its folder's row).
    fichiers_tests = {}
    for dossier, sous_dossiers, fichiers in os.walk(dossier_tests):
        sous_dossiers[:] = [d for d in sous_dossiers if d not in IGNORES]
        for f in fichiers:
            if f.endswith(".pyc") or f in IGNORES:
                continue
            chemin = os.path.normpath(os.path.join(dossier, f))
            fichiers_tests[chemin] = (f, os.path.splitext(f)[0],
                                      os.path.splitext(os.path.relpath(chemin, dossier_tests))[0])

    def trouver(nom):
        """The files a name stands for: a path, a file name, or a unit without extension."""
        for base in (dossier_tests, racine):
            if os.path.isfile(os.path.join(base, nom)):
                return {os.path.normpath(os.path.join(base, nom))}
            if os.path.isdir(os.path.join(base, nom)):
                return {os.path.normpath(os.path.join(base, nom))}
        dossiers = {os.path.dirname(c) for c in fichiers_tests}
        trouves = {d for d in dossiers if d.endswith(os.sep + nom.rstrip("/"))}
        return trouves | {c for c, (f, tronc, relatif) in fichiers_tests.items()
                          if nom in (f, relatif) or relatif.endswith("/" + nom)
                          or (nom == tronc and "/" not in nom)}
    labels_cites = set()
    fichiers_cites = set()

    for nom in cites:
        est_fichier = "/" in nom or re.search(r"\.(cpp|hpp|sh|py|md|json|xml|conf)$", nom)
        if nom.split(".")[0] in FAMILLES and "." in nom and " " not in nom and not est_fichier:
            if not any(motif(nom).match(t) for t in tests):
                manques.append(f"test {nom}: no ctest entry matches it")
        if est_fichier:
            if nom.startswith(PRODUITS) or "<" in nom or " " in nom:
                continue
            trouves = trouver(nom)
            if not trouves:
                manques.append(f"file {nom}: not found under tests/ or the repository")
            fichiers_cites |= trouves
        elif re.fullmatch(r"[a-z_0-9]+", nom):
            # A unit of tests/support named without extension: its .cpp and .hpp.
            fichiers_cites |= trouver(nom)

    # The label column of both tables: the last cell of each row.
    for ligne in texte.splitlines():
        cellules = [c.strip() for c in ligne.strip().strip("|").split("|")]
        if len(cellules) < 3 or set(cellules[0]) <= set("-") or cellules[0] in ("Folder", "Behaviour"):
            continue
        for label in re.findall(r"[a-z0-9_]+", cellules[-1].replace("and", "")):
            labels_cites.add(label)
        # A file followed by GoogleTest names in parentheses: each is in that file.
        for fichier, noms in re.findall(r"`([^`]+\.cpp)`\s*\(([^)]*)\)", ligne):
            chemins = trouver(fichier)
            if len(chemins) != 1:
                continue
            source = open(chemins.pop(), encoding="utf-8").read()
            for nom in re.findall(r"`([A-Za-z_][A-Za-z0-9_]*)`", noms):
                if not re.search(r"TEST(_F|_P)?\(\s*(\w+\s*,\s*)?" + nom + r"\b", source):
                    manques.append(f"GoogleTest {nom}: not a suite or a test of {fichier}")
    for label in sorted(labels_cites):
        if label not in labels_en_usage and label not in LABELS_AILLEURS:
            manques.append(f"label {label}: no test carries it")
    # Labels named in the prose (`slow`, `asan`) count as named.
    nommes = labels_cites | {n for n in cites if re.fullmatch(r"[a-z0-9]+", n)}
    for label in sorted(labels_en_usage | LABELS_AILLEURS):
        if label not in nommes:
            manques.append(f"label {label}: carried by tests but not in the map")

    for chemin in sorted(fichiers_tests):
        if chemin not in fichiers_cites:
            manques.append(f"file {os.path.relpath(chemin, racine)}: not in the map")

    for m in manques:
        print("MISSING:", m)
    print(f"test map: {len(cites)} names read, {len(manques)} missing")
    return 1 if manques else 0


if __name__ == "__main__":
    sys.exit(main())
