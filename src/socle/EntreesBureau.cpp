/*
 * Turns the text of .desktop entries into a sorted list of applications, and a list of words back
 * into one command line. AnalyserEntreeBureau reads one entry and hands its Exec value to
 * DecouperExec; it leaves Id and Fichier empty, so the caller must set Id before passing the
 * entries to EntreesMontrees, which removes duplicates by it. The entries must arrive in the
 * folder order given by DossiersApplications, because the first one with a given Id wins. The
 * functions share no state and touch neither files nor environment: they work on their arguments
 * alone.
 */
#include "socle/EntreesBureau.h"

#include <algorithm>
#include <set>

namespace {

// The result is a view into the argument, so the text behind it must outlive it. Removing \r as
// well lets files with CRLF line ends parse alike.
std::string_view SansBlancs(std::string_view s) {
    const auto debut = s.find_first_not_of(" \t\r");
    if (debut == std::string_view::npos) return {};
    const auto fin = s.find_last_not_of(" \t\r");
    return s.substr(debut, fin - debut + 1);
}

// Échappements d'une valeur de type chaîne.
std::string Desechapper(std::string_view v) {
    std::string r;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (v[i] != '\\' || i + 1 == v.size()) {
            r += v[i];
            continue;
        }
        switch (v[++i]) {
        case 's': r += ' '; break;
        case 'n': r += '\n'; break;
        case 't': r += '\t'; break;
        case 'r': r += '\r'; break;
        case '\\': r += '\\'; break;
        default:   // inconnu : gardé, le découpage d'Exec le lira
            r += '\\';
            r += v[i];
        }
    }
    return r;
}

bool Vrai(std::string_view v) { return v == "true"; }

}   // namespace

std::optional<std::vector<std::string>> DecouperExec(std::string_view exec) {
    // Two passes over backslashes: the value's own escapes go first, then those inside quotes. A
    // quoted "\\$X" becomes "\$X" here, and the loop below then yields $X.
    const std::string texte = Desechapper(exec);
    std::vector<std::string> mots;
    std::string mot;
    // seulementCodes stays true while a word has received nothing but removed field codes; quotes
    // or any kept character clear it. So %U alone adds no word, "" adds an empty one, and
    // --file=%f gives --file=.
    bool dansMot = false, entreGuillemets = false, seulementCodes = true;
    const auto finir = [&] {
        // Un mot qui n'était qu'un code de champ disparaît ; "" reste un mot vide.
        if (dansMot && !(mot.empty() && seulementCodes)) mots.push_back(mot);
        mot.clear();
        dansMot = false;
        seulementCodes = true;
    };
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        if (entreGuillemets) {
            if (c == '"') entreGuillemets = false;
            else if (c == '\\' && i + 1 < texte.size() &&
                     std::string_view("\"`$\\").find(texte[i + 1]) != std::string_view::npos)
                mot += texte[++i];
            else if (c == '%' && i + 1 < texte.size() && texte[i + 1] == '%') mot += texte[++i];
            else mot += c;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            finir();
            continue;
        }
        dansMot = true;
        if (c == '"') {
            entreGuillemets = true;
            seulementCodes = false;
        } else if (c == '%' && i + 1 < texte.size()) {
            const char code = texte[++i];
            if (code == '%') {
                mot += '%';
                seulementCodes = false;
            } else if (std::string_view("fFuUickdDnNvm").find(code) == std::string_view::npos) {
                mot += '%';   // code inconnu : laissé tel quel
                mot += code;
                seulementCodes = false;
            }
        } else {
            mot += c;
            seulementCodes = false;
        }
    }
    // Tested before finir, so an unclosed quote rejects the whole command rather than returning
    // the words already split.
    if (entreGuillemets) return std::nullopt;
    // The last word has no blank after it to end it.
    finir();
    return mots;
}

