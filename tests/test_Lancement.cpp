// Model tests of launching and the power commands, run by the real shell in child processes.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "Application.h"
#include "Arbre.h"
#include "Commandes.h"
#include "NomsHostiles.h"
#include "Outils.h"
#include "Rangees.h"

/* This program as a stand-in */

namespace {

// Set to a journal file, this variable turns this test program into a
// stand-in for whatever a launch execs in its place: the restarted browser,
// or poweroff and reboot through links on PATH.
const char* const TEMOIN = "VITRINE_TEMOIN_LANCEMENT";
const char* const ETIQUETTE_PROGRAMME = "programme-de-test";
// No test program ends with this status of its own accord, so a launch
// that should not have happened fails the test run that made it.
const int SORTIE_TEMOIN = 42;

void ajouterChamp(std::string& trace, const std::string& champ)
{
    trace += champ;
    trace += '\0';
}

// Runs before any test: records the working directory and the argument
// list in the journal, then leaves at once. Plain system calls only, as
// the library's streams may not be set up yet.
[[maybe_unused]] const bool estTemoin = [] {
    const char* journal = std::getenv(TEMOIN);
    if (journal == nullptr) {
        return false;
    }
    std::string ligneDeCommande;
    const int commande = open("/proc/self/cmdline", O_RDONLY);
    char tampon[4096];
    ssize_t lus;
    while (commande >= 0 && (lus = read(commande, tampon, sizeof tampon)) > 0) {
        ligneDeCommande.append(tampon, static_cast<std::size_t>(lus));
    }
    std::vector<std::string> arguments;
    for (std::string::size_type debut = 0, fin;
         (fin = ligneDeCommande.find('\0', debut)) != std::string::npos; debut = fin + 1) {
        arguments.push_back(ligneDeCommande.substr(debut, fin - debut));
    }
    char repertoire[PATH_MAX];
    std::string trace;
    ajouterChamp(trace, ETIQUETTE_PROGRAMME);
    ajouterChamp(trace, getcwd(repertoire, sizeof repertoire) ? repertoire : "");
    ajouterChamp(trace, arguments.empty() ? "" : arguments[0]);
    ajouterChamp(trace, std::to_string(arguments.empty() ? 0 : arguments.size() - 1));
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        ajouterChamp(trace, arguments[i]);
    }
    const int sortie = open(journal, O_WRONLY | O_CREAT | O_APPEND, 0644);
    const bool ecrit = sortie >= 0 && write(sortie, trace.data(), trace.size()) ==
                                          static_cast<ssize_t>(trace.size());
    _exit(ecrit ? SORTIE_TEMOIN : SORTIE_TEMOIN + 1);
}();

/* Journals */

// One start of a program: who, from where, under which $0 or argv[0], with
// which arguments.
struct Trace {
    std::string etiquette;
    std::string repertoire;
    std::string programme;
    std::vector<std::string> arguments;

    bool operator==(const Trace& autre) const
    {
        return std::tie(etiquette, repertoire, programme, arguments) ==
               std::tie(autre.etiquette, autre.repertoire, autre.programme, autre.arguments);
    }
};

std::ostream& operator<<(std::ostream& flux, const Trace& trace)
{
    return flux << "{" << trace.etiquette << " in " << testing::PrintToString(trace.repertoire)
                << " as " << testing::PrintToString(trace.programme) << " with "
                << testing::PrintToString(trace.arguments) << "}";
}

std::vector<Trace> lireJournal(const Arbre& arbre)
{
    std::vector<Trace> traces;
    if (!arbre.existe("journal")) {
        return traces;
    }
    const std::string texte = arbre.lire("journal");
    std::vector<std::string> champs;
    for (std::string::size_type debut = 0, fin;
         (fin = texte.find('\0', debut)) != std::string::npos; debut = fin + 1) {
        champs.push_back(texte.substr(debut, fin - debut));
    }
    for (std::size_t i = 0; i + 4 <= champs.size();) {
        Trace trace{champs[i], champs[i + 1], champs[i + 2], {}};
        const std::size_t nombre = std::stoul(champs[i + 3]);
        i += 4;
        for (std::size_t n = 0; n < nombre && i < champs.size(); ++n) {
            trace.arguments.push_back(champs[i++]);
        }
        traces.push_back(trace);
    }
    return traces;
}

// An executable shell script that appends its trace to the tree's journal
// and ends with the given status.
void ecrireScriptTemoin(const Arbre& arbre, const std::string& relatif,
                        const std::string& etiquette, int sortie = 0, int mode = 0755)
{
    arbre.fichier(relatif,
                  "#!/bin/sh\nprintf '%s\\0' '" + etiquette +
                      "' \"$(pwd -P)\" \"$0\" \"$#\" \"$@\" >> '" + arbre.chemin("journal") +
                      "'\nexit " + std::to_string(sortie) + "\n",
                  mode);
}

