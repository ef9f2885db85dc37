// Réglages de la session et Moniplex.ini : « Ok » applique pour la session
// seulement, « Sauver » écrit aussi ; avant de quitter, on sait s'il reste
// des réglages qui ne sont pas dans le fichier.
#pragma once

struct TEtat;

inline constexpr const char* QuestionReglagesNonEnregistres =
    "Les réglages ont été changés depuis leur dernier enregistrement. Les enregistrer avant "
    "de quitter ?";
// Après la raison d'un échec de l'enregistrement demandé en quittant.
inline constexpr const char* SuiteReglagesNonEcrits = "\rMoniplex reste ouvert.";

// Vrai quand une lecture de Moniplex.ini après « Sauver » ne donnerait pas
// les réglages et les listes que donne sa lecture maintenant. Rien n'est
// écrit : la sauvegarde et les deux lectures se font sur une image en
// mémoire posée sur le fichier. Une comparaison impossible compte comme une
// différence (mieux vaut demander que perdre).
bool ReglagesNonEnregistres(TEtat& etat);
