"""Un programma qualsiasi (anche scritto da uno studente) fatto girare come alla
tastiera: in un terminale (pseudo-terminale), senza eco, con le risposte battute
una per una solo dopo che il testo che le precede e' comparso.

Quello che arriva dal terminale si confronta byte per byte con quello atteso,
dopo aver tolto l'a capo del terminale ("\\r\\n" torna "\\n") e le sequenze che
puliscono lo schermo. Lo standard error ha una pipe sua: non si confronta, si
riferisce.

Protezioni (non e' una gabbia: il programma puo' fare tutto cio' che puo' fare
l'utente con cui gira): una cartella di lavoro nuova per ogni esecuzione, un
tempo massimo per ogni passo e per tutto il caso, un limite di uscita, di tempo
di CPU, di dimensione dei file e di processi; alla fine si uccide il gruppo di
processi intero. Da root il programma gira come nobody, perche' il limite dei
processi vale per utente e root lo ignora.
"""

import fcntl
import os
import re
import resource
import signal
import termios
import time
from dataclasses import dataclass

import modello
from processo import Processo

ATTESA = float(os.environ.get("VERIFICA_ATTESA", "3"))  # secondi per ogni passo
DURATA = float(os.environ.get("VERIFICA_DURATA", "30"))  # secondi per tutto il caso
MAX_USCITA = 4 << 20  # byte scritti sul terminale
MAX_ERRORE = 64 << 10  # byte di standard error tenuti
MAX_FILE = 16 << 20  # dimensione massima di un file scritto
MAX_CPU = 20  # secondi di CPU
PROCESSI_IN_PIU = 32  # processi che il programma puo' avere in vita insieme

NOBODY = 65534
DA_ROOT = os.geteuid() == 0

# Sequenze di controllo del terminale (CSI, OSC, ESC c e simili): chi pulisce lo
# schermo le scrive, ma non fanno parte del testo.
ESCAPE = re.compile(rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b[()][0-9A-Za-z]|\x1b[@-Zc-z\\^_=>]")


@dataclass
class Esecuzione:
    """Come e' andato un caso.

    esito: "ok", "diverso" (il testo differisce), "presto" (terminato prima della
    fine del testo atteso), "fermo" (aspetta ancora input), "ciclo" (occupato senza
    rispondere), "troppo" (troppa uscita), "file" (un file scritto non e' giusto).
    """
    esito: str
    uscita: bytes  # quanto scritto, a capo e pulizie dello schermo tolti
    atteso: bytes  # il testo atteso fino al passo a cui ci si e' fermati
    passo: int  # quante risposte sono state battute
    stato: int = None  # stato di uscita, negativo se ucciso da un segnale
    errore: bytes = b""
    pulisce_schermo: bool = False
    dettaglio: str = ""
    fermato: bool = False  # ancora in vita alla fine: l'ha fermato la verifica


def ambiente(orologio, segno):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("FAKETIME", "LD_PRELOAD"))}
    env.setdefault("TERM", "xterm")  # cosi' anche system("clear") pulisce lo schermo
    # i discendenti lo ereditano: cosi' si ritrovano anche quelli usciti dal gruppo
    env["VERIFICA_ESECUZIONE"] = segno
    if orologio is not None:
        env = modello.orologio_fermo(orologio, env)
    return env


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


def limite_processi():
    uid = NOBODY if DA_ROOT else os.getuid()
    return processi_dell_utente(uid) + PROCESSI_IN_PIU


def limiti(processi):
    """Nel figlio, prima di avviare il programma."""
    def imposta():
        resource.setrlimit(resource.RLIMIT_CPU, (MAX_CPU, MAX_CPU))
        resource.setrlimit(resource.RLIMIT_FSIZE, (MAX_FILE, MAX_FILE))
        resource.setrlimit(resource.RLIMIT_NPROC, (processi, processi))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        # il terminale diventa quello di controllo della nuova sessione
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)
    return imposta


def prepara_cartella(cartella):
    """Da root la cartella di lavoro e i suoi file passano a nobody."""
    if DA_ROOT:
        os.chmod(cartella, 0o755)
        for radice, cartelle, file in os.walk(cartella):
            for nome in [radice] + [os.path.join(radice, n) for n in cartelle + file]:
                os.lchown(nome, NOBODY, NOBODY)


def tempo_cpu(gruppo):
    """Secondi di CPU dei processi del gruppo ancora in vita."""
    totale = 0
    for d in os.listdir("/proc"):
        if not d.isdigit():
            continue
        try:
            with open(f"/proc/{d}/stat") as f:
                campi = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(campi[2]) == gruppo:  # pgrp
            totale += int(campi[11]) + int(campi[12])  # utime, stime
    return totale / os.sysconf("SC_CLK_TCK")


