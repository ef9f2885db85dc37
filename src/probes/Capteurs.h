// Les lignes des capteurs d'un bureau Linux : relevés gardés d'un
// rafraîchissement à l'autre, lectures rangées et textes montrés.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plateforme/Plateforme.h"
#include "probes/Echantillons.h"

// Une interface suivie : ses derniers compteurs bruts et ses cumuls sans tour
// ni remise à zéro, relevés dans son anneau.
struct TInterfaceSuivie {
    std::string Nom;
    std::uint64_t Recus = 0, Envoyes = 0;
    std::uint64_t CumulRecus = 0, CumulEnvoyes = 0;
    TEchantillons Echantillons;
    std::optional<Debits> Debit;
};

// Gardés d'un rafraîchissement à l'autre : les options ne les oublient pas,
// une part ou un débit a besoin des relevés précédents.
struct TRelevesCapteurs {
    TEchantillons Processeur;
    TEchantillons Reseau;   // instants des relevés du réseau (compteurs : par interface)
    std::vector<CompteursInterface> Lus;   // tampon réutilisé
    std::vector<TInterfaceSuivie> Interfaces;
    // Une part attend encore son premier intervalle : ms avant de relire
    // (0 : rien n'attend). Mis par les lectures de ce rafraîchissement.
    std::uint64_t PremiereValeurDans = 0;
};

// Part libre du processeur, 0..100 ; absente tant qu'un intervalle n'a pas passé.
std::optional<int> LirePartLibreProcesseur(ICapteurs& c, TRelevesCapteurs& r);
// Débits de toutes les interfaces ensemble (chacune dans Interfaces).
std::optional<Debits> LireDebitsReseau(ICapteurs& c, TRelevesCapteurs& r);

// « 1,2 Mo/s », « 35 Ko/s », « 512 o/s » : un chiffre après la virgule
// sous 10 unités, avec le séparateur décimal du système.
std::string TexteDebit(std::uint64_t octetsParSeconde, const ParametresRegionaux& regional);
// « ↓ 1,2 Mo/s ↑ 35 Ko/s »
std::string TexteReseau(const Debits& d, const ParametresRegionaux& regional);
// Une ligne par interface : « eth0 : ↓ … ↑ … ».
std::string BulleReseau(const TRelevesCapteurs& r, const ParametresRegionaux& regional);

// Point critique d'un capteur qui n'en dit rien.
inline constexpr int CritiqueParDefaut = 100;
// « 54 °C »
std::string TexteTemperature(int degres);
// La marge jusqu'au point critique, en pour cent de celui-ci.
int PourcentageTemperature(int degres, int critique);
std::string BulleTemperature(const std::string& nom, std::optional<int> critique);

// « En charge, pleine dans 1 h 05 », « Sur batterie, 2 h 10 restantes ».
std::string BulleBatterie(bool enCharge, int charge, std::optional<int> minutes);
