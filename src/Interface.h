#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Application.h"
#include "Ecran.h"

// The screen object. Its construction is the whole run of the browser:
// start-up, then the input loop, which returns only when the user leaves.
//
// Caveats:
// - Every frame is drawn from nothing: settings, battery, rows and messages
//   are fetched anew and every text is rendered again.
// - Images are used as loaded, so their format decides the cost of a blit.
// - A fatal failure writes one line on standard error and exits with
//   status 1; no destructor runs then.
class Interface {
public:
    // Start-up, then boucler(); returns when the user has left the loop.
    // reprise is the place that a launch hands the restarted browser; with
    // resume on, start-up shows it (see Application::reprendre).
    explicit Interface(const std::string& reprise = std::string());
    // Closes the font, releases the theme images, shuts the libraries down.
    ~Interface();

    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    // Draws a frame, waits for an event, acts on key presses; returns after
    // the key of key-exit in the normal state, or on SIGTERM or SIGINT.
    // With screen-off, the screen goes off after that time without a key
    // (see Veille); the press that wakes it does nothing else.
    void boucler();
    // Composes the whole frame and flips it.
    void afficher();
    // Draws texte (UTF-8) with its top-left corner at (x, y): white on the
    // focus colour when surligne, otherwise white over a black shadow one
    // pixel down and right. A text that the font library would draw as
    // nothing, or not without writing outside its own surface (see
    // estDessinable), draws nothing.
    void ecrire(std::string texte, int x, int y, bool surligne);
    // The part of texte that shows when it is drawn at x = 0: texte itself
    // when its width stays within the screen and a margin, otherwise its
    // first whole characters up to past that margin. Either gives the same
    // pixels on screen.
    std::string partieVisible(const std::string& texte) const;
    // False for a text that the font library cannot draw, or not without
    // writing outside its own surface; see Interface.cpp.
    bool estDessinable(const std::string& texte) const;
    // The icon of exactly this extension, or null.
    SDL_Surface* getSonIcone(std::string extension) const;
    // The loaded image, owned by the caller; ends the process on failure.
    SDL_Surface* chargerImage(std::string chemin) const;

    // The battery reading in millivolts, read from the files at each call:
    // the first line of fichierAppareil, or else voltage_now / 1000 of the
    // first supply of type "Battery" under dossierAlimentations; 0 when
    // neither gives one.
    static int lireBatterie(const std::string& fichierAppareil = "/proc/jz/battery",
                            const std::string& dossierAlimentations = "/sys/class/power_supply/");

    // One key press of the loop, on the loop's copy of the rows, which it
    // replaces after every re-read. Returns false when the loop must end.
    bool traiterTouche(SDLKey touche, Application::Contenu& contenu, int nx, int ny);

    // --- Pure helpers, used above and by the tests and the theme checker ---

    // The grid's measures, from the five settings of a frame.
    struct Disposition {
        // The settings, as given.
        int f;   // font-size: the point size, which is also the line height
        int nx;  // nb-icons-x: columns of the grid
        int ny;  // nb-icons-y: rows of the grid on screen
        int iw;  // icon-width: the width that labels are centred under
        int ih;  // icon-height: how far below its icon's top a label stands
        // What they give.
        int h;   // half the font size: the estimated width of one byte of text
        int cw;  // the width of a column: the screen width / nx
        int rh;  // the height of a row: the screen height / ny (0 when ny is 0)
        int l;   // the most bytes a label keeps: cw / h - 1 (0 when h is 0)
        int mx;  // the icon's left margin in its column: (cw - iw) / 2
        int my;  // the icon's top margin in its row: (rh - ih) / 2
    };
    // Computed without overflow for any icon-width and icon-height; nx must
    // not be 0.
    static Disposition calculerDisposition(int f, int nx, int ny, int iw, int ih);
    // Why these settings give no usable layout, or the empty text. Each
    // refusal is one line that begins with the key at fault and says what
    // the value must be. Judged in this order: nb-icons-x (1 to 320),
    // nb-icons-y (1 to 240), font-size (at least 2, and room for a label of
    // one byte in a column), icon-width (-320 to 320), icon-height (-240 to
    // 240): sizes beyond the screen's would place icons and labels outside
    // what 16-bit screen coordinates hold. A setting that config.txt does not
    // define is passed as nullopt and not judged: the browser looks it up,
    // and fails, only where it first needs it.
    static std::string defautDeDisposition(std::optional<int> f, int nx, std::optional<int> ny,
                                           std::optional<int> iw = std::nullopt,
                                           std::optional<int> ih = std::nullopt);
    // x of a text of n bytes whose estimated width is centred on milieu.
    static int centrer(double milieu, std::size_t n, int f);
    // The first l bytes of nom when it is longer, less a UTF-8 character
    // that the cut leaves incomplete.
    static std::string couperEtiquette(const std::string& nom, int l);
    // The whole name of the focused entry (full-name=yes) as it is drawn:
    // cut, as a label is, to the bytes whose estimated width (h each) fits
    // the screen, and its x: centred on milieu as a label is, then moved
    // just enough for that estimated width to stay on the screen.
    static std::string couperNomEntier(const std::string& nom, int h);
    static int placerNomEntier(double milieu, std::size_t n, int f, int h);

