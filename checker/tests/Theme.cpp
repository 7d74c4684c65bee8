// Themes for the checker's tests, and a run of the browser on them.

#include "Theme.h"

#include <SDL.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "AccesInterface.h"
#include "Ecran.h"
#include "Harnais.h"
#include "Verificateur.h"

namespace {

// Writes the lowest nombre bytes of valeur, least significant first, as BMP fields need: 0x2945 on
// 2 bytes gives 45 29. nombre must stay within 0 to 4, the width of valeur; 0 writes nothing.
void octets(std::ofstream& flux, std::uint32_t valeur, int nombre)
{
    for (int i = 0; i < nombre; ++i) {
        flux.put(static_cast<char>((valeur >> (8 * i)) & 0xFF));
    }
}

// The one colour of the standard theme's images, and that of its menu
// band, so that the band shows on every entry's row.
std::uint16_t uni(int, int) { return 0x2945; }
std::uint16_t bande(int, int) { return 0xF800; }

// A BMP with BI_BITFIELDS masks F800/07E0/001F: SDL loads it as the
// screen's own format (ecrireBMP writes 24 bits). Its rows are written from
// the bottom one up, as y counts from the top.
void ecrireBMP565(const std::string& chemin, int largeur, int hauteur,
                  std::uint16_t (*couleur)(int x, int y) = uni)
{
    std::ofstream flux(chemin, std::ios::binary);
    const int rangee = (largeur * 2 + 3) / 4 * 4;
    const int donnees = rangee * hauteur;
    const int debut = 14 + 40 + 12;
    flux << "BM";
    octets(flux, static_cast<std::uint32_t>(debut + donnees), 4);
    octets(flux, 0, 4);
    octets(flux, debut, 4);
    for (std::uint32_t champ :
         {40u, static_cast<std::uint32_t>(largeur), static_cast<std::uint32_t>(hauteur)}) {
        octets(flux, champ, 4);
    }
    octets(flux, 1, 2);
    octets(flux, 16, 2);
    for (std::uint32_t champ : {3u, static_cast<std::uint32_t>(donnees), 2835u, 2835u, 0u, 0u,
                                0xF800u, 0x07E0u, 0x001Fu}) {
        octets(flux, champ, 4);
    }
    for (int y = hauteur - 1; y >= 0; --y) {
        for (int x = 0; x < largeur; ++x) {
            octets(flux, couleur(x, y), 2);
        }
        octets(flux, 0, rangee - largeur * 2);
    }
    if (!flux) {
        throw std::runtime_error("cannot write " + chemin);
    }
}

// An uncompressed 32-bit TGA, top row first; SDL_image picks the format by
// the ".tga" of the name. Pixels alternate between the alpha values pair
// and impair.
void ecrireTGA(const std::string& chemin, int largeur, int hauteur, int pair, int impair)
{
    std::ofstream flux(chemin, std::ios::binary);
    // The third byte, 2, means uncompressed true colour; the bytes not set below stay 0, so there
    // is no identifier and no palette.
    unsigned char entete[18] = {0, 0, 2};
    entete[12] = static_cast<unsigned char>(largeur & 0xFF);
    entete[13] = static_cast<unsigned char>(largeur >> 8);
    entete[14] = static_cast<unsigned char>(hauteur & 0xFF);
    entete[15] = static_cast<unsigned char>(hauteur >> 8);
    entete[16] = 32;
    // 8 is the number of alpha bits per pixel, and 0x20 puts the first row at the top.
    entete[17] = 8 | 0x20;
    flux.write(reinterpret_cast<const char*>(entete), sizeof entete);
    for (int i = 0; i < largeur * hauteur; ++i) {
        // i runs over the whole image, so an even width gives vertical stripes: at 32 wide, pixel
        // 32 starts the second row with pair again.
        const char alpha = static_cast<char>(i % 2 == 0 ? pair : impair);
        // TGA stores blue, green, red, then alpha.
        flux.put(static_cast<char>(40))
            .put(static_cast<char>(80))
            .put(static_cast<char>(120))
            .put(alpha);
    }
    if (!flux) {
        throw std::runtime_error("cannot write " + chemin);
    }
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table. The subtraction turns the
// low bit into a mask of all ones or all zeros, so the polynomial is applied just when that bit is
// set.
std::uint32_t crc32(const std::string& octets)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char octet : octets) {
        crc ^= octet;
        for (int i = 0; i < 8; ++i) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Appends four bytes, most significant first, the order PNG uses, contrary to octets(): 16400
// gives 00 00 40 10.
void grandBoutiste(std::string& texte, std::uint32_t valeur)
{
    for (int decalage = 24; decalage >= 0; decalage -= 8) {
        texte += static_cast<char>((valeur >> decalage) & 0xFF);
    }
}

// A black 24-bit PNG of one row, its pixels in one stored (uncompressed)
// deflate block, so at most 21,844 pixels wide.
void ecrirePNGLigne(const std::string& chemin, int largeur)
{
    // The extra leading byte is the row's filter type, 0 for none. A width of 16400 makes 49201
    // bytes.
    const std::string rangee(1 + 3 * static_cast<std::size_t>(largeur), '\0');
    // Adler-32 of the uncompressed row, which closes the zlib stream. With zero bytes a stays 1
    // and b counts them, reaching 49201 for that width.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char octet : rangee) {
        a = (a + octet) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds its length in 16 bits, then the complement of that length, both low
    // byte first: 49201 is C031, written 31 C0 CE 3F. A wider row than the limit above would be
    // cut short here.
    const auto n = static_cast<std::uint16_t>(rangee.size());
    // Two bytes of zlib header, then 01: a final block, stored.
    std::string donnees = "\x78\x01\x01";
    donnees += static_cast<char>(n & 0xFF);
    donnees += static_cast<char>(n >> 8);
    donnees += static_cast<char>(~n & 0xFF);
    donnees += static_cast<char>((~n >> 8) & 0xFF);
    donnees += rangee;
    grandBoutiste(donnees, b << 16 | a);

    std::string png = "\x89PNG\r\n\x1A\n";
    // Appends one chunk to png. The length counts the contents alone, whereas the CRC also covers
    // the type.
    const auto morceau = [&png](const std::string& type, const std::string& contenu) {
        grandBoutiste(png, static_cast<std::uint32_t>(contenu.size()));
        png += type + contenu;
        grandBoutiste(png, crc32(type + contenu));
    };
    std::string entete;
    grandBoutiste(entete, static_cast<std::uint32_t>(largeur));
    grandBoutiste(entete, 1);
    // The explicit length keeps the zero bytes, at which a plain literal would end. They follow 8
    // bits per channel and colour type 2, RGB.
    entete += std::string("\x08\x02\x00\x00\x00", 5);
    morceau("IHDR", entete);
    morceau("IDAT", donnees);
    morceau("IEND", "");
    std::ofstream flux(chemin, std::ios::binary);
    flux << png;
    if (!flux) {
        throw std::runtime_error("cannot write " + chemin);
    }
}

}  // namespace

void ecrireThemeVerifie(const Arbre& arbre, const std::map<std::string, std::string>& remplacer)
{
    for (const char* nom :
         {"boot.bmp", "background.bmp", "foreground.bmp", "menu-background.bmp"}) {
        ecrireBMP565(arbre.chemin(nom), Ecran::LARGEUR, Ecran::HAUTEUR);
    }
    ecrireBMP565(arbre.chemin("menu-focus.bmp"), Ecran::LARGEUR, Ecran::HAUTEUR, bande);
    for (const char* nom : {"folder.bmp", "file.bmp", "unknown.bmp"}) {
        ecrireBMP565(arbre.chemin(nom), 32, 32);
    }
    ecrireBMP565(arbre.chemin("big.bmp"), 100, 100);
    // At font size 14 the last menu entry's band ends on row 196.
    ecrireBMP565(arbre.chemin("strip.bmp"), Ecran::BANDE_LARGEUR, 197, bande);
    ecrireBMP565(arbre.chemin("narrow.bmp"), Ecran::BANDE_LARGEUR - 1, Ecran::HAUTEUR, bande);
    ecrireBMP565(arbre.chemin("short.bmp"), Ecran::BANDE_LARGEUR, 196, bande);
    // The band left out of the rows of "Shut Down" (169 to 182 at font
    // size 14) but for one pixel, and wholly out of those of "Restart".
    ecrireBMP565(arbre.chemin("gap.bmp"), Ecran::BANDE_LARGEUR, Ecran::HAUTEUR,
                 [](int x, int y) -> std::uint16_t {
                     const bool pixel = x == Ecran::BANDE_LARGEUR - 1 && y == 182;
                     return (y >= 169 && y < 183 && !pixel) || y >= 183 ? 0x2945 : 0xF800;
                 });
    ecrireBMP(arbre.chemin("deep.bmp"), Ecran::LARGEUR, Ecran::HAUTEUR, SDL_Color{0, 0, 0, 0});
    ecrireTGA(arbre.chemin("alpha.tga"), 32, 32, 0, 255);
    ecrireTGA(arbre.chemin("soft.tga"), 32, 32, 0, 128);
    ecrireTGA(arbre.chemin("opaque.tga"), Ecran::LARGEUR, Ecran::HAUTEUR, 255, 255);
    ecrirePNGLigne(arbre.chemin("wide.png"), 16400);
    arbre.dossier("bin");
    arbre.fichier("bin/ok", "#!/bin/sh\n", 0755);
    arbre.fichier("bin/plain", "#!/bin/sh\n", 0644);
    arbre.dossier("home");
    arbre.dossier("home/a");
    arbre.fichier("home/a/b");
    arbre.dossier("empty");
    arbre.fichier("empty/.hidden");
    arbre.dossier("docs");
    arbre.fichier("docs/notes");

    std::map<std::string, std::string> reglages;
    for (const auto& [cle, valeur] : remplacer) {
        reglages[cle] = remplacerDossier(valeur, arbre);
    }
    arbre.fichier("config.txt", configuration(arbre.chemin("home/"), reglages));
}

Verification verifierIci()
{
    std::string erreur;
    if (!Verificateur::ouvrirBibliotheques(erreur)) {
        throw std::runtime_error(erreur);
    }
    Verification verification;
    {
        // As in main(), the block ends the checker's life before the libraries are closed. What
        // the caller needs is copied into verification first, so it outlives both.
        const Verificateur verificateur;
        for (const Constat& constat : verificateur.getSesConstats()) {
            verification.lignes.push_back(constat.fichier + ":" + std::to_string(constat.ligne) +
                                          ": " + constat.texte);
        }
        verification.statut = verificateur.getSonStatut();
        verification.gravite = verificateur.getSaGravite();
    }
    Verificateur::fermerBibliotheques();
    return verification;
}

int touchesRestantes()
{
    Partie partie([](const Joueur& joueur) {
        // The keys are pushed together, so those that the loop has not consumed when it ends stay
        // in the queue to be counted.
        for (SDLKey touche : {SDLK_ESCAPE, SDLK_LCTRL, SDLK_ESCAPE}) {
            joueur.touche(touche);
        }
    });
    SDL_Event restants[3];
    // Peeking counts the waiting key presses without removing them; the mask leaves out other
    // events, key releases included.
    const int restantes = SDL_PeepEvents(restants, 3, SDL_PEEKEVENT, SDL_KEYDOWNMASK);
    // The browser leaves the images of icons.txt to the end of the process;
    // this one goes on to the next test.
    AccesInterface::libererIcones(partie.interface());
    return restantes;
}

// Runs the command through the shell and captures standard output alone; a caller that wants error
// messages too, or wants them silenced, redirects them in the command.
Sortie lancer(const std::string& commande)
{
    FILE* tube = popen(commande.c_str(), "r");
    if (tube == nullptr) {
        return {"", -1};
    }
    Sortie sortie{"", -1};
    char tampon[512];
    // Reads to the end before pclose(), so that the command can finish writing. A line longer than
    // the buffer arrives in pieces that join up again in texte.
    while (std::fgets(tampon, sizeof tampon, tube) != nullptr) {
        sortie.texte += tampon;
    }
    const int etat = pclose(tube);
    // pclose() returns a wait status, not an exit code: the code is extracted when the shell
    // exited normally, and an end by signal gives -1.
    sortie.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    return sortie;
}

std::string remplacerDossier(std::string texte, const Arbre& arbre)
{
    const std::string marque = "<dir>";
    for (std::string::size_type i = texte.find(marque); i != std::string::npos;
         i = texte.find(marque, i)) {
        texte.replace(i, marque.size(), arbre.chemin());
        // Resumes after the inserted path, so a path that itself contained "<dir>" would not be
        // expanded again without end. With the tree at "/tmp/x/", "<dir>home/" becomes
        // "/tmp/x/home/" and the search goes on from index 7.
        i += arbre.chemin().size();
    }
    return texte;
}
