// La mesure d'un système de fichiers distant qui ne peut jamais retenir le
// programme. Un serveur muet (réseau coupé, démon FUSE figé) bloque statfs
// sans fin, et aucun signal n'en tire le fil qui l'attend : un fil ainsi pris
// empêcherait le processus de se terminer. La mesure se fait donc dans un
// petit processus fils qu'on peut abandonner : il meurt avec nous (SIGKILL à
// la mort du parent, fin de la socket) dès que le montage le relâche.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Résultat de statvfs.
struct MesureVfs {
    std::uint64_t TailleBloc = 0;    // f_frsize
    std::uint64_t Blocs = 0;         // f_blocks
    std::uint64_t BlocsLibres = 0;   // f_bavail
};
using FonctionStatvfs = std::function<std::optional<MesureVfs>(const std::string& chemin)>;

std::optional<MesureVfs> StatvfsSysteme(const std::string& chemin);

// Ferme les descripteurs de `premier` à `dernier` ; sûr après un fork (un
// enfant qui peut rester pris dans le noyau ne doit rien tenir des nôtres).
void FermerDescripteurs(unsigned premier, unsigned dernier);

// Début d'un processus fils (après fork) qu'on peut abandonner : tué à la
// mort de son parent, signaux par défaut, nommé pour ps, il ne garde que le
// descripteur `garde` (un fils bloqué ne retient aucun autre tube).
void PreparerFils(int garde, pid_t parent, const char* nom);

// Les processus de sonde abandonnés : tués, puis ramassés dès qu'ils se
// terminent, sans jamais attendre celui qu'un statfs retient encore.
class Fossoyeur {
public:
    Fossoyeur() = default;
    ~Fossoyeur();
    Fossoyeur(const Fossoyeur&) = delete;
    Fossoyeur& operator=(const Fossoyeur&) = delete;

    // enMesure : une demande était partie, le processus est peut-être bloqué.
    void Confier(pid_t pid, bool enMesure);
    void Ramasser();   // sans attendre
    std::size_t Nombre() const { return enfants_.size(); }
    bool Garde(pid_t pid) const {   // confié et pas encore ramassé
        for (const Enfant& e : enfants_)
            if (e.Pid == pid) return true;
        return false;
    }

private:
    struct Enfant {
        pid_t Pid;
        bool EnMesure;
    };
    std::vector<Enfant> enfants_;
};

// Le sondeur d'un point de montage distant et ce qu'il a répondu.
class SondeDistante {
public:
    // fonction vide : statfs du système, dans un processus fils ; sinon la
    // fonction donnée (tests), sur un fil à elle.
    SondeDistante(std::string chemin, FonctionStatvfs fonction, Fossoyeur& fossoyeur);
    ~SondeDistante();   // abandonne le sondeur, sans l'attendre
    SondeDistante(const SondeDistante&) = delete;
    SondeDistante& operator=(const SondeDistante&) = delete;

    // La première mesure attend la réponse au plus le délai, une seule fois.
    // Ensuite : le dernier résultat reçu, ou « pas prête » quand la demande
    // en cours dure plus que le délai ; on n'attend plus jamais.
    std::optional<MesureVfs> Mesurer(std::chrono::milliseconds delai);

    pid_t Processus() const { return pid_; }   // 0 : aucun processus fils

private:
    bool Demarrer();
    bool Demander();
    bool Recevoir(std::chrono::milliseconds attente);
    void Abandonner();

    std::string chemin_;
    FonctionStatvfs fonction_;
    Fossoyeur& fossoyeur_;
    int fd_ = -1;   // notre bout de la socket du sondeur
    pid_t pid_ = 0;
    bool enCours_ = false, aResultat_ = false;
    bool premiereAttente_ = false;   // la seule attente permise a eu lieu
    std::chrono::steady_clock::time_point debut_{};
    std::optional<MesureVfs> dernier_;
};
