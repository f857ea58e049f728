#!/usr/bin/env python3
"""Finds the snake's head and the pickups on a screenshot of the playfield, and
plans the head's way to a pickup, for the end-to-end test.

Usage: reperer.py CAPTURE DATA_DIR [HEADING [OLD]]
  CAPTURE   screenshot of the 800 x 400 play window (any format ImageMagick reads)
  DATA_DIR  the game's data folder, holding the pictures to look for
  HEADING   with it, also plans a way for the head, which is heading this way
            (Up, Down, Left or Right) and makes one more step that way first
  OLD       a file of "KIND X Y" lines: pickups not to plan for (they may be
            near the end of their lifetime)

Prints one line per find:
  tete X Y          top-left corner of the head's picture
  objet KIND X Y    a pickup of that kind (0..7) with its picture's corner there
  serpent N         pixels that differ from the backdrop outside the pickups:
                    the snake (and any text)
  chemin KIND X Y D1 D2 ...   with HEADING: the nearest pickup the head can
                    reach and the keys for each step after the forced one;
                    "chemin aucun" when there is none.
Only the standard library: the pictures are read as raw bytes through convert.
"""

import os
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
    """WIDTHxHEIGHT+X+Y as (x0, y0, x1, y1), the far edges left out."""
    taille, x, y = geometrie.split("+")
    l, h = taille.split("x")
    return int(x), int(y), int(x) + int(l), int(y) + int(h)


ECRAN = connaissances()
LARGEUR, HAUTEUR = int(ECRAN["ECRAN_LARGEUR"]), int(ECRAN["ECRAN_HAUTEUR"])
PAS = int(ECRAN["PAS"])
# The head's reference point stands 8 pixels below its corner; a pickup is
# taken when its corner lies within 7 pixels of it on both axes.
DECALAGE = 8
PORTEE = 7
KINDS = ["test", "test2", "test3", "test4", "cut", "pansement", "cortex", "soldes5"]
TETES = ["tete", "tetehardcore", "tetemeat", "tetecortex"]
# Where the frame-rate text and the score text are drawn over the field: their
# dark glyphs may cover part of a pickup there.
TEXTES = [boite(ECRAN["TEXTE_SCORE"]), boite(ECRAN["TEXTE_FPS"])]
SEUIL = 40  # a pixel differs from the backdrop by more than this (sum of channels)
ECART = 40  # a pixel matches a picture within this (largest channel)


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


