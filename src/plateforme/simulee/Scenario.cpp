/*
 * Turns a scenario text into a simulated machine, then lets that machine evolve while the program
 * runs. Start settings are applied during parsing through Appliquer; those of a [Rafraichissement
 * N] section are tried on a throwaway machine and stored in Changements. At run time two relays
 * stand in the memory and clock slots: reading free memory advances the refresh counter and
 * applies the changes due, and reading the time derives it from the real time elapsed. Parsing
 * stops at the first error and reports its line.
 */
#include "plateforme/simulee/Scenario.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Rogner(const std::string& s) {
    // The \r is trimmed too, so a file with CRLF line ends reads like one with LF.
    std::size_t debut = s.find_first_not_of(" \t\r");
    if (debut == std::string::npos) return {};
    std::size_t fin = s.find_last_not_of(" \t\r");
    return s.substr(debut, fin - debut + 1);
}

std::string Minuscules(std::string s) {
    // The cast to unsigned char is needed: tolower on a negative char is undefined, and bytes of
    // accented UTF-8 letters are negative where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool LireEntier64(const std::string& texte, std::int64_t& valeur) {
    const char* debut = texte.data();
    const char* fin = texte.data() + texte.size();
    auto [p, ec] = std::from_chars(debut, fin, valeur);
    // from_chars stops at the first foreign character, so p == fin is what refuses "12k". A
    // leading blank or plus sign is refused as well, and an overflow is reported in ec.
    return ec == std::errc() && p == fin && !texte.empty();
}

bool LireOui(const std::string& texte, bool& valeur) {
    std::string m = Minuscules(texte);
    if (m == "oui") {
        valeur = true;
        return true;
    }
    if (m == "non") {
        valeur = false;
        return true;
    }
    return false;
}

// Entiers décimaux joints par les signes donnés (une espace : des blancs).
// Un nombre trop grand est refusé, jamais tronqué en un autre.
bool LireNombres(const std::string& texte, const std::string& signes, std::vector<int>& nombres) {
    nombres.clear();
    const char* p = texte.data();
    const char* const fin = p + texte.size();
    // Each turn reads one number, then the sign that follows it, so success yields one number more
    // than there are signs. For "1024x768" with "x": k = 0 reads 1024 and the x, k = 1 reads 768
    // and requires the end of the text.
    for (std::size_t k = 0;; ++k) {
        int n = 0;
        auto [q, ec] = std::from_chars(p, fin, n);
        // from_chars accepts a minus, so "1024x-768" gets through here; the callers' range checks
        // have to refuse it.
        if (ec != std::errc() || q == p) return false;
        nombres.push_back(n);
        p = q;
        if (k == signes.size()) return p == fin;
        if (p == fin) return false;
        if (signes[k] != ' ') {
            if (*p++ != signes[k]) return false;
            continue;
        }
        // At least one blank is required; the loop below then swallows further ones.
        if (*p != ' ' && *p != '\t') return false;
        while (p != fin && (*p == ' ' || *p == '\t')) ++p;
    }
}

// « AAAA-MM-JJ HH:MM:SS ».
bool LireMoment(const std::string& texte, DateHeure& moment) {
    std::vector<int> n;
    // Five signs mean six numbers on success, which is what makes n[0] to n[5] valid below.
    if (!LireNombres(texte, "-- ::", n)) return false;
    const int a = n[0], mo = n[1], j = n[2], h = n[3], mi = n[4], s = n[5];
    // Order matters: year and month are checked before JoursDansMois receives them.
    if (a < 1 || a > 9999 || mo < 1 || mo > 12 || j < 1 || j > JoursDansMois(a, mo) || h < 0 ||
        h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    moment = DateHeure{a, mo, j, h, mi, s, 0, JourDeLaSemaine(a, mo, j)};
    return true;
}

DateHeure MomentHote() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900, months from 0 and weekdays from Sunday = 0, so 124, 0 and 3
    // become 2024, 1 and 4.
    return DateHeure{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min,         tm.tm_sec,     0,          tm.tm_wday + 1};
}

