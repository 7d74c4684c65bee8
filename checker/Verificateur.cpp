#include "Verificateur.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

/* The three files and the settings */
namespace {

// clang-format off
const Verificateur::Fichier CONFIG = {
    "config.txt", '=', "\"=\"", "key", "value", "key=value",
    nullptr, Gravite::FATALE};
const Verificateur::Fichier APPS = {
    "apps.txt", '\t', "TAB", "extension", "program path", "extension, TAB, program path",
    Application::APPS_CORROMPU, Gravite::MESSAGE};
const Verificateur::Fichier ICONES = {
    "icons.txt", '\t', "TAB", "extension", "image path", "extension, TAB, image path",
    Application::ICONES_CORROMPU, Gravite::MESSAGE};
// clang-format on

// What a corrupt entry of the file does beyond what the finding says, or "".
std::string consequence(const Verificateur::Fichier& fichier)
{
    return fichier.message == nullptr
               ? std::string()
               : std::string(", and every start shows \"") + fichier.message + '"';
}

bool estConfiguration(const Verificateur::Fichier& fichier) { return &fichier == &CONFIG; }

bool estFacultative(const std::string& cle)
{
    const std::vector<std::string> cles = Application::clesFacultatives();
    return std::find(cles.begin(), cles.end(), cle) != cles.end();
}

// Every key the browser looks up, or null.
const Application::Reglage* cleConnue(const std::string& nom)
{
    for (const Application::Reglage& reglage : Application::REGLAGES) {
        if (nom == reglage.cle) {
            return &reglage;
        }
    }
    return nullptr;
}

// What a missing setting should be given.
const char* exemple(const std::string& cle)
{
    switch (cleConnue(cle)->nature) {
    case Application::Nature::NOMBRE: return "NUMBER";
    case Application::Nature::CHEMIN: return "PATH";
    case Application::Nature::DOSSIER: break;
    }
    return "/PATH/";
}

const char* const MARQUE_ORDRE = "\xEF\xBB\xBF";
const char* const SANS_CR = "save the file with LF line breaks";

const char* const CORRIGER_CHEMIN = "fix the path; a relative one starts from the theme's folder";

int compter(const std::string& texte, char c)
{
    return static_cast<int>(std::count(texte.begin(), texte.end(), c));
}

std::vector<std::string> lignesDe(const std::string& texte)
{
    std::vector<std::string> lignes;
    std::string::size_type debut = 0;
    for (;;) {
        const std::string::size_type saut = texte.find('\n', debut);
        lignes.push_back(texte.substr(debut, saut - debut));
        if (saut == std::string::npos) {
            return lignes;
        }
        debut = saut + 1;
    }
}

std::string rogner(const std::string& texte)
{
    const char* const blancs = " \t\r";
    const std::string::size_type debut = texte.find_first_not_of(blancs);
    if (debut == std::string::npos) {
        return std::string();
    }
    return texte.substr(debut, texte.find_last_not_of(blancs) - debut + 1);
}

// Only line breaks and carriage returns: what --fix removes after the last
// entry.
bool queDesSauts(const std::string& texte)
{
    return texte.find_first_not_of("\r\n") == std::string::npos;
}

bool existe(const std::string& chemin)
{
    struct stat etat;
    return stat(chemin.c_str(), &etat) == 0;
}

// What to do about a path that did not serve: its NUL byte, carriage
// return or blanks first, since the browser takes them as part of the name.
std::string remede(const std::string& chemin, const std::string& sinon)
{
    if (chemin.find('\0') != std::string::npos) {
        return "remove the NUL byte";
    }
    const std::string::size_type cr = chemin.find('\r');
    if (cr != std::string::npos) {
        return cr + 1 == chemin.size()
                   ? "remove the carriage return (vitrine-check --fix mends CRLF line ends)"
                   : SANS_CR;
    }
    if (chemin.front() == ' ' || chemin.front() == '\t' || chemin.back() == ' ' ||
        chemin.back() == '\t') {
        return "remove the blanks around the path";
    }
    return sinon;
}

std::string echapper(const std::string& texte)
{
    std::string resultat;
    for (char c : texte) {
        const unsigned char octet = static_cast<unsigned char>(c);
        if (c == '\n') {
            resultat += "\\n";
        } else if (c == '\r') {
            resultat += "\\r";
        } else if (c == '\t') {
            resultat += "\\t";
        } else if (octet < 0x20 || octet == 0x7F) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", octet);
            resultat += code;
        } else {
            resultat += c;
        }
    }
    return resultat;
}

/* Images */

bool estRGB565(const SDL_PixelFormat* format)
{
    return format->palette == nullptr && format->BitsPerPixel == 16 && format->Rmask == 0xF800 &&
           format->Gmask == 0x07E0 && format->Bmask == 0x001F && format->Amask == 0;
}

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

Uint32 pixel(const SDL_Surface* image, int x, int y)
{
    const Uint8* octets = static_cast<const Uint8*>(image->pixels) + y * image->pitch +
                          x * image->format->BytesPerPixel;
    switch (image->format->BytesPerPixel) {
    case 1: return *octets;
    case 2: return *reinterpret_cast<const Uint16*>(octets);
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
    if (image->format->Amask == 0 || SDL_LockSurface(image) != 0) {
        return false;
    }
    std::set<Uint32> couleurs;
    bool superflu = true;
    for (int y = 0; y < image->h && superflu; ++y) {
        for (int x = 0; x < image->w && superflu; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixel(image, x, y), image->format, &r, &g, &b, &a);
            if (a == SDL_ALPHA_OPAQUE) {
                couleurs.insert(static_cast<Uint32>(r << 16 | g << 8 | b));
            }
            superflu =
                (a == SDL_ALPHA_OPAQUE || a == SDL_ALPHA_TRANSPARENT) && couleurs.size() <= 255;
        }
    }
    SDL_UnlockSurface(image);
    return superflu;
}

// The screen's size as the browser's layout takes it: one cell fills it.
const Interface::Disposition ECRAN = Interface::calculerDisposition(2, 1, 1, 0, 0);

