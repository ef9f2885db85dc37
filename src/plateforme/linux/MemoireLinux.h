// Service IMemoire de l'hôte Linux : /proc/meminfo pour la mémoire, trois
// réserves du noyau pour les « ressources » (table des tâches, /dev/shm,
// quota de tâches de l'utilisateur). Les fichiers chauds restent ouverts et
// sont relus par pread, sans allocation ; un fichier absent se lit 0.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plateforme/Plateforme.h"

class PlateformeLinux;

// Chiffres de /proc/meminfo, en octets.
struct ChiffresMeminfo {
    std::uint64_t MemTotal = 0;
    std::uint64_t MemAvailable = 0;   // à défaut (noyau ancien) : MemFree + Buffers + Cached
    std::uint64_t SwapTotal = 0;
    std::uint64_t SwapFree = 0;
};
ChiffresMeminfo parseMeminfo(std::string_view texte);

// Nombre de tâches du système : 4e champ de /proc/loadavg « r/total ».
std::uint64_t parseLoadavg(std::string_view texte);
// Entier décimal en tête (blancs admis) ; absent : 0.
std::uint64_t parseEntier(std::string_view texte);
// pids.max : un nombre, ou « max » (pas de limite : absent).
std::optional<std::uint64_t> parsePidsMax(std::string_view texte);

// Chemins du groupe de contrôle de /proc/self/cgroup : unifié (ligne
// « 0::chemin ») et hiérarchie v1 du contrôleur pids.
struct CheminsCgroup {
    std::optional<std::string> Unifie;
    std::optional<std::string> Pids;
};
CheminsCgroup parseCgroup(std::string_view texte);

// Part libre en pour cent, tronquée : (limite - utilisé) / limite.
int PartLibre(std::uint64_t utilise, std::uint64_t limite);

// Fichier de /proc ou /sys gardé ouvert, relu depuis le début par pread.
// S'il manque, on retente l'ouverture à la lecture suivante.
class FichierGarde {
public:
    explicit FichierGarde(std::string chemin = {});
    ~FichierGarde();
    FichierGarde(FichierGarde&& autre) noexcept;
    FichierGarde& operator=(FichierGarde&& autre) noexcept;
    FichierGarde(const FichierGarde&) = delete;
    FichierGarde& operator=(const FichierGarde&) = delete;

    // Contenu (au plus taille octets) dans le tampon ; vide si absent.
    std::string_view Lire(char* tampon, std::size_t taille);
    bool Ouvert();
    int Descripteur() const { return fd_; }

private:
    std::string chemin_;
    int fd_ = -1;
};

// Un rafraîchissement demande plusieurs fois la même quantité à quelques
// microsecondes d'écart (mémoire libre puis MEMMANINFO, taille puis espace
// libre d'une unité) : la première lecture sert aux suivantes. La fenêtre
// est bien plus courte que le plus court rafraîchissement (1 ms) : une
// lecture ne passe jamais au rafraîchissement suivant.
inline constexpr std::chrono::microseconds FenetrePartage{250};

template <class T>
class LecturePartagee {
public:
    template <class Lire>
    const T& Obtenir(Lire&& lire) {
        auto maintenant = std::chrono::steady_clock::now();
        if (!lue_ || maintenant - lueA_ >= FenetrePartage) {
            // Compté depuis le début de la lecture : une lecture lente ne
            // prolonge pas la fenêtre jusqu'au rafraîchissement suivant.
            valeur_ = lire();
            lue_ = true;
            lueA_ = maintenant;
        }
        return valeur_;
    }
    void Oublier() { lue_ = false; }

private:
    T valeur_{};
    bool lue_ = false;
    std::chrono::steady_clock::time_point lueA_{};
};

class MemoireLinux : public IMemoire {
public:
    explicit MemoireLinux(PlateformeLinux& plateforme);

    std::int64_t GetFreeSpace() override;
    InfoMemoire MemManInfo() override;
    int GetFreeSystemResources(TasRessources tas) override;

    // Les trois réserves, chacune de son côté (pour cent libres).
    int PartTachesSysteme();
    int PartMemoirePartagee();
    int PartQuotaUtilisateur();

private:
    const ChiffresMeminfo& LireMeminfo();
    std::uint64_t LireTaches();
    std::uint64_t LireEntier(FichierGarde& f, bool& present);
    void PreparerCgroup();

    std::string racine_;
    std::uint32_t taillePage_;
    FichierGarde meminfo_, loadavg_, threadsMax_, pidMax_;
    std::string shm_;
    // Niveaux du groupe de contrôle, du nôtre vers la racine : (pids.current, pids.max).
    std::vector<std::pair<FichierGarde, FichierGarde>> niveaux_;
    bool cgroupPrepare_ = false;
    LecturePartagee<ChiffresMeminfo> meminfoPartage_;
    // Lu par les ressources système et par le repli des ressources USER.
    LecturePartagee<std::uint64_t> tachesPartage_;
};