// A directory path as getcwd and pwd give it, without the final "/".
std::string sansBarre(const std::string& chemin) { return chemin.substr(0, chemin.size() - 1); }

std::string cetExecutable()
{
    char chemin[PATH_MAX];
    const ssize_t longueur = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    return longueur < 0 ? std::string() : std::string(chemin, static_cast<std::size_t>(longueur));
}

/* Child processes */

// Runs corps in a child process of its own group and returns its wait
// status. A child still running after 30 s is killed with its group, so a
// hang fails the test rather than blocking it.
int dansUnEnfant(const std::function<int()>& corps)
{
    const pid_t enfant = fork();
    if (enfant == 0) {
        setpgid(0, 0);
        _exit(corps());
    }
    if (enfant < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return -1;
    }
    setpgid(enfant, enfant);
    int statut = 0;
    for (int attente = 0; attente < 3000; ++attente) {
        if (waitpid(enfant, &statut, WNOHANG) == enfant) {
            return statut;
        }
        usleep(10000);
    }
    kill(-enfant, SIGKILL);
    kill(enfant, SIGKILL);
    waitpid(enfant, &statut, 0);
    ADD_FAILURE() << "the child was still running after 30 s";
    return statut;
}

// The exit status, or minus the signal that ended the process.
int sortieDe(int statut) { return WIFEXITED(statut) ? WEXITSTATUS(statut) : -WTERMSIG(statut); }

}  // namespace

/* The launch lines, run by the shell */

// The browser's folder and its stand-in carry names that the shell would
// misread if they were not quoted.
class LigneTest : public testing::Test {
protected:
    void SetUp() override
    {
        arbre.dossier("jeux");
        arbre.dossier("apps");
        arbre.dossier(NAVIGATEUR);
        ecrireScriptTemoin(arbre, NAVIGATEUR + "/" + EXECUTABLE, "vitrine");
    }

    // Runs the line with "/bin/sh -c" from the given folder, as a launch
    // does after its change of directory; returns the exit status.
    int executer(const std::string& repertoire, const std::string& ligne)
    {
        return sortieDe(dansUnEnfant([&] {
            if (chdir(repertoire.c_str()) != 0) {
                return 126;
            }
            execl("/bin/sh", "/bin/sh", "-c", ligne.c_str(), static_cast<char*>(nullptr));
            return 127;
        }));
    }

    std::string repertoireNavigateur() const { return arbre.chemin(NAVIGATEUR); }
    std::string executable() const { return arbre.chemin(NAVIGATEUR + "/" + EXECUTABLE); }
    Trace retour() const { return Trace{"vitrine", repertoireNavigateur(), executable(), {}}; }

    const std::string NAVIGATEUR = "nav $HOME 'q' `x`;\nfin";
    const std::string EXECUTABLE = "-vitrine \"bis\"";
    Arbre arbre;
};

class LigneNomTest : public LigneTest, public testing::WithParamInterface<NomHostile> {};

TEST_P(LigneNomTest, DirectLineRunsTheFileThenTheBrowserFromItsFolder)
{
    const std::string nom = GetParam().nom;
    ecrireScriptTemoin(arbre, "jeux/" + nom, "jeu");
    const std::string ligne = Commandes::ligneDirecte(nom, repertoireNavigateur(), executable());
    EXPECT_EQ(0, executer(arbre.chemin("jeux"), ligne));
    const std::vector<Trace> attendu = {Trace{"jeu", arbre.chemin("jeux"), "./" + nom, {}},
                                        retour()};
    EXPECT_EQ(attendu, lireJournal(arbre));
    EXPECT_FALSE(arbre.existe("jeux/pwned"));
}

TEST_P(LigneNomTest, AssociatedLineGivesTheAppExactlyThePath)
{
    const std::string nom = GetParam().nom;
    ecrireScriptTemoin(arbre, "apps/" + nom, "lecteur");
    const std::string chemin = arbre.chemin("jeux/") + nom;
    const std::string ligne =
        Commandes::ligneAssociee(nom, chemin, repertoireNavigateur(), executable());
    EXPECT_EQ(0, executer(arbre.chemin("apps"), ligne));
    const std::vector<Trace> attendu = {
        Trace{"lecteur", arbre.chemin("apps"), "./" + nom, {chemin}}, retour()};
    EXPECT_EQ(attendu, lireJournal(arbre));
    EXPECT_FALSE(arbre.existe("apps/pwned"));
}

INSTANTIATE_TEST_SUITE_P(Lancement, LigneNomTest, testing::ValuesIn(NOMS_HOSTILES), etiquetteDe);

