// Model tests of copy, paste and delete on real trees, with the cp and rm command lines.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "Application.h"
#include "Carte.h"
#include "Place.h"
#include "Arbre.h"
#include "NomsHostiles.h"
#include "Outils.h"

namespace fs = std::filesystem;

namespace {

// Every path below the root with what it holds: a file's content, or
// "<dossier>" for a folder.
using Instantane = std::map<std::string, std::string>;

Instantane instantane(const Arbre& arbre)
{
    Instantane tout;
    for (const auto& entree : fs::recursive_directory_iterator(arbre.chemin())) {
        const std::string relatif = entree.path().string().substr(arbre.chemin().size());
        tout[relatif] = entree.is_directory() ? "<dossier>" : arbre.lire(relatif);
    }
    return tout;
}

// Ignoring SIGCHLD makes the kernel reap children at once, so the wait
// inside system() fails and it returns -1: the one failure that the
// operations report.
class EnfantsIgnores {
public:
    EnfantsIgnores() { sonAncien = signal(SIGCHLD, SIG_IGN); }
    ~EnfantsIgnores() { signal(SIGCHLD, sonAncien); }
    EnfantsIgnores(const EnfantsIgnores&) = delete;
    EnfantsIgnores& operator=(const EnfantsIgnores&) = delete;

private:
    sighandler_t sonAncien;
};

}  // namespace

// A tree with a source folder holding a file and a folder, and a target
// folder with a subfolder; the browser starts in the source folder.
class FichiersTest : public testing::Test {
protected:
    void SetUp() override
    {
        ecrireSourceEtCible(arbre);
        arbre.fichier("config.txt", configuration(arbre.chemin("source/")));
        ici = std::make_unique<DansRepertoire>(arbre.chemin());
        application = std::make_unique<Application>();
    }

    void allerALaCible()
    {
        application->changerRepertoire("..");
        application->changerRepertoire("cible");
        ASSERT_EQ(arbre.chemin("cible/"), application->getSonRepertoireCourant());
    }

    // Puts a cp and an rm first on PATH that only record their arguments,
    // one count then the arguments, each ended by a NUL byte.
    std::unique_ptr<Environnement> fauxProgrammes()
    {
        arbre.dossier("faux");
        for (const char* programme : {"cp", "rm"}) {
            arbre.fichier(std::string("faux/") + programme,
                          std::string("#!/bin/sh\nprintf '%s\\0' ") + programme +
                              " \"$#\" \"$@\" >> '" + arbre.chemin("journal") + "'\n",
                          0755);
        }
        return std::make_unique<Environnement>("PATH", arbre.chemin("faux"));
    }

    std::vector<std::string> journal() const
    {
        std::vector<std::string> champs;
        if (!arbre.existe("journal")) {
            return champs;
        }
        const std::string texte = arbre.lire("journal");
        std::string::size_type debut = 0;
        for (std::string::size_type fin; (fin = texte.find('\0', debut)) != std::string::npos;
             debut = fin + 1) {
            champs.push_back(texte.substr(debut, fin - debut));
        }
        return champs;
    }

    Arbre arbre;
    std::unique_ptr<DansRepertoire> ici;
    std::unique_ptr<Application> application;
};

// An entry of source/ copied, then pasted from cible/ into the target.
struct CasColler {
    const char* nom;
    const char* entree;
    const char* cible;
    Instantane ajouts;  // what the paste must add to the tree, and nothing else
};

void PrintTo(const CasColler& cas, std::ostream* flux) { *flux << cas.nom; }

class CollerTest : public FichiersTest, public testing::WithParamInterface<CasColler> {};

