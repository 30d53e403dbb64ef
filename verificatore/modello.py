"""I casi degli esercizi: che cosa un programma deve scrivere, che cosa gli si
risponde e con quali file di dati. Li usano ./verifica, sulle soluzioni degli
studenti, e le prove, sui nostri programmi.

Le tabelle dei casi sono in tests/casi/<esercizio>.py: ognuna definisce CASI,
una lista di casi. Un caso e' di solito una trascrizione della sessione al
terminale, con le risposte fra graffe:

    caso("un candidato",
         "\\nInserisci il numero dei candidati {1}"
         "\\nInserisci nome del candidato {Anna}...")

Il testo fuori dalle graffe e' quanto il programma deve scrivere; ogni {risposta}
si batte, seguita da Invio, solo dopo che e' comparso tutto il testo che la
precede. esercizio(caso(...)) segna i casi che descrivono l'esercizio stesso.
Un caso puo' anche essere una funzione prova(eseguibile) che solleva
AssertionError se qualcosa non va, per le proprieta' che una trascrizione non
esprime (i numeri casuali): quelle sono solo prove dei nostri programmi.
"""

import errno
import glob
import importlib.util
import os
import re
import stat
import sys
import time
from dataclasses import dataclass, field
from typing import Callable, Optional

QUI = os.path.dirname(os.path.abspath(__file__))
RADICE = os.path.dirname(QUI)
TABELLE = os.path.join(RADICE, "tests", "casi")

# I testi dei programmi sono a un byte per carattere: "\xe8" e' il byte 0xE8.
CODIFICA = "latin-1"

# Il sistema dei programmi provati: "" questo stesso, o "windows" (compilati da
# Linux e avviati con un emulatore, Wine). Lo sceglie chi fa girare le prove,
# con imposta_sistema, prima di caricare le tabelle: i casi dei numeri casuali
# dipendono dalla libreria C di quel sistema.
SISTEMA = ""
A_CAPO = b"\n"
EMULATORE = []
# I programmi provati sono lenti (compilati con i sanitizer): i casi che
# mandano milioni di risposte ne mandano tante quante bastano a percorrere lo
# stesso codice (molte(volte)).
LENTO = False


def imposta_sistema(sistema="", emulatore=(), lento=False):
    global SISTEMA, A_CAPO, LENTO
    if sistema not in ("", "windows"):
        raise ValueError(f"sistema sconosciuto: {sistema}")
    SISTEMA = sistema
    A_CAPO = b"\r\n" if sistema == "windows" else b"\n"
    EMULATORE[:] = emulatore
    LENTO = lento


def molte(volte):
    """Quante risposte mandare dove ne servirebbero `volte` (milioni)."""
    return min(volte, 200_000) if LENTO else volte


class Fallito(AssertionError):
    pass


class Saltato(Exception):
    pass


def nel_sistema(testo):
    """Il testo (byte) con l'a capo del sistema dei programmi provati."""
    return testo.replace(b"\n", A_CAPO)


def dal_sistema(uscita):
    """L'uscita del programma con "\n" al posto dell'a capo del suo sistema;
    un a capo diverso (un "\n" da solo da un programma di Windows) fa fallire."""
    testo = uscita.replace(A_CAPO, b"\n")
    if nel_sistema(testo) != uscita:
        raise Fallito(f"a capo che non sono {A_CAPO!r}: {uscita[:200]!r}")
    return testo


def salta_sotto_emulatore(motivo):
    """Per i casi che provano qualcosa di questo sistema, che un emulatore non ha:
    sotto un emulatore il caso si salta, e compare come saltato con il motivo."""
    if EMULATORE:
        raise Saltato(motivo)


@dataclass
class Caso:
    nome: str
    passi: list  # coppie (uscita attesa, risposta da mandare o None)
    file: dict = field(default_factory=dict)  # nome -> contenuto, nella cartella di lavoro
    prepara: Optional[Callable] = None  # prepara(cartella), prima dell'avvio
    dopo: Optional[Callable] = None  # dopo(cartella), controlli sui file scritti
    ingresso_finale: bytes = b""  # mandato dopo l'ultima risposta, senza a capo
    orologio: Optional[int] = None  # secondo a cui fermare l'orologio (libfaketime, TZ=UTC)
    esercizio: bool = False  # lo descrive l'esercizio stesso: ./verifica lo usa
    # nome -> contenuto che il file deve avere alla fine, con "\n" per a capo
    # (un programma di Windows li scrive con "\r\n")
    scritti: dict = field(default_factory=dict)


