#include "Apercu.h"
#include "Enregistrement.h"
#include "Lecteur.h"

#include <SDL_ttf.h>
#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>
#include <thread>

#include "Interface.h"
#include "Interne.h"
#include "Interruption.h"

/* Texts and measures */
namespace {
const char* const PREFIXE = "vitrine-check: ";
const char* const NOM_LONG = "A name longer than a label";
const char* const NOM_NON_LATIN = "Ελληνικά";
const char* const SANS_EXTENSION = "README";
const char* const LIEN = "Shortcut";
const char* const DOSSIERS[] = {"Documents", "Music"};
// The tree holds one entry more than a screen shows, so that the focus on
// the last ones scrolls, but never more than this many.
const std::size_t ENTREES_AU_PLUS = 400;
// The ninth of the seventeen frames of a fade, alpha 255 down to 15.
const Uint8 MI_FONDU = 135;
const int TAILLE_LEGENDE = 12;
// Where the browser looks for a battery on machines without its device file.
const char* const DOSSIER_ALIMENTATIONS = "/sys/class/power_supply/";
// How long start-up may take before the preview gives up on it.
const std::chrono::seconds BORNE{15};

/* The browser's start folder, read from the sample tree */

// The start folder as the browser holds it, and the sample tree's path,
// which ends with "/"; both empty while no sample tree exists.
std::string leDossierDepart;
std::string leDossierEchantillon;
}  // namespace

extern "C" DIR* __real_opendir(const char* chemin);

// The browser draws the path of its start folder and lists whatever
// opendir gives for it: the theme's own path is shown over the sample
// entries. Its battery gauge reads the supplies folder every frame: the
// sheet shows the gauge of a machine without a reading, whatever the
// desktop's battery does.
extern "C" DIR* __wrap_opendir(const char* chemin)
{
    if (leDossierDepart.empty()) {
        return __real_opendir(chemin);
    }
    if (std::strcmp(chemin, DOSSIER_ALIMENTATIONS) == 0) {
        errno = ENOENT;
        return nullptr;
    }
    if (std::strncmp(chemin, leDossierDepart.c_str(), leDossierDepart.size()) == 0) {
        const std::string dans = leDossierEchantillon + (chemin + leDossierDepart.size());
        return __real_opendir(dans.c_str());
    }
    return __real_opendir(chemin);
}

/* The sample tree */

namespace {
// The keys of the records that a browser takes from the file, in order:
// the first of a repeated key, none of an empty key or value.
std::vector<std::string> clesDe(const char* fichier)
{
    // Read as the browser reads it: a FIFO or a device in its place gives
    // no record rather than a wait for ever.
    std::string texte;
    std::string refus;
    Lecteur::lireTexte(fichier, texte, refus);
    std::istringstream flux(texte);
    std::vector<std::string> cles;
    Enregistrement::lire(
        flux, '\t', [&cles](const std::string& cle, const std::string& valeur, int) {
            if (!cle.empty() && !valeur.empty() &&
                std::find(cles.begin(), cles.end(), cle) == cles.end()) {
                cles.push_back(cle);
            }
        });
    return cles;
}

// Whether a file can be named so that its extension is this text: the text
// after the last "." of the name, which a "/" cannot be part of.
bool estExtensionPossible(const std::string& extension)
{
    return std::none_of(extension.begin(), extension.end(), [](char c) {
        return c == '.' || c == '/' || static_cast<unsigned char>(c) < ' ';
    });
}

int nombre(const Application& application, const char* cle)
{
    return std::atoi(application.getSaValeur(cle).c_str());
}

std::string nomDeFichier(const std::string& extension) { return "sample." + extension; }

std::string dossierTemporaire()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string dossier = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    std::string modele = dossier + "/vitrine-preview-XXXXXX";
    if (mkdtemp(modele.data()) == nullptr) {
        std::cerr << PREFIXE << "cannot make a folder in " << dossier << ": "
                  << std::strerror(errno) << '\n';
        return std::string();
    }
    return modele + "/";
}
}  // namespace

Apercu::Echantillon::Echantillon()
{
    // Whole before a signal removes it, so that nothing is made after.
    const auto verrou = Interruption::verrouiller();
    sonChemin = dossierTemporaire();
    if (sonChemin.empty()) {
        return;
    }
    Interruption::retenirChemin(sonChemin);
    const Application application;
    remplir(application);
    leDossierDepart = application.getSonRepertoireCourant();
    leDossierEchantillon = sonChemin;
}

