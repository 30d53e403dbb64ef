"""random_until_zero: l'elenco e' quello della libreria C per il secondo dell'orologio.

Le prove chiedono i numeri alla stessa libreria (rand e srand via ctypes,
casuale.py) e fermano l'orologio con libfaketime. Gli istanti con un elenco
vuoto o di una sola riga si cercano qui, con la libreria. Le sessioni
dell'esercizio in casi.txt sono quelle di SESSIONI, scritte da casi_casuali.py."""
import re

from casuale import MARZO_2026, al_secondo, generatore, prove_del_generatore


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


# i secondi delle sessioni dell'esercizio in casi.txt: un elenco da 4 a 10
# numeri, uno di piu' di 20, uno vuoto
SESSIONI = [primo_secondo(lambda numeri: 4 <= len(numeri) <= 10), primo_secondo(lambda numeri: len(numeri) > 20),
            primo_secondo(lambda numeri: numeri == [])]

PROVE = [*prove_del_generatore(attesa), righe_numerate_senza_buchi_e_valori_da_1_a_50,
         se_il_primo_numero_e_0_non_scrive_nulla, se_il_secondo_numero_e_0_scrive_una_riga,
         stesso_secondo_stesso_elenco]
