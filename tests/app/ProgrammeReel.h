// Le vrai programme (MPX_MONIPLEX), hors écran, dans ses propres répertoires
// XDG sous un répertoire temporaire ; et l'attente de sa fin.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/RepertoireTemporaire.h"

class ProgrammeReel {
public:
    explicit ProgrammeReel(const std::string& prefixe) : racine_(prefixe) {
        for (const char* d : {"config/moniplex", "etat", "donnees", "execution"})
            std::filesystem::create_directories(racine_ / d);
        // The XDG specification requires the runtime directory to be accessible to its owner
        // alone.
        chmod((racine_ / "execution").c_str(), 0700);
    }

    const RepertoireTemporaire& Racine() const { return racine_; }

    pid_t Lancer() const {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("XDG_CONFIG_HOME", (racine_ / "config").c_str(), 1);
            setenv("XDG_STATE_HOME", (racine_ / "etat").c_str(), 1);
            setenv("XDG_DATA_HOME", (racine_ / "donnees").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (racine_ / "execution").c_str(), 1);
            // Keeps a value set in the tester's own environment from reaching the program.
            unsetenv("MONIPLEX_SIMULATION");
            execl(MPX_MONIPLEX, MPX_MONIPLEX, static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit ends the copy without running the exit handlers
            // or flushing the buffers inherited from the test process.
            _exit(127);
        }
        return pid;
    }

    // Fin du processus attendue au plus `limite`, relevée tous les `pas` ;
    // au-delà, il est tué (SIGKILL) et Finie reste faux.
    struct Fin {
        bool Finie = false;
        int Statut = 0;
        std::chrono::milliseconds Duree{0};
    };
    static Fin Attendre(pid_t pid, std::chrono::seconds limite, std::chrono::milliseconds pas) {
        Fin f;
        const auto debut = std::chrono::steady_clock::now();
        pid_t fini = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop ends as soon as
        // a status is available or the time is up.
        while ((fini = waitpid(pid, &f.Statut, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() - debut < limite)
            std::this_thread::sleep_for(pas);
        f.Duree = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - debut);
        f.Finie = fini != 0;
        if (!f.Finie) {
            kill(pid, SIGKILL);
            // Waits for the killed process too, so that no zombie is left; Statut then describes
            // this wait.
            waitpid(pid, &f.Statut, 0);
        }
        return f;
    }

    // Le tableau de bord est là : il relit /proc/meminfo à chaque rafraîchissement.
    static bool TableauParu(pid_t pid) {
        std::error_code e;
        for (const auto& fd :
             std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", e))
            if (std::filesystem::read_symlink(fd.path(), e) == "/proc/meminfo") return true;
        return false;
    }
    // Octets lus jusqu'ici (rchar) : ils montent tant que ses minuteries battent.
    static unsigned long long Lus(pid_t pid) {
        std::ifstream f("/proc/" + std::to_string(pid) + "/io");
        std::string cle;
        unsigned long long v = 0;
        while (f >> cle >> v)
            if (cle == "rchar:") return v;
        return 0;
    }
    // Paru en moins de `limite`, et vivant : ses lectures montent encore.
    static bool TableauVivant(pid_t pid, std::chrono::milliseconds limite) {
        const auto fin = std::chrono::steady_clock::now() + limite;
        while (!TableauParu(pid)) {
            if (std::chrono::steady_clock::now() > fin) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const unsigned long long avant = Lus(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        return Lus(pid) > avant;
    }

    // Une icône dont l'image est ce fichier : lancé, le tableau de bord paru
    // et vivant, puis SIGTERM ; ce qui en a été vu.
    struct EssaiIcone {
        bool Vivant = false;
        Fin FinSigterm;
    };
    EssaiIcone EssayerIcone(const std::string& image) const {
        std::ofstream(racine_ / "config/moniplex/Moniplex.ini", std::ios::binary)
            << "[Config]\r\nRafraichissement=50\r\nSons=Non\r\nNombreIcones=1\r\n"
               "[Icone_0]\r\nNom=Essai\r\nCommande=true\r\nIcone="
            << image << "\r\n";
        EssaiIcone e;
        const pid_t pid = Lancer();
        if (pid <= 0) return e;
        e.Vivant = TableauVivant(pid, std::chrono::seconds(5));
        kill(pid, SIGTERM);
        e.FinSigterm = Attendre(pid, std::chrono::seconds(5), std::chrono::milliseconds(5));
        return e;
    }

private:
    RepertoireTemporaire racine_;
};
