// Le copieur des sauvegardes sur un arbre tiré de l'entrée, dans un
// répertoire d'essai sous TMPDIR (jamais ailleurs) : noms d'octets
// quelconques (jusqu'à 255), fichiers cachés, en lecture seule, d'un autre
// propriétaire (en root), liens vers le dehors, tubes ; des pièges déjà
// posés dans la destination ; la destination parfois dans la source ; et
// au besoin une entrée remplacée au pire moment (entre son examen et son
// ouverture) par un lien, un tube, un répertoire ou un fichier.
//
// Vérifié : rien n'est écrit hors de la destination (la source et le
// dehors restent tels quels), aucun fichier provisoire ne reste, rien du
// dehors n'est copié, chaque échec est un texte français ; sans piège ni
// remplacement, la copie est exacte (choix des attributs, contenus, dates)
// et une seconde copie des fichiers modifiés ne recopie rien.
#include <fuzzer/FuzzedDataProvider.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Commun.h"
#include "copieur/Copieur.h"

namespace {

namespace fs = std::filesystem;

const std::string Secret = "SECRET-DU-DEHORS";
constexpr uid_t Autre = 65534;

const std::string& Racine() {
    static const std::string r = [] {
        const char* t = std::getenv("TMPDIR");
        std::string modele = std::string(t && *t ? t : "/tmp") + "/fuzz-copieur-XXXXXX";
        if (!mkdtemp(modele.data())) fuzz::Faute("mkdtemp");
        return modele;
    }();
    return r;
}

struct Objet {
    char Sorte = '?';   // f fichier, d répertoire, l lien, p tube
    mode_t Droits = 0;
    uid_t Proprietaire = 0;
    time_t Date = 0;       // fichiers seulement
    std::string Contenu;   // fichier : contenu ; lien : cible
    bool operator==(const Objet&) const = default;
};
using Cliche = std::map<std::string, Objet>;

std::string LireTout(int fd) {
    std::string r;
    char t[4096];
    for (ssize_t n; (n = read(fd, t, sizeof t)) > 0;) r.append(t, static_cast<std::size_t>(n));
    return r;
}

// Tout l'arbre sous `chemin`, sans suivre aucun lien.
void Photographier(int rep, const std::string& prefixe, Cliche& c) {
    const int copie = dup(rep);
    DIR* d = fdopendir(copie);
    if (!d) {
        close(copie);
        return;
    }
    std::vector<std::string> noms;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") noms.push_back(n);
    }
    closedir(d);
    for (const auto& n : noms) {
        struct stat s;
        if (fstatat(rep, n.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) continue;
        Objet o;
        o.Droits = s.st_mode & 07777;
        o.Proprietaire = s.st_uid;
        const std::string rel = prefixe.empty() ? n : prefixe + "/" + n;
        if (S_ISREG(s.st_mode)) {
            o.Sorte = 'f';
            o.Date = s.st_mtim.tv_sec;
            int fd = openat(rep, n.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                o.Contenu = LireTout(fd);
                close(fd);
            }
        } else if (S_ISDIR(s.st_mode)) {
            o.Sorte = 'd';
            int fd = openat(rep, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                Photographier(fd, rel, c);
                close(fd);
            }
        } else if (S_ISLNK(s.st_mode)) {
            o.Sorte = 'l';
            char cible[4096];
            ssize_t k = readlinkat(rep, n.c_str(), cible, sizeof cible);
            if (k > 0) o.Contenu.assign(cible, static_cast<std::size_t>(k));
        } else if (S_ISFIFO(s.st_mode)) {
            o.Sorte = 'p';
        }
        c[rel] = o;
    }
}

Cliche Photo(const std::string& chemin) {
    Cliche c;
    int fd = open(chemin.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        Photographier(fd, "", c);
        close(fd);
    }
    return c;
}

// Sans la sous-arborescence `sauf` (la destination posée dans la source).
Cliche Sans(const Cliche& c, const std::string& sauf) {
    if (sauf.empty()) return c;
    Cliche r;
    for (const auto& [k, v] : c)
        if (k != sauf && !k.starts_with(sauf + "/")) r[k] = v;
    return r;
}

void Ecrire(const std::string& chemin, const std::string& contenu) {
    std::ofstream(chemin, std::ios::binary) << contenu;
}

void Dater(const std::string& chemin, time_t t) {
    timespec d[2] = {{t, 0}, {t, 0}};
    utimensat(AT_FDCWD, chemin.c_str(), d, AT_SYMLINK_NOFOLLOW);
}

std::string Nom(FuzzedDataProvider& f, std::size_t i) {
    std::string n = f.ConsumeRandomLengthString(255);
    std::string r;
    for (char c : n)
        if (c != '/' && c != '\0') r += c;
    if (r.empty() || r == "." || r == "..") r = "n" + std::to_string(i);
    return r;
}

// Une entrée de la source remplacée par un objet d'une autre sorte.
void Remplacer(const std::string& chemin, int sorte, const std::string& cimetiere, int& morts) {
    std::error_code ec;
    fs::rename(chemin, cimetiere + "/" + std::to_string(morts++), ec);
    if (ec) return;
    const std::string dehors = Racine() + "/dehors";
    switch (sorte) {
    case 0: symlink((dehors + "/secret").c_str(), chemin.c_str()); break;
    case 1: symlink(dehors.c_str(), chemin.c_str()); break;
    case 2: mkfifo(chemin.c_str(), 0644); break;
    case 3:
        mkdir(chemin.c_str(), 0755);
        Ecrire(chemin + "/dedans", "dedans");
        break;
    default: Ecrire(chemin, "remplaçant"); break;
    }
}

bool EchecFrancais(const std::string& e) {
    return e.starts_with("« ") && e.find(" » : ") != std::string::npos;
}

// Ce que la copie exacte doit donner : les fichiers retenus, par chemin.
std::map<std::string, Objet> Attendus(const Cliche& source, unsigned attributs,
                                      const std::string& sauf) {
    std::map<std::string, Objet> r;
    for (const auto& [rel, o] : source) {
        if (o.Sorte != 'f') continue;
        if (!sauf.empty() && (rel == sauf || rel.starts_with(sauf + "/"))) continue;
        bool retenu = true;
        std::size_t debut = 0;
        for (std::size_t barre;; debut = barre + 1) {   // chaque composant
            barre = rel.find('/', debut);
            const std::string composant = rel.substr(debut, barre - debut);
            if (composant[0] == '.' && !(attributs & AttributCopie::Cache)) retenu = false;
            if (barre == std::string::npos) break;
            auto parent = source.find(rel.substr(0, barre));
            if (parent == source.end() || parent->second.Sorte != 'd') retenu = false;
        }
        if (!(o.Droits & S_IWUSR) && !(attributs & AttributCopie::LectureSeule)) retenu = false;
        if (o.Proprietaire != geteuid() && !(attributs & AttributCopie::Systeme)) retenu = false;
        if (retenu) r[rel] = o;
    }
    return r;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    FuzzedDataProvider f(donnees, taille);
    static unsigned long numero = 0;
    const std::string essai = Racine() + "/essai-" + std::to_string(numero++);
    const std::string source = essai + "/source", dehors = Racine() + "/dehors";
    const std::string cimetiere = essai + "/cimetiere";
    mkdir(essai.c_str(), 0700);
    mkdir(source.c_str(), 0755);
    mkdir(cimetiere.c_str(), 0700);
    static const bool dehorsPret = [&] {
        mkdir(dehors.c_str(), 0755);
        Ecrire(dehors + "/secret", Secret);
        mkdir((dehors + "/rep").c_str(), 0755);
        Ecrire(dehors + "/rep/secret", Secret);
        return true;
    }();
    (void)dehorsPret;
    const bool root = geteuid() == 0;

    OptionsCopie options;
    options.Attributs = f.ConsumeIntegral<std::uint16_t>();
    options.Totale = f.ConsumeBool();
    const bool dansLaSource = f.ConsumeIntegralInRange(0, 7) == 0;
    const std::string relDest = dansLaSource ? "copie" : "";
    const std::string destination = dansLaSource ? source + "/copie" : essai + "/destination";

    // L'arbre de la source.
    std::vector<std::string> repertoires{""};
    const int entrees = f.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < entrees && f.remaining_bytes() > 0; ++i) {
        const std::string parent =
            repertoires[f.ConsumeIntegralInRange<std::size_t>(0, repertoires.size() - 1)];
        const int sorte = f.ConsumeIntegralInRange(0, 9);
        const bool cache = f.ConsumeIntegralInRange(0, 3) == 0;
        const std::string nom = (cache ? "." : "") + Nom(f, static_cast<std::size_t>(i));
        const std::string rel = parent.empty() ? nom : parent + "/" + nom;
        const std::string chemin = source + "/" + rel;
        if (nom.size() > 255 || rel == relDest) continue;
        struct stat s;
        if (lstat(chemin.c_str(), &s) == 0) continue;
        switch (sorte) {
        case 0:
        case 1:
        case 2:
        case 3: {
            const std::size_t n = f.ConsumeIntegralInRange<std::size_t>(0, 3000);
            const char motif = f.ConsumeIntegral<char>();
            Ecrire(chemin, std::string(n, motif) + rel);
            if (f.ConsumeIntegralInRange(0, 3) == 0) chmod(chemin.c_str(), 0444);
            if (root && f.ConsumeIntegralInRange(0, 3) == 0) lchown(chemin.c_str(), Autre, Autre);
            Dater(chemin, 1000000000 + i * 7);
            break;
        }
        case 4:
        case 5:
        case 6:
            if (mkdir(chemin.c_str(), 0755) == 0) repertoires.push_back(rel);
            if (root && f.ConsumeIntegralInRange(0, 5) == 0) lchown(chemin.c_str(), Autre, Autre);
            break;
        case 7: symlink((dehors + "/secret").c_str(), chemin.c_str()); break;
        case 8: symlink(dehors.c_str(), chemin.c_str()); break;
        default: mkfifo(chemin.c_str(), 0644); break;
        }
    }