struct CasRetour {
    const char* etiquette;
    bool associe;
    const char* nom;  // of the file or of the app, in its folder
    int mode;         // 0: not written at all
    int sortie;
    bool lance;
};

void PrintTo(const CasRetour& cas, std::ostream* flux) { *flux << cas.etiquette; }

class RetourTest : public LigneTest, public testing::WithParamInterface<CasRetour> {};

// Whatever became of the program, the browser is started again.
TEST_P(RetourTest, TheBrowserComesBackWhateverTheProgramDid)
{
    const CasRetour& cas = GetParam();
    const std::string dossier = cas.associe ? "apps" : "jeux";
    if (cas.mode != 0) {
        ecrireScriptTemoin(arbre, dossier + "/" + cas.nom, "programme", cas.sortie, cas.mode);
    }
    const std::string chemin = arbre.chemin("jeux/notes.txt");
    const std::string ligne =
        cas.associe
            ? Commandes::ligneAssociee(cas.nom, chemin, repertoireNavigateur(), executable())
            : Commandes::ligneDirecte(cas.nom, repertoireNavigateur(), executable());
    EXPECT_EQ(0, executer(arbre.chemin(dossier), ligne));
    std::vector<Trace> attendu;
    if (cas.lance) {
        attendu.push_back(
            Trace{"programme", arbre.chemin(dossier), std::string("./") + cas.nom,
                  cas.associe ? std::vector<std::string>{chemin} : std::vector<std::string>{}});
    }
    attendu.push_back(retour());
    EXPECT_EQ(attendu, lireJournal(arbre));
}

INSTANTIATE_TEST_SUITE_P(
    Lancement, RetourTest,
    testing::Values(CasRetour{"ScriptEnEchec", false, "echec.sh", 0755, 7, true},
                    CasRetour{"ScriptNonExecutable", false, "lecture.sh", 0644, 0, false},
                    CasRetour{"ScriptAbsent", false, "absent.sh", 0, 0, false},
                    CasRetour{"ApplicationEnEchec", true, "lecteur", 0755, 7, true},
                    CasRetour{"NomDApplicationVide", true, "", 0, 0, false}),
    [](const testing::TestParamInfo<CasRetour>& info) {
        return std::string(info.param.etiquette);
    });

/* ouvrirFichier */

// The browser starts in the tree's root with the folder jeux/ on show; the
// app for "mp3" and "SH" is apps/lecteur. While a test runs, this program
// is a stand-in for any browser exec'd from it.
class LancementTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        arbre.dossier("jeux");
        arbre.dossier("apps");
        arbre.dossier("bin");
        ecrireScriptTemoin(arbre, "apps/lecteur", "lecteur");
        arbre.fichier("config.txt", configuration(arbre.chemin("jeux/")));
        ici = std::make_unique<DansRepertoire>(arbre.chemin());
        temoin = std::make_unique<Environnement>(TEMOIN, arbre.chemin("journal"));
    }

    void TearDown() override
    {
        TTF_Quit();
        SDL_Quit();
    }

    // Writes apps.txt when associations are given ("@" stands for the
    // tree's path), builds the Application and reads jeux/.
    Application& construire(std::string associations = "")
    {
        for (std::string::size_type arobase;
             (arobase = associations.find('@')) != std::string::npos;) {
            associations.replace(arobase, 1, arbre.chemin());
        }
        if (!associations.empty()) {
            arbre.fichier("apps.txt", associations);
        }
        application = std::make_unique<Application>();
        application->lireRepertoire();
        return *application;
    }

    Element* entree(const std::string& nom)
    {
        contenu = application->getSonContenu();
        Element* element = chercher(contenu, nom);
        EXPECT_NE(nullptr, element) << "no entry " << testing::PrintToString(nom);
        return element;
    }

    // A stand-in script jeux/nom, then the Application built on jeux/ and
    // the script's entry.
    Element* scriptAOuvrir(const std::string& nom, const std::string& associations = "")
    {
        ecrireScriptTemoin(arbre, "jeux/" + nom, "jeu");
        construire(associations);
        return entree(nom);
    }

    // The browser that the launch line execs again: this very program.
    Trace retour() const
    {
        return Trace{ETIQUETTE_PROGRAMME, sansBarre(arbre.chemin()), cetExecutable(), {}};
    }

    const std::string ASSOCIATIONS = "mp3\t@apps/lecteur\nSH\t@apps/lecteur";
    Arbre arbre;
    std::unique_ptr<DansRepertoire> ici;
    std::unique_ptr<Environnement> temoin;
    std::unique_ptr<Application> application;
    Application::Contenu contenu;
};

struct CasLancement {
    const char* etiquette;
    std::string nom;
    bool forcer;
    bool direct;
};

void PrintTo(const CasLancement& cas, std::ostream* flux) { *flux << cas.etiquette; }

