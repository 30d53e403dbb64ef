from modello import caso, esercizio

N = "Inserisci il numero di coppie di dati --> "


def coppie(nome, n, valori, risultato):
    """n e' la risposta alla prima domanda; valori le coppie davvero chieste."""
    t = f"{N}{{{n}}}" + "".join(f"x1 --> {{{x1}}}x2 --> {{{x2}}}" for x1, x2 in valori)
    return caso(nome, t + f"Media massima = {risultato}")


CASI = [
    esercizio(coppie("una coppia", 1, [(3, 4)], "3.500000")),
    esercizio(coppie("zero coppie: la prima si legge lo stesso", 0, [(3, 4)], "3.500000")),
    esercizio(coppie("numero di coppie negativo", -2, [(10, 1)], "5.500000")),
    esercizio(coppie("la massima e' in mezzo", 3, [(1, 2), (5, 6), (3, 3)], "5.500000")),
    esercizio(coppie("la massima e' l'ultima", 3, [(1, 1), (2, 2), (9, 8)], "8.500000")),
    esercizio(coppie("somma dispari: resta il mezzo", 1, [(-1, 0)], "-0.500000")),
    # la prima coppia fa da massimo, non lo 0
    esercizio(coppie("tutte negative", 3, [(-5, -3), (-10, -2), (-7, -7)], "-4.000000")),
    # somme fuori dagli int: la media resta quella giusta
    coppie("somma oltre il massimo degli int", 1, [(2147483647, 1)], "1073741824.000000"),
    coppie("somma sotto il minimo degli int", 1, [(-2147483648, -2147483648)],
           "-2147483648.000000"),
    coppie("somma enorme dopo una piccola", 2, [(0, 0), (2147483647, 2147483647)],
           "2147483648.000000"),  # 2147483647 in singola precisione
    coppie("somma molto negativa non diventa la massima", 2, [(1, 2), (-2147483648, -1)],
           "1.500000"),
    caso("risposta non valida: la domanda torna su una riga sua",
         f"{N}{{1}}x1 --> {{uno}}\nRisposta non valida, riprova\nx1 --> {{1}}"
         "x2 --> {2}Media massima = 1.500000"),
    caso("input finito dentro il ciclo", f"{N}{{2}}x1 --> {{1}}x2 --> {{2}}x1 --> \nInput terminato"),
]
