// Drawing and key tests of the wait for a paste or a delete: the progress box, and the keys pressed
// meanwhile.

#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AccesInterface.h"
#include "Arbre.h"
#include "Interface.h"
#include "Outils.h"

namespace {

const int LARGEUR = 320;
const int HAUTEUR = 240;
// The test theme's font size, and the progress bar it gives: a frame of
// 240 × F at (40, 5F), the share done inside it from x = 41, 238 wide.
const int F = 14;
const int BARRE_Y = 5 * F;
const int INTERIEUR_X = 41;
const int INTERIEUR = 238;

struct Rgb {
    Uint8 r, g, b;
};
const Rgb PREMIER_PLAN{64, 0, 64};
const Rgb FOCUS{200, 40, 40};
const Rgb BLANC{255, 255, 255};
const Rgb NOIR{0, 0, 0};

// A frame as the screen held it: RGB565, row after row.
using Image = std::vector<Uint16>;

// The frames flipped while a test records them.
std::vector<Image>* imagesEnregistrees = nullptr;

Image copier(SDL_Surface* ecran)
{
    Image image(static_cast<std::size_t>(LARGEUR * HAUTEUR));
    for (int y = 0; y < HAUTEUR; ++y) {
        std::memcpy(&image[static_cast<std::size_t>(y * LARGEUR)],
                    static_cast<const Uint8*>(ecran->pixels) + y * ecran->pitch, LARGEUR * 2);
    }
    return image;
}

bool estDe(const Image& image, int x, int y, Rgb couleur)
{
    const Uint16 attendu =
        static_cast<Uint16>((couleur.r >> 3) << 11 | (couleur.g >> 2) << 5 | couleur.b >> 3);
    return image[static_cast<std::size_t>(y * LARGEUR + x)] == attendu;
}

// The columns of the bar's middle row in the focus colour: [debut, fin).
std::pair<int, int> partRemplie(const Image& image)
{
    int debut = -1;
    int fin = -1;
    for (int x = 0; x < LARGEUR; ++x) {
        if (estDe(image, x, BARRE_Y + F / 2, FOCUS)) {
            debut = debut < 0 ? x : debut;
            fin = x + 1;
        }
    }
    return {debut, fin};
}

// The white pixels of the step's line, y = 3F to 4F.
int blancsDeLaLigne(const Image& image)
{
    int blancs = 0;
    for (int y = 3 * F; y < 4 * F; ++y) {
        for (int x = 0; x < LARGEUR; ++x) {
            blancs += estDe(image, x, y, BLANC);
        }
    }
    return blancs;
}

// The progress box: the message box over the screen, a line of text and
// the frame of the bar.
bool estLaBoite(const Image& image)
{
    return estDe(image, 2, HAUTEUR - 2, PREMIER_PLAN) && estDe(image, 40, BARRE_Y, BLANC) &&
           estDe(image, 279, BARRE_Y + F - 1, BLANC) && estDe(image, 40, BARRE_Y + F / 2, BLANC) &&
           estDe(image, 279, BARRE_Y + F / 2, BLANC) && blancsDeLaLigne(image) > 0;
}
}  // namespace

// The program's calls of SDL_Flip, and of SDL_UpdateRect for the bar
// alone, reach these first: the frames drawn while an operation runs are
// gone once it returns.
namespace {
bool dansFlip = false;  // SDL_Flip updates the whole screen through SDL_UpdateRect
}

extern "C" int SDL_Flip(SDL_Surface* ecran)
{
    using Flip = int (*)(SDL_Surface*);
    static const Flip suivante = reinterpret_cast<Flip>(dlsym(RTLD_NEXT, "SDL_Flip"));
    if (imagesEnregistrees != nullptr && ecran->format->BytesPerPixel == 2) {
        imagesEnregistrees->push_back(copier(ecran));
    }
    dansFlip = true;
    const int resultat = suivante(ecran);
    dansFlip = false;
    return resultat;
}

extern "C" void SDL_UpdateRect(SDL_Surface* ecran, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    using Mise = void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32);
    static const Mise suivante = reinterpret_cast<Mise>(dlsym(RTLD_NEXT, "SDL_UpdateRect"));
    if (imagesEnregistrees != nullptr && !dansFlip && ecran->format->BytesPerPixel == 2) {
        imagesEnregistrees->push_back(copier(ecran));
    }
    suivante(ecran, x, y, w, h);
}

// While it is set, each lstat of a path that holds it takes 2 ms, so that
// the walk before a paste lasts as long as a large tree's on a card.
const char* lstatLent = nullptr;

