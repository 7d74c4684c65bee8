/*
 * Puts together the text of shell lines and takes paths apart, without running anything. Paths
 * pass through citer before they are joined, so the spaces and ";" that the shell acts on come
 * from the builders themselves. ligneDirecte and ligneAssociee end with the exec, which is what
 * lets ligneAvecReprise give the browser one more argument by appending to the finished line.
 */
#include "Commandes.h"

std::string Commandes::ligneAvecReprise(const std::string& ligne, const std::string& repertoire,
                                        const std::string& nom)
{
    // The two parts are joined with nothing between them, so repertoire has to end with "/" for
    // lirePlace to split the place back into the same two.
    return ligne + ' ' + citer(repertoire + nom);
}

bool Commandes::lirePlace(const std::string& place, std::string& dossier, std::string& nom)
{
    // "/a/b/c" gives "/a/b/" and "c". "/a/b/" and "c" are both refused, and then dossier and nom
    // keep what they held.
    const std::string::size_type barre = place.rfind('/');
    if (barre == std::string::npos || barre + 1 == place.size()) {
        return false;
    }
    dossier = place.substr(0, barre + 1);
    nom = place.substr(barre + 1);
    return true;
}

std::string Commandes::defautDeChemin(const std::string& chemin)
{
    if (chemin.find('\0') != std::string::npos) {
        return "it holds a NUL byte, where the system would cut it";
    }
    return std::string();
}

std::string Commandes::citer(const std::string& texte)
{
    std::string cite = "'";
    for (char c : texte) {
        // Nothing can be escaped inside single quotes, so the quote is closed, written escaped,
        // and opened again: it's becomes 'it'\''s'.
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
std::string Commandes::commandeCopie(const std::string& source, const std::string& destination)
{
    return "cp -R -f -- " + citer(source) + ' ' + citer(destination);
}

std::string Commandes::commandeSuppression(const std::string& chemin)
{
    return "rm -R -f -- " + citer(chemin);
}

bool Commandes::estLanceDirectement(const std::string& extension)
{
    // The match is exact: "SH" and ".sh" are not run directly.
    return extension == "dge" || extension == "goo" || extension == "sh";
}

void Commandes::separerApplication(const std::string& chemin, std::string& dossier,
                                   std::string& fichier)
{
    const std::string::size_type barre = chemin.rfind('/');
    if (barre == std::string::npos) {
        dossier = chemin;
        fichier = chemin;
    } else {
        // The slash goes to neither part, unlike in lirePlace: "/x/app.sh" gives "/x" and
        // "app.sh", and "/app.sh" gives an empty dossier.
        dossier = chemin.substr(0, barre);
        fichier = chemin.substr(barre + 1);
    }
}

// The three steps are joined by ";" so that each runs whatever the exit
// status of the one before: the browser always comes back.
std::string Commandes::ligneDirecte(const std::string& nom, const std::string& repertoireNavigateur,
                                    const std::string& executable)
{
    // "./" names the file in the current folder, where the shell would otherwise search PATH. The
    // shell must therefore start in the application's folder, and the cd can come only after the
    // run.
    return citer("./" + nom) + "; cd " + citer(repertoireNavigateur) + "; exec " +
           citer(executable);
}

std::string Commandes::ligneAssociee(const std::string& fichierApplication,
                                     const std::string& cheminFichier,
                                     const std::string& repertoireNavigateur,
                                     const std::string& executable)
{
    return citer("./" + fichierApplication) + ' ' + citer(cheminFichier) + "; cd " +
           citer(repertoireNavigateur) + "; exec " + citer(executable);
}
