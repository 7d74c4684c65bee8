// Model and input-loop tests on hostile trees.

#include <gtest/gtest.h>

#include <SDL.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Application.h"
#include "Arbre.h"
#include "Harnais.h"
#include "Interface.h"
#include "NomsHostiles.h"
#include "Outils.h"
#include "Rangees.h"

// Hostile file systems on real temporary trees: huge folders, awkward
// names, links that lead nowhere or in circles, folders that cannot be read
// or that change behind the browser's back. The model must keep working,
// report what the design reports, and touch nothing but what it was asked
// to touch: every test compares the whole tree before and after.

/* Counting readdir */

// The reads of the directory stream, counted by a readdir of the test
// program's own that the model's calls reach before the C library's: the
// only way to see from outside that a read stops once the rows are full.
namespace {
std::atomic<long> lecturesRepertoire{0};
}  // namespace

extern "C" struct dirent* readdir(DIR* dossier)
{
    using Lecture = struct dirent* (*)(DIR*);
    // With 64-bit file offsets on a 32-bit C library, the header maps
    // readdir onto readdir64: this very definition then stands for that one.
    static const Lecture suivante = reinterpret_cast<Lecture>(
        dlsym(RTLD_NEXT, sizeof(off_t) > sizeof(long) ? "readdir64" : "readdir"));
    ++lecturesRepertoire;
    return suivante(dossier);
}

namespace {

const char* const ACCES_REFUSE = "Permission denied.\n";
const char* const AUCUN_FICHIER = "There are no files.\n";

/* The whole tree, to see what changed */

// Relative path -> "d" for a folder, "f:" and the contents for a file,
// "l:" and the target for a symbolic link, "o" for anything else.
using Instantane = std::map<std::string, std::string>;

Instantane* instantaneEnCours = nullptr;
std::size_t longueurRacine = 0;

int noter(const char* chemin, const struct stat* etat, int, struct FTW* position)
{
    if (position->level == 0) {
        return 0;
    }
    const std::string relatif = std::string(chemin).substr(longueurRacine);
    std::string valeur = "o";
    if (S_ISDIR(etat->st_mode)) {
        valeur = "d";
    } else if (S_ISLNK(etat->st_mode)) {
        std::vector<char> cible(static_cast<std::size_t>(etat->st_size) + 1, '\0');
        const ssize_t n = readlink(chemin, cible.data(), cible.size());
        valeur = "l:" + std::string(cible.data(), n < 0 ? 0 : static_cast<std::size_t>(n));
    } else if (S_ISREG(etat->st_mode)) {
        std::string contenu;
        const int fd = open(chemin, O_RDONLY);
        char tampon[4096];
        for (ssize_t n; fd >= 0 && (n = read(fd, tampon, sizeof tampon)) > 0;) {
            contenu.append(tampon, static_cast<std::size_t>(n));
        }
        if (fd >= 0) {
            close(fd);
        }
        valeur = "f:" + contenu;
    }
    (*instantaneEnCours)[relatif] = valeur;
    return 0;
}

Instantane instantane(const Arbre& arbre)
{
    Instantane releve;
    instantaneEnCours = &releve;
    longueurRacine = arbre.chemin().size();
    // FTW_PHYS: links are noted, never followed, loops included.
    nftw(arbre.chemin().c_str(), noter, 16, FTW_PHYS);
    instantaneEnCours = nullptr;
    return releve;
}

/* The model on a tree */

std::set<std::string> noms(const Application& application)
{
    const std::vector<std::string> lus = nomsDe(application.getSonContenu());
    return {lus.begin(), lus.end()};
}

const Element* entreeNommee(const Application& application, const std::string& nom)
{
    return chercher(application.getSonContenu(), nom);
}

// A tree with config.txt at its top, entered for the test's lifetime; the
// Application is built on demand, starting in the given folder of the tree.
class ModeleHostile {
public:
    explicit ModeleHostile(const std::string& depart = "")
        : arbre(), dans(arbre.chemin()), sonDepart(depart), sonApplication()
    {
    }

    Application& application(const std::map<std::string, std::string>& reglages = {})
    {
        if (sonApplication == nullptr) {
            arbre.fichier("config.txt", configuration(arbre.chemin(sonDepart), reglages));
            sonApplication.reset(new Application());
        }
        return *sonApplication;
    }

