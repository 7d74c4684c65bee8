// Model tests of Application: settings, apps.txt, messages, rows of a directory, path changes.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Application.h"
#include "Arbre.h"
#include "Outils.h"
#include "Rangees.h"

namespace {

// The fatal lines, byte for byte: nothing before them, nothing after.
const char* const MORT_CONFIG = "^Application\\(\\): The config\\.txt file is corrupted\n$";
// Same text as the constructor's line but another prefix, which lets a test tell a file refused
// while it is parsed from a key found missing at its lookup.
const char* const MORT_CLE = "^getSaValeur\\(\\): The config\\.txt file is corrupted\n$";
const char* const MORT_COLONNES =
    "^Application\\(\\): nb-icons-x must be a whole number of at least 1\n$";
// The limit itself is allowed: the cases below accept 320 and refuse 321.
const char* const MORT_TROP_DE_COLONNES = "^Application\\(\\): nb-icons-x must be at most 320\n$";

// Compared as plain text with the accumulated messages, not matched as a regular expression, so
// its dots are not escaped.
const char* const APPS_CORROMPU = "The apps.txt file is corrupted.\n";

// The two keys that construction itself looks up.
const std::string BASE = "default-directory=/\nnb-icons-x=2";

// Zero repetitions give the empty text, which is what the messages must be when apps.txt has no
// corrupt entry.
std::string repeter(const std::string& ligne, int fois)
{
    std::string texte;
    for (int i = 0; i < fois; ++i) {
        texte += ligne;
    }
    return texte;
}

// The visible names of a directory in the order readdir gives them, which
// is the order the rows must follow.
std::vector<std::string> ordreDeLecture(const std::string& chemin)
{
    std::vector<std::string> noms;
    DIR* dossier = opendir(chemin.c_str());
    if (dossier == nullptr) {
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded and the caller goes on with an empty list.
        ADD_FAILURE() << "cannot open " << chemin;
        return noms;
    }
    while (const dirent* entree = readdir(dossier)) {
        // This also drops "." and "..", which readdir reports like other entries.
        if (entree->d_name[0] != '.') {
            noms.emplace_back(entree->d_name);
        }
    }
    closedir(dossier);
    return noms;
}

// The rows hold exactly these names, in this order, colonnes to a row, and
// every other slot of the 1000 rows is null.
testing::AssertionResult disposition(const Application::Contenu& contenu, std::size_t colonnes,
                                     const std::vector<std::string>& noms)
{
    // The number of rows, then the length of each row, are checked before its slots are indexed,
    // so a table of the wrong shape gives a message instead of a read out of bounds.
    if (contenu.size() != 1000) {
        return testing::AssertionFailure() << contenu.size() << " rows";
    }
    for (std::size_t ligne = 0; ligne < contenu.size(); ++ligne) {
        if (contenu[ligne].size() != colonnes) {
            return testing::AssertionFailure()
                   << "row " << ligne << " has " << contenu[ligne].size() << " slots";
        }
        for (std::size_t colonne = 0; colonne < colonnes; ++colonne) {
            // Rank of the slot in reading order. With 3 columns, row 1 slot 2 has rank 1 * 3 + 2 =
            // 5: it must hold the sixth name, or null when there are only five.
            const std::size_t rang = ligne * colonnes + colonne;
            const Element* element = contenu[ligne][colonne];
            if (rang < noms.size()) {
                if (element == nullptr || element->getSonNom() != noms[rang]) {
                    return testing::AssertionFailure()
                           << "slot " << ligne << "," << colonne << " should hold \"" << noms[rang]
                           << "\", holds "
                           << (element ? "\"" + element->getSonNom() + "\"" : "null");
                }
            } else if (element != nullptr) {
                return testing::AssertionFailure()
                       << "slot " << ligne << "," << colonne << " should be null, holds \""
                       << element->getSonNom() << "\"";
            }
        }
    }
    // Only ranks below 1000 * colonnes have been compared. A longer list of names also succeeds,
    // so a caller that cares about the excess must count the names itself.
    return testing::AssertionSuccess();
}

}  // namespace

/* Settings */

enum class Issue { VALIDE, CONFIG_CORROMPU, CLE_MANQUANTE };

// One text of config.txt and what must become of it. valeurs and absentes are looked at only when
// issue is VALIDE; the other cases leave them empty.
struct CasConfiguration {
    const char* nom;
    std::string contenu;
    Issue issue;
    std::vector<std::pair<std::string, std::string>> valeurs;
    // Keys that are not defined: their lookup ends the process.
    std::vector<std::string> absentes;
};