def file_scritti_sbagliati(c, cartella):
    """Che cosa non va nei file che il programma doveva scrivere (None: nulla).
    Non segue i collegamenti e non legge piu' del contenuto atteso e un byte."""
    for nome, atteso in c.scritti.items():
        atteso = nel_sistema(atteso)
        percorso = os.path.join(cartella, nome)
        try:
            fd = os.open(percorso, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
        except OSError as e:
            if e.errno == errno.ELOOP:
                return f"{nome} e' un collegamento simbolico, non un file"
            return f"il programma non ha scritto il file {nome}"
        try:
            if not stat.S_ISREG(os.fstat(fd).st_mode):
                return f"{nome} non e' un file normale"
            dentro = os.read(fd, len(atteso) + 1)
        finally:
            os.close(fd)
        if dentro != atteso:
            dentro = visibile(dentro[:len(atteso)]) + ("..." if len(dentro) > len(atteso) else "")
            return (f"il file {nome} contiene «{dentro}» invece di «{visibile(atteso)}»"
                    " (· spazio, \\n a capo, \\t tabulazione)")
    return None


def visibile(b):
    """Il testo (byte) con gli invisibili in vista: spazio ·, a capo \\n,
    tabulazione \\t, ogni altro carattere di controllo \\xNN (e \\xb7 e \\\\
    il punto in mezzo e la barra rovescia veri)."""
    out = []
    for x in b.decode(CODIFICA):
        if x == " ":
            out.append("·")
        elif x in "\n\t\r\\":
            out.append(repr(x)[1:-1])
        elif x == "·" or not x.isprintable():
            out.append(f"\\x{ord(x):02x}")
        else:
            out.append(x)
    return "".join(out)


def caso(nome, trascrizione, file=None, prepara=None, dopo=None, ingresso_finale=b"", orologio=None,
         scritti=None):
    """Un caso descritto dalla trascrizione della sessione, risposte fra graffe;
    `file`: i file di dati che ci sono all'avvio, `scritti`: quelli che il
    programma deve lasciare (nome -> contenuto)."""
    pezzi = re.split(r"\{([^}]*)\}", trascrizione)
    passi = []
    for i in range(0, len(pezzi), 2):
        risposta = pezzi[i + 1] if i + 1 < len(pezzi) else None
        passi.append((pezzi[i].encode(CODIFICA),
                      None if risposta is None else (risposta + "\n").encode(CODIFICA)))
    if isinstance(ingresso_finale, str):
        ingresso_finale = ingresso_finale.encode(CODIFICA)
    def in_byte(d):
        return {n: c.encode(CODIFICA) if isinstance(c, str) else c for n, c in (d or {}).items()}
    return Caso(nome, passi, in_byte(file), prepara, dopo, ingresso_finale, orologio, scritti=in_byte(scritti))


def esercizio(c):
    """Segna un caso come parte dell'esercizio stesso: risposte ben formate e file
    di dati, il comportamento di ogni soluzione corretta scritta dalla consegna.
    Gli altri casi (risposte sbagliate, fine dell'input, numeri fuori intervallo,
    scelte di questo progetto) restano prove dei nostri programmi soltanto."""
    c.esercizio = True
    return c


def cartella_al_posto_di(nome):
    """Per `prepara`: una cartella con il nome del file di dati."""
    return lambda cartella: os.mkdir(os.path.join(cartella, nome))


def scrivi_file(cartella, file):
    for nome, contenuto in file.items():
        with open(os.path.join(cartella, nome), "wb") as f:
            f.write(contenuto)


def libreria_faketime():
    """Dove sta libfaketime, o None."""
    trovate = glob.glob("/usr/lib/*/faketime/libfaketime.so.1") + glob.glob("/usr/lib/faketime/libfaketime.so.1")
    return trovate[0] if trovate else None


def orologio_fermo(t, env=None):
    """L'ambiente per avviare un programma con l'orologio fermo (non solo fatto
    partire) al secondo t, in UTC.

    libfaketime si carica direttamente: il comando faketime per ogni avvio crea un
    segmento di memoria condivisa con il proprio numero di processo, e se ne trova
    uno rimasto da un processo ucciso con lo stesso numero non parte affatto."""
    env = dict(os.environ if env is None else env)
    asan, lsan = env.get("ASAN_OPTIONS"), env.get("LSAN_OPTIONS")
    env.update(LD_PRELOAD=libreria_faketime() or "libfaketime.so.1", TZ="UTC", FAKETIME_DONT_RESET="1",
               FAKETIME=time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(t)),
               # libfaketime entra prima di AddressSanitizer, che altrimenti si rifiuta
               ASAN_OPTIONS=(asan + ":" if asan else "") + "verify_asan_link_order=0",
               # e tiene la sua memoria nelle sue variabili globali: il controllo
               # delle perdite deve leggerle (i programmi delle prove non lo fanno)
               LSAN_OPTIONS=(lsan + ":" if lsan else "") + "use_globals=1")
    return env


# --- le tabelle ---------------------------------------------------------------

def esercizi():
    """{nome: cartella} di ogni esercizio (una cartella con il suo main.cpp), in
    ordine di gruppo e di nome."""
    trovati = {}
    for main in sorted(glob.glob(os.path.join(RADICE, "*", "*", "main.cpp"))):
        cartella = os.path.dirname(main)
        trovati[os.path.basename(cartella)] = cartella
    return trovati


def carica_tabella(percorso):
    """Il modulo di una tabella dei casi, dal suo file."""
    nome = "casi_" + os.path.splitext(os.path.basename(percorso))[0]
    if nome in sys.modules:
        return sys.modules[nome]
    # le tabelle fanno "from modello import ...": e' questo stesso modulo
    sys.modules.setdefault("modello", sys.modules[__name__])
    descrizione = importlib.util.spec_from_file_location(nome, percorso)
    modulo = importlib.util.module_from_spec(descrizione)
    sys.modules[nome] = modulo
    try:
        descrizione.loader.exec_module(modulo)
    except BaseException:
        del sys.modules[nome]
        raise
    return modulo


def tabella(nome):
    """Il percorso della tabella dei casi dell'esercizio."""
    return os.path.join(TABELLE, nome + ".py")


def casi(nome):
    """Tutti i casi della tabella dell'esercizio, nel suo ordine."""
    return list(carica_tabella(tabella(nome)).CASI)


def casi_dell_esercizio(nome):
    """I casi segnati come parte dell'esercizio, nell'ordine della tabella."""
    return [c for c in casi(nome) if isinstance(c, Caso) and c.esercizio]
