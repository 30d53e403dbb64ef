"""Per le prove dei numeri pseudo-casuali: il generatore della libreria C,
chiamato da qui (rand e srand via ctypes), e i programmi avviati con l'orologio
fermo a un secondo noto (faketime). Cosi' il seme dei programmi e' noto e i loro
numeri si confrontano con quelli della stessa libreria, senza scriverli a mano."""

import ctypes
import ctypes.util
import time
from datetime import datetime, timedelta, timezone

from dialogo import esegui, orologio_fermo

libc = ctypes.CDLL(ctypes.util.find_library("c"))
libc.srand.argtypes = [ctypes.c_uint]
libc.srand.restype = None
libc.rand.argtypes = []
libc.rand.restype = ctypes.c_int

EPOCA = datetime(1970, 1, 1, tzinfo=timezone.utc)
MARZO_2026 = 1772359200  # 2026-03-01 10:00:00 UTC

# Secondi a cui fermare l'orologio: uno qualsiasi, oltre i 32 bit (srand ne
# prende gli ultimi 32), prima del 1970 e il secondo che vale -1.
ISTANTI = [MARZO_2026, 2**32 + 123456789, -315619200, -1]


def orologio_fermo_al(t):
    """Il nome di un caso con l'orologio fermo al secondo t."""
    return "orologio fermo al " + (EPOCA + timedelta(seconds=t)).strftime("%d/%m/%Y %H:%M:%S") + " UTC"


def estrazioni(seme, quante):
    """I primi `quante` numeri del generatore dopo srand(seme)."""
    libc.srand(seme % 2**32)
    return [libc.rand() for _ in range(quante)]


def controlla(uscita, errore, stato):
    """Stato 0 e niente su stderr; rende l'uscita come testo."""
    assert stato == 0, f"stato di uscita {stato}"
    assert errore == b"", f"standard error non vuoto: {errore[:300]!r}"
    return uscita.decode("latin-1")


def al_secondo(eseguibile, t):
    """Esegue il programma con l'orologio fermo (non solo fatto partire) al secondo t."""
    prima, env = orologio_fermo(t)
    return controlla(*esegui(eseguibile, prima=prima, env=env))


def con_l_orologio_vero(eseguibile, attesa):
    """Senza faketime il seme e' un secondo fra l'avvio e la fine del programma."""
    prima = int(time.time())
    uscita = controlla(*esegui(eseguibile))
    dopo = int(time.time())
    assert uscita in {attesa(t) for t in range(prima, dopo + 1)}, \
        f"nessun secondo fra {prima} e {dopo} da' {uscita!r}"
