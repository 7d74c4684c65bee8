/*
 * Reads a whole file into memory within a bound, and tells what kind of thing stands at a path.
 * lireTexte opens first and then examines the open descriptor, so what it checks is what it reads.
 * natureDe and defautDeFichier look at the path without opening it, and all three share the
 * verdict of nature.
 */
#include "Lecteur.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Null stands for a regular file, the one kind that has no fault to name.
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

Lecteur::Lecture Lecteur::lireTexte(const std::string& nom, std::string& texte, std::string& refus)
{
    texte.clear();
    refus.clear();
    // O_NONBLOCK lets the open of a FIFO return at once, O_NOCTTY keeps a terminal from becoming
    // the controlling one, and O_CLOEXEC keeps the descriptor out of programs executed later.
    const int fd = open(nom.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return Lecture::ABSENTE;
    }
    struct stat etat;
    Lecture lecture = Lecture::LUE;
    // A folder is caught before nature can name it, so it ends as ILLISIBLE with refus empty.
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
            // Tested before the append, so texte never outgrows the bound: 1048576 bytes pass, one
            // more is refused.
            refus = "is larger than " + std::to_string(BORNE_TEXTE) +
                    " bytes, far more than a theme needs";
            lecture = Lecture::REFUSEE;
            break;
        }
        texte.append(tampon, static_cast<std::size_t>(n));
    }
    // What was read before an error or the bound is dropped, so texte holds something only with
    // LUE.
    if (lecture != Lecture::LUE) {
        texte.clear();
    }
    close(fd);
    return lecture;
}

const char* Lecteur::natureDe(const std::string& chemin)
{
    struct stat etat;
    // Null also covers a stat that fails, so it does not prove that a file is there.
    return stat(chemin.c_str(), &etat) == 0 ? nature(etat.st_mode) : nullptr;
}

std::string Lecteur::defautDeFichier(const std::string& chemin)
{
    const char* autre = natureDe(chemin);
    return autre == nullptr ? std::string() : chemin + " is " + autre + ", not a regular file";
}
