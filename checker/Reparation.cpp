/*
 * Mending happens in two stages: a pass over the text in memory that drops carriage returns and
 * closing line breaks, then a run over the theme's files that applies it on disk. For each file
 * the order is fixed: read, mend in memory, look for a link that forbids rewriting, save the
 * original beside it, and only then truncate and write. A file whose text needs no change drops
 * out before anything is written, and a failure at one file does not stop the next.
 */
#include "Reparation.h"
#include "Lecteur.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "Application.h"
#include "Interne.h"

std::string Reparation::reparerTexte(const std::string& texte, std::string& changements)
{
    std::string repare;
    bool crlf = false;
    bool crFinal = false;
    // Carriage returns are taken a whole run at a time, and what follows the run decides its fate.
    // "a\r\r\nb\rc\n\n" becomes "a\nb\rc": the pair before the line break goes, the one before c
    // stays, and sauts ends at 2.
    for (std::string::size_type i = 0; i < texte.size(); ++i) {
        if (texte[i] != '\r') {
            repare += texte[i];
            continue;
        }
        // Carriage returns that end a line, the last one included, go; the
        // others may mean something and stay for the themer.
        const std::string::size_type apres = texte.find_first_not_of('\r', i);
        if (apres == std::string::npos) {
            crFinal = true;
            break;
        }
        if (texte[apres] == '\n') {
            crlf = true;
        } else {
            repare.append(texte, i, apres - i);
        }
        // Leaves i on the last carriage return of the run, so that ++i lands on the character
        // after it.
        i = apres - 1;
    }
    // Removing line breaks cannot bare a carriage return, since the loop dropped every run that
    // stood before one: "a\r\n\r" comes out as "a".
    int sauts = 0;
    while (!repare.empty() && repare.back() == '\n') {
        repare.pop_back();
        ++sauts;
    }
    std::vector<std::string> faits;
    if (crlf) {
        faits.push_back("CRLF line ends made LF");
    }
    if (crFinal) {
        faits.push_back("the carriage return ending the last line removed");
    }
    if (sauts > 0) {
        faits.push_back(sauts == 1 ? std::string("the line break after the last entry removed")
                                   : "the " + std::to_string(sauts) +
                                         " line breaks after the last entry removed");
    }
    changements = verification::enumerer(faits);
    return repare;
}

// write() may take fewer bytes than asked, so each turn goes on from where the last one stopped,
// and an interrupted call is tried again. After a false return, part of the bytes may already be
// written.
bool verification::ecrireTout(int descripteur, const void* octets, std::size_t taille)
{
    const char* reste = static_cast<const char*>(octets);
    while (taille > 0) {
        const ssize_t ecrits = write(descripteur, reste, taille);
        if (ecrits < 0 && errno != EINTR) {
            return false;
        }
        if (ecrits > 0) {
            reste += ecrits;
            taille -= static_cast<std::size_t>(ecrits);
        }
    }
    return true;
}

namespace {

// Writes texte into the new file nom; fails rather than replace one. The
// text goes first under a name of its own, and takes nom only once it is
// whole: a full card leaves no cut copy that would pass for the original.
bool creer(const std::string& nom, const std::string& texte, int& erreur)
{
    // lstat() rather than stat(), so that a symbolic link leading nowhere also counts as a name
    // already taken.
    struct stat etat;
    if (lstat(nom.c_str(), &etat) == 0) {
        erreur = EEXIST;
        return false;
    }
    std::string provisoire = nom + ".XXXXXX";
    const int fd = mkstemp(&provisoire[0]);
    if (fd < 0) {
        erreur = errno;
        return false;
    }
    // mkstemp() opens the file to its owner alone, hence the fchmod(). fsync() comes before the
    // final name is given, so that a late write error still counts as a failure.
    bool fait = fchmod(fd, 0644) == 0 && verification::ecrireTout(fd, texte.data(), texte.size()) &&
                fsync(fd) == 0;
    // Saved before close() can overwrite errno; it means something only when fait is false.
    erreur = errno;
    if (close(fd) != 0 && fait) {
        fait = false;
        erreur = errno;
    }
    // A link never replaces a file; where links cannot be made (FAT cards),
    // the rename after the check above does.
    if (fait && link(provisoire.c_str(), nom.c_str()) != 0 &&
        (errno == EEXIST || rename(provisoire.c_str(), nom.c_str()) != 0)) {
        fait = false;
        erreur = errno;
    }
    // After link() the file has two names and this removes the provisional one; after rename()
    // that name is already gone; after a failure it clears away the unfinished copy.
    unlink(provisoire.c_str());
    return fait;
}

const char* const LIEN_SYMBOLIQUE = "it is a symbolic link";

// Why nom is left as it is although it needs mending, and what to do.
std::string raisonDeLaisser(const std::string& nom)
{
    const std::string obstacle = Reparation::obstacle(nom);
    if (obstacle == LIEN_SYMBOLIQUE) {
        return obstacle +
               ", and --fix rewrites only files of the theme's folder — "
               "mend the file it leads to, or put a copy in its place";
    }
    if (!obstacle.empty()) {
        return obstacle +
               ", and rewriting it would change the file under its other names "
               "too — mend it by hand, or put a copy in its place";
    }
    return std::string();
}
}  // namespace

std::string Reparation::obstacle(const std::string& nom)
{
    struct stat etat;
    if (lstat(nom.c_str(), &etat) != 0) {
        return std::string();
    }
    if (S_ISLNK(etat.st_mode)) {
        return LIEN_SYMBOLIQUE;
    }
    if (etat.st_nlink > 1) {
        return "it has " + std::to_string(etat.st_nlink) + " hard links";
    }
    return std::string();
}

std::vector<std::string> Reparation::reparer()
{
    std::vector<std::string> compte;
    for (const std::string nom : {"config.txt", "apps.txt", "icons.txt"}) {
        std::string original;
        std::string refus;
        const Lecteur::Lecture lecture = Lecteur::lireTexte(nom, original, refus);
        if (lecture == Lecteur::Lecture::REFUSEE) {
            compte.push_back(nom + ": left as it is, since it " + refus);
        }
        // Also skips the refused file noted just above; a file that was neither read nor refused
        // gets no line.
        if (lecture != Lecteur::Lecture::LUE) {
            continue;
        }
        std::string changements;
        const std::string repare = reparerTexte(original, changements);
        // A second --fix on a mended file stops here, so the .orig left by the first run raises no
        // complaint.
        if (changements.empty()) {
            continue;
        }
        const std::string laisser = raisonDeLaisser(nom);
        if (!laisser.empty()) {
            compte.push_back(nom + ": left as it is, since " + laisser);
            continue;
        }
        const std::string copie = nom + ".orig";
        int erreur = 0;
        // Has to succeed before the stream below opens, because trunc empties the file at once.
        if (!creer(copie, original, erreur)) {
            compte.push_back(nom + ": left as it is, since " + copie + " cannot be written (" +
                             std::strerror(erreur) + ") — move it away and run --fix again");
            continue;
        }
        // Writes into the existing file rather than replacing it, which is why a file with several
        // hard links was turned away above.
        std::ofstream ecriture(nom, std::ios::binary | std::ios::trunc);
        ecriture << repare;
        ecriture.close();
        // Tested after close(), which flushes the buffer: a full disk may show only then.
        if (!ecriture) {
            compte.push_back(nom + ": could not be rewritten; the original is in " + copie);
            continue;
        }
        compte.push_back(nom + ": " + changements + "; the original is kept as " + copie);
    }
    return compte;
}
