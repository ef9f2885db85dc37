// Filtre des zones de saisie qui n'acceptent que certains caractères.
#pragma once

#include <string>

// Touche d'une zone de saisie : le retour arrière (8) passe, toute autre
// touche absente de `autorises` devient 0.
char FiltrerTouche(const std::string& autorises, char touche);

inline constexpr const char* ChiffresAutorises = "0123456789";
