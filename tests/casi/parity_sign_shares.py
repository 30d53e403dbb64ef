from modello import caso, esercizio

N = "\nQuanti numeri vuoi inserire? "
NESSUNO = "\nNessun numero inserito: le percentuali non si possono calcolare"


def domande(numeri):
    return "".join(f"\nInserisci il {i} numero --> {{{x}}}" for i, x in enumerate(numeri, 1))


def percentuali(nome, numeri, pari, dispari, positivi, negativi):
    return caso(nome, f"{N}{{{len(numeri)}}}" + domande(numeri)
                + f"\nPercentuale pari: {pari}\nPercentuale dispari: {dispari}"
                f"\nPercentuale positivi: {positivi}\nPercentuale negativi: {negativi}")


CASI = [
    esercizio(percentuali("1, 2, -3", [1, 2, -3], "33.33", "66.67", "66.67", "33.33")),
    esercizio(percentuali("lo 0 e' pari e non negativo", [0], "100.00", "0.00", "100.00", "0.00")),
    esercizio(percentuali("un pari su sette", [2, 1, 3, 5, 7, 9, 11], "14.29", "85.71", "100.00", "0.00")),
    esercizio(percentuali("i negativi seguono la stessa regola di parita'", [-4, -3, -2, -7],
                          "50.00", "50.00", "0.00", "100.00")),
    esercizio(percentuali("estremi degli interi", [-2147483648, 2147483647, -1],
                          "33.33", "66.67", "33.33", "66.67")),
    esercizio(percentuali("un sesto, in singola precisione", [6, 1, 1, 1, 1, 1],
                          "16.67", "83.33", "100.00", "0.00")),
    caso("zero numeri: nessuna percentuale, niente nan", f"{N}{{0}}{NESSUNO}"),
    caso("numero negativo: nessuna domanda, niente -0.00", f"{N}{{-5}}{NESSUNO}"),
    caso("una risposta non valida ripete la stessa domanda",
         f"{N}{{2}}\nInserisci il 1 numero --> {{due}}\nRisposta non valida, riprova"
         "\nInserisci il 1 numero --> {4}\nInserisci il 2 numero --> {0x11}"
         "\nPercentuale pari: 50.00\nPercentuale dispari: 50.00"
         "\nPercentuale positivi: 100.00\nPercentuale negativi: 0.00"),
    caso("piu' numeri sulla stessa riga", f"{N}{{3 -1 -2}}\nInserisci il 1 numero --> "
         "\nInserisci il 2 numero --> {5}\nInserisci il 3 numero --> "
         "\nPercentuale pari: 33.33\nPercentuale dispari: 66.67"
         "\nPercentuale positivi: 33.33\nPercentuale negativi: 66.67"),
    caso("input finito a meta'", f"{N}{{3}}\nInserisci il 1 numero --> {{8}}"
         "\nInserisci il 2 numero --> \nInput terminato"),
]
