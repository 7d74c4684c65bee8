#!/usr/bin/env python3
"""Reads the measurements that scripts/bench and scripts/device-libs-bench
make, and prints their figures beside the references and goals.

    scripts/mesures.py SECTION FOLDER [ARG...]

The shell scripts run the programs (callgrind, Google Benchmark, the RSS
readings, ldd) and leave their outputs in FOLDER; each SECTION reads the
files it needs there and prints one block of figures. Functions are named
by regular expressions that must match a whole function name of the
profile: a pattern that matches nothing stops the run, so that renaming a
function cannot quietly turn a figure into zero.

Only the Python standard library is used, with callgrind_annotate.
"""

import csv
import os
import re
import subprocess
import sys
import tarfile

IMAGES = 10  # frames that each frame measurement draws
RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Echec(Exception):
    """A measurement that cannot be read: the script stops, saying why."""


# --- callgrind ----------------------------------------------------------------

# "  1,234 (12.34%)  " at the start of every cost line of callgrind_annotate.
COUT = re.compile(r"^ *([0-9,]+) \([ 0-9.]+%\)  ")
# "FILE:FUNCTION [OBJECT]", the object missing for code inlined from
# another file; in the tree, callees end in " (NUMBERx)" before the object.
LIEU = re.compile(r"^([^:]*):(.*?)(?: \((\d[0-9,]*)x\))?(?: \[(/[^]]*)\])?$")


def nombre(texte):
    return int(texte.replace(",", ""))


def annoter(fichier, *options):
    # The source files are named relative to the folder it runs in.
    resultat = subprocess.run(["callgrind_annotate", "--threshold=100", "--auto=no", *options,
                               os.path.abspath(fichier)], capture_output=True, text=True, cwd=RACINE)
    if resultat.returncode != 0:
        raise Echec(f"callgrind_annotate cannot read {fichier}: {resultat.stderr.strip()}")
    return resultat.stdout


def lieu(reste):
    """(file, function, calls, object) of the text after a cost."""
    m = LIEU.match(reste)
    return m.group(1), m.group(2), nombre(m.group(3) or "0"), m.group(4) or ""


def total(fichier):
    """The instructions of a whole profile (its summary line)."""
    with open(fichier, encoding="utf-8", errors="replace") as f:
        for ligne in f:
            if ligne.startswith("summary:"):
                return int(ligne.split()[1])
    raise Echec(f"{fichier} has no summary line")


def declencheur(fichier):
    """What made callgrind write the profile (its "desc: Trigger:" line)."""
    with open(fichier, encoding="utf-8", errors="replace") as f:
        for ligne in f:
            if ligne.startswith("desc: Trigger: "):
                return ligne[len("desc: Trigger: "):].strip()
    raise Echec(f"{fichier} has no trigger line")


class Profil:
    """The calling tree of a callgrind profile: for every function, its
    inclusive cost and the cost and number of each call it makes.

    A function is listed once with its object, its inclusive cost covering
    all its code, and once more without one for each other file whose code
    was inlined into it (or another spelling of its own file's name), with
    the cost and the calls of that code only."""

    def __init__(self, fichier):
        self.fichier = fichier
        self.fonctions = []  # (function, has an object, inclusive cost, [(callee, cost, calls)])
        for ligne in annoter(fichier, "--inclusive=yes", "--tree=calling").splitlines():
            m = COUT.match(ligne)
            if not m:
                continue
            reste = ligne[m.end():]
            if reste.startswith("*  "):
                _, fonction, _, objet = lieu(reste[3:])
                self.fonctions.append((fonction, bool(objet), nombre(m.group(1)), []))
            elif reste.startswith(">   ") and self.fonctions:
                _, appele, appels, _ = lieu(reste[4:])
                self.fonctions[-1][3].append((appele, nombre(m.group(1)), appels))

    def noms(self, motif):
        """The functions whose whole name the pattern matches; none is an error."""
        expression = re.compile(motif)
        noms = {f for f, _, _, _ in self.fonctions if expression.fullmatch(f)}
        noms |= {a for _, _, _, appels in self.fonctions for a, _, _ in appels if expression.fullmatch(a)}
        if not noms:
            raise Echec(f"no function of {self.fichier} matches the pattern {motif}")
        return noms

    def inclusif(self, motif):
        """Inclusive cost of the functions that the pattern names: their
        listings with an object, which hold the inlined code's cost too."""
        noms = self.noms(motif)
        return sum(cout for f, objet, cout, _ in self.fonctions if f in noms and objet)

    def arete(self, appelant, appele):
        """Cost and number of the calls from the functions APPELANT names to
        those APPELE names, wherever the caller's code came from (a call made
        by inlined code is listed with that code only)."""
        de, vers = self.noms(appelant), self.noms(appele)
        cout = appels = 0
        for f, _, _, liste in self.fonctions:
            if f in de:
                for a, c, n in liste:
                    if a in vers:
                        cout += c
                        appels += n
        return cout, appels


