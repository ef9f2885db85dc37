// Coût de chaque lecture des sondes, sur l'hôte Linux et sur la machine simulée.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "plateforme/linux/CapteursLinux.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "probes/Disques.h"
#include "probes/Mesures.h"
#include "socle/Vues.h"

namespace {
PlateformeLinux& Hote() {
    static PlateformeLinux p;
    return p;
}

struct VueMuette : IVueLigne {
    void EcrireTexte(const std::string&) override {}
    void EcrireBulle(const std::string&) override {}
    void DessinerJauge(int) override {}
};

// La première case d'unité et sa vue muette.
struct VuesMuettes : IVuesDisques {
    VueMuette vue;
    IVueLigne* Disque(int casier) override { return casier == 1 ? &vue : nullptr; }
};

// La lecture elle-même : pread sur le descripteur gardé, puis analyse.
void LinuxMeminfo(benchmark::State& s) {
    FichierGarde f("/proc/meminfo");
    for (auto _ : s) {
        char tampon[4096];
        benchmark::DoNotOptimize(parseMeminfo(f.Lire(tampon, sizeof tampon)));
    }
}
BENCHMARK(LinuxMeminfo);

// Les capteurs que montrent les moniteurs du bureau : /proc/stat (la ligne
// « cpu » seule) et /proc/net/dev, sur descripteurs gardés, puis analyse.
void LinuxStatProcesseur(benchmark::State& s) {
    CapteursLinux c("");
    for (auto _ : s) benchmark::DoNotOptimize(c.Processeur());
}
BENCHMARK(LinuxStatProcesseur);

void LinuxNetDev(benchmark::State& s) {
    CapteursLinux c("");
    std::vector<CompteursInterface> interfaces;
    for (auto _ : s) benchmark::DoNotOptimize(c.Reseau(interfaces));
}
BENCHMARK(LinuxNetDev);

// Une itération par rafraîchissement, espacées de 1 ms comme au plus court :
// une lecture partagée dans un rafraîchissement n'aide pas le suivant, et le
// noyau refroidit entre deux comme dans le programme.
template <class Rafraichir>
void ParRafraichissement(benchmark::State& s, Rafraichir&& rafraichir) {
    for (auto _ : s) {
        auto debut = std::chrono::steady_clock::now();
        rafraichir();
        auto fin = std::chrono::steady_clock::now();
        s.SetIterationTime(std::chrono::duration<double>(fin - debut).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Les lectures de mémoire d'un rafraîchissement : libre, puis MEMMANINFO
// trois fois (texte physique et deux pourcentages).
void LinuxMemoireParRafraichissement(benchmark::State& s) {
    IMemoire& m = Hote().Memoire();
    ParRafraichissement(s, [&] {
        benchmark::DoNotOptimize(m.GetFreeSpace());
        for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(m.MemManInfo());
    });
}
BENCHMARK(LinuxMemoireParRafraichissement)->UseManualTime()->Iterations(500);

void LinuxRessources(benchmark::State& s) {
    IMemoire& m = Hote().Memoire();
    auto tas = static_cast<TasRessources>(s.range(0));
    ParRafraichissement(s, [&] { benchmark::DoNotOptimize(m.GetFreeSystemResources(tas)); });
}
BENCHMARK(LinuxRessources)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"tas"})
    ->UseManualTime()
    ->Iterations(500);

void LinuxGetDiskFreeSpace(benchmark::State& s) {
    IDisques& d = Hote().Disques();
    ParRafraichissement(s, [&] { benchmark::DoNotOptimize(d.GetDiskFreeSpace(3)); });
}
BENCHMARK(LinuxGetDiskFreeSpace)->UseManualTime()->Iterations(500);

// Taille puis espace libre de C:, comme à chaque rafraîchissement.
void LinuxTailleEtLibre(benchmark::State& s) {
    IDisques& d = Hote().Disques();
    ParRafraichissement(s, [&] {
        benchmark::DoNotOptimize(TailleLecteur(d, true, 3));
        benchmark::DoNotOptimize(EspaceLibre(d, true, 3));
    });
}
BENCHMARK(LinuxTailleEtLibre)->UseManualTime()->Iterations(500);

void LinuxActualiserLigneDisque(benchmark::State& s) {
    TLignesDisques lignes{};
    VuesMuettes vues;
    InitialiserLigneDisque(lignes, 1, 3);
    ParRafraichissement(s, [&] { ActualiserLigneDisque(lignes, 1, Hote(), true, true, vues); });
}
BENCHMARK(LinuxActualiserLigneDisque)->UseManualTime()->Iterations(500);

// Toutes les sondes d'un rafraîchissement : mémoire, trois réserves, C:.
void LinuxSondesDUnRafraichissement(benchmark::State& s) {
    IMemoire& m = Hote().Memoire();
    IDisques& d = Hote().Disques();
    ParRafraichissement(s, [&] {
        benchmark::DoNotOptimize(m.GetFreeSpace());
        for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(m.MemManInfo());
        for (int t = 0; t < 3; ++t)
            benchmark::DoNotOptimize(m.GetFreeSystemResources(static_cast<TasRessources>(t)));
        unsigned mode = d.SetErrorMode(1);
        benchmark::DoNotOptimize(TailleLecteur(d, true, 3));
        d.SetErrorMode(mode);
        benchmark::DoNotOptimize(EspaceLibre(d, true, 3));
    });
}
BENCHMARK(LinuxSondesDUnRafraichissement)->UseManualTime()->Iterations(500);

void SimuleeMemoire(benchmark::State& s) {
    PlateformeSimulee p;
    IMemoire& m = p.Memoire();
    for (auto _ : s) {
        benchmark::DoNotOptimize(LireMemoireLibre(m));
        benchmark::DoNotOptimize(LireMemoirePhysiqueLibre(m));
        benchmark::DoNotOptimize(LireRessources(m, TasRessources::Systeme));
    }
}
BENCHMARK(SimuleeMemoire);

void SimuleeTexteMemoireLibre(benchmark::State& s) {
    PlateformeSimulee p;
    const int mode = static_cast<int>(s.range(0));
    TDernieresMesures mesures;
    for (auto _ : s) benchmark::DoNotOptimize(TexteMemoireLibre(p, mode, mesures));
}
BENCHMARK(SimuleeTexteMemoireLibre)->Arg(1)->Arg(2)->ArgNames({"mode"});

// Ligne de disque inchangée : deux sondes, aucun texte.
void SimuleeActualiserLigneDisque(benchmark::State& s) {
    PlateformeSimulee p;
    TLignesDisques lignes{};
    VuesMuettes vues;
    InitialiserLigneDisque(lignes, 1, 3);
    for (auto _ : s) {
        ActualiserLigneDisque(lignes, 1, p, true, true, vues);
        p.disquesSimules.LecteursSondes.clear();
        p.disquesSimules.ModesPendantSondes.clear();
        p.disquesSimules.ModesDemandes.clear();
    }
}
BENCHMARK(SimuleeActualiserLigneDisque);
}   // namespace
