#include "plateforme/simulee/LanceurSimule.h"

int LanceurSimule::ShellExecute(const std::string& fichier,
                                const std::optional<std::string>& parametres,
                                const std::optional<std::string>& repertoire, ModeFenetre mode) {
    int code = CodeParDefaut;
    if (!Codes.empty()) {
        code = Codes.front();
        Codes.pop_front();
    }
    LancementSimule lancement{fichier, parametres, repertoire, mode, code};
    Lancements.push_back(lancement);
    // Copie : le rappel peut relancer et agrandir la liste.
    if (PendantLancement) PendantLancement(lancement);
    return code;
}
