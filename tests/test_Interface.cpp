// Drawing tests of Interface: layout, start-up and fades, icons, text, gauge, grid, menu, messages.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AccesInterface.h"
#include "Arbre.h"
#include "Interface.h"
#include "Outils.h"

namespace {

/* Colours */

struct Rgb {
    Uint8 r, g, b;
};

// The solid colours of the test theme (see ecrireTheme) and of its focus.
const Rgb FOND{0, 64, 0};
const Rgb PREMIER_PLAN{64, 0, 64};
const Rgb FOND_MENU{0, 0, 128};
const Rgb FOCUS_MENU{255, 255, 0};
const Rgb DOSSIER{255, 128, 0};
const Rgb FICHIER{0, 255, 255};
const Rgb INCONNUE{128, 128, 128};
const Rgb FOCUS{200, 40, 40};
const Rgb BLANC{255, 255, 255};
const Rgb NOIR{0, 0, 0};

// Icons that icons.txt names, each of a colour no theme image has; their
// components survive the 16-bit rounding unchanged, as the images keep them.
const Rgb ROUGE{248, 0, 0};
const Rgb BLEU_NUIT{0, 0, 64};
const Rgb OLIVE{128, 128, 0};

const int LARGEUR = 320;
const int HAUTEUR = 240;

/* Reading surfaces */

Uint32 pixel(SDL_Surface* surface, int x, int y)
{
    const Uint8* ligne = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    switch (surface->format->BytesPerPixel) {
    case 2: return reinterpret_cast<const Uint16*>(ligne)[x];
    case 4: return reinterpret_cast<const Uint32*>(ligne)[x];
    default: {
        const Uint8* p = ligne + x * surface->format->BytesPerPixel;
        return p[0] | p[1] << 8 | p[2] << 16;
    }
    }
}

// Colours are compared as the surface stores them, after its rounding.
Uint32 valeur(SDL_Surface* surface, Rgb couleur)
{
    return SDL_MapRGB(surface->format, couleur.r, couleur.g, couleur.b);
}

bool estDe(SDL_Surface* surface, int x, int y, Rgb couleur)
{
    return pixel(surface, x, y) == valeur(surface, couleur);
}

std::string decrire(SDL_Surface* surface, int x, int y)
{
    Uint8 r, g, b;
    SDL_GetRGB(pixel(surface, x, y), surface->format, &r, &g, &b);
    std::ostringstream texte;
    texte << "(" << x << "," << y << ") is " << int(r) << "," << int(g) << "," << int(b);
    return texte.str();
}

SDL_Rect rectangle(int x, int y, int w, int h)
{
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

std::string decrire(const SDL_Rect& r)
{
    std::ostringstream texte;
    texte << "{" << r.x << "," << r.y << " " << r.w << "x" << r.h << "}";
    return texte.str();
}

// The smallest rectangle that holds every pixel of that colour; 0×0 when
// there is none.
SDL_Rect etendue(SDL_Surface* surface, Rgb couleur, bool egale = true)
{
    int x0 = LARGEUR, y0 = HAUTEUR, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (estDe(surface, x, y, couleur) == egale) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < 0 ? rectangle(0, 0, 0, 0) : rectangle(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

int compter(SDL_Surface* surface, Rgb couleur)
{
    int nombre = 0;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            nombre += estDe(surface, x, y, couleur);
        }
    }
    return nombre;
}

testing::AssertionResult uni(SDL_Surface* surface, const SDL_Rect& zone, Rgb couleur)
{
    for (int y = zone.y; y < zone.y + zone.h; ++y) {
        for (int x = zone.x; x < zone.x + zone.w; ++x) {
            if (!estDe(surface, x, y, couleur)) {
                return testing::AssertionFailure()
                       << decrire(zone) << " is not uniform: " << decrire(surface, x, y);
            }
        }
    }
    return testing::AssertionSuccess();
}

// The rectangle a text takes once rendered, placed at (x, y).
SDL_Rect boite(TTF_Font* police, const std::string& texte, int x, int y)
{
    int w = 0, h = 0;
    TTF_SizeUTF8(police, texte.c_str(), &w, &h);
    return rectangle(x, y, w, h);
}

/* Writing images */

void ecrireIcones(const Arbre& arbre)
{
    for (const auto& [nom, c] : {std::pair{"png.bmp", ROUGE}, std::pair{"jpg.bmp", BLEU_NUIT},
                                 std::pair{"gif.bmp", OLIVE}}) {
        ecrireBMP(arbre.chemin(nom), 32, 32, {c.r, c.g, c.b, 0});
    }
}

/* The expected picture */

// A frame built step by step from fixed coordinates, with the font of the
// program and the two text styles of the theme (plain: white over a black
// copy one pixel down and right; highlighted: white on a box of the focus
// colour), to be compared pixel for pixel with the screen.
class Attendu {
public:
    Attendu(SDL_Surface* ecran, TTF_Font* police) : saPolice(police)
    {
        const SDL_PixelFormat* format = ecran->format;
        sonImage = SDL_CreateRGBSurface(0, LARGEUR, HAUTEUR, format->BitsPerPixel, format->Rmask,
                                        format->Gmask, format->Bmask, format->Amask);
    }
    ~Attendu() { SDL_FreeSurface(sonImage); }
    Attendu(const Attendu&) = delete;
    Attendu& operator=(const Attendu&) = delete;

    void remplir(Rgb couleur, SDL_Rect zone = rectangle(0, 0, LARGEUR, HAUTEUR))
    {
        SDL_FillRect(sonImage, &zone, valeur(sonImage, couleur));
    }

    void image(SDL_Surface* image, SDL_Rect source, int x, int y)
    {
        SDL_Rect position = rectangle(x, y, 0, 0);
        SDL_BlitSurface(image, &source, sonImage, &position);
    }

    void texte(const std::string& texte, int x, int y, bool surligne = false)
    {
        const SDL_Color blanc{BLANC.r, BLANC.g, BLANC.b, 0};
        if (surligne) {
            const SDL_Color focus{FOCUS.r, FOCUS.g, FOCUS.b, 0};
            poser(TTF_RenderUTF8_Shaded(saPolice, texte.c_str(), blanc, focus), x, y);
            return;
        }
        const SDL_Color noir{NOIR.r, NOIR.g, NOIR.b, 0};
        poser(TTF_RenderUTF8_Blended(saPolice, texte.c_str(), noir), x + 1, y + 1);
        poser(TTF_RenderUTF8_Blended(saPolice, texte.c_str(), blanc), x, y);
    }

    testing::AssertionResult egal(SDL_Surface* ecran,
                                  SDL_Rect zone = rectangle(0, 0, LARGEUR, HAUTEUR)) const
    {
        int differents = 0;
        std::string premier;
        for (int y = zone.y; y < zone.y + zone.h; ++y) {
            for (int x = zone.x; x < zone.x + zone.w; ++x) {
                if (pixel(ecran, x, y) != pixel(sonImage, x, y)) {
                    if (differents++ == 0) {
                        premier = decrire(ecran, x, y) + ", expected " + decrire(sonImage, x, y);
                    }
                }
            }
        }
        if (differents == 0) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << differents << " pixels differ in " << decrire(zone) << "; first: " << premier;
    }

private:
    void poser(SDL_Surface* rendu, int x, int y)
    {
        ASSERT_NE(nullptr, rendu);
        SDL_Rect position = rectangle(x, y, 0, 0);
        SDL_BlitSurface(rendu, nullptr, sonImage, &position);
        SDL_FreeSurface(rendu);
    }

    TTF_Font* saPolice;
    SDL_Surface* sonImage;
};

/* The program on a tree of its own */

// The working directory of one run: the theme and config.txt at the top,
// the start directory liste/ below it, and the program started on it.
class InterfaceEcranTest : public testing::Test {
protected:
    InterfaceEcranTest() { arbre.dossier("liste"); }

    void demarrer(const std::map<std::string, std::string>& reglages = {})
    {
        ecrireTheme(arbre, arbre.chemin("liste/"), reglages);
        dans.emplace(arbre.chemin());
        session.emplace();
    }

    // Files named nom in liste/.
    void fichiers(const std::vector<std::string>& noms)
    {
        for (const std::string& nom : noms) {
            arbre.fichier("liste/" + nom);
        }
    }

    Interface& interface() { return session->interface(); }
    Application& application() { return session->application(); }
    SDL_Surface* ecran() { return AccesInterface::ecran(interface()); }
    TTF_Font* police() { return AccesInterface::police(interface()); }

    // Row and column of the entry of that name; readdir decides the order.
    std::pair<int, int> position(const std::string& nom)
    {
        return positionDans(application().getSonContenu(), nom);
    }

    void focaliser(int ligne, int colonne, int premiere = 0)
    {
        AccesInterface::ligneFocus(interface()) = ligne;
        AccesInterface::colonneFocus(interface()) = colonne;
        AccesInterface::premiereLigne(interface()) = premiere;
    }

    // The width of the focus box once the entry of that name has the focus:
    // 0 when its label is not drawn.
    int largeurDuFocusSur(const std::string& nom)
    {
        const auto [ligne, colonne] = position(nom);
        focaliser(ligne, colonne);
        interface().afficher();
        return etendue(ecran(), FOCUS).w;
    }

    void effacer(Rgb couleur) { SDL_FillRect(ecran(), nullptr, valeur(ecran(), couleur)); }

    Arbre arbre;
    std::optional<DansRepertoire> dans;
    std::optional<Session> session;
};

// Regular-expression text that matches texte literally.
std::string litteral(const std::string& texte)
{
    std::string motif;
    for (char c : texte) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            motif += '\\';
        }
        motif += c;
    }
    return motif;
}

}  // namespace