extern "C" int lstat(const char* chemin, struct stat* etat)
{
    using Lstat = int (*)(const char*, struct stat*);
    // With 64-bit file offsets on a 32-bit C library, the header maps lstat
    // onto lstat64: this very definition then stands for that one.
    static const Lstat suivante = reinterpret_cast<Lstat>(
        dlsym(RTLD_NEXT, sizeof(off_t) > sizeof(long) ? "lstat64" : "lstat"));
    if (lstatLent != nullptr && std::strstr(chemin, lstatLent) != nullptr) {
        usleep(2000);
    }
    return suivante(chemin, etat);
}

// The program on the test theme, started in liste/, with stand-ins for cp
// and rm on PATH that the test writes. A paste goes to a folder on a
// tmpfs, where nothing else writes, since its progress is read from the
// free space there.
class AttenteTest : public testing::Test {
protected:
    void SetUp() override
    {
        arbre.dossier("liste");
        arbre.dossier("faux");
        for (const char* nom : {"a", "b", "c", "d", "e", "f", "g", "h", "i"}) {
            arbre.fichier(std::string("liste/") + nom);
        }
        std::string modele = "/dev/shm/vitrine-attente-XXXXXX";
        if (!std::filesystem::is_directory("/dev/shm") || mkdtemp(modele.data()) == nullptr) {
            GTEST_SKIP() << "no tmpfs at /dev/shm to paste into";
        }
        calme = modele + "/";
    }

    void TearDown() override
    {
        if (!calme.empty()) {
            std::filesystem::remove_all(calme);
        }
    }

    void demarrer(const std::string& progression)
    {
        ecrireTheme(arbre, arbre.chemin("liste/"), {{"progress", progression}});
        dans.emplace(arbre.chemin());
        chemin.emplace("PATH", arbre.chemin("faux") + ":/usr/bin:/bin");
        session.emplace();
    }

    void faux(const std::string& programme, const std::string& corps) const
    {
        arbre.fichier("faux/" + programme, "#!/bin/sh\n" + corps + "\n", 0755);
    }

    // A paste of liste/gros (4 MiB) into the tmpfs folder by a cp that
    // writes half, waits a second and writes the rest.
    void collerLentement()
    {
        arbre.fichier("liste/gros", std::string(4 << 20, 'g'));
        faux("cp", "head -c 2097152 /dev/zero > '" + calme +
                       "gros'; sleep 1; head -c 2097152 "
                       "/dev/zero >> '" +
                       calme + "gros'");
        application().copier("gros");
        allerDansCalme();
        ASSERT_EQ(calme, application().getSonRepertoireCourant());
        enregistrer([this] { AccesInterface::coller(interface(), ""); });
    }

    // The browser's folder becomes the tmpfs folder, the paste's target.
    void allerDansCalme()
    {
        while (application().getSonRepertoireCourant() != "/") {
            application().changerRepertoire("..");
        }
        application().changerRepertoire(calme.substr(1, calme.size() - 2));
    }

    // How many of the frames recorded show the bar about half full, each
    // frame expected to be the box.
    int imagesAMoitie() const
    {
        int moitie = 0;
        for (const Image& image : images) {
            EXPECT_TRUE(estLaBoite(image));
            const auto [debut, fin] = partRemplie(image);
            moitie += debut == INTERIEUR_X && fin > INTERIEUR_X + INTERIEUR / 4 &&
                      fin < INTERIEUR_X + 3 * INTERIEUR / 4;
        }
        return moitie;
    }

    // Runs the operation, recording the frames it flips.
    template <typename Operation>
    void enregistrer(Operation operation)
    {
        images.clear();
        imagesEnregistrees = &images;
        operation();
        imagesEnregistrees = nullptr;
    }

    Interface& interface() { return session->interface(); }
    Application& application() { return session->application(); }

    Arbre arbre;
    std::string calme;
    std::optional<DansRepertoire> dans;
    std::optional<Environnement> chemin;
    std::optional<Session> session;
    std::vector<Image> images;
};

/* The box, drawn for each step */

struct CasBarre {
    const char* nom;
    Application::Avancement avancement;
    int debut;  // the filled columns of the bar, [debut, fin); -1 for none
    int fin;
};

void PrintTo(const CasBarre& cas, std::ostream* flux) { *flux << cas.nom; }

class AttenteBarreTest : public AttenteTest, public testing::WithParamInterface<CasBarre> {};

TEST_P(AttenteBarreTest, TheBarShowsTheShareDone)
{
    demarrer("yes");
    SDL_Surface* ecran = AccesInterface::ecran(interface());
    AccesInterface::dessinerAvancement(interface(), GetParam().avancement, F);
    const Image image = copier(ecran);
    EXPECT_TRUE(estLaBoite(image));
    EXPECT_EQ(std::make_pair(GetParam().debut, GetParam().fin), partRemplie(image));
}

