// Lecture partagée : la première lecture d'une quantité sert aux suivantes
// du même rafraîchissement.
#pragma once

#include <chrono>

// Un rafraîchissement demande plusieurs fois la même quantité à quelques
// microsecondes d'écart (mémoire libre puis MEMMANINFO, taille puis espace
// libre d'une unité) : la première lecture sert aux suivantes. La fenêtre
// est bien plus courte que le plus court rafraîchissement (1 ms) : une
// lecture ne passe jamais au rafraîchissement suivant.
inline constexpr std::chrono::microseconds FenetrePartage{250};

template <class T>
class LecturePartagee {
public:
    // Une fenêtre plus longue pour ce qui change rarement (une limite du
    // noyau) : relue au plus une fois par fenêtre.
    LecturePartagee() = default;
    explicit LecturePartagee(std::chrono::steady_clock::duration fenetre) : fenetre_(fenetre) {}

    template <class Lire>
    const T& Obtenir(Lire&& lire) {
        auto maintenant = std::chrono::steady_clock::now();
        if (!lue_ || maintenant - lueA_ >= fenetre_) {
            // Compté depuis le début de la lecture : une lecture lente ne
            // prolonge pas la fenêtre jusqu'au rafraîchissement suivant.
            valeur_ = lire();
            lue_ = true;
            lueA_ = maintenant;
        }
        return valeur_;
    }
    void Oublier() { lue_ = false; }

private:
    std::chrono::steady_clock::duration fenetre_ = FenetrePartage;
    T valeur_{};
    bool lue_ = false;
    std::chrono::steady_clock::time_point lueA_{};
};
