// vitrine-check --preview: each panel of the sheet against the browser's frame in that state.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

// --- Signals ---

namespace {

// A PNG of one grey, small on disk however large it is once loaded.
void ecrirePNGUni(const std::string& chemin, int largeur, int hauteur)
{
    std::FILE* fichier = std::fopen(chemin.c_str(), "wb");
    ASSERT_NE(nullptr, fichier);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, fichier);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(largeur), static_cast<png_uint_32>(hauteur), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> rangee(static_cast<std::size_t>(largeur) * 3, 96);
    for (int y = 0; y < hauteur; ++y) {
        png_write_row(png, rangee.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(fichier);
}

// The first child of the process, or 0.
pid_t enfantDe(pid_t processus)
{
    const std::string chemin =
        "/proc/" + std::to_string(processus) + "/task/" + std::to_string(processus) + "/children";
    std::ifstream flux(chemin);
    pid_t enfant = 0;
    return flux >> enfant ? enfant : 0;
}

// Whether the process holds the file open.
bool ouvert(pid_t processus, const std::string& chemin)
{
    std::error_code erreur;
    for (const auto& entree : std::filesystem::directory_iterator(
             "/proc/" + std::to_string(processus) + "/fd", erreur)) {
        if (std::filesystem::read_symlink(entree.path(), erreur) == chemin) {
            return true;
        }
    }
    return false;
}

struct CasSignal {
    const char* nom;
    int numero;
    // While the child draws; else during the checks, which load a
    // background far larger than the screen.
    bool pendantLeDessin;
};

void PrintTo(const CasSignal& cas, std::ostream* flux) { *flux << cas.nom; }

// A background of this many pixels a side takes about 100 MiB once
// loaded: the checks are seen loading it, the file open all the while.
const int COTE_ENORME = 6000;

}  // namespace

class SignalTest : public testing::TestWithParam<CasSignal> {};

// Run as a shell or a terminal would, with the three signals at their
// default; SIGINT, SIGTERM or SIGHUP at that moment ends the checker with
// status 128 + n within a few seconds; the drawing child is gone with it,
// the temporary tree removed, the theme untouched, and no sheet ever
// appears.
TEST_P(SignalTest, EndsPromptlyAndLeavesNoChildNoTreeNoSheet)
{
    const CasSignal& cas = GetParam();
    Arbre arbre;
    Arbre theme;
    ecrireTheme(theme, theme.chemin("home/"),
                cas.pendantLeDessin
                    ? std::map<std::string, std::string>{}
                    : std::map<std::string, std::string>{{"background-image", "huge.png"}});
    if (!cas.pendantLeDessin) {
        ecrirePNGUni(theme.chemin("huge.png"), COTE_ENORME, COTE_ENORME);
    }
    arbre.dossier("tmp");
    const std::string feuille = arbre.chemin("sheet.png");
    const std::vector<std::string> avant = releve(theme.chemin());
    const std::string commande = "cd '" + theme.chemin() + "' && TMPDIR='" + arbre.chemin("tmp") +
                                 "' exec " + VITRINE_CHECK + " --preview '" + feuille +
                                 "' >/dev/null 2>&1";
    const pid_t verificateur = fork();
    ASSERT_NE(-1, verificateur);
    if (verificateur == 0) {
        sigset_t tous;
        sigfillset(&tous);
        sigprocmask(SIG_UNBLOCK, &tous, nullptr);
        for (int numero : {SIGINT, SIGTERM, SIGHUP}) {
            signal(numero, SIG_DFL);
        }
        execl("/bin/sh", "sh", "-c", commande.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    using Horloge = std::chrono::steady_clock;
    const auto limite = Horloge::now() + std::chrono::seconds(30);
    pid_t enfant = 0;
    bool vu = false;
    int etat = 0;
    while (!vu && Horloge::now() < limite && waitpid(verificateur, &etat, WNOHANG) == 0) {
        enfant = enfantDe(verificateur);
        vu = cas.pendantLeDessin ? enfant != 0
                                 : enfant == 0 && ouvert(verificateur, theme.chemin("huge.png"));
        if (!vu) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    ASSERT_TRUE(vu) << "the moment was not seen";
    ASSERT_EQ(0, kill(verificateur, cas.numero));
    const auto fin = Horloge::now() + std::chrono::seconds(5);
    pid_t fini = 0;
    while ((fini = waitpid(verificateur, &etat, WNOHANG)) == 0 && Horloge::now() < fin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fini == 0) {
        kill(verificateur, SIGKILL);
        waitpid(verificateur, &etat, 0);
        FAIL() << "still running 5 s after the signal";
    }
    EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 128 + cas.numero)
        << (WIFEXITED(etat) ? "status " + std::to_string(WEXITSTATUS(etat))
                            : "signal " + std::to_string(WTERMSIG(etat)));
    // Time enough for an orphaned child to finish its sheet.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (enfant != 0) {
        EXPECT_NE(0, kill(enfant, 0)) << "the drawing child is still there";
    }
    EXPECT_TRUE(std::filesystem::is_empty(arbre.chemin("tmp")));
    EXPECT_FALSE(arbre.existe("sheet.png"));
    EXPECT_EQ(avant, releve(theme.chemin()));
}

INSTANTIATE_TEST_SUITE_P(Moments, SignalTest,
                         testing::Values(CasSignal{"IntDuringTheChecks", SIGINT, false},
                                         CasSignal{"TermDuringTheChecks", SIGTERM, false},
                                         CasSignal{"HupDuringTheChecks", SIGHUP, false},
                                         CasSignal{"IntWhileDrawing", SIGINT, true},
                                         CasSignal{"TermWhileDrawing", SIGTERM, true},
                                         CasSignal{"HupWhileDrawing", SIGHUP, true}),
                         [](const testing::TestParamInfo<CasSignal>& info) {
                             return std::string(info.param.nom);
                         });

// --- Where the sheet goes ---

namespace {

// Every entry under the folder with what it holds, or where it leads.
std::vector<std::string> contenus(const std::string& dossier)
{
    std::vector<std::string> lignes;
    for (const auto& entree : std::filesystem::recursive_directory_iterator(dossier)) {
        std::string ligne = entree.path().string();
        if (entree.is_symlink()) {
            ligne += " -> " + std::filesystem::read_symlink(entree.path()).string();
        } else if (entree.is_regular_file()) {
            std::ifstream flux(entree.path(), std::ios::binary);
            ligne += " " + std::string(std::istreambuf_iterator<char>(flux), {});
        }
        lignes.push_back(ligne);
    }
    std::sort(lignes.begin(), lignes.end());
    return lignes;
}

// A small PNG, as an old sheet would be.
void ecrirePetitPNG(const std::string& chemin) { ecrirePNGUni(chemin, 4, 4); }

struct CasRefus {
    const char* nom;
    // Makes what OUT names in the theme's tree or in another ("<dir>" and
    // "<out>" in the texts below).
    void (*preparer)(const Arbre& theme, const Arbre& ailleurs);
    const char* feuille;
    std::string erreur;  // the one line on standard error
};

void PrintTo(const CasRefus& cas, std::ostream* flux) { *flux << cas.nom; }

void rien(const Arbre&, const Arbre&) {}

std::string remplacer(std::string texte, const Arbre& theme, const Arbre& ailleurs)
{
    texte = remplacerDossier(texte, theme);
    const std::string marque = "<out>";
    for (auto i = texte.find(marque); i != std::string::npos; i = texte.find(marque, i)) {
        texte.replace(i, marque.size(), ailleurs.chemin());
    }
    return texte;
}

const std::string CHEMIN_THEME = ": it is a file of the theme's folder\n";
const std::string LIEN = ": it is a symbolic link\n";
const std::string PAS_PNG = ": it exists and is not a PNG\n";

}  // namespace

class RefusTest : public testing::TestWithParam<CasRefus> {};

// Refused before any check, with one line and status 3; the theme, the file
// named and whatever a link leads to are left as they were.
TEST_P(RefusTest, RefusedWithOneLineAndNothingWritten)
{
    const CasRefus& cas = GetParam();
    Arbre theme;
    Arbre ailleurs;
    ecrireTheme(theme, theme.chemin("home/"));
    ecrirePetitPNG(theme.chemin("image.png"));
    theme.dossier("images");
    ecrirePetitPNG(theme.chemin("images/icon.png"));
    ecrirePetitPNG(ailleurs.chemin("other.png"));
    ailleurs.fichier("notes.txt", "notes\n");
    ailleurs.dossier("folder");
    cas.preparer(theme, ailleurs);
    const std::vector<std::string> avantTheme = contenus(theme.chemin());
    const std::vector<std::string> avantAilleurs = contenus(ailleurs.chemin());
    const std::string feuille = remplacer(cas.feuille, theme, ailleurs);
    const Sortie sortie = lancer("cd '" + theme.chemin() + "' && " + VITRINE_CHECK +
                                 " --preview '" + feuille + "' 2>&1 >/dev/null");
    EXPECT_EQ(remplacer(cas.erreur, theme, ailleurs), sortie.texte);
    EXPECT_EQ(3, sortie.statut);
    EXPECT_EQ(avantTheme, contenus(theme.chemin()));
    EXPECT_EQ(avantAilleurs, contenus(ailleurs.chemin()));
}

INSTANTIATE_TEST_SUITE_P(
    Feuilles, RefusTest,
    testing::Values(
        CasRefus{"TheThemesConfig", rien, "<dir>config.txt",
                 ("vitrine-check: will not write the sheet to <dir>config.txt" + CHEMIN_THEME)},
        CasRefus{"AThemeImageThatIsAPng", rien, "<dir>image.png",
                 ("vitrine-check: will not write the sheet to <dir>image.png" + CHEMIN_THEME)},
        CasRefus{"AFileInAFolderOfTheTheme", rien, "<dir>images/../images/icon.png",
                 ("vitrine-check: will not write the sheet to <dir>images/../images/icon.png" +
                  CHEMIN_THEME)},
        CasRefus{
            "ThroughALinkToTheThemesFolder",
            [](const Arbre& theme, const Arbre& ailleurs) {
                ailleurs.lien(theme.chemin("images"), "pictures");
            },
            "<out>pictures/icon.png",
            ("vitrine-check: will not write the sheet to <out>pictures/icon.png" + CHEMIN_THEME)},
        CasRefus{"ALinkToAThemeImage",
                 [](const Arbre& theme, const Arbre& ailleurs) {
                     ailleurs.lien(theme.chemin("image.png"), "sheet.png");
                 },
                 "<out>sheet.png",
                 ("vitrine-check: will not write the sheet to <out>sheet.png" + LIEN)},
        CasRefus{"ALinkToAFileOutside",
                 [](const Arbre&, const Arbre& ailleurs) {
                     ailleurs.lien(ailleurs.chemin("other.png"), "sheet.png");
                 },
                 "<out>sheet.png",
                 ("vitrine-check: will not write the sheet to <out>sheet.png" + LIEN)},
        CasRefus{"ALinkToNothing",
                 [](const Arbre&, const Arbre& ailleurs) {
                     ailleurs.lien(ailleurs.chemin("nowhere.png"), "sheet.png");
                 },
                 "<out>sheet.png",
                 ("vitrine-check: will not write the sheet to <out>sheet.png" + LIEN)},
        CasRefus{"AText", rien, "<out>notes.txt",
                 ("vitrine-check: will not write the sheet to <out>notes.txt" + PAS_PNG)},
        CasRefus{"AFolder", rien, "<out>folder",
                 ("vitrine-check: will not write the sheet to <out>folder" + PAS_PNG)},
        CasRefus{"AFolderThatIsNotThere", rien, "<out>nowhere/sheet.png",
                 "vitrine-check: cannot write <out>nowhere/sheet.png: No such file or "
                 "directory\n"}),
    [](const testing::TestParamInfo<CasRefus>& info) { return std::string(info.param.nom); });

namespace {

struct Ecrit {
    int statut;
    std::string sortie;  // the bytes of the standard output
    std::string erreurs;
};

// The preview of the theme to feuille, run by the shell with avant before
// the program; TMPDIR in its own folder, which must be left empty.
Ecrit apercevoir(const Arbre& theme, const std::string& feuille, const std::string& avant = "")
{
    Arbre tmp;
    tmp.dossier("tmp");
    const int statut =
        lancer("cd '" + theme.chemin() + "' && " + avant + " TMPDIR='" + tmp.chemin("tmp") +
               "' exec " + VITRINE_CHECK + " --preview '" + feuille + "' >'" +
               tmp.chemin("stdout") + "' 2>'" + tmp.chemin("stderr") + "'")
            .statut;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.chemin("tmp")));
    return {statut, tmp.lire("stdout"), tmp.lire("stderr")};
}

std::vector<std::string> noms(const std::string& dossier)
{
    std::vector<std::string> liste;
    for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
        liste.push_back(entree.path().filename().string());
    }
    std::sort(liste.begin(), liste.end());
    return liste;
}

}  // namespace

