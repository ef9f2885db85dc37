#include "plateforme/commun/FichierIni.h"

#include <limits>
#include <utility>

#include "plateforme/commun/Cp1252.h"

namespace {
bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::pair<std::size_t, std::size_t> SansBlancs(const std::string& s, std::size_t debut,
                                               std::size_t fin) {
    while (debut < fin && Blanc(s[debut])) ++debut;
    while (fin > debut && Blanc(s[fin - 1])) --fin;
    return {debut, fin};
}

std::string Rogner(const std::string& s) {
    auto [d, f] = SansBlancs(s, 0, s.size());
    return s.substr(d, f - d);
}

bool EntreGuillemets(const std::string& v) {
    return v.size() >= 2 && v.front() == '"' && v.back() == '"';
}

// Forme écrite d'une valeur : protégée par des guillemets quand la lecture
// (blancs retirés, guillemets ôtés) la changerait.
std::string ValeurEcrite(const std::string& v) {
    if (v.empty()) return v;
    if (Blanc(v.front()) || Blanc(v.back()) || EntreGuillemets(v)) return '"' + v + '"';
    return v;
}
}  // namespace

std::string NomPlie(const std::string& octets) {
    std::string r = Rogner(octets);
    for (char& c : r) c = static_cast<char>(MinusculeCp1252(static_cast<unsigned char>(c)));
    return r;
}

std::uint32_t EntierDeProfil(const std::string& valeur) {
    std::size_t i = 0;
    while (i < valeur.size() && (valeur[i] == ' ' || valeur[i] == '\t')) ++i;
    bool negatif = false;
    if (i < valeur.size() && (valeur[i] == '+' || valeur[i] == '-')) negatif = valeur[i++] == '-';
    std::uint64_t n = 0;
    bool chiffre = false;
    constexpr std::uint64_t plafond = std::numeric_limits<std::uint32_t>::max();
    for (; i < valeur.size() && valeur[i] >= '0' && valeur[i] <= '9'; ++i) {
        chiffre = true;
        n = n * 10 + static_cast<std::uint64_t>(valeur[i] - '0');
        if (n > plafond) n = plafond;   // saturé : ne retombe jamais dans les bornes
    }
    if (!chiffre || negatif) return 0;
    return static_cast<std::uint32_t>(n);
}

// ---------------------------------------------------------------------------
FichierIni::Ligne FichierIni::Classer(std::string texte, std::string fin) {
    Ligne l;
    l.Texte = std::move(texte);
    l.Fin = std::move(fin);
    const std::string& t = l.Texte;
    std::size_t i = 0;
    while (i < t.size() && Blanc(t[i])) ++i;
    if (i == t.size() || t[i] == ';') return l;
    if (t[i] == '[') {
        std::size_t j = t.find(']', i + 1);
        if (j != std::string::npos) {
            l.Genre = Sorte::Section;
            l.Nom = NomPlie(t.substr(i + 1, j - i - 1));
        }
        return l;
    }
    std::size_t egal = t.find('=');
    if (egal == std::string::npos) return l;
    l.Nom = NomPlie(t.substr(0, egal));
    if (l.Nom.empty()) return l;
    l.Genre = Sorte::Cle;
    auto [d, f] = SansBlancs(t, egal + 1, t.size());
    l.DebutValeur = d;
    l.FinValeur = f;
    return l;
}

FichierIni FichierIni::Analyser(const std::string& octets) {
    FichierIni ini;
    std::size_t pos = 0;
    while (pos < octets.size()) {
        std::size_t nl = octets.find('\n', pos);
        std::string texte, fin;
        if (nl == std::string::npos) {
            texte = octets.substr(pos);
            pos = octets.size();
        } else {
            texte = octets.substr(pos, nl - pos);
            fin = "\n";
            pos = nl + 1;
        }
        if (!texte.empty() && texte.back() == '\r') {
            texte.pop_back();
            fin.insert(fin.begin(), '\r');
        }
        ini.lignes_.push_back(Classer(std::move(texte), std::move(fin)));
    }
    return ini;
}

std::string FichierIni::Serialiser() const {
    std::size_t n = 0;
    for (const auto& l : lignes_) n += l.Texte.size() + l.Fin.size();
    std::string r;
    r.reserve(n);
    for (const auto& l : lignes_) {
        r += l.Texte;
        r += l.Fin;
    }
    return r;
}

std::size_t FichierIni::TrouverSection(const std::string& nom) const {
    if (!indexValide_) {
        index_.clear();
        for (std::size_t i = 0; i < lignes_.size(); ++i)
            if (lignes_[i].Genre == Sorte::Section) index_.emplace(lignes_[i].Nom, i);
        indexValide_ = true;
    }
    auto it = index_.find(nom);
    return it == index_.end() ? std::string::npos : it->second;
}

