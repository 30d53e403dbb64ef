from modello import caso, esercizio

INTRO = "\nEsercizio che calcola la somma dei quadrati dei primi X numeri successivi a un numero Y."
TROPPO = "\nRisultato troppo grande per un numero intero"


def domande(x, y):
    return f"{INTRO}\nInserisci x--> {{{x}}}\nInserisci y--> {{{y}}}"


def righe(da, a):
    """Le righe "i --> i*i" da `da` ad `a` compresi."""
    return "".join(f"\n{i} --> {i * i}" for i in range(da, a + 1))


def somma(x, y, elenco, totale):
    return caso(f"x = {x}, y = {y}", domande(x, y) + elenco + f"\nSomma dei quadrati = {totale}")


def troppo(nome, x, y, elenco=""):
    return caso(nome, domande(x, y) + elenco + TROPPO)


# La somma dei quadrati da 1 a 1860 sta ancora in 32 bit, con 1861 non piu'.
assert sum(i * i for i in range(1, 1861)) <= 2**31 - 1 < sum(i * i for i in range(1, 1862))

CASI = [
    esercizio(somma(3, 2, "\n3 --> 9\n4 --> 16\n5 --> 25", 50)),
    esercizio(somma(0, 2, "", 0)),
    esercizio(somma(-4, 10, "", 0)),
    esercizio(somma(3, -3, "\n-2 --> 4\n-1 --> 1\n0 --> 0", 5)),
    esercizio(somma(1, -1, "\n0 --> 0", 0)),
    esercizio(somma(10, 0, righe(1, 10), 385)),
    esercizio(somma(-2147483648, 0, "", 0)),
    esercizio(somma(0, 2147483646, "", 0)),
    # il quadrato piu' grande che sta in 32 bit
    esercizio(somma(1, 46339, "\n46340 --> 2147395600", 2147395600)),
    esercizio(somma(1, -46341, "\n-46340 --> 2147395600", 2147395600)),
    esercizio(somma(1860, 0, righe(1, 1860), sum(i * i for i in range(1, 1861)))),
    # partenza, estremo, quadrato o somma fuori dai 32 bit: avviso e fine
    troppo("partenza y + 1 troppo grande", 5, 2147483647),
    troppo("estremo x + y troppo grande", 2147483647, 1),
    troppo("quadrato troppo grande", 2, 46339, "\n46340 --> 2147395600"),
    troppo("quadrato di un negativo troppo grande", 3, -46342),
    troppo("l'ultimo numero e' il piu' grande degli interi", 1, 2147483646),
    troppo("somma troppo grande", 3000, 0, righe(1, 1861)),
    caso("risposta non valida",
         f"{INTRO}\nInserisci x--> {{due}}\nRisposta non valida, riprova\nInserisci x--> {{2}}"
         "\nInserisci y--> {0x10}\n17 --> 289\n18 --> 324\nSomma dei quadrati = 613"),
    caso("input finito", f"{INTRO}\nInserisci x--> {{4}}\nInserisci y--> \nInput terminato"),
]
