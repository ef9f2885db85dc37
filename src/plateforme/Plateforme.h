// Couche plate-forme : une interface par service du système.
// Le cœur n'appelle jamais le système directement : tout passe par ici.
// Deux réalisations : linux/ (la machine hôte) et simulee/ (une machine
// Windows décrite). Les textes échangés sont en UTF-8 ; la conversion en
// Windows-1252 des fichiers se fait dans la plate-forme.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

// Service qu'une réalisation ne fournit pas (encore) : on échoue bruyamment
// plutôt que d'inventer une valeur.
class ServiceAbsent : public std::logic_error {
public:
    explicit ServiceAbsent(const std::string& service)
        : std::logic_error("Service de plate-forme absent : " + service) {}
};

// ---------------------------------------------------------------------------
// Fichiers de profil (GetPrivateProfileString et consorts).
// Les fichiers vivent dans le « répertoire Windows » ; on ne passe que leur
// nom nu ("Moniplex.ini"). Sections et clés se comparent sans tenir compte
// de la casse. Noms et valeurs sont du texte UTF-8.

// Échec d'une écriture de profil, pour le dire à l'utilisateur.
struct EchecProfil {
    std::string Fichier;   // chemin complet du fichier, tel qu'on le montre
    std::string Raison;    // en français, sans majuscule ni point : « permission refusée »
};

class IProfils {
public:
    virtual ~IProfils() = default;

    // Valeur de la clé, ou `defaut` si la clé (ou le fichier) manque ;
    // au plus taille - 1 caractères (taille 0 : texte vide).
    virtual std::string GetPrivateProfileString(const std::string& section, const std::string& cle,
                                                const std::string& defaut, std::size_t taille,
                                                const std::string& fichier) = 0;

    // cle absente : supprime la section entière ; valeur absente : supprime
    // la clé ; sinon crée fichier, section et clé au besoin et remplace la
    // valeur. Rend false si l'écriture n'a pu se faire (le fichier sur
    // disque reste alors tel qu'il était).
    virtual bool WritePrivateProfileString(const std::string& section,
                                           const std::optional<std::string>& cle,
                                           const std::optional<std::string>& valeur,
                                           const std::string& fichier) = 0;

    // Entier en tête de la valeur (blancs, signe, chiffres) ; défaut si la
    // clé manque ; 0 si la valeur ne commence pas par un nombre ou est
    // négative.
    virtual std::uint32_t GetPrivateProfileInt(const std::string& section, const std::string& cle,
                                               std::int32_t defaut, const std::string& fichier) = 0;

    // Même lecture dans le profil du système (win.ini).
    virtual std::uint32_t GetProfileInt(const std::string& section, const std::string& cle,
                                        std::int32_t defaut) = 0;

    // Regroupement des écritures : entre Debuter et Terminer, les écritures
    // ne touchent que l'image en mémoire ; Terminer remplace chaque fichier
    // modifié une seule fois, atomiquement. Les lots s'imbriquent.
    virtual void DebuterLot() = 0;
    virtual bool TerminerLot() = 0;

    // Pourquoi une écriture a échoué : le premier échec du lot en cours ou
    // du dernier lot terminé (hors lot, de la dernière écriture) ; absent
    // quand elles ont toutes réussi.
    virtual std::optional<EchecProfil> DerniereErreur() const = 0;
};

// ---------------------------------------------------------------------------
// Horloge.
struct DateHeure {
    int Annee = 1996;   // 1..9999
    int Mois = 1;       // 1..12
    int Jour = 1;       // 1..31
    int Heure = 0;      // 0..23
    int Minute = 0;
    int Seconde = 0;
    int Milliseconde = 0;
    int JourSemaine = 1;   // 1 dimanche .. 7 samedi
};

class IHorloge {
public:
    virtual ~IHorloge() = default;
    virtual DateHeure Maintenant() = 0;
};

