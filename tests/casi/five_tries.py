from modello import caso, esercizio

D = "Inserisci un numero compreso fr 1 e 40--> "
FINITI = "\nHai terminato i tentativi"


def giro(nome, valori, esito, somma):
    """Un caso: i valori battuti, una risposta per domanda, e le due righe finali."""
    return caso(nome, "".join(f"{D}{{{v}}}" for v in valori) + f"{esito}\nLa somma \xe8 {somma}")


def tentativi(n):
    return f"\nI tentativi sono {n}"


CASI = [
    esercizio(giro("cinque numeri piccoli", [10, 20, 30, 40, 5], FINITI, 105)),
    esercizio(giro("150 al secondo tentativo ferma e si somma", [10, 150], tentativi(2), 160)),
    esercizio(giro("100 alla prima risposta", [100], tentativi(1), 100)),
    esercizio(giro("99 non ferma, 100 si'", [99, 100], tentativi(2), 199)),
    esercizio(giro("quinto numero da 200: i tentativi risultano terminati", [1, 2, 3, 4, 200], FINITI, 210)),
    esercizio(giro("quinto numero esattamente 100", [0, 0, 0, 0, 100], FINITI, 100)),
    esercizio(giro("quarto numero oltre 99", [40, 40, 40, 101], tentativi(4), 221)),
    esercizio(giro("numeri negativi e fuori dal suggerimento", [-7, 0, 41, -100, 3], FINITI, -63)),
    # la somma non sta in 32 bit: si scrive giusta, mai rovesciata
    giro("somma oltre il massimo intero", [99, 2147483647], tentativi(2), 2147483746),
    giro("somma sotto il minimo intero", [-2147483648] * 5, FINITI, -10737418240),
    caso("basi della risposta intera: 0x64 e' 100",
         f"{D}{{010}}{D}{{0x64}}\nI tentativi sono 2\nLa somma \xe8 108"),
    caso("risposta non valida non conta come tentativo",
         f"{D}{{dieci}}\nRisposta non valida, riprova\n{D}{{10}}{D}{{500}}"
         "\nI tentativi sono 2\nLa somma \xe8 510"),
    caso("input finito al terzo tentativo", f"{D}{{1}}{D}{{2}}{D}\nInput terminato"),
]
