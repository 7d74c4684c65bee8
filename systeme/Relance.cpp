#include "Relance.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

// When the browser's file has been removed, or replaced by a copy made over
// it (cp removes a busy file before it writes the new one), the kernel names
// the old one with this mark appended; the path may hold a new browser.
std::string Relance::executableVivant(const std::string& cible)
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

std::string Relance::cheminDuNavigateur()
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
void Relance::fermerALExec()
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