// Paramètres régionaux (win.ini [intl] sous Windows).
struct ParametresRegionaux {
    std::string SeparateurMilliers = " ";
    std::string SeparateurDecimal = ",";
    std::string SeparateurDate = "/";
    std::string SeparateurHeure = ":";
    std::string FormatDateCourt = "dd/MM/yy";
    std::string FormatDateLong = "dddd d MMMM yyyy";
    std::string FormatHeureCourt = "HH:mm";
    std::string FormatHeureLong = "HH:mm:ss";
    std::string TexteMatin = "";       // s1159
    std::string TexteApresMidi = "";   // s2359
};

class IRegional {
public:
    virtual ~IRegional() = default;
    // Lu à chaque battement : rendu par référence, sans allocation.
    virtual const ParametresRegionaux& Parametres() = 0;
};

// ---------------------------------------------------------------------------
// Mémoire et ressources. Valeurs élargies à 64 bits, jamais écrêtées.
struct InfoMemoire {                         // MEMMANINFO
    std::uint64_t TotalPages = 0;            // dwTotalPages
    std::uint64_t PagesLibres = 0;           // dwFreePages
    std::uint64_t PagesFichierEchange = 0;   // dwSwapFilePages
    std::uint32_t TaillePage = 0;            // wPageSize
};

enum class TasRessources { Systeme = 0, GDI = 1, USER = 2 };

class IMemoire {
public:
    virtual ~IMemoire() = default;
    virtual std::int64_t GetFreeSpace() = 0;   // octets libres, virtuel compris
    virtual InfoMemoire MemManInfo() = 0;
    virtual int GetFreeSystemResources(TasRessources tas) = 0;   // 0..255
};

// ---------------------------------------------------------------------------
// Unités de disque (questions DOS et sondes de taille). Lecteur 1 = A.
struct EspaceDisque {
    std::int64_t Libre = -1;   // -1 : unité invalide
    std::int64_t Total = -1;
};

struct GeometrieDisque {   // réponse de GetDiskFreeSpace (32 bits)
    std::int64_t SecteursParCluster = 0;
    std::int64_t OctetsParSecteur = 0;
    std::int64_t ClustersLibres = 0;
    std::int64_t ClustersTotal = 0;
};

class IDisques {
public:
    virtual ~IDisques() = default;
    // Fonction 44h/08h : 0 amovible, 1 fixe, autre : code d'erreur DOS.
    virtual int EstAmovible(int lecteur) = 0;
    // Fonction 44h/09h : mot d'attributs (bit 12 : distant), ou absent en cas d'erreur.
    virtual std::optional<std::uint16_t> AttributsDistant(int lecteur) = 0;
    // Extensions CD-ROM (2Fh, 150Bh).
    virtual bool EstCederom(int lecteur) = 0;
    // Fonction 32h : nombre de FAT du bloc de paramètres, absent s'il n'y a pas de bloc.
    virtual std::optional<int> NombreFAT(int lecteur) = 0;
    // Fonction 36h (voie 16 bits).
    virtual EspaceDisque EspaceDos(int lecteur) = 0;
    // GetDiskFreeSpace (voie 32 bits) ; absent en cas d'échec.
    virtual std::optional<GeometrieDisque> GetDiskFreeSpace(int lecteur) = 0;
    // SetErrorMode : rend le mode précédent.
    virtual unsigned SetErrorMode(unsigned mode) = 0;
};

// ---------------------------------------------------------------------------
// Version du système, modules et pont vers les fonctions 32 bits.

// Fiche remplie par la fonction 32 bits GetVersionEx (148 octets) :
// dwOSVersionInfoSize doit valoir 148 avant l'appel.
struct OSVERSIONINFO {
    std::uint32_t dwOSVersionInfoSize = 0;
    std::uint32_t dwMajorVersion = 0;
    std::uint32_t dwMinorVersion = 0;
    std::uint32_t dwBuildNumber = 0;
    std::uint32_t dwPlatformId = 0;   // 0 Win32s, 1 Windows 95, 2 Windows NT
    char szCSDVersion[128] = {};
};
static_assert(sizeof(OSVERSIONINFO) == 148);

