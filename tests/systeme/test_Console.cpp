#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Arbre.h"
#include "Console.h"

namespace {

dev_t peripherique(const char* chemin)
{
    struct stat etat;
    EXPECT_EQ(0, stat(chemin, &etat)) << chemin;
    return etat.st_rdev;
}

// A process table of the test's own: for each (process, device) a folder
// PROCESS/fd holding a link to the device, as /proc shows an open
// descriptor. "moi" stands for this process.
struct CasTable {
    const char* libelle;
    std::vector<std::pair<std::string, std::string>> descripteurs;
    bool tenu;
};

class ConsoleTableTest : public testing::TestWithParam<CasTable> {};

}  // namespace

// /dev/null is the device looked for; /dev/zero is another one.
TEST_P(ConsoleTableTest, OnlyAnotherProcessHoldingTheDeviceCounts)
{
    const Arbre proc;
    int numero = 3;
    for (const auto& [processus, cible] : GetParam().descripteurs) {
        const std::string nom = processus == "moi" ? std::to_string(getpid()) : processus;
        if (!proc.existe(nom)) {
            proc.dossier(nom);
            proc.dossier(nom + "/fd");
        }
        proc.lien(cible, nom + "/fd/" + std::to_string(numero++));
    }
    // Without its fd folder, as a process that ended meanwhile.
    proc.dossier("4000000");
    EXPECT_EQ(GetParam().tenu, Console::tenuAilleurs(peripherique("/dev/null"), proc.chemin()));
}

INSTANTIATE_TEST_SUITE_P(
    Console, ConsoleTableTest,
    testing::Values(CasTable{"vide", {}, false},
                    CasTable{"autre", {{"1", "/dev/zero"}, {"4242", "/dev/null"}}, true},
                    CasTable{"moi", {{"moi", "/dev/null"}, {"1", "/dev/zero"}}, false},
                    CasTable{"soi", {{"self", "/dev/null"}, {"thread-self", "/dev/null"}}, false},
                    CasTable{
                        "autre_peripherique", {{"77", "/dev/zero"}, {"78", "/dev/full"}}, false},
                    CasTable{"fichier", {{"77", "/etc/hostname"}, {"78", "/"}}, false},
                    CasTable{"brise", {{"77", "/nulle/part"}, {"78", "/dev/null"}}, true}),
    [](const testing::TestParamInfo<CasTable>& info) { return info.param.libelle; });

// The system's own table, with a terminal no other program knows of: the
// slave side of a new pseudo-terminal, held by this process, then by a
// child too, which then ends.
TEST(ConsoleProcTest, SeesAChildHoldingTheTerminalAndNotItsEnd)
{
    const int maitre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(maitre, 0);
    ASSERT_EQ(0, grantpt(maitre));
    ASSERT_EQ(0, unlockpt(maitre));
    const std::string esclave = ptsname(maitre);
    const int mien = open(esclave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(mien, 0);
    const dev_t terminal = peripherique(esclave.c_str());
    EXPECT_FALSE(Console::tenuAilleurs(terminal));

    int tube[2];
    ASSERT_EQ(0, pipe(tube));
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        close(mien);
        const int sien = open(esclave.c_str(), O_RDWR | O_NOCTTY);
        close(tube[0]);
        char pret = sien >= 0 ? 'o' : 'n';
        (void)!write(tube[1], &pret, 1);
        pause();
        _exit(0);
    }
    close(tube[1]);
    char pret = 'n';
    ASSERT_EQ(1, read(tube[0], &pret, 1));
    close(tube[0]);
    ASSERT_EQ('o', pret);
    EXPECT_TRUE(Console::tenuAilleurs(terminal));

    kill(enfant, SIGKILL);
    ASSERT_EQ(enfant, waitpid(enfant, nullptr, 0));
    EXPECT_FALSE(Console::tenuAilleurs(terminal));
    close(mien);
    close(maitre);
}