using Etape = Application::Etape;
INSTANTIATE_TEST_SUITE_P(
    Attente, AttenteBarreTest,
    testing::Values(
        CasBarre{"NothingYet", {Etape::COPIE, 400, 0, 1000}, -1, -1},
        CasBarre{"Half", {Etape::COPIE, 400, 500, 1000}, INTERIEUR_X, INTERIEUR_X + 119},
        CasBarre{"All", {Etape::SUPPRESSION, 400, 11, 11}, INTERIEUR_X, INTERIEUR_X + INTERIEUR},
        // More than the total, as a file system written by others may say.
        CasBarre{"Beyond", {Etape::COPIE, 400, 3000, 1000}, INTERIEUR_X, INTERIEUR_X + INTERIEUR},
        // Not known: a quarter of the bar, 59 columns, at 119 a second.
        CasBarre{"UnknownAtOneSecond",
                 {Etape::SUPPRESSION, 1000, 0, 0},
                 INTERIEUR_X + 60,
                 INTERIEUR_X + 119},
        CasBarre{"UnknownAtTheEnd",
                 {Etape::ECRITURE, 2400, 0, 0},
                 INTERIEUR_X + 226,
                 INTERIEUR_X + INTERIEUR}),
    [](const testing::TestParamInfo<CasBarre>& info) { return std::string(info.param.nom); });

TEST_F(AttenteTest, EachStepHasALineOfItsOwn)
{
    demarrer("yes");
    SDL_Surface* ecran = AccesInterface::ecran(interface());
    std::vector<Image> lignes;
    for (Etape etape : {Etape::COPIE, Etape::SUPPRESSION, Etape::ECRITURE}) {
        AccesInterface::dessinerAvancement(interface(), {etape, 400, 0, 0}, F);
        lignes.push_back(copier(ecran));
    }
    EXPECT_NE(blancsDeLaLigne(lignes[0]), blancsDeLaLigne(lignes[1]));
    EXPECT_NE(blancsDeLaLigne(lignes[1]), blancsDeLaLigne(lignes[2]));
    EXPECT_NE(blancsDeLaLigne(lignes[0]), blancsDeLaLigne(lignes[2]));
}

/* While the stand-ins run */

TEST_F(AttenteTest, ASlowPasteShowsItsProgress)
{
    demarrer("yes");
    collerLentement();
    EXPECT_EQ("", application().getSesErreurs());
    ASSERT_GE(images.size(), 2u);
    // While cp waits, half of the file is there: the bar is half full.
    EXPECT_GE(imagesAMoitie(), 1);
}

// Empty files take no room, yet the bar moves: each entry made counts.
TEST_F(AttenteTest, ASlowPasteOfEmptyFilesShowsTheEntriesMade)
{
    arbre.dossier("liste/lot");
    std::string premiers;
    for (int i = 0; i < 10; ++i) {
        arbre.fichier("liste/lot/" + std::to_string(i));
        premiers += i < 5 ? " '" + calme + "lot/" + std::to_string(i) + "'" : "";
    }
    faux("cp", "mkdir '" + calme + "lot' && touch" + premiers +
                   "; sleep 1; /bin/cp -R -f -- \"$4\" \"$5\"");
    demarrer("yes");
    application().copier("lot");
    allerDansCalme();
    enregistrer([this] { AccesInterface::coller(interface(), ""); });
    EXPECT_EQ("", application().getSesErreurs());
    EXPECT_TRUE(std::filesystem::exists(calme + "lot/9"));
    ASSERT_GE(images.size(), 2u);
    // The folder and five files of the twelve units made: about half.
    EXPECT_GE(imagesAMoitie(), 1);
}

// The walk before cp shows the box too: here it is all the wait, cp
// itself ending at once.
TEST_F(AttenteTest, ALongWalkBeforeAPasteShowsTheBox)
{
    arbre.dossier("liste/lent");
    for (int i = 0; i < 300; ++i) {
        arbre.fichier("liste/lent/" + std::to_string(i));
    }
    faux("cp", "exit 0");
    demarrer("yes");
    application().copier("lent");
    SDL_Surface* ecran = AccesInterface::ecran(interface());
    AccesInterface::dessinerAvancement(interface(), {Etape::COPIE, 400, 0, 0}, F);
    const int copie = blancsDeLaLigne(copier(ecran));
    lstatLent = "/liste/lent";
    enregistrer([this] { AccesInterface::coller(interface(), ""); });
    lstatLent = nullptr;
    ASSERT_GE(images.size(), 1u);
    for (const Image& image : images) {
        EXPECT_TRUE(estLaBoite(image));
        EXPECT_EQ(copie, blancsDeLaLigne(image));
    }
}

