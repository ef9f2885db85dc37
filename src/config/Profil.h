// Accès au fichier de configuration « Moniplex.ini » : les six opérations,
// et les tables de mots (une table par sorte, servant à la lecture comme à
// l'écriture, pour que chargement et sauvegarde ne puissent diverger).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/Genres.h"
#include "socle/Format.h"

class IProfils;

inline constexpr const char* FichierConfiguration = "Moniplex.ini";

// Échec de lecture d'un entier (texte d'erreur en français, prêt à montrer).
class ErreurConfiguration : public std::runtime_error {
public:
    explicit ErreurConfiguration(const std::string& texte)
        : std::runtime_error(texte), texte_(texte) {}
    // Le texte entier : what() s'arrête au premier octet nul d'une valeur lue.
    const std::string& Texte() const { return texte_; }

private:
    std::string texte_;
};

// "'%s' n'est pas une valeur entière correcte"
[[noreturn]] void ErreurEntierIncorrect(const std::string& valeur);
// "Erreur de vérification d'étendue"
[[noreturn]] void ErreurEtendue();

bool LireOuiNon(IProfils& p, const std::string& section, const std::string& cle,
                const std::string& defaut);
std::int32_t LireEntier(IProfils& p, const std::string& section, const std::string& cle,
                        std::int32_t defaut);
// Lit un entier et vérifie qu'il tient dans [min, max] ; sinon ErreurEtendue.
std::int32_t LireEntierBorne(IProfils& p, const std::string& section, const std::string& cle,
                             std::int32_t defaut, std::int32_t min, std::int32_t max);
std::string LireTexte(IProfils& p, const std::string& section, const std::string& cle,
                      const std::string& defaut);
// Un chemin, sur une machine qui en permet de plus longs que les 249
// caractères d'un texte : jusqu'à `longueur` caractères (249 au moins).
std::string LireChemin(IProfils& p, const std::string& section, const std::string& cle,
                       const std::string& defaut, std::size_t longueur);

void EcrireOuiNon(IProfils& p, const std::string& section, const std::string& cle, bool valeur);
void EcrireEntier(IProfils& p, const std::string& section, const std::string& cle,
                  std::int32_t valeur);
// cle vide : supprime toute la section.
void EcrireTexte(IProfils& p, const std::string& section, const std::string& cle,
                 const std::string& valeur);
// EcrireTexte avec une clé vide.
void SupprimerSection(IProfils& p, const std::string& section);

// Nom d'une section numérotée : « Avertissement_0 », « Icone_12 »...
std::string SectionNumerotee(const char* prefixe, std::size_t n);

// Lot d'écritures de profil : tout ce qui est écrit pendant sa vie part en
// un seul remplacement du fichier, même si une exception l'interrompt.
class LotProfils {
public:
    explicit LotProfils(IProfils& p);
    ~LotProfils();
    // Termine le lot plus tôt ; faux si le fichier n'a pu être remplacé.
    bool Terminer();
    LotProfils(const LotProfils&) = delete;
    LotProfils& operator=(const LotProfils&) = delete;

private:
    IProfils& p_;
    bool fini_ = false;
};

// Interprétation des formes (exposées pour les tests et les options).
bool InterpreterOuiNon(const std::string& valeur);
std::int32_t InterpreterEntier(const std::string& valeur);   // lève ErreurConfiguration

// ---------------------------------------------------------------------------
// Tables de mots.
struct LigneMot {
    int Code;
    const char* Ecrit;                       // mot écrit par la sauvegarde
    std::vector<const char*> AussiAccepte;   // déjà en minuscules
};

struct TableMots {
    const char* Nom;
    std::vector<LigneMot> Lignes;
    int NonTrouve;   // code d'une valeur inconnue
};

extern const TableMots MotsStyleFonte;
extern const TableMots MotsRessource;   // NonTrouve 0 (voir RessourceASignaler)
extern const TableMots MotsUnite;
extern const TableMots MotsAffichageMemoire;
extern const TableMots MotsModeHorloge;
extern const TableMots MotsModeMoniplex;
extern const TableMots MotsTypeEvenement;
extern const TableMots MotsModeLancement;
extern const TableMots MotsCompresseur;

// Minuscules ASCII seulement (les lettres accentuées restent).
std::string MinusculesAscii(const std::string& texte);
// Code du mot (après minuscules ASCII), ou NonTrouve.
int CodeDuMot(const TableMots& table, const std::string& valeur);
// Vrai si le mot est reconnu par la table.
bool MotConnu(const TableMots& table, const std::string& valeur);
// Défaut de la clé Ressource : absente ou "non_trouve", elle donne 0 sans
// message ; toute autre valeur inconnue est à signaler par le chargement.
inline constexpr const char* RessourceNonTrouvee = "non_trouve";
bool RessourceASignaler(const std::string& valeur);
// Mot écrit pour un code ; vide si le code n'a pas de ligne.
std::string MotDuCode(const TableMots& table, int code);

int LireMot(IProfils& p, const TableMots& table, const std::string& section, const std::string& cle,
            const std::string& defaut);
void EcrireMot(IProfils& p, const TableMots& table, const std::string& section,
               const std::string& cle, int code);

// Jours et mois : les noms français fixes NomsJours et NomsMois (app/Format.h).
// Code sans ligne dans sa table : texte vide, comme pour les autres mots.
// Tous, les sept noms, "Semaine", "Week-end", "N du mois".
std::string TexteJour(JourEvenement jour);
std::string TexteMois(MoisEvenement mois);
JourEvenement CodeJour(const std::string& valeur);   // valeur inconnue : Tous
MoisEvenement CodeMois(const std::string& valeur);

// Liste d'unités : chaque lettre majuscule A-Z, dans l'ordre.
std::vector<char> LireListeDisques(const std::string& valeur);