// Un argument d'un appel 32 bits : une valeur de 32 bits, ou, pour un
// pointeur, l'adresse de l'hôte (le pointeur segmenté et l'adresse plate
// ne font qu'un ici : la traduction demandée par le masque est l'identité).
using Argument32 = std::uintptr_t;

class ISysteme {
public:
    virtual ~ISysteme() = default;
    // GetVersion 16 bits : octet bas majeur, octet haut mineur (3.10 -> 0x0A03).
    virtual std::uint16_t GetVersion() = 0;

    // Modules 16 bits : LoadLibrary rend un code d'erreur sous 32 ;
    // GetProcAddress rend 0 pour un nom absent.
    virtual std::uint16_t LoadLibrary(const std::string& module) = 0;
    virtual std::uint32_t GetProcAddress(std::uint16_t module, const std::string& nom) = 0;
    virtual void FreeLibrary(std::uint16_t module) = 0;

    // Services du pont, exportés par le KERNEL 16 bits de Windows 95 et NT
    // ("LOADLIBRARYEX32W", "GETPROCADDRESS32W", "FREELIBRARY32W",
    // "CALLPROC32W") : n'être appelés qu'une fois trouvés par GetProcAddress.
    // Un module 32 bits se nomme par son fichier ("kernel32") ; 0 : échec.
    virtual std::uint32_t LoadLibraryEx32W(const std::string& module, std::uint32_t fichier,
                                           std::uint32_t drapeaux) = 0;
    virtual std::uint32_t GetProcAddress32W(std::uint32_t module, const std::string& nom) = 0;
    virtual bool FreeLibrary32W(std::uint32_t module) = 0;
    // Appelle la fonction 32 bits à cette adresse ; arguments dans l'ordre
    // d'appel, le bit 0 du masque désignant le dernier. Rend son résultat.
    virtual std::uint32_t CallProc32W(std::uint32_t adresse,
                                      const std::vector<Argument32>& arguments,
                                      std::uint32_t masquePointeurs, std::uint32_t nombre) = 0;

    // Fenêtres 16 bits et capture de la souris (SetCapture rend la fenêtre
    // qui l'avait, 0 s'il n'y en avait pas).
    virtual bool IsWindow(std::uint16_t fenetre) = 0;
    virtual std::uint16_t SetCapture(std::uint16_t fenetre) = 0;
    virtual void ReleaseCapture() = 0;

    // Mémoire globale déplaçable : 0 quand elle ne peut être obtenue (un
    // GlobalReAlloc refusé laisse le bloc tel qu'il était).
    virtual std::uint16_t GlobalAlloc(std::uint32_t octets) = 0;
    virtual std::uint16_t GlobalReAlloc(std::uint16_t bloc, std::uint32_t octets) = 0;
    virtual void* GlobalLock(std::uint16_t bloc) = 0;
    virtual void GlobalUnlock(std::uint16_t bloc) = 0;
    virtual void GlobalFree(std::uint16_t bloc) = 0;

    // Fin immédiate du programme avec ce code, sans repasser par la boucle
    // de messages ; sur une vraie machine, l'appel ne revient pas.
    virtual void TerminerProcessus(int code) = 0;

    // Les quatre services du pont sont-ils dans KERNEL ? (résumé pour
    // les scénarios ; le pont, lui, les cherche un à un).
    virtual bool PontDisponible() = 0;
    // Sur l'hôte Linux, le nom du système réel (« Linux 6.1.0-… ») ; absent
    // sur une machine Windows, où le texte se compose depuis la version.
    virtual std::optional<std::string> NomSystemeHote() = 0;
    // Le shell Windows 3.x (icônes de lancement) est-il là ? Absent : se
    // déduire de la version, comme sous Windows.
    virtual std::optional<bool> IconesDeLancement() = 0;
};

