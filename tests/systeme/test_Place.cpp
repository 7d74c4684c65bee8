// The room a paste takes, measured on real trees, under the rules of a
// card's file system too.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Arbre.h"
#include "Carte.h"
#include "Outils.h"
#include "Place.h"

namespace {

// A source tree to paste from and a folder to paste into, as the paste's
// own tests have them.
class PlaceTest : public testing::Test {
protected:
    void SetUp() override { ecrireSourceEtCible(arbre); }

    Arbre arbre;
};

/* Room for a paste */

namespace {
const std::uint64_t BLOC = 4096;

// What a case lays out under source/ and cible/ before the paste of
// source/entree into cible/.
struct CasBesoin {
    const char* nom;
    void (*preparer)(const Arbre& arbre);
    std::uint64_t besoin;
};

void PrintTo(const CasBesoin& cas, std::ostream* flux) { *flux << cas.nom; }

void unFichier(const Arbre& arbre) { arbre.fichier("source/entree", std::string(5000, 'x')); }
}  // namespace

class BesoinTest : public PlaceTest, public testing::WithParamInterface<CasBesoin> {};

TEST_P(BesoinTest, CountsWhatThePasteWritesInWholeUnits)
{
    GetParam().preparer(arbre);
    std::uint64_t besoin = 0;
    ASSERT_TRUE(Place::mesurerCollage(arbre.chemin("source/entree"), arbre.chemin("cible/"),
                                            BLOC, besoin));
    EXPECT_EQ(GetParam().besoin, besoin);
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, BesoinTest,
    testing::Values(
        CasBesoin{"AFile", unFichier, 2 * BLOC},
        CasBesoin{"AnEmptyFile", [](const Arbre& a) { a.fichier("source/entree"); }, 0},
        // Each folder that the target lacks takes a unit, as on FAT.
        CasBesoin{"AFolder",
                  [](const Arbre& a) {
                      a.dossier("source/entree");
                      a.fichier("source/entree/a", std::string(BLOC, 'a'));
                      a.dossier("source/entree/sous");
                      a.fichier("source/entree/sous/b", std::string(BLOC + 1, 'b'));
                  },
                  2 * BLOC + BLOC + 2 * BLOC},
        CasBesoin{"OverALargerFile",
                  [](const Arbre& a) {
                      unFichier(a);
                      a.fichier("cible/entree", std::string(20000, 'y'));
                  },
                  0},
        CasBesoin{"OverASmallerFile",
                  [](const Arbre& a) {
                      unFichier(a);
                      a.fichier("cible/entree", "y");
                  },
                  BLOC},
        // The folder is there already; of its files, one grows by a unit and
        // one shrinks, which frees nothing before cp comes to it.
        CasBesoin{"OverAnOlderFolder",
                  [](const Arbre& a) {
                      a.dossier("source/entree");
                      a.fichier("source/entree/grandit", std::string(2 * BLOC, 'g'));
                      a.fichier("source/entree/retrecit", "r");
                      a.dossier("cible/entree");
                      a.fichier("cible/entree/grandit", "g");
                      a.fichier("cible/entree/retrecit", std::string(3 * BLOC, 'r'));
                  },
                  BLOC},
        // cp -R copies a link as a link, whatever it points to.
        CasBesoin{"Links",
                  [](const Arbre& a) {
                      a.fichier("gros", std::string(10 * BLOC, 'g'));
                      a.dossier("source/entree");
                      a.lien(a.chemin("gros"), "source/entree/vers-fichier");
                      a.lien(a.chemin("cible"), "source/entree/vers-dossier");
                      a.lien("absent", "source/entree/casse");
                  },
                  BLOC},
        CasBesoin{"ALinkAlone",
                  [](const Arbre& a) { a.lien(a.chemin("source/f.txt"), "source/entree"); }, 0}),
    [](const testing::TestParamInfo<CasBesoin>& info) { return std::string(info.param.nom); });

/* The rules of a card */

namespace {
// The card's default mount on the emulated handheld.
Carte::Regles reglesVfat()
{
    return Carte::reglesDuMontage("vfat", "rw,iocharset=ascii,shortname=mixed,utf8");
}

// Files made under source/entree, a folder pasted into cible/ under vfat's
// rules.
struct CasNomsDeCarte {
    const char* nom;
    std::vector<std::string> fichiers;
    bool refus;
};

void PrintTo(const CasNomsDeCarte& cas, std::ostream* flux) { *flux << cas.nom; }
}  // namespace

class NomsDeCarteTest : public PlaceTest, public testing::WithParamInterface<CasNomsDeCarte> {};

TEST_P(NomsDeCarteTest, ANameTheCardCannotStoreIsFound)
{
    arbre.dossier("source/entree");
    for (const std::string& fichier : GetParam().fichiers) {
        const std::string::size_type barre = fichier.find('/');
        if (barre != std::string::npos) {
            arbre.dossier("source/entree/" + fichier.substr(0, barre));
        }
        arbre.fichier("source/entree/" + fichier, "x");
    }
    std::uint64_t besoin = 0;
    Place::Collage collage;
    collage.regles = reglesVfat();
    ASSERT_TRUE(Place::mesurerCollage(arbre.chemin("source/entree"), arbre.chemin("cible/"),
                                            BLOC, besoin, collage));
    EXPECT_EQ(GetParam().refus, collage.refus);
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, NomsDeCarteTest,
    testing::Values(
        CasNomsDeCarte{"Colon", {"ok", "co:lon"}, true},
        CasNomsDeCarte{"Question", {"q?"}, true},
        CasNomsDeCarte{"Star", {"st*r"}, true},
        CasNomsDeCarte{"Quote", {"qu\"ote"}, true},
        CasNomsDeCarte{"Angles", {"lt<", "gt>"}, true},
        CasNomsDeCarte{"Pipe", {"pi|pe"}, true},
        CasNomsDeCarte{"Backslash", {"back\\slash"}, true},
        CasNomsDeCarte{"TrailingSpace", {"sp "}, true},
        CasNomsDeCarte{"NotUtf8", {"caf\xe9"}, true},
        CasNomsDeCarte{"CaseClash", {"Readme", "README"}, true},
        CasNomsDeCarte{"DotClash", {"notes", "notes."}, true},
        CasNomsDeCarte{"ClashInASubfolder", {"sous/ok", "sous/OK"}, true},
        CasNomsDeCarte{"DeepInside", {"sous/pi|pe"}, true},
        // Stored as "dot": no other entry of the folder has that name.
        CasNomsDeCarte{"DotAlone", {"dot.", "ok"}, false},
        CasNomsDeCarte{"OneNameInTwoFolders", {"a/ok", "b/OK", "ok"}, false},
        CasNomsDeCarte{"FineNames", {"ok", "Notes", "\xc3\xa9t\xc3\xa9", "sp ace", ".cache"},
                       false}),
    [](const testing::TestParamInfo<CasNomsDeCarte>& info) { return std::string(info.param.nom); });

TEST_F(PlaceTest, TheCopiedEntrysOwnNameIsJudgedToo)
{
    arbre.fichier("source/co:lon", "x");
    std::uint64_t besoin = 0;
    Place::Collage collage;
    collage.regles = reglesVfat();
    ASSERT_TRUE(Place::mesurerCollage(arbre.chemin("source/co:lon"), arbre.chemin("cible/"),
                                            BLOC, besoin, collage));
    EXPECT_TRUE(collage.refus);
}

// The case in small: 200 empty files with names of 60 bytes take
// six entries each (37.5 KiB) in the new folder, which holds "." and ".."
// too; the folder's own two entries go into cible/, which grows by a unit.
TEST_F(PlaceTest, OnACardTheEntriesOfNamesAreCounted)
{
    arbre.dossier("source/lot");
    for (int i = 0; i < 200; ++i) {
        const std::string nom = std::to_string(1000 + i);
        arbre.fichier("source/lot/" + nom + std::string(56, 'n'));
    }
    std::uint64_t besoin = 0;
    Place::Collage collage;
    collage.regles = reglesVfat();
    int appels = 0;
    collage.pendant = [&appels] { ++appels; };
    ASSERT_TRUE(Place::mesurerCollage(arbre.chemin("source/lot"), arbre.chemin("cible/"),
                                            BLOC, besoin, collage));
    EXPECT_EQ(BLOC + 10 * BLOC, besoin);  // 64 + 200 * 192 bytes: 10 units
    EXPECT_FALSE(collage.refus);
    EXPECT_EQ(201u, collage.nouvelles);
    EXPECT_EQ(201, appels);
    // Off a card only the folder's unit counts.
    ASSERT_TRUE(Place::mesurerCollage(arbre.chemin("source/lot"), arbre.chemin("cible/"),
                                            BLOC, besoin));
    EXPECT_EQ(BLOC, besoin);
}

// An entry that the folder already holds is overwritten: no new entry.
TEST_F(PlaceTest, OnACardAnEntryOverwrittenTakesNoNewEntry)
{
    const std::string nom(60, 'n');
    arbre.fichier("source/" + nom);
    Place::Collage collage;
    collage.regles = reglesVfat();
    std::uint64_t besoin = 0;
    ASSERT_TRUE(Place::mesurerCollage(arbre.chemin("source/" + nom), arbre.chemin("cible/"),
                                            BLOC, besoin, collage));
    EXPECT_EQ(BLOC, besoin);
    EXPECT_EQ(1u, collage.nouvelles);
    arbre.fichier("cible/" + nom);
    ASSERT_TRUE(Place::mesurerCollage(arbre.chemin("source/" + nom), arbre.chemin("cible/"),
                                            BLOC, besoin, collage));
    EXPECT_EQ(0u, besoin);
    EXPECT_EQ(0u, collage.nouvelles);
}

// Mode 000 keeps only a user without privileges out: as root the walk runs
// in a child that gives them up first.
TEST_F(PlaceTest, AWalkThatCannotReadEverythingCannotTell)
{
    chmod(arbre.chemin().c_str(), 0755);
    arbre.dossier("source/dossier/ferme", 0);
    const std::string rapport = sansPrivileges([this] {
        std::uint64_t besoin = 0;
        std::uint64_t entrees = 0;
        return std::string(Place::mesurerCollage(arbre.chemin("source/dossier"),
                                                       arbre.chemin("cible/"), BLOC, besoin)
                               ? "measured"
                               : "cannot tell") +
               (Place::compterEntrees(arbre.chemin("source/dossier"), entrees)
                    ? " counted"
                    : " cannot count");
    });
    if (rapport.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << rapport.substr(6);
    }
    EXPECT_EQ("cannot tell cannot count", rapport);
}

TEST_F(PlaceTest, AWalkStopsPastTheBoundAndCannotTell)
{
    arbre.dossier("source/grand");
    for (std::uint64_t i = 0; i < Place::ENTREES_MAX; ++i) {
        const int descripteur = open(arbre.chemin("source/grand/" + std::to_string(i)).c_str(),
                                     O_CREAT | O_WRONLY, 0644);
        ASSERT_NE(-1, descripteur);
        close(descripteur);
    }
    std::uint64_t besoin = 0;
    std::uint64_t entrees = 0;
    EXPECT_FALSE(Place::mesurerCollage(arbre.chemin("source/grand"), arbre.chemin("cible/"),
                                             BLOC, besoin));
    EXPECT_FALSE(Place::compterEntrees(arbre.chemin("source/grand"), entrees));
    // One entry fewer, and the bound is reached, not passed.
    unlink(arbre.chemin("source/grand/0").c_str());
    EXPECT_TRUE(Place::compterEntrees(arbre.chemin("source/grand"), entrees));
    EXPECT_EQ(Place::ENTREES_MAX, entrees);
}

TEST_F(PlaceTest, ACountTakesEveryEntryAndAGonePathHasNone)
{
    std::uint64_t entrees = 0;
    ASSERT_TRUE(Place::compterEntrees(arbre.chemin("source"), entrees));
    EXPECT_EQ(6u, entrees);
    ASSERT_TRUE(Place::compterEntrees(arbre.chemin("absent"), entrees));
    EXPECT_EQ(0u, entrees);
}

}  // namespace
