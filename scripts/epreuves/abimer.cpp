// Fichiers Moniplex.ini abîmés pour l'épreuve des sanitiseurs, et la
// vérification de ce que le programme y a changé.
//   mpx-epreuve-abimer ecrire <graine> <fichier>
//   mpx-epreuve-abimer verifier <avant> <après>
// Abîmer : un fichier complet (1252) reçoit quelques mutations tirées de la
// graine : lignes ôtées, doublées, permutées, octets bruts, valeurs
// piégées, comptes faux, fins de ligne, valeurs énormes, casse, coupures.
// Vérifier : le fichier n'a changé que par la conversion des tâches, la
// suppression d'alertes invalides et ce qu'écrit la fermeture (position
// de la fenêtre, version) ; code 1 et les lignes en écart sinon.
// Le fichier complet ne nomme aucun chemin où écrire (sauvegarde sans
// destination, tâches /bin/true) : une mutation ne peut rien créer dehors.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plateforme/commun/Cp1252.h"

namespace {

const char* const Complet =
    "; Moniplex\n[Config]\nDate=Oui\nHeure=Non\nSys=Oui\nGdi=Oui\nUser=Non\nMem=Oui\n"
    "MemPhysique=Oui\nTotalDisque=Oui\nJaugeMem=Oui\nJaugeMemPhysique=Non\nJaugeSys=Oui\n"
    "JaugeGdi=Oui\nJaugeUser=Oui\nJaugeDisque=Oui\nEspacementHorizontal=80\n"
    "EspacementVertical=70\nAuDessus=Oui\nRafraichissement=500\nCouleur61To100=32768\n"
    "Couleur41To60=$008080\nCouleur21To40=16512\nCouleur0To20=128\nCouleurInférieure=0\n"
    "CouleurSupérieure=16777215\nChaineDate=dddd d mmmm yyyy\nChaineHeure=hh:nn:ss\n"
    "RepeterAvertir=-1\nSons=Non\nModeAffichageMémoire=Ko\nModeRafraichissementHorloge=Seconde\n"
    "ModeMoniplex=Ligne\nListeDisques=C,D,F\nNombreAvertissements=3\nNombreIcones=2\n"
    "NombreEvenements=3\nNombreTâches=0\nViewer=NotePad.exe\nVersion=43101\n"
    "[MoniplexWindow]\nTop=10\nLeft=20\n"
    "[Fonte]\nNom=Arial\nStyle=Gras Italique\nTaille=10\n"
    "[Compresseurs]\nLha=C:\\OUTILS\\LHA.EXE\nArj=arj.exe\nPkZip=pkzip.exe\nRar=rar.exe\n"
    "[Avertissement_0]\nRessource=Système\nSeuil=15\nUnité=%\n"
    "[Avertissement_1]\nRessource=Disque\nSeuil=20\nUnité=Mo\nDisque=D\n"
    "[Avertissement_2]\nRessource=Mémoire physique\nSeuil=512\nUnité=Ko\n"
    "[Icone_0]\nNom=Bloc-notes\nCommande=/bin/true\nParamètres=C:\\AUTOEXEC.BAT\n"
    "Répertoire=/\nIcone=notepad.exe\nX=100\nY=200\n"
    "[Icone_1]\nNom=Calculatrice\nCommande=/bin/true\nX=-1\nY=-1\n"
    "[Evenement_0]\nType=Message\nJour=1 du mois\nMois=Février\nHeure=09:00\nMessage=Réunion "
    "d'équipe.\n"
    "[Evenement_1]\nType=Tâche\nJour=1 du mois\nMois=Février\nHeure=30\nNom=Sauvegarde du soir\n"
    "Commande=/bin/true\nModeLancement=Icone\n"
    "[Evenement_2]\nType=Sauvegarde\nJour=1 du mois\nMois=Février\nHeure=00:01\n"
    "Attributs=33\nTotale=Non\nCompresseur=PkZip\n"
    "[Tâche_0]\nNom=Ancienne tâche\nCommande=/bin/true\nJour=1 du mois\nHeure=00:01\n"
    "[Tâche_1]\nNom=Autre\n"
    "[Utilisateur]\nClé inconnue=garder\n";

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
    "%s%n%x",
    "yyyyyyyyyyyyyyyyyyyyyyyy",
    "\"\"\"\"hh",
    "cccccccccccccccccc",
};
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
    "[Unités]",
    "D=/nulle/part",
    "R=/dev/shm",
    "Z=",
    "[intl]",
};
const std::vector<std::string> Comptes = {"NombreAvertissements", "NombreIcones",
                                          "NombreEvenements", "NombreTâches"};
const std::vector<std::string> ValeursComptes = {"0",   "1",  "2",     "3",   "5", "255",
                                                 "256", "-1", "99999", "$FF", "",  "abc"};

