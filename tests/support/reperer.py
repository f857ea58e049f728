#!/usr/bin/env python3
"""Finds the snake's head and the pickups on a screenshot of the playfield, and
plans the head's way to a pickup, for the end-to-end test.

Usage: reperer.py CAPTURE DATA_DIR [HEADING [OLD]]
  CAPTURE   screenshot of the play window (any format ImageMagick reads)
  DATA_DIR  the game's data folder, holding the pictures to look for
  HEADING   with it, also plans a way for the head, which is heading this way
            (Up, Down, Left or Right) and makes one more step that way first
  OLD       a file of "KIND X Y" lines: pickups not to plan for (they may be
            near the end of their lifetime)

Prints one line per find:
  tete X Y NAME     top-left corner of the head's picture, and its name (the
                    snake's mode)
  objet KIND X Y    a pickup of that kind (its rank in the game's table) with
                    its picture's corner there
  serpent N         pixels that differ from the backdrop outside the pickups:
                    the snake (and any text)
  cellules N        cells of the snake's body, the head left out
  chemin KIND X Y D1 D2 ...   with HEADING: the nearest pickup the head can
                    reach and the keys for each step after the forced one;
                    "chemin aucun" when there is none.
The pictures' names, the step, the head's reference point and reach, and the
text boxes come from the screen knowledge that ecran_connu writes from the
game's constants and tables (ZORLANE_ECRAN). Only the standard library: the
pictures are read as raw bytes through convert.
"""

import os
import pickle
import re
import shlex
import subprocess
import sys
from collections import deque


def connaissances():
    """The screen knowledge the test drivers share: the KEY='VALUE' lines that
    ecran_connu writes at build time (ZORLANE_ECRAN says where)."""
    chemin = os.environ.get("ZORLANE_ECRAN") or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "tests", "ecran_connu.env")
    valeurs = {}
    with open(chemin) as f:
        for ligne in f:
            if "=" in ligne and not ligne.startswith("#"):
                cle, valeur = shlex.split(ligne)[0].split("=", 1)
                valeurs[cle] = valeur
    return valeurs


def boite(geometrie):
    """WIDTHxHEIGHT+X+Y (an offset may be negative, -Y) as (x0, y0, x1, y1),
    the far edges left out."""
    champs = re.fullmatch(r"(\d+)x(\d+)([+-]\d+)([+-]\d+)", geometrie).groups()
    l, h, x, y = (int(v) for v in champs)
    return x, y, x + l, y + h


def nom(image):
    """A picture's name: its file's, without the folder and the extension."""
    return os.path.splitext(os.path.basename(image))[0]


ECRAN = connaissances()
LARGEUR, HAUTEUR = int(ECRAN["ECRAN_LARGEUR"]), int(ECRAN["ECRAN_HAUTEUR"])
PAS = int(ECRAN["PAS"])
# The head's reference point stands DECALAGE pixels below its corner; a pickup
# is taken when its corner lies within PORTEE pixels of it on both axes.
DECALAGE = int(ECRAN["DECALAGE_REPERE"])
PORTEE = int(ECRAN["PORTEE_OBJET"])
# The pictures to look for, as paths within the data folder, from the game's
# tables: the field's backdrop, each pickup kind's picture (by kind), each
# mode's head and every body picture.
IMAGE_CHAMP = ECRAN["IMAGE_CHAMP"]
KINDS = ECRAN["IMAGES_OBJETS"].split()
TETES = ECRAN["IMAGES_TETES"].split()
CORPS = ECRAN["IMAGES_CORPS"].split()
# The head a snake shows in the mode that each mode's pickup switches it to.
MODE_DU_KIND = {kind: nom(tete) for kind, tete in enumerate(ECRAN["TETES_DES_OBJETS"].split())
                if tete != "-"}
