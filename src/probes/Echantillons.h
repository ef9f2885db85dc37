// Parts et débits tirés de deux relevés de compteurs (temps du processeur,
// octets d'une interface) : un relevé au plus tous les 250 ms, quelle que
// soit la période du rafraîchissement (à 1 ms, /proc/stat n'est pas relu
// mille fois par seconde), et la part portant sur la dernière seconde au
// moins. La première valeur vient dès qu'un intervalle a passé. Sans
// allocation : un anneau de relevés de taille fixe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// Un relevé : l'instant (ms d'une horloge monotone) et deux compteurs qui
// ne font que croître (occupé et total pour le processeur ; reçus et
// envoyés pour le réseau).
struct Releve {
    std::uint64_t Instant = 0;
    std::uint64_t A = 0;
    std::uint64_t B = 0;
};

class TEchantillons {
public:
    static constexpr std::uint64_t Pas = 250;        // ms entre deux relevés, au moins
    static constexpr std::uint64_t Fenetre = 1000;   // ms couverts par une part, au moins

    // Faut-il relever maintenant ? (le premier relevé, puis tous les Pas ms)
    bool Du(std::uint64_t instant) const {
        return nombre_ == 0 || instant >= dernier().Instant + Pas;
    }
    // Ajoute un relevé (à l'instant où Du l'a demandé).
    void Ajouter(const Releve& r);
    void Oublier() { nombre_ = 0; }

    // Le relevé le plus récent et celui d'au moins Fenetre ms plus tôt (à
    // défaut, le plus ancien gardé) ; absent tant qu'il n'y en a qu'un.
    struct Intervalle {
        Releve Debut, Fin;
    };
    std::optional<Intervalle> Dernier() const;

private:
    // Fenetre / Pas + 1 relevés couvrent la fenêtre ; un de plus pour la marge.
    static constexpr std::size_t Taille = Fenetre / Pas + 2;
    const Releve& dernier() const { return anneau_[(debut_ + nombre_ - 1) % Taille]; }
    std::array<Releve, Taille> anneau_{};
    std::size_t debut_ = 0, nombre_ = 0;
};

// Part libre du processeur, 0..100, sur un intervalle : 100 - occupé/total
// (A : occupé, B : total, en tops), arrondie au plus près.
std::optional<int> PartLibreProcesseur(const TEchantillons& e);

// Débits en octets par seconde (A : reçus, B : envoyés) ; un compteur qui
// recule a été remis à zéro ou a fait le tour : compté par `ecart`.
struct Debits {
    std::uint64_t Recus = 0;
    std::uint64_t Envoyes = 0;
};
std::optional<Debits> DebitsReseau(const TEchantillons& e,
                                   std::uint64_t (*ecart)(std::uint64_t, std::uint64_t));
