/*
 * Fills the settings held in TEtat from the profile at startup. ChargerConfiguration drives the
 * work: defaults first, then the conversion of old task sections, the plain settings, the
 * archivers and sensor lines of a Linux desktop, the disk list, and last the numbered sections for
 * alerts, icons and events. Later steps rely on earlier ones, so their order matters. An
 * ErreurConfiguration ends the reading where it occurs and is shown in a box, while what was
 * already read stays in place. The small readers at the end share their keys with the settings
 * table and turn stored words into codes.
 */
#include "config/Chargement.h"

#include <algorithm>
#include <string>

#include "config/ClesConfig.h"
#include "config/Etat.h"
#include "config/LignesFixes.h"
#include "config/Profil.h"
#include "pont/Pont32.h"
#include "socle/BoiteMessage.h"

namespace {

// Sur un bureau Linux, les archiveurs sont des commandes du système, sans
// « .exe » : ce sont leurs défauts, à la place de ceux de la table, quand le
// fichier n'en dit rien. La machine simulée garde ceux de la table.
struct ArchiveurLinux {
    // Pointer to member, so one loop can serve the four archiver fields of whichever TConfig it is
    // given.
    std::string TConfig::*Champ;
    const Cle* C;
    const char* Defaut;
};
constexpr ArchiveurLinux ArchiveursLinux[] = {
    {&TConfig::Lha, &CleDuReglage(&TConfig::Lha), "lha"},
    {&TConfig::Arj, &CleDuReglage(&TConfig::Arj), "arj"},
    {&TConfig::PkZip, &CleDuReglage(&TConfig::PkZip), "zip"},
    {&TConfig::Rar, &CleDuReglage(&TConfig::Rar), "rar"},
};

// Runs before the file is opened for reading, so these commands are still in place if an error
// stops the load before LireArchiveursLinux.
void DefautsArchiveursLinux(TConfig& config) {
    for (const ArchiveurLinux& a : ArchiveursLinux) config.*a.Champ = a.Defaut;
}

// Must follow LireReglages, which fills the same fields with the table's defaults when the file
// has no entry. Reading them again here with a.Defaut puts "zip" back for a missing PkZip entry,
// while a value present in the file is kept. The empty section means the key's own section.
void LireArchiveursLinux(IProfils& p, TConfig& config, std::size_t chemins) {
    for (const ArchiveurLinux& a : ArchiveursLinux)
        config.*a.Champ = LireChemin(p, *a.C, {}, chemins, a.Defaut);
}

// Les lignes des capteurs : leur défaut sur cette machine, puis le fichier.
void DefautsLignesLinux(TEtat& etat) {
    for (const ReglageLinux& r : ReglagesLinux)
        etat.Config.*r.Champ = DefautReglageLinux(r, etat.P);
}

// The machine's default is computed again here and passed as the word "Oui" or "Non", because
// LireOuiNon expects its default in the form the file uses. A line missing from the file therefore
// keeps the value set by DefautsLignesLinux.
void LireLignesLinux(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    for (const ReglageLinux& r : ReglagesLinux)
        etat.Config.*r.Champ = LireOuiNon(p, std::string(r.C.Section), std::string(r.C.Nom),
                                          DefautReglageLinux(r, etat.P) ? "Oui" : "Non");
}

// Longueur d'un chemin que la machine permet : les commandes, paramètres,
// répertoires et images se relisent entiers (255 au moins, la règle des
// textes courts).
std::size_t LongueurChemins(const TEtat& etat) {
    // A machine limit of 4096 gives 4096, and a limit of 100 gives 255.
    return std::max<std::size_t>(255, etat.P.Usages().LongueurCheminMax);
}

// Turns each old task section into an event section with the same number: with two tasks, tasks 0
// and 1 become events 0 and 1. A task count of zero means there is nothing to convert, which is
// also what stops a second conversion after a successful one, since the count is then reset. It
// has to run before LireEvenements, which reads the event count and the sections written here.
void ConvertirAncienneConfiguration(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    const int nombre = LireNombre(p, ClesConfig::NombreTaches);
    if (nombre == 0) return;
    // Groups all the writes below, so the new event sections, the reset count and the removed task
    // sections reach the file together or not at all.
    LotProfils lot(p);
    EcrireNombre(p, ClesConfig::NombreEvenements, nombre);
    EcrireNombre(p, ClesConfig::NombreTaches, 0);
    for (int n = 0; n < nombre; ++n) {
        const std::string tache = SectionNumerotee(ClesTache::Prefixe, n);
        const std::string evenement = SectionNumerotee(ClesEvenement::Prefixe, n);
        EcrireNombre(p, ClesEvenement::Type, 2, evenement);
        // Copies the keys shared by both kinds of section. The source is read while it still
        // exists, so the removal has to stay after this loop.
        for (const Cle& cle : ClesTache::Copiees)
            EcrireTexte(p, cle, LireTexte(p, cle, tache), evenement);
        SupprimerSection(p, tache);
    }
    // Fichier non remplacé (répertoire en lecture seule) : rien n'a été
    // traduit, le fichier reste entier et le prochain démarrage réessaiera.
    if (!lot.Terminer()) return;
    // Montré après l'écriture : la conversion est faite même si l'on quitte ici.
    BoiteMessage(
        etat, "Moniplex a détecté un ancien fichier de configuration (< V4.30). Il a été traduit.",
        etat.TitreProgramme, Boite::OK | Boite::IconeExclamation, 0);
}

// Builds the alert list and drops the sections whose resource is not valid. Positions in the list
// can then differ from section numbers: if section 1 of 0, 1 and 2 is invalid, section 2 ends up
// at index 1.
void LireAvertissements(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    const int nombre = LireNombre(p, ClesConfig::NombreAvertissements);
    // Les sections invalides supprimées partent en un seul remplacement.
    LotProfils lot(p);
    for (int n = 0; n < nombre; ++n) {
        const std::string section = SectionNumerotee(ClesAvertissement::Prefixe, n);
        // LireRessource has already told the user about an unknown word where needed, so an
        // invalid section is simply removed and skipped here.
        const GenreAlerte genre = LireRessource(etat, section);
        if (genre == GenreAlerte::Aucun) {
            SupprimerSection(p, section);
            continue;
        }
        auto a = std::make_unique<TAvertissement>();
        a->Ressource = genre;
        a->Seuil = static_cast<std::int16_t>(LireNombre(p, ClesAvertissement::Seuil, section));
        // Les ressources sont toujours en pour cent ; seul le disque a sa lettre.
        // Les tas, le processeur et la batterie sont toujours en pour cent ;
        // une température est en degrés, sans unité au fichier.
        a->Unite = EnPourCent(genre)                   ? UniteAlerte::Pourcent
                   : genre == GenreAlerte::Temperature ? UniteAlerte::Aucune
                                                       : LireUnite(p, section);
        // The letter is read for disk alerts alone; the other kinds take the key's default,
        // whatever their section contains.
        a->Disque = genre == GenreAlerte::Disque ? LireTexte(p, ClesAvertissement::Disque, section)
                                                 : std::string(ClesAvertissement::Disque.Defaut);
        // Added once all its fields are read: if a number in the section cannot be read, the
        // exception leaves no half-filled alert in the list.
        etat.Avertissement.push_back(std::move(a));
    }
}

// Reads the icons in section order. The path limit is given both to LireChemin and to
// AffecterTexte, so a long command that was read whole is also stored under the same limit. The
// name has no such argument and follows the ordinary text rule.
void LireIcones(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    const int nombre = LireNombre(p, ClesConfig::NombreIcones);
    const std::size_t longueur = LongueurChemins(etat);
    for (int n = 0; n < nombre; ++n) {
        const std::string section = SectionNumerotee(ClesIcone::Prefixe, n);
        auto i = std::make_unique<TIcone>();
        AffecterTexte(*i, ChampTexte::Nom, LireTexte(p, ClesIcone::Nom, section));
        AffecterTexte(*i, ChampTexte::Ligne, LireChemin(p, ClesIcone::Commande, section, longueur),
                      longueur);
        AffecterTexte(*i, ChampTexte::Param,
                      LireChemin(p, ClesIcone::Parametres, section, longueur), longueur);
        AffecterTexte(*i, ChampTexte::Rep, LireChemin(p, ClesIcone::Repertoire, section, longueur),
                      longueur);
        AffecterTexte(*i, ChampTexte::FichierIcone,
                      LireChemin(p, ClesIcone::Icone, section, longueur), longueur);
        i->X = static_cast<std::int16_t>(LireNombre(p, ClesIcone::X, section));
        i->Y = static_cast<std::int16_t>(LireNombre(p, ClesIcone::Y, section));
        etat.Icones.push_back(std::move(i));
    }
}

// Reads the events in section order. Type, day, month and time are common to all; the type then
// decides which other keys are read, and the fields of the other types keep the values of a new
// TEvenement.
void LireEvenements(TEtat& etat) {
    namespace K = ClesEvenement;
    IProfils& p = etat.P.Profils();
    // Default time for an event without one, built with the regional separator: ":" gives "00:00".
    // It depends on the machine, so it cannot come from the key's fixed default.
    const std::string minuit = "00" + etat.P.Regional().Parametres().SeparateurHeure + "00";
    const int nombre = LireNombre(p, ClesConfig::NombreEvenements);
    const std::size_t longueur = LongueurChemins(etat);
    for (int n = 0; n < nombre; ++n) {
        const std::string section = SectionNumerotee(K::Prefixe, n);
        auto e = std::make_unique<TEvenement>();
        e->Type = LireTypeEvenement(p, section);
        e->Jour = LireJour(p, section);
        e->Mois = LireMois(p, section);
        e->Heure = LireTexte(p, K::Heure, section, minuit);
        switch (e->Type) {
        case GenreEvenement::Message: e->Message = LireTexte(p, K::Message, section); break;
        case GenreEvenement::Tache:
            AffecterTexte(*e, ChampTexte::Nom, LireTexte(p, K::Nom, section));
            AffecterTexte(*e, ChampTexte::Ligne, LireChemin(p, K::Commande, section, longueur),
                          longueur);
            AffecterTexte(*e, ChampTexte::Param, LireChemin(p, K::Parametres, section, longueur),
                          longueur);
            AffecterTexte(*e, ChampTexte::Rep, LireChemin(p, K::Repertoire, section, longueur),
                          longueur);
            e->ModeLancement = static_cast<std::uint8_t>(LireModeLancement(p, section));
            break;
        case GenreEvenement::Sauvegarde:
            e->Source = LireChemin(p, K::Source, section, longueur);
            e->Destination = LireChemin(p, K::Destination, section, longueur);
            e->Attributs = static_cast<std::uint16_t>(LireNombre(p, K::Attributs, section));
            // The key yields a number, and any value other than zero means true.
            e->Totale = LireNombre(p, K::Totale, section) != 0;
            e->Compresseur = static_cast<std::uint8_t>(LireCompresseur(p, section));
            break;
        case GenreEvenement::Aucun: break;   // gardé, ne fait jamais rien
        }
        etat.Evenement.push_back(std::move(e));
    }
}

}   // namespace

