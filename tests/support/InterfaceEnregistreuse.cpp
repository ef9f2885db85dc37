/*
 * Stands in for the user in tests: each request is logged in one list, and message boxes return at
 * once with a prepared or default button. Message boxes and message windows pass through a common
 * opening step, which may run the test's callback while the window counts as open. The log is
 * written before that step, so calls made by the callback come after the one that triggered it.
 */
#include "support/InterfaceEnregistreuse.h"

namespace {
// Bouton par défaut : « Oui » pour les questions, sinon « OK ».
int ReponseParDefaut(unsigned drapeaux) {
    // The mask keeps the low four bits, which select the set of buttons; flags in higher bits,
    // such as an icon, do not change the answer.
    switch (drapeaux & 0x0F) {
    case 3:   // Oui/Non/Annuler
    case Boite::OuiNon: return Bouton::Oui;
    default: return Bouton::OK;
    }
}
}   // namespace

void InterfaceEnregistreuse::Ouvrir(const AppelIU& appel) {
    ++Ouvertes;
    // The flag stops a box opened by the callback from calling it again, which could recurse
    // without end; that inner box is still logged and counted.
    if (PendantOuverture && !dansRappel_) {
        dansRappel_ = true;
        // La copie protège contre un rappel qui se remplace lui-même.
        auto rappel = PendantOuverture;
        try {
            rappel(appel);
        } catch (...) {
            // Both the flag and the count must be restored before rethrowing; a flag left set
            // would silence the callback for every later window.
            dansRappel_ = false;
            --Ouvertes;
            throw;
        }
        dansRappel_ = false;
    }
    --Ouvertes;
}

int InterfaceEnregistreuse::BoiteMessage(const std::string& texte, const std::string& titre,
                                         unsigned drapeaux) {
    int reponse = ReponseParDefaut(drapeaux);
    // The answer leaves the queue before the callback runs. With two answers queued, the outer box
    // takes the first and a box opened inside it takes the second.
    if (!Reponses.empty()) {
        reponse = Reponses.front();
        Reponses.pop_front();
    }
    AppelIU appel{GenreAppel::BoiteMessage, texte, titre, drapeaux, 0, reponse};
    // The log gets a copy: nested calls may grow the vector and move its elements, while the local
    // one passed to the callback stays valid.
    Appels.push_back(appel);
    Ouvrir(appel);
    return reponse;
}

void InterfaceEnregistreuse::FenetreMessage(const std::string& texte, const std::string& titre,
                                            unsigned icone) {
    AppelIU appel{GenreAppel::FenetreMessage, texte, titre, icone};
    Appels.push_back(appel);
    Ouvrir(appel);
}

void InterfaceEnregistreuse::CurseurSablier() {
    ++Sabliers;
    Appels.push_back({GenreAppel::CurseurSablier});
}

void InterfaceEnregistreuse::CurseurNormal() {
    ++CurseursNormaux;
    Appels.push_back({GenreAppel::CurseurNormal});
}

void InterfaceEnregistreuse::Aide(int contexte) {
    Appels.push_back({GenreAppel::Aide, {}, {}, 0, contexte});
}

void InterfaceEnregistreuse::AideSurgissante(int contexte) {
    Appels.push_back({GenreAppel::AideSurgissante, {}, {}, 0, contexte});
}

void InterfaceEnregistreuse::FermerAide() { Appels.push_back({GenreAppel::FermerAide}); }

void InterfaceEnregistreuse::TerminerApplication() {
    ++Terminaisons;
    Appels.push_back({GenreAppel::TerminerApplication});
}

std::vector<AppelIU> InterfaceEnregistreuse::DuGenre(GenreAppel genre) const {
    std::vector<AppelIU> r;
    for (const auto& a : Appels)
        if (a.Genre == genre) r.push_back(a);
    return r;
}

int InterfaceEnregistreuse::Nombre(GenreAppel genre) const {
    int n = 0;
    for (const auto& a : Appels)
        if (a.Genre == genre) ++n;
    return n;
}

std::vector<std::string> InterfaceEnregistreuse::TextesBoites() const {
    std::vector<std::string> r;
    for (const auto& a : Appels)
        if (a.Genre == GenreAppel::BoiteMessage) r.push_back(a.Texte);
    return r;
}

void InterfaceEnregistreuse::Effacer() {
    // The callback and the count of open windows are kept, so clearing from inside the callback
    // does not upset the closing count.
    Appels.clear();
    Reponses.clear();
    Sabliers = CurseursNormaux = Terminaisons = 0;
}
