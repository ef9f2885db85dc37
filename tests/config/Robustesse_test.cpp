// Fichiers Moniplex.ini abîmés au hasard (graines fixes) : le chargement ne
// lève rien et ne bloque pas, chaque réglage reste dans ses bornes, le
// fichier ne change que par la conversion des tâches et la suppression des
// alertes invalides, et sauver puis recharger rend les mêmes réglages.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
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
#include "support/InterfaceEnregistreuse.h"

namespace {

const char* const Complet =
    "; Moniplex\n[Config]\nDate=Oui\nHeure=Non\nSys=Oui\nGdi=Oui\nUser=Non\nMem=Oui\n"
    "MemPhysique=Oui\nTotalDisque=Oui\nJaugeMem=Oui\nJaugeMemPhysique=Non\nJaugeSys=Oui\n"
    "JaugeGdi=Oui\nJaugeUser=Oui\nJaugeDisque=Oui\nEspacementHorizontal=80\n"
    "EspacementVertical=70\nAuDessus=Oui\nRafraichissement=500\nCouleur61To100=32768\n"
    "Couleur41To60=$008080\nCouleur21To40=16512\nCouleur0To20=128\nCouleurInférieure=0\n"
    "CouleurSupérieure=16777215\nChaineDate=dddd d mmmm yyyy\nChaineHeure=hh:nn:ss\n"
    "RepeterAvertir=-1\nSons=Oui\nModeAffichageMémoire=Ko\nModeRafraichissementHorloge=Seconde\n"
    "ModeMoniplex=Ligne\nListeDisques=C,D,F\nNombreAvertissements=3\nNombreIcones=2\n"
    "NombreEvenements=3\nNombreTâches=0\nViewer=NotePad.exe\nVersion=43101\n"
    "[MoniplexWindow]\nTop=10\nLeft=20\n"
    "[Fonte]\nNom=Arial\nStyle=Gras Italique\nTaille=10\n"
    "[Compresseurs]\nLha=C:\\OUTILS\\LHA.EXE\nArj=arj.exe\nPkZip=pkzip.exe\nRar=rar.exe\n"
    "[Avertissement_0]\nRessource=Système\nSeuil=15\nUnité=%\n"
    "[Avertissement_1]\nRessource=Disque\nSeuil=20\nUnité=Mo\nDisque=D\n"
    "[Avertissement_2]\nRessource=Mémoire physique\nSeuil=512\nUnité=Ko\n"
    "[Icone_0]\nNom=Bloc-notes\nCommande=notepad.exe\nParamètres=C:\\AUTOEXEC.BAT\n"
    "Répertoire=C:\\\nIcone=notepad.exe\nX=100\nY=200\n"
    "[Icone_1]\nNom=Calculatrice\nCommande=calc.exe\nX=-1\nY=-1\n"
    "[Evenement_0]\nType=Message\nJour=Lundi\nMois=Tous\nHeure=09:00\nMessage=Réunion d'équipe.\n"
    "[Evenement_1]\nType=Tâche\nJour=Semaine\nMois=Décembre\nHeure=30\nNom=Sauvegarde du soir\n"
    "Commande=backup.bat\nModeLancement=Icone\n"
    "[Evenement_2]\nType=Sauvegarde\nJour=15 du mois\nMois=Tous\nHeure=\nSource=C:\\DOCS\n"
    "Destination=A:\\\nAttributs=33\nTotale=Non\nCompresseur=PkZip\n"
    "[Tâche_0]\nNom=Ancienne tâche\nCommande=old.exe\nJour=Tous\nHeure=12:00\n"
    "[Tâche_1]\nNom=Autre\n"
    "[Utilisateur]\nClé inconnue=garder\n";

// Valeurs piégées : bornes, débordements, formes presque justes, mots.
const std::vector<std::string> Valeurs = {
    "",
    " ",
    "0",
    "-1",
    "1",
    "2",
    "3",
    "5",
    "255",
    "256",
    "65535",
    "65536",
    "99999",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "99999999999999999999",
    "$FF",
    "$ffffffff",
    "$100000000",
    "-$1",
    "-$80000000",
    "$",
    "+",
    "-",
    "+7",
    "  12",
    "12 ",
    "1e3",
    "0x10",
    "abc",
    "Oui",
    "non",
    "TRUE",
    "c,d",
    "C, D",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "ZYXWVUTSRQPONMLKJIHGFEDCBAZYX",
    "système",
    "SYSTÈME",
    "sys",
    "non_trouve",
    "Gras",
    "GRAS ITALIQUE",
    "kilo octets",
    "31 du mois",
    "32 du mois",
    "015 du mois",
    "Août",
    "AOÛT",
    "zip",
    "\"entre\"",
    "\" blancs \"",
    "\"",
    "\"\"",
    "x=y",
    "[x]",
    ";",
    "\xC3\xA9t\xC3\xA9",
};
// Lignes piégées : en-têtes doublés, mal fermés, blancs et guillemets.
const std::vector<std::string> LignesPieges = {
    "[config]",
    "[ Avertissement_0 ]",
    "[AVERTISSEMENT_1]",
    "[Config",
    "[Config]reste",
    "[]",
    "=x",
    " Date = Non ",
    "Date=\"Non\"",
    "Nom=\" \"",
    "Ressource=5",
    "[Tâche_0]",
    "NombreTâches=2",
    "\r",
    std::string(1, '\0'),
    "[Evenement_0]",
    "Type=2",
    "[Icone_0]",
    "Nom=",
    "Commande=",
};
const std::vector<std::string> Comptes = {"NombreAvertissements", "NombreIcones",
                                          "NombreEvenements", "NombreTâches"};
const std::vector<std::string> ValeursComptes = {"0",   "1",  "2",     "3",   "5", "255",
                                                 "256", "-1", "99999", "$FF", "",  "abc"};

// Un texte complet abîmé par quelques mutations tirées de la graine.
std::string Abimer(unsigned graine) {
    std::mt19937 alea(graine);
    auto tirer = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(alea);
    };
    std::vector<std::string> lignes;
    {
        std::string tout = Utf8VersCp1252(Complet);
        std::size_t debut = 0;
        for (std::size_t nl; (nl = tout.find('\n', debut)) != std::string::npos; debut = nl + 1)
            lignes.push_back(tout.substr(debut, nl - debut));
    }
    auto valeurDe = [&](std::string& l, const std::string& v) {
        std::size_t egal = l.find('=');
        if (egal != std::string::npos) l = l.substr(0, egal + 1) + v;
    };
    std::string fin = "\n";
    const std::size_t n = 1 + tirer(6);
    for (std::size_t m = 0; m < n && !lignes.empty(); ++m) {
        std::string& l = lignes[tirer(lignes.size())];
        switch (tirer(11)) {
        case 0: lignes.erase(lignes.begin() + static_cast<long>(tirer(lignes.size()))); break;
        case 1: lignes.insert(lignes.begin() + static_cast<long>(tirer(lignes.size())), l); break;
        case 2: std::swap(l, lignes[tirer(lignes.size())]); break;
        case 3: {   // octets bruts : NUL, CR, signes de la syntaxe, hauts de 1252
            const char pieges[] = {'\0', '\r', '=', '[', ']', ';', '"', ' ', '\t'};
            for (std::size_t k = 1 + tirer(4); k > 0; --k) {
                char c = tirer(2) ? pieges[tirer(sizeof pieges)]
                                  : static_cast<char>(0x80 + tirer(0x80));
                l.insert(l.begin() + static_cast<long>(tirer(l.size() + 1)), c);
            }
            break;
        }
        case 4: valeurDe(l, Utf8VersCp1252(Valeurs[tirer(Valeurs.size())])); break;
        case 5: {
            std::string cle = Utf8VersCp1252(Comptes[tirer(Comptes.size())]);
            std::string ligne = cle + "=" + ValeursComptes[tirer(ValeursComptes.size())];
            auto it = std::find_if(lignes.begin(), lignes.end(), [&](const std::string& x) {
                return x.rfind(cle + "=", 0) == 0;
            });
            if (it != lignes.end()) *it = ligne;
            else lignes.insert(lignes.begin() + 2, ligne);
            break;
        }
        case 6: fin = tirer(2) ? "\r\n" : "\r"; break;
        case 7: valeurDe(l, std::string(100000, tirer(2) ? 'a' : '\xE9')); break;
        case 8:
            for (char& c : l) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
                else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            }
            break;
        case 9: l.resize(tirer(l.size() + 1)); break;
        default:
            lignes.insert(lignes.begin() + static_cast<long>(tirer(lignes.size() + 1)),
                          Utf8VersCp1252(LignesPieges[tirer(LignesPieges.size())]));
            break;
        }
    }
    std::string r;
    for (const auto& l : lignes) r += l + fin;
    if (tirer(4) == 0) r.resize(tirer(r.size() + 1));   // fichier coupé n'importe où
    return r;
}