class LancementReelTest : public LancementTest, public testing::WithParamInterface<CasLancement> {
protected:
    // The launch runs in a child, which the shell and then this program
    // replace: the file (or its application) runs, then the browser again.
    // With resume on, that browser is given the opened entry's full path as
    // its one argument, word for word.
    void lancerEtComparer(bool reprise)
    {
        const CasLancement& cas = GetParam();
        if (reprise) {
            arbre.fichier("config.txt", configuration(arbre.chemin("jeux/"), {{"resume", "yes"}}));
        }
        ecrireScriptTemoin(arbre, "jeux/" + cas.nom, "jeu");
        Application& app = construire(ASSOCIATIONS);
        Element* fichier = entree(cas.nom);
        ASSERT_NE(nullptr, fichier);

        const int statut = dansUnEnfant([&] {
            app.ouvrirFichier(fichier, cas.forcer);
            return 3;
        });
        EXPECT_EQ(SORTIE_TEMOIN, sortieDe(statut));
        const Trace lance = cas.direct ? Trace{"jeu", arbre.chemin("jeux"), "./" + cas.nom, {}}
                                       : Trace{"lecteur",
                                               arbre.chemin("apps"),
                                               "./lecteur",
                                               {arbre.chemin("jeux/") + cas.nom}};
        Trace navigateur = retour();
        if (reprise) {
            navigateur.arguments = {arbre.chemin("jeux/") + cas.nom};
        }
        EXPECT_EQ((std::vector<Trace>{lance, navigateur}), lireJournal(arbre));
        for (const char* dossier : {"pwned", "jeux/pwned", "apps/pwned"}) {
            EXPECT_FALSE(arbre.existe(dossier)) << dossier;
        }
    }
};

TEST_P(LancementReelTest, RunsTheFileThenStartsTheBrowserAgain) { lancerEtComparer(false); }

INSTANTIATE_TEST_SUITE_P(
    Lancement, LancementReelTest,
    testing::Values(CasLancement{"Script", "lancer.sh", false, true},
                    CasLancement{"NomSh", "sh", false, true},
                    CasLancement{"Dge", "jeu.dge", false, true},
                    CasLancement{"Goo", "jeu.goo", false, true},
                    CasLancement{"Associe", "chanson.mp3", false, false},
                    CasLancement{"MajusculesAssociees", "LANCER.SH", false, false},
                    CasLancement{"ForcePasseOutreLAssociation", "notes.mp3", true, true},
                    CasLancement{"ForceSansAssociation", "notes.odt", true, true},
                    CasLancement{"HostileDirect", NOM_MELANGE + ".sh", false, true},
                    CasLancement{"HostileAssocie", NOM_MELANGE + ".mp3", false, false}),
    [](const testing::TestParamInfo<CasLancement>& info) {
        return std::string(info.param.etiquette);
    });

struct CasEchec {
    const char* etiquette;
    const char* associations;
    const char* nom;
    bool forcer;
    bool retirerRepertoire;
    const char* message;
};

void PrintTo(const CasEchec& cas, std::ostream* flux) { *flux << cas.etiquette; }

class EchecLancementTest : public LancementTest, public testing::WithParamInterface<CasEchec> {};

// Nothing is shut down and nothing is run: the browser goes on in the same
// working directory with one message.
TEST_P(EchecLancementTest, AddsAMessageAndLeavesTheDisplayRunning)
{
    const CasEchec& cas = GetParam();
    ecrireScriptTemoin(arbre, std::string("jeux/") + cas.nom, "jeu");
    construire(cas.associations);
    Element* fichier = entree(cas.nom);
    ASSERT_NE(nullptr, fichier);
    if (cas.retirerRepertoire) {
        ASSERT_EQ(0, rename(arbre.chemin("jeux").c_str(), arbre.chemin("parti").c_str()));
    }
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    ASSERT_EQ(0, TTF_Init());

    application->ouvrirFichier(fichier, cas.forcer);

    EXPECT_EQ(cas.message, application->getSesErreurs());
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_VIDEO));
    EXPECT_NE(0, TTF_WasInit());
    char repertoire[PATH_MAX];
    ASSERT_NE(nullptr, getcwd(repertoire, sizeof repertoire));
    EXPECT_EQ(sansBarre(arbre.chemin()), repertoire);
    EXPECT_EQ(std::vector<Trace>{}, lireJournal(arbre));
}

