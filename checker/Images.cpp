// The images: whether they load, their size and format, what blits them
// cost, and the menu's bands.

#include "Lecteur.h"
#include "Verificateur.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "Interne.h"

using namespace verification;

namespace {

// The ImageMagick command that turns any picture into the screen's own
// format, as the themer's guide gives it.
const char* const RECETTE_RGB565 =
    "convert in.png -alpha off -type TrueColor -define bmp:subtype=RGB565 out.bmp";

// A depth of 16 bits is not enough, since layouts such as ARGB4444 and ARGB1555 have it too. The
// masks must also show five bits of red, six of green, five of blue and no alpha.
bool estRGB565(const SDL_PixelFormat* format)
{
    return format->palette == nullptr && format->BitsPerPixel == 16 && format->Rmask == 0xF800 &&
           format->Gmask == 0x07E0 && format->Bmask == 0x001F && format->Amask == 0;
}

// verifierImage calls this once estRGB565 has said no, so a 16-bit surface that gets past the
// palette test can be called "not RGB565" without another look at its masks. Other depths read as
// "24-bit", or "32-bit with an alpha channel" when there is an alpha mask.
std::string decrireFormat(const SDL_PixelFormat* format)
{
    const std::string bits = std::to_string(format->BitsPerPixel) + "-bit";
    if (format->palette != nullptr) {
        return bits + " with a palette";
    }
    if (format->BitsPerPixel == 16) {
        return "16-bit but not RGB565";
    }
    return format->Amask != 0 ? bits + " with an alpha channel" : bits;
}

// The caller must hold the lock if the surface needs one, and keep x and y inside the image, since
// nothing is checked here. Rows are pitch bytes apart, which padding can make more than the width
// times the pixel size.
Uint32 pixel(const SDL_Surface* image, int x, int y)
{
    const Uint8* octets = static_cast<const Uint8*>(image->pixels) + y * image->pitch +
                          x * image->format->BytesPerPixel;
    switch (image->format->BytesPerPixel) {
    case 1: return *octets;
    case 2: return *reinterpret_cast<const Uint16*>(octets);
    // No integer type has three bytes, so the value is put together by hand in the order the
    // format's masks expect: on a little-endian machine the bytes 11 22 33 (hex) give 0x332211.
    case 3:
        return SDL_BYTEORDER == SDL_LIL_ENDIAN
                   ? static_cast<Uint32>(octets[0] | octets[1] << 8 | octets[2] << 16)
                   : static_cast<Uint32>(octets[2] | octets[1] << 8 | octets[0] << 16);
    default: return *reinterpret_cast<const Uint32*>(octets);
    }
}

// An alpha channel whose pixels are all opaque or fully transparent, with
// few enough colours for a palette that keeps one entry for transparency:
// a colour key would draw the same, and blit far faster.
bool alphaSuperflu(SDL_Surface* image)
{
    // The lock is tried only on a surface with an alpha channel, and a failed lock returns here,
    // so the unlock below matches a lock that succeeded.
    if (image->format->Amask == 0 || SDL_LockSurface(image) != 0) {
        return false;
    }
    // The distinct opaque colours, without their alpha: 0x12, 0x34, 0x56 is kept as 0x123456. The
    // colour stored under a fully transparent pixel does not show, so it takes no place here.
    std::set<Uint32> couleurs;
    bool superflu = true;
    for (int y = 0; y < image->h && superflu; ++y) {
        for (int x = 0; x < image->w && superflu; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixel(image, x, y), image->format, &r, &g, &b, &a);
            if (a == SDL_ALPHA_OPAQUE) {
                couleurs.insert(static_cast<Uint32>(r << 16 | g << 8 | b));
            }
            // 255 colours and the transparent entry fill the 256 places of an 8-bit palette. A
            // 256th colour, or one pixel of alpha 128, clears the flag, and both loop conditions
            // then end the scan.
            superflu =
                (a == SDL_ALPHA_OPAQUE || a == SDL_ALPHA_TRANSPARENT) && couleurs.size() <= 255;
        }
    }
    SDL_UnlockSurface(image);
    return superflu;
}