TEST_P(CollerTest, PasteAddsTheCopyAndNothingElse)
{
    const CasColler& cas = GetParam();
    application->copier(cas.entree);
    allerALaCible();
    Instantane attendu = instantane(arbre);
    attendu.insert(cas.ajouts.begin(), cas.ajouts.end());
    application->coller(cas.cible);
    EXPECT_EQ(attendu, instantane(arbre));
    EXPECT_EQ("", application->getSesErreurs());
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, CollerTest,
    testing::Values(CasColler{"FileIntoTheCurrentDirectory", "f.txt", "",
                              {{"cible/f.txt", "contenu de f"}}},
                    CasColler{"FileIntoAFolder", "f.txt", "sous",
                              {{"cible/sous/f.txt", "contenu de f"}}},
                    CasColler{"WholeFolder", "dossier", "",
                              {{"cible/dossier", "<dossier>"},
                               {"cible/dossier/a", "a"},
                               {"cible/dossier/sous", "<dossier>"},
                               {"cible/dossier/sous/b", "b"}}}),
    [](const testing::TestParamInfo<CasColler>& info) { return std::string(info.param.nom); });

TEST_F(FichiersTest, DeleteRemovesAFileOrAWholeFolder)
{
    Instantane attendu = instantane(arbre);
    for (auto it = attendu.begin(); it != attendu.end();) {
        it = it->first.rfind("source/", 0) == 0 ? attendu.erase(it) : std::next(it);
    }
    application->supprimer("f.txt");
    application->supprimer("dossier");
    EXPECT_EQ(attendu, instantane(arbre));
    EXPECT_EQ("", application->getSesErreurs());
}

TEST_F(FichiersTest, PasteBeforeAnyCopyRunsNothing)
{
    const auto faux = fauxProgrammes();
    const Instantane avant = instantane(arbre);
    application->coller("");
    application->coller("dossier");
    EXPECT_EQ(std::vector<std::string>{}, journal());
    EXPECT_EQ(avant, instantane(arbre));
    EXPECT_EQ("", application->getSesErreurs());
}

TEST_F(FichiersTest, CpAndRmGetTheirOptionsAndThePathsInOrder)
{
    const auto faux = fauxProgrammes();
    application->copier("f.txt");
    allerALaCible();
    application->coller("sous");
    application->supprimer("sous");
    const std::vector<std::string> champs = journal();
    ASSERT_GE(champs.size(), 2u);
    ASSERT_EQ("cp", champs[0]);
    const std::size_t nombreCp = static_cast<std::size_t>(std::stoul(champs[1]));
    ASSERT_GE(champs.size(), 2 + nombreCp);
    const std::vector<std::string> argumentsCp(champs.begin() + 2, champs.begin() + 2 + nombreCp);
    const std::vector<std::string> argumentsRm(champs.begin() + 4 + nombreCp, champs.end());
    ASSERT_EQ("rm", champs[2 + nombreCp]);
    ASSERT_EQ(argumentsRm.size(), std::stoul(champs[3 + nombreCp]));

    ASSERT_GE(argumentsCp.size(), 4u);
    EXPECT_EQ(arbre.chemin("source/f.txt"), argumentsCp[argumentsCp.size() - 2]);
    EXPECT_EQ(arbre.chemin("cible/sous"), argumentsCp.back());
    const std::vector<std::string> optionsCp(argumentsCp.begin(), argumentsCp.end() - 2);
    EXPECT_NE(optionsCp.end(), std::find(optionsCp.begin(), optionsCp.end(), "-R"));
    EXPECT_NE(optionsCp.end(), std::find(optionsCp.begin(), optionsCp.end(), "-f"));

    ASSERT_GE(argumentsRm.size(), 3u);
    EXPECT_EQ(arbre.chemin("cible/sous"), argumentsRm.back());
    const std::vector<std::string> optionsRm(argumentsRm.begin(), argumentsRm.end() - 1);
    EXPECT_NE(optionsRm.end(), std::find(optionsRm.begin(), optionsRm.end(), "-R"));
    EXPECT_NE(optionsRm.end(), std::find(optionsRm.begin(), optionsRm.end(), "-f"));
}

TEST_F(FichiersTest, TheClipboardOutlivesAPaste)
{
    application->copier("f.txt");
    allerALaCible();
    Instantane attendu = instantane(arbre);
    attendu["cible/f.txt"] = "contenu de f";
    attendu["cible/sous/f.txt"] = "contenu de f";
    application->coller("");
    application->coller("");
    application->changerRepertoire("sous");
    application->coller("");
    EXPECT_EQ(attendu, instantane(arbre));
    EXPECT_EQ("", application->getSesErreurs());
}

