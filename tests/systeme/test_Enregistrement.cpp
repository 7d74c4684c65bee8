// The reading loop and record rule of the three files, which the browser
// and the checker share: where each record starts, whether a separator
// ended its key, and why a record is refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Enregistrement.h"

namespace {

struct CasLecture {
    const char* nom;
    std::string texte;
    std::vector<Enregistrement> attendus;
};

// googletest wants names made of letters and digits, each used once in the table.
std::string nomDuCas(const testing::TestParamInfo<CasLecture>& info) { return info.param.nom; }
void PrintTo(const CasLecture& cas, std::ostream* flux) { *flux << cas.nom; }

// The test compares these texts and not the records, so a field left out here could differ unseen.
// PrintToString quotes and escapes the strings, which makes a stray "\r" or "\n" visible in a
// failure.
std::string decrire(const Enregistrement& e)
{
    std::ostringstream flux;
    flux << testing::PrintToString(e.cle) << " " << testing::PrintToString(e.valeur) << " line "
         << e.ligne << "/" << e.ligneValeur << " at " << e.debut
         << (e.aSeparateur ? " separated" : " unseparated");
    return flux.str();
}

}  // namespace

class LectureTest : public testing::TestWithParam<CasLecture> {};

TEST_P(LectureTest, EachRecordComesWithItsLinesItsOffsetAndItsSeparator)
{
    const CasLecture& cas = GetParam();
    std::istringstream flux(cas.texte);
    std::vector<std::string> lus;
    // The callback also runs for what follows the last separator's line, so even an empty text
    // gives one record.
    Enregistrement::lire(flux, '=', [&lus](const Enregistrement& lu) {
        lus.push_back(decrire(lu));
    });
    std::vector<std::string> attendus;
    for (const Enregistrement& e : cas.attendus) {
        attendus.push_back(decrire(e));
    }
    EXPECT_EQ(attendus, lus);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Textes, LectureTest,
    testing::Values(
        CasLecture{"TwoEntries", "a=1\nbc=22",
                   {{"a", "1", 1, 1, 0, true}, {"bc", "22", 2, 2, 4, true}}},
        CasLecture{"FinalLineBreak", "a=1\n",
                   {{"a", "1", 1, 1, 0, true}, {"", "1", 2, 2, 4, false}}},
        CasLecture{"Empty", "", {{"", "", 1, 1, 0, false}}},
        CasLecture{"KeyOverTwoLines", "x\ny=1\nz=2",
                   {{"x\ny", "1", 1, 2, 0, true}, {"z", "2", 3, 3, 6, true}}},
        CasLecture{"LastKeyWithoutSeparatorKeepsTheValueBefore", "a=1\nfoo\nbar",
                   {{"a", "1", 1, 1, 0, true}, {"foo\nbar", "1", 2, 3, 4, false}}},
        CasLecture{"EmptyFields", "=\n=",
                   {{"", "", 1, 1, 0, true}, {"", "", 2, 2, 2, true}}},
        CasLecture{"CarriageReturnsStayInTheTexts", "a=1\r\nb\r=2\r",
                   {{"a", "1\r", 1, 1, 0, true}, {"b\r", "2\r", 2, 2, 5, true}}}),
    nomDuCas);
// clang-format on

TEST(RefusTest, EmptyFieldsFirstThenARepeatedKey)
{
    using Refus = Enregistrement::Refus;
    const auto refus = [](const char* cle, const char* valeur, bool deja) {
        return Enregistrement::refusDe(Enregistrement{cle, valeur, 1, 1, 0, true}, deja);
    };
    EXPECT_EQ(Refus::AUCUN, refus("mp3", "bin/player", false));
    EXPECT_EQ(Refus::CLE_REPETEE, refus("mp3", "bin/player", true));
    EXPECT_EQ(Refus::CLE_VIDE, refus("", "bin/player", false));
    // All three reasons hold here, and the empty key wins; below, the empty value wins over the
    // repetition.
    EXPECT_EQ(Refus::CLE_VIDE, refus("", "", true));
    EXPECT_EQ(Refus::VALEUR_VIDE, refus("mp3", "", true));
}