    // Pièges dans la destination : lien vers le dehors, fichier ou répertoire
    // à la place d'un répertoire ou d'un fichier de la source, copie à jour.
    const Cliche avant = Photo(source);
    bool pieges = false;
    mkdir(destination.c_str(), 0755);
    const int nombrePieges = f.ConsumeIntegralInRange(0, 3);
    for (int k = 0; k < nombrePieges && !avant.empty(); ++k) {
        auto it = avant.begin();
        std::advance(it, f.ConsumeIntegralInRange<std::size_t>(0, avant.size() - 1));
        const std::string cible = destination + "/" + it->first;
        std::error_code ec;
        fs::create_directories(fs::path(cible).parent_path(), ec);
        switch (f.ConsumeIntegralInRange(0, 3)) {
        case 0: pieges = symlink(dehors.c_str(), cible.c_str()) == 0 || pieges; break;
        case 1: pieges = symlink((dehors + "/secret").c_str(), cible.c_str()) == 0 || pieges; break;
        case 2: pieges = mkdir(cible.c_str(), 0755) == 0 || pieges; break;
        default:
            if (it->second.Sorte == 'f') {
                // Même taille et même date, autre contenu : « à jour » pour
                // la copie des modifiés.
                Ecrire(cible, std::string(it->second.Contenu.size(), '#'));
                Dater(cible, it->second.Date);
                pieges = true;
            }
            break;
        }
    }
    const Cliche destAvant = Photo(destination);
    const Cliche dehorsAvant = Photo(dehors);

