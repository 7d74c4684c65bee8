#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NomsHostiles.h"
#include "Tri.h"

namespace {

/* Order by name */

struct CasOrdre {
    const char* avant;
    const char* apres;
};

class OrdreTest : public testing::TestWithParam<CasOrdre> {};

TEST_P(OrdreTest, NamesCompareCaseFoldedWithDigitRunsByValue)
{
    EXPECT_TRUE(Tri::avantParNom(GetParam().avant, GetParam().apres));
    EXPECT_FALSE(Tri::avantParNom(GetParam().apres, GetParam().avant));
}

INSTANTIATE_TEST_SUITE_P(
    Names, OrdreTest,
    testing::Values(CasOrdre{"Track 2", "Track 10"}, CasOrdre{"track 9", "Track 10"},
                    CasOrdre{"a", "B"}, CasOrdre{"B", "c"},
                    // Equal but for case or leading zeros: by their bytes.
                    CasOrdre{"A", "a"}, CasOrdre{"x01", "x1"}, CasOrdre{"x1", "x001b"},
                    CasOrdre{"file", "file2"}, CasOrdre{"2", "10"}, CasOrdre{"9", "a"},
                    CasOrdre{"a-1", "a1"}, CasOrdre{"a1", "a:"}, CasOrdre{"a0", "a00"},
                    CasOrdre{"a100", "a99999999999999999999999"},
                    CasOrdre{"v1.9", "v1.10"}, CasOrdre{"a\nb", "a b"},
                    // Other bytes by value, unsigned, valid UTF-8 or not.
                    CasOrdre{"z", "\xc3\xa9"}, CasOrdre{"\xc3\xa9", "\xff"},
                    CasOrdre{"\x80", "\xfe\xff"}, CasOrdre{"_", "a"}));

// std::sort needs a strict total order: irreflexive, antisymmetric between
// different names, transitive. Checked over hostile names and short names
// of the bytes that the rules treat apart.
TEST(TriTest, OrderIsStrictAndTotal)
{
    std::vector<std::string> noms = NOMS_A_TRIER;
    noms.insert(noms.end(), {"Track 2", "track 2", "Track 02", "Track 10", "", "0", "00"});
    const std::string octets = "aA0019 _\xff\xc3";
    unsigned graine = 12345;
    for (int n = 0; n < 60; ++n) {
        std::string nom;
        for (int k = 0, longueur = n % 5 + 1; k < longueur; ++k) {
            graine = graine * 1103515245u + 12345u;
            nom += octets[(graine >> 16) % octets.size()];
        }
        noms.push_back(nom);
    }
    for (const std::string& a : noms) {
        EXPECT_FALSE(Tri::avantParNom(a, a));
        for (const std::string& b : noms) {
            const bool ab = Tri::avantParNom(a, b);
            if (a != b) {
                ASSERT_NE(ab, Tri::avantParNom(b, a)) << a << " / " << b;
            }
            for (const std::string& c : noms) {
                if (ab && Tri::avantParNom(b, c)) {
                    ASSERT_TRUE(Tri::avantParNom(a, c)) << a << " / " << b << " / " << c;
                }
            }
        }
    }
}

}  // namespace
