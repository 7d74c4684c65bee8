#include <gtest/gtest.h>

#include <SDL.h>
#include <dirent.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AccesInterface.h"
#include "Application.h"
#include "Arbre.h"
#include "Commandes.h"
#include "Interface.h"
#include "NomsHostiles.h"
#include "Outils.h"
#include "Rangees.h"
#include "Tri.h"

// The optional settings of config.txt in the browser (their values are read
// in tests/systeme/test_Options.cpp): a refused one at start-up, the sorted
// listing, the place a launch hands the restarted browser, the question
// before a deletion and the keys given to other actions. The suites of the
// other test files run without them and prove that their absence changes
// nothing.

namespace {

using Valeurs = std::map<std::string, std::string>;

struct CasRefus {
    const char* nom;
    Valeurs valeurs;
    const char* defaut;
};

}  // namespace

/* Death at start-up */

class ReglagesDeathTest : public testing::TestWithParam<CasRefus> {};

TEST_P(ReglagesDeathTest, AnUnusableValueEndsConstructionWithOneLine)
{
    Arbre arbre;
    arbre.dossier("liste");
    std::map<std::string, std::string> valeurs = GetParam().valeurs;
    arbre.fichier("config.txt", configuration(arbre.chemin("liste/"), valeurs));
    DansRepertoire dans(arbre.chemin());
    // The model is built before the screen opens: SDL never starts.
    EXPECT_EXIT(Application(), testing::ExitedWithCode(1),
                std::string("^Application\\(\\): ") + GetParam().defaut + "\n$");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ReglagesDeathTest,
    testing::Values(CasRefus{"SortOrder", {{"sort-order", "size"}},
                             "sort-order cannot be \"size\": use none or name"},
                    CasRefus{"KeyName", {{"key-back", "alt"}},
                             "key-back cannot be \"alt\": SDL has no key of that name"},
                    CasRefus{"ScreenOff", {{"screen-off", "5"}},
                             "screen-off cannot be \"5\": use 0 \\(never\\) or a number of "
                             "seconds from 10 to 3600"},
                    CasRefus{"Clash", {{"key-up", "k"}, {"key-down", "k"}},
                             "key-up and key-down both give the key \"k\""}),
    [](const testing::TestParamInfo<CasRefus>& info) { return std::string(info.param.nom); });

/* The sorted listing */

class ReglagesListeTest : public testing::Test {
protected:
    ReglagesListeTest() { arbre.dossier("liste"); }

    Application::Contenu lireAvec(const std::string& ordre, int colonnes)
    {
        arbre.fichier("config.txt", "default-directory=" + arbre.chemin("liste/") +
                                        "\nnb-icons-x=" + std::to_string(colonnes) +
                                        "\nsort-order=" + ordre);
        dans.emplace(arbre.chemin());
        application.emplace();
        application->lireRepertoire();
        return application->getSonContenu();
    }

    Arbre arbre;
    std::optional<DansRepertoire> dans;
    std::optional<Application> application;
};

TEST_F(ReglagesListeTest, FoldersFirstThenEveryOtherEntryByName)
{
    for (const char* dossier : {"liste/b", "liste/A", "liste/dir 10", "liste/dir 9"}) {
        arbre.dossier(dossier);
    }
    for (const std::string& nom : NOMS_A_TRIER) {
        arbre.fichier("liste/" + nom);
    }
    for (const char* nom : {"Track 10", "track 2", "Z", ".cache"}) {
        arbre.fichier(std::string("liste/") + nom);
    }
    // A link to a folder is not a folder: it sorts with the files.
    arbre.lien("b", "liste/lien");
    const Application::Contenu contenu = lireAvec("name", 3);
    const std::vector<std::string> attendus = {
        "A", "b", "dir 9", "dir 10",
        "\"q\"", "$HOME", "-rf", "`id`", "a\nb", "a b;c", "it's", "lien", "track 2",
        "Track 10", "Z", "\xc3\xa9t\xc3\xa9", "\xff\xfe"};
    EXPECT_EQ(attendus, nomsDe(contenu));
    EXPECT_EQ("dir 10", contenu[1][0]->getSonNom());
    EXPECT_EQ(Element::DOSSIER, contenu[1][0]->getSonType());
    EXPECT_EQ(Element::AUTRE, contenu[3][2]->getSonType());
    EXPECT_EQ("lien", contenu[3][2]->getSonNom());
    EXPECT_EQ(Element::FICHIER, contenu[4][0]->getSonType());
    EXPECT_EQ(nullptr, contenu[5][2]);
}

