// Horloge de la machine simulée : l'heure ne bouge que quand le test la
// règle ou la fait avancer, pour des battements reproductibles.
#pragma once

#include <cstdint>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

// Calendrier grégorien proleptique, partagé par qui doit compter des jours.
bool EstBissextile(int annee);
int JoursDansMois(int annee, int mois);
// 1 dimanche .. 7 samedi.
int JourDeLaSemaine(int annee, int mois, int jour);

class HorlogeSimulee : public IHorloge {
public:
    explicit HorlogeSimulee(PlateformeSimulee&);

    DateHeure Maintenant() override { return courant_; }

    // Le jour de la semaine est recalculé ; une date invalide lève
    // std::invalid_argument.
    void Regler(const DateHeure& moment);
    void Regler(int annee, int mois, int jour, int heure = 0, int minute = 0, int seconde = 0,
                int milliseconde = 0);
    // Avance (ou recule, si négatif) de tant de millisecondes.
    void Avancer(std::int64_t millisecondes);

    // Millisecondes depuis le 1er janvier de l'an 1 à minuit : une échelle
    // continue pour les minuteries simulées.
    std::int64_t Instant() const;

    // Départ par défaut : samedi 23 novembre 1996, 12:00:00.
    static DateHeure Depart();

private:
    DateHeure courant_;
};
