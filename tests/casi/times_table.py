from modello import caso, esercizio

D = "\nInserisci n compreso fra 1 e 10 "


def tavola(n):
    """La tavola n x n: ogni prodotto seguito da una tabulazione, ogni riga da un a capo."""
    return "".join("".join(f"{r * c}\t" for r in range(1, n + 1)) + "\n" for c in range(1, n + 1))


CASI = [
    esercizio(caso("n = 3", f"{D}{{3}}1\t2\t3\t\n2\t4\t6\t\n3\t6\t9\t\n")),
    esercizio(caso("n = 1", f"{D}{{1}}1\t\n")),
    esercizio(caso("n = 10 finisce con 100", f"{D}{{10}}" + tavola(10))),
    esercizio(caso("n = 7", f"{D}{{7}}" + tavola(7))),
    esercizio(caso("0, -1 e 11 ripetono la domanda, 10 va bene",
                   f"{D}{{0}}{D}{{-1}}{D}{{11}}{D}{{10}}" + tavola(10))),
    esercizio(caso("estremi degli interi ripetono la domanda",
                   f"{D}{{2147483647}}{D}{{-2147483648}}{D}{{2}}1\t2\t\n2\t4\t\n")),
    caso("ottale: 010 vale 8", f"{D}{{010}}" + tavola(8)),
    caso("risposta non valida", f"{D}{{tre}}\nRisposta non valida, riprova{D}{{2}}" + tavola(2)),
    caso("input finito", f"{D}{{12}}{D}\nInput terminato"),
]
