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
    // Instant du plus récent relevé gardé ; absent sans relevé.
    std::optional<std::uint64_t> DernierInstant() const {
        if (nombre_ == 0) return std::nullopt;
        return dernier().Instant;
    }
    // Instant du plus ancien relevé gardé ; absent sans relevé.
    std::optional<std::uint64_t> PremierInstant() const {
        if (nombre_ == 0) return std::nullopt;
        return anneau_[debut_].Instant;
    }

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

// Ce qui a passé entre deux relevés d'un compteur. Un compteur qui recule
// a soit fait le tour de 32 bits (pilotes anciens), soit été remis à zéro
// (interface recréée) : le tour seulement s'il est plausible, sinon la
// remise à zéro, qui ne montre jamais un débit qui n'a pas eu lieu.
std::uint64_t Ecart(std::uint64_t ancien, std::uint64_t nouveau);

// Débits en octets par seconde (A : reçus, B : envoyés) ; un compteur qui
// recule a été remis à zéro ou a fait le tour : compté par `ecart`.
struct Debits {
    std::uint64_t Recus = 0;
    std::uint64_t Envoyes = 0;
    bool operator==(const Debits&) const = default;
};
std::optional<Debits> DebitsReseau(const TEchantillons& e,
                                   std::uint64_t (*ecart)(std::uint64_t, std::uint64_t));