// Analyse indépendante : (section pliée, texte de ligne), sans les lignes blanches.
struct LigneIni {
    std::string Section, Cle, Texte;
    bool operator==(const LigneIni&) const = default;
};

std::string Plie(const std::string& s) {
    std::size_t d = s.find_first_not_of(" \t\r"), f = s.find_last_not_of(" \t\r");
    if (d == std::string::npos) return {};
    std::string r = s.substr(d, f - d + 1);
    for (char& c : r) c = static_cast<char>(MinusculeCp1252(static_cast<unsigned char>(c)));
    return r;
}

std::vector<LigneIni> Lignes(const std::string& octets) {
    std::vector<LigneIni> r;
    std::string section = "\x01tete";
    std::size_t debut = 0;
    while (debut < octets.size()) {
        std::size_t nl = octets.find('\n', debut);
        std::string t = octets.substr(debut,
                                      nl == std::string::npos ? std::string::npos : nl - debut);
        debut = nl == std::string::npos ? octets.size() : nl + 1;
        if (!t.empty() && t.back() == '\r') t.pop_back();
        std::size_t i = t.find_first_not_of(" \t\r");
        if (i == std::string::npos) continue;
        std::size_t ferme = t.find(']', i);
        if (t[i] == '[' && ferme != std::string::npos) {
            section = Plie(t.substr(i + 1, ferme - i - 1));
            r.push_back({section, "", t});
            continue;
        }
        std::size_t egal = t.find('=');
        std::string cle = (t[i] != ';' && t[i] != '[' && egal != std::string::npos)
                              ? Plie(t.substr(0, egal))
                              : "";
        r.push_back({section, cle, t});
    }
    return r;
}

