// The paths: the programs of apps.txt, the start directory, and the way
// back from a launch.

#include "Commandes.h"
#include "Relance.h"
#include "Verificateur.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Interne.h"

using namespace verification;

namespace verification {

// Probes the paths a theme depends on through system calls, and hands each problem to ajouter with
// the file and line at fault, what the user would see and a cure. A program path is followed from
// folder to file and stops at its first problem, while the start directory can collect several
// findings. Relative paths are tried from the current directory, which the code takes to be the
// theme's folder. Error numbers are copied before a message is built, since the calls that build
// it may change errno.
const char* const CORRIGER_CHEMIN = "fix the path; a relative one starts from the theme's folder";

// stat follows symbolic links, so a dangling link gives false, and so does a folder on the way
// that may not be searched: false means out of reach, not strictly absent.
bool existe(const std::string& chemin)
{
    struct stat etat;
    return stat(chemin.c_str(), &etat) == 0;
}

// What to do about a path that did not serve: its NUL byte, carriage
// return or blanks first, since the browser takes them as part of the name.
std::string remede(const std::string& fichier, const std::string& chemin, const std::string& sinon)
{
    if (chemin.find('\0') != std::string::npos) {
        return "remove the NUL byte";
    }
    // Only the first carriage return is looked at. In "bin/jeu\r" it is at 7 and the size is 8, so
    // it belongs to a CRLF line end that the repair can mend; in "a\rb" it is at 1 of 3, inside
    // the name, and gets the general advice.
    const std::string::size_type cr = chemin.find('\r');
    if (cr != std::string::npos) {
        return cr + 1 == chemin.size() ? "remove the carriage return " +
                                             parLaReparation(fichier, "mends CRLF line ends")
                                       : SANS_CR;
    }
    // front() and back() need a path of at least one byte.
    if (chemin.front() == ' ' || chemin.front() == '\t' || chemin.back() == ' ' ||
        chemin.back() == '\t') {
        return "remove the blanks around the path";
    }
    return sinon;
}

}  // namespace verification

// The launch line enters the theme's folder again and starts the browser
// by its path, each through a system call, which takes at most
// PATH_MAX - 1 bytes; past that the kernel does not even give the path of
// a program. The browser is taken to be installed beside the checker.
void Verificateur::verifierRetour()
{
    const std::string suite =
        std::string(", so every launch shows \"") + Application::NAVIGATEUR_TROP_LOIN + "\"";
    // PATH_MAX counts the closing NUL byte: with Linux's 4096, a path of 4095 bytes still passes
    // and one of 4096 is reported.
    const std::string borne = std::to_string(PATH_MAX - 1);
    // Given no buffer, glibc allocates one as long as the path needs, so a folder beyond PATH_MAX
    // can still be measured; it has to be freed here. A failure counts as length 0 and gives no
    // finding.
    char* courant = getcwd(nullptr, 0);
    const std::size_t longueur = courant == nullptr ? 0 : std::strlen(courant);
    std::free(courant);
    if (longueur >= PATH_MAX) {
        ajouter(CONFIG.nom, 1,
                "the theme's folder is " + std::to_string(longueur) +
                    " bytes long, more than the " + borne + " that the shell and exec take" +
                    suite + " — move the theme to a shorter path",
                Gravite::PLUS_TARD);
    }
    // errno is read only once the empty path shows that the lookup failed; failures for other
    // reasons give no finding here.
    if (Relance::cheminDuNavigateur().empty() && errno == ENAMETOOLONG) {
        ajouter(CONFIG.nom, 1,
                "the path of vitrine-check, and of a browser installed beside it, is longer "
                "than the " +
                    borne + " bytes that the shell and exec take" + suite +
                    " — install them at a shorter path",
                Gravite::PLUS_TARD);
    }
}

