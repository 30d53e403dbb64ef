"""La gabbia in cui gira il codice degli studenti: il compilatore e i programmi.

Con bubblewrap (bwrap) ogni esecuzione ha i suoi namespace e vede solo quello
che serve per compilare ed eseguire: /usr (programmi e librerie), pochi file
di /etc (la cache del linker dinamico, le alternative di Debian), il suo /dev
(in sola lettura) e il suo /proc, la cartella di lavoro /lavoro, /tmp e /dev/shm. Non vede il progetto,
la cartella della classe, gli altri studenti, le cartelle personali, /var,
/opt, /srv, /mnt, /media; il compilatore vede solo il sorgente da compilare.
Non c'e' rete; il portachiavi del kernel e' nuovo e vuoto, e un filtro seccomp
(filtro.py) rifiuta le chiamate di sistema che portano fuori. Quando il primo
processo della gabbia finisce, o la verifica la chiude, il kernel ferma tutti
gli altri: nessuno le sopravvive, nemmeno chi si stacca con setsid. Da root il
comando gira come nobody (che non legge i file di root).

La cartella di lavoro e la /tmp della gabbia stanno in un tmpfs piccolo
(nucleo.Area), montato nel namespace di mount della verifica: spazio e numero
di file limitati, e alla fine sparisce intero.
La memoria di tutti i processi di una gabbia insieme la limita un cgroup
(nucleo.Bilancio), dove si puo' (da root); altrimenti ogni processo ha la sua
parte e i processi sono meno. Tempo di CPU, dimensione dei file e processi li
mette prlimit.

Dove bwrap non puo' girare (un kernel senza namespace utente, un chroot) si
dice in una riga e restano i limiti soltanto: un gruppo di processi da
chiudere alla fine, come nobody se si e' root, in una cartella normale.

Lo stato della gabbia si legge in /proc, senza orologi: "legge" (tutti i
processi dormono e uno aspetta in una lettura dal terminale), "attivo" (uno
calcola), "dorme" (tutti dormono, ma nessuno legge dal terminale: una pausa,
un file speciale...), "finito".
"""

import atexit
import errno
import fcntl
import json
import os
import platform
import pty
import resource
import select
import shutil
import signal
import stat
import struct
import subprocess
import termios
import threading
import time
from typing import NamedTuple

import filtro
import nucleo

NOBODY = nucleo.NOBODY
DA_ROOT = nucleo.DA_ROOT
PATH = "/usr/local/bin:/usr/bin:/bin"
RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LAVORO = "/lavoro"  # la cartella di lavoro, dentro la gabbia


class Limiti(NamedTuple):
    memoria: int  # byte di memoria di tutti i processi insieme (cgroup) e di ognuno (spazio di indirizzamento)
    cpu: int  # secondi di CPU di ogni processo
    file: int  # byte di ogni file scritto
    processi: int  # processi in vita insieme
    disco: int  # byte della cartella di lavoro e di /tmp, insieme
    voci: int  # file e cartelle nella cartella di lavoro e in /tmp, insieme
    soli: tuple  # senza cgroup: (processi, byte di spazio di indirizzamento di ognuno)
    spazio: bool = True  # anche il limite dello spazio di indirizzamento di ogni processo


# Un programma degli esercizi usa pochi MB e pochi millisecondi; cc1plus qualche
# centinaio di MB. Senza cgroup il limite di 512 MB si divide fra 8 processi.
PROGRAMMA = Limiti(memoria=512 << 20, cpu=5, file=16 << 20, processi=64, disco=32 << 20, voci=2000,
                   soli=(8, 64 << 20))
# Un eseguibile con AddressSanitizer (le nostre prove, e solo se lo chiedono con
# --sanitizer) riserva terabyte di spazio di indirizzamento: conta solo il cgroup.
PROGRAMMA_SANITIZER = PROGRAMMA._replace(spazio=False)
# Senza cgroup il limite dei processi vale per tutti quelli dell'utente
# insieme: le compilazioni di piu' verifiche in parallelo (una classe, o due
# verifiche insieme) ne avviano ognuna alcuni (cc1, as, collect2, ld), e con 8
# si rubavano il posto ("posix_spawn: Resource temporarily unavailable").
COMPILATORE = Limiti(memoria=1 << 30, cpu=60, file=64 << 20, processi=32, disco=160 << 20, voci=2000,
                     soli=(32, 1 << 30))