// The width and height that a PNG or BMP file declares; false for other
// files.
bool dimensionsDe(const std::string& chemin, long& largeur, long& hauteur)
{
    std::ifstream flux(chemin, std::ios::binary);
    unsigned char entete[26] = {};
    flux.read(reinterpret_cast<char*>(entete), sizeof entete);
    const auto grand = [&entete](int i) {
        return static_cast<long>(static_cast<Uint32>(entete[i]) << 24 | entete[i + 1] << 16 |
                                 entete[i + 2] << 8 | entete[i + 3]);
    };
    const auto petit = [&entete](int i) {
        return static_cast<long>(static_cast<Sint32>(
            static_cast<Uint32>(entete[i + 3]) << 24 | entete[i + 2] << 16 | entete[i + 1] << 8 |
            entete[i]));
    };
    if (flux.gcount() < static_cast<std::streamsize>(sizeof entete)) {
        return false;
    }
    if (std::memcmp(entete, "\x89PNG\r\n\x1A\n", 8) == 0 && std::memcmp(entete + 12, "IHDR", 4) == 0) {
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
    if (!dimensionsDe(chemin, largeur, hauteur) || largeur < 1 || hauteur < 1 ||
        largeur > INT_MAX || hauteur > INT_MAX) {
        return std::string();
    }
    const char* sens[] = {"wider", "taller"};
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

}  // namespace

/* Findings */

Verificateur::Verificateur()
    : sesConstats(), sesReglages(), sesCles(), sesApplications(), sesAbsences(),
      saConfigurationRemplie(false), saLigneFin(1), saDisposition()
{
    // The order of the browser's start-up: Application, then Interface,
    // then the first frame; the programs of apps.txt are run only later.
    lireConfiguration();
    trouver("default-directory");
    lireApplications();
    verifierNombres();
    verifierColonnes();
    verifierReglagesFacultatifs();
    conseillerCles();
    verifierDisposition();
    verifierReglageImage("boot-image", Usage::PLEIN_ECRAN);
    verifierPolice();
    for (const char* cle : {"focus-r", "focus-g", "focus-b"}) {
        trouver(cle);
    }
    lireIcones();
    verifierReglageImage("background-image", Usage::FOND);
    for (const char* cle : {"foreground-image", "menu-background", "menu-focus"}) {
        verifierReglageImage(cle, Usage::PLEIN_ECRAN);
    }
    for (const char* cle : {"folder-icon", "file-icon", "unknown-icon"}) {
        verifierReglageImage(cle, Usage::ICONE);
    }
    verifierRepertoireDepart();
    verifierTaillesIcones();
    for (const Enregistrement& entree : sesApplications) {
        verifierProgramme(entree);
    }
    verifierRetour();
}

// The launch line enters the theme's folder again and starts the browser
// by its path, each through a system call, which takes at most
// PATH_MAX - 1 bytes; past that the kernel does not even give the path of
// a program. The browser is taken to be installed beside the checker.
void Verificateur::verifierRetour()
{
    const std::string suite =
        std::string(", so every launch shows \"") + Application::NAVIGATEUR_TROP_LOIN + "\"";
    const std::string borne = std::to_string(PATH_MAX - 1);
    char* courant = getcwd(nullptr, 0);
    const std::size_t longueur = courant == nullptr ? 0 : std::strlen(courant);
    std::free(courant);
    if (longueur >= PATH_MAX) {
        ajouter(CONFIG.nom, 1,
                "the theme's folder is " + std::to_string(longueur) +
                    " bytes long, more than the " + borne + " that the shell and exec take" +
                    suite + " — move the theme to a shorter path",
                Gravite::PLUS_TARD);
    }
    if (Application::cheminDuNavigateur().empty() && errno == ENAMETOOLONG) {
        ajouter(CONFIG.nom, 1,
                "the path of vitrine-check, and of a browser installed beside it, is longer "
                "than the " +
                    borne + " bytes that the shell and exec take" + suite +
                    " — install them at a shorter path",
                Gravite::PLUS_TARD);
    }
}

Gravite Verificateur::getSaGravite() const
{
    Gravite gravite = Gravite::CONSEIL;
    for (const Constat& constat : sesConstats) {
        gravite = std::max(gravite, constat.gravite);
    }
    return gravite;
}

int Verificateur::getSonStatut() const
{
    switch (getSaGravite()) {
    case Gravite::FATALE: return 2;
    case Gravite::MESSAGE:
    case Gravite::PLUS_TARD: return 1;
    case Gravite::CONSEIL: break;
    }
    return 0;
}

std::string Verificateur::montrer(const std::string& texte) { return '"' + echapper(texte) + '"'; }

bool Verificateur::ouvrirBibliotheques(std::string& erreur)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        erreur = std::string("SDL_Init(): ") + SDL_GetError();
        return false;
    }
    if (TTF_Init() == -1) {
        erreur = std::string("TTF_Init(): ") + TTF_GetError();
        SDL_Quit();
        return false;
    }
    return true;
}

void Verificateur::fermerBibliotheques()
{
    TTF_Quit();
    SDL_Quit();
}

void Verificateur::ajouter(const std::string& fichier, int ligne, const std::string& texte,
                           Gravite gravite)
{
    sesConstats.push_back(Constat{fichier, ligne, texte, gravite});
}

/* Reading the three files */

std::optional<std::vector<Verificateur::Enregistrement>> Verificateur::lire(
    const Fichier& fichier, const std::function<void(const Enregistrement&, int)>& traiter)
{
    std::string texte;
    std::string refus;
    const Application::Lecture lecture = Application::lireTexte(fichier.nom, texte, refus);
    if (lecture == Application::Lecture::ABSENTE) {
        return std::nullopt;
    }
    if (lecture == Application::Lecture::REFUSEE) {
        const std::string dit = std::string(fichier.nom) + " " + refus;
        ajouter(fichier.nom, 1,
                "the file " + refus +
                    (estConfiguration(fichier)
                         ? ", and the browser ends with \"Application(): " + dit + "\""
                         : ", which the browser takes for no " + std::string(fichier.nom) +
                               consequence(fichier)) +
                    " — put a text file in its place" +
                    (estConfiguration(fichier) ? "" : ", or remove it"),
                fichier.gravite);
        return std::vector<Enregistrement>();
    }
    std::istringstream flux(texte);
    std::vector<Enregistrement> lus;
    Application::lireEnregistrements(flux, fichier.separateur,
                                     [&lus](const Enregistrement& lu) { lus.push_back(lu); });
    const std::size_t premierConstat = sesConstats.size();
    if (lecture == Application::Lecture::ILLISIBLE) {
        // A folder opens, but its first read fails: the browser's loop then
        // hands over one empty key, as for an empty file.
        struct stat etat;
        const bool dossier = stat(fichier.nom, &etat) == 0 && S_ISDIR(etat.st_mode);
        ajouter(fichier.nom, 1,
                std::string(dossier ? "it is a folder" : "it cannot be read") +
                    ", which the browser reads as an empty file" + consequence(fichier) +
                    " — put the file in its place",
                fichier.gravite);
        return std::vector<Enregistrement>();
    }
    signalerFinsDeLigne(fichier, lus);
    signalerMarqueOrdre(fichier, lus);
    signalerNuls(fichier, lus);

    std::map<std::string, int> vues;  // the line of each key's first entry
    for (const Enregistrement& entree : lus) {
        const auto vue = vues.find(entree.cle);
        const Application::Refus refus = Application::refusDe(entree, vue != vues.end());
        if (!examiner(fichier, entree, refus)) {
            continue;
        }
        if (refus == Application::Refus::CLE_REPETEE) {
            traiter(entree, vue->second);
        } else {
            vues.emplace(entree.cle, entree.ligneValeur);
            traiter(entree, 0);
        }
    }
    trierDepuis(premierConstat);
    return lus;
}

