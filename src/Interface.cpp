#include "Interface.h"
#include "Commandes.h"
#include "Enregistrement.h"
#include "Lecteur.h"

#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Relance.h"
#include "Reveil.h"
#include "Veille.h"

/* Texts and fixed measures */
namespace {
const char* const ACQUITTER = "A : OK";
const char* const QUESTION_AVANT = "Delete \"";
const char* const QUESTION_APRES = "\"?";
const char* const CONFIRMER = "A : Delete";
const char* const COPIE_EN_COURS = "Copying\u2026";
const char* const SUPPRESSION_EN_COURS = "Deleting\u2026";
const char* const ECRITURE_EN_COURS = "Writing to the card\u2026";

const int PROFONDEUR_ECRAN = 16;
const int REPETITION_DELAI = 500;
const int REPETITION_INTERVALLE = 100;
// The progress bar: a frame of the text colour, BARRE_LARGEUR wide and one
// font size high, at y = 5 font sizes, a line below the step's line; the
// share done is filled inside it in the focus colour. Where the share is
// not known, a quarter of the bar slides across, at half the bar a second.
const int BARRE_X = 40;
const int BARRE_LARGEUR = Ecran::LARGEUR - 2 * BARRE_X;
const int REDESSIN_AVANCEMENT_MS = 200;

[[noreturn]] void echecSDL(const char* prefixe)
{
    Application::erreurFatale(prefixe, SDL_GetError());
}

// After TTF_Quit and SDL_Quit there is no display left to go back to, so a
// shell or program that cannot be started ends the browser with the reason.
[[noreturn]] void echecExec(int erreur)
{
    Application::erreurFatale("execlp(): ", std::strerror(erreur));
}

int nombre(const Application& application, const char* cle)
{
    return std::atoi(application.getSaValeur(cle).c_str());
}

std::optional<int> nombreSiDefini(const Application& application, const char* cle)
{
    if (!application.estDefinie(cle)) {
        return std::nullopt;
    }
    return nombre(application, cle);
}

// The first line of a file, or the empty text when it cannot be read.
std::string premiereLigne(const std::string& chemin, bool& ouvert)
{
    std::ifstream fichier(chemin);
    ouvert = fichier.is_open();
    std::string ligne;
    std::getline(fichier, ligne);
    return ligne;
}
}  // namespace

/* Start-up and shutdown */

Interface::Interface(const std::string& reprise)
    : application(), saColonneFocus(0), saLigneFocus(0), saPremiereLigne(0), sonMenu(0),
      sesIcones(), saCouleurTexte(), saCouleurOmbre(), saCouleurFocus(), sonEcran(nullptr),
      sonFond(nullptr), sonPremierPlan(nullptr), sonFondMenu(nullptr), sonFocusMenu(nullptr),
      sonIconeDossier(nullptr), sonIconeFichier(nullptr), sonIconeInconnue(nullptr),
      saPolice(nullptr), saSuppression(), sonDessous(nullptr), sonDernierAvancement(0),
      sonEtapeMontree(Application::Etape::COPIE)
{
    refuserDisposition();
    ouvrirEcran();
    SDL_Surface* demarrage = montrerDemarrage();
    ouvrirPolice();
    fixerCouleurs();
    lireIcones();
    chargerImages();
    lireDepart(reprise);
    cacherDemarrage(demarrage);
    application.setSonAttente(
        [this](const Application::Avancement& avancement) { montrerAvancement(avancement); });
    boucler();
}

// Every frame divides by these settings and places icons with them: refuse
// unusable values before the screen opens rather than divide by zero or
// overflow later. A missing key is left to the lookup where start-up or the
// first frame needs it, which ends the process there.
void Interface::refuserDisposition()
{
    const std::string defaut =
        defautDeDisposition(nombreSiDefini(application, Application::CLE_TAILLE_POLICE),
                            nombre(application, Application::CLE_COLONNES),
                            nombreSiDefini(application, Application::CLE_RANGEES),
                            nombreSiDefini(application, Application::CLE_LARGEUR_ICONE),
                            nombreSiDefini(application, Application::CLE_HAUTEUR_ICONE));
    if (!defaut.empty()) {
        Application::erreurFatale("Interface(): ", defaut);
    }
}

void Interface::ouvrirEcran()
{
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        echecSDL("SDL_Init(): ");
    }
    sonEcran = SDL_SetVideoMode(Ecran::LARGEUR, Ecran::HAUTEUR, PROFONDEUR_ECRAN, 0);
    if (sonEcran == nullptr) {
        echecSDL("SDL_SetVideoMode(): ");
    }
    SDL_EnableKeyRepeat(REPETITION_DELAI, REPETITION_INTERVALLE);
    SDL_ShowCursor(0);
    std::atexit(SDL_Quit);
    Reveil::ecouterSignaux();
    Reveil::surveillerEcran();
}

SDL_Surface* Interface::montrerDemarrage()
{
    // A new surface is all zero: black.
    SDL_Surface* voile =
        SDL_CreateRGBSurface(0, Ecran::LARGEUR, Ecran::HAUTEUR, PROFONDEUR_ECRAN, 0, 0, 0, 0);
    if (voile == nullptr) {
        echecSDL("SDL_CreateRGBSurface(): ");
    }
    SDL_Surface* demarrage = chargerImage(application.getSaValeur(Application::CLE_DEMARRAGE));
    fondu(demarrage, voile);
    SDL_FreeSurface(voile);
    return demarrage;
}

void Interface::ouvrirPolice()
{
    if (TTF_Init() == -1) {
        echecSDL("TTF_Init(): ");
    }
    const std::string police = application.getSaValeur(Application::CLE_POLICE);
    const std::string defaut = Lecteur::defautDeFichier(police);
    if (!defaut.empty()) {
        Application::erreurFatale("TTF_OpenFont(): ", defaut);
    }
    saPolice = TTF_OpenFont(police.c_str(), nombre(application, Application::CLE_TAILLE_POLICE));
    if (saPolice == nullptr) {
        echecSDL("TTF_OpenFont(): ");
    }
}

void Interface::fixerCouleurs()
{
    saCouleurTexte.r = saCouleurTexte.g = saCouleurTexte.b = 255;
    saCouleurOmbre.r = saCouleurOmbre.g = saCouleurOmbre.b = 0;
    saCouleurFocus.r = static_cast<Uint8>(nombre(application, Application::CLE_FOCUS_R) & 0xFF);
    saCouleurFocus.g = static_cast<Uint8>(nombre(application, Application::CLE_FOCUS_G) & 0xFF);
    saCouleurFocus.b = static_cast<Uint8>(nombre(application, Application::CLE_FOCUS_B) & 0xFF);
}

