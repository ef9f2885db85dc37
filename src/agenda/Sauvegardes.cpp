#include "agenda/Sauvegardes.h"

#include "agenda/Planificateur.h"
#include "agenda/Taches.h"
#include "config/Etat.h"
#include "plateforme/commun/LigneCommande.h"
#include "socle/Drapeau.h"
#include "socle/Format.h"

namespace {

// Sur une machine à '/', le lanceur découpe les paramètres en mots comme
// une ligne de commande Windows : un chemin qui contient un blanc ou un
// guillemet est cité pour arriver en un seul argument, tel qu'il est écrit.
// Ailleurs (séparateur '\'), la ligne reste exactement celle de Windows.
std::string Argument(TEtat& etat, const std::string& texte) {
    if (etat.P.Fichiers().SeparateurChemin() != '/') return texte;
    return CiterParametre(texte);
}

// Sur une machine à '/', un chemin qui ne commence pas par '/' se lirait
// depuis le répertoire courant du programme : « A:\SAUVE\ » y deviendrait un
// répertoire de ce nom. Sous Windows, tout chemin reste celui d'aujourd'hui.
bool CheminAbsolu(TEtat& etat, const std::string& chemin) {
    return etat.P.Fichiers().SeparateurChemin() != '/' || (!chemin.empty() && chemin[0] == '/');
}

// « (date heure) Sauvegarde "Backup tous les jours à 12:00" : » ; le nom
// est celui de la liste des événements, une sauvegarde n'ayant pas de Nom.
std::string DebutLigne(TEtat& etat, const std::string& nom) {
    return HorodatageErreur(etat) + " Sauvegarde \"" + nom + "\" : ";
}

// Source et destination absolues ; sinon une ligne au journal par chemin refusé.
bool CheminsAcceptes(TEtat& etat, const TEvenement& e, const std::string& nom) {
    bool acceptes = true;
    auto verifier = [&](const std::string& chemin, const char* genre) {
        if (CheminAbsolu(etat, chemin)) return;
        NoterErreurLancement(etat, DebutLigne(etat, nom) + "le chemin " + genre + " « " + chemin +
                                       " » n'est pas un chemin absolu.");
        acceptes = false;
    };
    verifier(e.Source, "source");
    verifier(e.Destination, "de destination");
    return acceptes;
}

}   // namespace

std::string NomArchive(bool totale, const DateHeure& m) {
    if (!totale) return "Moniplex";
    std::string n;
    AjouterDeuxChiffres(n, m.Jour);
    AjouterDeuxChiffres(n, m.Mois);
    AjouterDeuxChiffres(n, m.Heure);
    AjouterDeuxChiffres(n, m.Minute);
    return n;
}

void CreerRepertoires(IFichiers& fichiers, const std::string& chemin) {
    const char sep = fichiers.SeparateurChemin();
    std::size_t premier = chemin.find(sep);
    if (premier == std::string::npos) {
        if (!chemin.empty()) fichiers.CreerRepertoire(chemin);
        return;
    }
    for (std::size_t pos = chemin.find(sep, premier + 1); pos != std::string::npos;
         pos = chemin.find(sep, pos + 1))
        fichiers.CreerRepertoire(chemin.substr(0, pos));
    if (chemin.back() != sep) fichiers.CreerRepertoire(chemin);
}

std::string RepertoireExecutable(TEtat& etat) {
    IFichiers& f = etat.P.Fichiers();
    std::string copieur = f.CheminExecutable(NomCopieur);
    std::size_t pos = copieur.rfind(f.SeparateurChemin());
    return pos == std::string::npos ? f.RepertoireProgramme() : copieur.substr(0, pos);
}

