// Boîte de message du programme : le son, puis la boîte de l'interface.
#pragma once

#include <string>

struct TContexte;

// Joue d'abord le son (s'il n'est pas 0), puis montre la boîte ; rend le
// bouton pressé (1 pour OK). Texte coupé à 255 caractères.
int BoiteMessage(TContexte& contexte, const std::string& texte, const std::string& titre,
                 unsigned drapeaux, unsigned son);