/* Layout arithmetic */

struct CasDisposition {
    int f, nx, ny, iw, ih;
    int h, cw, rh, l, mx, my;
};

class InterfaceDispositionTest : public testing::TestWithParam<CasDisposition> {};

TEST_P(InterfaceDispositionTest, MeasuresTruncateTowardZero)
{
    const CasDisposition c = GetParam();
    const Interface::Disposition d = Interface::calculerDisposition(c.f, c.nx, c.ny, c.iw, c.ih);
    EXPECT_EQ(c.h, d.h);
    EXPECT_EQ(c.cw, d.cw);
    EXPECT_EQ(c.rh, d.rh);
    EXPECT_EQ(c.l, d.l);
    EXPECT_EQ(c.mx, d.mx);
    EXPECT_EQ(c.my, d.my);
}

INSTANTIATE_TEST_SUITE_P(Settings, InterfaceDispositionTest,
                         testing::Values(CasDisposition{14, 4, 3, 32, 32, 7, 80, 80, 10, 24, 24},
                                         CasDisposition{15, 3, 2, 48, 40, 7, 106, 120, 14, 29, 40},
                                         CasDisposition{13, 5, 7, 20, 20, 6, 64, 34, 9, 22, 7},
                                         CasDisposition{14, 4, 3, 33, 33, 7, 80, 80, 10, 23, 23},
                                         // Wider and taller than a slot: the margins go negative,
                                         // and -2.5 becomes -2.
                                         CasDisposition{14, 4, 3, 85, 100, 7, 80, 80, 10, -2,
                                                        -10}));

// No icon size, however extreme, overflows the arithmetic.
INSTANTIATE_TEST_SUITE_P(
    Extremes, InterfaceDispositionTest,
    testing::Values(CasDisposition{14, 4, 3, INT_MIN, INT_MAX, 7, 80, 80, 10, 1073741864,
                                   -1073741783},
                    CasDisposition{14, 4, 3, INT_MIN + 1, INT_MIN, 7, 80, 80, 10, 1073741863,
                                   1073741864}));

struct CasCentrer {
    double milieu;
    std::size_t n;
    int f;
    int x;
};

class InterfaceCentrerTest : public testing::TestWithParam<CasCentrer> {};

TEST_P(InterfaceCentrerTest, EstimatedWidthIsCentredAndTruncatedTowardZero)
{
    const CasCentrer c = GetParam();
    EXPECT_EQ(c.x, Interface::centrer(c.milieu, c.n, c.f));
}

INSTANTIATE_TEST_SUITE_P(Texts, InterfaceCentrerTest,
                         testing::Values(CasCentrer{120, 9, 14, 88},   // a label, 88.5
                                         CasCentrer{160, 18, 14, 97},  // "Permission denied."
                                         CasCentrer{160, 19, 14, 93},  // "There are no files."
                                         CasCentrer{50, 10, 14, 15}, CasCentrer{160, 0, 14, 160},
                                         CasCentrer{100, 3, 15, 88},   // 88.75
                                         CasCentrer{0, 3, 14, -10}));  // -10.5

struct CasCoupe {
    const char* nom;
    int l;
    const char* etiquette;
};

class InterfaceCouperEtiquetteTest : public testing::TestWithParam<CasCoupe> {};

TEST_P(InterfaceCouperEtiquetteTest, KeepsTheFirstLBytesOfWholeCharacters)
{
    const CasCoupe c = GetParam();
    EXPECT_EQ(c.etiquette, Interface::couperEtiquette(c.nom, c.l));
}

INSTANTIATE_TEST_SUITE_P(
    Names, InterfaceCouperEtiquetteTest,
    testing::Values(CasCoupe{"abcdefghij", 10, "abcdefghij"},
                    CasCoupe{"abcdefghijk", 10, "abcdefghij"}, CasCoupe{"a", 10, "a"},
                    CasCoupe{"abc.sh", 3, "abc"},
                    // é, € and an emoji cut after their first bytes are dropped
                    // whole; cut after their last byte they stay.
                    CasCoupe{"abcdefghi\xC3\xA9", 10, "abcdefghi"},
                    CasCoupe{"abcdefgh\xC3\xA9x", 10, "abcdefgh\xC3\xA9"},
                    CasCoupe{"abcdefgh\xE2\x82\xAC", 10, "abcdefgh"},
                    CasCoupe{"abcdefg\xE2\x82\xACx", 10, "abcdefg\xE2\x82\xAC"},
                    CasCoupe{"abcdefg\xF0\x9F\x98\x80", 10, "abcdefg"},
                    CasCoupe{"abcdef\xF0\x9F\x98\x80x", 10, "abcdef\xF0\x9F\x98\x80"},
                    CasCoupe{"\xC3\xA9\xC3\xA9", 3, "\xC3\xA9"}));

TEST(InterfaceCouperEtiquetteTest, BytesThatAreNotUtf8GiveAPrefixNoLongerThanL)
{
    const std::vector<std::string> noms = {std::string(12, '\x80'), "abcdefghi\xFF\x80\x80",
                                           "\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE",
                                           "abcdefgh\xC3\xC3\xC3",
                                           "\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0"};
    for (const std::string& nom : noms) {
        SCOPED_TRACE(testing::PrintToString(nom));
        const std::string etiquette = Interface::couperEtiquette(nom, 10);
        EXPECT_LE(etiquette.size(), 10u);
        EXPECT_EQ(0u, nom.rfind(etiquette, 0));
    }
}

// The highlight walks the table both ways and wraps around, one case per
// entry; the codes skip the empty rows between Delete and Shut Down.
class InterfaceMenuTest : public testing::TestWithParam<std::size_t> {};

TEST_P(InterfaceMenuTest, HighlightSkipsTheEmptyRowsBetweenDeleteAndShutDown)
{
    const std::size_t n = std::size(Interface::ENTREES_MENU);
    const std::size_t i = GetParam();
    const int code = Interface::ENTREES_MENU[i].code;
    EXPECT_EQ(Interface::ENTREES_MENU[(i + 1) % n].code, Interface::menuSuivant(code));
    EXPECT_EQ(Interface::ENTREES_MENU[(i + n - 1) % n].code, Interface::menuPrecedent(code));
    EXPECT_STREQ(Interface::ENTREES_MENU[i].texte, Interface::texteMenu(code));
}

INSTANTIATE_TEST_SUITE_P(Entries, InterfaceMenuTest,
                         testing::Range(std::size_t{0}, std::size(Interface::ENTREES_MENU)));

TEST(InterfaceMenuGapTest, DeleteAndShutDownAreNeighboursAndRowsBetweenHaveNoEntry)
{
    EXPECT_EQ(Interface::MENU_ETEINDRE, Interface::menuSuivant(Interface::MENU_SUPPRIMER));
    EXPECT_EQ(Interface::MENU_SUPPRIMER, Interface::menuPrecedent(Interface::MENU_ETEINDRE));
    EXPECT_EQ(Interface::MENU_OUVRIR, Interface::menuSuivant(Interface::MENU_REDEMARRER));
    for (int code : {0, 7, 8, 9, 12}) {
        EXPECT_EQ(nullptr, Interface::texteMenu(code)) << code;
    }
}

struct CasDefaut {
    int f, nx, ny;
    const char* cle;  // the setting the refusal names; null when the layout is usable
};

class InterfaceDefautDeDispositionTest : public testing::TestWithParam<CasDefaut> {};

