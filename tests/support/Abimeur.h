// Fichiers Moniplex.ini abîmés au hasard, pour les tests de robustesse de la
// configuration et pour l'épreuve des fichiers abîmés (scripts/epreuves) :
// un fichier complet (1252) reçoit quelques mutations tirées de la graine —
// lignes ôtées, doublées, permutées, octets bruts, valeurs piégées, comptes
// faux, fins de ligne, valeurs énormes, casse, coupures. Une graine rend
// toujours le même fichier : les bilans restent comparables d'une passe à
// l'autre. Et une analyse des lignes faite sans le moteur INI, pour dire ce
// que le programme a changé.
#pragma once

#include <string>
#include <vector>

// Ce que l'abîmeur mélange, en UTF-8 (converti en 1252 à l'usage).
struct MateriauAbimeur {
    std::string Complet;   // chaque ligne finie par \n
    std::vector<std::string> Valeurs;
    std::vector<std::string> LignesPieges;
};

// Un Moniplex.ini complet : [Config] (Sons=`sons`), fenêtre, fonte,
// compresseurs et trois alertes, puis `iconesEtAgenda` (icônes, événements,
// anciennes tâches : à chacun les siens), puis une section inconnue.
std::string FichierComplet(const std::string& sons, const std::string& iconesEtAgenda);
// Valeurs piégées : bornes, débordements, formes presque justes, mots.
const std::vector<std::string>& ValeursPiegees();
// Lignes piégées : en-têtes doublés, mal fermés, blancs et guillemets.
const std::vector<std::string>& LignesPiegees();

// Le texte complet abîmé par quelques mutations tirées de la graine.
std::string Abimer(unsigned graine, const MateriauAbimeur& materiau);

// Analyse indépendante : (section pliée, clé pliée, texte), sans les lignes blanches.
struct LigneIni {
    std::string Section, Cle, Texte;
    bool operator==(const LigneIni&) const = default;
};

// Rogné des blancs et en minuscules 1252.
std::string PlieNomIni(const std::string& s);
std::vector<LigneIni> LignesIni(const std::string& octets);