void Interface::lireIcones()
{
    std::string texte;
    std::string refus;
    const Lecteur::Lecture lecture = Lecteur::lireTexte("icons.txt", texte, refus);
    // Refused as a missing icons.txt is, with the message of a corrupt one.
    if (lecture == Lecteur::Lecture::REFUSEE) {
        application.ajouterErreur(Application::ICONES_CORROMPU);
    }
    if (lecture == Lecteur::Lecture::REFUSEE || lecture == Lecteur::Lecture::ABSENTE) {
        return;
    }
    std::istringstream icones(texte);
    // The image of a repeated extension is loaded, and so must load, before
    // it is set aside.
    Enregistrement::lire(icones, '\t', [this](const Enregistrement& icone) {
        const Enregistrement::Refus refus =
            Enregistrement::refusDe(icone, sesIcones.count(icone.cle) != 0);
        if (refus == Enregistrement::Refus::CLE_VIDE ||
            refus == Enregistrement::Refus::VALEUR_VIDE) {
            application.ajouterErreur(Application::ICONES_CORROMPU);
            return;
        }
        SDL_Surface* image = chargerImage(icone.valeur);
        if (refus == Enregistrement::Refus::CLE_REPETEE) {
            SDL_FreeSurface(image);
            application.ajouterErreur(Application::ICONES_CORROMPU);
            return;
        }
        sesIcones.emplace(icone.cle, image);
    });
}

void Interface::chargerImages()
{
    sonFond = chargerImage(application.getSaValeur(Application::CLE_FOND));
    sonPremierPlan = chargerImage(application.getSaValeur(Application::CLE_PREMIER_PLAN));
    sonFondMenu = chargerImage(application.getSaValeur(Application::CLE_FOND_MENU));
    sonFocusMenu = chargerImage(application.getSaValeur(Application::CLE_FOCUS_MENU));
    sonIconeDossier = chargerImage(application.getSaValeur(Application::CLE_ICONE_DOSSIER));
    sonIconeFichier = chargerImage(application.getSaValeur(Application::CLE_ICONE_FICHIER));
    sonIconeInconnue = chargerImage(application.getSaValeur(Application::CLE_ICONE_INCONNUE));
}

void Interface::cacherDemarrage(SDL_Surface* demarrage)
{
    fondu(sonFond, demarrage);
    SDL_FreeSurface(demarrage);
}

void Interface::lireDepart(const std::string& reprise)
{
    const std::string nom = application.reprendre(reprise);
    const std::string dossier = application.getSonRepertoireCourant();
    application.lireRepertoire();
    // After a fallback to a parent the name would be another entry's.
    if (nom.empty() || application.getSonRepertoireCourant() != dossier) {
        return;
    }
    const Application::Contenu contenu = application.getSonContenu();
    for (std::size_t i = 0; i < contenu.size(); ++i) {
        for (std::size_t j = 0; j < contenu[i].size(); ++j) {
            if (contenu[i][j] != nullptr && contenu[i][j]->getSonNom() == nom) {
                // As if the user had come down to it: its row is the
                // lowest on screen once it is below the first screen.
                saLigneFocus = static_cast<int>(i);
                saColonneFocus = static_cast<int>(j);
                saPremiereLigne =
                    std::max(0, saLigneFocus - nombre(application, Application::CLE_RANGEES) + 1);
                return;
            }
        }
    }
}

// Seventeen frames, alpha 255 down to 15 and never 0, with no pause: dessus
// at the frame's alpha over dessous.
void Interface::fondu(SDL_Surface* dessous, SDL_Surface* dessus)
{
    for (int alpha = 255; alpha > 0; alpha -= 15) {
        SDL_SetAlpha(dessus, SDL_SRCALPHA, static_cast<Uint8>(alpha));
        copierSurEcran(dessous, nullptr, nullptr);
        copierSurEcran(dessus, nullptr, nullptr);
        presenter();
    }
}

// The frame under the progress box is freed when its operation ends
// (finirOperation), never here.
Interface::~Interface()
{
    TTF_CloseFont(saPolice);
    TTF_Quit();
    SDL_FreeSurface(sonFond);
    SDL_FreeSurface(sonPremierPlan);
    SDL_FreeSurface(sonFondMenu);
    SDL_FreeSurface(sonFocusMenu);
    SDL_FreeSurface(sonIconeDossier);
    SDL_FreeSurface(sonIconeFichier);
    SDL_FreeSurface(sonIconeInconnue);
    SDL_Quit();
}

/* Text and icons */

namespace {
// The code units that SDL_ttf 2.0 makes of a UTF-8 text, by its own rule:
// no validation, a lead byte takes its continuation bytes whatever they are
// (ecrire pads the text, so bytes past its end read as 0), and 16 bits kept.
// It decodes up to the first NUL byte, although a lead byte before it may
// take bytes after it, and its renderer stops at the first unit 0: a text
// that gives no unit (a lone lead byte 0xC0, 0xC1, 0xE0 or 0xF0 to 0xFF,
// with or without one continuation byte) has zero width. Each unit comes
// with the end of its bytes in the text, so that a cut between units leaves
// the units before it unchanged.
struct Unite {
    Uint16 code;
    std::size_t fin;
};

std::vector<Unite> unitesDuRendu(const std::string& texte)
{
    const auto octet = [&texte](std::size_t i) -> unsigned {
        return i < texte.size() ? static_cast<unsigned char>(texte[i]) : 0U;
    };
    const std::size_t longueur = std::min(texte.find('\0'), texte.size());
    std::vector<Unite> unites;
    for (std::size_t i = 0; i < longueur; ++i) {
        unsigned unite = octet(i);
        if (unite >= 0xF0) {
            unite =
                (octet(i + 1) & 0x3F) << 12 | (octet(i + 2) & 0x3F) << 6 | (octet(i + 3) & 0x3F);
            i += 3;
        } else if (unite >= 0xE0) {
            unite = (unite & 0x0F) << 12 | (octet(i + 1) & 0x3F) << 6 | (octet(i + 2) & 0x3F);
            i += 2;
        } else if (unite >= 0xC0) {
            unite = (unite & 0x1F) << 6 | (octet(i + 1) & 0x3F);
            i += 1;
        }
        if ((unite & 0xFFFF) == 0) {
            break;
        }
        unites.push_back({static_cast<Uint16>(unite), std::min(i + 1, texte.size())});
    }
    return unites;
}

// The glyph that the renderer draws for each unit: a byte-order mark draws
// none and sets the byte order of the units after it.
template <typename Action>
bool parcourirGlyphes(const std::vector<Unite>& unites, Action action)
{
    const Uint16 MARQUE_ORDRE = 0xFEFF;
    const Uint16 MARQUE_INVERSEE = 0xFFFE;
    bool inverse = false;
    for (std::size_t i = 0; i < unites.size(); ++i) {
        Uint16 code = unites[i].code;
        if (code == MARQUE_ORDRE || code == MARQUE_INVERSEE) {
            inverse = code == MARQUE_INVERSEE;
            continue;
        }
        if (inverse) {
            code = static_cast<Uint16>(code << 8 | code >> 8);
        }
        if (!action(code, i)) {
            return false;
        }
    }
    return true;
}

// The width that TTF_SizeUTF8 gives the first n units, measured from the
// units themselves so that nothing is read past the text.
int largeurDuRendu(TTF_Font* police, const std::vector<Unite>& unites, std::size_t n)
{
    std::vector<Uint16> codes;
    codes.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        codes.push_back(unites[i].code);
    }
    codes.push_back(0);
    int largeur = 0;
    int hauteur = 0;
    return TTF_SizeUNICODE(police, codes.data(), &largeur, &hauteur) == 0 ? largeur : 0;
}