TEST_P(InterfaceDefautDeDispositionTest, RefusesSettingsThatLeaveNoLayout)
{
    const CasDefaut c = GetParam();
    const std::string defaut = Interface::defautDeDisposition(c.f, c.nx, c.ny);
    if (c.cle == nullptr) {
        EXPECT_EQ("", defaut);
    } else {
        EXPECT_NE(std::string::npos, defaut.find(c.cle)) << defaut;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, InterfaceDefautDeDispositionTest,
    testing::Values(CasDefaut{14, 4, 3, nullptr}, CasDefaut{14, 4, 0, "nb-icons-y"},
                    CasDefaut{14, 4, -1, "nb-icons-y"}, CasDefaut{14, 0, 3, "nb-icons-x"},
                    CasDefaut{2, 321, 3, "nb-icons-x"},
                    CasDefaut{1, 4, 3, "font-size"}, CasDefaut{0, 4, 3, "font-size"},
                    CasDefaut{2, 4, 1, nullptr},
                    // A label must have room for one byte: 14 pixels hold
                    // two estimated characters, 13 do not.
                    CasDefaut{14, 22, 3, nullptr}, CasDefaut{14, 23, 3, "font-size"},
                    CasDefaut{100, 4, 3, "font-size"}));

struct CasDefautComplet {
    std::optional<int> f;
    int nx;
    std::optional<int> ny, iw, ih;
    const char* cle;  // as above
};

class InterfaceDefautCompletTest : public testing::TestWithParam<CasDefautComplet> {};

TEST_P(InterfaceDefautCompletTest, SizesBeyondTheScreenAreRefusedAndMissingKeysNotJudged)
{
    const CasDefautComplet c = GetParam();
    const std::string defaut = Interface::defautDeDisposition(c.f, c.nx, c.ny, c.iw, c.ih);
    if (c.cle == nullptr) {
        EXPECT_EQ("", defaut);
    } else {
        EXPECT_EQ(0u, defaut.find(std::string(c.cle) + " ")) << defaut;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, InterfaceDefautCompletTest,
    testing::Values(CasDefautComplet{14, 4, 240, 32, 32, nullptr},
                    CasDefautComplet{14, 4, 241, 32, 32, "nb-icons-y"},
                    CasDefautComplet{14, 4, INT_MAX, 32, 32, "nb-icons-y"},
                    CasDefautComplet{14, 4, 3, 320, 240, nullptr},
                    CasDefautComplet{14, 4, 3, -320, -240, nullptr},
                    CasDefautComplet{14, 4, 3, 321, 32, "icon-width"},
                    CasDefautComplet{14, 4, 3, -321, 32, "icon-width"},
                    CasDefautComplet{14, 4, 3, INT_MIN, 32, "icon-width"},
                    CasDefautComplet{14, 4, 3, INT_MIN + 1, 32, "icon-width"},
                    CasDefautComplet{14, 4, 3, 32, 241, "icon-height"},
                    CasDefautComplet{14, 4, 3, 32, INT_MAX, "icon-height"},
                    CasDefautComplet{14, 4, 3, 32, INT_MIN, "icon-height"},
                    // Keys that config.txt lacks are left to their lookup.
                    CasDefautComplet{std::nullopt, 320, 3, 32, 32, nullptr},
                    CasDefautComplet{14, 4, std::nullopt, std::nullopt, std::nullopt, nullptr},
                    CasDefautComplet{1, 4, std::nullopt, 32, 32, "font-size"},
                    CasDefautComplet{std::nullopt, 4, 0, 32, 32, "nb-icons-y"},
                    CasDefautComplet{std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt,
                                     "nb-icons-x"}));

/* Battery */

struct CasBarres {
    int lecture, f;
    std::vector<int> x;
};

class InterfaceBarresBatterieTest : public testing::TestWithParam<CasBarres> {};

TEST_P(InterfaceBarresBatterieTest, BarsFillTheGaugeFromTheRight)
{
    const CasBarres c = GetParam();
    EXPECT_EQ(c.x, Interface::barresBatterie(c.lecture, c.f));
}

INSTANTIATE_TEST_SUITE_P(
    Readings, InterfaceBarresBatterieTest,
    testing::Values(CasBarres{5000, 14, {292, 299, 306}}, CasBarres{3739, 14, {292, 299, 306}},
                    CasBarres{3738, 14, {299, 306}}, CasBarres{3675, 14, {299, 306}},
                    CasBarres{3674, 14, {306}}, CasBarres{3611, 14, {306}}, CasBarres{3610, 14, {}},
                    CasBarres{0, 14, {}}, CasBarres{-1, 14, {}},
                    // With an odd size the outer bars come from F, the middle
                    // one from F / 2.
                    CasBarres{3739, 15, {290, 299, 305}}, CasBarres{3675, 15, {299, 305}},
                    CasBarres{3611, 15, {305}}));

struct Alimentation {
    const char* nom;
    const char* type;
    const char* tension;  // voltage_now, in microvolts
};

struct CasLecture {
    const char* appareil;  // content of the device file; null: no such file
    bool dossier;          // whether the supplies folder exists
    std::vector<Alimentation> alimentations;
    int attendu;
};

class InterfaceLireBatterieTest : public testing::TestWithParam<CasLecture> {};

TEST_P(InterfaceLireBatterieTest, DeviceFileFirstThenTheFirstBatterySupply)
{
    const CasLecture c = GetParam();
    Arbre arbre;
    if (c.appareil != nullptr) {
        arbre.fichier("battery", c.appareil);
    }
    if (c.dossier) {
        arbre.dossier("power_supply");
        for (const Alimentation& a : c.alimentations) {
            arbre.dossier(std::string("power_supply/") + a.nom);
            arbre.fichier(std::string("power_supply/") + a.nom + "/type",
                          std::string(a.type) + "\n");
            arbre.fichier(std::string("power_supply/") + a.nom + "/voltage_now",
                          std::string(a.tension) + "\n");
        }
    }
    EXPECT_EQ(c.attendu,
              Interface::lireBatterie(arbre.chemin("battery"), arbre.chemin("power_supply/")));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, InterfaceLireBatterieTest,
    testing::Values(CasLecture{"3800\n4100\n", true, {{"BAT0", "Battery", "4100000"}}, 3800},
                    CasLecture{"3700abc", false, {}, 3700},
                    // A charger that sorts first is passed over.
                    CasLecture{nullptr,
                               true,
                               {{"AC", "Mains", "5000000"}, {"BAT0", "Battery", "3712000"}},
                               3712},
                    CasLecture{nullptr, true, {{"BAT1", "Battery", "3650999"}}, 3650},
                    CasLecture{nullptr, true, {{"AC", "Mains", "5000000"}}, 0},
                    CasLecture{nullptr, true, {}, 0}, CasLecture{nullptr, false, {}, 0}));

/* Start-up that cannot go on */

class InterfaceDemarrageDeathTest : public testing::Test {
protected:
    InterfaceDemarrageDeathTest() { arbre.dossier("liste"); }

    void ecrire(const std::map<std::string, std::string>& reglages = {})
    {
        ecrireTheme(arbre, arbre.chemin("liste/"), reglages);
    }

    Arbre arbre;
};

class InterfaceImageManquanteDeathTest : public InterfaceDemarrageDeathTest,
                                         public testing::WithParamInterface<const char*> {};

TEST_P(InterfaceImageManquanteDeathTest, AnImageThatDoesNotLoadEndsStartUp)
{
    ecrire({{GetParam(), "absente.bmp"}});
    DansRepertoire dans(arbre.chemin());
    EXPECT_EXIT(demarrerSansJoueur(), testing::ExitedWithCode(1), "^IMG_Load\\(\\): ");
}

INSTANTIATE_TEST_SUITE_P(Keys, InterfaceImageManquanteDeathTest,
                         testing::Values("boot-image", "background-image", "foreground-image",
                                         "menu-background", "menu-focus", "folder-icon",
                                         "file-icon", "unknown-icon"));

TEST_F(InterfaceDemarrageDeathTest, IconsTxtWithCarriageReturnsNamesImagesThatDoNotExist)
{
    ecrire();
    ecrireIcones(arbre);
    arbre.fichier("icons.txt", "png\tpng.bmp\r\njpg\tjpg.bmp");
    DansRepertoire dans(arbre.chemin());
    EXPECT_EXIT(demarrerSansJoueur(), testing::ExitedWithCode(1), "^IMG_Load\\(\\): ");
}

class InterfacePoliceDeathTest : public InterfaceDemarrageDeathTest,
                                 public testing::WithParamInterface<const char*> {};

TEST_P(InterfacePoliceDeathTest, AFontThatDoesNotOpenEndsStartUp)
{
    ecrire({{"font-family", GetParam()}});
    DansRepertoire dans(arbre.chemin());
    EXPECT_EXIT(demarrerSansJoueur(), testing::ExitedWithCode(1), "^TTF_OpenFont\\(\\): ");
}

INSTANTIATE_TEST_SUITE_P(Files, InterfacePoliceDeathTest,
                         testing::Values("absente.ttf", "config.txt", "liste"));

struct CasReglage {
    const char* cle;
    const char* valeur;
    int f, nx, ny;  // the numbers that value gives, with the other settings
};

class InterfaceReglageDeathTest : public InterfaceDemarrageDeathTest,
                                  public testing::WithParamInterface<CasReglage> {};

TEST_P(InterfaceReglageDeathTest, SettingsWithoutAUsableLayoutAreRefusedBeforeTheScreenOpens)
{
    const CasReglage c = GetParam();
    const std::string defaut = Interface::defautDeDisposition(c.f, c.nx, c.ny);
    ASSERT_NE("", defaut);
    ecrire({{c.cle, c.valeur}});
    DansRepertoire dans(arbre.chemin());
    EXPECT_EXIT(demarrerSansJoueur(), testing::ExitedWithCode(1),
                "^Interface\\(\\): " + litteral(defaut) + "\n$");
}

INSTANTIATE_TEST_SUITE_P(Settings, InterfaceReglageDeathTest,
                         testing::Values(CasReglage{"nb-icons-y", "0", 14, 4, 0},
                                         CasReglage{"font-size", "1", 1, 4, 3},
                                         CasReglage{"font-size", "abc", 0, 4, 3},
                                         CasReglage{"font-size", "100", 100, 4, 3}));

// Present values that give no usable layout are refused before the screen
// opens; a missing key fails where start-up or the first frame looks it up:
// "font-size" when the font opens (after the boot image), "nb-icons-y" when
// the input loop starts (after the theme images). A broken image on the way
// shows which comes first.
struct CasDemarrage {
    const char* nom;
    std::map<std::string, std::string> reglages;
    const char* sortie;  // the whole of standard error, as a regular expression
};

class InterfaceOrdreDeathTest : public InterfaceDemarrageDeathTest,
                                public testing::WithParamInterface<CasDemarrage> {};

TEST_P(InterfaceOrdreDeathTest, UnusableValuesFailBeforeTheScreenMissingKeysWhereLookedUp)
{
    ecrire(GetParam().reglages);
    DansRepertoire dans(arbre.chemin());
    EXPECT_EXIT(demarrerSansJoueur(), testing::ExitedWithCode(1), GetParam().sortie);
}

const char* const CORROMPU = "^getSaValeur\\(\\): The config.txt file is corrupted\n$";

INSTANTIATE_TEST_SUITE_P(
    Settings, InterfaceOrdreDeathTest,
    testing::Values(
        CasDemarrage{"TooManyRows",
                     {{"nb-icons-y", "241"}},
                     "^Interface\\(\\): nb-icons-y must be at most 240, not 241\n$"},
        CasDemarrage{"IconWidthMin",
                     {{"icon-width", "-2147483648"}},
                     "^Interface\\(\\): icon-width must be between -320 and 320 \\(the width of "
                     "the screen\\), not -2147483648\n$"},
        CasDemarrage{"IconWidthMinPlusOne",
                     {{"icon-width", "-2147483647"}},
                     "^Interface\\(\\): icon-width must be between -320 and 320 \\(the width of "
                     "the screen\\), not -2147483647\n$"},
        CasDemarrage{"IconHeightMax",
                     {{"icon-height", "2147483647"}},
                     "^Interface\\(\\): icon-height must be between -240 and 240 \\(the height of "
                     "the screen\\), not 2147483647\n$"},
        CasDemarrage{"IconHeightMin",
                     {{"icon-height", "-2147483648"}},
                     "^Interface\\(\\): icon-height must be between -240 and 240 \\(the height of "
                     "the screen\\), not -2147483648\n$"},
        CasDemarrage{"FontSizeMissing", {{"font-size", ""}}, CORROMPU},
        CasDemarrage{"FontSizeMissingAfterTheBootImage",
                     {{"font-size", ""}, {"boot-image", "absente.bmp"}},
                     "^IMG_Load\\(\\): "},
        CasDemarrage{"FontSizeMisspeltAfterTheBootImage",
                     {{"font-size", ""}, {"font-size ", " 14"}, {"boot-image", "absente.bmp"}},
                     "^IMG_Load\\(\\): "},
        CasDemarrage{"RowsMissing", {{"nb-icons-y", ""}}, CORROMPU},
        CasDemarrage{"RowsMissingAfterTheThemeImages",
                     {{"nb-icons-y", ""}, {"unknown-icon", "absente.bmp"}},
                     "^IMG_Load\\(\\): "},
        CasDemarrage{"RowsMissingFontSizeUnusable",
                     {{"nb-icons-y", ""}, {"font-size", "1"}},
                     "^Interface\\(\\): font-size must be a whole number of at least 2\n$"},
        CasDemarrage{"IconWidthMissing", {{"icon-width", ""}}, CORROMPU}),
    [](const testing::TestParamInfo<CasDemarrage>& info) { return std::string(info.param.nom); });

/* icons.txt */

struct CasIcones {
    const char* nom;
    const char* contenu;  // null: no icons.txt
    int messages;
    std::map<std::string, Rgb> icones;
};

class InterfaceIconesTest : public InterfaceEcranTest,
                            public testing::WithParamInterface<CasIcones> {};

TEST_P(InterfaceIconesTest, FaultyRecordsAreReportedOnceEachAndSkipped)
{
    const CasIcones c = GetParam();
    ecrireIcones(arbre);
    if (c.contenu != nullptr) {
        arbre.fichier("icons.txt", c.contenu);
    }
    fichiers({"a.dat"});
    demarrer();

    std::string attendus;
    for (int i = 0; i < c.messages; ++i) {
        attendus += "The icons.txt file is corrupted.\n";
    }
    EXPECT_EQ(attendus, session->messagesDeDemarrage());

    const std::map<std::string, SDL_Surface*>& icones = AccesInterface::icones(interface());
    std::vector<std::string> extensions, attendues;
    for (const auto& [extension, image] : icones) {
        extensions.push_back(extension);
    }
    for (const auto& [extension, couleur] : c.icones) {
        attendues.push_back(extension);
        SDL_Surface* image = interface().getSonIcone(extension);
        ASSERT_NE(nullptr, image) << extension;
        EXPECT_TRUE(estDe(image, 0, 0, couleur)) << extension << ": " << decrire(image, 0, 0);
    }
    EXPECT_EQ(attendues, extensions);
}

INSTANTIATE_TEST_SUITE_P(
    Files, InterfaceIconesTest,
    testing::Values(
        CasIcones{"Missing", nullptr, 0, {}}, CasIcones{"Empty", "", 1, {}},
        CasIcones{
            "TwoRecords", "png\tpng.bmp\njpg\tjpg.bmp", 0, {{"png", ROUGE}, {"jpg", BLEU_NUIT}}},
        CasIcones{"FinalLineBreak",
                  "png\tpng.bmp\njpg\tjpg.bmp\n",
                  1,
                  {{"png", ROUGE}, {"jpg", BLEU_NUIT}}},
        CasIcones{"SameExtensionTwice", "png\tpng.bmp\npng\tjpg.bmp", 1, {{"png", ROUGE}}},
        CasIcones{"EmptyExtension",
                  "png\tpng.bmp\n\tjpg.bmp\ngif\tgif.bmp",
                  1,
                  {{"png", ROUGE}, {"gif", OLIVE}}},
        CasIcones{
            "EmptyPath", "png\tpng.bmp\njpg\t\ngif\tgif.bmp", 1, {{"png", ROUGE}, {"gif", OLIVE}}},
        CasIcones{
            "CaseIsKept", "PNG\tpng.bmp\npng\tjpg.bmp", 0, {{"PNG", ROUGE}, {"png", BLEU_NUIT}}},
        // No TAB on the line: it runs on into the next one.
        CasIcones{"LineWithoutTab",
                  "jpg\tjpg.bmp\npng\nx\tpng.bmp",
                  0,
                  {{"jpg", BLEU_NUIT}, {"png\nx", ROUGE}}},
        // A last line without TAB is paired with the path read before it.
        CasIcones{
            "LastLineWithoutTab", "jpg\tjpg.bmp\ngif", 0, {{"jpg", BLEU_NUIT}, {"gif", BLEU_NUIT}}},
        CasIcones{"LastLineWithoutTabAfterAnEmptyPath", "jpg\t\ngif", 2, {}},
        CasIcones{"OnlyLineWithoutTab", "gif", 1, {}}),
    [](const testing::TestParamInfo<CasIcones>& info) { return std::string(info.param.nom); });

/* Focus colour */

struct CasFocus {
    const char* r;
    const char* g;
    const char* b;
    Rgb attendu;
};

class InterfaceCouleurFocusTest : public InterfaceEcranTest,
                                  public testing::WithParamInterface<CasFocus> {};

TEST_P(InterfaceCouleurFocusTest, ComponentsAreTheLowEightBitsOfTheNumbers)
{
    const CasFocus c = GetParam();
    fichiers({"a.dat"});
    demarrer({{"focus-r", c.r}, {"focus-g", c.g}, {"focus-b", c.b}});

    const SDL_Color couleur = AccesInterface::couleurFocus(interface());
    EXPECT_EQ(c.attendu.r, couleur.r);
    EXPECT_EQ(c.attendu.g, couleur.g);
    EXPECT_EQ(c.attendu.b, couleur.b);

    // A blank is all box.
    effacer(FOND);
    interface().ecrire(" ", 10, 100, true);
    const SDL_Rect zone = boite(police(), " ", 10, 100);
    EXPECT_TRUE(uni(ecran(), zone, c.attendu));
}

INSTANTIATE_TEST_SUITE_P(Settings, InterfaceCouleurFocusTest,
                         testing::Values(CasFocus{"256", "40", "40", {0, 40, 40}},
                                         CasFocus{"-1", "40", "40", {255, 40, 40}},
                                         CasFocus{"abc", "40", "40", {0, 40, 40}},
                                         CasFocus{"12xy", "40", "40", {12, 40, 40}},
                                         CasFocus{"10", "100", "30", {10, 100, 30}}));

/* Text */

TEST_F(InterfaceEcranTest, HighlightedTextIsABoxOfTheFocusColourWithoutShadow)
{
    fichiers({"a.dat"});
    demarrer();
    effacer(FOND);
    interface().ecrire("Vitrine", 50, 60, true);

    const SDL_Rect zone = boite(police(), "Vitrine", 50, 60);
    EXPECT_EQ(decrire(zone), decrire(etendue(ecran(), FOND, false)));
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{50, 60},
                                          {50 + zone.w - 1, 60},
                                          {50, 60 + zone.h - 1},
                                          {50 + zone.w - 1, 60 + zone.h - 1}}) {
        EXPECT_TRUE(estDe(ecran(), x, y, FOCUS)) << decrire(ecran(), x, y);
    }
    // Glyphs blend white into the box: nothing in it is darker than the box.
    Uint8 r, g, b;
    for (int y = zone.y; y < zone.y + zone.h; ++y) {
        for (int x = zone.x; x < zone.x + zone.w; ++x) {
            SDL_GetRGB(pixel(ecran(), x, y), ecran()->format, &r, &g, &b);
            ASSERT_GE(r, 200) << decrire(ecran(), x, y);
        }
    }

    Attendu attendu(ecran(), police());
    attendu.remplir(FOND);
    attendu.texte("Vitrine", 50, 60, true);
    EXPECT_TRUE(attendu.egal(ecran()));
}

