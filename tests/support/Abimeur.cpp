/*
 * Builds a full settings file, damages such a file at random from a seed, and splits INI bytes
 * into lines tagged with their section and key. Abimer receives the complete text and the lists of
 * awkward values and lines through its material. These sources are written in UTF-8, and Abimer
 * converts them to code page 1252, the encoding in which PlieNomIni and LignesIni then fold names.
 */
#include "support/Abimeur.h"

#include <algorithm>
#include <random>

#include "plateforme/commun/Cp1252.h"

// sons gets its line break here, whereas iconesEtAgenda is followed directly by « [Utilisateur] »
// and must end with its own. The counts announce 2 icons, 3 events and no task, so the caller's
// sections have to agree with them for the file to be consistent.
std::string FichierComplet(const std::string& sons, const std::string& iconesEtAgenda) {
    return "; Moniplex\n[Config]\nDate=Oui\nHeure=Non\nSys=Oui\nGdi=Oui\nUser=Non\nMem=Oui\n"
           "MemPhysique=Oui\nTotalDisque=Oui\nJaugeMem=Oui\nJaugeMemPhysique=Non\nJaugeSys=Oui\n"
           "JaugeGdi=Oui\nJaugeUser=Oui\nJaugeDisque=Oui\nEspacementHorizontal=80\n"
           "EspacementVertical=70\nAuDessus=Oui\nRafraichissement=500\nCouleur61To100=32768\n"
           "Couleur41To60=$008080\nCouleur21To40=16512\nCouleur0To20=128\nCouleurInférieure=0\n"
           "CouleurSupérieure=16777215\nChaineDate=dddd d mmmm yyyy\nChaineHeure=hh:nn:ss\n"
           "RepeterAvertir=-1\nSons=" +
           sons +
           "\nModeAffichageMémoire=Ko\nModeRafraichissementHorloge=Seconde\n"
           "ModeMoniplex=Ligne\nListeDisques=C,D,F\nNombreAvertissements=3\nNombreIcones=2\n"
           "NombreEvenements=3\nNombreTâches=0\nViewer=NotePad.exe\nVersion=43101\n"
           "[MoniplexWindow]\nTop=10\nLeft=20\n"
           "[Fonte]\nNom=Arial\nStyle=Gras Italique\nTaille=10\n"
           "[Compresseurs]\nLha=C:\\OUTILS\\LHA.EXE\nArj=arj.exe\nPkZip=pkzip.exe\nRar=rar.exe\n"
           "[Avertissement_0]\nRessource=Système\nSeuil=15\nUnité=%\n"
           "[Avertissement_1]\nRessource=Disque\nSeuil=20\nUnité=Mo\nDisque=D\n"
           "[Avertissement_2]\nRessource=Mémoire physique\nSeuil=512\nUnité=Ko\n" +
           iconesEtAgenda + "[Utilisateur]\nClé inconnue=garder\n";
}