bool Verificateur::examiner(const Fichier& fichier, const Enregistrement& entree,
                            Application::Refus refus)
{
    const std::string l = std::to_string(entree.ligne);
    const std::string sep = fichier.nomSeparateur;
    const std::string suite = consequence(fichier);
    const std::string& cle = entree.cle;
    const bool premiere = entree.debut == 0;
    const bool apresLaFin = !entree.aSeparateur && !premiere && queDesSauts(cle);
    switch (refus) {
    case Application::Refus::CLE_VIDE:
        if (apresLaFin) {
            ajouter(fichier.nom, entree.ligne,
                    "a line break follows the last entry" + suite +
                        " — remove it (vitrine-check --fix does)",
                    fichier.gravite);
        } else if (premiere && !entree.aSeparateur) {
            ajouter(fichier.nom, entree.ligne,
                    "the file is empty" + suite + " — write its entries, one " + fichier.modele +
                        " per line" +
                        (fichier.gravite == Gravite::FATALE ? "" : ", or remove the file"),
                    fichier.gravite);
        } else {
            ajouter(fichier.nom, entree.ligne,
                    "line " + l + " begins with " + sep + ": the " + fichier.nomCle +
                        " is empty" + suite + " — write the " + fichier.nomCle + " before the " +
                        sep,
                    fichier.gravite);
        }
        return false;
    case Application::Refus::VALEUR_VIDE:
        if (entree.aSeparateur) {
            ajouter(fichier.nom, entree.ligneValeur,
                    montrer(cle) + " has no " + fichier.nomValeur + suite + " — write the " +
                        fichier.nomValeur + " after the " + sep,
                    fichier.gravite);
        } else {
            ajouter(fichier.nom, entree.ligne,
                    "line " + l + " has no " + sep + ", so " + montrer(cle) + " has no " +
                        fichier.nomValeur + suite + " — write it as " + fichier.modele,
                    fichier.gravite);
        }
        return false;
    case Application::Refus::AUCUN:
        if (apresLaFin) {
            ajouter(fichier.nom, entree.ligne,
                    "empty lines follow the last entry — remove them (vitrine-check --fix does)",
                    Gravite::CONSEIL);
            return false;
        }
        break;
    case Application::Refus::CLE_REPETEE: break;
    }
    // A last line without separator keeps the value of the entry before
    // it: the browser takes it, quietly.
    if (!entree.aSeparateur && cle.find('\n') == std::string::npos) {
        ajouter(fichier.nom, entree.ligne,
                "line " + l + " has no " + sep + ", so " + montrer(cle) + " takes the " +
                    fichier.nomValeur + " of the entry before it, " + montrer(entree.valeur) +
                    " — write it as " + fichier.modele,
                Gravite::PLUS_TARD);
    }
    return true;
}

void Verificateur::signalerFinsDeLigne(const Fichier& fichier,
                                       const std::vector<Enregistrement>& lus)
{
    // The first line of each kind: ended by CRLF, by a carriage return
    // alone, and the last line ended by a carriage return (which, in a file
    // of carriage returns alone, is one of them). Only a line break ends a
    // line for the browser; a carriage return is kept in the text.
    int crlf = 0;
    int crlfOte = 0;  // the same, where the browser drops that carriage return
    int seul = 0;
    int derniere = 0;
    int retoursFinaux = 0;  // how many carriage returns end the last line
    bool derniereOtee = false;
    const Enregistrement* joint = nullptr;  // the entry a lone CR runs on into
    bool dansLaCle = false;                 // and whether it is in its key
    for (const Enregistrement& entree : lus) {
        const bool finale = &entree == &lus.back();
        const std::string& cle = entree.cle;
        for (std::string::size_type i = cle.find('\r'); i != std::string::npos;
             i = cle.find('\r', i + 1)) {
            const int ligne = entree.ligne + compter(cle.substr(0, i), '\n');
            if (i + 1 < cle.size() && cle[i + 1] == '\n') {
                crlf = crlf != 0 ? crlf : ligne;
            } else if (i + 1 < cle.size()) {
                if (joint == nullptr) {
                    seul = ligne;
                    joint = &entree;
                    dansLaCle = true;
                }
            } else if (finale && !entree.aSeparateur) {
                derniere = ligne;
            }
        }
        const std::string& valeur = entree.valeur;
        for (std::string::size_type i = entree.aSeparateur ? valeur.find('\r') : std::string::npos;
             i != std::string::npos; i = valeur.find('\r', i + 1)) {
            // Carriage returns that only end the value run into no line.
            if (valeur.find_first_not_of('\r', i) != std::string::npos) {
                if (joint == nullptr) {
                    seul = entree.ligneValeur;
                    joint = &entree;
                }
                continue;
            }
            // An optional value loses one final carriage return.
            const bool facultative = estConfiguration(fichier) && estFacultative(entree.cle);
            if (finale) {
                derniere = entree.ligneValeur;
                retoursFinaux = static_cast<int>(valeur.size() - i);
                derniereOtee = facultative;
            } else if (facultative && i + 1 == valeur.size()) {
                crlfOte = crlfOte != 0 ? crlfOte : entree.ligneValeur;
            } else {
                crlf = crlf != 0 ? crlf : entree.ligneValeur;
            }
            break;
        }
    }
    if (crlf != 0) {
        ajouter(fichier.nom, crlf,
                "line " + std::to_string(crlf) +
                    " ends in a carriage return and a line break (CRLF), and the browser keeps "
                    "the carriage return as part of the value — save the file with plain line "
                    "breaks (vitrine-check --fix does)",
                Gravite::CONSEIL);
    } else if (crlfOte != 0) {
        ajouter(fichier.nom, crlfOte,
                "line " + std::to_string(crlfOte) +
                    " ends in a carriage return and a line break (CRLF); the browser drops the "
                    "carriage return from the value of an optional setting, but would keep it "
                    "in any other — save the file with plain line breaks (vitrine-check --fix "
                    "does)",
                Gravite::CONSEIL);
    } else if (derniere != 0 && joint == nullptr) {
        const std::string l = std::to_string(derniere);
        const std::string que = fichier.nomValeur;
        ajouter(fichier.nom, derniere,
                retoursFinaux == 1 && derniereOtee
                    ? "line " + l +
                          " ends in a carriage return, which the browser drops from "
                          "the value of an optional setting — remove it all the same "
                          "(vitrine-check --fix does)"
                : retoursFinaux == 1
                    ? "line " + l +
                          " ends in a carriage return, which the browser keeps as part "
                          "of the " +
                          que + " — remove it (vitrine-check --fix does)"
                    : "line " + l + " ends in " + std::to_string(retoursFinaux) +
                          " carriage returns, which the browser keeps as part of the " + que +
                          (derniereOtee ? ", all but the last" : "") +
                          " — remove them (vitrine-check --fix does)",
                Gravite::CONSEIL);
    }
    if (joint == nullptr) {
        return;
    }
    std::string texte = "line " + std::to_string(seul) +
                        " ends in a carriage return alone (CR), but only a line break (LF) "
                        "ends a line for the browser, so the lines after it become part of the " +
                        (dansLaCle ? std::string(fichier.nomCle) + " " + montrer(joint->cle)
                                   : std::string(fichier.nomValeur) + " of " + montrer(joint->cle));
    Gravite gravite = estConfiguration(fichier) ? Gravite::CONSEIL : Gravite::PLUS_TARD;
    if (estConfiguration(fichier)) {
        // The keys that stand at the start of a line so joined.
        std::vector<std::string> noms;
        for (const Enregistrement& entree : lus) {
            std::istringstream morceaux(entree.cle + '=' + entree.valeur);
            std::string morceau;
            std::getline(morceaux, morceau, '\r');
            while (std::getline(morceaux, morceau, '\r')) {
                noms.push_back(morceau.substr(0, morceau.find('=')));
            }
        }
        const std::vector<std::string> absentes = expliquerAbsences(lus, noms);
        if (!absentes.empty()) {
            const std::size_t autres = absentes.size() - 1;
            texte += ", and " + montrer(absentes.front()) +
                     (autres == 0 ? std::string(" is missing")
                                  : " and " + std::to_string(autres) +
                                        (autres == 1 ? " more key are missing"
                                                     : " more keys are missing"));
            gravite = Gravite::FATALE;
        }
    }
    ajouter(fichier.nom, seul, texte + " — " + SANS_CR, gravite);
}

