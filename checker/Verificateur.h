#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Enregistrement.h"
#include "Interface.h"

// The theme checker: reads config.txt, apps.txt and icons.txt of the
// working directory with the browser's own reading loop, walks through the
// browser's start-up in its order, and notes every finding instead of
// stopping at the first.
//
// Caveats:
// - Paths are checked on the machine that runs the checker: a folder or a
//   program that exists only on the device is reported as missing.
// - Images and the font are opened for real, so SDL and SDL_ttf must be
//   started first (ouvrirBibliotheques).

// How much a finding weighs, from the lightest: what the browser would do.
// The exit status is 2 with any FATALE, else 1 with any MESSAGE or
// PLUS_TARD, else 0: advice never changes it.
enum class Gravite {
    CONSEIL,    // the theme works, but costs more than it need
    PLUS_TARD,  // the browser starts quietly; something fails once it is used
    MESSAGE,    // every start shows a message
    FATALE,     // the browser does not start
};

// One finding, printed as "fichier:ligne: texte"; texte reads "what is
// wrong — what to do".
struct Constat {
    std::string fichier;
    int ligne;
    std::string texte;
    Gravite gravite;
};

class Verificateur {
public:
    // Checks the theme of the working directory.
    Verificateur();

    Verificateur(const Verificateur&) = delete;
    Verificateur& operator=(const Verificateur&) = delete;

    // The findings, in the order the browser would meet them.
    const std::vector<Constat>& getSesConstats() const { return sesConstats; }
    // The heaviest finding's weight; CONSEIL when there is none.
    Gravite getSaGravite() const;
    // 0, 1 or 2, as above.
    int getSonStatut() const;

    // The text in double quotes, with line breaks, carriage returns, TABs
    // and other control characters written as \n, \r, \t and \xHH.
    static std::string montrer(const std::string& texte);
    // True when ecrit is cle with one typing mistake: a character added,
    // left out or changed, or two neighbours swapped.
    static bool uneFauteDe(const std::string& ecrit, const std::string& cle);

    // Starts SDL video (with the dummy driver unless SDL_VIDEODRIVER says
    // otherwise: no window opens) and SDL_ttf; false, with the reason in
    // erreur, when either fails.
    static bool ouvrirBibliotheques(std::string& erreur);
    static void fermerBibliotheques();

    // What one of the three files is called, and how its entries read.
    struct Fichier {
        const char* nom;
        char separateur;
        const char* nomSeparateur;  // as the messages name it
        const char* nomCle;
        const char* nomValeur;
        const char* modele;   // the shape of one entry
        const char* message;  // what the browser shows for a corrupt entry, or null
        Gravite gravite;      // of a corrupt entry
    };

private:
    // What an image is for: the background, another full-screen image, an
    // icon, or an icon that the browser loads and releases at once (a
    // repeated extension).
    enum class Usage { FOND, PLEIN_ECRAN, ICONE, ECARTEE };

    void ajouter(const std::string& fichier, int ligne, const std::string& texte, Gravite gravite);

    // --- Lecture.cpp: the three files as the browser reads them ---

    // Reads one file with the browser's loop; hands each entry that the
    // browser would keep, or find repeated, to traiter with the line of its
    // first occurrence (0 when it is new). Notes what is wrong with the text
    // itself. The records read, or nothing when the file cannot be opened.
    std::optional<std::vector<Enregistrement>> lire(
        const Fichier& fichier,
        const std::function<void(const Enregistrement&, int premiere)>& traiter);
    // Notes what the browser finds corrupt in one entry, or reads other
    // than it was written; true when the browser keeps the entry, or sees
    // a repeated key.
    bool examiner(const Fichier& fichier, const Enregistrement& entree, Enregistrement::Refus refus);
    // What the text of a file holds that the browser reads other than an
    // editor shows it: carriage returns, a byte-order mark, NUL bytes.
    void signalerFinsDeLigne(const Fichier& fichier, const std::vector<Enregistrement>& lus);
    void signalerMarqueOrdre(const Fichier& fichier, const std::vector<Enregistrement>& lus);
    void signalerNuls(const Fichier& fichier, const std::vector<Enregistrement>& lus);
    // Those of noms that the browser looks up and no entry of config.txt
    // gives, each now explained: its lookup reports it no more.
    std::vector<std::string> expliquerAbsences(const std::vector<Enregistrement>& lus,
                                               const std::vector<std::string>& noms);
    // Puts the findings from premier on in line order.
    void trierDepuis(std::size_t premier);
    void signalerDoublon(const Fichier& fichier, const Enregistrement& entree, int premiere);
    void signalerCleCoupee(const Fichier& fichier, const Enregistrement& entree, Gravite gravite);
    void signalerExtension(const Fichier& fichier, const Enregistrement& entree);

    // The steps of the browser's start-up (Verificateur.cpp gives their
    // order) that read the files.
    void lireConfiguration();
    void lireApplications();
    void lireIcones();

    // --- Reglages.cpp: the settings ---

    // Number settings whose digits lie beyond an int, which the model
    // refuses before it reads the columns.
    void verifierNombres();
    void verifierColonnes();
    // The optional settings, which the model reads once the columns are
    // known: values it cannot use, a key given to two actions.
    void verifierReglagesFacultatifs();
    // The optional settings as the model reads them. When it refuses one,
    // the browser does not start, and what they give matters no more.
    Options::Facultatifs facultatifs() const;
    // Keys that the browser never reads but one typing mistake (or blanks
    // around it) would make one of its own: advice.
    void conseillerCles();
    void verifierDisposition();
    // A font size at which the question of confirm-delete meets its hint.
    void conseillerQuestion(std::optional<int> f);
    void verifierPolice();
    // An icon-width or icon-height larger than a grid cell.
    void verifierTaillesIcones();

    // The setting, or null; a missing key is reported once, with the likely
    // cause when a mangled key stands for it.
    const Enregistrement* trouver(const std::string& cle);
    void signalerAbsence(const std::string& cle);
    // The setting as atoi reads it, or nothing when it is missing; the
    // second form reports no missing key.
    std::optional<int> nombre(const std::string& cle);
    std::optional<int> nombreSiDefini(const std::string& cle) const;

    // --- Images.cpp ---

    // Loads and examines an image named by a setting or by icons.txt;
    // null when it does not load.
    SDL_Surface* verifierImage(const std::string& fichier, int ligne, const std::string& nom,
                               const std::string& chemin, Usage usage);
    void verifierReglageImage(const std::string& cle, Usage usage);
    // A menu-focus image that lacks the band of a menu entry, or shows the
    // menu background there.
    void verifierBandes(int ligne, const std::string& nom, SDL_Surface* image);

    // --- Chemins.cpp: the paths ---

    void verifierRepertoireDepart();
    void verifierProgramme(const Enregistrement& entree);
    // Paths too long for a launch to come back: the theme's folder, the
    // browser's.
    void verifierRetour();

    std::vector<Constat> sesConstats;
    std::map<std::string, Enregistrement> sesReglages;    // config.txt, first of each key
    std::vector<Enregistrement> sesCles;                  // the same, in file order
    std::vector<Enregistrement> sesApplications;          // apps.txt, first of each extension
    std::set<std::string> sesAbsences;                    // missing keys already reported
    bool saConfigurationRemplie;                          // config.txt read, and not empty
    int saLigneFin;                                       // where a new setting would go
    std::optional<Interface::Disposition> saDisposition;  // once the layout is known good
};