TEST_F(ReglagesListeTest, NoneKeepsTheOrderOfTheDirectory)
{
    for (const char* nom : {"c", "a", "b", "B10", "b9"}) {
        arbre.fichier(std::string("liste/") + nom);
    }
    std::vector<std::string> ordre;
    DIR* dossier = opendir(arbre.chemin("liste").c_str());
    ASSERT_NE(nullptr, dossier);
    while (const dirent* entree = readdir(dossier)) {
        if (entree->d_name[0] != '.') {
            ordre.emplace_back(entree->d_name);
        }
    }
    closedir(dossier);
    EXPECT_EQ(ordre, nomsDe(lireAvec("none", 2)));
}

// The whole folder decides which entries fit: the first 1000 × N of the
// order, wherever readdir gives them.
TEST_F(ReglagesListeTest, EntriesBeyondTheRowsAreTheLastOfTheOrder)
{
    for (int i = 1004; i >= 0; --i) {
        arbre.fichier("liste/f" + std::to_string(i));
    }
    const std::vector<std::string> noms = nomsDe(lireAvec("name", 1));
    ASSERT_EQ(1000u, noms.size());
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ("f" + std::to_string(i), noms[static_cast<std::size_t>(i)]);
    }
}

TEST_F(ReglagesListeTest, AFolderOfHiddenNamesStillFallsBackToItsParent)
{
    arbre.fichier("liste/.seul");
    arbre.fichier("visible");
    const Application::Contenu contenu = lireAvec("name", 2);
    EXPECT_EQ("There are no files.\n", application->getSesErreurs());
    EXPECT_EQ(arbre.chemin(), application->getSonRepertoireCourant());
    EXPECT_EQ("liste", contenu[0][0]->getSonNom());
}

/* The program with the settings */

// The program on a tree of its own, as the other suites run it, with
// optional settings added to its config.txt. The rows are sorted by name
// where a test needs to know where an entry stands.
class ReglagesSessionTest : public testing::Test {
protected:
    ReglagesSessionTest() { arbre.dossier("liste"); }

    void demarrer(const Valeurs& reglages, const std::string& reprise = "")
    {
        ecrireTheme(arbre, arbre.chemin("liste/"), reglages);
        dans.emplace(arbre.chemin());
        session.emplace(std::vector<SDL_Event>{}, reprise);
        contenu = application().getSonContenu();
    }

    Interface& interface() { return session->interface(); }
    Application& application() { return session->application(); }
    bool touche(SDLKey code) { return interface().traiterTouche(code, contenu, 4, 3); }
    int menu() { return AccesInterface::menu(interface()); }
    // The focused row, column and first row.
    std::vector<int> focus()
    {
        return {AccesInterface::ligneFocus(interface()), AccesInterface::colonneFocus(interface()),
                AccesInterface::premiereLigne(interface())};
    }
    std::string focusSur()
    {
        const auto [ligne, colonne] = std::make_pair(AccesInterface::ligneFocus(interface()),
                                                     AccesInterface::colonneFocus(interface()));
        const Element* entree = contenu[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)];
        return entree != nullptr ? entree->getSonNom() : std::string();
    }

    // Opens the menu, moves its highlight down to "Delete" and runs it.
    void supprimerParLeMenu(SDLKey ok = SDLK_LCTRL, SDLKey ouvrir = SDLK_LSHIFT)
    {
        touche(ouvrir);
        for (int i = 1; i < 6; ++i) {
            touche(SDLK_DOWN);
        }
        ASSERT_EQ(6, menu());
        touche(ok);
    }

    Arbre arbre;
    std::optional<DansRepertoire> dans;
    std::optional<Session> session;
    Application::Contenu contenu;
};