def par_objet(fichier, programme):
    """Self cost of every function of a profile as (cost, object, "file:function"),
    in callgrind_annotate's order. Code that the compiler inlined from
    another file is listed without an object: it belongs to the object in
    which the same function is listed with one (the program for code inlined
    from the C++ headers, libc for its own inline parts)."""
    lignes, objet_de = [], {}
    for ligne in annoter(fichier).splitlines():
        m = COUT.match(ligne)
        if not m or ligne.endswith("PROGRAM TOTALS"):
            continue
        reste = ligne[m.end():]
        source, fonction, _, objet = lieu(reste)
        if objet:
            objet_de[fonction] = objet
        lignes.append((nombre(m.group(1)), fonction, objet, f"{source}:{fonction}"))
    return [(cout, objet or objet_de.get(fonction, programme), texte)
            for cout, fonction, objet, texte in lignes]


# --- Google Benchmark and the programs' own readings ----------------------------

def medianes(fichier):
    """The wall-clock medians (ns) of a Google Benchmark CSV output, by name."""
    resultat = {}
    with open(fichier, newline="") as f:
        rangees = list(csv.DictReader(f))
    for rangee in rangees:
        if rangee["name"].endswith("_median"):
            resultat[rangee["name"][:-len("_median")]] = int(float(rangee["real_time"]))
    return resultat


def mediane(valeurs, nom, fichier):
    if nom not in valeurs:
        raise Echec(f"{fichier} has no median for {nom}")
    return valeurs[nom]


def releves(fichier):
    """The "name=value" lines that the measuring programs print."""
    with open(fichier) as f:
        return dict(l.strip().split("=", 1) for l in f if "=" in l)


def releve(valeurs, nom, fichier):
    if nom not in valeurs:
        raise Echec(f"{fichier} has no {nom}=")
    return int(valeurs[nom])


# --- Figures ------------------------------------------------------------------

def quotient(a, b):
    """A/B as printed, to three decimals; goals are judged on the printed figure."""
    return float(f"{a / b:.3f}")


def mega(a):
    return f"{a / 1e6:.2f} M"


def verdict(valeur, maximum):
    return "met" if valeur <= maximum else "missed"


def ligne(nom, a, b):
    print(f"{nom:<28} {a:>14} {b:>14}")


def ligne4(nom, a, b):
    print(f"{nom:<44} {a:>12} {b:>12}")


# --- scripts/bench -----------------------------------------------------------

AFFICHER = r"Interface::afficher\(\)"
GRILLE = r"Interface::dessinerGrille\(.*\)"
BLIT = "SDL_UpperBlit"


def cadre(dossier, nom):
    """Instructions per frame of build/mesures/cadre-NAME.out: the whole
    frame, the background, the icons, the texts, the copy of the rows and
    SDL_Flip."""
    fichier = os.path.join(dossier, f"cadre-{nom}.out")
    p = Profil(fichier)
    return {
        "tout": total(fichier) // IMAGES,
        "fond": p.arete(AFFICHER, BLIT)[0] // IMAGES,
        "icones": p.arete(GRILLE, BLIT)[0] // IMAGES,
        "textes": p.inclusif(r"Interface::ecrire\(.*\)") // IMAGES,
        "lignes": p.arete(GRILLE, r"Application::getSonContenu\(\) const")[0] // IMAGES
        + p.arete(GRILLE, r"operator delete\(.*\)")[0] // IMAGES,
        "flip": p.inclusif("SDL_Flip") // IMAGES,
    }