// GoogleTest finds this overload through the argument's namespace. Without it, a failing case
// would be shown as the raw bytes of the struct.
void PrintTo(const CasConfiguration& cas, std::ostream* flux) { *flux << cas.nom; }

// The suffix DeathTest makes GoogleTest run the suite before the ordinary ones, which matters
// because forking is unreliable once a process has started threads.
class ConfigurationDeathTest : public testing::TestWithParam<CasConfiguration> {
protected:
    // GoogleTest builds a new fixture object for each case, so no config.txt is left over from the
    // case before.
    Arbre arbre;
};

TEST_P(ConfigurationDeathTest, ReadsEntriesByteForByte)
{
    const CasConfiguration& cas = GetParam();
    arbre.fichier("config.txt", cas.contenu);
    // The constructor takes no path and looks for config.txt in the working directory, so the file
    // is written and the directory entered before an Application is made.
    DansRepertoire ici(arbre.chemin());
    switch (cas.issue) {
        case Issue::CONFIG_CORROMPU:
            // The statement runs in a child process, whose exit code and error output are then
            // checked. The return that follows is needed: building the same Application further
            // down would end the test program itself.
            EXPECT_EXIT({ Application application; }, testing::ExitedWithCode(1), MORT_CONFIG);
            return;
        case Issue::CLE_MANQUANTE:
            EXPECT_EXIT({ Application application; }, testing::ExitedWithCode(1), MORT_CLE);
            return;
        case Issue::VALIDE:
            break;
    }
    // Reached only by the cases whose file must be accepted, so it can be built in the test
    // process.
    Application application;
    for (const auto& [cle, valeur] : cas.valeurs) {
        EXPECT_EQ(valeur, application.getSaValeur(cle)) << "key \"" << cle << "\"";
    }
    for (const std::string& cle : cas.absentes) {
        // An undefined key ends the process that asks for it. Each lookup gets its own child, and
        // the object here stays usable for the next key.
        EXPECT_EXIT(application.getSaValeur(cle), testing::ExitedWithCode(1), MORT_CLE)
            << "key \"" << cle << "\"";
    }
    // Neither the accepted config.txt nor the absence of apps.txt from this tree may leave a
    // message.
    EXPECT_EQ("", application.getSesErreurs());
}

// The expected results are those of a reader that takes a key up to the next "=" and then a value
// up to the line break. So "a=b=c" gives "a" the value "b=c", while "sans egal\nb=2" gives the
// single key "sans egal\nb", line break included. After a final line break one more entry begins,
// with nothing in it, and the file is refused. An empty key, an empty value and a repeated key are
// refused too, even when the repeated value is the same. Blanks and "\r" are kept.
INSTANTIATE_TEST_SUITE_P(
    Application, ConfigurationDeathTest,
    testing::Values(
        CasConfiguration{"DeuxEntrees",
                         BASE + "\na=1\nb=2",
                         Issue::VALIDE,
                         {{"a", "1"}, {"b", "2"}, {"default-directory", "/"}},
                         {}},
        CasConfiguration{"SautDeLigneFinal", BASE + "\na=1\nb=2\n", Issue::CONFIG_CORROMPU, {}, {}},
        CasConfiguration{"FichierVide", "", Issue::CONFIG_CORROMPU, {}, {}},
        CasConfiguration{"SautDeLigneSeul", "\n", Issue::CONFIG_CORROMPU, {}, {}},
        CasConfiguration{
            "EgalDansLaValeur", BASE + "\na=b=c", Issue::VALIDE, {{"a", "b=c"}}, {"a=b"}},
        CasConfiguration{"BlancsAutourDuEgal",
                         BASE + "\nfont-size = 12",
                         Issue::VALIDE,
                         {{"font-size ", " 12"}},
                         {"font-size"}},
        CasConfiguration{"BlancsGardesEnFin", BASE + "\na=1 ", Issue::VALIDE, {{"a", "1 "}}, {}},
        CasConfiguration{"LigneSansEgalRejointLaSuivante",
                         BASE + "\nsans egal\nb=2",
                         Issue::VALIDE,
                         {{"sans egal\nb", "2"}},
                         {"b", "sans egal"}},
        CasConfiguration{
            "LigneVideRejointLaSuivante", BASE + "\n\nb=2", Issue::VALIDE, {{"\nb", "2"}}, {"b"}},
        CasConfiguration{
            "CleEnDoubleMemeValeur", BASE + "\na=1\na=1", Issue::CONFIG_CORROMPU, {}, {}},
        CasConfiguration{
            "CleEnDoubleAutreValeur", BASE + "\na=1\na=2", Issue::CONFIG_CORROMPU, {}, {}},
        CasConfiguration{"ValeurVideEnFin", BASE + "\na=", Issue::CONFIG_CORROMPU, {}, {}},
        CasConfiguration{"ValeurVideAuMilieu", "a=\n" + BASE, Issue::CONFIG_CORROMPU, {}, {}},
        CasConfiguration{"CleVide", BASE + "\n=1", Issue::CONFIG_CORROMPU, {}, {}},
        // The value read finds the end of the file at once and keeps the
        // text of the entry before.
        CasConfiguration{"DerniereLigneSansEgal",
                         BASE + "\na=1\nb",
                         Issue::VALIDE,
                         {{"a", "1"}, {"b", "1"}},
                         {}},
        CasConfiguration{
            "FinsDeLigneCRLF",
            "default-directory=/\r\nnb-icons-x=2\r\na=1\r\nb=2",
            Issue::VALIDE,
            {{"default-directory", "/\r"}, {"nb-icons-x", "2\r"}, {"a", "1\r"}, {"b", "2"}},
            {}},
        CasConfiguration{"ClesSensiblesALaCasse",
                         BASE + "\nKey=1",
                         Issue::VALIDE,
                         {{"Key", "1"}},
                         {"key", "KEY", "Key "}},
        CasConfiguration{"SansRepertoireParDefaut", "nb-icons-x=2", Issue::CLE_MANQUANTE, {}, {}},
        CasConfiguration{"SansNbIconsX", "default-directory=/", Issue::CLE_MANQUANTE, {}, {}}),
    [](const testing::TestParamInfo<CasConfiguration>& info) {
        // nom becomes the end of the test's name: it must be unique in the list and made of ASCII
        // letters and digits.
        return std::string(info.param.nom);
    });

