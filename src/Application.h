#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Carte.h"
#include "Element.h"
#include "Options.h"

// The browser's model: settings, associations, messages, clipboard, the
// current directory and its entries laid out in rows.
//
// Caveats:
// - The required settings (REGLAGES) are looked up, and converted with
//   atoi, anew at every use; a lookup of a key that config.txt does not
//   define ends the process. The optional ones are read once.
// - Copies of the rows handed out by getSonContenu share the Application's
//   Element pointers: they are valid only until the next lireRepertoire.
// - ouvrirFichier and eteindre shut the display libraries down before they
//   replace the process, so they are defined with the screen code.
class Application {
public:
    // A row table: every row has exactly nb-icons-x slots, each an entry or
    // null. The Application always holds LIGNES rows.
    using Contenu = std::vector<std::vector<Element*>>;
    static constexpr int LIGNES = 1000;

    // Reads config.txt and apps.txt from the working directory. A corrupt
    // config.txt, or one without "default-directory" or "nb-icons-x", or an
    // "nb-icons-x" that defautDeColonnes refuses, or an optional setting
    // that Options::lireReglages refuses, ends the process with status 1.
    Application();
    // Deletes every Element still in the rows.
    ~Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The value text of a setting; a missing key ends the process.
    std::string getSaValeur(const std::string& cle) const;
    // Whether config.txt defines the key; unlike getSaValeur, never fails.
    bool estDefinie(const std::string& cle) const;
    // The program path associated with an extension, or the empty text.
    std::string getSonApplication(const std::string& extension) const;
    // What the optional settings of config.txt give, read once.
    const Options::Facultatifs& getSesFacultatifs() const { return sesFacultatifs; }

    // Appends the message and one line break to the message text.
    void ajouterErreur(const std::string& message);
    std::string getSesErreurs() const;
    void resetSesErreurs();

    // Empties the rows and reads the current directory into them; a directory
    // that cannot be opened or shows no visible entry adds a message and the
    // parent is read instead. At "/" (or an empty path) the climb stops and
    // the rows stay empty.
    void lireRepertoire();
    // ".." goes up one level; any other name goes into that folder. Only the
    // path changes.
    void changerRepertoire(const std::string& nom);
    // A copy of all the rows; see the caveat above.
    Contenu getSonContenu() const;
    std::string getSonRepertoireCourant() const;

    // Records the entry's full path; touches nothing.
    void copier(const std::string& nom);
    // cp -R -f of the clipboard path into the current directory (empty
    // target) or into its folder named target. Does nothing before a copy.
    // A path that holds a NUL byte runs nothing and adds a message. A paste
    // that the free space of the target's file system cannot hold (see
    // Place::mesurerCollage) runs nothing and adds PLACE_INSUFFISANTE; one whose
    // tree holds a name that the target's card cannot store, or two names
    // it would take for one, runs nothing and adds NOMS_REFUSES. After cp,
    // whatever it did, the target's file system is written out (the
    // Ecriture) before the call returns; a cp that fails adds
    // COLLAGE_INACHEVE, but for an entry pasted into its own folder or a
    // folder into itself, which cp refuses without writing anything.
    void coller(const std::string& cible);
    // rm -R -f of the entry, then the Ecriture of its folder; as coller for
    // a NUL byte, and SUPPRESSION_INACHEVEE when rm fails.
    void supprimer(const std::string& nom);

    // What a paste or a delete has done so far. While the browser waits for
    // cp, rm or the Ecriture after them, the Attente that the screen gives
    // is called about every PAS_ATTENTE_MS with it.
    enum class Etape { COPIE, SUPPRESSION, ECRITURE };
    struct Avancement {
        Etape etape;
        long long ecoule;     // milliseconds since the operation began
        std::uint64_t fait;   // COPIE: bytes written (and, where the entries
                              // weigh more, one allocation unit per entry
                              // made); SUPPRESSION: entries gone
        std::uint64_t total;  // the same at the end; 0 when not known
    };
    using Attente = std::function<void(const Avancement&)>;
    void setSonAttente(Attente attente) { sonAttente = std::move(attente); }
    static constexpr int PAS_ATTENTE_MS = 100;
    // With progress on, nothing is measured before this (the screen shows
    // nothing new before it either): quick operations cost nothing more.
    static constexpr int DELAI_AVANCEMENT_MS = 300;