def reste(c):
    return c["tout"] - c["fond"] - c["icones"] - c["textes"] - c["lignes"]


def demarrage(dossier, nom):
    """Start-up of build/mesures/demarrage-NAME/: loader, harness, model, SDL
    and boot image, fade 1, font icons images, fade 2, first frame, from
    the nine dumps, each holding what ran since the one before."""
    base = os.path.join(dossier, f"demarrage-{nom}", "cg.out")
    morceaux = []
    while os.path.isfile(f"{base}.{len(morceaux) + 1}"):
        morceaux.append(total(f"{base}.{len(morceaux) + 1}"))
    # Every event costs the loop a frame, and the library's own first events
    # may come before the harness's Escape: each such frame dumps once more.
    if len(morceaux) < 9:
        raise Echec(f"start-up gave {len(morceaux)} dumps, not 9")
    for rang in range(10, len(morceaux) + 1):
        if declencheur(f"{base}.{rang}") != "--dump-after=Interface::afficher()":
            raise Echec(f"{base}.{rang} is not a frame of the input loop")
    repertoire = Profil(f"{base}.6").inclusif(r"Application::lireRepertoire\(\)")
    d = dict(zip(("chargeur", "banc", "modele", "sdl", "fondu1", "theme", "fondu2", "premier"),
                 (morceaux[0], morceaux[1], morceaux[2] + repertoire, morceaux[3], morceaux[4],
                  morceaux[5] - repertoire + morceaux[6], morceaux[7], morceaux[8])))
    d["somme"] = sum(v for k, v in d.items() if k != "banc")
    return d


def section_cadre(dossier):
    demo, ref = cadre(dossier, "demo"), cadre(dossier, "reference")
    print(f"== 1. A frame: full 4 x 3 grid, menu closed, no message (instructions per frame, {IMAGES} frames)")
    ligne("", "demo theme", "24/32-bit PNG")
    for titre, cle in (("whole frame", "tout"), ("  background", "fond"), ("  icons", "icones"),
                       ("  texts (render + blit)", "textes"), ("  copy of the rows", "lignes")):
        ligne(titre, demo[cle], ref[cle])
    ligne("  the rest", reste(demo), reste(ref))
    rapport = quotient(demo["tout"], ref["tout"])
    print(f"goal <= 1.5 M: {mega(demo['tout'])} ({verdict(demo['tout'], 1500000)}); "
          f"demo/reference = {rapport:.3f}, goal <= 0.200 ({verdict(rapport, 0.2)})")


# Libraries whose code is not the program's own.
EXCLUS = re.compile(r"libSDL-1.2|libSDL_ttf|libSDL_image|libfreetype|libc\.so")


def section_objets(dossier, programme):
    fonctions = par_objet(os.path.join(dossier, "cadre-demo.out"), programme)
    objets = {}
    for cout, objet, _ in fonctions:
        objets[objet] = objets.get(objet, 0) + cout
    tout = sum(objets.values())
    propre = sum(c for o, c in objets.items() if not EXCLUS.search(o))
    seul = objets.get(programme, 0)
    print()
    print("== 3. The program's own code in a frame (self cost by object, demo theme)")
    for objet, cout in sorted(objets.items(), key=lambda oc: (oc[1], oc[0]), reverse=True):
        print(f"{cout // IMAGES:12d}  {100 * cout / tout:5.2f}%  {os.path.basename(objet)}")
    print("the program's largest own costs (self, per frame):")
    propres = [(c, t) for c, o, t in fonctions if o == programme][:8]
    for cout, texte in propres:
        print(f"{cout // IMAGES:12d}  {re.sub(r'^[^:]*/', '', texte)}")
    part = quotient(propre, tout)
    print(f"outside SDL, SDL_ttf, SDL_image, FreeType and libc: {propre // IMAGES} per frame = "
          f"{100 * part:.2f}% (program alone {100 * seul / tout:.2f}%); goal <= 2% ({verdict(part, 0.02)})")


