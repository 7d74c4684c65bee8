// A command line run in a child and watched: its process group, its status,
// and a child that someone else reaped.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "Arbre.h"
#include "Enfant.h"

namespace {

using namespace std::chrono_literals;

int attendreLaFin(pid_t enfant)
{
    int statut = -1;
    Enfant::Etat etat = Enfant::Etat::EN_COURS;
    Enfant::patienter(
        [&] { return (etat = Enfant::regarder(enfant, statut)) != Enfant::Etat::EN_COURS; }, 10ms,
        [] {});
    EXPECT_EQ(Enfant::Etat::FINI, etat);
    return statut;
}

// A Ctrl-C to the browser's group must not reach cp: the shell leads a
// group of its own.
TEST(EnfantTest, TheShellRunsTheLineInAProcessGroupOfItsOwn)
{
    Arbre arbre;
    pid_t enfant = 0;
    // The fifth field of /proc/PID/stat is the process group; the shell's
    // name, its second, holds no blank.
    ASSERT_TRUE(
        Enfant::lancer("cut -d' ' -f5 /proc/$$/stat > '" + arbre.chemin("groupe") + "'", enfant));
    EXPECT_TRUE(Enfant::reussi(attendreLaFin(enfant)));
    EXPECT_EQ(std::to_string(enfant) + "\n", arbre.lire("groupe"));
    EXPECT_NE(getpgrp(), enfant);
}

TEST(EnfantTest, OnlyAnExitWithZeroIsASuccess)
{
    for (const auto& [ligne, attendu] :
         {std::pair{"true", true}, std::pair{"exit 1", false}, std::pair{"kill -TERM $$", false}}) {
        pid_t enfant = 0;
        ASSERT_TRUE(Enfant::lancer(ligne, enfant)) << ligne;
        EXPECT_EQ(attendu, Enfant::reussi(attendreLaFin(enfant))) << ligne;
    }
}

// With SIGCHLD ignored the kernel reaps the child at once: no status is
// left to tell, as system() fails then.
TEST(EnfantTest, AChildReapedBySomeoneElseIsLost)
{
    struct sigaction avant;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &ignore, &avant);
    pid_t enfant = 0;
    ASSERT_TRUE(Enfant::lancer("true", enfant));
    int statut = -1;
    Enfant::Etat etat = Enfant::Etat::EN_COURS;
    Enfant::patienter(
        [&] { return (etat = Enfant::regarder(enfant, statut)) != Enfant::Etat::EN_COURS; }, 10ms,
        [] {});
    sigaction(SIGCHLD, &avant, nullptr);
    EXPECT_EQ(Enfant::Etat::PERDU, etat);
    EXPECT_EQ(-1, statut);
}

// A command that is over before the first step shows nothing.
TEST(EnfantTest, AWaitThatEndsAtOnceCallsNoStep)
{
    int appels = 0;
    Enfant::patienter([] { return true; }, 100ms, [&] { ++appels; });
    EXPECT_EQ(0, appels);
}

}  // namespace