std::string Abimer(unsigned graine) {
    std::mt19937 alea(graine);
    auto tirer = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(alea);
    };
    std::vector<std::string> lignes;
    {
        const std::string tout = Utf8VersCp1252(Complet);
        std::size_t debut = 0;
        for (std::size_t nl; (nl = tout.find('\n', debut)) != std::string::npos; debut = nl + 1)
            lignes.push_back(tout.substr(debut, nl - debut));
    }
    auto valeurDe = [&](std::string& l, const std::string& v) {
        const std::size_t egal = l.find('=');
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
        case 3: {
            const char pieges[] = {'\0', '\r', '=', '[', ']', ';', '"', ' ', '\t'};
            for (std::size_t k = 1 + tirer(4); k > 0; --k) {
                const char c = tirer(2) ? pieges[tirer(sizeof pieges)]
                                        : static_cast<char>(0x80 + tirer(0x80));
                l.insert(l.begin() + static_cast<long>(tirer(l.size() + 1)), c);
            }
            break;
        }
        case 4: valeurDe(l, Utf8VersCp1252(Valeurs[tirer(Valeurs.size())])); break;
        case 5: {
            const std::string cle = Utf8VersCp1252(Comptes[tirer(Comptes.size())]);
            const std::string ligne = cle + "=" + ValeursComptes[tirer(ValeursComptes.size())];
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
    if (tirer(4) == 0) r.resize(tirer(r.size() + 1));
    return r;
}

// Analyse indépendante : (section pliée, clé pliée, texte), sans les lignes blanches.
struct LigneIni {
    std::string Section, Cle, Texte;
    bool operator==(const LigneIni&) const = default;
};

std::string Plie(const std::string& s) {
    const std::size_t d = s.find_first_not_of(" \t\r"), f = s.find_last_not_of(" \t\r");
    if (d == std::string::npos) return {};
    std::string r = s.substr(d, f - d + 1);
    for (char& c : r) c = static_cast<char>(MinusculeCp1252(static_cast<unsigned char>(c)));
    return r;
}

std::vector<LigneIni> Lignes(const std::string& octets) {
    std::vector<LigneIni> r;
    std::string section = "\x01tete";
    for (std::size_t debut = 0; debut < octets.size();) {
        const std::size_t nl = octets.find('\n', debut);
        std::string t = octets.substr(debut,
                                      nl == std::string::npos ? std::string::npos : nl - debut);
        debut = nl == std::string::npos ? octets.size() : nl + 1;
        if (!t.empty() && t.back() == '\r') t.pop_back();
        const std::size_t i = t.find_first_not_of(" \t\r");
        if (i == std::string::npos) continue;
        const std::size_t ferme = t.find(']', i);
        if (t[i] == '[' && ferme != std::string::npos) {
            section = Plie(t.substr(i + 1, ferme - i - 1));
            r.push_back({section, "", t});
            continue;
        }
        const std::size_t egal = t.find('=');
        const std::string cle = (t[i] != ';' && t[i] != '[' && egal != std::string::npos)
                                    ? Plie(t.substr(0, egal))
                                    : "";
        r.push_back({section, cle, t});
    }
    return r;
}

std::string Lire(const char* chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

std::string Valeur(const std::vector<LigneIni>& l, const std::string& section,
                   const std::string& cle) {
    bool vue = false;
    for (const auto& x : l) {
        if (x.Cle.empty() && x.Section == section && x.Texte.find('[') != std::string::npos) {
            if (vue) break;   // la première section du nom seulement
        }
        if (x.Section == section) vue = true;
        if (x.Section == section && x.Cle == cle) {
            const std::string v = x.Texte.substr(x.Texte.find('=') + 1);
            const std::size_t d = v.find_first_not_of(" \t"), f = v.find_last_not_of(" \t");
            return d == std::string::npos ? "" : v.substr(d, f - d + 1);
        }
    }
    return "\x01absente";
}

int Verifier(const std::string& avant, const std::string& apres) {
    const auto lav = Lignes(avant), lap = Lignes(apres);
    const std::string taches = Plie(Utf8VersCp1252("NombreTâches"));
    const std::string prefixeTache = Plie(Utf8VersCp1252("Tâche_"));
    const std::string va = Valeur(lav, "config", taches), vp = Valeur(lap, "config", taches);
    const bool converti = vp == "0" && va != vp;
    std::set<std::string> sectionsApres;
    for (const auto& x : lap) sectionsApres.insert(x.Section);
    auto changeable = [&](const LigneIni& x) {
        if (converti &&
            (x.Section.starts_with(prefixeTache) || x.Section.starts_with("evenement_")))
            return true;
        if (converti && x.Section == "config" && (x.Cle == taches || x.Cle == "nombreevenements"))
            return true;
        if (x.Section.starts_with("avertissement_") && !sectionsApres.contains(x.Section))
            return true;
        // Ce qu'écrit la fermeture : position de la fenêtre et version.
        const bool entete = x.Cle.empty() && x.Texte.find('[') != std::string::npos;
        if (x.Section == "moniplexwindow" && (entete || x.Cle == "top" || x.Cle == "left"))
            return true;
        if (x.Section == "config" && (entete || x.Cle == "version")) return true;
        return false;
    };
    auto reste = [&](const std::vector<LigneIni>& l) {
        std::vector<LigneIni> r;
        for (const auto& x : l)
            if (!changeable(x)) r.push_back(x);
        return r;
    };
    const auto ra = reste(lav), rp = reste(lap);
    if (ra == rp) return 0;
    std::size_t k = 0;
    while (k < ra.size() && k < rp.size() && ra[k] == rp[k]) ++k;
    auto montrer = [](const std::vector<LigneIni>& l, std::size_t k) {
        if (k >= l.size()) return std::string("(fin)");
        std::string t = l[k].Texte.substr(0, 120);
        for (char& c : t)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        return "[" + l[k].Section.substr(0, 40) + "] " + t;
    };
    std::printf("écart à la ligne utile %zu : avant « %s », après « %s »\n", k,
                montrer(ra, k).c_str(), montrer(rp, k).c_str());
    return 1;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "ecrire") == 0) {
        std::ofstream(argv[3], std::ios::binary)
            << Abimer(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "verifier") == 0)
        return Verifier(Lire(argv[2]), Lire(argv[3]));
    std::fprintf(
        stderr,
        "Usage : mpx-epreuve-abimer ecrire <graine> <fichier> | verifier <avant> <après>\n");
    return 2;
}