Apercu::Echantillon::~Echantillon()
{
    leDossierDepart.clear();
    leDossierEchantillon.clear();
    if (!sonChemin.empty()) {
        const auto verrou = Interruption::verrouiller();
        std::error_code erreur;
        std::filesystem::remove_all(sonChemin, erreur);
        Interruption::oublierChemin(sonChemin);
    }
}

void Apercu::Echantillon::remplir(const Application& application)
{
    std::vector<std::string> noms;
    const auto fichier = [&](const std::string& nom) {
        if (std::find(noms.begin(), noms.end(), nom) == noms.end()) {
            std::ofstream(sonChemin + nom).close();
            noms.push_back(nom);
        }
    };
    for (const char* dossier : DOSSIERS) {
        mkdir((sonChemin + dossier).c_str(), 0755);
        noms.emplace_back(dossier);
    }
    for (const std::string& extension : clesDe("icons.txt")) {
        if (estExtensionPossible(extension)) {
            sesExtensionsIcones.push_back(extension);
            fichier(nomDeFichier(extension));
        }
    }
    for (const std::string& extension : clesDe("apps.txt")) {
        if (estExtensionPossible(extension)) {
            fichier(nomDeFichier(extension));
        }
    }
    fichier(SANS_EXTENSION);
    fichier(NOM_NON_LATIN);
    if (symlink(DOSSIERS[0], (sonChemin + LIEN).c_str()) == 0) {
        noms.emplace_back(LIEN);
    }
    const int nx = nombre(application, Application::CLE_COLONNES);
    const int ny = nombre(application, Application::CLE_RANGEES);
    const Interface::Disposition d =
        Interface::calculerDisposition(nombre(application, Application::CLE_TAILLE_POLICE), nx, ny,
                                       nombre(application, Application::CLE_LARGEUR_ICONE),
                                       nombre(application, Application::CLE_HAUTEUR_ICONE));
    // No longer than a file name can be, even where a label holds more.
    const std::string suite = " and longer";
    sonNomLong = NOM_LONG;
    while (sonNomLong.size() <= static_cast<std::size_t>(std::max(0, d.l)) &&
           sonNomLong.size() + suite.size() <= NAME_MAX) {
        sonNomLong += suite;
    }
    fichier(sonNomLong);
    const std::size_t ecran = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    for (int i = 1; noms.size() <= std::min(ecran, ENTREES_AU_PLUS); ++i) {
        fichier("Item " + std::to_string(i));
    }
}

std::vector<Apercu::Vue> Apercu::Echantillon::vues(const Application& application,
                                                   const std::string& messagesDeDemarrage) const
{
    std::vector<Vue> vues;
    vues.emplace_back("Fading in", Sorte::FONDU_ENTREE);
    vues.emplace_back("Boot image", Sorte::DEMARRAGE);
    vues.emplace_back("Fading out", Sorte::FONDU_SORTIE);
    Vue depart{"First screen"};
    depart.messages = messagesDeDemarrage;
    vues.push_back(depart);

    const Application::Contenu contenu = application.getSonContenu();
    const int ny = nombre(application, Application::CLE_RANGEES);
    // The view as the user who came down to the entry leaves it: its row
    // is the lowest on screen once it is below the first screen.
    const auto focus = [&](const std::string& legende, const std::string& nom) -> bool {
        for (std::size_t i = 0; i < contenu.size(); ++i) {
            for (std::size_t j = 0; j < contenu[i].size(); ++j) {
                if (contenu[i][j] != nullptr && contenu[i][j]->getSonNom() == nom) {
                    Vue vue{legende};
                    vue.ligne = static_cast<int>(i);
                    vue.colonne = static_cast<int>(j);
                    vue.premiereLigne = std::max(0, vue.ligne - ny + 1);
                    vues.push_back(vue);
                    return true;
                }
            }
        }
        return false;
    };
    focus(std::string("Folder ") + DOSSIERS[0], DOSSIERS[0]);
    for (const std::string& extension : sesExtensionsIcones) {
        focus("File ." + extension, nomDeFichier(extension));
    }
    if (application.getSesFacultatifs().nomEntier) {
        focus("Whole name", sonNomLong);
    }
    int code = Interface::MENU_OUVRIR;
    do {
        Vue vue{std::string("Menu: ") + Interface::texteMenu(code)};
        vue.menu = code;
        vues.push_back(vue);
        code = Interface::menuSuivant(code);
    } while (code != Interface::MENU_OUVRIR);
    Vue messages{"Two messages"};
    messages.messages =
        std::string(Application::ACCES_REFUSE) + "\n" + Application::OUVERTURE_IMPOSSIBLE + "\n";
    vues.push_back(messages);
    if (application.getSesFacultatifs().confirmation && focus("Delete question", sonNomLong)) {
        vues.back().menu = Interface::MENU_SUPPRIMER;
        vues.back().suppression = sonNomLong;
    }
    if (application.getSesFacultatifs().progression) {
        // Over the frame that a paste leaves while cp runs: the menu on
        // Paste. A share done, then the sync, whose share is not known, at
        // the time its moving piece is midway along the bar.
        const auto avancement = [&](const char* legende, Application::Avancement etat) {
            Vue vue{legende};
            vue.menu = Interface::MENU_COLLER;
            vue.avancement = etat;
            vues.push_back(vue);
        };
        avancement("Progress: copying", {Application::Etape::COPIE, 1250, 2, 5});
        avancement("Progress: writing to the card", {Application::Etape::ECRITURE, 1250, 0, 0});
    }
    return vues;
}