TEST_F(InterfaceEcranTest, PlainTextIsWhiteOverABlackCopyOnePixelDownAndRight)
{
    fichiers({"a.dat"});
    demarrer();
    effacer(FOND);
    interface().ecrire("Vitrine", 50, 60, false);

    const SDL_Rect zone = boite(police(), "Vitrine", 50, 60);
    const SDL_Rect trace = etendue(ecran(), FOND, false);
    EXPECT_GE(trace.x, 50);
    EXPECT_GE(trace.y, 60);
    EXPECT_LE(trace.x + trace.w, zone.x + zone.w + 1);
    EXPECT_LE(trace.y + trace.h, zone.y + zone.h + 1);
    EXPECT_GT(compter(ecran(), BLANC), 0);
    EXPECT_GT(compter(ecran(), NOIR), 0);
    EXPECT_EQ(0, compter(ecran(), FOCUS));

    Attendu attendu(ecran(), police());
    attendu.remplir(FOND);
    attendu.texte("Vitrine", 50, 60, false);
    EXPECT_TRUE(attendu.egal(ecran()));
}

/* Battery gauge */

TEST_F(InterfaceEcranTest, GaugeBracketsAndBarsStandAtTheirColumns)
{
    fichiers({"a.dat"});
    demarrer();
    const std::vector<std::pair<int, std::vector<int>>> cas = {
        {3739, {292, 299, 306}}, {3738, {299, 306}}, {3675, {299, 306}},
        {3674, {306}},           {3611, {306}},      {3610, {}}};
    for (const auto& [lecture, barres] : cas) {
        SCOPED_TRACE(lecture);
        effacer(FOND);
        AccesInterface::dessinerBatterie(interface(), lecture, 14);
        Attendu attendu(ecran(), police());
        attendu.remplir(FOND);
        attendu.texte("[", 285, 0);
        for (int x : barres) {
            attendu.texte("|", x, 0);
        }
        attendu.texte("]", 313, 0);
        EXPECT_TRUE(attendu.egal(ecran()));
    }
}