TEST_F(ReglagesSessionTest, EachKeyTakesOverEveryRoleOfTheKeyItReplaces)
{
    arbre.dossier("liste/a");
    arbre.fichier("liste/a/dedans");
    arbre.fichier("liste/b");
    demarrer({{"sort-order", "name"}, {"key-ok", "return"}, {"key-menu", "m"},
              {"key-back", "backspace"}, {"key-exit", "q"}, {"key-right", "l"}});
    // The replaced keys do nothing.
    for (SDLKey morte : {SDLK_LCTRL, SDLK_LSHIFT, SDLK_LALT, SDLK_ESCAPE, SDLK_RIGHT}) {
        EXPECT_TRUE(touche(morte));
        EXPECT_EQ((std::vector<int>{0, 0, 0}), focus());
        EXPECT_EQ(0, menu());
        EXPECT_EQ(arbre.chemin("liste/"), application().getSonRepertoireCourant());
    }
    touche(SDLK_l);
    EXPECT_EQ("b", focusSur());
    touche(SDLK_LEFT);
    touche(SDLK_RETURN);  // opens the folder
    EXPECT_EQ(arbre.chemin("liste/a/"), application().getSonRepertoireCourant());
    touche(SDLK_BACKSPACE);  // back to the parent
    EXPECT_EQ(arbre.chemin("liste/"), application().getSonRepertoireCourant());

    // In the menu: key-menu and key-back close it, key-ok runs the entry.
    for (SDLKey fermer : {SDLK_m, SDLK_BACKSPACE}) {
        touche(SDLK_m);
        EXPECT_EQ(1, menu());
        touche(SDLK_LSHIFT);
        touche(SDLK_LALT);
        EXPECT_EQ(1, menu());
        touche(fermer);
        EXPECT_EQ(0, menu());
    }
    touche(SDLK_m);
    touche(SDLK_LCTRL);
    EXPECT_EQ(1, menu());
    touche(SDLK_RETURN);  // "Open" on the folder
    EXPECT_EQ(0, menu());
    EXPECT_EQ(arbre.chemin("liste/a/"), application().getSonRepertoireCourant());

    // key-ok acknowledges messages; the old key does not.
    application().ajouterErreur("x");
    touche(SDLK_LCTRL);
    EXPECT_EQ("x\n", application().getSesErreurs());
    touche(SDLK_RETURN);
    EXPECT_EQ("", application().getSesErreurs());
    EXPECT_FALSE(touche(SDLK_q));
}

TEST_F(ReglagesSessionTest, DeleteAsksFirstAndOnlyTheOkKeyDeletes)
{
    arbre.dossier("liste/a");
    arbre.fichier("liste/a/dedans");
    arbre.fichier("liste/b");
    demarrer({{"sort-order", "name"}, {"confirm-delete", "yes"}});
    AccesInterface::colonneFocus(interface()) = 1;  // on b
    int delai = -1;
    int intervalle = -1;

    // Any other key closes the box and the menu, and deletes nothing.
    for (SDLKey autre : {SDLK_DOWN, SDLK_LSHIFT, SDLK_ESCAPE, SDLK_a}) {
        supprimerParLeMenu();
        EXPECT_EQ(6, menu());
        SDL_GetKeyRepeat(&delai, &intervalle);
        EXPECT_EQ(0, delai) << "a held A would answer the question";
        EXPECT_TRUE(touche(autre));
        EXPECT_EQ(0, menu());
        EXPECT_TRUE(arbre.existe("liste/b"));
        EXPECT_EQ((std::vector<int>{0, 1, 0}), focus());
        SDL_GetKeyRepeat(&delai, &intervalle);
        EXPECT_EQ(500, delai);
        EXPECT_EQ(100, intervalle);
    }
    supprimerParLeMenu();
    EXPECT_TRUE(arbre.existe("liste/b"));
    touche(SDLK_LCTRL);
    EXPECT_FALSE(arbre.existe("liste/b"));
    EXPECT_EQ(0, menu());
    EXPECT_EQ((std::vector<int>{0, 0, 0}), focus());
    EXPECT_EQ("a", focusSur());
    EXPECT_EQ("", application().getSesErreurs());

    // A folder goes whole, as without the question.
    supprimerParLeMenu();
    touche(SDLK_LCTRL);
    EXPECT_FALSE(arbre.existe("liste/a"));
}

