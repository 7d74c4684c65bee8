// The guarded reading of the theme's files, on what may stand under a name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <ostream>
#include <string>

#include "Arbre.h"
#include "Lecteur.h"

namespace {

struct CasLecture {
    const char* etiquette;
    std::function<void(const Arbre&)> preparer;  // makes "f" under the tree
    Lecteur::Lecture attendue;
    const char* texte;
    const char* refus;
};

void PrintTo(const CasLecture& cas, std::ostream* flux) { *flux << cas.etiquette; }

class LecteurTest : public testing::TestWithParam<CasLecture> {};

// A FIFO with no writer is refused without a wait, a file past the bound
// without being taken in part: nothing read but a whole regular file.
TEST_P(LecteurTest, OnlyAWholeRegularFileIsRead)
{
    const CasLecture& cas = GetParam();
    Arbre arbre;
    cas.preparer(arbre);
    std::string texte = "avant";
    std::string refus = "avant";
    EXPECT_EQ(cas.attendue, Lecteur::lireTexte(arbre.chemin("f"), texte, refus));
    EXPECT_EQ(cas.texte, texte);
    EXPECT_EQ(cas.refus, refus);
}

const std::string TROP_GRAND = std::string(Lecteur::BORNE_TEXTE + 1, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lecteur, LecteurTest,
    testing::Values(
        CasLecture{"Fichier", [](const Arbre& a) { a.fichier("f", "a=1\n"); },
                   Lecteur::Lecture::LUE, "a=1\n", ""},
        CasLecture{"Vide", [](const Arbre& a) { a.fichier("f"); }, Lecteur::Lecture::LUE, "", ""},
        CasLecture{"Absent", [](const Arbre&) {}, Lecteur::Lecture::ABSENTE, "", ""},
        CasLecture{"LienCasse", [](const Arbre& a) { a.lien("rien", "f"); },
                   Lecteur::Lecture::ABSENTE, "", ""},
        CasLecture{"Dossier", [](const Arbre& a) { a.dossier("f"); }, Lecteur::Lecture::ILLISIBLE,
                   "", ""},
        CasLecture{"Fifo", [](const Arbre& a) { mkfifo(a.chemin("f").c_str(), 0644); },
                   Lecteur::Lecture::REFUSEE, "", "is a FIFO, not a regular file"},
        CasLecture{"LienVersUnPeripherique", [](const Arbre& a) { a.lien("/dev/zero", "f"); },
                   Lecteur::Lecture::REFUSEE, "", "is a character device, not a regular file"},
        CasLecture{"TropGrand", [](const Arbre& a) { a.fichier("f", TROP_GRAND); },
                   Lecteur::Lecture::REFUSEE, "",
                   "is larger than 1048576 bytes, far more than a theme needs"}),
    [](const testing::TestParamInfo<CasLecture>& info) {
        return std::string(info.param.etiquette);
    });

// What an image or the font is not opened for: anything but a regular file,
// links followed; a missing file is the loader's to name.
TEST(LecteurDefautTest, ANameThatIsNoRegularFileIsNamedWithWhatItIs)
{
    Arbre arbre;
    arbre.fichier("image.bmp");
    arbre.dossier("dossier");
    arbre.lien("dossier", "lien");
    EXPECT_EQ("", Lecteur::defautDeFichier(arbre.chemin("image.bmp")));
    EXPECT_EQ("", Lecteur::defautDeFichier(arbre.chemin("absent")));
    EXPECT_EQ(arbre.chemin("lien") + " is a folder, not a regular file",
              Lecteur::defautDeFichier(arbre.chemin("lien")));
    EXPECT_STREQ("a character device", Lecteur::natureDe("/dev/null"));
}

}  // namespace