class Terminale:
    def __init__(self, comando, cartella, orologio=None):
        prepara_cartella(cartella)
        utente = dict(user=NOBODY, group=NOBODY, extra_groups=[]) if DA_ROOT else {}
        self.segno = "%d-%d-%s" % (os.getpid(), time.monotonic_ns(), os.urandom(6).hex())
        self.p = Processo(comando, cartella, ambiente(orologio, self.segno), terminale=True,
                          massimo_errore=MAX_ERRORE, start_new_session=True,
                          preexec_fn=limiti(limite_processi()), **utente)
        attributi = termios.tcgetattr(self.p.terminale)
        attributi[3] &= ~(termios.ECHO | termios.ECHONL)  # niente eco delle risposte
        termios.tcsetattr(self.p.terminale, termios.TCSANOW, attributi)
        self.grezza = self.p.uscita
        self.errore = self.p.errore
        self.fermato = False

    @property
    def stato(self):
        return self.p.stato

    def uscita(self):
        testo = bytes(self.grezza)
        if not self.p.uscita_chiusa():
            # un "\r" o una sequenza di escape a meta' aspettano il seguito
            esc = testo.rfind(b"\x1b")
            if esc >= 0 and not ESCAPE.match(testo, esc) and len(testo) - esc < 64:
                testo = testo[:esc]
            if testo.endswith(b"\r"):
                testo = testo[:-1]
        testo = testo.replace(b"\r\n", b"\n")
        return ESCAPE.sub(b"", testo), ESCAPE.search(testo) is not None

    def pompa(self, secondi):
        self.p.pompa(secondi)

    def finito(self):
        return self.p.finito()

    def batti(self, risposta):
        self.p.manda(risposta)

    def uccidi(self):
        self.fermato = self.p.p.poll() is None
        self.p.uccidi()
        # un attimo perche' il gruppo sparisca davvero, prima del caso dopo
        limite = time.monotonic() + 2
        while time.monotonic() < limite:
            try:
                os.killpg(self.p.p.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                break
            time.sleep(0.02)
        self.uccidi_fuggiaschi()

    def uccidi_fuggiaschi(self):
        """I discendenti che hanno lasciato il gruppo (setsid) ma portano il segno nell'ambiente."""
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


def aspetta(t, atteso, scadenza, fine_caso):
    """Aspetta che arrivi tutto `atteso`; rende None se e' arrivato, se no l'esito."""
    while True:
        uscita, _ = t.uscita()
        if len(t.grezza) > MAX_USCITA:
            return "troppo"
        n = min(len(uscita), len(atteso))
        if uscita[:n] != atteso[:n]:
            return "diverso"
        if len(uscita) >= len(atteso):
            return None
        if t.finito():
            return "presto"
        adesso = time.monotonic()
        if adesso >= min(scadenza, fine_caso):
            return "in_attesa"
        t.pompa(min(scadenza, fine_caso) - adesso)


def fermo_o_in_ciclo(t, secondi=0.5):
    """Un programma che non risponde: aspetta input o e' occupato in un ciclo?"""
    prima = tempo_cpu(t.p.p.pid)
    time.sleep(secondi)
    return "ciclo" if tempo_cpu(t.p.p.pid) - prima > secondi / 4 else "fermo"


def esegui(comando, cartella, passi, orologio=None):
    """Fa girare il programma con le risposte dei passi (testo atteso, risposta o None)."""
    t = Terminale(comando, cartella, orologio)
    fine_caso = time.monotonic() + DURATA
    atteso = b""
    battute = 0
    try:
        esito = None
        for testo, risposta in passi:
            atteso += testo
            if risposta is None:
                continue
            esito = aspetta(t, atteso, time.monotonic() + ATTESA, fine_caso)
            if esito == "in_attesa":
                esito = fermo_o_in_ciclo(t)
            if esito:
                break
            t.batti(risposta)
            battute += 1
        if esito is None:
            # dopo l'ultima risposta: il resto del testo, poi il programma deve finire
            scadenza = time.monotonic() + ATTESA
            esito = aspetta(t, atteso, scadenza, fine_caso)
            while esito is None and not t.finito():
                if len(t.grezza) > MAX_USCITA:
                    esito = "troppo"
                elif time.monotonic() >= min(scadenza, fine_caso):
                    esito = fermo_o_in_ciclo(t)
                else:
                    t.pompa(min(scadenza, fine_caso) - time.monotonic())
            if esito == "in_attesa":
                esito = fermo_o_in_ciclo(t)
            if esito is None:
                uscita, _ = t.uscita()
                esito = "ok" if uscita == atteso else "diverso"
        if esito == "diverso":
            # ancora un po' di uscita, perche' il rapporto mostri anche il seguito
            limite = time.monotonic() + 0.2
            while not t.p.uscita_chiusa() and time.monotonic() < limite and len(t.grezza) < MAX_USCITA:
                t.pompa(limite - time.monotonic())
    finally:
        # ancora un attimo per l'uscita e lo standard error gia' scritti
        limite = time.monotonic() + 0.3
        while not t.p.errore_chiuso() and t.p.p.poll() is not None and time.monotonic() < limite:
            t.pompa(0.05)
        t.uccidi()
    uscita, pulisce = t.uscita()
    if esito == "ok" and t.stato != 0:
        esito = "stato"
    return Esecuzione(esito, uscita, atteso, battute, t.stato, bytes(t.errore), pulisce,
                      fermato=t.fermato)