TEST_F(ReglagesSessionTest, TheQuestionIsAnsweredWithTheKeyGivenToOk)
{
    arbre.fichier("liste/b");
    arbre.fichier("liste/c");
    demarrer({{"confirm-delete", "yes"}, {"key-ok", "return"}});
    supprimerParLeMenu(SDLK_RETURN);
    touche(SDLK_LCTRL);
    EXPECT_TRUE(arbre.existe("liste/b"));
    EXPECT_TRUE(arbre.existe("liste/c"));
    supprimerParLeMenu(SDLK_RETURN);
    touche(SDLK_RETURN);
    EXPECT_NE(arbre.existe("liste/b"), arbre.existe("liste/c"));
}

// The question is drawn where the first message line would be, and the hint
// where "A : OK" is: the frame is the one of a message of the same text but
// for the hint, which reaches further right.
struct CasQuestion {
    const char* nom;
    const char* coupe;  // the name as its label shows it: 10 bytes at most
};

class ReglagesQuestionTest : public ReglagesSessionTest,
                             public testing::WithParamInterface<CasQuestion> {};

TEST_P(ReglagesQuestionTest, TheQuestionStandsInTheMessageBox)
{
    const std::string nom = GetParam().nom;
    arbre.fichier("liste/" + nom);
    demarrer({{"confirm-delete", "yes"}});
    supprimerParLeMenu();
    SDL_Surface* ecran = AccesInterface::ecran(interface());
    const auto copie = [ecran] {
        const Uint8* pixels = static_cast<const Uint8*>(ecran->pixels);
        return std::vector<Uint8>(pixels, pixels + ecran->pitch * ecran->h);
    };
    interface().afficher();
    const std::vector<Uint8> question = copie();

    touche(SDLK_DOWN);
    AccesInterface::menu(interface()) = Interface::MENU_SUPPRIMER;
    application().ajouterErreur("Delete \"" + std::string(GetParam().coupe) + "\"?");
    interface().afficher();
    const std::vector<Uint8> message = copie();
    application().resetSesErreurs();

    const auto ligne = [ecran](const std::vector<Uint8>& image, int y) {
        return std::vector<Uint8>(image.begin() + y * ecran->pitch,
                                  image.begin() + (y + 1) * ecran->pitch);
    };
    for (int y = 0; y < 226; ++y) {
        ASSERT_EQ(ligne(message, y), ligne(question, y)) << "row " << y;
    }
    EXPECT_NE(ligne(message, 233), ligne(question, 233));
    // "A : Delete" starts where "A : OK" does, at x = 200.
    const auto premiereDifference = [&] {
        for (int y = 226; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * ecran->pitch + 2 * x);
                if (message[i] != question[i] || message[i + 1] != question[i + 1]) {
                    return x;
                }
            }
        }
        return -1;
    };
    EXPECT_GE(premiereDifference(), 200);
}

// With one column a font of 100 or more still gives labels room, and the
// question's usual line, three font heights down, would be below the screen:
// it stands a line above the hint instead, or at the top when even that is
// below. A message box whose lines are all below the screen shows only its
// background above the hint, so the question is what differs there.
class ReglagesGrandeQuestionTest : public ReglagesSessionTest,
                                   public testing::WithParamInterface<int> {};

