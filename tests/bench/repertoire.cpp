// Reading a folder: Application::lireRepertoire against a bare
// opendir/readdir/closedir loop over the same folder, in the same run.
//
//   vitrine_repertoire [Google Benchmark options]   wall-clock medians
//   vitrine_repertoire --callgrind                  a fixed sequence of
//       reads for callgrind: lectureNue, lireQuatreMille and lireCentMille
//       are called 5 times each after one read of each folder
//
// The folders: 4,000 visible entries (with nb-icons-x 4 the 1000 rows are
// exactly full) and 100,000 (the read stops when the rows are full).

#include <benchmark/benchmark.h>
#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "Application.h"
#include "Banc.h"

// Out of line, so that callgrind counts each under one name.
__attribute__((noinline)) long lectureNue(const char* chemin)
{
    long lues = 0;
    if (DIR* dossier = opendir(chemin)) {
        while (const dirent* entree = readdir(dossier)) {
            lues += entree->d_name[0] != '.';
        }
        closedir(dossier);
    }
    return lues;
}

__attribute__((noinline)) void lireQuatreMille(Application& application) { application.lireRepertoire(); }

__attribute__((noinline)) void lireCentMille(Application& application) { application.lireRepertoire(); }

namespace {
// The run folder, its two folders and a model on each, for the whole run.
struct Dossiers {
    Dossiers() : execution()
    {
        execution.entrees("quatre-mille/", 4000);
        execution.entrees("cent-mille/", 100000);
        execution.modeleSeul("quatre-mille/", 4);
        quatreMille.reset(new Application());
        execution.modeleSeul("cent-mille/", 4);
        centMille.reset(new Application());
        quatreMille->lireRepertoire();
        centMille->lireRepertoire();
        lectureNue(execution.chemin("quatre-mille/").c_str());
    }
    Execution execution;
    std::unique_ptr<Application> quatreMille;
    std::unique_ptr<Application> centMille;
};

Dossiers& dossiers()
{
    static Dossiers lesDossiers;
    return lesDossiers;
}

void BM_LectureNue4000(benchmark::State& etat)
{
    const std::string chemin = dossiers().execution.chemin("quatre-mille/");
    for (auto _ : etat) {
        benchmark::DoNotOptimize(lectureNue(chemin.c_str()));
    }
}

void BM_LireRepertoire4000(benchmark::State& etat)
{
    Application& application = *dossiers().quatreMille;
    for (auto _ : etat) {
        lireQuatreMille(application);
    }
}

void BM_LireRepertoire100000(benchmark::State& etat)
{
    Application& application = *dossiers().centMille;
    for (auto _ : etat) {
        lireCentMille(application);
    }
}

BENCHMARK(BM_LectureNue4000);
BENCHMARK(BM_LireRepertoire4000);
BENCHMARK(BM_LireRepertoire100000);
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--callgrind") == 0) {
        Dossiers& d = dossiers();
        const std::string chemin = d.execution.chemin("quatre-mille/");
        for (int i = 0; i < 5; ++i) {
            if (lectureNue(chemin.c_str()) != 4000) {
                std::fprintf(stderr, "the folder does not hold 4000 entries\n");
                return 1;
            }
            lireQuatreMille(*d.quatreMille);
            lireCentMille(*d.centMille);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
