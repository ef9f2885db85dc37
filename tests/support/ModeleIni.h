// Le modèle naïf du moteur INI, auquel le test de propriétés et la cible de
// fuzz du moteur le comparent : les lignes du fichier telles quelles, sans
// structure gardée ; la structure est recalculée à chaque question (lent,
// mais sans index ni tombe qui puisse se tromper). Le moteur, lui, tient des
// groupes par section, un index et des tombes : toute divergence trahit une
// faute de l'un des deux.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plateforme/commun/FichierIni.h"

class ModeleIni {
public:
    // Le codage est celui que l'appelant a reconnu aux octets : 1252, ou
    // UTF-8 (un BOM de tête est alors gardé à part).
    explicit ModeleIni(const std::string& octets, CodageIni codage = CodageIni::Cp1252);

    bool Utf8() const { return utf8_; }
    std::string Octets() const;

    std::optional<std::string> Lire(const std::string& section, const std::string& cle) const;
    void Ecrire(const std::string& section, const std::string& cle, const std::string& valeur);
    void SupprimerCle(const std::string& section, const std::string& cle);
    void SupprimerSection(const std::string& section);

    // Toutes les paires (section, clé) nommées dans le fichier, pliées.
    std::set<std::pair<std::string, std::string>> Paires() const;

private:
    static constexpr std::size_t Aucune = static_cast<std::size_t>(-1);
    struct Ligne {
        std::string texte, fin;
    };

    std::string Plie(const std::string& nom) const;
    std::optional<std::string> NomEntete(const std::string& texte) const;
    std::optional<std::string> NomCle(const std::string& texte) const;
    std::size_t Entete(const std::string& section) const;
    std::size_t FinSection(std::size_t entete) const;
    std::size_t PremiereCle(const std::string& section, const std::string& cle) const;
    std::string FinDuFichier() const;
    void Completer(Ligne& l) const;

    std::vector<Ligne> lignes_;
    bool utf8_ = false, bom_ = false;
};