// Programme et paramètres ne sont pas coupés à 255 caractères : une coupe
// tomberait au milieu d'un chemin et enverrait la sauvegarde ailleurs.
CommandeSauvegarde ComposerSauvegarde(TEtat& etat, const TEvenement& e, const std::string& n) {
    if (e.Compresseur == 0)
        return {etat.P.Fichiers().CheminExecutable(NomCopieur),
                Argument(etat, e.Source) + " " + Argument(etat, e.Destination) + " " +
                    std::to_string(e.Attributs) + " " + (e.Totale ? "1" : "0"),
                true};
    const TConfig& c = etat.Config;
    const std::string* programme;
    const char* options;
    switch (e.Compresseur) {
    case 1:
        programme = &c.Lha;
        options = "U /PRX ";
        break;
    case 2:
        programme = &c.Arj;
        options = "U -R -JM ";
        break;
    case 3:
        programme = &c.PkZip;
        options = "-PRUEX ";
        break;
    case 4:
        programme = &c.Rar;
        options = "U -R -M5 ";
        break;
    default: return {};
    }
    return {*programme,
            options + Argument(etat, e.Destination + n) + " " + Argument(etat, e.Source + "*.*"),
            true};
}

void LancerSauvegarde(TEtat& etat, TEvenement& e) {
    DrapeauLeve enCours(etat.SauvegardeEnCours);
    e.Declenche = true;
    const std::string nom = DescriptionEvenement(e.Type, e.Jour, e.Mois, e.Nom, e.Heure);
    if (!CheminsAcceptes(etat, e, nom)) return;
    const std::string n = NomArchive(e.Totale, etat.P.Horloge().Maintenant());
    CreerRepertoires(etat.P.Fichiers(), e.Destination);
    const CommandeSauvegarde commande = ComposerSauvegarde(etat, e, n);
    if (!commande.Valide) return;
    const int code = etat.P.Lanceur().LancerSurveille(commande.Programme, commande.Parametres,
                                                      RepertoireExecutable(etat),
                                                      ModeFenetre::Normal, nom);
    if (code <= 32)
        NoterErreurLancement(etat, HorodatageErreur(etat) + " Lancement du backup : \"" +
                                       TexteEchecLancement(etat, code));
}

void NoterSauvegardesTerminees(TEtat& etat) {
    // Sans lanceur, rien n'a pu partir.
    if (!etat.P.ALanceur()) return;
    for (const FinSurveillee& fin : etat.P.Lanceur().ProgrammesTermines()) {
        if (fin.Signal == 0 && fin.Code == 0) continue;
        const std::string issue = fin.Signal != 0
                                      ? "a été arrêté par le signal " + std::to_string(fin.Signal)
                                      : "s'est terminé en échec (code " + std::to_string(fin.Code) +
                                            ")";
        const std::string debut = DebutLigne(etat, fin.Etiquette);
        NoterErreurLancement(etat, debut + "le programme « " + fin.Fichier + " » " + issue + ".");
        const std::vector<std::string> raisons = LignesRaisons(fin.Erreurs, RaisonsNotees);
        for (const std::string& raison : raisons) NoterErreurLancement(etat, debut + raison);
        const std::size_t autres = fin.LignesErreurs > raisons.size()
                                       ? fin.LignesErreurs - raisons.size()
                                       : 0;
        if (autres > 0)
            NoterErreurLancement(etat, debut + "… et " + std::to_string(autres) +
                                           (autres == 1 ? " autre erreur." : " autres erreurs."));
    }
}

std::vector<std::string> LignesRaisons(const std::string& texte, std::size_t nombre) {
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    while (debut < texte.size() && lignes.size() < nombre) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) fin = texte.size();
        std::string ligne = texte.substr(debut, fin - debut);
        // Une ligne du journal reste une ligne : aucun caractère de contrôle.
        for (char& c : ligne)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        const std::size_t premier = ligne.find_first_not_of(' ');
        if (premier != std::string::npos)
            lignes.push_back(ligne.substr(premier, ligne.find_last_not_of(' ') - premier + 1));
        debut = fin + 1;
    }
    return lignes;
}

bool SauvegardeSurveillee(TEtat& etat) {
    return etat.P.ALanceur() && etat.P.Lanceur().SurveillesEnCours();
}
