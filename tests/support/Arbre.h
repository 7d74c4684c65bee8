// Temporary trees, a scoped working directory, and the test theme (config.txt and its images).

#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <string>

// A temporary directory tree for one test, removed with everything in it
// when the object goes. Paths given to its operations are relative to it.
class Arbre {
public:
    Arbre();
    ~Arbre();
    Arbre(const Arbre&) = delete;
    Arbre& operator=(const Arbre&) = delete;

    // The tree's absolute path, ending with "/".
    const std::string& chemin() const { return sonChemin; }
    std::string chemin(const std::string& relatif) const { return sonChemin + relatif; }

    // Writes a file (its folders must exist), optionally with mode bits.
    void fichier(const std::string& relatif, const std::string& contenu = "", int mode = 0644) const;
    void dossier(const std::string& relatif, int mode = 0755) const;
    void lien(const std::string& cible, const std::string& relatif) const;
    std::string lire(const std::string& relatif) const;
    bool existe(const std::string& relatif) const;

private:
    std::string sonChemin;
};

// The trees of the paste's tests: source/ holding f.txt and dossier/ (a, and
// sous/ holding b), and cible/ holding sous/.
void ecrireSourceEtCible(const Arbre& arbre);

// Changes the working directory for the lifetime of the object.
class DansRepertoire {
public:
    explicit DansRepertoire(const std::string& repertoire);
    ~DansRepertoire();
    DansRepertoire(const DansRepertoire&) = delete;
    DansRepertoire& operator=(const DansRepertoire&) = delete;

private:
    std::string sonAncien;
};

// A config.txt text holding all eighteen keys, with no line break after the
// last entry: the theme names images relative to the working directory
// (see ecrireTheme). Entries of remplacer replace or add keys; a key mapped
// to the empty text is left out.
std::string configuration(const std::string& repertoireParDefaut,
                          const std::map<std::string, std::string>& remplacer = {});

// Writes an uncompressed 24-bit BMP whose pixel (x, y) is couleur(x, y),
// byte for byte. SDL_SaveBMP is no use for fixtures: each SDL 1.2
// implementation widens 16-bit pixels to 24 bits its own way (31 becomes 248
// in one, 255 in the other), so a file it writes depends on the library.
void ecrireBMP(const std::string& chemin, int largeur, int hauteur,
               const std::function<SDL_Color(int x, int y)>& couleur);
// The same, of one colour.
void ecrireBMP(const std::string& chemin, int largeur, int hauteur, SDL_Color couleur);

// Writes a small theme into the tree: the seven theme images and the boot
// image as 24-bit BMPs, each filled with a colour of its own (see
// COULEURS_THEME), and config.txt from configuration(). Needs no display.
void ecrireTheme(const Arbre& arbre, const std::string& repertoireParDefaut,
                 const std::map<std::string, std::string>& remplacer = {});

// The font every test theme uses.
extern const char* const POLICE_TESTS;
