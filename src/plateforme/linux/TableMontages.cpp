/*
 * Turns the text of the kernel's mount table into Montage records and sorts file system types into
 * remote, CD-ROM, in-memory and slow ones. The parser and the type tests keep no state between
 * calls; TableMontages holds the open descriptor and the read buffer. Changee is the method that
 * opens the table, so Lire returns nothing until a call to Changee has managed to open it. Lire
 * then reads the table from its start and hands the text to parseMountinfo.
 */
#include "plateforme/linux/TableMontages.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <charconv>
#include <functional>
#include <set>
#include <utility>

namespace {
// Cuts the first field off ligne, which is moved past the space. With no space left the whole rest
// is returned and ligne becomes empty, so further calls give empty fields instead of failing.
std::string_view Champ(std::string_view& ligne) {
    std::size_t fin = ligne.find(' ');
    std::string_view c = ligne.substr(0, fin);
    ligne = fin == std::string_view::npos ? std::string_view() : ligne.substr(fin + 1);
    return c;
}

// The whole text must be a number: "98" passes, while "98x", "" and an overflowing value fail. For
// "98x" v has already received 98, so a caller that goes on after a failure must reset it.
bool LireNombre(std::string_view s, unsigned& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// Le noyau écrit espace, tabulation, saut de ligne et barre oblique
// inverse en octal (« \040 »).
std::string Desechapper(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && octal(s[i + 1]) && octal(s[i + 2]) &&
            octal(s[i + 3])) {
            // "\040" gives 0*64 + 4*8 + 0 = 32, a space. The result is not scanned again, so
            // "\134040" yields a backslash followed by the plain text 040.
            r += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
            continue;
        }
        r += s[i];
    }
    return r;
}
}   // namespace

std::vector<Montage> parseMountinfo(std::string_view texte) {
    // « 36 35 98:0 /racine /point options [facultatifs...] - type source options »
    std::vector<Montage> montages;
    while (!texte.empty()) {
        std::size_t fin = texte.find('\n');
        std::string_view ligne = texte.substr(0, fin);
        texte = fin == std::string_view::npos ? std::string_view() : texte.substr(fin + 1);
        std::string_view identifiant = Champ(ligne);
        Champ(ligne);   // parent
        std::string_view numeros = Champ(ligne);
        std::string_view racine = Champ(ligne);
        std::string_view point = Champ(ligne);
        std::size_t deuxPoints = numeros.find(':');
        if (deuxPoints == std::string_view::npos || point.empty()) continue;
        Montage m;
        if (!LireNombre(numeros.substr(0, deuxPoints), m.Majeur) ||
            !LireNombre(numeros.substr(deuxPoints + 1), m.Mineur))
            continue;
        // Sans numéro lisible, le montage ne se distingue que par son périphérique.
        if (!LireNombre(identifiant, m.Identifiant)) m.Identifiant = 0;
        // Options puis champs facultatifs jusqu'au séparateur « - ».
        bool separateur = false;
        // The number of optional fields varies, so the type can only be found by looking for the
        // separator, not by position.
        while (!ligne.empty()) {
            if (Champ(ligne) == "-") {
                separateur = true;
                break;
            }
        }
        if (!separateur) continue;
        std::string_view type = Champ(ligne);
        std::string_view source = Champ(ligne);
        if (type.empty()) continue;
        // Unescaping has to wait until the fields are cut, otherwise a space inside a path would
        // split it in two.
        m.Racine = Desechapper(racine);
        m.Point = Desechapper(point);
        m.Type = Desechapper(type);
        m.Source = Desechapper(source);
        montages.push_back(std::move(m));
    }
    return montages;
}

bool EstTypeDistant(std::string_view type) {
    static const std::set<std::string_view, std::less<>> distants = {
        "nfs",         "nfs4",        "cifs",      "smb3",          "smbfs",
        "ncpfs",       "9p",          "afs",       "ceph",          "glusterfs",
        "lustre",      "davfs",       "sshfs",     "fuse.sshfs",    "fuse.glusterfs",
        "fuse.rclone", "fuse.davfs2", "fuse.s3fs", "fuse.smbnetfs", "fuse.curlftpfs"};
    return distants.count(type) != 0;
}

bool EstTypeCederom(std::string_view type) { return type == "iso9660" || type == "udf"; }

bool EstTypeMemoire(std::string_view type) { return type == "tmpfs" || type == "ramfs"; }

bool EstTypeLent(std::string_view type) { return EstTypeDistant(type) || type.starts_with("fuse"); }

bool EstSystemeReel(const Montage& m) {
    if (EstTypeMemoire(m.Type) || m.Type == "devtmpfs") return false;
    // Images en lecture seule (paquets snap) : toujours pleines, sans intérêt.
    if (m.Type == "squashfs") return false;
    // Remote types are accepted before the device test, because their source is not under /dev/
    // and their major number is usually 0.
    if (EstTypeDistant(m.Type)) return true;
    // Either sign is enough: btrfs reports major 0 but names a /dev/ source, whereas proc has
    // neither and is rejected.
    return m.Source.starts_with("/dev/") || m.Majeur != 0;
}

// ---------------------------------------------------------------------------
TableMontages::TableMontages(std::string chemin) : chemin_(std::move(chemin)) {}

TableMontages::~TableMontages() {
    if (fd_ >= 0) ::close(fd_);
}

// A failed open returns false and is tried again at the next call.
bool TableMontages::Changee() {
    if (fd_ < 0) {
        fd_ = ::open(chemin_.c_str(), O_RDONLY | O_CLOEXEC);
        return fd_ >= 0;
    }
    // Le noyau signale un changement de la table par POLLPRI|POLLERR.
    pollfd p{fd_, POLLPRI, 0};
    // A zero timeout makes this a query that does not wait. POLLERR is reported without being
    // requested in events.
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR));
}

std::vector<Montage> TableMontages::Lire() {
    tampon_.clear();
    if (fd_ < 0) return {};
    char bloc[8192];
    off_t position = 0;
    for (;;) {
        // The explicit offset rereads the table from 0 at each Lire, although the descriptor stays
        // open between calls.
        ssize_t n = ::pread(fd_, bloc, sizeof bloc, position);
        if (n <= 0) break;
        tampon_.append(bloc, static_cast<std::size_t>(n));
        position += n;
    }
    return parseMountinfo(tampon_);
}
