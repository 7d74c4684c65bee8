// Reading a folder: Application::lireRepertoire against a bare
// opendir/readdir/closedir loop over the same folder, in the same run.
//
//   vitrine_repertoire [Google Benchmark options]   wall-clock medians
//   vitrine_repertoire --callgrind                  a fixed sequence of
//       reads for callgrind: lectureNue, lireQuatreMille and lireCentMille
//       are called 5 times each after one read of each folder
//   vitrine_repertoire --rss                        peak RSS before and
//       after a read of the song folder below, unsorted then sorted
//
// The folders: 4,000 visible entries (with nb-icons-x 4 the 1000 rows are
// exactly full) and 100,000 (the read stops when the rows are full).
//
// With sort-order=name the whole folder is read and sorted: lireRepertoire
// on 100,000 names of a song list ("Track 4711 - Song.ogg", made in a
// shuffled order) against a bare readdir loop that keeps the same names and
// sorts them with std::sort, in the same run; and the same on the 4,000,
// which the rows hold whole, so that every name is sorted.
//
// The jumps on the rows of the 100,000 (full, 4,000 entries whose names all
// begin with "e"): a page down from the first row, and the letter jumps at
// their worst, from either end of the one run, which they walk whole to
// find no other.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "Banc.h"
#include "Interface.h"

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

__attribute__((noinline)) std::size_t lectureTrieeNue(const char* chemin)
{
    std::vector<std::string> noms;
    if (DIR* dossier = opendir(chemin)) {
        while (const dirent* entree = readdir(dossier)) {
            if (entree->d_name[0] != '.') {
                noms.emplace_back(entree->d_name);
            }
        }
        closedir(dossier);
    }
    std::sort(noms.begin(), noms.end());
    return noms.size();
}

__attribute__((noinline)) void lireQuatreMille(Application& application) { application.lireRepertoire(); }

__attribute__((noinline)) void lireCentMille(Application& application) { application.lireRepertoire(); }

namespace {
// 100,000 names, numbered 0 to 99,999 in a shuffled order.
void chansons(const Execution& execution, const std::string& relatif)
{
    const std::string racine = execution.chemin(relatif);
    mkdir(racine.c_str(), 0755);
    for (long i = 0; i < 100000; ++i) {
        const long numero = i * 7919 % 100000;
        const std::string nom = racine + "Track " + std::to_string(numero) + " - Song.ogg";
        const int fd = open(nom.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) {
            std::perror(nom.c_str());
            std::exit(1);
        }
        close(fd);
    }
}

void trierParNom(const Execution& execution)
{
    std::ofstream(execution.chemin("config.txt"), std::ios::app) << "\nsort-order=name";
}

// The run folder, its folders and a model on each, for the whole run.
struct Dossiers {
    Dossiers() : execution()
    {
        execution.entrees("quatre-mille/", 4000);
        execution.entrees("cent-mille/", 100000);
        execution.modeleSeul("quatre-mille/", 4);
        quatreMille.reset(new Application());
        execution.modeleSeul("cent-mille/", 4);
        centMille.reset(new Application());
        chansons(execution, "chansons/");
        execution.modeleSeul("chansons/", 4);
        trierParNom(execution);
        trie.reset(new Application());
        execution.modeleSeul("quatre-mille/", 4);
        trierParNom(execution);
        quatreMilleTrie.reset(new Application());
        quatreMille->lireRepertoire();
        centMille->lireRepertoire();
        trie->lireRepertoire();
        quatreMilleTrie->lireRepertoire();
        lectureNue(execution.chemin("quatre-mille/").c_str());
    }
    Execution execution;
    std::unique_ptr<Application> quatreMille;
    std::unique_ptr<Application> centMille;
    std::unique_ptr<Application> trie;
    std::unique_ptr<Application> quatreMilleTrie;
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

void BM_LectureTrieeNue100000(benchmark::State& etat)
{
    const std::string chemin = dossiers().execution.chemin("chansons/");
    for (auto _ : etat) {
        benchmark::DoNotOptimize(lectureTrieeNue(chemin.c_str()));
    }
}

void BM_LireRepertoireTrie100000(benchmark::State& etat)
{
    Application& application = *dossiers().trie;
    for (auto _ : etat) {
        application.lireRepertoire();
    }
}

// A folder that the rows hold whole: every name is sorted.
void BM_LectureTrieeNue4000(benchmark::State& etat)
{
    const std::string chemin = dossiers().execution.chemin("quatre-mille/");
    for (auto _ : etat) {
        benchmark::DoNotOptimize(lectureTrieeNue(chemin.c_str()));
    }
}

void BM_LireRepertoireTrie4000(benchmark::State& etat)
{
    Application& application = *dossiers().quatreMilleTrie;
    for (auto _ : etat) {
        application.lireRepertoire();
    }
}

void BM_SautPage100000(benchmark::State& etat)
{
    const Application::Contenu contenu = dossiers().centMille->getSonContenu();
    for (auto _ : etat) {
        benchmark::DoNotOptimize(Interface::sauterPage(contenu, {0, 0, 0}, 3, 1));
    }
}

void BM_SautLettreSuivante100000(benchmark::State& etat)
{
    const Application::Contenu contenu = dossiers().centMille->getSonContenu();
    for (auto _ : etat) {
        benchmark::DoNotOptimize(Interface::sauterLettre(contenu, {0, 0, 0}, 3, 1));
    }
}

void BM_SautLettrePrecedente100000(benchmark::State& etat)
{
    const Application::Contenu contenu = dossiers().centMille->getSonContenu();
    const int derniere = Application::LIGNES - 1;
    for (auto _ : etat) {
        benchmark::DoNotOptimize(
            Interface::sauterLettre(contenu, {derniere, 3, derniere - 2}, 3, -1));
    }
}

BENCHMARK(BM_LectureNue4000);
BENCHMARK(BM_LireRepertoire4000);
BENCHMARK(BM_LireRepertoire100000);
BENCHMARK(BM_LectureTrieeNue100000);
BENCHMARK(BM_LireRepertoireTrie100000);
BENCHMARK(BM_LectureTrieeNue4000);
BENCHMARK(BM_LireRepertoireTrie4000);
BENCHMARK(BM_SautPage100000);
BENCHMARK(BM_SautLettreSuivante100000);
BENCHMARK(BM_SautLettrePrecedente100000);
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
    if (argc == 2 && std::strcmp(argv[1], "--rss") == 0) {
        // The song folder alone, read in the directory's order, then sorted.
        Execution execution;
        chansons(execution, "chansons/");
        execution.modeleSeul("chansons/", 4);
        std::unique_ptr<Application> application(new Application());
        std::printf("peak_rss_kib_before=%ld\n", picMemoire());
        application->lireRepertoire();
        std::printf("peak_rss_kib_after_unsorted_read=%ld\n", picMemoire());
        application.reset();
        trierParNom(execution);
        application.reset(new Application());
        application->lireRepertoire();
        std::printf("peak_rss_kib_after_sorted_read=%ld\n", picMemoire());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
