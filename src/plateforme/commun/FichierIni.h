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
// Codage du fichier : Windows-1252, sauf un fichier UTF-8 valide qui tient
// au moins une suite de plusieurs octets (écrit par un éditeur UTF-8) ; il
// est décidé à l'analyse et gardé par chaque écriture. Un BOM UTF-8 est
// gardé, hors de la première ligne.
//
// Contrat de codage : noms et valeurs sont du texte UTF-8, en entrée comme
// en sortie, quels que soient les octets du fichier. À l'écriture, le texte
// est converti dans le codage du fichier ; un octet qui ne forme pas
// d'UTF-8 valide y est pris pour son caractère 1252 (« caf\xE9 » écrit
// « café »), et un caractère que le 1252 ne tient pas devient « ? » dans un
// fichier 1252 (PeutTenir le dit d'avance, PasserEnUtf8 l'évite). Ainsi une
// valeur écrite se relit, de l'image comme des octets sérialisés, telle que
// l'a écrite l'appelant (réparée, et passée par le 1252 s'il le faut).
// Seule exception au codage gardé : des octets 1252 qui formeraient en tout
// de l'UTF-8 valide (« Ã© ») seraient relus en UTF-8 ; Serialiser les rend
// alors en UTF-8, la seule forme qui se relise à l'identique.
// Sections et clés se comparent sans la casse (ASCII et lettres latines du
// 1252, dans l'un ou l'autre codage).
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

    // Texte UTF-8, absent si la clé manque.
    std::optional<std::string> Lire(const std::string& section, const std::string& cle) const;
    // Noms et valeur en UTF-8 ; rendent vrai si l'image a changé.
    bool Ecrire(const std::string& section, const std::string& cle, const std::string& valeur);
    bool SupprimerCle(const std::string& section, const std::string& cle);
    bool SupprimerSection(const std::string& section);

    // Vrai si le codage du fichier tient chaque caractère de ce texte UTF-8.
    bool PeutTenir(const std::string& texte) const;
    // Toute l'image en UTF-8 (sans BOM), chaque ligne gardée caractère pour
    // caractère ; faux si elle y était déjà.
    bool PasserEnUtf8();

    // Les octets du fichier (voir l'exception du codage plus haut).
    std::string Serialiser() const;

    // Noms qu'on ne peut écrire sans changer la structure du fichier (ces
    // caractères sont ASCII, les mêmes dans les deux codages).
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
    static FichierIni AnalyserEn(const std::string& octets, CodageIni codage);
    // Octets de l'image, tels quels.
    std::string Octets() const;
    // Texte UTF-8 dans le codage du fichier (ASCII : ni conversion ni copie).
    const std::string& VersFichier(const std::string& texte, std::string& tampon) const;
    std::optional<std::string> LireOctets(const std::string& section, const std::string& cle) const;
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

// Minuscules d'un nom en octets du codage, sans blancs autour (1252 par défaut).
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

// Ce que devient, à l'écriture dans un fichier 1252, un caractère que ce
// codage ne tient pas : « ? », comme l'API de profils de Windows 3.1, ou
// tout le fichier réécrit en UTF-8 pour le garder.
enum class CaracteresHorsCodage { Remplaces, FichierEnUtf8 };

// IProfils sur un stockage : images analysées gardées par fichier, relues
// quand la signature change, écritures en un remplacement par fichier.
class ProfilsSurStockage : public IProfils {
public:
    explicit ProfilsSurStockage(CaracteresHorsCodage horsCodage) : horsCodage_(horsCodage) {}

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
    std::optional<EchecProfil> DerniereErreur() const override { return erreur_; }

    // Oublie les images gardées (la prochaine lecture relit le stockage).
    void OublierImages() { images_.clear(); }

protected:
    // Signature actuelle (Existe false : absent ou illisible).
    virtual SignatureFichier Signature(const std::string& fichier) = 0;
    // Contenu et signature ; absent si le fichier n'existe pas ou est
    // illisible (`raison` dit alors pourquoi).
    virtual std::optional<std::string> Charger(const std::string& fichier,
                                               SignatureFichier& signature,
                                               std::string& raison) = 0;
    // Remplace atomiquement tout le fichier ; rend la nouvelle signature,
    // ou faux et la raison en français.
    virtual bool Remplacer(const std::string& fichier, const std::string& octets,
                           SignatureFichier& signature, std::string& raison) = 0;
    // Chemin complet du fichier, pour les messages.
    virtual std::string CheminMontre(const std::string& fichier) const = 0;

private:
    struct Image {
        FichierIni Ini;
        SignatureFichier Signature;
        bool Modifiee = false;
        bool Illisible = false;   // existe mais ne peut être lu
        std::string RaisonIllisible;
    };
    Image& ImageAJour(const std::string& fichier);
    static std::string Octets(FichierIni& ini);
    // Note un échec (le premier du lot) ; rend faux.
    bool Echouer(const std::string& fichier, const std::string& raison);

    CaracteresHorsCodage horsCodage_;
    std::map<std::string, Image> images_;
    int lot_ = 0;
    std::optional<EchecProfil> erreur_;
};
