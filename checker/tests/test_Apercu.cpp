// vitrine-check --preview: each panel of the sheet against the browser's frame in that state.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AccesInterface.h"
#include "Apercu.h"
#include "Arbre.h"
#include "Theme.h"

namespace {

// Every entry under the folder with its size and time of change: what a
// write would alter.
std::vector<std::string> releve(const std::string& dossier)
{
    std::vector<std::string> lignes;
    for (const auto& entree : std::filesystem::recursive_directory_iterator(dossier)) {
        const auto etat = entree.symlink_status();
        std::string ligne = entree.path().string();
        if (std::filesystem::is_regular_file(etat)) {
            ligne += " " + std::to_string(entree.file_size()) + " " +
                     std::to_string(entree.last_write_time().time_since_epoch().count());
        }
        lignes.push_back(ligne);
    }
    std::sort(lignes.begin(), lignes.end());
    return lignes;
}

SDL_Color pixel(SDL_Surface* surface, int x, int y)
{
    const int bpp = surface->format->BytesPerPixel;
    Uint32 valeur = 0;
    std::memcpy(&valeur, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp,
                static_cast<std::size_t>(bpp));
    SDL_Color couleur{0, 0, 0, 0};
    SDL_GetRGB(valeur, surface->format, &couleur.r, &couleur.g, &couleur.b);
    return couleur;
}

bool egales(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The frames that start-up presents, kept while lesFondus is set: the
// program is linked with SDL_Flip wrapped (see CMakeLists.txt). Of the
// seventeen of each fade, the ninth of the first, then the first and the
// ninth of the second: the fades' panels.
using Image = std::vector<SDL_Color>;
bool lesFondus = false;
int lesPresentations = 0;
std::vector<Image> lesImagesDesFondus;

Image copie(SDL_Surface* surface, int x0, int y0)
{
    Image image;
    for (int y = 0; y < Apercu::HAUTEUR; ++y) {
        for (int x = 0; x < Apercu::LARGEUR; ++x) {
            image.push_back(pixel(surface, x0 + x, y0 + y));
        }
    }
    return image;
}

int differences(const Image& a, const Image& b)
{
    int nombre = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        nombre += egales(a[i], b[i]) ? 0 : 1;
    }
    return nombre;
}
}  // namespace

extern "C" int __real_SDL_Flip(SDL_Surface* ecran);
extern "C" int __wrap_SDL_Flip(SDL_Surface* ecran)
{
    if (lesFondus) {
        ++lesPresentations;
        if (lesPresentations == 9 || lesPresentations == 18 || lesPresentations == 26) {
            lesImagesDesFondus.push_back(copie(ecran, 0, 0));
        }
    }
    return __real_SDL_Flip(ecran);
}

namespace {

// The theme cases other than the demo's: the standard drawing theme of the
// tests, each image a colour of its own, changed as below.
void bandeDeplacee(const Arbre& theme)
{
    ecrireTheme(theme, theme.chemin("home/"), {{"confirm-delete", "yes"}});
    // Stripes five rows high: whatever rows the browser takes its band
    // from, they are not the rows of the entry.
    ecrireBMP(theme.chemin("menu-focus.bmp"), 320, 240, [](int, int y) {
        return (y / 5) % 2 != 0 ? SDL_Color{250, 20, 20, 0} : SDL_Color{20, 250, 20, 0};
    });
    ecrireBMP(theme.chemin("txt.bmp"), 32, 32, SDL_Color{240, 240, 0, 0});
    theme.fichier("icons.txt", "txt\ttxt.bmp");
}

void iconeManquante(const Arbre& theme)
{
    ecrireTheme(theme, theme.chemin("home/"));
    ecrireBMP(theme.chemin("txt.bmp"), 32, 32, SDL_Color{240, 240, 0, 0});
    theme.fichier("icons.txt", "txt\ttxt.bmp");
    // Its sample file has no icon of its own: the file icon stands in.
    theme.fichier("apps.txt", "ogg\t/bin/true");
}

// Start-up leaves a message, and the keys that acknowledge it and leave
// are the theme's own.
void messagesEtTouches(const Arbre& theme)
{
    ecrireTheme(theme, theme.chemin("home/"), {{"key-ok", "space"}, {"key-exit", "q"}});
    ecrireBMP(theme.chemin("txt.bmp"), 32, 32, SDL_Color{240, 240, 0, 0});
    theme.fichier("icons.txt", "\ttxt.bmp\ntxt\ttxt.bmp");
}

// A FIFO in place of apps.txt: the sample tree is made without waiting on
// it, and the browser's own message stands in the frames.
void appsEnTube(const Arbre& theme)
{
    ecrireTheme(theme, theme.chemin("home/"));
    std::remove(theme.chemin("apps.txt").c_str());
    mkfifo(theme.chemin("apps.txt").c_str(), 0644);
}

void refuse(const Arbre& theme)
{
    ecrireTheme(theme, theme.chemin("home/"), {{"background-image", "nowhere.bmp"}});
}

struct CasApercu {
    const char* nom;
    void (*ecrire)(const Arbre&);  // null: the demo theme, where it stands
    bool feuille;                  // whether the browser starts, and a sheet is written
};

void PrintTo(const CasApercu& cas, std::ostream* flux) { *flux << cas.nom; }

}  // namespace

