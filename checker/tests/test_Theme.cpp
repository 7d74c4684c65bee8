// The checker on a table of themes, each case also given to the browser itself.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "AccesInterface.h"
#include "Application.h"
#include "Arbre.h"
#include "Lecteur.h"
#include "Theme.h"

namespace {

// What the browser does with a theme.
enum class Depart { ECHOUE, AVEC_MESSAGES, SANS_MESSAGE };

// What stands in place of a file that is not one to read.
enum class Special { FIFO, ZERO, TROP_GRAND };

// A config.txt that is not there at all, or a folder in its place.
const char* const SANS_FICHIER = "<no file>";
// Told apart by content, not by address: SetUp compares CasTheme::config with these two markers as
// std::string, so a config.txt whose whole text is exactly one of them cannot be written as a
// case. Both begin with "<" and hold no "=", which keeps them clear of any config a case would
// want.
const char* const DOSSIER = "<folder>";

// One theme: the standard one of ecrireThemeVerifie, changed as below.
// Its config.txt, keys sorted, reads line by line:
//   1 background-image   2 boot-image   3 default-directory   4 file-icon
//   5 focus-b   6 focus-g   7 focus-r   8 folder-icon   9 font-family
//   10 font-size   11 foreground-image   12 icon-height   13 icon-width
//   14 menu-background   15 menu-focus   16 nb-icons-x   17 nb-icons-y
//   18 unknown-icon
struct CasTheme {
    // Becomes the last part of the test's name through nomDuCas. GoogleTest accepts letters,
    // digits and underscores there and needs each name to be unique within the table, so two rows
    // with one name stop the program before any test has run.
    const char* nom;
    std::map<std::string, std::string> reglages;  // keys replaced, added, or removed ("")
    std::string finConfig;                        // appended to config.txt
    // Null keeps the standard file, whereas "" is a real config.txt of zero bytes. The checker
    // words the two absences differently: "the file is empty" for "", "missing or cannot be read"
    // for SANS_FICHIER, and the browser's last words differ as well.
    const char* config;                           // the whole config.txt instead, or SANS_FICHIER
    // Null and "" are different cases: null writes nothing, while "" writes an empty apps.txt,
    // which is a finding with a message at every start (EmptyApps). A relative program path in it
    // is looked up from the theme's folder, which the tests enter first.
    const char* apps;                             // apps.txt, or null for none
    const char* icones;                           // icons.txt, or null for none
    // The whole list, in the order the checker gives it, which is not file by file:
    // EverythingThatCanBeFound expects config.txt, then apps.txt, then config.txt again, then
    // icons.txt. An empty list says that the checker must stay silent.
    std::vector<std::string> constats;            // "<dir>" is the theme's folder
    // The checker's exit status. In this table it is 2 exactly where the browser does not start, 1
    // where messages show at start or something goes wrong later, and 0 where there is at most
    // advice. Status 1 therefore does not tell whether the start is quiet, which is why depart
    // stands beside it.
    int statut;
    // Used twice in BrowserDoesWhatTheCheckerSays: against the checker's heaviest finding, and
    // against what the browser does when it is run. A wrong value here fails both.
    Depart depart;
    // A regular expression, not plain text: the parentheses of a message such as "Application():"
    // have to be escaped, or they would form a group and match nothing literal. The test puts "^"
    // in front. Read only when depart is ECHOUE; the other rows leave it "".
    const char* derniersMots;  // how the browser's stderr begins when it does not start
    std::string (*changerConfig)(std::string) = nullptr;  // then applied to config.txt
    // Files put in place last, each a FIFO, a link to /dev/zero, or a text
    // past the bound of what the browser reads.
    std::vector<std::pair<std::string, Special>> speciaux = {};
};

std::string nomDuCas(const testing::TestParamInfo<CasTheme>& info) { return info.param.nom; }

// Test listings name a case, rather than dump its bytes.
void PrintTo(const CasTheme& cas, std::ostream* flux) { *flux << cas.nom; }

}  // namespace

// GoogleTest builds a new fixture for each pair of test and case, so each row is written to disk
// twice, once for the checker and once for the browser. Neither test can see what the other one
// left in the tree.
class ThemeTest : public testing::TestWithParam<CasTheme> {
protected:
    // The order matters. The standard theme comes first because the rest rewrites it;
    // changerConfig needs a config.txt that is already settled; the special files come last
    // because they take the place of files written before. A failed ASSERT in here makes
    // GoogleTest skip the test's body, so no test runs on a theme that is half in place.
    void SetUp() override
    {
        const CasTheme& cas = GetParam();
        // Writes a complete theme with the case's settings already merged in. The steps below then
        // touch only config.txt, apps.txt, icons.txt and the special files.
        ecrireThemeVerifie(arbre, cas.reglages);
        // The markers are looked at only when config is not null, since building a std::string
        // from a null pointer is undefined behaviour. Keep this test first in the chain.
        if (cas.config == nullptr) {
            // Reads the file back and writes it again with the addition, since the text made from
            // the merged settings exists only on disk. With an empty finConfig the same bytes are
            // written again.
            arbre.fichier("config.txt", arbre.lire("config.txt") + cas.finConfig);
        } else if (std::string(cas.config) == SANS_FICHIER) {
            // ecrireThemeVerifie has already written a config.txt, so its absence has to be made.
            // The file goes, but the rest of the theme stays, which lets NoConfig expect a single
            // finding.
            std::remove(arbre.chemin("config.txt").c_str());
        } else if (std::string(cas.config) == DOSSIER) {
            // The standard file has to go first: a folder cannot be created under a name that a
            // file already has.
            std::remove(arbre.chemin("config.txt").c_str());
            arbre.dossier("config.txt");
        } else {
            // The placeholder is filled in here because the tree's place on disk is known only at
            // run time. EmptyConfig takes this path with "", which still writes a file, of zero
            // bytes.
            arbre.fichier("config.txt", remplacerDossier(cas.config, arbre));
        }
        // Runs after each of the branches above has had its say, and on what is on disk, so a
        // change applies to the final text whether it came from settings, finConfig or config. It
        // needs a readable config.txt, so it does not go together with SANS_FICHIER or DOSSIER.
        if (cas.changerConfig != nullptr) {
            arbre.fichier("config.txt", cas.changerConfig(arbre.lire("config.txt")));
        }
        // Only null means no file. The text is written as it stands, without filling in "<dir>",
        // so the cases use paths relative to the theme's folder or absolute ones.
        if (cas.apps != nullptr) {
            arbre.fichier("apps.txt", cas.apps);
        }
        // As for apps.txt, the bytes go in unchanged; line ends and missing TABs are the very
        // thing that some cases are about, so nothing may be tidied on the way.
        if (cas.icones != nullptr) {
            arbre.fichier("icons.txt", cas.icones);
        }
        // Handled after every ordinary file, so that a special one replaces what was written under
        // the same name: the FIFO of ConfigIsAFifo stands where the standard config.txt was. The
        // names may also be ones that a setting points to, such as "pipe" for font-family or
        // boot-image.
        for (const auto& [nom, special] : cas.speciaux) {
            const std::string chemin = arbre.chemin(nom);
            // mkfifo and symlink both fail with EEXIST when the name is taken, so whatever is
            // there goes first. For a name that does not exist yet, such as "pipe" or "zero",
            // remove fails, and that result is rightly ignored: the name is free either way.
            std::remove(chemin.c_str());
            switch (special) {
            // Opening a FIFO for reading in the ordinary way waits until some process opens it for
            // writing, and nobody does here. Code that stops checking the file type before it
            // reads would therefore hang this test rather than fail it. The mode lets the owner
            // read, so a refusal comes from the kind of file and not from its permissions.
            case Special::FIFO: ASSERT_EQ(0, mkfifo(chemin.c_str(), 0644)); break;
            // Reading /dev/zero never reaches an end, so a reader that waits for the end of the
            // file would not return. The expected findings speak of a character device, not of a
            // link: the type that counts is that of the link's target.
            case Special::ZERO: ASSERT_EQ(0, symlink("/dev/zero", chemin.c_str())); break;
            case Special::TROP_GRAND:
                // One byte past the bound, the smallest file that must be refused: with the bound
                // at the 1048576 bytes that the findings quote, this writes 1048577. The content
                // is no valid entry either, yet the expected list holds only the finding about
                // size, so the text must not be analysed after the refusal.
                arbre.fichier(nom, std::string(Lecteur::BORNE_TEXTE + 1, 'x'));
                break;
            }
        }
    }

    // A member, so that it outlives the locals of the test bodies: the DansRepertoire of a test
    // ends before the tree whose folder it was given. Made anew for each test, as the fixture is.
    Arbre arbre;
};

