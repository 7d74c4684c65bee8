// The settings: missing keys, numbers, optional settings, keys one typing
// mistake away, the layout and the font.

#include "Lecteur.h"
#include "Verificateur.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "Interne.h"
#include "NomsDeTouches.h"

using namespace verification;

namespace verification {

// Every key the browser looks up, or null.
const Application::Reglage* cleConnue(const std::string& nom)
{
    // Searches the required settings only, so an optional key gives null as well. The comparison
    // is exact: blanks must be trimmed by the caller. The pointer leads into the table itself and
    // is not to be freed.
    for (const Application::Reglage& reglage : Application::REGLAGES) {
        if (nom == reglage.cle) {
            return &reglage;
        }
    }
    return nullptr;
}

}  // namespace verification

namespace {

// What a missing setting should be given.
const char* exemple(const std::string& cle)
{
    // cle must be a required setting, since the result of cleConnue() is used without a test. Both
    // callers are in signalerAbsence(), which is reached with such keys.
    switch (cleConnue(cle)->nature) {
    case Application::Nature::NOMBRE: return "NUMBER";
    case Application::Nature::CHEMIN: return "PATH";
    case Application::Nature::DOSSIER: break;
    }
    return "/PATH/";
}

}  // namespace

// Looks a setting up and, if it is absent, reports it once, however many checks ask for it. The
// pointer leads into sesReglages and is null for a missing setting. Use nombreSiDefini() or a
// plain find() where absence must stay unreported.
const Enregistrement* Verificateur::trouver(const std::string& cle)
{
    const auto trouve = sesReglages.find(cle);
    if (trouve != sesReglages.end()) {
        return &trouve->second;
    }
    // sesAbsences is shared with expliquerAbsences(): a key already explained by a carriage return
    // or a byte-order mark is not reported here. For an empty file the first test fails and
    // nothing is marked.
    if (saConfigurationRemplie && sesAbsences.insert(cle).second) {
        signalerAbsence(cle);
    }
    return nullptr;
}

// Looks for the setting inside the keys that were read, line by line, to say why it is missing.
// The first line that matches once trimmed decides the finding and ends the search; if none does,
// the setting is truly absent.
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
            // The key has a single line that equals cle only after trimming; had it been equal as
            // it stands, the lookup would have found it.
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
    // Nothing like the key was found. The finding points at saLigneFin, the line where it can be
    // added, which lireConfiguration() must have set.
    ajouter(CONFIG.nom, saLigneFin,
            "the key " + nom + " is missing — add a line " + cle + "=" + exemple(cle),
            Gravite::FATALE);
}

namespace {
// A number beyond an int has a finding of its own, and no other.
std::optional<int> nombreDe(const Enregistrement& entree)
{
    int nombre = 0;
    return Application::lireNombre(entree.valeur, nombre) ? std::optional<int>(nombre)
                                                          : std::nullopt;
}
}  // namespace

// Says nothing of a missing setting and marks nothing in sesAbsences, which lets it be const.
// nombre() reads the same value but reports the absence through trouver().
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
        // A missing number is passed over, since the lookup that needs it reports it. Each number
        // given is judged, whether or not another check uses it.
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
    const Enregistrement* entree = trouver(Application::CLE_COLONNES);
    if (entree == nullptr) {
        return;
    }
    // The Application refuses these itself, before the Interface's own
    // refusals of the layout.
    const std::optional<int> colonnes = nombreDe(*entree);
    // A value that is not a readable number gives an empty fault and ends the check here;
    // verifierNombres() is the one that reports it.
    const std::string defaut = colonnes ? Application::defautDeColonnes(*colonnes) : std::string();
    if (defaut.empty()) {
        return;
    }
    ajouter(CONFIG.nom, entree->ligneValeur,
            montrer(Application::CLE_COLONNES) + " is " + montrer(entree->valeur) +
                ", and the browser ends with \"Application(): " + defaut + "\" — change it",
            Gravite::FATALE);
}

// Hands over every setting read, the required ones too, as plain text by key. Reading them through
// Options keeps the defaults in one place.
Options::Facultatifs Verificateur::facultatifs() const
{
    std::map<std::string, std::string> valeurs;
    for (const auto& [cle, entree] : sesReglages) {
        valeurs.emplace(cle, entree.valeur);
    }
    return Options::lireReglages(valeurs);
}

