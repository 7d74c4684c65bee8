#include "Application.h"

#include "Interface.h"
#include "Reveil.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <thread>

extern char** environ;

/* Construction and settings */

Application::Application()
{
    std::string texte;
    std::string refus;
    const Lecture config = lireTexte("config.txt", texte, refus);
    if (config == Lecture::REFUSEE) {
        erreurFatale("Application(): ", "config.txt " + refus);
    }
    if (config != Lecture::ABSENTE) {
        std::istringstream flux(texte);
        lireEnregistrements(flux, '=', [this](const Enregistrement& reglage) {
            if (refusDe(reglage, sesValeurs.count(reglage.cle) != 0) != Refus::AUCUN) {
                erreurFatale("Application(): ", CONFIG_CORROMPU);
            }
            sesValeurs.emplace(reglage.cle, reglage.valeur);
        });
    }

    sonRepertoireCourant = getSaValeur(CLE_DEPART);
    // Every path built from it would be cut at the byte: entering a folder
    // would show the start folder again.
    const std::string depart = defautDeChemin(sonRepertoireCourant);
    if (!depart.empty()) {
        erreurFatale("Application(): ", "default-directory cannot be used: " + depart);
    }

    // Refused as a missing apps.txt is, with the message of a corrupt one.
    const Lecture apps = lireTexte("apps.txt", texte, refus);
    if (apps == Lecture::REFUSEE) {
        ajouterErreur(APPS_CORROMPU);
    } else if (apps != Lecture::ABSENTE) {
        std::istringstream flux(texte);
        lireEnregistrements(flux, '\t', [this](const Enregistrement& association) {
            if (refusDe(association, sesApplications.count(association.cle) != 0) != Refus::AUCUN) {
                ajouterErreur(APPS_CORROMPU);
                return;
            }
            sesApplications.emplace(association.cle, association.valeur);
        });
    }

    // Digits past an int would wrap into some other number at every atoi.
    for (const Reglage& reglage : REGLAGES) {
        if (reglage.nature == Nature::NOMBRE && estDefinie(reglage.cle)) {
            const std::string defaut = defautDeNombre(reglage.cle, getSaValeur(reglage.cle));
            if (!defaut.empty()) {
                erreurFatale("Application(): ", defaut);
            }
        }
    }
    const int colonnes = std::atoi(getSaValeur(CLE_COLONNES).c_str());
    const std::string defaut = defautDeColonnes(colonnes);
    if (!defaut.empty()) {
        erreurFatale("Application(): ", defaut);
    }
    sonContenu.assign(LIGNES, std::vector<Element*>(colonnes, nullptr));

    sesFacultatifs = lireReglages(sesValeurs);
    if (!sesFacultatifs.refus.empty()) {
        erreurFatale("Application(): ", sesFacultatifs.refus);
    }
}

Application::~Application() { viderContenu(); }

/* Optional settings */