# I file di /etc che servono al linker dinamico e ai comandi di Debian (cc e c++
# sono collegamenti in /etc/alternatives).
ETC = ("/etc/ld.so.cache", "/etc/ld.so.conf", "/etc/ld.so.conf.d", "/etc/alternatives", "/etc/localtime")

# Le chiamate di sistema che leggono (numero, e l'argomento 0 e' il descrittore):
# read, readv, pread64.
LETTURE = {"x86_64": {0, 19, 17}, "aarch64": {63, 65, 67}}.get(platform.machine(), set())


class GabbiaGuasta(Exception):
    """La gabbia non e' partita: la verifica non puo' andare avanti."""


# --- bwrap c'e' e funziona? ---------------------------------------------------

_motivo = None  # perche' bwrap non va, "" se va
_motivo_lucchetto = threading.RLock()  # piu' casi in parallelo: la prova si fa una volta, e la si aspetta
_tmpfs = False  # la cartella di lavoro e' un tmpfs (con bwrap) o una cartella normale


def sistema():
    """Le opzioni di bwrap per /usr, i collegamenti della radice (/bin -> usr/bin)
    e i file di /etc che servono."""
    a = ["--ro-bind", "/usr", "/usr"]
    for d in ("bin", "sbin", "lib", "lib32", "lib64", "libx32"):
        p = "/" + d
        if os.path.islink(p):
            a += ["--symlink", os.readlink(p), p]
        elif os.path.isdir(p):
            a += ["--ro-bind", p, p]
    for f in ETC:
        if os.path.exists(f):
            a += ["--ro-bind", f, f]
    # il progetto, se sta sotto /usr, non si vede lo stesso
    if RADICE.startswith("/usr/"):
        a += ["--tmpfs", RADICE]
    return a


def nella_gabbia(leggibile):
    """Dove si vede nella gabbia un file di `leggibili`."""
    return "/" + os.path.basename(leggibile)


def argomenti_bwrap(area, leggibili=(), info=None, filtro_fd=None):
    a = ["bwrap", "--unshare-all", "--unshare-user", "--disable-userns", "--die-with-parent", "--new-session",
         *sistema(), "--proc", "/proc", "--dev", "/dev",
         "--bind", os.path.join(area.punto, "lavoro"), LAVORO, "--bind", os.path.join(area.punto, "tmp"), "/tmp",
         "--bind", os.path.join(area.punto, "shm"), "/dev/shm"]
    for f in leggibili:
        a += ["--ro-bind", f, nella_gabbia(f)]
    a += ["--remount-ro", "/dev", "--remount-ro", "/", "--chdir", LAVORO]
    if info is not None:
        a += ["--info-fd", str(info)]
    if filtro_fd is not None:
        a += ["--seccomp", str(filtro_fd)]
    return a + ["--"]


def senza_gabbia():
    """Perche' qui bwrap non puo' girare (una frase), o None se puo'."""
    global _motivo, _tmpfs
    with _motivo_lucchetto:  # gli altri thread aspettano la prova; questo (dentro _prova) la trova gia' ""
        if _motivo is None:
            _motivo = ""
            if shutil.which("bwrap") is None:
                _motivo = "bwrap non e' installato (pacchetto bubblewrap)"
            elif shutil.which("prlimit") is None:
                _motivo = "manca prlimit (pacchetto util-linux)"
            else:
                try:
                    filtro.bpf()
                except (RuntimeError, OSError, subprocess.SubprocessError) as e:
                    _motivo = str(e)
            if not _motivo:
                try:
                    nucleo.namespace_proprio()
                    _tmpfs = True
                    _motivo = _prova()
                except OSError as e:
                    _motivo = str(e)
            if _motivo:
                _tmpfs = False
    return _motivo or None