// The left bearing and the advance of a glyph; false when the font has no
// way to load it.
bool mesurerGlyphe(TTF_Font* police, Uint16 code, int& minx, int& avance)
{
    int maxx = 0;
    int miny = 0;
    int maxy = 0;
    return TTF_GlyphMetrics(police, code, &minx, &maxx, &miny, &maxy, &avance) == 0;
}

bool estAsciiImprimable(const std::string& texte)
{
    return std::all_of(texte.begin(), texte.end(), [](char c) { return c >= ' ' && c < 0x7F; });
}
}  // namespace

// Whether the font library can draw the text safely. It refuses a text of
// zero width (an empty one, one whose bytes give no unit, or one made only
// of zero-width characters) with no surface, which would end the program.
// And it places only the first glyph with room for a negative left
// bearing: a later glyph that reaches left of the text's start, as a
// combining mark after a zero-width character does, is written outside the
// surface it made. Such texts draw nothing. Printable ASCII can do neither,
// so only other texts are measured.
bool Interface::estDessinable(const std::string& texte) const
{
    if (!texte.empty() && estAsciiImprimable(texte)) {
        return true;
    }
    const std::vector<Unite> unites = unitesDuRendu(texte);
    if (unites.empty() || largeurDuRendu(saPolice, unites, unites.size()) <= 0) {
        return false;
    }
    bool premier = true;
    int x = 0;
    return parcourirGlyphes(unites, [&](Uint16 code, std::size_t) {
        int minx = 0;
        int avance = 0;
        if (!mesurerGlyphe(saPolice, code, minx, avance)) {
            return false;
        }
        if (premier) {
            x = std::max(0, -minx);
            premier = false;
        } else if (x + minx < 0) {
            return false;
        }
        x += avance;
        return true;
    });
}

// A text drawn at x = 0 shows only the screen's width, yet the font
// library renders it whole, and a long path makes a surface too wide for
// SDL. The cut falls between units, once the measured width of what is kept
// passes the edge by two font heights, more than any later glyph reaches
// back left (bearing, kerning): the pixels on screen stay those of the
// whole text.
std::string Interface::partieVisible(const std::string& texte) const
{
    const std::vector<Unite> unites = unitesDuRendu(texte);
    const int limite = Ecran::LARGEUR + 2 * TTF_FontHeight(saPolice);
    int x = 0;
    int seuil = limite;
    std::size_t fin = texte.size();
    parcourirGlyphes(unites, [&](Uint16 code, std::size_t i) {
        int minx = 0;
        int avance = 0;
        if (mesurerGlyphe(saPolice, code, minx, avance)) {
            x += avance;
        }
        if (x < seuil) {
            return true;
        }
        // The advances leave kerning out: the width is measured before
        // anything is dropped.
        const int largeur = largeurDuRendu(saPolice, unites, i + 1);
        if (largeur >= limite) {
            fin = unites[i].fin;
            return false;
        }
        seuil = x + (limite - largeur);
        return true;
    });
    return texte.substr(0, fin);
}

void Interface::ecrire(std::string texte, int x, int y, bool surligne)
{
    if (!estDessinable(texte)) {
        return;
    }
    // The font library takes the continuation bytes of a lead byte without
    // looking for the end: a text that ends in a lone lead byte would have it
    // read up to three bytes past the terminator, which this padding holds.
    texte.append(3, '\0');
    SDL_Rect position;
    if (surligne) {
        SDL_Surface* rendu =
            TTF_RenderUTF8_Shaded(saPolice, texte.c_str(), saCouleurTexte, saCouleurFocus);
        if (rendu == nullptr) {
            echecSDL("TTF_RenderUTF8_Shaded(): ");
        }
        position.x = static_cast<Sint16>(x);
        position.y = static_cast<Sint16>(y);
        copierSurEcran(rendu, nullptr, &position);
        SDL_FreeSurface(rendu);
        return;
    }
    const SDL_Color* couleurs[] = {&saCouleurOmbre, &saCouleurTexte};
    for (int couche = 0; couche < 2; ++couche) {
        SDL_Surface* rendu = TTF_RenderUTF8_Blended(saPolice, texte.c_str(), *couleurs[couche]);
        if (rendu == nullptr) {
            echecSDL("TTF_RenderUTF8_Blended(): ");
        }
        const int decalage = couche == 0 ? 1 : 0;
        position.x = static_cast<Sint16>(x + decalage);
        position.y = static_cast<Sint16>(y + decalage);
        copierSurEcran(rendu, nullptr, &position);
        SDL_FreeSurface(rendu);
    }
}

SDL_Surface* Interface::getSonIcone(std::string extension) const
{
    const auto trouve = sesIcones.find(extension);
    return trouve == sesIcones.end() ? nullptr : trouve->second;
}

SDL_Surface* Interface::chargerImage(std::string chemin) const
{
    const std::string defaut = Lecteur::defautDeFichier(chemin);
    if (!defaut.empty()) {
        Application::erreurFatale("IMG_Load(): ", defaut);
    }
    SDL_Surface* image = IMG_Load(chemin.c_str());
    if (image == nullptr) {
        echecSDL("IMG_Load(): ");
    }
    return image;
}

void Interface::copierSurEcran(SDL_Surface* image, SDL_Rect* source, SDL_Rect* destination)
{
    if (SDL_BlitSurface(image, source, sonEcran, destination) == -1) {
        echecSDL("SDL_BlitSurface(): ");
    }
}

void Interface::presenter()
{
    if (SDL_Flip(sonEcran) == -1) {
        echecSDL("SDL_Flip(): ");
    }
}

/* Layout arithmetic */

Interface::Disposition Interface::calculerDisposition(int f, int nx, int ny, int iw, int ih)
{
    Disposition d{f, nx, ny, iw, ih, 0, 0, 0, 0, 0, 0};
    d.h = f / 2;
    d.cw = Ecran::LARGEUR / nx;
    d.rh = ny != 0 ? Ecran::HAUTEUR / ny : 0;
    d.l = d.h != 0 ? d.cw / d.h - 1 : 0;
    // Half of any difference of two ints fits in an int; the difference
    // itself may not.
    d.mx = static_cast<int>((static_cast<long long>(d.cw) - iw) / 2);
    d.my = static_cast<int>((static_cast<long long>(d.rh) - ih) / 2);
    return d;
}

