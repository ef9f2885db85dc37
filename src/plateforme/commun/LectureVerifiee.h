// L'ouverture vérifiée d'un fichier nommé par l'utilisateur, commune aux
// deux machines : ouvert sans bloquer (un tube, un terminal, un périphérique
// ne retiennent pas l'ouverture), vérifié sur le descripteur ouvert (pas de
// course entre la vérification et la lecture). Rien que des appels système :
// elle sert aussi dans un processus fils issu d'un fork.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plateforme/Plateforme.h"

struct OuvertureVerifiee {
    int Fd = -1;   // ouvert en lecture : un fichier ordinaire
    IssueLecture Issue = IssueLecture::Absent;
    bool Executable = false;
    std::uint64_t Taille = 0;
};

OuvertureVerifiee OuvrirFichierOrdinaire(const char* chemin) noexcept;

// Le premier fichier ordinaire des chemins (l'issue du premier sinon) ;
// Fd à fermer par l'appelant, Indice : sa place.
OuvertureVerifiee OuvrirPremierFichier(const char* const* chemins, std::size_t nombre,
                                       std::size_t& indice) noexcept;
