/*
 * Keeps a file tree in memory as a map of contents and a set of directories, both indexed by the
 * normalised key from Cle. Drive roots are looked up in Lecteurs instead of the directory set.
 * Creating or writing through the service needs an existing parent and is refused under
 * EcrituresRefusees, while the two Poser methods bypass both checks.
 */
#include "plateforme/simulee/FichiersSimules.h"

#include "plateforme/commun/Cp1252.h"

FichiersSimules::FichiersSimules(PlateformeSimulee&) { PoserRepertoire(Programme); }

// Majuscules ASCII, sans séparateur final : "c:\moniplex\" == "C:\MONIPLEX".
std::string FichiersSimules::Cle(const std::string& chemin) {
    // "C:\" becomes "C:", the form stored in Lecteurs. A lone separator is kept, and accented
    // letters keep their case.
    std::string c = chemin;
    for (char& ch : c)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    while (c.size() > 1 && c.back() == '\\') c.pop_back();
    return c;
}

bool FichiersSimules::ParentExiste(const std::string& cle) const {
    auto pos = cle.rfind('\\');
    // A name without a separator has no parent, so nothing can be created there.
    if (pos == std::string::npos) return false;
    std::string parent = cle.substr(0, pos);
    if (parent.size() == 2 && parent[1] == ':') return Lecteurs.count(parent) > 0;
    return repertoires_.count(parent) > 0;
}

void FichiersSimules::PoserFichier(const std::string& chemin, const std::string& octets) {
    fichiers_[Cle(chemin)] = octets;
}

void FichiersSimules::PoserRepertoire(const std::string& chemin) {
    // Crée aussi les parents, pour préparer un arbre en une ligne.
    std::string cle = Cle(chemin);
    // Starting at 3 skips the root of the drive: "C:\A\B" inserts "C:\A" here, then the full key
    // below.
    for (std::size_t pos = cle.find('\\', 3); pos != std::string::npos;
         pos = cle.find('\\', pos + 1))
        repertoires_.insert(cle.substr(0, pos));
    repertoires_.insert(cle);
}

bool FichiersSimules::Existe(const std::string& chemin) {
    std::string cle = Cle(chemin);
    return fichiers_.count(cle) || EstRepertoire(chemin);
}

bool FichiersSimules::EstRepertoire(const std::string& chemin) {
    std::string cle = Cle(chemin);
    if (cle.size() == 2 && cle[1] == ':') return Lecteurs.count(cle) > 0;
    return repertoires_.count(cle) > 0;
}

bool FichiersSimules::CreerRepertoire(const std::string& chemin) {
    std::string cle = Cle(chemin);
    // Existe also covers files, so a directory cannot take the name of a file.
    if (EcrituresRefusees || cle.empty() || Existe(chemin) || !ParentExiste(cle)) return false;
    repertoires_.insert(cle);
    RepertoiresCrees.push_back(chemin);
    return true;
}

bool FichiersSimules::AjouterLigne(const std::string& chemin, const std::string& ligneUtf8) {
    std::string cle = Cle(chemin);
    if (EcrituresRefusees || repertoires_.count(cle) || !ParentExiste(cle)) return false;
    // The first append creates the file. Contents are held as CP1252 bytes, so LireFichier does
    // not return the UTF-8 text given here.
    fichiers_[cle] += Utf8VersCp1252(ligneUtf8) + "\r\n";
    return true;
}

bool FichiersSimules::EcrireFichier(const std::string& chemin, const std::string& octets) {
    std::string cle = Cle(chemin);
    if (EcrituresRefusees || repertoires_.count(cle) || !ParentExiste(cle)) return false;
    fichiers_[cle] = octets;
    return true;
}

std::optional<std::string> FichiersSimules::LireFichier(const std::string& chemin) {
    auto it = fichiers_.find(Cle(chemin));
    // An absent file gives no value, which keeps it distinct from an empty one.
    if (it == fichiers_.end()) return std::nullopt;
    return it->second;
}

bool FichiersSimules::SupprimerFichier(const std::string& chemin) {
    if (EcrituresRefusees) return false;
    return fichiers_.erase(Cle(chemin)) > 0;
}
