// Profils : lecture d'une clé d'un fichier de 255 sections (image gardée)
// et une écriture (réécriture atomique complète), sur les deux machines.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "plateforme/commun/Cp1252.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/simulee/PlateformeSimulee.h"

namespace {
// Serves both as the profile name given to the calls and as the file name under the temporary
// directory; the two must agree for the Linux reads to find the file.
const std::string Ini = "Moniplex.ini";

// 255 sections d'événements, dix clés chacune (environ 60 ko).
std::string GrandFichier() {
    std::string f = "[Config]\r\nNombreEvenements=255\r\n";
    for (int n = 0; n < 255; ++n) {
        // Numbered from 0 to 254: Evenement_254, read below, closes the file, and Evenement_128,
        // written below, sits near the middle. Changing the count means changing those names.
        f += "\r\n[Evenement_" + std::to_string(n) + "]\r\n";
        f += "Type=Tâche\r\nJour=Lundi\r\nMois=Tous\r\nHeure=12:30\r\nNom=Tâche " +
             std::to_string(n) +
             "\r\nCommande=C:\\OUTILS\\PROG.EXE\r\nParamètres=/x /y\r\n"
             "Répertoire=C:\\OUTILS\r\nModeLancement=Normal\r\nMessage=Bonjour\r\n";
    }
    return f;
}

struct RepertoireTemporaire {
    std::filesystem::path Chemin;
    RepertoireTemporaire() {
        char modele[] = "/tmp/profil-bench-XXXXXX";
        Chemin = mkdtemp(modele);
    }
    ~RepertoireTemporaire() { std::filesystem::remove_all(Chemin); }
};

// Every directory leads to the same temporary root, so the file placed there is the one the
// platform reads and rewrites.
CheminsLinux Chemins(const std::filesystem::path& racine) {
    CheminsLinux c;
    c.RepertoireWindows = racine.string();
    c.RepertoireEtat = c.RepertoireDonnees = c.RepertoireExecution = racine.string();
    c.RepertoireExecutable = racine.string();
    return c;
}

void LireDerniereSection(benchmark::State& etat, IProfils& p) {
    // Message is the last key of the last section, the farthest point for a search from the top.
    // This untimed call leaves the loop only the reads that follow the analysis.
    p.GetPrivateProfileString("Evenement_254", "Message", "", 250, Ini);   // analyse une fois
    for (auto _ : etat)
        benchmark::DoNotOptimize(
            p.GetPrivateProfileString("Evenement_254", "Message", "", 250, Ini));
}

void Ecrire(benchmark::State& etat, IProfils& p) {
    int i = 0;
    // The value runs from 0 to 59 and starts again, so each write changes the key: the first turn
    // replaces 12:30 with 0, the 61st replaces 59 with 0.
    for (auto _ : etat)
        p.WritePrivateProfileString("Evenement_128", std::string("Heure"), std::to_string(i++ % 60),
                                    Ini);
}

void BM_LectureSimulee(benchmark::State& etat) {
    PlateformeSimulee m;
    m.profilsSimules.PoserFichierUtf8(Ini, GrandFichier());
    LireDerniereSection(etat, m.Profils());
}
BENCHMARK(BM_LectureSimulee);

void PoserFichierLinux(const std::filesystem::path& rep) {
    // The stream is a temporary, flushed and closed at the end of the statement, so the file is
    // complete before the platform is built.
    std::ofstream(rep / Ini, std::ios::binary) << Utf8VersCp1252(GrandFichier());
}

void BM_LectureLinux(benchmark::State& etat) {
    RepertoireTemporaire rep;
    PoserFichierLinux(rep.Chemin);
    PlateformeLinux m(Chemins(rep.Chemin));
    LireDerniereSection(etat, m.Profils());
}
BENCHMARK(BM_LectureLinux);

void BM_EcritureSimulee(benchmark::State& etat) {
    PlateformeSimulee m;
    m.profilsSimules.PoserFichierUtf8(Ini, GrandFichier());
    Ecrire(etat, m.Profils());
}
BENCHMARK(BM_EcritureSimulee);

// Fichier temporaire, fsync, rename et fsync du répertoire : dominé par le disque.
void BM_EcritureLinux(benchmark::State& etat) {
    RepertoireTemporaire rep;
    PoserFichierLinux(rep.Chemin);
    PlateformeLinux m(Chemins(rep.Chemin));
    Ecrire(etat, m.Profils());
}
BENCHMARK(BM_EcritureLinux)->Unit(benchmark::kMicrosecond);

// Conversions d'une valeur de 249 caractères, toute ASCII ou accentuée.
const std::string ValeurAscii(249, 'x');
// Built directly in CP1252, where \xE9 is one byte. The pattern has 11 characters: 23 copies make
// 253, cut to 249, with 23 accented letters.
const std::string ValeurAccentuee = [] {
    std::string v;
    while (v.size() < 249) v += "R\xE9pertoire ";
    v.resize(249);
    return v;
}();

void BM_VersUtf8Ascii(benchmark::State& etat) {
    for (auto _ : etat) benchmark::DoNotOptimize(Cp1252VersUtf8(ValeurAscii));
}
BENCHMARK(BM_VersUtf8Ascii);

void BM_VersUtf8Accentuee(benchmark::State& etat) {
    for (auto _ : etat) benchmark::DoNotOptimize(Cp1252VersUtf8(ValeurAccentuee));
}
BENCHMARK(BM_VersUtf8Accentuee);

void BM_Vers1252Ascii(benchmark::State& etat) {
    for (auto _ : etat) benchmark::DoNotOptimize(Utf8VersCp1252(ValeurAscii));
}
BENCHMARK(BM_Vers1252Ascii);

void BM_Vers1252Accentuee(benchmark::State& etat) {
    // Converted outside the loop so that only the way back is timed. The 23 accents take two bytes
    // here, so 249 characters become 272 bytes.
    const std::string utf8 = Cp1252VersUtf8(ValeurAccentuee);
    for (auto _ : etat) benchmark::DoNotOptimize(Utf8VersCp1252(utf8));
}
BENCHMARK(BM_Vers1252Accentuee);
}   // namespace