// Compares the findings word for word, so a change in the wording of a message in the checker has
// to be carried over to the table here.
TEST_P(ThemeTest, CheckerReportsEachFindingAndTheStatus)
{
    const CasTheme& cas = GetParam();
    std::vector<std::string> attendus;
    // The expected lines hold "<dir>" because the table is fixed before any tree exists. Filling
    // it in with the same helper as in SetUp makes both sides quote the same path, as
    // StartFolderWithoutFinalSlash needs. Lines without the placeholder are meant to come through
    // unchanged.
    for (const std::string& constat : cas.constats) {
        attendus.push_back(remplacerDossier(constat, arbre));
    }
    // verifierIci takes no argument, and the settings hold relative paths such as "bin/ok" or
    // "nope.ttf", so the theme's folder has to be the current one before the checker runs. The
    // object needs its name: an unnamed temporary would be destroyed at the end of this very
    // statement.
    DansRepertoire ici(arbre.chemin());
    // One run supplies both the lines and the status, so the two checks below speak of the same
    // verification.
    const Verification verification = verifierIci();
    // Equality of whole vectors: a finding that is missing, that is too many or that comes in
    // another order fails. EXPECT rather than ASSERT lets the status be checked and shown as well
    // when the lines differ.
    EXPECT_EQ(attendus, verification.lignes);
    EXPECT_EQ(cas.statut, verification.statut);
}

// The same themes given to the browser itself: it refuses exactly those
// that the checker finds fatal, and shows messages at start exactly when
// the checker's heaviest finding says so.
TEST_P(ThemeTest, BrowserDoesWhatTheCheckerSays)
{
    const CasTheme& cas = GetParam();
    // Needed by the checker and by the browser alike, and it has to come before EXPECT_EXIT: the
    // child process of that check inherits the current directory, and looks for config.txt there.
    DansRepertoire ici(arbre.chemin());
    // Only the heaviest finding is kept, since the browser's start depends on that one: a theme
    // with one fatal finding and ten pieces of advice still does not start.
    const Gravite gravite = verifierIci().gravite;
    // Three outcomes out of more degrees of gravity: whatever is neither FATALE nor MESSAGE counts
    // as a quiet start. That covers a theme without findings (Good, status 0), advice
    // (CommentLineInConfig, status 0) and what fails only later (IconSizesLargerThanACell, status
    // 1). A new degree of gravity would land in the quiet group unless it is added here.
    EXPECT_EQ(cas.depart, gravite == Gravite::FATALE    ? Depart::ECHOUE
                          : gravite == Gravite::MESSAGE ? Depart::AVEC_MESSAGES
                                                        : Depart::SANS_MESSAGE);
    // Follows the table's expectation, not the checker's answer, so the browser is still held to
    // the right behaviour when the check above has failed. Together the two comparisons tie
    // checker and browser to the same column.
    switch (cas.depart) {
    case Depart::ECHOUE:
        // A refused theme ends the process, which would take the whole test program with it, so
        // EXPECT_EXIT runs the call in a child process. The child must exit by itself with status
        // 1: a crash by signal, another status or a normal return fails the test. The pattern is
        // matched against the child's stderr, and the "^" allows nothing to be printed before the
        // message.
        EXPECT_EXIT(touchesRestantes(), testing::ExitedWithCode(1),
                    std::string("^") + cas.derniersMots);
        break;
    // The count tells the two kinds of start apart: 0 after a start with messages, 2 after a quiet
    // one. Here the call runs in the test process itself, as the browser is expected to come back
    // from it.
    case Depart::AVEC_MESSAGES: EXPECT_EQ(0, touchesRestantes()); break;
    // Both are needed in full: a result of 1 fits neither kind of start and fails whichever the
    // case expects.
    case Depart::SANS_MESSAGE: EXPECT_EQ(2, touchesRestantes()); break;
    }
}