std::optional<TEntreeBureau> AnalyserEntreeBureau(std::string_view texte) {
    TEntreeBureau e;
    bool dansGroupe = false, vu = false, application = false, cachee = false;
    std::string nom, nomFr, nomFrFr, exec;
    std::size_t debut = 0;
    // With <=, a last line without a newline is still read; debut then moves past the size and the
    // loop ends.
    while (debut <= texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string_view::npos) fin = texte.size();
        const std::string_view ligne = SansBlancs(texte.substr(debut, fin - debut));
        debut = fin + 1;
        if (ligne.empty() || ligne.front() == '#') continue;
        if (ligne.front() == '[') {
            // Another group header switches reading off again, so a Name or Exec in a later action
            // group cannot replace the main one.
            dansGroupe = ligne == "[Desktop Entry]";
            vu = vu || dansGroupe;
            continue;
        }
        if (!dansGroupe) continue;
        // Only the first = separates key from value, so an Exec such as env A=1 prog keeps its
        // own.
        const std::size_t egal = ligne.find('=');
        if (egal == std::string_view::npos) continue;
        const std::string_view cle = SansBlancs(ligne.substr(0, egal));
        const std::string_view valeur = SansBlancs(ligne.substr(egal + 1));
        // Exec is stored raw, unlike the other texts, because DecouperExec undoes the escapes
        // itself; doing it here too would undo them twice. NoDisplay and Hidden accumulate: once
        // either is true, a later false does not show the entry again.
        if (cle == "Type") application = valeur == "Application";
        else if (cle == "Name") nom = Desechapper(valeur);
        else if (cle == "Name[fr]") nomFr = Desechapper(valeur);
        else if (cle == "Name[fr_FR]") nomFrFr = Desechapper(valeur);
        else if (cle == "Icon") e.Icone = Desechapper(valeur);
        else if (cle == "Path") e.Repertoire = Desechapper(valeur);
        else if (cle == "Exec") exec = std::string(valeur);
        else if (cle == "NoDisplay" || cle == "Hidden") cachee = cachee || Vrai(valeur);
    }
    if (!vu) return std::nullopt;
    e.Nom = !nomFrFr.empty() ? nomFrFr : !nomFr.empty() ? nomFr : nom;
    std::optional<std::vector<std::string>> commande = DecouperExec(exec);
    // When the quotes do not close, Commande stays empty, and the entry is returned with Montree
    // false.
    if (commande) e.Commande = std::move(*commande);
    e.Montree = application && !cachee && !e.Nom.empty() && !e.Commande.empty();
    return e;
}

std::vector<std::string> DossiersApplications(const char* xdgDataHome, const char* home,
                                              const char* xdgDataDirs) {
    std::vector<std::string> dossiers;
    const std::string maison = xdgDataHome && *xdgDataHome ? xdgDataHome
                               : home && *home             ? std::string(home) + "/.local/share"
                                                           : std::string();
    if (!maison.empty()) dossiers.push_back(maison + "/applications");
    const std::string_view liste = xdgDataDirs && *xdgDataDirs ? xdgDataDirs
                                                               : "/usr/local/share:/usr/share";
    // The list is cut at each colon; empty pieces are skipped and trailing slashes dropped, so
    // /usr/share/ gives /usr/share/applications.
    std::size_t debut = 0;
    while (debut <= liste.size()) {
        std::size_t fin = liste.find(':', debut);
        if (fin == std::string_view::npos) fin = liste.size();
        std::string d(liste.substr(debut, fin - debut));
        while (d.size() > 1 && d.back() == '/') d.pop_back();
        if (!d.empty()) dossiers.push_back(d + "/applications");
        debut = fin + 1;
    }
    return dossiers;
}

std::vector<TEntreeBureau> EntreesMontrees(std::vector<TEntreeBureau> lues) {
    std::set<std::string> vus;
    std::vector<TEntreeBureau> montrees;
    for (TEntreeBureau& e : lues) {
        // The Id is recorded before Montree is tested: a hidden entry thus claims it and masks a
        // visible one from a later folder.
        if (!vus.insert(e.Id).second) continue;
        if (e.Montree) montrees.push_back(std::move(e));
    }
    // Names are compared byte by byte, so capitals sort before small letters; entries with equal
    // names keep their folder order.
    std::stable_sort(montrees.begin(), montrees.end(),
                     [](const TEntreeBureau& a, const TEntreeBureau& b) { return a.Nom < b.Nom; });
    return montrees;
}

std::string LigneDeMots(const std::vector<std::string>& mots, std::size_t premier) {
    std::string ligne;
    for (std::size_t m = premier; m < mots.size(); ++m) {
        const std::string& mot = mots[m];
        // An empty ligne means no word has been written yet, since even an empty word leaves its
        // two quotes.
        if (!ligne.empty()) ligne += ' ';
        if (!mot.empty() && mot.find_first_of(" \t\"") == std::string::npos) {
            ligne += mot;
            continue;
        }
        // Entre guillemets : n barres obliques devant un guillemet en
        // deviennent 2n + 1, celles de la fin 2n.
        ligne += '"';
        // Backslashes are counted and held back until the next character decides their number: one
        // before a quote becomes three, one before a letter stays one, one at the end becomes two
        // so that it does not escape the closing quote.
        std::size_t barres = 0;
        for (const char c : mot) {
            if (c == '\\') {
                ++barres;
                continue;
            }
            ligne.append(c == '"' ? 2 * barres + 1 : barres, '\\');
            barres = 0;
            ligne += c;
        }
        ligne.append(2 * barres, '\\');
        ligne += '"';
    }
    return ligne;
}