# Where the head's reference point may stand on the field.
CHAMP = boite(ECRAN["CHAMP_REPERE"])
# Where the frame-rate text and the score text are drawn over the field: their
# dark glyphs may cover part of a pickup there.
TEXTES = [boite(ECRAN["TEXTE_SCORE"]), boite(ECRAN["TEXTE_FPS"])]
SEUIL = 40  # a pixel differs from the backdrop by more than this (sum of channels)
# A picture's opaque pixels reach the screen unchanged: drawn unscaled at
# whole-pixel places and sampled without smoothing, they land exactly. The
# margin only allows for a display with fewer bits per channel.
ECART = 8  # a pixel matches a picture within this (largest channel)
# Of a picture's opaque pixels, how many must show their own colour: the rest
# may lie under a pickup drawn after it or under a text's dark glyphs.
PART_VISIBLE = 0.2
VISIBLES_MIN = 20
# Where the search starts on each picture: pixels of its own that stand out
# from every colour of the backdrop, spread over the picture, so that one of
# them still shows when another pickup covers a corner.
ANCRES = 9


def lire(chemins):
    """Each picture as (width, height, channels, bytes), through one convert call
    writing them all as PAM frames."""
    donnees = subprocess.run(["convert", *chemins, "-depth", "8", "pam:-"], check=True,
                             capture_output=True).stdout
    images, i = [], 0
    while i < len(donnees):
        fin = donnees.index(b"ENDHDR\n", i)
        entete = dict(l.split(" ", 1) for l in donnees[i:fin].decode().splitlines()[1:])
        l, h, c = int(entete["WIDTH"]), int(entete["HEIGHT"]), int(entete["DEPTH"])
        debut = fin + len(b"ENDHDR\n")
        images.append((l, h, c, donnees[debut:debut + l * h * c]))
        i = debut + l * h * c
    return images


def rgb(image):
    l, h, c, donnees = image
    if c == 3:
        return donnees
    return bytes(b for k in range(l * h) for b in donnees[c * k:c * k + 3])


def rgba(image):
    l, h, c, donnees = image
    if c == 4:
        return l, h, donnees
    return l, h, bytes(b for k in range(l * h) for b in donnees[c * k:c * k + 3] + b"\xff")


def dans_texte(x, y):
    return any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in TEXTES)


def proche(a, b):
    return abs(a[0] - b[0]) <= ECART and abs(a[1] - b[1]) <= ECART and abs(a[2] - b[2]) <= ECART


