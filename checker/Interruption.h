#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>

// The checker's end at SIGINT, SIGTERM or SIGHUP, whenever one comes: the
// drawing child is killed and waited for, what the run made for itself
// (the sample tree, a sheet not yet in place) is removed, and the process
// ends with status 128 + the signal's number, writing nothing more.
//
// Caveats:
// - armer() must come before any other thread starts: it blocks the
//   signals in the thread that calls it, and so in every thread started
//   later, SDL's own included, and a thread of its own takes them. The
//   libraries' handlers, which would turn them into quit events that
//   nobody reads, never run.
// - A signal that the checker inherited as ignored stays ignored (nohup).
// - Whatever must not happen once a signal is taken is done while holding
//   verrouiller(): from that moment the lock is never given back. Hold it
//   only for short steps, never across a wait for the child.
// - The child is made by engendrer() alone: a fork while the waiting
//   thread runs would leave the child a thread it does not have.
class Interruption {
public:
    static void armer();

    // fork(), the waiting thread stopped across it (a signal meanwhile
    // waits for the new one). In the child, 0, with the signals as they
    // were before armer(), and the child killed with its parent; in the
    // parent, the child's number, noted as the child to end; -1 with errno
    // set when there is none.
    static pid_t engendrer();

    static std::unique_lock<std::mutex> verrouiller();
    // Under the lock: the child to end (0: none), and a path to remove, a
    // file or a whole tree, or to remove no more.
    static void retenirFils(pid_t fils);
    static void retenirChemin(const std::string& chemin);
    static void oublierChemin(const std::string& chemin);
};
