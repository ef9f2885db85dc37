#!/usr/bin/env python3
"""Moniplex à côté de conky et de GKrellM, dans une seule passe.

Chaque programme tourne seul sous un Xvfb privé, avec un bus de session, à
chaque intervalle (1 s, 100 ms, 10 ms, 1 ms), en passes entrelacées. La mesure
de démarrage, de pic de mémoire et de processeur est celle de runmeasure
(../shared/bench) ; par-dessus, ce script relit lui-même, au milieu de la
fenêtre de mesure, le temps d'ordonnanceur (ns) du programme et du serveur X
et le nombre de rafraîchissements vraiment faits (countshim.so), pour diviser
par eux ; à 1 s, il note aussi la mémoire privée (smaps).

    python3 bench/comparer_pairs.py --programme build/moniplex [--reps 3]
        [--rapide] [--seuls moniplex,conky,gkrellm] [--intervalles 1000,100,10,1]
        [--banc ../shared/bench] [--sortie DOSSIER] [--lignes-linux]
        [--variante NOM=PROGRAMME[:VAR=valeur...]]...   (autre Moniplex, même passe)

--lignes-linux : Moniplex montre aussi processeur, échange, température,
batterie et réseau, et conky (sur une copie de conky.conf) le processeur, sa
barre et l'échange libre ; GKrellM ne change pas. Essai rapide de bout en bout :

    python3 bench/comparer_pairs.py --programme build/moniplex --lignes-linux --rapide --reps 1

Sort un tableau Markdown (médianes) et les rapports.
"""
import argparse
import glob
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))


def lire(chemin):
    try:
        with open(chemin) as f:
            return f.read()
    except OSError:
        return ""


def session(sid):
    """Processus de la session sid."""
    pids = []
    for d in os.listdir("/proc"):
        if not d.isdigit():
            continue
        s = lire(f"/proc/{d}/stat")
        fin = s.rfind(")")
        champs = s[fin + 2:].split() if fin >= 0 else []
        if len(champs) > 3 and int(champs[3]) == sid:
            pids.append(int(d))
    return pids


def ordonnanceur_ns(pids):
    total = 0
    for p in pids:
        for t in glob.glob(f"/proc/{p}/task/*/schedstat"):
            v = lire(t).split()
            if v:
                total += int(v[0])
    return total


def comptes(dossier, sid):
    try:
        with open(os.path.join(dossier, f"{sid}.cnt"), "rb") as f:
            b = f.read(16)
        return int.from_bytes(b[:8], "little"), int.from_bytes(b[8:16], "little")
    except OSError:
        return None


def prives_kio(pid, cles=("Private_Dirty:",)):
    """Pages privées de smaps, en Kio : les sales par défaut (tas, piles, données
    relogées des bibliothèques), que nul autre processus ne peut partager ; les
    pages propres d'une bibliothèque ne sont « privées » que tant qu'aucun autre
    programme ne la charge."""
    total = 0
    for ligne in lire(f"/proc/{pid}/smaps").splitlines():
        if ligne.startswith(cles):
            total += int(ligne.split()[1])
    return total


def construire(banc, travail):
    shim = os.path.join(travail, "countshim.so")
    subprocess.run(["gcc", "-O2", "-shared", "-fPIC", "-o", shim,
                    os.path.join(banc, "countshim.c"), "-ldl"], check=True)
    mesure = os.path.join(travail, "runmeasure")
    subprocess.run(["g++", "-O2", "-std=c++17", "-o", mesure,
                    os.path.join(banc, "runmeasure.cpp"), "-lX11"], check=True)
    return shim, mesure


def demarrer_x(travail):
    for n in range(91, 131):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            break
    else:
        sys.exit("aucun écran X libre de :91 à :130")
    ecran = f":{n}"
    journal = open(os.path.join(travail, "xvfb.log"), "w")
    x = subprocess.Popen(["Xvfb", ecran, "-screen", "0", "1280x1280x24", "-nolisten", "tcp",
                          "-noreset"], stdout=journal, stderr=journal)
    for _ in range(200):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return x, ecran
        time.sleep(0.05)
    sys.exit("Xvfb ne démarre pas")


def demarrer_bus(travail):
    if not shutil.which("dbus-daemon"):
        return None, None
    p = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                        "--print-pid=1"], capture_output=True, text=True, check=True)
    adresse, pid = p.stdout.split()[:2]
    return adresse, int(pid)


# Les lignes de Moniplex qui ne sont pas celles de Windows 3.1, et ce que
# conky peut en montrer (l'échange libre y est peut-être déjà).
CLES_LIGNES_LINUX = ("Processeur", "JaugeProcesseur", "Echange", "JaugeEchange", "Temperature",
                     "Batterie", "Reseau")