class Ecran:
    def __init__(self, capture, dossier):
        noms = [("objet", i) for i in range(len(KINDS))] + [("tete", nom) for nom in TETES]
        chemins = [capture, dossier + "/graphics/map/background.png"]
        chemins += [dossier + "/graphics/map/entity/" + KINDS[i] + ".png" for _, i in noms[:8]]
        chemins += [dossier + "/graphics/character/" + nom + ".png" for _, nom in noms[8:]]
        images = lire(chemins)
        self.ecran = rgb(images[0])
        self.fond = rgb(images[1])
        self.modeles = {}
        for cle, image in zip(noms, images[2:]):
            l, h, donnees = rgba(image)
            # Only the opaque pixels: around them shows what lies beneath,
            # the backdrop or the snake.
            ordre = [(i, j) for j in range(h) for i in range(l)
                     if donnees[4 * (j * l + i) + 3] == 255]
            self.modeles[cle] = (l, h, donnees, ordre)

    def pixel(self, image, x, y):
        i = 3 * (y * LARGEUR + x)
        return image[i], image[i + 1], image[i + 2]

    def composantes(self):
        """Boxes (x0, y0, x1, y1, area) of the groups of differing pixels."""
        d = [abs(a - b) for a, b in zip(self.ecran, self.fond)]
        masque = bytearray(1 if d[3 * i] + d[3 * i + 1] + d[3 * i + 2] > SEUIL else 0
                           for i in range(LARGEUR * HAUTEUR))
        boites = []
        for depart in [i for i, m in enumerate(masque) if m]:
            if masque[depart] != 1:
                continue
            masque[depart] = 2
            file = deque([depart])
            x0, y0, x1, y1, n = LARGEUR, HAUTEUR, 0, 0, 0
            while file:
                i = file.popleft()
                px, py = i % LARGEUR, i // LARGEUR
                n += 1
                x0, y0, x1, y1 = min(x0, px), min(y0, py), max(x1, px), max(y1, py)
                for qx in (px - 1, px, px + 1):
                    for qy in (py - 1, py, py + 1):
                        q = qy * LARGEUR + qx
                        if 0 <= qx < LARGEUR and 0 <= qy < HAUTEUR and masque[q] == 1:
                            masque[q] = 2
                            file.append(q)
            boites.append((x0, y0, x1 + 1, y1 + 1, n))
        return boites

    def correspond(self, modele, x, y):
        """The picture drawn over the backdrop with its corner at (x, y) is what
        the screen shows, but for the dark glyphs of a text over it."""
        l, h, image, ordre = modele
        if len(ordre) < 60:
            return False
        for i, j in ordre:
            sx, sy = x + i, y + j
            if not (0 <= sx < LARGEUR and 0 <= sy < HAUTEUR):
                continue
            k = 4 * (j * l + i)
            a = image[k + 3] / 255.0
            f = self.pixel(self.fond, sx, sy)
            attendu = [image[k + c] * a + f[c] * (1 - a) for c in range(3)]
            vu = self.pixel(self.ecran, sx, sy)
            if max(abs(vu[0] - attendu[0]), abs(vu[1] - attendu[1]),
                   abs(vu[2] - attendu[2])) <= ECART:
                continue
            if dans_texte(sx, sy) and sum(vu) < sum(attendu):
                continue
            return False
        return True

    def trouver(self):
        objets, tetes, serpent = [], [], 0
        for x0, y0, x1, y1, n in self.composantes():
            petite = x1 - x0 <= PAS + 2 and y1 - y0 <= PAS + 2
            if petite:
                # A picture's corner lies within a few pixels of where its
                # visible part begins.
                xs, ys = range(x1 - PAS - 2, x0 + 3), range(y1 - PAS - 2, y0 + 3)
            else:
                # Run together with the snake, a text or another picture:
                # anywhere inside, as many as there are.
                xs, ys = range(x0 - 2, x1 - PAS + 3), range(y0 - 2, y1 - PAS + 3)
            trouves = []
            for y in ys:
                for x in xs:
                    if any(abs(x - a) < PAS and abs(y - b) < PAS for _, a, b in trouves):
                        continue
                    for cle, modele in self.modeles.items():
                        if self.correspond(modele, x, y):
                            trouves.append((cle, x, y))
                            break
                    if petite and trouves:
                        break
                if petite and trouves:
                    break
            pickups = [t for t in trouves if t[0][0] == "objet"]
            objets += [(cle[1], x, y) for cle, x, y in pickups]
            tetes += [(x, y) for cle, x, y in trouves if cle[0] == "tete"]
            # A group that is one pickup alone is no part of the snake.
            if not (petite and pickups):
                serpent += n
        return tetes, objets, serpent


# The arrow keys of the four directions, as the game's key table names them.
HAUT, BAS = ECRAN["TOUCHE_HAUT"], ECRAN["TOUCHE_BAS"]
GAUCHE, DROITE = ECRAN["TOUCHE_GAUCHE"], ECRAN["TOUCHE_DROITE"]
DIRECTIONS = {HAUT: (0, -PAS), BAS: (0, PAS), GAUCHE: (-PAS, 0), DROITE: (PAS, 0)}
CONTRAIRE = {HAUT: BAS, BAS: HAUT, GAUCHE: DROITE, DROITE: GAUCHE}


def dedans(rx, ry):
    # The field for the head's reference point, kept one step away from the edges.
    return PAS <= rx < LARGEUR - 2 * PAS and 0 <= ry < HAUTEUR - 2 * PAS


def chemin(tete, cap, objets):
    """The shortest L-shaped way (which never crosses the snake's own trail) to
    a point from which the head takes a pickup."""
    rx, ry = tete[0] + DIRECTIONS[cap][0], tete[1] + DECALAGE + DIRECTIONS[cap][1]
    meilleur = None
    for kind, ox, oy in objets:
        # The reference point moves on a 17-pixel lattice.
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
    tetes, objets, serpent = ecran.trouver()
    for x, y in tetes:
        print("tete", x, y)
    for kind, x, y in objets:
        print("objet", kind, x, y)
    print("serpent", serpent)
    if len(sys.argv) > 3:
        vieux = set()
        if len(sys.argv) > 4:
            with open(sys.argv[4]) as f:
                vieux = {tuple(int(v) for v in l.split()) for l in f if l.strip()}
        frais = [o for o in objets if o not in vieux]
        trouve = chemin(tetes[0], sys.argv[3], frais) if len(tetes) == 1 else None
        if trouve is None:
            print("chemin aucun")
        else:
            (kind, x, y), pas = trouve
            print("chemin", kind, x, y, *pas)


if __name__ == "__main__":
    main()