    // Makes what was written reach the device: what lies in the file system
    // of dossier, or every file system for the empty text. The default is
    // Carte::ecrireSurLeSupport; tests put in their own to see when it runs.
    using Ecriture = std::function<void(const std::string& dossier)>;
    void setSonEcriture(Ecriture ecriture) { sonEcriture = std::move(ecriture); }

    // With resume on, starts in the folder of the place that reprise names
    // (as ligneAvecReprise gives it) instead of the start directory, and gives
    // the name of the entry to put the focus on; the empty text otherwise.
    // The folder is read as any other: a gone one falls back to its parents.
    std::string reprendre(const std::string& reprise);

    // Replaces the process with a shell that runs the file (directly for the
    // extensions "dge", "goo", "sh" or when forcer is set, otherwise through
    // apps.txt), then starts the browser again, given the file's place when
    // resume is on. Returns, with a message, when it cannot launch (a path
    // that holds a NUL byte among the reasons); see Interface.cpp for a
    // failed exec. Only 0, 1 and 2 pass the exec.
    void ouvrirFichier(Element* entree, bool forcer);
    // Writes every file system out, shuts the display down and replaces
    // the process with "poweroff".
    void eteindre() const;
    // Writes every file system out and replaces the process with "reboot",
    // leaving the display running; returns when it cannot be started.
    void redemarrer() const;

    // --- Helpers that need no Application, used above and by the tests and
    // the theme checker; those that read the system (files, stat,
    // /proc/self/exe) say so ---

    // The texts the user reads: the fatal text of a corrupt config.txt and
    // the lines of the message text.
    // No final full stop, unlike the other messages: intended. This fixed
    // text of a fatal error is read exactly as it is.
    static constexpr const char* CONFIG_CORROMPU = "The config.txt file is corrupted";
    static constexpr const char* APPS_CORROMPU = "The apps.txt file is corrupted.";
    static constexpr const char* ICONES_CORROMPU = "The icons.txt file is corrupted.";
    static constexpr const char* ACCES_REFUSE = "Permission denied.";
    static constexpr const char* AUCUN_FICHIER = "There are no files.";
    static constexpr const char* OUVERTURE_IMPOSSIBLE = "Could not open the file.";
    static constexpr const char* PLACE_INSUFFISANTE = "There is not enough free space.";
    // A paste that the card would refuse part of, or write two of its
    // names into one entry; and cp or rm that ended in failure.
    static constexpr const char* NOMS_REFUSES = "Some names cannot be stored here.";
    static constexpr const char* COLLAGE_INACHEVE = "The paste did not finish.";
    static constexpr const char* SUPPRESSION_INACHEVEE = "The delete did not finish.";
    // Why a launch would leave no browser to come back to.
    static constexpr const char* NAVIGATEUR_INTROUVABLE =
        "The browser cannot find its own file or folder to come back to.";
    static constexpr const char* NAVIGATEUR_TROP_LOIN =
        "The browser's path is too long for the shell to come back to it.";