std::set<std::string> Sections(const std::vector<LigneIni>& l) {
    std::set<std::string> s;
    for (const auto& x : l) s.insert(x.Section);
    return s;
}

// Octets lisibles, les longues suites d'un même octet résumées.
std::string Montrer(const std::string& octets) {
    std::string r;
    for (std::size_t i = 0; i < octets.size() && r.size() < 4000;) {
        std::size_t j = i;
        while (j < octets.size() && octets[j] == octets[i]) ++j;
        const unsigned char c = static_cast<unsigned char>(octets[i]);
        std::string vu;
        if (c == '\n') vu = "\\n\n";
        else if (c < 0x20 || c >= 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            vu = b;
        } else vu = std::string(1, static_cast<char>(c));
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
    TEtat etat{machine, iu};
    double Millisecondes = 0;

    explicit Essai(const std::string& octets) {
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

const char* const TexteConversion =
    "Moniplex a détecté un ancien fichier de configuration (< V4.30). Il a été traduit.";

bool EstErreurEntier(const std::string& t) {
    const std::string fin = "' n'est pas une valeur entière correcte";
    return t == "Erreur de vérification d'étendue" ||
           (t.size() > fin.size() + 1 && t[0] == '\'' && t.ends_with(fin));
}

// Bornes de chaque réglage et de chaque enregistrement ; vide si tout va.
std::string HorsBornes(const TEtat& e) {
    std::string r;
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
    for (const std::string* t : {&c.Lha, &c.Arj, &c.PkZip, &c.Rar})
        verifier(LongueurTexte(*t) <= 249, "compresseur");
    // Sans unité, la case du total peut rester comptée : rien n'est montré.
    verifier(c.NombreDisques <= 27, "NombreDisques");
    verifier(!c.TotalDisque || c.AfficherDisques, "TotalDisque sans unité");
    int unites = 0;
    for (int k = 1; k <= 27; ++k) {
        const int l = e.LignesDisques[static_cast<std::size_t>(k)].Lecteur;
        const bool total = k == 1 && c.NombreDisques >= 1 && l == 0;
        if (l >= 1) ++unites;
        verifier(k > c.NombreDisques ? l == 0 : total || (l >= 1 && l <= 26), "case de disque");
    }
    verifier(c.AfficherDisques == (unites > 0), "AfficherDisques");
    verifier(e.Fonte.Style <= 3 && LongueurTexte(e.Fonte.Nom) <= 249, "Fonte");
    verifier(e.Avertissement.size() <= 255 && e.Icones.size() <= 255 && e.Evenement.size() <= 255,
             "listes");
    for (const auto& a : e.Avertissement) {
        verifier(a->Ressource >= 1 && a->Ressource <= 6, "Ressource");
        verifier(a->Ressource <= 3 ? a->Unite == 1 : a->Unite <= 4, "Unite");
        verifier(a->Ressource == 6 ? LongueurTexte(a->Disque) <= 1 : a->Disque == "C", "Disque");
    }
    auto court = [](const TexteOuAucun& t) {
        return !t || (LongueurTexte(*t) <= 249 && (!t->empty()));
    };
    for (const auto& i : e.Icones) {
        verifier(court(i->Nom) && court(i->Ligne) && court(i->Param) && court(i->Rep),
                 "texte d'icône");
        verifier(!i->FichierIcone || LongueurTexte(*i->FichierIcone) <= 249, "FichierIcone");
    }
    for (const auto& v : e.Evenement) {
        verifier(v->Type <= 3 && v->Jour <= 40 && v->Mois <= 12, "Type/Jour/Mois");
        verifier(LongueurTexte(v->Heure) <= 5 && LongueurTexte(v->Message) <= 250, "Heure/Message");
        verifier(v->ModeLancement <= 2 && v->Compresseur <= 4, "ModeLancement/Compresseur");
        verifier(LongueurTexte(v->Source) <= 249 && LongueurTexte(v->Destination) <= 249,
                 "Source/Destination");
        verifier(court(v->Nom) && court(v->Ligne) && court(v->Param) && court(v->Rep),
                 "texte de tâche");
        verifier(v->Type == 2 || (!v->Nom && !v->Ligne), "champs d'un autre genre");
    }
    return r;
}

unsigned NombreFichiers = [] {
    const char* n = std::getenv("MPX_ROBUSTESSE_FICHIERS");   // recherches plus longues à la main
    return n ? static_cast<unsigned>(std::atoi(n)) : 400u;
}();

}   // namespace

TEST(RobustesseConfiguration, ChargementSansExceptionNiBlocageEtReglagesDansLeursBornes) {
    double pire = 0;
    for (unsigned graine = 1; graine <= NombreFichiers; ++graine) {
        const std::string avant = Abimer(graine);
        std::unique_ptr<Essai> e;
        ASSERT_NO_THROW(e = std::make_unique<Essai>(avant)) << graine << "\n" << Montrer(avant);
        pire = std::max(pire, e->Millisecondes);
        EXPECT_EQ(HorsBornes(e->etat), "") << graine << "\n" << Montrer(avant);
        // Boîtes : la conversion d'abord, les alertes inconnues, au plus une
        // erreur d'entier et rien après elle.
        const auto boites = e->iu.TextesBoites();
        for (std::size_t k = 0; k < boites.size(); ++k) {
            const std::string& b = boites[k];
            const bool conversion = b == TexteConversion && k == 0;
            // Une boîte montre 255 caractères au plus.
            const bool alerte = b.starts_with("L'avertissement \"") &&
                                (b.ends_with("\" n'est pas reconnu par Moniplex.") ||
                                 LongueurTexte(b) == 255);
            const bool entier = EstErreurEntier(b) && k + 1 == boites.size();
            EXPECT_TRUE(conversion || alerte || entier) << graine << " : " << Montrer(b) << "\n"
                                                        << Montrer(avant);
        }
    }
    EXPECT_LT(pire, 200.0) << "chargement le plus long (ms)";
}

TEST(RobustesseConfiguration, ChargementNeChangeQueLaConversionEtLesAlertesInvalides) {
    for (unsigned graine = 1; graine <= NombreFichiers; ++graine) {
        const std::string avant = Abimer(graine);
        Essai e(avant);
        const std::string apres = e.Fichier();
        const auto boites = e.iu.TextesBoites();
        const bool converti = !boites.empty() && boites[0] == TexteConversion;
        const int taches = converti ? EntierOu(avant, "NombreTâches", 0) : 0;
        const int alertes = EntierOu(avant, "NombreAvertissements", 0);
        const auto lav = Lignes(avant), lap = Lignes(apres);
        const auto sav = Sections(lav), sap = Sections(lap);

        std::set<std::string> changeables;
        for (int n = 0; n < taches; ++n) {
            changeables.insert(Plie(Utf8VersCp1252("Tâche_" + std::to_string(n))));
            changeables.insert("evenement_" + std::to_string(n));
        }
        for (int n = 0; n < alertes; ++n) {
            const std::string s = "avertissement_" + std::to_string(n);
            if (!sap.contains(s)) changeables.insert(s);
        }
        auto reste = [&](const std::vector<LigneIni>& l) {
            std::vector<LigneIni> r;
            for (const auto& x : l) {
                if (changeables.contains(x.Section)) continue;
                if (taches > 0 && x.Section == "config" &&
                    (x.Cle == "nombreevenements" || x.Cle == Plie(Utf8VersCp1252("NombreTâches"))))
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
            EXPECT_EQ(e.machine.profilsSimules.NombreEcritures, 0) << graine << "\n"
                                                                   << Montrer(avant);
        }
        if (converti) {
            for (int n = 0; n < taches; ++n) {
                EXPECT_FALSE(sap.contains(Plie(Utf8VersCp1252("Tâche_" + std::to_string(n)))))
                    << graine;
            }
            EXPECT_EQ(EntierOu(apres, "NombreTâches", 0), 0) << graine;
        }
    }
}

namespace {
// Les textes absents que la sauvegarde n'écrit pas se relisent à leur défaut.
void AvecDefautsRelus(TEtat& e) {
    for (auto& i : e.Icones) {
        if (!i->Nom) i->Nom = "Icone indéfini";
        if (!i->Ligne) i->Ligne = "Moniplex.exe";
    }
    for (auto& v : e.Evenement)
        if (v->Type == 2 && !v->Nom) v->Nom = "Evénement indéfini";
}

// Noms des champs qui diffèrent (TConfig s'imprime en octets illisibles).
std::string Ecarts(const TConfig& a, const TConfig& b) {
    std::string r;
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
        for (std::size_t k = 0; k < n; ++k) sections.insert(Plie(prefixe + std::to_string(k)));
    };
    numerotees("Avertissement_", e.Avertissement.size());
    numerotees("Icone_", e.Icones.size());
    numerotees("Evenement_", e.Evenement.size());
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
        cles.insert("config/" + Plie(Utf8VersCp1252(c)));
    for (const char* c : {"fonte/nom", "fonte/taille", "fonte/style", "compresseurs/lha",
                          "compresseurs/arj", "compresseurs/pkzip", "compresseurs/rar"})
        cles.insert(c);
    std::vector<LigneIni> r;
    for (const auto& l : lignes) {
        if (sections.contains(l.Section)) continue;
        const bool reglages = l.Section == "config" || l.Section == "fonte" ||
                              l.Section == "compresseurs";
        if (reglages && (l.Cle.empty() ? l.Texte.find('[') != std::string::npos
                                       : cles.contains(l.Section + "/" + l.Cle)))
            continue;   // en-têtes recréés au besoin, clés réécrites
        r.push_back(l);
    }
    return r;
}

template <typename Liste>
bool MemesListes(const Liste& a, const Liste& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return *x == *y; });
}
}   // namespace