TEST_F(FichiersTest, ALaterCopyReplacesTheClipboard)
{
    application->copier("dossier");
    application->copier("f.txt");
    allerALaCible();
    Instantane attendu = instantane(arbre);
    attendu["cible/f.txt"] = "contenu de f";
    application->coller("");
    EXPECT_EQ(attendu, instantane(arbre));
}

// The clipboard names a path, not contents: once that path is gone, cp
// fails, and says so through its status.
TEST_F(FichiersTest, PasteOfADeletedEntrySaysItDidNotFinish)
{
    application->copier("f.txt");
    application->supprimer("f.txt");
    allerALaCible();
    const Instantane avant = instantane(arbre);
    application->coller("");
    EXPECT_EQ(avant, instantane(arbre));
    EXPECT_EQ("The paste did not finish.\n", application->getSesErreurs());
}

// Its own folder makes no exception: cp did not refuse to copy onto itself.
TEST_F(FichiersTest, PasteOfADeletedEntryIntoItsOwnFolderSaysItDidNotFinish)
{
    application->copier("f.txt");
    application->supprimer("f.txt");
    application->coller("");
    EXPECT_FALSE(arbre.existe("source/f.txt"));
    EXPECT_EQ("The paste did not finish.\n", application->getSesErreurs());
}

TEST_F(FichiersTest, CopyOntoItselfLeavesTheEntryAndAddsNoMessage)
{
    application->copier("f.txt");
    application->coller("");
    application->copier("dossier");
    application->coller("dossier");
    const Instantane apres = instantane(arbre);
    EXPECT_EQ("contenu de f", apres.at("source/f.txt"));
    EXPECT_EQ("a", apres.at("source/dossier/a"));
    EXPECT_EQ("b", apres.at("source/dossier/sous/b"));
    EXPECT_EQ("", application->getSesErreurs());
}

// cp or rm that ends in failure, whatever the reason, is one line.
struct CasEchec {
    const char* nom;
    const char* programme;
    const char* corps;
    const char* message;
};

void PrintTo(const CasEchec& cas, std::ostream* flux) { *flux << cas.nom; }

class EchecTest : public FichiersTest, public testing::WithParamInterface<CasEchec> {};

TEST_P(EchecTest, AFailedCommandIsNoSuccess)
{
    arbre.dossier("faux");
    arbre.fichier(std::string("faux/") + GetParam().programme,
                  std::string("#!/bin/sh\n") + GetParam().corps + "\n", 0755);
    const Environnement chemin("PATH", arbre.chemin("faux") + ":/usr/bin:/bin");
    application->copier("f.txt");
    allerALaCible();
    if (std::string(GetParam().programme) == "cp") {
        application->coller("");
    } else {
        application->supprimer("sous");
    }
    EXPECT_EQ(GetParam().message, application->getSesErreurs());
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, EchecTest,
    testing::Values(CasEchec{"PasteFails", "cp", "exit 1", "The paste did not finish.\n"},
                    CasEchec{"PasteKilled", "cp", "kill -9 $$", "The paste did not finish.\n"},
                    CasEchec{"PasteNotFound", "cp", "exit 127", "The paste did not finish.\n"},
                    CasEchec{"PasteDone", "cp", "exit 0", ""},
                    CasEchec{"DeleteFails", "rm", "exit 1", "The delete did not finish.\n"},
                    CasEchec{"DeleteKilled", "rm", "kill -9 $$", "The delete did not finish.\n"},
                    CasEchec{"DeleteDone", "rm", "exit 0", ""}),
    [](const testing::TestParamInfo<CasEchec>& info) { return std::string(info.param.nom); });

TEST_F(FichiersTest, DeletingAMissingEntryAddsNoMessage)
{
    const Instantane avant = instantane(arbre);
    application->supprimer("absent");
    EXPECT_EQ(avant, instantane(arbre));
    EXPECT_EQ("", application->getSesErreurs());
}

TEST_F(FichiersTest, ACommandThatCannotBeRunIsReported)
{
    application->copier("f.txt");
    {
        EnfantsIgnores ignores;
        application->coller("dossier");
        application->supprimer("absent");
    }
    EXPECT_EQ("Permission denied.\nPermission denied.\n", application->getSesErreurs());
}