std::size_t FichierIni::FinSection(std::size_t entete) const {
    std::size_t i = entete + 1;
    while (i < lignes_.size() && lignes_[i].Genre != Sorte::Section) ++i;
    return i;
}

std::size_t FichierIni::TrouverCle(std::size_t entete, const std::string& nom) const {
    std::size_t fin = FinSection(entete);
    for (std::size_t i = entete + 1; i < fin; ++i)
        if (lignes_[i].Genre == Sorte::Cle && lignes_[i].Nom == nom) return i;
    return std::string::npos;
}

std::optional<std::string> FichierIni::Lire(const std::string& section,
                                            const std::string& cle) const {
    std::size_t s = TrouverSection(NomPlie(section));
    if (s == std::string::npos) return std::nullopt;
    std::size_t k = TrouverCle(s, NomPlie(cle));
    if (k == std::string::npos) return std::nullopt;
    const Ligne& l = lignes_[k];
    std::string v = l.Texte.substr(l.DebutValeur, l.FinValeur - l.DebutValeur);
    if (EntreGuillemets(v)) v = v.substr(1, v.size() - 2);
    return v;
}

std::string FichierIni::FinDeLigne() const {
    for (const auto& l : lignes_)
        if (!l.Fin.empty()) return l.Fin == "\r" ? std::string("\r\n") : l.Fin;
    return "\r\n";
}

void FichierIni::TerminerDerniereLigne() {
    if (!lignes_.empty() && lignes_.back().Fin.empty()) lignes_.back().Fin = FinDeLigne();
}

bool FichierIni::Ecrire(const std::string& section, const std::string& cle,
                        const std::string& valeur) {
    const std::string ecrite = ValeurEcrite(valeur);
    std::size_t s = TrouverSection(NomPlie(section));
    if (s == std::string::npos) {
        TerminerDerniereLigne();
        const std::string fin =
            lignes_.empty() || lignes_.back().Fin == "\r" ? FinDeLigne() : lignes_.back().Fin;
        if (!lignes_.empty() && !Rogner(lignes_.back().Texte).empty())
            lignes_.push_back(Classer("", fin));
        lignes_.push_back(Classer("[" + Rogner(section) + "]", fin));
        lignes_.push_back(Classer(Rogner(cle) + "=" + ecrite, fin));
        Invalider();
        return true;
    }
    std::size_t k = TrouverCle(s, NomPlie(cle));
    if (k != std::string::npos) {
        Ligne& l = lignes_[k];
        std::string texte = l.Texte.substr(0, l.DebutValeur) + ecrite + l.Texte.substr(l.FinValeur);
        if (texte == l.Texte) return false;
        l = Classer(std::move(texte), std::move(l.Fin));
        return true;
    }
    std::size_t apres = s;
    std::size_t fin = FinSection(s);
    for (std::size_t i = s + 1; i < fin; ++i)
        if (lignes_[i].Genre == Sorte::Cle) apres = i;
    // La ligne neuve prend la fin de ligne de sa voisine.
    if (lignes_[apres].Fin.empty()) lignes_[apres].Fin = FinDeLigne();
    std::string finVoisine = lignes_[apres].Fin == "\r" ? FinDeLigne() : lignes_[apres].Fin;
    lignes_.insert(lignes_.begin() + static_cast<std::ptrdiff_t>(apres + 1),
                   Classer(Rogner(cle) + "=" + ecrite, std::move(finVoisine)));
    Invalider();
    return true;
}

bool FichierIni::SupprimerCle(const std::string& section, const std::string& cle) {
    std::size_t s = TrouverSection(NomPlie(section));
    if (s == std::string::npos) return false;
    const std::string nom = NomPlie(cle);
    bool change = false;
    for (std::size_t i = s + 1; i < lignes_.size() && lignes_[i].Genre != Sorte::Section;) {
        if (lignes_[i].Genre == Sorte::Cle && lignes_[i].Nom == nom) {
            lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(i));
            Invalider();
            change = true;
        } else {
            ++i;
        }
    }
    return change;
}

bool FichierIni::SupprimerSection(const std::string& section) {
    const std::string nom = NomPlie(section);
    bool change = false;
    for (std::size_t s; (s = TrouverSection(nom)) != std::string::npos;) {
        lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(s),
                      lignes_.begin() + static_cast<std::ptrdiff_t>(FinSection(s)));
        Invalider();
        change = true;
    }
    return change;
}

bool FichierIni::SectionValide(const std::string& section) {
    if (Rogner(section).empty()) return false;
    return section.find_first_of("]\r\n") == std::string::npos;
}

