// The reading of config.txt, apps.txt and icons.txt: line ends, byte-order
// marks, NUL bytes, repeated and cut keys.

#include "Commandes.h"
#include "Enregistrement.h"
#include "Lecteur.h"
#include "Verificateur.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "Interne.h"
#include "Reparation.h"

using namespace verification;

namespace verification {

// clang-format off
const Verificateur::Fichier CONFIG = {
    "config.txt", '=', "\"=\"", "key", "value", "key=value",
    nullptr, Gravite::FATALE};
// The address of each of these descriptions serves as its identity: estConfiguration() compares it
// with &CONFIG and signalerNuls() with &APPS. Pass the objects themselves by reference; a copy
// would be taken for neither and its findings would get the wrong wording and gravity.
const Verificateur::Fichier APPS = {
    "apps.txt", '\t', "TAB", "extension", "program path", "extension, TAB, program path",
    Application::APPS_CORROMPU, Gravite::MESSAGE};
// A non-null message, here as in APPS, is what consequence() adds to a finding. CONFIG has none,
// so its findings say instead how the browser ends.
const Verificateur::Fichier ICONES = {
    "icons.txt", '\t', "TAB", "extension", "image path", "extension, TAB, image path",
    Application::ICONES_CORROMPU, Gravite::MESSAGE};
// clang-format on

const char* const SANS_CR = "save the file with LF line breaks";

// Gives the bracketed end of an advice, in one of three forms: why --fix leaves the file alone,
// what it does once the .orig is moved away, or simply what it does. The obstacle is asked first,
// since moving the .orig would not help a file that --fix does not touch.
std::string parLaReparation(const std::string& nom, const std::string& fait)
{
    const std::string obstacle = Reparation::obstacle(nom);
    if (!obstacle.empty()) {
        return "(vitrine-check --fix leaves " + nom + " alone: " + obstacle + ")";
    }
    struct stat etat;
    // lstat() looks at the name itself, so a symbolic link called .orig counts as being in the way
    // even when its target does not exist.
    if (lstat((nom + ".orig").c_str(), &etat) == 0) {
        return "(vitrine-check --fix " + fait + ", once " + nom + ".orig is moved away)";
    }
    return "(vitrine-check --fix " + fait + ")";
}

// Cuts at line feeds only and returns at least one line: "" gives one empty line, and "a\n" gives
// "a" and "". Index i in the result is therefore the number of line feeds before that line, which
// signalerAbsence() adds to the entry's first line.
std::vector<std::string> lignesDe(const std::string& texte)
{
    std::vector<std::string> lignes;
    std::string::size_type debut = 0;
    for (;;) {
        const std::string::size_type saut = texte.find('\n', debut);
        // Without a further line feed, saut is npos and the count stays larger than what remains;
        // substr() then stops at the end of the text.
        lignes.push_back(texte.substr(debut, saut - debut));
        if (saut == std::string::npos) {
            return lignes;
        }
        debut = saut + 1;
    }
}

// Takes spaces, TABs and carriage returns off both ends but leaves line feeds, so a key of several
// lines must go through lignesDe() first. For "\tab \r" debut is 1 and the last kept character is
// at 2, so the length is 2 - 1 + 1 = 2.
std::string rogner(const std::string& texte)
{
    const char* const blancs = " \t\r";
    const std::string::size_type debut = texte.find_first_not_of(blancs);
    if (debut == std::string::npos) {
        return std::string();
    }
    return texte.substr(debut, texte.find_last_not_of(blancs) - debut + 1);
}

// Makes control characters visible so that a message stays on one line. A backslash is not
// doubled, so the result is for reading and cannot be turned back into the original text with
// certainty.
std::string echapper(const std::string& texte)
{
    std::string resultat;
    for (char c : texte) {
        // Where char is signed, a byte of 0x80 or more would be negative and pass the test below
        // 0x20. As unsigned it falls through to the last branch, and UTF-8 letters come out
        // unchanged.
        const unsigned char octet = static_cast<unsigned char>(c);
        if (c == '\n') {
            resultat += "\\n";
        } else if (c == '\r') {
            resultat += "\\r";
        } else if (c == '\t') {
            resultat += "\\t";
        } else if (octet < 0x20 || octet == 0x7F) {
            // Exactly enough for a backslash, an x, two hexadecimal digits and the closing NUL:
            // byte 0x1B becomes \x1B.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", octet);
            resultat += code;
        } else {
            resultat += c;
        }
    }
    return resultat;
}

// Joins names as in a sentence: "a", "a and b", "a, b and c". The test for the first name comes
// before the one for the last, so a single name gets no " and ". No names give an empty text.
std::string enumerer(const std::vector<std::string>& noms)
{
    std::string texte;
    for (std::size_t i = 0; i < noms.size(); ++i) {
        texte += i == 0 ? "" : i + 1 == noms.size() ? " and " : ", ";
        texte += noms[i];
    }
    return texte;
}

}  // namespace verification

