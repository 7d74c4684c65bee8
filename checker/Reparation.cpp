#include "Reparation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

std::string Reparation::reparerTexte(const std::string& texte, std::string& changements)
{
    std::string repare;
    bool crlf = false;
    bool crFinal = false;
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
        i = apres - 1;
    }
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
    changements.clear();
    for (std::size_t i = 0; i < faits.size(); ++i) {
        changements += i == 0 ? "" : i + 1 == faits.size() ? " and " : ", ";
        changements += faits[i];
    }
    return repare;
}

namespace {
// Writes texte into a new file; fails rather than replace one.
bool creer(const std::string& nom, const std::string& texte, int& erreur)
{
    const int fd = open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        erreur = errno;
        return false;
    }
    std::string::size_type ecrit = 0;
    while (ecrit < texte.size()) {
        const ssize_t n = write(fd, texte.data() + ecrit, texte.size() - ecrit);
        if (n < 0) {
            erreur = errno;
            close(fd);
            return false;
        }
        ecrit += static_cast<std::string::size_type>(n);
    }
    if (close(fd) != 0) {
        erreur = errno;
        return false;
    }
    return true;
}
}  // namespace

std::vector<std::string> Reparation::reparer()
{
    std::vector<std::string> compte;
    for (const std::string nom : {"config.txt", "apps.txt", "icons.txt"}) {
        std::ifstream lecture(nom, std::ios::binary);
        if (!lecture.is_open()) {
            continue;
        }
        std::ostringstream tout;
        tout << lecture.rdbuf();
        lecture.close();
        const std::string original = tout.str();
        std::string changements;
        const std::string repare = reparerTexte(original, changements);
        if (changements.empty()) {
            continue;
        }
        const std::string copie = nom + ".orig";
        int erreur = 0;
        if (!creer(copie, original, erreur)) {
            compte.push_back(nom + ": left as it is, since " + copie + " cannot be written (" +
                             std::strerror(erreur) + ") — move it away and run --fix again");
            continue;
        }
        std::ofstream ecriture(nom, std::ios::binary | std::ios::trunc);
        ecriture << repare;
        ecriture.close();
        if (!ecriture) {
            compte.push_back(nom + ": could not be rewritten; the original is in " + copie);
            continue;
        }
        compte.push_back(nom + ": " + changements + "; the original is kept as " + copie);
    }
    return compte;
}
