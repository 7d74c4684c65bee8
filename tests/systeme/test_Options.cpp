/*
 * Hands small maps of setting names and texts to Options::lireReglages and checks the structure
 * that comes back, whose refusal text is empty when the values can be used together. One table of
 * cases judges values one at a time, another judges keys claimed by two actions, and plain tests
 * cover defaults, parsed values and the list of names. The key table of an accepted result then
 * goes to actionDeTouche and toucheDeLAction, which tell what a pressed key stands for. No test
 * here calls SDL_Init, and each one builds its own map, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "Options.h"

// The values of the optional settings, their refusals and the actions of
// the keys; what the browser does with them is tested in test_Reglages.cpp.

namespace {

using Valeurs = std::map<std::string, std::string>;

// Settings left out of the map take their defaults, so a case writes down only what it changes. A
// map holds one value for a name: a setting given twice cannot be expressed here.
Options::Facultatifs lire(const Valeurs& valeurs) { return Options::lireReglages(valeurs); }

}  // namespace

/* Values */

TEST(ReglagesTest, AbsentKeysGiveTheDefaults)
{
    // The map is not empty on purpose: nb-icons-x is no optional setting, and its presence must
    // bring neither a refusal nor a change to the defaults.
    const Options::Facultatifs lus = lire({{"nb-icons-x", "4"}});
    EXPECT_EQ("", lus.refus);
    EXPECT_FALSE(lus.triParNom);
    EXPECT_FALSE(lus.reprise);
    EXPECT_FALSE(lus.confirmation);
    EXPECT_FALSE(lus.progression);
    EXPECT_FALSE(lus.nomEntier);
    EXPECT_EQ(Options::TOUCHES_PAR_DEFAUT, lus.touches);
    // The jumps have no key of their own.
    const int aucune = Options::AUCUNE_TOUCHE;
    // One key for each action, the position being the action: the first four belong to key-ok,
    // key-menu, key-back and key-exit. The last four hold the same "no key" value, which must not
    // count as a key given twice, or the defaults themselves would be refused.
    const Options::Touches attendues = {SDLK_LCTRL, SDLK_LSHIFT, SDLK_LALT, SDLK_ESCAPE,
                                        SDLK_UP,    SDLK_DOWN,   SDLK_LEFT, SDLK_RIGHT,
                                        aucune,     aucune,      aucune,    aucune};
    // The check of lus.touches above only shows that the reading agrees with the constant; this
    // one pins the constant itself to the keys written out here.
    EXPECT_EQ(attendues, Options::TOUCHES_PAR_DEFAUT);
}

struct CasValeur {
    const char* cle;
    // As it stands in the file after the separator, blanks and a final carriage return included.
    const char* valeur;
    const char* defaut;  // the empty text for a usable value
};

class ReglagesValeurTest : public testing::TestWithParam<CasValeur> {};

TEST_P(ReglagesValeurTest, UsableValuesAreTakenOthersNamed)
{
    const CasValeur c = GetParam();
    // The value is judged alone, then as the only entry of a whole reading, and both must give the
    // same text. The second check also compares keys between actions, so a usable key in this
    // table must not be another action's default: key-up with "left ctrl" would pass the first
    // check and clash with key-ok in the second.
    EXPECT_EQ(c.defaut, Options::defautDeReglage(c.cle, c.valeur));
    EXPECT_EQ(c.defaut, lire({{c.cle, c.valeur}}).refus);
}