    // Au besoin, une entrée remplacée entre son examen et son ouverture.
    const int coup = f.ConsumeIntegralInRange(-1, 12);
    const int sorteRemplacante = f.ConsumeIntegralInRange(0, 4);
    int appels = 0, morts = 0;
    bool remplace = false;
    Cliche attendueSource = avant;
    options.AvantOuverture = [&](const std::string& rel) {
        // La destination posée dans la source n'est pas un objet à remplacer.
        if (appels++ != coup || rel == relDest) return;
        Remplacer(source + "/" + rel, sorteRemplacante, cimetiere, morts);
        attendueSource = Photo(source);
        remplace = true;
    };
    options.Source = source + "/";
    options.Destination = destination + "/";
    const BilanCopie bilan = CopierArbre(options);

    // Rien n'a bougé hors de la destination.
    EXIGER(Sans(Photo(source), relDest) == Sans(attendueSource, relDest));
    EXIGER(Photo(dehors) == dehorsAvant);
    for (const auto& [rel, o] : Photo(essai))
        if (rel.find('/') == std::string::npos)
            EXIGER(rel == "source" || rel == "destination" || rel == "cimetiere");
    for (const auto& e : bilan.Echecs)
        if (!EchecFrancais(e)) fuzz::Faute("échec mal dit : " + e);

    const Cliche apres = Photo(destination);
    for (const auto& [rel, o] : apres) {
        // Rien d'autre que des copies de la source et les pièges : aucun
        // provisoire ne reste.
        if (!avant.count(rel) && !attendueSource.count(rel) && !destAvant.count(rel))
            fuzz::Faute("en trop dans la destination : " + rel);
        auto pose = destAvant.find(rel);
        if (pose != destAvant.end() && pose->second.Sorte != 'd') {
            // Un piège est remplacé par une copie ou reste tel quel.
            if (!(pose->second == o)) EXIGER(o.Sorte == 'f');
        } else {
            EXIGER(o.Sorte == 'f' || o.Sorte == 'd');
        }
        if (o.Sorte == 'f') EXIGER(o.Contenu != Secret);
    }
    if (pieges || remplace) {
        fs::remove_all(essai);
        return 0;
    }

    // Sans piège ni remplacement : la copie exacte.
    const auto attendus = Attendus(avant, options.Attributs, relDest);
    if (!bilan.Echecs.empty()) fuzz::Faute("échec inattendu : " + bilan.Echecs[0]);
    EXIGER(bilan.Copies == static_cast<int>(attendus.size()));
    for (const auto& [rel, o] : apres)
        if (o.Sorte == 'f') EXIGER(attendus.count(rel) == 1);
    for (const auto& [rel, o] : attendus) {
        auto it = apres.find(rel);
        if (it == apres.end()) fuzz::Faute("non copié : " + rel);
        EXIGER(it->second.Contenu == o.Contenu && it->second.Date == o.Date);
        EXIGER((it->second.Droits & 0777) == (o.Droits & 0777));
    }
    // Tout est à jour : la copie des modifiés ne recopie rien.
    options.Totale = false;
    options.AvantOuverture = nullptr;
    const BilanCopie second = CopierArbre(options);
    EXIGER(second.Echecs.empty() && second.Copies == 0);
    EXIGER(second.Inchanges == static_cast<int>(attendus.size()));
    EXIGER(Photo(destination) == apres);
    fs::remove_all(essai);
    return 0;
}
