#include "Application.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

/* Messages */
namespace {
// No final full stop, unlike the other messages: intended. This fixed text
// of a fatal error is read exactly as it is.
const char* const CONFIG_CORROMPU = "The config.txt file is corrupted";
const char* const APPS_CORROMPU = "The apps.txt file is corrupted.";
const char* const ACCES_REFUSE = "Permission denied.";
const char* const AUCUN_FICHIER = "There are no files.";
const char* const OUVERTURE_IMPOSSIBLE = "Could not open the file.";
}  // namespace

/* Construction and settings */

Application::Application()
{
    std::ifstream config("config.txt");
    lireEnregistrements(config, '=',
                        [this](const std::string& cle, const std::string& valeur, int) {
                            if (cle.empty() || valeur.empty() ||
                                !sesValeurs.emplace(cle, valeur).second) {
                                erreurFatale("Application(): ", CONFIG_CORROMPU);
                            }
                        });
    config.close();

    sonRepertoireCourant = getSaValeur("default-directory");

    std::ifstream apps("apps.txt");
    lireEnregistrements(apps, '\t',
                        [this](const std::string& extension, const std::string& programme, int) {
                            if (extension.empty() || programme.empty() ||
                                !sesApplications.emplace(extension, programme).second) {
                                ajouterErreur(APPS_CORROMPU);
                            }
                        });
    apps.close();

    const int colonnes = std::atoi(getSaValeur("nb-icons-x").c_str());
    const std::string defaut = defautDeColonnes(colonnes);
    if (!defaut.empty()) {
        erreurFatale("Application(): ", defaut);
    }
    sonContenu.assign(LIGNES, std::vector<Element*>(colonnes, nullptr));
}

Application::~Application() { viderContenu(); }

void Application::lireEnregistrements(
    std::istream& flux, char separateur,
    const std::function<void(const std::string&, const std::string&, int)>& traiter)
{
    std::string cle;
    std::string valeur;
    int ligne = 1;
    while (flux.good()) {
        std::getline(flux, cle, separateur);
        std::getline(flux, valeur);
        traiter(cle, valeur, ligne);
        for (char c : cle) {
            ligne += c == '\n';
        }
        ++ligne;
    }
}

// Checked before the rows are made: a row without a slot could hold no
// entry, and a huge count would exhaust memory before the screen refused it.
std::string Application::defautDeColonnes(int colonnes)
{
    if (colonnes < 1) {
        return "nb-icons-x must be a whole number of at least 1";
    }
    if (colonnes > 320) {
        return "nb-icons-x must be at most 320";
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

bool Application::estDefinie(const std::string& cle) const
{
    return sesValeurs.count(cle) != 0;
}

std::string Application::defautDeChemin(const std::string& chemin)
{
    if (chemin.find('\0') != std::string::npos) {
        return "it holds a NUL byte, where the system would cut it";
    }
    return std::string();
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
    for (;;) {
        viderContenu();
        const char* echec = ACCES_REFUSE;
        if (DIR* dossier = opendir(sonRepertoireCourant.c_str())) {
            const std::size_t colonnes =
                static_cast<std::size_t>(std::atoi(getSaValeur("nb-icons-x").c_str()));
            std::size_t ligne = 0;
            std::size_t colonne = 0;
            bool place = false;
            while (const dirent* entree = readdir(dossier)) {
                if (colonne == colonnes) {
                    // Once the last row is full the rest of the directory
                    // cannot be shown: stop rather than walk it all.
                    if (++ligne == sonContenu.size()) {
                        break;
                    }
                    colonne = 0;
                }
                if (entree->d_name[0] == '.') {
                    continue;
                }
                sonContenu[ligne][colonne++] = new Element(entree);
                place = true;
            }
            closedir(dossier);
            if (place) {
                return;
            }
            echec = AUCUN_FICHIER;
        }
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
std::string Application::commandeCopie(const std::string& source,
                                       const std::string& destination)
{
    return "cp -R -f -- " + citer(source) + ' ' + citer(destination);
}

std::string Application::commandeSuppression(const std::string& chemin)
{
    return "rm -R -f -- " + citer(chemin);
}

void Application::copier(const std::string& nom) { sonPressePapiers = sonRepertoireCourant + nom; }

void Application::coller(const std::string& cible)
{
    if (sonPressePapiers.empty()) {
        return;
    }
    executer(commandeCopie(sonPressePapiers, sonRepertoireCourant + cible));
}

void Application::supprimer(const std::string& nom)
{
    executer(commandeSuppression(sonRepertoireCourant + nom));
}

// The shell would take a line only up to a NUL byte, and run whatever that
// cut leaves: such a line is not run at all.
void Application::executer(const std::string& commande)
{
    if (!defautDeChemin(commande).empty()) {
        ajouterErreur(OUVERTURE_IMPOSSIBLE);
    } else if (std::system(commande.c_str()) == -1) {
        ajouterErreur(ACCES_REFUSE);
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
