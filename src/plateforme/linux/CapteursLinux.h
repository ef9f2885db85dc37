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

#include "plateforme/Plateforme.h"
#include "plateforme/linux/FichierGarde.h"
#include "plateforme/linux/LecturePartagee.h"

std::optional<TempsProcesseur> parseStatProcesseur(std::string_view texte);

// Remplit `interfaces` (réutilisé d'un relevé à l'autre : sans allocation
// quand les interfaces ne changent pas) ; faux si le texte n'a pas la forme.
bool parseNetDev(std::string_view texte, std::vector<CompteursInterface>& interfaces);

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

// Toutes les batteries présentes ensemble : l'énergie (ou la charge)
// restante sur la pleine, à défaut la moyenne des capacités ; en charge si
// l'une charge ou si le secteur est branché sans qu'aucune ne se décharge.
std::optional<EtatBatteries> CombinerBatteries(const std::vector<ValeursAlimentation>& valeurs);

class MemoireLinux;

class CapteursLinux : public ICapteurs {
public:
    // racine : préfixe de /proc et /sys (tests). La mémoire d'échange vient
    // de la lecture de /proc/meminfo des lignes de mémoire, quand elle est
    // donnée (le fichier n'est lu qu'une fois par rafraîchissement).
    explicit CapteursLinux(std::string racine, MemoireLinux* memoire = nullptr);

    bool Possede(Capteur c) override;
    std::uint64_t InstantMs() override;
    std::optional<TempsProcesseur> Processeur() override;
    std::optional<InfoEchange> Echange() override;
    // Relues au plus toutes les 2 s : une batterie lue par l'ACPI peut
    // coûter des millisecondes, et sa charge change lentement.
    const std::optional<EtatBatteries>& Batteries() override;
    // Relue au plus une fois par seconde.
    const std::optional<Temperature>& TemperatureMax() override;
    // Faux si /proc/net/dev ne se lit pas.
    bool Reseau(std::vector<CompteursInterface>& interfaces) override;

private:
    struct Alimentation {
        std::string Nom;
        bool Batterie = false;
        FichierGarde Present, EnLigne, Etat, Capacite, Energie, EnergiePleine, Puissance, Charge,
            ChargePleine, Courant;
    };
    struct Sonde {
        std::string Nom;
        FichierGarde Valeur;   // millidegrés
        std::optional<double> Critique;
    };
    void Enumerer();
    std::optional<EtatBatteries> LireBatteries();
    void LireTemperatures();

    std::string racine_;
    MemoireLinux* memoire_;
    FichierGarde stat_, netDev_, meminfo_;
    std::vector<Alimentation> alimentations_;
    std::vector<ValeursAlimentation> valeurs_;   // gardées : relues sans allocation
    std::vector<Sonde> sondes_;
    bool enumere_ = false;
    bool echange_ = false;   // de la mémoire d'échange au démarrage
    LecturePartagee<std::optional<EtatBatteries>> batteries_{std::chrono::seconds(2)};
    // Mise à jour sur place : le nom du capteur n'est recopié que s'il change.
    std::optional<Temperature> temperature_;
    std::chrono::steady_clock::time_point temperatureLue_{};
    bool temperatureLueUneFois_ = false;
};