std::string Interface::defautDeDisposition(std::optional<int> f, int nx, std::optional<int> ny,
                                           std::optional<int> iw, std::optional<int> ih)
{
    const std::string colonnes = Application::defautDeColonnes(nx);
    if (!colonnes.empty()) {
        return colonnes;
    }
    const std::string rangees = Application::CLE_RANGEES;
    const std::string taille = Application::CLE_TAILLE_POLICE;
    // An icon size's refusal: between minus and plus the screen's own.
    const auto entre = [](const char* cle, int borne, const char* sens, int valeur) {
        const std::string b = std::to_string(borne);
        return std::string(cle) + " must be between -" + b + " and " + b + " (the " + sens +
               " of the screen), not " + std::to_string(valeur);
    };
    if (ny && *ny < 1) {
        return rangees + " must be a whole number of at least 1";
    }
    if (ny && *ny > Ecran::HAUTEUR) {
        return rangees + " must be at most " + std::to_string(Ecran::HAUTEUR) + ", not " +
               std::to_string(*ny);
    }
    if (f && *f < 2) {
        return taille + " must be a whole number of at least 2";
    }
    if (f && calculerDisposition(*f, nx, 1, 0, 0).l < 1) {
        return taille + " is too large for " + Application::CLE_COLONNES +
               ": a label would have no room";
    }
    if (iw && (*iw < -Ecran::LARGEUR || *iw > Ecran::LARGEUR)) {
        return entre(Application::CLE_LARGEUR_ICONE, Ecran::LARGEUR, "width", *iw);
    }
    if (ih && (*ih < -Ecran::HAUTEUR || *ih > Ecran::HAUTEUR)) {
        return entre(Application::CLE_HAUTEUR_ICONE, Ecran::HAUTEUR, "height", *ih);
    }
    return std::string();
}

int Interface::centrer(double milieu, std::size_t n, int f)
{
    return static_cast<int>(milieu + (static_cast<double>(n) * 0.5) * (f * -0.5));
}

std::string Interface::couperEtiquette(const std::string& nom, int l)
{
    if (l < 0 || nom.size() <= static_cast<std::size_t>(l)) {
        return nom;
    }
    std::string coupe = nom.substr(0, static_cast<std::size_t>(l));
    // Walk back over at most three continuation bytes to the lead byte of
    // the last character; drop that character if the cut left it short.
    std::size_t debut = coupe.size();
    int suite = 0;
    while (debut > 0 && suite < 4 &&
           (static_cast<unsigned char>(coupe[debut - 1]) & 0xC0) == 0x80) {
        --debut;
        ++suite;
    }
    if (debut == 0) {
        return coupe;
    }
    const unsigned char tete = static_cast<unsigned char>(coupe[debut - 1]);
    const int longueur = tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : tete >= 0xC0 ? 2 : 1;
    if (longueur > 1 && suite + 1 < longueur) {
        coupe.erase(debut - 1);
    }
    return coupe;
}

std::string Interface::couperNomEntier(const std::string& nom, int h)
{
    return couperEtiquette(nom, h > 0 ? Ecran::LARGEUR / h : -1);
}

int Interface::placerNomEntier(double milieu, std::size_t n, int f, int h)
{
    const int largeur = static_cast<int>(n) * h;
    const int x = std::min(centrer(milieu, n, f), Ecran::LARGEUR - largeur);
    return std::max(0, x);
}

/* Jumps */

namespace {
int colonnesDe(const Application::Contenu& contenu)
{
    return contenu.empty() ? 0 : static_cast<int>(contenu.front().size());
}

// The last row that holds an entry, or -1.
int derniereLigne(const Application::Contenu& contenu)
{
    for (int i = static_cast<int>(contenu.size()) - 1; i >= 0; --i) {
        const std::vector<Element*>& rangee = contenu[static_cast<std::size_t>(i)];
        if (std::any_of(rangee.begin(), rangee.end(), [](Element* e) { return e != nullptr; })) {
            return i;
        }
    }
    return -1;
}

// The grid's first row once the focus is on ligne, scrolled as a move of
// one row would: only until that row shows.
int premiereLigneMontrant(int ligne, int premiere, int ny)
{
    if (ligne < premiere) {
        return ligne;
    }
    return ligne >= premiere + ny ? ligne - ny + 1 : premiere;
}
}  // namespace

Interface::Position Interface::sauterPage(const Application::Contenu& contenu, Position depart,
                                          int ny, int sens)
{
    const int derniere = derniereLigne(contenu);
    if (derniere < 0 || ny < 1) {
        return depart;
    }
    Position arrivee = depart;
    arrivee.ligne = depart.ligne + sens * ny;
    if (arrivee.ligne >= 0 && arrivee.ligne <= derniere) {
        arrivee.premiereLigne = std::max(0, depart.premiereLigne + sens * ny);
    } else {
        arrivee.ligne = std::clamp(arrivee.ligne, 0, derniere);
        arrivee.premiereLigne = premiereLigneMontrant(arrivee.ligne, depart.premiereLigne, ny);
    }
    // Only the last row can be short: the focus then takes its last entry.
    while (arrivee.colonne > 0 && entreeA(contenu, arrivee.ligne, arrivee.colonne) == nullptr) {
        --arrivee.colonne;
    }
    return arrivee;
}

std::uint32_t Interface::initiale(const std::string& nom)
{
    const auto octet = [&nom](std::size_t i) {
        return i < nom.size() ? static_cast<unsigned char>(nom[i]) : 0U;
    };
    const unsigned tete = octet(0);
    if (tete >= 'A' && tete <= 'Z') {
        return tete - 'A' + 'a';
    }
    const std::size_t longueur = tete >= 0xF8   ? 1
                                 : tete >= 0xF0 ? 4
                                 : tete >= 0xE0 ? 3
                                 : tete >= 0xC0 ? 2
                                                : 1;
    std::uint32_t code = tete;
    for (std::size_t i = 1; i < longueur && (octet(i) & 0xC0) == 0x80; ++i) {
        code |= static_cast<std::uint32_t>(octet(i)) << (8 * i);
    }
    return code;
}