    // Where the focus stands: its row and column in the rows, and the row
    // at the top of the grid.
    struct Position {
        int ligne;
        int colonne;
        int premiereLigne;
    };
    // The page jumps, ny rows on screen, sens 1 down and -1 up: the focus
    // moves ny rows in its column and the grid as much, the move stopping at
    // the last row (on its last entry when that row is too short) or at
    // row 0; the grid then scrolls only as far as a move of one row would.
    static Position sauterPage(const Application::Contenu& contenu, Position depart, int ny,
                               int sens);
    // The letter jumps: the focus goes to the first entry of the next run
    // of entries (sens 1), in reading order, whose names begin with the
    // same initiale, or of the run before its own (sens -1); at either end
    // nothing moves. The grid scrolls as a move of one row does, until the
    // focus's row shows.
    static Position sauterLettre(const Application::Contenu& contenu, Position depart, int ny,
                                 int sens);
    // The first character of a name as the letter jumps compare it: an
    // ASCII letter in lower case, a UTF-8 sequence whole (its lead byte and
    // the continuation bytes it takes), any other byte as itself; the bytes
    // packed from the lowest, so that no two characters give one number.
    static std::uint32_t initiale(const std::string& nom);

    // The x of each bar "|" that a reading earns, left to right.
    static std::vector<int> barresBatterie(int lecture, int f);

    // The menu codes. An entry's code is its row in font-size units less 2,
    // so the gap between Delete and Shut Down is a gap on screen; 0 is the
    // closed menu.
    enum Menu {
        MENU_FERME = 0,
        MENU_OUVRIR = 1,
        MENU_FORCER = 2,
        MENU_COPIER = 3,
        MENU_COLLER = 4,
        MENU_COLLER_DANS = 5,
        MENU_SUPPRIMER = 6,
        MENU_ETEINDRE = 10,
        MENU_REDEMARRER = 11,
    };
    // The menu's entries in the order of the highlight, which wraps around.
    // vitrine-check --list menu prints them; scripts/tables makes the
    // themer's guide's table of them from it and holds the copies of the
    // codes in tests/support/ecran.sh and scripts/theme-demo to it.
    struct EntreeMenu {
        Menu code;
        const char* texte;
    };
    static constexpr EntreeMenu ENTREES_MENU[] = {
        {MENU_OUVRIR, "Open"},
        {MENU_FORCER, "Force execution"},
        {MENU_COPIER, "Copy"},
        {MENU_COLLER, "Paste"},
        {MENU_COLLER_DANS, "Paste Into Folder"},
        {MENU_SUPPRIMER, "Delete"},
        {MENU_ETEINDRE, "Shut Down"},
        {MENU_REDEMARRER, "Restart"},
    };
    // The entry after and before code in that order.
    static int menuSuivant(int code);
    static int menuPrecedent(int code);
    // The text of a menu code, or null for a code without an entry.
    static const char* texteMenu(int code);

private:
    friend class AccesInterface;  // tests prepare the view state and read the screen
    friend class Apercu;          // the theme checker's preview does the same

    // What the keys act on: the layers over the grid from the bottom up,
    // each shown while its state lasts (an open menu, the question of
    // confirm-delete, messages). The top one shown takes the keys; the grid
    // does when none is.
    enum class Saisie { GRILLE, MENU, QUESTION, MESSAGES };
    bool estMontre(Saisie couche) const;
    Saisie saisieCourante() const;

