// Coût de chaque lecture des sondes, sur l'hôte Linux, sur l'arbre d'un
// portable (batteries et températures, que ce serveur n'a pas) et sur la
// machine simulée. Le compteur « allocations » compte les allocations par
// itération : une lecture où rien n'a changé n'en fait aucune.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "plateforme/linux/CapteursLinux.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "probes/Disques.h"
#include "probes/Mesures.h"
#include "socle/Vues.h"

#include "CompteAllocations.h"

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

// Allocations faites depuis sa construction, rendues par itération.
class CompteParIteration {
public:
    explicit CompteParIteration(benchmark::State& s) : s_(s), depart_(allocations.load()) {}
    ~CompteParIteration() {
        const auto n = s_.iterations();
        s_.counters["allocations"] = benchmark::Counter(double(allocations.load() - depart_) /
                                                        double(n ? n : 1));
    }

private:
    benchmark::State& s_;
    long depart_;
};

// Une itération par rafraîchissement, espacées de 1 ms comme au plus court :
// une lecture partagée dans un rafraîchissement n'aide pas le suivant, et le
// noyau refroidit entre deux comme dans le programme.
template <class Rafraichir>
void ParRafraichissement(benchmark::State& s, Rafraichir&& rafraichir) {
    rafraichir();
    CompteParIteration compte(s);
    for (auto _ : s) {
        auto debut = std::chrono::steady_clock::now();
        rafraichir();
        auto fin = std::chrono::steady_clock::now();
        s.SetIterationTime(std::chrono::duration<double>(fin - debut).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// La lecture elle-même : pread sur le descripteur gardé, puis analyse.
void LinuxMeminfo(benchmark::State& s) {
    FichierGarde f("/proc/meminfo");
    for (auto _ : s) {
        char tampon[4096];
        benchmark::DoNotOptimize(parseMeminfo(f.Lire(tampon, sizeof tampon)));
    }
}
BENCHMARK(LinuxMeminfo);

// Les capteurs que montrent les moniteurs du bureau, chacun lu comme au
// rafraîchissement, après une première lecture (les vecteurs gardés sont
// alors à leur taille).
void LinuxStatProcesseur(benchmark::State& s) {
    CapteursLinux c("");
    benchmark::DoNotOptimize(c.Processeur());
    CompteParIteration compte(s);
    for (auto _ : s) benchmark::DoNotOptimize(c.Processeur());
}
BENCHMARK(LinuxStatProcesseur);

void LinuxNetDev(benchmark::State& s) {
    CapteursLinux c("");
    std::vector<CompteursInterface> interfaces;
    c.Reseau(interfaces);
    CompteParIteration compte(s);
    for (auto _ : s) benchmark::DoNotOptimize(c.Reseau(interfaces));
}
BENCHMARK(LinuxNetDev);

// L'échange sur son propre descripteur de /proc/meminfo...
void LinuxEchange(benchmark::State& s) {
    CapteursLinux c("");
    benchmark::DoNotOptimize(c.Echange());
    CompteParIteration compte(s);
    for (auto _ : s) benchmark::DoNotOptimize(c.Echange());
}
BENCHMARK(LinuxEchange);

// ... et comme le programme le construit, sur la lecture de la mémoire :
// seul dans son rafraîchissement, il la refait.
void LinuxEchangePartage(benchmark::State& s) {
    ICapteurs& c = Hote().capteursLinux;
    ParRafraichissement(s, [&] { benchmark::DoNotOptimize(c.Echange()); });
}
BENCHMARK(LinuxEchangePartage)->UseManualTime()->Iterations(500);

void LinuxInstantMs(benchmark::State& s) {
    CapteursLinux c("");
    CompteParIteration compte(s);
    for (auto _ : s) benchmark::DoNotOptimize(c.InstantMs());
}
BENCHMARK(LinuxInstantMs);

// Batteries et températures ne sont relues qu'une fois leur fenêtre passée
// (2 s, 1 s) : chaque itération prend ses propres capteurs, lus une fois
// puis attendus au-delà de la fenêtre, pour mesurer une vraie relecture où
// rien n'a changé, et pas la valeur gardée.
template <class Lire>
void Relecture(benchmark::State& s, const std::string& racine, std::chrono::milliseconds fenetre,
               Lire&& lire) {
    std::vector<std::unique_ptr<CapteursLinux>> capteurs;
    for (benchmark::IterationCount i = 0; i < s.max_iterations; ++i) {
        capteurs.push_back(std::make_unique<CapteursLinux>(racine));
        lire(*capteurs.back());
    }
    std::this_thread::sleep_for(fenetre + std::chrono::milliseconds(20));
    std::size_t suivant = 0;
    CompteParIteration compte(s);
    for (auto _ : s) benchmark::DoNotOptimize(lire(*capteurs[suivant++]));
}

constexpr std::chrono::milliseconds FenetreBatteries{2000}, FenetreTemperature{1000};
constexpr int Relectures = 50;   // autant de capteurs ouverts : une dizaine de descripteurs chacun

void LinuxBatteries(benchmark::State& s) {
    Relecture(s, "", FenetreBatteries, [](CapteursLinux& c) { return c.Batteries().has_value(); });
}
BENCHMARK(LinuxBatteries)->Iterations(Relectures);

void LinuxTemperatureMax(benchmark::State& s) {
    Relecture(s, "", FenetreTemperature,
              [](CapteursLinux& c) { return c.TemperatureMax().has_value(); });
}
BENCHMARK(LinuxTemperatureMax)->Iterations(Relectures);

// L'arbre d'un portable : une batterie, le secteur, la pile d'une souris
// (écartée), trois sondes hwmon et une zone thermique.
const std::string Portable = MPX_FIXTURES "/capteurs/portable";

void PortableBatteries(benchmark::State& s) {
    bool lues = true;
    Relecture(s, Portable, FenetreBatteries, [&](CapteursLinux& c) {
        const auto& b = c.Batteries();
        lues = lues && b && b->Charge == 64;
        return b.has_value();
    });
    if (!lues) s.SkipWithError("batterie du portable mal lue");
}
BENCHMARK(PortableBatteries)->Iterations(Relectures);

void PortableTemperatureMax(benchmark::State& s) {
    bool lues = true;
    Relecture(s, Portable, FenetreTemperature, [&](CapteursLinux& c) {
        const auto& t = c.TemperatureMax();
        lues = lues && t && t->Degres == 54.0;
        return t.has_value();
    });
    if (!lues) s.SkipWithError("température du portable mal lue");
}
BENCHMARK(PortableTemperatureMax)->Iterations(Relectures);

// Dans la fenêtre, ce que coûtent la plupart des rafraîchissements : la
// valeur gardée.
void PortableValeursGardees(benchmark::State& s) {
    CapteursLinux c(Portable);
    c.Batteries();
    c.TemperatureMax();
    CompteParIteration compte(s);
    for (auto _ : s) {
        benchmark::DoNotOptimize(c.Batteries());
        benchmark::DoNotOptimize(c.TemperatureMax());
    }
}
BENCHMARK(PortableValeursGardees);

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
