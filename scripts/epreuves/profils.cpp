// Épreuve des écritures de Moniplex.ini tuées au hasard (SIGKILL), sur le
// vrai hôte Linux (remplacement atomique, nettoyage au démarrage).
//   mpx-epreuve-profils tuer sauver|convertir <fois> <dossier>
// « sauver » : un enfant charge la configuration puis l'enregistre en
// entier, encore et encore, chaque fois un peu autrement ; « convertir » :
// un enfant charge un ancien fichier (255 tâches), ce qui le traduit. Chaque
// enfant est tué à un moment tiré au hasard de sa vie. Ensuite, le fichier
// doit être l'un de ceux qu'une exécution complète écrit (l'ancien ou un
// nouveau, jamais un mélange), et après le nettoyage que fait le démarrage
// suivant (prise du verrou d'instance), aucun fichier provisoire ne reste.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "config/Chargement.h"
#include "config/Etat.h"
#include "config/Sauvegarde.h"
#include "plateforme/commun/Cp1252.h"
#include "plateforme/linux/PlateformeLinux.h"
#include "plateforme/linux/RemplacementAtomique.h"
#include "support/InterfaceEnregistreuse.h"

namespace {

constexpr int Generations = 40;

CheminsLinux Chemins(const std::string& dossier) {
    CheminsLinux c;
    c.RepertoireWindows = dossier + "/config";
    c.RepertoireEtat = dossier + "/etat";
    c.RepertoireDonnees = dossier + "/donnees";
    c.RepertoireExecution = dossier + "/execution";
    c.RepertoireExecutable = dossier;
    for (const std::string& d : {dossier, c.RepertoireWindows, c.RepertoireEtat,
                                 c.RepertoireDonnees, c.RepertoireExecution})
        ::mkdir(d.c_str(), 0700);
    return c;
}

std::string Lire(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

void Ecrire(const std::string& chemin, const std::string& octets) {
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << octets;
}

// Le fichier de départ : complet pour la sauvegarde, ancien (tâches) pour
// la conversion.
std::string Depart(bool conversion) {
    std::string t = "[Config]\r\nDate=Oui\r\nRafraichissement=500\r\nListeDisques=C\r\n";
    if (!conversion) {
        t += "NombreEvenements=3\r\n[Fonte]\r\nNom=Arial\r\n[Utilisateur]\r\nClé=garder\r\n";
        for (int n = 0; n < 3; ++n)
            t += "[Evenement_" + std::to_string(n) + "]\r\nType=Message\r\nMessage=départ " +
                 std::to_string(n) + "\r\n";
        return Utf8VersCp1252(t);
    }
    t += "NombreTâches=255\r\n";
    for (int n = 0; n < 255; ++n)
        t += "[Tâche_" + std::to_string(n) + "]\r\nNom=Tâche numéro " + std::to_string(n) +
             "\r\nCommande=programme" + std::to_string(n) + ".exe\r\nParamètres=/a /b /c " +
             std::string(40, 'x') +
             "\r\nRépertoire=C:\\OUTILS\r\nJour=Tous\r\nMois=Tous\r\nHeure=12:00\r\n";
    return Utf8VersCp1252(t);
}

// Génération g : d'autres réglages, un nombre d'événements qui varie (des
// sections ajoutées et supprimées, des fichiers de tailles diverses).
void Muter(TEtat& e, int g) {
    e.Config.Rafraichissement = static_cast<std::uint16_t>(100 + g);
    e.Config.Sons = g % 2 == 0;
    const std::size_t n = static_cast<std::size_t>((g * 37) % 120);
    e.Evenement.clear();
    for (std::size_t k = 0; k < n; ++k) {
        auto v = std::make_unique<TEvenement>();
        v->Type = GenreEvenement::Message;
        v->Heure = "12:00";
        AffecterMessage(*v, "génération " + std::to_string(g) + ", message " + std::to_string(k) +
                                std::string(k % 50, '.'));
        e.Evenement.push_back(std::move(v));
    }
}

// Le travail d'un enfant ; `garder` reçoit chaque version écrite (référence).
void Travailler(const std::string& dossier, bool conversion, std::set<std::string>* garder) {
    PlateformeLinux p(Chemins(dossier));
    InterfaceEnregistreuse iu;
    TEtat etat(p, iu);
    const std::string fichier = p.chemins.RepertoireWindows + "/Moniplex.ini";
    ChargerConfiguration(etat);
    if (garder) garder->insert(Lire(fichier));
    if (conversion) return;
    for (int g = 1; g <= Generations; ++g) {
        Muter(etat, g);
        SauverConfiguration(etat);
        if (garder) garder->insert(Lire(fichier));
    }
}

int Provisoires(const std::string& repertoire) {
    int n = 0;
    if (DIR* d = ::opendir(repertoire.c_str())) {
        while (dirent* e = ::readdir(d)) n += EstNomTemporaire(e->d_name) ? 1 : 0;
        ::closedir(d);
    }
    return n;
}

pid_t Lancer(const char* soi, const char* mode, const std::string& dossier) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(soi, soi, "enfant", mode, dossier.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

int Tuer(const char* soi, const std::string& mode, int fois, const std::string& dossier) {
    const bool conversion = mode == "convertir";
    const std::string depart = Depart(conversion);
    const std::string ref = dossier + "/reference", essai = dossier + "/essai";
    ::mkdir(dossier.c_str(), 0700);

    // Toutes les versions qu'une exécution complète écrit.
    std::set<std::string> valides{depart};
    Chemins(ref);
    Ecrire(ref + "/config/Moniplex.ini", depart);
    Travailler(ref, conversion, &valides);

    // Durée d'une vie entière d'enfant : les coups sont tirés dedans.
    const auto c = Chemins(essai);
    const std::string fichier = c.RepertoireWindows + "/Moniplex.ini";
    Ecrire(fichier, depart);
    auto t0 = std::chrono::steady_clock::now();
    int statut = 0;
    ::waitpid(Lancer(soi, mode.c_str(), essai), &statut, 0);
    const auto vie = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - t0);
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0 || !valides.count(Lire(fichier))) {
        std::printf("Épreuve SIGKILL (%s) : l'exécution de référence a échoué.\n", mode.c_str());
        return 1;
    }

    std::mt19937 alea(20240229);
    std::uniform_int_distribution<long> moment(0, vie.count());
    int anciens = 0, nouveaux = 0, abimes = 0, restes = 0, avantNettoyage = 0;
    for (int i = 0; i < fois; ++i) {
        Ecrire(fichier, depart);
        const pid_t pid = Lancer(soi, mode.c_str(), essai);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(alea)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &statut, 0);
        const std::string apres = Lire(fichier);
        if (!valides.count(apres)) ++abimes;
        else if (apres == depart) ++anciens;
        else ++nouveaux;
        avantNettoyage += Provisoires(c.RepertoireWindows);
        {
            // Le démarrage suivant : le verrou pris, les restes sont effacés.
            PlateformeLinux suivant(c);
            if (suivant.Instance().AcquerirInstanceUnique().Issue != IssueInstance::Seule) ++restes;
        }
        restes += Provisoires(c.RepertoireWindows);
    }
    std::printf(
        "Épreuve SIGKILL (%s) : %d arrêts sur %.1f ms de vie, fichier ancien %d, nouveau %d, "
        "abîmé %d ; provisoires restés %d (%d avant le nettoyage du démarrage suivant) — %s\n",
        mode.c_str(), fois, static_cast<double>(vie.count()) / 1000.0, anciens, nouveaux, abimes,
        restes, avantNettoyage, abimes == 0 && restes == 0 ? "réussie" : "ÉCHEC");
    return abimes == 0 && restes == 0 ? 0 : 1;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "enfant") == 0) {
        Travailler(argv[3], std::strcmp(argv[2], "convertir") == 0, nullptr);
        std::fflush(nullptr);
        ::_exit(0);
    }
    if (argc == 5 && std::strcmp(argv[1], "tuer") == 0 &&
        (std::strcmp(argv[2], "sauver") == 0 || std::strcmp(argv[2], "convertir") == 0))
        return Tuer("/proc/self/exe", argv[2], std::atoi(argv[3]), argv[4]);
    std::fprintf(stderr, "Usage : mpx-epreuve-profils tuer sauver|convertir <fois> <dossier>\n");
    return 2;
}