LIGNES_CONKY = ("CPU ${cpu}%", "${cpubar}", "Swap free ${swapfree}")


def config_conky(texte, ms, lignes_linux):
    """Le conky.conf du banc pour un intervalle ; le fichier partagé n'est que lu."""
    intervalle = "update_interval = 1.0,"
    if intervalle not in texte:
        # Sans elle, chaque passe tournerait à 1 s sans qu'on le voie.
        sys.exit(f"conky.conf : pas de ligne « {intervalle} » à remplacer")
    texte = texte.replace(intervalle, f"update_interval = {ms / 1000:g},")
    if lignes_linux:
        fin = texte.rfind("]];")
        if fin < 0:
            sys.exit("conky.conf : pas de fin « ]]; » au texte de conky")
        variable = lambda l: l[l.index("${"):l.index("}") + 1]
        ajout = "".join(l + "\n" for l in LIGNES_CONKY if variable(l) not in texte)
        texte = texte[:fin] + ajout + texte[fin:]
    return texte


def ini_moniplex(ms, lignes_linux):
    lignes = ["[Config]", f"Rafraichissement={ms}"]
    if lignes_linux:
        lignes += [f"{cle}=Oui" for cle in CLES_LIGNES_LINUX]
    return "".join(l + "\r\n" for l in lignes).encode()


def les_passes(args, travail, banc):
    """(nom, programme, intervalle ms, commande) de chaque passe."""
    passes = []
    for ms in args.intervalles:
        if "conky" in args.seuls:
            conf = os.path.join(travail, f"conky-{ms}.conf")
            texte = lire(os.path.join(banc, "conky.conf"))
            with open(conf, "w") as f:
                f.write(config_conky(texte, ms, args.lignes_linux))
            passes.append(("conky", ms, ["conky", "-c", conf], None))
        if "gkrellm" in args.seuls:
            maison = os.path.join(travail, f"gkrellm-{ms}")
            os.makedirs(os.path.join(maison, ".gkrellm2"), exist_ok=True)
            texte = lire(os.path.join(banc, "gkrellm-user-config"))
            with open(os.path.join(maison, ".gkrellm2", "user-config"), "w") as f:
                f.write(texte.replace("@HZ@", str(max(1, round(1000 / ms)))))
            passes.append(("gkrellm", ms, ["gkrellm"], maison))
        for nom, programme, env in args.variantes:
            conf = os.path.join(travail, f"{nom}-{ms}")
            os.makedirs(os.path.join(conf, "moniplex"), exist_ok=True)
            with open(os.path.join(conf, "moniplex", "Moniplex.ini"), "wb") as f:
                f.write(ini_moniplex(ms, args.lignes_linux))
            passes.append((nom, ms, ["env", f"XDG_CONFIG_HOME={conf}", *env, programme], None))
    return passes


