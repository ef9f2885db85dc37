// Coût d'un battement de rafraîchissement : rien de changé (machine simulée
// et hôte Linux), puis tout changé. Le compteur « allocations » compte les
// allocations par battement.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

#include "config/Etat.h"
#include "config/LignesFixes.h"
#include "dashboard/Cycle.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

#include "CompteAllocations.h"

namespace {

struct LigneMuette : IVueLigne {
    void EcrireTexte(const std::string& t) override { benchmark::DoNotOptimize(t.data()); }
    void EcrireBulle(const std::string& b) override { benchmark::DoNotOptimize(b.data()); }
    void DessinerJauge(int p) override { benchmark::DoNotOptimize(p); }
};

struct TableauMuet : IVueTableau {
    LigneMuette lignes[NombreLignesFixes];
    LigneMuette disque;   // la seule case d'unité montrée, la première
    IVueLigne& Ligne(LigneFixe l) override { return lignes[int(l)]; }
    IVueLigne* Disque(int casier) override { return casier == 1 ? &disque : nullptr; }
    void EcrireDateHeure(const std::string& t) override { benchmark::DoNotOptimize(t.data()); }
    int IntervalleHorloge() override { return 1000; }
    void ArmerHorloge(int) override {}
};

// Une machine, son état et des vues muettes ; chaque ligne affichée, avec
// l'unité C et sa ligne de disque.
template <class P>
struct Banc {
    P p;
    InterfaceEnregistreuse iu;
    TEtat etat{p, iu};
    TableauMuet vue;

    Banc() {
        if constexpr (std::is_same_v<P, PlateformeSimulee>)
            p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
        InitialiserLigneDisque(etat.LignesDisques, 1, 3);
        etat.Config.NombreDisques = 1;
        etat.Config.AfficherDisques = true;
    }

