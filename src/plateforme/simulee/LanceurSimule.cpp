/*
 * Stands in for the launching of programs: nothing is started, and each request is answered from
 * queues filled beforehand. Both launch methods build a record and pass it to Lancer, which picks
 * the code, logs the record and runs the callback. A watched launch that succeeds then takes a
 * planned ending, which waits in FinsARelever until ProgrammesTermines collects it.
 */
#include "plateforme/simulee/LanceurSimule.h"

int LanceurSimule::ShellExecute(const std::string& fichier,
                                const std::optional<std::string>& parametres,
                                const std::optional<std::string>& repertoire, ModeFenetre mode) {
    return Lancer({fichier, parametres, repertoire, mode, 0, false, {}});
}

int LanceurSimule::LancerSurveille(const std::string& fichier,
                                   const std::optional<std::string>& parametres,
                                   const std::optional<std::string>& repertoire, ModeFenetre mode,
                                   const std::string& etiquette) {
    // The callback runs inside this call, so a watched launch nested in it takes its planned
    // ending before this one does.
    const int code = Lancer({fichier, parametres, repertoire, mode, 0, true, etiquette});
    // Seul un programme parti a une fin.
    if (code > 32 && !FinsPrevues.empty()) {
        FinSurveillee fin = FinsPrevues.front();
        FinsPrevues.pop_front();
        fin.Etiquette = etiquette;
        fin.Fichier = fichier;
        FinsARelever.push_back(std::move(fin));
    } else if (code > 32) {
        ++SansFin;
    }
    return code;
}

std::vector<FinSurveillee> LanceurSimule::ProgrammesTermines() {
    std::vector<FinSurveillee> fins;
    // Swapping with an empty vector clears the pending list, so an ending is handed over once.
    fins.swap(FinsARelever);
    return fins;
}

int LanceurSimule::Lancer(LancementSimule lancement) {
    if (!Codes.empty()) {
        // With Codes holding 2 then 40, two launches return 2 and 40, and the next gets
        // CodeParDefaut.
        lancement.Code = Codes.front();
        Codes.pop_front();
    } else {
        lancement.Code = CodeParDefaut;
    }
    Lancements.push_back(lancement);
    // Copie : le rappel peut relancer et agrandir la liste.
    if (PendantLancement) PendantLancement(lancement);
    return lancement.Code;
}
