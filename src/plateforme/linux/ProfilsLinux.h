// Service IProfils de la machine Linux : vrais fichiers dans le répertoire
// Windows (chemins.RepertoireWindows), créé au premier enregistrement.
// Chaque écriture remplace le fichier atomiquement (RemplacementAtomique).
// Un fichier Windows-1252 est réécrit en UTF-8 dès qu'une valeur tient un
// caractère que le 1252 ne peut tenir ; sinon il reste 1252, octet pour octet.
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
    std::optional<std::string> Charger(const std::string& fichier, SignatureFichier& signature,
                                       std::string& raison) override;
    bool Remplacer(const std::string& fichier, const std::string& octets,
                   SignatureFichier& signature, std::string& raison) override;
    std::string CheminMontre(const std::string& fichier) const override;

private:
    PlateformeLinux& plateforme_;
};
