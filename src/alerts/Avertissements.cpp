/*
 * Compares each configured alert with its current reading and turns those that fire into a single
 * warning, handed back to the caller instead of being shown here. EvaluerAvertissements runs the
 * repeat counters and records what fires in a TAlertesLevees; PhraseAvertissement then composes
 * the text from that record alone, following the table of fixed lines. While MessageOuvert is
 * raised no text is composed, but the counters still advance.
 */
#include "alerts/Avertissements.h"

#include <algorithm>
#include <cstdint>

#include "alerts/AfficherMessage.h"
#include "config/Etat.h"
#include "probes/Disques.h"
#include "probes/Mesures.h"
#include "socle/InterfaceUtilisateur.h"
#include "socle/Pourcentage.h"

namespace {

constexpr std::int64_t Ko = 1024;

// La ligne d'un genre d'alerte ; nulle pour les disques (et sans genre).
const TDescriptionLigne* LigneDuGenre(GenreAlerte g) {
    if (g == GenreAlerte::Aucun) return nullptr;
    // Lines without a reading function are passed over, so a caller that gets a line can call
    // Valeur without testing it.
    for (const TDescriptionLigne& d : LignesFixes)
        if (d.Genre == g && d.Alerte.Valeur) return &d;
    return nullptr;
}

// Espace libre d'une alerte de disque dans son unité ; faux sans lecteur
// (l'alerte est alors ignorée).
bool ValeurDisque(TEtat& etat, const TAvertissement& a, std::int64_t& v, int& lecteur) {
    lecteur = LecteurAlerte(a.Disque);
    if (lecteur == 0) return false;
    const bool pont32 = !etat.Pont32Indisponible;
    v = EspaceLibre(etat.P.Disques(), pont32, lecteur);
    // Bureau Linux : « % » est la part libre du total, celle de la jauge.
    if (a.Unite == UniteAlerte::Pourcent && etat.P.Usages().BureauLinux) {
        // En Ko, comme la jauge : une unité illisible (-1) donne 0 %.
        v = CalculerPourcentage(v / Ko, TailleLecteur(etat.P.Disques(), pont32, lecteur) / Ko);
        return true;
    }
    // All other cases, "%" outside a Linux desktop included, go through OctetsDansUnite.
    v = OctetsDansUnite(v, a.Unite);
    return true;
}

std::string DeuxChiffres(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

}   // namespace

// Accepts exactly one letter: "C" and "c" give 3, while "C:" and an empty text give 0.
int LecteurAlerte(const std::string& disque) {
    if (disque.size() != 1) return 0;
    const char c = disque[0];
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    return 0;
}

// Writes only the start of the article, which the element's own text completes. With n = 3 the
// joins are "L", ", l" and " ainsi que l". The empty test comes first, so a single element gets
// "L" although k equals n.
void AjouterElement(std::string& texte, int k, int n) {
    if (texte.empty()) texte = "L";
    else if (k == n) texte += " ainsi que l";
    else texte += ", l";
}

int NiemeLecteur(const TEnsembleLecteurs& lecteurs, int n) {
    // n only goes down on letters in the set: for A, C and D with n = 2, A brings it to 1 and C to
    // 0, which returns 3.
    for (int l = 1; l <= 26; ++l)
        if (lecteurs[l] && --n == 0) return l;
    return 0;
}

// Called for j = 1 to d in turn, right after AjouterElement: A, C and D give "Les disques A, C et
// D", and C alone gives "Le disque C". d must be the size of the set, otherwise NiemeLecteur
// returns 0 and no letter is written.
void AjouterDisque(std::string& texte, int j, int d, const TEnsembleLecteurs& lecteurs) {
    if (j == 1) texte += d == 1 ? "e disque" : "es disques";
    else texte += j == d ? " et" : ",";
    texte += ' ';
    texte += static_cast<char>('A' + NiemeLecteur(lecteurs, j) - 1);
}

namespace {

// La phrase des genres de l'ancien programme (et de la mémoire d'échange),
// dans son ordre à elle, puis les disques.
std::string PhraseCommune(const TAlertesLevees& l) {
    const int d = static_cast<int>(l.Lecteurs.count());
    const bool disques = l.Disques && d > 0;
    // A first pass counts the elements, because AjouterElement must know which one is last. All
    // the disks together count for one.
    int n = disques, dernierRang = 0;
    bool ressource = false, autre = disques;
    for (const TDescriptionLigne& ligne : LignesFixes) {
        const TPhraseLigne& p = ligne.Alerte.Phrase;
        if (!p.Element || !l.Lignes[std::size_t(ligne.Ligne)]) continue;
        ++n;
        dernierRang = std::max(dernierRang, p.Rang);
        (p.Ressource ? ressource : autre) = true;
    }
    if (n == 0) return {};

    std::string texte;
    int k = 0;
    bool pluriel = false;
    bool feminin = false;
    // Elements go by rank, and lines sharing a rank keep their table order.
    for (int rang = 1; rang <= dernierRang; ++rang)
        for (const TDescriptionLigne& ligne : LignesFixes) {
            const TPhraseLigne& p = ligne.Alerte.Phrase;
            if (!p.Element || p.Rang != rang || !l.Lignes[std::size_t(ligne.Ligne)]) continue;
            AjouterElement(texte, ++k, n);
            texte += p.Element;
            pluriel = pluriel || p.Pluriel;
            feminin = feminin || p.Feminin;
        }
    if (disques) {
        AjouterElement(texte, ++k, n);
        if (d > 1) pluriel = true;
        // "Disque" is masculine. The gender only matters when the sentence has a single singular
        // element.
        feminin = false;
        for (int j = 1; j <= d; ++j) AjouterDisque(texte, j, d, l.Lecteurs);
    }
    if (k > 1) pluriel = true;

    // Resources alone "ont atteint un niveau trop faible"; mixed with anything else, the whole
    // sentence ends with "épuisés".
    if (ressource)
        texte += autre ? " sont pratiquement épuisés." : " ont atteint un niveau trop faible.";
    else if (pluriel) texte += " sont pratiquement remplis.";
    else if (feminin) texte += " est pratiquement remplie.";
    else texte += " est pratiquement remplit.";
    return texte;
}

}   // namespace

std::string PhraseAvertissement(const TAlertesLevees& l) {
    std::string texte;
    // The common sentence takes the place of the first raised line that has no sentence of its
    // own, and appears once. If only disks fired, it is added after the loop; if nothing fired, it
    // is empty and ajouter drops it.
    bool commune = false;
    auto ajouter = [&](const std::string& phrase) {
        if (phrase.empty()) return;
        if (!texte.empty()) texte += ' ';
        texte += phrase;
    };
    for (const TDescriptionLigne& ligne : LignesFixes) {
        if (!l.Lignes[std::size_t(ligne.Ligne)]) continue;
        if (const char* seule = ligne.Alerte.Phrase.Seule) {
            ajouter(seule);
        } else if (!commune) {
            ajouter(PhraseCommune(l));
            commune = true;
        }
    }
    // Les disques viennent en dernier au tableau de bord.
    if (!commune) ajouter(PhraseCommune(l));
    return texte;
}

// For 9, 5 and ":" the title is "Alarme Moniplex (09:05)".
std::string TitreAlarme(int heure, int minute, const std::string& separateur) {
    return "Alarme Moniplex (" + DeuxChiffres(heure) + separateur + DeuxChiffres(minute) + ")";
}

void EvaluerAvertissements(TEtat& etat, TAAfficher& aAfficher) {
    TAlertesLevees levees;
    const std::int32_t repeter = etat.Config.RepeterAvertir;
    for (auto& alerte : etat.Avertissement) {
        TAvertissement& a = *alerte;
        // Counts refreshes, even those where the value cannot be read. With RepeterAvertir at 3,
        // an alert that fires at refresh 1 goes to 3, then 2, 1 and 0, and fires again at refresh
        // 4.
        if (a.Compteur > 0) --a.Compteur;
        std::int64_t v = 0;
        int lecteur = 0;
        const TDescriptionLigne* ligne = nullptr;
        if (a.Ressource == GenreAlerte::Disque) {
            if (!ValeurDisque(etat, a, v, lecteur)) continue;
        } else {
            // Sans genre, ou un capteur que cette machine ne lit pas : ignorée.
            ligne = LigneDuGenre(a.Ressource);
            if (!ligne || !LigneExiste(*ligne, etat.P) || !ligne->Alerte.Valeur(etat, a, v))
                continue;
        }
        // Both comparisons are strict: a value equal to the threshold does not fire. Disks have no
        // line and always fire below it.
        const bool atteint = ligne && ligne->Alerte.AuDessus ? v > a.Seuil : v < a.Seuil;
        if (!atteint) {
            // Back to normal, the alert forgets its wait, so the next crossing fires at once.
            a.Compteur = 0;
            continue;
        }
        if (a.Compteur != 0) continue;
        // Compteur élargi : tout intervalle que les options acceptent (jusqu'à
        // 9999) se répète sans débordement.
        a.Compteur = repeter;
        if (ligne) {
            levees.Lever(ligne->Ligne);
        } else {
            levees.Disques = true;
            // Two alerts on the same disk name it only once.
            levees.Lecteurs.set(static_cast<std::size_t>(lecteur));
        }
    }

    // Fenêtre déjà ouverte : la phrase serait perdue, inutile de la composer
    // (les rafraîchissements imbriqués peuvent tomber chaque milliseconde).
    if (etat.MessageOuvert) return;
    const std::string phrase = PhraseAvertissement(levees);
    if (phrase.empty()) return;

    const DateHeure maintenant = etat.P.Horloge().Maintenant();
    const std::string titre = TitreAlarme(maintenant.Heure, maintenant.Minute,
                                          etat.P.Regional().Parametres().SeparateurHeure);
    // With sounds off the sound is 0, but the window keeps its warning icon.
    aAfficher.Fenetre(phrase, titre, etat.Config.Sons ? Boite::IconeExclamation : 0,
                      Boite::IconeExclamation);
    etat.MessageOuvert = true;
}
