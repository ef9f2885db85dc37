// Service IProfils de la machine Linux : vrais fichiers dans le répertoire
// Windows (chemins.RepertoireWindows), créé au premier enregistrement.
// Chaque écriture remplace le fichier atomiquement (RemplacementAtomique).
#pragma once

#include <string>

#include "plateforme/Plateforme.h"
#include "plateforme/commun/FichierIni.h"

class PlateformeLinux;

class ProfilsLinux : public ProfilsSurStockage {
public:
    explicit ProfilsLinux(PlateformeLinux& plateforme);

    // Chemin du fichier d'un nom nu ; vide si le nom n'est pas un nom nu.
    std::string Chemin(const std::string& fichier) const;

protected:
    SignatureFichier Signature(const std::string& fichier) override;
    std::optional<std::string> Charger(const std::string& fichier,
                                       SignatureFichier& signature) override;
    bool Remplacer(const std::string& fichier, const std::string& octets,
                   SignatureFichier& signature) override;

private:
    PlateformeLinux& plateforme_;
};