std::optional<std::string> LireFichierEntier(const std::string& chemin) {
    // Un répertoire s'ouvre mais se lit vide : ce n'est pas un fichier.
    std::error_code ec;
    // The error_code form does not throw; a missing path gives false here and then fails at the
    // opening below.
    if (std::filesystem::is_directory(chemin, ec)) return std::nullopt;
    std::ifstream f(chemin, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream o;
    // Inserting an empty file sets failbit on o, but o.str() still gives an empty text, which
    // callers can tell apart from nullopt.
    o << f.rdbuf();
    return o.str();
}

std::string Erreur(const std::string& nom, int ligne, const std::string& quoi) {
    return "Scénario « " + nom + " », ligne " + std::to_string(ligne) + " : " + quoi;
}

}   // namespace

// La mémoire libre ouvre chaque rafraîchissement : c'est là que les
// changements prévus s'appliquent.
class PlateformeScenario::MemoireRelais : public IMemoire {
public:
    explicit MemoireRelais(PlateformeScenario& p) : p_(p) {}
    std::int64_t GetFreeSpace() override {
        // Must come before the read: a change to Memoire.Libre due at this refresh has to show in
        // the value returned. The other two reads do not advance the counter and see the values
        // this one left.
        p_.OuvrirRafraichissement();
        return p_.memoireSimulee.GetFreeSpace();
    }
    InfoMemoire MemManInfo() override { return p_.memoireSimulee.MemManInfo(); }
    int GetFreeSystemResources(TasRessources tas) override {
        return p_.memoireSimulee.GetFreeSystemResources(tas);
    }

private:
    PlateformeScenario& p_;
};

// L'horloge simulée avance au rythme réel depuis l'heure de départ.
class PlateformeScenario::HorlogeRelais : public IHorloge {
public:
    // Without a Depart setting, the clock starts from the host's local time.
    explicit HorlogeRelais(PlateformeScenario& p) : p_(p), depart_(MomentHote()) {}
    void Partir(const DateHeure& depart) {
        depart_ = depart;
        // Restarted together with the departure, otherwise the time already elapsed would be added
        // to the new start.
        t0_ = std::chrono::steady_clock::now();
    }
    // Recomputes the time from depart_ on every call instead of accumulating steps. horlogeSimulee
    // is overwritten each time, so a setting made on it directly lasts only until the next
    // reading. The steady clock keeps host clock adjustments out of the result.
    DateHeure Maintenant() override {
        auto ecoule = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - t0_);
        HorlogeSimulee& h = p_.horlogeSimulee;
        // Arrêtée au dernier instant de l'an 9999 : au-delà, l'horloge lèverait.
        h.Regler(9999, 12, 31, 23, 59, 59, 999);
        const std::int64_t fin = h.Instant();
        h.Regler(depart_);
        // The advance is capped at what remains before the last instant: starting from 9999-12-31
        // 23:59:50.000, an elapsed hour advances only 9999 ms.
        h.Avancer(std::min<std::int64_t>(ecoule.count() + p_.AvanceMs, fin - h.Instant()));
        return h.Maintenant();
    }

private:
    PlateformeScenario& p_;
    DateHeure depart_;
    std::chrono::steady_clock::time_point t0_ = std::chrono::steady_clock::now();
};

PlateformeScenario::PlateformeScenario()
    : memoireRelais_(std::make_unique<MemoireRelais>(*this)),
      horlogeRelais_(std::make_unique<HorlogeRelais>(*this)) {
    // The base constructor has already filled these slots with the plain services. The relays take
    // over the slots and delegate to those same services, so settings made on memoireSimulee still
    // count.
    memoire_ = memoireRelais_.get();
    horloge_ = horlogeRelais_.get();
}

// Defined here because destroying the unique_ptr members needs the complete relay classes, which
// the header only declares.
PlateformeScenario::~PlateformeScenario() = default;

void PlateformeScenario::OuvrirRafraichissement() {
    // The first read opens refresh 1, matching [Rafraichissement 1]. Refreshes without an entry
    // keep the current values: with changes at 1 and 5, refreshes 2 to 4 see those of 1.
    ++rafraichissements_;
    auto it = Changements.find(rafraichissements_);
    if (it == Changements.end()) return;
    std::string ignoree;
    // Les changements ont été vérifiés au chargement.
    for (const auto& c : it->second) Appliquer(c.Section, c.Cle, c.Valeur, ignoree);
}

