"""seed_demo: i numeri sono quelli della libreria C per i secondi dell'orologio.

Le prove non scrivono i numeri a mano ma li chiedono alla stessa libreria (rand
e srand via ctypes, casuale.py) e fermano l'orologio del programma con
libfaketime, cosi' il seme dell'esempio 3 e' noto. Le sessioni dell'esercizio in
casi.txt sono quelle di SESSIONI, scritte da casi_casuali.py."""
import re

from casuale import MARZO_2026, al_secondo, estrazioni, prove_del_generatore


def attesa(seme):
    """L'uscita che la libreria da' quando l'orologio segna `seme` secondi."""
    e1, e2, e3 = estrazioni(1, 2), estrazioni(33, 2), estrazioni(seme, 5)
    righe = ["", "Esempio 1 sequenza sempre uguale:", *(f"x={x}" for x in e1),
             "Esempio 2 sequenza sempre uguale ma diversa dal'esempio 1:", *(f"x={x}" for x in e2),
             "Esempio 3 sequenza diversa ad ogni esecuzione:", *(f"x={x}" for x in e3[:2]),
             "Esempio 4: valori compresi fra min=1 e max=10: ", *(f"x={x % 10 + 1}" for x in e3[2:])]
    return "\n".join(righe)


def esempi(uscita):
    """I numeri sotto ciascun esempio: {1: [..], 2: [..], 3: [..], 4: [..]}."""
    pezzi = re.split(r"\nEsempio (\d)[^\n]*", uscita)
    assert pezzi[0] == "" and len(pezzi) == 9, f"intestazioni inattese: {uscita!r}"
    numeri = {}
    for n, corpo in zip(pezzi[1::2], pezzi[2::2]):
        assert re.fullmatch(r"(\nx=\d+)+", corpo), f"righe inattese nell'esempio {n}: {corpo!r}"
        numeri[int(n)] = [int(v) for v in re.findall(r"\d+", corpo)]
    return numeri


def stesso_secondo_stessi_numeri_secondi_diversi_semi_diversi(eseguibile):
    prima, dopo, poi = (al_secondo(eseguibile, t) for t in (MARZO_2026, MARZO_2026, MARZO_2026 + 1))
    assert prima == dopo, f"stesso secondo, uscite diverse:\n  {prima!r}\n  {dopo!r}"
    a, b = esempi(prima), esempi(poi)
    assert a[1] == b[1] and a[2] == b[2], "gli esempi 1 e 2 cambiano con l'orologio"
    assert a[3] != b[3], "l'esempio 3 non cambia da un secondo all'altro"
    assert a[1] != a[2], "l'esempio 2 ripete la sequenza dell'esempio 1"
    assert b == esempi(attesa(MARZO_2026 + 1))


def esempio_4_sempre_fra_1_e_10(eseguibile):
    for t in range(MARZO_2026, MARZO_2026 + 25):
        uscita = al_secondo(eseguibile, t)
        valori = esempi(uscita)[4]
        assert len(valori) == 3 and all(1 <= v <= 10 for v in valori), f"al secondo {t}: {valori}"
        assert uscita == attesa(t), f"al secondo {t}: {uscita!r}"


# (secondo dell'orologio) delle sessioni dell'esercizio in casi.txt
SESSIONI = [MARZO_2026, MARZO_2026 + 1]

PROVE = [*prove_del_generatore(attesa), stesso_secondo_stessi_numeri_secondi_diversi_semi_diversi,
         esempio_4_sempre_fra_1_e_10]