// ---------------------------------------------------------------------------
// Lancement de programmes (ShellExecute).
enum class ModeFenetre {
    Normal = 1,
    Reduit = 2,
    Agrandi = 3
};   // SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED

// Fin d'un programme lancé par LancerSurveille.
struct FinSurveillee {
    std::string Etiquette;   // donnée au lancement, rendue telle quelle
    std::string Fichier;     // le programme demandé, tel que donné
    int Code = 0;            // code de sortie (quand Signal vaut 0)
    int Signal = 0;          // signal qui l'a arrêté, 0 s'il s'est terminé seul
    // Début de ce qu'il a écrit sur sa sortie d'erreur (borné), et le
    // nombre de ses lignes non vides en tout, au-delà de la borne comprise.
    std::string Erreurs;
    std::size_t LignesErreurs = 0;
};

// Ce que la machine sait d'un lancement refusé, au-delà de son code.
struct EchecLancement {
    std::string Chemin;         // le fichier ou le répertoire en cause ; vide : rien de plus
    bool SansReponse = false;   // son système de fichiers n'a pas répondu à temps
};

// Code d'un lancement abandonné faute de réponse (le délai dépassé de ShellExecute).
inline constexpr int CodeLancementSansReponse = 28;

class ILanceur {
public:
    virtual ~ILanceur() = default;
    // Rend un code > 32 si le programme est parti, sinon le code d'erreur
    // (2 fichier introuvable, 3 chemin introuvable, 5 accès refusé, 8 mémoire,
    // 11 format, 28 pas de réponse, 31 pas d'association...). Aucun shell
    // n'est jamais invoqué. Le programme vit sa vie : sa fin n'est jamais connue.
    virtual int ShellExecute(const std::string& fichier,
                             const std::optional<std::string>& parametres,
                             const std::optional<std::string>& repertoire, ModeFenetre mode) = 0;
    // Comme ShellExecute, sans attendre non plus, mais la fin du programme
    // parti sera rendue une fois par ProgrammesTermines, avec l'étiquette.
    virtual int LancerSurveille(const std::string& fichier,
                                const std::optional<std::string>& parametres,
                                const std::optional<std::string>& repertoire, ModeFenetre mode,
                                const std::string& etiquette) = 0;
    // Programmes surveillés terminés depuis l'appel précédent, sans attendre
    // ceux qui tournent ; appelé à chaque battement de l'horloge, il ne
    // laisse pas de processus terminé en suspens au-delà d'un battement.
    virtual std::vector<FinSurveillee> ProgrammesTermines() = 0;
    // Un programme surveillé tourne encore : sa fin est à relever bientôt.
    virtual bool SurveillesEnCours() = 0;
    // Le dernier lancement refusé (par ShellExecute ou LancerSurveille) ;
    // vide là où la machine n'en dit pas plus que le code.
    virtual EchecLancement DernierEchec() = 0;
};

// ---------------------------------------------------------------------------
// Fichiers du programme (journal, images d'icônes, répertoires de sauvegarde).
class IFichiers {
public:
    virtual ~IFichiers() = default;
    virtual char SeparateurChemin() = 0;             // '\\' ou '/'
    virtual std::string RepertoireProgramme() = 0;   // Taches.err
    virtual std::string RepertoireDonnees() = 0;     // images d'icônes gardées
    virtual std::string CheminExecutable(
        const std::string& nom) = 0;   // programme à côté de moniplex
    virtual bool Existe(const std::string& chemin) = 0;
    virtual bool EstRepertoire(const std::string& chemin) = 0;
    virtual bool CreerRepertoire(const std::string& chemin) = 0;   // un niveau
    // Ajoute une ligne de texte en fin de fichier (créé au besoin) : écrite
    // en Windows-1252 et terminée par CR LF, comme un journal de Windows.
    virtual bool AjouterLigne(const std::string& chemin, const std::string& ligneUtf8) = 0;
    virtual bool EcrireFichier(const std::string& chemin, const std::string& octets) = 0;
    virtual std::optional<std::string> LireFichier(const std::string& chemin) = 0;
    virtual bool SupprimerFichier(const std::string& chemin) = 0;
};

