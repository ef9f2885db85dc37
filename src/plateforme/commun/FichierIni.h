// Moteur commun des fichiers de profil : analyse des octets (Windows-1252),
// recherche, modification, suppression et réécriture, en gardant tel quel
// chaque octet que l'on ne change pas. Et le service IProfils bâti dessus,
// dont les deux machines ne diffèrent que par leur stockage.
//
// Choix d'analyse :
// - une ligne se termine par LF ; un CR juste avant fait partie de la fin de
//   ligne (CRLF et LF coexistent, la dernière ligne peut n'en avoir aucune) ;
// - en-tête : premier caractère non blanc '[', nom jusqu'au ']' (blancs
//   retirés) ; un '[' sans ']' n'est ni un en-tête ni une clé ;
// - ';' en tête de ligne : commentaire ; une ligne sans '=' (ou de clé vide)
//   est gardée et ignorée, de même que les lignes avant la première section ;
// - clé et valeur sont débarrassées des blancs (espace, tabulation) ;
//   une valeur entre guillemets doubles assortis les perd à la lecture ;
//   l'écriture rajoute une paire de guillemets quand la valeur commence ou
//   finit par un blanc ou est elle-même entre guillemets, pour la relire
//   à l'identique ;
// - doublons : la première section du nom, et dans elle la première clé,
//   font foi ; supprimer une section les supprime toutes, supprimer une clé
//   supprime tous ses doublons dans cette section ;
// - une clé nouvelle va après la dernière ligne de clé de la section, une
//   section nouvelle en fin de fichier, après une ligne vide ; la ligne
//   qu'elles suivent reçoit au besoin sa fin de ligne (un CR seul devient CRLF).
// Codage : Windows-1252, sauf un fichier UTF-8 valide qui tient au moins une
// suite de plusieurs octets (écrit par un éditeur UTF-8) ; il est décidé à
// l'analyse, gardé avec l'image et suivi à l'écriture. Un fichier 1252 dont
// les octets formeraient par hasard de l'UTF-8 valide (« Ã© ») est lu en
// UTF-8 : c'est rare, et l'inverse abîmerait tout fichier UTF-8. Un BOM
// UTF-8 est gardé, hors de la première ligne.
// Noms et valeurs de ce moteur sont des octets de ce codage ; sections et
// clés se comparent sans la casse (ASCII et lettres latines du 1252, dans
// l'un ou l'autre codage).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "plateforme/Plateforme.h"

enum class CodageIni { Cp1252, Utf8 };

class FichierIni {
public:
    static FichierIni Analyser(const std::string& octets);
    CodageIni Codage() const { return codage_; }

    std::optional<std::string> Lire(const std::string& section, const std::string& cle) const;
    // Rendent vrai si l'image a changé.
    bool Ecrire(const std::string& section, const std::string& cle, const std::string& valeur);
    bool SupprimerCle(const std::string& section, const std::string& cle);
    bool SupprimerSection(const std::string& section);

    std::string Serialiser() const;

    // Noms qu'on ne peut écrire sans changer la structure du fichier.
    static bool SectionValide(const std::string& section);
    static bool CleValide(const std::string& cle);
    static bool ValeurValide(const std::string& valeur);

private:
    static constexpr std::size_t Aucune = static_cast<std::size_t>(-1);
    enum class Sorte { Autre, Section, Cle };
    struct Ligne {
        std::string Texte;   // sans la fin de ligne
        std::string Fin;     // "\r\n", "\n", ou "" / "\r" (dernière ligne)
        Sorte Genre = Sorte::Autre;
        std::string Nom;                              // section ou clé, en minuscules
        std::size_t DebutValeur = 0, FinValeur = 0;   // valeur brute (sans blancs)
    };
    // Un en-tête et les lignes qui le suivent jusqu'au prochain : la
    // sauvegarde supprime et réécrit des sections entières, qui ne coûtent
    // ainsi que leurs propres lignes.
    struct Section {
        Ligne Entete;   // vide pour la tête (lignes d'avant toute section)
        std::vector<Ligne> Lignes;
        std::size_t Suivante = Aucune;   // doublon suivant du même nom
        bool Supprimee = false;          // tombe, retirée plus tard
    };
    struct Entree {
        std::size_t Premiere, Derniere;   // chaîne des sections du nom
    };
    Ligne Classer(std::string texte, std::string fin) const;
    std::string Plie(const std::string& nom) const;
    // Première section vivante du nom, ou Aucune.
    std::size_t TrouverSection(const std::string& nomMinuscule) const;
    static std::size_t TrouverCle(const Section& s, const std::string& nomMinuscule);
    void AjouterSection(Section s);
    // Dernière ligne vivante du fichier, nulle s'il est vide.
    Ligne* DerniereLigne();
    std::string FinDeLigne() const;
    void Terminer(Ligne& l) const;
    void Compacter();