namespace {

// A pattern for derniersMots, hence the escapes. These are the last words when the reading of
// config.txt itself gives up: an empty key or value, a repeated key, a line break at the end, an
// empty file or a folder in its place. It stops short of the end of the line, so what follows on
// stderr is left open.
const char* const CORROMPU_CONFIG = "Application\\(\\): The config\\.txt file is corrupted";
// The same sentence from another function: the file could be read, but a setting that is looked up
// is not in it. It is what a joined, misspelt or absent key leads to, and also a config.txt that
// does not exist (NoConfig), whereas an empty one ends with CORROMPU_CONFIG.
const char* const CLE_MANQUANTE = "getSaValeur\\(\\): The config\\.txt file is corrupted";
// Plain text for the checker's findings, not a pattern, so nothing is escaped. It begins with a
// comma because it goes between the fault and the advice of one sentence. As a char pointer it
// cannot be added to a literal, which is why the rows wrap their first piece in std::string.
const char* const APPS_CORROMPU = ", and every start shows \"The apps.txt file is corrupted.\"";
const char* const ICONES_CORROMPU = ", and every start shows \"The icons.txt file is corrupted.\"";
// A std::string, so that a row can write literal + CHEMIN_FAUX directly. It is shared by the font,
// the images, the start folder and the folder of a program, whose findings end in the same advice
// when a path leads nowhere.
const std::string CHEMIN_FAUX = "fix the path; a relative one starts from the theme's folder";
// Goes only with the programs whose folder part is missing, empty or cannot be entered: "player",
// "/ok" and "nope/viewer" in the Programs case. A program that does not exist, is not executable
// or is itself a folder is reported without it.
const std::string REFUS = ", so opening a file of that extension shows \"Permission denied.\"";

// clang-format off
const CasTheme CAS[] = {
    {"Good", {}, "", nullptr, "sh\tbin/ok", "png\tfolder.bmp\ntxt\tfile.bmp",
     {}, 0, Depart::SANS_MESSAGE, ""},

    // === The three files as read: line ends, marks, NUL bytes, repeated and cut
    // keys, files that are no files (Lecture.cpp) ===
    // --- The browser does not start ---
    {"ConfigEndsWithALineBreak", {}, "\n", nullptr, nullptr, nullptr,
     {"config.txt:19: a line break follows the last entry — remove it (vitrine-check --fix does)"},
     2, Depart::ECHOUE, CORROMPU_CONFIG},
    {"EmptyKey", {{"", "14"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:1: line 1 begins with \"=\": the key is empty — write the key before the \"=\""},
     2, Depart::ECHOUE, CORROMPU_CONFIG},
    {"EmptyValue", {}, "\nextra=", nullptr, nullptr, nullptr,
     {"config.txt:19: \"extra\" has no value — write the value after the \"=\""},
     2, Depart::ECHOUE, CORROMPU_CONFIG},
    {"RepeatedKey", {}, "\nfont-size=14", nullptr, nullptr, nullptr,
     {"config.txt:19: \"font-size\" is given twice (first on line 10) — keep one of them"},
     2, Depart::ECHOUE, CORROMPU_CONFIG},
    {"BlankLineJoinsTheNextKey", {{"focus-r", ""}}, "\n\nfocus-r=200", nullptr, nullptr, nullptr,
     {"config.txt:19: \"focus-r\" becomes part of the key \"\\nfocus-r\", because line 18 is "
      "blank — remove line 18"},
     2, Depart::ECHOUE, CLE_MANQUANTE},
    {"LineWithoutEqualsJoinsTheNextKey", {{"focus-r", ""}}, "\nfocus 200\nfocus-r=200", nullptr,
     nullptr, nullptr,
     {"config.txt:19: \"focus-r\" becomes part of the key \"focus 200\\nfocus-r\", because line 18 "
      "has no \"=\" — give line 18 its \"=\" and value, or remove it"},
     2, Depart::ECHOUE, CLE_MANQUANTE},
    {"KeyWithoutEqualsJoinsTheNextLine", {{"focus-r", ""}}, "\nfocus-r\nextra=1", nullptr, nullptr,
     nullptr,
     {"config.txt:18: \"focus-r\" has no \"=\" on its line, so it becomes part of the key "
      "\"focus-r\\nextra\" — write focus-r=NUMBER"},
     2, Depart::ECHOUE, CLE_MANQUANTE},
    {"ByteOrderMark", {}, "", nullptr, nullptr, nullptr,
     {"config.txt:1: line 1 begins with a UTF-8 byte-order mark, which the browser reads as part "
      "of the key \"background-image\", so \"background-image\" is missing — save the file as "
      "UTF-8 without a byte-order mark"},
     2, Depart::ECHOUE, CLE_MANQUANTE, [](std::string texte) { return "\xEF\xBB\xBF" + texte; }},
    {"CarriageReturnsAlone", {}, "", nullptr, nullptr, nullptr,
     {"config.txt:1: line 1 ends in a carriage return alone (CR), but only a line break (LF) ends "
      "a line for the browser, so the lines after it become part of the value of \"theme\", and "
      "\"background-image\" and 17 more keys are missing — save the file with LF line breaks"},
     2, Depart::ECHOUE, CLE_MANQUANTE,
     [](std::string texte) {
         // Takes away every line feed, so for a reader that ends lines at LF alone the 18 settings
         // become a single line.
         std::replace(texte.begin(), texte.end(), '\n', '\r');
         // Without the added entry, background-image would still be found, with the rest of the
         // file as its value. With it, the key ends at the first "=", "theme" swallows everything
         // after, and all 18 settings are missing: "background-image" and 17 more, as the finding
         // counts them. The text ends in a carriage return and not in a line feed, so the finding
         // about a final line break does not come up as well.
         return "theme=mine\r" + texte + "\r";
     }},
    {"ConfigIsAFolder", {}, "", DOSSIER, nullptr, nullptr,
     {"config.txt:1: it is a folder, which the browser reads as an empty file — put the file in "
      "its place"},
     2, Depart::ECHOUE, CORROMPU_CONFIG},
    {"ValueOfOneNul", {{"boot-image", std::string(1, '\0')}}, "", nullptr, nullptr, nullptr,
     {"config.txt:2: the value \"\\x00\" of \"boot-image\": it holds a NUL byte, where the "
      "system would cut it — remove it",
      "config.txt:2: the boot-image \"\\x00\" does not load (IMG_Load: SDL_RWFromFile(): No file "
      "or no mode specified) — remove the NUL byte"},
     2, Depart::ECHOUE, "IMG_Load\\(\\): SDL_RWFromFile\\(\\): No file or no mode specified\n"},
    {"LastIconsLineEndsInACarriageReturn", {}, "", nullptr, nullptr,
     "png\tfolder.bmp\ntxt\tfile.bmp\r",
     {"icons.txt:2: line 2 ends in a carriage return, which the browser keeps as part of the "
      "image path — remove it (vitrine-check --fix does)",
      "icons.txt:2: the image \"file.bmp\\r\" of \"txt\" does not load (IMG_Load: Couldn't open "
      "file.bmp\\r) — remove the carriage return (vitrine-check --fix mends CRLF line ends)"},
     2, Depart::ECHOUE, "IMG_Load\\(\\): Couldn't open file.bmp\r\n"},
    {"IconsWithCarriageReturnsAlone", {}, "", nullptr, nullptr, "png\tfolder.bmp\rtxt\tfile.bmp",
     {"icons.txt:1: line 1 ends in a carriage return alone (CR), but only a line break (LF) ends "
      "a line for the browser, so the lines after it become part of the image path of \"png\" — "
      "save the file with LF line breaks",
      "icons.txt:1: the image \"folder.bmp\\rtxt\\tfile.bmp\" of \"png\" does not load (IMG_Load: "
      "Couldn't open folder.bmp\\rtxt\\tfile.bmp) — save the file with LF line breaks"},
     2, Depart::ECHOUE, "IMG_Load\\(\\): Couldn't open folder.bmp\rtxt\tfile.bmp\n"},
    {"NoConfig", {}, "", SANS_FICHIER, nullptr, nullptr,
     {"config.txt:1: the file is missing or cannot be read — write it in the theme's folder, "
      "with the 18 settings"},
     2, Depart::ECHOUE, CLE_MANQUANTE},
    {"EmptyConfig", {}, "", "", nullptr, nullptr,
     {"config.txt:1: the file is empty — write its entries, one key=value per line"},
     2, Depart::ECHOUE, CORROMPU_CONFIG},
    // A fatal config.txt does not hide what is wrong in the other files.
    {"EverythingThatCanBeFound", {{"nb-icons-y", ""}}, "\n", nullptr, "\tbin/ok", "txt\tnope.png",
     {"config.txt:18: a line break follows the last entry — remove it (vitrine-check --fix does)",
      std::string("apps.txt:1: line 1 begins with TAB: the extension is empty") + APPS_CORROMPU +
          " — write the extension before the TAB",
      "config.txt:18: the key \"nb-icons-y\" is missing — add a line nb-icons-y=NUMBER",
      "icons.txt:1: the image \"nope.png\" of \"txt\" does not load (IMG_Load: Couldn't open "
      "nope.png) — " + CHEMIN_FAUX},
     2, Depart::ECHOUE, CORROMPU_CONFIG},
    // A fatal config.txt does not hide what is wrong in the other files.
    // Files that are no files: opened without blocking, and refused.
    {"ConfigIsAFifo", {}, "", nullptr, nullptr, nullptr,
     {"config.txt:1: the file is a FIFO, not a regular file, and the browser ends with "
      "\"Application(): config.txt is a FIFO, not a regular file\" — put a text file in its place"},
     2, Depart::ECHOUE, "Application\\(\\): config\\.txt is a FIFO, not a regular file\n", nullptr,
     {{"config.txt", Special::FIFO}}},
    {"ConfigLeadsToDevZero", {}, "", nullptr, nullptr, nullptr,
     {"config.txt:1: the file is a character device, not a regular file, and the browser ends "
      "with \"Application(): config.txt is a character device, not a regular file\" — put a "
      "text file in its place"},
     2, Depart::ECHOUE,
     "Application\\(\\): config\\.txt is a character device, not a regular file\n", nullptr,
     {{"config.txt", Special::ZERO}}},
    {"ConfigPastTheBound", {}, "", nullptr, nullptr, nullptr,
     {"config.txt:1: the file is larger than 1048576 bytes, far more than a theme needs, and the "
      "browser ends with \"Application(): config.txt is larger than 1048576 bytes, far more than "
      "a theme needs\" — put a text file in its place"},
     2, Depart::ECHOUE,
     "Application\\(\\): config\\.txt is larger than 1048576 bytes, far more than a theme "
     "needs\n", nullptr, {{"config.txt", Special::TROP_GRAND}}},

    // --- Messages at every start ---
    {"CorruptApps", {}, "", nullptr, "mp3\tbin/ok\n\tbin/ok\nogg\t\nmp3\tbin/ok\n", nullptr,
     {std::string("apps.txt:2: line 2 begins with TAB: the extension is empty") + APPS_CORROMPU +
          " — write the extension before the TAB",
      std::string("apps.txt:3: \"ogg\" has no program path") + APPS_CORROMPU +
          " — write the program path after the TAB",
      std::string("apps.txt:4: \"mp3\" is given twice (first on line 1)") + APPS_CORROMPU +
          " — keep one of them",
      std::string("apps.txt:5: a line break follows the last entry") + APPS_CORROMPU +
          " — remove it (vitrine-check --fix does)"},
     1, Depart::AVEC_MESSAGES, ""},
    {"EmptyApps", {}, "", nullptr, "", nullptr,
     {std::string("apps.txt:1: the file is empty") + APPS_CORROMPU +
      " — write its entries, one extension, TAB, program path per line, or remove the file"},
     1, Depart::AVEC_MESSAGES, ""},
    {"CorruptIcons", {}, "", nullptr, nullptr, "png\tfolder.bmp\n\tfile.bmp\ntxt\t\npng\tfile.bmp\n",
     {std::string("icons.txt:2: line 2 begins with TAB: the extension is empty") +
          ICONES_CORROMPU + " — write the extension before the TAB",
      std::string("icons.txt:3: \"txt\" has no image path") + ICONES_CORROMPU +
          " — write the image path after the TAB",
      std::string("icons.txt:4: \"png\" is given twice (first on line 1)") + ICONES_CORROMPU +
          " — keep one of them",
      std::string("icons.txt:5: a line break follows the last entry") + ICONES_CORROMPU +
          " — remove it (vitrine-check --fix does)"},
     1, Depart::AVEC_MESSAGES, ""},

    // --- The browser starts quietly, and something fails later ---
    {"AppsByteOrderMark", {}, "", nullptr, "\xEF\xBB\xBFsh\tbin/ok", nullptr,
     {"apps.txt:1: line 1 begins with a UTF-8 byte-order mark, which the browser reads as part of "
      "the extension \"sh\", so it matches no file — save the file as UTF-8 without a byte-order "
      "mark"},
     1, Depart::SANS_MESSAGE, ""},
    {"AppsLineWithoutTab", {}, "", nullptr, "mp3 bin/ok\nogg\tbin/ok", nullptr,
     {"apps.txt:1: line 1 has no TAB, so it runs on into line 2 and the extension becomes "
      "\"mp3 bin/ok\\nogg\" — write each entry on a line of its own, as extension, TAB, program "
      "path"},
     1, Depart::SANS_MESSAGE, ""},
    {"LastIconsLineWithoutTab", {}, "", nullptr, nullptr, "png\tfolder.bmp\ntxt",
     {"icons.txt:2: line 2 has no TAB, so \"txt\" takes the image path of the entry before it, "
      "\"folder.bmp\" — write it as extension, TAB, image path"},
     1, Depart::SANS_MESSAGE, ""},
    {"ExtensionWithADot", {}, "", nullptr, "tar.gz\tbin/ok", ".png\tfile.bmp",
     {"apps.txt:1: the extension \"tar.gz\" holds a \".\", so it matches no file: an extension is "
      "what follows the last \".\" of a name — write \"gz\"",
      "icons.txt:1: the extension \".png\" holds a \".\", so it matches no file: an extension is "
      "what follows the last \".\" of a name — write \"png\""},
     1, Depart::SANS_MESSAGE, ""},
    {"AppsIsAFifo", {}, "", nullptr, nullptr, nullptr,
     {std::string("apps.txt:1: the file is a FIFO, not a regular file, which the browser takes "
                  "for no apps.txt") + APPS_CORROMPU + " — put a text file in its place, or "
                  "remove it"},
     1, Depart::AVEC_MESSAGES, "", nullptr, {{"apps.txt", Special::FIFO}}},
    {"IconsLeadsToDevZero", {}, "", nullptr, nullptr, nullptr,
     {std::string("icons.txt:1: the file is a character device, not a regular file, which the "
                  "browser takes for no icons.txt") + ICONES_CORROMPU + " — put a text file in "
                  "its place, or remove it"},
     1, Depart::AVEC_MESSAGES, "", nullptr, {{"icons.txt", Special::ZERO}}},
    {"AppsPastTheBound", {}, "", nullptr, nullptr, nullptr,
     {std::string("apps.txt:1: the file is larger than 1048576 bytes, far more than a theme "
                  "needs, which the browser takes for no apps.txt") + APPS_CORROMPU +
      " — put a text file in its place, or remove it"},
     1, Depart::AVEC_MESSAGES, "", nullptr, {{"apps.txt", Special::TROP_GRAND}}},

    // --- Advice: the exit status stays 0 ---
    {"TwoLineBreaksAfterTheLastSetting", {}, "\n\n", nullptr, nullptr, nullptr,
     {"config.txt:19: empty lines follow the last entry — remove them (vitrine-check --fix does)"},
     0, Depart::SANS_MESSAGE, ""},
    {"CommentLineInConfig", {}, "\n# my theme\nextra=1", nullptr, nullptr, nullptr,
     {"config.txt:19: line 19 has no \"=\", so it runs on into line 20 and the key becomes "
      "\"# my theme\\nextra\" — write each entry on a line of its own, as key=value"},
     0, Depart::SANS_MESSAGE, ""},

    // === The settings: missing keys, numbers, optional settings, typing
    // mistakes, the layout and the font (Reglages.cpp) ===

    // --- The browser does not start ---
    {"MissingKeysInLookupOrder", {{"icon-height", ""}, {"boot-image", ""}}, "", nullptr, nullptr, nullptr,
     {"config.txt:17: the key \"boot-image\" is missing — add a line boot-image=PATH",
      "config.txt:17: the key \"icon-height\" is missing — add a line icon-height=NUMBER"},
     2, Depart::ECHOUE, CLE_MANQUANTE},
    {"BlanksAroundAKey", {{"font-size", ""}, {"font-size ", " 14"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:10: the key \"font-size \" has blanks or a carriage return around it, so "
      "\"font-size\" is missing — write font-size with nothing around it"},
     2, Depart::ECHOUE, CLE_MANQUANTE},
    {"NoColumns", {{"nb-icons-x", "0"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:16: \"nb-icons-x\" is \"0\", and the browser ends with \"Application(): "
      "nb-icons-x must be a whole number of at least 1\" — change it"},
     2, Depart::ECHOUE, "Application\\(\\): nb-icons-x must be a whole number of at least 1\n"},
    {"NoRows", {{"nb-icons-y", "none"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:17: \"nb-icons-y\" is \"none\", and the browser ends with \"Interface(): "
      "nb-icons-y must be a whole number of at least 1\" — change it"},
     2, Depart::ECHOUE, "Interface\\(\\): nb-icons-y must be a whole number of at least 1\n"},
    {"TinyFont", {{"font-size", "1"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:10: \"font-size\" is \"1\", and the browser ends with \"Interface(): "
      "font-size must be a whole number of at least 2\" — change it"},
     2, Depart::ECHOUE, "Interface\\(\\): font-size must be a whole number of at least 2\n"},
    {"FontTooLargeForTheColumns", {{"font-size", "99"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:10: \"font-size\" is \"99\", and the browser ends with \"Interface(): "
      "font-size is too large for nb-icons-x: a label would have no room\" — change it"},
     2, Depart::ECHOUE,
     "Interface\\(\\): font-size is too large for nb-icons-x: a label would have no room\n"},
    {"FontDoesNotOpen", {{"font-family", "nope.ttf"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:9: the font \"nope.ttf\" does not open at size 14 (TTF_OpenFont: Couldn't "
      "open nope.ttf) — " + CHEMIN_FAUX},
     2, Depart::ECHOUE, "TTF_OpenFont\\(\\): Couldn't open nope.ttf\n"},
    {"TooManyColumns", {{"nb-icons-x", "321"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:16: \"nb-icons-x\" is \"321\", and the browser ends with \"Application(): "
      "nb-icons-x must be at most 320\" — change it"},
     2, Depart::ECHOUE, "Application\\(\\): nb-icons-x must be at most 320\n"},
    {"RowsBeyondTheScreen", {{"nb-icons-y", "241"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:17: \"nb-icons-y\" is \"241\", and the browser ends with \"Interface(): "
      "nb-icons-y must be at most 240, not 241\" — change it"},
     2, Depart::ECHOUE, "Interface\\(\\): nb-icons-y must be at most 240, not 241\n"},
    {"IconWiderThanTheScreen", {{"icon-width", "-2147483648"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:13: \"icon-width\" is \"-2147483648\", and the browser ends with \"Interface(): "
      "icon-width must be between -320 and 320 (the width of the screen), not -2147483648\" — "
      "change it"},
     2, Depart::ECHOUE,
     "Interface\\(\\): icon-width must be between -320 and 320 \\(the width of the screen\\), "
     "not -2147483648\n"},
    {"IconTallerThanTheScreen", {{"icon-height", "2147483647"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:12: \"icon-height\" is \"2147483647\", and the browser ends with \"Interface(): "
      "icon-height must be between -240 and 240 (the height of the screen), not 2147483647\" — "
      "change it"},
     2, Depart::ECHOUE,
     "Interface\\(\\): icon-height must be between -240 and 240 \\(the height of the screen\\), "
     "not 2147483647\n"},
    // A fatal config.txt does not hide what is wrong in the other files.
    // Files that are no files: opened without blocking, and refused.
    {"FontIsAFifo", {{"font-family", "pipe"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:9: the font \"pipe\" is a FIFO, not a regular file, and the browser ends with "
      "\"TTF_OpenFont(): pipe is a FIFO, not a regular file\" — put a TrueType font file in its "
      "place"},
     2, Depart::ECHOUE, "TTF_OpenFont\\(\\): pipe is a FIFO, not a regular file\n", nullptr,
     {{"pipe", Special::FIFO}}},
    // A fatal config.txt does not hide what is wrong in the other files.
    // Files that are no files: opened without blocking, and refused.
    // Numbers past an int, which atoi would wrap into others.
    {"RowsPastAnInt", {{"nb-icons-y", "4294967297"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:17: \"nb-icons-y\" is \"4294967297\", and the browser ends with \"Application(): "
      "nb-icons-y must be between -2147483648 and 2147483647, not 4294967297\" — change it"},
     2, Depart::ECHOUE,
     "Application\\(\\): nb-icons-y must be between -2147483648 and 2147483647, not 4294967297\n"},
    {"ColumnsPastAnInt", {{"nb-icons-x", "4294967300"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:16: \"nb-icons-x\" is \"4294967300\", and the browser ends with \"Application(): "
      "nb-icons-x must be between -2147483648 and 2147483647, not 4294967300\" — change it"},
     2, Depart::ECHOUE,
     "Application\\(\\): nb-icons-x must be between -2147483648 and 2147483647, not 4294967300\n"},
    {"FontSizePastAnInt", {{"font-size", "4294967298"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:10: \"font-size\" is \"4294967298\", and the browser ends with \"Application(): "
      "font-size must be between -2147483648 and 2147483647, not 4294967298\" — change it"},
     2, Depart::ECHOUE,
     "Application\\(\\): font-size must be between -2147483648 and 2147483647, not 4294967298\n"},
    {"IconWidthPastAnIntAsWritten", {{"icon-width", " 099999999999px"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:13: \"icon-width\" is \" 099999999999px\", and the browser ends with "
      "\"Application(): icon-width must be between -2147483648 and 2147483647, not 099999999999\" "
      "— change it"},
     2, Depart::ECHOUE,
     "Application\\(\\): icon-width must be between -2147483648 and 2147483647, not "
     "099999999999\n"},
    {"FocusBelowAnInt", {{"focus-r", "-2147483649"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:7: \"focus-r\" is \"-2147483649\", and the browser ends with \"Application(): "
      "focus-r must be between -2147483648 and 2147483647, not -2147483649\" — change it"},
     2, Depart::ECHOUE,
     "Application\\(\\): focus-r must be between -2147483648 and 2147483647, not -2147483649\n"},
    // Only the last carriage return of an optional value goes.
    {"OptionalValueEndsInTwoCarriageReturns", {}, "\nkey-ok=a\r\r", nullptr, nullptr, nullptr,
     {"config.txt:19: line 19 ends in 2 carriage returns, which the browser keeps as part of the "
      "value, all but the last — remove them (vitrine-check --fix does)",
      "config.txt:19: \"key-ok\" is \"a\\r\\r\", and the browser ends with \"Application(): "
      "key-ok cannot be \"a\\r\": SDL has no key of that name\" — write a key name as SDL 1.2 "
      "spells it, such as left ctrl, return or space"},
     2, Depart::ECHOUE, "Application\\(\\): key-ok cannot be \"a\r\": SDL has no key of that name\n"},
    // Only the last carriage return of an optional value goes.
    // The optional settings: the browser's own reading of their values.
    {"OptionalValueRefused", {{"resume", "on"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:18: \"resume\" is \"on\", and the browser ends with \"Application(): resume "
      "cannot be \"on\": use no or yes\" — change it"},
     2, Depart::ECHOUE, "Application\\(\\): resume cannot be \"on\": use no or yes\n"},
    {"ProgressValueRefused", {{"progress", "on"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:18: \"progress\" is \"on\", and the browser ends with \"Application(): "
      "progress cannot be \"on\": use no or yes\" — change it"},
     2, Depart::ECHOUE, "Application\\(\\): progress cannot be \"on\": use no or yes\n"},
    {"UnknownKeyName", {{"key-back", "alt"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:14: \"key-back\" is \"alt\", and the browser ends with \"Application(): "
      "key-back cannot be \"alt\": SDL has no key of that name\" — write a key name as SDL 1.2 "
      "spells it, such as left ctrl, return or space"},
     2, Depart::ECHOUE,
     "Application\\(\\): key-back cannot be \"alt\": SDL has no key of that name\n"},
    {"KeyNameInUpperCase", {{"key-ok", "Return"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:14: \"key-ok\" is \"Return\", and the browser ends with \"Application(): "
      "key-ok cannot be \"Return\": SDL has no key of that name (names are case-sensitive: "
      "\"return\")\" — write return, in lower case"},
     2, Depart::ECHOUE,
     "Application\\(\\): key-ok cannot be \"Return\": SDL has no key of that name \\(names are "
     "case-sensitive: \"return\"\\)\n"},
    {"KeyOfAnotherActionByDefault", {{"key-ok", "left shift"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:14: two actions have the same key, and the browser ends with \"Application(): "
      "key-ok and key-menu (by default) both give the key \"left shift\"\" — give each action "
      "a key of its own"},
     2, Depart::ECHOUE,
     "Application\\(\\): key-ok and key-menu \\(by default\\) both give the key \"left "
     "shift\"\n"},
    {"WholeNameRefused", {{"full-name", "on"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:12: \"full-name\" is \"on\", and the browser ends with \"Application(): "
      "full-name cannot be \"on\": use no or yes\" — change it"},
     2, Depart::ECHOUE,
     "Application\\(\\): full-name cannot be \"on\": use no or yes\n"},
    {"ScreenOffRefused", {{"screen-off", "5"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:18: \"screen-off\" is \"5\", and the browser ends with \"Application(): "
      "screen-off cannot be \"5\": use 0 (never) or a number of seconds from 10 to 3600\" — "
      "change it"},
     2, Depart::ECHOUE,
     "Application\\(\\): screen-off cannot be \"5\": use 0 \\(never\\) or a number of seconds "
     "from 10 to 3600\n"},
    // A jump has no key of its own to clash by default.
    {"JumpOnTheKeyOfAnotherAction", {{"key-next-letter", "left alt"}}, "", nullptr, nullptr,
     nullptr,
     {"config.txt:14: two actions have the same key, and the browser ends with \"Application(): "
      "key-back (by default) and key-next-letter both give the key \"left alt\"\" — give each "
      "action a key of its own"},
     2, Depart::ECHOUE,
     "Application\\(\\): key-back \\(by default\\) and key-next-letter both give the key "
     "\"left alt\"\n"},
    // Both clashes, on the later line of each pair; and a refused value
    // clashes with nothing.
    {"TwoKeysGivenTwice", {{"key-up", "w"}, {"key-down", "w"}, {"key-left", "x"},
                           {"key-right", "x"}, {"key-exit", "nope"}, {"key-menu", "escape"}},
     "", nullptr, nullptr, nullptr,
     {"config.txt:15: \"key-exit\" is \"nope\", and the browser ends with \"Application(): "
      "key-exit cannot be \"nope\": SDL has no key of that name\" — write a key name as SDL 1.2 "
      "spells it, such as left ctrl, return or space",
      "config.txt:19: two actions have the same key, and the browser ends with \"Application(): "
      "key-up and key-down both give the key \"w\"\" — give each action a key of its own",
      "config.txt:18: two actions have the same key, and the browser ends with \"Application(): "
      "key-left and key-right both give the key \"x\"\" — give each action a key of its own"},
     2, Depart::ECHOUE,
     "Application\\(\\): key-exit cannot be \"nope\": SDL has no key of that name\n"},

    // --- The browser starts quietly, and something fails later ---
    {"IconSizesLargerThanACell", {{"icon-width", "100"}, {"icon-height", "81"}}, "", nullptr,
     nullptr, nullptr,
     {"config.txt:13: \"icon-width\" is \"100\", wider than a grid cell (80×80), so the browser "
      "places each icon partly in the cell to its left — make it at most 80",
      "config.txt:12: \"icon-height\" is \"81\", taller than a grid cell (80×80), so the browser "
      "places each label in the row below its icon — make it at most 80"},
     1, Depart::SANS_MESSAGE, ""},
    {"QuestionMeetsItsHint", {{"confirm-delete", "yes"}, {"nb-icons-x", "1"}, {"font-size", "130"}},
     "", nullptr, nullptr, nullptr,
     {"config.txt:11: \"font-size\" is \"130\", so with confirm-delete the Delete question and "
      "its hint \"A : Delete\" overlap on the 240 pixels of the screen — make it at most 120"},
     1, Depart::SANS_MESSAGE, ""},

    // --- Advice: the exit status stays 0 ---
    {"OptionalSettingsAreKnown", {{"sort-order", "name"}, {"resume", "yes"},
                                  {"confirm-delete", "yes"}, {"progress", "yes"},
                                  {"key-ok", "return"},
                                  {"key-menu", "left ctrl"}},
     "", nullptr, nullptr, nullptr, {}, 0, Depart::SANS_MESSAGE, ""},
    {"JumpsAndWholeNameAreKnown", {{"full-name", "yes"}, {"key-page-down", "page down"},
                                   {"key-page-up", "page up"}, {"key-next-letter", "tab"},
                                   {"key-previous-letter", "backspace"}},
     "", nullptr, nullptr, nullptr, {}, 0, Depart::SANS_MESSAGE, ""},
    {"ScreenOffIsKnown", {{"screen-off", "3600"}}, "", nullptr, nullptr, nullptr, {}, 0,
     Depart::SANS_MESSAGE, ""},
    {"ScreenOffOneTypingMistakeAway", {{"screen-of", "120"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:18: the browser reads no key \"screen-of\", so the line has no effect — did "
      "you mean screen-off?"},
     0, Depart::SANS_MESSAGE, ""},
    {"JumpsAndWholeNameOneTypingMistakeAway", {{"full-nam", "yes"}, {"key-page-dwon", "tab"}},
     "", nullptr, nullptr, nullptr,
     {"config.txt:12: the browser reads no key \"full-nam\", so the line has no effect — did you "
      "mean full-name?",
      "config.txt:15: the browser reads no key \"key-page-dwon\", so the line has no effect — did "
      "you mean key-page-down?"},
     0, Depart::SANS_MESSAGE, ""},
    {"KeyOneTypingMistakeAway", {{"sort-oder", "name"}, {"focus-x", "1"}, {"confirm-deelte", "yes"}},
     "", nullptr, nullptr, nullptr,
     {"config.txt:3: the browser reads no key \"confirm-deelte\", so the line has no effect — "
      "did you mean confirm-delete?",
      "config.txt:9: the browser reads no key \"focus-x\", so the line has no effect — did you "
      "mean focus-r, focus-g or focus-b?",
      "config.txt:20: the browser reads no key \"sort-oder\", so the line has no effect — did you "
      "mean sort-order?"},
     0, Depart::SANS_MESSAGE, ""},
    {"OptionalValueEndsInACarriageReturn", {}, "\nsort-order=name\r", nullptr, nullptr, nullptr,
     {"config.txt:19: line 19 ends in a carriage return, which the browser drops from the value "
      "of an optional setting — remove it all the same (vitrine-check --fix does)"},
     0, Depart::SANS_MESSAGE, ""},
    {"OptionalValueWithCRLF", {{"sort-order", "name\r"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:18: line 18 ends in a carriage return and a line break (CRLF); the browser "
      "drops the carriage return from the value of an optional setting, but would keep it in any "
      "other — save the file with plain line breaks (vitrine-check --fix does)"},
     0, Depart::SANS_MESSAGE, ""},
    {"OptionalKeyWithBlanks", {}, "\nresume =yes", nullptr, nullptr, nullptr,
     {"config.txt:19: the key \"resume \" has blanks or a carriage return around it, so the "
      "browser does not read it and resume keeps its default — write resume with nothing around "
      "it"},
     0, Depart::SANS_MESSAGE, ""},

    // === The images (Images.cpp) ===

    // --- The browser does not start ---
    {"BootImageIsNoImage", {{"boot-image", "config.txt"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:2: the boot-image \"config.txt\" does not load (IMG_Load: Unsupported image "
      "format) — save it as a BMP or a PNG"},
     2, Depart::ECHOUE, "IMG_Load\\(\\): Unsupported image format\n"},
    {"ThemeImageWithACarriageReturn", {{"menu-focus", "menu-focus.bmp\r"}}, "", nullptr, nullptr,
     nullptr,
     {"config.txt:15: line 15 ends in a carriage return and a line break (CRLF), and the browser "
      "keeps the carriage return as part of the value — save the file with plain line breaks "
      "(vitrine-check --fix does)",
      "config.txt:15: the menu-focus \"menu-focus.bmp\\r\" does not load (IMG_Load: Couldn't open "
      "menu-focus.bmp\\r) — remove the carriage return (vitrine-check --fix mends CRLF line ends)"},
     2, Depart::ECHOUE, "IMG_Load\\(\\): Couldn't open menu-focus.bmp\r\n"},
    {"IconDoesNotLoad", {}, "", nullptr, nullptr, "png\tfolder.bmp\nmp3\tnope.png",
     {"icons.txt:2: the image \"nope.png\" of \"mp3\" does not load (IMG_Load: Couldn't open "
      "nope.png) — " + CHEMIN_FAUX},
     2, Depart::ECHOUE, "IMG_Load\\(\\): Couldn't open nope.png\n"},
    {"ImageWiderThanSdlAllows", {{"background-image", "wide.png"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:1: the background-image \"wide.png\" is 16400×1, wider than SDL allows for a "
      "surface (SDL_CreateRGBSurface: Width or height is too large), so it does not load "
      "(IMG_Load: Out of memory) — make it 320×240"},
     2, Depart::ECHOUE, "IMG_Load\\(\\): Out of memory\n"},
    // A fatal config.txt does not hide what is wrong in the other files.
    // Files that are no files: opened without blocking, and refused.
    {"BootImageIsAFifo", {{"boot-image", "pipe"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:2: the boot-image \"pipe\" is a FIFO, not a regular file, and the browser ends "
      "with \"IMG_Load(): pipe is a FIFO, not a regular file\" — put an image file in its place"},
     2, Depart::ECHOUE, "IMG_Load\\(\\): pipe is a FIFO, not a regular file\n", nullptr,
     {{"pipe", Special::FIFO}}},
    // Nor does the band's check, which reads the menu background again.
    {"MenuBackgroundIsAFifo", {{"menu-background", "pipe"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:14: the menu-background \"pipe\" is a FIFO, not a regular file, and the "
      "browser ends with \"IMG_Load(): pipe is a FIFO, not a regular file\" — put an image file "
      "in its place"},
     2, Depart::ECHOUE, "IMG_Load\\(\\): pipe is a FIFO, not a regular file\n", nullptr,
     {{"pipe", Special::FIFO}}},
    {"IconLeadsToDevZero", {}, "", nullptr, nullptr, "png\tzero",
     {"icons.txt:1: the image \"zero\" of \"png\" is a character device, not a regular file, and "
      "the browser ends with \"IMG_Load(): zero is a character device, not a regular file\" — "
      "put an image file in its place"},
     2, Depart::ECHOUE, "IMG_Load\\(\\): zero is a character device, not a regular file\n",
     nullptr, {{"zero", Special::ZERO}}},

    // --- The browser starts quietly, and something fails later ---
    {"IconsLargerThanACell", {{"folder-icon", "big.bmp"}}, "", nullptr, nullptr, "mp3\tbig.bmp",
     {"icons.txt:1: the image \"big.bmp\" of \"mp3\" is 100×100, larger than a grid cell (80×80) "
      "— make it at most 80×80",
      "config.txt:8: the folder-icon \"big.bmp\" is 100×100, larger than a grid cell (80×80) — "
      "make it at most 80×80"},
     1, Depart::SANS_MESSAGE, ""},

    // --- Advice: the exit status stays 0 ---
    {"FullScreenImageNotRGB565", {{"background-image", "deep.bmp"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:1: the background-image \"deep.bmp\" is 24-bit, not 16-bit RGB565, so every "
      "blit converts it, every frame — save it as a 16-bit RGB565 BMP: convert in.png -alpha "
      "off -type TrueColor -define bmp:subtype=RGB565 out.bmp (without -alpha off, an alpha channel, even a fully opaque one, "
      "gives a 32-bit ARGB BMP; without -type TrueColor, an image of 16 colours or fewer gives a "
      "palette BMP)"},
     0, Depart::SANS_MESSAGE, ""},
    {"IconAlphaWithoutHalfTones", {{"file-icon", "alpha.tga"}}, "", nullptr, nullptr,
     "png\talpha.tga\ntxt\tsoft.tga",
     {"icons.txt:1: the image \"alpha.tga\" of \"png\" has a full alpha channel, but each pixel is "
      "either opaque or fully transparent — save it as an 8-bit palette PNG with one transparent "
      "colour",
      "icons.txt:2: the image \"soft.tga\" of \"txt\" has partly transparent pixels, so SDL "
      "blends the whole icon on every blit, every frame: about 15 times the cost of an 8-bit "
      "palette icon with one transparent colour (for a 32×32 PNG, 110 k against 7.5 k "
      "instructions) — if its edges need not blend, save it so: convert in.png PNG8:out.png",
      "config.txt:4: the file-icon \"alpha.tga\" has a full alpha channel, but each pixel is "
      "either opaque or fully transparent — save it as an 8-bit palette PNG with one transparent "
      "colour"},
     0, Depart::SANS_MESSAGE, ""},
    {"IconWithHalfTones", {{"folder-icon", "soft.tga"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:8: the folder-icon \"soft.tga\" has partly transparent pixels, so SDL blends "
      "the whole icon on every blit, every frame: about 15 times the cost of an 8-bit palette "
      "icon with one transparent colour (for a 32×32 PNG, 110 k against 7.5 k instructions) — "
      "if its edges need not blend, save it so: convert in.png PNG8:out.png"},
     0, Depart::SANS_MESSAGE, ""},
    {"FullScreenImageWithAnOpaqueAlphaChannel", {{"menu-background", "opaque.tga"}}, "", nullptr,
     nullptr, nullptr,
     {"config.txt:14: the menu-background \"opaque.tga\" is 32-bit with an alpha channel, not "
      "16-bit RGB565, so every blit converts it, every frame — save it as a 16-bit RGB565 BMP: "
      "convert in.png -alpha off -type TrueColor -define bmp:subtype=RGB565 out.bmp (without -alpha off, an alpha channel, even a fully opaque one, "
      "gives a 32-bit ARGB BMP; without -type TrueColor, an image of 16 colours or fewer gives a "
      "palette BMP)"},
     0, Depart::SANS_MESSAGE, ""},
    // What the menu band and the message box show wrongly, with the
    // browser quiet: status 1.
    {"ForegroundSmallerThanTheScreen", {{"foreground-image", "big.bmp"}}, "", nullptr, nullptr,
     nullptr,
     {"config.txt:11: the foreground-image \"big.bmp\" is 100×100, smaller than the 320×240 "
      "screen, so the grid or the menu shows around the message box — make it 320×240"},
     1, Depart::SANS_MESSAGE, ""},
    {"MenuFocusNarrowerThanTheStrip", {{"menu-focus", "narrow.bmp"}}, "", nullptr, nullptr,
     nullptr,
     {"config.txt:15: the menu-focus \"narrow.bmp\" is 131×240, and the browser copies the band "
      "behind the chosen menu entry from its rows, 132 pixels wide: \"Open\", \"Force "
      "execution\", \"Copy\", \"Paste\", \"Paste Into Folder\", \"Delete\", \"Shut Down\" and "
      "\"Restart\" have no whole band at font size 14 — make it at least 132×197"},
     1, Depart::SANS_MESSAGE, ""},
    {"MenuFocusShorterThanTheLastEntrysRow", {{"menu-focus", "short.bmp"}}, "", nullptr, nullptr,
     nullptr,
     {"config.txt:15: the menu-focus \"short.bmp\" is 132×196, and the browser copies the band "
      "behind the chosen menu entry from its rows, 132 pixels wide: \"Restart\" has no whole "
      "band at font size 14 — make it at least 132×197"},
     1, Depart::SANS_MESSAGE, ""},
    {"MenuFocusWithoutABandOnARow", {{"menu-focus", "gap.bmp"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:15: the menu-focus \"gap.bmp\" shows just what the menu-background has on the "
      "band of \"Restart\" (rows 183 to 196 at font size 14), so the chosen entry has no "
      "highlight there — draw the band on those rows"},
     1, Depart::SANS_MESSAGE, ""},
    // Past the foot of the screen a band is not shown at all.
    {"MenuFocusForEveryRowOnTheScreen", {{"menu-focus", "short.bmp"}, {"font-size", "20"}}, "",
     nullptr, nullptr, nullptr, {}, 0, Depart::SANS_MESSAGE, ""},
    {"MenuFocusJustLargeEnough", {{"menu-focus", "strip.bmp"}}, "", nullptr, nullptr, nullptr,
     {}, 0, Depart::SANS_MESSAGE, ""},
    {"BackgroundSmallerThanTheScreen", {{"background-image", "big.bmp"}}, "", nullptr, nullptr,
     nullptr,
     {"config.txt:1: the background-image \"big.bmp\" is 100×100, smaller than the 320×240 "
      "screen, and nothing else is drawn under the grid, so what earlier frames left around it "
      "stays on screen — make it 320×240"},
     0, Depart::SANS_MESSAGE, ""},

    // === The paths: the start directory and the programs (Chemins.cpp) ===

    // --- The browser does not start ---
    // A fatal config.txt does not hide what is wrong in the other files.
    // Files that are no files: opened without blocking, and refused.
    // Numbers past an int, which atoi would wrap into others.
    {"StartFolderWithANul", {{"default-directory", std::string("<dir>home/\0/", 12)}}, "", nullptr,
     nullptr, nullptr,
     {"config.txt:3: the value \"<dir>home/\\x00/\" of \"default-directory\": it holds a NUL "
      "byte, where the system would cut it, and the browser ends with \"Application(): "
      "default-directory cannot be used: it holds a NUL byte, where the system would cut it\" — "
      "remove it"},
     2, Depart::ECHOUE,
     "Application\\(\\): default-directory cannot be used: it holds a NUL byte, where the system "
     "would cut it\n"},

    // --- Messages at every start ---
    {"StartFolderMissing", {{"default-directory", "/nonexistent-vitrine/"}}, "", nullptr, nullptr,
     nullptr,
     {"config.txt:3: \"default-directory\" \"/nonexistent-vitrine/\" cannot be opened (No such "
      "file or directory), and every start shows \"Permission denied.\" and the folder above it "
      "— " + CHEMIN_FAUX},
     1, Depart::AVEC_MESSAGES, ""},
    {"StartFolderShowsNothing", {{"default-directory", "<dir>empty/"}}, "", nullptr, nullptr,
     nullptr,
     {"config.txt:3: \"default-directory\" \"<dir>empty/\" has no visible entry, and every start "
      "shows \"There are no files.\" and the folder above it — name a folder with files in it"},
     1, Depart::AVEC_MESSAGES, ""},

    // --- The browser starts quietly, and something fails later ---
    {"StartFolderWithoutFinalSlash", {{"default-directory", "<dir>home"}}, "", nullptr, nullptr,
     nullptr,
     {"config.txt:3: \"default-directory\" \"<dir>home\" does not end in \"/\", and the browser "
      "adds none when it enters a folder — write \"<dir>home/\""},
     1, Depart::SANS_MESSAGE, ""},
    {"RelativeStartFolder", {{"default-directory", "docs/"}}, "", nullptr, nullptr, nullptr,
     {"config.txt:3: \"default-directory\" \"docs/\" is relative, so going up from it ends in an "
      "empty path and \"Permission denied.\" — write the absolute path, beginning with \"/\""},
     1, Depart::SANS_MESSAGE, ""},
    {"Programs", {}, "", nullptr,
     "sh\tbin/ok\nmp3\tbin/missing\nogg\tbin/plain\nwav\tplayer\ntxt\tnope/viewer\nmd\tbin/\nbmp\t/ok",
     nullptr,
     {"apps.txt:2: the program \"bin/missing\" of \"mp3\" does not exist — install it or fix the "
      "path; a relative one starts from the theme's folder",
      "apps.txt:3: the program \"bin/plain\" of \"ogg\" is not executable — make it executable "
      "(chmod +x)",
      "apps.txt:4: the program \"player\" of \"wav\" has no folder part" + REFUS +
          " — write its folder too, such as \"./player\"",
      "apps.txt:5: the folder \"nope\" of the program \"nope/viewer\" of \"txt\" cannot be "
      "entered (No such file or directory)" + REFUS + " — " + CHEMIN_FAUX,
      "apps.txt:6: the program \"bin/\" of \"md\" is a folder — name the program file itself",
      "apps.txt:7: the program \"/ok\" of \"bmp\" stands right under \"/\", which leaves an empty "
      "folder part" + REFUS + " — move it into a folder"},
     1, Depart::SANS_MESSAGE, ""},
};
// clang-format on

}  // namespace

// Takes the whole array, so a row added to CAS goes through both tests without being registered
// anywhere else. It stands outside the unnamed namespace, as ThemeTest does, but in the same
// source file, where CAS and nomDuCas can be seen.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeTest, testing::ValuesIn(CAS), nomDuCas);

namespace {
// Reads one pixel in the raw form in which the surface stores it. It takes for granted that the
// surface has 16 bits a pixel and that (x, y) lies on it; neither is checked. The result can be
// compared with what SDL_MapRGB gives for the same surface, not with separate red, green and blue
// values.
Uint16 pixelEcran(SDL_Surface* ecran, int x, int y)
{
    // The pitch is the length of a row in bytes, padding included, so half of it is the step in
    // 16-bit pixels. For a row of 640 bytes, (300, 200) is at 200 * 640 / 2 + 300 = 64300. Using
    // the width instead would go wrong on a surface with padded rows.
    return static_cast<const Uint16*>(ecran->pixels)[y * ecran->pitch / 2 + x];
}
}  // namespace

// The advice on a small background, as the browser draws: a frame leaves
// the screen as it was wherever the background does not reach (here at
// (300, 200), an empty cell), and a full one covers it.
TEST(FondTest, ABackgroundSmallerThanTheScreenLeavesTheFrameBeforeAroundIt)
{
    // The first pass is the control: with the theme's usual background the marker colour must be
    // gone. Without it, a frame that draws nothing at all would pass for a background that is too
    // small.
    for (const std::string fond : {"background.bmp", "big.bmp"}) {
        // Everything is made anew in each pass and goes in reverse order at its end: the session
        // first, then the change of directory, then the tree. The session thus never outlives the
        // files it was started on.
        Arbre arbre;
        ecrireThemeVerifie(arbre, {{"background-image", fond}});
        DansRepertoire ici(arbre.chemin());
        // Has to come after the change of directory, as the theme it starts on is named by
        // relative paths.
        Session session;
        SDL_Surface* ecran = AccesInterface::ecran(session.interface());
        // Magenta in the screen's own format, so that it can be compared exactly with a pixel read
        // back: on an RGB565 screen it is 0xF81F. Comparing with the 24-bit colour would never
        // match a 16-bit pixel.
        const Uint32 avant = SDL_MapRGB(ecran->format, 255, 0, 255);
        // A null rectangle means the whole surface. This has to come after the session has
        // started, or the drawing done at the start could cover the marker, and before afficher,
        // whose single frame is what is tested.
        SDL_FillRect(ecran, nullptr, avant);
        session.interface().afficher();
        // Compares two truths: the marker must still be there exactly when the background is the
        // small one. A 100×100 image drawn from the top left corner ends at (99, 99), far from
        // (300, 200). The streamed name tells which pass failed.
        EXPECT_EQ(fond == "big.bmp", pixelEcran(ecran, 300, 200) == avant) << fond;
    }
}

// An icon-width wider than a cell, as the browser draws: the folder icon of
// the second column (32×32, black here) starts at 80 + (80 - 100) / 2 = 70,
// in the first cell; with an icon-width of 32 it starts at 104, and the
// first column's at 24, so (75, 40) stays clear.
TEST(TaillesIconesTest, AnIconWiderThanACellStartsInTheCellToItsLeft)
{
    // The width of 32 is the control, and it also guards against an empty result: a screen left
    // black would satisfy the check for 100, but not the one for 32, where the same pixel must not
    // be 0.
    for (const std::string largeur : {"32", "100"}) {
        Arbre arbre;
        ecrireThemeVerifie(arbre, {{"icon-width", largeur}, {"folder-icon", "black.bmp"}});
        // Written after the theme, which makes the tree, and before the session, which loads it.
        // Black is chosen because it is 0 in a 16-bit pixel whatever the layout of the colour
        // bits, so the check below needs no SDL_MapRGB.
        ecrireBMP(arbre.chemin("black.bmp"), 32, 32, SDL_Color{0, 0, 0, 0});
        // One more folder in home, so that the grid has a folder icon where the test looks for it.
        // It has to exist before the session reads the start folder.
        arbre.dossier("home/b");
        DansRepertoire ici(arbre.chemin());
        Session session;
        // Nothing is drawn explicitly here: the pixel is read from what the session's start has
        // put on the screen. At a width of 100 the second icon covers columns 70 to 101, so x = 75
        // is black. At 32 the first one covers 24 to 55 and the second begins at 104, so x = 75
        // belongs to neither.
        EXPECT_EQ(largeur == "100",
                  pixelEcran(AccesInterface::ecran(session.interface()), 75, 40) == 0)
            << largeur;
    }
}

/* Images of many screens */

struct CasGrande {
    const char* nom;
    const char* cle;  // the setting that names huge.bmp, or null: icons.txt
    // In pixels, like hauteur. The bound is on the product of the two, so 640×480 = 307200 is
    // still allowed and one more column or row is not, although neither side is unusual in itself.
    int largeur;
    int hauteur;
    // Compared as they stand: unlike in CasTheme, no "<dir>" is filled in, so a path of the tree
    // must not appear in them.
    std::vector<std::string> constats;
    // The size alone is advice and leaves 0, even for 17.2 MiB. The icon's case gives 1 because
    // the same image is also larger than a grid cell.
    int statut;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasGrande. Moved elsewhere it would still compile, and failures would show raw bytes again.
void PrintTo(const CasGrande& cas, std::ostream* flux) { *flux << cas.nom; }

// Without members: each test builds its own tree, since how the theme is written depends on the
// case. Only the checker runs on these images; the browser is not started.
class GrandeImageTest : public testing::TestWithParam<CasGrande> {};

// Past four screens of pixels (4 × 320 × 240), an image is advised against
// with what it takes once loaded: a 24-bit BMP, rows of 3 bytes a pixel
// rounded up to 4.
TEST_P(GrandeImageTest, MoreThanFourScreensOfPixelsIsNamedWithItsMemory)
{
    const CasGrande& cas = GetParam();
    Arbre arbre;
    // The two ways for a theme to name an image: a setting of config.txt, or an entry of
    // icons.txt. They lead to different advice, 320×240 for a full-screen image and at most 80×80
    // for an icon.
    if (cas.cle != nullptr) {
        ecrireThemeVerifie(arbre, {{cas.cle, "huge.bmp"}});
    } else {
        ecrireThemeVerifie(arbre);
        // No line break at the end: it would be a finding of its own and would upset the exact
        // comparison below.
        arbre.fichier("icons.txt", "png\thuge.bmp");
    }
    // Made here because its size belongs to the case. With rows of 3 bytes a pixel rounded up to
    // 4, 641×480 takes 1924 × 480 = 923520 bytes, shown as 0.9 MiB, and 3000×2000 takes 9000 ×
    // 2000 = 18000000 bytes, shown as 17.2 MiB.
    ecrireBMP(arbre.chemin("huge.bmp"), cas.largeur, cas.hauteur, SDL_Color{10, 20, 30, 0});
    DansRepertoire ici(arbre.chemin());
    const Verification verification = verifierIci();
    // Exact again, so the order counts too: the finding about memory comes before the one about
    // the depth or about the grid cell. FourScreensExactly relies on this to show that the memory
    // finding is absent.
    EXPECT_EQ(cas.constats, verification.lignes);
    EXPECT_EQ(cas.statut, verification.statut);
}

// Common end of the findings about a 24-bit full-screen image, which all three such cases expect
// whatever the size. The icon's case does without it: the advice on RGB565 is for images that fill
// the screen. The text has to follow the checker's wording to the letter, like the copies in the
// table above.
const std::string PROFONDE =
    "is 24-bit, not 16-bit RGB565, so every blit converts it, every frame — save it as a 16-bit "
    "RGB565 BMP: convert in.png -alpha off -type TrueColor -define bmp:subtype=RGB565 out.bmp "
    "(without -alpha off, an alpha channel, even a fully opaque one, gives a 32-bit ARGB BMP; "
    "without -type TrueColor, an image of 16 colours or fewer gives a palette BMP)";

// The cases sit on both sides of the bound of 307200 pixels: 640×480 reaches it exactly and is not
// named, while 641×480 and 640×481 pass it by one column and by one row. The unnamed function
// turns the char pointer into the std::string that GoogleTest wants for a name.
INSTANTIATE_TEST_SUITE_P(
    Images, GrandeImageTest,
    testing::Values(
        CasGrande{"FourScreensExactly",
                  "background-image",
                  640,
                  480,
                  {"config.txt:1: the background-image \"huge.bmp\" " + PROFONDE},
                  0},
        CasGrande{"ABackgroundOfMore",
                  "background-image",
                  641,
                  480,
                  {"config.txt:1: the background-image \"huge.bmp\" is 641×480, more than four "
                   "screens of pixels, and takes 0.9 MiB of memory once loaded, though the "
                   "screen shows at most 320×240 of it — make it 320×240",
                   "config.txt:1: the background-image \"huge.bmp\" " + PROFONDE},
                  0},
        CasGrande{"ABootImageOfMany",
                  "boot-image",
                  3000,
                  2000,
                  {"config.txt:2: the boot-image \"huge.bmp\" is 3000×2000, more than four "
                   "screens of pixels, and takes 17.2 MiB of memory once loaded, though the "
                   "screen shows at most 320×240 of it — make it 320×240",
                   "config.txt:2: the boot-image \"huge.bmp\" " + PROFONDE},
                  0},
        CasGrande{"AnIcon",
                  nullptr,
                  640,
                  481,
                  {"icons.txt:1: the image \"huge.bmp\" of \"png\" is 640×481, more than four "
                   "screens of pixels, and takes 0.9 MiB of memory once loaded, though the "
                   "screen shows at most 320×240 of it — make it at most 80×80",
                   "icons.txt:1: the image \"huge.bmp\" of \"png\" is 640×481, larger than a "
                   "grid cell (80×80) — make it at most 80×80"},
                  1}),
    [](const testing::TestParamInfo<CasGrande>& info) { return std::string(info.param.nom); });

/* One typing mistake */

struct CasFaute {
    // The key as someone might have typed it. Only its distance from cle counts here, so it need
    // not be a key that would ever stand in a config.txt.
    const char* ecrit;
    const char* cle;
    // Whether the two are exactly one mistake apart. Equal strings are not: no mistake is not one
    // mistake.
    bool uneFaute;
};

// No fixture is needed, as uneFauteDe is static and works on two strings alone, without a theme on
// disk.
class FauteTest : public testing::TestWithParam<CasFaute> {};

// Swapping two neighbours counts as a single mistake, though it changes two characters. That is
// what lets key-page-dwon bring up key-page-down in the theme cases above.
TEST_P(FauteTest, OneCharacterAddedLeftOutChangedOrTwoNeighboursSwapped)
{
    EXPECT_EQ(GetParam().uneFaute, Verificateur::uneFauteDe(GetParam().ecrit, GetParam().cle));
    // The same pair the other way round must give the same answer: a character added on one side
    // is one left out on the other. This exercises both orders of length with each row, so the
    // table does not have to list the pairs twice.
    EXPECT_EQ(GetParam().uneFaute, Verificateur::uneFauteDe(GetParam().cle, GetParam().ecrit));
}

// The true cases put the mistake at the start, in the middle and at the end, where a comparison
// could run past the shorter string; a change of case counts as a changed character. Among the
// false ones, "srot-odrer" holds two swaps, and "sort-orde" is two characters shorter than
// "sort-orderr". The empty string is one mistake from "a" but six from "resume".
INSTANTIATE_TEST_SUITE_P(
    Keys, FauteTest,
    testing::Values(CasFaute{"sort-oder", "sort-order", true}, CasFaute{"sort-orderr", "sort-order", true},
                    CasFaute{"ssort-order", "sort-order", true}, CasFaute{"sort-ordar", "sort-order", true},
                    CasFaute{"Sort-order", "sort-order", true}, CasFaute{"sort-odrer", "sort-order", true},
                    CasFaute{"osrt-order", "sort-order", true}, CasFaute{"sort-ordre", "sort-order", true},
                    CasFaute{"sort-order", "sort-order", false}, CasFaute{"srot-odrer", "sort-order", false},
                    CasFaute{"sort-orde", "sort-orderr", false}, CasFaute{"resume", "sort-order", false},
                    CasFaute{"", "resume", false}, CasFaute{"a", "", true}));