// Several values sit on either side of a limit, such as 2147483647 and 2147483648 for signed 32
// bits. The list is built on the first call, then shared.
const std::vector<std::string>& ValeursPiegees() {
    static const std::vector<std::string> valeurs = {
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
    return valeurs;
}

// The NUL line is built with an explicit length, because a plain "\0" literal would give an empty
// string.
const std::vector<std::string>& LignesPiegees() {
    static const std::vector<std::string> lignes = {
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
    return lignes;
}

namespace {
// Abimer rewrites these counts so that they may disagree with the numbered sections really
// present.
const std::vector<std::string> Comptes = {"NombreAvertissements", "NombreIcones",
                                          "NombreEvenements", "NombreTâches"};
const std::vector<std::string> ValeursComptes = {"0",   "1",  "2",     "3",   "5", "255",
                                                 "256", "-1", "99999", "$FF", "",  "abc"};
}   // namespace

// The same seed and material give the same bytes again with the same standard library, so a
// failing case can be replayed.
std::string Abimer(unsigned graine, const MateriauAbimeur& materiau) {
    std::mt19937 alea(graine);
    // Gives 0 to n - 1. n must be at least 1, since 0 - 1 wraps round to the largest size.
    auto tirer = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(alea);
    };
    std::vector<std::string> lignes;
    {
        const std::string tout = Utf8VersCp1252(materiau.Complet);
        std::size_t debut = 0;
        // Text after the last '\n' is dropped, so the material must end with one to be kept whole.
        for (std::size_t nl; (nl = tout.find('\n', debut)) != std::string::npos; debut = nl + 1)
            lignes.push_back(tout.substr(debut, nl - debut));
    }
    // Replaces what follows the first '=': « Taille=10 » with « abc » becomes « Taille=abc ». A
    // line without '=' is left as it is.
    auto valeurDe = [&](std::string& l, const std::string& v) {
        const std::size_t egal = l.find('=');
        if (egal != std::string::npos) l = l.substr(0, egal + 1) + v;
    };
    const auto& valeurs = materiau.Valeurs;
    const auto& pieges = materiau.LignesPieges;
    std::string fin = "\n";
    const std::size_t n = 1 + tirer(6);
    // Deletions may empty the list, and tirer needs at least one line to choose from.
    for (std::size_t m = 0; m < n && !lignes.empty(); ++m) {
        // Drawn again each round, because an insertion or deletion can move the lines and leave
        // the old reference dangling.
        std::string& l = lignes[tirer(lignes.size())];
        // Draws 0 to 9 have their own case; 10 inserts a trap line.
        switch (tirer(11)) {
        case 0: lignes.erase(lignes.begin() + static_cast<long>(tirer(lignes.size()))); break;
        case 1: lignes.insert(lignes.begin() + static_cast<long>(tirer(lignes.size())), l); break;
        case 2: std::swap(l, lignes[tirer(lignes.size())]); break;
        case 3: {   // octets bruts : NUL, CR, signes de la syntaxe, hauts de 1252
            const char octets[] = {'\0', '\r', '=', '[', ']', ';', '"', ' ', '\t'};
            for (std::size_t k = 1 + tirer(4); k > 0; --k) {
                // Half the time a byte from the table, otherwise one from 0x80 to 0xFF.
                const char c = tirer(2) ? octets[tirer(sizeof octets)]
                                        : static_cast<char>(0x80 + tirer(0x80));
                l.insert(l.begin() + static_cast<long>(tirer(l.size() + 1)), c);
            }
            break;
        }
        case 4: valeurDe(l, Utf8VersCp1252(valeurs[tirer(valeurs.size())])); break;
        case 5: {
            // Converted before the search: the lines are in 1252, where the UTF-8 form of «
            // NombreTâches » would not match.
            const std::string cle = Utf8VersCp1252(Comptes[tirer(Comptes.size())]);
            const std::string ligne = cle + "=" + ValeursComptes[tirer(ValeursComptes.size())];
            auto it = std::find_if(lignes.begin(), lignes.end(), [&](const std::string& x) {
                return x.rfind(cle + "=", 0) == 0;
            });
            if (it != lignes.end()) *it = ligne;
            else lignes.insert(lignes.begin() + 2, ligne);
            break;
        }
        // One ending serves the whole file, and the last draw wins. With "\r" alone, LignesIni has
        // no '\n' to split on.
        case 6: fin = tirer(2) ? "\r\n" : "\r"; break;
        case 7: valeurDe(l, std::string(100000, tirer(2) ? 'a' : '\xE9')); break;
        case 8:
            // Swaps the case of ASCII letters, 'a' (97) becoming 'A' (65); accented bytes stay as
            // they are.
            for (char& c : l) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
                else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            }
            break;
        case 9: l.resize(tirer(l.size() + 1)); break;
        default:
            lignes.insert(lignes.begin() + static_cast<long>(tirer(lignes.size() + 1)),
                          Utf8VersCp1252(pieges[tirer(pieges.size())]));
            break;
        }
    }
    std::string r;
    for (const auto& l : lignes) r += l + fin;
    if (tirer(4) == 0) r.resize(tirer(r.size() + 1));   // fichier coupé n'importe où
    return r;
}

// Makes names comparable: « Avertissement_0 » with blanks around it gives « avertissement_0 ».
std::string PlieNomIni(const std::string& s) {
    const std::size_t d = s.find_first_not_of(" \t\r"), f = s.find_last_not_of(" \t\r");
    // Tested before the cut, since substr from npos would throw.
    if (d == std::string::npos) return {};
    std::string r = s.substr(d, f - d + 1);
    for (char& c : r) c = static_cast<char>(MinusculeCp1252(static_cast<unsigned char>(c)));
    return r;
}

std::vector<LigneIni> LignesIni(const std::string& octets) {
    std::vector<LigneIni> r;
    // Stands for the lines ahead of the first header; the \x01 byte keeps it apart from an
    // ordinary section name.
    std::string section = "\x01tete";
    for (std::size_t debut = 0; debut < octets.size();) {
        const std::size_t nl = octets.find('\n', debut);
        std::string t = octets.substr(debut,
                                      nl == std::string::npos ? std::string::npos : nl - debut);
        // A last line without '\n' is still read, then debut jumps to the end and stops the loop.
        debut = nl == std::string::npos ? octets.size() : nl + 1;
        if (!t.empty() && t.back() == '\r') t.pop_back();
        const std::size_t i = t.find_first_not_of(" \t\r");
        if (i == std::string::npos) continue;
        const std::size_t ferme = t.find(']', i);
        // Text after ']' does not count: « [Config]reste » opens « config ». An unclosed « [Config
        // » leaves the section unchanged and gets an empty key below.
        if (t[i] == '[' && ferme != std::string::npos) {
            section = PlieNomIni(t.substr(i + 1, ferme - i - 1));
            r.push_back({section, "", t});
            continue;
        }
        const std::size_t egal = t.find('=');
        // « Date = Non » gives the key « date ». A comment or a line without '=' gets an empty key
        // but is still returned.
        const std::string cle = (t[i] != ';' && t[i] != '[' && egal != std::string::npos)
                                    ? PlieNomIni(t.substr(0, egal))
                                    : "";
        r.push_back({section, cle, t});
    }
    return r;
}
