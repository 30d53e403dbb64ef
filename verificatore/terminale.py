"""Un programma qualsiasi (anche scritto da uno studente) fatto girare come alla
tastiera: in un terminale (pseudo-terminale), senza eco, nella gabbia (gabbia.py),
con le risposte battute una per una solo dopo che il testo che le precede e'
comparso.

Quello che arriva dal terminale si confronta byte per byte con quello atteso,
dopo aver tolto l'a capo del terminale ("\\r\\n" torna "\\n") e le sequenze che
puliscono lo schermo. Lo standard error ha una pipe sua: non si confronta, si
riferisce.

Non si aspetta mai un tempo fisso: se il testo atteso non e' ancora arrivato si
guarda che cosa fa il programma. Se aspetta di leggere dal terminale, il testo
che manca non arrivera' piu': il verdetto e' subito. Se e' finito, anche. Solo
un programma che continua a calcolare (o a dormire) senza scrivere nulla si
aspetta, al piu' ATTESA secondi; e un caso intero al piu' DURATA secondi.
"""

import os
import re
import time
from dataclasses import dataclass

import gabbia
import modello

ATTESA = float(os.environ.get("VERIFICA_ATTESA", "3"))  # secondi senza novita' di un programma occupato
DURATA = float(os.environ.get("VERIFICA_DURATA", "30"))  # secondi per tutto il caso
MAX_USCITA = 4 << 20  # byte scritti sul terminale
MAX_ERRORE = 64 << 10  # byte di standard error tenuti

