// Fichiers Moniplex.ini abîmés au hasard (graines fixes) : le chargement ne
// lève rien et ne bloque pas, chaque réglage reste dans ses bornes, le
// fichier ne change que par la conversion des tâches et la suppression des
// alertes invalides, et sauver puis recharger rend les mêmes réglages.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "config/Chargement.h"
#include "config/Etat.h"
#include "config/Profil.h"
#include "config/Sauvegarde.h"
#include "plateforme/commun/Cp1252.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "socle/Textes.h"
#include "support/Abimeur.h"
#include "support/ControlesConfiguration.h"
#include "support/InterfaceEnregistreuse.h"

namespace {

// Le fichier complet des tests (sons, commandes et répertoires de Windows),
// avec les valeurs et les lignes piégées communes.
const MateriauAbimeur& Materiau() {
    // Built on the first call and shared by all seeds. It holds two old Tâche sections beside the
    // events, so the conversion has something to work on.
    static const MateriauAbimeur m{
        FichierComplet(
            "Oui",
            "[Icone_0]\nNom=Bloc-notes\nCommande=notepad.exe\nParamètres=C:\\AUTOEXEC.BAT\n"
            "Répertoire=C:\\\nIcone=notepad.exe\nX=100\nY=200\n"
            "[Icone_1]\nNom=Calculatrice\nCommande=calc.exe\nX=-1\nY=-1\n"
            "[Evenement_0]\nType=Message\nJour=Lundi\nMois=Tous\nHeure=09:00\nMessage=Réunion "
            "d'équipe.\n"
            "[Evenement_1]\nType=Tâche\nJour=Semaine\nMois=Décembre\nHeure=30\nNom=Sauvegarde du "
            "soir\nCommande=backup.bat\nModeLancement=Icone\n"
            "[Evenement_2]\nType=Sauvegarde\nJour=15 du mois\nMois=Tous\nHeure=\nSource=C:\\DOCS\n"
            "Destination=A:\\\nAttributs=33\nTotale=Non\nCompresseur=PkZip\n"
            "[Tâche_0]\nNom=Ancienne tâche\nCommande=old.exe\nJour=Tous\nHeure=12:00\n"
            "[Tâche_1]\nNom=Autre\n"),
        ValeursPiegees(), LignesPiegees()};
    return m;
}

// The material is constant, so the seed alone determines the bytes. The three seeded tests
// therefore work on the same files, and the seed printed on a failure is enough to find the file
// again.
std::string FichierAbime(unsigned graine) { return Abimer(graine, Materiau()); }

// A set drops the order and repetition of sections but stays sorted, which std::includes requires
// further down.
std::set<std::string> Sections(const std::vector<LigneIni>& l) {
    std::set<std::string> s;
    for (const auto& x : l) s.insert(x.Section);
    return s;
}

// Octets lisibles, les longues suites d'un même octet résumées.
std::string Montrer(const std::string& octets) {
    std::string r;
    // The size is tested before each addition, so the result may pass 4000 characters slightly.
    // This keeps the failure message readable when a damaged file is very long.
    for (std::size_t i = 0; i < octets.size() && r.size() < 4000;) {
        std::size_t j = i;
        while (j < octets.size() && octets[j] == octets[i]) ++j;
        // Without this conversion, bytes from 0x80 up could be negative where char is signed, and
        // would then print as more than two hexadecimal digits.
        const unsigned char c = static_cast<unsigned char>(octets[i]);
        std::string vu;
        if (c == '\n') vu = "\\n\n";
        else if (c < 0x20 || c >= 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            vu = b;
        } else vu = std::string(1, static_cast<char>(c));
        // A run of 300 "m" becomes "m{x300}" and is skipped in one go. A run of eight or fewer is
        // written byte by byte, one per turn.
        if (j - i > 8) {
            r += vu + "{x" + std::to_string(j - i) + "}";
            i = j;
        } else {
            r += vu;
            ++i;
        }
    }
    return r;
}

// Reads one count from the bytes on a machine of its own, so the machine under test and its write
// counter are not disturbed. The accepted range starts at 0, so -1 can only mean a faulty or
// out-of-range value; the loops that use it as a limit then make no turn.
int EntierOu(const std::string& octets, const char* cle, int defaut) {
    PlateformeSimulee m;
    m.profilsSimules.PoserFichier("Moniplex.ini", octets);
    try {
        return LireEntierBorne(m.Profils(), "Config", cle, defaut, 0, 255);
    } catch (const ErreurConfiguration&) {
        return -1;
    }
}

// Une machine neuve qui charge des octets donnés.
struct Essai {
    PlateformeSimulee machine;
    InterfaceEnregistreuse iu;
    // Built from the two members above, so it must stay declared after them.
    TEtat etat{machine, iu};
    double Millisecondes = 0;