    template <class F>
    void Mesurer(benchmark::State& state, F&& avant) {
        MontrerRendu(etat, TicRafraichissement(etat, vue));
        long ticks = 0;
        const long depart = allocations.load();
        for (auto _ : state) {
            avant(ticks);
            MontrerRendu(etat, TicRafraichissement(etat, vue));
            ++ticks;
        }
        state.counters["allocations"] = benchmark::Counter(double(allocations.load() - depart) /
                                                           double(ticks ? ticks : 1));
        if (!iu.Appels.empty()) state.SkipWithError("un battement a échoué");
    }
};

void RafraichissementInchangeSimule(benchmark::State& state) {
    Banc<PlateformeSimulee> banc;
    banc.Mesurer(state, [](long) {});
}
BENCHMARK(RafraichissementInchangeSimule);

// Les cinq lignes des capteurs montrées (capteurs décrits, une milliseconde
// de plus à chaque battement, compteurs immobiles) : ce qu'elles ajoutent à
// un battement sans changement, relevés tous les 250 battements compris.
void RafraichissementInchangeSimuleCapteurs(benchmark::State& state) {
    Banc<PlateformeSimulee> banc;
    banc.p.Usages().BureauLinux = true;
    banc.p.BrancherCapteurs();
    CapteursSimules& c = banc.p.capteursSimules;
    c.Temps = TempsProcesseur{1000, 4000};
    c.InfoEchange_ = InfoEchange{1 << 30, 1 << 29};
    c.Temperature_ = Temperature{54, 90.0, "coretemp Package id 0"};
    c.Batteries_ = EtatBatteries{64, false, 130};
    c.Interfaces = {{"enp3s0", 1000, 1000}, {"wlp2s0", 1000, 1000}};
    TConfig& k = banc.etat.Config;
    k.Processeur = k.Echange = k.Temperature = k.Batterie = k.Reseau = true;
    banc.Mesurer(state, [&](long) { ++c.Instant; });
}
BENCHMARK(RafraichissementInchangeSimuleCapteurs);

// Sur l'hôte, les lectures bougent d'elles-mêmes : c'est le coût réel. Les
// battements sont espacés de 1 ms, comme au plus court dans le programme :
// collés l'un à l'autre, une lecture partagée servirait au suivant et le
// noyau resterait chaud, ce qui cacherait l'essentiel des lectures.
// Battements espacés de 1 ms sur l'hôte, chacun chronométré seul.
void MesurerEspaces(benchmark::State& state, Banc<PlateformeLinux>& banc) {
    MontrerRendu(banc.etat, TicRafraichissement(banc.etat, banc.vue));
    const long depart = allocations.load();
    long ticks = 0;
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        MontrerRendu(banc.etat, TicRafraichissement(banc.etat, banc.vue));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
        ++ticks;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.counters["allocations"] = benchmark::Counter(double(allocations.load() - depart) /
                                                       double(ticks ? ticks : 1));
    if (!banc.iu.Appels.empty()) state.SkipWithError("un battement a échoué");
}

void RafraichissementLinux(benchmark::State& state) {
    Banc<PlateformeLinux> banc;
    MesurerEspaces(state, banc);
}
BENCHMARK(RafraichissementLinux)->UseManualTime()->Iterations(1000);

// Chaque ligne des capteurs de plus, seule, sur l'hôte, espacée de 1 ms
// comme au plus court : son coût réel s'ajoute à celui des lignes de
// toujours (RafraichissementLinux). La batterie et la température se lisent
// dans l'arbre /sys d'un portable (ce serveur n'en a pas) : des fichiers
// ordinaires, plus rapides qu'une batterie lue par l'ACPI.
void RafraichissementLinuxAvec(benchmark::State& state, std::vector<bool TConfig::*> lignes,
                               bool portable) {
    Banc<PlateformeLinux> banc;
    CapteursLinux arbre(std::string(MPX_FIXTURES) + "/capteurs/portable");
    if (portable) banc.p.BrancherCapteurs(arbre);
    for (bool TConfig::*l : lignes) banc.etat.Config.*l = true;
    for (const TDescriptionLigne& d : LignesFixes)
        for (bool TConfig::*l : lignes)
            if (d.Montree[0].Reglage == l && !LigneDisponible(d, banc.p)) {
                state.SkipWithError("ligne absente de cette machine");
                return;
            }
    MesurerEspaces(state, banc);
}
BENCHMARK_CAPTURE(RafraichissementLinuxAvec, Processeur,
                  std::vector<bool TConfig::*>{&TConfig::Processeur}, false)
    ->UseManualTime()
    ->Iterations(1000);
BENCHMARK_CAPTURE(RafraichissementLinuxAvec, Reseau, std::vector<bool TConfig::*>{&TConfig::Reseau},
                  false)
    ->UseManualTime()
    ->Iterations(1000);
BENCHMARK_CAPTURE(RafraichissementLinuxAvec, Echange,
                  std::vector<bool TConfig::*>{&TConfig::Echange}, false)
    ->UseManualTime()
    ->Iterations(1000);
BENCHMARK_CAPTURE(RafraichissementLinuxAvec, TemperaturePortable,
                  std::vector<bool TConfig::*>{&TConfig::Temperature}, true)
    ->UseManualTime()
    ->Iterations(1000);
BENCHMARK_CAPTURE(RafraichissementLinuxAvec, BatteriePortable,
                  std::vector<bool TConfig::*>{&TConfig::Batterie}, true)
    ->UseManualTime()
    ->Iterations(1000);
BENCHMARK_CAPTURE(RafraichissementLinuxAvec, ProcesseurEtReseau,
                  std::vector<bool TConfig::*>{&TConfig::Processeur, &TConfig::Reseau}, false)
    ->UseManualTime()
    ->Iterations(1000);

void RafraichissementToutChangeSimule(benchmark::State& state) {
    Banc<PlateformeSimulee> banc;
    MemoireSimulee& m = banc.p.memoireSimulee;
    UniteSimulee& c = banc.p.disquesSimules.Unite('C');
    banc.Mesurer(state, [&](long i) {
        const int d = int(i & 1);
        m.MemoireLibre = 12 * 1024 * 1024 + d * 4096;
        m.Info.PagesLibres = 1024 + d;
        m.Ressources = {70 + d, 80 + d, 75 + d};
        c.Libre = 300 * 1024 * 1024 + d * 1024;
    });
}
BENCHMARK(RafraichissementToutChangeSimule);

void HorlogeSimulee_(benchmark::State& state) {
    PlateformeSimulee p;
    InterfaceEnregistreuse iu;
    TEtat etat(p, iu);
    TableauMuet vue;
    for (auto _ : state) MontrerRendu(etat, TicHorloge(etat, vue));
}
BENCHMARK(HorlogeSimulee_)->Name("BattementHorlogeSimule");

}   // namespace
