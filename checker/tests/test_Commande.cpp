// vitrine-check run from the command line: folder argument, printed findings, exit status.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Application.h"
#include "Arbre.h"
#include "NomsDeTouches.h"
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
    const Sortie sortie = lancer(commande);
    EXPECT_EQ(remplacerDossier(cas.sortie, arbre), sortie.texte);
    EXPECT_EQ(cas.statut, sortie.statut);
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
                    false, "", 3},
        // The tables are printed whatever the folder holds, and alone.
        CasCommande{"ListOfTheMenu", "\n", "--list menu", true,
                    "1\t3\tOpen\n2\t4\tForce execution\n3\t5\tCopy\n4\t6\tPaste\n5\t7\tPaste "
                    "Into Folder\n6\t8\tDelete\n10\t12\tShut Down\n11\t13\tRestart\n",
                    0},
        CasCommande{"ListOfNothing", "", "--list", true, "", 3},
        CasCommande{"ListOfAnUnknownTable", "", "--list colours", true, "", 3},
        CasCommande{"ListWithAFolder", "", "--list menu <dir>", false, "", 3}),
    nomDuCas);

// A launch comes back through the theme's folder and the browser's path,
// each handed to a system call: past what one takes, the checker warns, of
// its own path too (the browser is installed beside it). The theme stands
// deep down as links to the files of a standard one; the checker is copied
// there and started from inside, since such a path names nothing whole.
TEST(CheminLongTest, PathsTooLongForALaunchToComeBackAreWarnedOf)
{
    if (std::getenv("VITRINE_EMULATOR") != nullptr) {
        GTEST_SKIP() << "the copy of the checker would be started by the host's kernel";
    }
    Arbre arbre;
    ecrireThemeVerifie(arbre);
    std::vector<std::string> noms;
    if (DIR* flux = opendir(arbre.chemin().c_str())) {
        while (const dirent* entree = readdir(flux)) {
            if (entree->d_name[0] != '.') {
                noms.emplace_back(entree->d_name);
            }
        }
        closedir(flux);
    }
    DansRepertoire ici(arbre.chemin());
    const std::string niveau(200, 'd');
    int niveaux = 0;
    for (; niveaux < 22; ++niveaux) {
        ASSERT_EQ(0, mkdir(niveau.c_str(), 0755));
        ASSERT_EQ(0, chdir(niveau.c_str()));
    }
    for (const std::string& nom : noms) {
        ASSERT_EQ(0, symlink(arbre.chemin(nom).c_str(), nom.c_str()));
    }
    std::string programme = VITRINE_CHECK;
    programme.erase(0, programme.find_first_not_of(' '));
    std::filesystem::copy_file(programme, "vitrine-check");
    ASSERT_EQ(0, chmod("vitrine-check", 0755));
    const Sortie sortie = lancer("env -u SDL_VIDEODRIVER ./vitrine-check 2>/dev/null");
    // Out again level by level: the tree's removal takes whole paths.
    for (const std::string& nom : noms) {
        unlink(nom.c_str());
    }
    unlink("vitrine-check");
    for (; niveaux > 0; --niveaux) {
        ASSERT_EQ(0, chdir(".."));
        ASSERT_EQ(0, rmdir(niveau.c_str()));
    }
    ASSERT_NE(-1, sortie.statut);
    const std::string suite =
        " that the shell and exec take, so every launch shows \"The "
        "browser's path is too long for the shell to come back to it.\"";
    EXPECT_EQ("config.txt:1: the theme's folder is " +
                  std::to_string(arbre.chemin().size() - 1 + 22 * 201) +
                  " bytes long, more than the 4095" + suite +
                  " — move the theme to a shorter path\n"
                  "config.txt:1: the path of vitrine-check, and of a browser installed beside "
                  "it, is longer than the 4095 bytes" +
                  suite + " — install them at a shorter path\n",
              sortie.texte);
    EXPECT_EQ(1, sortie.statut);
}

