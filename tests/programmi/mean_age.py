"""mean_age: la media resta giusta quando la somma supera i 32 bit."""
import struct

from processo import molte_risposte
from sistema import molte, nel_sistema

D = "\nInserisci eta' --> "
BASSA = "\nInserita persona con eta<=0"


def f32(x):
    """x arrotondato alla singola precisione, come fa il programma."""
    return struct.unpack("f", struct.pack("f", x))[0]


def media(eta):
    # somma e conteggio diventano float, poi il quoziente in float
    return f32(f32(sum(eta)) / f32(len(eta)))


def somma_oltre_i_32_bit(eseguibile):
    # 18046082 eta' di 119 sommano piu' del massimo int: la media resta giusta
    # (con i sanitizer, lenti, lo stesso ciclo con meno risposte)
    volte = molte(18046082)
    a_capo, coda, errore, stato = molte_risposte(eseguibile, b"119\n", volte, b"0\n")
    assert stato == 0 and errore == b"", (stato, errore[:200])
    fine = f"{D}{BASSA}\nEta media: {media([119] * volte):.6f}".encode("latin-1")
    assert coda.endswith(nel_sistema(fine)), coda
    assert a_capo == volte + 3, a_capo


PROVE = [somma_oltre_i_32_bit]
