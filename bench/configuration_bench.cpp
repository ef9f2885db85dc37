// Configuration complète (255 alertes, 255 icônes, 255 événements, ~80 ko) :
// chargement et sauvegarde sur la machine simulée, sauvegarde sur Linux
// (un remplacement atomique avec fsync compris).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "config/Chargement.h"
#include "config/Etat.h"
#include "config/Sauvegarde.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/InterfaceEnregistreuse.h"

namespace {

// Listes pleines, genres variés pour que chaque forme de section soit écrite.
void Remplir(TEtat& e) {
    // Each turn adds one entry to all three lists. The index n stops at 254, so the values derived
    // from it below stay within their narrow integer types: Seuil peaks at 264, X at 762 and Y at
    // 508.
    for (int n = 0; n < 255; ++n) {
        auto a = std::make_unique<TAvertissement>();
        // The modulo cycles through codes 1 to 6 and never yields 0: n = 5 gives 6, n = 6 gives 1
        // again.
        a->Ressource = GenreDuCode<GenreAlerte>(1 + n % 6);
        a->Seuil = static_cast<std::int16_t>(10 + n);
        a->Unite = GenreDuCode<UniteAlerte>(1 + n % 4);
        a->Disque = "C";
        e.Avertissement.push_back(std::move(a));

        auto i = std::make_unique<TIcone>();
        i->Nom = "Programme " + std::to_string(n);
        i->Ligne = "C:\\OUTILS\\PROG" + std::to_string(n) + ".EXE";
        i->Param = "/x /y";
        i->Rep = "C:\\OUTILS";
        i->FichierIcone = "C:\\OUTILS\\PROG.ICO";
        i->X = static_cast<std::int16_t>(n * 3);
        i->Y = static_cast<std::int16_t>(n * 2);
        e.Icones.push_back(std::move(i));

        auto v = std::make_unique<TEvenement>();
        v->Type = GenreDuCode<GenreEvenement>(1 + n % 3);
        // Unlike Type, these two cycles start at 0: Jour runs from 0 to 39 and Mois from 0 to 12,
        // so n = 40 gives Jour 0 with Mois 1.
        v->Jour = GenreDuCode<JourEvenement>(n % 40);
        v->Mois = GenreDuCode<MoisEvenement>(n % 13);
        v->Heure = "12:30";
        v->Message = "Réunion numéro " + std::to_string(n);
        v->Nom = "Tâche " + std::to_string(n);
        v->Ligne = "C:\\OUTILS\\PROG.EXE";
        v->Param = "/x";
        v->Rep = "C:\\OUTILS";
        v->Source = "C:\\DONNEES";
        v->Destination = "A:\\";
        v->Attributs = 0x27;
        v->Compresseur = static_cast<std::uint8_t>(n % 5);
        e.Evenement.push_back(std::move(v));
    }
}

void BM_ChargementSimule(benchmark::State& etat) {
    PlateformeSimulee m;
    InterfaceEnregistreuse iu;
    {
        // This state lives only long enough to write the file into m; the timed loop then loads
        // from m alone.
        TEtat plein(m, iu);
        Remplir(plein);
        SauverConfiguration(plein);
    }
    // The size is taken once, before timing; a missing file counts as 0 octets.
    etat.counters["octets"] = static_cast<double>(
        m.profilsSimules.FichierUtf8("Moniplex.ini").value_or("").size());
    for (auto _ : etat) {
        // A fresh state each turn keeps entries from piling up across loads; its construction and
        // destruction are therefore timed too.
        TEtat e(m, iu);
        ChargerConfiguration(e);
        benchmark::DoNotOptimize(e.Evenement.size());
    }
}
BENCHMARK(BM_ChargementSimule)->Unit(benchmark::kMillisecond);

// Chaque tour réécrit le fichier déjà plein, comme un second « Sauver ».
void Sauver(benchmark::State& etat, Plateforme& m) {
    InterfaceEnregistreuse iu;
    TEtat e(m, iu);
    Remplir(e);
    // This untimed save creates the file, so that even the first timed turn is a rewrite.
    SauverConfiguration(e);
    for (auto _ : etat) {
        // Flipping the lowest bit makes each save differ from the previous one while the value
        // only alternates between two neighbours, such as 4 and 5.
        e.Config.Rafraichissement = static_cast<std::uint16_t>(e.Config.Rafraichissement ^ 1);
        SauverConfiguration(e);
    }
}

void BM_SauvegardeSimulee(benchmark::State& etat) {
    PlateformeSimulee m;
    Sauver(etat, m);
}
BENCHMARK(BM_SauvegardeSimulee)->Unit(benchmark::kMillisecond);

struct RepertoireTemporaire {
    std::filesystem::path Chemin;
    RepertoireTemporaire() {
        // A writable array is required, since mkdtemp replaces the XXXXXX in place.
        char modele[] = "/tmp/configuration-bench-XXXXXX";
        Chemin = mkdtemp(modele);
    }
    ~RepertoireTemporaire() { std::filesystem::remove_all(Chemin); }
};

void BM_SauvegardeLinux(benchmark::State& etat) {
    // Declared before m, so destroyed after it: the directory outlives the platform that uses it.
    RepertoireTemporaire rep;
    CheminsLinux c;
    c.RepertoireWindows = c.RepertoireEtat = c.RepertoireDonnees = c.RepertoireExecution =
        c.RepertoireExecutable = rep.Chemin.string();
    PlateformeLinux m(c);
    Sauver(etat, m);
}
BENCHMARK(BM_SauvegardeLinux)->Unit(benchmark::kMillisecond);

}   // namespace