DEMARRAGE = (("loader (dynamic linking)", "chargeur"), ("model (settings, rows, dir)", "modele"),
             ("theme: SDL and boot image", "sdl"), ("fade 1", "fondu1"),
             ("theme: font, icons, images", "theme"), ("fade 2", "fondu2"),
             ("first frame", "premier"), ("total", "somme"))


def section_demarrage(dossier):
    demo, ref = demarrage(dossier, "demo"), demarrage(dossier, "reference")
    print()
    print("== 2. Start-up to the end of the first frame of the input loop (instructions)")
    ligne("", "demo theme", "24/32-bit PNG")
    for titre, cle in DEMARRAGE:
        ligne(titre, demo[cle], ref[cle])
    print(f"(not counted: the measuring program's own set-up, {demo['banc']} and {ref['banc']})")
    rapport = quotient(demo["somme"], ref["somme"])
    print(f"goal <= 85 M: {mega(demo['somme'])} ({verdict(demo['somme'], 85000000)}); "
          f"demo/reference = {rapport:.3f}, goal <= 0.250 ({verdict(rapport, 0.25)})")
    lus = []
    for programme in ("vitrine", "vitrine_images"):
        with open(os.path.join(dossier, f"ldd-{programme}.txt")) as f:
            lus.append(sorted(l.split()[0] for l in f if l.strip()))
    if lus[0] != lus[1]:
        print("note: vitrine and vitrine_images do not load the same libraries; "
              "the loader figure is vitrine_images'")


def section_repertoire(dossier):
    p = Profil(os.path.join(dossier, "repertoire.out"))

    def par_appel(motif):
        cout, appels = p.arete("main", motif)
        if appels == 0:
            raise Echec(f"main calls no function matching {motif} in {p.fichier}")
        return cout // appels

    nue = par_appel(r"lectureNue\(char const\*\)")
    quatre = par_appel(r"lireQuatreMille\(Application&\)")
    cent = par_appel(r"lireCentMille\(Application&\)")
    fichier = os.path.join(dossier, "repertoire.csv")
    temps = medianes(fichier)
    t_nue, t_quatre, t_cent = (mediane(temps, n, fichier) for n in
                               ("BM_LectureNue4000", "BM_LireRepertoire4000", "BM_LireRepertoire100000"))
    print()
    print("== 4. Reading a directory, nb-icons-x 4 (per read: callgrind instructions; wall-clock median of 9)")
    ligne4("", "instructions", "ns")
    ligne4("bare opendir/readdir/closedir, 4,000 entries", nue, t_nue)
    ligne4("lireRepertoire, 4,000 entries (rows full)", quatre, t_quatre)
    ligne4("lireRepertoire, 100,000 entries", cent, t_cent)
    for titre, i, t in (("4,000 / bare", quotient(quatre, nue), quotient(t_quatre, t_nue)),
                        ("100,000 / 4,000", quotient(cent, quatre), quotient(t_cent, t_quatre))):
        print(f"{titre}: {i:.3f} in instructions ({verdict(i, 1.5)}), "
              f"{t:.3f} in time ({verdict(t, 1.5)}); goal <= 1.5")


def section_memoire(dossier):
    print()
    print("== 5. Peak resident set size (KiB)")
    for nom, titre in (("rss-grille", "demo theme, 4 x 3 grid"),
                       ("rss-100000", "demo theme, 100,000-entry start folder")):
        fichier = os.path.join(dossier, f"{nom}.txt")
        valeurs = releves(fichier)
        cent = releve(valeurs, "peak_rss_kib_after_100_frames", fichier)
        dix_mille = releve(valeurs, "peak_rss_kib_after_10000_frames", fichier)
        print(f"{titre}: {cent} after 100 frames, {dix_mille} after 10,000 "
              f"(+{dix_mille - cent}; goal <= +64: {verdict(dix_mille - cent, 64)})")


