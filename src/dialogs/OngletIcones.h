// Onglet « Icones » : les icônes de lancement de travail (TempIcone) et
// leurs fenêtres, que l'onglet crée, remplace et détruit pendant que le
// dialogue est ouvert.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/Enregistrements.h"
#include "dialogs/CadreOptions.h"
#include "dialogs/ValeursOptions.h"

struct TEtat;
class IFenetreIcone;

inline constexpr const char* TexteNouvelleIcone = "<Nouveau>";
inline constexpr const char* TexteMaximumIcones = "Vous êtes arrivé au nombre maximum d'icones.";
inline constexpr const char* TexteImageIndefinie = "Image de l'icone indéfinie.";
inline constexpr int FiltreProgrammesIcones = 0;
inline constexpr int FiltreImagesIcones = 1;
inline constexpr std::size_t MaximumIcones = 100;

namespace Limite {
constexpr int NomIcone = 50;
constexpr int LigneIcone = 100;
constexpr int ParamIcone = 50;
constexpr int RepIcone = 100;
}   // namespace Limite

// Ce que l'onglet demande aux fenêtres et au bureau ; les tests le scriptent.
struct TCouturesIcones {
    // CreerFenetreIcone(nom, fichier de l'image, index) ; la fenêtre se
    // montre, l'icône de travail la tient.
    std::function<std::unique_ptr<IFenetreIcone>(const TexteOuAucun& nom,
                                                 const TexteOuAucun& fichier, int index)>
        CreerFenetre;
    // Dialogue « Parcourir » ouvert sur ce filtre (DemandeIcones) : le
    // chemin complet d'un fichier existant, rien si l'on annule.
    std::function<std::optional<std::string>(int filtre)> ChoisirFichier;
    // L'image que montre Image, en fichier d'icône ; rien sans image.
    std::function<std::optional<std::string>(const TValeursOptions::TImageIcone& image)>
        OctetsIcone;
};

// Le nom de l'icône gardée : le nom du fichier sans répertoire (séparés
// par « \ » ou « / »), son extension remplacée par « .ICO ».
std::string NomIconeGardee(const std::string& fichierIcone);

void IconListClick(TDialogueOptions& d, TEtat& etat);
void NomIconeBoxChange(TDialogueOptions& d);
void NomIconeBoxExit(TDialogueOptions& d, TEtat& etat);
void LigneIconeBoxExit(TDialogueOptions& d);
void ParamIconeBoxExit(TDialogueOptions& d);
void RepIconeBoxExit(TDialogueOptions& d);
void AjouterIconeCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k);
void EffacerIconeCmdClick(TDialogueOptions& d, TEtat& etat);
void ParcourirIconeCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k);
void IconeCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k);
// Une application du bureau choisie : nom, commande, paramètres,
// répertoire s'il est vide, image ; la fenêtre refaite comme pour un
// programme choisi.
void ApplicationIconeChoisie(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k,
                             const std::string& nom, const std::string& programme,
                             const std::string& parametres, const std::string& repertoire,
                             const std::string& image);
void GarderCmdClick(TDialogueOptions& d, TEtat& etat, const TCouturesIcones& k);
