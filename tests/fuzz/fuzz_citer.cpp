// The shell quoting, Commandes::citer, and the four command lines built
// with it. The input is split at its zero bytes into up to four texts
// (paths never hold a zero byte). Each line is read back by a small reader
// of the shell's word rules, which accepts only what a quoted line may hold
// outside quotes (blanks between words, ";" between commands, the fixed
// words); one input in eight is also given to the real /bin/sh, which must
// print back the exact bytes.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Application.h"
#include "Commandes.h"

extern char** environ;

namespace {
using Commande = std::vector<std::string>;
using Ligne = std::vector<Commande>;

void verifier(bool condition, const char* invariant)
{
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", invariant);
        std::abort();
    }
}

// The words of a line: outside quotes only letters, digits, "-", ".", "/"
// and "_" make words, a blank ends one and ";" ends a command; a quote runs
// to the next quote and adds its bytes unchanged; "\'" adds a quote. Any
// other byte outside quotes, or a quote left open, is a failure: in a real
// shell it might mean something.
bool lireLigne(const std::string& ligne, Ligne& commandes)
{
    commandes.assign(1, Commande());
    std::string mot;
    bool dansMot = false;
    for (std::size_t i = 0; i < ligne.size(); ++i) {
        const char c = ligne[i];
        if (c == '\'') {
            const std::size_t fin = ligne.find('\'', i + 1);
            if (fin == std::string::npos) {
                return false;
            }
            mot.append(ligne, i + 1, fin - i - 1);
            dansMot = true;
            i = fin;
        } else if (c == '\\' && i + 1 < ligne.size() && ligne[i + 1] == '\'') {
            mot += '\'';
            dansMot = true;
            ++i;
        } else if (c == ' ' || c == ';') {
            if (dansMot) {
                commandes.back().push_back(mot);
                mot.clear();
                dansMot = false;
            }
            if (c == ';') {
                commandes.emplace_back();
            }
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '.' || c == '/' || c == '_') {
            mot += c;
            dansMot = true;
        } else {
            return false;
        }
    }
    if (dansMot) {
        commandes.back().push_back(mot);
    }
    return true;
}

Ligne lue(const std::string& ligne)
{
    Ligne commandes;
    verifier(lireLigne(ligne, commandes), "only quoted text, blanks and fixed words");
    return commandes;
}

// What /bin/sh -c writes on its standard output for the line.
std::string sortieDuShell(const std::string& ligne)
{
    int tube[2];
    verifier(pipe(tube) == 0, "pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    posix_spawn_file_actions_addclose(&actions, tube[1]);
    std::string programme = "/bin/sh";
    std::string option = "-c";
    std::string texte = ligne;
    char* arguments[] = {&programme[0], &option[0], &texte[0], nullptr};
    pid_t enfant = 0;
    verifier(posix_spawn(&enfant, "/bin/sh", &actions, nullptr, arguments, environ) == 0, "spawn");
    posix_spawn_file_actions_destroy(&actions);
    close(tube[1]);
    // libFuzzer's timer interrupts the waits: go on after EINTR.
    std::string sortie;
    char tampon[4096];
    for (;;) {
        const ssize_t n = read(tube[0], tampon, sizeof tampon);
        if (n > 0) {
            sortie.append(tampon, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(tube[0]);
    int etat = 0;
    pid_t attendu = 0;
    do {
        attendu = waitpid(enfant, &etat, 0);
    } while (attendu == -1 && errno == EINTR);
    verifier(attendu == enfant && WIFEXITED(etat) && WEXITSTATUS(etat) == 0,
             "the shell accepts the line");
    return sortie;
}

// The line with its first word, a fixed command name, replaced by a printf
// that writes every other word followed by a zero byte.
std::string motsParLeShell(const std::string& ligne, const std::string& programme)
{
    verifier(ligne.compare(0, programme.size() + 1, programme + " ") == 0, "the command comes first");
    return sortieDuShell("printf '%s\\0' " + ligne.substr(programme.size() + 1));
}

std::string joindre(const Commande& mots, std::size_t premier)
{
    std::string texte;
    for (std::size_t i = premier; i < mots.size(); ++i) {
        texte += mots[i];
        texte += '\0';
    }
    return texte;
}

// Cheap and deterministic, so that a saved input replays the same checks.
bool avecLeShell(const uint8_t* donnees, std::size_t taille)
{
    unsigned empreinte = 2166136261u;
    for (std::size_t i = 0; i < taille; ++i) {
        empreinte = (empreinte ^ donnees[i]) * 16777619u;
    }
    return empreinte % 8 == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    std::vector<std::string> textes(1);
    for (std::size_t i = 0; i < taille; ++i) {
        if (donnees[i] == 0) {
            textes.emplace_back();
        } else {
            textes.back() += static_cast<char>(donnees[i]);
        }
    }
    textes.resize(4);
    const std::string& a = textes[0];
    const std::string& b = textes[1];
    const std::string& c = textes[2];
    const std::string& d = textes[3];

    const std::string cite = Commandes::citer(a);
    verifier(lue(cite) == Ligne{{a}}, "a quoted text is one word with the same bytes");
    verifier(lue(Commandes::commandeCopie(a, b)) == Ligne{{"cp", "-R", "-f", "--", a, b}},
             "cp takes exactly its options and the two paths");
    verifier(lue(Commandes::commandeSuppression(a)) == Ligne{{"rm", "-R", "-f", "--", a}},
             "rm takes exactly its options and the path");
    verifier(lue(Commandes::ligneDirecte(a, b, c)) == Ligne{{"./" + a}, {"cd", b}, {"exec", c}},
             "a direct launch is three commands on the given texts");
    verifier(lue(Commandes::ligneAssociee(a, b, c, d)) ==
                 Ligne{{"./" + a, b}, {"cd", c}, {"exec", d}},
             "a launch through an application is three commands on the given texts");

    if (avecLeShell(donnees, taille)) {
        verifier(sortieDuShell("printf %s " + cite) == a, "the shell gives back the exact bytes");
        verifier(motsParLeShell(Commandes::commandeCopie(a, b), "cp") ==
                     joindre({"cp", "-R", "-f", "--", a, b}, 1),
                 "the shell splits the copy line as the reader does");
        verifier(motsParLeShell(Commandes::commandeSuppression(b), "rm") ==
                     joindre({"rm", "-R", "-f", "--", b}, 1),
                 "the shell splits the delete line as the reader does");
    }
    return 0;
}
