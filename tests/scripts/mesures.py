#!/usr/bin/env python3
"""The readers of scripts/mesures.py on small profiles and outputs written
here: callgrind's calling tree with code inlined from another file, a call
made by that code, patterns that match nothing, Google Benchmark's CSV and
the programs' "name=value" readings."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import mesures  # noqa: E402

# main calls f() three times and g(int) twice; h.h's code, inlined into
# g(int), calls f() once more.
PROFIL = """version: 1
creator: callgrind-3.19.0
pid: 1
cmd: prog
part: 1

positions: line
events: Ir
summary: 1410

ob=(1) /bin/prog
fl=(1) src/a.cpp
fn=(1) main
1 10
cfn=(2) f()
calls=3 1
1 300
cfn=(3) g(int)
calls=2 1
1 1100
fn=(2)
1 300
fn=(3)
1 900
fi=(2) /usr/include/h.h
1 100
cfn=(2)
calls=1 1
1 100
"""

CSV = """name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label,error_occurred,error_message
"BM_Lecture_mean",9,1.56083e+06,1.55996e+06,ns,,,,,
"BM_Lecture_median",9,1.5542e+06,1.55328e+06,ns,,,,,
"BM_Lecture_stddev",9,34777.4,34606.2,ns,,,,,
"""


class Callgrind(unittest.TestCase):
    def setUp(self):
        self.dossier = tempfile.TemporaryDirectory()
        self.fichier = os.path.join(self.dossier.name, "cg.out")
        with open(self.fichier, "w") as f:
            f.write(PROFIL)
        self.profil = mesures.Profil(self.fichier)

    def tearDown(self):
        self.dossier.cleanup()

    def test_total(self):
        self.assertEqual(1410, mesures.total(self.fichier))

    def test_inclusif_compte_une_fois_le_code_mis_en_ligne(self):
        self.assertEqual(1100, self.profil.inclusif(r"g\(int\)"))
        self.assertEqual(1410, self.profil.inclusif("main"))

    def test_arete(self):
        cas = (("main", r"f\(\)", (300, 3)), ("main", r"g\(.*\)", (1100, 2)),
               # the call made by the inlined code
               (r"g\(int\)", r"f\(\)", (100, 1)), (r"f\(\)", "main", (0, 0)))
        for appelant, appele, attendu in cas:
            with self.subTest(appelant=appelant, appele=appele):
                self.assertEqual(attendu, self.profil.arete(appelant, appele))

    def test_un_motif_doit_nommer_une_fonction_entiere(self):
        for motif in ("absente", "ma", r"g\(", "f"):
            with self.subTest(motif=motif):
                with self.assertRaisesRegex(mesures.Echec, "matches the pattern"):
                    self.profil.inclusif(motif)
                with self.assertRaisesRegex(mesures.Echec, "matches the pattern"):
                    self.profil.arete("main", motif)

    def test_par_objet_rend_le_code_mis_en_ligne_a_son_objet(self):
        lignes = mesures.par_objet(self.fichier, "/le/programme")
        self.assertEqual([(900, "/bin/prog", "src/a.cpp:g(int)"),
                          (300, "/bin/prog", "src/a.cpp:f()"),
                          (100, "/bin/prog", "/usr/include/h.h:g(int)"),
                          (10, "/bin/prog", "src/a.cpp:main")], lignes)


def vidage(cout, declencheur, fonction="main"):
    """A profile of one function, as callgrind dumps it at a trigger."""
    return (f"version: 1\ncreator: callgrind-3.19.0\npid: 1\ncmd: prog\npart: 1\n"
            f"desc: Trigger: {declencheur}\n\npositions: line\nevents: Ir\nsummary: {cout}\n\n"
            f"ob=(1) /bin/prog\nfl=(1) src/a.cpp\nfn=(1) {fonction}\n1 {cout}\n")


class Demarrage(unittest.TestCase):
    """Start-up cut into nine dumps; the sixth holds the directory read."""

    def setUp(self):
        self.dossier = tempfile.TemporaryDirectory()
        self.addCleanup(self.dossier.cleanup)
        os.mkdir(os.path.join(self.dossier.name, "demarrage-demo"))

    def ecrire(self, rang, texte):
        chemin = os.path.join(self.dossier.name, "demarrage-demo", f"cg.out.{rang}")
        with open(chemin, "w") as f:
            f.write(texte)

    def ecrire_les_neuf(self):
        for rang in range(1, 10):
            fonction = "Application::lireRepertoire()" if rang == 6 else "main"
            self.ecrire(rang, vidage(10 * rang, "--dump-before=main", fonction))

    def test_les_phases(self):
        self.ecrire_les_neuf()
        attendu = {"chargeur": 10, "banc": 20, "modele": 90, "sdl": 40, "fondu1": 50,
                   "theme": 70, "fondu2": 80, "premier": 90, "somme": 430}
        self.assertEqual(attendu, mesures.demarrage(self.dossier.name, "demo"))

    def test_les_images_d_evenements_venus_avant_escape_ne_comptent_pas(self):
        self.ecrire_les_neuf()
        self.ecrire(10, vidage(2000, "--dump-after=Interface::afficher()"))
        self.ecrire(11, vidage(2000, "--dump-after=Interface::afficher()"))
        self.assertEqual(430, mesures.demarrage(self.dossier.name, "demo")["somme"])

    def test_un_vidage_de_trop_ou_de_moins_est_un_echec(self):
        self.ecrire_les_neuf()
        self.ecrire(10, vidage(5, "--dump-before=Interface::fondu(SDL_Surface*, SDL_Surface*)"))
        with self.assertRaisesRegex(mesures.Echec, "not a frame of the input loop"):
            mesures.demarrage(self.dossier.name, "demo")
        for rang in (10, 9):
            os.unlink(os.path.join(self.dossier.name, "demarrage-demo", f"cg.out.{rang}"))
        with self.assertRaisesRegex(mesures.Echec, "gave 8 dumps, not 9"):
            mesures.demarrage(self.dossier.name, "demo")


class Sorties(unittest.TestCase):
    def ecrire(self, texte):
        f = tempfile.NamedTemporaryFile("w", delete=False)
        self.addCleanup(os.unlink, f.name)
        f.write(texte)
        f.close()
        return f.name

    def test_medianes(self):
        fichier = self.ecrire(CSV)
        valeurs = mesures.medianes(fichier)
        self.assertEqual({"BM_Lecture": 1554200}, valeurs)
        with self.assertRaisesRegex(mesures.Echec, "no median for BM_Autre"):
            mesures.mediane(valeurs, "BM_Autre", fichier)

    def test_releves(self):
        fichier = self.ecrire("frames=10\npeak_rss_kib_before=8836\n")
        valeurs = mesures.releves(fichier)
        self.assertEqual(8836, mesures.releve(valeurs, "peak_rss_kib_before", fichier))
        with self.assertRaisesRegex(mesures.Echec, "no peak_rss_kib_after="):
            mesures.releve(valeurs, "peak_rss_kib_after", fichier)

    def test_les_buts_jugent_le_chiffre_imprime(self):
        cas = ((2, 3, 0.667), (2004, 10000, 0.2), (1, 1, 1.0))
        for a, b, attendu in cas:
            with self.subTest(a=a, b=b):
                self.assertEqual(attendu, mesures.quotient(a, b))
        self.assertEqual("met", mesures.verdict(mesures.quotient(2004, 10000), 0.2))
        self.assertEqual("missed", mesures.verdict(mesures.quotient(2006, 10000), 0.2))


if __name__ == "__main__":
    unittest.main()
