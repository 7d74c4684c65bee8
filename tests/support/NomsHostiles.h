// The awkward file names that every suite creating, reading, quoting or running entries tries.

#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A name, the identifier that names its test cases, and the extension that
// the browser gives a regular file of that name (the text after its last
// ".", or the whole name when it has none).
struct NomHostile {
    const char* etiquette;
    std::string nom;
    std::string extension;
};

inline void PrintTo(const NomHostile& cas, std::ostream* flux) { *flux << cas.etiquette; }

inline std::string etiquetteDe(const testing::TestParamInfo<NomHostile>& info)
{
    return info.param.etiquette;
}

// Most of what the shell would misread, in one name.
// Names that the shell, the terminal or a UTF-8 reader would trip on, for
// the tests of the order by name.
inline const std::vector<std::string> NOMS_A_TRIER = {
    "it's", "$HOME", "`id`", "a\nb", "\xff\xfe", "\xc3\xa9t\xc3\xa9", "-rf", "a b;c", "\"q\"",
};

inline const std::string NOM_MELANGE = "it's $(touch pwned) `touch pwned`; a|b & \"c\" \\ *\t~-\n";

namespace noms_hostiles {
inline std::string toutImprimableSaufLaBarre()
{
    std::string nom;
    for (char c = ' '; c <= '~'; ++c) {
        if (c != '/') {
            nom += c;
        }
    }
    return nom;
}

// 127 two-byte characters and one byte: the longest name a folder can hold.
inline std::string longDeDeuxOctets()
{
    std::string nom;
    for (int i = 0; i < 127; ++i) {
        nom += "\xc3\xa9";
    }
    return nom + "z";
}
}  // namespace noms_hostiles

// No name holds "/" or a zero byte, none begins with "." (the browser hides
// such names), and every one fits in a folder: each is a valid entry.
inline const std::vector<NomHostile> NOMS_HOSTILES = {
    {"Ordinaire", "lancer.sh", "sh"},
    // Quotes, substitutions and the shell's other special characters.
    {"Apostrophe", "it's", "it's"},
    {"Elision", "don't", "don't"},
    {"DeuxApostrophes", "''", "''"},
    {"TroisApostrophes", "'''", "'''"},
    {"Guillemets", "say \"hi\"", "say \"hi\""},
    {"ContreObliques", "a\\'b\\", "a\\'b\\"},
    {"ContreObliqueEtGuillemet", "a\\\"b", "a\\\"b"},
    {"Dollar", "$HOME", "$HOME"},
    {"Substitution", "$(touch pwned)", "$(touch pwned)"},
    {"AccentGrave", "`touch pwned`", "`touch pwned`"},
    {"AccentGraveCourt", "`id`", "`id`"},
    {"PointVirgule", "a;touch pwned", "a;touch pwned"},
    {"PointVirguleCourt", "a;b", "a;b"},
    {"CommandeApresPointVirgule", "a; touch pwned", "a; touch pwned"},
    {"EtCommercial", "a & touch pwned &", "a & touch pwned &"},
    {"EtCommercialCourt", "a&b", "a&b"},
    {"Tube", "a|touch pwned", "a|touch pwned"},
    {"TubeCourt", "a|b", "a|b"},
    {"Melange", NOM_MELANGE, NOM_MELANGE},
    {"ToutImprimable", noms_hostiles::toutImprimableSaufLaBarre(),
     "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"},
    // Blanks and control characters.
    {"Espace", "a b", "a b"},
    {"Espaces", "a  b ", "a  b "},
    {"Blancs", " a b ", " a b "},
    {"Tabulation", "a\tb", "a\tb"},
    {"RetourChariotEtTabulation", "a\rb\tc", "a\rb\tc"},
    {"SautDeLigne", "a\nb", "a\nb"},
    {"SautDeLigneSeul", "\n", "\n"},
    {"SautsDeLigne", "a\nb\n", "a\nb\n"},
    {"CommandeApresSautDeLigne", "a\ntouch pwned\n", "a\ntouch pwned\n"},
    {"SautDeLigneAvantLExtension", "nl\n.sh", "sh"},
    // Wildcards, options and the user's folder.
    {"Etoile", "*", "*"},
    {"Joker", "?", "?"},
    {"Jokers", "*?[ab]", "*?[ab]"},
    {"Tiret", "-rf", "-rf"},
    {"TiretSeul", "-", "-"},
    {"DoubleTiret", "--", "--"},
    {"Tilde", "~", "~"},
    {"PointFinal", "fin.", ""},
    // Bytes that are not, or not only, ASCII.
    {"NonLatin", "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5", "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5"},
    {"Accents", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
    {"Latin1", "caf\xe9.txt", "txt"},
    {"OctetFF", "\xff", "\xff"},
    {"UTF8Invalide", "\xff\xfe", "\xff\xfe"},
    {"JamaisUTF8", "\xff\xfe\xfd", "\xff\xfe\xfd"},
    {"OctetDeTeteSeul", "a\xc3", "a\xc3"},
    {"OctetsDeSuiteSeuls", "\x80\x80.b", "b"},
    {"BarreTropLongue", "\xc0\xaf", "\xc0\xaf"},
    // The longest names: 255 bytes.
    {"DeuxCentCinquanteCinqOctets", std::string(251, 'n') + ".txt", "txt"},
    {"DeuxCentCinquanteCinqOctetsAccentues", noms_hostiles::longDeDeuxOctets(),
     noms_hostiles::longDeDeuxOctets()},
};
