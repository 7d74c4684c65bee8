// Key-handling tests of the input loop on real trees, from focus moves to menu commands.

#include <gtest/gtest.h>

#include <SDL.h>
#include <dirent.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AccesInterface.h"
#include "Arbre.h"
#include "Interface.h"
#include "Harnais.h"
#include "Outils.h"
#include "Rangees.h"

// Key handling on real trees. No test here ever runs "Force execution" on a
// regular file, "Open" on a file that an extension or apps.txt would run,
// "Shut Down" or "Restart": each would replace the test process.

namespace {

const char* const OUVERTURE_IMPOSSIBLE = "Could not open the file.\n";

// saLigneFocus, saColonneFocus, saPremiereLigne, sonMenu.
using Vue = std::tuple<int, int, int, int>;

std::string nomDossier(int rang)
{
    return std::string("d") + char('0' + rang / 10) + char('0' + rang % 10);
}

// The program on a tree of its own: the theme at the top, the start
// directory liste/ below it.
class BoucleTest : public testing::Test {
protected:
    BoucleTest() { arbre.dossier("liste"); }

    void demarrer(const std::vector<SDL_Event>& evenements = {}, const std::string& repertoire = "")
    {
        ecrireTheme(arbre, repertoire.empty() ? arbre.chemin("liste/") : repertoire);
        dans.emplace(arbre.chemin());
        session.emplace(evenements);
        contenu = application().getSonContenu();
    }

    void fichiers(int nombre)
    {
        for (int i = 0; i < nombre; ++i) {
            arbre.fichier("liste/f" + std::to_string(100 + i) + ".dat");
        }
    }

    // Sixteen folders, d00 to d15, so that every slot of the four full rows
    // is a folder whatever order readdir gives; d00 holds one file.
    void dossiers()
    {
        for (int i = 0; i < 16; ++i) {
            arbre.dossier("liste/" + nomDossier(i));
        }
        arbre.fichier("liste/d00/dedans.dat", "D");
    }

    Interface& interface() { return session->interface(); }
    Application& application() { return session->application(); }

    // One key press, as the loop hands it over.
    bool touche(SDLKey code) { return interface().traiterTouche(code, contenu, 4, 3); }

    Vue vue()
    {
        return {AccesInterface::ligneFocus(interface()), AccesInterface::colonneFocus(interface()),
                AccesInterface::premiereLigne(interface()), AccesInterface::menu(interface())};
    }

    void placer(const Vue& v)
    {
        std::tie(AccesInterface::ligneFocus(interface()), AccesInterface::colonneFocus(interface()),
                 AccesInterface::premiereLigne(interface()), AccesInterface::menu(interface())) = v;
    }

    // Puts the focus on the entry of that name, with its row at the top.
    void focaliser(const std::string& nom, int menu = 0)
    {
        const auto [ligne, colonne] = position(nom);
        placer({ligne, colonne, ligne, menu});
    }

    std::pair<int, int> position(const std::string& nom) const { return positionDans(contenu, nom); }

    // The names in the loop's copy of the rows.
    std::set<std::string> noms() const { return noms(contenu); }

    static std::set<std::string> noms(const Application::Contenu& rangees)
    {
        const std::vector<std::string> tous = nomsDe(rangees);
        return {tous.begin(), tous.end()};
    }

    std::string nomA(int ligne, int colonne) const
    {
        const Element* entree =
            contenu[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)];
        return entree != nullptr ? entree->getSonNom() : "";
    }

    std::string repertoire() { return application().getSonRepertoireCourant(); }

    // Enters d00, copies its one file, and comes back to liste/.
    void copierDedans()
    {
        focaliser("d00");
        ASSERT_TRUE(touche(SDLK_LCTRL));
        ASSERT_EQ(arbre.chemin("liste/d00/"), repertoire());
        placer({0, 0, 0, 3});
        ASSERT_TRUE(touche(SDLK_LCTRL));
        ASSERT_TRUE(touche(SDLK_LALT));
        ASSERT_EQ(arbre.chemin("liste/"), repertoire());
        ASSERT_EQ(Vue(0, 0, 0, 0), vue());
    }

    Arbre arbre;
    std::optional<DansRepertoire> dans;
    std::optional<Session> session;
    Application::Contenu contenu;  // the loop's own copy
};

}  // namespace

/* Moving the focus */

struct CasDeplacement {
    Vue avant;
    SDLKey touche;
    Vue apres;
};

class BoucleDeplacementTest : public BoucleTest,
                              public testing::WithParamInterface<CasDeplacement> {};