// ---------------------------------------------------------------------------
// Sons (MessageBeep) : 0x30 avertissement, 0x40 information, 0x20 question,
// 0x10 arrêt, 0 son par défaut.
class ISons {
public:
    virtual ~ISons() = default;
    virtual void MessageBeep(unsigned son) = 0;
};

// Instance unique. Impossible : le verrou ne peut être ni pris ni vérifié ;
// le programme refuse alors de démarrer plutôt que de tourner deux fois.
enum class IssueInstance { Seule, DejaLancee, Impossible };

struct ResultatInstance {
    IssueInstance Issue = IssueInstance::Seule;
    std::string Raison;   // en français, quand Impossible
};

class IInstance {
public:
    virtual ~IInstance() = default;
    // Une fois acquise, l'instance le reste : un nouvel appel rend Seule.
    virtual ResultatInstance AcquerirInstanceUnique() = 0;
};

// ExitWindows : 0x42 relancer Windows (la session), 0x43 redémarrer.
// Acceptee : la demande est entre les mains du système (les programmes
// peuvent encore s'y opposer) ; Refusee : le système ou un programme a dit
// non, rien ne change ; Echec : personne n'a pu être prié, Raison dit
// pourquoi (en français).
enum class IssueSession { Acceptee, Refusee, Echec };

struct ResultatSession {
    IssueSession Issue = IssueSession::Acceptee;
    std::string Raison;
};

class ISession {
public:
    virtual ~ISession() = default;
    // La réponse vient par `fin`, une seule fois, sur le fil de la fenêtre :
    // tout de suite ou plus tard, sans que l'appel n'attende jamais.
    virtual void ExitWindows(unsigned code, std::function<void(ResultatSession)> fin) = 0;
};

// Taille de l'écran en pixels, quand la plate-forme la connaît (la machine
// simulée) ; sinon l'interface graphique la prend de son écran.
struct TailleEcran {
    int Largeur = 0;
    int Hauteur = 0;
};

class IEcran {
public:
    virtual ~IEcran() = default;
    virtual std::optional<TailleEcran> Taille() = 0;
};

// ---------------------------------------------------------------------------
// Lecture bornée d'un fichier que l'utilisateur a nommé (images d'icônes,
// fichiers .desktop) : seulement un fichier ordinaire, ouvert sans bloquer et
// vérifié sur le descripteur ouvert, au plus tailleMax octets, et jamais plus
// longtemps que le délai (un montage muet ne retient pas la fenêtre).
enum class IssueLecture { Lu, Absent, PasUnFichier, TropGros, Illisible, DelaiDepasse };

struct LectureBornee {
    IssueLecture Issue = IssueLecture::Absent;
    std::size_t Indice = 0;     // le chemin trouvé, parmi ceux demandés
    bool Executable = false;    // un bit x du fichier trouvé
    std::uint64_t Taille = 0;   // taille du fichier trouvé
    std::string Octets;         // son contenu, quand Lu
};

class ILectures {
public:
    virtual ~ILectures() = default;
    // Le premier des chemins qui est un fichier ordinaire : lu quand il tient
    // dans tailleMax (TropGros sinon, sans ses octets). Aucun : l'issue du
    // premier chemin. Le délai borne chaque attente sans progrès.
    virtual LectureBornee LireFichierBorne(const std::vector<std::string>& chemins,
                                           std::size_t tailleMax,
                                           std::chrono::milliseconds delai) = 0;
    LectureBornee LireFichierBorne(const std::string& chemin, std::size_t tailleMax,
                                   std::chrono::milliseconds delai) {
        return LireFichierBorne(std::vector<std::string>{chemin}, tailleMax, delai);
    }
};