// Uses the key attached to the TFonte::Style setting, so this reader and LireReglages cannot
// disagree on its section, name or default.
int LireStyle(IProfils& p) { return LireNombre(p, CleDuReglage(&TFonte::Style)); }

UniteAlerte LireUnite(IProfils& p, const std::string& section) {
    return GenreDuCode<UniteAlerte>(LireNombre(p, ClesAvertissement::Unite, section));
}

int LireModeMemoire(IProfils& p) {
    return LireNombre(p, CleDuReglage(&TConfig::ModeAffichageMemoire));
}

int LireModeHorloge(IProfils& p) {
    return LireNombre(p, CleDuReglage(&TConfig::ModeRafraichissementHorloge));
}

int LireModeMoniplex(IProfils& p) { return LireNombre(p, CleDuReglage(&TConfig::ModeMoniplex)); }

GenreEvenement LireTypeEvenement(IProfils& p, const std::string& section) {
    return GenreDuCode<GenreEvenement>(LireNombre(p, ClesEvenement::Type, section));
}

JourEvenement LireJour(IProfils& p, const std::string& section) {
    return GenreDuCode<JourEvenement>(LireNombre(p, ClesEvenement::Jour, section));
}

MoisEvenement LireMois(IProfils& p, const std::string& section) {
    return GenreDuCode<MoisEvenement>(LireNombre(p, ClesEvenement::Mois, section));
}

