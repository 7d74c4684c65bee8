// Model tests of Element: the kind and extension of an entry, from its directory record alone.

#include <gtest/gtest.h>

#include <cstring>

#include "Element.h"

namespace {
dirent enregistrement(const char* nom, unsigned char type)
{
    // Zeroing the whole record matters: the copy below stops one byte short of d_name, so a name
    // that is cut still ends in NUL.
    dirent entree{};
    std::strncpy(entree.d_name, nom, sizeof entree.d_name - 1);
    entree.d_type = type;
    return entree;
}
}  // namespace

// sonType is the raw number expected: 0 for a folder, 1 for a regular file, 2 for the other kinds,
// DT_UNKNOWN included.
struct CasElement {
    const char* nom;
    unsigned char type;
    int sonType;
    const char* sonExtension;
};

class ElementTest : public testing::TestWithParam<CasElement> {};

TEST_P(ElementTest, KindAndExtensionComeFromTheRecordAlone)
{
    const CasElement cas = GetParam();
    const dirent entree = enregistrement(cas.nom, cas.type);
    const Element element(&entree);
    EXPECT_EQ(cas.nom, element.getSonNom());
    EXPECT_EQ(cas.sonType, element.getSonType());
    EXPECT_EQ(cas.sonExtension, element.getSonExtension());
}

// A regular file's extension is what follows its last dot, case kept: "archive.tar.gz" gives "gz",
// "photo." gives "", and "README", without a dot, gives its whole name. Other kinds give "" even
// with a dot, as "games.d" does.
INSTANTIATE_TEST_SUITE_P(
    Records, ElementTest,
    testing::Values(CasElement{"README", DT_REG, 1, "README"}, CasElement{"photo.", DT_REG, 1, ""},
                    CasElement{"archive.tar.gz", DT_REG, 1, "gz"},
                    CasElement{"Song.MP3", DT_REG, 1, "MP3"}, CasElement{"sh", DT_REG, 1, "sh"},
                    CasElement{"games.d", DT_DIR, 0, ""}, CasElement{"lien.sh", DT_LNK, 2, ""},
                    CasElement{"inconnu.txt", DT_UNKNOWN, 2, ""},
                    CasElement{"tube", DT_FIFO, 2, ""}, CasElement{"disque", DT_BLK, 2, ""}));
