// Veille: when the screen goes off at rest and which press wakes it, on a
// clock the test moves; the frame buffer call outside fbcon.

#include "Veille.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

namespace {
const int A = SDLK_a;
const int B = SDLK_b;

struct VeilleTest : testing::Test {
    long long heure = 1000;
    Veille veille(int secondes) { return Veille(secondes, [this] { return heure; }); }
};
}  // namespace

TEST_F(VeilleTest, NeverGoesOffAtZero)
{
    Veille v = veille(0);
    heure += 1000LL * 3600 * 24;
    EXPECT_EQ(-1, v.restant());
}

TEST_F(VeilleTest, GoesOffOnceTheTimeHasPassedSinceTheLastKeysWork)
{
    Veille v = veille(10);
    EXPECT_EQ(10000, v.restant());
    heure += 9999;
    EXPECT_EQ(1, v.restant());
    // A key's work (a long paste among them) ends: the time counts anew.
    heure += 1;
    v.noter();
    EXPECT_EQ(10000, v.restant());
    heure += 10000;
    EXPECT_EQ(0, v.restant());
    heure += 500;
    EXPECT_EQ(0, v.restant());
    v.eteindre();
    EXPECT_TRUE(v.estEteint());
    EXPECT_EQ(-1, v.restant());
}

struct CasTouches {
    const char* nom;
    std::vector<std::pair<bool, int>> evenements;  // press or release, key
    std::vector<bool> agit;                        // what prendre answers for each
};

class VeilleTouchesTest : public VeilleTest, public testing::WithParamInterface<CasTouches> {};

TEST_P(VeilleTouchesTest, TheWakingPressAndItsRepeatsDoNothing)
{
    Veille v = veille(10);
    heure += 10000;
    v.eteindre();
    const CasTouches& c = GetParam();
    ASSERT_EQ(c.evenements.size(), c.agit.size());
    for (std::size_t i = 0; i < c.evenements.size(); ++i) {
        EXPECT_EQ(c.agit[i], v.prendre(c.evenements[i].first, c.evenements[i].second)) << i;
    }
    EXPECT_FALSE(v.estEteint());
    // Woken, the time counts from the waking press.
    EXPECT_EQ(10000, v.restant());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, VeilleTouchesTest,
    testing::Values(
        CasTouches{"PressThenTheNextActs", {{true, A}, {false, A}, {true, A}}, {false, false, true}},
        CasTouches{"RepeatsOfTheWakingKey",
                   {{true, A}, {true, A}, {true, A}, {false, A}, {true, A}},
                   {false, false, false, false, true}},
        // A release of a key held when the screen went off wakes nothing.
        CasTouches{"AReleaseFirst", {{false, B}, {true, A}, {true, B}}, {false, false, true}},
        CasTouches{"AnotherKeyWhileTheWakingOneIsHeld",
                   {{true, A}, {true, B}, {true, A}, {false, A}, {true, A}},
                   {false, true, false, false, true}}),
    [](const testing::TestParamInfo<CasTouches>& info) { return std::string(info.param.nom); });

TEST_F(VeilleTest, WithTheScreenOnEveryPressActs)
{
    Veille v = veille(10);
    EXPECT_TRUE(v.prendre(true, A));
    EXPECT_TRUE(v.prendre(true, A));
    EXPECT_FALSE(v.prendre(false, A));
    EXPECT_TRUE(v.prendre(true, B));
}

TEST_F(VeilleTest, ATestSecondShortensTheTimeWithinItsBounds)
{
    struct Cas {
        const char* valeur;
        long long seconde;
    };
    for (const Cas& c : {Cas{"100", 100}, Cas{"1", 1}, Cas{"0", 1000}, Cas{"1001", 1000},
                         Cas{"abc", 1000}}) {
        setenv("VITRINE_TEST_SECOND_MS", c.valeur, 1);
        EXPECT_EQ(c.seconde, Veille::seconde()) << c.valeur;
        EXPECT_EQ(10 * c.seconde, veille(10).restant()) << c.valeur;
    }
    unsetenv("VITRINE_TEST_SECOND_MS");
    EXPECT_EQ(1000, Veille::seconde());
}

// Outside fbcon (here the dummy driver, and before any) nothing is tried.
TEST(VeilleTamponTest, NoFrameBufferCallOutsideFbcon)
{
    EXPECT_EQ(1, Veille::masquerTampon(true));
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    EXPECT_EQ(1, Veille::masquerTampon(true));
    EXPECT_EQ(1, Veille::masquerTampon(false));
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
}
