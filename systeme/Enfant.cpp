/*
 * Starts a shell, looks at it or waits for it, and paces a polling loop. The pid that lancer fills
 * in goes to regarder or attendre, and whichever sees the end reaps the child, after which that
 * pid must not be waited on again. patienter knows nothing of processes: its caller supplies the
 * test.
 */
#include "Enfant.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <thread>

extern char** environ;

bool Enfant::lancer(const std::string& ligne, pid_t& enfant)
{
    char sh[] = "sh";
    char option[] = "-c";
    std::string copie = ligne;
    char* arguments[] = {sh, option, copie.data(), nullptr};
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid the number of its new group.
    posix_spawnattr_setpgroup(&attributs, 0);
    const bool lance =
        posix_spawn(&enfant, "/bin/sh", nullptr, &attributs, arguments, environ) == 0;
    posix_spawnattr_destroy(&attributs);
    return lance;
}

Enfant::Etat Enfant::regarder(pid_t enfant, int& statut)
{
    int etat = 0;
    const pid_t attendu = waitpid(enfant, &etat, WNOHANG);
    if (attendu == enfant) {
        statut = etat;
        return Etat::FINI;
    }
    // waitpid gives 0 while the child runs. An interrupted call tells nothing, so it counts as
    // running and the next look decides.
    return attendu == -1 && errno != EINTR ? Etat::PERDU : Etat::EN_COURS;
}

void Enfant::attendre(pid_t enfant)
{
    int etat = 0;
    while (waitpid(enfant, &etat, 0) == -1 && errno == EINTR) {
    }
}

bool Enfant::reussi(int statut) { return WIFEXITED(statut) && WEXITSTATUS(statut) == 0; }

void Enfant::patienter(const std::function<bool()>& fini, std::chrono::milliseconds pas,
                       const std::function<void()>& pendant)
{
    using Horloge = std::chrono::steady_clock;
    Horloge::time_point prochain = Horloge::now() + pas;
    auto sommeil = std::chrono::milliseconds(1);
    while (!fini()) {
        std::this_thread::sleep_for(sommeil);
        // With a pas of 100 ms the sleeps last 1, 2, 4 and so on to 64, then 100.
        sommeil = std::min(sommeil * 2, pas);
        if (Horloge::now() >= prochain) {
            pendant();
            // Counted from the end of pendant, so a slow call is not followed by a burst of late
            // ones.
            prochain = Horloge::now() + pas;
        }
    }
}
