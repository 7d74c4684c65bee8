// Key-handling tests of the input loop on real trees, from focus moves to menu commands.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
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