// An absent file is not treated like an empty one. Construction goes past the parsing with no key
// defined, and its first lookup ends the process, hence the lookup's line and not the
// constructor's.
TEST(ApplicationSansConfigDeathTest, MissingFileEndsAtTheFirstLookup)
{
    Arbre arbre;
    DansRepertoire ici(arbre.chemin());
    EXPECT_EXIT({ Application application; }, testing::ExitedWithCode(1), MORT_CLE);
}

// One text for nb-icons-x. colonnes is compared only when mort is null; the refused cases put 0
// there to fill the place.
struct CasColonnes {
    const char* nom;
    std::string valeur;
    int colonnes;
    const char* mort = nullptr;  // the fatal line when the setting is refused
};

void PrintTo(const CasColonnes& cas, std::ostream* flux) { *flux << cas.nom; }

class ColonnesDeathTest : public testing::TestWithParam<CasColonnes> {};

TEST_P(ColonnesDeathTest, RowsAreBuiltFromTheSetting)
{
    const CasColonnes& cas = GetParam();
    Arbre arbre;
    arbre.fichier("config.txt", configuration("/", {{"nb-icons-x", cas.valeur}}));
    DansRepertoire ici(arbre.chemin());
    // A refused setting is tested in a child and the test stops there, since the construction
    // below would end the test program.
    if (cas.mort != nullptr) {
        EXPECT_EXIT({ Application application; }, testing::ExitedWithCode(1), cas.mort);
        return;
    }
    Application application;
    // lireRepertoire has not been called: construction alone must give the rows their full size,
    // and the empty list of names requires each slot to be null.
    EXPECT_TRUE(
        disposition(application.getSonContenu(), static_cast<std::size_t>(cas.colonnes), {}));
}

// The number is taken from the start of the text. Leading blanks and a plus sign are accepted and
// what follows the digits is ignored: "4abc" gives 4, and "3\r", as left by a CRLF file, gives 3.
// A text that does not start with a number, such as "x4", is refused with the same line as 0 and
// -1.
INSTANTIATE_TEST_SUITE_P(
    Application, ColonnesDeathTest,
    testing::Values(CasColonnes{"Quatre", "4", 4}, CasColonnes{"QuatrePuisLettres", "4abc", 4},
                    CasColonnes{"Un", "1", 1}, CasColonnes{"BlancEnTete", " 3", 3},
                    CasColonnes{"RetourChariot", "3\r", 3}, CasColonnes{"SignePlus", "+2", 2},
                    CasColonnes{"TroisCentVingt", "320", 320},
                    CasColonnes{"Zero", "0", 0, MORT_COLONNES},
                    CasColonnes{"Negatif", "-1", 0, MORT_COLONNES},
                    CasColonnes{"SansChiffre", "abc", 0, MORT_COLONNES},
                    CasColonnes{"LettresPuisChiffres", "x4", 0, MORT_COLONNES},
                    // Refused before the rows are made: 1000 rows of this
                    // many slots would not even fit in memory.
                    CasColonnes{"PlusQueDePixels", "321", 0, MORT_TROP_DE_COLONNES},
                    CasColonnes{"Immense", "2000000000", 0, MORT_TROP_DE_COLONNES}),
    [](const testing::TestParamInfo<CasColonnes>& info) { return std::string(info.param.nom); });

