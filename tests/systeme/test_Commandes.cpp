/*
 * Checks the text handling behind launching a file and restarting the browser: which extensions
 * run directly, how a path splits into folder and file, and how the place to resume at is read and
 * written. Tables of cases drive the first three, and one test builds a whole shell line.
 * Everything works on strings, so no command is run, and each test fills its own variables, so the
 * order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Commandes.h"

namespace {

/* Which files run directly, and the program's folder */

struct CasExtension {
    const char* extension;
    bool directe;
};

// Prints the extension in quotes, so that a failure on "sh " or on the empty one can be read.
void PrintTo(const CasExtension& cas, std::ostream* flux)
{
    *flux << testing::PrintToString(std::string(cas.extension));
}

class ExtensionTest : public testing::TestWithParam<CasExtension> {};

TEST_P(ExtensionTest, OnlyThreeExactExtensionsRunDirectly)
{
    // The extension comes without its dot and is compared whole and by case: ".sh", "SH" and "shx"
    // are all refused.
    EXPECT_EQ(GetParam().directe, Commandes::estLanceDirectement(GetParam().extension));
}

INSTANTIATE_TEST_SUITE_P(Commandes, ExtensionTest,
                         testing::Values(CasExtension{"sh", true}, CasExtension{"dge", true},
                                         CasExtension{"goo", true}, CasExtension{"SH", false},
                                         CasExtension{"Sh", false}, CasExtension{"DGE", false},
                                         CasExtension{"shx", false}, CasExtension{"xsh", false},
                                         CasExtension{".sh", false}, CasExtension{"sh ", false},
                                         CasExtension{"go", false}, CasExtension{"", false}),
                         [](const testing::TestParamInfo<CasExtension>& info) {
                             // Numbered rather than named after the extension, since ".sh", "sh "
                             // and the empty one cannot be part of a test's name. Moving a row
                             // therefore renames its test.
                             return "Cas" + std::to_string(info.index);
                         });

struct CasSeparation {
    const char* etiquette;
    const char* chemin;
    const char* dossier;
    const char* fichier;
};

void PrintTo(const CasSeparation& cas, std::ostream* flux) { *flux << cas.etiquette; }

class SeparationTest : public testing::TestWithParam<CasSeparation> {};

TEST_P(SeparationTest, SplitsAtTheLastSlash)
{
    const CasSeparation& cas = GetParam();
    // A starting text that no row expects, so that a result left unwritten fails even where an
    // empty string is due, as for "/".
    std::string dossier = "avant";
    std::string fichier = "avant";
    Commandes::separerApplication(cas.chemin, dossier, fichier);
    EXPECT_EQ(cas.dossier, dossier);
    EXPECT_EQ(cas.fichier, fichier);
}

// The slash itself goes to neither part, so "/lecteur" gives an empty folder and not "/". Without
// a slash the whole text comes back as both folder and file.
INSTANTIATE_TEST_SUITE_P(
    Commandes, SeparationTest,
    testing::Values(CasSeparation{"Absolu", "/usr/bin/lecteur", "/usr/bin", "lecteur"},
                    CasSeparation{"Relatif", "apps/lecteur", "apps", "lecteur"},
                    CasSeparation{"SansBarre", "lecteur", "lecteur", "lecteur"},
                    CasSeparation{"SousLaRacine", "/lecteur", "", "lecteur"},
                    CasSeparation{"BarreFinale", "/usr/bin/", "/usr/bin", ""},
                    CasSeparation{"RacineSeule", "/", "", ""},
                    CasSeparation{"Blancs", "/a b/c d", "/a b", "c d"}),
    [](const testing::TestParamInfo<CasSeparation>& info) {
        return std::string(info.param.etiquette);
    });

/* The place handed to the restarted browser */

struct CasPlace {
    const char* place;
    // False when the place has no slash or nothing after the last one; dossier and nom are then
    // not compared.
    bool lue;
    const char* dossier;
    const char* nom;
};

class PlaceTest : public testing::TestWithParam<CasPlace> {};

TEST_P(PlaceTest, PlaceSplitsAtItsLastSlash)
{
    const CasPlace c = GetParam();
    std::string dossier = "?";
    std::string nom = "?";
    EXPECT_EQ(c.lue, Commandes::lirePlace(c.place, dossier, nom));
    if (c.lue) {
        EXPECT_EQ(c.dossier, dossier);
        EXPECT_EQ(c.nom, nom);
    }
}

// Unlike separerApplication, lirePlace leaves the slash on the folder: "/jeu" gives "/" and "jeu",
// so joining the two parts gives the place back.
INSTANTIATE_TEST_SUITE_P(
    Places, PlaceTest,
    testing::Values(CasPlace{"/a/b/jeu.sh", true, "/a/b/", "jeu.sh"},
                    CasPlace{"/jeu", true, "/", "jeu"},
                    CasPlace{"jeux/it's $x\n.sh", true, "jeux/", "it's $x\n.sh"},
                    CasPlace{"", false, "", ""}, CasPlace{"jeu", false, "", ""},
                    CasPlace{"/a/b/", false, "", ""}));

// The exec'd browser receiving the place word for word, hostile names
// included, is tested with a real launch in test_Lancement.cpp.
TEST(CommandesTest, LaunchLinesWithResumeEndWithThePlaceOnTheBrowsersExec)
{
    // The place is added at the very end of the line, so the exec of the browser must stay the
    // last command for the place to become its argument. Folder and name are joined and quoted as
    // one word: the apostrophe of "it's" closes the quotes, is written escaped, and opens them
    // again.
    const std::string directe = Commandes::ligneDirecte("jeu.sh", "/opt/v", "/opt/v/vitrine");
    EXPECT_EQ("'./jeu.sh'; cd '/opt/v'; exec '/opt/v/vitrine' '/a/it'\\''s/jeu.sh'",
              Commandes::ligneAvecReprise(directe, "/a/it's/", "jeu.sh"));
}

}  // namespace
