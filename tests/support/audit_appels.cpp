// An audit module of the dynamic loader (LD_AUDIT, see rtld-audit(7)) that
// writes down every call that the program makes into SDL and its
// companions, one a line, in the file named by VITRINE_APPELS: the
// function's name, a blank, and its first argument as a number (whatever
// its register holds, for a function that takes none).
//
// It sees the calls where they leave the program, through its procedure
// linkage table, whatever the function: a test reads the order the program
// follows without naming beforehand the calls it expects. The file is opened for
// appending, so that the program can write lines of its own between the
// calls to mark where a part begins and ends.
//
// A function whose address the program takes (atexit(SDL_Quit)) is called
// straight through the global offset table instead, where no call can be
// seen: for each such function of the libraries the module writes a line
// "unseen NAME" before the program starts, so that a test can fail on it,
// or define the function itself, which keeps the program's references
// inside the program, and write its calls down in the same form.
//
// Caveats:
// - The loader keeps this module, and the C library it uses, apart from
//   the program: the two share nothing but the file.
// - x86-64 only, where the tests run.

#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int saSortie = -1;
link_map* sonProgramme = nullptr;

bool bibliothequeSDL(const char* chemin)
{
    const char* nom = std::strrchr(chemin, '/');
    nom = nom != nullptr ? nom + 1 : chemin;
    return std::strncmp(nom, "libSDL", 6) == 0;
}

bool fonctionSDL(const char* nom)
{
    return std::strncmp(nom, "SDL_", 4) == 0 || std::strncmp(nom, "TTF_", 4) == 0 ||
           std::strncmp(nom, "IMG_", 4) == 0;
}

// A line that snprintf made in ligne, of its size: none when cut short.
void ecrire(const char* ligne, int longueur, std::size_t taille)
{
    if (saSortie >= 0 && longueur > 0 && static_cast<std::size_t>(longueur) < taille) {
        (void)!write(saSortie, ligne, static_cast<std::size_t>(longueur));
    }
}

}  // namespace

extern "C" {

unsigned int la_version(unsigned int)
{
    if (const char* fichier = std::getenv("VITRINE_APPELS")) {
        saSortie = open(fichier, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    return LAV_CURRENT;
}

// The calls from the program (the first object, named "") into SDL,
// SDL_ttf and SDL_image (their files are libSDL-1.2, libSDL_ttf-2.0 and
// libSDL_image-1.2, on both SDL 1.2 libraries).
unsigned int la_objopen(link_map* objet, Lmid_t, uintptr_t*)
{
    if (objet->l_name[0] == '\0') {
        sonProgramme = objet;
        return LA_FLG_BINDFROM;
    }
    return bibliothequeSDL(objet->l_name) ? LA_FLG_BINDTO : 0;
}

// Once everything is relocated: the program's relocations that hold a
// function's address rather than go through the table. The loader has made
// the addresses of the program's dynamic section absolute.
void la_preinit(uintptr_t*)
{
    if (sonProgramme == nullptr) {
        return;
    }
    const Elf64_Rela* relocations = nullptr;
    std::size_t taille = 0;
    const Elf64_Sym* symboles = nullptr;
    const char* noms = nullptr;
    for (const Elf64_Dyn* entree = sonProgramme->l_ld; entree->d_tag != DT_NULL; ++entree) {
        switch (entree->d_tag) {
        case DT_RELA: relocations = reinterpret_cast<const Elf64_Rela*>(entree->d_un.d_ptr); break;
        case DT_RELASZ: taille = entree->d_un.d_val; break;
        case DT_SYMTAB: symboles = reinterpret_cast<const Elf64_Sym*>(entree->d_un.d_ptr); break;
        case DT_STRTAB: noms = reinterpret_cast<const char*>(entree->d_un.d_ptr); break;
        default: break;
        }
    }
    if (relocations == nullptr || symboles == nullptr || noms == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < taille / sizeof(Elf64_Rela); ++i) {
        const auto type = ELF64_R_TYPE(relocations[i].r_info);
        const auto index = ELF64_R_SYM(relocations[i].r_info);
        if ((type == R_X86_64_GLOB_DAT || type == R_X86_64_64) && index != 0 &&
            ELF64_ST_TYPE(symboles[index].st_info) == STT_FUNC &&
            fonctionSDL(noms + symboles[index].st_name)) {
            char ligne[320];
            ecrire(
                ligne,
                std::snprintf(ligne, sizeof ligne, "unseen %s\n", noms + symboles[index].st_name),
                sizeof ligne);
        }
    }
}

Elf64_Addr la_x86_64_gnu_pltenter(Elf64_Sym* symbole, unsigned int, uintptr_t*, uintptr_t*,
                                  La_x86_64_regs* registres, unsigned int*, const char* nom,
                                  long int*)
{
    char ligne[320];
    ecrire(ligne,
           std::snprintf(ligne, sizeof ligne, "%s %llu\n", nom,
                         static_cast<unsigned long long>(registres->lr_rdi)),
           sizeof ligne);
    return symbole->st_value;
}

}  // extern "C"