Interface::Position Interface::sauterLettre(const Application::Contenu& contenu, Position depart,
                                            int ny, int sens)
{
    const int nx = colonnesDe(contenu);
    if (nx == 0) {
        return depart;
    }
    // The entries in reading order, row after row.
    const auto entree = [&contenu, nx](long long rang) {
        return rang < 0
                   ? nullptr
                   : entreeA(contenu, static_cast<int>(rang / nx), static_cast<int>(rang % nx));
    };
    const auto initialeA = [&entree](long long rang) {
        return initiale(entree(rang)->getSonNom());
    };
    const long long focus = static_cast<long long>(depart.ligne) * nx + depart.colonne;
    if (entree(focus) == nullptr) {
        return depart;
    }
    // The first entry of the run that holds rang.
    const auto debutDeSerie = [&](long long rang) {
        const std::uint32_t lettre = initialeA(rang);
        while (entree(rang - 1) != nullptr && initialeA(rang - 1) == lettre) {
            --rang;
        }
        return rang;
    };
    long long cible = focus;
    if (sens > 0) {
        const std::uint32_t lettre = initialeA(focus);
        while (entree(cible) != nullptr && initialeA(cible) == lettre) {
            ++cible;
        }
    } else {
        cible = debutDeSerie(focus) - 1;
        if (entree(cible) != nullptr) {
            cible = debutDeSerie(cible);
        }
    }
    if (entree(cible) == nullptr) {
        return depart;
    }
    Position arrivee;
    arrivee.ligne = static_cast<int>(cible / nx);
    arrivee.colonne = static_cast<int>(cible % nx);
    arrivee.premiereLigne = premiereLigneMontrant(arrivee.ligne, depart.premiereLigne, ny);
    return arrivee;
}

/* Battery */

int Interface::lireBatterie(const std::string& fichierAppareil,
                            const std::string& dossierAlimentations)
{
    bool ouvert = false;
    const std::string lecture = premiereLigne(fichierAppareil, ouvert);
    if (ouvert) {
        return std::atoi(lecture.c_str());
    }
    // Devices without the file above report the cell voltage in microvolts
    // for each supply of type "Battery".
    DIR* dossier = opendir(dossierAlimentations.c_str());
    if (dossier == nullptr) {
        return 0;
    }
    std::vector<std::string> alimentations;
    while (const dirent* entree = readdir(dossier)) {
        if (entree->d_name[0] != '.') {
            alimentations.emplace_back(entree->d_name);
        }
    }
    closedir(dossier);
    std::sort(alimentations.begin(), alimentations.end());
    for (const std::string& nom : alimentations) {
        const std::string base = dossierAlimentations + nom + "/";
        if (premiereLigne(base + "type", ouvert) == "Battery") {
            const std::string tension = premiereLigne(base + "voltage_now", ouvert);
            return static_cast<int>(std::atol(tension.c_str()) / 1000);
        }
    }
    return 0;
}

std::vector<int> Interface::barresBatterie(int lecture, int f)
{
    const int h = f / 2;
    if (lecture >= 3739) {
        return {Ecran::LARGEUR - 2 * f, Ecran::LARGEUR - 3 * h, Ecran::LARGEUR - f};
    }
    if (lecture >= 3675) {
        return {Ecran::LARGEUR - 3 * h, Ecran::LARGEUR - f};
    }
    if (lecture >= 3611) {
        return {Ecran::LARGEUR - f};
    }
    return {};
}

void Interface::dessinerBatterie(int lecture, int f)
{
    const int h = f / 2;
    ecrire("[", Ecran::LARGEUR - 5 * h, 0, false);
    for (int x : barresBatterie(lecture, f)) {
        ecrire("|", x, 0, false);
    }
    ecrire("]", Ecran::LARGEUR - h, 0, false);
}

/* Frame */

void Interface::afficher()
{
    copierSurEcran(sonFond, nullptr, nullptr);
    ecrire(partieVisible(application.getSonRepertoireCourant()), 0, 0, false);
    const int f = nombre(application, Application::CLE_TAILLE_POLICE);
    dessinerBatterie(lireBatterie(), f);
    const Disposition d = calculerDisposition(f, nombre(application, Application::CLE_COLONNES),
                                              nombre(application, Application::CLE_RANGEES),
                                              nombre(application, Application::CLE_LARGEUR_ICONE),
                                              nombre(application, Application::CLE_HAUTEUR_ICONE));
    dessinerGrille(d);
    if (estMontre(Saisie::MENU)) {
        dessinerMenu(f);
    }
    if (estMontre(Saisie::QUESTION)) {
        dessinerQuestion(f, d.l);
    }
    if (estMontre(Saisie::MESSAGES)) {
        dessinerMessages(application.getSesErreurs(), f);
    }
    presenter();
}

bool Interface::estMontre(Saisie couche) const
{
    switch (couche) {
    case Saisie::GRILLE: return true;
    case Saisie::MENU: return sonMenu != MENU_FERME;
    case Saisie::QUESTION: return !saSuppression.empty();
    case Saisie::MESSAGES: return !application.getSesErreurs().empty();
    }
    return false;
}

Interface::Saisie Interface::saisieCourante() const
{
    for (Saisie couche : {Saisie::MESSAGES, Saisie::QUESTION, Saisie::MENU}) {
        if (estMontre(couche)) {
            return couche;
        }
    }
    return Saisie::GRILLE;
}

void Interface::dessinerGrille(const Disposition& d)
{
    const Application::Contenu contenu = application.getSonContenu();
    const int fin = std::min(static_cast<int>(contenu.size()), saPremiereLigne + d.ny);
    // With full-name=yes the focused entry's label is the last one drawn,
    // over its neighbours'.
    const bool nomEntier = application.getSesFacultatifs().nomEntier;
    const Element* focus = nullptr;
    SDL_Rect rectangleFocus{};
    for (int i = std::max(0, saPremiereLigne); i < fin; ++i) {
        const std::vector<Element*>& rangee = contenu[static_cast<std::size_t>(i)];
        for (int j = 0; j < static_cast<int>(rangee.size()); ++j) {
            const Element* entree = rangee[static_cast<std::size_t>(j)];
            if (entree == nullptr) {
                continue;
            }
            SDL_Rect rectangle;
            rectangle.x = static_cast<Sint16>(d.mx + j * d.cw);
            rectangle.y = static_cast<Sint16>((i - saPremiereLigne) * d.rh + d.my);
            SDL_Surface* image = sonIconeInconnue;
            if (entree->getSonType() == Element::DOSSIER) {
                image = sonIconeDossier;
            } else if (entree->getSonType() == Element::FICHIER) {
                image = getSonIcone(entree->getSonExtension());
                if (image == nullptr) {
                    image = sonIconeFichier;
                }
            }
            copierSurEcran(image, nullptr, &rectangle);
            const bool surligne = j == saColonneFocus && i == saLigneFocus;
            if (surligne && nomEntier) {
                focus = entree;
                rectangleFocus = rectangle;
                continue;
            }
            // The blit moved the corner of a clipped icon to the screen edge:
            // the label is centred under what is visible.
            const std::string etiquette = couperEtiquette(entree->getSonNom(), d.l);
            ecrire(etiquette, centrer(rectangle.x + d.iw * 0.5, etiquette.size(), d.f),
                   rectangle.y + d.ih, surligne);
        }
    }
    if (focus != nullptr) {
        const std::string nom = couperNomEntier(focus->getSonNom(), d.h);
        ecrire(nom, placerNomEntier(rectangleFocus.x + d.iw * 0.5, nom.size(), d.f, d.h),
               rectangleFocus.y + d.ih, true);
    }
}