// Whether a setting is accepted depends on its text alone, not on the machine's state. Checking
// stored changes in advance on another machine relies on this; a test on current state added here
// would break it, since errors are ignored at refresh time.
bool PlateformeScenario::Appliquer(const std::string& section, const std::string& cle,
                                   const std::string& valeur, std::string& erreur) {
    const std::string s = Minuscules(section);
    const std::string k = Minuscules(cle);
    constexpr std::int64_t Max = INT64_MAX / 4;
    std::int64_t n = 0;
    // Leaves the parsed number in n, to be used only after a true result. A range ending at Max
    // gets a message without bounds; a narrower one, such as 0 to 255, quotes them.
    auto entier = [&](std::int64_t min, std::int64_t max) {
        if (!LireEntier64(valeur, n) || n < min || n > max) {
            erreur = "valeur « " + valeur + " » incorrecte pour " + cle +
                     (max >= Max ? std::string(" (un nombre entier est attendu)")
                                 : " (un entier de " + std::to_string(min) + " à " +
                                       std::to_string(max) + " est attendu)");
            return false;
        }
        return true;
    };

    if (s == "machine") {
        if (k == "windows") {
            std::string v = Minuscules(valeur);
            if (v == "3.10" || v == "3.1") systemeSimule.Choisir(VersionSimulee::Windows310);
            else if (v == "95") systemeSimule.Choisir(VersionSimulee::Windows95);
            else if (v == "nt3.51") systemeSimule.Choisir(VersionSimulee::NT351);
            else if (v == "nt4.0" || v == "nt4") systemeSimule.Choisir(VersionSimulee::NT40);
            else {
                erreur = "version de Windows « " + valeur +
                         " » inconnue (3.10, 95, NT3.51 ou NT4.0)";
                return false;
            }
            return true;
        }
        if (k == "ecran") {
            std::vector<int> d;
            const bool lu = LireNombres(valeur, "x", d);
            // A failed parse becomes 0 by 0, which the range test refuses, so a malformed size and
            // one out of range share the same message.
            const int l = lu ? d[0] : 0, h = lu ? d[1] : 0;
            if (l < 1 || h < 1 || l > 100000 || h > 100000) {
                erreur = "taille d'écran « " + valeur + " » incorrecte (par exemple 1024x768)";
                return false;
            }
            ecranSimule.Dimensions = TailleEcran{l, h};
            return true;
        }
        if (k == "depart") {
            DateHeure d;
            if (!LireMoment(valeur, d)) {
                erreur = "heure de départ « " + valeur + " » incorrecte (AAAA-MM-JJ HH:MM:SS)";
                return false;
            }
            // Also reachable from a refresh change: the clock then jumps to d and runs on from
            // there.
            horlogeRelais_->Partir(d);
            return true;
        }
        erreur = "clé « " + cle + " » inconnue dans [Machine]";
        return false;
    }

    if (s == "memoire") {
        auto& m = memoireSimulee;
        if (k == "libre") {
            if (!entier(0, Max)) return false;
            m.MemoireLibre = n;
            return true;
        }
        if (k == "taillepage") {
            if (!entier(1, 65535)) return false;
            m.Info.TaillePage = static_cast<std::uint32_t>(n);
            return true;
        }
        if (k == "pagestotal") {
            if (!entier(0, Max)) return false;
            m.Info.TotalPages = static_cast<std::uint64_t>(n);
            return true;
        }
        if (k == "pageslibres") {
            if (!entier(0, Max)) return false;
            m.Info.PagesLibres = static_cast<std::uint64_t>(n);
            return true;
        }
        if (k == "pagesechange") {
            if (!entier(0, Max)) return false;
            m.Info.PagesFichierEchange = static_cast<std::uint64_t>(n);
            return true;
        }
        // Index into Ressources, in the order system, GDI, USER; -1 leads to the unknown key
        // error.
        int tas = k == "systeme" ? 0 : k == "gdi" ? 1 : k == "user" ? 2 : -1;
        if (tas >= 0) {
            if (!entier(0, 255)) return false;
            m.Ressources[static_cast<std::size_t>(tas)] = static_cast<int>(n);
            return true;
        }
        erreur = "clé « " + cle + " » inconnue dans [Memoire]";
        return false;
    }

    // Exactly "unite " and one letter, seven characters in all, so s[6] exists. "Unite CD" falls
    // through to the unknown section error.
    if (s.rfind("unite ", 0) == 0 && s.size() == 7 && s[6] >= 'a' && s[6] <= 'z') {
        char lettre = static_cast<char>(std::toupper(static_cast<unsigned char>(s[6])));
        UniteSimulee& u = disquesSimules.Unite(lettre);
        if (k == "sorte") {
            std::string v = Minuscules(valeur);
            // Copied first because u refers to the very unit the calls below set up again; its
            // present sizes are then handed back to it.
            std::int64_t libre = u.Libre, total = u.Total;
            if (v == "dur") disquesSimules.DisqueDur(lettre, libre, total);
            else if (v == "disquette") disquesSimules.Disquette(lettre);
            else if (v == "reseau") disquesSimules.DisqueReseau(lettre, libre, total);
            else if (v == "cederom") disquesSimules.LecteurCederom(lettre, total);
            else if (v == "memoire") disquesSimules.DisqueMemoire(lettre, libre, total);
            else if (v == "absente") disquesSimules.Retirer(lettre);
            else {
                erreur = "sorte d'unité « " + valeur +
                         " » inconnue (dur, disquette, reseau, cederom, memoire ou absente)";
                return false;
            }
            return true;
        }
        if (k == "libre") {
            if (!entier(-1, Max)) return false;
            u.Libre = n;
            return true;
        }
        if (k == "total") {
            if (!entier(-1, Max)) return false;
            u.Total = n;
            return true;
        }
        if (k == "prete") {
            bool b;
            if (!LireOui(valeur, b)) {
                erreur = "Prete attend Oui ou Non, pas « " + valeur + " »";
                return false;
            }
            u.Prete = b;
            return true;
        }
        erreur = "clé « " + cle + " » inconnue dans [" + section + "]";
        return false;
    }

    erreur = "section [" + section + "] inconnue";
    return false;
}