int LireModeLancement(IProfils& p, const std::string& section) {
    return LireNombre(p, ClesEvenement::ModeLancement, section);
}

int LireCompresseur(IProfils& p, const std::string& section) {
    return LireNombre(p, ClesEvenement::Compresseur, section);
}

// Finds the alert kind from the section's resource word, compared in lower case so that capitals
// in the file do not matter. Returning Aucun makes LireAvertissements delete the section.
GenreAlerte LireRessource(TEtat& etat, const std::string& section) {
    const std::string valeur = MinusculesAscii(
        LireTexte(etat.P.Profils(), ClesAvertissement::Ressource, section));
    // Les capteurs sont ceux d'un bureau Linux : ailleurs, leur mot est
    // inconnu comme tout autre.
    const GenreAlerte genre = GenreDuCode<GenreAlerte>(CodeDuMot(MotsRessource, valeur));
    // A sensor word is valid on a Linux desktop and refused elsewhere, even though the table knows
    // it. The box quotes the word in its lower-case form.
    if (RessourceASignaler(valeur) || (EstCapteur(genre) && !etat.P.Usages().BureauLinux)) {
        BoiteMessage(
            etat,
            "L'avertissement \"" + valeur + "\" n'est pas reconnu par " + etat.TitreProgramme + ".",
            etat.TitreProgramme, Boite::OK | Boite::IconeInformation, 0);
        return GenreAlerte::Aucun;
    }
    return genre;
}