void Verificateur::verifierReglagesFacultatifs()
{
    // Each value on its own, as the model refuses them.
    for (const std::string& cle : Options::clesFacultatives()) {
        const auto trouve = sesReglages.find(cle);
        if (trouve == sesReglages.end()) {
            continue;
        }
        const Enregistrement& entree = trouve->second;
        const std::string defaut = Options::defautDeReglage(cle, entree.valeur);
        if (defaut.empty()) {
            continue;
        }
        std::string conseil = "change it";
        // For a key setting the advice is made from the value itself, trimmed and passed to
        // enMinuscules(). When that yields no name there is nothing to propose, and the message
        // shows how names are spelled.
        if (Options::sorteDe(cle) == Options::Sorte::TOUCHE) {
            const std::string minuscules = NomsDeTouches::enMinuscules(rogner(entree.valeur));
            conseil = minuscules.empty() ? "write a key name as SDL 1.2 spells it, such as left "
                                          "ctrl, return or space"
                                        : "write " + minuscules + ", in lower case";
        }
        ajouter(CONFIG.nom, entree.ligneValeur,
                '"' + cle + "\" is " + montrer(entree.valeur) +
                    ", and the browser ends with \"Application(): " + echapper(defaut) + "\" — " +
                    conseil,
                Gravite::FATALE);
    }
    // Then every two actions given one key: a value refused above stands
    // for no key, the default for one not given. Defaults never clash, so
    // one of the two is written; the finding stands on the later line.
    Options::Touches touches = Options::TOUCHES_PAR_DEFAUT;
    Options::Donnees donnees{};
    std::array<int, Options::NOMBRE_ACTIONS> lignes{};
    for (int action = 0; action < Options::NOMBRE_ACTIONS; ++action) {
        const auto trouve = sesReglages.find(Options::CLES_TOUCHES[action]);
        if (trouve != sesReglages.end()) {
            donnees[action] = true;
            lignes[action] = trouve->second.ligneValeur;
            touches[action] = Options::lireTouche(trouve->second.valeur);
        }
    }
    for (const auto& [premiere, seconde] : Options::conflitsDeTouches(touches)) {
        ajouter(CONFIG.nom, std::max(lignes[premiere], lignes[seconde]),
                "two actions have the same key, and the browser ends with \"Application(): " +
                    Options::texteDeConflit(touches, donnees, premiere, seconde) +
                    "\" — give each action a key of its own",
                Gravite::FATALE);
    }
}

// True when one typing mistake separates the two: a letter too many or too few, a wrong letter, or
// two neighbours exchanged. Identical words give false, and the code below relies on their being
// different.
bool Verificateur::uneFauteDe(const std::string& ecrit, const std::string& cle)
{
    if (ecrit == cle) {
        return false;
    }
    const std::string& court = ecrit.size() <= cle.size() ? ecrit : cle;
    const std::string& long_ = ecrit.size() <= cle.size() ? cle : ecrit;
    std::size_t i = 0;
    // i stops at the first difference, or at the end of the shorter word. Testing against court is
    // enough, since long_ is at least as long.
    while (i < court.size() && court[i] == long_[i]) {
        ++i;
    }
    if (long_.size() == court.size() + 1) {
        // One letter more: skipping it in the longer word must make the ends equal. For "colum"
        // and "column" i is 5, and both remainders are empty. Positions equal to the size are
        // allowed in compare().
        return court.compare(i, std::string::npos, long_, i + 1, std::string::npos) == 0;
    }
    if (long_.size() != court.size()) {
        return false;
    }
    // The words have the same length and differ, so i is inside both and i + 1 is at most the
    // size. What follows the differing letter must be equal.
    const bool changee =
        court.compare(i + 1, std::string::npos, long_, i + 1, std::string::npos) == 0;
    // For "widht" and "width" i is 3, h and t are crossed, and nothing remains after them. The
    // test on i + 1 comes first, because it keeps the letters and the position i + 2 within the
    // words.
    const bool echangees =
        i + 1 < court.size() && court[i] == long_[i + 1] && court[i + 1] == long_[i] &&
        court.compare(i + 2, std::string::npos, long_, i + 2, std::string::npos) == 0;
    return changee || echangees;
}