    explicit Essai(const std::string& octets) {
        // The file must be in place before the load. The clock starts after this line, so building
        // the machine and the state is not counted.
        machine.profilsSimules.PoserFichier("Moniplex.ini", octets);
        auto t0 = std::chrono::steady_clock::now();
        ChargerConfiguration(etat);
        Millisecondes = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  t0)
                            .count();
    }
    std::string Fichier() const {
        return machine.profilsSimules.Fichier("Moniplex.ini").value_or("");
    }
};

// Les bornes communes, et celles que tient tout fichier tiré du complet :
// textes des compresseurs, des icônes et des tâches, cases des disques,
// unité des alertes qui ne portent pas sur un disque.
std::string HorsBornesDuComplet(const TEtat& e) {
    // Starts from the common checks and adds the name of each broken rule. An empty result means
    // that everything holds, and a failure shows all the broken rules at once instead of the
    // first.
    std::string r = HorsBornes(e);
    auto verifier = [&](bool ok, const char* quoi) {
        if (!ok) r += std::string(quoi) + " ; ";
    };
    const TConfig& c = e.Config;
    for (const std::string* t : {&c.Lha, &c.Arj, &c.PkZip, &c.Rar})
        verifier(LongueurTexte(*t) <= 249, "compresseur");
    // Sans unité, la case du total peut rester comptée : rien n'est montré.
    int unites = 0;
    // There are 26 letters and one slot for the total. The total has no letter (0) and is accepted
    // in slot 1 only. With NombreDisques at 3 and a total, slots 2 and 3 must hold 1 to 26 and
    // slots 4 to 27 must hold 0.
    for (int k = 1; k <= 27; ++k) {
        const int l = e.LignesDisques[static_cast<std::size_t>(k)].Lecteur;
        const bool total = k == 1 && c.NombreDisques >= 1 && l == 0;
        if (l >= 1) ++unites;
        verifier(k > c.NombreDisques ? l == 0 : total || (l >= 1 && l <= 26), "case de disque");
    }
    // The display flag follows the number of real drives, not NombreDisques, which may still count
    // the total on its own.
    verifier(c.AfficherDisques == (unites > 0), "AfficherDisques");
    // An alert on another resource must carry "C" as its drive, whatever the damaged file says.
    for (const auto& a : e.Avertissement)
        verifier(a->Ressource == GenreAlerte::Disque || a->Disque == "C", "Disque");
    // An empty text must have become "none" at load, so a present but empty one is an error here.
    // FichierIcone is checked apart because it may be present and empty.
    auto court = [](const TexteOuAucun& t) {
        return !t || (LongueurTexte(*t) <= 249 && (!t->empty()));
    };
    for (const auto& i : e.Icones) {
        verifier(court(i->Nom) && court(i->Ligne) && court(i->Param) && court(i->Rep),
                 "texte d'icône");
        verifier(!i->FichierIcone || LongueurTexte(*i->FichierIcone) <= 249, "FichierIcone");
    }
    for (const auto& v : e.Evenement) {
        verifier(LongueurTexte(v->Source) <= 249 && LongueurTexte(v->Destination) <= 249,
                 "Source/Destination");
        verifier(court(v->Nom) && court(v->Ligne) && court(v->Param) && court(v->Rep),
                 "texte de tâche");
        // Name and command belong to tasks. An event of another kind must leave both at none, even
        // if the file has these keys in its section.
        verifier(v->Type == GenreEvenement::Tache || (!v->Nom && !v->Ligne),
                 "champs d'un autre genre");
    }
    return r;
}

// Computed once at static initialisation, so the seeded tests all cover the same number of files:
// 400 unless the environment variable gives another count.
unsigned NombreFichiers = [] {
    const char* n = std::getenv("MPX_ROBUSTESSE_FICHIERS");   // recherches plus longues à la main
    return n ? static_cast<unsigned>(std::atoi(n)) : 400u;
}();

}   // namespace