    // sections_[0] : la tête, jamais supprimée ; la dernière est toujours
    // vivante (les tombes finales sont retirées tout de suite).
    std::vector<Section> sections_ = std::vector<Section>(1);
    std::unordered_map<std::string, Entree> index_;
    std::size_t tombes_ = 0;
    CodageIni codage_ = CodageIni::Cp1252;
    bool bom_ = false;   // UTF-8 seulement
};

// Minuscules d'un nom, sans blancs autour (octets 1252 par défaut).
std::string NomPlie(const std::string& octets, CodageIni codage = CodageIni::Cp1252);
// Entier de GetPrivateProfileInt : blancs, signe, chiffres décimaux ;
// non-nombre ou négatif : 0 ; un nombre trop grand est saturé.
std::uint32_t EntierDeProfil(const std::string& valeur);

// Identité d'un fichier sur son stockage, pour ne relire que ce qui a changé.
struct SignatureFichier {
    bool Existe = false;
    std::uint64_t Date = 0;   // ns
    std::uint64_t Taille = 0;
    std::uint64_t Noeud = 0;   // inode (ou génération simulée)
    std::uint64_t Peripherique = 0;
    bool operator==(const SignatureFichier&) const = default;
};

// IProfils sur un stockage : images analysées gardées par fichier, relues
// quand la signature change, écritures en un remplacement par fichier.
class ProfilsSurStockage : public IProfils {
public:
    std::string GetPrivateProfileString(const std::string& section, const std::string& cle,
                                        const std::string& defaut, std::size_t taille,
                                        const std::string& fichier) override;
    bool WritePrivateProfileString(const std::string& section,
                                   const std::optional<std::string>& cle,
                                   const std::optional<std::string>& valeur,
                                   const std::string& fichier) override;
    std::uint32_t GetPrivateProfileInt(const std::string& section, const std::string& cle,
                                       std::int32_t defaut, const std::string& fichier) override;
    std::uint32_t GetProfileInt(const std::string& section, const std::string& cle,
                                std::int32_t defaut) override;
    void DebuterLot() override;
    bool TerminerLot() override;

    // Oublie les images gardées (la prochaine lecture relit le stockage).
    void OublierImages() { images_.clear(); }

protected:
    // Signature actuelle (Existe false : absent ou illisible).
    virtual SignatureFichier Signature(const std::string& fichier) = 0;
    // Contenu et signature ; absent si le fichier n'existe pas ou est illisible.
    virtual std::optional<std::string> Charger(const std::string& fichier,
                                               SignatureFichier& signature) = 0;
    // Remplace atomiquement tout le fichier ; rend la nouvelle signature.
    virtual bool Remplacer(const std::string& fichier, const std::string& octets,
                           SignatureFichier& signature) = 0;

private:
    struct Image {
        FichierIni Ini;
        SignatureFichier Signature;
        bool Modifiee = false;
        bool Illisible = false;   // existe mais ne peut être lu
    };
    Image& ImageAJour(const std::string& fichier);
    // Valeur dans le codage du fichier, rendu dans `codage`.
    std::optional<std::string> LireValeur(const std::string& section, const std::string& cle,
                                          const std::string& fichier, CodageIni& codage);

    std::map<std::string, Image> images_;
    int lot_ = 0;
};