// A start directory that holds a NUL byte would read as the path before
// it, and every path formed from it (the clipboard, paste and delete lines,
// the folders entered) would hold the byte too: it is refused at start, and
// nothing is run.
TEST_F(FichiersTest, AStartDirectoryThatHoldsANulByteIsRefusedAtStart)
{
    arbre.fichier("config.txt",
                  configuration(arbre.chemin("source") + std::string(1, '\0') + "x/"));
    const auto avant = instantane(arbre);
    EXPECT_EXIT(Application(), testing::ExitedWithCode(1),
                "^Application\\(\\): default-directory cannot be used: it holds a NUL byte, "
                "where the system would cut it\n$");
    EXPECT_EQ(std::vector<std::string>{}, journal());
    EXPECT_EQ(avant, instantane(arbre));
}

/* Names that mean something to the shell */

class NomHostileTest : public FichiersTest,
                       public testing::WithParamInterface<std::tuple<NomHostile, bool>> {};

// The entry and a canary beside it in both folders: the entry is copied,
// pasted and deleted under exactly its name, and nothing else changes.
TEST_P(NomHostileTest, IsCopiedPastedAndDeletedUnderExactlyThatName)
{
    const std::string nom = std::get<0>(GetParam()).nom;
    const bool dossier = std::get<1>(GetParam());
    arbre.fichier("source/temoin", "canari");
    arbre.fichier("cible/temoin", "canari");
    std::map<std::string, std::string> entree;
    if (dossier) {
        arbre.dossier("source/" + nom);
        arbre.fichier("source/" + nom + "/dedans", "interieur");
        entree = {{nom, "<dossier>"}, {nom + "/dedans", "interieur"}};
    } else {
        arbre.fichier("source/" + nom, "le contenu");
        entree = {{nom, "le contenu"}};
    }
    const Instantane depart = instantane(arbre);

    application->copier(nom);
    allerALaCible();
    application->coller("");
    application->coller("sous");
    Instantane attendu = depart;
    for (const auto& [relatif, contenu] : entree) {
        attendu["cible/" + relatif] = contenu;
        attendu["cible/sous/" + relatif] = contenu;
    }
    EXPECT_EQ(attendu, instantane(arbre));

    application->supprimer(nom);
    application->changerRepertoire("sous");
    application->supprimer(nom);
    application->changerRepertoire("..");
    application->changerRepertoire("..");
    application->changerRepertoire("source");
    application->supprimer(nom);
    attendu = depart;
    for (const auto& [relatif, contenu] : entree) {
        attendu.erase("source/" + relatif);
    }
    EXPECT_EQ(attendu, instantane(arbre));
    EXPECT_EQ("", application->getSesErreurs());
}

INSTANTIATE_TEST_SUITE_P(Fichiers, NomHostileTest,
                         testing::Combine(testing::ValuesIn(NOMS_HOSTILES), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<NomHostile, bool>>& info) {
                             return std::string(std::get<0>(info.param).etiquette) +
                                    (std::get<1>(info.param) ? "_Dossier" : "_Fichier");
                         });

/* A file system that fills up */

// A tmpfs of 256 KiB mounted for the test, which needs root; skipped with
// the reason otherwise. The browser starts in it, and pastes there from
// source/ outside it.
class PleinTest : public FichiersTest {
protected:
    void SetUp() override
    {
        FichiersTest::SetUp();
        arbre.dossier("petit");
        if (geteuid() != 0) {
            GTEST_SKIP() << "mounting a small file system needs root";
        }
        if (mount("vitrine", arbre.chemin("petit").c_str(), "tmpfs", 0, "size=256k") != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        }
        monte = true;
        application->changerRepertoire("..");
        application->changerRepertoire("petit");
    }

    void TearDown() override
    {
        if (monte) {
            umount2(arbre.chemin("petit").c_str(), MNT_DETACH);
        }
    }

    bool monte = false;
};

