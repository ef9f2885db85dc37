// Onglet « Afficher » : éléments du tableau de bord et liste des disques.
#pragma once

#include <string>
#include <vector>

#include "dialogs/ValeursOptions.h"
#include "plateforme/Plateforme.h"
#include "probes/Disques.h"

struct TContexte;
struct TEtat;

inline constexpr const char* TexteDisqueDejaDefini = "Ce disque est déjà définit.";

// Remplissage : cases des éléments puis des jauges, texte des disques.
void RemplirAfficher(TValeursOptions& c, const TEtat& etat);
// Application : cases, puis cases des disques depuis le texte (mis en
// majuscules dans la zone).
void AppliquerAfficher(TValeursOptions& c, TEtat& etat);

// Une case d'élément ouvre ou ferme sa case « Avec jauge », qui garde son état.
inline void ActiverJauge(const TCase& element, TCase& jauge) { jauge.Actif = element.Coche; }

// Lignes du choix des unités : « C: Disque dur », une par unité valide de
// A à Z, la lettre en majuscule d'abord.
std::vector<std::string> LignesLecteurs(IDisques& disques);
// Ligne à choisir à l'ouverture : l'unité C, sinon la première.
int LigneLecteurInitiale(const std::vector<std::string>& lignes);

// Lettres des cases 1 à NombreDisques d'une unité, chacune suivie d'un
// blanc (« C D ») ; la ligne du total n'y est pas.
std::string TexteDisques(const TConfig& config, const TLignesDisques& lignes);
// Lettres a à z en majuscules, le reste tel quel.
std::string MajusculesDisques(const std::string& texte);

void AjouterDisqueCmdClick(TValeursOptions& c, TContexte& contexte);
void SupprimerDisqueCmdClick(TValeursOptions& c);
void DisqueBoxExit(TValeursOptions& c);
