// Écriture de toute la configuration (bouton « Sauver » des options).
#pragma once

#include <string>

#include "config/Configuration.h"
#include "plateforme/Plateforme.h"
#include "probes/Disques.h"

struct TEtat;

// Tout Moniplex.ini en un seul remplacement atomique du fichier : une
// écriture impossible laisse le fichier sur disque tel qu'il était.
void SauverConfiguration(TEtat& etat);

// Sections Icone_N puis NombreIcones, comme la sauvegarde les écrit (aussi
// pour la commande qui garde les icônes). À appeler sous l'ancien shell.
void EcrireIcones(TEtat& etat);

// Lettres des cases 1 à NombreDisques (la ligne du total exclue), « C,D ».
std::string TexteListeDisques(const TConfig& config, const TLignesDisques& lignes);

// Lot d'écritures de profil : tout ce qui est écrit pendant sa vie part en
// un seul remplacement du fichier, même si une exception l'interrompt.
class LotProfils {
public:
    explicit LotProfils(IProfils& p) : p_(p) { p_.DebuterLot(); }
    ~LotProfils() {
        if (!fini_) p_.TerminerLot();
    }
    // Termine le lot plus tôt ; faux si le fichier n'a pu être remplacé.
    bool Terminer() {
        fini_ = true;
        return p_.TerminerLot();
    }
    LotProfils(const LotProfils&) = delete;
    LotProfils& operator=(const LotProfils&) = delete;

private:
    IProfils& p_;
    bool fini_ = false;
};
