// Sons de l'hôte Linux : nom des événements du thème, et jamais d'attente
// pour l'appelant, même quand la lecture traîne.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "plateforme/linux/PlateformeLinux.h"

namespace {

using namespace std::chrono_literals;

PlateformeLinux& Hote() {
    CheminsLinux c;
    c.Racine = "/nulle-part-moniplex";   // aucun fichier réel de l'hôte
    static PlateformeLinux p(c);
    return p;
}

TEST(SonsLinux, EvenementsDuTheme) {
    const std::pair<unsigned, const char*> cas[] = {
        {0x30, "dialog-warning"},
        {0x40, "dialog-information"},
        {0x20, "dialog-question"},
        {0x10, "dialog-error"},
        {0, "bell"},
        {0xFFFFFFFFu, "bell"},
    };
    for (const auto& [son, nom] : cas) EXPECT_STREQ(SonsLinux::EvenementSon(son), nom) << son;
}

// Un joueur bloqué jusqu'au signal du test.
struct JoueurLent {
    std::mutex verrou;
    std::condition_variable signal;
    bool libre = false;
    std::vector<std::string> joues;

    void Jouer(const std::string& e) {
        std::unique_lock<std::mutex> l(verrou);
        signal.wait(l, [&] { return libre; });
        joues.push_back(e);
        signal.notify_all();
    }
    void Liberer() {
        std::lock_guard<std::mutex> l(verrou);
        libre = true;
        signal.notify_all();
    }
    bool Attendre(std::size_t n) {
        std::unique_lock<std::mutex> l(verrou);
        return signal.wait_for(l, 5s, [&] { return joues.size() >= n; });
    }
};

TEST(SonsLinux, NeBloqueJamaisLAppelant) {
    JoueurLent joueur;
    std::optional<SonsLinux> sons(std::in_place, Hote());
    sons->RemplacerJoueur([&](const std::string& e) { joueur.Jouer(e); });

    const auto debut = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) sons->MessageBeep(i == 0 ? 0x30 : 0x40);
    // Le joueur est bloqué : seul un appel qui ne l'attend pas revient.
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 2s);

    joueur.Liberer();
    ASSERT_TRUE(joueur.Attendre(2));
    sons.reset();   // rend la main : le fil s'arrête
    // Une rafale ne s'accumule pas : le premier en cours, quelques-uns en attente.
    ASSERT_GE(joueur.joues.size(), 2u);
    EXPECT_LE(joueur.joues.size(), 5u);
    EXPECT_EQ(joueur.joues[0], "dialog-warning");
    EXPECT_EQ(joueur.joues[1], "dialog-information");
}

TEST(SonsLinux, SansSonPasDeFil) {
    // Construit puis détruit sans jamais jouer : rien à attendre.
    const auto debut = std::chrono::steady_clock::now();
    { SonsLinux sons(Hote()); }
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 1s);
}

}   // namespace
