// What the measurement programs share: run folders, themes, trees and a keyboard (see Banc.h).

#include "Banc.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Interface.h"

namespace {
[[noreturn]] void echec(const std::string& quoi)
{
    std::fprintf(stderr, "bench: %s\n", quoi.c_str());
    std::exit(2);
}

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
    if (!flux) {
        echec("cannot write " + chemin);
    }
}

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
    if (mkdtemp(&modele[0]) == nullptr) {
        echec("mkdtemp failed");
    }
    sonChemin = modele + "/";
    if (!theme.empty()) {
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
    std::ifstream lu(chemin("config.txt"), std::ios::binary);
    std::ostringstream tout;
    tout << lu.rdbuf();
    std::istringstream lignes(tout.str());
    std::string config;
    bool remplacee = false;
    for (std::string ligne; std::getline(lignes, ligne);) {
        if (ligne.rfind(cle + "=", 0) == 0) {
            ligne = cle + "=" + valeur;
            remplacee = true;
        }
        config += (config.empty() ? "" : "\n") + ligne;
    }
    if (!remplacee) {
        config += "\n" + cle + "=" + valeur;
    }
    ecrire(chemin("config.txt"), config);
}

void Execution::modeleSeul(const std::string& depart, int colonnes) const
{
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
    if (symlink("Music", (racine + "Shortcut").c_str()) != 0) {
        echec("symlink failed");
    }
}

void Execution::entrees(const std::string& relatif, int n) const
{
    const std::string racine = chemin(relatif);
    dossier(racine);
    for (int i = 0; i < n; ++i) {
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

/* Keys */

Clavier::Clavier(std::vector<SDLKey> touches)
    : sonFil([touches] {
          for (std::size_t rang = 0; rang < touches.size(); ++rang) {
              const SDLKey code = touches[rang];
              SDL_Event evenement{};
              evenement.type = SDL_KEYDOWN;
              evenement.key.type = SDL_KEYDOWN;
              evenement.key.state = SDL_PRESSED;
              evenement.key.keysym.sym = code;
              // Refused until start-up has set SDL up, and while the queue
              // is full.
              while (SDL_PushEvent(&evenement) != 0) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
              // The next key once the loop has dealt with this one, which
              // it has when it takes an event sent after it: a paste or a
              // delete throws away the key presses made while it ran. The
              // last key ends the loop, which takes nothing after it.
              if (rang + 1 == touches.size()) {
                  break;
              }
              SDL_Event sonde{};
              sonde.type = SDL_USEREVENT;
              while (SDL_PushEvent(&sonde) != 0) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
              while (SDL_PeepEvents(&sonde, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) != 0) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }
      })
{
}

Clavier::~Clavier()
{
    if (sonFil.joinable()) {
        sonFil.join();
    }
}

void Clavier::attendre() { sonFil.join(); }

int Clavier::enAttente()
{
    SDL_Event evenement;
    return SDL_PeepEvents(&evenement, 1, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

std::unique_ptr<Interface> lancer(const std::vector<SDLKey>& touches)
{
    Clavier clavier(touches);
    std::unique_ptr<Interface> interface(new Interface());
    clavier.attendre();
    if (Clavier::enAttente() != 0) {
        echec("the input loop ended before its last key");
    }
    return interface;
}

long picMemoire()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