// An old sheet is replaced whole, under its name, as a file of the usual
// mode; nothing else is left beside it.
TEST(FeuilleTest, AnOldSheetIsReplaced)
{
    Arbre theme;
    Arbre ailleurs;
    ecrireThemeVerifie(theme);
    ecrirePetitPNG(ailleurs.chemin("sheet.png"));
    const Ecrit ecrit = apercevoir(theme, ailleurs.chemin("sheet.png"), "umask 022 &&");
    EXPECT_EQ(0, ecrit.statut) << ecrit.erreurs;
    EXPECT_EQ(std::vector<std::string>{"sheet.png"}, noms(ailleurs.chemin()));
    struct stat etat {};
    ASSERT_EQ(0, stat(ailleurs.chemin("sheet.png").c_str(), &etat));
    EXPECT_EQ(0644U, etat.st_mode & 07777);
    SDL_Surface* image = IMG_Load(ailleurs.chemin("sheet.png").c_str());
    ASSERT_NE(nullptr, image) << IMG_GetError();
    EXPECT_GT(image->w, Apercu::LARGEUR);
    SDL_FreeSurface(image);
}

// "-": the PNG alone on the standard output, byte for byte the sheet that
// a file gets, and the findings on standard error.
TEST(FeuilleTest, DashWritesTheSheetToTheStandardOutput)
{
    Arbre theme;
    Arbre ailleurs;
    ecrireThemeVerifie(theme);
    const Ecrit fichier = apercevoir(theme, ailleurs.chemin("sheet.png"));
    ASSERT_EQ(0, fichier.statut) << fichier.erreurs;
    const Ecrit tiret = apercevoir(theme, "-");
    EXPECT_EQ(0, tiret.statut) << tiret.erreurs;
    EXPECT_FALSE(theme.existe("-"));
    EXPECT_TRUE(ailleurs.lire("sheet.png") == tiret.sortie);
    // A finding of advice: on standard error, where it cannot spoil the PNG.
    ecrireThemeVerifie(theme, {{"boot-image", "deep.bmp"}});
    const Ecrit conseil = apercevoir(theme, "-");
    EXPECT_EQ(0, conseil.statut) << conseil.erreurs;
    EXPECT_EQ(0, conseil.sortie.compare(0, 8, "\x89PNG\r\n\x1A\n"));
    EXPECT_EQ(0, conseil.erreurs.compare(0, 32, "config.txt:2: the boot-image \"de"))
        << conseil.erreurs;
}