class ApercuTest : public testing::TestWithParam<CasApercu> {};

TEST_P(ApercuTest, SheetHoldsTheBrowsersFramesAndLeavesNothingBehind)
{
    const CasApercu& cas = GetParam();
    Arbre arbre;
    Arbre ecrit;
    std::string theme = VITRINE_DEMO;
    if (cas.ecrire != nullptr) {
        cas.ecrire(ecrit);
        theme = ecrit.chemin();
    }
    arbre.dossier("tmp");
    const std::string feuille = arbre.chemin("sheet.png");
    const std::vector<std::string> avant = releve(theme);
    const std::string dans =
        "cd '" + theme + "' && env -u SDL_VIDEODRIVER TMPDIR='" + arbre.chemin("tmp") + "' ";
    const Sortie verification = lancer(dans + VITRINE_CHECK + " 2>/dev/null");
    const Sortie apercu = lancer(dans + VITRINE_CHECK + " --preview '" + feuille + "' 2>/dev/null");

    EXPECT_EQ(verification.texte, apercu.texte);
    EXPECT_EQ(verification.statut, apercu.statut);
    EXPECT_EQ(avant, releve(theme));
    EXPECT_TRUE(std::filesystem::is_empty(arbre.chemin("tmp")));
    EXPECT_EQ(cas.feuille, arbre.existe("sheet.png"));
    if (!cas.feuille) {
        EXPECT_EQ(2, apercu.statut);
        return;
    }
    EXPECT_LT(apercu.statut, 2) << apercu.texte;

    SDL_Surface* image = IMG_Load(feuille.c_str());
    ASSERT_NE(nullptr, image) << IMG_GetError();
    DansRepertoire ici(theme);
    const Apercu::Echantillon echantillon;
    lesFondus = true;
    lesPresentations = 0;
    lesImagesDesFondus.clear();
    Session session;
    lesFondus = false;
    ASSERT_EQ(3U, lesImagesDesFondus.size());
    Interface& interface = session.interface();
    const std::vector<Apercu::Vue> vues =
        echantillon.vues(session.application(), session.messagesDeDemarrage());
    EXPECT_EQ(session.application().getSesFacultatifs().confirmation,
              std::any_of(vues.begin(), vues.end(),
                          [](const Apercu::Vue& vue) { return !vue.suppression.empty(); }));
    EXPECT_EQ(session.application().getSesFacultatifs().progression,
              std::any_of(vues.begin(), vues.end(),
                          [](const Apercu::Vue& vue) { return vue.avancement.has_value(); }));
    EXPECT_EQ(session.application().getSesFacultatifs().nomEntier,
              std::any_of(vues.begin(), vues.end(),
                          [](const Apercu::Vue& vue) { return vue.legende == "Whole name"; }));
    EXPECT_EQ(Apercu::largeurFeuille(vues.size()), image->w);
    ASSERT_EQ(Apercu::hauteurFeuille(vues.size()), image->h);
    const SDL_Color gris{Apercu::GRIS, Apercu::GRIS, Apercu::GRIS, 0};
    for (std::size_t k = 0; k < vues.size(); ++k) {
        const Apercu::Vue& vue = vues[k];
        const SDL_Rect place = Apercu::place(k);
        // The captions are grey, and are there.
        int legende = 0;
        for (int y = place.y + Apercu::HAUTEUR; y < place.y + Apercu::HAUTEUR + Apercu::LEGENDE;
             ++y) {
            for (int x = place.x; x < place.x + Apercu::LARGEUR; ++x) {
                const SDL_Color couleur = pixel(image, x, y);
                EXPECT_TRUE(couleur.r == couleur.g && couleur.g == couleur.b) << vue.legende;
                legende += egales(couleur, gris) ? 0 : 1;
            }
        }
        EXPECT_GT(legende, 0) << vue.legende;
        const Image panneau = copie(image, place.x, place.y);
        if (vue.sorte != Apercu::Sorte::ECRAN) {
            const std::size_t fondu = vue.sorte == Apercu::Sorte::FONDU_ENTREE ? 0
                                      : vue.sorte == Apercu::Sorte::DEMARRAGE  ? 1
                                                                               : 2;
            EXPECT_EQ(0, differences(lesImagesDesFondus[fondu], panneau)) << vue.legende;
            continue;
        }
        AccesInterface::ligneFocus(interface) = vue.ligne;
        AccesInterface::colonneFocus(interface) = vue.colonne;
        AccesInterface::premiereLigne(interface) = vue.premiereLigne;
        AccesInterface::menu(interface) = vue.menu;
        AccesInterface::suppression(interface) = vue.suppression;
        session.application().resetSesErreurs();
        std::istringstream messages(vue.messages);
        for (std::string ligne; std::getline(messages, ligne);) {
            session.application().ajouterErreur(ligne);
        }
        interface.afficher();
        if (vue.avancement) {
            AccesInterface::dessinerAvancement(
                interface, *vue.avancement,
                std::atoi(session.application().getSaValeur("font-size").c_str()));
        }
        EXPECT_EQ(0, differences(copie(AccesInterface::ecran(interface), 0, 0), panneau))
            << vue.legende;
    }
    AccesInterface::suppression(interface).clear();
    SDL_FreeSurface(image);
}

