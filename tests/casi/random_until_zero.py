# I numeri dipendono dal generatore della libreria C: le prove non li scrivono a
# mano ma li chiedono alla stessa libreria (rand e srand via ctypes) e fermano
# l'orologio del programma con faketime, cosi' il seme e' noto. Gli istanti con
# un elenco vuoto o di una sola riga si cercano qui, con la libreria.
import re

from casuale import al_secondo, generatore, MARZO_2026, orologio_fermo_al, prove_del_generatore
from modello import caso, esercizio


def elenco(seme):
    """I numeri che la libreria estrae da 0 a 50 con questo seme, fino allo 0 escluso."""
    estratti = generatore(seme)
    numeri = []
    while (x := next(estratti) % 51) != 0:
        numeri.append(x)
    return numeri


def attesa(seme):
    return "".join(f"\n{i}-->{x}" for i, x in enumerate(elenco(seme), 1))


def primo_secondo(condizione, da=MARZO_2026):
    t = da
    while not condizione(elenco(t)):
        t += 1
    return t


def righe(uscita):
    """Le coppie (numero della riga, valore), controllando che non ci sia altro."""
    assert re.fullmatch(r"(\n\d+-->\d+)*", uscita), f"uscita inattesa: {uscita!r}"
    return [(int(n), int(x)) for n, x in re.findall(r"\n(\d+)-->(\d+)", uscita)]


def righe_numerate_senza_buchi_e_valori_da_1_a_50(eseguibile):
    for t in range(MARZO_2026, MARZO_2026 + 25):
        uscita = al_secondo(eseguibile, t)
        coppie = righe(uscita)
        assert [n for n, _ in coppie] == list(range(1, len(coppie) + 1)), f"al secondo {t}: {uscita!r}"
        assert all(1 <= x <= 50 for _, x in coppie), f"al secondo {t}: {uscita!r}"
        assert uscita == attesa(t), f"al secondo {t}: {uscita!r}"


def se_il_primo_numero_e_0_non_scrive_nulla(eseguibile):
    t = primo_secondo(lambda numeri: numeri == [])
    uscita = al_secondo(eseguibile, t)
    assert uscita == "", f"al secondo {t} la prima estrazione e' 0, ma scrive {uscita!r}"


def se_il_secondo_numero_e_0_scrive_una_riga(eseguibile):
    t = primo_secondo(lambda numeri: len(numeri) == 1)
    uscita = al_secondo(eseguibile, t)
    assert uscita == attesa(t) and len(righe(uscita)) == 1, f"al secondo {t}: {uscita!r}"


def stesso_secondo_stesso_elenco(eseguibile):
    t = primo_secondo(lambda numeri: len(numeri) > 1)
    prima, dopo = al_secondo(eseguibile, t), al_secondo(eseguibile, t)
    assert prima == dopo, f"stesso secondo, elenchi diversi:\n  {prima!r}\n  {dopo!r}"
    assert prima == attesa(t), f"al secondo {t}: {prima!r}"


def sessione(condizione):
    """La sessione al primo secondo, dal 1 marzo 2026, il cui elenco soddisfa la condizione."""
    t = primo_secondo(condizione)
    return esercizio(caso(orologio_fermo_al(t), attesa(t), orologio=t))


CASI = [
    # sessioni con l'orologio fermo: una soluzione con rand e srand(time(NULL))
    # da' proprio questi numeri
    sessione(lambda numeri: 4 <= len(numeri) <= 10),
    sessione(lambda numeri: len(numeri) > 20),
    sessione(lambda numeri: numeri == []),
    *prove_del_generatore(attesa),
    righe_numerate_senza_buchi_e_valori_da_1_a_50,
    se_il_primo_numero_e_0_non_scrive_nulla,
    se_il_secondo_numero_e_0_scrive_una_riga,
    stesso_secondo_stesso_elenco,
]
