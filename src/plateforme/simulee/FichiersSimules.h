// Service IFichiers de la machine simulée : fichiers et répertoires en
// mémoire, chemins Windows (séparateur `\`, casse indifférente).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

class FichiersSimules : public IFichiers {
public:
    explicit FichiersSimules(PlateformeSimulee&);

    std::string Programme = "C:\\MONIPLEX";
    // Lecteurs présents ("C:", "D:"...) : la racine d'un lecteur absent
    // n'existe pas, on n'y crée rien.
    std::set<std::string> Lecteurs = {"A:", "C:", "D:"};
    // Vrai : toute écriture échoue (disque plein, lecture seule).
    bool EcrituresRefusees = false;
    // Répertoires créés par CreerRepertoire, dans l'ordre.
    std::vector<std::string> RepertoiresCrees;

    // Accès directs des tests (clés sans tenir compte de la casse).
    void PoserFichier(const std::string& chemin, const std::string& octets);
    void PoserRepertoire(const std::string& chemin);

    // '\\' comme Windows ; un test peut prendre le '/' de l'hôte Linux.
    char Separateur = '\\';
    char SeparateurChemin() override { return Separateur; }
    std::string RepertoireProgramme() override { return Programme; }
    std::string RepertoireDonnees() override { return Programme; }
    std::string CheminExecutable(const std::string& nom) override { return Programme + "\\" + nom; }
    bool Existe(const std::string& chemin) override;
    bool EstRepertoire(const std::string& chemin) override;
    bool CreerRepertoire(const std::string& chemin) override;
    bool AjouterLigne(const std::string& chemin, const std::string& ligneUtf8) override;
    bool EcrireFichier(const std::string& chemin, const std::string& octets) override;
    std::optional<std::string> LireFichier(const std::string& chemin) override;
    bool SupprimerFichier(const std::string& chemin) override;

private:
    static std::string Cle(const std::string& chemin);
    bool ParentExiste(const std::string& cle) const;
    std::map<std::string, std::string> fichiers_;   // clé -> octets
    std::set<std::string> repertoires_;             // clés
};
