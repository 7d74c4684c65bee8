// What the measurement programs share: run folders, themes, trees and scripted runs (see Banc.h).

#include "Banc.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
// Writes the reason to stderr and ends the process with status 2. Since it never returns, callers
// go on after their test without an else branch.
[[noreturn]] void echec(const std::string& quoi)
{
    std::fprintf(stderr, "bench: %s\n", quoi.c_str());
    std::exit(2);
}

// Runs the command through the shell, so paths put into it need their own quoting; any non-zero
// status ends the run.
void executer(const std::string& commande)
{
    if (std::system(commande.c_str()) != 0) {
        echec("failed: " + commande);
    }
}

void ecrire(const std::string& chemin, const std::string& contenu)
{
    std::ofstream flux(chemin, std::ios::binary | std::ios::trunc);
    flux << contenu;
    // A failed open also leaves the stream in a failed state, so this one test covers it too.
    if (!flux) {
        echec("cannot write " + chemin);
    }
}

// A folder that already exists counts as a failure, and the parent must exist: each tree needs a
// fresh name and is built from the top down.
void dossier(const std::string& chemin)
{
    if (mkdir(chemin.c_str(), 0755) != 0) {
        echec("cannot make " + chemin);
    }
}
}  // namespace

/* Run folder */

Execution::Execution(const std::string& theme) : sonChemin(), sonAncien()
{
    const char* temporaire = std::getenv("TMPDIR");
    std::string modele = std::string(temporaire != nullptr ? temporaire : "/tmp") + "/vitrine-bench-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, which is why modele is not const.
    if (mkdtemp(&modele[0]) == nullptr) {
        echec("mkdtemp failed");
    }
    sonChemin = modele + "/";
    if (!theme.empty()) {
        // The "/." copies what the theme holds, hidden files included, rather than the theme
        // folder itself. This comes before the chdir, so a relative theme path still starts from
        // the caller's directory.
        executer("cp -a '" + theme + "/.' '" + sonChemin + "'");
    }
    char courant[4096];
    if (getcwd(courant, sizeof courant) == nullptr || chdir(sonChemin.c_str()) != 0) {
        echec("cannot enter " + sonChemin);
    }
    sonAncien = courant;
}

Execution::~Execution()
{
    // Goes back first, so that the process is not left standing in a folder that rm removes.
    if (chdir(sonAncien.c_str()) != 0) {
        std::perror("chdir");
    }
    const std::string commande = "rm -rf '" + sonChemin + "'";
    if (std::system(commande.c_str()) != 0) {
        std::perror("rm");
    }
}

void Execution::demarrerDans(const std::string& depart) const
{
    regler("default-directory", chemin(depart));
}

void Execution::regler(const std::string& cle, const std::string& valeur) const
{
    // The old text is read whole before ecrire truncates the same file.
    std::ifstream lu(chemin("config.txt"), std::ios::binary);
    std::ostringstream tout;
    tout << lu.rdbuf();
    std::istringstream lignes(tout.str());
    std::string config;
    bool remplacee = false;
    for (std::string ligne; std::getline(lignes, ligne);) {
        // A match at position 0 including the "=", so a longer key that merely starts with cle is
        // left alone.
        if (ligne.rfind(cle + "=", 0) == 0) {
            ligne = cle + "=" + valeur;
            remplacee = true;
        }
        // Newlines go between lines, not after the last; an added setting therefore brings its
        // own.
        config += (config.empty() ? "" : "\n") + ligne;
    }
    if (!remplacee) {
        config += "\n" + cle + "=" + valeur;
    }
    ecrire(chemin("config.txt"), config);
}

void Execution::modeleSeul(const std::string& depart, int colonnes) const
{
    // Replaces the whole file, so settings made earlier with regler are lost.
    ecrire(chemin("config.txt"),
           "default-directory=" + chemin(depart) + "\nnb-icons-x=" + std::to_string(colonnes));
}

void Execution::grille(const std::string& relatif) const
{
    const std::string racine = chemin(relatif);
    dossier(racine);
    for (const char* nom : {"Documents", "Music", "Pictures", "Games"}) {
        dossier(racine + nom);
    }
    for (const char* nom : {"notes.txt", "sunset.png", "hello.sh", "dawn.mp3", "snake.dge",
                            "data.bin", "A rather long name.txt", ".hidden"}) {
        ecrire(racine + nom, nom);
    }
    // The target is relative to the link's own folder, so it leads to the Music made above.
    if (symlink("Music", (racine + "Shortcut").c_str()) != 0) {
        echec("symlink failed");
    }
}

void Execution::entrees(const std::string& relatif, int n) const
{
    const std::string racine = chemin(relatif);
    dossier(racine);
    for (int i = 0; i < n; ++i) {
        // Adding 1000000 and dropping the first digit pads with zeros: 42 gives 1000042, then
        // e000042. Names stay distinct for n up to 1,000,000.
        const std::string nom = racine + "e" + std::to_string(1000000 + i).substr(1);
        const int fd = open(nom.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) {
            echec("cannot make " + nom);
        }
        close(fd);
    }
}

void Execution::arborescence(const std::string& relatif) const
{
    const std::string racine = chemin(relatif);
    dossier(racine);
    for (int f = 0; f < 16; ++f) {
        // Same padding to two digits: 7 gives 107, then f07.
        const std::string dossierF = racine + "f" + std::to_string(100 + f).substr(1) + "/";
        dossier(dossierF);
        for (int s = 0; s < 6; ++s) {
            const std::string dossierS = dossierF + "s" + std::to_string(s) + "/";
            dossier(dossierS);
            for (const char* nom : {"a.txt", "b.png", "c.mp3", "d.dat", "e.sh", "a long file name.md"}) {
                ecrire(dossierS + nom, nom);
            }
        }
    }
}

/* The whole program */

std::unique_ptr<Partie> lancer(const std::vector<SDLKey>& touches)
{
    auto partie = std::make_unique<Partie>([&touches](const Joueur& joueur) {
        for (SDLKey code : touches) {
            joueur.touche(code);
        }
    });
    // Keys left over mean that the run covered less than its script, so its figures would mislead.
    if (Joueur::enAttente() != 0) {
        echec("the input loop ended before its last key");
    }
    return partie;
}

long picMemoire()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // A high-water mark that never falls: a later reading shows only growth beyond the earlier
    // peak.
    return usage.ru_maxrss;
}