// Gives at most one finding per entry: each test relies on the ones before it having passed.
void Verificateur::verifierProgramme(const Enregistrement& entree)
{
    const std::string& chemin = entree.valeur;
    // Refused before anything else, and reported with the file's text.
    if (!Commandes::defautDeChemin(chemin).empty()) {
        return;
    }
    const std::string programme = "the program " + montrer(chemin) + " of " + montrer(entree.cle);
    // Goes only into the findings about the folder part; those about the program file itself leave
    // it out.
    const std::string refus = std::string(", so opening a file of that extension shows \"") +
                              Application::ACCES_REFUSE + '"';
    std::string dossier;
    std::string fichier;
    Commandes::separerApplication(chemin, dossier, fichier);
    // Tested on the path itself, before the folder part, so that the next finding can speak of "/"
    // alone. For "jeu" the advice is "./jeu".
    if (chemin.find('/') == std::string::npos) {
        ajouter(APPS.nom, entree.ligneValeur,
                programme + " has no folder part" + refus + " — write its folder too, such as " +
                    montrer("./" + chemin),
                Gravite::PLUS_TARD);
        return;
    }
    if (dossier.empty()) {
        ajouter(APPS.nom, entree.ligneValeur,
                programme + " stands right under \"/\", which leaves an empty folder part" + refus +
                    " — move it into a folder",
                Gravite::PLUS_TARD);
        return;
    }
    struct stat etat;
    // Stays 0 if the folder can be entered. The type is tested before access() because an
    // executable regular file would pass X_OK as well, and ENOTDIR is set by hand since a stat
    // that succeeds leaves no error to report.
    int erreur = 0;
    if (stat(dossier.c_str(), &etat) != 0) {
        erreur = errno;
    } else if (!S_ISDIR(etat.st_mode)) {
        erreur = ENOTDIR;
    } else if (access(dossier.c_str(), X_OK) != 0) {
        erreur = errno;
    }
    if (erreur != 0) {
        ajouter(APPS.nom, entree.ligneValeur,
                "the folder " + montrer(dossier) + " of " + programme + " cannot be entered (" +
                    std::strerror(erreur) + ")" + refus + " — " +
                    remede(APPS.nom, dossier,
                           existe(dossier) ? "make it a folder the browser can enter"
                                           : CORRIGER_CHEMIN),
                Gravite::PLUS_TARD);
        return;
    }
    const std::string complet = dossier + "/" + fichier;
    if (stat(complet.c_str(), &etat) != 0) {
        ajouter(APPS.nom, entree.ligneValeur,
                programme + " does not exist — " +
                    remede(APPS.nom, chemin, std::string("install it or ") + CORRIGER_CHEMIN),
                Gravite::PLUS_TARD);
    } else if (S_ISDIR(etat.st_mode)) {
        // Tested before access(), since a folder that may be searched passes X_OK too.
        ajouter(APPS.nom, entree.ligneValeur,
                programme + " is a folder — name the program file itself", Gravite::PLUS_TARD);
    } else if (access(complet.c_str(), X_OK) != 0) {
        ajouter(APPS.nom, entree.ligneValeur,
                programme + " is not executable — make it executable (chmod +x)",
                Gravite::PLUS_TARD);
    }
}

/* The start directory */

void Verificateur::verifierRepertoireDepart()
{
    const Enregistrement* entree = trouver(Application::CLE_DEPART);
    if (entree == nullptr) {
        return;
    }
    const std::string& chemin = entree->valeur;
    const std::string reglage = "\"default-directory\" " + montrer(chemin);
    const int ligne = entree->ligneValeur;
    // Opening the folder, rather than calling stat, also tests the right to read it, which a
    // listing needs.
    if (DIR* dossier = opendir(chemin.c_str())) {
        bool visible = false;
        while (const dirent* element = readdir(dossier)) {
            visible = visible || Application::estVisible(element->d_name);
        }
        closedir(dossier);
        if (!visible) {
            ajouter(CONFIG.nom, ligne,
                    reglage + " has no visible entry, and every start shows \"" +
                        Application::AUCUN_FICHIER +
                        "\" and the folder above it — name a folder with files in it",
                    Gravite::MESSAGE);
        }
    } else {
        // Copied at once: existe() below calls stat, which may overwrite errno before strerror
        // reads it.
        const int erreur = errno;
        ajouter(
            CONFIG.nom, ligne,
            reglage + " cannot be opened (" + std::strerror(erreur) +
                "), and every start shows \"" + Application::ACCES_REFUSE +
                "\" and the folder above it — " +
                remede(CONFIG.nom, chemin,
                       existe(chemin) ? "make it a folder the browser can read" : CORRIGER_CHEMIN),
            Gravite::MESSAGE);
    }
    // Runs whether or not the folder opened. remede comes first here so that "/mnt/ " is told to
    // drop the blank instead of being advised as "/mnt/ /".
    if (chemin.back() != '/') {
        ajouter(CONFIG.nom, ligne,
                reglage +
                    " does not end in \"/\", and the browser adds none when it enters a "
                    "folder — " +
                    remede(CONFIG.nom, chemin, "write " + montrer(chemin + "/")),
                Gravite::PLUS_TARD);
    }
    // Independent of the two checks above: a missing "img" is reported as impossible to open, as
    // lacking the final slash and as relative.
    if (chemin.front() != '/') {
        ajouter(CONFIG.nom, ligne,
                reglage + " is relative, so going up from it ends in an empty path and \"" +
                    Application::ACCES_REFUSE +
                    "\" — write the absolute path, beginning with \"/\"",
                Gravite::PLUS_TARD);
    }
}