namespace {
// The lines of a table that the program printed, each split at its TABs.
std::vector<std::vector<std::string>> table(const std::string& nom)
{
    const Sortie sortie = lancer(std::string(VITRINE_CHECK) + " --list " + nom);
    EXPECT_EQ(0, sortie.statut);
    std::vector<std::vector<std::string>> lignes;
    std::istringstream flux(sortie.texte);
    for (std::string ligne; std::getline(flux, ligne);) {
        std::vector<std::string> champs;
        std::istringstream morceaux(ligne);
        for (std::string champ; std::getline(morceaux, champ, '\t');) {
            champs.push_back(champ);
        }
        lignes.push_back(champs);
    }
    return lignes;
}
}  // namespace

// Every setting the browser reads, once, and what the model makes of it.
TEST(ListeTest, SettingsAreEveryKeyTheBrowserReadsWithWhatItTakes)
{
    std::vector<std::string> cles;
    for (const std::vector<std::string>& ligne : table("settings")) {
        ASSERT_LE(2U, ligne.size());
        cles.push_back(ligne[0]);
        if (ligne[1] == "choice") {
            ASSERT_EQ(4U, ligne.size()) << ligne[0];
            EXPECT_EQ("", Options::defautDeReglage(ligne[0], ligne[2]));
            EXPECT_EQ("", Options::defautDeReglage(ligne[0], ligne[3]));
            EXPECT_NE("", Options::defautDeReglage(ligne[0], ligne[2] + "x"));
        } else if (ligne[1] == "key") {
            // The default key's name, when the action has one.
            const auto& clesTouches = Options::CLES_TOUCHES;
            const auto action = std::find(clesTouches.begin(), clesTouches.end(), ligne[0]);
            ASSERT_NE(clesTouches.end(), action) << ligne[0];
            const int defaut = Options::TOUCHES_PAR_DEFAUT[action - clesTouches.begin()];
            EXPECT_EQ(ligne.size() == 3 ? NomsDeTouches::code(ligne[2]) : -1,
                      NomsDeTouches::nom(defaut) != nullptr ? defaut : -1)
                << ligne[0];
        } else if (ligne[1] == "seconds") {
            // The default, then the bounds, each taken, and one past each refused.
            ASSERT_EQ(5U, ligne.size()) << ligne[0];
            for (const std::string& pris : {ligne[2], ligne[3], ligne[4]}) {
                EXPECT_EQ("", Options::defautDeReglage(ligne[0], pris)) << pris;
            }
            EXPECT_NE("", Options::defautDeReglage(
                              ligne[0], std::to_string(std::stoi(ligne[3]) - 1)));
            EXPECT_NE("", Options::defautDeReglage(
                              ligne[0], std::to_string(std::stoi(ligne[4]) + 1)));
        } else {
            EXPECT_EQ(2U, ligne.size()) << ligne[0];
            EXPECT_TRUE(ligne[1] == "number" || ligne[1] == "path" || ligne[1] == "folder")
                << ligne[1];
        }
    }
    std::vector<std::string> attendues;
    for (const Application::Reglage& reglage : Application::REGLAGES) {
        attendues.emplace_back(reglage.cle);
    }
    for (const std::string& cle : Options::clesFacultatives()) {
        attendues.push_back(cle);
    }
    EXPECT_EQ(attendues, cles);
}

// Each name the browser takes, the semicolon's second spelling too, and
// no other.
TEST(ListeTest, KeysAreEveryNameTheBrowserTakes)
{
    std::size_t noms = 0;
    for (const std::vector<std::string>& ligne : table("keys")) {
        ASSERT_EQ(2U, ligne.size());
        EXPECT_EQ(std::atoi(ligne[0].c_str()), NomsDeTouches::code(ligne[1])) << ligne[1];
        ++noms;
    }
    EXPECT_EQ(NomsDeTouches::table().size() + 1, noms);
}