bool FichierIni::CleValide(const std::string& cle) {
    std::string c = Rogner(cle);
    if (c.empty() || c[0] == ';' || c[0] == '[') return false;
    return cle.find_first_of("=\r\n") == std::string::npos;
}

bool FichierIni::ValeurValide(const std::string& valeur) {
    return valeur.find('\n') == std::string::npos;
}

// ---------------------------------------------------------------------------
ProfilsSurStockage::Image& ProfilsSurStockage::ImageAJour(const std::string& fichier) {
    auto it = images_.find(fichier);
    if (it != images_.end()) {
        if (it->second.Modifiee) return it->second;   // écritures du lot en attente
        if (!it->second.Illisible && Signature(fichier) == it->second.Signature)
            return it->second;
    }
    Image image;
    auto contenu = Charger(fichier, image.Signature);
    if (contenu) {
        image.Ini = FichierIni::Analyser(*contenu);
    } else {
        image.Illisible = image.Signature.Existe;
        if (!image.Illisible) image.Signature = {};
    }
    return images_.insert_or_assign(fichier, std::move(image)).first->second;
}

std::optional<std::string> ProfilsSurStockage::LireValeur(const std::string& section,
                                                          const std::string& cle,
                                                          const std::string& fichier) {
    Image& image = ImageAJour(fichier);
    return image.Ini.Lire(Utf8VersCp1252(section), Utf8VersCp1252(cle));
}

std::string ProfilsSurStockage::GetPrivateProfileString(const std::string& section,
                                                        const std::string& cle,
                                                        const std::string& defaut,
                                                        std::size_t taille,
                                                        const std::string& fichier) {
    if (taille == 0) return {};
    auto v = LireValeur(section, cle, fichier);
    if (!v) return TronquerUtf8(defaut, taille - 1);
    if (v->size() > taille - 1) v->resize(taille - 1);   // octets 1252 = caractères
    return Cp1252VersUtf8(*v);
}

bool ProfilsSurStockage::WritePrivateProfileString(const std::string& section,
                                                   const std::optional<std::string>& cle,
                                                   const std::optional<std::string>& valeur,
                                                   const std::string& fichier) {
    const std::string s = Utf8VersCp1252(section);
    const std::string c = cle ? Utf8VersCp1252(*cle) : std::string();
    const std::string v = valeur ? Utf8VersCp1252(*valeur) : std::string();
    // Un saut de ligne ou un crochet glissé dans un nom ou une valeur
    // fabriquerait d'autres lignes : refusé.
    if (!FichierIni::SectionValide(s)) return false;
    if (cle && !FichierIni::CleValide(c)) return false;
    if (cle && valeur && !FichierIni::ValeurValide(v)) return false;

    Image& image = ImageAJour(fichier);
    if (image.Illisible) return false;   // le réécrire perdrait son contenu
    bool change = !cle ? image.Ini.SupprimerSection(s)
                : !valeur ? image.Ini.SupprimerCle(s, c)
                : image.Ini.Ecrire(s, c, v);
    if (!change) return true;
    if (lot_ > 0) {
        image.Modifiee = true;
        return true;
    }
    SignatureFichier signature;
    if (!Remplacer(fichier, image.Ini.Serialiser(), signature)) {
        // Plutôt que de copier l'image avant chaque écriture, on l'oublie :
        // la prochaine lecture la reprend du disque.
        images_.erase(fichier);
        return false;
    }
    image.Signature = signature;
    return true;
}

std::uint32_t ProfilsSurStockage::GetPrivateProfileInt(const std::string& section,
                                                       const std::string& cle,
                                                       std::int32_t defaut,
                                                       const std::string& fichier) {
    auto v = LireValeur(section, cle, fichier);
    // Comme Windows : une valeur vide compte comme absente.
    if (!v || v->empty()) return static_cast<std::uint32_t>(defaut);
    return EntierDeProfil(*v);
}

std::uint32_t ProfilsSurStockage::GetProfileInt(const std::string& section,
                                                const std::string& cle, std::int32_t defaut) {
    return GetPrivateProfileInt(section, cle, defaut, "win.ini");
}

void ProfilsSurStockage::DebuterLot() { ++lot_; }

bool ProfilsSurStockage::TerminerLot() {
    if (lot_ == 0 || --lot_ > 0) return true;
    bool reussi = true;
    for (auto it = images_.begin(); it != images_.end();) {
        Image& image = it->second;
        if (image.Modifiee) {
            SignatureFichier signature;
            if (!Remplacer(it->first, image.Ini.Serialiser(), signature)) {
                // L'image redeviendra celle du disque à la prochaine lecture.
                reussi = false;
                it = images_.erase(it);
                continue;
            }
            image.Signature = signature;
            image.Modifiee = false;
        }
        ++it;
    }
    return reussi;
}