void Verificateur::signalerMarqueOrdre(const Fichier& fichier,
                                       const std::vector<Enregistrement>& lus)
{
    const std::string& cle = lus.front().cle;
    if (cle.compare(0, 3, MARQUE_ORDRE) != 0) {
        return;
    }
    const std::string sans = cle.substr(3);
    std::string texte = "line 1 begins with a UTF-8 byte-order mark, which the browser reads as "
                        "part of the " +
                        std::string(fichier.nomCle) + " " + montrer(sans);
    Gravite gravite = Gravite::PLUS_TARD;
    if (!estConfiguration(fichier)) {
        texte += ", so it matches no file";
    } else if (!expliquerAbsences(lus, {sans}).empty()) {
        texte += ", so " + montrer(sans) + " is missing";
        gravite = Gravite::FATALE;
    } else {
        gravite = Gravite::CONSEIL;
    }
    ajouter(fichier.nom, 1, texte + " — save the file as UTF-8 without a byte-order mark", gravite);
}

void Verificateur::signalerNuls(const Fichier& fichier, const std::vector<Enregistrement>& lus)
{
    for (const Enregistrement& entree : lus) {
        if (entree.cle.find('\0') != std::string::npos) {
            ajouter(fichier.nom, entree.ligne,
                    "the " + std::string(fichier.nomCle) + " " + montrer(entree.cle) +
                        " holds a NUL byte, which no " +
                        (estConfiguration(fichier) ? "lookup" : "file name") +
                        " matches — remove it",
                    Gravite::CONSEIL);
        }
        const std::string defaut =
            entree.aSeparateur ? Application::defautDeChemin(entree.valeur) : std::string();
        if (defaut.empty()) {
            continue;
        }
        // The paths that become part of shell lines: the browser runs none
        // that would hold the byte.
        const bool programme = &fichier == &APPS;
        const bool depart = estConfiguration(fichier) && entree.cle == "default-directory";
        std::string refus;
        if (programme) {
            refus = std::string(", so opening a file of that extension shows \"") +
                    Application::OUVERTURE_IMPOSSIBLE + "\"";
        } else if (depart) {
            refus =
                ", and the browser ends with \"Application(): default-directory cannot be "
                "used: " +
                defaut + "\"";
        }
        ajouter(fichier.nom, entree.ligneValeur,
                "the " + std::string(fichier.nomValeur) + " " + montrer(entree.valeur) + " of " +
                    montrer(entree.cle) + ": " + defaut + refus + " — remove it",
                depart      ? Gravite::FATALE
                : programme ? Gravite::PLUS_TARD
                            : Gravite::CONSEIL);
    }
}

std::vector<std::string> Verificateur::expliquerAbsences(const std::vector<Enregistrement>& lus,
                                                         const std::vector<std::string>& noms)
{
    std::vector<std::string> absentes;
    for (const std::string& nom : noms) {
        const bool donnee = std::any_of(lus.begin(), lus.end(), [&nom](const Enregistrement& e) {
            return e.cle == nom;
        });
        if (cleConnue(nom) != nullptr && !donnee && sesAbsences.insert(nom).second) {
            absentes.push_back(nom);
        }
    }
    return absentes;
}

void Verificateur::trierDepuis(std::size_t premier)
{
    std::stable_sort(sesConstats.begin() + static_cast<std::ptrdiff_t>(premier), sesConstats.end(),
                     [](const Constat& a, const Constat& b) { return a.ligne < b.ligne; });
}

void Verificateur::signalerDoublon(const Fichier& fichier, const Enregistrement& entree,
                                   int premiere)
{
    ajouter(fichier.nom, entree.ligneValeur,
            montrer(entree.cle) + " is given twice (first on line " + std::to_string(premiere) +
                ")" + consequence(fichier) + " — keep one of them",
            fichier.gravite);
}