    // Every settings key the browser looks up, and what its value is; each
    // is named once here, and every lookup uses that name.
    static constexpr const char* CLE_DEPART = "default-directory";
    static constexpr const char* CLE_COLONNES = "nb-icons-x";
    static constexpr const char* CLE_RANGEES = "nb-icons-y";
    static constexpr const char* CLE_LARGEUR_ICONE = "icon-width";
    static constexpr const char* CLE_HAUTEUR_ICONE = "icon-height";
    static constexpr const char* CLE_TAILLE_POLICE = "font-size";
    static constexpr const char* CLE_POLICE = "font-family";
    static constexpr const char* CLE_FOCUS_R = "focus-r";
    static constexpr const char* CLE_FOCUS_G = "focus-g";
    static constexpr const char* CLE_FOCUS_B = "focus-b";
    static constexpr const char* CLE_DEMARRAGE = "boot-image";
    static constexpr const char* CLE_FOND = "background-image";
    static constexpr const char* CLE_PREMIER_PLAN = "foreground-image";
    static constexpr const char* CLE_FOND_MENU = "menu-background";
    static constexpr const char* CLE_FOCUS_MENU = "menu-focus";
    static constexpr const char* CLE_ICONE_DOSSIER = "folder-icon";
    static constexpr const char* CLE_ICONE_FICHIER = "file-icon";
    static constexpr const char* CLE_ICONE_INCONNUE = "unknown-icon";
    enum class Nature {
        NOMBRE,   // converted with atoi
        CHEMIN,   // a file path, used whole
        DOSSIER,  // a folder path, used whole, ending in "/"
    };
    struct Reglage {
        const char* cle;
        Nature nature;
    };
    // clang-format off
    static constexpr Reglage REGLAGES[] = {
        {CLE_DEPART, Nature::DOSSIER},         {CLE_COLONNES, Nature::NOMBRE},
        {CLE_RANGEES, Nature::NOMBRE},         {CLE_LARGEUR_ICONE, Nature::NOMBRE},
        {CLE_HAUTEUR_ICONE, Nature::NOMBRE},   {CLE_TAILLE_POLICE, Nature::NOMBRE},
        {CLE_POLICE, Nature::CHEMIN},          {CLE_FOCUS_R, Nature::NOMBRE},
        {CLE_FOCUS_G, Nature::NOMBRE},         {CLE_FOCUS_B, Nature::NOMBRE},
        {CLE_DEMARRAGE, Nature::CHEMIN},       {CLE_FOND, Nature::CHEMIN},
        {CLE_PREMIER_PLAN, Nature::CHEMIN},    {CLE_FOND_MENU, Nature::CHEMIN},
        {CLE_FOCUS_MENU, Nature::CHEMIN},      {CLE_ICONE_DOSSIER, Nature::CHEMIN},
        {CLE_ICONE_FICHIER, Nature::CHEMIN},   {CLE_ICONE_INCONNUE, Nature::CHEMIN},
    };
    // clang-format on

    // The atoi rule (blanks, a sign, the leading digits), but false when
    // those digits lie beyond an int, where atoi would wrap them into
    // another number; nombre then holds the nearest int.
    static bool lireNombre(const std::string& valeur, int& nombre);
    // Why a number setting cannot be used, or the empty text: its digits
    // lie beyond an int. The line quotes the number as written.
    static std::string defautDeNombre(const std::string& cle, const std::string& valeur);

    // Whether the rows show an entry of that name: every name but those
    // that begin with a dot.
    static bool estVisible(const char* nom);

    // Why an "nb-icons-x" value cannot be used, or the empty text: a row
    // needs a slot, and a column at least one of the screen's pixels
    // (Ecran::LARGEUR).
    static std::string defautDeColonnes(int colonnes);

    // --- Fatal errors ---

    // Writes prefixe, texte and a line break to standard error and exits 1.
    [[noreturn]] static void erreurFatale(const std::string& prefixe, const std::string& texte);

private:
    // Frees every Element and nulls its slot.
    void viderContenu();
    // Empties the rows and reads the current directory into them, in the
    // order of sort-order. Returns why nothing shows (the message to add),
    // or null when it placed an entry.
    const char* lireDossier();
    // Fills the rows from the open folder in the order it gives its
    // entries, up to the last slot. True when it placed an entry.
    bool lireSansTri(DIR* dossier, std::size_t colonnes);
    // Reads the open folder whole, sorts it by name, folders first, and
    // fills the rows from the start of that order. True when it placed an
    // entry.
    bool lireTrie(DIR* dossier, std::size_t colonnes);
    // Runs a cp or rm line through /bin/sh -c in a child and waits for it,
    // giving the Attente what mesurer tells, the time counted from debut,
    // then writes dossier's file system out; adds the message of a line
    // that cannot be run. Gives the shell's wait status, -1 when it could
    // not be run.
    int executer(const std::string& commande, const std::string& dossier,
                 const std::function<Avancement(long long ecoule)>& mesurer,
                 std::chrono::steady_clock::time_point debut = std::chrono::steady_clock::now());

    std::map<std::string, std::string> sesValeurs;
    std::map<std::string, std::string> sesApplications;
    std::string sesErreurs;
    std::string sonPressePapiers;
    std::string sonRepertoireCourant;
    Contenu sonContenu;  // owns every Element it points to
    Options::Facultatifs sesFacultatifs;
    Attente sonAttente;
    Ecriture sonEcriture = Carte::ecrireSurLeSupport;
};