/* The grid */

TEST_F(InterfaceEcranTest, IconAndLabelOfTheSecondColumnStandAtTheirPlaces)
{
    fichiers({"nom00.dat", "nom01.dat", "nom02.dat", "nom03.dat", "nom04.dat", "nom05.dat",
              "nom06.dat", "nom07.dat", "nom08.dat", "nom09.dat", "nom10.dat", "nom11.dat"});
    demarrer();
    const std::string nom = application().getSonContenu()[1][1]->getSonNom();
    const SDL_Rect etiquette = boite(police(), nom, 88, 56);
    // Its neighbours' labels end at 86 and begin at 168.
    ASSERT_LE(etiquette.w, 78);

    focaliser(1, 0, 1);
    interface().afficher();
    EXPECT_TRUE(uni(ecran(), rectangle(104, 24, 32, 32), FICHIER));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{103, 40}, {136, 40}, {120, 23}}) {
        EXPECT_FALSE(estDe(ecran(), x, y, FICHIER)) << decrire(ecran(), x, y);
    }
    Attendu attendu(ecran(), police());
    attendu.remplir(FOND);
    attendu.texte(nom, 88, 56);
    EXPECT_TRUE(attendu.egal(ecran(), rectangle(87, 56, 81, 19)));

    focaliser(1, 1, 1);
    interface().afficher();
    EXPECT_EQ(decrire(etiquette), decrire(etendue(ecran(), FOCUS)));
}

TEST_F(InterfaceEcranTest, AFocusOnAnEmptySlotHighlightsNothing)
{
    fichiers({"a.dat", "b.dat"});
    demarrer();
    focaliser(0, 3);
    interface().afficher();
    EXPECT_EQ(0, compter(ecran(), FOCUS));
}

TEST_F(InterfaceEcranTest, LabelsOfLBytesAreWholeLongerOnesCutToWholeCharacters)
{
    // The label's x within its 80-pixel column: the icon's middle, 40, less
    // a quarter of the font size per byte, truncated (40 - 10 * 3.5 = 5).
    struct Cas {
        std::string nom, etiquette;
        int x;
    };
    const std::vector<Cas> cas = {{"abcdefghij", "abcdefghij", 5},
                                  {"abcdefghijk", "abcdefghij", 5},
                                  {"abcdefghi\xC3\xA9", "abcdefghi", 8},
                                  {"abcdefgh\xC3\xA9x", "abcdefgh\xC3\xA9", 5},
                                  {"abcdefgh\xE2\x82\xAC", "abcdefgh", 12}};
    for (const Cas& c : cas) {
        arbre.fichier("liste/" + c.nom);
    }
    demarrer();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto [ligne, colonne] = position(c.nom);
        focaliser(ligne, colonne);
        interface().afficher();
        EXPECT_EQ(decrire(boite(police(), c.etiquette, colonne * 80 + c.x, ligne * 80 + 56)),
                  decrire(etendue(ecran(), FOCUS)));
    }
}

/* The whole name of the focused entry (full-name=yes) */

struct CasNomEntier {
    const char* nom;  // the label
    std::string texte;
    int colonne;
    std::string attendu;  // what is drawn
    int x;
};

class InterfaceNomEntierTest : public InterfaceEcranTest,
                               public testing::WithParamInterface<CasNomEntier> {};

// The theme's columns are 80 pixels wide with their icons' middles at 40,
// 120, 200 and 280, and a byte is estimated 7 pixels wide: 45 bytes fit the
// screen. The focused entry's name is drawn whole over its neighbours'
// labels, which are as they always are.
TEST_P(InterfaceNomEntierTest, TheFocusShowsTheWholeNameWithinTheScreen)
{
    const CasNomEntier c = GetParam();
    // Neighbours that sort before and after every name of the table.
    const auto voisin = [&c](int j) {
        return (j < c.colonne ? "!" : "\xEF\xBC\xA1") + std::to_string(j);
    };
    std::vector<std::string> noms;
    for (int j = 0; j < 4; ++j) {
        noms.push_back(j == c.colonne ? c.texte : voisin(j));
    }
    fichiers(noms);
    demarrer({{"full-name", "yes"}, {"sort-order", "name"}});
    ASSERT_EQ(c.texte, application().getSonContenu()[0][static_cast<std::size_t>(c.colonne)]
                           ->getSonNom());
    focaliser(0, c.colonne);
    interface().afficher();
    // Placed by the estimate: a wider rendering is cut by the screen's edge.
    SDL_Rect attendue = boite(police(), c.attendu, c.x, 56);
    attendue.w = static_cast<Uint16>(std::min<int>(attendue.w, LARGEUR - c.x));
    EXPECT_EQ(decrire(attendue), decrire(etendue(ecran(), FOCUS)));
    Attendu attendu(ecran(), police());
    attendu.remplir(FOND);
    attendu.texte(c.attendu, c.x, 56, true);
    EXPECT_TRUE(attendu.egal(ecran(), attendue));
    // The neighbours' labels stand outside the box as they do without the
    // setting.
    for (int j = 0; j < 4; ++j) {
        if (j == c.colonne) {
            continue;
        }
        const std::string nom = voisin(j);
        const int x = Interface::centrer(40 + 80 * j, nom.size(), 14);
        const SDL_Rect sienne = boite(police(), nom, x, 56);
        if (sienne.x > attendue.x + attendue.w || sienne.x + sienne.w + 1 < attendue.x) {
            Attendu plein(ecran(), police());
            plein.remplir(FOND);
            plein.texte(nom, x, 56);
            EXPECT_TRUE(plein.egal(ecran(), rectangle(sienne.x, 56, sienne.w + 1, 19))) << j;
        }
    }
}

const std::string LONG_ASCII = "Donkey Kong Country 2 - Diddy's Kong Quest (USA).sfc";
const std::string GREC = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";
const std::string CJK = "\xE4\xB8\xAD\xE6\x96\x87";

std::string fois(const std::string& texte, int n)
{
    std::string tout;
    for (int i = 0; i < n; ++i) {
        tout += texte;
    }
    return tout;
}

