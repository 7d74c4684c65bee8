#pragma once

#include <string>

// The command lines the browser hands to /bin/sh -c: every path in them
// single-quoted, so that any name is taken literally, and "--" before the
// paths of cp and rm.
class Commandes {
public:
    // The text single-quoted for /bin/sh, each "'" written as '\''.
    static std::string citer(const std::string& texte);
    // The cp and rm lines of a paste and a delete, every path quoted.
    static std::string commandeCopie(const std::string& source, const std::string& destination);
    static std::string commandeSuppression(const std::string& chemin);
    // True for the extensions that are run directly.
    static bool estLanceDirectement(const std::string& extension);
    // Splits an application path at its last "/"; without one, both parts
    // are the whole path.
    static void separerApplication(const std::string& chemin, std::string& dossier,
                                   std::string& fichier);
    // Run ./nom, go back to the browser's folder, exec the browser.
    static std::string ligneDirecte(const std::string& nom, const std::string& repertoireNavigateur,
                                    const std::string& executable);
    // Run ./fichierApplication with one argument, then as above.
    static std::string ligneAssociee(const std::string& fichierApplication,
                                     const std::string& cheminFichier,
                                     const std::string& repertoireNavigateur,
                                     const std::string& executable);
    // Why chemin (a path, or a command line made of paths) cannot be handed
    // to the system, or the empty text. Every system call ends a text at its
    // first NUL byte, so it would act on another path, or run a cut line.
    static std::string defautDeChemin(const std::string& chemin);
    // A launch line whose last step, the exec of the browser, also gives it
    // the place of the entry opened: its full path, quoted. lirePlace splits
    // such a place into its folder (ending with "/") and its name; false when
    // it names no entry.
    static std::string ligneAvecReprise(const std::string& ligne, const std::string& repertoire,
                                        const std::string& nom);
    static bool lirePlace(const std::string& place, std::string& dossier, std::string& nom);
};
