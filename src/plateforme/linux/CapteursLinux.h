// Capteurs de l'hôte Linux que regardent les moniteurs du bureau : temps du
// processeur, batteries, températures, compteurs du réseau. Lus dans les
// fichiers du noyau (/proc/stat, /sys/class/power_supply, /sys/class/hwmon
// et /sys/class/thermal, /proc/net/dev) sur des descripteurs gardés ; la
// lecture est séparée de l'analyse, qui se teste sur des relevés. Les
// compteurs sont bruts : parts et débits se calculent au-dessus, sur deux
// relevés. Une mesure que la machine n'a pas (pas de batterie, pas de
// capteur) est absente.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plateforme/linux/FichierGarde.h"
#include "plateforme/linux/LecturePartagee.h"

// Ligne « cpu » de /proc/stat, tous cœurs ensemble, en tops d'horloge.
struct TempsProcesseur {
    std::uint64_t Occupe = 0;   // tout sauf idle et iowait
    std::uint64_t Total = 0;    // user nice system idle iowait irq softirq steal
};
std::optional<TempsProcesseur> parseStatProcesseur(std::string_view texte);

// Octets reçus et envoyés d'une interface (/proc/net/dev), boucle exclue.
struct CompteursInterface {
    std::string Nom;
    std::uint64_t Recus = 0;
    std::uint64_t Envoyes = 0;
};
// Remplit `interfaces` (réutilisé d'un relevé à l'autre : sans allocation
// quand les interfaces ne changent pas) ; faux si le texte n'a pas la forme.
bool parseNetDev(std::string_view texte, std::vector<CompteursInterface>& interfaces);

// Ce qui a passé entre deux relevés d'un compteur. Un compteur qui recule
// a soit fait le tour de 32 bits (pilotes anciens), soit été remis à zéro
// (interface recréée) : le tour seulement s'il est plausible, sinon la
// remise à zéro, qui ne montre jamais un débit qui n'a pas eu lieu.
std::uint64_t Ecart(std::uint64_t ancien, std::uint64_t nouveau);

// Valeurs d'une alimentation de /sys/class/power_supply/<nom>/.
struct ValeursAlimentation {
    bool Batterie = false;         // type Battery (sinon Mains, USB...)
    bool Presente = true;          // present (absent du fichier : présente)
    bool EnLigne = false;          // online (secteur)
    std::string Etat;              // status : Charging, Discharging, Full, Not charging
    std::optional<int> Capacite;   // capacity, 0..100
    std::optional<std::uint64_t> Energie, EnergiePleine, Puissance;   // µWh, µWh, µW
    std::optional<std::uint64_t> Charge, ChargePleine, Courant;       // µAh, µAh, µA
};

struct EtatBatteries {
    int Charge = 0;   // ce qui reste, toutes batteries ensemble, 0..100
    bool EnCharge = false;
    std::optional<int> MinutesRestantes;   // quand le système sait le dire
};
// Toutes les batteries présentes ensemble : l'énergie (ou la charge)
// restante sur la pleine, à défaut la moyenne des capacités ; en charge si
// l'une charge ou si le secteur est branché sans qu'aucune ne se décharge.
std::optional<EtatBatteries> CombinerBatteries(const std::vector<ValeursAlimentation>& valeurs);

// Un capteur de température : la plus chaude de la machine est montrée.
struct Temperature {
    double Degres = 0;                // °C
    std::optional<double> Critique;   // point critique, quand il est connu
    std::string Nom;                  // « coretemp Package id 0 », « acpitz »...
};

class CapteursLinux {
public:
    // racine : préfixe de /proc et /sys (tests).
    explicit CapteursLinux(std::string racine);

    std::optional<TempsProcesseur> Processeur();
    // Relues au plus toutes les 2 s : une batterie lue par l'ACPI peut
    // coûter des millisecondes, et sa charge change lentement.
    const std::optional<EtatBatteries>& Batteries();
    // Relue au plus une fois par seconde.
    const std::optional<Temperature>& TemperatureMax();
    // Faux si /proc/net/dev ne se lit pas.
    bool Reseau(std::vector<CompteursInterface>& interfaces);

private:
    struct Alimentation {
        std::string Nom;
        bool Batterie = false;
        FichierGarde Present, EnLigne, Etat, Capacite, Energie, EnergiePleine, Puissance, Charge,
            ChargePleine, Courant;
    };
    struct Capteur {
        std::string Nom;
        FichierGarde Valeur;   // millidegrés
        std::optional<double> Critique;
    };
    void Enumerer();
    std::optional<EtatBatteries> LireBatteries();
    std::optional<Temperature> LireTemperatures();

    std::string racine_;
    FichierGarde stat_, netDev_;
    std::vector<Alimentation> alimentations_;
    std::vector<Capteur> capteurs_;
    bool enumere_ = false;
    LecturePartagee<std::optional<EtatBatteries>> batteries_{std::chrono::seconds(2)};
    LecturePartagee<std::optional<Temperature>> temperature_{std::chrono::seconds(1)};
};