// A write that fails part of the way leaves the old sheet as it was, and no
// temporary file, and says the system's reason: a file size limit (with
// SIGXFSZ ignored, the write fails with EFBIG), and a full file system
// where one can be mounted.
TEST(FeuilleTest, AFailedWriteLeavesTheOldSheetAndSaysWhy)
{
    Arbre theme;
    Arbre ailleurs;
    ecrireThemeVerifie(theme);
    ecrirePetitPNG(ailleurs.chemin("sheet.png"));
    const std::string ancien = ailleurs.lire("sheet.png");
    const Ecrit limite =
        apercevoir(theme, ailleurs.chemin("sheet.png"), "trap '' XFSZ; ulimit -f 8;");
    EXPECT_EQ(3, limite.statut);
    EXPECT_EQ("vitrine-check: cannot write " + ailleurs.chemin("sheet.png") + ": File too large\n",
              limite.erreurs);
    EXPECT_EQ(ancien, ailleurs.lire("sheet.png"));
    EXPECT_EQ(std::vector<std::string>{"sheet.png"}, noms(ailleurs.chemin()));

    ailleurs.dossier("full");
    const std::string plein = ailleurs.chemin("full");
    if (lancer("mount -t tmpfs -o size=64k tmpfs '" + plein + "' 2>/dev/null").statut != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    ecrirePetitPNG(plein + "/sheet.png");
    const Ecrit pleine = apercevoir(theme, plein + "/sheet.png");
    const std::string reste = ailleurs.lire("full/sheet.png");
    const std::vector<std::string> restants = noms(plein);
    lancer("umount '" + plein + "'");
    EXPECT_EQ(3, pleine.statut);
    EXPECT_EQ("vitrine-check: cannot write " + plein + "/sheet.png: No space left on device\n",
              pleine.erreurs);
    EXPECT_EQ(ancien, reste);
    EXPECT_EQ(std::vector<std::string>{"sheet.png"}, restants);
}
