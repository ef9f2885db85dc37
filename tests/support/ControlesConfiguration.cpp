/*
 * Judges a loaded configuration from two sides: the message boxes shown during loading, and the
 * state that results. Box texts are matched by their fixed parts, since the quoted name or value
 * varies. The state check gathers the names of what is out of range instead of stopping at the
 * first, and a separate step fills in absent texts so that a state can be compared with its reread
 * copy.
 */
#include "support/ControlesConfiguration.h"

#include "socle/Textes.h"

bool EstErreurEntier(const std::string& t) {
    const std::string fin = "' n'est pas une valeur entière correcte";
    // The suffix already holds the closing quote, so the size test demands at least one character
    // between the quotes: "'x' n'est pas..." passes, an empty value does not.
    return t == "Erreur de vérification d'étendue" ||
           (t.size() > fin.size() + 1 && t[0] == '\'' && t.ends_with(fin));
}

bool BoitePrevue(const std::string& b, bool premiere, bool derniere) {
    // A name long enough to reach the limit pushes the expected ending out of the box, so a length
    // of exactly 255 is accepted in its place.
    if (premiere && b == TexteConversion) return true;
    // Une boîte montre 255 caractères au plus.
    if (b.starts_with("L'avertissement \"") &&
        (b.ends_with("\" n'est pas reconnu par Moniplex.") || LongueurTexte(b) == 255))
        return true;
    return EstErreurEntier(b) && derniere;
}

std::string HorsBornes(const TEtat& e) {
    std::string r;
    // Each failure appends its label and " ; ", so one call reports them all and an empty result
    // means that every check held.
    auto verifier = [&](bool ok, const char* quoi) {
        if (!ok) r += std::string(quoi) + " ; ";
    };
    const TConfig& c = e.Config;
    verifier(c.ModeAffichageMemoire >= 1 && c.ModeAffichageMemoire <= 3, "ModeAffichageMemoire");
    verifier(c.ModeRafraichissementHorloge >= 1 && c.ModeRafraichissementHorloge <= 2,
             "ModeHorloge");
    verifier(c.ModeMoniplex >= 1 && c.ModeMoniplex <= 2, "ModeMoniplex");
    verifier(LongueurTexte(c.ChaineDate) <= 20 && LongueurTexte(c.ChaineHeure) <= 20,
             "ChaineDate/Heure");
    verifier(c.NombreDisques <= 27, "NombreDisques");
    // An implication: the total may be on only if the disks are displayed; with the total off,
    // either display setting passes.
    verifier(!c.TotalDisque || c.AfficherDisques, "TotalDisque sans unité");
    verifier(e.Fonte.Style <= 3 && LongueurTexte(e.Fonte.Nom) <= 249, "Fonte");
    verifier(e.Avertissement.size() <= 255 && e.Icones.size() <= 255 && e.Evenement.size() <= 255,
             "listes");
    for (const auto& a : e.Avertissement) {
        const int genre = CodeFichier(a->Ressource);
        verifier(genre >= 1 && genre <= 6, "Ressource");
        verifier(EstRessource(a->Ressource) ? a->Unite == UniteAlerte::Pourcent
                                            : CodeFichier(a->Unite) <= 4,
                 "Unite");
        verifier(LongueurTexte(a->Disque) <= 1, "Disque");
    }
    for (const auto& v : e.Evenement) {
        verifier(CodeFichier(v->Type) <= 3 && CodeFichier(v->Jour) <= DernierCodeDuMois &&
                     CodeFichier(v->Mois) <= 12,
                 "Type/Jour/Mois");
        verifier(LongueurTexte(v->Heure) <= 5 && LongueurTexte(v->Message) <= 250, "Heure/Message");
        verifier(v->ModeLancement <= 2 && v->Compresseur <= 4, "ModeLancement/Compresseur");
    }
    return r;
}

void AvecDefautsRelus(TEtat& e) {
    for (auto& i : e.Icones) {
        if (!i->Nom) i->Nom = "Icone indéfini";
        if (!i->Ligne) i->Ligne = "Moniplex.exe";
    }
    // Only tasks get a default name here; an event of another type keeps its absent name, so the
    // comparison still sees it.
    for (auto& v : e.Evenement)
        if (v->Type == GenreEvenement::Tache && !v->Nom) v->Nom = "Evénement indéfini";
}
