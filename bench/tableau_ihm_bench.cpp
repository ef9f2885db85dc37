// Coût d'un rafraîchissement de la vraie fenêtre, peinture comprise (Qt hors
// écran, ou xcb si QT_QPA_PLATFORM le demande), sur la machine simulée : rien
// de changé, les deux lignes de mémoire changées (le cas de tous les
// rafraîchissements sur un bureau), puis tout changé. Le compteur
// « allocations » compte les allocations par rafraîchissement.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "config/Etat.h"
#include "dashboard/Monifrm.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

#include "CompteAllocations.h"

namespace {

QApplication& Application() {
    static int argc = 1;
    static char nom[] = "tableau_ihm_bench";
    static char* argv[] = {nom, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Jamais détruite : détruite à la sortie, après les objets globaux de Qt
    // (périphériques d'entrée), elle faisait planter le banc en fin de mesure.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// La fenêtre montrée, une unité C: sur sa ligne ; le rafraîchissement est
// appelé comme sa minuterie l'appelle, puis la peinture qu'il a demandée.
struct Banc {
    PlateformeSimulee p;
    InterfaceEnregistreuse iu;
    TEtat etat{p, iu};
    std::unique_ptr<TMoniplexForm> fenetre;

    // souple : les largeurs de l'hôte Linux (lignes élargies au besoin).
    explicit Banc(bool souple = false) {
        Application();
        p.Usages().LargeursSouples = souple;
        p.disquesSimules.DisqueDur('C', 300 * 1024 * 1024, 500 * 1024 * 1024);
        p.profilsSimules.PoserFichierUtf8("Moniplex.ini", "[Config]\r\nListeDisques=C\r\n");
        fenetre = std::make_unique<TMoniplexForm>(etat);
        fenetre->show();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        iu.Effacer();
    }

    // Hors ligne : callgrind peut ne compter qu'elle (--toggle-collect=*UnRafraichissement*).
    __attribute__((noinline)) void UnRafraichissement() {
        fenetre->MinuterieTimer();
        QCoreApplication::sendPostedEvents();
    }

    template <class F>
    void Mesurer(benchmark::State& state, F&& changer) {
        long ticks = 0;
        const long depart = allocations.load();
        for (auto _ : state) {
            changer(ticks);
            UnRafraichissement();
            ++ticks;
        }
        state.counters["allocations"] = benchmark::Counter(double(allocations.load() - depart) /
                                                           double(ticks ? ticks : 1));
        if (!iu.TextesBoites().empty()) state.SkipWithError("un rafraîchissement a échoué");
    }
};

// Argument 1 : aux largeurs souples de l'hôte Linux (une mesure par texte
// changé, rien de plus) ; 0 : la géométrie du dessin.
void RafraichissementFenetreInchange(benchmark::State& state) {
    Banc banc(state.range(0) != 0);
    banc.Mesurer(state, [](long) {});
}
BENCHMARK(RafraichissementFenetreInchange)->Arg(0)->Arg(1);

void RafraichissementFenetreMemoire(benchmark::State& state) {
    Banc banc(state.range(0) != 0);
    MemoireSimulee& m = banc.p.memoireSimulee;
    banc.Mesurer(state, [&](long i) {
        const int d = int(i % 7);
        m.MemoireLibre = 12 * 1024 * 1024 + d * 4096;
        m.Info.PagesLibres = 1024 + d;
    });
}
BENCHMARK(RafraichissementFenetreMemoire)->Arg(0)->Arg(1);

void RafraichissementFenetreToutChange(benchmark::State& state) {
    Banc banc;
    MemoireSimulee& m = banc.p.memoireSimulee;
    UniteSimulee& c = banc.p.disquesSimules.Unite('C');
    banc.Mesurer(state, [&](long i) {
        const int d = int(i & 1);
        m.MemoireLibre = 12 * 1024 * 1024 + d * 4096;
        m.Info.PagesLibres = 1024 + d;
        m.Ressources = {70 + d, 80 + d, 75 + d};
        c.Libre = 300 * 1024 * 1024 + d * 50 * 1024 * 1024;
    });
}
BENCHMARK(RafraichissementFenetreToutChange);

}   // namespace