namespace {

// What a corrupt entry of the file does beyond what the finding says, or "".
std::string consequence(const Verificateur::Fichier& fichier)
{
    // The text starts with a comma because callers put it in the middle of a sentence, between
    // what is wrong and the advice.
    return fichier.message == nullptr
               ? std::string()
               : std::string(", and every start shows \"") + fichier.message + '"';
}

bool estConfiguration(const Verificateur::Fichier& fichier) { return &fichier == &CONFIG; }

bool estFacultative(const std::string& cle)
{
    const std::vector<std::string> cles = Options::clesFacultatives();
    return std::find(cles.begin(), cles.end(), cle) != cles.end();
}

// The three bytes of U+FEFF in UTF-8. signalerMarqueOrdre() compares and cuts three bytes, so the
// length there must follow this text.
const char* const MARQUE_ORDRE = "\xEF\xBB\xBF";

int compter(const std::string& texte, char c)
{
    return static_cast<int>(std::count(texte.begin(), texte.end(), c));
}

// Only line breaks and carriage returns: what --fix removes after the last
// entry.
bool queDesSauts(const std::string& texte)
{
    // An empty text passes too. examiner() relies on it: a file that ends in one line feed leaves
    // a last entry whose key is empty.
    return texte.find_first_not_of("\r\n") == std::string::npos;
}

}  // namespace

/* The reading loop and what it finds */

