// vitrine-check --fix: line ends and final line breaks mended, the originals kept.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Application.h"
#include "Arbre.h"
#include "Reparation.h"
#include "Theme.h"

namespace {

struct CasTexte {
    const char* nom;
    std::string texte;
    std::string repare;
    std::string changements;
};

std::string nomDuCas(const testing::TestParamInfo<CasTexte>& info) { return info.param.nom; }
void PrintTo(const CasTexte& cas, std::ostream* flux) { *flux << cas.nom; }

}  // namespace

class ReparationTexteTest : public testing::TestWithParam<CasTexte> {};

TEST_P(ReparationTexteTest, MendsLineEndsAndFinalLineBreaksOnly)
{
    const CasTexte& cas = GetParam();
    std::string changements = "stale";
    EXPECT_EQ(cas.repare, Reparation::reparerTexte(cas.texte, changements));
    EXPECT_EQ(cas.changements, changements);
}

INSTANTIATE_TEST_SUITE_P(
    Textes, ReparationTexteTest,
    testing::Values(
        CasTexte{"AlreadyRight", "a=1\nb=2", "a=1\nb=2", ""},
        CasTexte{"Empty", "", "", ""},
        CasTexte{"OneFinalLineBreak", "a=1\nb=2\n", "a=1\nb=2",
                 "the line break after the last entry removed"},
        CasTexte{"SeveralFinalLineBreaks", "a=1\nb=2\n\n\n", "a=1\nb=2",
                 "the 3 line breaks after the last entry removed"},
        CasTexte{"Crlf", "a=1\r\nb=2", "a=1\nb=2", "CRLF line ends made LF"},
        CasTexte{"CrlfAndFinalCrlf", "a=1\r\nb=2\r\n\r\n", "a=1\nb=2",
                 "CRLF line ends made LF and the 2 line breaks after the last entry removed"},
        // A carriage return that ends no line, and an empty line inside,
        // may mean something: they are left for the themer. The one that
        // ends the last line goes.
        CasTexte{"LoneCarriageReturnsAndInnerEmptyLines", "a=1\r\rb=2\n\nc=3\r",
                 "a=1\r\rb=2\n\nc=3", "the carriage return ending the last line removed"},
        // What is left of a CRLF file whose last line break was removed.
        CasTexte{"CrlfWithoutTheLastLineBreak", "a=1\r\nb=2\r", "a=1\nb=2",
                 "CRLF line ends made LF and the carriage return ending the last line removed"},
        CasTexte{"OneLineEndingInCarriageReturns", "a=1\r\r", "a=1",
                 "the carriage return ending the last line removed"},
        CasTexte{"CarriageReturnsBeforeALineBreak", "a=1\r\r\nb=2", "a=1\nb=2",
                 "CRLF line ends made LF"},
        CasTexte{"EverythingAtTheEnd", "a=1\r\n\r\n\r", "a=1",
                 "CRLF line ends made LF, the carriage return ending the last line removed and "
                 "the 2 line breaks after the last entry removed"}),
    nomDuCas);

// A theme written on another system: CRLF line ends and a final line break
// in all three files.
class ReparationTest : public testing::Test {
protected:
    void SetUp() override
    {
        ecrireThemeVerifie(arbre);
        originaux[0] = crlf(arbre.lire("config.txt")) + "\r\n";
        originaux[1] = "sh\tbin/ok\r\ntxt\tbin/ok\r\n";
        originaux[2] = "png\tfolder.bmp\r\ntxt\tfile.bmp\r\n";
        for (int i = 0; i < 3; ++i) {
            arbre.fichier(NOMS[i], originaux[i]);
        }
    }

    static std::string crlf(std::string texte)
    {
        for (std::string::size_type i = texte.find('\n'); i != std::string::npos;
             i = texte.find('\n', i + 2)) {
            texte.insert(i, "\r");
        }
        return texte;
    }

    // What reparer says once it has done fait to each of the three files.
    static std::vector<std::string> compteDe(const std::string& fait)
    {
        std::vector<std::string> compte;
        for (const char* nom : NOMS) {
            compte.push_back(std::string(nom) + ": " + fait + "; the original is kept as " + nom +
                             ".orig");
        }
        return compte;
    }

