// Reveil: how the wait sleeps, the signals that end the browser, and the
// end on a lost display, in child processes where the process's state
// changes.

#include "Reveil.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>


// --- How the wait sleeps after a pump.

struct CasSommeil {
    const char* nom;
    bool enAttente;
    bool descripteurs;
    bool toucheEnfoncee;
    Reveil::Sommeil attendu;
};

class ReveilSommeilTest : public ::testing::TestWithParam<CasSommeil> {};

TEST_P(ReveilSommeilTest, SleepsOnInputAtRestAndAtTheLibrarysLooksWhileAKeyIsDown)
{
    const CasSommeil& cas = GetParam();
    EXPECT_EQ(cas.attendu, Reveil::choisirSommeil(cas.enAttente, cas.descripteurs,
                                                  cas.toucheEnfoncee));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ReveilSommeilTest,
    ::testing::Values(
        CasSommeil{"AuRepos", false, true, false, Reveil::Sommeil::ENTREE},
        // Held, or released with the release still queued: SDL's looks.
        CasSommeil{"ToucheEnfoncee", false, true, true, Reveil::Sommeil::REGARD},
        CasSommeil{"EvenementEnAttente", true, true, false, Reveil::Sommeil::AUCUN},
        CasSommeil{"EvenementPendantLaTenue", true, true, true, Reveil::Sommeil::AUCUN},
        CasSommeil{"SansDescripteur", false, false, false, Reveil::Sommeil::AUCUN},
        CasSommeil{"SansDescripteurPendantLaTenue", false, false, true,
                   Reveil::Sommeil::AUCUN}),
    [](const ::testing::TestParamInfo<CasSommeil>& info) { return std::string(info.param.nom); });

// --- Signals, each in a child: the process's dispositions change.

namespace {
// The child's status: 0 when the signal, sent to itself, was noted and
// left it running; otherwise which check failed.
int apresSignal(int numero, bool ignoreAvant)
{
    if (ignoreAvant) {
        std::signal(numero, SIG_IGN);
    }
    std::signal(SIGCHLD, SIG_IGN);
    Reveil::ecouterSignaux();
    struct sigaction enfant {};
    sigaction(SIGCHLD, nullptr, &enfant);
    if (enfant.sa_handler != SIG_DFL) {
        return 2;
    }
    raise(numero);
    if (Reveil::signalDeFin() != (ignoreAvant ? 0 : numero)) {
        return 3;
    }
    struct sigaction apres {};
    sigaction(numero, nullptr, &apres);
    const bool ignore = apres.sa_handler == SIG_IGN;
    return ignore == ignoreAvant ? 0 : 4;
}
}  // namespace

struct CasSignal {
    const char* nom;
    int numero;
    bool ignoreAvant;
};

class ReveilSignalTest : public ::testing::TestWithParam<CasSignal> {};

