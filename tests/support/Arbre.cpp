// Temporary trees, a scoped working directory, and the test theme (config.txt and its images).

#include "Arbre.h"

#include "Application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

// Makes the files that tests run on: a temporary folder under /tmp that fills up through small
// file, folder and link helpers, and a complete theme written into it. ecrireTheme draws eight
// flat images with ecrireBMP and saves beside them the text that configuration() builds. That text
// names the images without a folder, so they are found only while the tree is the working
// directory, which a DansRepertoire can arrange and then undo.
const char* const POLICE_TESTS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Arbre::Arbre()
{
    // mkdtemp overwrites the six X in place, so it gets a writable copy with its own terminating
    // NUL.
    std::string modele = "/tmp/vitrine-test-XXXXXX";
    std::vector<char> tampon(modele.begin(), modele.end());
    tampon.push_back('\0');
    if (mkdtemp(tampon.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    sonChemin = std::string(tampon.data()) + "/";
}

// The commands are joined by ";", so rm runs even when chmod fails. Neither follows the links it
// meets inside the tree, so what they point to outside stays untouched.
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
    // Set once the content is written: the mode is then exact whatever the umask, and a read-only
    // mode such as 0444 does not hinder the writing.
    chmod(chemin(relatif).c_str(), static_cast<mode_t>(mode));
}

void Arbre::dossier(const std::string& relatif, int mode) const
{
    mkdir(chemin(relatif).c_str(), 0755);
    chmod(chemin(relatif).c_str(), static_cast<mode_t>(mode));
}

void Arbre::lien(const std::string& cible, const std::string& relatif) const
{
    // The target is stored as given, without the tree's path in front: a relative one is resolved
    // from the link's own folder, and it need not exist.
    if (symlink(cible.c_str(), chemin(relatif).c_str()) != 0) {
        throw std::runtime_error("symlink failed");
    }
}

std::string Arbre::lire(const std::string& relatif) const
{
    // A file that cannot be opened reads as empty text; existe() tells a missing file from an
    // empty one.
    std::ifstream flux(chemin(relatif), std::ios::binary);
    std::ostringstream tout;
    tout << flux.rdbuf();
    return tout.str();
}

bool Arbre::existe(const std::string& relatif) const
{
    struct stat etat;
    // lstat looks at the link itself, so a link whose target is missing still exists.
    return lstat(chemin(relatif).c_str(), &etat) == 0;
}

DansRepertoire::DansRepertoire(const std::string& repertoire)
{
    char courant[4096];
    // The old folder is read before the move, as an absolute path, so the destructor can return to
    // it from anywhere.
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

void ecrireSourceEtCible(const Arbre& arbre)
{
    arbre.dossier("source");
    arbre.fichier("source/f.txt", "contenu de f");
    arbre.dossier("source/dossier");
    arbre.fichier("source/dossier/a", "a");
    arbre.dossier("source/dossier/sous");
    arbre.fichier("source/dossier/sous/b", "b");
    arbre.dossier("cible");
    arbre.dossier("cible/sous");
}

std::string configuration(const std::string& repertoireParDefaut,
                          const std::map<std::string, std::string>& remplacer)
{
    // A test value for every key the browser looks up: a key added to
    // REGLAGES without one here stops every test at its first theme.
    const std::map<std::string, std::string> essais = {
        {Application::CLE_DEPART, repertoireParDefaut},
        {Application::CLE_COLONNES, "4"},
        {Application::CLE_RANGEES, "3"},
        {Application::CLE_LARGEUR_ICONE, "32"},
        {Application::CLE_HAUTEUR_ICONE, "32"},
        {Application::CLE_TAILLE_POLICE, "14"},
        {Application::CLE_POLICE, POLICE_TESTS},
        {Application::CLE_FOCUS_R, "200"},
        {Application::CLE_FOCUS_G, "40"},
        {Application::CLE_FOCUS_B, "40"},
        {Application::CLE_DEMARRAGE, "boot.bmp"},
        {Application::CLE_FOND, "background.bmp"},
        {Application::CLE_PREMIER_PLAN, "foreground.bmp"},
        {Application::CLE_FOND_MENU, "menu-background.bmp"},
        {Application::CLE_FOCUS_MENU, "menu-focus.bmp"},
        {Application::CLE_ICONE_DOSSIER, "folder.bmp"},
        {Application::CLE_ICONE_FICHIER, "file.bmp"},
        {Application::CLE_ICONE_INCONNUE, "unknown.bmp"},
    };
    // Being a sorted map, it puts the entries in key order in the text, not in the order of
    // REGLAGES.
    std::map<std::string, std::string> valeurs;
    for (const Application::Reglage& reglage : Application::REGLAGES) {
        const auto essai = essais.find(reglage.cle);
        if (essai == essais.end()) {
            throw std::logic_error(std::string("configuration(): no test value for ") +
                                   reglage.cle);
        }
        valeurs.emplace(reglage.cle, essai->second);
    }
    for (const auto& [cle, valeur] : remplacer) {
        // Assignment overwrites a test value or adds a new key, where emplace would keep the old
        // value.
        valeurs[cle] = valeur;
    }
    std::string texte;
    for (const auto& [cle, valeur] : valeurs) {
        // Skipped before the separator is added, so a key left out leaves no blank line.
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
// Lowest byte first, whatever the machine's own order: 320 on 4 bytes gives 40 01 00 00 in
// hexadecimal. nombre may be 0, which writes nothing, and must not exceed 4, the width of valeur.
void octets(std::ofstream& flux, std::uint32_t valeur, int nombre)
{
    for (int i = 0; i < nombre; ++i) {
        flux.put(static_cast<char>((valeur >> (8 * i)) & 0xFF));
    }
}
}  // namespace

void ecrireBMP(const std::string& chemin, int largeur, int hauteur,
               const std::function<SDL_Color(int x, int y)>& couleur)
{
    std::ofstream flux(chemin, std::ios::binary);
    // BMP rows fill a multiple of 4 bytes: 5 pixels take 15 bytes, rounded up to 16, while 320
    // pixels take 960 and need no padding.
    const int rangee = (largeur * 3 + 3) / 4 * 4;
    const std::uint32_t donnees = static_cast<std::uint32_t>(rangee * hauteur);
    const std::uint32_t debut = 14 + 40;
    flux << "BM";
    // File size, reserved field, offset of the pixels (54) and size of the second header.
    for (std::uint32_t champ : {debut + donnees, 0u, debut, 40u}) {
        octets(flux, champ, 4);
    }
    octets(flux, static_cast<std::uint32_t>(largeur), 4);
    // A positive height declares the rows bottom-up, which the loop below must match.
    octets(flux, static_cast<std::uint32_t>(hauteur), 4);
    octets(flux, 1, 2);
    octets(flux, 24, 2);
    for (std::uint32_t champ : {0u, donnees, 2835u, 2835u, 0u, 0u}) {
        octets(flux, champ, 4);
    }
    // Bottom row first, each pixel as blue, green, red.
    for (int y = hauteur - 1; y >= 0; --y) {
        for (int x = 0; x < largeur; ++x) {
            const SDL_Color c = couleur(x, y);
            flux.put(static_cast<char>(c.b)).put(static_cast<char>(c.g)).put(static_cast<char>(c.r));
        }
        octets(flux, 0, rangee - largeur * 3);
    }
    // A failed open leaves the stream in error and the later writes do nothing, so it is reported
    // here.
    if (!flux) {
        throw std::runtime_error("cannot write " + chemin);
    }
}

void ecrireBMP(const std::string& chemin, int largeur, int hauteur, SDL_Color couleur)
{
    ecrireBMP(chemin, largeur, hauteur, [couleur](int, int) { return couleur; });
}

void ecrireTheme(const Arbre& arbre, const std::string& repertoireParDefaut,
                 const std::map<std::string, std::string>& remplacer)
{
    // These names must stay those given in configuration(), and the 32 by 32 icons match its icon
    // width and height.
    ecrireBMP(arbre.chemin("boot.bmp"), 320, 240, {0, 0, 255, 0});
    ecrireBMP(arbre.chemin("background.bmp"), 320, 240, {0, 64, 0, 0});
    ecrireBMP(arbre.chemin("foreground.bmp"), 320, 240, {64, 0, 64, 0});
    ecrireBMP(arbre.chemin("menu-background.bmp"), 320, 240, {0, 0, 128, 0});
    ecrireBMP(arbre.chemin("menu-focus.bmp"), 320, 240, {255, 255, 0, 0});
    ecrireBMP(arbre.chemin("folder.bmp"), 32, 32, {255, 128, 0, 0});
    ecrireBMP(arbre.chemin("file.bmp"), 32, 32, {0, 255, 255, 0});
    ecrireBMP(arbre.chemin("unknown.bmp"), 32, 32, {128, 128, 128, 0});
    arbre.fichier("config.txt", configuration(repertoireParDefaut, remplacer));
}