INSTANTIATE_TEST_SUITE_P(
    Lancement, EchecLancementTest,
    testing::Values(CasEchec{"RepertoireCourantDisparu", "", "lancer.sh", false, true,
                             "Permission denied.\n"},
                    CasEchec{"ForceEtRepertoireCourantDisparu", "mp3\t@apps/lecteur", "chanson.mp3",
                             true, true, "Permission denied.\n"},
                    CasEchec{"DossierDeLApplicationAbsent", "mp3\t@absent/lecteur", "chanson.mp3",
                             false, false, "Permission denied.\n"},
                    CasEchec{"ApplicationSansBarre", "mp3\tlecteur", "chanson.mp3", false, false,
                             "Permission denied.\n"},
                    CasEchec{"ApplicationSousLaRacine", "mp3\t/lecteur", "chanson.mp3", false,
                             false, "Permission denied.\n"},
                    CasEchec{"SansAssociation", "mp3\t@apps/lecteur", "notes.odt", false, false,
                             "Could not open the file.\n"},
                    CasEchec{"MajusculesSansAssociation", "", "LANCER.SH", false, false,
                             "Could not open the file.\n"},
                    CasEchec{"ExtensionVide", "mp3\t@apps/lecteur", "photo.", false, false,
                             "Could not open the file.\n"}),
    [](const testing::TestParamInfo<CasEchec>& info) { return std::string(info.param.etiquette); });

/* Power commands */

// PATH names only the tree's bin/, where poweroff and reboot, when present,
// are links to this program: the system's own commands are out of reach.
struct CasPuissance {
    const char* programme;
    bool eteindre;
};

void PrintTo(const CasPuissance& cas, std::ostream* flux) { *flux << cas.programme; }

class PuissanceTest : public LancementTest, public testing::WithParamInterface<CasPuissance> {
protected:
    // Runs the case's command from a child, preparer first; its status.
    int commander(const std::function<void(Application&)>& preparer = {})
    {
        const CasPuissance& cas = GetParam();
        arbre.lien(cetExecutable(), std::string("bin/") + cas.programme);
        Application& app = construire();
        return dansUnEnfant([&] {
            setenv("PATH", arbre.chemin("bin").c_str(), 1);
            if (preparer) {
                preparer(app);
            }
            if (cas.eteindre) {
                app.eteindre();
            } else {
                app.redemarrer();
            }
            return 3;
        });
    }
};

TEST_P(PuissanceTest, ReplacesTheProcessWithTheCommandAlone)
{
    EXPECT_EQ(SORTIE_TEMOIN, sortieDe(commander()));
    const Trace attendu{ETIQUETTE_PROGRAMME, sansBarre(arbre.chemin()), GetParam().programme, {}};
    EXPECT_EQ(std::vector<Trace>{attendu}, lireJournal(arbre));
}

// Every file system is written out first: the switch may cut the power
// before the system's own shutdown gets to it.
TEST_P(PuissanceTest, WritesEverythingOutBeforeTheCommand)
{
    const std::string marque = arbre.chemin("ecrit");
    const int statut = commander([&marque](Application& app) {
        app.setSonEcriture([&marque](const std::string& dossier) {
            std::ofstream(marque) << '[' << dossier << ']';
        });
    });
    EXPECT_EQ(SORTIE_TEMOIN, sortieDe(statut));
    EXPECT_EQ("[]", arbre.lire("ecrit"));
    EXPECT_EQ(1u, lireJournal(arbre).size());
}

INSTANTIATE_TEST_SUITE_P(Lancement, PuissanceTest,
                         testing::Values(CasPuissance{"poweroff", true},
                                         CasPuissance{"reboot", false}),
                         [](const testing::TestParamInfo<CasPuissance>& info) {
                             return std::string(info.param.programme);
                         });

TEST_F(LancementTest, RedemarrerWithoutRebootReturnsWithTheDisplayRunning)
{
    Application& app = construire();
    const int statut = dansUnEnfant([&] {
        setenv("PATH", arbre.chemin("bin").c_str(), 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
            return 4;
        }
        app.redemarrer();
        return SDL_WasInit(SDL_INIT_VIDEO) != 0 && TTF_WasInit() != 0 ? 0 : 5;
    });
    EXPECT_EQ(0, sortieDe(statut));
    EXPECT_EQ(std::vector<Trace>{}, lireJournal(arbre));
}

class LancementDeathTest : public LancementTest {};

// With the display already shut down there is nothing to return to.
TEST_F(LancementDeathTest, EteindreWithoutPoweroffEndsWithTheReason)
{
    Application& app = construire();
    const std::string attendu = std::string("^execlp\\(\\): ") + std::strerror(ENOENT) + "\n$";
    EXPECT_EXIT(
        {
            setenv("PATH", arbre.chemin("bin").c_str(), 1);
            app.eteindre();
        },
        testing::ExitedWithCode(1), attendu);
    EXPECT_EQ(std::vector<Trace>{}, lireJournal(arbre));
}

/* NUL bytes, descriptors and a browser replaced while it runs */