def section_bibliotheques(dossier):
    demo, compat = cadre(dossier, "demo"), cadre(dossier, "compat")
    d_demo, d_compat = demarrage(dossier, "demo"), demarrage(dossier, "compat")
    print()
    print(f"== The two SDL 1.2 libraries: demo theme, instructions (frame: per frame, {IMAGES} frames)")
    ligne("", "classic", "sdl12-compat")
    for titre, cle in (("whole frame", "tout"), ("  background", "fond"), ("  icons", "icones"),
                       ("  texts (render + blit)", "textes"), ("  copy of the rows", "lignes"),
                       ("  SDL_Flip", "flip")):
        ligne(titre, demo[cle], compat[cle])
    ligne("  the rest", reste(demo) - demo["flip"], reste(compat) - compat["flip"])
    for (titre, cle), nouveau in zip(DEMARRAGE, ("start-up: loader", "  model", "  SDL and boot image",
                                                 "  fade 1", "  font, icons, images", "  fade 2",
                                                 "  first frame", "  total")):
        ligne(nouveau, d_demo[cle], d_compat[cle])
    print(f"sdl12-compat/classic: frame {quotient(compat['tout'], demo['tout']):.3f}, "
          f"start-up {quotient(d_compat['somme'], d_demo['somme']):.3f}")


def section_tri(dossier):
    fichier = os.path.join(dossier, "tri.csv")
    temps = medianes(fichier)
    t_nue, t_tri, t_nue4, t_tri4 = (mediane(temps, n, fichier) for n in (
        "BM_LectureTrieeNue100000", "BM_LireRepertoireTrie100000",
        "BM_LectureTrieeNue4000", "BM_LireRepertoireTrie4000"))
    memoire = os.path.join(dossier, "rss-tri.txt")
    rss = releves(memoire)
    print()
    print("== Sorted folders, sort-order=name: 100,000 song names, nb-icons-x 4 (wall-clock median of 9)")
    ligne4("bare readdir loop + std::sort of the names", "", t_nue)
    ligne4("lireRepertoire with sort-order=name", "", t_tri)
    rapport = quotient(t_tri, t_nue)
    print(f"sorted / bare: {rapport:.3f} ({verdict(rapport, 1.5)}); goal <= 1.5")
    ligne4("the same, 4,000 names (e000000 ...), bare", "", t_nue4)
    ligne4("the same, 4,000 names, lireRepertoire", "", t_tri4)
    print(f"4,000, every name sorted: {quotient(t_tri4, t_nue4):.3f}")
    print(f"peak RSS: {releve(rss, 'peak_rss_kib_before', memoire)} KiB before, "
          f"{releve(rss, 'peak_rss_kib_after_unsorted_read', memoire)} after an unsorted read, "
          f"{releve(rss, 'peak_rss_kib_after_sorted_read', memoire)} after a sorted one")