    // The closing words of the findings about nom that --fix would mend, as
    // the check after it gives them; one per finding.
    static std::vector<std::string> conseilsDeReparation(const std::string& nom)
    {
        std::vector<std::string> fins;
        for (const std::string& ligne : verifierIci().lignes) {
            const std::string::size_type debut = ligne.find("(vitrine-check --fix");
            if (ligne.rfind(nom + ":", 0) == 0 && debut != std::string::npos) {
                fins.push_back(ligne.substr(debut));
            }
        }
        return fins;
    }

    static constexpr const char* NOMS[3] = {"config.txt", "apps.txt", "icons.txt"};
    Arbre arbre;
    std::string originaux[3];
};

TEST_F(ReparationTest, GivesAThemeTheBrowserReadsAndKeepsTheOriginals)
{
    DansRepertoire ici(arbre.chemin());
    EXPECT_EQ(compteDe("CRLF line ends made LF and the line break after the last entry removed"),
              Reparation::reparer());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(originaux[i], arbre.lire(std::string(NOMS[i]) + ".orig")) << NOMS[i];
    }

    // The browser's own reading: it would have ended the process on a
    // corrupt config.txt, and would keep carriage returns in the values.
    {
        const Application application;
        EXPECT_EQ("", application.getSesErreurs());
        EXPECT_EQ("unknown.bmp", application.getSaValeur("unknown-icon"));
        EXPECT_EQ("boot.bmp", application.getSaValeur("boot-image"));
        EXPECT_EQ("bin/ok", application.getSonApplication("sh"));
        EXPECT_EQ("bin/ok", application.getSonApplication("txt"));
    }
    const Verification verification = verifierIci();
    EXPECT_EQ(std::vector<std::string>{}, verification.lignes);
    EXPECT_EQ(0, verification.statut);
    EXPECT_EQ(2, touchesRestantes());
}

// The same files without their last line break: each last line ends in a
// carriage return, which would stay in the last value (an icon that does
// not load, here).
TEST_F(ReparationTest, LeavesNoCarriageReturnAtTheEndOfTheLastLine)
{
    DansRepertoire ici(arbre.chemin());
    for (int i = 0; i < 3; ++i) {
        originaux[i].pop_back();
        arbre.fichier(NOMS[i], originaux[i]);
    }
    EXPECT_EQ(compteDe("CRLF line ends made LF and the carriage return ending the last line removed"),
              Reparation::reparer());
    for (const char* nom : NOMS) {
        EXPECT_EQ(std::string::npos, arbre.lire(nom).find('\r')) << nom;
    }
    EXPECT_EQ(std::vector<std::string>{}, verifierIci().lignes);
    EXPECT_EQ(2, touchesRestantes());
}

TEST_F(ReparationTest, NeverReplacesAnOriginal)
{
    DansRepertoire ici(arbre.chemin());
    arbre.fichier("apps.txt.orig", "older");
    const std::vector<std::string> compte = Reparation::reparer();
    ASSERT_EQ(3u, compte.size());
    EXPECT_EQ(
        "apps.txt: left as it is, since apps.txt.orig cannot be written (File exists) — "
        "move it away and run --fix again",
        compte[1]);
    EXPECT_EQ(originaux[1], arbre.lire("apps.txt"));
    EXPECT_EQ("older", arbre.lire("apps.txt.orig"));
    // The check that follows says what --fix needs for that file.
    const std::vector<std::string> fins = conseilsDeReparation("apps.txt");
    ASSERT_FALSE(fins.empty());
    for (const std::string& fin : fins) {
        EXPECT_NE(std::string::npos, fin.find(", once apps.txt.orig is moved away)")) << fin;
    }

    // Once mended, a file is left alone: its original stays as it was.
    EXPECT_EQ(std::vector<std::string>{"apps.txt: left as it is, since apps.txt.orig cannot be "
                                       "written (File exists) — move it away and run --fix again"},
              Reparation::reparer());
    EXPECT_EQ(originaux[0], arbre.lire("config.txt.orig"));
}

namespace {
// Runs corps in a child process and gives its exit status, or -1.
int dansUnProcessus(const std::function<int()>& corps)
{
    const pid_t enfant = fork();
    if (enfant == 0) {
        _exit(corps());
    }
    int etat = 0;
    return enfant > 0 && waitpid(enfant, &etat, 0) == enfant && WIFEXITED(etat) ? WEXITSTATUS(etat)
                                                                                : -1;
}

std::vector<std::string> nomsDans(const std::string& dossier)
{
    std::vector<std::string> noms;
    if (DIR* flux = opendir(dossier.c_str())) {
        while (const dirent* entree = readdir(flux)) {
            noms.emplace_back(entree->d_name);
        }
        closedir(flux);
    }
    return noms;
}
}  // namespace