// The screen-off cases sit on both sides of each bound: 0, 10 and 3600 pass, 9 and 3601 do not.
// 4294967416 is 2^32 + 120, which would wrap to a valid 120 in 32 bits, so its refusal shows that
// large numbers are not cut short. For keys, the hint appears only if the lower-case text is
// itself a name: "F1" gives "f1", but "Ctrl" gives "ctrl", which SDL lacks. No name function is
// passed, so cases are numbered by position and one inserted in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Settings, ReglagesValeurTest,
    testing::Values(
        CasValeur{"sort-order", "none", ""}, CasValeur{"sort-order", "name", ""},
        // A config.txt with CR LF line ends leaves a carriage return.
        CasValeur{"sort-order", "name\r", ""},
        CasValeur{"sort-order", "Name", "sort-order cannot be \"Name\": use none or name"},
        CasValeur{"sort-order", " name", "sort-order cannot be \" name\": use none or name"},
        CasValeur{"resume", "yes", ""}, CasValeur{"resume", "no", ""},
        CasValeur{"resume", "true", "resume cannot be \"true\": use no or yes"},
        CasValeur{"confirm-delete", "yes", ""},
        CasValeur{"confirm-delete", "1", "confirm-delete cannot be \"1\": use no or yes"},
        CasValeur{"progress", "yes", ""}, CasValeur{"progress", "no", ""},
        CasValeur{"progress", "on", "progress cannot be \"on\": use no or yes"},
        CasValeur{"full-name", "yes", ""}, CasValeur{"full-name", "no", ""},
        CasValeur{"full-name", "Yes", "full-name cannot be \"Yes\": use no or yes"},
        CasValeur{"screen-off", "0", ""}, CasValeur{"screen-off", "10", ""},
        CasValeur{"screen-off", "3600", ""}, CasValeur{"screen-off", "0120\r", ""},
        CasValeur{"screen-off", "9",
                  "screen-off cannot be \"9\": use 0 (never) or a number of seconds from 10 to "
                  "3600"},
        CasValeur{"screen-off", "3601",
                  "screen-off cannot be \"3601\": use 0 (never) or a number of seconds from 10 "
                  "to 3600"},
        CasValeur{"screen-off", "-60",
                  "screen-off cannot be \"-60\": use 0 (never) or a number of seconds from 10 "
                  "to 3600"},
        CasValeur{"screen-off", " 60",
                  "screen-off cannot be \" 60\": use 0 (never) or a number of seconds from 10 "
                  "to 3600"},
        CasValeur{"screen-off", "2m",
                  "screen-off cannot be \"2m\": use 0 (never) or a number of seconds from 10 "
                  "to 3600"},
        CasValeur{"screen-off", "4294967416",
                  "screen-off cannot be \"4294967416\": use 0 (never) or a number of seconds "
                  "from 10 to 3600"},
        CasValeur{"screen-off", "",
                  "screen-off cannot be \"\": use 0 (never) or a number of seconds from 10 to "
                  "3600"},
        CasValeur{"key-page-down", "page down", ""}, CasValeur{"key-page-up", "page up", ""},
        CasValeur{"key-next-letter", "tab", ""}, CasValeur{"key-previous-letter", "backspace", ""},
        CasValeur{"key-page-down", "pagedown",
                  "key-page-down cannot be \"pagedown\": SDL has no key of that name"},
        CasValeur{"key-previous-letter", "",
                  "key-previous-letter cannot be \"\": SDL has no key of that name"},
        CasValeur{"key-ok", "left ctrl", ""}, CasValeur{"key-ok", "return", ""},
        // A key that is no optional setting is none of these to judge.
        CasValeur{"key-okay", "no such key", ""}, CasValeur{"nb-icons-y", "3", ""},
        CasValeur{"key-menu", "space", ""}, CasValeur{"key-back", "backspace", ""},
        CasValeur{"key-exit", "f15", ""}, CasValeur{"key-up", "[8]", ""},
        CasValeur{"key-down", "world 95", ""}, CasValeur{"key-left", "\"", ""},
        CasValeur{"key-right", "page down", ""},
        // Names are case-sensitive; the refusal names the one in lower case.
        CasValeur{"key-ok", "Return",
                  "key-ok cannot be \"Return\": SDL has no key of that name (names are "
                  "case-sensitive: \"return\")"},
        CasValeur{"key-menu", "Left Shift",
                  "key-menu cannot be \"Left Shift\": SDL has no key of that name (names are "
                  "case-sensitive: \"left shift\")"},
        CasValeur{"key-up", "F1",
                  "key-up cannot be \"F1\": SDL has no key of that name (names are "
                  "case-sensitive: \"f1\")"},
        CasValeur{"key-ok", "Ctrl", "key-ok cannot be \"Ctrl\": SDL has no key of that name"},
        CasValeur{"key-ok", "ctrl", "key-ok cannot be \"ctrl\": SDL has no key of that name"},
        CasValeur{"key-exit", "unknown key",
                  "key-exit cannot be \"unknown key\": SDL has no key of that name"},
        CasValeur{"key-up", "f16", "key-up cannot be \"f16\": SDL has no key of that name"}));