TEST(RobustesseConfiguration, ChargementSansExceptionNiBlocageEtReglagesDansLeursBornes) {
    double pire = 0;
    for (unsigned graine = 1; graine <= NombreFichiers; ++graine) {
        const std::string avant = FichierAbime(graine);
        // Declared outside the macro so that the object built inside ASSERT_NO_THROW remains
        // usable afterwards. The load happens in the constructor, so this assertion covers it.
        std::unique_ptr<Essai> e;
        ASSERT_NO_THROW(e = std::make_unique<Essai>(avant)) << graine << "\n" << Montrer(avant);
        pire = std::max(pire, e->Millisecondes);
        EXPECT_EQ(HorsBornesDuComplet(e->etat), "") << graine << "\n" << Montrer(avant);
        // Boîtes : la conversion d'abord, les alertes inconnues, au plus une
        // erreur d'entier et rien après elle.
        const auto boites = e->iu.TextesBoites();
        for (std::size_t k = 0; k < boites.size(); ++k) {
            // The two flags tell whether the box is the first and whether it is the last, since
            // some boxes are allowed at one of these places only. A single box is both.
            EXPECT_TRUE(BoitePrevue(boites[k], k == 0, k + 1 == boites.size()))
                << graine << " : " << Montrer(boites[k]) << "\n"
                << Montrer(avant);
        }
    }
    // The limit applies to the slowest file, not to the average, so one load that drags is not
    // hidden by hundreds of quick ones.
    EXPECT_LT(pire, 200.0) << "chargement le plus long (ms)";
}

TEST(RobustesseConfiguration, ChargementNeChangeQueLaConversionEtLesAlertesInvalides) {
    for (unsigned graine = 1; graine <= NombreFichiers; ++graine) {
        const std::string avant = FichierAbime(graine);
        Essai e(avant);
        const std::string apres = e.Fichier();
        const auto boites = e.iu.TextesBoites();
        // The conversion announces itself by the first box, which is how the test knows whether it
        // took place.
        const bool converti = !boites.empty() && boites[0] == TexteConversion;
        // The counts come from the bytes before the load, because the load may change them. An
        // unreadable count gives -1, and no section is then excused on its account.
        const int taches = converti ? EntierOu(avant, "NombreTâches", 0) : 0;
        const int alertes = EntierOu(avant, "NombreAvertissements", 0);
        const auto lav = LignesIni(avant), lap = LignesIni(apres);
        const auto sav = Sections(lav), sap = Sections(lap);

        std::set<std::string> changeables;
        for (int n = 0; n < taches; ++n) {
            // Section names in the file are in code page 1252 while this source is UTF-8: "â" is
            // one byte there and two here. Without the conversion the names would never match.
            changeables.insert(PlieNomIni(Utf8VersCp1252("Tâche_" + std::to_string(n))));
            // The conversion may write the events that bear these numbers, so they are left out of
            // the comparison as well.
            changeables.insert("evenement_" + std::to_string(n));
        }
        for (int n = 0; n < alertes; ++n) {
            const std::string s = "avertissement_" + std::to_string(n);
            // Only an alert section that has disappeared is excused. One that survives must have
            // kept its lines exactly.
            if (!sap.contains(s)) changeables.insert(s);
        }
        auto reste = [&](const std::vector<LigneIni>& l) {
            std::vector<LigneIni> r;
            for (const auto& x : l) {
                if (changeables.contains(x.Section)) continue;
                // After a conversion the two counters of the Config section may differ, but its
                // other lines are still compared.
                if (taches > 0 && x.Section == "config" &&
                    (x.Cle == "nombreevenements" ||
                     x.Cle == PlieNomIni(Utf8VersCp1252("NombreTâches"))))
                    continue;
                r.push_back(x);
            }
            return r;
        };
        EXPECT_EQ(reste(lav), reste(lap)) << graine << "\n"
                                          << Montrer(avant) << "\n--- après ---\n"
                                          << Montrer(apres);
        // Sans conversion ni alerte supprimée, le fichier n'est pas réécrit.
        if (!converti && std::includes(sap.begin(), sap.end(), sav.begin(), sav.end())) {
            // Counting writes is stricter than comparing contents: it also catches a rewrite that
            // would put back identical bytes.
            EXPECT_EQ(e.machine.profilsSimules.NombreEcritures, 0) << graine << "\n"
                                                                   << Montrer(avant);
        }
        if (converti) {
            for (int n = 0; n < taches; ++n) {
                // The old sections must be gone, or the next load could convert the same tasks
                // again.
                EXPECT_FALSE(sap.contains(PlieNomIni(Utf8VersCp1252("Tâche_" + std::to_string(n)))))
                    << graine;
            }
            // Both a counter written as 0 and a counter that was removed satisfy this check, since
            // the default is 0.
            EXPECT_EQ(EntierOu(apres, "NombreTâches", 0), 0) << graine;
        }
    }
}

