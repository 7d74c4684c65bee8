#pragma once

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Application.h"
#include "Interface.h"

class Interface;

// The preview: one PNG sheet of a theme's screens, each drawn by the
// browser's own Interface under the dummy driver, read back from the screen
// and set side by side with a caption under each.
//
// Caveats:
// - Every program that links this has the browser's opendir wrapped (see
//   CMakeLists.txt): while an Echantillon exists, the browser's start
//   folder, and any path under it, is read from the sample tree, and the
//   battery gauge finds no supply to read, so it shows no bars.
// - The screens are drawn in a child process: a theme that the checker
//   passes but the browser still gives up on ends that process alone.
class Apercu {
public:
    // What a panel shows: a frame of either fade, or a frame of the input
    // loop in the view state below.
    enum class Sorte { FONDU_ENTREE, DEMARRAGE, FONDU_SORTIE, ECRAN };
    struct Vue {
        explicit Vue(std::string texte, Sorte s = Sorte::ECRAN)
            : legende(std::move(texte)), sorte(s)
        {
        }

        std::string legende;
        Sorte sorte = Sorte::ECRAN;
        int ligne = 0;
        int colonne = 0;
        int premiereLigne = 0;
        int menu = 0;             // an Interface::Menu code
        std::string messages;     // the message text
        std::string suppression;  // the entry that the Delete question names
        // The progress box drawn over that frame, as while cp or rm runs.
        std::optional<Application::Avancement> avancement;
    };

    // The sample tree, made in a fresh folder under $TMPDIR (or /tmp) for
    // the theme in the working directory, and removed with the object. It
    // holds folders, a file of each extension that icons.txt and apps.txt
    // name, one without an extension, a link, a name longer than a label, a
    // non-Latin name, and more entries than a screen shows.
    class Echantillon {
    public:
        Echantillon();
        ~Echantillon();
        Echantillon(const Echantillon&) = delete;
        Echantillon& operator=(const Echantillon&) = delete;

        // Its path, ending with "/"; empty when it could not be made.
        const std::string& chemin() const { return sonChemin; }
        // The panels, in the order of the sheet, for a browser that has
        // read the tree into application's rows and whose start-up left
        // the message text messagesDeDemarrage.
        std::vector<Vue> vues(const Application& application,
                              const std::string& messagesDeDemarrage) const;

    private:
        void remplir(const Application& application);

        std::string sonChemin;
        std::vector<std::string> sesExtensionsIcones;  // in icons.txt's order
        std::string sonNomLong;
    };

    // The sheet's measures: panels of the screen's size in COLONNES columns,
    // each with a caption row of LEGENDE pixels under it, MARGE apart.
    static constexpr int LARGEUR = Interface::LARGEUR_ECRAN;
    static constexpr int HAUTEUR = Interface::HAUTEUR_ECRAN;
    static constexpr int COLONNES = 4;
    static constexpr int LEGENDE = 20;
    static constexpr int MARGE = 8;
    // The colour of the sheet around the panels and behind the captions.
    static constexpr Uint8 GRIS = 48;
    // The top-left corner of panel k, and the size of a sheet of n panels.
    static SDL_Rect place(std::size_t k);
    static int largeurFeuille(std::size_t n);
    static int hauteurFeuille(std::size_t n);

    // The name that stands for the standard output.
    static constexpr const char* SORTIE_STANDARD = "-";
    // Why the sheet may not go to chemin, an absolute path, for the theme
    // in the working directory: it is a symbolic link, an existing file
    // anywhere under the theme's folder, an existing file that is not a
    // PNG, or its folder cannot be reached. The empty text when it may.
    static std::string refusDeFeuille(const std::string& chemin);

    // Writes the sheet of the theme in the working directory to chemin, or
    // to the standard output. A file is written under a temporary name
    // beside it and takes its name only once whole: a failure leaves what
    // was there. Returns 0 once it is written; 2 when the browser itself
    // gave up, after its own line on standard error; 3, after a line of
    // its own, when the sheet could not be made. The theme is never
    // written.
    static int ecrireFeuille(const std::string& chemin);

private:
    // In the child process: draws the panels and writes the PNG to the
    // descriptor; the status as above.
    static int dessinerFeuille(const Echantillon& echantillon, int descripteur);
    // Builds the browser in stockage and takes it through start-up; returns
    // the message text that start-up left.
    static std::string demarrer(unsigned char* stockage);
    // Puts the browser in the panel's state, draws it and presents it.
    static void dessiner(Interface& interface, const Vue& vue);
    static void libererIcones(Interface& interface);
};
