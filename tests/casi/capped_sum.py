from modello import caso, esercizio, molte, nel_sistema
from processo import molte_risposte

D = "\nInserisci il numero (1 - 100) --> "
OLTRE = "Errore, numero >100, il numero non verra' conteggiato "
NEGATIVO = "Errore, numero <0 Il programma verra' terminato. "
FINE = "Fine del programma."


def sessione(nome, risposte, chiusura, somma, conta):
    """Le risposte battute una per una; per ogni numero accettato la somma corrente."""
    t, s = "", 0
    for n in risposte:
        t += f"{D}{{{n}}}"
        if n > 100:
            t += OLTRE
        else:
            s += n
            t += f"\nsomma= {s}"
    assert s == somma  # il caso stesso deve tornare
    return caso(nome, f"{t}{D}{{{chiusura}}}"
                      f"{FINE if chiusura == 0 else NEGATIVO}\nsomma finale= {somma}\nNumeri inseriti= {conta}")



def somma_oltre_i_32_bit(eseguibile):
    # 21474837 volte 100 fa 2147483700, piu' del massimo int: somme e conteggio
    # restano giusti fino in fondo (con i sanitizer, lenti, lo stesso ciclo
    # con meno risposte)
    volte = molte(21474837)
    a_capo, coda, errore, stato = molte_risposte(eseguibile, b"100\n", volte, b"0\n")
    assert stato == 0 and errore == b"", (stato, errore[:200])
    fine = (f"\nsomma= {100 * volte}{D}{FINE}\nsomma finale= {100 * volte}"
            f"\nNumeri inseriti= {volte}").encode("latin-1")
    assert coda.endswith(nel_sistema(fine)), coda
    assert a_capo == 2 * volte + 3, a_capo


CASI = [
    esercizio(sessione("5, 100, 0", [5, 100], 0, 105, 2)),
    esercizio(sessione("101 si rifiuta e non conta", [101, 7], 0, 7, 1)),
    esercizio(sessione("il piu' grande intero si rifiuta", [2147483647, 100, 1], 0, 101, 2)),
    esercizio(sessione("1 e' accettato", [1, 1, 1], 0, 3, 3)),
    esercizio(sessione("negativo alla prima risposta", [], -3, 0, 0)),
    esercizio(sessione("zero alla prima risposta", [], 0, 0, 0)),
    esercizio(sessione("negativo dopo alcuni numeri", [40, 150, 60], -1, 100, 2)),
    esercizio(sessione("il piu' piccolo intero termina", [9], -2147483648, 9, 1)),
    caso("risposte non valide si chiedono di nuovo",
         f"{D}{{cento}}\nRisposta non valida, riprova{D}{{1e2}}\nsomma= 1"
         f"{D}\nRisposta non valida, riprova{D}{{0}}{FINE}\nsomma finale= 1\nNumeri inseriti= 1"),
    caso("input finito", f"{D}{{5}}\nsomma= 5{D}\nInput terminato"),
    somma_oltre_i_32_bit,
]