// A config.txt that is not a file of the theme's folder alone: rewriting a
// link's target, or a file under other names too, would change files
// outside the theme. Both are left as they are, and the line says why.
TEST_F(ReparationTest, LeavesALinkOrAFileWithOtherNamesAsItIs)
{
    DansRepertoire ici(arbre.chemin());
    arbre.dossier("ailleurs");
    ASSERT_EQ(0, rename("config.txt", "ailleurs/config.txt"));
    ASSERT_EQ(0, symlink("ailleurs/config.txt", "config.txt"));
    ASSERT_EQ(0, link("apps.txt", "ailleurs/apps.txt"));
    const std::vector<std::string> compte = Reparation::reparer();
    ASSERT_EQ(3u, compte.size());
    EXPECT_EQ(
        "config.txt: left as it is, since it is a symbolic link, and --fix rewrites only "
        "files of the theme's folder — mend the file it leads to, or put a copy in its place",
        compte[0]);
    EXPECT_EQ(
        "apps.txt: left as it is, since it has 2 hard links, and rewriting it would change "
        "the file under its other names too — mend it by hand, or put a copy in its place",
        compte[1]);
    EXPECT_EQ(originaux[0], arbre.lire("ailleurs/config.txt"));
    EXPECT_EQ(originaux[1], arbre.lire("ailleurs/apps.txt"));
    EXPECT_FALSE(arbre.existe("config.txt.orig"));
    EXPECT_FALSE(arbre.existe("apps.txt.orig"));

    // The check that follows does not promise, for those two, what --fix
    // has just refused.
    const struct {
        const char* nom;
        const char* fin;
    } refus[] = {
        {"config.txt", "(vitrine-check --fix leaves config.txt alone: it is a symbolic link)"},
        {"apps.txt", "(vitrine-check --fix leaves apps.txt alone: it has 2 hard links)"},
    };
    for (const auto& cas : refus) {
        const std::vector<std::string> fins = conseilsDeReparation(cas.nom);
        ASSERT_FALSE(fins.empty()) << cas.nom;
        for (const std::string& fin : fins) {
            EXPECT_EQ(cas.fin, fin) << cas.nom;
        }
    }
}

// Files that are no files are read without blocking and left alone.
TEST_F(ReparationTest, LeavesAFifoAndADeviceAsTheyAreWithoutWaiting)
{
    DansRepertoire ici(arbre.chemin());
    ASSERT_EQ(0, std::remove("config.txt"));
    ASSERT_EQ(0, mkfifo("config.txt", 0644));
    ASSERT_EQ(0, std::remove("icons.txt"));
    ASSERT_EQ(0, symlink("/dev/zero", "icons.txt"));
    const std::vector<std::string> compte = Reparation::reparer();
    ASSERT_EQ(3u, compte.size());
    EXPECT_EQ("config.txt: left as it is, since it is a FIFO, not a regular file", compte[0]);
    EXPECT_EQ("icons.txt: left as it is, since it is a character device, not a regular file",
              compte[2]);
}

// A copy that cannot be written whole (a full card; here a bound on the
// size of files this process writes) leaves no cut copy behind, which the
// next --fix would take for the original, and the file as it was.
TEST_F(ReparationTest, ACopyThatCannotBeWrittenWholeLeavesNothingBehind)
{
    DansRepertoire ici(arbre.chemin());
    const int statut = dansUnProcessus([] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit borne{10, 10};
        setrlimit(RLIMIT_FSIZE, &borne);
        const std::vector<std::string> compte = Reparation::reparer();
        return compte.size() == 3 &&
                       compte[0] ==
                           "config.txt: left as it is, since config.txt.orig cannot be written "
                           "(File too large) — move it away and run --fix again"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(0, statut);
    EXPECT_EQ(originaux[0], arbre.lire("config.txt"));
    const std::vector<std::string> restes = nomsDans(arbre.chemin());
    for (const std::string& nom : restes) {
        EXPECT_EQ(std::string::npos, nom.find(".orig")) << nom;
    }
}
