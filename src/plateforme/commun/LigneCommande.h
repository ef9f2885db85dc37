// Paramètres d'un programme écrits comme une ligne de commande Windows, la
// forme pour laquelle les réglages ont été faits : découpés en mots sans
// shell, et, à l'inverse, un mot cité pour arriver entier.
#pragma once

#include <string>
#include <vector>

// Règles du découpage d'une ligne de commande Windows :
// - espace et tabulation séparent les mots (hors guillemets) ;
// - des guillemets groupent ; un guillemet non fermé court jusqu'à la fin ;
// - dans un passage entre guillemets, "" donne un guillemet et le passage
//   continue (la règle des bibliothèques C depuis 2008) ;
// - 2n barres inverses devant un guillemet donnent n barres, et le
//   guillemet délimite ; 2n+1 donnent n barres et un guillemet littéral ;
// - une barre inverse ailleurs, une apostrophe, `$`, `;`, `*` sont des
//   caractères ordinaires.
std::vector<std::string> DecouperParametres(const std::string& parametres);

// Le mot tel qu'il faut l'écrire pour que DecouperParametres le rende
// entier : inchangé sans blanc ni guillemet, sinon entre guillemets.
std::string CiterParametre(const std::string& mot);