// On failure returns nullptr, dropping the partly configured machine; erreur is written only in
// that case.
std::unique_ptr<PlateformeScenario> AnalyserScenario(const std::string& texte,
                                                     const std::string& nom,
                                                     const std::string& dossier,
                                                     std::string& erreur) {
    auto p = std::make_unique<PlateformeScenario>();
    std::istringstream flux(texte);
    std::string ligne, section;
    int numero = 0;
    int rafraichissement = 0;   // section [Rafraichissement N]
    // Sorte d'abord : elle remet l'unité à neuf.
    std::vector<ChangementScenario> tailles;
    // Applies the postponed unit sizes in file order and empties the list. Errors use the line
    // stored with each setting, since the reader has moved on by then.
    auto appliquerTailles = [&]() {
        for (const auto& c : tailles) {
            std::string e;
            if (!p->Appliquer(c.Section, c.Cle, c.Valeur, e)) {
                erreur = Erreur(nom, c.Ligne, e);
                return false;
            }
        }
        tailles.clear();
        return true;
    };

    while (std::getline(flux, ligne)) {
        ++numero;
        std::string t = Rogner(ligne);
        // A comment must start its line: a semicolon after a value is part of that value.
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t[0] == '[') {
            if (t.back() != ']') {
                erreur = Erreur(nom, numero, "en-tête de section sans « ] »");
                return nullptr;
            }
            // Done before the new section begins, so if the same unit has a second section, its
            // Sorte reads the sizes given in the first.
            if (!appliquerTailles()) return nullptr;
            // A lone "[" has already failed the test for the closing bracket, so t has at least
            // two characters and size() - 2 cannot wrap.
            section = Rogner(t.substr(1, t.size() - 2));
            rafraichissement = 0;
            std::string m = Minuscules(section);
            if (m.rfind("rafraichissement ", 0) == 0) {
                std::int64_t n;
                // 17 is the length of "rafraichissement " with its blank. The prefix was matched
                // on the lower-cased copy, which has the same length as section. Zero is refused
                // because rafraichissement == 0 means an ordinary section.
                if (!LireEntier64(Rogner(section.substr(17)), n) || n < 1 || n > 100000000) {
                    erreur = Erreur(nom, numero,
                                    "numéro de rafraîchissement incorrect dans [" + section + "]");
                    return nullptr;
                }
                rafraichissement = static_cast<int>(n);
            }
            continue;
        }
        // The first equals sign separates key from value, so the value may contain others.
        std::size_t egal = t.find('=');
        if (egal == std::string::npos) {
            erreur = Erreur(nom, numero, "ligne sans « = »");
            return nullptr;
        }
        if (section.empty()) {
            erreur = Erreur(nom, numero, "réglage hors de toute section");
            return nullptr;
        }
        std::string cle = Rogner(t.substr(0, egal));
        std::string valeur = Rogner(t.substr(egal + 1));
        std::string mcle = Minuscules(cle);

        if (rafraichissement > 0) {
            // « Section.Clé » : vérifié à la lecture sur une machine d'essai.
            std::size_t point = cle.rfind('.');
            if (point == std::string::npos) {
                erreur = Erreur(nom, numero, "un changement s'écrit Section.Clé=valeur");
                return nullptr;
            }
            // Cut at the last dot: "Unite C.Libre" gives section "Unite C" and key "Libre".
            ChangementScenario c{Rogner(cle.substr(0, point)), Rogner(cle.substr(point + 1)),
                                 valeur, numero};
            // New for each change, so that trying it does not alter the start state of p.
            PlateformeScenario essai;
            std::string e;
            if (!essai.Appliquer(c.Section, c.Cle, c.Valeur, e)) {
                erreur = Erreur(nom, numero, e);
                return nullptr;
            }
            // Kept in file order and applied in that order: within one refresh the last setting of
            // a key wins, and unit sizes are not postponed after Sorte as they are in start
            // sections.
            p->Changements[rafraichissement].push_back(c);
            continue;
        }

        // These two keys are handled here and are unknown to Appliquer, so a refresh change naming
        // Machine.WinIni is refused.
        if (Minuscules(section) == "machine" && (mcle == "configuration" || mcle == "winini")) {
            std::string chemin = (!valeur.empty() && valeur[0] == '/') ? valeur
                                                                       : dossier + "/" + valeur;
            auto octets = LireFichierEntier(chemin);
            if (!octets) {
                erreur = Erreur(nom, numero, "fichier « " + chemin + " » illisible");
                return nullptr;
            }
            // The bytes go in as read, without conversion, and are not counted in NombreEcritures.
            p->profilsSimules.PoserFichier(mcle == "configuration" ? "Moniplex.ini" : "win.ini",
                                           *octets);
            continue;
        }
        if (Minuscules(section).rfind("unite ", 0) == 0 && mcle != "sorte") {
            tailles.push_back({section, cle, valeur, numero});
            continue;
        }
        std::string e;
        if (!p->Appliquer(section, cle, valeur, e)) {
            erreur = Erreur(nom, numero, e);
            return nullptr;
        }
    }
    // The last section has no header after it to trigger this.
    if (!appliquerTailles()) return nullptr;
    return p;
}

std::unique_ptr<PlateformeScenario> ChargerScenario(const std::string& chemin,
                                                    std::string& erreur) {
    auto texte = LireFichierEntier(chemin);
    if (!texte) {
        erreur = "Scénario « " + chemin + " » introuvable ou illisible.";
        return nullptr;
    }
    std::size_t barre = chemin.rfind('/');
    // For a file at the root, dossier is empty and the slash added when joining still gives an
    // absolute path.
    std::string dossier = barre == std::string::npos ? "." : chemin.substr(0, barre);
    return AnalyserScenario(*texte, chemin, dossier, erreur);
}
