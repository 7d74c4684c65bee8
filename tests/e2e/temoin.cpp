// Stands in for the system's power commands in the end-to-end tests, so
// that no test can power the machine off or restart it: it appends how it
// was started (its argument list and working directory) to the file named
// by VITRINE_E2E_TEMOIN, and ends at once with status 0.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* chemin = std::getenv("VITRINE_E2E_TEMOIN");
    if (chemin == nullptr) {
        std::fputs("temoin: VITRINE_E2E_TEMOIN is not set\n", stderr);
        return 2;
    }
    std::FILE* fichier = std::fopen(chemin, "a");
    if (fichier == nullptr) {
        std::perror("temoin");
        return 3;
    }
    std::fprintf(fichier, "argc=%d\n", argc);
    for (int i = 0; i < argc; ++i) {
        std::fprintf(fichier, "argv[%d]=%s\n", i, argv[i]);
    }
    char repertoire[PATH_MAX];
    if (getcwd(repertoire, sizeof repertoire) != nullptr) {
        std::fprintf(fichier, "cwd=%s\n", repertoire);
    }
    return std::fclose(fichier) == 0 ? 0 : 3;
}
