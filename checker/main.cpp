/*
 * Drives one run from the command line: options, then paths, the optional mending, the check
 * itself and last the optional preview. The order matters, since entering the theme's folder
 * changes what relative paths mean, and the check has to see the files as mended. Errors that
 * prevent a check end the run with a status of their own; otherwise the checker's verdict is the
 * exit status, unless drawing the sheet fails.
 */
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <string>

#include "Apercu.h"
#include "Interruption.h"
#include "Listes.h"
#include "Reparation.h"
#include "Verificateur.h"

namespace {
const char* const USAGE =
    "usage: vitrine-check [--fix | --preview OUT.png] [DIR]\n"
    "       vitrine-check --list menu|settings|keys\n"
    "Checks the theme in DIR (default: the current folder), the browser's working\n"
    "directory, and prints one line per finding: FILE:LINE: what is wrong — what to do.\n"
    "  --fix  first mends carriage returns at line ends (CRLF, or ending the last\n"
    "         line) and line breaks after the last entry in config.txt, apps.txt\n"
    "         and icons.txt, keeping each original as FILE.orig\n"
    "  --preview OUT.png  then, unless the browser would not start, draws its\n"
    "         screens on a sample tree and writes them side by side to OUT.png\n"
    "         (- for the standard output; the findings then go to standard error)\n"
    "  --list  prints one of the browser's tables, one row a line, fields\n"
    "         separated by TABs, and checks nothing\n"
    "Exit status: 0 the browser starts with no message, 1 it shows messages or\n"
    "something fails once it is used, 2 it does not start, 3 no check was made.\n";

// Not 0, 1 or 2, which tell what the browser would do.
const int SANS_VERIFICATION = 3;
}  // namespace

int main(int argc, char** argv)
{
    // Before any thread starts, so that none of them takes the signals.
    Interruption::armer();
    // Recognised only as the first argument, with exactly one table name after it; the loop below
    // does not know this option.
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        if (argc == 3 && Listes::ecrire(argv[2], std::cout)) {
            return 0;
        }
        std::cerr << USAGE;
        return SANS_VERIFICATION;
    }
    bool reparer = false;
    std::string feuille;
    bool repertoireDonne = false;
    std::string repertoire;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            std::cout << USAGE;
            return 0;
        }
        // --fix and --preview exclude each other in either order: whichever comes second fails its
        // test and falls through to the usage error. A second --preview is refused the same way,
        // while a repeated --fix changes nothing.
        if (argument == "--fix" && feuille.empty()) {
            reparer = true;
        } else if (argument == "--preview" && !reparer && feuille.empty() && i + 1 < argc &&
                   argv[i + 1][0] != '\0') {
            // Takes the next argument whatever it looks like, so that "-" can stand for the
            // standard output.
            feuille = argv[++i];
        } else if (argument.compare(0, 1, "-") == 0 || repertoireDonne) {
            std::cerr << USAGE;
            return SANS_VERIFICATION;
        } else {
            // An empty argument lands here too; chdir() then fails on it, so back() below never
            // meets an empty string.
            repertoire = argument;
            repertoireDonne = true;
        }
    }
    // The sheet goes where the user means, relative to where the checker was
    // started.
    if (!feuille.empty() && feuille != Apercu::SORTIE_STANDARD && feuille[0] != '/') {
        char ici[PATH_MAX];
        if (getcwd(ici, sizeof ici) == nullptr) {
            std::cerr << "vitrine-check: getcwd(): " << std::strerror(errno) << '\n';
            return SANS_VERIFICATION;
        }
        feuille = std::string(ici) + "/" + feuille;
    }
    // The browser finds its files and every relative path from its working
    // directory: so does the checker.
    if (repertoireDonne && chdir(repertoire.c_str()) != 0) {
        std::cerr << "vitrine-check: cannot enter " << repertoire << ": " << std::strerror(errno)
                  << '\n';
        return SANS_VERIFICATION;
    }
    if (!feuille.empty()) {
        // Asked before any mending or checking, so that a refused sheet ends the run with no
        // finding printed.
        const std::string refus = Apercu::refusDeFeuille(feuille);
        if (!refus.empty()) {
            std::cerr << "vitrine-check: " << refus << '\n';
            return SANS_VERIFICATION;
        }
    }
    // The sheet alone goes to the standard output when it is asked for there.
    std::ostream& constats = feuille == Apercu::SORTIE_STANDARD ? std::cerr : std::cout;
    std::string prefixe;
    if (repertoireDonne) {
        // Lines name files as seen from where the user started: with DIR given as themes/a, or
        // themes/a/, a finding begins "themes/a/config.txt:3:".
        prefixe = repertoire.back() == '/' ? repertoire : repertoire + "/";
    }

    // Runs before the check, so that the findings and their line numbers describe the mended
    // files. A file left alone gets its line here but does not itself change the exit status.
    // Since --fix excludes --preview, these lines cannot mix with a sheet on the standard output.
    if (reparer) {
        for (const std::string& ligne : Reparation::reparer()) {
            std::cout << prefixe << ligne << '\n';
        }
    }
    std::string erreur;
    if (!Verificateur::ouvrirBibliotheques(erreur)) {
        std::cerr << "vitrine-check: " << erreur << '\n';
        return SANS_VERIFICATION;
    }
    int statut = 0;
    {
        // Building the object runs the whole check, so the libraries have to be open by now; the
        // block ends its life before they are closed.
        const Verificateur verificateur;
        for (const Constat& constat : verificateur.getSesConstats()) {
            constats << prefixe << constat.fichier << ':' << constat.ligne << ": " << constat.texte
                     << '\n';
        }
        statut = verificateur.getSonStatut();
    }
    Verificateur::fermerBibliotheques();
    // A theme that the browser refuses has no screens to show.
    if (!feuille.empty() && statut < 2) {
        const int dessin = Apercu::ecrireFeuille(feuille);
        // A failed drawing replaces the checker's status, even when the theme itself gave 0.
        if (dessin != 0) {
            return dessin;
        }
    }
    return statut;
}