void Verificateur::signalerCleCoupee(const Fichier& fichier, const Enregistrement& entree,
                                     Gravite gravite)
{
    const std::string premiere = entree.cle.substr(0, entree.cle.find('\n'));
    const std::string l = std::to_string(entree.ligne);
    if (rogner(premiere).empty()) {
        ajouter(fichier.nom, entree.ligne,
                "line " + l + " is blank, so it becomes part of the " + fichier.nomCle +
                    " that follows, " + montrer(entree.cle) + " — remove line " + l,
                gravite);
    } else {
        ajouter(fichier.nom, entree.ligne,
                "line " + l + " has no " + fichier.nomSeparateur + ", so it runs on into line " +
                    std::to_string(entree.ligne + 1) + " and the " + fichier.nomCle + " becomes " +
                    montrer(entree.cle) + " — write each entry on a line of its own, as " +
                    fichier.modele,
                gravite);
    }
}

void Verificateur::signalerExtension(const Fichier& fichier, const Enregistrement& entree)
{
    if (entree.cle.find('.') == std::string::npos) {
        return;
    }
    const std::string juste = Element::extensionDe(entree.cle);
    ajouter(fichier.nom, entree.ligne,
            "the extension " + montrer(entree.cle) +
                " holds a \".\", so it matches no file: an extension is what follows the last "
                "\".\" of a name — " +
                (juste.empty() ? std::string("remove the \".\"") : "write " + montrer(juste)),
            Gravite::PLUS_TARD);
}

/* config.txt */

void Verificateur::lireConfiguration()
{
    std::vector<Enregistrement> coupees;
    const std::size_t premierConstat = sesConstats.size();
    const std::optional<std::vector<Enregistrement>> lus =
        lire(CONFIG, [&](const Enregistrement& entree, int premiere) {
            if (premiere != 0) {
                signalerDoublon(CONFIG, entree, premiere);
                return;
            }
            sesReglages.emplace(entree.cle, entree);
            sesCles.push_back(entree);
            if (entree.cle.find('\n') != std::string::npos) {
                coupees.push_back(entree);
            }
        });
    if (!lus) {
        ajouter(CONFIG.nom, 1,
                "the file is missing or cannot be read — write it in the theme's folder, with "
                "the 18 settings",
                Gravite::FATALE);
        return;
    }
    // An empty file is one finding, not eighteen missing keys as well; nor
    // is a folder.
    if (lus->empty()) {
        return;
    }
    const Enregistrement& premier = lus->front();
    const Enregistrement& dernier = lus->back();
    saConfigurationRemplie = premier.aSeparateur || !premier.cle.empty();
    // A new setting goes on the line after the last, unless the file ends
    // in a line break.
    const bool finOuverte = dernier.aSeparateur || (!dernier.cle.empty() && dernier.cle.back() != '\n');
    saLigneFin = dernier.ligneValeur + (finOuverte ? 1 : 0);

    // A key run on over several lines is explained here only when it hides
    // no setting: otherwise the lookup of that setting tells the story.
    for (const Enregistrement& entree : coupees) {
        bool cache = false;
        for (const std::string& ligne : lignesDe(entree.cle)) {
            const std::string nom = rogner(ligne);
            cache = cache || (cleConnue(nom) != nullptr && sesReglages.count(nom) == 0);
        }
        if (!cache) {
            signalerCleCoupee(CONFIG, entree, Gravite::CONSEIL);
        }
    }
    trierDepuis(premierConstat);
}

const Verificateur::Enregistrement* Verificateur::trouver(const std::string& cle)
{
    const auto trouve = sesReglages.find(cle);
    if (trouve != sesReglages.end()) {
        return &trouve->second;
    }
    if (saConfigurationRemplie && sesAbsences.insert(cle).second) {
        signalerAbsence(cle);
    }
    return nullptr;
}

void Verificateur::signalerAbsence(const std::string& cle)
{
    const std::string nom = '"' + cle + '"';
    for (const Enregistrement& entree : sesCles) {
        const std::vector<std::string> lignes = lignesDe(entree.cle);
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            if (rogner(lignes[i]) != cle) {
                continue;
            }
            const int ligne = entree.ligne + static_cast<int>(i);
            const std::string avant = std::to_string(ligne - 1);
            if (lignes.size() == 1) {
                ajouter(CONFIG.nom, ligne,
                        "the key " + montrer(entree.cle) +
                            " has blanks or a carriage return around it, so " + nom +
                            " is missing — write " + cle + " with nothing around it",
                        Gravite::FATALE);
            } else if (i + 1 < lignes.size()) {
                ajouter(CONFIG.nom, ligne,
                        nom + " has no \"=\" on its line, so it becomes part of the key " +
                            montrer(entree.cle) + " — write " + cle + "=" + exemple(cle),
                        Gravite::FATALE);
            } else if (rogner(lignes[i - 1]).empty()) {
                ajouter(CONFIG.nom, ligne,
                        nom + " becomes part of the key " + montrer(entree.cle) +
                            ", because line " + avant + " is blank — remove line " + avant,
                        Gravite::FATALE);
            } else {
                ajouter(CONFIG.nom, ligne,
                        nom + " becomes part of the key " + montrer(entree.cle) +
                            ", because line " + avant + " has no \"=\" — give line " + avant +
                            " its \"=\" and value, or remove it",
                        Gravite::FATALE);
            }
            return;
        }
    }
    ajouter(CONFIG.nom, saLigneFin,
            "the key " + nom + " is missing — add a line " + cle + "=" + exemple(cle),
            Gravite::FATALE);
}

namespace {
// A number beyond an int has a finding of its own, and no other.
std::optional<int> nombreDe(const Verificateur::Enregistrement& entree)
{
    int nombre = 0;
    return Application::lireNombre(entree.valeur, nombre) ? std::optional<int>(nombre)
                                                          : std::nullopt;
}
}  // namespace

std::optional<int> Verificateur::nombreSiDefini(const std::string& cle) const
{
    const auto trouve = sesReglages.find(cle);
    if (trouve == sesReglages.end()) {
        return std::nullopt;
    }
    return nombreDe(trouve->second);
}

std::optional<int> Verificateur::nombre(const std::string& cle)
{
    const Enregistrement* entree = trouver(cle);
    if (entree == nullptr) {
        return std::nullopt;
    }
    return nombreDe(*entree);
}

