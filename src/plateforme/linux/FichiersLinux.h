// Service IFichiers de l'hôte Linux : séparateur '/', journal dans le
// répertoire d'état XDG, images d'icônes dans le répertoire de données, les
// programmes compagnons à côté de l'exécutable. Les répertoires du programme
// se créent à la première écriture.
#pragma once

#include <string>

#include "plateforme/Plateforme.h"
#include "plateforme/linux/SondeDistante.h"

class PlateformeLinux;

class FichiersLinux : public IFichiers {
public:
    explicit FichiersLinux(PlateformeLinux& plateforme) : plateforme_(plateforme) {}

    char SeparateurChemin() override { return '/'; }
    std::string RepertoireProgramme() override;
    std::string RepertoireDonnees() override;
    // « BACKUP.EXE » est le copieur « moniplex-copie » ; les autres noms tels quels.
    std::string CheminExecutable(const std::string& nom) override;
    bool Existe(const std::string& chemin) override;
    bool EstRepertoire(const std::string& chemin) override;
    // Le répertoire d'une destination nommée par l'utilisateur peut être sous
    // un montage muet, où mkdir bloque sans fin : il se crée dans un fils
    // abandonné au délai (échec), jamais sur le fil de la fenêtre.
    bool CreerRepertoire(const std::string& chemin) override;
    // La ligne part en une seule écriture O_APPEND : deux écrivains ne
    // mêlent pas leurs lignes.
    bool AjouterLigne(const std::string& chemin, const std::string& ligneUtf8) override;
    // Remplacement atomique, aux mêmes règles que les profils : jamais de
    // fichier à moitié écrit.
    bool EcrireFichier(const std::string& chemin, const std::string& octets) override;
    std::optional<std::string> LireFichier(const std::string& chemin) override;
    bool SupprimerFichier(const std::string& chemin) override;

private:
    // Crée le répertoire d'état ou de données (et ses parents) si `chemin`
    // est dedans ; les autres chemins ne créent rien.
    void PreparerRepertoireDe(const std::string& chemin);
    PlateformeLinux& plateforme_;
    Fossoyeur fossoyeur_;
    // Le dernier mkdir resté pris et son processus : tant qu'il n'est pas
    // relâché, un chemin sous le même répertoire échoue aussitôt (une
    // destination profonde sur un montage mort ne coûte qu'un délai).
    std::string pris_;
    pid_t preneur_ = 0;
    static constexpr int DelaiMs = 200;
};

inline constexpr const char* NomCopieurLinux = "moniplex-copie";
