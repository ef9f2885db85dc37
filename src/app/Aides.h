// Aides partagées : boîte de message du programme et filtre de touches.
#pragma once

#include <string>

struct TEtat;

// Joue d'abord le son (s'il n'est pas 0), puis montre la boîte ; rend le
// bouton pressé (1 pour OK). Texte coupé à 255 caractères.
int BoiteMessage(TEtat& etat, const std::string& texte, const std::string& titre,
                 unsigned drapeaux, unsigned son);

// Touche d'une zone de saisie : le retour arrière (8) passe, toute autre
// touche absente de `autorises` devient 0.
char FiltrerTouche(const std::string& autorises, char touche);

inline constexpr const char* ChiffresAutorises = "0123456789";