// Whether some pixel is neither opaque nor fully transparent: SDL then
// blends every pixel of the image on every blit.
bool alphaPartiel(SDL_Surface* image)
{
    if (image->format->Amask == 0 || SDL_LockSurface(image) != 0) {
        return false;
    }
    bool partiel = false;
    for (int y = 0; y < image->h && !partiel; ++y) {
        for (int x = 0; x < image->w && !partiel; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixel(image, x, y), image->format, &r, &g, &b, &a);
            partiel = a != SDL_ALPHA_OPAQUE && a != SDL_ALPHA_TRANSPARENT;
        }
    }
    SDL_UnlockSurface(image);
    return partiel;
}

// Whether the band of rows y to fin - 1 of menu-focus shows just what the
// menu background has where the browser copies it: the entry then has no
// highlight. False where the two do not both cover the band.
bool memeQueLeFond(SDL_Surface* focus, SDL_Surface* fond, int y, int fin)
{
    const int largeur = Ecran::BANDE_LARGEUR;
    if (focus->w < largeur || focus->h < fin || fond->w < Ecran::BANDE_X + largeur ||
        fond->h < fin || SDL_LockSurface(focus) != 0) {
        return false;
    }
    if (SDL_LockSurface(fond) != 0) {
        SDL_UnlockSurface(focus);
        return false;
    }
    bool meme = true;
    for (int ligne = y; ligne < fin && meme; ++ligne) {
        for (int x = 0; x < largeur && meme; ++x) {
            SDL_Color dessus{0, 0, 0, 0};
            SDL_Color dessous{0, 0, 0, 0};
            SDL_GetRGB(pixel(focus, x, ligne), focus->format, &dessus.r, &dessus.g, &dessus.b);
            SDL_GetRGB(pixel(fond, Ecran::BANDE_X + x, ligne), fond->format, &dessous.r,
                       &dessous.g, &dessous.b);
            meme = dessus.r == dessous.r && dessus.g == dessous.g && dessus.b == dessous.b;
        }
    }
    SDL_UnlockSurface(fond);
    SDL_UnlockSurface(focus);
    return meme;
}

// The width and height that a PNG or BMP file declares; false for other
// files.
bool dimensionsDe(const std::string& chemin, long& largeur, long& hauteur)
{
    // 26 bytes reach the end of the BMP height, which starts at 22; the PNG height ends sooner. A
    // file that does not open, or is shorter, fails the gcount() test before either lambda is
    // called.
    std::ifstream flux(chemin, std::ios::binary);
    unsigned char entete[26] = {};
    flux.read(reinterpret_cast<char*>(entete), sizeof entete);
    // Big-endian, as PNG stores its numbers: 00 00 03 20 gives 800. The top byte becomes a Uint32
    // before the shift, because as an int it could run into the sign bit.
    const auto grand = [&entete](int i) {
        return static_cast<long>(static_cast<Uint32>(entete[i]) << 24 | entete[i + 1] << 16 |
                                 entete[i + 2] << 8 | entete[i + 3]);
    };
    // Little-endian and signed, as BMP stores its measures: 20 FE FF FF makes 0xFFFFFE20, which is
    // -480, so a top-down height arrives with its sign.
    const auto petit = [&entete](int i) {
        return static_cast<long>(static_cast<Sint32>(static_cast<Uint32>(entete[i + 3]) << 24 |
                                                     entete[i + 2] << 16 | entete[i + 1] << 8 |
                                                     entete[i]));
    };
    if (flux.gcount() < static_cast<std::streamsize>(sizeof entete)) {
        return false;
    }
    // Eight bytes of signature and four of chunk length put the chunk's name at 12, and so the
    // width at 16 and the height at 20.
    if (std::memcmp(entete, "\x89PNG\r\n\x1A\n", 8) == 0 &&
        std::memcmp(entete + 12, "IHDR", 4) == 0) {
        largeur = grand(16);
        hauteur = grand(20);
        return true;
    }
    // Past the 14-byte file header, a header of at least 40 bytes with
    // 32-bit measures; a negative height means rows top first.
    if (entete[0] == 'B' && entete[1] == 'M' && petit(14) >= 40) {
        largeur = petit(18);
        hauteur = std::labs(petit(22));
        return true;
    }
    return false;
}

