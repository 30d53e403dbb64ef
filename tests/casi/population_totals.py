from modello import caso, esercizio

N = "\nNumero di regioni? (>0)--> "
TROPPO = "\nRisultato troppo grande per un numero intero"


def domande(nome, m, abitanti, scritto=None):
    """Nome, numero di provincie (m) e le risposte date per gli abitanti."""
    t = f"\nNome regione--> {{{scritto or nome}}}\nNumero provincie della regione --> {{{m}}}"
    for j, a in enumerate(abitanti, 1):
        t += f"\nNumero abitanti provincia {j}--> {{{a}}}"
    return t


def regione(nome, abitanti, totale):
    return domande(nome, len(abitanti), abitanti) + f"\nNumero abitanti per la regione {nome}: {totale}"


def complessivi(totale):
    return f"\nNumero abitanti complessivi: {totale}"


CASI = [
    esercizio(caso("due regioni",
                   f"{N}{{2}}" + regione("Lombardia", [100, 200], 300) + regione("Molise", [50], 50)
                   + complessivi(350))),
    esercizio(caso("il totale della regione riparte da zero",
                   f"{N}{{3}}" + regione("Piemonte", [1, 2, 3], 6) + regione("Liguria", [10, 20, 30, 40], 100)
                   + regione("Umbria", [7], 7) + complessivi(113))),
    esercizio(caso("regione senza provincie, o con un numero negativo",
                   f"{N}{{3}}" + regione("Valle_d'Aosta", [], 0)
                   + domande("Sardegna", -2, []) + "\nNumero abitanti per la regione Sardegna: 0"
                   + regione("Sicilia", [5000], 5000) + complessivi(5000))),
    esercizio(caso("0 e negativi ripetono la prima domanda",
                   f"{N}{{0}}{N}{{-5}}{N}{{1}}" + regione("Lazio", [3], 3) + complessivi(3))),
    caso("nome lungo mostrato per intero",
         f"{N}{{1}}" + regione("Trentino-Alto-Adige/Suedtirol", [540000, 520000], 1060000)
         + complessivi(1060000)),
    caso("nome con uno spazio: la seconda parola non e' un numero di provincie",
         f"{N}{{1}}\nNome regione--> {{Emilia Romagna}}\nNumero provincie della regione --> "
         "\nRisposta non valida, riprova\nNumero provincie della regione --> {1}"
         "\nNumero abitanti provincia 1--> {9}\nNumero abitanti per la regione Emilia: 9"
         + complessivi(9)),
    esercizio(caso("totali fino al limite dei 32 bit",
                   f"{N}{{2}}" + regione("Nord", [2147483000, 600], 2147483600) + regione("Sud", [47], 47)
                   + complessivi(2147483647))),
    caso("abitanti negativi fino al limite",
         f"{N}{{2}}" + regione("A", [-2147483647], -2147483647) + regione("B", [-1], -1)
         + complessivi(-2147483648)),
    # un totale oltre i 32 bit non si scrive mai rovesciato: avviso e fine
    caso("totale della regione troppo grande: niente piu' domande",
         f"{N}{{2}}" + domande("Grande", 3, [2147483647, 1]) + TROPPO),
    caso("totale negativo della regione troppo grande",
         f"{N}{{1}}" + domande("Giu", 2, [-2147483648, -1]) + TROPPO),
    caso("totale complessivo troppo grande",
         f"{N}{{3}}" + regione("Prima", [2000000000], 2000000000)
         + regione("Seconda", [147483648], 147483648) + TROPPO),
    caso("input finito a meta' delle provincie",
         f"{N}{{1}}" + domande("Puglia", 2, [10]) + "\nNumero abitanti provincia 2--> \nInput terminato"),
    caso("input finito al posto del nome", f"{N}{{1}}\nNome regione--> \nInput terminato"),
]
