/*
 * Writes the in-memory settings to the configuration file through IProfils. SauverConfiguration
 * opens one LotProfils batch, runs the section writers in turn on the same IProfils, then ends the
 * batch and turns its result into an optional failure. EnregistrerConfiguration wraps that call,
 * reduces the result to a bool and may show the reason in a message box. Alerts, events and icons
 * share one layout: a numbered section per item, deleted before it is refilled, then a key holding
 * the count.
 */
#include "config/Sauvegarde.h"

#include <string>

#include "config/ClesConfig.h"
#include "config/Etat.h"
#include "config/LignesFixes.h"
#include "config/Profil.h"
#include "pont/Pont32.h"
#include "socle/BoiteMessage.h"
#include "socle/InterfaceUtilisateur.h"

namespace {

// Une clé n'est écrite que si le champ tient un texte (vide compris).
void EcrireSiTexte(IProfils& p, const Cle& cle, const TexteOuAucun& texte,
                   const std::string& section) {
    // Callers delete the section first, so a field without text leaves its key absent instead of
    // keeping the value of an earlier save.
    if (texte) EcrireTexte(p, cle, *texte, section);
}

void EcrireAvertissements(IProfils& p, const ListeAvertissements& liste) {
    namespace K = ClesAvertissement;
    // Two indexes run here: i over the list, ecrits over the sections filled. With a valid alert,
    // an Aucun and another valid one, the third clears section 2 but goes into section 1, and the
    // count written is 2. Since ecrits never exceeds i, deleting section i cannot erase an alert
    // already written in this pass.
    int ecrits = 0;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        SupprimerSection(p, SectionNumerotee(K::Prefixe, i));
        const TAvertissement& a = *liste[i];
        if (a.Ressource == GenreAlerte::Aucun) continue;   // jamais sauvé
        // Les suivants se tassent : la section k reçoit le k-ième valide.
        const std::string section = SectionNumerotee(K::Prefixe, static_cast<std::size_t>(ecrits));
        EcrireRessource(p, section, a.Ressource);
        EcrireNombre(p, K::Seuil, a.Seuil, section);
        // A temperature alert gets no unit key, and only a disk alert gets a disk key.
        if (a.Ressource != GenreAlerte::Temperature) EcrireUnite(p, section, a.Unite);
        if (a.Ressource == GenreAlerte::Disque) EcrireTexte(p, K::Disque, a.Disque, section);
        ++ecrits;
    }
    EcrireNombre(p, ClesConfig::NombreAvertissements, ecrits);
}

void EcrireEvenements(IProfils& p, const ListeEvenements& liste) {
    namespace K = ClesEvenement;
    for (std::size_t n = 0; n < liste.size(); ++n) {
        const std::string section = SectionNumerotee(K::Prefixe, n);
        const TEvenement& e = *liste[n];
        // An event may have changed type since the last save; without this deletion, the keys of
        // its former type would stay beside the new ones.
        SupprimerSection(p, section);
        EcrireNombre(p, K::Jour, CodeFichier(e.Jour), section);
        EcrireNombre(p, K::Mois, CodeFichier(e.Mois), section);
        EcrireTexte(p, K::Heure, e.Heure, section);
        // Sans genre : ni Type ni autre clé.
        switch (e.Type) {
        case GenreEvenement::Message:
            EcrireNombre(p, K::Type, CodeFichier(e.Type), section);
            EcrireTexte(p, K::Message, e.Message, section);
            break;
        case GenreEvenement::Tache:
            EcrireNombre(p, K::Type, CodeFichier(e.Type), section);
            EcrireSiTexte(p, K::Nom, e.Nom, section);
            EcrireSiTexte(p, K::Commande, e.Ligne, section);
            EcrireSiTexte(p, K::Parametres, e.Param, section);
            EcrireSiTexte(p, K::Repertoire, e.Rep, section);
            EcrireModeLancement(p, section, e.ModeLancement);
            break;
        case GenreEvenement::Sauvegarde:
            EcrireNombre(p, K::Type, CodeFichier(e.Type), section);
            EcrireTexte(p, K::Source, e.Source, section);
            EcrireTexte(p, K::Destination, e.Destination, section);
            EcrireNombre(p, K::Attributs, e.Attributs, section);
            EcrireNombre(p, K::Totale, e.Totale, section);
            EcrireCompresseur(p, section, e.Compresseur);
            break;
        // Unlike an alert without a resource, such an event keeps its number: its section holds
        // only day, month and time, and it still counts in the total below.
        case GenreEvenement::Aucun: break;
        }
    }
    EcrireNombre(p, ClesConfig::NombreEvenements, static_cast<std::int32_t>(liste.size()));
}

}   // namespace

// The style is stored as a number, under the key that CleDuReglage finds from the field itself.
void EcrireStyle(IProfils& p, unsigned style) {
    EcrireNombre(p, CleDuReglage(&TFonte::Style), static_cast<std::int32_t>(style));
}

void EcrireRessource(IProfils& p, const std::string& section, GenreAlerte genre) {
    EcrireNombre(p, ClesAvertissement::Ressource, CodeFichier(genre), section);
}

void EcrireUnite(IProfils& p, const std::string& section, UniteAlerte unite) {
    EcrireNombre(p, ClesAvertissement::Unite, CodeFichier(unite), section);
}

void EcrireModeMemoire(IProfils& p, int code) {
    EcrireNombre(p, CleDuReglage(&TConfig::ModeAffichageMemoire), code);
}