void Verificateur::verifierNombres()
{
    for (const Application::Reglage& reglage : Application::REGLAGES) {
        const auto trouve = sesReglages.find(reglage.cle);
        if (reglage.nature != Application::Nature::NOMBRE || trouve == sesReglages.end()) {
            continue;
        }
        const std::string defaut = Application::defautDeNombre(reglage.cle, trouve->second.valeur);
        if (!defaut.empty()) {
            ajouter(CONFIG.nom, trouve->second.ligneValeur,
                    montrer(reglage.cle) + " is " + montrer(trouve->second.valeur) +
                        ", and the browser ends with \"Application(): " + defaut + "\" — change it",
                    Gravite::FATALE);
        }
    }
}

/* Layout and font */

void Verificateur::verifierColonnes()
{
    const Enregistrement* entree = trouver("nb-icons-x");
    if (entree == nullptr) {
        return;
    }
    // The Application refuses these itself, before the Interface's own
    // refusals of the layout.
    const std::optional<int> colonnes = nombreDe(*entree);
    const std::string defaut = colonnes ? Application::defautDeColonnes(*colonnes) : std::string();
    if (defaut.empty()) {
        return;
    }
    ajouter(CONFIG.nom, entree->ligneValeur,
            "\"nb-icons-x\" is " + montrer(entree->valeur) +
                ", and the browser ends with \"Application(): " + defaut + "\" — change it",
            Gravite::FATALE);
}

void Verificateur::verifierReglagesFacultatifs()
{
    // Each value on its own, as the model refuses them.
    for (const std::string& cle : Application::clesFacultatives()) {
        const auto trouve = sesReglages.find(cle);
        if (trouve == sesReglages.end()) {
            continue;
        }
        const Enregistrement& entree = trouve->second;
        const std::string defaut = Application::defautDeReglage(cle, entree.valeur);
        if (defaut.empty()) {
            continue;
        }
        const bool touche = cle.rfind("key-", 0) == 0;
        ajouter(CONFIG.nom, entree.ligneValeur,
                '"' + cle + "\" is " + montrer(entree.valeur) +
                    ", and the browser ends with \"Application(): " + echapper(defaut) + "\" — " +
                    (touche ? "write a key name as SDL 1.2 spells it, such as left ctrl, return "
                              "or space"
                            : "change it"),
                Gravite::FATALE);
    }
    // Then every two actions given one key: a value refused above stands
    // for no key, the default for one not given. Defaults never clash, so
    // one of the two is written; the finding stands on the later line.
    Application::Touches touches = Application::TOUCHES_PAR_DEFAUT;
    Application::Donnees donnees{};
    std::array<int, Application::NOMBRE_ACTIONS> lignes{};
    for (int action = 0; action < Application::NOMBRE_ACTIONS; ++action) {
        const auto trouve = sesReglages.find(Application::CLES_TOUCHES[action]);
        if (trouve != sesReglages.end()) {
            donnees[action] = true;
            lignes[action] = trouve->second.ligneValeur;
            touches[action] = Application::lireTouche(trouve->second.valeur);
        }
    }
    for (int seconde = 1; seconde < Application::NOMBRE_ACTIONS; ++seconde) {
        for (int premiere = 0; premiere < seconde; ++premiere) {
            if (touches[premiere] < 0 || touches[premiere] != touches[seconde]) {
                continue;
            }
            ajouter(CONFIG.nom, std::max(lignes[premiere], lignes[seconde]),
                    "two actions have the same key, and the browser ends with \"Application(): " +
                        Application::texteDeConflit(touches, donnees, premiere, seconde) +
                        "\" — give each action a key of its own",
                    Gravite::FATALE);
        }
    }
}

bool Verificateur::uneFauteDe(const std::string& ecrit, const std::string& cle)
{
    if (ecrit == cle) {
        return false;
    }
    const std::string& court = ecrit.size() <= cle.size() ? ecrit : cle;
    const std::string& long_ = ecrit.size() <= cle.size() ? cle : ecrit;
    std::size_t i = 0;
    while (i < court.size() && court[i] == long_[i]) {
        ++i;
    }
    if (long_.size() == court.size() + 1) {
        return court.compare(i, std::string::npos, long_, i + 1, std::string::npos) == 0;
    }
    if (long_.size() != court.size()) {
        return false;
    }
    const bool changee = court.compare(i + 1, std::string::npos, long_, i + 1, std::string::npos) == 0;
    const bool echangees = i + 1 < court.size() && court[i] == long_[i + 1] &&
                           court[i + 1] == long_[i] &&
                           court.compare(i + 2, std::string::npos, long_, i + 2, std::string::npos) == 0;
    return changee || echangees;
}

void Verificateur::conseillerCles()
{
    std::vector<std::string> connues;
    for (const Application::Reglage& reglage : Application::REGLAGES) {
        connues.emplace_back(reglage.cle);
    }
    for (const std::string& cle : Application::clesFacultatives()) {
        connues.push_back(cle);
    }
    const auto connue = [&connues](const std::string& cle) {
        return std::find(connues.begin(), connues.end(), cle) != connues.end();
    };
    for (const Enregistrement& entree : sesCles) {
        // Keys run on over several lines, and the required keys behind
        // blanks, have findings of their own.
        const std::string nette = rogner(entree.cle);
        if (connue(entree.cle) || entree.cle.find('\n') != std::string::npos ||
            (nette != entree.cle && cleConnue(nette) != nullptr)) {
            continue;
        }
        if (nette != entree.cle && connue(nette)) {
            ajouter(CONFIG.nom, entree.ligne,
                    "the key " + montrer(entree.cle) + " has blanks or a carriage return around "
                    "it, so the browser does not read it and " + nette + " keeps its default — "
                    "write " + nette + " with nothing around it",
                    Gravite::CONSEIL);
            continue;
        }
        std::vector<std::string> proches;
        for (const std::string& cle : connues) {
            if (uneFauteDe(entree.cle, cle)) {
                proches.push_back(cle);
            }
        }
        if (proches.empty()) {
            continue;
        }
        std::string lesquelles = proches.front();
        for (std::size_t i = 1; i < proches.size(); ++i) {
            lesquelles += (i + 1 == proches.size() ? " or " : ", ") + proches[i];
        }
        ajouter(CONFIG.nom, entree.ligne,
                "the browser reads no key " + montrer(entree.cle) +
                    ", so the line has no effect — did you mean " + lesquelles + "?",
                Gravite::CONSEIL);
    }
}