// ---------------------------------------------------------------------------
// Capteurs que regardent les moniteurs d'un bureau d'aujourd'hui : temps du
// processeur, mémoire d'échange, batteries, températures, compteurs du
// réseau. Les compteurs sont bruts : parts et débits se calculent au-dessus,
// sur deux relevés. La machine simulée (Windows 3.1) n'en a aucun.
enum class Capteur : std::uint8_t { Processeur, Echange, Batterie, Temperature, Reseau };

// Ligne « cpu » de /proc/stat, tous cœurs ensemble, en tops d'horloge.
struct TempsProcesseur {
    std::uint64_t Occupe = 0;   // tout sauf idle et iowait
    std::uint64_t Total = 0;    // user nice system idle iowait irq softirq steal
};

struct InfoEchange {   // octets
    std::int64_t Total = 0;
    std::int64_t Libre = 0;
};

struct EtatBatteries {
    int Charge = 0;   // ce qui reste, toutes batteries ensemble, 0..100
    bool EnCharge = false;
    std::optional<int> MinutesRestantes;   // quand le système sait le dire
    bool operator==(const EtatBatteries&) const = default;
};

// Le capteur de température le plus chaud.
struct Temperature {
    double Degres = 0;                // °C
    std::optional<double> Critique;   // point critique, quand il est connu
    std::string Nom;                  // « coretemp Package id 0 », « acpitz »...
};

// Octets reçus et envoyés d'une interface (/proc/net/dev), boucle exclue.
struct CompteursInterface {
    std::string Nom;
    std::uint64_t Recus = 0;
    std::uint64_t Envoyes = 0;
};

class ICapteurs {
public:
    virtual ~ICapteurs() = default;
    // La machine a ce capteur (vu au démarrage) : sinon sa ligne n'existe pas.
    virtual bool Possede(Capteur c) = 0;
    // Millisecondes d'une horloge monotone : l'instant des relevés.
    virtual std::uint64_t InstantMs() = 0;
    virtual std::optional<TempsProcesseur> Processeur() = 0;
    virtual std::optional<InfoEchange> Echange() = 0;
    // Lues sans allocation quand rien ne change ; relues au plus toutes les
    // quelques secondes (une batterie lue par l'ACPI coûte cher).
    virtual const std::optional<EtatBatteries>& Batteries() = 0;
    virtual const std::optional<Temperature>& TemperatureMax() = 0;
    // Remplit `interfaces` (réutilisé : sans allocation quand elles ne
    // changent pas) ; faux si les compteurs ne se lisent pas.
    virtual bool Reseau(std::vector<CompteursInterface>& interfaces) = 0;
};

// ---------------------------------------------------------------------------
// Manières de la machine : ce que son utilisateur attend. Une machine
// Windows (la simulée) garde les règles de 1996 à la lettre ; l'hôte Linux
// prend celles d'un bureau d'aujourd'hui là où les anciennes feraient du
// tort (un chemin coupé, un nombre coupé, un filtre « *.exe »...). Le choix
// vient de la plate-forme construite, jamais de la compilation ; un test
// peut changer une manière seule sur la machine simulée.
struct Usages {
    // Plus long chemin qu'un dialogue des fichiers ou une zone accepte.
    std::size_t LongueurCheminMax = 79;
    // Lignes, fenêtre et boutons du tableau de bord élargis quand un texte
    // ne tient plus (sinon, la géométrie fixe des 165 pixels).
    bool LargeursSouples = false;
    // « Quitter » demande s'il faut enregistrer des réglages appliqués par
    // « Ok » et pas encore écrits.
    bool ConfirmerReglagesNonEnregistres = false;
    // Textes, menus, sélecteurs de fichiers et seuils d'un bureau Linux
    // (sinon ceux de Windows 3.1).
    bool BureauLinux = false;
    // Chiffres significatifs gardés d'une mémoire montrée en Ko ou en Mo :
    // 7 comme l'ancien programme (18 Go libres s'y montrent arrondis à la
    // dizaine de Ko), tous ailleurs.
    int ChiffresSignificatifs = 7;
    // « Sauver » qui ne peut écrire Moniplex.ini le dit dans une boîte
    // (sinon l'échec passe inaperçu, comme sous Windows 3.1).
    bool SignalerEchecsEnregistrement = false;

