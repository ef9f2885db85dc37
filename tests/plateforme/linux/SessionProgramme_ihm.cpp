// Le vrai programme, hors écran, le bus de session et le bus système posés
// sur une socket muette : la commande du menu d'outils confirmée (par le
// pilote chargé en LD_PRELOAD), l'horloge continue à la seconde, une boîte
// en français dit l'échec après le délai, et SIGTERM finit le programme en
// moins d'une seconde, pendant l'attente comme sous la boîte.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BusPrives.h"
#include "app/ProgrammeReel.h"
#include "support/Fichiers.h"

namespace {

using namespace std::chrono_literals;

struct Ligne {
    long long Ms = 0;
    std::string Genre, Texte;
};

std::vector<Ligne> LireJournal(const std::filesystem::path& f) {
    std::vector<Ligne> lignes;
    std::istringstream flux(LireOctets(f));
    std::string l;
    while (std::getline(flux, l)) {
        std::istringstream champs(l);
        Ligne x;
        champs >> x.Ms >> x.Genre;
        std::getline(champs >> std::ws, x.Texte);
        lignes.push_back(x);
    }
    return lignes;
}

class SessionProgramme : public ::testing::TestWithParam<bool> {
protected:
    ProgrammeReel programme{"moniplex-bus-muets"};
    SocketMuette muette;
    std::filesystem::path journal = programme.Racine() / "pilote.journal";

    pid_t Lancer() {
        EcrireOctets(programme.Racine() / "config/moniplex/Moniplex.ini",
                     "[Config]\r\nModeRafraichissementHorloge=Seconde\r\nChaineHeure=hh:nn:ss\r\n"
                     "Heure=Oui\r\nSons=Non\r\n");
        const std::string adresse = muette.Adresse().toStdString();
        // Hérité par le fils : le programme seul voit ces bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", adresse.c_str(), 1);
        setenv("DBUS_SYSTEM_BUS_ADDRESS", adresse.c_str(), 1);
        setenv("LD_PRELOAD", MPX_PILOTE, 1);
        setenv("MPX_PILOTE", "QuitterWindowsMenu", 1);
        setenv("MPX_PILOTE_JOURNAL", journal.c_str(), 1);
        const pid_t pid = programme.Lancer();
        for (const char* v : {"DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS", "LD_PRELOAD",
                              "MPX_PILOTE", "MPX_PILOTE_JOURNAL"})
            unsetenv(v);
        return pid;
    }

    // L'instant où le pilote a noté une ligne de ce genre (0 : jamais).
    long long Quand(const char* genre, const std::string& contenu = {}) {
        for (const Ligne& l : LireJournal(journal))
            if (l.Genre == genre && l.Texte.find(contenu) != std::string::npos) return l.Ms;
        return 0;
    }
    bool Attendre(const char* genre, const std::string& contenu, std::chrono::seconds limite) {
        const auto debut = std::chrono::steady_clock::now();
        while (!Quand(genre, contenu)) {
            if (std::chrono::steady_clock::now() - debut > limite) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
};

// Paramètre : SIGTERM sous la boîte d'échec (vrai) ou pendant l'attente du bus.
TEST_P(SessionProgramme, BusMuetsHorlogeBoiteEtSigterm) {
    ASSERT_TRUE(muette.Prete());
    const bool sousLaBoite = GetParam();
    const pid_t pid = Lancer();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Attendre("commande", "QuitterWindowsMenu", 20s)) << "commande jamais déclenchée";
    const long long commande = Quand("commande");
    if (sousLaBoite) {
        ASSERT_TRUE(Attendre("boite", "L'ordinateur n'a pas pu être redémarré.", 20s))
            << "aucune boîte d'échec";
        const long long boite = Quand("boite", "n'a pas pu");
        EXPECT_GE(boite - commande, 4500) << "boîte avant le délai";
        EXPECT_LT(boite - commande, 8000);
        // Une seconde nouvelle par seconde entre la commande et la boîte.
        std::set<std::string> secondes;
        for (const Ligne& l : LireJournal(journal))
            if (l.Genre == "horloge" && l.Ms > commande && l.Ms < boite) secondes.insert(l.Texte);
        EXPECT_GE(static_cast<long long>(secondes.size()), (boite - commande) / 1000 - 1);
        std::cout << "boîte " << boite - commande << " ms après la commande, " << secondes.size()
                  << " secondes d'horloge pendant l'attente\n";
    } else {
        std::this_thread::sleep_for(2s);
        EXPECT_FALSE(Quand("boite", "n'a pas pu"));
    }
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const ProgrammeReel::Fin fin = ProgrammeReel::Attendre(pid, 10s, 5ms);
    ASSERT_TRUE(fin.Finie) << "toujours là 10 s après SIGTERM";
    EXPECT_LT(fin.Duree.count(), 1000);
    EXPECT_TRUE(WIFEXITED(fin.Statut)) << "tué par le signal " << WTERMSIG(fin.Statut);
    std::cout << (sousLaBoite ? "sous la boîte" : "pendant l'attente") << " : fin sur SIGTERM en "
              << fin.Duree.count() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Moments, SessionProgramme, ::testing::Values(false, true));

}   // namespace
