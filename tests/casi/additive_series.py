from modello import caso, esercizio

D = "\nInserisci N (>0) "
TROPPO = "\nRisultato troppo grande per un numero intero"


def fibonacci(n):
    """I primi n termini, calcolati qui a parte con gli interi di Python."""
    termini, a, b = [], 1, 1
    for _ in range(n):
        termini.append(a)
        a, b = b, a + b
    return termini


def righe(termini):
    return "".join(f"\n{t}" for t in termini)


def serie(n, risposta=None):
    return caso(f"N = {risposta or n}", f"{D}{{{risposta or n}}}" + righe(fibonacci(n)))


CASI = [
    esercizio(caso("N = 1", f"{D}{{1}}\n1")),
    esercizio(caso("N = 2", f"{D}{{2}}\n1\n1")),
    esercizio(caso("N = 3", f"{D}{{3}}\n1\n1\n2")),
    esercizio(caso("N = 7", f"{D}{{7}}\n1\n1\n2\n3\n5\n8\n13")),
    esercizio(serie(20)),
    serie(8, risposta="010"),
    # il 46esimo e' l'ultimo termine che sta in 32 bit
    esercizio(caso("N = 46 finisce con 1836311903", f"{D}{{46}}" + righe(fibonacci(45)) + "\n1836311903")),
    # oltre il 46esimo nessun termine sbagliato: i primi 46, poi l'avviso
    caso("N = 47: dopo il 46esimo termine l'avviso",
         f"{D}{{47}}" + righe(fibonacci(46)) + TROPPO),
    caso("N enorme: si ferma subito dopo il 46esimo termine",
         f"{D}{{2147483647}}" + righe(fibonacci(46)) + TROPPO),
    esercizio(caso("0 e negativi ripetono la domanda",
                   f"{D}{{0}}{D}{{-1}}{D}{{-2147483648}}{D}{{4}}\n1\n1\n2\n3")),
    caso("risposta non valida",
         f"{D}{{cinque}}\nRisposta non valida, riprova{D}{{5}}\n1\n1\n2\n3\n5"),
    caso("input finito dopo un N non accettato", f"{D}{{0}}{D}\nInput terminato"),
]
