// Fichiers Moniplex.ini abîmés pour l'épreuve des sanitiseurs, et la
// vérification de ce que le programme y a changé.
//   mpx-epreuve-abimer ecrire <graine> <fichier>
//   mpx-epreuve-abimer verifier <avant> <après>
// Abîmer : un fichier complet (1252) reçoit quelques mutations tirées de la
// graine : lignes ôtées, doublées, permutées, octets bruts, valeurs
// piégées, comptes faux, fins de ligne, valeurs énormes, casse, coupures.
// Vérifier : le fichier n'a changé que par la conversion des tâches, la
// suppression d'alertes invalides et ce qu'écrit la fermeture (position
// de la fenêtre, version) ; code 1 et les lignes en écart sinon.
// Le fichier complet ne nomme aucun chemin où écrire (sauvegarde sans
// destination, tâches /bin/true) : une mutation ne peut rien créer dehors.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plateforme/commun/Cp1252.h"
#include "support/Abimeur.h"

namespace {

// Le fichier complet de l'épreuve : sons coupés, et ni chemin où écrire ni
// programme autre que /bin/true. Aux valeurs et lignes piégées des tests
// s'ajoutent, en fin de liste, des formats de date, des unités imposées et
// une section [intl], que lit le vrai programme.
const MateriauAbimeur& Materiau() {
    static const MateriauAbimeur m = [] {
        MateriauAbimeur r{
            FichierComplet(
                "Non",
                "[Icone_0]\nNom=Bloc-notes\nCommande=/bin/true\nParamètres=C:\\AUTOEXEC.BAT\n"
                "Répertoire=/\nIcone=notepad.exe\nX=100\nY=200\n"
                "[Icone_1]\nNom=Calculatrice\nCommande=/bin/true\nX=-1\nY=-1\n"
                "[Evenement_0]\nType=Message\nJour=1 du mois\nMois=Février\nHeure=09:00\n"
                "Message=Réunion d'équipe.\n"
                "[Evenement_1]\nType=Tâche\nJour=1 du mois\nMois=Février\nHeure=30\n"
                "Nom=Sauvegarde du soir\nCommande=/bin/true\nModeLancement=Icone\n"
                "[Evenement_2]\nType=Sauvegarde\nJour=1 du mois\nMois=Février\nHeure=00:01\n"
                "Attributs=33\nTotale=Non\nCompresseur=PkZip\n"
                "[Tâche_0]\nNom=Ancienne tâche\nCommande=/bin/true\nJour=1 du mois\nHeure=00:01\n"
                "[Tâche_1]\nNom=Autre\n"),
            ValeursPiegees(), LignesPiegees()};
        r.Valeurs.insert(r.Valeurs.end(), {"%s%n%x", "yyyyyyyyyyyyyyyyyyyyyyyy", "\"\"\"\"hh",
                                           "cccccccccccccccccc"});
        r.LignesPieges.insert(r.LignesPieges.end(),
                              {"[Unités]", "D=/nulle/part", "R=/dev/shm", "Z=", "[intl]"});
        return r;
    }();
    return m;
}

std::string Lire(const char* chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

std::string Valeur(const std::vector<LigneIni>& l, const std::string& section,
                   const std::string& cle) {
    bool vue = false;
    for (const auto& x : l) {
        if (x.Cle.empty() && x.Section == section && x.Texte.find('[') != std::string::npos) {
            if (vue) break;   // la première section du nom seulement
        }
        if (x.Section == section) vue = true;
        if (x.Section == section && x.Cle == cle) {
            const std::string v = x.Texte.substr(x.Texte.find('=') + 1);
            const std::size_t d = v.find_first_not_of(" \t"), f = v.find_last_not_of(" \t");
            return d == std::string::npos ? "" : v.substr(d, f - d + 1);
        }
    }
    return "\x01"
           "absente";   // coupé : « \x01ab… » serait lu comme un seul échappement
}

int Verifier(const std::string& avant, const std::string& apres) {
    const auto lav = LignesIni(avant), lap = LignesIni(apres);
    const std::string taches = PlieNomIni(Utf8VersCp1252("NombreTâches"));
    const std::string prefixeTache = PlieNomIni(Utf8VersCp1252("Tâche_"));
    const std::string va = Valeur(lav, "config", taches), vp = Valeur(lap, "config", taches);
    const bool converti = vp == "0" && va != vp;
    std::set<std::string> sectionsApres;
    for (const auto& x : lap) sectionsApres.insert(x.Section);
    auto changeable = [&](const LigneIni& x) {
        if (converti &&
            (x.Section.starts_with(prefixeTache) || x.Section.starts_with("evenement_")))
            return true;
        if (converti && x.Section == "config" && (x.Cle == taches || x.Cle == "nombreevenements"))
            return true;
        if (x.Section.starts_with("avertissement_") && !sectionsApres.contains(x.Section))
            return true;
        // Ce qu'écrit la fermeture : position de la fenêtre et version.
        const bool entete = x.Cle.empty() && x.Texte.find('[') != std::string::npos;
        if (x.Section == "moniplexwindow" && (entete || x.Cle == "top" || x.Cle == "left"))
            return true;
        if (x.Section == "config" && (entete || x.Cle == "version")) return true;
        return false;
    };
    auto reste = [&](const std::vector<LigneIni>& l) {
        std::vector<LigneIni> r;
        for (const auto& x : l)
            if (!changeable(x)) r.push_back(x);
        return r;
    };
    const auto ra = reste(lav), rp = reste(lap);
    if (ra == rp) return 0;
    std::size_t k = 0;
    while (k < ra.size() && k < rp.size() && ra[k] == rp[k]) ++k;
    auto montrer = [](const std::vector<LigneIni>& l, std::size_t k) {
        if (k >= l.size()) return std::string("(fin)");
        std::string t = l[k].Texte.substr(0, 120);
        for (char& c : t)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        return "[" + l[k].Section.substr(0, 40) + "] " + t;
    };
    std::printf("écart à la ligne utile %zu : avant « %s », après « %s »\n", k,
                montrer(ra, k).c_str(), montrer(rp, k).c_str());
    return 1;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "ecrire") == 0) {
        std::ofstream(argv[3], std::ios::binary)
            << Abimer(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)), Materiau());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "verifier") == 0)
        return Verifier(Lire(argv[2]), Lire(argv[3]));
    std::fprintf(
        stderr,
        "Usage : mpx-epreuve-abimer ecrire <graine> <fichier> | verifier <avant> <après>\n");
    return 2;
}
