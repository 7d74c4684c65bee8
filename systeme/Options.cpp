/*
 * Turns the text values of the optional settings into typed fields, or into one line saying why a
 * value is refused. lireReglages drives the work: it checks each key present through
 * defautDeReglage, converts the values, then looks for two actions sharing a key code. The
 * conversions rely on that first pass and do not test for failure again. actionDeTouche and
 * toucheDeLAction later map a pressed key through the resulting table. Nothing here keeps state
 * between calls.
 */
#include "Options.h"
#include "NomsDeTouches.h"

#include <algorithm>

namespace {
// A carriage return before the line break, as a config.txt written with
// CR LF line ends leaves on every value but the last, is not part of it.
std::string sansRetourChariot(const std::string& valeur)
{
    // The empty test comes first because back() on an empty string is undefined. A single '\r'
    // goes: "yes\r" gives "yes".
    return !valeur.empty() && valeur.back() == '\r' ? valeur.substr(0, valeur.size() - 1) : valeur;
}

// The value of an optional key, or the default for an absent one.
std::string facultative(const std::map<std::string, std::string>& valeurs, const std::string& cle,
                        const char* defaut)
{
    const auto trouve = valeurs.find(cle);
    return trouve == valeurs.end() ? std::string(defaut) : sansRetourChariot(trouve->second);
}

// The seconds of a screen-off value, digits alone: 0 or within the
// bounds; -1 for any other text.
int lireDuree(const std::string& valeur)
{
    // Both tests protect std::stoi, which throws on text without digits or on overflow: nine
    // digits give at most 999999999, which fits a 32-bit int. A sign or a space is refused too.
    if (valeur.empty() || valeur.size() > 9 ||
        valeur.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    const int secondes = std::stoi(valeur);
    return secondes == 0 ||
                   (secondes >= Options::EXTINCTION_MIN && secondes <= Options::EXTINCTION_MAX)
               ? secondes
               : -1;
}

// The pointer leads into the static table CHOIX, so it stays valid; null means that the key is not
// a choice.
const Options::Choix* choixDe(const std::string& cle)
{
    for (const Options::Choix& choix : Options::CHOIX) {
        if (cle == choix.cle) {
            return &choix;
        }
    }
    return nullptr;
}
}  // namespace

int Options::lireTouche(const std::string& valeur)
{
    return NomsDeTouches::code(sansRetourChariot(valeur));
}

// This order decides which refusal is reported when several values are bad, since lireReglages
// stops at the first.
std::vector<std::string> Options::clesFacultatives()
{
    std::vector<std::string> cles;
    for (const Choix& choix : CHOIX) {
        cles.emplace_back(choix.cle);
    }
    cles.insert(cles.end(), CLES_TOUCHES.begin(), CLES_TOUCHES.end());
    cles.emplace_back(CLE_EXTINCTION);
    return cles;
}

Options::Sorte Options::sorteDe(const std::string& cle)
{
    if (choixDe(cle) != nullptr) {
        return Sorte::CHOIX;
    }
    if (cle == CLE_EXTINCTION) {
        return Sorte::DUREE;
    }
    // The comparison is by content, not by address, because cle is a std::string.
    const auto touche = std::find(CLES_TOUCHES.begin(), CLES_TOUCHES.end(), cle);
    return touche == CLES_TOUCHES.end() ? Sorte::AUCUNE : Sorte::TOUCHE;
}

std::string Options::defautDeReglage(const std::string& cle, const std::string& valeur)
{
    const std::string lue = sansRetourChariot(valeur);
    switch (sorteDe(cle)) {
    case Sorte::CHOIX: {
        // Never null here: sorteDe answers CHOIX only when choixDe finds the key.
        const Choix* choix = choixDe(cle);
        if (lue == choix->non || lue == choix->oui) {
            return std::string();
        }
        return cle + " cannot be \"" + lue + "\": use " + choix->non + " or " + choix->oui;
    }
    case Sorte::TOUCHE:
        // lireTouche strips the carriage return itself, so it takes the raw value; the message
        // uses lue, which keeps the '\r' out of the line.
        if (lireTouche(valeur) < 0) {
            const std::string proche = NomsDeTouches::enMinuscules(lue);
            return cle + " cannot be \"" + lue + "\": SDL has no key of that name" +
                   (proche.empty() ? "" : " (names are case-sensitive: \"" + proche + "\")");
        }
        return std::string();
    case Sorte::DUREE:
        if (lireDuree(lue) < 0) {
            return cle + " cannot be \"" + lue + "\": use 0 (never) or a number of seconds from " +
                   std::to_string(EXTINCTION_MIN) + " to " + std::to_string(EXTINCTION_MAX);
        }
        return std::string();
    case Sorte::AUCUNE: break;
    }
    return std::string();
}

Options::Facultatifs Options::lireReglages(const std::map<std::string, std::string>& valeurs)
{
    Facultatifs lus;
    // All values are checked before any is converted, so a refusal returns with every other field
    // still at its default.
    for (const std::string& cle : clesFacultatives()) {
        const auto trouve = valeurs.find(cle);
        if (trouve != valeurs.end()) {
            lus.refus = defautDeReglage(cle, trouve->second);
            if (!lus.refus.empty()) {
                return lus;
            }
        }
    }
    for (const Choix& choix : CHOIX) {
        lus.*choix.champ = facultative(valeurs, choix.cle, choix.non) == choix.oui;
    }
    lus.extinction = lireDuree(facultative(valeurs, CLE_EXTINCTION, "0"));
    for (int action = 0; action < NOMBRE_ACTIONS; ++action) {
        const auto trouve = valeurs.find(CLES_TOUCHES[action]);
        lus.touches[action] =
            trouve == valeurs.end() ? TOUCHES_PAR_DEFAUT[action] : lireTouche(trouve->second);
    }
    // Defaults take part as well: key-ok given code 273 with key-up absent yields the pair (0, 4),
    // and only key-up is marked "(by default)".
    const std::vector<std::pair<int, int>> conflits = conflitsDeTouches(lus.touches);
    if (!conflits.empty()) {
        Donnees donnees{};
        for (int action = 0; action < NOMBRE_ACTIONS; ++action) {
            donnees[action] = valeurs.count(CLES_TOUCHES[action]) != 0;
        }
        // Only the first pair is told. The clashing table stays in lus, so a caller must look at
        // refus before using touches.
        lus.refus =
            texteDeConflit(lus.touches, donnees, conflits.front().first, conflits.front().second);
    }
    return lus;
}

std::string Options::texteDeConflit(const Touches& touches, const Donnees& donnees, int premiere,
                                    int seconde)
{
    const auto nomme = [&donnees](int action) {
        return std::string(CLES_TOUCHES[action]) + (donnees[action] ? "" : " (by default)");
    };
    return nomme(premiere) + " and " + nomme(seconde) + " both give the key \"" +
           NomsDeTouches::nom(touches[seconde]) + "\"";
}

std::vector<std::pair<int, int>> Options::conflitsDeTouches(const Touches& touches)
{
    std::vector<std::pair<int, int>> conflits;
    for (int seconde = 1; seconde < NOMBRE_ACTIONS; ++seconde) {
        for (int premiere = 0; premiere < seconde; ++premiere) {
            // Without the test for negative codes, the four jumps, all -1 by default, would clash
            // with one another. One code on actions 0, 1 and 4 gives (0,1), (0,4), (1,4).
            if (touches[premiere] >= 0 && touches[premiere] == touches[seconde]) {
                conflits.emplace_back(premiere, seconde);
            }
        }
    }
    return conflits;
}

int Options::actionDeTouche(const Touches& touches, int code)
{
    for (int action = 0; action < NOMBRE_ACTIONS; ++action) {
        // Without the first test, code -1 would match the first action left without a key.
        if (code != AUCUNE_TOUCHE && touches[action] == code) {
            return action;
        }
    }
    return NOMBRE_ACTIONS;
}

int Options::toucheDeLAction(const Touches& touches, int code)
{
    const int action = actionDeTouche(touches, code);
    // NOMBRE_ACTIONS is ruled out before it could index past the table, and max turns the -1 of a
    // jump into 0. With key-ok moved to code 97, pressing 97 gives 306.
    return action == NOMBRE_ACTIONS ? 0 : std::max(0, TOUCHES_PAR_DEFAUT[action]);
}
