#include "Interruption.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

[[noreturn]] void attendre()
{
    int numero = 0;
    while (sigwait(&lesSignaux, &numero) != 0) {
    }
    leVerrou.lock();
    if (leFils > 0) {
        kill(leFils, SIGKILL);
        waitpid(leFils, nullptr, 0);
    }
    for (const std::string& chemin : lesChemins) {
        std::error_code erreur;
        std::filesystem::remove_all(chemin, erreur);
    }
    _exit(128 + numero);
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
    std::thread(attendre).detach();
}

void Interruption::desarmer(pid_t parent)
{
    pthread_sigmask(SIG_UNBLOCK, &lesSignaux, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have gone before the line above.
    if (getppid() != parent) {
        _exit(128 + SIGKILL);
    }
}

std::unique_lock<std::mutex> Interruption::verrouiller() { return std::unique_lock(leVerrou); }

void Interruption::retenirFils(pid_t fils) { leFils = fils; }

void Interruption::retenirChemin(const std::string& chemin) { lesChemins.push_back(chemin); }

void Interruption::oublierChemin(const std::string& chemin)
{
    lesChemins.erase(std::remove(lesChemins.begin(), lesChemins.end(), chemin), lesChemins.end());
}
