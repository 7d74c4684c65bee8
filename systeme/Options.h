#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The optional settings of config.txt: their keys, values and defaults,
// the reader that the browser and the theme checker share, and the keys'
// actions. Each may be left out, and the browser then does what it did
// before the setting existed.
class Options {
public:
    // The actions that the keys settings give a key to, in the order of
    // CLES_TOUCHES and TOUCHES_PAR_DEFAUT.
    enum Action {
        VALIDER,
        MENU,
        RETOUR,
        QUITTER,
        HAUT,
        BAS,
        GAUCHE,
        DROITE,
        PAGE_SUIVANTE,
        PAGE_PRECEDENTE,
        LETTRE_SUIVANTE,
        LETTRE_PRECEDENTE,
        NOMBRE_ACTIONS
    };
    using Touches = std::array<int, NOMBRE_ACTIONS>;
    // The code of an action that has no key.
    static constexpr int AUCUNE_TOUCHE = -1;
    // By default, the codes of SDLK_LCTRL, SDLK_LSHIFT, SDLK_LALT,
    // SDLK_ESCAPE and the arrows; the jumps have no key unless one is given.
    static constexpr Touches TOUCHES_PAR_DEFAUT = {
        306,           304,           308,           27,           273, 274, 276, 275,
        AUCUNE_TOUCHE, AUCUNE_TOUCHE, AUCUNE_TOUCHE, AUCUNE_TOUCHE};

    // What they give, read once by the browser (see lireReglages):
    struct Facultatifs {
        bool triParNom = false;
        bool reprise = false;
        bool confirmation = false;
        bool progression = false;
        bool nomEntier = false;
        Touches touches = TOUCHES_PAR_DEFAUT;
        int extinction = 0;  // seconds without a key before the screen goes off; 0: never
        // Why one cannot be used, or the empty text.
        std::string refus;
    };
    // A choice between two values, the first the default, and the field it
    // sets:
    struct Choix {
        const char* cle;
        const char* non;
        const char* oui;
        bool Facultatifs::*champ;
    };
    static constexpr Choix CHOIX[] = {
        {"sort-order", "none", "name", &Facultatifs::triParNom},
        {"resume", "no", "yes", &Facultatifs::reprise},
        {"confirm-delete", "no", "yes", &Facultatifs::confirmation},
        {"progress", "no", "yes", &Facultatifs::progression},
        {"full-name", "no", "yes", &Facultatifs::nomEntier},
    };
    // and the key of each action (the field touches; TOUCHES_PAR_DEFAUT):
    static constexpr std::array<const char*, NOMBRE_ACTIONS> CLES_TOUCHES = {
        "key-ok",        "key-menu",    "key-back",        "key-exit",
        "key-up",        "key-down",    "key-left",        "key-right",
        "key-page-down", "key-page-up", "key-next-letter", "key-previous-letter"};
    // and the time of the screen off at rest (the field extinction): 0, or
    // a number of seconds from EXTINCTION_MIN to EXTINCTION_MAX, in digits.
    static constexpr const char* CLE_EXTINCTION = "screen-off";
    static constexpr int EXTINCTION_MIN = 10;
    static constexpr int EXTINCTION_MAX = 3600;
    // What an optional key's value is: one of its choice's two values, a
    // key name or a time; AUCUNE for a key that is no optional setting.
    enum class Sorte { AUCUNE, CHOIX, TOUCHE, DUREE };
    static Sorte sorteDe(const std::string& cle);

    // Reads the optional settings of valeurs (a missing key takes its
    // default). The refus says why one cannot be used: the line names the
    // key and the value, and for a key given to two actions, the key and
    // both settings.
    static Facultatifs lireReglages(const std::map<std::string, std::string>& valeurs);
    // Why the value of one optional key cannot be used, by its Sorte, or the
    // empty text.
    static std::string defautDeReglage(const std::string& cle, const std::string& valeur);
    // Every optional key, in the order they are checked.
    static std::vector<std::string> clesFacultatives();
    // Every two actions (in the order of CLES_TOUCHES, by the later one)
    // given the same key, a code below 0 (a value refused) clashing with
    // none; and the line that names two, "(by default)" after a setting
    // that config.txt does not give (donnees false).
    static std::vector<std::pair<int, int>> conflitsDeTouches(const Touches& touches);
    using Donnees = std::array<bool, NOMBRE_ACTIONS>;
    static std::string texteDeConflit(const Touches& touches, const Donnees& donnees, int premiere,
                                      int seconde);
    // The key code that the value of a key setting gives, or -1.
    static int lireTouche(const std::string& valeur);
    // The action that a pressed key is given to under touches, or
    // NOMBRE_ACTIONS when it is given to none.
    static int actionDeTouche(const Touches& touches, int code);
    // What a pressed key stands for under touches: the default key of the
    // action it is given to, or 0 (a key that does nothing) when it is
    // given to none or to an action without a default key.
    static int toucheDeLAction(const Touches& touches, int code);
};