// Fourteen entries, four to a row: rows 0 to 2 full, row 3 holds two.
TEST_P(BoucleDeplacementTest, FocusMovesOnlyOntoOccupiedSlotsAndScrollsByOneRow)
{
    const CasDeplacement c = GetParam();
    fichiers(14);
    demarrer();
    placer(c.avant);
    EXPECT_TRUE(touche(c.touche));
    EXPECT_EQ(c.apres, vue());
}

INSTANTIATE_TEST_SUITE_P(Moves, BoucleDeplacementTest,
                         testing::Values(CasDeplacement{{2, 0, 0, 0}, SDLK_DOWN, {3, 0, 1, 0}},
                                         CasDeplacement{{3, 0, 1, 0}, SDLK_UP, {2, 0, 1, 0}},
                                         CasDeplacement{{1, 0, 1, 0}, SDLK_UP, {0, 0, 0, 0}},
                                         CasDeplacement{{0, 2, 0, 0}, SDLK_UP, {0, 2, 0, 0}},
                                         CasDeplacement{{0, 1, 0, 0}, SDLK_DOWN, {1, 1, 0, 0}},
                                         // The row below is too short to reach the column.
                                         CasDeplacement{{2, 3, 0, 0}, SDLK_DOWN, {2, 3, 0, 0}},
                                         CasDeplacement{{2, 2, 0, 0}, SDLK_DOWN, {2, 2, 0, 0}},
                                         CasDeplacement{{3, 1, 1, 0}, SDLK_DOWN, {3, 1, 1, 0}},
                                         // Right never goes on to the next row.
                                         CasDeplacement{{0, 3, 0, 0}, SDLK_RIGHT, {0, 3, 0, 0}},
                                         CasDeplacement{{3, 1, 1, 0}, SDLK_RIGHT, {3, 1, 1, 0}},
                                         CasDeplacement{{1, 2, 0, 0}, SDLK_RIGHT, {1, 3, 0, 0}},
                                         CasDeplacement{{1, 0, 0, 0}, SDLK_LEFT, {1, 0, 0, 0}},
                                         CasDeplacement{{1, 2, 0, 0}, SDLK_LEFT, {1, 1, 0, 0}},
                                         CasDeplacement{{1, 2, 0, 0}, SDLK_a, {1, 2, 0, 0}}));

TEST_F(BoucleTest, ScrollingDownAndBackUp)
{
    fichiers(16);
    demarrer();
    placer({2, 0, 0, 0});
    const std::vector<std::pair<SDLKey, Vue>> pas = {{SDLK_DOWN, {3, 0, 1, 0}},
                                                     {SDLK_UP, {2, 0, 1, 0}},
                                                     {SDLK_UP, {1, 0, 1, 0}},
                                                     {SDLK_UP, {0, 0, 0, 0}}};
    for (const auto& [code, attendue] : pas) {
        EXPECT_TRUE(touche(code));
        EXPECT_EQ(attendue, vue());
    }
}

/* The menu */

TEST_F(BoucleTest, MenuHighlightRunsThroughItsEightEntriesBothWays)
{
    fichiers(2);
    demarrer();
    placer({0, 1, 0, 0});
    ASSERT_TRUE(touche(SDLK_LSHIFT));
    ASSERT_EQ(Vue(0, 1, 0, 1), vue());
    // Down through the table and back to its first entry; Up the other way.
    const std::size_t n = std::size(Interface::ENTREES_MENU);
    for (std::size_t i = 1; i <= n; ++i) {
        EXPECT_TRUE(touche(SDLK_DOWN));
        EXPECT_EQ(Vue(0, 1, 0, Interface::ENTREES_MENU[i % n].code), vue());
    }
    for (std::size_t i = n; i-- > 0;) {
        EXPECT_TRUE(touche(SDLK_UP));
        EXPECT_EQ(Vue(0, 1, 0, Interface::ENTREES_MENU[i].code), vue());
    }
}

struct CasToucheMenu {
    SDLKey touche;
    int menuApres;
};

class BoucleToucheMenuTest : public BoucleTest,
                             public testing::WithParamInterface<CasToucheMenu> {};

TEST_P(BoucleToucheMenuTest, OnlyShiftAndAltCloseTheMenuAndNothingElseMoves)
{
    const CasToucheMenu c = GetParam();
    fichiers(8);
    demarrer();
    placer({1, 2, 1, 4});
    EXPECT_TRUE(touche(c.touche));
    EXPECT_EQ(Vue(1, 2, 1, c.menuApres), vue());
    EXPECT_EQ(arbre.chemin("liste/"), repertoire());
    EXPECT_EQ("", application().getSesErreurs());
}

INSTANTIATE_TEST_SUITE_P(Keys, BoucleToucheMenuTest,
                         testing::Values(CasToucheMenu{SDLK_LSHIFT, 0}, CasToucheMenu{SDLK_LALT, 0},
                                         CasToucheMenu{SDLK_ESCAPE, 4}, CasToucheMenu{SDLK_LEFT, 4},
                                         CasToucheMenu{SDLK_RIGHT, 4}, CasToucheMenu{SDLK_a, 4}));