void AppliquerListeDisques(TConfig& config, TLignesDisques& lignes, const std::string& liste) {
    config.NombreDisques = 0;
    config.AfficherDisques = false;
    int suivante = 1;
    if (config.TotalDisque) {
        InitialiserLigneDisque(lignes, 1, 0);
        config.NombreDisques = 1;
        suivante = 2;
    }
    for (char lettre : LireListeDisques(liste)) {
        // Letters beyond the last line are ignored, which keeps the line number within the table.
        if (suivante > NombreCasesDisques) break;
        config.AfficherDisques = true;
        InitialiserLigneDisque(lignes, suivante, lettre - 'A' + 1);
        ++suivante;
        ++config.NombreDisques;
    }
    // Resets the remaining lines, so a shorter list leaves no unit from an earlier call.
    for (; suivante <= NombreCasesDisques; ++suivante) InitialiserLigneDisque(lignes, suivante, 0);
    // Sans unité, pas de total (le fichier garde sa valeur jusqu'à la sauvegarde).
    if (!config.AfficherDisques) config.TotalDisque = false;
}

// Can start from an already filled state: settings, font and lists are all reset before reading.
void ChargerConfiguration(TEtat& etat) {
    etat.Config = TConfig{};
    const bool bureauLinux = etat.P.Usages().BureauLinux;
    if (bureauLinux) DefautsArchiveursLinux(etat.Config);
    const bool lignesLinux = bureauLinux && etat.P.ACapteurs();
    if (lignesLinux) DefautsLignesLinux(etat);
    etat.Fonte = TFonte{};
    etat.Avertissement.clear();
    etat.Icones.clear();
    etat.Evenement.clear();

    IProfils& p = etat.P.Profils();
    bool disquesLus = false;
    try {
        // First of the reads, because it rewrites the sections and counts that the later steps
        // use.
        ConvertirAncienneConfiguration(etat);
        LireReglages(p, etat.Config, etat.Fonte);
        if (bureauLinux) LireArchiveursLinux(p, etat.Config, LongueurChemins(etat));
        if (lignesLinux) LireLignesLinux(etat);
        // Needs the TotalDisque value that LireReglages has just read.
        AppliquerListeDisques(etat.Config, etat.LignesDisques,
                              LireTexte(p, ClesConfig::ListeDisques));
        disquesLus = true;
        LireAvertissements(etat);
        // When NouveauShell is true the icon sections are not read and the list stays empty.
        if (!NouveauShell(etat)) LireIcones(etat);
        LireEvenements(etat);
    } catch (const ErreurConfiguration& e) {
        // Le programme reste utilisable : les cases des disques suivent la
        // liste par défaut si elle n'a pas été lue.
        if (!disquesLus)
            AppliquerListeDisques(etat.Config, etat.LignesDisques,
                                  std::string(ClesConfig::ListeDisques.Defaut));
        BoiteMessage(etat, e.Texte(), etat.TitreProgramme, Boite::OK | Boite::IconeArret, 0);
    }
}
