"""I casi degli esercizi, per chi li usa: ./verifica, l'esportazione in VPL, le
consegne e le prove. Ogni esercizio e' la cartella del suo main.cpp, e i suoi
casi stanno li' accanto, in casi.txt (casi.py dice com'e' fatto il file): quelli
"esercizio" descrivono l'esercizio stesso, gli altri provano soltanto i nostri
programmi.
"""

import glob
import os
import threading
import time

import casi as _casi

QUI = os.path.dirname(os.path.abspath(__file__))
RADICE = os.path.dirname(QUI)

# I testi dei programmi sono a un byte per carattere: "\xe8" e' il byte 0xE8.
CODIFICA = "latin-1"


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


_caricati_lucchetto = threading.Lock()  # verifiche in parallelo: i casi di un esercizio sono gli stessi oggetti


def casi(nome):
    """Tutti i casi dell'esercizio, nell'ordine del suo casi.txt."""
    with _caricati_lucchetto:
        if nome not in _caricati:
            _caricati[nome] = _casi.carica(esercizi()[nome])
        return list(_caricati[nome])


def casi_dell_esercizio(nome):
    """I casi che descrivono l'esercizio, nell'ordine del file."""
    return [c for c in casi(nome) if c.esercizio]