// The key codes of SDL 1.2 (SDLKey) and the names SDL_GetKeyName gives them.
namespace {
struct NomDeTouche {
    int code;
    const char* nom;
};

// clang-format off
const NomDeTouche NOMS_FIXES[] = {
    {8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"}, {19, "pause"},
    {27, "escape"}, {32, "space"}, {33, "!"}, {34, "\""}, {35, "#"}, {36, "$"}, {38, "&"},
    {39, "'"}, {40, "("}, {41, ")"}, {42, "*"}, {43, "+"}, {44, ","}, {45, "-"}, {46, "."},
    {47, "/"}, {58, ":"}, {59, ";"}, {60, "<"}, {61, "="}, {62, ">"}, {63, "?"}, {64, "@"},
    {91, "["}, {92, "\\"}, {93, "]"}, {94, "^"}, {95, "_"}, {96, "`"}, {127, "delete"},
    {266, "[.]"}, {267, "[/]"}, {268, "[*]"}, {269, "[-]"}, {270, "[+]"}, {271, "enter"},
    {272, "equals"}, {273, "up"}, {274, "down"}, {275, "right"}, {276, "left"},
    {277, "insert"}, {278, "home"}, {279, "end"}, {280, "page up"}, {281, "page down"},
    {300, "numlock"}, {301, "caps lock"}, {302, "scroll lock"}, {303, "right shift"},
    {304, "left shift"}, {305, "right ctrl"}, {306, "left ctrl"}, {307, "right alt"},
    {308, "left alt"}, {309, "right meta"}, {310, "left meta"}, {311, "left super"},
    {312, "right super"}, {313, "alt gr"}, {314, "compose"}, {315, "help"},
    {316, "print screen"}, {317, "sys req"}, {318, "break"}, {319, "menu"}, {320, "power"},
    {321, "euro"}, {322, "undo"},
};
// clang-format on

// The names made of a prefix and a number: the digits, the letters, the
// international keys, the keypad digits and the function keys.
struct SerieDeTouches {
    int premier;
    int nombre;
    const char* avant;
    const char* apres;
    bool lettre;  // the name is the letter, not a number
};

const SerieDeTouches SERIES[] = {
    {48, 10, "", "", false},    {97, 26, "", "", true},    {160, 96, "world ", "", false},
    {256, 10, "[", "]", false}, {282, 15, "f", "", false},
};

std::string nomDansSerie(const SerieDeTouches& serie, int rang)
{
    if (serie.lettre) {
        return std::string(1, static_cast<char>('a' + rang));
    }
    const int numero = serie.premier == 282 ? rang + 1 : rang;
    return serie.avant + std::to_string(numero) + serie.apres;
}

// Every name, built once: the table for both directions.
const std::map<int, std::string>& nomsDeTouches()
{
    static const std::map<int, std::string> noms = [] {
        std::map<int, std::string> table;
        for (const NomDeTouche& touche : NOMS_FIXES) {
            table.emplace(touche.code, touche.nom);
        }
        for (const SerieDeTouches& serie : SERIES) {
            for (int rang = 0; rang < serie.nombre; ++rang) {
                table.emplace(serie.premier + rang, nomDansSerie(serie, rang));
            }
        }
        return table;
    }();
    return noms;
}

// A carriage return before the line break, as a config.txt written with
// CR LF line ends leaves on every value but the last, is not part of it.
std::string sansRetourChariot(const std::string& valeur)
{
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
    if (valeur.empty() || valeur.size() > 9 ||
        valeur.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    const int secondes = std::stoi(valeur);
    return secondes == 0 || (secondes >= Application::EXTINCTION_MIN &&
                             secondes <= Application::EXTINCTION_MAX)
               ? secondes
               : -1;
}

const Application::Choix* choixDe(const std::string& cle)
{
    for (const Application::Choix& choix : Application::CHOIX) {
        if (cle == choix.cle) {
            return &choix;
        }
    }
    return nullptr;
}
}  // namespace

int Application::codeDeTouche(const std::string& nom)
{
    // The SDL 1.2 that runs over SDL 2 (sdl12-compat, 1.2.60) spells the
    // semicolon key so: a name copied from its SDL_GetKeyName works too.
    if (nom == ");") {
        return ';';
    }
    for (const auto& [code, son_nom] : nomsDeTouches()) {
        if (son_nom == nom) {
            return code;
        }
    }
    return -1;
}

int Application::lireTouche(const std::string& valeur)
{
    return codeDeTouche(sansRetourChariot(valeur));
}

const char* Application::nomDeTouche(int code)
{
    const auto trouve = nomsDeTouches().find(code);
    return trouve == nomsDeTouches().end() ? nullptr : trouve->second.c_str();
}

std::vector<std::string> Application::clesFacultatives()
{
    std::vector<std::string> cles;
    for (const Choix& choix : CHOIX) {
        cles.emplace_back(choix.cle);
    }
    cles.insert(cles.end(), CLES_TOUCHES.begin(), CLES_TOUCHES.end());
    cles.emplace_back(CLE_EXTINCTION);
    return cles;
}

Application::Sorte Application::sorteDe(const std::string& cle)
{
    if (choixDe(cle) != nullptr) {
        return Sorte::CHOIX;
    }
    if (cle == CLE_EXTINCTION) {
        return Sorte::DUREE;
    }
    const auto touche = std::find(CLES_TOUCHES.begin(), CLES_TOUCHES.end(), cle);
    return touche == CLES_TOUCHES.end() ? Sorte::AUCUNE : Sorte::TOUCHE;
}

std::string Application::defautDeReglage(const std::string& cle, const std::string& valeur)
{
    const std::string lue = sansRetourChariot(valeur);
    switch (sorteDe(cle)) {
    case Sorte::CHOIX: {
        const Choix* choix = choixDe(cle);
        if (lue == choix->non || lue == choix->oui) {
            return std::string();
        }
        return cle + " cannot be \"" + lue + "\": use " + choix->non + " or " + choix->oui;
    }
    case Sorte::TOUCHE:
        if (lireTouche(valeur) < 0) {
            return cle + " cannot be \"" + lue + "\": SDL has no key of that name";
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

Application::Facultatifs Application::lireReglages(
    const std::map<std::string, std::string>& valeurs)
{
    Facultatifs lus;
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
    const std::vector<std::pair<int, int>> conflits = conflitsDeTouches(lus.touches);
    if (!conflits.empty()) {
        Donnees donnees{};
        for (int action = 0; action < NOMBRE_ACTIONS; ++action) {
            donnees[action] = valeurs.count(CLES_TOUCHES[action]) != 0;
        }
        lus.refus =
            texteDeConflit(lus.touches, donnees, conflits.front().first, conflits.front().second);
    }
    return lus;
}

std::string Application::texteDeConflit(const Touches& touches, const Donnees& donnees,
                                        int premiere, int seconde)
{
    const auto nomme = [&donnees](int action) {
        return std::string(CLES_TOUCHES[action]) + (donnees[action] ? "" : " (by default)");
    };
    return nomme(premiere) + " and " + nomme(seconde) + " both give the key \"" +
           nomDeTouche(touches[seconde]) + "\"";
}

std::vector<std::pair<int, int>> Application::conflitsDeTouches(const Touches& touches)
{
    std::vector<std::pair<int, int>> conflits;
    for (int seconde = 1; seconde < NOMBRE_ACTIONS; ++seconde) {
        for (int premiere = 0; premiere < seconde; ++premiere) {
            if (touches[premiere] >= 0 && touches[premiere] == touches[seconde]) {
                conflits.emplace_back(premiere, seconde);
            }
        }
    }
    return conflits;
}

int Application::actionDeTouche(const Touches& touches, int code)
{
    for (int action = 0; action < NOMBRE_ACTIONS; ++action) {
        if (code != AUCUNE_TOUCHE && touches[action] == code) {
            return action;
        }
    }
    return NOMBRE_ACTIONS;
}

int Application::toucheDeLAction(const Touches& touches, int code)
{
    const int action = actionDeTouche(touches, code);
    return action == NOMBRE_ACTIONS ? 0 : std::max(0, TOUCHES_PAR_DEFAUT[action]);
}

int Application::comparerNoms(std::string_view a, std::string_view b)
{
    const auto chiffre = [](unsigned char c) { return c >= '0' && c <= '9'; };
    const auto minuscule = [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    };
    // The end of the run of digits from i, and where its value's digits
    // begin, leading zeros passed over.
    const auto suite = [&chiffre](std::string_view nom, std::size_t i, std::size_t& debut) {
        while (i < nom.size() && nom[i] == '0') {
            ++i;
        }
        debut = i;
        while (i < nom.size() && chiffre(static_cast<unsigned char>(nom[i]))) {
            ++i;
        }
        return i;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[j]);
        if (chiffre(ca) && chiffre(cb)) {
            std::size_t debutA = 0;
            std::size_t debutB = 0;
            const std::size_t finA = suite(a, i, debutA);
            const std::size_t finB = suite(b, j, debutB);
            // Without leading zeros, a longer run is a larger value.
            if (finA - debutA != finB - debutB) {
                return finA - debutA < finB - debutB ? -1 : 1;
            }
            const int ordre =
                a.substr(debutA, finA - debutA).compare(b.substr(debutB, finB - debutB));
            if (ordre != 0) {
                return ordre;
            }
            i = finA;
            j = finB;
            continue;
        }
        if (minuscule(ca) != minuscule(cb)) {
            return minuscule(ca) < minuscule(cb) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) {
        return i < a.size() ? 1 : -1;
    }
    return a.compare(b);
}

std::string Application::reprendre(const std::string& reprise)
{
    std::string dossier;
    std::string nom;
    if (!sesFacultatifs.reprise || !lirePlace(reprise, dossier, nom)) {
        return std::string();
    }
    sonRepertoireCourant = dossier;
    return nom;
}

std::string Application::ligneAvecReprise(const std::string& ligne, const std::string& repertoire,
                                          const std::string& nom)
{
    return ligne + ' ' + citer(repertoire + nom);
}

bool Application::lirePlace(const std::string& place, std::string& dossier, std::string& nom)
{
    const std::string::size_type barre = place.rfind('/');
    if (barre == std::string::npos || barre + 1 == place.size()) {
        return false;
    }
    dossier = place.substr(0, barre + 1);
    nom = place.substr(barre + 1);
    return true;
}

void Application::lireEnregistrements(std::istream& flux, char separateur,
                                      const std::function<void(const Enregistrement&)>& traiter)
{
    Enregistrement lu{std::string(), std::string(), 1, 1, 0, false};
    while (flux.good()) {
        std::getline(flux, lu.cle, separateur);
        // Still good: the separator was found (and consumed), not the end.
        lu.aSeparateur = flux.good();
        lu.ligneValeur =
            lu.ligne + static_cast<int>(std::count(lu.cle.begin(), lu.cle.end(), '\n'));
        std::getline(flux, lu.valeur);
        traiter(lu);
        // The loop goes on only after a value ended by a line break.
        lu.debut += static_cast<std::streamoff>(lu.cle.size() + 1 + lu.valeur.size() + 1);
        lu.ligne = lu.ligneValeur + 1;
    }
}

void Application::lireEnregistrements(
    std::istream& flux, char separateur,
    const std::function<void(const std::string&, const std::string&, int)>& traiter)
{
    lireEnregistrements(flux, separateur, [&traiter](const Enregistrement& lu) {
        traiter(lu.cle, lu.valeur, lu.ligne);
    });
}

Application::Refus Application::refusDe(const Enregistrement& enregistrement, bool cleDejaDonnee)
{
    if (enregistrement.cle.empty()) {
        return Refus::CLE_VIDE;
    }
    if (enregistrement.valeur.empty()) {
        return Refus::VALEUR_VIDE;
    }
    return cleDejaDonnee ? Refus::CLE_REPETEE : Refus::AUCUN;
}

// Checked before the rows are made: a row without a slot could hold no
// entry, and a huge count would exhaust memory before the screen refused it.
std::string Application::defautDeColonnes(int colonnes)
{
    if (colonnes < 1) {
        return std::string(CLE_COLONNES) + " must be a whole number of at least 1";
    }
    if (colonnes > Interface::LARGEUR_ECRAN) {
        return std::string(CLE_COLONNES) + " must be at most " +
               std::to_string(Interface::LARGEUR_ECRAN);
    }
    return std::string();
}

std::string Application::getSaValeur(const std::string& cle) const
{
    const auto trouve = sesValeurs.find(cle);
    if (trouve == sesValeurs.end()) {
        erreurFatale("getSaValeur(): ", CONFIG_CORROMPU);
    }
    return trouve->second;
}

bool Application::estDefinie(const std::string& cle) const { return sesValeurs.count(cle) != 0; }

std::string Application::defautDeChemin(const std::string& chemin)
{
    if (chemin.find('\0') != std::string::npos) {
        return "it holds a NUL byte, where the system would cut it";
    }
    return std::string();
}

namespace {
const char* nature(mode_t mode)
{
    if (S_ISREG(mode)) {
        return nullptr;
    }
    return S_ISDIR(mode)    ? "a folder"
           : S_ISFIFO(mode) ? "a FIFO"
           : S_ISCHR(mode)  ? "a character device"
           : S_ISBLK(mode)  ? "a block device"
           : S_ISSOCK(mode) ? "a socket"
                            : "no regular file";
}
}  // namespace

Application::Lecture Application::lireTexte(const std::string& nom, std::string& texte,
                                            std::string& refus)
{
    texte.clear();
    refus.clear();
    const int fd = open(nom.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return Lecture::ABSENTE;
    }
    struct stat etat;
    Lecture lecture = Lecture::LUE;
    if (fstat(fd, &etat) != 0 || S_ISDIR(etat.st_mode)) {
        lecture = Lecture::ILLISIBLE;
    } else if (const char* autre = nature(etat.st_mode)) {
        refus = std::string("is ") + autre + ", not a regular file";
        lecture = Lecture::REFUSEE;
    }
    char tampon[65536];
    while (lecture == Lecture::LUE) {
        const ssize_t n = read(fd, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            lecture = n == 0 ? Lecture::LUE : Lecture::ILLISIBLE;
            break;
        }
        // A part taken for the whole would be read as another theme.
        if (texte.size() + static_cast<std::size_t>(n) > BORNE_TEXTE) {
            refus = "is larger than " + std::to_string(BORNE_TEXTE) +
                    " bytes, far more than a theme needs";
            lecture = Lecture::REFUSEE;
            break;
        }
        texte.append(tampon, static_cast<std::size_t>(n));
    }
    if (lecture != Lecture::LUE) {
        texte.clear();
    }
    close(fd);
    return lecture;
}

const char* Application::natureDe(const std::string& chemin)
{
    struct stat etat;
    return stat(chemin.c_str(), &etat) == 0 ? nature(etat.st_mode) : nullptr;
}

std::string Application::defautDeFichier(const std::string& chemin)
{
    const char* autre = natureDe(chemin);
    return autre == nullptr ? std::string() : chemin + " is " + autre + ", not a regular file";
}

bool Application::lireNombre(const std::string& valeur, int& nombre)
{
    std::size_t i = 0;
    while (i < valeur.size() && std::isspace(static_cast<unsigned char>(valeur[i]))) {
        ++i;
    }
    const bool negatif = i < valeur.size() && valeur[i] == '-';
    if (i < valeur.size() && (valeur[i] == '-' || valeur[i] == '+')) {
        ++i;
    }
    const long long borne = negatif ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long n = 0;
    bool dedans = true;
    for (; i < valeur.size() && valeur[i] >= '0' && valeur[i] <= '9'; ++i) {
        n = n * 10 + (valeur[i] - '0');
        if (n > borne) {
            dedans = false;
            n = borne;
        }
    }
    nombre = static_cast<int>(negatif ? -n : n);
    return dedans;
}

std::string Application::defautDeNombre(const std::string& cle, const std::string& valeur)
{
    int nombre = 0;
    if (lireNombre(valeur, nombre)) {
        return std::string();
    }
    const std::size_t debut = valeur.find_first_of("+-0123456789");
    const std::size_t fin = valeur.find_first_not_of("0123456789", debut + 1);
    return cle + " must be between " + std::to_string(INT_MIN) + " and " + std::to_string(INT_MAX) +
           ", not " + valeur.substr(debut, fin - debut);
}

std::string Application::getSonApplication(const std::string& extension) const
{
    const auto trouve = sesApplications.find(extension);
    return trouve == sesApplications.end() ? std::string() : trouve->second;
}

void Application::erreurFatale(const std::string& prefixe, const std::string& texte)
{
    std::cerr << prefixe << texte << '\n' << std::flush;
    std::exit(1);
}

/* Messages */

void Application::ajouterErreur(const std::string& message)
{
    sesErreurs += message;
    sesErreurs += '\n';
}

std::string Application::getSesErreurs() const { return sesErreurs; }

void Application::resetSesErreurs() { sesErreurs.clear(); }

/* Directory and rows */

void Application::viderContenu()
{
    for (auto& rangee : sonContenu) {
        for (Element*& case_ : rangee) {
            delete case_;
            case_ = nullptr;
        }
    }
}

void Application::lireRepertoire()
{
    while (const char* echec = lireDossier()) {
        ajouterErreur(echec);
        // Going up from "/" (or from an empty path, which a relative
        // default-directory leads to) changes nothing: stop with empty rows
        // rather than read the same directory forever.
        if (sonRepertoireCourant.empty() || sonRepertoireCourant == "/") {
            return;
        }
        changerRepertoire("..");
    }
}

const char* Application::lireDossier()
{
    viderContenu();
    DIR* dossier = opendir(sonRepertoireCourant.c_str());
    if (dossier == nullptr) {
        return ACCES_REFUSE;
    }
    const std::size_t colonnes =
        static_cast<std::size_t>(std::atoi(getSaValeur(CLE_COLONNES).c_str()));
    const bool place =
        sesFacultatifs.triParNom ? lireTrie(dossier, colonnes) : lireSansTri(dossier, colonnes);
    closedir(dossier);
    return place ? nullptr : AUCUN_FICHIER;
}

bool Application::lireSansTri(DIR* dossier, std::size_t colonnes)
{
    bool place = false;
    std::size_t ligne = 0;
    std::size_t colonne = 0;
    while (const dirent* entree = readdir(dossier)) {
        if (colonne == colonnes) {
            // Once the last row is full the rest of the directory cannot be
            // shown: stop rather than walk it all.
            if (++ligne == sonContenu.size()) {
                break;
            }
            colonne = 0;
        }
        if (!estVisible(entree->d_name)) {
            continue;
        }
        sonContenu[ligne][colonne++] = new Element(entree);
        place = true;
    }
    return place;
}

bool Application::estVisible(const char* nom) { return nom[0] != '.'; }

// Which entries are shown depends on the whole order, so every visible
// name is read first; only the entries that fit in the rows become
// Elements. The names are kept one after another in a single text, each
// entry as its place there and its type: a few bytes beyond the name.
bool Application::lireTrie(DIR* dossier, std::size_t colonnes)
{
    struct Lue {
        std::uint32_t debut;
        std::uint16_t longueur;  // a name holds at most 255 bytes
        unsigned char type;
    };
    std::string noms;
    std::vector<Lue> lues;
    while (const dirent* entree = readdir(dossier)) {
        if (estVisible(entree->d_name)) {
            const std::size_t longueur = std::strlen(entree->d_name);
            // Past 4 GiB of names their places no longer fit: the rest of
            // such a folder is left out.
            if (noms.size() + longueur > UINT32_MAX) {
                break;
            }
            lues.push_back({static_cast<std::uint32_t>(noms.size()),
                            static_cast<std::uint16_t>(longueur), entree->d_type});
            noms.append(entree->d_name, longueur);
        }
    }
    const auto nom = [&noms](const Lue& lue) {
        return std::string_view(noms).substr(lue.debut, lue.longueur);
    };
    const auto avant = [&nom](const Lue& a, const Lue& b) {
        const bool dossierA = a.type == DT_DIR;
        const bool dossierB = b.type == DT_DIR;
        return dossierA != dossierB ? dossierA : comparerNoms(nom(a), nom(b)) < 0;
    };
    const std::size_t places = std::min(lues.size(), sonContenu.size() * colonnes);
    const auto fin = lues.begin() + static_cast<std::ptrdiff_t>(places);
    if (fin != lues.end()) {
        std::nth_element(lues.begin(), fin, lues.end(), avant);
    }
    std::sort(lues.begin(), fin, avant);
    for (std::size_t rang = 0; rang < places; ++rang) {
        sonContenu[rang / colonnes][rang % colonnes] =
            new Element(std::string(nom(lues[rang])), lues[rang].type);
    }
    return places > 0;
}

void Application::changerRepertoire(const std::string& nom)
{
    if (nom != "..") {
        sonRepertoireCourant += nom;
        sonRepertoireCourant += '/';
        return;
    }
    if (sonRepertoireCourant == "/" || sonRepertoireCourant.size() < 2) {
        if (sonRepertoireCourant != "/") {
            sonRepertoireCourant.clear();
        }
        return;
    }
    const std::string::size_type barre =
        sonRepertoireCourant.rfind('/', sonRepertoireCourant.size() - 2);
    if (barre == std::string::npos) {
        sonRepertoireCourant.clear();
    } else {
        sonRepertoireCourant.erase(barre + 1);
    }
}

Application::Contenu Application::getSonContenu() const { return sonContenu; }

std::string Application::getSonRepertoireCourant() const { return sonRepertoireCourant; }

/* Clipboard, paste and delete */

std::string Application::citer(const std::string& texte)
{
    std::string cite = "'";
    for (char c : texte) {
        if (c == '\'') {
            cite += "'\\''";
        } else {
            cite += c;
        }
    }
    cite += '\'';
    return cite;
}

// "--" ends the options, so that no path, whatever it begins with, is read
// as one.
std::string Application::commandeCopie(const std::string& source, const std::string& destination)
{
    return "cp -R -f -- " + citer(source) + ' ' + citer(destination);
}

std::string Application::commandeSuppression(const std::string& chemin)
{
    return "rm -R -f -- " + citer(chemin);
}

void Application::copier(const std::string& nom) { sonPressePapiers = sonRepertoireCourant + nom; }

namespace {
using Horloge = std::chrono::steady_clock;

std::uint64_t arrondir(std::uint64_t taille, std::uint64_t bloc)
{
    return (taille + bloc - 1) / bloc * bloc;
}

std::string avecBarre(const std::string& dossier)
{
    return !dossier.empty() && dossier.back() == '/' ? dossier : dossier + '/';
}

// The free space that the user may fill in the file system of chemin, in
// bytes, and its allocation unit; false when it cannot be told.
bool placeLibre(const std::string& chemin, std::uint64_t& libre, std::uint64_t& bloc)
{
    struct statvfs etat;
    if (statvfs(chemin.c_str(), &etat) != 0) {
        return false;
    }
    bloc = etat.f_frsize != 0 ? etat.f_frsize : etat.f_bsize;
    libre = static_cast<std::uint64_t>(etat.f_bavail) * bloc;
    return bloc != 0;
}

// Walks the tree at racine, links not followed, handing each entry's path
// relative to racine ("" for racine itself) and its lstat to visiter. The
// folders wait on a list rather than on the stack, so a deep tree costs
// neither stack nor open descriptors. False when an entry cannot be read,
// or after ENTREES_MAX entries.
bool parcourir(
    const std::string& racine,
    const std::function<void(const std::string& relatif, const struct stat& etat)>& visiter)
{
    std::vector<std::string> aVisiter{std::string()};
    std::uint64_t entrees = 0;
    while (!aVisiter.empty()) {
        const std::string relatif = std::move(aVisiter.back());
        aVisiter.pop_back();
        const std::string chemin = relatif.empty() ? racine : racine + '/' + relatif;
        struct stat etat;
        if (lstat(chemin.c_str(), &etat) != 0 || ++entrees > Application::ENTREES_MAX) {
            return false;
        }
        visiter(relatif, etat);
        if (!S_ISDIR(etat.st_mode)) {
            continue;
        }
        DIR* dossier = opendir(chemin.c_str());
        if (dossier == nullptr) {
            return false;
        }
        errno = 0;
        while (const dirent* entree = readdir(dossier)) {
            if (std::strcmp(entree->d_name, ".") != 0 && std::strcmp(entree->d_name, "..") != 0) {
                aVisiter.push_back(relatif.empty() ? std::string(entree->d_name)
                                                   : relatif + '/' + entree->d_name);
            }
        }
        const int erreur = errno;
        closedir(dossier);
        if (erreur != 0) {
            return false;
        }
    }
    return true;
}
}  // namespace

bool Application::mesurerCollage(const std::string& source, const std::string& destination,
                                 std::uint64_t bloc, std::uint64_t& besoin)
{
    // cp -R puts source under its own name into a folder.
    const std::string::size_type barre = source.rfind('/');
    const std::string copie =
        avecBarre(destination) + (barre == std::string::npos ? source : source.substr(barre + 1));
    std::uint64_t somme = 0;
    const bool lu = parcourir(source, [&](const std::string& relatif, const struct stat& etat) {
        const std::string cible = relatif.empty() ? copie : copie + '/' + relatif;
        struct stat existant;
        const bool existe = lstat(cible.c_str(), &existant) == 0;
        if (S_ISDIR(etat.st_mode)) {
            somme += existe && S_ISDIR(existant.st_mode) ? 0 : bloc;
        } else if (S_ISREG(etat.st_mode)) {
            const std::uint64_t neuf = arrondir(static_cast<std::uint64_t>(etat.st_size), bloc);
            const std::uint64_t ancien =
                existe && S_ISREG(existant.st_mode)
                    ? arrondir(static_cast<std::uint64_t>(existant.st_size), bloc)
                    : 0;
            somme += neuf > ancien ? neuf - ancien : 0;
        }
    });
    besoin = somme;
    return lu;
}

// Only the folders are opened: the type that readdir gives spares a stat of
// every other entry, where the file system gives it (FAT does).
bool Application::compterEntrees(const std::string& chemin, std::uint64_t& entrees)
{
    struct stat etat;
    if (lstat(chemin.c_str(), &etat) != 0) {
        entrees = 0;
        return errno == ENOENT;
    }
    entrees = 1;
    std::vector<std::string> aVisiter;
    if (S_ISDIR(etat.st_mode)) {
        aVisiter.push_back(chemin);
    }
    while (!aVisiter.empty()) {
        const std::string dossierLu = std::move(aVisiter.back());
        aVisiter.pop_back();
        DIR* dossier = opendir(dossierLu.c_str());
        if (dossier == nullptr) {
            return false;
        }
        errno = 0;
        while (const dirent* entree = readdir(dossier)) {
            if (std::strcmp(entree->d_name, ".") == 0 || std::strcmp(entree->d_name, "..") == 0) {
                continue;
            }
            if (++entrees > ENTREES_MAX) {
                closedir(dossier);
                return false;
            }
            const std::string sous = dossierLu + '/' + entree->d_name;
            if (entree->d_type == DT_DIR ||
                (entree->d_type == DT_UNKNOWN && lstat(sous.c_str(), &etat) == 0 &&
                 S_ISDIR(etat.st_mode))) {
                aVisiter.push_back(sous);
            }
        }
        const int erreur = errno;
        closedir(dossier);
        if (erreur != 0) {
            return false;
        }
    }
    return true;
}

void Application::coller(const std::string& cible)
{
    if (sonPressePapiers.empty()) {
        return;
    }
    const std::string destination = sonRepertoireCourant + cible;
    const std::string commande = commandeCopie(sonPressePapiers, destination);
    // A paste that cannot fit is refused before cp cuts a file short; one
    // that cannot be measured is left to cp, as it always was.
    std::uint64_t libre = 0;
    std::uint64_t bloc = 0;
    std::uint64_t besoin = 0;
    const bool mesure = defautDeChemin(commande).empty() && placeLibre(destination, libre, bloc) &&
                        mesurerCollage(sonPressePapiers, destination, bloc, besoin);
    if (mesure && besoin > libre) {
        ajouterErreur(PLACE_INSUFFISANTE);
        return;
    }
    // What the file system lost of its free space is what cp wrote: one
    // call, however many files it copies.
    executer(commande, destination, [&](long long ecoule) {
        Avancement avancement{Etape::COPIE, ecoule, 0, mesure ? besoin : 0};
        std::uint64_t maintenant = 0;
        if (sesFacultatifs.progression && mesure && placeLibre(destination, maintenant, bloc) &&
            maintenant < libre) {
            avancement.fait = std::min(besoin, libre - maintenant);
        }
        return avancement;
    });
}

void Application::supprimer(const std::string& nom)
{
    const std::string chemin = sonRepertoireCourant + nom;
    const std::string commande = commandeSuppression(chemin);
    // Counted only where the count is shown, and again at most twice a
    // second: each count walks what is left.
    std::uint64_t total = 0;
    const bool compte = sesFacultatifs.progression && defautDeChemin(commande).empty() &&
                        compterEntrees(chemin, total);
    std::uint64_t fait = 0;
    long long prochain = DELAI_AVANCEMENT_MS;
    executer(commande, sonRepertoireCourant, [&](long long ecoule) {
        std::uint64_t restant = 0;
        if (compte && ecoule >= prochain && compterEntrees(chemin, restant)) {
            fait = total - std::min(total, restant);
            prochain = ecoule + 500;
        }
        return Avancement{Etape::SUPPRESSION, ecoule, fait, compte ? total : 0};
    });
}

// The shell would take a line only up to a NUL byte, and run whatever that
// cut leaves: such a line is not run at all. The line runs in a child of
// its own, so that the screen can show the wait; as with system(), only a
// shell that cannot be started or waited for is a message, and whatever
// cp or rm did, the file system is written out before the result shows.
void Application::executer(const std::string& commande, const std::string& dossier,
                           const std::function<Avancement(long long ecoule)>& mesurer)
{
    if (!defautDeChemin(commande).empty()) {
        ajouterErreur(OUVERTURE_IMPOSSIBLE);
        return;
    }
    const Horloge::time_point debut = Horloge::now();
    char sh[] = "sh";
    char option[] = "-c";
    std::string ligne = commande;
    char* arguments[] = {sh, option, ligne.data(), nullptr};
    pid_t enfant = 0;
    // A process group of its own: a Ctrl-C or a hang-up sent to the
    // browser's group ends the browser once the command is over, and never
    // cuts the command short.
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributs, 0);
    bool lance = posix_spawn(&enfant, "/bin/sh", nullptr, &attributs, arguments, environ) == 0;
    posix_spawnattr_destroy(&attributs);
    bool fini = false;
    // A display lost while the wait is drawn ends the browser only after
    // the command and the writing out that follows it.
    const Reveil::Travail travail([&] {
        int statut = 0;
        while (lance && !fini && waitpid(enfant, &statut, 0) == -1 && errno == EINTR) {
        }
        sonEcriture(dossier);
    });
    if (lance) {
        patienter(
            [&] {
                int statut = 0;
                const pid_t attendu = waitpid(enfant, &statut, WNOHANG);
                // Reaped by someone else (SIGCHLD ignored): system() fails so.
                if (attendu == -1 && errno != EINTR) {
                    lance = false;
                    fini = true;
                }
                fini = fini || attendu == enfant;
                return fini;
            },
            debut, mesurer);
    }
    if (!lance) {
        ajouterErreur(ACCES_REFUSE);
    }
    std::atomic<bool> ecrit{false};
    std::thread ecriture([this, &dossier, &ecrit] {
        sonEcriture(dossier);
        ecrit = true;
    });
    patienter([&ecrit] { return ecrit.load(); }, debut,
              [](long long ecoule) {
                  return Avancement{Etape::ECRITURE, ecoule, 0, 0};
              });
    ecriture.join();
}

// Short waits at first, so that a quick command is not held up, growing to
// the pace of the Attente.
void Application::patienter(const std::function<bool()>& fini,
                            std::chrono::steady_clock::time_point debut,
                            const std::function<Avancement(long long ecoule)>& mesurer) const
{
    const auto pas = std::chrono::milliseconds(PAS_ATTENTE_MS);
    Horloge::time_point prochain = Horloge::now() + pas;
    auto sommeil = std::chrono::milliseconds(1);
    while (!fini()) {
        std::this_thread::sleep_for(sommeil);
        sommeil = std::min(sommeil * 2, pas);
        if (Horloge::now() >= prochain) {
            if (sonAttente) {
                sonAttente(mesurer(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Horloge::now() - debut)
                        .count()));
            }
            prochain = Horloge::now() + pas;
        }
    }
}

void Application::ecrireSurLeSupport(const std::string& dossier)
{
    const int descripteur =
        dossier.empty() ? -1 : open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descripteur == -1 || syncfs(descripteur) != 0) {
        sync();
    }
    if (descripteur != -1) {
        close(descripteur);
    }
}

/* Launching and power */

bool Application::estLanceDirectement(const std::string& extension)
{
    return extension == "dge" || extension == "goo" || extension == "sh";
}

void Application::separerApplication(const std::string& chemin, std::string& dossier,
                                     std::string& fichier)
{
    const std::string::size_type barre = chemin.rfind('/');
    if (barre == std::string::npos) {
        dossier = chemin;
        fichier = chemin;
    } else {
        dossier = chemin.substr(0, barre);
        fichier = chemin.substr(barre + 1);
    }
}

// The three steps are joined by ";" so that each runs whatever the exit
// status of the one before: the browser always comes back.
std::string Application::ligneDirecte(const std::string& nom,
                                      const std::string& repertoireNavigateur,
                                      const std::string& executable)
{
    return citer("./" + nom) + "; cd " + citer(repertoireNavigateur) + "; exec " +
           citer(executable);
}

std::string Application::ligneAssociee(const std::string& fichierApplication,
                                       const std::string& cheminFichier,
                                       const std::string& repertoireNavigateur,
                                       const std::string& executable)
{
    return citer("./" + fichierApplication) + ' ' + citer(cheminFichier) + "; cd " +
           citer(repertoireNavigateur) + "; exec " + citer(executable);
}

void Application::redemarrer() const
{
    sonEcriture(std::string());
    fermerALExec();
    execlp("reboot", "reboot", static_cast<char*>(nullptr));
}

// When the browser's file has been removed, or replaced by a copy made over
// it (cp removes a busy file before it writes the new one), the kernel names
// the old one with this mark appended; the path may hold a new browser.
std::string Application::executableVivant(const std::string& cible)
{
    const std::string MARQUE = " (deleted)";
    if (cible.size() <= MARQUE.size() ||
        cible.compare(cible.size() - MARQUE.size(), MARQUE.size(), MARQUE) != 0 ||
        access(cible.c_str(), X_OK) == 0) {
        return cible;
    }
    const std::string chemin = cible.substr(0, cible.size() - MARQUE.size());
    struct stat etat;
    if (stat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode) &&
        access(chemin.c_str(), X_OK) == 0) {
        return chemin;
    }
    return std::string();
}

std::string Application::cheminDuNavigateur()
{
    // readlink says nothing of a cut: a target that fills the buffer is
    // read again into a larger one.
    for (std::size_t taille = 256;; taille *= 2) {
        std::string lien(taille, '\0');
        const ssize_t longueur = readlink("/proc/self/exe", &lien[0], taille);
        if (longueur < 0) {
            return std::string();
        }
        if (static_cast<std::size_t>(longueur) < taille) {
            lien.resize(static_cast<std::size_t>(longueur));
            return lien;
        }
    }
}

// Whoever opened them (the font library keeps its font file open, SDL its
// devices), descriptors left open would pass to the launched program and to
// the browser started after it, one more at every launch, until the limit
// keeps the browser from starting at all.
void Application::fermerALExec()
{
    const auto marquer = [](int descripteur) {
        const int drapeaux = fcntl(descripteur, F_GETFD);
        if (drapeaux != -1) {
            fcntl(descripteur, F_SETFD, drapeaux | FD_CLOEXEC);
        }
    };
    if (DIR* dossier = opendir("/proc/self/fd")) {
        while (const dirent* entree = readdir(dossier)) {
            // "." and ".." read as 0; the listing's own descriptor goes with
            // closedir.
            const int descripteur = std::atoi(entree->d_name);
            if (descripteur > 2) {
                marquer(descripteur);
            }
        }
        closedir(dossier);
        return;
    }
    const long limite = sysconf(_SC_OPEN_MAX);
    for (int descripteur = 3; descripteur < limite; ++descripteur) {
        marquer(descripteur);
    }
}