    Arbre arbre;

private:
    DansRepertoire dans;
    std::string sonDepart;
    std::unique_ptr<Application> sonApplication;
};

/* A huge folder */

TEST(HostileTest, HundredThousandEntriesFillEveryRowAndTheReadStops)
{
    ModeleHostile modele("grand/");
    modele.arbre.dossier("grand");
    const int total = 100000;
    for (int i = 0; i < total; ++i) {
        const std::string nom = modele.arbre.chemin("grand/e" + std::to_string(total + i));
        const int fd = open(nom.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << nom;
        close(fd);
    }
    Application& application = modele.application();

    lecturesRepertoire = 0;
    application.lireRepertoire();
    const long lectures = lecturesRepertoire;

    EXPECT_EQ("", application.getSesErreurs());
    const Application::Contenu contenu = application.getSonContenu();
    ASSERT_EQ(1000u, contenu.size());
    std::set<std::string> places;
    for (const auto& rangee : contenu) {
        ASSERT_EQ(4u, rangee.size());
        for (const Element* e : rangee) {
            ASSERT_NE(nullptr, e) << "every slot of the 1000 rows of 4 is filled";
            EXPECT_EQ(Element::FICHIER, e->getSonType());
            places.insert(e->getSonNom());
        }
    }
    EXPECT_EQ(4000u, places.size()) << "4000 different entries, none twice";
    for (const std::string& nom : places) {
        EXPECT_TRUE(modele.arbre.existe("grand/" + nom)) << nom;
    }
    // 4000 entries, at most "." and "..", and the one entry that finds no
    // room: not the 100,000 of the folder.
    EXPECT_LE(lectures, 4003);
    EXPECT_GE(lectures, 4001);
}

/* Awkward names */

class NomHostileTest : public testing::TestWithParam<NomHostile> {};

// The file f/N and the folder d/N (holding "inside") are read under exactly
// their name, the folder is entered, the file is pasted into the folder and
// deleted, and nothing else in the tree changes.
TEST_P(NomHostileTest, IsReadCopiedPastedAndDeletedUnderExactlyItsName)
{
    const std::string nom = GetParam().nom;
    ModeleHostile modele("f/");
    Arbre& arbre = modele.arbre;
    arbre.dossier("f");
    arbre.dossier("d");
    arbre.fichier("f/" + nom, "contents of the hostile file");
    arbre.dossier("d/" + nom);
    arbre.fichier("d/" + nom + "/inside", "inside");
    // Names that a badly quoted command would reach instead.
    for (const char* leurre : {"a", "b", "f/a", "f/b", "pwned", "d/x"}) {
        arbre.fichier(leurre, "canary");
    }
    arbre.fichier("f/.hidden", "canary");
    Application& application = modele.application();

    application.lireRepertoire();
    ASSERT_EQ("", application.getSesErreurs());
    const Element* fichier = entreeNommee(application, nom);
    ASSERT_NE(nullptr, fichier) << "the name is read byte for byte";
    EXPECT_EQ(Element::FICHIER, fichier->getSonType());
    EXPECT_EQ(GetParam().extension, fichier->getSonExtension());
    const std::string etiquette = Interface::couperEtiquette(nom, 10);
    EXPECT_EQ(0u, nom.compare(0, etiquette.size(), etiquette)) << "the label is a prefix";

    application.changerRepertoire("..");
    application.changerRepertoire("d");
    application.lireRepertoire();
    const Element* dossier = entreeNommee(application, nom);
    ASSERT_NE(nullptr, dossier);
    EXPECT_EQ(Element::DOSSIER, dossier->getSonType());
    application.changerRepertoire(nom);
    application.lireRepertoire();
    EXPECT_EQ("", application.getSesErreurs());
    EXPECT_EQ(arbre.chemin("d/" + nom + "/"), application.getSonRepertoireCourant());
    EXPECT_EQ(std::set<std::string>{"inside"}, noms(application));

    application.changerRepertoire("..");
    application.changerRepertoire("..");
    application.changerRepertoire("f");
    application.lireRepertoire();
    Instantane attendu = instantane(arbre);
    application.copier(nom);
    application.changerRepertoire("..");
    application.changerRepertoire("d");
    application.coller(nom);
    attendu["d/" + nom + "/" + nom] = "f:contents of the hostile file";
    EXPECT_EQ(attendu, instantane(arbre)) << "the paste adds the copy and nothing else";

    application.changerRepertoire("..");
    application.changerRepertoire("f");
    application.supprimer(nom);
    attendu.erase("f/" + nom);
    EXPECT_EQ(attendu, instantane(arbre)) << "the delete removes the file and nothing else";
    EXPECT_EQ("", application.getSesErreurs());
}

INSTANTIATE_TEST_SUITE_P(Names, NomHostileTest, testing::ValuesIn(NOMS_HOSTILES), etiquetteDe);

/* Symbolic links */

TEST(HostileTest, LinksAreOtherEntriesAndAreNeverFollowed)
{
    ModeleHostile modele("liens/");
    Arbre& arbre = modele.arbre;
    arbre.dossier("liens");
    arbre.dossier("cible");
    arbre.fichier("cible/canary", "canary");
    arbre.lien("nowhere", "liens/broken");
    arbre.lien("loop-b", "liens/loop-a");
    arbre.lien("loop-a", "liens/loop-b");
    arbre.lien("self", "liens/self");
    arbre.lien("..", "liens/up");
    arbre.lien(arbre.chemin("cible"), "liens/to-folder");
    arbre.dossier("liens/into");
    Application& application = modele.application();

    application.lireRepertoire();
    EXPECT_EQ("", application.getSesErreurs());
    for (const char* nom : {"broken", "loop-a", "loop-b", "self", "up", "to-folder"}) {
        const Element* lien = entreeNommee(application, nom);
        ASSERT_NE(nullptr, lien) << nom;
        EXPECT_EQ(Element::AUTRE, lien->getSonType()) << nom;
        EXPECT_EQ("", lien->getSonExtension()) << nom;
    }

    // The loop never enters such an entry; the model, asked to, finds it
    // cannot open a loop and climbs back with the message.
    application.changerRepertoire("self");
    application.lireRepertoire();
    EXPECT_EQ(ACCES_REFUSE, application.getSesErreurs());
    EXPECT_EQ(arbre.chemin("liens/"), application.getSonRepertoireCourant());
    application.resetSesErreurs();

    // Copying a loop copies the link itself, and deleting a link to a
    // folder removes the link, not what it leads to.
    Instantane attendu = instantane(arbre);
    application.copier("loop-a");
    application.coller("into");
    attendu["liens/into/loop-a"] = "l:loop-b";
    application.supprimer("to-folder");
    attendu.erase("liens/to-folder");
    application.supprimer("self");
    attendu.erase("liens/self");
    EXPECT_EQ(attendu, instantane(arbre));
    EXPECT_EQ("", application.getSesErreurs());
}

/* A folder that cannot be read */

TEST(HostileTest, AFolderThatCannotBeReadFallsBackWithAMessage)
{
    ModeleHostile modele("parent/locked/");
    Arbre& arbre = modele.arbre;
    arbre.dossier("parent");
    arbre.fichier("parent/visible", "canary");
    arbre.dossier("parent/locked");
    arbre.fichier("parent/locked/secret", "canary");
    arbre.fichier("config.txt", configuration(arbre.chemin("parent/locked/")));
    chmod(arbre.chemin("parent/locked").c_str(), 0);
    // nobody must reach the tree and its config.txt.
    chmod(arbre.chemin().c_str(), 0755);
    const Instantane avant = instantane(arbre);

    const std::string rapport = sansPrivileges([&arbre] {
        if (DIR* ouvert = opendir(arbre.chemin("parent/locked/").c_str())) {
            closedir(ouvert);
            return std::string("skip: the folder can still be opened");
        }
        Application application;
        application.lireRepertoire();
        std::string constats;
        if (application.getSesErreurs() != ACCES_REFUSE) {
            constats += "messages: [" + application.getSesErreurs() + "] ";
        }
        if (application.getSonRepertoireCourant() != arbre.chemin("parent/")) {
            constats += "directory: " + application.getSonRepertoireCourant() + " ";
        }
        if (noms(application) != std::set<std::string>{"locked", "visible"}) {
            constats += "the parent's entries are not shown ";
        }
        return constats;
    });
    if (rapport.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << rapport.substr(6);
    }
    EXPECT_EQ("", rapport);
    EXPECT_EQ(avant, instantane(arbre));
}

/* Folders that change behind the browser's back */

class HostileDossierDisparuTest : public testing::Test {
protected:
    HostileDossierDisparuTest() : modele("depart/")
    {
        modele.arbre.dossier("depart");
        modele.arbre.fichier("depart/keep.txt", "keep");
        modele.arbre.dossier("depart/gone");
        modele.arbre.fichier("depart/gone/inside", "inside");
        application().lireRepertoire();
        // Removed while it is shown.
        const std::string commande = "rm -rf '" + modele.arbre.chemin("depart/gone") + "'";
        EXPECT_EQ(0, std::system(commande.c_str()));
        apres = instantane(modele.arbre);
    }

    Application& application() { return modele.application(); }

    ModeleHostile modele;
    Instantane apres;
};

TEST_F(HostileDossierDisparuTest, EnteringItFallsBackToTheParentWithAMessage)
{
    ASSERT_NE(nullptr, entreeNommee(application(), "gone"));
    application().changerRepertoire("gone");
    application().lireRepertoire();
    EXPECT_EQ(ACCES_REFUSE, application().getSesErreurs());
    EXPECT_EQ(modele.arbre.chemin("depart/"), application().getSonRepertoireCourant());
    EXPECT_EQ(std::set<std::string>{"keep.txt"}, noms(application()));
    EXPECT_EQ(apres, instantane(modele.arbre));
}

TEST_F(HostileDossierDisparuTest, PastingIntoItLeavesTheCopyUnderItsName)
{
    // cp, asked to copy onto a path that no longer exists, makes the copy
    // there: the only change, and no message, as for every result of cp.
    application().copier("keep.txt");
    application().coller("gone");
    apres["depart/gone"] = "f:keep";
    EXPECT_EQ(apres, instantane(modele.arbre));
    EXPECT_EQ("", application().getSesErreurs());
}

TEST_F(HostileDossierDisparuTest, DeletingItChangesNothing)
{
    application().supprimer("gone");
    EXPECT_EQ(apres, instantane(modele.arbre));
    EXPECT_EQ("", application().getSesErreurs());
}

TEST(HostileTest, AFolderEmptiedBehindTheBrowsersBackShowsItsParent)
{
    ModeleHostile modele("haut/vide/");
    modele.arbre.dossier("haut");
    modele.arbre.fichier("haut/voisin", "canary");
    modele.arbre.dossier("haut/vide");
    modele.arbre.fichier("haut/vide/seul.txt");
    Application& application = modele.application();
    application.lireRepertoire();
    ASSERT_EQ(std::set<std::string>{"seul.txt"}, noms(application));

    ASSERT_EQ(0, unlink(modele.arbre.chemin("haut/vide/seul.txt").c_str()));
    modele.arbre.fichier("haut/vide/.left-behind");
    const Instantane avant = instantane(modele.arbre);
    application.lireRepertoire();
    EXPECT_EQ(AUCUN_FICHIER, application.getSesErreurs());
    EXPECT_EQ(modele.arbre.chemin("haut/"), application.getSonRepertoireCourant());
    EXPECT_EQ((std::set<std::string>{"vide", "voisin"}), noms(application));
    EXPECT_EQ(avant, instantane(modele.arbre));
}

/* The same through the input loop */

// A session on a hostile tree: the start folder holds only a folder that is
// removed before the user enters it; the fallback ends two levels up, in a
// folder of awkward names, where the user roams the grid and the menu.
TEST(HostileLoopTest, ASessionOnAHostileTreeKeepsRunningAndTouchesNothing)
{
    Arbre arbre;
    arbre.dossier("noms");
    arbre.dossier("noms/depart");
    arbre.dossier("noms/depart/gone");
    for (const char* nom : {"a\nb", "\xff\xfe", "caf\xe9", "$(touch pwned)", "-rf", "don't",
                            "`id`", "*", "x; rm -rf ..", "dossier"}) {
        arbre.fichier(std::string("noms/") + nom, "canary");
    }
    arbre.fichier("noms/" + std::string(251, 'n') + ".txt", "canary");
    ecrireTheme(arbre, arbre.chemin("noms/depart/"));
    DansRepertoire dans(arbre.chemin());
    Instantane debut = instantane(arbre);
    debut.erase("noms/depart/gone");

    const auto utilisateur = [&arbre](const Joueur& joueur) {
        joueur.synchroniser();
        const std::string commande = "rm -rf '" + arbre.chemin("noms/depart/gone") + "'";
        if (std::system(commande.c_str()) != 0) {
            std::abort();
        }
        joueur.touche(SDLK_LCTRL);   // enter the removed folder: two messages
        joueur.touche(SDLK_ESCAPE);  // ignored while they are pending
        joueur.touche(SDLK_DOWN);
        joueur.touche(SDLK_LCTRL);  // acknowledged
        // Roam the grid of names; the menu opens, walks its entries and
        // closes without running anything.
        for (SDLKey code : {SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_DOWN,
                            SDLK_DOWN, SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN}) {
            joueur.touche(code);
        }
        joueur.touche(SDLK_LSHIFT);
        for (int i = 0; i < 9; ++i) {
            joueur.touche(SDLK_DOWN);
        }
        joueur.touche(SDLK_LALT);
        joueur.touche(SDLK_ESCAPE);
    };
    {
        Partie partie(utilisateur);
        EXPECT_EQ(0, Joueur::enAttente()) << "the loop took every key, the last Escape ended it";
        // The awkward names are drawn again and again without harm.
        for (int i = 0; i < 3; ++i) {
            partie.interface().afficher();
        }
    }
    Instantane fin = instantane(arbre);
    EXPECT_EQ(debut, fin);
}

}  // namespace
