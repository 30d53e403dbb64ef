"""Un programma qualsiasi (anche scritto da uno studente) fatto girare come alla
tastiera: in un terminale (pseudo-terminale), senza eco, nella gabbia (gabbia.py),
con ogni risposta battuta quando il programma si ferma ad aspettarla.

Il risultato e' la Traccia che il giudice (giudice/) giudica: il testo arrivato
dal terminale, con l'a capo del terminale tolto ("\\r\\n" torna "\\n") e le
sequenze che puliscono lo schermo, quanto ne era scritto a ogni attesa di una
risposta, e come e' finita. Lo standard error ha una pipe sua: non si
confronta, si riferisce.

Non si aspetta mai un tempo fisso: si guarda in /proc che cosa fa il
programma. Se aspetta di leggere dal terminale gli si batte la risposta (o, se
non ce ne sono piu', ci si ferma); se e' finito, anche. Solo un programma che
continua a calcolare (o a dormire) senza scrivere nulla si aspetta, al piu'
ATTESA secondi; e un caso intero al piu' DURATA secondi.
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
DOPO_LA_FINE = 1.0  # secondi per guardare che cosa fa, dopo la fine dell'input, chi chiede ancora

# Sequenze di controllo del terminale (CSI, OSC, ESC c e simili): chi pulisce lo
# schermo le scrive, ma non fanno parte del testo.
ESCAPE = re.compile(rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b[()][0-9A-Za-z]|\x1b[@-Zc-z\\^_=>]")


@dataclass
class Traccia:
    """Quello che e' successo in un caso, per il giudice (giudice/giudizio.h).

    fine: "finito" (terminato da se'), "aspetta" (aspettava una risposta e non
    ce n'erano piu'), "ciclo" (calcola senza scrivere nulla), "pausa" (non
    scrive, non calcola e non aspetta il terminale), "lento" (il caso dura
    troppo), "troppo" (troppa uscita).
    """
    fine: str
    uscita: bytes  # i byte arrivati dal terminale, come sono (il giudice ne fa il testo)
    attese: list  # quanti byte erano arrivati a ogni risposta battuta
    stato: int = None  # stato di uscita, negativo se ucciso da un segnale
    errore: bytes = b""
    fermato: bool = False  # ancora in vita alla fine: l'ha fermato la verifica
    cpu: float = 0.0  # secondi di CPU (il massimo visto)
    non_letto: int = 0  # byte battuti che il programma non ha mai letto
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
            self.pulito += ESCAPE.sub(b"", pezzo)
            self.visti = fine

    def e_tutta_li(self, domanda):
        """Vero se il testo scritto finora (senza a capo del terminale ne'
        escape) comincia con la domanda: la risposta si puo' battere. Il testo
        che conta lo fa il giudice, dai byte."""
        self.aggiorna()
        return self.pulito.startswith(domanda)


def aspetta(t, fine_caso, domanda=None, uscita_massima=MAX_USCITA):
    """Raccoglie l'uscita finche' il programma si ferma ad aspettare una
    risposta ("legge"), finisce ("finito"), o supera un limite ("troppo",
    "ciclo", "pausa", "lento"). Se c'e' gia' tutto il testo `domanda` (quello
    che precede la prossima risposta) la risposta si puo' battere subito,
    senza aspettare che il programma si fermi a leggerla: per il giudice e'
    lo stesso, e si fa prima."""
    g = t.g
    if domanda is not None and t.e_tutta_li(domanda):
        return "legge"
    novita = time.monotonic()  # l'ultima volta che e' arrivato qualcosa
    cpu_allora = g.cpu
    intervallo = 0.001
    while True:
        if time.monotonic() >= fine_caso:  # qualunque cosa scriva
            return "lento"
        nuovi = g.pompa(min(intervallo, max(0.0, fine_caso - time.monotonic())))
        if g.byte_uscita > uscita_massima:
            return "troppo"
        if g.finito():
            g.raccogli_il_resto()
            return "finito"
        adesso = time.monotonic()
        if nuovi:
            novita, cpu_allora, intervallo = adesso, g.cpu, 0.001
            if domanda is not None and t.e_tutta_li(domanda):
                return "legge"
            continue
        situazione = g.situazione()
        if situazione == "legge":
            if g.pompa(0):  # scritto proprio prima di leggere: si guarda ancora
                continue
            return "legge"
        if situazione != "finito" and adesso - novita >= ATTESA:
            if g.cpu - cpu_allora > (adesso - novita) / 4:
                return "ciclo"
            # senza /proc/PID/syscall non si sa se aspetta il terminale: come un tempo
            return "legge" if g.letture_ignote else "pausa"
        if adesso >= fine_caso:
            return "lento"
        intervallo = min(intervallo * 2, 0.02)


def registra(comando, area, passi, orologio=None, leggibili=(), sanitizer=False):
    """Fa girare il programma nella cartella di lavoro `area` con le risposte
    dei passi (testo atteso, risposta o None), battendo ognuna quando il
    programma si ferma ad aspettarla (o quando il testo che la precede e' gia'
    tutto li'); rende la Traccia. sanitizer: l'eseguibile ha AddressSanitizer
    (lo dice chi verifica, mai il file)."""
    t = Terminale(comando, area, orologio, leggibili, sanitizer)
    fine_caso = time.monotonic() + DURATA
    risposte = [r for _, r in passi if r is not None]
    domande, testo = [], b""
    for scritto, risposta in passi:
        testo += scritto
        if risposta is not None:
            domande.append(testo)
    attese = []
    try:
        while True:
            fine = aspetta(t, fine_caso, domande[len(attese)] if len(attese) < len(domande) else None)
            if fine != "legge":
                break
            attese.append(len(t.g.uscita))
            if len(attese) > len(risposte):
                # chiede ancora: gli si da' la fine dell'input (Ctrl-D), come
                # verifica.exe su Windows (Ctrl-Z), e si guarda ancora un poco che
                # cosa scrive, finche' finisce o chiede di nuovo
                non_letto = t.g.non_letti()
                t.g.batti(b"\x04")
                aspetta(t, min(fine_caso, time.monotonic() + DOPO_LA_FINE), uscita_massima=len(t.g.uscita) + (64 << 10))
                fine = "aspetta"
                break
            t.g.batti(risposte[len(attese) - 1])
        if fine != "aspetta":
            non_letto = t.g.non_letti()
    finally:
        t.g.uccidi()
    return Traccia(fine, bytes(t.g.uscita), attese, t.g.stato, bytes(t.g.errore), fermato=t.g.fermata, cpu=t.g.cpu,
                   non_letto=non_letto, memoria_esaurita=t.g.memoria_esaurita)
