// Service IProfils de la machine simulée : le « disque » est une table en
// mémoire, du nom de fichier (sans casse, comme sous Windows) à ses octets
// (Windows-1252, ou UTF-8 écrit par un éditeur), que les tests lisent et posent.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "plateforme/Plateforme.h"
#include "plateforme/commun/FichierIni.h"

class PlateformeSimulee;

class ProfilsSimules : public ProfilsSurStockage {
public:
    // L'API de profils de Windows 3.1 n'écrit que sa page de code : un
    // caractère qu'elle ne tient pas devient « ? ».
    explicit ProfilsSimules(PlateformeSimulee&)
        : ProfilsSurStockage(CaracteresHorsCodage::Remplaces) {}

    // Octets bruts d'un fichier du répertoire Windows (absent : pas de fichier).
    std::optional<std::string> Fichier(const std::string& nom) const;
    void PoserFichier(const std::string& nom, const std::string& octets);
    // Même chose en UTF-8 (commodité des tests) : posé, le texte est converti
    // en 1252 ; lu, un fichier déjà en UTF-8 est rendu tel quel.
    std::optional<std::string> FichierUtf8(const std::string& nom) const;
    void PoserFichierUtf8(const std::string& nom, const std::string& texte);
    void SupprimerFichier(const std::string& nom);

    // Répertoire en lecture seule ou disque plein : toute écriture échoue,
    // avec cette raison.
    bool LectureSeule = false;
    std::string RaisonRefus = "le disque est protégé en écriture";
    // Nombre de remplacements de fichier réussis (un par écriture ou par lot).
    int NombreEcritures = 0;

protected:
    SignatureFichier Signature(const std::string& fichier) override;
    std::optional<std::string> Charger(const std::string& fichier, SignatureFichier& signature,
                                       std::string& raison) override;
    bool Remplacer(const std::string& fichier, const std::string& octets,
                   SignatureFichier& signature, std::string& raison) override;
    // Dans le répertoire Windows de la machine, C:\WINDOWS.
    std::string CheminMontre(const std::string& fichier) const override;

private:
    struct Entree {
        std::string Octets;
        std::uint64_t Generation = 0;
    };
    static std::string Cle(const std::string& nom);
    std::map<std::string, Entree> disque_;
    std::uint64_t generation_ = 0;
};
