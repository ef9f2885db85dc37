// La fenêtre de message du programme, appelée par les alertes et l'agenda.
#pragma once

#include <string>

#include "socle/InterfaceUtilisateur.h"

struct TEtat;

// texte et titre : 255 caractères au plus ; titre vide : « Moniplex » ;
// son : 0x30, 0x40 ou 0 (aucun), joué par la plate-forme avant l'ouverture ;
// icone : celle de la fenêtre (avertissement pour les alertes).
void AfficherMessage(TEtat& etat, const std::string& texte, const std::string& titre, unsigned son,
                     unsigned icone = Boite::IconeExclamation);