def une_passe(args, mesure, ecran, xvfb, env, passe, duree, travail, rep):
    nom, ms, commande, maison = passe
    env = dict(env)
    env["HOME"] = maison or os.path.join(travail, "maison")
    # Un dossier d'exécution neuf : l'instance unique ne voit pas la passe d'avant.
    env["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(dir=travail, prefix="run-")
    os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
    for f in glob.glob(os.path.join(args.comptes, "*.cnt")):
        os.unlink(f)
    avant = set()
    journal = os.path.join(travail, f"{nom}-{ms}-{rep}.log")
    t0 = time.monotonic()
    rm = subprocess.Popen([mesure, "--display", ecran, "--xpid", str(xvfb.pid),
                           "--warmup", str(args.chauffe), "--duration", str(duree),
                           "--count-dir", args.comptes, "--log", journal, "--",
                           "env", "-i", *[f"{k}={v}" for k, v in env.items()], *commande],
                          stdout=subprocess.PIPE, text=True)
    # Relevés à nous, au milieu de la fenêtre de runmeasure.
    debut = t0 + args.chauffe + 0.5
    fin = t0 + args.chauffe + duree - 0.3
    time.sleep(max(0, debut - time.monotonic()))
    fichiers = glob.glob(os.path.join(args.comptes, "*.cnt"))
    sid = int(os.path.basename(fichiers[0])[:-4]) if fichiers else None
    r = {"nom": nom, "ms": ms}
    if sid:
        pids = session(sid)
        a = (time.monotonic(), ordonnanceur_ns(pids), ordonnanceur_ns([xvfb.pid]), comptes(args.comptes, sid))
        time.sleep(max(0, fin - time.monotonic()))
        pids = session(sid)
        b = (time.monotonic(), ordonnanceur_ns(pids), ordonnanceur_ns([xvfb.pid]), comptes(args.comptes, sid))
        if ms >= 1000:
            # Le processus du programme : le plus gros de la session.
            r["prive_kio"] = max((prives_kio(p) for p in pids), default=None)
            r["prive_tout_kio"] = max((prives_kio(p, ("Private_Clean:", "Private_Dirty:")) for p in pids),
                                      default=None)
            if nom.startswith("moniplex") and args.detail and pids:
                principal = max(pids, key=prives_kio)
                r["detail"] = subprocess.run(
                    [sys.executable, os.path.join(args.banc, "smaps_breakdown.py"), str(principal),
                     f"{nom} {ms} ms"], capture_output=True, text=True).stdout
        r["cpu_par_s"] = (b[1] - a[1]) / 1e9 / (b[0] - a[0])
        if a[3] and b[3]:
            n = b[3][0] - a[3][0]
            r["rafraichissements_s"] = n / (b[0] - a[0])
            r["images_par_raf"] = (b[3][1] - a[3][1]) / n if n else None
            if n:
                r["cpu_us"] = (b[1] - a[1]) / 1000 / n
                r["x_us"] = (b[2] - a[2]) / 1000 / n
    sortie, _ = rm.communicate()
    for jeton in sortie.split():
        if "=" in jeton:
            k, v = jeton.split("=", 1)
            r[k] = v
    return r


def med(valeurs):
    valeurs = [v for v in valeurs if v is not None]
    return statistics.median(valeurs) if valeurs else None


def f(v, forme="{:.0f}"):
    return "—" if v is None else forme.format(v)


def rapport(resultats, args):
    par = {}
    for r in resultats:
        par.setdefault((r["nom"], r["ms"]), []).append(r)

    def m(nom, ms, cle, conv=float):
        vals = []
        for r in par.get((nom, ms), []):
            v = r.get(cle)
            if v in (None, "NA"):
                continue
            vals.append(conv(v))
        return med(vals)

    pairs_ = [n for n in ("conky", "gkrellm") if n in args.seuls]
    nous = [v[0] for v in args.variantes]
    noms = pairs_ + nous
    # Un rapport par pair et par Moniplex : ce que le pair coûte de plus.
    rapports_ = [(p, n) for n in nous for p in pairs_]
    lignes = ["CPU par rafraîchissement vraiment fait (µs, temps d'ordonnanceur du programme, "
              "+ celui du serveur X), médianes de %d passes ; rafraîchissements par seconde%s." %
              (args.reps, " ; avec les lignes Linux" if args.lignes_linux else ""),
              "Rapports entre parenthèses : l'un des deux ne suit pas, ils comparent des "
              "rafraîchissements faits à des fréquences différentes.",
              "",
              "| " + " | ".join(["intervalle", *noms, *(f"{p} / {n}" for p, n in rapports_)]) + " |",
              "|---|" + "---|" * (len(noms) + len(rapports_))]
    for ms in args.intervalles:
        cases, totaux, lents = [], {}, set()
        for nom in noms:
            cpu, x, n = m(nom, ms, "cpu_us"), m(nom, ms, "x_us"), m(nom, ms, "rafraichissements_s")
            if cpu is not None and x is not None:
                totaux[nom] = cpu + x
            # Un pair qui ne suit pas fait moins de la moitié des rafraîchissements demandés.
            charge = m(nom, ms, "cpu_par_s")
            suit = n is not None and n >= 0.5 * 1000 / ms and (charge is None or charge < 0.9)
            if n is not None and not suit:
                lents.add(nom)
            cases.append(f"{f(cpu)} (+{f(x)}), {f(n, '{:.1f}')}/s" + ("" if suit or n is None else " ne suit pas"))
        rapports = []
        for p, n in rapports_:
            if p not in totaux or not totaux.get(n):
                rapports.append("—")
            elif p in lents or n in lents:
                rapports.append(f"({totaux[p] / totaux[n]:.1f}×)")
            else:
                rapports.append(f"{totaux[p] / totaux[n]:.1f}×")
        lignes.append("| " + " | ".join([f"{ms} ms", *cases, *rapports]) + " |")
    ms1 = max(args.intervalles)
    for titre, cle, conv, forme in (
            ("mémoire privée sale (smaps, MiB)", "prive_kio", lambda v: float(v) / 1024, "{:.1f}"),
            ("privée, propre comprise (MiB)", "prive_tout_kio", lambda v: float(v) / 1024, "{:.1f}"),
            ("pic de RSS (MiB)", "hwm_kib", lambda v: float(v) / 1024, "{:.1f}"),
            ("démarrage jusqu'à la fenêtre (ms)", "startup_ms", float, "{:.0f}"),
            ("images poussées au serveur X par rafraîchissement", "images_par_raf", float, "{:.2f}")):
        lignes.append("| " + " | ".join([titre, *(f(m(nom, ms1, cle, conv), forme) for nom in noms),
                                         *([""] * len(rapports_))]) + " |")
    print("\n".join(lignes))
    for r in resultats:
        if r.get("detail"):
            print()
            print(r["detail"])
            break


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--programme", default=os.path.join(ICI, "..", "build", "moniplex"))
    p.add_argument("--banc", default=os.path.join(ICI, "..", "..", "shared", "bench"))
    p.add_argument("--reps", type=int, default=3)
    p.add_argument("--rapide", action="store_true", help="durées divisées par 6")
    p.add_argument("--duree", type=float, help="durée de chaque passe (s)")
    p.add_argument("--chauffe", type=float, default=2.0)
    p.add_argument("--seuls", default="conky,gkrellm,moniplex")
    p.add_argument("--intervalles", default="1000,100,10,1")
    p.add_argument("--sortie")
    p.add_argument("--sans-detail", dest="detail", action="store_false")
    p.add_argument("--lignes-linux", action="store_true",
                   help="lignes processeur, échange, température, batterie, réseau (et leurs pendants conky)")
    p.add_argument("--env", action="append", default=[], help="VAR=valeur pour Moniplex (essais)")
    p.add_argument("--variante", action="append", default=[],
                   help="NOM=PROGRAMME[:VAR=valeur...] : un autre Moniplex mesuré dans la même passe")
    args = p.parse_args()
    args.seuls = args.seuls.split(",")
    args.variantes = []
    if "moniplex" in args.seuls:
        args.variantes.append(("moniplex", os.path.abspath(args.programme), args.env))
    for v in args.variante:
        nom, _, reste = v.partition("=")
        programme, *env = reste.split(":")
        args.variantes.append((nom, os.path.abspath(programme), env))
    args.intervalles = [int(v) for v in args.intervalles.split(",")]
    args.banc = os.path.abspath(args.banc)
    for outil in ("Xvfb", "gcc", "g++") + tuple(n for n in ("conky", "gkrellm") if n in args.seuls):
        if not shutil.which(outil):
            sys.exit(f"il manque {outil} (voir ../shared/bench/README.md)")
    if not os.path.exists(os.path.join(args.banc, "runmeasure.cpp")):
        sys.exit(f"pas de banc des pairs dans {args.banc}")

    travail = args.sortie or tempfile.mkdtemp(prefix="mpx-pairs-")
    os.makedirs(travail, exist_ok=True)
    args.comptes = os.path.join(travail, "comptes")
    os.makedirs(args.comptes, exist_ok=True)
    os.makedirs(os.path.join(travail, "maison"), exist_ok=True)
    shim, mesure = construire(args.banc, travail)
    # Un programme tout juste copié a ses pages encore sales dans le cache :
    # smaps les compterait comme mémoire privée.
    os.sync()
    xvfb, ecran = demarrer_x(travail)
    adresse, bus = demarrer_bus(travail)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": os.environ.get("LANG", "C.UTF-8"),
           "DISPLAY": ecran, "LD_PRELOAD": shim, "COUNT_DIR": args.comptes}
    if adresse:
        env["DBUS_SESSION_BUS_ADDRESS"] = adresse
    resultats = []
    try:
        passes = les_passes(args, travail, args.banc)
        for rep in range(1, args.reps + 1):
            for passe in passes:
                duree = args.duree or (60 if passe[1] >= 1000 else 30)
                if args.rapide and not args.duree:
                    duree = max(5, duree / 6)
                print(f"[{rep}/{args.reps}] {passe[0]} {passe[1]} ms ({duree:g} s)", file=sys.stderr)
                r = une_passe(args, mesure, ecran, xvfb, env, passe, duree, travail, rep)
                print("    " + " ".join(f"{k}={v if not isinstance(v, float) else round(v, 1)}"
                                        for k, v in r.items() if k != "detail"), file=sys.stderr)
                resultats.append(r)
                time.sleep(1)
    finally:
        xvfb.terminate()
        xvfb.wait()
        if bus:
            os.kill(bus, signal.SIGTERM)
    rapport(resultats, args)
    print(f"\n(rapports des passes : {travail})", file=sys.stderr)


if __name__ == "__main__":
    main()