INSTANTIATE_TEST_SUITE_P(
    Names, InterfaceNomEntierTest,
    testing::Values(
        // 20 bytes under the second icon: 120 - 20 * 3.5.
        CasNomEntier{"Middle", "Super Mario Kart.sfc", 1, "Super Mario Kart.sfc", 50},
        // A name that a label holds: the label's own place.
        CasNomEntier{"Short", "Mario", 1, "Mario", 102},
        // Moved right to the left edge, left to the right edge.
        CasNomEntier{"LeftEdge", "Super Mario Kart.sfc", 0, "Super Mario Kart.sfc", 0},
        CasNomEntier{"RightEdge", "Super Mario Kart.sfc", 3, "Super Mario Kart.sfc", 180},
        // Longer than the screen: its first 45 bytes, 315 pixels by the
        // estimate, moved left as far as that needs.
        CasNomEntier{"LongerThanTheScreen", LONG_ASCII, 2, LONG_ASCII.substr(0, 45), 5},
        // Cut at a character boundary: 22 Greek letters are 44 bytes, 15
        // Chinese characters 45, and the byte before them moves the cut
        // inside the fifteenth.
        CasNomEntier{"Greek", fois(GREC, 3), 1, fois(GREC, 2) + GREC.substr(0, 12), 0},
        CasNomEntier{"Chinese", fois(CJK, 8), 1, fois(CJK, 7) + CJK.substr(0, 3), 0},
        CasNomEntier{"ChineseAfterAByte", "a" + fois(CJK, 8), 1,
                     "a" + fois(CJK, 7), 0}),
    [](const testing::TestParamInfo<CasNomEntier>& info) { return std::string(info.param.nom); });

TEST(InterfaceNomEntierTest, TheCutAndThePlaceFollowTheEstimateOfHBytes)
{
    EXPECT_EQ("abc", Interface::couperNomEntier("abc", 7));
    EXPECT_EQ(std::string(45, 'x'), Interface::couperNomEntier(std::string(46, 'x'), 7));
    EXPECT_EQ(std::string(320, 'x'), Interface::couperNomEntier(std::string(400, 'x'), 1));
    // Centred on 120, then kept within 0 and 320 - n * h.
    EXPECT_EQ(50, Interface::placerNomEntier(120, 20, 14, 7));
    EXPECT_EQ(0, Interface::placerNomEntier(40, 20, 14, 7));
    EXPECT_EQ(180, Interface::placerNomEntier(280, 20, 14, 7));
    EXPECT_EQ(5, Interface::placerNomEntier(280, 45, 14, 7));
    EXPECT_EQ(0, Interface::placerNomEntier(100, 45, 14, 7));
    // An odd font size centres by n * f / 4 as the labels do, and keeps
    // n * h within the screen.
    EXPECT_EQ(320 - 30 * 7, Interface::placerNomEntier(300, 30, 15, 7));
}

// With the setting off, or left out, the focus shows the label as always.
TEST_F(InterfaceEcranTest, WithFullNameOffTheFrameIsTheOneWithoutTheSetting)
{
    fichiers({LONG_ASCII, "b.dat", "c.dat"});
    std::vector<Uint16> images[2];
    for (int essai = 0; essai < 2; ++essai) {
        session.reset();
        demarrer(essai == 0 ? std::map<std::string, std::string>{}
                            : std::map<std::string, std::string>{{"full-name", "no"}});
        const auto [ligne, colonne] = position(LONG_ASCII);
        focaliser(ligne, colonne);
        interface().afficher();
        EXPECT_EQ(decrire(boite(police(), LONG_ASCII.substr(0, 10), colonne * 80 + 5, 56)),
                  decrire(etendue(ecran(), FOCUS)));
        const Uint16* debut = static_cast<const Uint16*>(ecran()->pixels);
        images[essai].assign(debut, debut + ecran()->pitch / 2 * HAUTEUR);
    }
    EXPECT_TRUE(images[0] == images[1]);
}

TEST_F(InterfaceEcranTest, NamesThatAreNotUtf8StillDraw)
{
    const std::vector<std::string> noms = {"\xFF\xFE", "ok\xC3", "\xC3\xA9\xA9\xA9",
                                           "abcdefghi\xFF\x80\x80", std::string(11, '\x80')};
    for (const std::string& nom : noms) {
        arbre.fichier("liste/" + nom);
    }
    demarrer();
    for (const std::string& nom : noms) {
        SCOPED_TRACE(testing::PrintToString(nom));
        const auto [ligne, colonne] = position(nom);
        focaliser(ligne, colonne);
        interface().afficher();
        const SDL_Rect marque = etendue(ecran(), FOCUS);
        EXPECT_GT(marque.w, 0);
        EXPECT_EQ(ligne * 80 + 56, marque.y);
    }
}

// The font library cannot draw some names safely, which must neither end
// the program nor corrupt memory: their labels are left out, the others
// still draw. It renders no surface for a name of zero width; and after a
// character of no width, a combining mark would be drawn left of where the
// text starts, outside the surface the library made.
TEST_F(InterfaceEcranTest, NamesTheFontCannotDrawSafelyDrawNoLabel)
{
    const std::vector<std::string> sansLibelle = {
        "\xE2\x80\x8B", "\xE2\x80\x8B\xE2\x80\x8D", "\xEF\xBB\xBF",
        "\xE2\x80\x8B\xCD\x8Cx", "\xE2\x80\x8B\xCC\x81\xCC\x81"};
    // A mark after a visible letter stands within the text: it draws.
    const std::vector<std::string> avecLibelle = {"visible", "e\xCC\x81t\xC3\xA9"};
    for (const auto* noms : {&sansLibelle, &avecLibelle}) {
        for (const std::string& nom : *noms) {
            arbre.fichier("liste/" + nom);
        }
    }
    demarrer();
    for (const std::string& nom : sansLibelle) {
        EXPECT_EQ(0, largeurDuFocusSur(nom)) << testing::PrintToString(nom);
    }
    for (const std::string& nom : avecLibelle) {
        EXPECT_GT(largeurDuFocusSur(nom), 0) << testing::PrintToString(nom);
    }
}

// A stray UTF-8 byte, alone or with one continuation byte, gives the font
// library nothing to draw for some bytes (a lone 0xE0, 0xF0 to 0xFF): such
// names draw no label, rather than end the program or read past the name;
// every other one draws as the library renders it.
TEST_F(InterfaceEcranTest, NamesOfStrayUtf8BytesDrawWhatTheFontGivesAndNeverEndTheProgram)
{
    std::vector<std::string> noms;
    for (int octet = 0x80; octet <= 0xFF; ++octet) {
        noms.push_back(std::string(1, static_cast<char>(octet)));
        if (octet >= 0xC0) {
            noms.push_back(std::string{static_cast<char>(octet), '\x80'});
        }
    }
    fichiers(noms);
    demarrer();
    const SDL_Color blanc{BLANC.r, BLANC.g, BLANC.b, 0};
    const SDL_Color focus{FOCUS.r, FOCUS.g, FOCUS.b, 0};
    int sansLibelle = 0;
    for (const std::string& nom : noms) {
        const std::string rembourre = nom + std::string(3, '\0');
        SDL_Surface* rendu = TTF_RenderUTF8_Shaded(police(), rembourre.c_str(), blanc, focus);
        const int attendue = rendu != nullptr ? rendu->w : 0;
        SDL_FreeSurface(rendu);
        sansLibelle += attendue == 0;
        const auto [ligne, colonne] = position(nom);
        focaliser(ligne, colonne, ligne);
        interface().afficher();
        EXPECT_EQ(attendue, etendue(ecran(), FOCUS).w) << testing::PrintToString(nom);
    }
    // At least the lone 0xE0 and 0xF0 to 0xFF, with and without 0x80.
    EXPECT_GE(sansLibelle, 2 * 17);
}

// A path can hold a NUL byte (from "default-directory"): the font library
// reads the text up to it, though a lead byte before it takes the bytes
// after it as its own. Found by fuzzing: E2 00 0D is a zero-width joiner.
TEST_F(InterfaceEcranTest, TextsWithANulByteDrawWhatComesBeforeIt)
{
    fichiers({"a.dat"});
    demarrer();
    const std::string joint("\xE2\0\x0D\x83\0\x0D\xBB\xBF", 8);
    effacer(FOND);
    interface().ecrire(joint, 10, 10, false);
    interface().ecrire(joint, 10, 40, true);
    EXPECT_TRUE(uni(ecran(), rectangle(0, 0, LARGEUR, HAUTEUR), FOND));

    effacer(FOND);
    interface().ecrire(std::string("ab\0\xF0" "cd", 6), 10, 10, false);
    Attendu attendu(ecran(), police());
    attendu.remplir(FOND);
    attendu.texte("ab", 10, 10);
    EXPECT_TRUE(attendu.egal(ecran()));
}

TEST_F(InterfaceEcranTest, RowsAboveTheFirstRowAreNotDrawn)
{
    // An icon wholly above the screen would be clipped to its top edge, and
    // its wide label would show between the icons of the first row shown.
    std::vector<std::string> noms;
    for (int i = 10; i < 26; ++i) {
        noms.push_back("abcdefgh" + std::to_string(i));
    }
    fichiers(noms);
    demarrer();
    focaliser(1, 0, 1);
    interface().afficher();

    for (int i = 1; i <= 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_TRUE(uni(ecran(), rectangle(24 + 80 * j, (i - 1) * 80 + 24, 32, 32), FICHIER))
                << "row " << i << ", column " << j;
        }
    }
    // Below the path and the gauge, above the first labels, beside the icons.
    for (int j = 0; j < 4; ++j) {
        EXPECT_TRUE(uni(ecran(), rectangle(80 * j, 18, 24, 38), FOND)) << "left of column " << j;
        EXPECT_TRUE(uni(ecran(), rectangle(80 * j + 56, 18, 24, 38), FOND))
            << "right of column " << j;
    }
}

