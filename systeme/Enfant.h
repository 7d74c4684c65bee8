#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

// A command line run by /bin/sh -c in a child, watched while it runs.
class Enfant {
public:
    // Starts the shell on ligne in a process group of its own, so that a
    // Ctrl-C or a hang-up sent to the browser's group ends the browser once
    // the command is over and never cuts the command short. False when the
    // shell cannot be started.
    static bool lancer(const std::string& ligne, pid_t& enfant);
    // Where the child stands, without waiting: still running, ended (with
    // its wait status in statut), or gone without a status, reaped by
    // someone else (SIGCHLD ignored), where system() fails.
    enum class Etat { EN_COURS, FINI, PERDU };
    static Etat regarder(pid_t enfant, int& statut);
    // Waits for the child to end, through interruptions.
    static void attendre(pid_t enfant);
    // True for the wait status of a command that exited with 0.
    static bool reussi(int statut);

    // Calls pendant every pas until fini is true; it looks at fini after
    // short sleeps at first, so that a quick command is not held up,
    // growing to pas.
    static void patienter(const std::function<bool()>& fini, std::chrono::milliseconds pas,
                          const std::function<void()>& pendant);
};
