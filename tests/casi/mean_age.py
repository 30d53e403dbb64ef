import struct

from modello import caso, esercizio, molte, nel_sistema
from processo import molte_risposte

D = "\nInserisci eta' --> "
BASSA = "\nInserita persona con eta<=0"
ALTA = "\nInserita persona con eta>=120"
NESSUNA = "\nNessuna persona valida inserita"


def f32(x):
    """x arrotondato alla singola precisione, come fa il programma."""
    return struct.unpack("f", struct.pack("f", x))[0]


def media(eta):
    # somma e conteggio diventano float, poi il quoziente in float
    return f32(f32(sum(eta)) / f32(len(eta)))


def eta_valide(nome, eta, chiusura, limite):
    return caso(nome, "".join(f"{D}{{{e}}}" for e in eta) + f"{D}{{{chiusura}}}{limite}"
                      + (f"\nEta media: {media(eta):.6f}" if eta else NESSUNA))



def somma_oltre_i_32_bit(eseguibile):
    # 18046082 eta' di 119 sommano piu' del massimo int: la media resta giusta
    # (con i sanitizer, lenti, lo stesso ciclo con meno risposte)
    volte = molte(18046082)
    a_capo, coda, errore, stato = molte_risposte(eseguibile, b"119\n", volte, b"0\n")
    assert stato == 0 and errore == b"", (stato, errore[:200])
    fine = f"{D}{BASSA}\nEta media: {media([119] * volte):.6f}".encode("latin-1")
    assert coda.endswith(nel_sistema(fine)), coda
    assert a_capo == volte + 3, a_capo


CASI = [
    # in doppia precisione sarebbe 30.333333
    esercizio(caso("20, 30, 41 poi 0: media in singola precisione",
                   f"{D}{{20}}{D}{{30}}{D}{{41}}{D}{{0}}{BASSA}\nEta media: 30.333334")),
    esercizio(eta_valide("10, 20 poi 150", [10, 20], 150, ALTA)),
    esercizio(eta_valide("120 alla prima risposta", [], 120, ALTA)),
    esercizio(eta_valide("0 alla prima risposta", [], 0, BASSA)),
    esercizio(eta_valide("negativo alla prima risposta", [], -5, BASSA)),
    esercizio(eta_valide("119 vale, 120 chiude", [119], 120, ALTA)),
    esercizio(eta_valide("1 vale, 0 chiude", [1], 0, BASSA)),
    esercizio(eta_valide("estremi degli interi chiudono", [1, 119], 2147483647, ALTA)),
    esercizio(eta_valide("il piu' piccolo intero chiude", [50], -2147483648, BASSA)),
    esercizio(eta_valide("media non intera", [1, 2, 2], -1, BASSA)),
    caso("due risposte sulla stessa riga", f"{D}{{30 40}}{D}{D}{{0}}{BASSA}\nEta media: 35.000000"),
    caso("risposta non valida si chiede di nuovo",
         f"{D}{{trenta}}\nRisposta non valida, riprova{D}{{30}}{D}{{200}}{ALTA}\nEta media: 30.000000"),
    caso("input finito", f"{D}{{30}}{D}\nInput terminato"),
    somma_oltre_i_32_bit,
]