/* Associations */

struct CasApps {
    const char* nom;
    // When false, apps.txt is not written and contenu is ignored. This is distinct from an empty
    // file, which counts as one corrupt entry, while an absent one gives no message.
    bool present;
    std::string contenu;
    // Number of refused entries, and so of messages: there is one for each entry, not one for the
    // file.
    int corrompues;
    // Lookups and their expected results; the empty text means no program.
    std::vector<std::pair<std::string, std::string>> recherches;
};

void PrintTo(const CasApps& cas, std::ostream* flux) { *flux << cas.nom; }

// Not a death test: a corrupt entry in apps.txt adds a message and the reading goes on, whereas a
// corrupt config.txt ends the process.
class AppsTest : public testing::TestWithParam<CasApps> {};

TEST_P(AppsTest, EachCorruptEntryIsReportedOnceAndSkipped)
{
    const CasApps& cas = GetParam();
    Arbre arbre;
    arbre.fichier("config.txt", configuration("/"));
    if (cas.present) {
        arbre.fichier("apps.txt", cas.contenu);
    }
    DansRepertoire ici(arbre.chemin());
    Application application;
    // Equality with the whole text, rather than a search in it, also catches a message too many.
    EXPECT_EQ(repeter(APPS_CORROMPU, cas.corrompues), application.getSesErreurs());
    // An unknown extension gives the empty text, unlike an undefined key passed to getSaValeur, so
    // these lookups need no child process.
    for (const auto& [extension, programme] : cas.recherches) {
        EXPECT_EQ(programme, application.getSonApplication(extension))
            << "extension \"" << extension << "\"";
    }
}

// The same two-step reading as for config.txt, with a tab in place of "=". In
// DeuxEntreesCorrompues, "\t/bin/a" has no extension and "ogg\t" has no program: two messages, and
// the mp3 entry after them is still kept. A repeated extension costs one message and the first
// program stays. Only the first tab separates, so "/bin/a\tb" is one path. A last line without a
// tab takes the program of the entry before it.
INSTANTIATE_TEST_SUITE_P(
    Application, AppsTest,
    testing::Values(
        CasApps{"UneEntree", true, "sh\t/bin/lecteur", 0, {{"sh", "/bin/lecteur"}}},
        CasApps{"SautDeLigneFinal", true, "mp3\t/bin/lecteur\n", 1, {{"mp3", "/bin/lecteur"}}},
        CasApps{"FichierVide", true, "", 1, {{"", ""}}},
        CasApps{"FichierAbsent", false, "", 0, {{"mp3", ""}}},
        CasApps{"DeuxEntreesCorrompues",
                true,
                "\t/bin/a\nogg\t\nmp3\t/bin/b",
                2,
                {{"mp3", "/bin/b"}, {"ogg", ""}, {"", ""}}},
        CasApps{"ExtensionEnDouble", true, "mp3\t/bin/a\nmp3\t/bin/b", 1, {{"mp3", "/bin/a"}}},
        CasApps{"RechercheExacte",
                true,
                "mp3\t/bin/a",
                0,
                {{"mp3", "/bin/a"}, {"MP3", ""}, {"Mp3", ""}, {"mp", ""}, {"mp3 ", ""}, {"", ""}}},
        CasApps{"LigneSansTabulationRejointLaSuivante",
                true,
                "mp3 /bin/a\nogg\t/bin/b",
                0,
                {{"mp3 /bin/a\nogg", "/bin/b"}, {"ogg", ""}, {"mp3", ""}}},
        CasApps{"FinsDeLigneCRLF",
                true,
                "mp3\t/bin/a\r\nogg\t/bin/b",
                0,
                {{"mp3", "/bin/a\r"}, {"ogg", "/bin/b"}}},
        CasApps{"DerniereLigneSansTabulation", true, "mp3\t/bin/a\nogg", 0,
                {{"mp3", "/bin/a"}, {"ogg", "/bin/a"}}},
        CasApps{"TabulationDansLeChemin", true, "mp3\t/bin/a\tb", 0, {{"mp3", "/bin/a\tb"}}},
        CasApps{"BlancsGardes", true, " mp3\t /bin/a", 0, {{" mp3", " /bin/a"}, {"mp3", ""}}}),
    [](const testing::TestParamInfo<CasApps>& info) { return std::string(info.param.nom); });

/* Messages */

class ApplicationMessagesTest : public testing::Test {
protected:
    // Runs before each test body, so config.txt is in place when the body builds its Application.
    // apps.txt is left out, and a test that needs one writes it first.
    void SetUp() override { arbre.fichier("config.txt", configuration("/")); }