void Interface::dessinerMenu(int f)
{
    copierSurEcran(sonFondMenu, nullptr, nullptr);
    const int y = (sonMenu + 2) * f + 1;
    SDL_Rect source;
    source.x = 0;
    source.y = static_cast<Sint16>(y);
    source.w = Ecran::BANDE_LARGEUR;
    source.h = static_cast<Uint16>(f);
    SDL_Rect destination;
    destination.x = Ecran::BANDE_X;
    destination.y = static_cast<Sint16>(y);
    copierSurEcran(sonFocusMenu, &source, &destination);
    for (const EntreeMenu& entree : ENTREES_MENU) {
        ecrire(entree.texte, Ecran::MENU_X, (entree.code + 2) * f, false);
    }
}

void Interface::dessinerMessages(const std::string& messages, int f)
{
    copierSurEcran(sonPremierPlan, nullptr, nullptr);
    std::istringstream flux(messages);
    std::string ligne;
    int k = 0;
    while (flux.good()) {
        std::getline(flux, ligne);
        if (ligne.empty()) {
            continue;
        }
        // Lines below the screen cannot show; drawn, their y would wrap
        // in the 16 bits of a position and put them back over the box.
        const int y = (k + 3) * f;
        if (y >= Ecran::HAUTEUR) {
            break;
        }
        ecrire(ligne, centrer(Ecran::LARGEUR / 2, ligne.size(), f), y, false);
        ++k;
    }
    ecrire(ACQUITTER, Ecran::MENU_X, Ecran::HAUTEUR - f, false);
}

void Interface::dessinerAvancement(const Application::Avancement& avancement, int f)
{
    copierSurEcran(sonPremierPlan, nullptr, nullptr);
    const char* ligne = avancement.etape == Application::Etape::COPIE         ? COPIE_EN_COURS
                        : avancement.etape == Application::Etape::SUPPRESSION ? SUPPRESSION_EN_COURS
                                                                              : ECRITURE_EN_COURS;
    ecrire(ligne, centrer(Ecran::LARGEUR / 2, std::strlen(ligne), f), 3 * f, false);
    remplir(BARRE_X, 5 * f, BARRE_LARGEUR, f, saCouleurTexte);
    dessinerBarre(avancement, f);
}

void Interface::dessinerBarre(const Application::Avancement& avancement, int f)
{
    const int y = 5 * f + 1;
    const int interieur = BARRE_LARGEUR - 2;
    remplir(BARRE_X + 1, y, interieur, f - 2, saCouleurOmbre);
    if (avancement.total != 0) {
        const std::uint64_t fait = std::min(avancement.fait, avancement.total);
        remplir(BARRE_X + 1, y, static_cast<int>(fait * interieur / avancement.total), f - 2,
                saCouleurFocus);
        return;
    }
    const int morceau = interieur / 4;
    const int debut =
        static_cast<int>(avancement.ecoule * (interieur / 2) / 1000 % (interieur + morceau)) -
        morceau;
    const int gauche = std::max(0, debut);
    remplir(BARRE_X + 1 + gauche, y, std::min(interieur, debut + morceau) - gauche, f - 2,
            saCouleurFocus);
}

void Interface::remplir(int x, int y, int w, int h, const SDL_Color& couleur)
{
    SDL_Rect zone;
    zone.x = static_cast<Sint16>(x);
    zone.y = static_cast<Sint16>(y);
    zone.w = static_cast<Uint16>(std::max(0, w));
    zone.h = static_cast<Uint16>(std::max(0, h));
    if (SDL_FillRect(sonEcran, &zone,
                     SDL_MapRGB(sonEcran->format, couleur.r, couleur.g, couleur.b)) == -1) {
        echecSDL("SDL_FillRect(): ");
    }
}

// The frame is kept as it stood when the box first shows, so that a
// foreground image with transparent parts is drawn over it once for each
// step. Within a step only the bar changes: on a slow device, drawing the
// whole box five times a second takes time from the cp that it shows.
void Interface::montrerAvancement(const Application::Avancement& avancement)
{
    if (!application.getSesFacultatifs().progression ||
        avancement.ecoule < Application::DELAI_AVANCEMENT_MS ||
        (sonDessous != nullptr &&
         avancement.ecoule - sonDernierAvancement < REDESSIN_AVANCEMENT_MS)) {
        return;
    }
    const int f = nombre(application, Application::CLE_TAILLE_POLICE);
    sonDernierAvancement = avancement.ecoule;
    if (sonDessous != nullptr && avancement.etape == sonEtapeMontree) {
        dessinerBarre(avancement, f);
        SDL_UpdateRect(sonEcran, BARRE_X + 1, 5 * f + 1, BARRE_LARGEUR - 2, std::max(0, f - 2));
        return;
    }
    if (sonDessous == nullptr) {
        sonDessous = SDL_ConvertSurface(sonEcran, sonEcran->format, SDL_SWSURFACE);
        if (sonDessous == nullptr) {
            echecSDL("SDL_ConvertSurface(): ");
        }
    }
    copierSurEcran(sonDessous, nullptr, nullptr);
    dessinerAvancement(avancement, f);
    presenter();
    sonEtapeMontree = avancement.etape;
}

void Interface::finirOperation()
{
    SDL_FreeSurface(sonDessous);
    sonDessous = nullptr;
    SDL_PumpEvents();
    SDL_Event jetes[16];
    while (SDL_PeepEvents(jetes, 16, SDL_GETEVENT, SDL_KEYDOWNMASK) > 0) {
    }
    // A key held across the operation would otherwise go on repeating.
    SDL_EnableKeyRepeat(REPETITION_DELAI, REPETITION_INTERVALLE);
}

// The question stands where the first message line would, the name cut
// as a label is; a name that the font library cannot draw leaves the line
// out, as it leaves out the label.
void Interface::dessinerQuestion(int f, int l)
{
    copierSurEcran(sonPremierPlan, nullptr, nullptr);
    const std::string question =
        QUESTION_AVANT + couperEtiquette(saSuppression, l) + QUESTION_APRES;
    // A large font would push the line below the screen: it stays a line
    // above the hint, or at the top.
    const int y = std::max(0, std::min(3 * f, Ecran::HAUTEUR - 2 * f));
    if (estDessinable(question)) {
        ecrire(question, centrer(Ecran::LARGEUR / 2, question.size(), f), y, false);
    }
    ecrire(CONFIRMER, Ecran::MENU_X, Ecran::HAUTEUR - f, false);
}