// The shell would take the line only up to the NUL byte and stop on the cut
// quote, and the browser would never come back: nothing is run, nothing is
// shut down, and the message says the file could not be opened.
TEST_F(LancementTest, APathThatHoldsANulByteRunsNothing)
{
    const std::string NUL(1, '\0');
    struct Cas {
        const char* etiquette;
        std::string depart;        // "default-directory", under the tree
        std::string associations;  // apps.txt, "@" for the tree
        const char* nom;
        bool forcer;
    };
    const std::vector<Cas> cas = {
        {"AppPath", "jeux/", "mp3\t@apps/lec" + NUL + "teur", "chanson.mp3", false},
        {"AppFolder", "jeux/", "mp3\t@ap" + NUL + "ps/lecteur", "chanson.mp3", false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.etiquette);
        ecrireScriptTemoin(arbre, std::string("jeux/") + c.nom, "jeu");
        arbre.fichier("config.txt", configuration(arbre.chemin(c.depart)));
        Application& app = construire(c.associations);
        Element* fichier = entree(c.nom);
        ASSERT_NE(nullptr, fichier);
        const int statut = dansUnEnfant([&] {
            if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
                return 4;
            }
            app.ouvrirFichier(fichier, c.forcer);
            const bool affichage = SDL_WasInit(SDL_INIT_VIDEO) != 0 && TTF_WasInit() != 0;
            return affichage && app.getSesErreurs() == "Could not open the file.\n" ? 0 : 5;
        });
        EXPECT_EQ(0, sortieDe(statut));
        EXPECT_EQ(std::vector<Trace>{}, lireJournal(arbre));
    }
}

// The font file that SDL_ttf keeps open, and any other descriptor that
// nobody marked close-on-exec, must not reach the launched program nor the
// browser started after it. ls lists its own descriptors: the standard
// three and the one it reads the listing through.
TEST_F(LancementTest, NoDescriptorButTheStandardThreeSurvivesALaunch)
{
    arbre.fichier("jeux/lister.sh",
                  "#!/bin/sh\n{ ls /proc/self/fd | tr '\\n' ' '; echo; } >> '" +
                      arbre.chemin("descripteurs") + "'\n",
                  0755);
    Application& app = construire();
    Element* fichier = entree("lister.sh");
    ASSERT_NE(nullptr, fichier);
    for (int lancement = 0; lancement < 3; ++lancement) {
        const int statut = dansUnEnfant([&] {
            if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
                return 4;
            }
            TTF_Font* police = TTF_OpenFont(POLICE_TESTS, 14);
            const int brut = open(POLICE_TESTS, O_RDONLY);
            const int double_ = dup(brut);
            if (police == nullptr || brut < 0 || double_ < 0) {
                return 5;
            }
            app.ouvrirFichier(fichier, false);
            return 3;
        });
        EXPECT_EQ(SORTIE_TEMOIN, sortieDe(statut));
    }
    EXPECT_EQ("0 1 2 3 \n0 1 2 3 \n0 1 2 3 \n", arbre.lire("descripteurs"));
}

// The shell cannot be started: an environment variable larger than the
// kernel takes for one string makes execlp fail, after the display has been
// shut down, and the browser ends with the reason.
class ExecImpossibleDeathTest : public LancementTest,
                                public testing::WithParamInterface<CasLancement> {};

TEST_P(ExecImpossibleDeathTest, EndsWithTheReasonAndRunsNothing)
{
    const CasLancement& cas = GetParam();
    Element* fichier = scriptAOuvrir(cas.nom, ASSOCIATIONS);
    ASSERT_NE(nullptr, fichier);
    const std::string attendu = std::string("^execlp\\(\\): ") + std::strerror(E2BIG) + "\n$";
    EXPECT_EXIT(
        {
            setenv("VITRINE_TROP_GRAND", std::string(256 * 1024, 'x').c_str(), 1);
            application->ouvrirFichier(fichier, cas.forcer);
        },
        testing::ExitedWithCode(1), attendu);
    EXPECT_EQ(std::vector<Trace>{}, lireJournal(arbre));
}

INSTANTIATE_TEST_SUITE_P(Lancement, ExecImpossibleDeathTest,
                         testing::Values(CasLancement{"Direct", "lancer.sh", false, true},
                                         CasLancement{"Associe", "chanson.mp3", false, false},
                                         CasLancement{"Force", "chanson.mp3", true, true}),
                         [](const testing::TestParamInfo<CasLancement>& info) {
                             return std::string(info.param.etiquette);
                         });

/* The browser's own path */

// Set in a copy of this program that a test starts from a path of the
// length it is checking: the copy runs that same test's inner part.
const char* const COPIE = "VITRINE_COPIE_CHEMIN_LONG";

