// Le moteur des fichiers de profil sous des octets quelconques suivis d'une
// suite d'opérations. Entrée : le fichier, puis au besoin la marque
// « \0#ops#\0 » et des opérations séparées par \0 : « e » section \1 clé \1
// valeur (écrire ; « E » : selon la règle de l'hôte Linux, qui passe le
// fichier en UTF-8 plutôt que de perdre un caractère), « k » section \1 clé
// (supprimer la clé), « s » section (supprimer la section).
//
// Vérifié : l'analyse puis la réécriture rendent les octets à l'identique ;
// après chaque opération, le fichier garde son codage et ses octets sont
// ceux d'un modèle naïf (une liste de lignes relue en entier, dans le codage
// du fichier : 1252, ou UTF-8 pour un fichier UTF-8 valide qui a des
// caractères non ASCII, BOM gardé) ; la clé écrite se relit telle qu'écrite
// (convertie dans le codage du fichier), de l'image comme des octets
// sérialisés analysés à nouveau, et toutes les autres clés se lisent comme
// dans le modèle. Puis les mêmes opérations par le service des profils
// (noms et valeurs UTF-8 quelconques) : un nom refusé ne change rien, une
// valeur écrite se relit, de l'image comme du fichier relu.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Commun.h"
#include "plateforme/commun/Cp1252.h"
#include "plateforme/commun/FichierIni.h"
#include "plateforme/simulee/PlateformeSimulee.h"
#include "support/ModeleIni.h"