void Verificateur::verifierDisposition()
{
    const std::optional<int> f = nombre("font-size");
    const std::optional<int> nx = nombre("nb-icons-x");
    const std::optional<int> ny = nombre("nb-icons-y");
    if (!nx || !Application::defautDeColonnes(*nx).empty()) {
        return;
    }
    // The browser judges the values that config.txt gives before the screen
    // opens; a missing one fails later, at its own lookup.
    const std::string defaut = Interface::defautDeDisposition(
        f, *nx, ny, nombreSiDefini("icon-width"), nombreSiDefini("icon-height"));
    if (defaut.empty()) {
        if (f && ny) {
            saDisposition = Interface::calculerDisposition(*f, *nx, *ny, 0, 0);
        }
        conseillerQuestion(f);
        return;
    }
    // Every refusal begins with the name of the setting at fault.
    const Enregistrement& entree = sesReglages.at(defaut.substr(0, defaut.find(' ')));
    ajouter(CONFIG.nom, entree.ligneValeur,
            montrer(entree.cle) + " is " + montrer(entree.valeur) +
                ", and the browser ends with \"Interface(): " + defaut + "\" — change it",
            Gravite::FATALE);
}

// The question of confirm-delete and its hint take a line each, at the
// top and the foot of the screen: past half the screen's height they meet.
void Verificateur::conseillerQuestion(std::optional<int> f)
{
    const auto confirmation = sesReglages.find("confirm-delete");
    if (!f || 2 * static_cast<long long>(*f) <= ECRAN.rh || confirmation == sesReglages.end() ||
        (confirmation->second.valeur != "yes" && confirmation->second.valeur != "yes\r")) {
        return;
    }
    const Enregistrement& entree = sesReglages.at("font-size");
    ajouter(CONFIG.nom, entree.ligneValeur,
            montrer(entree.cle) + " is " + montrer(entree.valeur) +
                ", so with confirm-delete the Delete question and its hint \"A : Delete\" "
                "overlap on the " +
                std::to_string(ECRAN.rh) + " pixels of the screen — make it at most " +
                std::to_string(ECRAN.rh / 2),
            Gravite::PLUS_TARD);
}

void Verificateur::verifierTaillesIcones()
{
    struct Mesure {
        const char* cle;
        std::optional<int> taille;
        int cellule;
        const char* sens;
        const char* effet;
    };
    const Mesure mesures[] = {
        {"icon-width", nombre("icon-width"), saDisposition ? saDisposition->cw : 0, "wider",
         "each icon partly in the cell to its left"},
        {"icon-height", nombre("icon-height"), saDisposition ? saDisposition->rh : 0, "taller",
         "each label in the row below its icon"},
    };
    for (const Mesure& mesure : mesures) {
        if (!saDisposition || !mesure.taille || *mesure.taille <= mesure.cellule) {
            continue;
        }
        const Enregistrement& entree = sesReglages.at(mesure.cle);
        ajouter(CONFIG.nom, entree.ligneValeur,
                montrer(entree.cle) + " is " + montrer(entree.valeur) + ", " + mesure.sens +
                    " than a grid cell (" + std::to_string(saDisposition->cw) + "×" +
                    std::to_string(saDisposition->rh) + "), so the browser places " +
                    mesure.effet + " — make it at most " + std::to_string(mesure.cellule),
                Gravite::PLUS_TARD);
    }
}

void Verificateur::verifierPolice()
{
    const Enregistrement* famille = trouver("font-family");
    const std::optional<int> taille = nombre("font-size");
    if (famille == nullptr || !taille) {
        return;
    }
    if (const char* autre = Application::natureDe(famille->valeur)) {
        ajouter(CONFIG.nom, famille->ligneValeur,
                "the font " + montrer(famille->valeur) + " is " + autre +
                    ", not a regular file, and the browser ends with \"TTF_OpenFont(): " +
                    echapper(Application::defautDeFichier(famille->valeur)) +
                    "\" — put a TrueType font file in its place",
                Gravite::FATALE);
        return;
    }
    TTF_Font* police = TTF_OpenFont(famille->valeur.c_str(), *taille);
    if (police != nullptr) {
        TTF_CloseFont(police);
        return;
    }
    ajouter(CONFIG.nom, famille->ligneValeur,
            "the font " + montrer(famille->valeur) + " does not open at size " +
                std::to_string(*taille) + " (TTF_OpenFont: " + echapper(TTF_GetError()) + ") — " +
                remede(famille->valeur,
                       existe(famille->valeur) ? "name a TrueType font file" : CORRIGER_CHEMIN),
            Gravite::FATALE);
}

/* Images */