def _prova():
    """Una gabbia vera che non fa nulla: "" se va, se no perche'."""
    radice = cartella_temporanea()
    area = None
    try:
        area = Area(radice, "prova", PROGRAMMA)
        g = Gabbia(["true"], area, PROGRAMMA, {"PATH": PATH})
        try:
            limite = time.monotonic() + 30
            while not g.finito() and time.monotonic() < limite:
                g.pompa(0.05)
            g.raccogli_il_resto()
        finally:
            g.uccidi()
        if g.stato != 0:
            righe = bytes(g.uscita).decode("utf-8", "replace").strip().splitlines()
            motivo = (righe[0] if righe else f"stato {g.stato}").removeprefix("bwrap: ")
            return "".join(x if x.isprintable() else "?" for x in motivo)[:160]
        return ""
    except (OSError, GabbiaGuasta, subprocess.SubprocessError) as e:
        return "".join(x if x.isprintable() else "?" for x in str(e))[:160] or "la gabbia non parte"
    finally:
        if area is not None:
            chiudi_area(area)
        rimuovi_temporanea(radice)


# --- che cosa resta da chiudere --------------------------------------------------

_vive = set()  # le gabbie aperte
_cartelle = set()  # le cartelle temporanee da cancellare
_aree = set()  # le cartelle di lavoro aperte
_bilanci = {}  # byte -> il cgroup della memoria con quel limite


def cartella_temporanea(prefisso="verifica-"):
    """Una cartella nuova, cancellata anche se la verifica si interrompe."""
    import tempfile
    c = tempfile.mkdtemp(prefix=prefisso)
    os.chmod(c, 0o755)  # da root il codice gira come nobody e deve arrivarci
    _cartelle.add(c)
    return c


def Area(radice, nome, limiti):
    """Una cartella di lavoro nuova nella radice (nucleo.Area), con lo spazio e
    le voci dei limiti (un tmpfs, se c'e' bwrap); si chiude con chiudi_area."""
    senza_gabbia()
    a = nucleo.Area(os.path.join(radice, nome), _tmpfs, limiti.disco, limiti.voci)
    _aree.add(a)
    return a


def bilancio(byte):
    """Il cgroup della memoria con questo limite (nucleo.Bilancio), uno per verifica."""
    if byte not in _bilanci:
        _bilanci[byte] = nucleo.Bilancio(byte)
    return _bilanci[byte]


def chiudi_area(a):
    a.chiudi(rimuovi)
    _aree.discard(a)


def rimuovi_temporanea(c):
    """Cancella una cartella di cartella_temporanea()."""
    rimuovi(c)
    _cartelle.discard(c)


def chiudi_tutto():
    """Ferma ogni gabbia ancora aperta e cancella le cartelle temporanee: alla
    fine, anche dopo un segnale."""
    for g in list(_vive):
        g.uccidi()
    for a in list(_aree):
        chiudi_area(a)
    for c in list(_cartelle):
        rimuovi_temporanea(c)
    for b in list(_bilanci.values()):
        b.chiudi()
    _bilanci.clear()


# anche chi usa la gabbia da Python (le prove, tempi.py) non lascia nulla
atexit.register(chiudi_tutto)