namespace {

struct Operation {
    char Genre = 0;
    std::string Section, Cle, Valeur;
};

std::vector<std::string> Couper(const std::string& s, char sep) {
    std::vector<std::string> r;
    std::size_t debut = 0;
    for (std::size_t i; (i = s.find(sep, debut)) != std::string::npos; debut = i + 1)
        r.push_back(s.substr(debut, i - debut));
    r.push_back(s.substr(debut));
    return r;
}

std::vector<Operation> LireOperations(const std::string& script) {
    std::vector<Operation> ops;
    for (const std::string& o : Couper(script, '\0')) {
        if (o.empty() || ops.size() >= 16) continue;
        auto champs = Couper(o.substr(1), '\1');
        Operation op;
        op.Genre = o[0];
        op.Section = champs[0];
        if (champs.size() > 1) op.Cle = champs[1];
        if (champs.size() > 2) op.Valeur = champs[2];
        ops.push_back(std::move(op));
    }
    return ops;
}

// Le codage d'un fichier de profil, vu par iconv : UTF-8 valide avec un
// caractère non ASCII.
bool EnUtf8(const std::string& octets) { return fuzz::Utf8Valide(octets) && !EstAscii(octets); }

// Le moteur seul, avec des noms qu'il accepte (les autres sont refusés
// plus haut). Il reçoit du texte UTF-8 quelconque (un octet invalide y vaut
// son caractère 1252) ; le modèle reçoit les octets que ce texte devient
// dans le codage du fichier. « E » écrit selon la règle de l'hôte Linux :
// un caractère que le 1252 ne tient pas fait d'abord passer le fichier en
// UTF-8, et la valeur se relit alors telle quelle.
void EprouverMoteur(const std::string& fichier, const std::vector<Operation>& ops) {
    FichierIni ini = FichierIni::Analyser(fichier);
    EXIGER(ini.Serialiser() == fichier);
    ModeleIni m(fichier, EnUtf8(fichier) ? CodageIni::Utf8 : CodageIni::Cp1252);
    EXIGER((ini.Codage() == CodageIni::Utf8) == m.Utf8());
    // Texte reçu -> octets du fichier ; octets du fichier -> texte rendu.
    auto codee = [&](const std::string& t) {
        const std::string r = fuzz::Utf8Repare(t);
        return m.Utf8() ? r : Utf8VersCp1252(r);
    };
    auto texte = [&](const std::string& o) { return m.Utf8() ? o : Cp1252VersUtf8(o); };
    for (const Operation& op : ops) {
        // Les caractères qui font un nom invalide sont ASCII : le même verdict
        // sur le texte et sur ses octets.
        EXIGER(FichierIni::SectionValide(op.Section) ==
               FichierIni::SectionValide(codee(op.Section)));
        EXIGER(FichierIni::CleValide(op.Cle) == FichierIni::CleValide(codee(op.Cle)));
        if (!FichierIni::SectionValide(op.Section)) continue;
        const bool cleValide = FichierIni::CleValide(op.Cle);
        switch (op.Genre) {
        case 'E':
            if (!cleValide || !FichierIni::ValeurValide(op.Valeur)) continue;
            if (!ini.PeutTenir(op.Section) || !ini.PeutTenir(op.Cle) || !ini.PeutTenir(op.Valeur)) {
                EXIGER(!m.Utf8());
                EXIGER(ini.PasserEnUtf8());
                m = ModeleIni(Cp1252VersUtf8(m.Octets()), CodageIni::Utf8);
            }
            [[fallthrough]];
        case 'e':
            if (!cleValide || !FichierIni::ValeurValide(op.Valeur)) continue;
            ini.Ecrire(op.Section, op.Cle, op.Valeur);
            m.Ecrire(codee(op.Section), codee(op.Cle), codee(op.Valeur));
            EXIGER(ini.Lire(op.Section, op.Cle) == texte(codee(op.Valeur)));
            if (op.Genre == 'E')
                EXIGER(ini.Lire(op.Section, op.Cle) == fuzz::Utf8Repare(op.Valeur));
            break;
        case 'k':
            if (!cleValide) continue;
            ini.SupprimerCle(op.Section, op.Cle);
            m.SupprimerCle(codee(op.Section), codee(op.Cle));
            EXIGER(!ini.Lire(op.Section, op.Cle));
            break;
        case 's':
            ini.SupprimerSection(op.Section);
            m.SupprimerSection(codee(op.Section));
            break;
        default: continue;
        }
        EXIGER(ini.Codage() == (m.Utf8() ? CodageIni::Utf8 : CodageIni::Cp1252));
        // Les octets du modèle ; des octets 1252 qui se liraient en UTF-8
        // sont rendus en UTF-8.
        const bool rendusEnUtf8 = !m.Utf8() && EnUtf8(m.Octets());
        const std::string octets = ini.Serialiser();
        EXIGER_VU(octets == (rendusEnUtf8 ? Cp1252VersUtf8(m.Octets()) : m.Octets()),
                  fuzz::Montrer(octets));
        // Relu de ses octets : le même codage (sauf ce rendu), et chaque clé,
        // celle qu'on vient d'écrire comprise, se lit comme dans l'image.
        const FichierIni relu = FichierIni::Analyser(octets);
        // (Un fichier devenu tout ASCII se lit pareil dans les deux codages.)
        EXIGER(EstAscii(octets) ||
               (relu.Codage() == CodageIni::Utf8) == (m.Utf8() || rendusEnUtf8));
        auto paires = m.Paires();
        paires.emplace(codee(op.Section), codee(op.Cle));
        for (const auto& [so, co] : paires) {
            const auto attendue = m.Lire(so, co);
            const auto lue = ini.Lire(texte(so), texte(co));
            EXIGER(lue == (attendue ? std::optional(texte(*attendue)) : std::nullopt));
            EXIGER(relu.Lire(texte(so), texte(co)) == lue);
        }
        // Par les noms tels que donnés : un nom que le 1252 a abîmé (« ? »)
        // ne se retrouve plus ainsi dans les octets rendus en UTF-8.
        const bool nomsGardes = !rendusEnUtf8 || (TientEnCp1252(fuzz::Utf8Repare(op.Section)) &&
                                                  TientEnCp1252(fuzz::Utf8Repare(op.Cle)));
        if (op.Genre != 's' && nomsGardes)
            EXIGER(relu.Lire(op.Section, op.Cle) == ini.Lire(op.Section, op.Cle));
    }
    const std::string octets = ini.Serialiser();
    EXIGER(FichierIni::Analyser(octets).Serialiser() == octets);
}

// Le service des profils, noms et valeurs UTF-8 (ceux de la mémoire).
void EprouverProfils(const std::string& fichier, const std::vector<Operation>& ops) {
    PlateformeSimulee machine;
    ProfilsSimules& p = machine.profilsSimules;
    p.PoserFichier("f.ini", fichier);
    const std::string absent =
        "\x01"
        "absent";
    for (const Operation& brute : ops) {
        if (brute.Genre != 'e' && brute.Genre != 'E' && brute.Genre != 'k' && brute.Genre != 's')
            continue;
        const std::string section = fuzz::Utf8Nettoye(brute.Section);
        const std::string nomCle = fuzz::Utf8Nettoye(brute.Cle);
        const std::string texte = fuzz::Utf8Nettoye(brute.Valeur);
        const std::string avant = p.Fichier("f.ini").value_or("");
        const bool utf8 = EnUtf8(avant);
        // Dans le codage du fichier : ce qu'un nom ou une valeur y devient.
        auto codee = [&](const std::string& t) { return utf8 ? t : Utf8VersCp1252(t); };
        std::optional<std::string> cle, valeur;
        bool valide = FichierIni::SectionValide(section) &&
                      FichierIni::SectionValide(codee(section));
        if (brute.Genre != 's') {
            cle = nomCle;
            valide = valide && FichierIni::CleValide(nomCle) &&
                     FichierIni::CleValide(codee(nomCle));
        }
        if (brute.Genre == 'e' || brute.Genre == 'E') {
            valeur = texte;
            valide = valide && FichierIni::ValeurValide(texte);
        }
        const bool rendu = p.WritePrivateProfileString(section, cle, valeur, "f.ini");
        if (valide) EXIGER(rendu);
        if (!rendu) {
            EXIGER(p.Fichier("f.ini").value_or("") == avant);
            continue;
        }
        // Un nom que le 1252 a abîmé (« ? ») ne se retrouve plus par le nom
        // donné si le fichier a dû être rendu en UTF-8.
        if (!utf8 && !(TientEnCp1252(section) && TientEnCp1252(nomCle)) &&
            EnUtf8(p.Fichier("f.ini").value_or("")))
            continue;
        const std::string lu = p.GetPrivateProfileString(section, nomCle, absent, 1 << 20, "f.ini");
        if (valeur) EXIGER(lu == (utf8 ? texte : Cp1252VersUtf8(Utf8VersCp1252(texte))));
        else EXIGER(lu == absent);
        // Relu du « disque » à l'identique.
        p.OublierImages();
        EXIGER(p.GetPrivateProfileString(section, nomCle, absent, 1 << 20, "f.ini") == lu);
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string entree(reinterpret_cast<const char*>(donnees), taille);
    static const std::string marque("\0#ops#\0", 7);
    const std::size_t m = entree.find(marque);
    const std::string fichier = entree.substr(0, m);
    const auto ops = m == std::string::npos ? std::vector<Operation>{}
                                            : LireOperations(entree.substr(m + marque.size()));
    EprouverMoteur(fichier, ops);
    EprouverProfils(fichier, ops);
    return 0;
}