struct CasConflit {
    const char* nom;
    Valeurs valeurs;
    // The whole message. It names the two settings in the order of the actions, not in the map's:
    // key-up comes before key-down although the map sorts them the other way.
    const char* defaut;
};

class ReglagesConflitTest : public testing::TestWithParam<CasConflit> {};

TEST_P(ReglagesConflitTest, AKeyGivenToTwoActionsNamesBothSettings)
{
    EXPECT_EQ(GetParam().defaut, lire(GetParam().valeurs).refus);
}

// In OneByDefault, key-menu is absent from the map and keeps left shift, the key that key-ok now
// asks for; "(by default)" marks the setting the user did not write. In BadValueFirst the two keys
// clash on "w", yet the message is about resume, which the map sorts after both.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReglagesConflitTest,
    testing::Values(CasConflit{"BothGiven",
                               {{"key-up", "w"}, {"key-down", "w"}},
                               "key-up and key-down both give the key \"w\""},
                    // The key keeps the action it has by default unless it is moved.
                    CasConflit{"OneByDefault",
                               {{"key-ok", "left shift"}},
                               "key-ok and key-menu (by default) both give the key \"left shift\""},
                    CasConflit{"LaterByDefault",
                               {{"key-right", "escape"}},
                               "key-exit (by default) and key-right both give the key \"escape\""},
                    // A jump takes a key from nobody by default.
                    CasConflit{
                        "JumpOnADefaultKey",
                        {{"key-next-letter", "left alt"}},
                        "key-back (by default) and key-next-letter both give the key \"left alt\""},
                    CasConflit{"TwoJumps",
                               {{"key-page-up", "tab"}, {"key-previous-letter", "tab"}},
                               "key-page-up and key-previous-letter both give the key \"tab\""},
                    // A value refused on its own is reported before any clash.
                    CasConflit{"BadValueFirst",
                               {{"key-up", "w"}, {"key-down", "w"}, {"resume", "oui"}},
                               "resume cannot be \"oui\": use no or yes"}),
    [](const testing::TestParamInfo<CasConflit>& info) { return std::string(info.param.nom); });

TEST(ReglagesTest, SwappedKeysAreNoClashAndEachPressStandsForItsAction)
{
    // Clashes have to be looked for once all keys are in place: with key-ok alone applied, left
    // shift would still be key-menu's default and the swap would be refused.
    const Options::Facultatifs lus = lire({{"key-ok", "left shift"},
                                           {"key-menu", "left ctrl"},
                                           {"key-exit", "q"},
                                           {"sort-order", "name"},
                                           {"resume", "yes"},
                                           {"confirm-delete", "yes"},
                                           {"progress", "yes"}});
    // Fatal, since the checks below rely on a reading that was accepted.
    ASSERT_EQ("", lus.refus);
    EXPECT_TRUE(lus.triParNom);
    EXPECT_TRUE(lus.reprise);
    EXPECT_TRUE(lus.confirmation);
    EXPECT_TRUE(lus.progression);
    // The answer is the default key of the action, not the key pressed: left shift now belongs to
    // key-ok, whose default is left ctrl. Code that compares with the default keys thus works
    // under any setting.
    EXPECT_EQ(SDLK_LCTRL, Options::toucheDeLAction(lus.touches, SDLK_LSHIFT));
    EXPECT_EQ(SDLK_LSHIFT, Options::toucheDeLAction(lus.touches, SDLK_LCTRL));
    EXPECT_EQ(SDLK_ESCAPE, Options::toucheDeLAction(lus.touches, SDLK_q));
    // The key replaced does nothing; so does every key given to no action.
    EXPECT_EQ(0, Options::toucheDeLAction(lus.touches, SDLK_ESCAPE));
    EXPECT_EQ(0, Options::toucheDeLAction(lus.touches, SDLK_a));
    // An action left alone keeps its key, which stands for itself.
    EXPECT_EQ(SDLK_UP, Options::toucheDeLAction(lus.touches, SDLK_UP));
}