/* The sheet */

SDL_Rect Apercu::place(std::size_t k)
{
    SDL_Rect rectangle;
    rectangle.x = static_cast<Sint16>(MARGE + static_cast<int>(k % COLONNES) * (LARGEUR + MARGE));
    rectangle.y =
        static_cast<Sint16>(MARGE + static_cast<int>(k / COLONNES) * (HAUTEUR + LEGENDE + MARGE));
    rectangle.w = LARGEUR;
    rectangle.h = HAUTEUR;
    return rectangle;
}

int Apercu::largeurFeuille(std::size_t n)
{
    const int colonnes = static_cast<int>(std::min<std::size_t>(n, COLONNES));
    return MARGE + colonnes * (LARGEUR + MARGE);
}

int Apercu::hauteurFeuille(std::size_t n)
{
    const int lignes = static_cast<int>((n + COLONNES - 1) / COLONNES);
    return MARGE + lignes * (HAUTEUR + LEGENDE + MARGE);
}

namespace {
// Red, green and blue bytes, row after row.
struct Feuille {
    Feuille(int l, int h)
        : largeur(l), hauteur(h),
          octets(static_cast<std::size_t>(l) * static_cast<std::size_t>(h) * 3, Apercu::GRIS)
    {
    }
    void mettre(int x, int y, Uint8 r, Uint8 g, Uint8 b)
    {
        Uint8* pixel = &octets[(static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) +
                                static_cast<std::size_t>(x)) *
                               3];
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
    }

    int largeur;
    int hauteur;
    std::vector<Uint8> octets;
};

// The pixels of a surface as SDL_GetRGB reads them, at (x, y) of the sheet,
// within w × h.
void copier(SDL_Surface* surface, Feuille& feuille, int x, int y, int w, int h)
{
    SDL_LockSurface(surface);
    const int bpp = surface->format->BytesPerPixel;
    for (int j = 0; j < std::min(h, surface->h); ++j) {
        const Uint8* rangee = static_cast<const Uint8*>(surface->pixels) + j * surface->pitch;
        for (int i = 0; i < std::min(w, surface->w); ++i) {
            Uint32 valeur = 0;
            std::memcpy(&valeur, rangee + i * bpp, static_cast<std::size_t>(bpp));
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_GetRGB(valeur, surface->format, &r, &g, &b);
            feuille.mettre(x + i, y + j, r, g, b);
        }
    }
    SDL_UnlockSurface(surface);
}

void legender(TTF_Font* police, const std::string& texte, Feuille& feuille, SDL_Rect place)
{
    const SDL_Color blanc = {255, 255, 255, 0};
    const SDL_Color gris = {Apercu::GRIS, Apercu::GRIS, Apercu::GRIS, 0};
    SDL_Surface* rendu =
        police != nullptr ? TTF_RenderUTF8_Shaded(police, texte.c_str(), blanc, gris) : nullptr;
    if (rendu == nullptr) {
        return;
    }
    copier(rendu, feuille, place.x + 2, place.y + Apercu::HAUTEUR + 2, Apercu::LARGEUR - 2,
           Apercu::LEGENDE - 2);
    SDL_FreeSurface(rendu);
}

