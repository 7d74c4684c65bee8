#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Arbre.h"
#include "Relance.h"

namespace {

struct CasExecutable {
    const char* etiquette;
    const char* fichier;  // a file to make under the tree, or null
    int mode;
    const char* cible;    // the target /proc/self/exe gives, under the tree
    const char* attendu;  // under the tree; null for the empty text
};

void PrintTo(const CasExecutable& cas, std::ostream* flux) { *flux << cas.etiquette; }

class ExecutableTest : public testing::TestWithParam<CasExecutable> {};

// Copying a new build over the running browser leaves /proc/self/exe on
// "... (deleted)": the browser to start again is the new file.
TEST_P(ExecutableTest, ADeletedBrowserIsReplacedByTheFileNowAtItsPath)
{
    const CasExecutable& cas = GetParam();
    Arbre arbre;
    if (cas.fichier != nullptr) {
        arbre.fichier(cas.fichier, "#!/bin/sh\n", cas.mode);
    }
    arbre.dossier("dossier");
    EXPECT_EQ(cas.attendu == nullptr ? std::string() : arbre.chemin(cas.attendu),
              Relance::executableVivant(arbre.chemin(cas.cible)));
}

INSTANTIATE_TEST_SUITE_P(
    Relance, ExecutableTest,
    testing::Values(CasExecutable{"NotDeleted", "vitrine", 0755, "vitrine", "vitrine"},
                    CasExecutable{"NotDeletedEvenIfMissing", nullptr, 0, "vitrine", "vitrine"},
                    CasExecutable{"Replaced", "vitrine", 0755, "vitrine (deleted)", "vitrine"},
                    CasExecutable{"ReplacedByAFileThatCannotRun", "vitrine", 0644,
                                  "vitrine (deleted)", nullptr},
                    CasExecutable{"DeletedForGood", nullptr, 0, "vitrine (deleted)", nullptr},
                    CasExecutable{"ReplacedByAFolder", nullptr, 0, "dossier (deleted)", nullptr},
                    // A file that really bears the mark in its name is that file.
                    CasExecutable{"NameWithTheMark", "vitrine (deleted)", 0755, "vitrine (deleted)",
                                  "vitrine (deleted)"}),
    [](const testing::TestParamInfo<CasExecutable>& info) {
        return std::string(info.param.etiquette);
    });

}  // namespace
