// Small test helpers: a scoped environment variable, an entry's slot, code run without root.

#include "Outils.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "Rangees.h"

// Restores a variable's former value when an object dies, finds an entry's slot by name, and runs
// a function in a forked child that has left root. The constructor copies the old value before
// setenv, which may invalidate the pointer from getenv; the destructor puts that copy back, or
// unsets a variable that did not exist. The name is kept as a pointer, so its text must outlive
// the object.
Environnement::Environnement(const char* nom, const std::string& valeur) : sonNom(nom)
{
    if (const char* ancienne = std::getenv(nom)) {
        sonAncienne = std::make_unique<std::string>(ancienne);
    }
    setenv(nom, valeur.c_str(), 1);
}

Environnement::~Environnement()
{
    if (sonAncienne) {
        setenv(sonNom, sonAncienne->c_str(), 1);
    } else {
        unsetenv(sonNom);
    }
}

std::pair<int, int> positionDans(const Application::Contenu& contenu, const std::string& nom)
{
    const std::optional<Place> place = placeDe(contenu, nom);
    if (!place) {
        ADD_FAILURE() << "no entry " << nom;
        return {0, 0};
    }
    return {place->ligne, place->colonne};
}

std::string sansPrivileges(const std::function<std::string()>& corps)
{
    int tube[2];
    if (pipe(tube) != 0) {
        return "pipe failed";
    }
    const pid_t enfant = fork();
    if (enfant < 0) {
        close(tube[0]);
        close(tube[1]);
        return "fork failed";
    }
    if (enfant == 0) {
        close(tube[0]);
        const uid_t personne = 65534;
        std::string rapport;
        // Groups and gid go before uid: once setuid has succeeded, the process no longer has the
        // right to change them.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(personne) != 0 || setuid(personne) != 0)) {
            rapport = "skip: cannot give up root here (setuid to nobody failed)";
        } else {
            rapport = corps();
        }
        const ssize_t ecrit = write(tube[1], rapport.data(), rapport.size());
        _exit(ecrit == static_cast<ssize_t>(rapport.size()) ? 0 : 1);
    }
    // With this end still open, read would never see the end of the pipe.
    close(tube[1]);
    std::string rapport;
    char tampon[4096];
    for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;) {
        rapport.append(tampon, static_cast<std::size_t>(n));
    }
    close(tube[0]);
    int etat = 0;
    // Waiting comes after reading, since a report larger than the pipe's buffer would block the
    // child.
    if (waitpid(enfant, &etat, 0) != enfant || !WIFEXITED(etat) || WEXITSTATUS(etat) != 0) {
        rapport += " (the child process failed)";
    }
    return rapport;
}
