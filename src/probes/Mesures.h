// Sondes de mémoire et de ressources, et textes de leurs lignes.
// Lectures élargies à 64 bits ; l'arithmétique qui sort de cette étendue
// est une erreur d'exécution (ErreurExecution).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plateforme/Plateforme.h"
#include "probes/Echantillons.h"

struct TDernieresMesures {
    std::int64_t MemoireLibre = -1;           // octets
    std::int64_t MemoirePhysiqueLibre = -1;   // octets
    std::uint8_t RessourcesSysteme = 0;       // pour cent
    std::uint8_t RessourcesGDI = 0;
    std::uint8_t RessourcesUSER = 0;
    // Capteurs d'un bureau Linux ; -1 (ou absent) : pas encore lu.
    std::int64_t EchangeLibre = -1;   // octets
    std::int64_t EchangeTotal = -1;
    std::int8_t ProcesseurLibre = -1;   // pour cent, dès le premier intervalle
    std::int16_t Temperature = -1000;   // °C
    std::optional<int> TemperatureCritique;
    std::string NomTemperature;
    std::int8_t Batterie = -1;   // pour cent
    bool BatterieEnCharge = false;
    std::optional<int> MinutesBatterie;
    std::optional<Debits> Reseau;

    void Reinitialiser() { *this = TDernieresMesures(); }
};

std::int64_t LireMemoireLibre(IMemoire& m);
std::int64_t LireMemoireTotale(IMemoire& m);
std::int64_t LireMemoirePhysiqueTotale(IMemoire& m);
std::int64_t LireMemoirePhysiqueLibre(IMemoire& m);
std::uint8_t LireRessources(IMemoire& m, TasRessources tas);

// Texte d'une quantité de mémoire dans le mode d'affichage (1 octets, 2 Ko, 3 Mo).
std::string TexteMemoire(std::int64_t n, int mode, const ParametresRegionaux& regional,
                         int significatifs = 7);
// Même texte pour la mémoire physique, « Mémoire physique remplie » à 0.
std::string TexteMemoirePhysiqueLue(std::int64_t n, int mode, const ParametresRegionaux& regional,
                                    int significatifs = 7);

// Lisent, rangent la lecture dans DernieresMesures et rendent le texte de la ligne.
// mode : ModeAffichageMemoire (1 octets, 2 Ko, 3 Mo).
std::string TexteMemoireLibre(Plateforme& p, int mode, TDernieresMesures& mesures);
std::string TexteMemoirePhysique(Plateforme& p, int mode, TDernieresMesures& mesures);

// Pourcentage de la dernière lecture rangée dans le total lu à l'instant.
std::uint8_t PourcentageMemoire(Plateforme& p, const TDernieresMesures& mesures);
std::uint8_t PourcentageMemoirePhysique(Plateforme& p, const TDernieresMesures& mesures);
