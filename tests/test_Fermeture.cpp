// The browser's shutdown, call by call: every call it makes into SDL,
// SDL_ttf and SDL_image while the Interface is destroyed, as the dynamic
// loader's audit module audit_appels sees them.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AccesInterface.h"
#include "Arbre.h"
#include "Harnais.h"

namespace {

const char* const APPELS = "VITRINE_APPELS";
const char* const DEBUT = "--debut";
const char* const FIN = "--fin";

void marquer(const char* fichier, const std::string& ligne)
{
    const int sortie = open(fichier, O_WRONLY | O_APPEND);
    ASSERT_GE(sortie, 0) << fichier;
    const std::string texte = ligne + "\n";
    ASSERT_EQ(static_cast<ssize_t>(texte.size()), write(sortie, texte.data(), texte.size()));
    close(sortie);
}

// A pointer as the audit module writes an argument.
std::string nombre(const void* pointeur)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(pointeur));
}

// In the process that the loader audits: the browser on the test theme,
// left with its exit key once start-up is over, then destroyed between
// two marks, the first naming the font and the seven theme images. The
// process ends right after, leaving the icon images to its end as the
// browser does.
void jouerAudite(const char* fichier)
{
    const Arbre arbre;
    ecrireTheme(arbre, arbre.chemin());
    const DansRepertoire dans(arbre.chemin());
    std::optional<Partie> partie;
    partie.emplace([](const Joueur& joueur) {
        SDL_Event sonde{};
        sonde.type = SDL_USEREVENT;
        joueur.pousser(sonde);
        joueur.attendreFileVide("the input loop never took its first event");
        const Application& application = AccesInterface::application(joueur.interface());
        const auto toucheDe = [&application](Options::Action action) {
            return static_cast<SDLKey>(application.getSesFacultatifs().touches[action]);
        };
        if (!application.getSesErreurs().empty()) {
            joueur.touche(toucheDe(Options::VALIDER));
        }
        joueur.touche(toucheDe(Options::QUITTER));
    });
    std::string marque =
        std::string(DEBUT) + " " + nombre(AccesInterface::police(partie->interface()));
    for (const SDL_Surface* image : AccesInterface::imagesDuTheme(partie->interface())) {
        marque += " " + nombre(image);
    }
    marquer(fichier, marque);
    partie.reset();
    marquer(fichier, FIN);
}

std::vector<std::vector<std::string>> lignes(const std::string& fichier)
{
    std::ifstream flux(fichier);
    std::vector<std::vector<std::string>> tout;
    for (std::string ligne; std::getline(flux, ligne);) {
        std::istringstream mots(ligne);
        tout.emplace_back(std::istream_iterator<std::string>(mots),
                          std::istream_iterator<std::string>());
    }
    return tout;
}

// A call as the test expects it: its name, and its argument when it takes
// one.
std::string appel(const std::vector<std::string>& ligne, bool argument)
{
    return ligne.at(0) + (argument ? " " + ligne.at(1) : "");
}

}  // namespace

// The browser registers SDL_Quit with atexit: with its address taken, its
// calls would not pass where the audit module sees them. Defined here, it
// is the program's own, and writes its calls down as the module does.
extern "C" void SDL_Quit()
{
    using Quitter = void (*)();
    static const Quitter suivante = reinterpret_cast<Quitter>(dlsym(RTLD_NEXT, "SDL_Quit"));
    if (const char* fichier = std::getenv(APPELS)) {
        marquer(fichier, "SDL_Quit 0");
    }
    suivante();
}

// Run again as a process of its own under the audit module: the calls
// between the marks are the whole shutdown, each one seen, named or not.
TEST(FermetureTest, ShutsDownInItsOrderWithNoOtherCall)
{
    if (const char* fichier = std::getenv(APPELS)) {
        jouerAudite(fichier);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    const Arbre arbre;
    const std::string fichier = arbre.chemin("appels.txt");
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        setenv(APPELS, fichier.c_str(), 1);
        setenv("LD_AUDIT", VITRINE_AUDIT_APPELS, 1);
        execl("/proc/self/exe", "test_Fermeture", "--gtest_filter=FermetureTest.*",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int statut = 0;
    ASSERT_EQ(enfant, waitpid(enfant, &statut, 0));
    ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << "status " << statut;

    const std::vector<std::vector<std::string>> appels = lignes(fichier);
    const auto marque = [&appels](const char* texte) {
        return std::find_if(appels.begin(), appels.end(),
                            [texte](const auto& ligne) { return ligne.at(0) == texte; });
    };
    const auto debut = marque(DEBUT);
    const auto fin = marque(FIN);
    ASSERT_NE(appels.end(), fin);
    ASSERT_NE(appels.end(), debut);
    ASSERT_EQ(9u, debut->size());
    for (const auto& ligne : appels) {
        EXPECT_NE("unseen", ligne.at(0)) << ligne.at(1) << " is called where no call is seen";
    }
    // The module saw start-up: it sees the calls at all.
    ASSERT_NE(debut, std::find_if(appels.begin(), debut, [](const auto& ligne) {
                  return ligne.at(0) == "SDL_SetVideoMode";
              }));

    // The font, then the seven images in the order the mark names them.
    std::vector<std::string> attendus = {"TTF_CloseFont " + debut->at(1), "TTF_Quit"};
    for (std::size_t i = 2; i < debut->size(); ++i) {
        attendus.push_back("SDL_FreeSurface " + debut->at(i));
    }
    attendus.push_back("SDL_Quit");
    std::vector<std::string> vus;
    for (auto ligne = debut + 1; ligne != fin; ++ligne) {
        vus.push_back(appel(*ligne, ligne->at(0) != "TTF_Quit" && ligne->at(0) != "SDL_Quit"));
    }
    EXPECT_EQ(attendus, vus);
}