TEST_F(InterfaceEcranTest, RowsFromTheFirstRowPlusNyOnAreNotDrawn)
{
    // Seven rows of 34 pixels leave the bottom line of the screen to the top
    // of an eighth row of icons, were it drawn. The names have no ascender,
    // so that the labels of the seventh row keep clear of that line.
    std::vector<std::string> noms;
    for (char a : std::string("acemnorsu")) {
        for (char b : std::string("vwxz")) {
            noms.push_back(std::string("mmmmmmmm") + a + b);
        }
    }
    fichiers(noms);
    demarrer({{"nb-icons-y", "7"}});
    ASSERT_NE(nullptr, application().getSonContenu()[8][3]);
    focaliser(1, 0, 1);
    interface().afficher();

    for (int i = 1; i <= 7; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_TRUE(uni(ecran(), rectangle(24 + 80 * j, (i - 1) * 34 + 1, 32, 32), FICHIER))
                << "row " << i << ", column " << j;
        }
    }
    for (int j = 0; j < 4; ++j) {
        for (int x : {25 + 80 * j, 54 + 80 * j}) {
            EXPECT_TRUE(estDe(ecran(), x, 239, FOND)) << decrire(ecran(), x, 239);
        }
    }
}

TEST_F(InterfaceEcranTest, AnIconCutByTheLeftEdgeHasItsLabelUnderItsVisiblePart)
{
    fichiers({"abc.dat", "defgh.dat"});
    demarrer({{"icon-width", "100"}});
    const Application::Contenu contenu = application().getSonContenu();

    focaliser(0, 0);
    interface().afficher();
    // MX is -10: the 32 pixels of the image start 10 left of the screen.
    EXPECT_TRUE(uni(ecran(), rectangle(0, 24, 22, 32), FICHIER));
    EXPECT_TRUE(estDe(ecran(), 22, 40, FOND));
    // Labels are centred on 50 (the middle of the visible icon) in the first
    // column and on 120 in the second, less 3.5 pixels a byte, truncated:
    // 50 - 7 * 3.5 = 25.5 gives 25. readdir decides which name is first.
    const std::map<std::string, std::pair<int, int>> x = {{"abc.dat", {25, 95}},
                                                          {"defgh.dat", {18, 88}}};
    const std::string premier = contenu[0][0]->getSonNom();
    EXPECT_EQ(decrire(boite(police(), premier, x.at(premier).first, 56)),
              decrire(etendue(ecran(), FOCUS)));

    focaliser(0, 1);
    interface().afficher();
    const std::string second = contenu[0][1]->getSonNom();
    EXPECT_EQ(decrire(boite(police(), second, x.at(second).second, 56)),
              decrire(etendue(ecran(), FOCUS)));
}

TEST_F(InterfaceEcranTest, EachKindOfEntryGetsItsIcon)
{
    ecrireIcones(arbre);
    arbre.fichier("icons.txt", "png\tpng.bmp");
    fichiers({"photo.png", "PHOTO.PNG", "texte.dat", "png"});
    arbre.dossier("liste/dossier.png");
    arbre.lien("photo.png", "liste/lien.png");
    demarrer();
    const std::map<std::string, Rgb> attendus = {
        {"photo.png", ROUGE},     {"PHOTO.PNG", FICHIER},
        {"texte.dat", FICHIER},   {"png", ROUGE},  // no ".": the whole name is the extension
        {"dossier.png", DOSSIER}, {"lien.png", INCONNUE}};
    interface().afficher();
    for (const auto& [nom, couleur] : attendus) {
        const auto [ligne, colonne] = position(nom);
        EXPECT_TRUE(uni(ecran(), rectangle(24 + 80 * colonne, 24 + 80 * ligne, 32, 32), couleur))
            << nom;
    }
    EXPECT_NE(nullptr, interface().getSonIcone("png"));
    EXPECT_EQ(nullptr, interface().getSonIcone("PNG"));
    EXPECT_EQ(nullptr, interface().getSonIcone(""));
}

/* Menu and messages */

TEST_F(InterfaceEcranTest, MenuShowsEveryEntryAndTheStripOfTheHighlightedOne)
{
    fichiers({"a.dat"});
    demarrer();
    const std::vector<std::pair<const char*, int>> entrees = {
        {"Open", 42},       {"Force execution", 56},   {"Copy", 70},
        {"Paste", 84},      {"Paste Into Folder", 98}, {"Delete", 112},
        {"Shut Down", 168}, {"Restart", 182}};
    // The texts and rows as the screen must show them, for every entry of
    // the table.
    ASSERT_EQ(entrees.size(), std::size(Interface::ENTREES_MENU));
    for (const Interface::EntreeMenu& entree : Interface::ENTREES_MENU) {
        const int code = entree.code;
        SCOPED_TRACE(code);
        AccesInterface::menu(interface()) = code;
        interface().afficher();
        const int y = (code + 2) * 14 + 1;
        EXPECT_EQ(decrire(rectangle(188, y, 132, 14)), decrire(etendue(ecran(), FOCUS_MENU)));

        Attendu attendu(ecran(), police());
        attendu.remplir(FOND_MENU);
        attendu.remplir(FOCUS_MENU, rectangle(188, y, 132, 14));
        for (const auto& [texte, ligne] : entrees) {
            attendu.texte(texte, 200, ligne);
        }
        EXPECT_TRUE(attendu.egal(ecran()));
    }
}

TEST_F(InterfaceEcranTest, StripComesFromTheSameRowsOfTheMenuFocusImage)
{
    // Every row, and every eleven columns, of this image has a colour of its
    // own: only the rows of the entry, from the left edge, may show.
    ecrireBMP(arbre.chemin("motif.bmp"), LARGEUR, HAUTEUR, [](int x, int y) {
        return SDL_Color{static_cast<Uint8>(128 + y / 64 * 32), static_cast<Uint8>(y % 64 * 4),
                         static_cast<Uint8>(x / 11 * 8), 0};
    });
    fichiers({"a.dat"});
    demarrer({{"menu-focus", "motif.bmp"}});

    SDL_Surface* image = SDL_LoadBMP(arbre.chemin("motif.bmp").c_str());
    ASSERT_NE(nullptr, image);
    for (int code : {Interface::MENU_OUVRIR, Interface::MENU_REDEMARRER}) {
        SCOPED_TRACE(code);
        AccesInterface::menu(interface()) = code;
        interface().afficher();
        const int y = (code + 2) * 14 + 1;
        Attendu attendu(ecran(), police());
        attendu.remplir(FOND_MENU);
        attendu.image(image, rectangle(0, y, Interface::BANDE_LARGEUR, 14), Interface::BANDE_X, y);
        for (const Interface::EntreeMenu& entree : Interface::ENTREES_MENU) {
            attendu.texte(entree.texte, Interface::MENU_X, (entree.code + 2) * 14);
        }
        EXPECT_TRUE(attendu.egal(ecran()));
    }
    SDL_FreeSurface(image);
}

TEST_F(InterfaceEcranTest, WithTheMenuClosedAndNoMessageNeitherLayerIsDrawn)
{
    fichiers({"a.dat"});
    demarrer();
    interface().afficher();
    EXPECT_EQ(0, compter(ecran(), FOND_MENU));
    EXPECT_EQ(0, compter(ecran(), FOCUS_MENU));
    EXPECT_EQ(0, compter(ecran(), PREMIER_PLAN));
    EXPECT_TRUE(uni(ecran(), rectangle(190, 200, 130, 40), FOND));
}

struct Ligne {
    const char* texte;
    int x, y;
};

struct CasMessages {
    const char* nom;
    std::vector<const char*> ajouts;
    std::vector<Ligne> lignes;
};

class InterfaceMessagesTest : public InterfaceEcranTest,
                              public testing::WithParamInterface<CasMessages> {};