    Arbre arbre;
};

TEST_F(ApplicationMessagesTest, EachMessageEndsWithOneLineBreakUntilReset)
{
    DansRepertoire ici(arbre.chemin());
    Application application;
    EXPECT_EQ("", application.getSesErreurs());
    application.ajouterErreur("x");
    application.ajouterErreur("y");
    application.ajouterErreur("x");
    application.ajouterErreur("");
    // Repeated messages are not merged and the empty one is not dropped: it adds a line break
    // alone, the fourth of this text.
    EXPECT_EQ("x\ny\nx\n\n", application.getSesErreurs());
    application.resetSesErreurs();
    EXPECT_EQ("", application.getSesErreurs());
    // A message added after the reset must start the text again, with nothing of the old one
    // before it.
    application.ajouterErreur("z");
    EXPECT_EQ("z\n", application.getSesErreurs());
}

TEST_F(ApplicationMessagesTest, LaterMessagesFollowThoseOfAppsTxt)
{
    // Two corrupt entries in one short file: "mp3" without a program, then the empty entry that
    // begins after the final line break.
    arbre.fichier("apps.txt", "mp3\t\n");
    DansRepertoire ici(arbre.chemin());
    Application application;
    application.ajouterErreur("suite");
    EXPECT_EQ(repeter(APPS_CORROMPU, 2) + "suite\n", application.getSesErreurs());
}

/* Directory and rows */

class ApplicationRepertoireTest : public testing::Test {
protected:
    // Builds the Application from a config.txt in the tree's root, which is
    // the working directory for the rest of the test.
    Application& construire(const std::string& repertoireParDefaut,
                            const std::string& colonnes = "3")
    {
        // This puts config.txt among the visible entries of the tree's root. A test whose fallback
        // ends there must therefore list the root after this call.
        arbre.fichier("config.txt", configuration(repertoireParDefaut, {{"nb-icons-x", colonnes}}));
        ici = std::make_unique<DansRepertoire>(arbre.chemin());
        // Comes after the change of directory, because the constructor reads its files from the
        // working directory.
        application = std::make_unique<Application>();
        return *application;
    }

    Arbre arbre;
    // Pointers, because both objects can be made only once config.txt is written. Members are
    // destroyed in reverse order, application, then ici, then arbre, so the tree outlives the
    // objects that use it.
    std::unique_ptr<DansRepertoire> ici;
    std::unique_ptr<Application> application;
};

TEST_F(ApplicationRepertoireTest, VisibleEntriesFillTheRowsInReadingOrder)
{
    arbre.dossier("liste");
    for (const char* nom : {".cache", "p", "q", ".profile", "r", "s", "t", ".z"}) {
        arbre.fichier(std::string("liste/") + nom);
    }
    // A hidden folder among the hidden files: the leading "." decides, whatever the kind of the
    // entry.
    arbre.dossier("liste/.git");
    Application& app = construire(arbre.chemin("liste/"));
    app.lireRepertoire();

    const std::vector<std::string> visibles = ordreDeLecture(arbre.chemin("liste"));
    // Fatal, because the slots checked below depend on this count. Five names in rows of three
    // fill row 0 and the first two slots of row 1, so contenu[1][2] is the first empty one.
    ASSERT_EQ(5u, visibles.size());
    const Application::Contenu contenu = app.getSonContenu();
    EXPECT_TRUE(disposition(contenu, 3, visibles));
    EXPECT_EQ(nullptr, contenu[1][2]);
    EXPECT_EQ("", app.getSesErreurs());
    EXPECT_EQ(arbre.chemin("liste/"), app.getSonRepertoireCourant());
}

TEST_F(ApplicationRepertoireTest, ExactlyOneRowOfEntriesLeavesTheNextRowEmpty)
{
    arbre.dossier("liste");
    for (const char* nom : {"a", "b", "c", ".d"}) {
        arbre.fichier(std::string("liste/") + nom);
    }
    Application& app = construire(arbre.chemin("liste/"));
    app.lireRepertoire();
    const Application::Contenu contenu = app.getSonContenu();
    EXPECT_TRUE(disposition(contenu, 3, ordreDeLecture(arbre.chemin("liste"))));
    // Three names for three columns: rank 2 is the last slot of row 0, and rank 3, which would
    // open row 1, has no name. This is the boundary where a row counter moved too early or too
    // late would show.
    EXPECT_NE(nullptr, contenu[0][2]);
    EXPECT_EQ(std::vector<Element*>(3, nullptr), contenu[1]);
}

