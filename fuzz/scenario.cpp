// Les fichiers de scénario (MONIPLEX_SIMULATION) sous des textes
// quelconques.
//
// Vérifié : l'analyse rend une machine ou une erreur, jamais les deux ni
// aucune ; l'erreur nomme le fichier et une ligne qui existe ; les
// changements acceptés à la lecture s'appliquent ensuite sans erreur, au
// bon rafraîchissement ; l'horloge, même poussée au bout de l'an 9999, ne
// lève rien. Les fichiers que le scénario nomme (Configuration, WinIni)
// sont pris dans un répertoire d'essai : un chemin qui en sortirait (ou un
// tube, un périphérique) n'est pas essayé.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Commun.h"
#include "plateforme/simulee/Scenario.h"

namespace {

// Répertoire d'essai sous TMPDIR, avec deux fichiers que le scénario peut nommer.
const std::string& Dossier() {
    static const std::string d = [] {
        const char* t = std::getenv("TMPDIR");
        std::string modele = std::string(t && *t ? t : "/tmp") + "/fuzz-scenario-XXXXXX";
        if (!mkdtemp(modele.data())) fuzz::Faute("mkdtemp");
        std::ofstream(modele + "/Moniplex.ini", std::ios::binary) << "[Config]\r\nDate=Non\r\n";
        std::ofstream(modele + "/win.ini", std::ios::binary) << "[intl]\r\nsTime=.\r\n";
        return modele;
    }();
    return d;
}

std::string Minuscules(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Un nom de fichier nu du répertoire d'essai, ou rien à lire (absent).
bool CheminsSurs(const std::string& texte) {
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);) {
        const std::string m = Minuscules(ligne);
        if (m.find("configuration") == std::string::npos && m.find("winini") == std::string::npos)
            continue;
        const std::size_t egal = ligne.find('=');
        if (egal != std::string::npos && ligne.find_first_of("/\\", egal) != std::string::npos)
            return false;
        if (egal != std::string::npos && ligne.find("..", egal) != std::string::npos) return false;
    }
    return true;
}

int Lignes(const std::string& texte) {
    std::istringstream flux(texte);
    int n = 0;
    for (std::string ligne; std::getline(flux, ligne);) ++n;
    return n;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);
    if (!CheminsSurs(texte)) return -1;   // hors du corpus
    std::string erreur;
    auto p = AnalyserScenario(texte, "essai.ini", Dossier(), erreur);
    if (!p) {
        const std::string tete = "Scénario « essai.ini », ligne ";
        EXIGER(erreur.compare(0, tete.size(), tete) == 0);
        const int ligne = std::atoi(erreur.c_str() + tete.size());
        EXIGER(ligne >= 1 && ligne <= Lignes(texte));
        EXIGER(erreur.find(" : ", tete.size()) != std::string::npos);
        return 0;
    }
    EXIGER(erreur.empty());

    // Chaque changement prévu s'applique tel qu'il a été vérifié.
    for (const auto& [n, changements] : p->Changements) {
        EXIGER(n >= 1);
        for (const auto& c : changements) {
            std::string e;
            PlateformeScenario essai;
            EXIGER(essai.Appliquer(c.Section, c.Cle, c.Valeur, e));
            EXIGER(e.empty());
        }
    }
    // Quelques rafraîchissements, puis l'horloge au bout du temps.
    const int premier = p->Changements.empty() ? 1 : p->Changements.begin()->first;
    const int jusqua = premier <= 50 ? premier + 2 : 3;
    for (int k = 1; k <= jusqua; ++k) {
        p->Memoire().GetFreeSpace();
        p->Memoire().MemManInfo();
        for (char lettre = 'A'; lettre <= 'Z'; ++lettre) {
            const int n = lettre - 'A' + 1;
            p->Disques().EstAmovible(n);
            p->Disques().EspaceDos(n);
            p->Disques().GetDiskFreeSpace(n);
        }
    }
    EXIGER(p->Rafraichissements() == jusqua);
    const DateHeure avant = p->Horloge().Maintenant();
    EXIGER(avant.Annee >= 1 && avant.Annee <= 9999 && avant.Mois >= 1 && avant.Mois <= 12);
    p->AvanceMs = INT64_MAX / 2;
    const DateHeure fin = p->Horloge().Maintenant();
    EXIGER(fin.Annee == 9999 && fin.Mois == 12 && fin.Jour == 31);
    return 0;
}