// Why SDL will not make a surface of the image's size, as "W×H, wider than
// ..." (tried with the other measure 1, so nothing large is allocated), or
// the empty text.
std::string refusDeSurface(const std::string& chemin)
{
    long largeur = 0;
    long hauteur = 0;
    // SDL takes the measures as int, so one outside 1 to INT_MAX cannot be tried. The empty text
    // sends verifierImage on to its general "does not load" finding.
    if (!dimensionsDe(chemin, largeur, hauteur) || largeur < 1 || hauteur < 1 ||
        largeur > INT_MAX || hauteur > INT_MAX) {
        return std::string();
    }
    const char* sens[] = {"wider", "taller"};
    // An image of 40000×300 is tried as 40000×1, then as 1×300, so the trial that fails tells
    // which measure is too large. The rows must stay in the order of sens. When both fail, the
    // width is the one reported.
    const int essais[2][2] = {{static_cast<int>(largeur), 1}, {1, static_cast<int>(hauteur)}};
    for (int i = 0; i < 2; ++i) {
        SDL_Surface* essai = SDL_CreateRGBSurface(SDL_SWSURFACE, essais[i][0], essais[i][1], 32,
                                                  0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        if (essai == nullptr) {
            return std::to_string(largeur) + "×" + std::to_string(hauteur) + ", " + sens[i] +
                   " than SDL allows for a surface (SDL_CreateRGBSurface: " +
                   echapper(SDL_GetError()) + ")";
        }
        SDL_FreeSurface(essai);
    }
    return std::string();
}

// More pixels than this many screens hold: the browser keeps every image
// whole as it is loaded, though the screen shows at most a screen of it.
const long long ECRANS_AU_PLUS = 4;

// Bytes in MiB, to a tenth.
std::string enMio(std::size_t octets)
{
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.1f MiB", static_cast<double>(octets) / (1024 * 1024));
    return texte;
}

}  // namespace

