from modello import caso, esercizio

A = "\na--> "
B = "\nb--> "


def pari(nome, a, b, basso, alto):
    """Risponde a e b; si aspetta l'elenco dei pari fra basso e alto."""
    elenco = [k for k in range(basso, alto + 1) if k % 2 == 0]
    return caso(nome, f"{A}{{{a}}}{B}{{{b}}}" + "".join(f"\n{k}" for k in elenco)
                + f"\nI numeri pari compresi fra {basso} e {alto} sono complessivamente {len(elenco)} ")


M = 2147483647

CASI = [
    esercizio(pari("da 3 a 10", 3, 10, 3, 10)),
    esercizio(pari("estremi scambiati", 10, 3, 3, 10)),
    esercizio(pari("estremi uguali e dispari", 7, 7, 7, 7)),
    esercizio(pari("estremi uguali a zero", 0, 0, 0, 0)),
    esercizio(pari("da 0 a 1", 1, 0, 0, 1)),
    esercizio(pari("un intervallo lungo", 99999, 1, 1, 99999)),
    # il contatore deve poter passare il piu' grande degli int
    pari("fino al massimo degli int", 2147483640, M, 2147483640, M),
    pari("fino al massimo degli int, scambiati", M, 2147483643, 2147483643, M),
    pari("solo il massimo degli int", M, M, M, M),
    esercizio(caso("risposte negative ripetono la domanda",
                   f"{A}{{-5}}{A}{{-1}}{A}{{4}}{B}{{-2147483648}}{B}{{6}}"
                   "\n4\n6\nI numeri pari compresi fra 4 e 6 sono complessivamente 2 ")),
    caso("risposta non valida", f"{A}{{a}}\nRisposta non valida, riprova{A}{{2}}{B}{{2}}"
         "\n2\nI numeri pari compresi fra 2 e 2 sono complessivamente 1 "),
    caso("input finito durante la validazione", f"{A}{{-3}}{A}\nInput terminato"),
]