void EcrireModeHorloge(IProfils& p, int code) {
    EcrireNombre(p, CleDuReglage(&TConfig::ModeRafraichissementHorloge), code);
}

void EcrireModeMoniplex(IProfils& p, int code) {
    EcrireNombre(p, CleDuReglage(&TConfig::ModeMoniplex), code);
}

void EcrireModeLancement(IProfils& p, const std::string& section, int code) {
    EcrireNombre(p, ClesEvenement::ModeLancement, code, section);
}

void EcrireCompresseur(IProfils& p, const std::string& section, int code) {
    EcrireNombre(p, ClesEvenement::Compresseur, code, section);
}

// Slots are read from 1, up to the smaller of the two bounds. Drive numbers 3, 0 and 4 give "C,D":
// 3 becomes 'A' + 2, 0 is skipped, 4 becomes 'A' + 3.
std::string TexteListeDisques(const TConfig& config, const TLignesDisques& lignes) {
    std::string texte;
    for (int casier = 1; casier <= config.NombreDisques && casier <= NombreCasesDisques; ++casier) {
        const int lecteur = lignes[static_cast<std::size_t>(casier)].Lecteur;
        if (lecteur <= 0 || lecteur > 26) continue;   // ligne du total ou case vide
        // The comma goes in front of every letter but the first one kept, so a skipped slot leaves
        // no stray separator.
        if (!texte.empty()) texte += ',';
        texte += static_cast<char>('A' + lecteur - 1);
    }
    return texte;
}

void EcrireIcones(TEtat& etat) {
    namespace K = ClesIcone;
    IProfils& p = etat.P.Profils();
    // This function can also run outside a full save, hence its own batch; during
    // SauverConfiguration it opens while the outer one is still alive.
    LotProfils lot(p);
    for (std::size_t n = 0; n < etat.Icones.size(); ++n) {
        const std::string section = SectionNumerotee(K::Prefixe, n);
        const TIcone& i = *etat.Icones[n];
        SupprimerSection(p, section);
        EcrireSiTexte(p, K::Nom, i.Nom, section);
        EcrireSiTexte(p, K::Commande, i.Ligne, section);
        EcrireSiTexte(p, K::Parametres, i.Param, section);
        EcrireSiTexte(p, K::Repertoire, i.Rep, section);
        EcrireSiTexte(p, K::Icone, i.FichierIcone, section);
        EcrireNombre(p, K::X, i.X, section);
        EcrireNombre(p, K::Y, i.Y, section);
    }
    EcrireNombre(p, ClesConfig::NombreIcones, static_cast<std::int32_t>(etat.Icones.size()));
}

namespace {
// Les lignes des capteurs : écrites seulement loin de leur défaut, si bien
// qu'un Moniplex.ini d'avant reste tel qu'il était ; revenue au défaut, la
// clé s'en va.
void EcrireLignesLinux(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    for (const ReglageLinux& r : ReglagesLinux) {
        const bool valeur = etat.Config.*r.Champ;
        // The default is worked out from the platform object, so it is compared at each save. The
        // field is a bool: the other branch writes 0 or 1.
        if (valeur == DefautReglageLinux(r, etat.P))
            p.WritePrivateProfileString(std::string(r.C.Section), std::string(r.C.Nom),
                                        std::nullopt, FichierConfiguration);
        else EcrireNombre(p, r.C, valeur);
    }
}
}   // namespace

// When the icons are skipped, their count key is left alone too, so it still matches the sections
// kept in the file.
std::optional<EchecProfil> SauverConfiguration(TEtat& etat) {
    IProfils& p = etat.P.Profils();
    LotProfils lot(p);
    EcrireReglages(p, etat.Config, etat.Fonte);
    if (etat.P.Usages().BureauLinux && etat.P.ACapteurs()) EcrireLignesLinux(etat);
    EcrireTexte(p, ClesConfig::ListeDisques, TexteListeDisques(etat.Config, etat.LignesDisques));
    EcrireAvertissements(p, etat.Avertissement);
    // Sous le nouveau shell, les sections d'icônes du fichier restent intactes.
    if (!NouveauShell(etat)) EcrireIcones(etat);
    EcrireEvenements(p, etat.Evenement);
    // The batch is ended by hand because its destructor could not report whether the file was
    // replaced.
    if (lot.Terminer()) return std::nullopt;
    // An empty optional means success to the caller, so a failure without a known cause still
    // returns a generic one.
    return p.DerniereErreur().value_or(EchecProfil{FichierConfiguration, "erreur inconnue"});
}

// The reason is followed by a full stop added here, so it should come without one.
std::string TexteEchecEnregistrement(const EchecProfil& echec) {
    return "Impossible d'enregistrer les réglages dans " + echec.Fichier + " : " + echec.Raison +
           ".\rIls restent appliqués jusqu'à la fin de la session.";
}

bool EnregistrerConfiguration(TEtat& etat) {
    const auto echec = SauverConfiguration(etat);
    if (!echec) return true;
    // Sous Windows 3.1, l'échec passe inaperçu ; le fichier reste entier.
    if (etat.P.Usages().SignalerEchecsEnregistrement)
        BoiteMessage(etat, TexteEchecEnregistrement(*echec), etat.TitreProgramme,
                     Boite::OK | Boite::IconeExclamation, 0);
    // The result is false whether or not the box was shown; where the platform does not report
    // failures, it is the only sign the caller gets.
    return false;
}
