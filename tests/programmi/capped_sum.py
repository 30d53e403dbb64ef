"""capped_sum: somme e conteggi oltre i 32 bit, dopo milioni di risposte."""
from processo import molte_risposte
from sistema import molte, nel_sistema

D = "\nInserisci il numero (1 - 100) --> "
FINE = "Fine del programma."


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


PROVE = [somma_oltre_i_32_bit]