# Sequenze di controllo del terminale (CSI, OSC, ESC c e simili): chi pulisce lo
# schermo le scrive, ma non fanno parte del testo.
ESCAPE = re.compile(rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b[()][0-9A-Za-z]|\x1b[@-Zc-z\\^_=>]")


@dataclass
class Esecuzione:
    """Come e' andato un caso.

    esito: "ok", "diverso" (il testo differisce), "presto" (terminato prima della
    fine del testo atteso), "fermo" (aspetta input dal terminale), "ciclo"
    (calcola senza scrivere nulla), "pausa" (non scrive, non calcola e non
    aspetta il terminale), "lento" (il caso dura troppo), "troppo" (troppa
    uscita), "stato" (il testo e' giusto, lo stato di uscita no), "file" (un
    file scritto non e' giusto).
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
    a_capo_in_fondo: bool = False  # superato, con un "\n" in piu' alla fine dell'uscita
    cpu: float = 0.0  # secondi di CPU (il massimo visto)
    memoria_esaurita: bool = False  # il kernel ha ucciso un processo: la memoria di tutti insieme era finita


def ambiente(orologio, sanitizer=False):
    """L'ambiente del programma: poche variabili, sempre le stesse."""
    env = {"PATH": gabbia.PATH, "TERM": "xterm", "LANG": "C.UTF-8", "HOME": "/tmp"}
    if sanitizer:
        env = gabbia.ambiente_sanitizer(env)
    if orologio is not None:
        env = modello.orologio_fermo(orologio, env)
    return env


class Terminale:
    def __init__(self, comando, area, orologio=None, leggibili=(), sanitizer=False):
        limiti = gabbia.PROGRAMMA_SANITIZER if sanitizer else gabbia.PROGRAMMA
        self.g = gabbia.Gabbia(comando, area, limiti, ambiente(orologio, sanitizer), terminale=True,
                               leggibili=leggibili, max_uscita=MAX_USCITA + 1, max_errore=MAX_ERRORE)
        self.pulito = bytearray()  # il testo gia' ripulito (a capo del terminale ed escape tolti)
        self.visti = 0  # i byte dell'uscita gia' ripuliti
        self.pulisce = False

    def aggiorna(self):
        """Ripulisce solo quello che e' arrivato dall'ultima volta (una volta per
        byte: un programma che scrive un byte alla volta non costa di piu')."""
        grezzo = self.g.uscita
        fine = len(grezzo)
        if not self.g.finito():
            # un "\r" o una sequenza di escape a meta' aspettano il seguito
            esc = grezzo.rfind(b"\x1b", self.visti)
            if esc >= 0 and not ESCAPE.match(grezzo, esc) and fine - esc < 64:
                fine = esc
            if fine > self.visti and grezzo[fine - 1] == 13:
                fine -= 1
        if fine > self.visti:
            pezzo = bytes(grezzo[self.visti:fine]).replace(b"\r\n", b"\n")
            self.pulisce = self.pulisce or ESCAPE.search(pezzo) is not None
            self.pulito += ESCAPE.sub(b"", pezzo)
            self.visti = fine

    def uscita(self):
        """(il testo scritto, senza a capo del terminale ne' escape; vero se puliva lo schermo)."""
        self.aggiorna()
        return bytes(self.pulito), self.pulisce


def aspetta(t, atteso, fine_caso, fino_alla_fine=False):
    """Aspetta che arrivi tutto `atteso` (e con fino_alla_fine che il programma
    finisca); rende None se e' andata cosi', se no l'esito."""
    g = t.g
    novita = time.monotonic()  # l'ultima volta che e' arrivato qualcosa
    cpu_allora = g.cpu
    intervallo = 0.001
    while True:
        if time.monotonic() >= fine_caso:  # qualunque cosa scriva
            return "lento"
        nuovi = g.pompa(min(intervallo, max(0.0, fine_caso - time.monotonic())))
        if g.byte_uscita > MAX_USCITA:
            return "troppo"
        finito = g.finito()
        if finito:
            g.raccogli_il_resto()
        t.aggiorna()
        uscita = t.pulito
        n = min(len(uscita), len(atteso))
        if uscita[:n] != atteso[:n]:
            return "diverso"
        if len(uscita) >= len(atteso) and not fino_alla_fine:
            return None
        if finito:
            return None if len(uscita) >= len(atteso) else "presto"
        adesso = time.monotonic()
        if nuovi:
            novita, cpu_allora, intervallo = adesso, g.cpu, 0.001
            continue
        situazione = g.situazione()
        if situazione == "legge":
            if g.pompa(0):  # scritto proprio prima di leggere: si guarda ancora
                continue
            return "fermo"
        if situazione != "finito" and adesso - novita >= ATTESA:
            if g.cpu - cpu_allora > (adesso - novita) / 4:
                return "ciclo"
            # senza /proc/PID/syscall non si sa se aspetta il terminale: come un tempo
            return "fermo" if g.letture_ignote else "pausa"
        if adesso >= fine_caso:
            return "lento"
        intervallo = min(intervallo * 2, 0.02)


def ancora_un_poco(t, secondi=0.2):
    """Dopo una differenza, ancora un po' di uscita perche' il rapporto mostri
    anche il seguito: finche' il programma non finisce o non aspetta input."""
    limite = time.monotonic() + secondi
    while time.monotonic() < limite and t.g.byte_uscita <= MAX_USCITA:
        if t.g.pompa(0.01):
            continue
        if t.g.situazione() in ("finito", "legge"):
            break
    if t.g.finito():
        t.g.raccogli_il_resto()


def esegui(comando, area, passi, orologio=None, leggibili=(), sanitizer=False):
    """Fa girare il programma con le risposte dei passi (testo atteso, risposta o
    None) nella cartella di lavoro `area`; sanitizer: l'eseguibile ha
    AddressSanitizer (lo dice chi verifica, mai il file)."""
    t = Terminale(comando, area, orologio, leggibili, sanitizer)
    fine_caso = time.monotonic() + DURATA
    atteso = b""
    battute = 0
    try:
        esito = None
        for testo, risposta in passi:
            atteso += testo
            if risposta is None:
                continue
            esito = aspetta(t, atteso, fine_caso)
            if esito:
                break
            t.g.batti(risposta)
            battute += 1
        if esito is None:
            # dopo l'ultima risposta: il resto del testo, poi il programma deve finire
            esito = aspetta(t, atteso, fine_caso, fino_alla_fine=True)
        if esito == "diverso":
            ancora_un_poco(t)
        elif t.g.finito():
            t.g.raccogli_il_resto()
    finally:
        t.g.uccidi()
    uscita, pulisce = t.uscita()
    a_capo_in_fondo = False
    if esito is None:
        a_capo_in_fondo = uscita == atteso + b"\n"
        esito = "ok" if uscita == atteso or a_capo_in_fondo else "diverso"
    if esito == "ok" and t.g.stato != 0:
        esito = "stato"
    return Esecuzione(esito, uscita, atteso, battute, t.g.stato, bytes(t.g.errore), pulisce,
                      fermato=t.g.fermata, a_capo_in_fondo=a_capo_in_fondo, cpu=t.g.cpu,
                      memoria_esaurita=t.g.memoria_esaurita)