TEST_F(PleinTest, APasteThatDoesNotFitRunsNothingAndSaysSo)
{
    arbre.fichier("source/gros", std::string(300 * 1024, 'g'));
    arbre.fichier("petit/garde", std::string(1000, 'k'));
    const Instantane avant = instantane(arbre);
    application->copier("../source/gros");
    application->coller("");
    EXPECT_EQ("There is not enough free space.\n", application->getSesErreurs());
    EXPECT_EQ(avant, instantane(arbre));
}

// A file over a larger one of the same name frees what it replaces: that
// paste fits on a file system too full for the file beside it.
TEST_F(PleinTest, APasteThatFitsOnlyOverWhatItReplacesIsDone)
{
    arbre.fichier("petit/gros", std::string(200 * 1024, 'v'));
    arbre.fichier("source/gros", std::string(150 * 1024, 'n'));
    application->copier("../source/gros");
    application->coller("");
    EXPECT_EQ("", application->getSesErreurs());
    EXPECT_EQ(std::string(150 * 1024, 'n'), arbre.lire("petit/gros"));
}

// The walk cannot tell, so the paste goes to cp as it always did, although
// it does not fit; cp fails part of the way, and that shows. Mode 000
// keeps out only a user without privileges.
TEST_F(PleinTest, APasteThatCannotBeMeasuredIsLeftToCp)
{
    chmod(arbre.chemin().c_str(), 0755);
    arbre.dossier("source/lourd");
    arbre.fichier("source/lourd/gros", std::string(300 * 1024, 'g'));
    arbre.dossier("source/lourd/ferme", 0);
    application->copier("../source/lourd");
    const std::string rapport = sansPrivileges([this] {
        application->coller("");
        return application->getSesErreurs() + (arbre.existe("petit/lourd") ? "ran" : "not run");
    });
    if (rapport.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << rapport.substr(6);
    }
    EXPECT_EQ("The paste did not finish.\nran", rapport);
}

/* Writing out */

// The Ecriture adds its folder to the journal of the fake programs, so
// that the order of the calls shows.
TEST_F(FichiersTest, EveryPasteAndDeleteIsWrittenOutAfterItsCommand)
{
    const auto faux = fauxProgrammes();
    arbre.fichier("faux/cp",
                  "#!/bin/sh\nprintf '%s\\0' cp >> '" + arbre.chemin("journal") + "'\nexit 1\n",
                  0755);
    application->setSonEcriture([this](const std::string& dossier) {
        std::ofstream(arbre.chemin("journal"), std::ios::app)
            << "ecriture" << '\0' << dossier << '\0';
    });
    application->copier("f.txt");
    allerALaCible();
    application->coller("");
    application->coller("sous");
    application->supprimer("sous");
    const std::vector<std::string> attendu = {"cp",
                                              "ecriture",
                                              arbre.chemin("cible/"),
                                              "cp",
                                              "ecriture",
                                              arbre.chemin("cible/sous"),
                                              "rm",
                                              "4",
                                              "-R",
                                              "-f",
                                              "--",
                                              arbre.chemin("cible/sous"),
                                              "ecriture",
                                              arbre.chemin("cible/")};
    EXPECT_EQ(attendu, journal());
}

// The shell may have run even when it cannot be waited for.
TEST_F(FichiersTest, AShellThatCannotBeWaitedForIsWrittenOutAllTheSame)
{
    int ecritures = 0;
    application->setSonEcriture([&ecritures](const std::string&) { ++ecritures; });
    application->copier("f.txt");
    {
        EnfantsIgnores ignores;
        application->coller("dossier");
        application->supprimer("absent");
    }
    EXPECT_EQ("Permission denied.\nPermission denied.\n", application->getSesErreurs());
    EXPECT_EQ(2, ecritures);
}

// Nothing ran: there is nothing to write out.
TEST_F(FichiersTest, ALineThatIsNotRunIsNotWrittenOut)
{
    int ecritures = 0;
    application->setSonEcriture([&ecritures](const std::string&) { ++ecritures; });
    application->copier(std::string("f.txt\0x", 7));
    application->coller("");
    EXPECT_EQ("Could not open the file.\n", application->getSesErreurs());
    EXPECT_EQ(0, ecritures);
}
