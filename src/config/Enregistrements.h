// Enregistrements des avertissements, icônes de lancement et événements,
// et les listes qui les possèdent. La position d'un enregistrement dans sa
// liste est son numéro N dans le fichier de configuration.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/Genres.h"
#include "socle/Vues.h"

// Texte possédé, ou aucun : « aucun » et « vide » sont deux états distincts.
using TexteOuAucun = std::optional<std::string>;

struct TAvertissement {
    GenreAlerte Ressource = GenreAlerte::Aucun;
    std::int16_t Seuil = 0;
    UniteAlerte Unite = UniteAlerte::Aucune;
    std::string Disque;   // 1 caractère au plus
    // Élargi (voir Avertissements) : doit contenir tout intervalle de
    // répétition accepté par les options (jusqu'à 9999).
    std::int32_t Compteur = 0;

    bool operator==(const TAvertissement&) const = default;
};

enum class ChampTexte { Nom, Ligne, Param, Rep, FichierIcone };

struct TIcone {
    // Sa fenêtre, qu'elle seule tient : détruite avec elle ou en la
    // remplaçant ; nulle, aucune.
    std::unique_ptr<IFenetreIcone> Fenetre;
    TexteOuAucun Nom;
    TexteOuAucun Ligne;
    TexteOuAucun Param;
    TexteOuAucun Rep;
    TexteOuAucun FichierIcone;
    std::int16_t X = -1;
    std::int16_t Y = -1;

    bool operator==(const TIcone&) const = default;
};

struct TEvenement {
    GenreEvenement Type = GenreEvenement::Aucun;
    TexteOuAucun Nom;
    TexteOuAucun Ligne;
    TexteOuAucun Param;
    TexteOuAucun Rep;
    JourEvenement Jour = JourEvenement::Tous;
    MoisEvenement Mois = MoisEvenement::Tous;
    std::string Heure;     // 5 caractères au plus
    std::string Message;   // 250 caractères au plus
    bool Declenche = false;
    std::uint8_t ModeLancement = 0;   // 0 normal, 1 réduit, 2 agrandi
    std::string Source;               // 255 caractères au plus
    std::string Destination;          // 255 caractères au plus
    std::uint16_t Attributs = 0;
    bool Totale = false;
    std::uint8_t Compresseur = 0;   // 0 aucun, 1 LHA, 2 ARJ, 3 PKZIP, 4 RAR

    bool operator==(const TEvenement&) const = default;
};

// Listes ordonnées qui possèdent leurs enregistrements.
using ListeAvertissements = std::vector<std::unique_ptr<TAvertissement>>;
using ListeIcones = std::vector<std::unique_ptr<TIcone>>;
using ListeEvenements = std::vector<std::unique_ptr<TEvenement>>;

// Remplace un texte possédé (règles de la fiche : texte vide -> aucun,
// sauf FichierIcone qui garde un texte vide).
// `largeur` : la longueur gardée (255, celle des textes courts, sauf un
// chemin sur une machine qui en permet de plus longs).
void AffecterTexte(TIcone& icone, ChampTexte champ, const std::string& texte,
                   std::size_t largeur = 255);
void AffecterTexte(TEvenement& evenement, ChampTexte champ, const std::string& texte,
                   std::size_t largeur = 255);

// Textes à largeur fixe : coupe à la largeur en caractères.
void AffecterHeure(TEvenement& evenement, const std::string& texte);     // 5
void AffecterMessage(TEvenement& evenement, const std::string& texte);   // 250

// Copies vers un enregistrement neuf (une icône sans sa fenêtre).
void CopierAvertissement(const TAvertissement& source, TAvertissement& destination);
void CopierIcone(const TIcone& source, TIcone& destination);
void CopierEvenement(const TEvenement& source, TEvenement& destination);