struct CasVide {
    const char* nom;
    // Names that begin with ".", the only files put in the folder; with an empty list it holds
    // nothing at all.
    std::vector<const char*> caches;
};

void PrintTo(const CasVide& cas, std::ostream* flux) { *flux << cas.nom; }

// The fixture already derives from testing::Test. WithParamInterface adds the parameter alone,
// where TestWithParam would bring in a second Test base.
class RepertoireVideTest : public ApplicationRepertoireTest,
                           public testing::WithParamInterface<CasVide> {};

TEST_P(RepertoireVideTest, ShowsTheParentWithAMessage)
{
    arbre.dossier("vide");
    for (const char* nom : GetParam().caches) {
        arbre.fichier(std::string("vide/") + nom);
    }
    Application& app = construire(arbre.chemin("vide/"));
    app.lireRepertoire();
    EXPECT_EQ("There are no files.\n", app.getSesErreurs());
    // Going up keeps the "/" that ends the parent's path, so the comparison relies on chemin()
    // without argument ending with "/" as well.
    EXPECT_EQ(arbre.chemin(), app.getSonRepertoireCourant());
    // The rows are those of the parent, where "vide" and config.txt are visible; lireRepertoire
    // has gone on reading by itself, without a second call.
    EXPECT_TRUE(disposition(app.getSonContenu(), 3, ordreDeLecture(arbre.chemin())));
}

INSTANTIATE_TEST_SUITE_P(Application, RepertoireVideTest,
                         testing::Values(CasVide{"SeulementDesNomsCaches", {".profile", ".bashrc"}},
                                         CasVide{"RienDuTout", {}}),
                         [](const testing::TestParamInfo<CasVide>& info) {
                             return std::string(info.param.nom);
                         });

struct CasFerme {
    const char* nom;
    const char* chemin;  // relative to the tree, without the final "/"
};

void PrintTo(const CasFerme& cas, std::ostream* flux) { *flux << cas.nom; }

class RepertoireFermeTest : public ApplicationRepertoireTest,
                            public testing::WithParamInterface<CasFerme> {};

TEST_P(RepertoireFermeTest, ShowsTheParentWithAMessage)
{
    arbre.fichier("fichier");
    // The target is never created, so opening the link as a folder fails.
    arbre.lien(arbre.chemin("nulle-part"), "casse");
    Application& app = construire(arbre.chemin(GetParam().chemin) + "/");
    app.lireRepertoire();
    // The message is the same for the three reasons why the folder cannot be opened: no such path,
    // a regular file, a broken link.
    EXPECT_EQ("Permission denied.\n", app.getSesErreurs());
    EXPECT_EQ(arbre.chemin(), app.getSonRepertoireCourant());
    EXPECT_TRUE(disposition(app.getSonContenu(), 3, ordreDeLecture(arbre.chemin())));
}

INSTANTIATE_TEST_SUITE_P(Application, RepertoireFermeTest,
                         testing::Values(CasFerme{"Absent", "absent"},
                                         CasFerme{"FichierOrdinaire", "fichier"},
                                         CasFerme{"LienCasse", "casse"}),
                         [](const testing::TestParamInfo<CasFerme>& info) {
                             return std::string(info.param.nom);
                         });

// Mode 000 stops opendir only for a user without privileges: as root the
// read runs in a child that gives its privileges up first.
TEST_F(ApplicationRepertoireTest, FolderWithoutPermissionsShowsTheParent)
{
    // The fallback ends in the tree's root, which a child running as another user must be able to
    // enter and list.
    chmod(arbre.chemin().c_str(), 0755);
    arbre.dossier("ferme", 0);
    arbre.fichier("ferme/dedans");
    Application& app = construire(arbre.chemin("ferme/"));

    // The read may happen in a forked child, whose changes to app never reach this process. The
    // lambda therefore returns what it saw as text, and the comparison is made here.
    const std::string rapport = sansPrivileges([&app] {
        app.lireRepertoire();
        // A zero byte cannot occur in a path or a file name, so it separates the fields without
        // ambiguity, even for a name that contains a line break.
        std::string lu = app.getSesErreurs() + '\0' + app.getSonRepertoireCourant() + '\0';
        for (const std::string& nom : nomsDe(app.getSonContenu())) {
            lu += nom + '\0';
        }
        return lu;
    });

    // The explicit std::string matters: adding '\0' to the bare literal would be pointer
    // arithmetic with an offset of zero, and no separator would be appended.
    std::string attendu = std::string("Permission denied.\n") + '\0' + arbre.chemin() + '\0';
    for (const std::string& nom : ordreDeLecture(arbre.chemin())) {
        attendu += nom + '\0';
    }
    EXPECT_EQ(attendu, rapport);
}