TEST_P(InterfaceMessagesTest, MessageBoxCentresEachLineAndCoversAnOpenMenu)
{
    const CasMessages c = GetParam();
    fichiers({"a.dat", "b.dat"});
    demarrer();
    for (const char* message : c.ajouts) {
        application().ajouterErreur(message);
    }
    Attendu attendu(ecran(), police());
    attendu.remplir(PREMIER_PLAN);
    for (const Ligne& ligne : c.lignes) {
        attendu.texte(ligne.texte, ligne.x, ligne.y);
    }
    attendu.texte("A : OK", 200, 226);

    for (int menu : {0, 1, 6}) {
        SCOPED_TRACE(menu);
        AccesInterface::menu(interface()) = menu;
        interface().afficher();
        EXPECT_TRUE(attendu.egal(ecran()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InterfaceMessagesTest,
    testing::Values(CasMessages{"One", {"Permission denied."}, {{"Permission denied.", 97, 42}}},
                    CasMessages{"Two",
                                {"Permission denied.", "There are no files."},
                                {{"Permission denied.", 97, 42}, {"There are no files.", 93, 56}}},
                    // An empty line takes no row.
                    CasMessages{"EmptyLine", {"x\n", "y"}, {{"x", 156, 42}, {"y", 156, 56}}}),
    [](const testing::TestParamInfo<CasMessages>& info) { return std::string(info.param.nom); });

// Thousands of corrupt icons.txt records give lines far below the screen:
// none is drawn, so none can come back over the box through a y that
// wraps in the 16 bits of a position.
TEST_F(InterfaceEcranTest, MessageLinesBelowTheScreenAreNotDrawn)
{
    fichiers({"a.dat"});
    demarrer();
    for (int i = 0; i < 5000; ++i) {
        application().ajouterErreur("The icons.txt file is corrupted.");
    }
    interface().afficher();
    Attendu attendu(ecran(), police());
    attendu.remplir(PREMIER_PLAN);
    for (int y = 42; y < HAUTEUR; y += 14) {
        attendu.texte("The icons.txt file is corrupted.", Interface::centrer(160, 32, 14), y);
    }
    attendu.texte("A : OK", 200, 226);
    EXPECT_TRUE(attendu.egal(ecran()));
}

/* The path */

// Only the start of a long path is rendered, and the screen shows exactly
// what the whole path would show: glyphs that lean back left (kerning,
// combining marks), wide characters and characters the font lacks.
TEST_F(InterfaceEcranTest, TheStartOfALongPathShowsAsTheWholePathWould)
{
    const auto fois = [](const std::string& motif, int n) {
        std::string texte;
        for (int i = 0; i < n; ++i) {
            texte += motif;
        }
        return texte;
    };
    const std::vector<std::string> longs = {
        "/" + fois("abcdefghij/", 30),
        fois("AVATAWAY", 40),
        fois("e\xCC\x81\xCC\xA3", 80),
        fois("\xE6\x96\x87\xE5\xAD\x97/", 60),
        fois("\xF0\x9F\x98\x80", 60),
        fois("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 ", 40),
        // (what follows the last 0xFF keeps the reference rendering
        // within the text)
        fois("f\xC3\xA9\xE2\x80\x8Bj\xFF", 60) + "end/"};
    const std::vector<std::string> courts = {"/", "/usr/games/", "/home/\xC3\xA9t\xC3\xA9/"};
    fichiers({"a.dat"});
    demarrer();
    for (const auto* chemins : {&longs, &courts}) {
        for (const std::string& chemin : *chemins) {
            SCOPED_TRACE(testing::PrintToString(chemin));
            const std::string partie = interface().partieVisible(chemin);
            if (chemins == &courts) {
                EXPECT_EQ(chemin, partie);
            } else {
                EXPECT_LT(partie.size(), chemin.size());
            }
            EXPECT_EQ(0u, chemin.rfind(partie, 0));
            effacer(FOND);
            interface().ecrire(partie, 0, 0, false);
            Attendu attendu(ecran(), police());
            attendu.remplir(FOND);
            attendu.texte(chemin, 0, 0);
            EXPECT_TRUE(attendu.egal(ecran()));
        }
    }
}

// Wider than SDL lets a surface be when rendered whole, which ended the
// browser with "Width or height is too large".
TEST_F(InterfaceEcranTest, APathTooWideToRenderWholeStillShowsItsStart)
{
    fichiers({"a.dat"});
    demarrer();
    const std::string nom(250, 'W');
    for (int i = 0; i < 8; ++i) {
        application().changerRepertoire(nom);
    }
    const std::string chemin = application().getSonRepertoireCourant();
    interface().afficher();
    Attendu attendu(ecran(), police());
    attendu.remplir(FOND);
    attendu.texte(chemin.substr(0, 60), 0, 0);
    EXPECT_TRUE(attendu.egal(ecran(), rectangle(0, 0, 285, 20)));
}

TEST_F(InterfaceEcranTest, StartUpMessagesArePendingWhenTheLoopBegins)
{
    arbre.fichier("icons.txt", "");
    demarrer();  // liste/ is empty: its parent is shown instead
    EXPECT_EQ("The icons.txt file is corrupted.\nThere are no files.\n",
              session->messagesDeDemarrage());
    EXPECT_EQ(arbre.chemin(), application().getSonRepertoireCourant());
    EXPECT_EQ("", application().getSesErreurs());
}

/* Start-up fades */

namespace {
// The frames flipped while a test records them, each as its rows of pixels.
std::vector<std::vector<Uint16>>* imagesEnregistrees = nullptr;

// A colour in the screen's own units: red and blue 0 to 31, green 0 to 63.
struct Unites {
    double r, g, b;
};

// dessus at that alpha over dessous, in exact arithmetic.
Unites melange(Unites dessus, Unites dessous, int alpha)
{
    const double a = alpha / 255.0;
    return {dessus.r * a + dessous.r * (1 - a), dessus.g * a + dessous.g * (1 - a),
            dessus.b * a + dessous.b * (1 - a)};
}
}  // namespace

// The program's calls of SDL_Flip reach this one before the library's:
// start-up draws both fades before a test can look at the screen, so each
// frame is copied here on its way to the display.
extern "C" int SDL_Flip(SDL_Surface* ecran)
{
    using Flip = int (*)(SDL_Surface*);
    static const Flip suivante = reinterpret_cast<Flip>(dlsym(RTLD_NEXT, "SDL_Flip"));
    if (imagesEnregistrees != nullptr && ecran->format->BytesPerPixel == 2) {
        std::vector<Uint16> image(static_cast<std::size_t>(LARGEUR * HAUTEUR));
        for (int y = 0; y < HAUTEUR; ++y) {
            std::memcpy(&image[static_cast<std::size_t>(y * LARGEUR)],
                        static_cast<const Uint8*>(ecran->pixels) + y * ecran->pitch, LARGEUR * 2);
        }
        imagesEnregistrees->push_back(std::move(image));
    }
    return suivante(ecran);
}

// The frames of start-up on the test theme: its boot image, all blue
// (0, 0, 31 in units), faded in from black, then into its background, dark
// green (0, 16, 0). Every fade frame is one colour; the input loop's first
// frame, with its texts, is the first that is not.
class InterfaceFonduTest : public InterfaceEcranTest {
protected:
    void SetUp() override
    {
        fichiers({"a.dat"});
        imagesEnregistrees = &images;
        demarrer();
        imagesEnregistrees = nullptr;
        ASSERT_EQ(16, ecran()->format->BitsPerPixel);
        const auto boucle = std::find_if(images.begin(), images.end(),
                                         [](const std::vector<Uint16>& image) {
                                             return std::adjacent_find(image.begin(), image.end(),
                                                                       std::not_equal_to<>()) !=
                                                    image.end();
                                         });
        ASSERT_NE(images.end(), boucle) << "the input loop drew no frame";
        fondus.assign(images.begin(), boucle);
    }

    void TearDown() override { imagesEnregistrees = nullptr; }

    // Whether the frame's colour is less than one unit from attendu in each
    // component: the library's blending may round either way, but never
    // reaches the colour of the next alpha step.
    testing::AssertionResult proche(const std::vector<Uint16>& image, Unites attendu)
    {
        const SDL_PixelFormat* f = ecran()->format;
        const double mesure[] = {double((image[0] & f->Rmask) >> f->Rshift),
                                 double((image[0] & f->Gmask) >> f->Gshift),
                                 double((image[0] & f->Bmask) >> f->Bshift)};
        const double voulu[] = {attendu.r, attendu.g, attendu.b};
        for (int i = 0; i < 3; ++i) {
            if (std::abs(mesure[i] - voulu[i]) >= 1) {
                return testing::AssertionFailure()
                       << "the frame is " << mesure[0] << "," << mesure[1] << "," << mesure[2]
                       << ", expected about " << voulu[0] << "," << voulu[1] << "," << voulu[2];
            }
        }
        return testing::AssertionSuccess();
    }

    const Unites BLEU_DEMARRAGE{0, 0, 31};
    const Unites VERT_FOND{0, 16, 0};
    const Unites NOIR_UNITES{0, 0, 0};
    std::vector<std::vector<Uint16>> images;
    std::vector<std::vector<Uint16>> fondus;
};

TEST_F(InterfaceFonduTest, EachFadeShowsSeventeenFramesAndNoneAtAlphaZero)
{
    EXPECT_EQ(34u, fondus.size());
}

// Black at alpha 255, 240, ..., 15 over the boot image: the first frame is
// black to the last bit, the last shows 240/255 of the blue, 29.2 units.
TEST_F(InterfaceFonduTest, TheBootImageFadesInFromBlackToAlpha15)
{
    ASSERT_GE(fondus.size(), 17u);
    EXPECT_EQ(0, fondus[0][0]);
    for (int k = 0; k < 17; ++k) {
        EXPECT_TRUE(proche(fondus[k], melange(NOIR_UNITES, BLEU_DEMARRAGE, 255 - 15 * k)))
            << "frame " << k;
    }
    EXPECT_TRUE(proche(fondus[16], {0, 0, 29.18}));
}

// The boot image at alpha 255, 240, ..., 15 over the background: the first
// frame is the boot image alone, the last the background with 15/255 of the
// blue over it, 0, 15.1 and 1.8 units.
TEST_F(InterfaceFonduTest, TheBootImageFadesIntoTheBackground)
{
    ASSERT_EQ(34u, fondus.size());
    EXPECT_EQ(SDL_MapRGB(ecran()->format, 0, 0, 255), fondus[17][0]);
    for (int k = 0; k < 17; ++k) {
        EXPECT_TRUE(proche(fondus[17 + k], melange(BLEU_DEMARRAGE, VERT_FOND, 255 - 15 * k)))
            << "frame " << k;
    }
    EXPECT_TRUE(proche(fondus[33], {0, 15.06, 1.82}));
}
