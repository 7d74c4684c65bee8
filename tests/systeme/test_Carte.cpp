// The rules of a card's file system for names, and the room its folders
// spend on them.

#include <gtest/gtest.h>

#include <string>

#include "Arbre.h"
#include "Carte.h"

namespace {

using Systeme = Carte::Systeme;

// The options the emulated handheld's kernel gives its card by default.
const char* const DEFAUT_VFAT = "rw,fmask=0022,dmask=0022,codepage=437,iocharset=ascii,"
                                "shortname=mixed,utf8,errors=remount-ro";

/* The mount table */

TEST(CarteTest, AMountInfoLineGivesItsDeviceTypeAndOptions)
{
    std::string appareil, type, options;
    // The optional fields, here shared:1 and master:2, vary in number from line to line, so the
    // type has to be found after the lone dash rather than by counting from the left. The options
    // expected are the last field, not the rw,relatime that follows the mount point.
    ASSERT_TRUE(Carte::lireMontage(
        "36 25 8:1 / /mnt/sd rw,relatime shared:1 master:2 - vfat /dev/sda1 " +
            std::string(DEFAUT_VFAT),
        appareil, type, options));
    // The device is the major:minor pair, not the /dev/sda1 path further along the same line.
    EXPECT_EQ("8:1", appareil);
    EXPECT_EQ("vfat", type);
    EXPECT_EQ(DEFAUT_VFAT, options);
    // Without optional fields the dash comes sooner, but this line stops at the type: with neither
    // source nor options after it, it is refused.
    EXPECT_FALSE(Carte::lireMontage("36 25 8:1 / /mnt/sd rw - vfat", appareil, type, options));
    EXPECT_FALSE(Carte::lireMontage("", appareil, type, options));
}

struct CasMontage {
    // Becomes the end of the test's name, so it must be unique within the table and made of
    // letters and digits.
    const char* nom;
    const char* type;
    const char* options;
    Systeme systeme;
    // The rules expected: casse when names that differ in case are the same file, points when
    // trailing dots are dropped, utf8 and ascii for the character set of names. strict is expected
    // for msdos alone; on vfat, check=strict shows as casse being false.
    bool casse, points, utf8, ascii, strict;
};

// GoogleTest finds this by the type of its argument and prints the label in place of a dump of the
// structure's bytes.
void PrintTo(const CasMontage& cas, std::ostream* flux) { *flux << cas.nom; }

class CarteMontageTest : public testing::TestWithParam<CasMontage> {};

TEST_P(CarteMontageTest, TheOptionsGiveTheRules)
{
    const CasMontage& cas = GetParam();
    const Carte::Regles regles = Carte::reglesDuMontage(cas.type, cas.options);
    EXPECT_EQ(cas.systeme, regles.systeme);
    EXPECT_EQ(cas.casse, regles.casse);
    EXPECT_EQ(cas.points, regles.points);
    EXPECT_EQ(cas.utf8, regles.utf8);
    EXPECT_EQ(cas.ascii, regles.ascii);
    EXPECT_EQ(cas.strict, regles.strict);
}

// The rows are best read in pairs. With iocharset=ascii, adding utf8 turns ascii off and utf8 on.
// exfat has utf8 set even when no option names a character set, and keep_last_dots clears points
// and nothing else.
INSTANTIATE_TEST_SUITE_P(
    Carte, CarteMontageTest,
    testing::Values(
        CasMontage{"VfatByDefault", "vfat", DEFAUT_VFAT, Systeme::VFAT, true, true, true, false,
                   false},
        CasMontage{"VfatInAscii", "vfat", "rw,iocharset=ascii", Systeme::VFAT, true, true, false,
                   true, false},
        // This character set makes the driver compare bytes.
        CasMontage{"VfatInUtf8", "vfat", "rw,iocharset=utf8", Systeme::VFAT, false, true, true,
                   false, false},
        CasMontage{"VfatStrict", "vfat", "rw,check=strict,utf8", Systeme::VFAT, false, true,
                   true, false, false},
        CasMontage{"Msdos", "msdos", "rw,fmask=0022", Systeme::MSDOS, true, false, false, false,
                   false},
        CasMontage{"MsdosStrict", "msdos", "rw,check=s", Systeme::MSDOS, true, false, false,
                   false, true},
        CasMontage{"Exfat", "exfat", "rw,iocharset=utf8", Systeme::EXFAT, true, true, true,
                   false, false},
        CasMontage{"ExfatKeepingDots", "exfat", "rw,keep_last_dots", Systeme::EXFAT, true,
                   false, true, false, false},
        CasMontage{"Ext4", "ext4", "rw,relatime", Systeme::AUTRE, false, false, false, false,
                   false}),
    [](const testing::TestParamInfo<CasMontage>& info) { return std::string(info.param.nom); });

// A folder of this machine is no card: no rule, and nothing spent on names.
TEST(CarteTest, AFolderOffAnyCardHasNoRules)
{
    Arbre arbre;
    const Carte::Regles regles = Carte::reglesDe(arbre.chemin());
    EXPECT_EQ(Systeme::AUTRE, regles.systeme);
    // The default vfat rules refuse this same name for its colon.
    EXPECT_FALSE(Carte::estRefuse("co:lon", regles));
    EXPECT_EQ("Readme", Carte::cle("Readme", regles));
    EXPECT_EQ(0u, Carte::octetsDuNom("Readme", regles));
    // Nothing has created this path: asking for the rules of a missing folder also gives AUTRE.
    EXPECT_EQ(Systeme::AUTRE, Carte::reglesDe(arbre.chemin("absent")).systeme);
}

/* Names */

struct CasNom {
    const char* nom;
    std::string texte;
    bool refuseVfat;
    // The key is the name as the card compares it, so two names with equal keys would be one file
    // there. It is left empty where the name is refused, and is then not compared.
    std::string cleVfat;
    bool refuseMsdos;
    std::string cleMsdos;
};

void PrintTo(const CasNom& cas, std::ostream* flux) { *flux << cas.nom; }

class CarteNomTest : public testing::TestWithParam<CasNom> {};

TEST_P(CarteNomTest, TheCardRefusesOrFoldsTheName)
{
    const CasNom& cas = GetParam();
    // These options include utf8, which is why the lone byte of "caf\xe9" is refused here while
    // msdos takes it.
    const Carte::Regles vfat = Carte::reglesDuMontage("vfat", DEFAUT_VFAT);
    EXPECT_EQ(cas.refuseVfat, Carte::estRefuse(cas.texte, vfat));
    if (!cas.refuseVfat) {
        EXPECT_EQ(cas.cleVfat, Carte::cle(cas.texte, vfat));
    }
    const Carte::Regles msdos = Carte::reglesDuMontage("msdos", "");
    EXPECT_EQ(cas.refuseMsdos, Carte::estRefuse(cas.texte, msdos));
    if (!cas.refuseMsdos) {
        EXPECT_EQ(cas.cleMsdos, Carte::cle(cas.texte, msdos));
    }
}

// On msdos a key keeps eight characters before the dot and three after: "a long name.text" gives
// "A LONG N" and "TEX". For "sp .", vfat refuses the name, the space being last once the dot is
// dropped, while msdos drops both and keeps "SP". Only ASCII letters are folded, so the bytes of
// an accented letter stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Carte, CarteNomTest,
    testing::Values(CasNom{"Colon", "co:lon", true, "", true, ""},
                    CasNom{"Question", "q?", true, "", true, ""},
                    CasNom{"Star", "st*r", true, "", true, ""},
                    CasNom{"Quote", "qu\"ote", true, "", true, ""},
                    CasNom{"Less", "lt<", true, "", true, ""},
                    CasNom{"Greater", "gt>", true, "", true, ""},
                    CasNom{"Pipe", "pi|pe", true, "", true, ""},
                    CasNom{"Backslash", "back\\slash", true, "", true, ""},
                    CasNom{"Tab", "t\tab", true, "", true, ""},
                    CasNom{"TrailingSpace", "sp ", true, "", false, "SP"},
                    CasNom{"TrailingDot", "notes.", false, "NOTES", false, "NOTES"},
                    CasNom{"SpaceThenDot", "sp .", true, "", false, "SP"},
                    CasNom{"OnlyDots", "...", true, "", true, ""},
                    CasNom{"Mixed", "Readme", false, "README", false, "README"},
                    CasNom{"Long", "a long name.text", false, "A LONG NAME.TEXT", false,
                           "A LONG N.TEX"},
                    CasNom{"Hidden", ".config", false, ".CONFIG", true, ""},
                    CasNom{"Accented", "\xc3\xa9t\xc3\xa9", false, "\xc3\xa9T\xc3\xa9", false,
                           "\xc3\xa9T\xc3\xa9"},
                    CasNom{"NotUtf8", "caf\xe9", true, "", false, "CAF\xe9"},
                    CasNom{"LongestUtf16", std::string(255, 'x'), false, std::string(255, 'X'),
                           false, "XXXXXXXX"}),
    [](const testing::TestParamInfo<CasNom>& info) { return std::string(info.param.nom); });

