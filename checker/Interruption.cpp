/*
 * Turns ending signals into ordinary reads on a thread of its own, where cleaning up may lock and
 * allocate as a signal handler may not. armer() blocks the signals and opens two descriptors,
 * garder() polls them, and terminer() cleans up and exits. leVerrou guards the child's number and
 * the paths to remove.
 */
#include "Interruption.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <thread>
#include <vector>

namespace {
const int SIGNAUX[] = {SIGINT, SIGTERM, SIGHUP};

// Never destroyed: a signal may come while exit runs the destructors.
std::mutex& leVerrou = *new std::mutex;
std::vector<std::string>& lesChemins = *new std::vector<std::string>;
pid_t leFils = 0;
sigset_t lesSignaux;
// The signals as the thread reads them, and what wakes it to stop.
int leDescripteurSignaux = -1;
int leReveil = -1;
std::thread& leGardien = *new std::thread;

[[noreturn]] void terminer(int numero)
{
    leVerrou.lock();
    // Zero must never reach kill(), which would then signal the whole process group. Waiting for
    // the child before the removal keeps it from writing into a tree being deleted.
    if (leFils > 0) {
        kill(leFils, SIGKILL);
        waitpid(leFils, nullptr, 0);
    }
    for (const std::string& chemin : lesChemins) {
        std::error_code erreur;
        std::filesystem::remove_all(chemin, erreur);
    }
    // Skips destructors and exit handlers; SIGTERM, 15, gives status 143.
    _exit(128 + numero);
}

void garder()
{
    pollfd attentes[2] = {{leDescripteurSignaux, POLLIN, 0}, {leReveil, POLLIN, 0}};
    for (;;) {
        if (poll(attentes, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        // Looked at before the wake-up, so a signal that is already readable wins over a request
        // to stop.
        if (attentes[0].revents != 0) {
            signalfd_siginfo lu{};
            if (read(leDescripteurSignaux, &lu, sizeof lu) == static_cast<ssize_t>(sizeof lu)) {
                terminer(static_cast<int>(lu.ssi_signo));
            }
        }
        if (attentes[1].revents != 0) {
            eventfd_t valeur = 0;
            eventfd_read(leReveil, &valeur);
            return;
        }
    }
}
}  // namespace

void Interruption::armer()
{
    sigemptyset(&lesSignaux);
    for (int numero : SIGNAUX) {
        struct sigaction action {};
        if (sigaction(numero, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
            sigaddset(&lesSignaux, numero);
        }
    }
    pthread_sigmask(SIG_BLOCK, &lesSignaux, nullptr);
    leDescripteurSignaux = signalfd(-1, &lesSignaux, SFD_CLOEXEC);
    leReveil = eventfd(0, EFD_CLOEXEC);
    if (leDescripteurSignaux != -1 && leReveil != -1) {
        leGardien = std::thread(garder);
    }
}

pid_t Interruption::engendrer()
{
    const bool garde = leGardien.joinable();
    // Joined before the lock is taken: a thread inside terminer() would wait for that lock forever
    // while this one waited for it.
    if (garde) {
        eventfd_write(leReveil, 1);
        leGardien.join();
    }
    const pid_t parent = getpid();
    const auto verrou = verrouiller();
    const pid_t fils = fork();
    if (fils == 0) {
        close(leDescripteurSignaux);
        close(leReveil);
        pthread_sigmask(SIG_UNBLOCK, &lesSignaux, nullptr);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have gone before the line above.
        if (getppid() != parent) {
            _exit(128 + SIGKILL);
        }
        return 0;
    }
    const int erreur = errno;
    // A failed fork's -1 becomes 0, the mark for no child.
    leFils = std::max(fils, 0);
    if (garde) {
        leGardien = std::thread(garder);
    }
    errno = erreur;
    return fils;
}

std::unique_lock<std::mutex> Interruption::verrouiller() { return std::unique_lock(leVerrou); }

// Must be set back to 0 once the child is waited for, as the system may give its number to another
// process.
void Interruption::retenirFils(pid_t fils) { leFils = fils; }

void Interruption::retenirChemin(const std::string& chemin) { lesChemins.push_back(chemin); }

void Interruption::oublierChemin(const std::string& chemin)
{
    lesChemins.erase(std::remove(lesChemins.begin(), lesChemins.end(), chemin), lesChemins.end());
}