/* Menu */

namespace {
// The place of code in ENTREES_MENU; the first for a code without an entry.
std::size_t rangMenu(int code)
{
    std::size_t rang = 0;
    while (rang < std::size(Interface::ENTREES_MENU) &&
           Interface::ENTREES_MENU[rang].code != code) {
        ++rang;
    }
    return rang % std::size(Interface::ENTREES_MENU);
}
}  // namespace

const char* Interface::texteMenu(int code)
{
    const EntreeMenu& entree = ENTREES_MENU[rangMenu(code)];
    return entree.code == code ? entree.texte : nullptr;
}

int Interface::menuSuivant(int code)
{
    return ENTREES_MENU[(rangMenu(code) + 1) % std::size(ENTREES_MENU)].code;
}

int Interface::menuPrecedent(int code)
{
    const std::size_t n = std::size(ENTREES_MENU);
    return ENTREES_MENU[(rangMenu(code) + n - 1) % n].code;
}

/* Input loop */

void Interface::boucler()
{
    const int nx = nombre(application, Application::CLE_COLONNES);
    const int ny = nombre(application, Application::CLE_RANGEES);
    Application::Contenu contenu = application.getSonContenu();
    std::vector<int> descripteurs = Reveil::descripteursDEntree();
    Veille veille(application.getSesFacultatifs().extinction);
    for (;;) {
        if (!veille.estEteint()) {
            afficher();
        }
        const bool avantLExtinction = Reveil::attendre(descripteurs, veille.restant());
        SDL_Event evenement;
        // A signal ends the loop as Escape does, whether it came during the
        // sleep or (with nothing to poll) woke SDL_WaitEvent.
        if (Reveil::signalDeFin() != 0) {
            return;
        }
        if (!avantLExtinction) {
            eteindreEcran();
            veille.eteindre();
            continue;
        }
        const int attendu = SDL_WaitEvent(&evenement);
        if (Reveil::signalDeFin() != 0) {
            return;
        }
        if (attendu == 0 || (evenement.type != SDL_KEYDOWN && evenement.type != SDL_KEYUP)) {
            continue;
        }
        const bool eteint = veille.estEteint();
        if (!veille.prendre(evenement.type == SDL_KEYDOWN, evenement.key.keysym.sym)) {
            if (eteint && !veille.estEteint()) {
                Veille::masquerTampon(false);
            }
            continue;
        }
        if (!traiterTouche(evenement.key.keysym.sym, contenu, nx, ny)) {
            return;
        }
        veille.noter();
    }
}

void Interface::eteindreEcran()
{
    remplir(0, 0, Ecran::LARGEUR, Ecran::HAUTEUR, SDL_Color{0, 0, 0, 0});
    presenter();
    Veille::masquerTampon(true);
}

bool Interface::traiterTouche(SDLKey touche, Application::Contenu& contenu, int nx, int ny)
{
    // The jumps have no default key: they are taken before the rest, in
    // the grid alone, and elsewhere their keys do nothing.
    const Options::Touches& touches = application.getSesFacultatifs().touches;
    if (saisieCourante() == Saisie::GRILLE &&
        sauter(Options::actionDeTouche(touches, touche), contenu, ny)) {
        return true;
    }
    // From here on a key is the default key of the action it is given to,
    // so that the rest of the loop knows only the default keys.
    touche = static_cast<SDLKey>(Options::toucheDeLAction(touches, touche));
    switch (saisieCourante()) {
    case Saisie::MESSAGES:
        if (touche == SDLK_LCTRL) {
            application.resetSesErreurs();
        }
        return true;
    case Saisie::QUESTION: repondreQuestion(touche, contenu); return true;
    case Saisie::MENU: toucheMenu(touche, contenu); return true;
    case Saisie::GRILLE: break;
    }
    return toucheNormale(touche, contenu, nx, ny);
}

void Interface::supprimer(const std::string& nom, Application::Contenu& contenu)
{
    application.supprimer(nom);
    finirOperation();
    sonMenu = MENU_FERME;
    remettreFocus();
    relire(contenu);
}

// While the question is shown the keys do not repeat: the press of A that
// chose "Delete", held a moment too long, must not answer it as well. (The
// library does not repeat the modifier keys of the default table, but
// key-ok can name any key.)
void Interface::repondreQuestion(SDLKey touche, Application::Contenu& contenu)
{
    const std::string nom = saSuppression;
    saSuppression.clear();
    SDL_EnableKeyRepeat(REPETITION_DELAI, REPETITION_INTERVALLE);
    if (touche == SDLK_LCTRL) {
        supprimer(nom, contenu);
    } else {
        sonMenu = MENU_FERME;
    }
}

Element* Interface::entreeA(const Application::Contenu& contenu, int ligne, int colonne)
{
    if (ligne < 0 || ligne >= static_cast<int>(contenu.size())) {
        return nullptr;
    }
    const std::vector<Element*>& rangee = contenu[static_cast<std::size_t>(ligne)];
    if (colonne < 0 || colonne >= static_cast<int>(rangee.size())) {
        return nullptr;
    }
    return rangee[static_cast<std::size_t>(colonne)];
}

Element* Interface::entreeFocus(const Application::Contenu& contenu) const
{
    return entreeA(contenu, saLigneFocus, saColonneFocus);
}

void Interface::remettreFocus()
{
    saPremiereLigne = 0;
    saColonneFocus = 0;
    saLigneFocus = 0;
}

void Interface::relire(Application::Contenu& contenu)
{
    application.lireRepertoire();
    contenu = application.getSonContenu();
}

void Interface::coller(const std::string& cible, Application::Contenu& contenu)
{
    application.coller(cible);
    finirOperation();
    sonMenu = MENU_FERME;
    relire(contenu);
    // Entries may have vanished behind the browser's back, or the read
    // fallen back to a parent: never leave the focus on an empty slot.
    if (entreeFocus(contenu) == nullptr) {
        remettreFocus();
    }
}

void Interface::entrer(const std::string& nom, Application::Contenu& contenu)
{
    application.changerRepertoire(nom);
    remettreFocus();
    relire(contenu);
}

void Interface::ouvrir(Element* entree, Application::Contenu& contenu)
{
    if (entree->getSonType() == Element::DOSSIER) {
        entrer(entree->getSonNom(), contenu);
    } else if (entree->getSonType() == Element::FICHIER) {
        application.ouvrirFichier(entree, false);
    } else {
        application.ajouterErreur(Application::OUVERTURE_IMPOSSIBLE);
    }
}

