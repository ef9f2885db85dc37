/*
 * Edits the agenda's events through a list, two date lists and three choices of moment.
 * EvenementList.Lignes and TempEvenement run in parallel, one index serving both, so adding and
 * deleting must touch both. EvenementListClick loads the chosen event into the controls, and
 * EvenementClick writes them back and rebuilds the line; the box handlers set the controls first,
 * then call EvenementClick. The moment is held in Heure alone: empty for the launch, one or two
 * characters for repeated minutes, longer for a time of day.
 */
#include "dialogs/OngletAgenda.h"

#include "agenda/Planificateur.h"
#include "config/Profil.h"
#include "dialogs/EditeurEvenement.h"
#include "dialogs/OngletGeneral.h"
#include "socle/Contexte.h"
#include "socle/Textes.h"

namespace {

void ChoisirMoment(TValeursOptions& c, TOption& o) {
    Choisir(o, {&c.LancementOption, &c.HeureOption, &c.RepeterHeureOption});
}

// Gives null when nothing is chosen or the line has no event behind it; callers stop there. The
// event still belongs to TempEvenement, so the pointer dies with its entry.
TEvenement* Choisi(TDialogueOptions& d) {
    const TListe& l = d.C.EvenementList;
    if (!l.ASelection() || std::size_t(l.Selection) >= d.TempEvenement.size()) return nullptr;
    return d.TempEvenement[std::size_t(l.Selection)].get();
}

// Needs a valid selection: call it only after Choisi has returned an event.
void RecrireLigne(TDialogueOptions& d, const TEvenement& e) {
    d.C.EvenementList.Lignes[std::size_t(d.C.EvenementList.Selection)] = DescriptionEvenement(
        e.Type, e.Jour, e.Mois, e.Nom, e.Heure);
}

bool Chiffres(const std::string& s) {
    if (s.empty()) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// Valeur d'une suite de chiffres, bornée pour ne jamais déborder.
int Valeur(const std::string& s) {
    long v = 0;
    for (char ch : s) {
        v = v * 10 + (ch - '0');
        // Stopping above 100000 keeps the next step at 1000009 at most, which fits a 32-bit long.
        // A capped value still fails the hour and minute tests.
        if (v > 100000) return 100000;
    }
    return int(v);
}

// Les lignes de JourList et de MoisList sont les codes du fichier.
template <GenreCode G>
G ChoixDe(const TListe& liste) {
    return GenreDuCode<G>(liste.ASelection() ? liste.Selection : 0);
}
template <GenreCode G>
int LigneDe(const TListe& liste, G valeur) {
    const int code = CodeFichier(valeur);
    // A code past the last line selects nothing instead of pointing outside the list.
    return std::size_t(code) < liste.Lignes.size() ? code : -1;
}

std::string DeuxChiffres(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}   // namespace

void RemplirJoursMois(TValeursOptions& c) {
    // Les codes sont les numéros des lignes : mêmes textes que le fichier.
    c.JourList.Lignes.clear();
    for (int code = 0; code <= DernierCodeDuMois; ++code)
        c.JourList.Lignes.push_back(TexteJour(GenreDuCode<JourEvenement>(code)));
    c.MoisList.Lignes.clear();
    for (int code = 0; code <= 12; ++code)
        c.MoisList.Lignes.push_back(TexteMois(GenreDuCode<MoisEvenement>(code)));
    c.JourList.Selection = 0;
    c.MoisList.Selection = 0;
}

std::string TexteHeureIncorrecte(const std::string& separateur) {
    return "Heure incorrecte. L'heure doit être au format \"hh" + separateur + "mm\".";
}

std::optional<std::string> LireHeureDuJour(const std::string& texte,
                                           const std::string& separateur) {
    // An empty separator would be found at debut each time without moving it forward, and the loop
    // would never end.
    if (separateur.empty()) return std::nullopt;
    std::vector<std::string> parties;
    std::size_t debut = 0;
    for (;;) {
        const std::size_t p = texte.find(separateur, debut);
        // With npos, substr takes the rest of the text, so the last part is kept even when empty:
        // "12:" gives "12" and "", and Chiffres refuses the second.
        parties.push_back(texte.substr(debut, p == std::string::npos ? p : p - debut));
        if (p == std::string::npos) break;
        debut = p + separateur.size();
    }
    if (parties.size() < 2 || parties.size() > 3) return std::nullopt;
    for (const std::string& partie : parties)
        if (!Chiffres(partie)) return std::nullopt;
    const int h = Valeur(parties[0]), m = Valeur(parties[1]);
    const int s = parties.size() == 3 ? Valeur(parties[2]) : 0;
    if (h >= 24 || m >= 60 || s >= 60) return std::nullopt;
    // Seconds are checked, then dropped: with ":" as separator, "7:5:30" becomes "07:05", while
    // "24:00" was refused above.
    return DeuxChiffres(h) + separateur + DeuxChiffres(m);
}

void ActiverDateHeure(TValeursOptions& c, bool actif) {
    for (TListe* l : {&c.JourList, &c.MoisList}) l->Actif = actif;
    for (TOption* o : {&c.LancementOption, &c.HeureOption, &c.RepeterHeureOption}) o->Actif = actif;
    for (TZone* z : {&c.EvenementHeureBox, &c.EvenementRepeterBox}) z->Actif = actif;
}

void EvenementClick(TDialogueOptions& d) {
    TEvenement* e = Choisi(d);
    if (!e) return;
    const TValeursOptions& c = d.C;
    e->Jour = ChoixDe<JourEvenement>(c.JourList);
    e->Mois = ChoixDe<MoisEvenement>(c.MoisList);
    if (c.HeureOption.Choisie) AffecterHeure(*e, c.EvenementHeureBox.Texte);
    else if (c.RepeterHeureOption.Choisie) AffecterHeure(*e, c.EvenementRepeterBox.Texte);
    else e->Heure.clear();
    RecrireLigne(d, *e);
}

void EvenementListClick(TDialogueOptions& d) {
    const TEvenement* e = Choisi(d);
    if (!e) return;
    TValeursOptions& c = d.C;
    ActiverDateHeure(c, true);
    c.JourList.Selection = LigneDe(c.JourList, e->Jour);
    c.MoisList.Selection = LigneDe(c.MoisList, e->Mois);
    // Length tells the two forms apart: "30" goes to the repeat box, "08:30" to the time box. The
    // other box is cleared so that only one moment shows.
    if (e->Heure.empty()) {
        ChoisirMoment(c, c.LancementOption);
        c.EvenementHeureBox.Texte.clear();
        c.EvenementRepeterBox.Texte.clear();
    } else if (e->Heure.size() <= 2) {
        ChoisirMoment(c, c.RepeterHeureOption);
        c.EvenementHeureBox.Texte.clear();
        c.EvenementRepeterBox.Texte = e->Heure;
    } else {
        ChoisirMoment(c, c.HeureOption);
        c.EvenementRepeterBox.Texte.clear();
        c.EvenementHeureBox.Texte = e->Heure;
    }
}

void LancementOptionEnter(TDialogueOptions& d) {
    TValeursOptions& c = d.C;
    ChoisirMoment(c, c.LancementOption);
    c.EvenementHeureBox.Texte.clear();
    c.EvenementRepeterBox.Texte.clear();
    // Comes last because it reads the option and boxes set just above.
    EvenementClick(d);
}

void EvenementHeureBoxEnter(TDialogueOptions& d, const std::string& separateur) {
    TValeursOptions& c = d.C;
    ChoisirMoment(c, c.HeureOption);
    c.EvenementRepeterBox.Texte.clear();
    // Without this default EvenementClick would hand over an empty text, and EvenementListClick
    // reads an empty Heure as the launch.
    if (c.EvenementHeureBox.Texte.empty()) c.EvenementHeureBox.Texte = "00" + separateur + "00";
    EvenementClick(d);
}

void EvenementRepeterBoxEnter(TDialogueOptions& d) {
    TValeursOptions& c = d.C;
    ChoisirMoment(c, c.RepeterHeureOption);
    c.EvenementHeureBox.Texte.clear();
    if (c.EvenementRepeterBox.Texte.empty()) c.EvenementRepeterBox.Texte = "00";
    EvenementClick(d);
}

std::optional<std::string> EvenementHeureBoxExit(TDialogueOptions& d,
                                                 const std::string& separateur) {
    TValeursOptions& c = d.C;
    TZone& zone = c.EvenementHeureBox;
    // Vide : le lancement, que l'événement prendra à sa prochaine mise à jour.
    if (zone.Texte.empty()) {
        ChoisirMoment(c, c.LancementOption);
        return std::nullopt;
    }
    const std::optional<std::string> heure = LireHeureDuJour(zone.Texte, separateur);
    if (!heure) {
        // The event is not updated on refusal and keeps the Heure it had.
        zone.Texte.clear();
        return TexteHeureIncorrecte(separateur);
    }
    zone.Texte = *heure;
    EvenementClick(d);
    return std::nullopt;
}

std::optional<std::string> EvenementRepeterBoxExit(TDialogueOptions& d) {
    TValeursOptions& c = d.C;
    TZone& zone = c.EvenementRepeterBox;
    if (zone.Texte.empty()) {
        ChoisirMoment(c, c.LancementOption);
        return std::nullopt;
    }
    // Padded before the test: "5" becomes "05", and "x" becomes "0x", which Chiffres refuses.
    if (zone.Texte.size() == 1) zone.Texte = "0" + zone.Texte;
    if (!Chiffres(zone.Texte) || Valeur(zone.Texte) > 59) {
        zone.Texte.clear();
        return std::string(TexteMinutesInvalides);
    }
    EvenementClick(d);
    return std::nullopt;
}

void AjouterEvenementCmdClick(TDialogueOptions& d, TContexte& contexte) {
    TValeursOptions& c = d.C;
    ActiverDateHeure(c, true);
    if (d.TempEvenement.size() >= std::size_t(MaximumEvenements)) {
        AvertirOptions(contexte, TexteMaximumEvenements);
        return;
    }
    auto e = std::make_unique<TEvenement>();
    e->Jour = ChoixDe<JourEvenement>(c.JourList);
    e->Mois = ChoixDe<MoisEvenement>(c.MoisList);
    // La zone de l'heure, quelle que soit l'option : vide sous « Répéter ».
    AffecterHeure(*e, c.EvenementHeureBox.Texte);
    // The line is built while e still owns the event, before the move below empties it. Both
    // additions go to the end, so line and event get the same index.
    c.EvenementList.Lignes.push_back(
        DescriptionEvenement(e->Type, e->Jour, e->Mois, e->Nom, e->Heure));
    c.EvenementList.Selection = int(c.EvenementList.Lignes.size()) - 1;
    d.TempEvenement.push_back(std::move(e));
}

void EffacerEvenementCmdClick(TDialogueOptions& d) {
    TValeursOptions& c = d.C;
    if (!c.EvenementList.ASelection()) return;
    const std::size_t i = std::size_t(c.EvenementList.Selection);
    // This test covers a line with no event behind it; the line itself is removed in either case.
    if (i < d.TempEvenement.size())
        d.TempEvenement.erase(d.TempEvenement.begin() + std::ptrdiff_t(i));
    c.EvenementList.Lignes.erase(c.EvenementList.Lignes.begin() + std::ptrdiff_t(i));
    // No event is chosen any more, so the date and moment controls are closed until
    // EvenementListClick or AjouterEvenementCmdClick opens them.
    c.EvenementList.Selection = -1;
    ActiverDateHeure(c, false);
}

void ProprietesEvenementCmdClick(TDialogueOptions& d, const ExecutionEditeur& executer) {
    TEvenement* e = Choisi(d);
    if (!e || !executer) return;
    const int ligne = d.C.EvenementList.Selection;
    // The editor works on v, not on the event, so closing it without Ok leaves the event as it
    // was.
    TValeursEditeur v;
    RemplirEditeur(v, *e);
    if (executer(v)) {
        AppliquerEditeur(v, *e);
        RecrireLigne(d, *e);
    }
    d.C.EvenementList.Selection = ligne;
}