TEST_P(ReveilSignalTest, EndsTheBrowserLaterUnlessIgnoredAtStart)
{
    const CasSignal& cas = GetParam();
    EXPECT_EXIT(std::_Exit(apresSignal(cas.numero, cas.ignoreAvant)),
                ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ReveilSignalTest,
    ::testing::Values(CasSignal{"Terme", SIGTERM, false}, CasSignal{"Interruption", SIGINT, false},
                      CasSignal{"Raccroche", SIGHUP, false}, CasSignal{"Quitte", SIGQUIT, false},
                      CasSignal{"TermeIgnore", SIGTERM, true},
                      CasSignal{"InterruptionIgnoree", SIGINT, true},
                      CasSignal{"RaccrocheIgnore", SIGHUP, true},
                      CasSignal{"QuitteIgnore", SIGQUIT, true}),
    [](const ::testing::TestParamInfo<CasSignal>& info) { return std::string(info.param.nom); });

// Any other signal keeps its default: SIGUSR1 still ends the process.
TEST(ReveilSignalDeathTest, OtherSignalsKeepTheirDefault)
{
    EXPECT_EXIT(
        {
            Reveil::ecouterSignaux();
            raise(SIGUSR1);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGUSR1), "");
}

// --- A lost display: the work that runs is finished first, then one line
// and status 1.

TEST(ReveilDeathTest, ALostDisplayEndsTheProcessAfterTheWorkThatRuns)
{
    const std::string trace = ::testing::TempDir() + "reveil-travail";
    std::remove(trace.c_str());
    EXPECT_EXIT(
        {
            const Reveil::Travail travail([&trace] { std::ofstream(trace) << "fini"; });
            Reveil::ecranPerdu();
        },
        ::testing::ExitedWithCode(1), "^SDL_WaitEvent\\(\\): lost the connection to the display\n$");
    std::ifstream lu(trace);
    std::string texte;
    lu >> texte;
    EXPECT_EQ("fini", texte);
    std::remove(trace.c_str());
}

TEST(ReveilDeathTest, ALostDisplayAfterTheWorkRunsNothingOfIt)
{
    const std::string trace = ::testing::TempDir() + "reveil-apres";
    std::remove(trace.c_str());
    EXPECT_EXIT(
        {
            { const Reveil::Travail travail([&trace] { std::ofstream(trace) << "fini"; }); }
            Reveil::ecranPerdu();
        },
        ::testing::ExitedWithCode(1), "lost the connection");
    EXPECT_FALSE(std::ifstream(trace).is_open());
}

// --- The wait itself, on SDL's dummy driver with a pipe for the input's
// descriptor, in a child: the signals' handlers are the process's.

namespace {
// The screen open, the signals listened to and a pipe made, whose read end
// stands for the input; 0, or which step failed.
int preparer(int tube[2])
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_SetVideoMode(320, 240, 16, 0) == nullptr) {
        return 2;
    }
    Reveil::ecouterSignaux();
    return pipe(tube) != 0 ? 3 : 0;
}

// The child's status after the wait on the pipe returned: 0 when it
// returned for the reason expected, otherwise which check failed.
int apresAttente(bool raccrocher)
{
    int tube[2];
    if (const int echec = preparer(tube)) {
        return echec;
    }
    std::vector<int> descripteurs{tube[0]};
    if (raccrocher) {
        close(tube[1]);
    }
    // Nothing is ever written: only the hang-up or the signal ends the wait.
    std::thread signal([raccrocher] {
        if (!raccrocher) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            kill(getpid(), SIGHUP);
        }
    });
    Reveil::attendre(descripteurs);
    const int recu = Reveil::signalDeFin();
    signal.join();
    if (raccrocher) {
        return descripteurs.empty() && recu == 0 ? 0 : 4;
    }
    return descripteurs.size() == 1 && recu == SIGHUP ? 0 : 5;
}
}  // namespace

TEST(ReveilAttenteDeathTest, ASignalEndsTheSleepAtOnce)
{
    EXPECT_EXIT(std::_Exit(apresAttente(false)), ::testing::ExitedWithCode(0), "");
}

TEST(ReveilAttenteDeathTest, ADescriptorThatHangsUpIsNoLongerWaitedOn)
{
    EXPECT_EXIT(std::_Exit(apresAttente(true)), ::testing::ExitedWithCode(0), "");
}

// A time given: the sleep on input that never comes ends then, and says so;
// an event that SDL has to give ends it as before.
namespace {
int apresDelai(bool evenement)
{
    int tube[2];
    if (const int echec = preparer(tube)) {
        return echec;
    }
    std::vector<int> descripteurs{tube[0]};
    SDL_Event utilisateur{};
    utilisateur.type = SDL_USEREVENT;
    if (evenement && SDL_PushEvent(&utilisateur) != 0) {
        return 4;
    }
    const bool avantLeDelai = Reveil::attendre(descripteurs, 50);
    return avantLeDelai == evenement && Reveil::signalDeFin() == 0 ? 0 : 5;
}
}  // namespace

TEST(ReveilAttenteDeathTest, AGivenTimeEndsTheSleepAndSaysSo)
{
    EXPECT_EXIT(std::_Exit(apresDelai(false)), ::testing::ExitedWithCode(0), "");
}

TEST(ReveilAttenteDeathTest, AnEventBeforeTheTimeEndsTheSleepAsBefore)
{
    EXPECT_EXIT(std::_Exit(apresDelai(true)), ::testing::ExitedWithCode(0), "");
}
