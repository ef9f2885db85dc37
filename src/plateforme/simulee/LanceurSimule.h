// Service ILanceur de la machine simulée : note chaque lancement et répond
// par les codes que le test a préparés ; la fin des programmes surveillés
// est celle que le test a prévue.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plateforme/Plateforme.h"

class PlateformeSimulee;

struct LancementSimule {
    std::string Fichier;
    std::optional<std::string> Parametres;
    std::optional<std::string> Repertoire;
    ModeFenetre Mode = ModeFenetre::Normal;
    int Code = 0;             // code rendu
    bool Surveille = false;   // par LancerSurveille
    std::string Etiquette;
};

class LanceurSimule : public ILanceur {
public:
    explicit LanceurSimule(PlateformeSimulee&) {}

    // Tous les lancements demandés, dans l'ordre.
    std::vector<LancementSimule> Lancements;
    // Codes rendus par les lancements suivants ; file vide : CodeParDefaut.
    std::deque<int> Codes;
    int CodeParDefaut = 33;
    // Appelé pendant le lancement (une boucle de messages imbriquée de
    // Windows) : permet de faire tourner une passe dans la passe.
    std::function<void(const LancementSimule&)> PendantLancement;
    // Fin (Code, Signal) de chaque programme surveillé qui part ensuite, dans
    // l'ordre, rendue au prochain ProgrammesTermines ; file vide : le
    // programme tourne toujours. Étiquette et fichier sont ceux du lancement.
    std::deque<FinSurveillee> FinsPrevues;
    // Fins pas encore relevées.
    std::vector<FinSurveillee> FinsARelever;
    // Programmes surveillés partis sans fin prévue : ils tournent toujours.
    int SansFin = 0;
    // Windows ne dit pas qu'un programme lancé tourne encore : l'horloge
    // garde sa minute. Un test du comportement de l'hôte Linux l'allume.
    bool AnnoncerSurveilles = false;
    // Rendu par DernierEchec ; vide : seuls les codes parlent, comme sous Windows.
    EchecLancement Echec;

    int ShellExecute(const std::string& fichier, const std::optional<std::string>& parametres,
                     const std::optional<std::string>& repertoire, ModeFenetre mode) override;
    int LancerSurveille(const std::string& fichier, const std::optional<std::string>& parametres,
                        const std::optional<std::string>& repertoire, ModeFenetre mode,
                        const std::string& etiquette) override;
    std::vector<FinSurveillee> ProgrammesTermines() override;
    bool SurveillesEnCours() override {
        return AnnoncerSurveilles && (SansFin > 0 || !FinsARelever.empty());
    }
    EchecLancement DernierEchec() override { return Echec; }

private:
    int Lancer(LancementSimule lancement);
};