// libpng's own handlers print its bare words ("Write Error"): the write
// keeps the system's reason in errno, and the failure only jumps back.
void ecrireOctets(png_structp png, png_bytep octets, png_size_t taille)
{
    if (!verification::ecrireTout(*static_cast<int*>(png_get_io_ptr(png)), octets, taille)) {
        png_error(png, "write");
    }
}
void viderOctets(png_structp) {}
[[noreturn]] void echouerPNG(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void taireAvertissement(png_structp, png_const_charp) {}

// Kept apart from any object with a destructor: libpng reports a failure
// by a long jump back to the setjmp. False, with errno set, when the
// descriptor refused the bytes.
bool ecrirePNG(int descripteur, const Feuille& feuille)
{
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, echouerPNG, taireAvertissement);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &descripteur, ecrireOctets, viderOctets);
    png_set_IHDR(png, info, static_cast<png_uint_32>(feuille.largeur),
                 static_cast<png_uint_32>(feuille.hauteur), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < feuille.hauteur; ++y) {
        png_write_row(png, &feuille.octets[static_cast<std::size_t>(y) *
                                           static_cast<std::size_t>(feuille.largeur) * 3]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string dossierDe(const std::string& chemin) { return chemin.substr(0, chemin.rfind('/') + 1); }

// The sheet to the standard output, or under a temporary name beside
// chemin, flushed to the disk, then renamed into place: until the rename,
// whatever chemin named is left as it was.
bool enregistrer(const std::string& chemin, const std::vector<unsigned char>& png)
{
    if (chemin == Apercu::SORTIE_STANDARD) {
        if (!verification::ecrireTout(STDOUT_FILENO, png.data(), png.size())) {
            std::cerr << PREFIXE
                      << "cannot write the sheet to the standard output: " << std::strerror(errno)
                      << '\n';
            return false;
        }
        return true;
    }
    std::string temporaire = dossierDe(chemin) + ".vitrine-sheet-XXXXXX";
    int descripteur = -1;
    {
        const auto verrou = Interruption::verrouiller();
        descripteur = mkostemp(temporaire.data(), O_CLOEXEC);
        if (descripteur != -1) {
            Interruption::retenirChemin(temporaire);
        }
    }
    if (descripteur == -1) {
        std::cerr << PREFIXE << "cannot write " << chemin << ": " << std::strerror(errno) << '\n';
        return false;
    }
    // mkostemp makes the file for its owner alone; a sheet is read as any
    // new file would be.
    const mode_t masque = umask(0);
    umask(masque);
    bool ecrit = fchmod(descripteur, 0666 & ~masque) == 0 &&
                 verification::ecrireTout(descripteur, png.data(), png.size()) &&
                 fsync(descripteur) == 0;
    int erreur = errno;
    if (close(descripteur) != 0 && ecrit) {
        ecrit = false;
        erreur = errno;
    }
    const auto verrou = Interruption::verrouiller();
    if (ecrit && rename(temporaire.c_str(), chemin.c_str()) != 0) {
        ecrit = false;
        erreur = errno;
    }
    if (!ecrit) {
        unlink(temporaire.c_str());
        std::cerr << PREFIXE << "cannot write " << chemin << ": " << std::strerror(erreur) << '\n';
    }
    Interruption::oublierChemin(temporaire);
    return ecrit;
}

bool estPNG(const std::string& chemin)
{
    const int descripteur = open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descripteur == -1) {
        return false;
    }
    char signature[8] = {};
    const bool png =
        read(descripteur, signature, sizeof signature) == static_cast<ssize_t>(sizeof signature) &&
        std::memcmp(signature, "\x89PNG\r\n\x1A\n", sizeof signature) == 0;
    close(descripteur);
    return png;
}

// A key press as the device's buttons deliver it.
SDL_Event touche(int code)
{
    SDL_Event evenement{};
    evenement.type = SDL_KEYDOWN;
    evenement.key.state = SDL_PRESSED;
    evenement.key.keysym.sym = static_cast<SDLKey>(code);
    return evenement;
}

using Horloge = std::chrono::steady_clock;

// The thread that plays the user. A browser that gives up ends the process
// from inside its construction while this thread may still be pushing, and
// after the atexit handlers come the libraries' destructors (sdl12-compat's
// clears the SDL 2 functions that SDL_PushEvent calls through): a handler
// stops and joins it first.
std::atomic<bool> leJoueurArrete{false};
std::thread leJoueur;

void arreterJoueur()
{
    leJoueurArrete = true;
    if (leJoueur.joinable()) {
        leJoueur.join();
    }
}

// False once the thread must stop.
bool attendre(Horloge::time_point limite)
{
    if (Horloge::now() > limite) {
        std::cerr << PREFIXE << "the browser did not reach its input loop\n";
        std::_Exit(3);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !leJoueurArrete;
}

bool pousser(SDL_Event evenement, Horloge::time_point limite)
{
    while (SDL_PushEvent(&evenement) != 0) {
        if (!attendre(limite)) {
            return false;
        }
    }
    return true;
}
}  // namespace

/* The browser, drawing */

// The browser's whole run is the construction of its Interface, so a second
// thread plays the user, as the drawing tests do. Start-up takes no event
// out of the queue, only the loop does: once a first event has gone,
// start-up is over and the loop only redraws until the next one, which
// reads the model and never changes it. The thread then notes the messages
// that start-up left, acknowledges them, and leaves the loop, with the keys
// that the theme gives those actions.
std::string Apercu::demarrer(unsigned char* stockage)
{
    std::string messages;
    std::atomic<bool> construite(false);
    std::atexit(arreterJoueur);
    leJoueur = std::thread([&] {
        const Horloge::time_point limite = Horloge::now() + BORNE;
        SDL_Event sonde{};
        sonde.type = SDL_USEREVENT;
        if (!pousser(sonde, limite)) {
            return;
        }
        SDL_Event regard;
        while (SDL_PeepEvents(&regard, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) != 0) {
            if (!attendre(limite)) {
                return;
            }
        }
        const Application& application =
            std::launder(reinterpret_cast<Interface*>(stockage))->application;
        messages = application.getSesErreurs();
        const Options::Touches& touches = application.getSesFacultatifs().touches;
        if ((!messages.empty() && !pousser(touche(touches[Options::VALIDER]), limite)) ||
            !pousser(touche(touches[Options::QUITTER]), limite)) {
            return;
        }
        while (!construite && attendre(limite)) {
        }
    });
    new (stockage) Interface();
    construite = true;
    leJoueur.join();
    return messages;
}

void Apercu::dessiner(Interface& interface, const Vue& vue)
{
    if (vue.sorte != Sorte::ECRAN) {
        // One frame of the fades of start-up, made as they make theirs.
        SDL_Surface* demarrage =
            interface.chargerImage(interface.application.getSaValeur(Application::CLE_DEMARRAGE));
        if (vue.sorte == Sorte::FONDU_ENTREE) {
            SDL_Surface* voile = SDL_CreateRGBSurface(0, LARGEUR, HAUTEUR, 16, 0, 0, 0, 0);
            if (voile == nullptr) {
                Application::erreurFatale("SDL_CreateRGBSurface(): ", SDL_GetError());
            }
            SDL_SetAlpha(voile, SDL_SRCALPHA, MI_FONDU);
            interface.copierSurEcran(demarrage, nullptr, nullptr);
            interface.copierSurEcran(voile, nullptr, nullptr);
            SDL_FreeSurface(voile);
        } else {
            SDL_SetAlpha(demarrage, SDL_SRCALPHA, vue.sorte == Sorte::DEMARRAGE ? 255 : MI_FONDU);
            interface.copierSurEcran(interface.sonFond, nullptr, nullptr);
            interface.copierSurEcran(demarrage, nullptr, nullptr);
        }
        SDL_FreeSurface(demarrage);
        interface.presenter();
        return;
    }
    interface.saLigneFocus = vue.ligne;
    interface.saColonneFocus = vue.colonne;
    interface.saPremiereLigne = vue.premiereLigne;
    interface.sonMenu = vue.menu;
    interface.saSuppression = vue.suppression;
    Application& application = interface.application;
    application.resetSesErreurs();
    std::istringstream messages(vue.messages);
    for (std::string ligne; std::getline(messages, ligne);) {
        application.ajouterErreur(ligne);
    }
    interface.afficher();
    if (vue.avancement) {
        interface.dessinerAvancement(*vue.avancement,
                                     nombre(application, Application::CLE_TAILLE_POLICE));
        interface.presenter();
    }
}

void Apercu::libererIcones(Interface& interface)
{
    // The browser leaves them to the end of its process; this one goes on.
    for (auto& [extension, image] : interface.sesIcones) {
        SDL_FreeSurface(image);
    }
    interface.sesIcones.clear();
}

int Apercu::dessinerFeuille(const Echantillon& echantillon, int descripteur)
{
    // Never a window, whatever the desktop's settings.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    alignas(Interface) unsigned char stockage[sizeof(Interface)];
    const std::string messages = demarrer(stockage);
    Interface& interface = *std::launder(reinterpret_cast<Interface*>(stockage));

    const std::vector<Vue> vues = echantillon.vues(interface.application, messages);
    Feuille feuille(largeurFeuille(vues.size()), hauteurFeuille(vues.size()));
    TTF_Font* police = TTF_OpenFont(
        interface.application.getSaValeur(Application::CLE_POLICE).c_str(), TAILLE_LEGENDE);
    for (std::size_t k = 0; k < vues.size(); ++k) {
        dessiner(interface, vues[k]);
        const SDL_Rect rectangle = place(k);
        copier(interface.sonEcran, feuille, rectangle.x, rectangle.y, LARGEUR, HAUTEUR);
        legender(police, vues[k].legende, feuille, rectangle);
    }
    if (police != nullptr) {
        TTF_CloseFont(police);
    }
    libererIcones(interface);
    interface.~Interface();
    if (!ecrirePNG(descripteur, feuille)) {
        std::cerr << PREFIXE << "cannot hand the sheet over: " << std::strerror(errno) << '\n';
        return 3;
    }
    return 0;
}

std::string Apercu::refusDeFeuille(const std::string& chemin)
{
    if (chemin == SORTIE_STANDARD) {
        return std::string();
    }
    const std::string refus = "will not write the sheet to " + chemin + ": ";
    char dossier[PATH_MAX];
    char theme[PATH_MAX];
    if (realpath(dossierDe(chemin).c_str(), dossier) == nullptr ||
        getcwd(theme, sizeof theme) == nullptr) {
        return "cannot write " + chemin + ": " + std::strerror(errno);
    }
    struct stat etat {};
    if (lstat(chemin.c_str(), &etat) != 0) {
        return errno == ENOENT ? std::string()
                               : "cannot write " + chemin + ": " + std::strerror(errno);
    }
    if (S_ISLNK(etat.st_mode)) {
        return refus + "it is a symbolic link";
    }
    // Any file under the theme's folder, in the folder as the system
    // names it, whatever links the paths go through.
    const std::string dedans = std::string(dossier) + "/";
    const std::string racine = std::strcmp(theme, "/") == 0 ? "/" : std::string(theme) + "/";
    if (dedans.compare(0, racine.size(), racine) == 0) {
        return refus + "it is a file of the theme's folder";
    }
    if (!S_ISREG(etat.st_mode) || !estPNG(chemin)) {
        return refus + "it exists and is not a PNG";
    }
    return std::string();
}

int Apercu::ecrireFeuille(const std::string& chemin)
{
    std::vector<unsigned char> png;
    {
        const Echantillon echantillon;
        if (echantillon.chemin().empty()) {
            return 3;
        }
        int tube[2];
        if (pipe2(tube, O_CLOEXEC) != 0) {
            std::cerr << PREFIXE << "pipe(): " << std::strerror(errno) << '\n';
            return 3;
        }
        // The child would write out again what waits in the buffers.
        std::cout.flush();
        std::fflush(nullptr);
        const pid_t fils = Interruption::engendrer();
        if (fils == 0) {
            close(tube[0]);
            std::exit(dessinerFeuille(echantillon, tube[1]));
        }
        const int erreur = errno;
        close(tube[1]);
        if (fils == -1) {
            close(tube[0]);
            std::cerr << PREFIXE << "fork(): " << std::strerror(erreur) << '\n';
            return 3;
        }
        // The sheet comes through the pipe, and is written only once the
        // child has ended well.
        unsigned char tampon[65536];
        for (ssize_t lus; (lus = read(tube[0], tampon, sizeof tampon)) != 0;) {
            if (lus > 0) {
                png.insert(png.end(), tampon, tampon + lus);
            } else if (errno != EINTR) {
                break;
            }
        }
        close(tube[0]);
        int etat = 0;
        while (waitpid(fils, &etat, 0) == -1 && errno == EINTR) {
        }
        {
            const auto verrou = Interruption::verrouiller();
            Interruption::retenirFils(0);
        }
        // The browser's fatal failures end with status 1, after their own
        // line.
        if (WIFEXITED(etat) && WEXITSTATUS(etat) == 1) {
            return 2;
        }
        if (!WIFEXITED(etat)) {
            std::cerr << PREFIXE << "the preview stopped with signal " << WTERMSIG(etat) << '\n';
        }
        if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0) {
            return 3;
        }
    }
    return enregistrer(chemin, png) ? 0 : 3;
}