std::optional<std::vector<Enregistrement>> Verificateur::lire(
    const Fichier& fichier, const std::function<void(const Enregistrement&, int)>& traiter)
{
    // The result tells three cases apart: nullopt for an absent file, an empty list for one that
    // was refused or could not be read, which is already reported here, and otherwise the entries,
    // those that examiner() turned down included.
    std::string texte;
    std::string refus;
    const Lecteur::Lecture lecture = Lecteur::lireTexte(fichier.nom, texte, refus);
    if (lecture == Lecteur::Lecture::ABSENTE) {
        return std::nullopt;
    }
    if (lecture == Lecteur::Lecture::REFUSEE) {
        // This form names the file, as the browser's own message does, while the finding itself
        // begins with "the file".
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
    // The entries are gathered before any is judged, because the checks on line ends need to know
    // which one is last and the search for hidden settings must see all the keys.
    Enregistrement::lire(flux, fichier.separateur,
                                     [&lus](const Enregistrement& lu) { lus.push_back(lu); });
    // Findings from here on belong to this reading. The index is kept, and not an iterator,
    // because adding to the list may move its elements.
    const std::size_t premierConstat = sesConstats.size();
    if (lecture == Lecteur::Lecture::ILLISIBLE) {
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
    // These checks run before the entries are handed to traiter. The first two may claim a missing
    // setting through expliquerAbsences(), and the one that comes first explains it: a key hidden
    // by a lone carriage return is not reported again for the byte-order mark.
    signalerFinsDeLigne(fichier, lus);
    signalerMarqueOrdre(fichier, lus);
    signalerNuls(fichier, lus);

    std::map<std::string, int> vues;  // the line of each key's first entry
    for (const Enregistrement& entree : lus) {
        // The search comes before the key is recorded, so that an entry is not taken for a
        // repetition of itself. Entries that examiner() turns down never reach vues and cannot be
        // named as the first of a pair.
        const auto vue = vues.find(entree.cle);
        const Enregistrement::Refus refus = Enregistrement::refusDe(entree, vue != vues.end());
        if (!examiner(fichier, entree, refus)) {
            continue;
        }
        if (refus == Enregistrement::Refus::CLE_REPETEE) {
            // The second argument is the line of the first entry with this key, and 0 marks a
            // first appearance. Lines are counted from 1, so the two cannot be confused.
            traiter(entree, vue->second);
        } else {
            vues.emplace(entree.cle, entree.ligneValeur);
            traiter(entree, 0);
        }
    }
    // The checks above went over the whole file one after the other, and the loop then added its
    // own findings and those of traiter. Sorting brings them back to the order of the lines.
    trierDepuis(premierConstat);
    return lus;
}

// Reports what the browser refuses in an entry and returns whether the entry goes on to traiter. A
// repeated key does go on, since the line of its first entry is known only to lire().
bool Verificateur::examiner(const Fichier& fichier, const Enregistrement& entree,
                            Enregistrement::Refus refus)
{
    const std::string l = std::to_string(entree.ligne);
    const std::string sep = fichier.nomSeparateur;
    const std::string suite = consequence(fichier);
    const std::string& cle = entree.cle;
    const bool premiere = entree.debut == 0;
    // What is left after the last real entry: no separator, and a key that is empty or made of
    // line breaks alone. For "a=1\n" it is an empty key, for "a=1\n\n" a key of one line feed. The
    // first entry is excepted, for nothing comes before it.
    const bool apresLaFin = !entree.aSeparateur && !premiere && queDesSauts(cle);
    switch (refus) {
    case Enregistrement::Refus::CLE_VIDE:
        if (apresLaFin) {
            ajouter(fichier.nom, entree.ligne,
                    "a line break follows the last entry" + suite + " — remove it " +
                        parLaReparation(fichier.nom),
                    fichier.gravite);
        } else if (premiere && !entree.aSeparateur) {
            // An empty key without separator in the first entry means that there was nothing to
            // read. Only a fatal file must exist, so the others may also be removed.
            ajouter(fichier.nom, entree.ligne,
                    "the file is empty" + suite + " — write its entries, one " + fichier.modele +
                        " per line" +
                        (fichier.gravite == Gravite::FATALE ? "" : ", or remove the file"),
                    fichier.gravite);
        } else {
            // Here the separator is certainly present: an empty key without one is either the
            // first entry or what follows the last, and both were dealt with above.
            ajouter(fichier.nom, entree.ligne,
                    "line " + l + " begins with " + sep + ": the " + fichier.nomCle + " is empty" +
                        suite + " — write the " + fichier.nomCle + " before the " + sep,
                    fichier.gravite);
        }
        return false;
    case Enregistrement::Refus::VALEUR_VIDE:
        if (entree.aSeparateur) {
            // The finding stands on the line of the value and not on the entry's first line, since
            // a key may run over several lines before its separator.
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
    case Enregistrement::Refus::AUCUN:
        // The browser accepts such an entry, since its key is not empty and it has a value, so
        // this is only advice. Returning false still keeps it from traiter, which would otherwise
        // report a key made of line breaks.
        if (apresLaFin) {
            ajouter(
                fichier.nom, entree.ligne,
                "empty lines follow the last entry — remove them " + parLaReparation(fichier.nom),
                Gravite::CONSEIL);
            return false;
        }
        break;
    // No finding here: the entry passes, and traiter calls signalerDoublon() with the line of the
    // first one.
    case Enregistrement::Refus::CLE_REPETEE: break;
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

// Goes once over the entries to note the first line of each kind of ending, then reports at most
// one finding on CRLF or a final carriage return, and at most one on lone carriage returns. A
// whole file saved the wrong way thus gives one finding and not one per line.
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
            // A carriage return and line feed inside a key come from a line without separator that
            // ended in CRLF. The first line found is kept.
            if (i + 1 < cle.size() && cle[i + 1] == '\n') {
                crlf = crlf != 0 ? crlf : ligne;
            } else if (i + 1 < cle.size()) {
                if (joint == nullptr) {
                    seul = ligne;
                    joint = &entree;
                    dansLaCle = true;
                }
            } else if (finale && !entree.aSeparateur) {
                // The last line of the file has no separator and ends in a carriage return. In an
                // entry with a separator, a carriage return here would stand just before it and
                // end no line.
                derniere = ligne;
            }
        }
        const std::string& valeur = entree.valeur;
        // An entry without separator carries the value of the one before it, where its carriage
        // returns were already counted.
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
                // i is the first carriage return of the final run, so the rest of the value is
                // nothing else: "v\r\r" has size 3 and i = 1, which gives 2.
                retoursFinaux = static_cast<int>(valeur.size() - i);
                derniereOtee = facultative;
            } else if (facultative && i + 1 == valeur.size()) {
                crlfOte = crlfOte != 0 ? crlfOte : entree.ligneValeur;
            } else {
                crlf = crlf != 0 ? crlf : entree.ligneValeur;
            }
            // What remains of the value belongs to the run just counted; another turn would count
            // its tail again and overwrite retoursFinaux.
            break;
        }
    }
    if (crlf != 0) {
        ajouter(fichier.nom, crlf,
                "line " + std::to_string(crlf) +
                    " ends in a carriage return and a line break (CRLF), and the browser keeps "
                    "the carriage return as part of the value — save the file with plain line "
                    "breaks " +
                    parLaReparation(fichier.nom),
                Gravite::CONSEIL);
    } else if (crlfOte != 0) {
        ajouter(fichier.nom, crlfOte,
                "line " + std::to_string(crlfOte) +
                    " ends in a carriage return and a line break (CRLF); the browser drops the "
                    "carriage return from the value of an optional setting, but would keep it "
                    "in any other — save the file with plain line breaks " +
                    parLaReparation(fichier.nom),
                Gravite::CONSEIL);
    } else if (derniere != 0 && joint == nullptr) {
        const std::string l = std::to_string(derniere);
        const std::string que = fichier.nomValeur;
        ajouter(fichier.nom, derniere,
                retoursFinaux == 1 && derniereOtee
                    ? "line " + l +
                          " ends in a carriage return, which the browser drops from "
                          "the value of an optional setting — remove it all the same " +
                          parLaReparation(fichier.nom)
                : retoursFinaux == 1
                    ? "line " + l +
                          " ends in a carriage return, which the browser keeps as part "
                          "of the " +
                          que + " — remove it " + parLaReparation(fichier.nom)
                    : "line " + l + " ends in " + std::to_string(retoursFinaux) +
                          " carriage returns, which the browser keeps as part of the " + que +
                          (derniereOtee ? ", all but the last" : "") + " — remove them " +
                          parLaReparation(fichier.nom),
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
    // For apps.txt and icons.txt the fault shows when a file is opened or drawn, not at the start.
    // For config.txt it is advice unless a required setting turns out to be swallowed, which makes
    // it fatal below.
    Gravite gravite = estConfiguration(fichier) ? Gravite::CONSEIL : Gravite::PLUS_TARD;
    if (estConfiguration(fichier)) {
        // The keys that stand at the start of a line so joined.
        std::vector<std::string> noms;
        for (const Enregistrement& entree : lus) {
            // Puts the line back together and cuts it at the carriage returns. From
            // "a=1\rb=2\rc=3" the first piece, "a=1", is dropped because it stands at a true start
            // of line, and the names b and c remain.
            std::istringstream morceaux(entree.cle + '=' + entree.valeur);
            std::string morceau;
            std::getline(morceaux, morceau, '\r');
            while (std::getline(morceaux, morceau, '\r')) {
                noms.push_back(morceau.substr(0, morceau.find('=')));
            }
        }
        // This also claims the names in sesAbsences, so that trouver() does not report the same
        // settings as missing a second time.
        const std::vector<std::string> absentes = expliquerAbsences(lus, noms);
        if (!absentes.empty()) {
            // One key is named and the others counted: three absent keys give the first name " and
            // 2 more keys are missing".
            const std::size_t autres = absentes.size() - 1;
            texte += ", and " + montrer(absentes.front()) +
                     (autres == 0
                          ? std::string(" is missing")
                          : " and " + std::to_string(autres) +
                                (autres == 1 ? " more key are missing" : " more keys are missing"));
            gravite = Gravite::FATALE;
        }
    }
    ajouter(fichier.nom, seul, texte + " — " + SANS_CR, gravite);
}

void Verificateur::signalerMarqueOrdre(const Fichier& fichier,
                                       const std::vector<Enregistrement>& lus)
{
    // Needs at least one entry. lire() returns before this call for a refused or unreadable file,
    // and reading an empty text still hands over one entry, with an empty key.
    const std::string& cle = lus.front().cle;
    // compare() shortens its range for a key of fewer than three bytes, which then simply differs.
    // Once it matches, substr(3) cannot go past the end.
    if (cle.compare(0, 3, MARQUE_ORDRE) != 0) {
        return;
    }
    const std::string sans = cle.substr(3);
    std::string texte =
        "line 1 begins with a UTF-8 byte-order mark, which the browser reads as "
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

// Key and value are judged apart, so one entry may give two findings, on different lines if the
// key spans several.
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
        // A value carried over from the entry before is not judged again. An empty result means
        // that the path has no fault.
        const std::string defaut =
            entree.aSeparateur ? Commandes::defautDeChemin(entree.valeur) : std::string();
        if (defaut.empty()) {
            continue;
        }
        // The paths that become part of shell lines: the browser runs none
        // that would hold the byte.
        const bool programme = &fichier == &APPS;
        const bool depart = estConfiguration(fichier) && entree.cle == Application::CLE_DEPART;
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
        // The same byte weighs differently by its place: fatal in the starting folder, which stops
        // the browser, felt later in a program path, which fails when a file is opened, and mere
        // advice elsewhere.
        ajouter(fichier.nom, entree.ligneValeur,
                "the " + std::string(fichier.nomValeur) + " " + montrer(entree.valeur) + " of " +
                    montrer(entree.cle) + ": " + defaut + refus + " — remove it",
                depart      ? Gravite::FATALE
                : programme ? Gravite::PLUS_TARD
                            : Gravite::CONSEIL);
    }
}

// Keeps the names that are required settings, that no entry gives exactly, and that nothing has
// explained yet. The order of the tests matters: insert() comes last, so a name that fails an
// earlier test is not marked as explained. A name listed twice is returned once.
std::vector<std::string> Verificateur::expliquerAbsences(const std::vector<Enregistrement>& lus,
                                                         const std::vector<std::string>& noms)
{
    std::vector<std::string> absentes;
    for (const std::string& nom : noms) {
        const bool donnee = std::any_of(lus.begin(), lus.end(),
                                        [&nom](const Enregistrement& e) { return e.cle == nom; });
        if (cleConnue(nom) != nullptr && !donnee && sesAbsences.insert(nom).second) {
            absentes.push_back(nom);
        }
    }
    return absentes;
}

// The sort is stable, so findings on one line keep the order in which they were made, and those
// before premier, from other readings, do not move.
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
    // Without a "." there is nothing to say. With one, Element::extensionDe() gives the form to
    // propose, and when it finds none the advice is only to remove the ".".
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
    // Set aside until the whole file is read: whether such a key hides a setting depends on
    // sesReglages, which a later line may still complete.
    std::vector<Enregistrement> coupees;
    const std::size_t premierConstat = sesConstats.size();
    const std::optional<std::vector<Enregistrement>> lus =
        lire(CONFIG, [&](const Enregistrement& entree, int premiere) {
            if (premiere != 0) {
                signalerDoublon(CONFIG, entree, premiere);
                return;
            }
            // The same entry is kept twice: by key for the lookups, and in file order in sesCles,
            // which signalerAbsence() and conseillerCles() go through. Repetitions enter neither,
            // so the first value stands.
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
    // False only for an empty file, whose single entry has neither key nor separator. trouver()
    // then reports no missing key.
    saConfigurationRemplie = premier.aSeparateur || !premier.cle.empty();
    // A new setting goes on the line after the last, unless the file ends
    // in a line break.
    const bool finOuverte =
        dernier.aSeparateur || (!dernier.cle.empty() && dernier.cle.back() != '\n');
    saLigneFin = dernier.ligneValeur + (finOuverte ? 1 : 0);

    // A key run on over several lines is explained here only when it hides
    // no setting: otherwise the lookup of that setting tells the story.
    for (const Enregistrement& entree : coupees) {
        bool cache = false;
        for (const std::string& ligne : lignesDe(entree.cle)) {
            const std::string nom = rogner(ligne);
            // A line hides a setting if, trimmed, it is a required key that no entry gives. If the
            // setting also stands correctly elsewhere, nothing is hidden and the cut key is
            // explained here.
            cache = cache || (cleConnue(nom) != nullptr && sesReglages.count(nom) == 0);
        }
        if (!cache) {
            signalerCleCoupee(CONFIG, entree, Gravite::CONSEIL);
        }
    }
    // lire() has sorted its own findings, but those on cut keys were added after it; sorting from
    // the same index puts them in their place.
    trierDepuis(premierConstat);
}

/* apps.txt and icons.txt */

void Verificateur::lireApplications()
{
    // The result is not used: unlike config.txt, an absent apps.txt is no finding. The entries
    // that pass go to sesApplications, first appearances only.
    lire(APPS, [this](const Enregistrement& entree, int premiere) {
        if (premiere != 0) {
            signalerDoublon(APPS, entree, premiere);
            return;
        }
        sesApplications.push_back(entree);
        // A cut key gets this one finding. Judging its extension as well would blame a "." that
        // may belong to another line.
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
        // verifierImage() leaves the surface to its caller, and only its findings matter here, so
        // it is freed at once. SDL_FreeSurface() accepts a null pointer.
        SDL_FreeSurface(
            verifierImage(ICONES.nom, entree.ligneValeur,
                          "the image " + montrer(entree.valeur) + " of " + montrer(entree.cle),
                          entree.valeur, premiere == 0 ? Usage::ICONE : Usage::ECARTEE));
        // Both findings stand on the line of the value, so the stable sort in lire() keeps the one
        // on the image ahead of the one on the repetition.
        if (premiere != 0) {
            signalerDoublon(ICONES, entree, premiere);
        }
    });
}