namespace {
// Noms des champs qui diffèrent (TConfig s'imprime en octets illisibles).
std::string Ecarts(const TConfig& a, const TConfig& b) {
    std::string r;
// The macro compares one field and uses its name as the text of the difference. A field missing
// from the list below is not compared at all, so a new field of TConfig needs its own line here.
#define MPX_CHAMP(c) \
    if (!(a.c == b.c)) r += #c " ";
    MPX_CHAMP(Date)
    MPX_CHAMP(Heure)
    MPX_CHAMP(Sys)
    MPX_CHAMP(Gdi)
    MPX_CHAMP(User)
    MPX_CHAMP(Mem)
    MPX_CHAMP(MemPhysique)
    MPX_CHAMP(AfficherDisques)
    MPX_CHAMP(TotalDisque)
    MPX_CHAMP(JaugeMem)
    MPX_CHAMP(JaugeMemPhysique)
    MPX_CHAMP(JaugeSys)
    MPX_CHAMP(JaugeGdi)
    MPX_CHAMP(JaugeUser)
    MPX_CHAMP(JaugeDisque)
    MPX_CHAMP(AuDessus)
    MPX_CHAMP(Rafraichissement)
    MPX_CHAMP(EspacementHorizontal)
    MPX_CHAMP(EspacementVertical)
    MPX_CHAMP(CouleursJauge)
    MPX_CHAMP(CouleurInferieure)
    MPX_CHAMP(CouleurSuperieure)
    MPX_CHAMP(ChaineDate)
    MPX_CHAMP(ChaineHeure)
    MPX_CHAMP(RepeterAvertir)
    MPX_CHAMP(Sons)
    MPX_CHAMP(ModeAffichageMemoire)
    MPX_CHAMP(ModeRafraichissementHorloge)
    MPX_CHAMP(ModeMoniplex)
    MPX_CHAMP(Lha)
    MPX_CHAMP(Arj)
    MPX_CHAMP(PkZip)
    MPX_CHAMP(Rar)
    MPX_CHAMP(NombreDisques)
#undef MPX_CHAMP
    return r;
}

// Lignes que la sauvegarde ne réécrit pas : tout le reste du fichier chargé
// doit s'y retrouver, dans l'ordre.
std::vector<LigneIni> NonReecrites(const std::vector<LigneIni>& lignes, const TEtat& e) {
    std::set<std::string> sections;
    auto numerotees = [&](const char* prefixe, std::size_t n) {
        // Only the numbers in use are left out. With two icons, icone_0 and icone_1 are rewritten,
        // but a stray icone_5 in the file must come through the save untouched.
        for (std::size_t k = 0; k < n; ++k)
            sections.insert(PlieNomIni(prefixe + std::to_string(k)));
    };
    numerotees("Avertissement_", e.Avertissement.size());
    numerotees("Icone_", e.Icones.size());
    numerotees("Evenement_", e.Evenement.size());
    // Keys are stored as "section/key" in folded form, the same form used in the test below. This
    // list must follow what the save writes: a key missing here would be taken for a line that has
    // to stay unchanged.
    std::set<std::string> cles;
    for (const char* c : {"Date",
                          "Heure",
                          "Sys",
                          "Gdi",
                          "User",
                          "Mem",
                          "MemPhysique",
                          "TotalDisque",
                          "JaugeMem",
                          "JaugeMemPhysique",
                          "JaugeSys",
                          "JaugeGdi",
                          "JaugeUser",
                          "JaugeDisque",
                          "EspacementHorizontal",
                          "EspacementVertical",
                          "AuDessus",
                          "Rafraichissement",
                          "RepeterAvertir",
                          "Sons",
                          "ChaineDate",
                          "ChaineHeure",
                          "ModeAffichageMémoire",
                          "ModeRafraichissementHorloge",
                          "ModeMoniplex",
                          "Couleur61To100",
                          "Couleur41To60",
                          "Couleur21To40",
                          "Couleur0To20",
                          "CouleurInférieure",
                          "CouleurSupérieure",
                          "ListeDisques",
                          "NombreAvertissements",
                          "NombreIcones",
                          "NombreEvenements"})
        cles.insert("config/" + PlieNomIni(Utf8VersCp1252(c)));
    for (const char* c : {"fonte/nom", "fonte/taille", "fonte/style", "compresseurs/lha",
                          "compresseurs/arj", "compresseurs/pkzip", "compresseurs/rar"})
        cles.insert(c);
    std::vector<LigneIni> r;
    for (const auto& l : lignes) {
        if (sections.contains(l.Section)) continue;
        const bool reglages = l.Section == "config" || l.Section == "fonte" ||
                              l.Section == "compresseurs";
        // A line without a key is dropped only if it contains "[", as a header does. Other loose
        // text in these three sections is kept for the comparison, because the save must not lose
        // it.
        if (reglages && (l.Cle.empty() ? l.Texte.find('[') != std::string::npos
                                       : cles.contains(l.Section + "/" + l.Cle)))
            continue;   // en-têtes recréés au besoin, clés réécrites
        r.push_back(l);
    }
    return r;
}
}   // namespace