INSTANTIATE_TEST_SUITE_P(Themes, ApercuTest,
                         testing::Values(CasApercu{"Demo", nullptr, true},
                                         CasApercu{"MisplacedBand", bandeDeplacee, true},
                                         CasApercu{"MissingIcon", iconeManquante, true},
                                         CasApercu{"MessagesAndOwnKeys", messagesEtTouches, true},
                                         CasApercu{"AppsIsAFifo", appsEnTube, true},
                                         CasApercu{"Refused", refuse, false}),
                         [](const testing::TestParamInfo<CasApercu>& info) {
                             return std::string(info.param.nom);
                         });

// The panels that the sheet must hold, named by their captions.
TEST(ApercuVuesTest, CoversEveryIconEveryMenuEntryTheMessagesTheQuestionAndTheProgress)
{
    DansRepertoire ici(VITRINE_DEMO);
    const Apercu::Echantillon echantillon;
    Session session;
    std::vector<std::string> legendes;
    for (const Apercu::Vue& vue : echantillon.vues(session.application(), "")) {
        legendes.push_back(vue.legende);
    }
    // clang-format off
    const std::vector<std::string> attendues = {
        "Fading in", "Boot image", "Fading out", "First screen", "Folder Documents",
        "File .txt", "File .md", "File .png", "File .jpg", "File .sh", "File .mp3", "File .ogg",
        "File .wav", "File .dge", "Whole name", "Menu: Open", "Menu: Force execution", "Menu: Copy",
        "Menu: Paste", "Menu: Paste Into Folder", "Menu: Delete", "Menu: Shut Down",
        "Menu: Restart", "Two messages", "Delete question", "Progress: copying",
        "Progress: writing to the card"};
    // clang-format on
    EXPECT_EQ(attendues, legendes);
}