def section_sauts(dossier):
    non, oui = (total(os.path.join(dossier, f"cadre-nom-{n}.out")) // IMAGES for n in ("non", "oui"))
    print()
    print("== The whole name: a frame, the focus on \"A rather long name.txt\" (instructions)")
    ligne4("full-name=no", "", non)
    ligne4("full-name=yes", "", oui)
    print(f"yes / no: {quotient(oui, non):.3f} ({oui - non:+d} a frame)")
    fichier = os.path.join(dossier, "sauts.csv")
    temps = medianes(fichier)
    print("== The jumps on the 100,000-entry folder's rows (wall-clock median of 9, ns)")
    for nom, texte in (("BM_SautPage100000", "page down"),
                       ("BM_SautLettreSuivante100000", "next letter, the whole run walked"),
                       ("BM_SautLettrePrecedente100000", "previous letter, the whole run walked")):
        t = mediane(temps, nom, fichier)
        ligne4(texte, "", t)
        print(f"  goal <= 1 ms: {verdict(t, 1000000)}")


# --- scripts/device-libs-bench -------------------------------------------------

def ligne_appareil(nom, a, b, but):
    print(f"{nom:<34} {a:>14} {b:>14}  {but}")


def appareil(dossier):
    """Objects loaded, loader, start-up (first instruction to the end of the
    first frame, less the measuring program's set-up) and a frame, of
    FOLDER's ldd.txt, demarrage.out.1 and .3, and cadre.out."""
    with open(os.path.join(dossier, "ldd.txt")) as f:
        objets = sum(1 for _ in f)
    if not os.path.isfile(os.path.join(dossier, "demarrage.out.3")):
        raise Echec(f"start-up in {dossier} gave no third dump")
    chargeur = total(os.path.join(dossier, "demarrage.out.1"))
    return (objets, chargeur, chargeur + total(os.path.join(dossier, "demarrage.out.3")),
            total(os.path.join(dossier, "cadre.out")) // IMAGES)


def section_appareil(dossier):
    objets_d, chargeur_d, demarrage_d, cadre_d = appareil(os.path.join(dossier, "debian"))
    objets_a, chargeur_a, demarrage_a, cadre_a = appareil(os.path.join(dossier, "appareil"))
    print("== The browser on the host (build/ on Debian's libraries, build-devlibs/ on the device libraries)")
    ligne_appareil("", "Debian's", "device", "goal")
    ligne_appareil("shared objects (ldd lines)", objets_d, objets_a, f"<= 8: {verdict(objets_a, 8)}")
    ligne_appareil("loader (instructions)", chargeur_d, chargeur_a,
                   f"<= 3 M: {verdict(chargeur_a, 3000000)}")
    ligne_appareil("start-up (instructions)", demarrage_d, demarrage_a,
                   f"<= 70 M: {verdict(demarrage_a, 70000000)}")
    rapport = float(f"{cadre_a / cadre_d:.4f}")
    ligne_appareil("frame (instructions)", cadre_d, cadre_a,
                   f"within 2 %: {rapport:.4f} ({verdict(abs(rapport - 1), 0.02)})")
    print(f"(start-up {mega(demarrage_d)} -> {mega(demarrage_a)}, "
          f"loader {mega(chargeur_d)} -> {mega(chargeur_a)})")


def taille(archive):
    """Bytes packed, bytes unpacked and libraries in lib/ of an archive."""
    with tarfile.open(archive) as tar:
        membres = tar.getmembers()
    return (os.path.getsize(archive), sum(m.size for m in membres),
            sum(1 for m in membres if not m.isdir() and re.search(r"/lib/[^/]+$", m.name)))


def section_archives(*arguments):
    """ARCH DEBIAN-ARCHIVE DEVICE-ARCHIVE, for each CPU."""
    print()
    print("== The device archives (scripts/package ARCH): packed, unpacked, libraries in lib/")
    ligne_appareil("", "Debian's", "device", "goal")
    for i in range(0, len(arguments), 3):
        arch, debian, propre = arguments[i:i + 3]
        paquet_d, deplie_d, nombre_d = taille(debian)
        paquet_a, deplie_a, nombre_a = taille(propre)
        but = f"<= 3 MB: {verdict(paquet_a, 3000000)}" if arch == "mipsel" else ""
        ligne_appareil(f"{arch} archive, packed", f"{paquet_d / 1e6:.2f} MB", f"{paquet_a / 1e6:.2f} MB", but)
        ligne_appareil(f"{arch} archive, unpacked", f"{deplie_d / 1e6:.2f} MB", f"{deplie_a / 1e6:.2f} MB", "")
        ligne_appareil(f"{arch} libraries in lib/", nombre_d, nombre_a, "")


SECTIONS = {
    "cadre": section_cadre, "objets": section_objets, "demarrage": section_demarrage,
    "repertoire": section_repertoire, "memoire": section_memoire,
    "bibliotheques": section_bibliotheques, "tri": section_tri, "sauts": section_sauts,
    "appareil": section_appareil, "archives": section_archives,
}


def main(arguments):
    if not arguments or arguments[0] not in SECTIONS:
        print(f"usage: scripts/mesures.py {'|'.join(SECTIONS)} FOLDER [ARG...]", file=sys.stderr)
        return 2
    try:
        SECTIONS[arguments[0]](*arguments[1:])
    except (Echec, OSError, KeyError, ValueError) as e:
        print(f"mesures: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
