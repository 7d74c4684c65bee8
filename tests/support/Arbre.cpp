// Temporary trees, a scoped working directory, and the test theme (config.txt and its images).

#include "Arbre.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

const char* const POLICE_TESTS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Arbre::Arbre()
{
    std::string modele = "/tmp/vitrine-test-XXXXXX";
    std::vector<char> tampon(modele.begin(), modele.end());
    tampon.push_back('\0');
    if (mkdtemp(tampon.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    sonChemin = std::string(tampon.data()) + "/";
}

Arbre::~Arbre()
{
    // Folders made unreadable by a test must be opened up again first.
    const std::string commande = "chmod -R u+rwx '" + sonChemin + "' 2>/dev/null; rm -rf '" +
                                 sonChemin + "'";
    if (std::system(commande.c_str()) != 0) {
        // Nothing more can be done from a destructor.
    }
}

void Arbre::fichier(const std::string& relatif, const std::string& contenu, int mode) const
{
    std::ofstream flux(chemin(relatif), std::ios::binary);
    flux << contenu;
    flux.close();
    chmod(chemin(relatif).c_str(), static_cast<mode_t>(mode));
}

void Arbre::dossier(const std::string& relatif, int mode) const
{
    mkdir(chemin(relatif).c_str(), 0755);
    chmod(chemin(relatif).c_str(), static_cast<mode_t>(mode));
}

void Arbre::lien(const std::string& cible, const std::string& relatif) const
{
    if (symlink(cible.c_str(), chemin(relatif).c_str()) != 0) {
        throw std::runtime_error("symlink failed");
    }
}

std::string Arbre::lire(const std::string& relatif) const
{
    std::ifstream flux(chemin(relatif), std::ios::binary);
    std::ostringstream tout;
    tout << flux.rdbuf();
    return tout.str();
}

bool Arbre::existe(const std::string& relatif) const
{
    struct stat etat;
    return lstat(chemin(relatif).c_str(), &etat) == 0;
}

DansRepertoire::DansRepertoire(const std::string& repertoire)
{
    char courant[4096];
    if (getcwd(courant, sizeof courant) == nullptr || chdir(repertoire.c_str()) != 0) {
        throw std::runtime_error("chdir failed");
    }
    sonAncien = courant;
}

DansRepertoire::~DansRepertoire()
{
    if (chdir(sonAncien.c_str()) != 0) {
        // The next test starts from wherever it is; nothing to undo here.
    }
}

std::string configuration(const std::string& repertoireParDefaut,
                          const std::map<std::string, std::string>& remplacer)
{
    std::map<std::string, std::string> valeurs = {
        {"default-directory", repertoireParDefaut},
        {"nb-icons-x", "4"},
        {"nb-icons-y", "3"},
        {"icon-width", "32"},
        {"icon-height", "32"},
        {"font-size", "14"},
        {"font-family", POLICE_TESTS},
        {"focus-r", "200"},
        {"focus-g", "40"},
        {"focus-b", "40"},
        {"boot-image", "boot.bmp"},
        {"background-image", "background.bmp"},
        {"foreground-image", "foreground.bmp"},
        {"menu-background", "menu-background.bmp"},
        {"menu-focus", "menu-focus.bmp"},
        {"folder-icon", "folder.bmp"},
        {"file-icon", "file.bmp"},
        {"unknown-icon", "unknown.bmp"},
    };
    for (const auto& [cle, valeur] : remplacer) {
        valeurs[cle] = valeur;
    }
    std::string texte;
    for (const auto& [cle, valeur] : valeurs) {
        if (valeur.empty()) {
            continue;
        }
        if (!texte.empty()) {
            texte += '\n';
        }
        texte += cle + "=" + valeur;
    }
    return texte;
}

namespace {
void ecrireImage(const std::string& chemin, int largeur, int hauteur, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Surface* image = SDL_CreateRGBSurface(0, largeur, hauteur, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (image == nullptr) {
        throw std::runtime_error("SDL_CreateRGBSurface failed");
    }
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, r, g, b));
    const int resultat = SDL_SaveBMP(image, chemin.c_str());
    SDL_FreeSurface(image);
    if (resultat != 0) {
        throw std::runtime_error("SDL_SaveBMP failed");
    }
}
}  // namespace

void ecrireTheme(const Arbre& arbre, const std::string& repertoireParDefaut,
                 const std::map<std::string, std::string>& remplacer)
{
    ecrireImage(arbre.chemin("boot.bmp"), 320, 240, 0, 0, 255);
    ecrireImage(arbre.chemin("background.bmp"), 320, 240, 0, 64, 0);
    ecrireImage(arbre.chemin("foreground.bmp"), 320, 240, 64, 0, 64);
    ecrireImage(arbre.chemin("menu-background.bmp"), 320, 240, 0, 0, 128);
    ecrireImage(arbre.chemin("menu-focus.bmp"), 320, 240, 255, 255, 0);
    ecrireImage(arbre.chemin("folder.bmp"), 32, 32, 255, 128, 0);
    ecrireImage(arbre.chemin("file.bmp"), 32, 32, 0, 255, 255);
    ecrireImage(arbre.chemin("unknown.bmp"), 32, 32, 128, 128, 128);
    arbre.fichier("config.txt", configuration(repertoireParDefaut, remplacer));
}
