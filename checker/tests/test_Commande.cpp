// vitrine-check run from the command line: folder argument, printed findings, exit status.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "Arbre.h"
#include "Theme.h"

namespace {

struct CasCommande {
    const char* nom;
    const char* finConfig;  // appended to the standard theme's config.txt
    std::string arguments;  // "<dir>" is the theme's folder
    bool depuisLeTheme;     // run from inside the theme's folder
    std::string sortie;     // standard output, "<dir>" as above
    int statut;
};

std::string nomDuCas(const testing::TestParamInfo<CasCommande>& info) { return info.param.nom; }
void PrintTo(const CasCommande& cas, std::ostream* flux) { *flux << cas.nom; }

const std::string FIN =
    "config.txt:19: a line break follows the last entry — remove it "
    "(vitrine-check --fix does)\n";

}  // namespace

class CommandeTest : public testing::TestWithParam<CasCommande> {};

// The program itself, as a themer runs it: without SDL_VIDEODRIVER, which
// it sets to the dummy driver on its own.
TEST_P(CommandeTest, PrintsFindingsUnderTheFolderGivenAndExitsWithTheStatus)
{
    const CasCommande& cas = GetParam();
    Arbre arbre;
    ecrireThemeVerifie(arbre);
    arbre.fichier("config.txt", arbre.lire("config.txt") + cas.finConfig);
    const std::string dossier = arbre.chemin().substr(0, arbre.chemin().size() - 1);
    std::string commande = "env -u SDL_VIDEODRIVER " + std::string(VITRINE_CHECK) + " " +
                           remplacerDossier(cas.arguments, arbre) + " 2>/dev/null";
    if (cas.depuisLeTheme) {
        commande = "cd '" + dossier + "' && " + commande;
    }
    FILE* tube = popen(commande.c_str(), "r");
    ASSERT_NE(nullptr, tube);
    std::string sortie;
    char tampon[512];
    while (std::fgets(tampon, sizeof tampon, tube) != nullptr) {
        sortie += tampon;
    }
    const int etat = pclose(tube);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(remplacerDossier(cas.sortie, arbre), sortie);
    EXPECT_EQ(cas.statut, WEXITSTATUS(etat));
}

INSTANTIATE_TEST_SUITE_P(
    Commandes, CommandeTest,
    testing::Values(
        CasCommande{"QuietOnAGoodTheme", "", "<dir>", false, "", 0},
        CasCommande{"FolderGivenPrefixesEachLine", "\n", "<dir>.", false, "<dir>./" + FIN, 2},
        CasCommande{"CurrentFolderByDefault", "\n", "", true, FIN, 2},
        CasCommande{"FixSaysWhatItDidThenChecksAgain", "\n", "--fix <dir>", false,
                    "<dir>config.txt: the line break after the last entry removed; the original "
                    "is kept as config.txt.orig\n",
                    0},
        CasCommande{"UnknownOption", "", "--frobnicate", true, "", 3},
        CasCommande{"TwoFolders", "", "<dir> <dir>", false, "", 3},
        CasCommande{"FolderThatCannotBeEntered", "", "<dir>nowhere", false, "", 3},
        CasCommande{"PreviewWithoutItsFile", "", "<dir> --preview", false, "", 3},
        // The preview promises to leave the theme as it is.
        CasCommande{"PreviewWithFix", "", "--fix --preview <dir>sheet.png <dir>", false, "", 3},
        CasCommande{"PreviewWhereNoFileCanBeWritten", "", "--preview <dir>nowhere/sheet.png <dir>",
                    false, "", 3}),
    nomDuCas);