TEST(RobustesseConfiguration, SauverPuisRechargerRendLesMemesReglages) {
    for (unsigned graine = 1; graine <= NombreFichiers; ++graine) {
        const std::string avant = FichierAbime(graine);
        Essai e(avant);
        // The two variables are initialised from left to right, so charge holds the file as the
        // load left it and sauve the file after the save. Swapping them would make both hold the
        // saved bytes.
        const std::string charge = e.Fichier(), sauve = [&] {
            SauverConfiguration(e.etat);
            return e.Fichier();
        }();
        // A fresh machine reads the saved bytes, so the values compared below can only come from
        // the file and not from the first state.
        Essai relu(sauve);
        // Called after the save, so the adjustment affects the expected values only and not the
        // bytes that were written.
        AvecDefautsRelus(e.etat);
        // Sans unité, la case du total comptée au chargement n'est pas sauvée.
        if (!e.etat.Config.AfficherDisques)
            e.etat.Config.NombreDisques = relu.etat.Config.NombreDisques;
        const std::string contexte = std::to_string(graine) + "\n" + Montrer(avant) +
                                     "\n--- sauvé ---\n" + Montrer(sauve);
        // Seul NombreTâches, que la sauvegarde n'écrit pas, peut rester fautif.
        if (EntierOu(avant, "NombreTâches", 0) >= 0) {
            // The first box is read only when the assertion fails, that is when the list is not
            // empty, so the index is valid.
            EXPECT_TRUE(relu.iu.TextesBoites().empty()) << relu.iu.TextesBoites()[0] << "\n"
                                                        << contexte;
        }
        // Both sides are filtered with the same state, so they leave out the same sections and
        // keys. The comparison also covers the order of the remaining lines.
        EXPECT_EQ(NonReecrites(LignesIni(sauve), e.etat), NonReecrites(LignesIni(charge), e.etat))
            << contexte;
        EXPECT_EQ(Ecarts(relu.etat.Config, e.etat.Config), "") << contexte;
        EXPECT_EQ(relu.etat.Fonte, e.etat.Fonte) << contexte;
        EXPECT_TRUE(MemesListes(relu.etat.Avertissement, e.etat.Avertissement)) << contexte;
        EXPECT_TRUE(MemesListes(relu.etat.Icones, e.etat.Icones)) << contexte;
        EXPECT_TRUE(MemesListes(relu.etat.Evenement, e.etat.Evenement)) << contexte;
        // Slots are compared by their letter alone, from 1 to 27 like the bounds check above.
        for (int k = 1; k <= 27; ++k) {
            EXPECT_EQ(relu.etat.LignesDisques[k].Lecteur, e.etat.LignesDisques[k].Lecteur)
                << contexte;
        }
    }
}

// Un octet nul dans une valeur entière ne coupe plus le texte de l'erreur.
TEST(RobustesseConfiguration, ErreurDEntierAvecOctetNulGardeToutSonTexte) {
    // Built by concatenation because a literal "1\0x" would be cut at the null byte when converted
    // to a string. The value really has three bytes.
    const std::string valeur = std::string("1") + '\0' + "x";
    Essai e("[Fonte]\nTaille=" + valeur + "\n");
    // Comparing the whole list also proves that exactly one box appeared, with all three bytes
    // between the quotes.
    EXPECT_EQ(e.iu.TextesBoites(),
              std::vector<std::string>{"'" + valeur + "' n'est pas une valeur entière correcte"});
}