TEST_F(ApplicationRepertoireTest, FallbackClimbsOneLevelPerFailureInOrder)
{
    arbre.dossier("a");
    arbre.fichier("a/.profile");
    // "a/b/" does not exist, which gives the first message. Its parent "a/" holds only a hidden
    // file, which gives the second. The tree's root has visible entries and ends the climb.
    Application& app = construire(arbre.chemin("a/b/"));
    app.lireRepertoire();
    EXPECT_EQ("Permission denied.\nThere are no files.\n", app.getSesErreurs());
    EXPECT_EQ(arbre.chemin(), app.getSonRepertoireCourant());
    EXPECT_TRUE(disposition(app.getSonContenu(), 3, ordreDeLecture(arbre.chemin())));
}

// A relative start directory climbs to the empty path, which cannot be
// opened either and from which going up changes nothing: the read stops.
TEST_F(ApplicationRepertoireTest, FallbackStopsAtTheEmptyPath)
{
    Application& app = construire("nonexistent/");
    app.lireRepertoire();
    // One message for "nonexistent/" and one for the empty path it climbs to; a third would mean
    // that the read had tried the empty path again.
    EXPECT_EQ("Permission denied.\nPermission denied.\n", app.getSesErreurs());
    EXPECT_EQ("", app.getSonRepertoireCourant());
    EXPECT_TRUE(disposition(app.getSonContenu(), 3, {}));
}

TEST_F(ApplicationRepertoireTest, RelativeStartDirectoryIsReadFromTheWorkingDirectory)
{
    arbre.dossier("jeux");
    arbre.fichier("jeux/pong.sh");
    // The relative path resolves because construire has made the tree's root the working
    // directory.
    Application& app = construire("jeux/");
    app.lireRepertoire();
    EXPECT_EQ("", app.getSesErreurs());
    EXPECT_TRUE(disposition(app.getSonContenu(), 3, {"pong.sh"}));
}

TEST_F(ApplicationRepertoireTest, KindComesFromTheEntryTypeAlone)
{
    arbre.dossier("types");
    arbre.fichier("types/notes.txt");
    arbre.fichier("types/Song.MP3");
    arbre.dossier("types/dossier");
    arbre.lien(arbre.chemin("types/dossier"), "types/lien-dossier");
    arbre.lien(arbre.chemin("types/notes.txt"), "types/lien.sh");
    arbre.lien(arbre.chemin("types/absent"), "types/casse");
    // Fatal, because without the named pipe the lookup of "tube" further down has nothing to find.
    ASSERT_EQ(0, mkfifo(arbre.chemin("types/tube").c_str(), 0644));
    Application& app = construire(arbre.chemin("types/"));
    app.lireRepertoire();
    const Application::Contenu contenu = app.getSonContenu();
    EXPECT_TRUE(disposition(contenu, 3, ordreDeLecture(arbre.chemin("types"))));

    // The type is that of the entry itself, not of what a link leads to: a link to a folder and a
    // link to a regular file are both AUTRE. Only regular files get an extension, so "lien.sh" has
    // none, and its case is kept, as "MP3" shows.
    const std::vector<std::tuple<std::string, int, std::string>> attendus = {
        {"notes.txt", Element::FICHIER, "txt"},
        {"Song.MP3", Element::FICHIER, "MP3"},
        {"dossier", Element::DOSSIER, ""},
        {"lien-dossier", Element::AUTRE, ""},
        {"lien.sh", Element::AUTRE, ""},
        {"casse", Element::AUTRE, ""},
        {"tube", Element::AUTRE, ""}};
    for (const auto& [nom, type, extension] : attendus) {
        const Element* element = chercher(contenu, nom);
        // Stops the test before the pointer is dereferenced; the entries are found by name because
        // their slots depend on readdir.
        ASSERT_NE(nullptr, element) << nom;
        EXPECT_EQ(type, element->getSonType()) << nom;
        EXPECT_EQ(extension, element->getSonExtension()) << nom;
    }
}

TEST_F(ApplicationRepertoireTest, EntriesBeyondTheLastRowAreLeftOut)
{
    arbre.dossier("beaucoup");
    for (int i = 0; i < 1200; ++i) {
        arbre.fichier("beaucoup/f" + std::to_string(i));
    }
    // One column gives 1000 slots for 1200 files. With the default of three there would be 3000
    // slots and nothing would be left out.
    Application& app = construire(arbre.chemin("beaucoup/"), "1");
    app.lireRepertoire();
    std::vector<std::string> visibles = ordreDeLecture(arbre.chemin("beaucoup"));
    ASSERT_EQ(1200u, visibles.size());
    // The entries kept are the first 1000 in reading order, not a choice by name.
    visibles.resize(1000);
    EXPECT_TRUE(disposition(app.getSonContenu(), 1, visibles));
    // Leaving out the other 200 entries gives no message.
    EXPECT_EQ("", app.getSesErreurs());
}

