// Textes courts : UTF-8 en mémoire, longueurs comptées en caractères
// (un caractère Windows-1252 = un point de code).
#pragma once

#include <cstddef>
#include <string>

// Nombre de caractères d'un texte UTF-8.
std::size_t LongueurTexte(const std::string& texte);
// Les n premiers caractères.
std::string CouperTexte(const std::string& texte, std::size_t n);
// Texte court : 255 caractères au plus.
inline std::string TexteCourt(const std::string& texte) { return CouperTexte(texte, 255); }