def rimuovi(percorso):
    """Cancella la cartella con tutto quello che contiene, anche un albero di
    migliaia di cartelle una dentro l'altra (nessuna ricorsione: si scende e si
    risale con percorsi relativi) e cartelle rese illeggibili. Non segue i
    collegamenti. Non solleva eccezioni: quello che non si cancella resta."""
    flag = os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW
    try:
        fd = os.open(percorso, flag)
    except FileNotFoundError:
        return
    except OSError:
        try:
            os.unlink(percorso)
        except OSError:
            pass
        return
    nomi = []  # le cartelle in cui si e' scesi, dalla prima
    try:
        while True:
            try:
                os.fchmod(fd, 0o700)
            except OSError:
                pass
            sotto = None
            try:
                with os.scandir(fd) as voci:
                    for v in voci:
                        try:
                            if v.is_dir(follow_symlinks=False):
                                sotto = v.name
                                break
                            os.unlink(v.name, dir_fd=fd)
                        except OSError:
                            pass
            except OSError:
                pass
            if sotto is not None:
                try:
                    nuovo = os.open(sotto, flag, dir_fd=fd)
                except OSError:
                    try:  # illeggibile: se ne cambiano i permessi
                        os.chmod(sotto, 0o700, dir_fd=fd)
                        nuovo = os.open(sotto, flag, dir_fd=fd)
                    except OSError:
                        sotto = None
                if sotto is not None:
                    os.close(fd)
                    fd = nuovo
                    nomi.append(sotto)
                    continue
            # la cartella e' vuota (o non si svuota): si risale
            if not nomi:
                break
            su = os.open("..", flag, dir_fd=fd)
            os.close(fd)
            fd = su
            try:
                os.rmdir(nomi.pop(), dir_fd=fd)
            except OSError:
                return  # qualcosa non si cancella: inutile ripassare di qui
    except OSError:
        return
    finally:
        os.close(fd)
    try:
        os.rmdir(percorso)
    except OSError:
        pass