SDL_Surface* Verificateur::verifierImage(const std::string& fichier, int ligne,
                                         const std::string& nom, const std::string& chemin,
                                         Usage usage)
{
    if (const char* autre = Lecteur::natureDe(chemin)) {
        ajouter(fichier, ligne,
                nom + " is " + autre +
                    ", not a regular file, and the browser ends with "
                    "\"IMG_Load(): " +
                    echapper(Lecteur::defautDeFichier(chemin)) +
                    "\" — put an image file in its place",
                Gravite::FATALE);
        return nullptr;
    }
    const bool pleinEcran = usage == Usage::PLEIN_ECRAN || usage == Usage::FOND;
    const std::string ecran =
        std::to_string(Ecran::LARGEUR) + "×" + std::to_string(Ecran::HAUTEUR);
    SDL_Surface* image = IMG_Load(chemin.c_str());
    if (image == nullptr) {
        const std::string erreur = echapper(IMG_GetError());
        const std::string refus = refusDeSurface(chemin);
        if (!refus.empty()) {
            const std::string cellule = saDisposition ? std::to_string(saDisposition->cw) + "×" +
                                                            std::to_string(saDisposition->rh)
                                                      : std::string();
            ajouter(fichier, ligne,
                    nom + " is " + refus + ", so it does not load (IMG_Load: " + erreur +
                        ") — make it " +
                        (pleinEcran        ? ecran
                         : cellule.empty() ? std::string("smaller")
                                           : "at most " + cellule),
                    Gravite::FATALE);
            return nullptr;
        }
        ajouter(fichier, ligne,
                nom + " does not load (IMG_Load: " + erreur + ") — " +
                    remede(fichier, chemin,
                           existe(chemin) ? "save it as a BMP or a PNG" : CORRIGER_CHEMIN),
                Gravite::FATALE);
        return nullptr;
    }
    if (static_cast<long long>(image->w) * image->h >
        ECRANS_AU_PLUS * Ecran::LARGEUR * Ecran::HAUTEUR) {
        const std::string taille = pleinEcran ? ecran
                                   : saDisposition
                                       ? "at most " + std::to_string(saDisposition->cw) + "×" +
                                             std::to_string(saDisposition->rh)
                                       : std::string("smaller");
        ajouter(
            fichier, ligne,
            nom + " is " + std::to_string(image->w) + "×" + std::to_string(image->h) +
                ", more than four screens of pixels, and takes " +
                enMio(static_cast<std::size_t>(image->pitch) * static_cast<std::size_t>(image->h)) +
                " of memory once loaded, though the screen shows at most " + ecran +
                " of it — make it " + taille,
            Gravite::CONSEIL);
    }
    if (pleinEcran && !estRGB565(image->format)) {
        // One recipe for every image: an image editor keeps an alpha
        // channel that is fully opaque, with which convert writes a 32-bit
        // ARGB BMP, and for 16 colours or fewer it writes a palette BMP,
        // whatever subtype was asked.
        ajouter(fichier, ligne,
                nom + " is " + decrireFormat(image->format) +
                    ", not 16-bit RGB565, so every blit converts it, every frame — save it as a "
                    "16-bit RGB565 BMP: " +
                    RECETTE_RGB565 +
                    " (without -alpha off, an alpha channel, even a fully opaque one, gives a "
                    "32-bit ARGB BMP; without -type TrueColor, an image of 16 colours or fewer "
                    "gives a palette BMP)",
                Gravite::CONSEIL);
    }
    // The screen is not cleared between frames: the background is all that
    // covers what the frame before left.
    if (usage == Usage::FOND &&
        (image->w < Ecran::LARGEUR || image->h < Ecran::HAUTEUR)) {
        ajouter(fichier, ligne,
                nom + " is " + std::to_string(image->w) + "×" + std::to_string(image->h) +
                    ", smaller than the " + ecran +
                    " screen, and nothing else is drawn under the grid, so what earlier frames "
                    "left around it stays on screen — make it " +
                    ecran,
                Gravite::CONSEIL);
    }
    if (usage != Usage::ICONE) {
        return image;
    }
    if (saDisposition && (image->w > saDisposition->cw || image->h > saDisposition->rh)) {
        const std::string cellule =
            std::to_string(saDisposition->cw) + "×" + std::to_string(saDisposition->rh);
        ajouter(fichier, ligne,
                nom + " is " + std::to_string(image->w) + "×" + std::to_string(image->h) +
                    ", larger than a grid cell (" + cellule + ") — make it at most " + cellule,
                Gravite::PLUS_TARD);
    }
    if (alphaPartiel(image)) {
        ajouter(fichier, ligne,
                nom +
                    " has partly transparent pixels, so SDL blends the whole icon on every blit, "
                    "every frame: about 15 times the cost of an 8-bit palette icon with one "
                    "transparent colour (for a 32×32 PNG, 110 k against 7.5 k instructions) — "
                    "if its edges need not blend, save it so: convert in.png PNG8:out.png",
                Gravite::CONSEIL);
    } else if (alphaSuperflu(image)) {
        ajouter(fichier, ligne,
                nom +
                    " has a full alpha channel, but each pixel is either opaque or fully "
                    "transparent — save it as an 8-bit palette PNG with one transparent colour",
                Gravite::CONSEIL);
    }
    return image;
}

