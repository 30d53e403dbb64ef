"""Per le prove dei numeri pseudo-casuali: il generatore della libreria C,
chiamato da qui (rand e srand via ctypes), e i programmi avviati con l'orologio
fermo a un secondo noto (faketime). Cosi' il seme dei programmi e' noto e i loro
numeri si confrontano con quelli della stessa libreria, senza scriverli a mano.

I programmi per Windows usano la libreria C di Windows, che da qui non si
chiama: il suo generatore si rifa' qui, con la sua formula."""

import ctypes
import ctypes.util
import itertools
import time
from datetime import datetime, timedelta, timezone

import sistema
from modello import orologio_fermo
from sistema import dal_sistema, salta_sotto_emulatore
from processo import comando, esegui

libc = ctypes.CDLL(ctypes.util.find_library("c"))
libc.srand.argtypes = [ctypes.c_uint]
libc.srand.restype = None
libc.rand.argtypes = []
libc.rand.restype = ctypes.c_int

EPOCA = datetime(1970, 1, 1, tzinfo=timezone.utc)
MARZO_2026 = 1772359200  # 2026-03-01 10:00:00 UTC

# Secondi a cui fermare l'orologio: uno qualsiasi e uno oltre i 32 bit (srand ne
# prende gli ultimi 32); poi prima del 1970, fino al secondo che vale -1.
ISTANTI = [MARZO_2026, 2**32 + 123456789]
ISTANTI_PRIMA_DEL_1970 = [-315619200, -1]


def prima_del_1970():
    """All'inizio dei casi con gli ISTANTI_PRIMA_DEL_1970."""
    salta_sotto_emulatore("Wine con l'orologio fermo prima del 1970 non avvia il programma")


def generatore(seme):
    """I numeri di rand() dopo srand(seme), nella libreria C dei programmi provati."""
    if sistema.SISTEMA == "windows":
        # msvcrt: congruenziale lineare su 32 bit, rand() ne da' i bit da 16 a 30
        stato = seme % 2**32
        while True:
            stato = (stato * 214013 + 2531011) % 2**32
            yield (stato >> 16) & 0x7FFF
    libc.srand(seme % 2**32)
    while True:
        yield libc.rand()


def orologio_fermo_al(t):
    """Il nome di un caso con l'orologio fermo al secondo t."""
    return "orologio fermo al " + (EPOCA + timedelta(seconds=t)).strftime("%d/%m/%Y %H:%M:%S") + " UTC"


def estrazioni(seme, quante):
    """I primi `quante` numeri del generatore dopo srand(seme)."""
    return list(itertools.islice(generatore(seme), quante))


def controlla(uscita, errore, stato):
    """Stato 0 e niente su stderr; rende l'uscita come testo, con "\n" per a capo."""
    assert stato == 0, f"stato di uscita {stato}"
    assert errore == b"", f"standard error non vuoto: {errore[:300]!r}"
    return dal_sistema(uscita).decode("latin-1")


def al_secondo(eseguibile, t):
    """Esegue il programma con l'orologio fermo (non solo fatto partire) al secondo t."""
    return controlla(*esegui(comando(eseguibile), env=orologio_fermo(t)))


def con_l_orologio_vero(eseguibile, attesa):
    """Senza faketime il seme e' un secondo fra l'avvio e la fine del programma."""
    prima = int(time.time())
    uscita = controlla(*esegui(comando(eseguibile)))
    dopo = int(time.time())
    assert uscita in {attesa(t) for t in range(prima, dopo + 1)}, \
        f"nessun secondo fra {prima} e {dopo} da' {uscita!r}"


def prove_del_generatore(attesa):
    """Le prove comuni ai programmi dei numeri casuali, data la funzione che dice
    l'uscita attesa per ogni seme: i numeri sono quelli della libreria per i
    secondi dell'orologio (anche prima del 1970), e con l'orologio vero il seme
    e' il secondo dell'avvio."""
    def i_numeri_sono_quelli_della_libreria_per_i_secondi_dell_orologio(eseguibile, istanti=ISTANTI):
        for t in istanti:
            uscita = al_secondo(eseguibile, t)
            assert uscita == attesa(t), f"al secondo {t}: {uscita!r}\n  attesa: {attesa(t)!r}"

    def anche_prima_del_1970(eseguibile):
        prima_del_1970()
        i_numeri_sono_quelli_della_libreria_per_i_secondi_dell_orologio(eseguibile, ISTANTI_PRIMA_DEL_1970)

    def con_l_orologio_vero_il_seme_e_il_secondo_dell_avvio(eseguibile):
        con_l_orologio_vero(eseguibile, attesa)

    return [i_numeri_sono_quelli_della_libreria_per_i_secondi_dell_orologio, anche_prima_del_1970,
            con_l_orologio_vero_il_seme_e_il_secondo_dell_avvio]
