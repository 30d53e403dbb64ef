"""Quello che la gabbia chiede direttamente al kernel, senza programmi in mezzo:
la cartella di lavoro come tmpfs piccolo, il cgroup della memoria, un
portachiavi vuoto. Lo usa gabbia.py.

La cartella di lavoro (Area) e' un tmpfs con un limite di spazio e di voci
(file e cartelle): riempire il disco o fare milioni di cartelle si ferma li',
e alla fine non c'e' nulla da cancellare, il kernel lo butta intero. Dentro ci
sono lavoro/ (la cartella del programma), tmp/ (la sua /tmp) e shm/ (la sua
/dev/shm, dove libfaketime tiene i suoi semafori).

Per montarlo la verifica entra, una volta, in un namespace di mount suo (da
utente normale anche in un namespace utente, in cui il suo uid resta lo
stesso): i tmpfs che monta non li vede nessun altro, e se la verifica muore
spariscono con lei. bwrap, che parte da li', li trova.

Il cgroup della memoria (Bilancio) mette un limite a tutti i processi di un
programma insieme; si puo' fare solo da root, con cgroup v1 (il controller
memory in /sys/fs/cgroup/memory) o v2 (memory.max).
"""

import ctypes
import errno
import os
import platform
import threading
import time

NOBODY = 65534
DA_ROOT = os.geteuid() == 0

_libc = ctypes.CDLL(None, use_errno=True)
_libc.mount.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_ulong, ctypes.c_char_p]
_libc.umount2.argtypes = [ctypes.c_char_p, ctypes.c_int]
MS_NOSUID, MS_NODEV, MS_NOEXEC, MS_REC, MS_PRIVATE = 2, 4, 8, 1 << 14, 1 << 18
MNT_DETACH = 2
CLONE_NEWNS, CLONE_NEWUSER = 0x00020000, 0x10000000
KEYCTL = {"x86_64": 250, "aarch64": 219}.get(platform.machine())
KEYCTL_JOIN_SESSION_KEYRING = 1


def _controlla(r, cosa):
    if r != 0:
        e = ctypes.get_errno()
        raise OSError(e, f"{cosa}: {os.strerror(e)}")


def monta_tmpfs(punto, byte, voci, proprietario=None):
    opzioni = f"size={byte},nr_inodes={voci},mode=0755"
    if proprietario is not None:
        opzioni += f",uid={proprietario},gid={proprietario}"
    # il nome del tmpfs e' il suo posto: nel mountinfo dei processi si vede di chi sono
    _controlla(_libc.mount(os.fsencode(punto), os.fsencode(punto), b"tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                           opzioni.encode()), "mount tmpfs")


def stacca(punto):
    _libc.umount2(os.fsencode(punto), MNT_DETACH)


def portachiavi_nuovo():
    """Un portachiavi di sessione nuovo e vuoto per questo processo (e i suoi
    figli): quello di chi verifica (pam_keyinit) non si eredita."""
    if KEYCTL is not None:
        _libc.syscall(KEYCTL, KEYCTL_JOIN_SESSION_KEYRING, None)


# --- il namespace della verifica ---------------------------------------------------

_proprio = None  # vero quando la verifica e' nel suo namespace di mount


def _entra_in_un_namespace_proprio():
    uid, gid = os.getuid(), os.getgid()
    _controlla(_libc.unshare(CLONE_NEWNS if DA_ROOT else CLONE_NEWUSER | CLONE_NEWNS), "unshare")
    if not DA_ROOT:
        for nome, testo in (("setgroups", "deny"), ("uid_map", f"{uid} {uid} 1"), ("gid_map", f"{gid} {gid} 1")):
            with open(f"/proc/self/{nome}", "w") as f:
                f.write(testo)
    # i mount fatti qui non escono verso la macchina
    _controlla(_libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None), "mount privato")


def namespace_proprio():
    """Porta la verifica, una volta, in un namespace di mount suo in cui puo'
    montare. Prima si prova in un figlio: se non riesce, la verifica resta
    com'era e si solleva OSError."""
    global _proprio
    if _proprio is None:
        _proprio = False
        pid = os.fork()
        if pid == 0:
            stato = 1
            try:
                _entra_in_un_namespace_proprio()
                monta_tmpfs("/", 1 << 20, 16)  # e montare: nel namespace del figlio, che esce subito
                stato = 0
            except BaseException:
                pass
            os._exit(stato)
        if os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]) != 0:
            raise OSError(errno.EPERM, "non si fa un namespace di mount (e utente) per la verifica")
        _entra_in_un_namespace_proprio()
        _proprio = True
    if not _proprio:
        raise OSError(errno.EPERM, "non si fa un namespace di mount (e utente) per la verifica")


# --- la cartella di lavoro -------------------------------------------------------