bool Interface::toucheNormale(SDLKey touche, Application::Contenu& contenu, int nx, int ny)
{
    switch (touche) {
    case SDLK_UP:
        if (saLigneFocus > 0 && --saLigneFocus < saPremiereLigne) {
            --saPremiereLigne;
        }
        break;
    case SDLK_DOWN:
        if (entreeA(contenu, saLigneFocus + 1, saColonneFocus) != nullptr &&
            ++saLigneFocus >= saPremiereLigne + ny) {
            ++saPremiereLigne;
        }
        break;
    case SDLK_RIGHT:
        if (saColonneFocus + 1 < nx &&
            entreeA(contenu, saLigneFocus, saColonneFocus + 1) != nullptr) {
            ++saColonneFocus;
        }
        break;
    case SDLK_LEFT:
        if (saColonneFocus > 0) {
            --saColonneFocus;
        }
        break;
    case SDLK_LSHIFT: sonMenu = MENU_OUVRIR; break;
    case SDLK_LCTRL:
        // A focused slot can be empty only after a read that found nothing
        // to show: there is then nothing to open.
        if (Element* entree = entreeFocus(contenu)) {
            ouvrir(entree, contenu);
        }
        break;
    case SDLK_LALT: entrer("..", contenu); break;
    case SDLK_ESCAPE: return false;
    default: break;
    }
    return true;
}

bool Interface::sauter(int action, const Application::Contenu& contenu, int ny)
{
    const Position depart{saLigneFocus, saColonneFocus, saPremiereLigne};
    Position arrivee;
    switch (action) {
    case Options::PAGE_SUIVANTE: arrivee = sauterPage(contenu, depart, ny, 1); break;
    case Options::PAGE_PRECEDENTE: arrivee = sauterPage(contenu, depart, ny, -1); break;
    case Options::LETTRE_SUIVANTE: arrivee = sauterLettre(contenu, depart, ny, 1); break;
    case Options::LETTRE_PRECEDENTE: arrivee = sauterLettre(contenu, depart, ny, -1); break;
    default: return false;
    }
    saLigneFocus = arrivee.ligne;
    saColonneFocus = arrivee.colonne;
    saPremiereLigne = arrivee.premiereLigne;
    return true;
}

void Interface::toucheMenu(SDLKey touche, Application::Contenu& contenu)
{
    switch (touche) {
    case SDLK_UP: sonMenu = menuPrecedent(sonMenu); break;
    case SDLK_DOWN: sonMenu = menuSuivant(sonMenu); break;
    case SDLK_LCTRL: commandeMenu(contenu); break;
    case SDLK_LSHIFT:
    case SDLK_LALT: sonMenu = MENU_FERME; break;
    default: break;
    }
}

void Interface::commandeMenu(Application::Contenu& contenu)
{
    Element* entree = entreeFocus(contenu);
    const int type = entree != nullptr ? entree->getSonType() : -1;
    switch (sonMenu) {
    case MENU_COLLER: coller("", contenu); return;
    case MENU_ETEINDRE:
        application.eteindre();
        sonMenu = MENU_FERME;
        return;
    case MENU_REDEMARRER:
        application.redemarrer();
        finirOperation();
        sonMenu = MENU_FERME;
        return;
    default: break;
    }
    // The other commands act on the focused entry: without one they do
    // nothing and the menu stays open.
    if (entree == nullptr) {
        return;
    }
    switch (sonMenu) {
    case MENU_OUVRIR:
        ouvrir(entree, contenu);
        sonMenu = MENU_FERME;
        break;
    case MENU_FORCER:
        if (type == Element::FICHIER) {
            application.ouvrirFichier(entree, true);
            sonMenu = MENU_FERME;
        }
        break;
    case MENU_COPIER:
        application.copier(entree->getSonNom());
        sonMenu = MENU_FERME;
        break;
    case MENU_COLLER_DANS:
        if (type == Element::DOSSIER) {
            coller(entree->getSonNom(), contenu);
        }
        break;
    case MENU_SUPPRIMER:
        if (application.getSesFacultatifs().confirmation) {
            saSuppression = entree->getSonNom();
            SDL_EnableKeyRepeat(0, 0);
        } else {
            supprimer(entree->getSonNom(), contenu);
        }
        break;
    default: break;
    }
}

/* Launching and power: these shut the display libraries down */

void Application::ouvrirFichier(Element* entree, bool forcer)
{
    // Both paths are read whole, at any length the system gives; the shell
    // hands each to a system call, which takes at most PATH_MAX - 1 bytes.
    const std::string lien = Relance::cheminDuNavigateur();
    // The kernel gives no path past what a system call takes.
    const bool tropLong = lien.empty() && errno == ENAMETOOLONG;
    const std::string executable = Relance::executableVivant(lien);
    char* courant = getcwd(nullptr, 0);
    const std::string repertoire = courant == nullptr ? std::string() : courant;
    std::free(courant);
    if (!tropLong && (executable.empty() || repertoire.empty())) {
        ajouterErreur(NAVIGATEUR_INTROUVABLE);
        return;
    }
    if (tropLong || executable.size() >= PATH_MAX || repertoire.size() >= PATH_MAX) {
        ajouterErreur(NAVIGATEUR_TROP_LOIN);
        return;
    }

    const std::string nom = entree->getSonNom();
    const std::string extension = entree->getSonExtension();
    std::string ligne;
    std::string dossier;
    if (Commandes::estLanceDirectement(extension) || forcer) {
        ligne = Commandes::ligneDirecte(nom, repertoire, executable);
        dossier = sonRepertoireCourant;
    } else {
        const std::string programme = getSonApplication(extension);
        if (programme.empty()) {
            ajouterErreur(OUVERTURE_IMPOSSIBLE);
            return;
        }
        std::string fichier;
        Commandes::separerApplication(programme, dossier, fichier);
        ligne =
            Commandes::ligneAssociee(fichier, sonRepertoireCourant + nom, repertoire, executable);
    }
    if (sesFacultatifs.reprise) {
        ligne = Commandes::ligneAvecReprise(ligne, sonRepertoireCourant, nom);
    }
    // The system would take either only up to a NUL byte: the shell would
    // stop on a cut line and the browser never come back.
    if (!Commandes::defautDeChemin(ligne).empty() || !Commandes::defautDeChemin(dossier).empty()) {
        ajouterErreur(OUVERTURE_IMPOSSIBLE);
        return;
    }
    if (chdir(dossier.c_str()) != 0) {
        ajouterErreur(ACCES_REFUSE);
        return;
    }
    TTF_Quit();
    SDL_Quit();
    Relance::fermerALExec();
    execlp("/bin/sh", "/bin/sh", "-c", ligne.c_str(), static_cast<char*>(nullptr));
    echecExec(errno);
}

void Application::eteindre() const
{
    sonEcriture(std::string());
    TTF_Quit();
    SDL_Quit();
    Relance::fermerALExec();
    execlp("poweroff", "poweroff", static_cast<char*>(nullptr));
    echecExec(errno);
}