// The browser's own path is read whole, at any length the system gives,
// and the launch comes back from it. The
// path of the test program is what /proc/self/exe gives, so each case runs
// in a copy of it placed at a path of that length.
class CheminExecutableTest : public LancementTest, public testing::WithParamInterface<std::size_t> {
protected:
    // The copy's own part: opening a script launches it, then the copy
    // again, as the browser.
    void lancerDepuisLaCopie()
    {
        Element* fichier = scriptAOuvrir("lancer.sh");
        ASSERT_NE(nullptr, fichier);
        // Past what a system call takes the system gives no path: the
        // launch is refused, saying so, with the display left running.
        if (GetParam() >= PATH_MAX) {
            ASSERT_EQ("", cetExecutable());
            ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
            ASSERT_EQ(0, TTF_Init());
            application->ouvrirFichier(fichier, false);
            EXPECT_EQ(std::string(Application::NAVIGATEUR_TROP_LOIN) + "\n",
                      application->getSesErreurs());
            EXPECT_NE(0u, SDL_WasInit(SDL_INIT_VIDEO));
            EXPECT_NE(0, TTF_WasInit());
            EXPECT_EQ(std::vector<Trace>{}, lireJournal(arbre));
            return;
        }
        ASSERT_EQ(GetParam(), cetExecutable().size());
        const int statut = dansUnEnfant([&] {
            application->ouvrirFichier(fichier, false);
            return 3;
        });
        EXPECT_EQ(SORTIE_TEMOIN, sortieDe(statut));
        const Trace jeu{"jeu", arbre.chemin("jeux"), "./lancer.sh", {}};
        EXPECT_EQ((std::vector<Trace>{jeu, retour()}), lireJournal(arbre));
    }
};

TEST_P(CheminExecutableTest, APathOfAnyLengthLaunchesAndComesBack)
{
    if (std::getenv(COPIE) != nullptr) {
        lancerDepuisLaCopie();
        return;
    }
    if (std::getenv("VITRINE_EMULATOR") != nullptr) {
        GTEST_SKIP() << "the copy of this program would be started by the host's kernel";
    }
    // Folders of 200 bytes, then a file name that makes up the length; made
    // and started from inside, since a path past PATH_MAX names nothing.
    const std::string niveau(200, 'd');
    std::size_t longueur = arbre.chemin().size();
    int niveaux = 0;
    for (; longueur + 201 < GetParam(); ++niveaux, longueur += 201) {
        ASSERT_EQ(0, mkdir(niveau.c_str(), 0755)) << std::strerror(errno);
        ASSERT_EQ(0, chdir(niveau.c_str())) << std::strerror(errno);
    }
    const std::string copie = "./" + std::string(GetParam() - longueur, 'v');
    std::error_code erreur;
    std::filesystem::create_hard_link(cetExecutable(), copie, erreur);
    if (erreur) {
        ASSERT_TRUE(std::filesystem::copy_file(cetExecutable(), copie));
    }

    const testing::TestInfo* ce = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filtre =
        std::string("--gtest_filter=") + ce->test_suite_name() + "." + ce->name();
    const int statut = dansUnEnfant([&] {
        unsetenv(TEMOIN);
        setenv(COPIE, "1", 1);
        // The test program wants a working folder it can name.
        const int fd = open(copie.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || chdir(arbre.chemin().c_str()) != 0) {
            return 126;
        }
        char* arguments[] = {const_cast<char*>(copie.c_str()), const_cast<char*>(filtre.c_str()),
                             nullptr};
        fexecve(fd, arguments, environ);
        return 127;
    });
    EXPECT_EQ(0, sortieDe(statut)) << "the copy's own part failed: see its output above";
    // Out again level by level: the tree's removal takes whole paths.
    ASSERT_EQ(0, unlink(copie.c_str()));
    for (; niveaux > 0; --niveaux) {
        ASSERT_EQ(0, chdir(".."));
        ASSERT_EQ(0, rmdir(niveau.c_str()));
    }
}

INSTANTIATE_TEST_SUITE_P(Lancement, CheminExecutableTest, testing::Values(511, 512, 4000, 4500),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return "Octets" + std::to_string(info.param);
                         });

// The whole case, as it happens: the browser runs from a file that a new
// copy then replaces (cp removes the busy file and writes a new one), so
// that /proc/self/exe reads "... (deleted)"; the next launch must start the
// new file. This program plays the browser: it runs a copy of itself,
// which performs the launch with that variable naming the tree.
const char* const REMPLACE = "VITRINE_LANCEMENT_APRES_REMPLACEMENT";

