"""I casi degli esercizi, per chi li usa: ./verifica, l'esportazione in VPL, le
consegne e le prove. Ogni esercizio e' la cartella del suo main.cpp, e i suoi
casi stanno li' accanto, in casi.txt (casi.py dice com'e' fatto il file): quelli
"esercizio" descrivono l'esercizio stesso, gli altri provano soltanto i nostri
programmi.
"""

import errno
import glob
import os
import stat
import time

import casi as _casi
from casi import Caso  # noqa: F401 (chi usa i casi li trova qui)

QUI = os.path.dirname(os.path.abspath(__file__))
RADICE = os.path.dirname(QUI)

# I testi dei programmi sono a un byte per carattere: "\xe8" e' il byte 0xE8.
CODIFICA = "latin-1"


def file_scritti_sbagliati(c, cartella, a_capo=b"\n"):
    """Che cosa non va nei file che il programma doveva scrivere (None: nulla).
    Non segue i collegamenti e non legge piu' del contenuto atteso e un byte.
    `a_capo`: come scrive l'a capo il sistema del programma."""
    for nome, atteso in c.scritti.items():
        atteso = atteso.replace(b"\n", a_capo)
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


def prepara_cartella(c, cartella):
    """I file di dati del caso nella cartella, e le cartelle al posto dei file."""
    for nome, contenuto in c.file.items():
        with open(os.path.join(cartella, nome), "wb") as f:
            f.write(contenuto)
    for nome in c.cartelle:
        os.mkdir(os.path.join(cartella, nome))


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


# --- i casi -------------------------------------------------------------------

def esercizi():
    """{nome: cartella} di ogni esercizio (una cartella con il suo main.cpp), in
    ordine di gruppo e di nome."""
    trovati = {}
    for main in sorted(glob.glob(os.path.join(RADICE, "*", "*", "main.cpp"))):
        cartella = os.path.dirname(main)
        trovati[os.path.basename(cartella)] = cartella
    return trovati


_caricati = {}


def casi(nome):
    """Tutti i casi dell'esercizio, nell'ordine del suo casi.txt."""
    if nome not in _caricati:
        _caricati[nome] = _casi.carica(esercizi()[nome])
    return list(_caricati[nome])


def casi_dell_esercizio(nome):
    """I casi che descrivono l'esercizio, nell'ordine del file."""
    return [c for c in casi(nome) if c.esercizio]