class Area:
    """Un tmpfs di `byte` byte e `voci` voci, con lavoro/, tmp/ e shm/, montato
    al suo posto nel namespace della verifica; con tmpfs=False una cartella
    normale (senza bwrap). `prepara(f)` fa f(lavoro) (i file del caso) prima
    dell'avvio; `lavoro` e' la cartella del programma, che resta leggibile
    anche dopo la fine della gabbia, finche' l'area non si chiude."""

    def __init__(self, punto, tmpfs, byte, voci):
        self.punto, self.tmpfs = punto, tmpfs
        os.mkdir(punto, 0o755)
        proprietario = NOBODY if DA_ROOT else None
        if tmpfs:
            monta_tmpfs(punto, byte, voci, proprietario)
        for nome, modo in (("lavoro", 0o755), ("tmp", 0o1777), ("shm", 0o1777)):
            c = os.path.join(punto, nome)
            os.mkdir(c)
            os.chmod(c, modo)
            if proprietario is not None:
                os.chown(c, proprietario, proprietario)
        self.lavoro = os.path.join(punto, "lavoro")

    def prepara(self, f):
        f(self.lavoro)
        if DA_ROOT:  # i file del caso sono del programma, che gira come nobody
            for voce in os.listdir(self.lavoro):
                os.lchown(os.path.join(self.lavoro, voce), NOBODY, NOBODY)

    def chiudi(self, rimuovi):
        """Il tmpfs sparisce (o la cartella si cancella con `rimuovi`)."""
        if self.tmpfs:
            stacca(self.punto)
            try:
                os.rmdir(self.punto)
            except OSError:
                pass
        else:
            rimuovi(self.punto)


# --- il cgroup della memoria -------------------------------------------------------

_base = None  # (versione, cartella) dei cgroup della memoria, "" se non si puo'
_mio = {}  # versione -> il cgroup.procs del cgroup in cui sta la verifica


_base_lucchetto = threading.Lock()  # casi in parallelo: uno prova, gli altri aspettano la risposta


def base_dei_cgroup():
    """(1 o 2, la cartella in cui fare i cgroup), o None se qui non si puo'."""
    global _base
    with _base_lucchetto:
        if _base is None:
            trovata = ""
            if DA_ROOT:
                for versione, cartella in _candidate():
                    prova = os.path.join(cartella, f"verifica-prova-{os.getpid()}")
                    try:
                        os.mkdir(prova)
                        os.rmdir(prova)
                    except OSError:
                        continue
                    trovata = (versione, cartella)
                    break
            _base = trovata
    return _base or None


def _candidate():
    try:
        with open("/proc/self/cgroup") as f:
            righe = [r.rstrip("\n").split(":", 2) for r in f]
    except OSError:
        return
    mio = {c: p for _, cc, p in righe for c in cc.split(",")}
    v1 = "/sys/fs/cgroup/memory"
    if "memory" in mio and os.path.exists(os.path.join(v1, "memory.limit_in_bytes")):
        # dentro il nostro: in un contenitore e' quello che ci e' dato
        _mio[1] = os.path.join(v1, mio["memory"].lstrip("/"), "cgroup.procs")
        yield 1, os.path.dirname(_mio[1])
    v2 = "/sys/fs/cgroup"
    try:
        with open(os.path.join(v2, "cgroup.controllers")) as f:
            controller = f.read().split()
    except OSError:
        controller = []
    if "memory" in controller and "" in mio:
        _mio[2] = os.path.join(v2, mio[""].lstrip("/"), "cgroup.procs")
        try:
            with open(os.path.join(v2, "cgroup.subtree_control"), "w") as f:
                f.write("+memory")
            yield 2, v2
        except OSError:
            pass


class Bilancio:
    """Un cgroup della memoria: tutti i processi di una gabbia insieme hanno al
    piu' `byte` byte (la memoria del kernel e i file del tmpfs compresi), senza
    swap. Le gabbie, una dopo l'altra, usano lo stesso: farne uno a gabbia
    costerebbe qualche millisecondo ogni volta."""

    _numero = 0

    def __init__(self, byte):
        versione, base = base_dei_cgroup()
        Bilancio._numero += 1
        self.versione = versione
        self.cartella = os.path.join(base, f"verifica-{os.getpid()}-{Bilancio._numero}")
        os.mkdir(self.cartella)
        if versione == 1:
            self._scrivi("memory.limit_in_bytes", byte)
            if os.path.exists(os.path.join(self.cartella, "memory.memsw.limit_in_bytes")):
                self._scrivi("memory.memsw.limit_in_bytes", byte)
        else:
            self._scrivi("memory.max", byte)
            if os.path.exists(os.path.join(self.cartella, "memory.swap.max")):
                self._scrivi("memory.swap.max", 0)
        self.procs = os.path.join(self.cartella, "cgroup.procs")
        self.mio = _mio[versione]

    def _scrivi(self, nome, valore):
        with open(os.path.join(self.cartella, nome), "w") as f:
            f.write(str(valore))

    def avvia(self, avvio):
        """avvio() con la verifica stessa per un momento nel cgroup: il processo
        che nasce li' (bwrap) e i suoi discendenti ci restano. Cosi' non serve
        un preexec_fn, che costa una decina di millisecondi a ogni avvio."""
        _sposta(self.procs)
        try:
            return avvio()
        finally:
            _sposta(self.mio)

    def uccisi(self):
        """Quante volte il kernel ha ucciso un processo perche' la memoria era finita."""
        nome = "memory.oom_control" if self.versione == 1 else "memory.events"
        try:
            with open(os.path.join(self.cartella, nome)) as f:
                for riga in f:
                    campi = riga.split()
                    if len(campi) == 2 and campi[0] == "oom_kill":
                        return int(campi[1])
        except (OSError, ValueError):
            pass
        return 0

    def chiudi(self):
        """Il cgroup se ne va, appena l'ultimo processo e' uscito (alla fine)."""
        limite = time.monotonic() + 2
        while True:
            try:
                os.rmdir(self.cartella)
                return
            except FileNotFoundError:
                return
            except OSError:
                if time.monotonic() > limite:
                    return
                time.sleep(0.005)


def _sposta(procs):
    fd = os.open(procs, os.O_WRONLY)
    try:
        os.write(fd, str(os.getpid()).encode())
    finally:
        os.close(fd)