// A character of two bytes is one unit, one beyond the 16 bits two.
TEST(CarteTest, UnitsAreCountedAsUtf16)
{
    // Starts false so that the first check proves that the call sets it.
    bool valide = false;
    EXPECT_EQ(3u, Carte::unitesUtf16("\xc3\xa9t\xc3\xa9", valide));
    EXPECT_TRUE(valide);
    // U+1F600 takes four bytes in UTF-8 and a surrogate pair, hence two units, in UTF-16.
    EXPECT_EQ(2u, Carte::unitesUtf16("\xf0\x9f\x98\x80", valide));
    EXPECT_TRUE(valide);
    // In order: a lead byte with nothing after it, an overlong form of "/", the surrogate U+D800,
    // U+110000 which is past the last code point, and a three-byte character cut after two.
    for (const char* faux : {"\xe9", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"}) {
        Carte::unitesUtf16(faux, valide);
        EXPECT_FALSE(valide) << faux;
    }
}

/* Directory entries */

struct CasEntrees {
    const char* nom;
    std::string texte;
    // Counts of entries, which the test multiplies by 32 to compare with the bytes that
    // octetsDuNom returns.
    unsigned vfat, msdos, exfat;  // 32-byte entries
};

void PrintTo(const CasEntrees& cas, std::ostream* flux) { *flux << cas.nom; }

class CarteEntreesTest : public testing::TestWithParam<CasEntrees> {};

TEST_P(CarteEntreesTest, ANameTakesItsEntries)
{
    const CasEntrees& cas = GetParam();
    EXPECT_EQ(32u * cas.vfat, Carte::octetsDuNom(cas.texte, Carte::reglesDuMontage("vfat", "")));
    EXPECT_EQ(32u * cas.msdos,
              Carte::octetsDuNom(cas.texte, Carte::reglesDuMontage("msdos", "")));
    EXPECT_EQ(32u * cas.exfat,
              Carte::octetsDuNom(cas.texte, Carte::reglesDuMontage("exfat", "")));
}

// vfat takes one short entry plus one for each 13 units begun: 14 units make 1 + 2 = 3, and 255
// make 1 + 20 = 21. exfat takes two entries plus one for each 15 units begun: 16 units make 2 + 2
// = 4, and 255 make 2 + 17 = 19. msdos cuts the name to fit a single entry. With its three dots
// kept, DotsDropped would have 16 units and need 3 and 4 entries instead of 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    Carte, CarteEntreesTest,
    testing::Values(CasEntrees{"Short", "a.txt", 2, 1, 3},
                    CasEntrees{"Thirteen", std::string(13, 'n'), 2, 1, 3},
                    CasEntrees{"Fourteen", std::string(14, 'n'), 3, 1, 3},
                    CasEntrees{"Sixteen", std::string(16, 'n'), 3, 1, 4},
                    CasEntrees{"Sixty", std::string(60, 'n'), 6, 1, 6},
                    // The dots the driver drops take no room.
                    CasEntrees{"DotsDropped", std::string(13, 'n') + "...", 2, 1, 3},
                    CasEntrees{"Accented", std::string(13, 'n') + "\xc3\xa9", 3, 1, 3},
                    CasEntrees{"Longest", std::string(255, 'n'), 21, 1, 19}),
    [](const testing::TestParamInfo<CasEntrees>& info) { return std::string(info.param.nom); });

TEST(CarteTest, ANewFolderHoldsItsDotEntriesOnFat)
{
    // Two entries of 32 bytes, "." and "..", which exfat does not store.
    EXPECT_EQ(64u, Carte::octetsDuDossier(Carte::reglesDuMontage("vfat", "")));
    EXPECT_EQ(64u, Carte::octetsDuDossier(Carte::reglesDuMontage("msdos", "")));
    EXPECT_EQ(0u, Carte::octetsDuDossier(Carte::reglesDuMontage("exfat", "")));
    // Rules left at their defaults cost nothing, like those of a folder that is on no card.
    EXPECT_EQ(0u, Carte::octetsDuDossier(Carte::Regles{}));
}

}  // namespace