void Verificateur::verifierReglageImage(const std::string& cle, Usage usage)
{
    const Enregistrement* entree = trouver(cle);
    if (entree == nullptr) {
        return;
    }
    const std::string nom = "the " + cle + " " + montrer(entree->valeur);
    SDL_Surface* image = verifierImage(CONFIG.nom, entree->ligneValeur, nom, entree->valeur, usage);
    if (image == nullptr) {
        return;
    }
    const std::string taille = std::to_string(image->w) + "×" + std::to_string(image->h);
    const std::string ecran =
        std::to_string(Ecran::LARGEUR) + "×" + std::to_string(Ecran::HAUTEUR);
    // The message box, the Delete question and the progress box are this
    // image over the frame: whatever it leaves uncovered shows through.
    if (cle == Application::CLE_PREMIER_PLAN &&
        (image->w < Ecran::LARGEUR || image->h < Ecran::HAUTEUR)) {
        ajouter(CONFIG.nom, entree->ligneValeur,
                nom + " is " + taille + ", smaller than the " + ecran +
                    " screen, so the grid or the menu shows around the message box — make it " +
                    ecran,
                Gravite::PLUS_TARD);
    }
    if (cle == Application::CLE_FOCUS_MENU) {
        verifierBandes(entree->ligneValeur, nom, image);
    }
    SDL_FreeSurface(image);
}

void Verificateur::verifierBandes(int ligne, const std::string& nom, SDL_Surface* image)
{
    const std::optional<int> f = nombreSiDefini(Application::CLE_TAILLE_POLICE);
    if (!f || *f < 2) {
        return;
    }
    // A menu background that is no regular file has a finding of its own,
    // and a FIFO would block the loader.
    const auto fondMenu = sesReglages.find(Application::CLE_FOND_MENU);
    SDL_Surface* fond =
        fondMenu == sesReglages.end() || Lecteur::natureDe(fondMenu->second.valeur) != nullptr
            ? nullptr
            : IMG_Load(fondMenu->second.valeur.c_str());
    // The band of an entry is rows (code + 2)·F + 1 on, F of them, as far
    // as the screen goes, and columns 0 to BANDE_LARGEUR - 1: whatever of
    // it the image lacks, the menu background shows instead.
    const int largeur = Ecran::BANDE_LARGEUR;
    long long hauteur = 0;
    std::vector<std::string> sans;
    std::vector<std::string> pareilles;
    std::string lignes;
    for (const Interface::EntreeMenu& entree : Interface::ENTREES_MENU) {
        const long long y = static_cast<long long>(entree.code + 2) * *f + 1;
        if (y >= Ecran::HAUTEUR) {
            continue;
        }
        const int fin = static_cast<int>(std::min<long long>(y + *f, Ecran::HAUTEUR));
        hauteur = std::max<long long>(hauteur, fin);
        const std::string texte = '"' + std::string(entree.texte) + '"';
        if (image->w < largeur || image->h < fin) {
            sans.push_back(texte);
        } else if (fond != nullptr && memeQueLeFond(image, fond, static_cast<int>(y), fin)) {
            pareilles.push_back(texte);
            lignes +=
                (lignes.empty() ? "" : ", ") + std::to_string(y) + " to " + std::to_string(fin - 1);
        }
    }
    SDL_FreeSurface(fond);
    const std::string taille = " at font size " + std::to_string(*f);
    if (!sans.empty()) {
        ajouter(CONFIG.nom, ligne,
                nom + " is " + std::to_string(image->w) + "×" + std::to_string(image->h) +
                    ", and the browser copies the band behind the chosen menu entry from its "
                    "rows, " +
                    std::to_string(largeur) + " pixels wide: " + enumerer(sans) +
                    (sans.size() == 1 ? " has" : " have") + " no whole band" + taille +
                    " — make it at least " + std::to_string(largeur) + "×" +
                    std::to_string(hauteur),
                Gravite::PLUS_TARD);
    }
    if (!pareilles.empty()) {
        ajouter(CONFIG.nom, ligne,
                nom + " shows just what the menu-background has on the band of " +
                    enumerer(pareilles) + " (rows " + lignes + taille +
                    "), so the chosen entry has no highlight there — draw the band on those rows",
                Gravite::PLUS_TARD);
    }
}
