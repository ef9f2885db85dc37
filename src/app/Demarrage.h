// Démarrage : les crédits, TitreProgramme et TexteAPropos.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

struct TEtat;

struct Credits {
    std::string Credit1;   // 255 caractères : TitreProgramme
    std::string Credit2;   // 40
    std::string Credit3;   // 60
    std::string Credit4;   // 40
};

// Désembrouille les crédits rangés dans le programme ; faux s'ils ne sont
// pas intacts (le programme s'arrête alors sans message).
bool LireCredits(Credits& credits);

// Concaténation des crédits et de la version, coupée à 255 caractères.
std::string ComposerTexteAPropos(const Credits& credits, const std::string& versionWindows);

// Texte « à propos » d'un bureau Linux : crédits, date de compilation,
// système hôte, licence.
std::string ComposerTexteAProposLinux(const Credits& credits, const std::string& systeme,
                                      const std::string& dateCompilation);
// Date de __DATE__ (« Jan  2 2027 ») en français : « 2 janvier 2027 ».
std::string DateCompilationFrancaise(const char* date);

inline constexpr const char* TexteLicence =
    "Logiciel libre sous licence GNU GPL, version 3 ou ultérieure.";

// Remplit TitreProgramme et TexteAPropos de l'état ; faux si les crédits
// ne sont pas intacts.
bool PreparerTextes(TEtat& etat);

inline constexpr const char* TexteDejaLance = "Moniplex est déjà lancé.";
inline constexpr const char* TitreDejaLance = "Duplication impossible";
inline constexpr const char* TitreDemarrageImpossible = "Démarrage impossible";

// Brouillage des crédits : un octet clair ne paraît pas dans le programme,
// et l'empreinte du texte clair trahit toute retouche des octets rangés.
std::string BrouillerCredit(const std::string& clair);
std::uint32_t EmpreinteCredit(const std::string& clair);
// Absent si les octets ne redonnent pas un texte de cette empreinte.
std::optional<std::string> DesembrouillerCredit(const std::string& octets, std::uint32_t empreinte);

// Étapes du démarrage avant la fenêtre : pont 32 bits, instance unique
// (message « déjà lancé »), crédits et textes. Verrou d'instance
// inutilisable : la raison est écrite sur `erreurs` (la sortie d'erreur
// par défaut) et le programme refuse de démarrer.
enum class IssueDemarrage { Continuer, DejaLance, CreditsAlteres, VerrouImpossible };
IssueDemarrage Demarrer(TEtat& etat);
IssueDemarrage Demarrer(TEtat& etat, std::ostream& erreurs);

// Code de sortie du programme qui s'arrête sur cette issue : 0, sauf un
// verrou inutilisable (1).
int CodeSortie(IssueDemarrage issue);
