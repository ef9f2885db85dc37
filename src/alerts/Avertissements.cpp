#include "alerts/Avertissements.h"

#include <cstdint>

#include "alerts/AfficherMessage.h"
#include "config/Etat.h"
#include "probes/Disques.h"
#include "probes/Mesures.h"
#include "socle/InterfaceUtilisateur.h"
#include "socle/Pourcentage.h"

namespace {

constexpr std::int64_t Ko = 1024;
constexpr std::int64_t Mo = 1048576;

// Valeur de l'alerte dans son unité ; faux pour une alerte sans genre ou
// sans lecteur, qui est ignorée.
bool ValeurAlerte(TEtat& etat, const TAvertissement& a, std::int64_t& v, int& lecteur) {
    const TDernieresMesures& m = etat.DernieresMesures;
    // Bureau Linux : « % » d'une mémoire ou d'un disque est la part libre
    // du total, celle que montre la jauge de la ligne (ailleurs, des octets).
    const bool pourcent = a.Unite == UniteAlerte::Pourcent && etat.P.Usages().BureauLinux;
    switch (a.Ressource) {
    case GenreAlerte::Systeme: v = m.RessourcesSysteme; return true;
    case GenreAlerte::GDI: v = m.RessourcesGDI; return true;
    case GenreAlerte::USER: v = m.RessourcesUSER; return true;
    case GenreAlerte::Memoire:
        v = pourcent ? PourcentageMemoire(etat.P, m) : m.MemoireLibre;
        if (pourcent) return true;
        break;
    case GenreAlerte::MemoirePhysique:
        v = pourcent ? PourcentageMemoirePhysique(etat.P, m) : m.MemoirePhysiqueLibre;
        if (pourcent) return true;
        break;
    case GenreAlerte::Disque: {
        lecteur = LecteurAlerte(a.Disque);
        if (lecteur == 0) return false;
        const bool pont32 = !etat.Pont32Indisponible;
        v = EspaceLibre(etat.P.Disques(), pont32, lecteur);
        if (!pourcent) break;
        // En Ko, comme la jauge : une unité illisible (-1) donne 0 %.
        v = CalculerPourcentage(v / Ko, TailleLecteur(etat.P.Disques(), pont32, lecteur) / Ko);
        return true;
    }
    default: return false;   // sans genre
    }
    // Division entière tronquée vers zéro : -1 octet d'une unité illisible donne 0.
    if (a.Unite == UniteAlerte::Ko) v /= Ko;
    else if (a.Unite == UniteAlerte::Mo) v /= Mo;
    return true;
}

// Seul un genre dont la valeur se lit est levé (ValeurAlerte).
void Lever(TAlertesLevees& levees, GenreAlerte genre, int lecteur) {
    switch (genre) {
    case GenreAlerte::Systeme: levees.Systeme = true; break;
    case GenreAlerte::GDI: levees.GDI = true; break;
    case GenreAlerte::USER: levees.USER = true; break;
    case GenreAlerte::Memoire: levees.Memoire = true; break;
    case GenreAlerte::MemoirePhysique: levees.Physique = true; break;
    default:
        levees.Disques = true;
        levees.Lecteurs.set(lecteur);
        break;
    }
}

std::string DeuxChiffres(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

}   // namespace

int LecteurAlerte(const std::string& disque) {
    if (disque.size() != 1) return 0;
    const char c = disque[0];
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    return 0;
}

void AjouterElement(std::string& texte, int k, int n) {
    if (texte.empty()) texte = "L";
    else if (k == n) texte += " ainsi que l";
    else texte += ", l";
}

int NiemeLecteur(const TEnsembleLecteurs& lecteurs, int n) {
    for (int l = 1; l <= 26; ++l)
        if (lecteurs[l] && --n == 0) return l;
    return 0;
}

void AjouterDisque(std::string& texte, int j, int d, const TEnsembleLecteurs& lecteurs) {
    if (j == 1) texte += d == 1 ? "e disque" : "es disques";
    else texte += j == d ? " et" : ",";
    texte += ' ';
    texte += static_cast<char>('A' + NiemeLecteur(lecteurs, j) - 1);
}

std::string PhraseAvertissement(const TAlertesLevees& l) {
    const int d = static_cast<int>(l.Lecteurs.count());
    const bool disques = l.Disques && d > 0;
    const int n = l.Systeme + l.GDI + l.USER + l.Memoire + l.Physique + disques;
    if (n == 0) return {};

    std::string texte;
    int k = 0;
    bool pluriel = false;
    bool feminin = false;
    auto element = [&](bool leve, const char* fin, bool plur, bool fem) {
        if (!leve) return;
        AjouterElement(texte, ++k, n);
        texte += fin;
        pluriel = pluriel || plur;
        feminin = feminin || fem;
    };
    element(l.Systeme, "es ressources système", true, false);
    element(l.GDI, "es ressources graphiques", true, false);
    element(l.USER, "es ressources utilisateur", true, false);
    element(l.Memoire, "a mémoire totale", false, true);
    element(l.Physique, "a mémoire physique", false, true);
    if (disques) {
        AjouterElement(texte, ++k, n);
        if (d > 1) pluriel = true;
        feminin = false;
        for (int j = 1; j <= d; ++j) AjouterDisque(texte, j, d, l.Lecteurs);
    }
    if (k > 1) pluriel = true;

    if (l.Systeme || l.GDI || l.USER)
        texte += (l.Memoire || l.Physique || disques) ? " sont pratiquement épuisés."
                                                      : " ont atteint un niveau trop faible.";
    else if (pluriel) texte += " sont pratiquement remplis.";
    else if (feminin) texte += " est pratiquement remplie.";
    else texte += " est pratiquement remplit.";
    return texte;
}

std::string TitreAlarme(int heure, int minute, const std::string& separateur) {
    return "Alarme Moniplex (" + DeuxChiffres(heure) + separateur + DeuxChiffres(minute) + ")";
}

void EvaluerAvertissements(TEtat& etat, TAAfficher& aAfficher) {
    TAlertesLevees levees;
    const std::int32_t repeter = etat.Config.RepeterAvertir;
    for (auto& alerte : etat.Avertissement) {
        TAvertissement& a = *alerte;
        if (a.Compteur > 0) --a.Compteur;
        std::int64_t v = 0;
        int lecteur = 0;
        if (!ValeurAlerte(etat, a, v, lecteur)) continue;
        if (v >= a.Seuil) {
            a.Compteur = 0;
            continue;
        }
        if (a.Compteur != 0) continue;
        // Compteur élargi : tout intervalle que les options acceptent (jusqu'à
        // 9999) se répète sans débordement.
        a.Compteur = repeter;
        Lever(levees, a.Ressource, lecteur);
    }

    // Fenêtre déjà ouverte : la phrase serait perdue, inutile de la composer
    // (les rafraîchissements imbriqués peuvent tomber chaque milliseconde).
    if (etat.MessageOuvert) return;
    const std::string phrase = PhraseAvertissement(levees);
    if (phrase.empty()) return;

    const DateHeure maintenant = etat.P.Horloge().Maintenant();
    const std::string titre = TitreAlarme(maintenant.Heure, maintenant.Minute,
                                          etat.P.Regional().Parametres().SeparateurHeure);
    aAfficher.Fenetre(phrase, titre, etat.Config.Sons ? Boite::IconeExclamation : 0,
                      Boite::IconeExclamation);
    etat.MessageOuvert = true;
}