TEST(ReglagesTest, AJumpKeyStandsForItsActionAndForNoDefaultKey)
{
    // The up key is free for a jump only because key-up moves to "w" in the same map; without that
    // entry the two would clash.
    const Options::Facultatifs lus = lire({{"key-page-down", "page down"},
                                           {"key-next-letter", "up"},
                                           {"key-up", "w"},
                                           {"full-name", "yes"}});
    ASSERT_EQ("", lus.refus);
    EXPECT_TRUE(lus.nomEntier);
    EXPECT_EQ(Options::PAGE_SUIVANTE, Options::actionDeTouche(lus.touches, SDLK_PAGEDOWN));
    EXPECT_EQ(Options::LETTRE_SUIVANTE, Options::actionDeTouche(lus.touches, SDLK_UP));
    EXPECT_EQ(Options::HAUT, Options::actionDeTouche(lus.touches, SDLK_w));
    // key-page-up and key-previous-letter are not given, so their places in the table hold
    // AUCUNE_TOUCHE. Looking that value up must still find no action, which NOMBRE_ACTIONS stands
    // for, and not the first jump without a key.
    EXPECT_EQ(Options::NOMBRE_ACTIONS,
              Options::actionDeTouche(lus.touches, Options::AUCUNE_TOUCHE));
    EXPECT_EQ(Options::NOMBRE_ACTIONS, Options::actionDeTouche(lus.touches, SDLK_PAGEUP));
    // Outside the grid a jump key is no key the loop knows.
    EXPECT_EQ(0, Options::toucheDeLAction(lus.touches, SDLK_PAGEDOWN));
    // Up is the default key of key-up, but here it belongs to a jump: it must give 0 and not pass
    // through as itself.
    EXPECT_EQ(0, Options::toucheDeLAction(lus.touches, SDLK_UP));
    EXPECT_EQ(SDLK_UP, Options::toucheDeLAction(lus.touches, SDLK_w));
}

TEST(ReglagesTest, TheScreenStaysOnUnlessATimeIsGiven)
{
    // A missing setting and an explicit 0 read the same: the result does not tell them apart.
    EXPECT_EQ(0, lire({}).extinction);
    EXPECT_EQ(0, lire({{"screen-off", "0"}}).extinction);
    EXPECT_EQ(120, lire({{"screen-off", "120\r"}}).extinction);
}

TEST(ReglagesTest, OptionalKeysAreListedOnce)
{
    // Whole lists are compared, so a name missing, repeated or moved fails the test, and a new
    // optional setting has to be added below at its place.
    const std::vector<std::string> cles = Options::clesFacultatives();
    const std::vector<std::string> attendues = {"sort-order",
                                                "resume",
                                                "confirm-delete",
                                                "progress",
                                                "full-name",
                                                "key-ok",
                                                "key-menu",
                                                "key-back",
                                                "key-exit",
                                                "key-up",
                                                "key-down",
                                                "key-left",
                                                "key-right",
                                                "key-page-down",
                                                "key-page-up",
                                                "key-next-letter",
                                                "key-previous-letter",
                                                "screen-off"};
    EXPECT_EQ(attendues, cles);
}
