#include "Place.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

std::uint64_t arrondir(std::uint64_t taille, std::uint64_t bloc)
{
    return (taille + bloc - 1) / bloc * bloc;
}

std::string avecBarre(const std::string& dossier)
{
    return !dossier.empty() && dossier.back() == '/' ? dossier : dossier + '/';
}

// FNV-1a, on 64 bits whatever the size of std::size_t, of the folder and
// the key, a NUL byte between them.
std::uint64_t empreinte(const std::string& dossier, const std::string& cle)
{
    std::uint64_t somme = 14695981039346656037ull;
    for (const std::string* texte : {&dossier, &cle}) {
        for (char c : *texte) {
            somme = (somme ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        somme = somme * 1099511628211ull;
    }
    return somme;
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
        if (lstat(chemin.c_str(), &etat) != 0 || ++entrees > Place::ENTREES_MAX) {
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

bool Place::libre(const std::string& chemin, std::uint64_t& libre, std::uint64_t& bloc)
{
    struct statvfs etat;
    if (statvfs(chemin.c_str(), &etat) != 0) {
        return false;
    }
    bloc = etat.f_frsize != 0 ? etat.f_frsize : etat.f_bsize;
    libre = static_cast<std::uint64_t>(etat.f_bavail) * bloc;
    return bloc != 0;
}

std::string Place::cheminDeLaCopie(const std::string& source, const std::string& destination)
{
    const std::string::size_type barre = source.rfind('/');
    return avecBarre(destination) +
           (barre == std::string::npos ? source : source.substr(barre + 1));
}

bool Place::mesurerCollage(const std::string& source, const std::string& destination,
                           std::uint64_t bloc, std::uint64_t& besoin)
{
    Collage collage;
    return mesurerCollage(source, destination, bloc, besoin, collage);
}

// On a card, what each folder of the copy gains in entries is summed while
// the walk goes (by the folder's path relative to the source, "/" for the
// destination itself) and turned into units once it is known whole.
bool Place::mesurerCollage(const std::string& source, const std::string& destination,
                           std::uint64_t bloc, std::uint64_t& besoin, Collage& collage)
{
    const std::string copie = cheminDeLaCopie(source, destination);
    const std::string nomCopie = copie.substr(copie.rfind('/') + 1);
    const Carte::Regles& regles = collage.regles;
    const bool carte = regles.systeme != Carte::Systeme::AUTRE;
    std::map<std::string, std::uint64_t> gains;
    std::set<std::string> nouveaux;
    std::vector<std::uint64_t> cles;
    std::uint64_t somme = 0;
    collage.refus = false;
    collage.nouvelles = 0;
    const bool lu = parcourir(source, [&](const std::string& relatif, const struct stat& etat) {
        const std::string cible = relatif.empty() ? copie : copie + '/' + relatif;
        struct stat existant;
        const bool existe = lstat(cible.c_str(), &existant) == 0;
        collage.nouvelles += existe ? 0 : 1;
        if (S_ISDIR(etat.st_mode)) {
            if (!existe || !S_ISDIR(existant.st_mode)) {
                somme += bloc;
                if (carte) {
                    nouveaux.insert(relatif);
                }
            }
        } else if (S_ISREG(etat.st_mode)) {
            const std::uint64_t neuf = arrondir(static_cast<std::uint64_t>(etat.st_size), bloc);
            const std::uint64_t ancien =
                existe && S_ISREG(existant.st_mode)
                    ? arrondir(static_cast<std::uint64_t>(existant.st_size), bloc)
                    : 0;
            somme += neuf > ancien ? neuf - ancien : 0;
        }
        if (carte) {
            const std::string::size_type barre = relatif.rfind('/');
            const std::string parent = relatif.empty()              ? "/"
                                       : barre == std::string::npos ? std::string()
                                                                    : relatif.substr(0, barre);
            const std::string nom = relatif.empty() ? nomCopie : relatif.substr(barre + 1);
            collage.refus = collage.refus || Carte::estRefuse(nom, regles);
            cles.push_back(empreinte(parent, Carte::cle(nom, regles)));
            gains[parent] += existe ? 0 : Carte::octetsDuNom(nom, regles);
        }
        if (collage.pendant) {
            collage.pendant();
        }
    });
    // Two names that one folder would file under one key. The keys are
    // kept as 64-bit digests, 8 bytes an entry: two of 100,000 different
    // ones meet by chance about once in 10^9 walks.
    std::sort(cles.begin(), cles.end());
    collage.refus = collage.refus || std::adjacent_find(cles.begin(), cles.end()) != cles.end();
    // A new folder has taken one unit above; a folder that grows takes at
    // most the units of what it gains, whatever room its last unit has left.
    for (const auto& [dossier, octets] : gains) {
        if (nouveaux.count(dossier) != 0) {
            somme += std::max(bloc, arrondir(Carte::octetsDuDossier(regles) + octets, bloc)) - bloc;
        } else {
            somme += arrondir(octets, bloc);
        }
    }
    besoin = somme;
    return lu;
}

// Only the folders are opened: the type that readdir gives spares a stat of
// every other entry, where the file system gives it (FAT does).
bool Place::compterEntrees(const std::string& chemin, std::uint64_t& entrees)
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