def leggi_senza_seguire(percorso, massimo):
    """Il contenuto di un file normale, al piu' `massimo` byte (e uno in piu',
    per sapere se c'era altro), senza seguire un collegamento e senza
    bloccarsi su un file speciale. Rende (contenuto, None) o (None, perche' no)."""
    try:
        fd = os.open(percorso, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
    except FileNotFoundError:
        return None, "non c'e'"
    except OSError as e:
        if e.errno == errno.ELOOP:
            return None, "e' un collegamento simbolico"
        return None, "non si apre"
    try:
        tipo = os.fstat(fd).st_mode
        if not stat.S_ISREG(tipo):
            return None, "e' una cartella" if stat.S_ISDIR(tipo) else "non e' un file normale"
        parti, resta = [], massimo + 1
        while resta > 0:
            pezzo = os.read(fd, min(resta, 1 << 16))
            if not pezzo:
                break
            parti.append(pezzo)
            resta -= len(pezzo)
        return b"".join(parti), None
    except OSError:
        return None, "non si legge"
    finally:
        os.close(fd)


# --- una gabbia ------------------------------------------------------------------

def ambiente_sanitizer(env):
    """L'ambiente di un eseguibile con AddressSanitizer: le opzioni di chi fa
    girare la verifica, e il limite di memoria."""
    opzioni = [x for x in (os.environ.get("ASAN_OPTIONS"), f"hard_rss_limit_mb={PROGRAMMA.memoria >> 20}") if x]
    env = dict(env, ASAN_OPTIONS=":".join(opzioni))
    for k in ("UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if k in os.environ:
            env[k] = os.environ[k]
    return env


def effettivi(limiti, bwrap=True):
    """I limiti per processo: senza cgroup (che si usa solo con bwrap) la
    memoria si divide fra meno processi."""
    if not bwrap or nucleo.base_dei_cgroup() is None:
        processi, memoria = limiti.soli
        return limiti._replace(processi=processi, memoria=memoria)
    return limiti


def opzioni_prlimit(limiti):
    memoria = [f"--as={limiti.memoria}"] if limiti.spazio else []
    return memoria + [f"--cpu={limiti.cpu}:{limiti.cpu + 1}", f"--fsize={limiti.file}",
                      f"--nproc={limiti.processi}", "--core=0"]


def processi_dell_utente(uid):
    quanti = 0
    for d in os.listdir("/proc"):
        if d.isdigit():
            try:
                if os.stat("/proc/" + d).st_uid == uid:
                    quanti += 1
            except OSError:
                pass
    return quanti


def limiti_nel_figlio(limiti, terminale):
    """Senza bwrap: i limiti messi nel figlio, prima di avviare il comando. Il
    limite dei processi vale per l'utente intero: si contano quelli che ha gia'."""
    processi = processi_dell_utente(NOBODY if DA_ROOT else os.getuid()) + limiti.processi

    def imposta():
        if limiti.spazio:
            resource.setrlimit(resource.RLIMIT_AS, (limiti.memoria, limiti.memoria))
        resource.setrlimit(resource.RLIMIT_CPU, (limiti.cpu, limiti.cpu + 1))
        resource.setrlimit(resource.RLIMIT_FSIZE, (limiti.file, limiti.file))
        resource.setrlimit(resource.RLIMIT_NPROC, (processi, processi))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        if terminale:  # il terminale diventa quello di controllo della nuova sessione
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
    return imposta


def campi_stat(pid):
    """I campi di /proc/PID/stat dopo il nome (il primo e' lo stato), o None."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            return f.read().rsplit(b")", 1)[1].split()
    except (OSError, IndexError):
        return None


class Gabbia:
    """Un comando avviato nella gabbia (o, senza bwrap, con i soli limiti).

    Con terminale=True lo standard input e output sono un pseudo-terminale senza
    eco (le risposte si battono con batti), lo standard error una pipe a parte;
    se no lo standard input e' /dev/null e output ed errore vanno insieme in una
    pipe. Quanto arriva si raccoglie in `uscita` ed `errore`, fino a
    `max_uscita` e `max_errore` byte; `byte_uscita` e `righe_uscita` contano
    anche quello che si e' buttato."""

    def __init__(self, comando, area, limiti, env, terminale=False, leggibili=(),
                 max_uscita=None, max_errore=64 << 10):
        """`area`: la cartella di lavoro (Area); `leggibili`: file della macchina
        che la gabbia vede in sola lettura (nella_gabbia(f)), anche nel comando."""
        self.bwrap = senza_gabbia() is None
        limiti = effettivi(limiti, self.bwrap)
        self.limiti = limiti
        self.uscita, self.errore = bytearray(), bytearray()
        self.max_uscita, self.max_errore = max_uscita, max_errore
        self.byte_uscita = self.righe_uscita = 0
        self.stato = None  # stato di uscita, negativo se ucciso da un segnale
        self.fermata = False  # l'ha chiusa la verifica quando era ancora in vita
        self.cpu = 0.0  # il tempo di CPU piu' alto visto, in secondi
        self.iniziale = None  # numero del primo processo della gabbia (bwrap) sulla macchina
        self.ns = None
        self.terminale = self.secondario = None
        self.letture_ignote = False  # /proc/PID/syscall non si legge: lo stato "legge" non si sa
        self.bilancio = None  # il cgroup della memoria
        self.memoria_esaurita = False  # il kernel ha ucciso un processo perche' la memoria era finita
        env = dict(env)
        env.setdefault("PATH", PATH)
        del_padre = []  # i descrittori che il figlio eredita, da chiudere qui dopo l'avvio
        info_r = None
        if self.bwrap:
            info_r, info_w = os.pipe()
            filtro_r, filtro_w = os.pipe()
            os.write(filtro_w, filtro.bpf())
            os.close(filtro_w)
            del_padre = [info_w, filtro_r]
            comando = [nella_gabbia(x) if x in leggibili else x for x in comando]
            argv = (argomenti_bwrap(area, leggibili, info_w, filtro_r)
                    + [shutil.which("prlimit"), *opzioni_prlimit(limiti), "--", *comando])
            avvio = dict(cwd="/", env=env, start_new_session=True, pass_fds=tuple(del_padre))
            try:
                if nucleo.base_dei_cgroup() is not None:
                    self.bilancio = bilancio(limiti.memoria)
                    self.uccisi = self.bilancio.uccisi()
            except OSError as e:
                self._chiudi_tutti(del_padre + [info_r])
                raise GabbiaGuasta(f"il cgroup della memoria non si fa: {e}") from None
            # il portachiavi nuovo e' della verifica, e bwrap lo eredita
            nucleo.portachiavi_nuovo()
            if DA_ROOT:
                avvio.update(user=NOBODY, group=NOBODY, extra_groups=[])
        else:
            # i discendenti lo ereditano: cosi' si ritrovano anche quelli usciti dal gruppo
            self.segno = "%d-%d-%s" % (os.getpid(), time.monotonic_ns(), os.urandom(6).hex())
            env["VERIFICA_ESECUZIONE"] = self.segno
            argv = list(comando)
            avvio = dict(cwd=area.lavoro, env=env, start_new_session=True)
            if DA_ROOT:
                avvio.update(user=NOBODY, group=NOBODY, extra_groups=[])
            avvio["preexec_fn"] = limiti_nel_figlio(limiti, terminale)
        if terminale:
            self.terminale, self.secondario = pty.openpty()
            attributi = termios.tcgetattr(self.terminale)
            attributi[3] &= ~(termios.ECHO | termios.ECHONL)  # niente eco delle risposte
            termios.tcsetattr(self.terminale, termios.TCSANOW, attributi)
            os.set_blocking(self.terminale, False)
            self.pty = os.fstat(self.secondario).st_rdev
            flussi = dict(stdin=self.secondario, stdout=self.secondario, stderr=subprocess.PIPE)
        else:
            flussi = dict(stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            if self.bilancio:
                self.p = self.bilancio.avvia(lambda: subprocess.Popen(argv, **flussi, **avvio))
            else:
                self.p = subprocess.Popen(argv, **flussi, **avvio)
        except (OSError, subprocess.SubprocessError) as e:
            self._chiudi_descrittori()
            self._chiudi_tutti(del_padre + ([info_r] if info_r is not None else []))
            raise GabbiaGuasta(f"non parte: {e}") from None
        _vive.add(self)
        self._chiudi_tutti(del_padre)
        self.fonte = self.terminale if terminale else self.p.stdout.fileno()
        self.aperti = {self.fonte}
        if terminale:
            self.aperti.add(self.p.stderr.fileno())
        for fd in self.aperti:
            os.set_blocking(fd, False)
        if info_r is not None:
            self._leggi_info(info_r)

    @staticmethod
    def _chiudi_tutti(descrittori):
        for fd in descrittori:
            try:
                os.close(fd)
            except OSError:
                pass

    def _leggi_info(self, fd):
        """Il numero (sulla macchina) del primo processo della gabbia, dalle
        informazioni che bwrap scrive appena l'ha avviato."""
        dati, limite = b"", time.monotonic() + 30
        try:
            while time.monotonic() < limite:
                pronti, _, _ = select.select([fd], [], [], limite - time.monotonic())
                if not pronti:
                    break
                pezzo = os.read(fd, 4096)
                if not pezzo:
                    break
                dati += pezzo
        finally:
            os.close(fd)
        if not dati:  # bwrap non e' partito: lo dice sul suo standard error
            self.uccidi()
            righe = bytes(self.errore if self.terminale is not None else self.uscita).decode("utf-8", "replace")
            righe = righe.strip().splitlines()
            raise GabbiaGuasta(righe[0] if righe else "bwrap non ha avviato il programma")
        try:
            self.iniziale = int(json.loads(dati)["child-pid"])
        except (ValueError, KeyError, TypeError):
            # senza il suo primo processo la gabbia non si puo' guardare (ne'
            # fermare): meglio dirlo che scambiarla per un programma fermo
            self.uccidi()
            raise GabbiaGuasta(f"bwrap ha scritto informazioni che non si capiscono: {dati[:100]!r}") from None
        try:
            self.ns = os.readlink(f"/proc/{self.iniziale}/ns/pid")
        except OSError:
            pass  # il programma e' gia' finito, e con lui la gabbia

    # --- i processi -------------------------------------------------------------

    def processi(self):
        """I processi in vita della gabbia (senza il primo di bwrap, che aspetta soltanto)."""
        trovati = []
        for d in os.listdir("/proc"):
            if not d.isdigit():
                continue
            pid = int(d)
            try:
                if self.bwrap:
                    if self.ns is None or pid == self.iniziale or os.readlink(f"/proc/{d}/ns/pid") != self.ns:
                        continue
                else:
                    campi = campi_stat(pid)
                    if campi is None or int(campi[3]) != self.p.pid:  # la sessione
                        continue
            except OSError:
                continue
            trovati.append(pid)
        return trovati

    def _legge_il_terminale(self, pid):
        """Vero se il processo e' fermo in una lettura dal nostro terminale."""
        try:
            with open(f"/proc/{pid}/syscall") as f:
                campi = f.read().split()
        except OSError:
            self.letture_ignote = True
            return False
        if not LETTURE:
            self.letture_ignote = True
            return False
        if len(campi) < 2 or not campi[0].isdigit() or int(campi[0]) not in LETTURE:
            return False
        try:
            return os.stat(f"/proc/{pid}/fd/{int(campi[1], 16)}").st_rdev == self.pty
        except (OSError, ValueError):
            return False

    def situazione(self):
        """"finito", "attivo", "legge" o "dorme" (vedi in cima)."""
        if self.finito():
            return "finito"
        cpu, dormono, legge = 0, True, None
        for pid in self.processi():
            campi = campi_stat(pid)
            if campi is None:
                continue
            cpu += int(campi[11]) + int(campi[12])  # utime, stime
            st = campi[0]
            if st in (b"Z", b"X", b"x"):
                continue
            if st != b"S":
                dormono = False  # R, D: lavora; T: fermato, non aspetta il terminale
            elif self.terminale is not None and legge is None and self._legge_il_terminale(pid):
                legge = pid
        self.cpu = max(self.cpu, cpu / os.sysconf("SC_CLK_TCK"))
        if not dormono:
            return "attivo"
        if legge is not None:
            # una risposta battuta e non ancora letta: il programma sta per svegliarsi
            if select.select([self.secondario], [], [], 0)[0]:
                return "attivo"
            # o letta proprio ora, fra lo sguardo in /proc e select (che la fa
            # arrivare, se era ancora in viaggio): allora non e' piu' fermo li'
            campi = campi_stat(legge)
            if campi is None or campi[0] != b"S" or not self._legge_il_terminale(legge):
                return "attivo"
            return "legge"
        return "dorme"

    # --- ingresso e uscita ---------------------------------------------------------

    def batti(self, dati):
        """Manda i dati al terminale, come battuti alla tastiera."""
        try:
            os.write(self.terminale, dati)
        except OSError:
            pass

    def non_letti(self):
        """Quanti byte battuti il programma non ha ancora letto dal terminale."""
        try:
            return struct.unpack("i", fcntl.ioctl(self.secondario, termios.FIONREAD, b"\0\0\0\0"))[0]
        except (OSError, TypeError):
            return 0

    def pompa(self, secondi):
        """Raccoglie quanto arriva, aspettando al piu' `secondi` che arrivi
        qualcosa; rende quanti byte nuovi sono arrivati sull'uscita."""
        if not self.aperti:
            time.sleep(max(0.0, min(secondi, 0.02)))
            return 0
        pronti, _, _ = select.select(list(self.aperti), [], [], max(0.0, secondi))
        nuovi = 0
        for fd in pronti:
            while True:
                try:
                    dati = os.read(fd, 1 << 16)
                except BlockingIOError:
                    break
                except OSError:  # EIO dal terminale
                    dati = b""
                if not dati:
                    self.aperti.discard(fd)
                    break
                if fd == self.fonte:
                    nuovi += len(dati)
                    self.byte_uscita += len(dati)
                    self.righe_uscita += dati.count(b"\n")
                    tieni = len(dati) if self.max_uscita is None else max(0, self.max_uscita - len(self.uscita))
                    self.uscita += dati[:tieni]
                else:
                    self.errore += dati[:max(0, self.max_errore - len(self.errore))]
        return nuovi

    def finito(self):
        """Vero quando il comando e' terminato (la gabbia intera, con bwrap)."""
        if self.stato is None and self.p.poll() is not None:
            self.stato = self._stato_del_comando(self.p.returncode)
        return self.stato is not None

    def _stato_del_comando(self, r):
        # bwrap rende 128 + il segnale che ha ucciso il comando
        if self.bwrap and 128 < r < 128 + 65:
            return -(r - 128)
        return r

    def raccogli_il_resto(self, secondi=0.3):
        """Dopo la fine: quello che resta da leggere, senza aspettare chi tiene
        ancora aperta la pipe dell'errore oltre `secondi`."""
        limite = time.monotonic() + secondi
        self.pompa(0)
        while self.aperti - {self.terminale} and time.monotonic() < limite:
            self.pompa(limite - time.monotonic())

    # --- la fine ---------------------------------------------------------------

    def uccidi(self):
        """Ferma tutto quello che e' ancora in vita nella gabbia e chiude."""
        if self not in _vive:
            return
        if not self.finito():
            self.fermata = True
        if self.bwrap:
            # il primo processo della gabbia: con lui il kernel ferma tutti gli altri
            if self.iniziale is not None and self.p.poll() is None:
                try:
                    os.kill(self.iniziale, signal.SIGKILL)
                except OSError:
                    pass
            try:
                self.p.wait(2)
            except subprocess.TimeoutExpired:
                self.p.kill()
                self.p.wait()
            limite = time.monotonic() + 2
            while self.ns is not None and self.processi() and time.monotonic() < limite:
                time.sleep(0.01)
        else:
            self._uccidi_senza_gabbia()
        self.finito()
        self.raccogli_il_resto(0.05)
        self._chiudi_descrittori()
        if self.bilancio:
            self.memoria_esaurita = self.bilancio.uccisi() > self.uccisi
        _vive.discard(self)

    def _uccidi_senza_gabbia(self):
        try:
            os.killpg(self.p.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        self.p.wait()
        # un attimo perche' il gruppo sparisca davvero, prima del caso dopo
        limite = time.monotonic() + 2
        while time.monotonic() < limite:
            try:
                os.killpg(self.p.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                break
            time.sleep(0.01)
        # i discendenti che hanno lasciato il gruppo (setsid) ma portano il segno
        cercato = ("VERIFICA_ESECUZIONE=" + self.segno).encode()
        for _ in range(3):
            trovati = 0
            for d in os.listdir("/proc"):
                if not d.isdigit():
                    continue
                try:
                    with open(f"/proc/{d}/environ", "rb") as f:
                        if cercato in f.read().split(b"\0"):
                            os.kill(int(d), signal.SIGKILL)
                            trovati += 1
                except (OSError, ProcessLookupError):
                    pass
            if not trovati:
                return
            time.sleep(0.05)

    def _chiudi_descrittori(self):
        for fd in (self.terminale, self.secondario):
            if fd is not None:
                try:
                    os.close(fd)
                except OSError:
                    pass
        self.terminale = self.secondario = None
        self.aperti = set()
        p = getattr(self, "p", None)
        for f in ((p.stdout, p.stderr) if p else ()):
            if f:
                f.close()


def esegui(comando, area, limiti, env, durata, leggibili=(), max_uscita=None, ferma_dopo=None):
    """Fa girare il comando nella gabbia senza ingresso e ne raccoglie l'uscita
    (con l'errore). Rende (la gabbia finita, perche' si e' fermata o None): si
    ferma dopo `durata` secondi, o se per `ferma_dopo` secondi tutti i suoi
    processi dormono senza che arrivi nulla."""
    g = Gabbia(comando, area, limiti, env, leggibili=leggibili, max_uscita=max_uscita)
    perche = None
    try:
        fine = time.monotonic() + durata
        dorme_da = None
        while not g.finito():
            adesso = time.monotonic()
            if adesso >= fine:
                perche = "tempo"
                break
            if g.pompa(min(0.05, fine - adesso)):
                dorme_da = None
                continue
            if ferma_dopo is not None:
                if g.situazione() == "dorme":
                    dorme_da = dorme_da or adesso
                    if adesso - dorme_da >= ferma_dopo:
                        perche = "dorme"
                        break
                else:
                    dorme_da = None
        g.raccogli_il_resto()
    finally:
        g.uccidi()
    return g, perche
