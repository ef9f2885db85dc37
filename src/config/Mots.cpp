// Les tables de mots du fichier de configuration, tenues comme des données :
// la lecture et l'écriture s'y réfèrent toutes deux.
#include <string>
#include <string_view>

#include "config/Profil.h"

// The codes add up: 1 bold plus 2 italic gives 3. These tables hold vectors, so they are filled at
// run time before main; a static initialiser in another source file must not rely on them. The
// extern declarations in the header give these constants external linkage.
const TableMots MotsStyleFonte{"Style",
                               {
                                   {0, "Standard", {}},
                                   {1, "Gras", {}},
                                   {2, "Italique", {}},
                                   {3, "Gras Italique", {"italique gras"}},
                               },
                               0};

// An accepted digit is not always the code: "5" reads as 6 (disk), and code 5 has no digit of its
// own. The unaccented spellings matter because only ASCII case is folded: "SYSTEME" matches,
// "SYSTÈME" does not.
const TableMots MotsRessource{"Ressource",
                              {
                                  {1, "Système", {"systeme", "sys", "1"}},
                                  {2, "Graphique", {"gdi", "2"}},
                                  {3, "Utilisateur", {"user", "3"}},
                                  {4, "Mémoire", {"memoire", "mem", "4"}},
                                  {5, "Mémoire physique", {"memoire physique", "physique"}},
                                  {6, "Disque", {"disk", "5"}},
                              },
                              0};

const TableMots MotsUnite{"Unité",
                          {
                              {1, "%", {"1"}},
                              {2, "Octet", {"octets", "kilo octets", "2"}},
                              {3, "Ko", {"3"}},
                              {4, "Mo", {"4"}},
                          },
                          0};

// These codes are not those of MotsUnite: Ko is 2 here and 3 there, so a code must stay with its
// own table.
const TableMots MotsAffichageMemoire{"ModeAffichageMémoire",
                                     {
                                         {1, "Octet", {"octets", "kilo octets", "1"}},
                                         {2, "Ko", {"2"}},
                                         {3, "Mo", {"3"}},
                                     },
                                     1};

// An unknown word gives 1, so a reading always yields a code that has a row.
const TableMots MotsModeHorloge{"ModeRafraichissementHorloge",
                                {
                                    {1, "Minute", {"minutes", "1"}},
                                    {2, "Seconde", {"secondes", "2"}},
                                },
                                1};

const TableMots MotsModeMoniplex{"ModeMoniplex",
                                 {
                                     {1, "Colonne", {"1"}},
                                     {2, "Ligne", {"2"}},
                                 },
                                 1};

// Code 0, an event without type, has no row: MotDuCode returns an empty text for it.
const TableMots MotsTypeEvenement{"Type",
                                  {
                                      {1, "Message", {"msg", "1"}},
                                      {2, "Tâche", {"tache", "2"}},
                                      {3, "Sauvegarde", {"backup", "3"}},
                                  },
                                  0};

const TableMots MotsModeLancement{"ModeLancement",
                                  {
                                      {0, "Normal", {"0"}},
                                      {1, "Icone", {"1"}},
                                      {2, "Agrandi", {"2"}},
                                  },
                                  0};

// Here 0 is both a real row and the fallback, so an unknown compressor reads as none.
const TableMots MotsCompresseur{"Compresseur",
                                {
                                    {0, "Aucun", {"0"}},
                                    {1, "Lha", {"1"}},
                                    {2, "Arj", {"2"}},
                                    {3, "PkZip", {"zip", "3"}},
                                    {4, "Rar", {"4"}},
                                },
                                0};

std::string MinusculesAscii(const std::string& texte) {
    std::string r = texte;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

namespace {
// Must fold exactly as MinusculesAscii does: RessourceASignaler uses both, this one through
// MotConnu.
char MinusculeAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Égaux une fois leurs lettres ASCII en minuscules ; sans copie, car chaque
// mot lu est comparé à toute sa table.
bool EgauxSansCasseAscii(std::string_view a, std::string_view b) {
    // Folding ASCII letters never changes the byte count, so texts of different lengths cannot
    // match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (MinusculeAscii(a[i]) != MinusculeAscii(b[i])) return false;
    return true;
}

// The first matching row wins, so a spelling must not appear in two rows of one table. The pointer
// refers into the table itself; null means no match.
const LigneMot* LigneDuMot(const TableMots& table, const std::string& valeur) {
    for (const auto& ligne : table.Lignes) {
        if (EgauxSansCasseAscii(valeur, ligne.Ecrit)) return &ligne;
        for (const char* autre : ligne.AussiAccepte)
            if (EgauxSansCasseAscii(valeur, autre)) return &ligne;
    }
    return nullptr;
}
}   // namespace

int CodeDuMot(const TableMots& table, const std::string& valeur) {
    const LigneMot* ligne = LigneDuMot(table, valeur);
    return ligne ? ligne->Code : table.NonTrouve;
}

bool MotConnu(const TableMots& table, const std::string& valeur) {
    // CodeDuMot cannot answer this when the fallback is also a row: MotsStyleFonte gives 0 for
    // "Standard" and for "abc" alike.
    return LigneDuMot(table, valeur) != nullptr;
}

bool RessourceASignaler(const std::string& valeur) {
    // "sys" is known and "NON_TROUVE" equals the marker once in lower case, so both give false;
    // "xyz" gives true.
    return !MotConnu(MotsRessource, valeur) && MinusculesAscii(valeur) != RessourceNonTrouvee;
}

std::string MotDuCode(const TableMots& table, int code) {
    for (const auto& ligne : table.Lignes)
        if (ligne.Code == code) return ligne.Ecrit;
    return {};
}

int LireMot(IProfils& p, const TableMots& table, const std::string& section, const std::string& cle,
            const std::string& defaut) {
    // The default passes through the table like a value from the file, so it must be one of its
    // words or it becomes NonTrouve.
    return CodeDuMot(table, LireTexte(p, section, cle, defaut));
}

void EcrireMot(IProfils& p, const TableMots& table, const std::string& section,
               const std::string& cle, int code) {
    // The key must not be empty, or EcrireTexte deletes the whole section. A code without a row
    // writes an empty value.
    EcrireTexte(p, section, cle, MotDuCode(table, code));
}

std::string TexteJour(int code) {
    if (code >= 1 && code <= 7) return NomsJours[code - 1];
    if (code == 8) return "Semaine";
    if (code == 9) return "Week-end";
    // Code 10 gives "1 du mois" and code 40 gives "31 du mois".
    if (code >= 10 && code <= 40) return std::to_string(code - 9) + " du mois";
    return code == 0 ? "Tous" : "";
}

std::string TexteMois(int code) {
    if (code >= 1 && code <= 12) return NomsMois[code - 1];
    return code == 0 ? "Tous" : "";
}

int CodeJour(const std::string& valeur) {
    // Comparing with TexteJour makes the reading follow the written form: "15 DU MOIS" gives 24.
    // The search starts at 1 because "Tous" falls through to 0, just like an unknown text.
    for (int code = 1; code <= 40; ++code)
        if (EgauxSansCasseAscii(valeur, TexteJour(code))) return code;
    return 0;
}

int CodeMois(const std::string& valeur) {
    // "Tous" and an unknown month both end at 0, so the caller cannot tell them apart.
    for (int code = 1; code <= 12; ++code)
        if (EgauxSansCasseAscii(valeur, NomsMois[code - 1])) return code;
    return 0;
}
