// Évaluation des alertes à la fin de chaque rafraîchissement.
#pragma once

#include <bitset>
#include <string>

#include "config/LignesFixes.h"

struct TEtat;
struct TAAfficher;

// L'alarme levée s'ajoute à a (MessageOuvert levé) ; la fenêtre la montre
// une fois le rafraîchissement fini.
void EvaluerAvertissements(TEtat& etat, TAAfficher& a);

// Unités levées pendant une évaluation : lecteurs 1 (A) à 26 (Z), chacun une fois.
using TEnsembleLecteurs = std::bitset<27>;

// Genres levés pendant une évaluation : la ligne de chacun (table des
// lignes fixes), et les disques, qui comptent pour un genre.
struct TAlertesLevees {
    std::bitset<NombreLignesFixes> Lignes;
    bool Disques = false;
    TEnsembleLecteurs Lecteurs;
    void Lever(LigneFixe l) { Lignes.set(std::size_t(l)); }
};

// Étapes de la phrase. k : rang de l'élément (depuis 1), n : nombre de genres ;
// j : rang du lecteur (depuis 1), d : nombre de lecteurs.
void AjouterElement(std::string& texte, int k, int n);
void AjouterDisque(std::string& texte, int j, int d, const TEnsembleLecteurs& lecteurs);
// Numéro du n-ième lecteur de l'ensemble par ordre croissant (n depuis 1) ; 0 s'il n'y en a pas.
int NiemeLecteur(const TEnsembleLecteurs& lecteurs, int n);

// Le texte d'avertissement ; vide si rien n'est levé. Les genres de l'ancien
// programme font une phrase ; chaque capteur ajoute la sienne ; les phrases
// suivent l'ordre du tableau de bord.
std::string PhraseAvertissement(const TAlertesLevees& levees);

// Lecteur d'une alerte de disque : 1..26, minuscule acceptée ; 0 si le texte
// ne nomme pas une lettre (l'alerte est alors ignorée).
int LecteurAlerte(const std::string& disque);

// Titre « Alarme Moniplex (hh:nn) » avec le séparateur d'heure du système.
std::string TitreAlarme(int heure, int minute, const std::string& separateur);