void Verificateur::conseillerCles()
{
    // Required and optional keys together: a mistyped optional key is found by no lookup, since it
    // simply leaves the default in force.
    std::vector<std::string> connues;
    for (const Application::Reglage& reglage : Application::REGLAGES) {
        connues.emplace_back(reglage.cle);
    }
    for (const std::string& cle : Options::clesFacultatives()) {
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
        // Only optional keys come this far, as required ones behind blanks were passed over above.
        // The browser does not stop for them, hence mere advice.
        if (nette != entree.cle && connue(nette)) {
            ajouter(CONFIG.nom, entree.ligne,
                    "the key " + montrer(entree.cle) +
                        " has blanks or a carriage return around "
                        "it, so the browser does not read it and " +
                        nette +
                        " keeps its default — "
                        "write " +
                        nette + " with nothing around it",
                    Gravite::CONSEIL);
            continue;
        }
        // All the keys one mistake away are gathered, since a short key may be close to several. A
        // key close to none is left without a finding.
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
            // Three candidates read "a, b or c"; the last one is joined with " or ".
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
    // All three are looked up before any test, so that each missing one is reported, even if the
    // layout cannot be judged.
    const std::optional<int> f = nombre(Application::CLE_TAILLE_POLICE);
    const std::optional<int> nx = nombre(Application::CLE_COLONNES);
    const std::optional<int> ny = nombre(Application::CLE_RANGEES);
    // A missing or unreadable number of columns leaves nothing to judge, and one that the
    // Application refuses is reported by verifierColonnes().
    if (!nx || !Application::defautDeColonnes(*nx).empty()) {
        return;
    }
    // The browser judges the values that config.txt gives before the screen
    // opens; a missing one fails later, at its own lookup.
    const std::string defaut =
        Interface::defautDeDisposition(f, *nx, ny, nombreSiDefini(Application::CLE_LARGEUR_ICONE),
                                       nombreSiDefini(Application::CLE_HAUTEUR_ICONE));
    if (defaut.empty()) {
        // saDisposition is set only when the layout was not refused and all three numbers are
        // known. Without it verifierTaillesIcones() compares nothing, so this must run first.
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
    // The size may be any int, so doubling it is done in long long to avoid overflow. Exactly half
    // the height still passes: on a screen of 240 pixels, 120 would be accepted and 121 reported.
    if (!f || 2 * static_cast<long long>(*f) <= Ecran::HAUTEUR ||
        !facultatifs().confirmation) {
        return;
    }
    // f has a value only if nombre() found this setting, so at() cannot fail here.
    const Enregistrement& entree = sesReglages.at(Application::CLE_TAILLE_POLICE);
    ajouter(CONFIG.nom, entree.ligneValeur,
            montrer(entree.cle) + " is " + montrer(entree.valeur) +
                ", so with confirm-delete the Delete question and its hint \"A : Delete\" "
                "overlap on the " +
                std::to_string(Ecran::HAUTEUR) +
                " pixels of the screen — make it at most " +
                std::to_string(Ecran::HAUTEUR / 2),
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
    // Building the table looks up both settings, so a missing one is reported even when there is
    // no layout. A cell of 0 then only fills the field; the loop stops at the missing layout
    // before comparing it.
    const Mesure mesures[] = {
        {Application::CLE_LARGEUR_ICONE, nombre(Application::CLE_LARGEUR_ICONE),
         saDisposition ? saDisposition->cw : 0, "wider",
         "each icon partly in the cell to its left"},
        {Application::CLE_HAUTEUR_ICONE, nombre(Application::CLE_HAUTEUR_ICONE),
         saDisposition ? saDisposition->rh : 0, "taller", "each label in the row below its icon"},
    };
    for (const Mesure& mesure : mesures) {
        // An icon exactly as large as the cell passes, which agrees with the "at most" of the
        // advice.
        if (!saDisposition || !mesure.taille || *mesure.taille <= mesure.cellule) {
            continue;
        }
        const Enregistrement& entree = sesReglages.at(mesure.cle);
        ajouter(CONFIG.nom, entree.ligneValeur,
                montrer(entree.cle) + " is " + montrer(entree.valeur) + ", " + mesure.sens +
                    " than a grid cell (" + std::to_string(saDisposition->cw) + "×" +
                    std::to_string(saDisposition->rh) + "), so the browser places " + mesure.effet +
                    " — make it at most " + std::to_string(mesure.cellule),
                Gravite::PLUS_TARD);
    }
}

void Verificateur::verifierPolice()
{
    // Both settings are looked up before the test, so that a missing size is reported even when
    // the font is missing too.
    const Enregistrement* famille = trouver(Application::CLE_POLICE);
    const std::optional<int> taille = nombre(Application::CLE_TAILLE_POLICE);
    if (famille == nullptr || !taille) {
        return;
    }
    // Asked before TTF_OpenFont(), so that a folder or another special file is named for what it
    // is and is not opened as a font.
    if (const char* autre = Lecteur::natureDe(famille->valeur)) {
        ajouter(CONFIG.nom, famille->ligneValeur,
                "the font " + montrer(famille->valeur) + " is " + autre +
                    ", not a regular file, and the browser ends with \"TTF_OpenFont(): " +
                    echapper(Lecteur::defautDeFichier(famille->valeur)) +
                    "\" — put a TrueType font file in its place",
                Gravite::FATALE);
        return;
    }
    // The font is opened at the configured size and closed at once: only success matters. SDL_ttf
    // must have been initialised by then, or any font would fail.
    TTF_Font* police = TTF_OpenFont(famille->valeur.c_str(), *taille);
    if (police != nullptr) {
        TTF_CloseFont(police);
        return;
    }
    ajouter(CONFIG.nom, famille->ligneValeur,
            "the font " + montrer(famille->valeur) + " does not open at size " +
                std::to_string(*taille) + " (TTF_OpenFont: " + echapper(TTF_GetError()) + ") — " +
                remede(CONFIG.nom, famille->valeur,
                       existe(famille->valeur) ? "name a TrueType font file" : CORRIGER_CHEMIN),
            Gravite::FATALE);
}