class Modele:
    """A picture of the game as it lands on the screen: its opaque pixels with
    their colours, every pixel it touches with its colour and alpha (what it
    hides or tints of what lies beneath), and the pixels the search starts from."""

    def __init__(self, cle, image, couleurs_fond):
        l, h, donnees = rgba(image)
        self.cle = cle
        self.pixels = {}
        for j in range(h):
            for i in range(l):
                k = 4 * (j * l + i)
                if donnees[k + 3]:
                    self.pixels[(i, j)] = (tuple(donnees[k:k + 3]), donnees[k + 3])
        # How far each colour of the picture lies from the nearest colour of
        # the backdrop.
        ecarts = {}
        for c, a in self.pixels.values():
            if a == 255 and c not in ecarts:
                ecarts[c] = min(abs(c[0] - f[0]) + abs(c[1] - f[1]) + abs(c[2] - f[2])
                                for f in couleurs_fond)
        # The opaque pixels, those that stand out most first: a place where
        # the picture is not gives itself away soonest there.
        self.opaques = sorted(((i, j, c) for (i, j), (c, a) in self.pixels.items() if a == 255),
                              key=lambda p: (-ecarts[p[2]], p[1], p[0]))

        # The opaque pixels furthest from any colour of the backdrop, one in
        # each part of the picture: such a pixel differs from the backdrop
        # wherever the picture lies.
        parts = {}
        for i, j, c in self.opaques:
            e = ecarts[c]
            if e <= 2 * SEUIL:
                continue
            part = (min(2, 3 * i // l), min(2, 3 * j // h))
            if part not in parts or e > parts[part][0]:
                parts[part] = (e, (i, j, c))
        meilleures = sorted(parts.values(), reverse=True)
        self.ancres = [a for _, a in meilleures[:ANCRES]]


def lire_ppm(chemin):
    """A binary PPM screenshot as 8-bit RGB bytes, read here (import writes
    them with 8 or 16 bits a channel); None for any other file."""
    with open(chemin, "rb") as f:
        donnees = f.read()
    champs, i = [], 0
    while len(champs) < 4:
        while i < len(donnees) and donnees[i:i + 1].isspace():
            i += 1
        if donnees[i:i + 1] == b"#":
            i = donnees.index(b"\n", i)
            continue
        debut = i
        while i < len(donnees) and not donnees[i:i + 1].isspace():
            i += 1
        champs.append(donnees[debut:i])
    if champs[0] != b"P6" or (int(champs[1]), int(champs[2])) != (LARGEUR, HAUTEUR):
        return None
    pixels = donnees[i + 1:]
    if int(champs[3]) == 255:
        return pixels[:3 * LARGEUR * HAUTEUR]
    if int(champs[3]) == 65535:
        return pixels[0:6 * LARGEUR * HAUTEUR:2]
    return None


def modeles(dossier):
    """The backdrop and the pictures to look for, read from the data folder;
    kept in the file REPERER_CACHE names, if any, for the next calls on the
    same folder, as reading them takes longer than a look at a screenshot."""
    noms = [("objet", i) for i in range(len(KINDS))] + [("tete", nom(t)) for t in TETES]
    noms += [("corps", nom(c)) for c in CORPS]
    chemins = [dossier + "/" + image for image in [IMAGE_CHAMP] + KINDS + TETES + CORPS]
    cle = [(os.path.abspath(c), os.stat(c).st_mtime_ns, os.stat(c).st_size) for c in chemins]
    cache = os.environ.get("REPERER_CACHE")
    if cache and os.path.exists(cache):
        with open(cache, "rb") as f:
            garde = pickle.load(f)
        if garde[0] == cle:
            return garde[1], garde[2]
    images = lire(chemins)
    fond = rgb(images[0])
    couleurs_fond = {fond[k:k + 3] for k in range(0, len(fond), 3)}
    liste = [Modele(n, image, couleurs_fond) for n, image in zip(noms, images[1:])]
    if cache:
        with open(cache, "wb") as f:
            pickle.dump((cle, fond, liste), f)
    return fond, liste


class Ecran:
    def __init__(self, capture, dossier):
        self.fond, self.modeles = modeles(dossier)
        self.ecran = lire_ppm(capture) if capture.endswith(".ppm") else None
        if self.ecran is None:
            self.ecran = rgb(lire([capture])[0])

    def pixel(self, image, x, y):
        i = 3 * (y * LARGEUR + x)
        return image[i], image[i + 1], image[i + 2]

    def differents(self):
        """The pixels that differ from the backdrop, with their colours."""
        vus = {}
        e, f = self.ecran, self.fond
        # Runs of 16 pixels equal to the backdrop are passed over at once.
        bloc = 48
        for debut in range(0, len(e), bloc):
            if e[debut:debut + bloc] == f[debut:debut + bloc]:
                continue
            for k in range(debut, min(debut + bloc, len(e)), 3):
                if abs(e[k] - f[k]) + abs(e[k + 1] - f[k + 1]) + abs(e[k + 2] - f[k + 2]) > SEUIL:
                    vus[(k // 3 % LARGEUR, k // 3 // LARGEUR)] = (e[k], e[k + 1], e[k + 2])
        return vus

    def montre(self, modele, x, y, dessus):
        """How far the picture with its corner at (x, y) is from what the
        screen shows, or None when it is not there: each of its opaque pixels
        shows its own colour, or lies under a picture of dessus (pickups
        found, drawn after it) that gives what the screen shows, or under the
        dark glyphs of a text; and enough of them show their own colour."""
        vus, ecart = 0, 0
        for i, j, c in modele.opaques:
            sx, sy = x + i, y + j
            if not (0 <= sx < LARGEUR and 0 <= sy < HAUTEUR):
                continue
            vu = self.pixel(self.ecran, sx, sy)
            cache = self.sous(dessus, sx, sy, vu, c)
            if cache is False:
                return None
            if cache:
                continue
            if proche(vu, c):
                vus += 1
                ecart += abs(vu[0] - c[0]) + abs(vu[1] - c[1]) + abs(vu[2] - c[2])
                continue
            if dans_texte(sx, sy) and sum(vu) < sum(c):
                continue
            return None
        if vus < max(VISIBLES_MIN, PART_VISIBLE * len(modele.opaques)):
            return None
        return ecart / vus

    def sous(self, dessus, sx, sy, vu, c):
        """Whether the colour c at (sx, sy) lies under one of the pictures
        dessus: True when that picture, drawn over it, gives what the screen
        shows, False when it does not, None when no picture of dessus
        touches that pixel."""
        touche = None
        for modele, x, y in dessus:
            p = modele.pixels.get((sx - x, sy - y))
            if p is None:
                continue
            (r, g, b), a = p
            if proche(vu, [(r, g, b)[n] * a / 255 + c[n] * (1 - a / 255) for n in range(3)]):
                return True
            touche = False
        return touche

    def chercher(self, modeles, differents, dessus):
        """The pictures among modeles that the screen shows, as (model, x, y):
        each place that one of a picture's anchors gives from a differing
        pixel of its colour is checked; of two pictures that both fit
        overlapping places, the closer one is kept."""
        par_couleur = {}
        for (x, y), c in differents.items():
            par_couleur.setdefault(c, []).append((x, y))
        places = set()
        for modele in modeles:
            for i, j, c in modele.ancres:
                for couleur, points in par_couleur.items():
                    if proche(couleur, c):
                        places.update((modele, x - i, y - j) for x, y in points)
        trouves = []
        for modele, x, y in places:
            ecart = self.montre(modele, x, y, dessus)
            if ecart is not None:
                trouves.append((ecart, modele.cle, x, y, modele))
        gardes = []
        for ecart, cle, x, y, modele in sorted(trouves, key=lambda t: t[:4]):
            if not any(abs(x - a) < PAS and abs(y - b) < PAS and m.cle != cle
                       for m, a, b in gardes):
                gardes.append((modele, x, y))
        return gardes

    def cellules(self, differents, dessus):
        """How many cells of the snake's body the screen shows. Body cells lie
        on a lattice of PAS pixels, side by side without overlapping; the
        head, off that lattice, and the pickups are drawn over them. A cell
        counts when enough pixels in its square show the colours of the body
        pictures where neither the head nor a pickup lies: a cell that the
        head covers still shows a strip of itself."""
        corps = [m for m in self.modeles if m.cle[0] == "corps"]
        vus = self.chercher(corps, differents, dessus)
        if not vus:
            return 0
        # The lattice, from the body cells seen whole.
        phases = {}
        for _, x, y in vus:
            phase = (x % PAS, y % PAS)
            phases[phase] = phases.get(phase, 0) + 1
        px, py = max(phases, key=phases.get)
        palette = {c for m in corps for _, _, c in m.opaques}
        recouverts = {(x + i, y + j) for m, x, y in dessus for i, j in m.pixels}
        carres = {}
        for (x, y), c in differents.items():
            if c in palette and (x, y) not in recouverts:
                carre = ((x - px) // PAS, (y - py) // PAS)
                carres[carre] = carres.get(carre, 0) + 1
        return sum(1 for n in carres.values() if n >= VISIBLES_MIN)

    def trouver(self):
        differents = self.differents()
        pickups = [m for m in self.modeles if m.cle[0] == "objet"]
        tetes = [m for m in self.modeles if m.cle[0] == "tete"]
        # Pickups are drawn over the snake and over each other, in the order
        # they came: those seen whole first, then those partly under them.
        objets = []
        while True:
            nouveaux = [o for o in self.chercher(pickups, differents, objets) if o not in objets]
            if not nouveaux:
                break
            objets += nouveaux
        vues = self.chercher(tetes, differents, objets)
        # What differs from the backdrop where no pickup lies: the snake, and
        # any text.
        recouverts = {(x + i, y + j) for m, x, y in objets for i, j in m.pixels}
        serpent = sum(1 for p in differents if p not in recouverts)
        return ([(x, y, m.cle[1]) for m, x, y in vues],
                sorted((m.cle[1], x, y) for m, x, y in objets), serpent,
                self.cellules(differents, objets + vues))


# The arrow keys of the four directions, as the game's key table names them.
HAUT, BAS = ECRAN["TOUCHE_HAUT"], ECRAN["TOUCHE_BAS"]
GAUCHE, DROITE = ECRAN["TOUCHE_GAUCHE"], ECRAN["TOUCHE_DROITE"]
DIRECTIONS = {HAUT: (0, -PAS), BAS: (0, PAS), GAUCHE: (-PAS, 0), DROITE: (PAS, 0)}
CONTRAIRE = {HAUT: BAS, BAS: HAUT, GAUCHE: DROITE, DROITE: GAUCHE}


def dedans(rx, ry):
    # The field for the head's reference point, kept one step away from the edges.
    x0, y0, x1, y1 = CHAMP
    return x0 + PAS <= rx < x1 - PAS and y0 + PAS <= ry < y1 - PAS


def chemin(tete, cap, objets):
    """The shortest L-shaped way (which never crosses the snake's own trail) to
    a point from which the head takes a pickup."""
    rx, ry = tete[0] + DIRECTIONS[cap][0], tete[1] + DECALAGE + DIRECTIONS[cap][1]
    meilleur = None
    for kind, ox, oy in objets:
        # The reference point moves on a lattice of PAS pixels.
        cx = rx + round((ox - rx) / PAS) * PAS
        cy = ry + round((oy - ry) / PAS) * PAS
        if abs(cx - ox) > PORTEE or abs(cy - oy) > PORTEE or not dedans(cx, cy):
            continue
        h = GAUCHE if cx < rx else DROITE
        v = HAUT if cy < ry else BAS
        nh, nv = abs(cx - rx) // PAS, abs(cy - ry) // PAS
        for ordre in ((h, nh, v, nv), (v, nv, h, nh)):
            d1, n1, d2, n2 = ordre
            pas = [d1] * n1 + [d2] * n2
            # No reversal of the heading, at the start or at the turn.
            if pas and pas[0] == CONTRAIRE[cap]:
                continue
            if meilleur is None or len(pas) < len(meilleur[1]):
                meilleur = ((kind, ox, oy), pas)
    return meilleur


def main():
    ecran = Ecran(sys.argv[1], sys.argv[2])
    tetes, objets, serpent, cellules = ecran.trouver()
    for x, y, nom in tetes:
        print("tete", x, y, nom)
    for kind, x, y in objets:
        print("objet", kind, x, y)
    print("serpent", serpent)
    print("cellules", cellules)
    if len(sys.argv) > 3:
        vieux = set()
        if len(sys.argv) > 4:
            with open(sys.argv[4]) as f:
                vieux = {tuple(int(v) for v in l.split()) for l in f if l.strip()}
        # A mode's pickup does nothing at all for a snake already in that
        # mode, which its head shows: no way is planned to one.
        mode = tetes[0][2] if len(tetes) == 1 else None
        frais = [o for o in objets if o not in vieux and MODE_DU_KIND.get(o[0]) != mode]
        trouve = chemin(tetes[0][:2], sys.argv[3], frais) if len(tetes) == 1 else None
        if trouve is None:
            print("chemin aucun")
        else:
            (kind, x, y), pas = trouve
            print("chemin", kind, x, y, *pas)


if __name__ == "__main__":
    main()