    void dessinerBatterie(int lecture, int f);
    void dessinerGrille(const Disposition& d);
    void dessinerMenu(int f);
    void dessinerMessages(const std::string& messages, int f);
    // The progress box of a paste or a delete: the message box with the
    // line of the step and the bar below it (see BARRE_X).
    void dessinerAvancement(const Application::Avancement& avancement, int f);
    // The inside of the bar alone.
    void dessinerBarre(const Application::Avancement& avancement, int f);
    // Fills the rectangle with the colour, or ends the process with
    // "SDL_FillRect(): ".
    void remplir(int x, int y, int w, int h, const SDL_Color& couleur);
    // The Attente handed to the model: with progress on, once the operation
    // has run DELAI_AVANCEMENT_MS, draws the progress box over the frame as
    // it stood, again every REDESSIN_AVANCEMENT_MS.
    void montrerAvancement(const Application::Avancement& avancement);
    // After a paste, a delete or a Restart that returned: drops the frame
    // kept under the progress box and throws away the key presses made
    // meanwhile, which the screen did not answer; releases stay queued.
    void finirOperation();
    // The question of confirm-delete, with labels of at most l bytes.
    void dessinerQuestion(int f, int l);
    // Blits or ends the process with "SDL_BlitSurface(): ".
    void copierSurEcran(SDL_Surface* image, SDL_Rect* source, SDL_Rect* destination);
    void presenter();
    // The screen off at rest: a black frame, then the frame buffer blanked
    // where the driver draws on one.
    void eteindreEcran();
    void fondu(SDL_Surface* dessous, SDL_Surface* dessus);

    // The entry at that slot of contenu, or null when there is none.
    static Element* entreeA(const Application::Contenu& contenu, int ligne, int colonne);
    Element* entreeFocus(const Application::Contenu& contenu) const;
    void remettreFocus();
    void relire(Application::Contenu& contenu);
    void ouvrir(Element* entree, Application::Contenu& contenu);
    void entrer(const std::string& nom, Application::Contenu& contenu);
    // Pastes into the current directory (empty cible) or its folder cible,
    // closes the menu, re-reads, and puts the focus back if its slot is gone.
    void coller(const std::string& cible, Application::Contenu& contenu);
    bool toucheNormale(SDLKey touche, Application::Contenu& contenu, int nx, int ny);
    // Moves the focus for a jump action; false for any other action.
    bool sauter(int action, const Application::Contenu& contenu, int ny);
    void toucheMenu(SDLKey touche, Application::Contenu& contenu);
    void commandeMenu(Application::Contenu& contenu);
    // The steps of start-up, in the order the constructor takes them; each
    // ends the process on a failure.
    // Refuses settings that give no usable layout.
    void refuserDisposition();
    // Opens the screen: video, mode, key repeat, no cursor, SDL_Quit at exit.
    void ouvrirEcran();
    // Fades the boot image in from black; returns it, owned by the caller.
    SDL_Surface* montrerDemarrage();
    void ouvrirPolice();
    // The text, shadow and focus colours.
    void fixerCouleurs();
    // Reads icons.txt into sesIcones; a refused record adds its message.
    void lireIcones();
    // Loads the seven theme images.
    void chargerImages();
    // Reads the start directory, or with resume the place given, and puts
    // the focus on the entry named there.
    void lireDepart(const std::string& reprise);
    // Fades the boot image out over the background, then frees it.
    void cacherDemarrage(SDL_Surface* demarrage);
    // Deletes the entry, closes the menu, puts the focus back, re-reads.
    void supprimer(const std::string& nom, Application::Contenu& contenu);
    // The key that answers the question of confirm-delete.
    void repondreQuestion(SDLKey touche, Application::Contenu& contenu);

    Application application;
    int saColonneFocus;
    int saLigneFocus;
    int saPremiereLigne;
    int sonMenu;  // a Menu code
    // Its images are never freed, on purpose: the browser holds them until
    // the process ends, which takes them with it.
    std::map<std::string, SDL_Surface*> sesIcones;
    SDL_Color saCouleurTexte;
    SDL_Color saCouleurOmbre;
    SDL_Color saCouleurFocus;
    SDL_Surface* sonEcran;  // belongs to SDL
    SDL_Surface* sonFond;   // the theme images below are owned and freed here
    SDL_Surface* sonPremierPlan;
    SDL_Surface* sonFondMenu;
    SDL_Surface* sonFocusMenu;
    SDL_Surface* sonIconeDossier;
    SDL_Surface* sonIconeFichier;
    SDL_Surface* sonIconeInconnue;
    TTF_Font* saPolice;  // owned
    // The entry that the question of confirm-delete is about while it is
    // shown; the empty text otherwise.
    std::string saSuppression;
    // The frame under the progress box while it is shown, owned; null
    // otherwise.
    SDL_Surface* sonDessous;
    long long sonDernierAvancement;      // ecoule of its last drawing
    Application::Etape sonEtapeMontree;  // the step of the box last drawn whole
};