TEST_F(AttenteTest, ASlowDeleteShowsTheEntriesGone)
{
    arbre.dossier("liste/lot");
    std::string premiers;
    for (int i = 0; i < 10; ++i) {
        arbre.fichier("liste/lot/" + std::to_string(i));
        premiers += i < 5 ? " '" + arbre.chemin("liste/lot/") + std::to_string(i) + "'" : "";
    }
    faux("rm", "/bin/rm -f" + premiers + "; sleep 1; /bin/rm -R -f -- \"$4\"");
    demarrer("yes");
    enregistrer([this] { AccesInterface::supprimer(interface(), "lot"); });
    EXPECT_FALSE(arbre.existe("liste/lot"));
    ASSERT_GE(images.size(), 2u);
    int moitie = 0;
    for (const Image& image : images) {
        EXPECT_TRUE(estLaBoite(image));
        // Five of the eleven entries are gone: 108 columns.
        moitie += partRemplie(image) == std::make_pair(INTERIEUR_X, INTERIEUR_X + 108);
    }
    EXPECT_GE(moitie, 1);
}

// With progress off, even a long operation draws nothing until it ends.
TEST_F(AttenteTest, NothingNewIsDrawnWithProgressOff)
{
    faux("cp", "sleep 0.8");
    demarrer("no");
    application().copier("a");
    enregistrer([this] { AccesInterface::coller(interface(), ""); });
    EXPECT_EQ(0u, images.size());
}

// The model hands the screen the time gone since the operation began: the
// box shows only once that reaches the delay, so a quick operation shows
// nothing new. Told through the Attente itself, which a real operation
// would make a matter of the machine's speed.
TEST_F(AttenteTest, NothingIsDrawnBeforeTheDelay)
{
    demarrer("yes");
    const long long avant = Application::DELAI_AVANCEMENT_MS - 1;
    enregistrer([&] {
        for (long long ecoule : {0LL, avant / 2, avant}) {
            AccesInterface::montrerAvancement(interface(),
                                              {Application::Etape::COPIE, ecoule, 1, 2});
        }
    });
    EXPECT_EQ(0u, images.size());
    enregistrer([&] {
        AccesInterface::montrerAvancement(
            interface(), {Application::Etape::COPIE, Application::DELAI_AVANCEMENT_MS, 1, 2});
    });
    AccesInterface::finirOperation(interface());
    ASSERT_EQ(1u, images.size());
    EXPECT_TRUE(estLaBoite(images.front()));
}

/* Keys pressed meanwhile */

namespace {
SDL_Event toucheRelachee(SDLKey touche)
{
    SDL_Event evenement = toucheEnfoncee(touche);
    evenement.type = SDL_KEYUP;
    evenement.key.state = SDL_RELEASED;
    return evenement;
}
}  // namespace

class AttenteTouchesTest : public AttenteTest, public testing::WithParamInterface<bool> {};

// Down twice and A, pressed while the stand-in runs, are thrown away; the
// release of the key held since before stays for the loop, which then
// leaves on Escape with the focus where it was.
TEST_P(AttenteTouchesTest, KeysPressedMeanwhileAreThrownAwayAndAReleaseKept)
{
    const bool coller = GetParam();
    faux(coller ? "cp" : "rm", "sleep 0.5");
    demarrer("no");
    application().copier("a");
    bool pressees = false;
    application().setSonAttente([&](const Application::Avancement&) {
        if (!pressees) {
            for (SDL_Event evenement : {toucheEnfoncee(SDLK_DOWN), toucheEnfoncee(SDLK_DOWN),
                                        toucheEnfoncee(SDLK_LCTRL), toucheRelachee(SDLK_LCTRL)}) {
                SDL_PushEvent(&evenement);
            }
            pressees = true;
        }
    });
    if (coller) {
        AccesInterface::coller(interface(), "");
    } else {
        AccesInterface::supprimer(interface(), "a");
    }
    ASSERT_TRUE(pressees);
    SDL_Event restes[8];
    ASSERT_EQ(1, SDL_PeepEvents(restes, 8, SDL_PEEKEVENT, SDL_ALLEVENTS));
    EXPECT_EQ(SDL_KEYUP, restes[0].type);
    EXPECT_EQ(SDLK_LCTRL, restes[0].key.keysym.sym);

    SDL_Event sortie = toucheEnfoncee(SDLK_ESCAPE);
    SDL_PushEvent(&sortie);
    interface().boucler();
    EXPECT_EQ(0, AccesInterface::ligneFocus(interface()));
    EXPECT_EQ(0, AccesInterface::colonneFocus(interface()));
    EXPECT_EQ(Interface::MENU_FERME, AccesInterface::menu(interface()));
}

INSTANTIATE_TEST_SUITE_P(Attente, AttenteTouchesTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Paste" : "Delete");
                         });
