// Scénario : un fichier INI (UTF-8) qui décrit une machine Windows simulée
// et les changements qui s'y produisent au fil des rafraîchissements, pour
// lancer le vrai programme « comme sous Windows 3.1 » (MONIPLEX_SIMULATION).
// Le format est décrit dans le README.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plateforme/simulee/PlateformeSimulee.h"

// Un changement : « Section.Clé » = valeur, appliqué au début d'un rafraîchissement.
struct ChangementScenario {
    std::string Section;
    std::string Cle;
    std::string Valeur;
    int Ligne = 0;
};

class PlateformeScenario;

// La machine d'un scénario : une machine simulée dont l'horloge avance au
// rythme réel depuis l'heure de départ, et dont les lectures changent aux
// rafraîchissements prévus. Un rafraîchissement se reconnaît à la lecture
// de la mémoire libre, qui l'ouvre toujours.
class PlateformeScenario : public PlateformeSimulee {
public:
    PlateformeScenario();
    ~PlateformeScenario() override;

    // Applique un réglage ; faux (et erreur en français) si la clé ou la
    // valeur n'est pas reconnue.
    bool Appliquer(const std::string& section, const std::string& cle, const std::string& valeur,
                   std::string& erreur);

    // Ajouté au temps réel écoulé de l'horloge (essais : sauter du temps sans attendre).
    std::int64_t AvanceMs = 0;

    // Rafraîchissements déjà ouverts.
    int Rafraichissements() const { return rafraichissements_; }

    std::map<int, std::vector<ChangementScenario>> Changements;

private:
    class MemoireRelais;
    class HorlogeRelais;
    friend class MemoireRelais;
    void OuvrirRafraichissement();

    std::unique_ptr<MemoireRelais> memoireRelais_;
    std::unique_ptr<HorlogeRelais> horlogeRelais_;
    int rafraichissements_ = 0;
};

// Lit le fichier ; en cas d'erreur rend nullptr et un message en français
// (fichier, ligne, ce qui ne va pas).
std::unique_ptr<PlateformeScenario> ChargerScenario(const std::string& chemin, std::string& erreur);
// Même chose depuis un texte (tests) ; `nom` sert aux messages, `dossier`
// aux chemins relatifs des fichiers nommés par le scénario.
std::unique_ptr<PlateformeScenario> AnalyserScenario(const std::string& texte,
                                                     const std::string& nom,
                                                     const std::string& dossier,
                                                     std::string& erreur);