    static Usages Windows() { return {}; }
    static Usages Linux() {
        Usages u;
        u.LongueurCheminMax = 4095;   // PATH_MAX, moins le zéro final
        u.LargeursSouples = true;
        u.ConfirmerReglagesNonEnregistres = true;
        u.BureauLinux = true;
        u.ChiffresSignificatifs = 17;
        u.SignalerEchecsEnregistrement = true;
        return u;
    }
};

// ---------------------------------------------------------------------------
// L'ensemble des services d'une machine. Un service absent lève
// ServiceAbsent à l'usage. Les réalisations possèdent leurs services et
// branchent ici des pointeurs vers eux.
class Plateforme {
public:
    virtual ~Plateforme() = default;

    IProfils& Profils() { return Exiger(profils_, "profils"); }
    IHorloge& Horloge() { return Exiger(horloge_, "horloge"); }
    IRegional& Regional() { return Exiger(regional_, "paramètres régionaux"); }
    IMemoire& Memoire() { return Exiger(memoire_, "mémoire"); }
    IDisques& Disques() { return Exiger(disques_, "disques"); }
    ISysteme& Systeme() { return Exiger(systeme_, "système"); }
    ILanceur& Lanceur() { return Exiger(lanceur_, "lanceur"); }
    IFichiers& Fichiers() { return Exiger(fichiers_, "fichiers"); }
    ISons& Sons() { return Exiger(sons_, "sons"); }
    IInstance& Instance() { return Exiger(instance_, "instance unique"); }
    ISession& Session() { return Exiger(session_, "session"); }
    IEcran& Ecran() { return Exiger(ecran_, "écran"); }
    ILectures& Lectures() { return Exiger(lectures_, "lectures bornées"); }
    ICapteurs& Capteurs() { return Exiger(capteurs_, "capteurs"); }

    bool AProfils() const { return profils_ != nullptr; }
    bool AMemoire() const { return memoire_ != nullptr; }
    bool ADisques() const { return disques_ != nullptr; }
    bool ALanceur() const { return lanceur_ != nullptr; }
    bool ACapteurs() const { return capteurs_ != nullptr; }

    // Manières de la machine (voir Usages) ; modifiables par les tests.
    const ::Usages& Usages() const { return usages_; }
    ::Usages& Usages() { return usages_; }

protected:
    // Branche un service quand la classe réalise bien l'interface (un
    // service pas encore écrit reste absent).
    template <class I, class C>
    static void Brancher(I*& emplacement, C& service) {
        if constexpr (std::is_base_of_v<I, C>) emplacement = &service;
    }

    IProfils* profils_ = nullptr;
    IHorloge* horloge_ = nullptr;
    IRegional* regional_ = nullptr;
    IMemoire* memoire_ = nullptr;
    IDisques* disques_ = nullptr;
    ISysteme* systeme_ = nullptr;
    ILanceur* lanceur_ = nullptr;
    IFichiers* fichiers_ = nullptr;
    ISons* sons_ = nullptr;
    IInstance* instance_ = nullptr;
    ISession* session_ = nullptr;
    IEcran* ecran_ = nullptr;
    ILectures* lectures_ = nullptr;
    ICapteurs* capteurs_ = nullptr;
    ::Usages usages_ = ::Usages::Windows();

private:
    template <class T>
    static T& Exiger(T* p, const char* nom) {
        if (!p) throw ServiceAbsent(nom);
        return *p;
    }
};