TEST_P(ReglagesGrandeQuestionTest, TheQuestionStaysOnTheScreen)
{
    const int f = GetParam();
    arbre.fichier("liste/b");
    demarrer({{"confirm-delete", "yes"}, {"nb-icons-x", "1"}, {"font-size", std::to_string(f)}});
    supprimerParLeMenu();
    SDL_Surface* ecran = AccesInterface::ecran(interface());
    const auto lignes = [ecran](int fin) {
        const Uint8* pixels = static_cast<const Uint8*>(ecran->pixels);
        return std::vector<Uint8>(pixels, pixels + ecran->pitch * fin);
    };
    const int haut = std::max(0, 240 - 2 * f);  // where the question stands
    interface().afficher();
    const std::vector<Uint8> question = lignes(240 - f);
    touche(SDLK_DOWN);
    application().ajouterErreur("Delete \"b\"?");
    interface().afficher();
    application().resetSesErreurs();
    const std::vector<Uint8> message = lignes(240 - f);
    EXPECT_NE(message, question);
    const std::size_t avant = static_cast<std::size_t>(haut * ecran->pitch);
    EXPECT_TRUE(std::equal(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(avant),
                           question.begin()))
        << "the question starts above row " << haut;
}

INSTANTIATE_TEST_SUITE_P(FontSizes, ReglagesGrandeQuestionTest, testing::Values(80, 100, 110));

// The labels' cut with font-size 14 and 4 columns: 10 bytes, whole UTF-8
// characters only.
INSTANTIATE_TEST_SUITE_P(Names, ReglagesQuestionTest,
                         testing::Values(CasQuestion{"it's a name longer than a label", "it's a nam"},
                                         CasQuestion{"abcdefghi\xc3\xa9t\xc3\xa9", "abcdefghi"},
                                         CasQuestion{"$x `y`", "$x `y`"}));

TEST_F(ReglagesSessionTest, ResumeShowsThePlaceWithItsEntryOnScreen)
{
    arbre.dossier("liste/un");
    arbre.dossier("liste/un/deux");
    arbre.dossier("liste/un/deux/trois");
    for (int i = 0; i < 20; ++i) {
        arbre.fichier("liste/un/deux/trois/f" + std::to_string(100 + i));
    }
    const std::string trois = arbre.chemin("liste/un/deux/trois/");
    // f115 is the sixteenth entry: row 3, column 3, one row below the
    // first screen.
    demarrer({{"sort-order", "name"}, {"resume", "yes"}}, trois + "f115");
    EXPECT_EQ(trois, application().getSonRepertoireCourant());
    EXPECT_EQ((std::vector<int>{3, 3, 1}), focus());
    EXPECT_EQ("f115", focusSur());
    EXPECT_EQ("", session->messagesDeDemarrage());
}

struct CasReprise {
    const char* nom;
    Valeurs reglages;
    const char* place;  // under the tree
    const char* repertoire;
    const char* messages;
};

class ReglagesRepriseTest : public ReglagesSessionTest,
                            public testing::WithParamInterface<CasReprise> {};

// Wherever the place cannot be shown, start-up goes on as it would have.
TEST_P(ReglagesRepriseTest, APlaceThatCannotBeShownFallsBackAsBefore)
{
    const CasReprise c = GetParam();
    arbre.dossier("liste/un");
    arbre.fichier("liste/un/f1");
    arbre.fichier("liste/un/f2");
    arbre.fichier("liste/f0");
    demarrer(c.reglages, arbre.chemin(c.place));
    EXPECT_EQ(arbre.chemin(c.repertoire), application().getSonRepertoireCourant());
    EXPECT_EQ((std::vector<int>{0, 0, 0}), focus());
    EXPECT_EQ(c.messages, session->messagesDeDemarrage());
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReglagesRepriseTest,
    testing::Values(
        CasReprise{"WithoutResume", {{"sort-order", "name"}}, "liste/un/f2", "liste/", ""},
        CasReprise{"ResumeNo", {{"resume", "no"}}, "liste/un/f2", "liste/", ""},
        CasReprise{"EntryGone", {{"resume", "yes"}}, "liste/un/parti", "liste/un/", ""},
        CasReprise{"FolderGone",
                   {{"resume", "yes"}, {"sort-order", "name"}},
                   "liste/un/parti/f1", "liste/un/", "Permission denied.\n"},
        CasReprise{"NoEntryNamed", {{"resume", "yes"}}, "liste/un/", "liste/", ""}),
    [](const testing::TestParamInfo<CasReprise>& info) { return std::string(info.param.nom); });