SDL_Surface* Verificateur::verifierImage(const std::string& fichier, int ligne,
                                         const std::string& nom, const std::string& chemin,
                                         Usage usage)
{
    if (const char* autre = Application::natureDe(chemin)) {
        ajouter(fichier, ligne,
                nom + " is " + autre +
                    ", not a regular file, and the browser ends with "
                    "\"IMG_Load(): " +
                    echapper(Application::defautDeFichier(chemin)) +
                    "\" — put an image file in its place",
                Gravite::FATALE);
        return nullptr;
    }
    const bool pleinEcran = usage == Usage::PLEIN_ECRAN || usage == Usage::FOND;
    const std::string ecran = std::to_string(ECRAN.cw) + "×" + std::to_string(ECRAN.rh);
    SDL_Surface* image = IMG_Load(chemin.c_str());
    if (image == nullptr) {
        const std::string erreur = echapper(IMG_GetError());
        const std::string refus = refusDeSurface(chemin);
        if (!refus.empty()) {
            const std::string cellule =
                saDisposition ? std::to_string(saDisposition->cw) + "×" +
                                    std::to_string(saDisposition->rh)
                              : std::string();
            ajouter(fichier, ligne,
                    nom + " is " + refus + ", so it does not load (IMG_Load: " + erreur +
                        ") — make it " +
                        (pleinEcran         ? ecran
                         : cellule.empty() ? std::string("smaller")
                                           : "at most " + cellule),
                    Gravite::FATALE);
            return nullptr;
        }
        ajouter(fichier, ligne,
                nom + " does not load (IMG_Load: " + erreur + ") — " +
                    remede(chemin, existe(chemin) ? "save it as a BMP or a PNG" : CORRIGER_CHEMIN),
                Gravite::FATALE);
        return nullptr;
    }
    if (pleinEcran && !estRGB565(image->format)) {
        // An image editor keeps an alpha channel that is fully opaque, and
        // convert then writes a 32-bit ARGB BMP, whatever subtype was asked.
        const std::string recette =
            image->format->Amask != 0
                ? " without its alpha channel, even a fully opaque one: convert in.png -alpha "
                  "off -define bmp:subtype=RGB565 out.bmp (without -alpha off, convert writes a "
                  "32-bit ARGB BMP)"
                : "";
        ajouter(fichier, ligne,
                nom + " is " + decrireFormat(image->format) +
                    ", not 16-bit RGB565, so every blit converts it, every frame — save it as a "
                    "16-bit RGB565 BMP" +
                    recette,
                Gravite::CONSEIL);
    }
    // The screen is not cleared between frames: the background is all that
    // covers what the frame before left.
    if (usage == Usage::FOND && (image->w < ECRAN.cw || image->h < ECRAN.rh)) {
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
    if (alphaSuperflu(image)) {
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
    SDL_FreeSurface(verifierImage(CONFIG.nom, entree->ligneValeur,
                                  "the " + cle + " " + montrer(entree->valeur), entree->valeur,
                                  usage));
}

/* apps.txt and icons.txt */

void Verificateur::lireApplications()
{
    lire(APPS, [this](const Enregistrement& entree, int premiere) {
        if (premiere != 0) {
            signalerDoublon(APPS, entree, premiere);
            return;
        }
        sesApplications.push_back(entree);
        if (entree.cle.find('\n') != std::string::npos) {
            signalerCleCoupee(APPS, entree, Gravite::PLUS_TARD);
        } else {
            signalerExtension(APPS, entree);
        }
    });
}

void Verificateur::lireIcones()
{
    lire(ICONES, [this](const Enregistrement& entree, int premiere) {
        // As in the browser, the image of a repeated extension is loaded
        // before the repetition is noticed.
        if (premiere == 0 && entree.cle.find('\n') != std::string::npos) {
            signalerCleCoupee(ICONES, entree, Gravite::PLUS_TARD);
        } else if (premiere == 0) {
            signalerExtension(ICONES, entree);
        }
        SDL_FreeSurface(
            verifierImage(ICONES.nom, entree.ligneValeur,
                          "the image " + montrer(entree.valeur) + " of " + montrer(entree.cle),
                          entree.valeur, premiere == 0 ? Usage::ICONE : Usage::ECARTEE));
        if (premiere != 0) {
            signalerDoublon(ICONES, entree, premiere);
        }
    });
}

void Verificateur::verifierProgramme(const Enregistrement& entree)
{
    const std::string& chemin = entree.valeur;
    // Refused before anything else, and reported with the file's text.
    if (!Application::defautDeChemin(chemin).empty()) {
        return;
    }
    const std::string programme = "the program " + montrer(chemin) + " of " + montrer(entree.cle);
    const std::string refus = std::string(", so opening a file of that extension shows \"") +
                              Application::ACCES_REFUSE + '"';
    std::string dossier;
    std::string fichier;
    Application::separerApplication(chemin, dossier, fichier);
    if (chemin.find('/') == std::string::npos) {
        ajouter(APPS.nom, entree.ligneValeur,
                programme + " has no folder part" + refus + " — write its folder too, such as " +
                    montrer("./" + chemin),
                Gravite::PLUS_TARD);
        return;
    }
    if (dossier.empty()) {
        ajouter(APPS.nom, entree.ligneValeur,
                programme + " stands right under \"/\", which leaves an empty folder part" + refus +
                    " — move it into a folder",
                Gravite::PLUS_TARD);
        return;
    }
    struct stat etat;
    int erreur = 0;
    if (stat(dossier.c_str(), &etat) != 0) {
        erreur = errno;
    } else if (!S_ISDIR(etat.st_mode)) {
        erreur = ENOTDIR;
    } else if (access(dossier.c_str(), X_OK) != 0) {
        erreur = errno;
    }
    if (erreur != 0) {
        ajouter(APPS.nom, entree.ligneValeur,
                "the folder " + montrer(dossier) + " of " + programme + " cannot be entered (" +
                    std::strerror(erreur) + ")" + refus + " — " +
                    remede(dossier, existe(dossier) ? "make it a folder the browser can enter"
                                                    : CORRIGER_CHEMIN),
                Gravite::PLUS_TARD);
        return;
    }
    const std::string complet = dossier + "/" + fichier;
    if (stat(complet.c_str(), &etat) != 0) {
        ajouter(APPS.nom, entree.ligneValeur,
                programme + " does not exist — " +
                    remede(chemin,
                           "install it or fix the path; a relative one starts from the "
                           "theme's folder"),
                Gravite::PLUS_TARD);
    } else if (S_ISDIR(etat.st_mode)) {
        ajouter(APPS.nom, entree.ligneValeur,
                programme + " is a folder — name the program file itself", Gravite::PLUS_TARD);
    } else if (access(complet.c_str(), X_OK) != 0) {
        ajouter(APPS.nom, entree.ligneValeur,
                programme + " is not executable — make it executable (chmod +x)",
                Gravite::PLUS_TARD);
    }
}

/* The start directory */

void Verificateur::verifierRepertoireDepart()
{
    const Enregistrement* entree = trouver("default-directory");
    if (entree == nullptr) {
        return;
    }
    const std::string& chemin = entree->valeur;
    const std::string reglage = "\"default-directory\" " + montrer(chemin);
    const int ligne = entree->ligneValeur;
    if (DIR* dossier = opendir(chemin.c_str())) {
        bool visible = false;
        while (const dirent* element = readdir(dossier)) {
            visible = visible || Application::estVisible(element->d_name);
        }
        closedir(dossier);
        if (!visible) {
            ajouter(CONFIG.nom, ligne,
                    reglage + " has no visible entry, and every start shows \"" +
                        Application::AUCUN_FICHIER +
                        "\" and the folder above it — name a folder with files in it",
                    Gravite::MESSAGE);
        }
    } else {
        const int erreur = errno;
        ajouter(CONFIG.nom, ligne,
                reglage + " cannot be opened (" + std::strerror(erreur) +
                    "), and every start shows \"" + Application::ACCES_REFUSE +
                    "\" and the folder above it — " +
                    remede(chemin, existe(chemin) ? "make it a folder the browser can read"
                                                  : CORRIGER_CHEMIN),
                Gravite::MESSAGE);
    }
    if (chemin.back() != '/') {
        ajouter(CONFIG.nom, ligne,
                reglage +
                    " does not end in \"/\", and the browser adds none when it enters a "
                    "folder — " +
                    remede(chemin, "write " + montrer(chemin + "/")),
                Gravite::PLUS_TARD);
    }
    if (chemin.front() != '/') {
        ajouter(CONFIG.nom, ligne,
                reglage + " is relative, so going up from it ends in an empty path and \"" +
                    Application::ACCES_REFUSE +
                    "\" — write the absolute path, beginning with \"/\"",
                Gravite::PLUS_TARD);
    }
}