TEST_F(LancementTest, AfterTheBrowserIsReplacedTheLaunchStartsTheNewFile)
{
    if (const char* dossier = std::getenv(REMPLACE)) {
        // The copy: replace its own file, then launch from the tree.
        const std::string copie = std::string(dossier) + "vitrine";
        ASSERT_EQ(copie, cetExecutable());
        std::ifstream lu(copie, std::ios::binary);
        std::ostringstream octets;
        octets << lu.rdbuf();
        ASSERT_EQ(0, unlink(copie.c_str()));
        std::ofstream(copie, std::ios::binary) << octets.str();
        ASSERT_EQ(0, chmod(copie.c_str(), 0755));
        ASSERT_EQ(copie + " (deleted)", cetExecutable());
        ASSERT_EQ(0, chdir(dossier));
        setenv(TEMOIN, (std::string(dossier) + "journal").c_str(), 1);
        Application navigateur;
        navigateur.lireRepertoire();
        contenu = navigateur.getSonContenu();
        navigateur.ouvrirFichier(chercher(contenu, "jeu.sh"), false);
        FAIL() << "the launch did not take place: " << navigateur.getSesErreurs();
    }
    ecrireScriptTemoin(arbre, "jeux/jeu.sh", "jeu");
    const std::string copie = arbre.chemin("vitrine");
    {
        std::ifstream source(cetExecutable(), std::ios::binary);
        std::ofstream(copie, std::ios::binary) << source.rdbuf();
    }
    ASSERT_EQ(0, chmod(copie.c_str(), 0755));
    const int statut = dansUnEnfant([&] {
        setenv(REMPLACE, arbre.chemin().c_str(), 1);
        unsetenv(TEMOIN);
        const std::string filtre =
            "--gtest_filter=LancementTest.AfterTheBrowserIsReplacedTheLaunchStartsTheNewFile";
        execl(copie.c_str(), copie.c_str(), filtre.c_str(), static_cast<char*>(nullptr));
        return 4;
    });
    EXPECT_EQ(SORTIE_TEMOIN, sortieDe(statut));
    const std::vector<Trace> attendu = {Trace{"jeu", arbre.chemin("jeux"), "./jeu.sh", {}},
                                        Trace{ETIQUETTE_PROGRAMME, sansBarre(arbre.chemin()), copie, {}}};
    EXPECT_EQ(attendu, lireJournal(arbre));
}

// The launch line enters the browser's working folder again before it
// starts the browser: a folder longer than a system call takes could not be
// entered, so the launch is refused, with a true message and the display
// left running.
TEST_F(LancementTest, AWorkingFolderTooLongToComeBackToIsRefusedWithAMessage)
{
    Element* fichier = scriptAOuvrir("lancer.sh");
    ASSERT_NE(nullptr, fichier);
    const std::string niveau(200, 'd');
    int niveaux = 0;
    for (; niveaux * 201 < PATH_MAX; ++niveaux) {
        ASSERT_EQ(0, mkdir(niveau.c_str(), 0755)) << std::strerror(errno);
        ASSERT_EQ(0, chdir(niveau.c_str())) << std::strerror(errno);
    }
    // Linux gives such a path whole; qemu-aarch64's user mode answers
    // ENOENT instead, and the browser then truly says it cannot find it.
    char* courant = getcwd(nullptr, 0);
    const bool donne = courant != nullptr;
    std::free(courant);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    ASSERT_EQ(0, TTF_Init());
    application->ouvrirFichier(fichier, false);
    const bool affichage = SDL_WasInit(SDL_INIT_VIDEO) != 0 && TTF_WasInit() != 0;
    // Out again level by level: the tree's removal takes whole paths.
    for (; niveaux > 0; --niveaux) {
        ASSERT_EQ(0, chdir(".."));
        ASSERT_EQ(0, rmdir(niveau.c_str()));
    }
    EXPECT_EQ(std::string(donne ? Application::NAVIGATEUR_TROP_LOIN
                                : Application::NAVIGATEUR_INTROUVABLE) +
                  "\n",
              application->getSesErreurs());
    EXPECT_TRUE(affichage);
    EXPECT_EQ(std::vector<Trace>{}, lireJournal(arbre));
}

/* resume=yes */

class LancementRepriseTest : public LancementReelTest {};

TEST_P(LancementRepriseTest, TheBrowserComesBackWithThePlaceOfTheEntry) { lancerEtComparer(true); }

INSTANTIATE_TEST_SUITE_P(
    Lancement, LancementRepriseTest,
    testing::Values(CasLancement{"Script", "lancer.sh", false, true},
                    CasLancement{"Associe", "chanson.mp3", false, false},
                    CasLancement{"Force", "notes.mp3", true, true},
                    CasLancement{"HostileDirect", NOM_MELANGE + ".sh", false, true},
                    CasLancement{"HostileAssocie", NOM_MELANGE + "\xff.mp3", false, false}),
    [](const testing::TestParamInfo<CasLancement>& info) {
        return std::string(info.param.etiquette);
    });