TEST(RobustesseConfiguration, SauverPuisRechargerRendLesMemesReglages) {
    for (unsigned graine = 1; graine <= NombreFichiers; ++graine) {
        const std::string avant = Abimer(graine);
        Essai e(avant);
        const std::string charge = e.Fichier(), sauve = [&] {
            SauverConfiguration(e.etat);
            return e.Fichier();
        }();
        Essai relu(sauve);
        AvecDefautsRelus(e.etat);
        // Sans unité, la case du total comptée au chargement n'est pas sauvée.
        if (!e.etat.Config.AfficherDisques)
            e.etat.Config.NombreDisques = relu.etat.Config.NombreDisques;
        const std::string contexte = std::to_string(graine) + "\n" + Montrer(avant) +
                                     "\n--- sauvé ---\n" + Montrer(sauve);
        // Seul NombreTâches, que la sauvegarde n'écrit pas, peut rester fautif.
        if (EntierOu(avant, "NombreTâches", 0) >= 0) {
            EXPECT_TRUE(relu.iu.TextesBoites().empty()) << relu.iu.TextesBoites()[0] << "\n"
                                                        << contexte;
        }
        EXPECT_EQ(NonReecrites(Lignes(sauve), e.etat), NonReecrites(Lignes(charge), e.etat))
            << contexte;
        EXPECT_EQ(Ecarts(relu.etat.Config, e.etat.Config), "") << contexte;
        EXPECT_EQ(relu.etat.Fonte, e.etat.Fonte) << contexte;
        EXPECT_TRUE(MemesListes(relu.etat.Avertissement, e.etat.Avertissement)) << contexte;
        EXPECT_TRUE(MemesListes(relu.etat.Icones, e.etat.Icones)) << contexte;
        EXPECT_TRUE(MemesListes(relu.etat.Evenement, e.etat.Evenement)) << contexte;
        for (int k = 1; k <= 27; ++k) {
            EXPECT_EQ(relu.etat.LignesDisques[k].Lecteur, e.etat.LignesDisques[k].Lecteur)
                << contexte;
        }
    }
}

// Un octet nul dans une valeur entière ne coupe plus le texte de l'erreur.
TEST(RobustesseConfiguration, ErreurDEntierAvecOctetNulGardeToutSonTexte) {
    const std::string valeur = std::string("1") + '\0' + "x";
    Essai e("[Fonte]\nTaille=" + valeur + "\n");
    EXPECT_EQ(e.iu.TextesBoites(),
              std::vector<std::string>{"'" + valeur + "' n'est pas une valeur entière correcte"});
}
