// Service ISons de la machine Linux : les événements du thème de sons
// freedesktop, joués par libcanberra sur un fil à part.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "plateforme/Plateforme.h"

class PlateformeLinux;

class SonsLinux : public ISons {
public:
    explicit SonsLinux(PlateformeLinux&);
    ~SonsLinux() override;
    SonsLinux(const SonsLinux&) = delete;
    SonsLinux& operator=(const SonsLinux&) = delete;

    // Ne bloque jamais : le son est confié au fil des sons. Sans service de
    // son, rien ne se fait entendre et ce n'est pas une erreur.
    void MessageBeep(unsigned son) override;

    // Nom d'événement du thème pour un son de MessageBeep.
    static const char* EvenementSon(unsigned son);

    // Remplace la lecture par libcanberra (tests), avant le premier son.
    using Joueur = std::function<void(const std::string& evenement)>;
    void RemplacerJoueur(Joueur joueur);

private:
    struct Fil;
    std::unique_ptr<Fil> fil_;
};