TEST_F(BoucleTest, EscapeEndsTheLoopOnlyInTheNormalState)
{
    fichiers(2);
    demarrer();
    placer({0, 1, 0, 2});
    EXPECT_TRUE(touche(SDLK_ESCAPE));
    placer({0, 1, 0, 0});
    EXPECT_FALSE(touche(SDLK_ESCAPE));
}

/* Messages */

class BoucleMasqueTest : public BoucleTest, public testing::WithParamInterface<SDLKey> {};

TEST_P(BoucleMasqueTest, PendingMessagesMaskEveryKeyButLeftCtrl)
{
    dossiers();
    demarrer();
    for (int menu : {0, 3}) {
        SCOPED_TRACE(menu);
        focaliser("d00", menu);
        const Vue avant = vue();
        application().ajouterErreur("x");
        EXPECT_TRUE(touche(GetParam()));
        EXPECT_EQ(avant, vue());
        EXPECT_EQ("x\n", application().getSesErreurs());
        EXPECT_EQ(arbre.chemin("liste/"), repertoire());
        application().resetSesErreurs();
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, BoucleMasqueTest,
                         testing::Values(SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_LSHIFT,
                                         SDLK_LALT, SDLK_ESCAPE, SDLK_RETURN, SDLK_a));

TEST_F(BoucleTest, LeftCtrlThatClearsMessagesDoesNothingElse)
{
    dossiers();
    arbre.fichier("liste/victime.dat", "V");
    demarrer();

    focaliser("d00");
    const Vue surDossier = vue();
    application().ajouterErreur("x");
    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_EQ("", application().getSesErreurs());
    EXPECT_EQ(surDossier, vue());
    EXPECT_EQ(arbre.chemin("liste/"), repertoire());

    // The menu left open behind the messages is still open, on "Delete".
    focaliser("victime.dat", 6);
    const Vue surFichier = vue();
    application().ajouterErreur("x");
    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_EQ("", application().getSesErreurs());
    EXPECT_EQ(surFichier, vue());
    EXPECT_TRUE(arbre.existe("liste/victime.dat"));

    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_FALSE(arbre.existe("liste/victime.dat"));
    EXPECT_EQ(Vue(0, 0, 0, 0), vue());
}

/* Commands that do nothing on the wrong kind */

struct CasSansEffet {
    const char* nom;
    const char* entree;
    int code;
};

class BoucleSansEffetTest : public BoucleTest, public testing::WithParamInterface<CasSansEffet> {};

TEST_P(BoucleSansEffetTest, CommandForAnotherKindLeavesTheMenuOpen)
{
    const CasSansEffet c = GetParam();
    arbre.dossier("liste/boite");
    arbre.fichier("liste/source.dat", "S");
    arbre.fichier("liste/victime.dat", "V");
    arbre.lien("boite", "liste/lien");
    demarrer();
    focaliser("source.dat", 3);
    ASSERT_TRUE(touche(SDLK_LCTRL));  // Copy

    focaliser(c.entree, c.code);
    const Vue avant = vue();
    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_EQ(avant, vue());
    EXPECT_EQ("", application().getSesErreurs());
    EXPECT_EQ(arbre.chemin("liste/"), repertoire());
    EXPECT_EQ("V", arbre.lire("liste/victime.dat"));
    EXPECT_FALSE(arbre.existe("liste/boite/source.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, BoucleSansEffetTest,
    testing::Values(CasSansEffet{"ForceExecutionOnAFolder", "boite", 2},
                    CasSansEffet{"ForceExecutionOnALink", "lien", 2},
                    CasSansEffet{"PasteIntoFolderOnAFile", "victime.dat", 5},
                    CasSansEffet{"PasteIntoFolderOnALinkToAFolder", "lien", 5}),
    [](const testing::TestParamInfo<CasSansEffet>& info) { return std::string(info.param.nom); });

/* Copy, paste and delete */

TEST_F(BoucleTest, CopyDoesNotReadTheDirectoryAgain)
{
    fichiers(6);
    arbre.dossier("liste/boite");
    demarrer();
    arbre.fichier("liste/apparu.dat");
    focaliser("f100.dat", 3);
    const Vue avant = vue();
    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_EQ(Vue(std::get<0>(avant), std::get<1>(avant), std::get<2>(avant), 0), vue());
    EXPECT_EQ(0u, noms().count("apparu.dat"));
    EXPECT_EQ(0u, noms(application().getSonContenu()).count("apparu.dat"));
    EXPECT_FALSE(arbre.existe("liste/boite/f100.dat"));

    // The clipboard names the entry: pasting into a folder copies it there.
    focaliser("boite", 5);
    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_TRUE(arbre.existe("liste/boite/f100.dat"));
    EXPECT_EQ(1u, noms().count("apparu.dat"));
}

TEST_F(BoucleTest, PasteReadsAgainAndKeepsTheFocus)
{
    dossiers();
    demarrer();
    ASSERT_NO_FATAL_FAILURE(copierDedans());

    placer({3, 2, 1, 4});
    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_EQ(Vue(3, 2, 1, 0), vue());
    EXPECT_EQ("D", arbre.lire("liste/dedans.dat"));
    EXPECT_EQ(1u, noms().count("dedans.dat"));
}

TEST_F(BoucleTest, PasteIntoFolderReadsAgainAndKeepsTheFocus)
{
    dossiers();
    demarrer();
    ASSERT_NO_FATAL_FAILURE(copierDedans());

    placer({3, 2, 1, 5});
    const std::string cible = nomA(3, 2);
    arbre.fichier("liste/apparu.dat");
    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_EQ(Vue(3, 2, 1, 0), vue());
    EXPECT_EQ("D", arbre.lire("liste/" + cible + "/dedans.dat"));
    EXPECT_EQ(1u, noms().count("apparu.dat"));
}

class BoucleCaseVideTest : public BoucleTest, public testing::WithParamInterface<int> {};

TEST_P(BoucleCaseVideTest, FocusLeftOnAnEmptySlotByAPasteGoesBackToTheFirstEntry)
{
    dossiers();
    demarrer();
    placer({3, 2, 1, GetParam()});
    // All but five entries, the focused one among them, vanish behind the
    // browser's back: slot 3,2 is empty after the re-read.
    const std::string gardee = nomA(3, 2);
    int restent = 0;
    for (int i = 0; i < 16; ++i) {
        const std::string nom = nomDossier(i);
        if (nom != gardee && ++restent > 4) {
            std::filesystem::remove_all(arbre.chemin("liste/" + nom));
        }
    }
    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_EQ(Vue(0, 0, 0, 0), vue());
    EXPECT_EQ(5u, noms().size());
    EXPECT_EQ(arbre.chemin("liste/"), repertoire());
}

INSTANTIATE_TEST_SUITE_P(PasteAndPasteIntoFolder, BoucleCaseVideTest, testing::Values(4, 5));

TEST_F(BoucleTest, DeleteRemovesTheEntryAndPutsTheFocusOnTheFirst)
{
    dossiers();
    demarrer();
    placer({3, 2, 1, 6});
    const std::string victime = nomA(3, 2);
    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_EQ(Vue(0, 0, 0, 0), vue());
    EXPECT_FALSE(arbre.existe("liste/" + victime));
    EXPECT_EQ(0u, noms().count(victime));
    EXPECT_EQ(15u, noms().size());
}

/* Changing directory and opening */

class BoucleEntrerTest : public BoucleTest, public testing::WithParamInterface<int> {};

TEST_P(BoucleEntrerTest, EnteringAFolderAndGoingUpPutTheFocusOnTheFirstEntry)
{
    dossiers();
    demarrer();
    focaliser("d00", GetParam());
    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_EQ(arbre.chemin("liste/d00/"), repertoire());
    EXPECT_EQ(Vue(0, 0, 0, 0), vue());
    EXPECT_EQ(std::set<std::string>{"dedans.dat"}, noms());

    EXPECT_TRUE(touche(SDLK_LALT));
    EXPECT_EQ(arbre.chemin("liste/"), repertoire());
    placer({3, 2, 1, 0});
    EXPECT_TRUE(touche(SDLK_LALT));
    EXPECT_EQ(arbre.chemin(), repertoire());
    EXPECT_EQ(Vue(0, 0, 0, 0), vue());
    EXPECT_EQ(1u, noms().count("liste"));
    EXPECT_EQ("", application().getSesErreurs());
}

// Left Ctrl in the normal state, and "Open" in the menu.
INSTANTIATE_TEST_SUITE_P(NormalAndMenu, BoucleEntrerTest, testing::Values(0, 1));

struct CasOuvrir {
    const char* nom;
    int menu;
};

class BoucleOuvrirTest : public BoucleTest, public testing::WithParamInterface<CasOuvrir> {};

TEST_P(BoucleOuvrirTest, WhatCannotBeOpenedAddsAMessage)
{
    const CasOuvrir c = GetParam();
    arbre.fichier("liste/texte.dat", "T");  // no apps.txt: nothing opens .dat
    arbre.lien("texte.dat", "liste/lien");
    demarrer();
    focaliser(c.nom, c.menu);
    const auto [ligne, colonne] = position(c.nom);
    EXPECT_TRUE(touche(SDLK_LCTRL));
    EXPECT_EQ(OUVERTURE_IMPOSSIBLE, application().getSesErreurs());
    EXPECT_EQ(Vue(ligne, colonne, ligne, 0), vue());
    EXPECT_EQ(arbre.chemin("liste/"), repertoire());
}

INSTANTIATE_TEST_SUITE_P(Entries, BoucleOuvrirTest,
                         testing::Values(CasOuvrir{"lien", 0}, CasOuvrir{"lien", 1},
                                         CasOuvrir{"texte.dat", 0}, CasOuvrir{"texte.dat", 1}));

/* A table without entries */

TEST_F(BoucleTest, WithoutAnyEntryCommandsOnTheFocusedEntryDoNothing)
{
    // A relative start directory that is empty: the climb ends at the empty
    // path, with every row empty.
    arbre.dossier("vide");
    demarrer({}, "vide/");
    ASSERT_EQ("There are no files.\nPermission denied.\n", session->messagesDeDemarrage());
    ASSERT_EQ("", repertoire());
    ASSERT_TRUE(noms().empty());

    for (SDLKey code : {SDLK_LCTRL, SDLK_DOWN, SDLK_RIGHT}) {
        EXPECT_TRUE(touche(code));
        EXPECT_EQ(Vue(0, 0, 0, 0), vue());
    }
    for (int code : {1, 2, 3, 5, 6}) {
        SCOPED_TRACE(code);
        placer({0, 0, 0, code});
        EXPECT_TRUE(touche(SDLK_LCTRL));
        EXPECT_EQ(Vue(0, 0, 0, code), vue());
    }
    EXPECT_EQ("", application().getSesErreurs());
    EXPECT_EQ("", repertoire());
    // A frame without a path or any entry still draws.
    interface().afficher();
}

/* The loop itself */

TEST_F(BoucleTest, EventsOtherThanKeyPressesOnlyRedraw)
{
    fichiers(2);
    SDL_Event quitter{};
    quitter.type = SDL_QUIT;
    SDL_Event relachee = toucheEnfoncee(SDLK_ESCAPE);
    relachee.type = SDL_KEYUP;
    relachee.key.state = SDL_RELEASED;
    SDL_Event autre{};
    autre.type = SDL_USEREVENT;
    demarrer({quitter, relachee, autre, toucheEnfoncee(SDLK_RIGHT)});
    EXPECT_EQ(Vue(0, 1, 0, 0), vue());
}

TEST_F(BoucleTest, EscapeWithAMessagePendingDoesNotEndTheLoop)
{
    arbre.fichier("liste/texte.dat");
    // Open adds a message; Escape and Down are masked by it; Left Ctrl
    // clears it, and only then does the Escape of the session end the loop.
    demarrer({toucheEnfoncee(SDLK_LCTRL), toucheEnfoncee(SDLK_ESCAPE), toucheEnfoncee(SDLK_DOWN),
              toucheEnfoncee(SDLK_LCTRL)});
    EXPECT_EQ("", session->messagesDeDemarrage());
    EXPECT_EQ("", application().getSesErreurs());
    EXPECT_EQ(Vue(0, 0, 0, 0), vue());
}

/* Page and letter jumps */

namespace {

// Rows of four slots holding entries of these names in reading order, as
// the Application lays a listing out; the rows own their entries.
class Rangees {
public:
    explicit Rangees(const std::vector<std::string>& noms, int nx = 4)
        : sonContenu(Application::LIGNES, std::vector<Element*>(static_cast<std::size_t>(nx)))
    {
        for (std::size_t i = 0; i < noms.size(); ++i) {
            sesEntrees.push_back(std::make_unique<Element>(noms[i], DT_REG));
            sonContenu[i / static_cast<std::size_t>(nx)][i % static_cast<std::size_t>(nx)] =
                sesEntrees.back().get();
        }
    }
    const Application::Contenu& contenu() const { return sonContenu; }

private:
    std::vector<std::unique_ptr<Element>> sesEntrees;
    Application::Contenu sonContenu;
};

std::vector<std::string> numerotes(int nombre)
{
    std::vector<std::string> noms;
    for (int i = 0; i < nombre; ++i) {
        noms.push_back("f" + std::to_string(100 + i));
    }
    return noms;
}

// ligne, colonne, premiere ligne.
using Position = std::tuple<int, int, int>;

Position enTuple(const Interface::Position& p) { return {p.ligne, p.colonne, p.premiereLigne}; }

struct CasPage {
    const char* nom;
    int entrees;
    Position avant;
    int sens;
    Position apres;
};

class BouclePageTest : public testing::TestWithParam<CasPage> {};

// Four entries a row, three rows on screen.
TEST_P(BouclePageTest, APageMovesTheFocusAndTheGridByAScreenAsFarAsTheListingGoes)
{
    const CasPage c = GetParam();
    const Rangees rangees(numerotes(c.entrees));
    const auto [ligne, colonne, premiere] = c.avant;
    EXPECT_EQ(c.apres, enTuple(Interface::sauterPage(rangees.contenu(), {ligne, colonne, premiere},
                                                     3, c.sens)));
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, BouclePageTest,
    testing::Values(
        // Forty entries: rows 0 to 9.
        CasPage{"DownAScreen", 40, {1, 1, 0}, 1, {4, 1, 3}},
        CasPage{"DownFromTheMiddleOfTheScreen", 40, {5, 2, 4}, 1, {8, 2, 7}},
        CasPage{"DownPastTheEndStopsOnTheLastRow", 40, {7, 1, 6}, 1, {9, 1, 7}},
        CasPage{"DownPastTheEndWithTheLastRowShowing", 40, {8, 3, 7}, 1, {9, 3, 7}},
        CasPage{"DownOnTheLastRow", 40, {9, 0, 7}, 1, {9, 0, 7}},
        CasPage{"UpAScreen", 40, {9, 1, 7}, -1, {6, 1, 4}},
        CasPage{"UpWithTheGridStoppingAtTheTop", 40, {3, 0, 1}, -1, {0, 0, 0}},
        CasPage{"UpPastTheStart", 40, {2, 3, 1}, -1, {0, 3, 0}},
        CasPage{"UpOnRowZero", 40, {0, 2, 0}, -1, {0, 2, 0}},
        // Fourteen: row 3 holds two entries.
        CasPage{"DownOntoAShortLastRow", 14, {0, 1, 0}, 1, {3, 1, 3}},
        CasPage{"DownOntoAShortLastRowPastItsEnd", 14, {0, 3, 0}, 1, {3, 1, 3}},
        CasPage{"DownPastTheEndOntoAShortLastRow", 14, {1, 2, 0}, 1, {3, 1, 1}},
        CasPage{"UpFromAShortLastRow", 14, {3, 1, 1}, -1, {0, 1, 0}},
        // Twelve: exactly one screen.
        CasPage{"DownOnAFullScreen", 12, {0, 2, 0}, 1, {2, 2, 0}},
        CasPage{"UpOnAFullScreen", 12, {2, 2, 0}, -1, {0, 2, 0}},
        CasPage{"DownOnOneEntry", 1, {0, 0, 0}, 1, {0, 0, 0}},
        CasPage{"UpOnOneEntry", 1, {0, 0, 0}, -1, {0, 0, 0}},
        CasPage{"DownOnNoEntry", 0, {0, 0, 0}, 1, {0, 0, 0}}),
    [](const testing::TestParamInfo<CasPage>& info) { return std::string(info.param.nom); });

TEST(BouclePageTest, TheLastRowOfAFullTableIsReached)
{
    const Rangees rangees(numerotes(4 * Application::LIGNES));
    const int derniere = Application::LIGNES - 1;
    EXPECT_EQ(Position(derniere, 3, derniere - 2),
              enTuple(Interface::sauterPage(rangees.contenu(), {derniere - 3, 3, derniere - 5}, 3,
                                            1)));
    EXPECT_EQ(Position(derniere, 3, derniere - 2),
              enTuple(Interface::sauterPage(rangees.contenu(), {derniere - 1, 3, derniere - 3}, 3,
                                            1)));
}

struct CasLettre {
    const char* nom;
    std::vector<std::string> noms;
    int avant;  // the focused entry, in reading order
    int sens;
    int apres;
};

class BoucleLettreTest : public testing::TestWithParam<CasLettre> {};

TEST_P(BoucleLettreTest, ALetterJumpGoesToTheFirstEntryOfTheNextOrPreviousRun)
{
    const CasLettre c = GetParam();
    const Rangees rangees(c.noms);
    // The grid's scroll is the case below.
    const Interface::Position apres =
        Interface::sauterLettre(rangees.contenu(), {c.avant / 4, c.avant % 4, c.avant / 4}, 3,
                                c.sens);
    EXPECT_EQ(std::make_pair(c.apres / 4, c.apres % 4), std::make_pair(apres.ligne, apres.colonne));
}

const std::vector<std::string> FRUITS = {"apple", "Avocado", "banana", "Blueberry", "blackcurrant",
                                         "cherry"};
// Digits and signs count as themselves, UTF-8 characters whole: é and ê
// share their lead byte.
const std::vector<std::string> MELANGE = {
    "1 up", "1942", "2048", "#tag", "Zelda", "zork", "\xC3\xA9t\xC3\xA9", "\xC3\xA9\xC3\xA9",
    "\xC3\xAA", "\xCE\xA9mega", "\xE4\xB8\xAD", "\xE4\xB8\xAD\xE6\x96\x87", "\xFF", "\x80"};

INSTANTIATE_TEST_SUITE_P(
    Jumps, BoucleLettreTest,
    testing::Values(
        CasLettre{"NextFromTheFirstOfARun", FRUITS, 0, 1, 2},
        CasLettre{"NextFromInsideARunMixedCase", FRUITS, 1, 1, 2},
        CasLettre{"NextAcrossRows", FRUITS, 3, 1, 5},
        CasLettre{"NextFromTheLastRun", FRUITS, 5, 1, 5},
        CasLettre{"PreviousFromInsideARun", FRUITS, 4, -1, 0},
        CasLettre{"PreviousFromTheStartOfARun", FRUITS, 5, -1, 2},
        CasLettre{"PreviousFromTheFirstRun", FRUITS, 1, -1, 1},
        CasLettre{"DigitsByThemselves", MELANGE, 0, 1, 2},
        CasLettre{"ADigitThenASign", MELANGE, 2, 1, 3},
        CasLettre{"ASignThenALetter", MELANGE, 3, 1, 4},
        CasLettre{"ALetterThenUtf8", MELANGE, 4, 1, 6},
        CasLettre{"Utf8SharingALeadByte", MELANGE, 6, 1, 8},
        CasLettre{"Utf8OfThreeBytes", MELANGE, 9, 1, 10},
        CasLettre{"BytesThatAreNotUtf8", MELANGE, 11, 1, 12},
        CasLettre{"AContinuationByteAlone", MELANGE, 12, 1, 13},
        CasLettre{"PreviousOverUtf8", MELANGE, 12, -1, 10},
        CasLettre{"PreviousToTheDigits", MELANGE, 3, -1, 2},
        // Runs of one entry each.
        CasLettre{"RunsOfOne", {"a", "b", "c"}, 0, 1, 1},
        CasLettre{"PreviousRunOfOne", {"a", "b", "c"}, 2, -1, 1},
        CasLettre{"OneEntry", {"a"}, 0, 1, 0},
        CasLettre{"OneRun", {"a", "A", "a"}, 1, 1, 1},
        // Unsorted: a letter may come back later, as a run of its own.
        CasLettre{"UnsortedNext", {"b1", "a1", "b2", "b3"}, 0, 1, 1},
        CasLettre{"UnsortedAgain", {"b1", "a1", "b2", "b3"}, 1, 1, 2},
        CasLettre{"UnsortedPrevious", {"b1", "a1", "b2", "b3"}, 3, -1, 1}),
    [](const testing::TestParamInfo<CasLettre>& info) { return std::string(info.param.nom); });

TEST(BoucleLettreTest, TheGridScrollsOnlyUntilTheFocusShows)
{
    std::vector<std::string> noms(30, "a");
    noms.insert(noms.end(), 10, "b");
    const Rangees rangees(noms);
    const auto sauter = [&rangees](Interface::Position depart, int sens) {
        return enTuple(Interface::sauterLettre(rangees.contenu(), depart, 3, sens));
    };
    // From row 1 of rows 0 to 2 on screen, to entry 30: row 7 at the bottom.
    EXPECT_EQ(Position(7, 2, 5), sauter({1, 1, 0}, 1));
    // Back to entry 0 from rows 7 to 9: row 0 at the top.
    EXPECT_EQ(Position(0, 0, 0), sauter({9, 1, 7}, -1));
    // A target already on screen scrolls nothing.
    EXPECT_EQ(Position(7, 2, 6), sauter({6, 0, 6}, 1));
}

struct CasInitiale {
    std::string nom;
    std::uint32_t initiale;
};

class BoucleInitialeTest : public testing::TestWithParam<CasInitiale> {};

TEST_P(BoucleInitialeTest, TheFirstCharacterCountsWholeAndLettersWithoutCase)
{
    EXPECT_EQ(GetParam().initiale, Interface::initiale(GetParam().nom));
}

INSTANTIATE_TEST_SUITE_P(
    Names, BoucleInitialeTest,
    testing::Values(CasInitiale{"apple", 'a'}, CasInitiale{"Apple", 'a'}, CasInitiale{"Zoo", 'z'},
                    CasInitiale{"9", '9'}, CasInitiale{"_x", '_'}, CasInitiale{"[", '['},
                    CasInitiale{"\xC3\xA9t\xC3\xA9", 0xA9C3}, CasInitiale{"\xC3\x89", 0x89C3},
                    CasInitiale{"\xE4\xB8\xAD", 0xADB8E4},
                    CasInitiale{"\xF0\x9F\x8E\xAE", 0xAE8E9FF0},
                    // A sequence cut short, or no sequence at all: its bytes.
                    CasInitiale{"\xC3", 0xC3}, CasInitiale{"\xE4\xB8x", 0xB8E4},
                    CasInitiale{"\x80\x80", 0x80}, CasInitiale{"\xFF\x80", 0xFF}));

}  // namespace

// The jumps as the loop takes them: with the keys given, in the grid only.
class BoucleSautTest : public BoucleTest {
protected:
    void demarrerAvecSauts(const std::vector<SDL_Event>& evenements = {})
    {
        ecrireTheme(arbre, arbre.chemin("liste/"),
                    {{"key-page-down", "page down"}, {"key-page-up", "page up"},
                     {"key-next-letter", "tab"}, {"key-previous-letter", "backspace"},
                     {"sort-order", "name"}});
        dans.emplace(arbre.chemin());
        session.emplace(evenements);
        contenu = application().getSonContenu();
    }
};

TEST_F(BoucleSautTest, TheKeysGivenJumpInTheGrid)
{
    fichiers(30);
    arbre.fichier("liste/g.dat");
    demarrerAvecSauts();
    // 31 entries: f100 to f129 in rows 0 to 7, then g.dat, alone in its run.
    const std::vector<std::pair<SDLKey, Vue>> pas = {
        {SDLK_PAGEDOWN, {3, 0, 3, 0}}, {SDLK_PAGEDOWN, {6, 0, 6, 0}},
        {SDLK_PAGEDOWN, {7, 0, 6, 0}}, {SDLK_PAGEUP, {4, 0, 3, 0}},
        {SDLK_TAB, {7, 2, 5, 0}},      {SDLK_BACKSPACE, {0, 0, 0, 0}},
        {SDLK_TAB, {7, 2, 5, 0}},      {SDLK_TAB, {7, 2, 5, 0}}};
    for (const auto& [code, attendue] : pas) {
        EXPECT_TRUE(touche(code));
        EXPECT_EQ(attendue, vue());
    }
}

TEST_F(BoucleSautTest, WithoutTheirSettingsTheKeysDoNothing)
{
    fichiers(30);
    demarrer();
    for (SDLKey code : {SDLK_PAGEDOWN, SDLK_PAGEUP, SDLK_TAB, SDLK_BACKSPACE}) {
        EXPECT_TRUE(touche(code));
        EXPECT_EQ(Vue(0, 0, 0, 0), vue());
    }
}

class BoucleSautMasqueTest : public BoucleSautTest, public testing::WithParamInterface<SDLKey> {};

TEST_P(BoucleSautMasqueTest, TheMenuTheQuestionAndMessagesTakeNoJump)
{
    fichiers(30);
    demarrerAvecSauts();
    placer({0, 0, 0, Interface::MENU_COPIER});
    EXPECT_TRUE(touche(GetParam()));
    EXPECT_EQ(Vue(0, 0, 0, Interface::MENU_COPIER), vue());
    AccesInterface::suppression(interface()) = "f100.dat";
    placer({0, 0, 0, Interface::MENU_SUPPRIMER});
    EXPECT_TRUE(touche(GetParam()));
    // Any key but A answers the question with no: the entry stays.
    EXPECT_EQ(Vue(0, 0, 0, 0), vue());
    EXPECT_TRUE(arbre.existe("liste/f100.dat"));
    application().ajouterErreur("x");
    EXPECT_TRUE(touche(GetParam()));
    EXPECT_EQ(Vue(0, 0, 0, 0), vue());
    EXPECT_EQ("x\n", application().getSesErreurs());
}

INSTANTIATE_TEST_SUITE_P(Keys, BoucleSautMasqueTest,
                         testing::Values(SDLK_PAGEDOWN, SDLK_PAGEUP, SDLK_TAB, SDLK_BACKSPACE));

// The harness gives up on a loop that takes no event after 30 s, but under
// an emulator only after CTest's own 60 s, whose timeout scripts/cross runs
// again.
struct CasBorne {
    const char* nom;
    const char* emulateur;
    int attendu;
};

class BoucleBorneTest : public ::testing::TestWithParam<CasBorne> {};

TEST_P(BoucleBorneTest, TheHarnessWaitsLongerThanCTestUnderAnEmulator)
{
    const CasBorne& cas = GetParam();
    EXPECT_EQ(cas.attendu, Joueur::borneSecondes(cas.emulateur));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, BoucleBorneTest,
    ::testing::Values(CasBorne{"SurLHote", nullptr, 30}, CasBorne{"Vide", "", 30},
                      CasBorne{"SousEmulateur", "qemu-mipsel -L /sysroot", 120}),
    [](const ::testing::TestParamInfo<CasBorne>& info) { return std::string(info.param.nom); });