TEST_F(ApplicationRepertoireTest, EveryReadReplacesTheWholeContent)
{
    arbre.dossier("grand");
    for (const char* nom : {"a", "b", "c", "d", "e", "f", "g"}) {
        arbre.fichier(std::string("grand/") + nom);
    }
    arbre.dossier("grand/petit");
    arbre.fichier("grand/petit/seul");
    Application& app = construire(arbre.chemin("grand/"));
    app.lireRepertoire();
    // A second read of the same folder: if it added to the rows instead of replacing them, the
    // eight entries would appear twice.
    app.lireRepertoire();
    EXPECT_TRUE(disposition(app.getSonContenu(), 3, ordreDeLecture(arbre.chemin("grand"))));

    app.changerRepertoire("petit");
    app.lireRepertoire();
    // One entry after eight: the slots from rank 1 on, filled by the read before, must be null
    // again.
    EXPECT_TRUE(disposition(app.getSonContenu(), 3, {"seul"}));
    EXPECT_EQ("", app.getSesErreurs());
}

TEST_F(ApplicationRepertoireTest, ChangingDirectoryLeavesTheRowsUntilTheNextRead)
{
    arbre.dossier("haut");
    arbre.dossier("haut/bas");
    arbre.fichier("haut/bas/x");
    Application& app = construire(arbre.chemin("haut/"));
    app.lireRepertoire();
    // A copy of the rows, so that a change made to the model's own rows by changerRepertoire would
    // show in the comparison.
    const Application::Contenu avant = app.getSonContenu();
    app.changerRepertoire("bas");
    // The slots are compared as pointers: the elements must be the same objects, not new ones with
    // equal names.
    EXPECT_EQ(avant, app.getSonContenu());
    EXPECT_EQ(arbre.chemin("haut/bas/"), app.getSonRepertoireCourant());
}

// depart is written as default-directory just as it stands, with or without a final "/"; etapes
// are then applied in order, each to the result of the one before.
struct CasChemin {
    const char* nom;
    const char* depart;
    std::vector<std::string> etapes;
    const char* arrivee;
};

void PrintTo(const CasChemin& cas, std::ostream* flux) { *flux << cas.nom; }

// Needs none of the directory fixture, since nothing is read: only the text of the path is under
// test.
class CheminTest : public testing::TestWithParam<CasChemin> {};

TEST_P(CheminTest, ChangerRepertoireWorksOnThePathText)
{
    const CasChemin& cas = GetParam();
    Arbre arbre;
    arbre.fichier("config.txt", configuration(cas.depart));
    DansRepertoire ici(arbre.chemin());
    Application application;
    for (const std::string& etape : cas.etapes) {
        // No folder has to exist for this. The argument is a bare name or "..", and the final "/"
        // is added by the call.
        application.changerRepertoire(etape);
    }
    EXPECT_EQ(cas.arrivee, application.getSonRepertoireCourant());
}

// Going down appends the name and "/". Going up removes the last component and keeps the "/"
// before it: "/usr/local" gives "/usr/" and "a/b/" gives "a/". A relative path of one component
// has no such "/" and becomes empty. The root and the empty path are both fixed points, which is
// what lets a failed read know that it can climb no further.
INSTANTIATE_TEST_SUITE_P(
    Application, CheminTest,
    testing::Values(CasChemin{"EntrerDansUnDossier", "/usr/", {"games"}, "/usr/games/"},
                    CasChemin{"EntrerPuisRemonter", "/usr/", {"games", ".."}, "/usr/"},
                    CasChemin{"RemonterVersLaRacine", "/usr/", {".."}, "/"},
                    CasChemin{"RemonterDepuisLaRacine", "/", {"..", ".."}, "/"},
                    CasChemin{"SansBarreFinale", "/usr/local", {".."}, "/usr/"},
                    CasChemin{"RelatifSansBarre", "a", {".."}, ""},
                    CasChemin{"RelatifUnNiveau", "jeux/", {".."}, ""},
                    CasChemin{"RelatifDeuxNiveaux", "a/b/", {".."}, "a/"},
                    CasChemin{"CheminVideReste", "a", {"..", ".."}, ""},
                    CasChemin{"NomNonVerifie", "/usr/", {"a b", "c'd"}, "/usr/a b/c'd/"},
                    CasChemin{"DepuisLaRacine", "/", {"usr"}, "/usr/"}),
    [](const testing::TestParamInfo<CasChemin>& info) { return std::string(info.param.nom); });
