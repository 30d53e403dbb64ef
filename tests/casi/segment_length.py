from modello import caso, esercizio

P1 = "Inserisci le coordinate del primo punto \nx1--> "
P2 = "Inserisci le coordinate del secondo punto \nx2--> "


def distanza(x1, y1, x2, y2, risultato):
    return caso(f"({x1}, {y1}) e ({x2}, {y2})",
                f"{P1}{{{x1}}}y1--> {{{y1}}}{P2}{{{x2}}}y2--> {{{y2}}}Distanza fra P1 e P2: {risultato}")


CASI = [
    esercizio(distanza(0, 0, 3, 4, "5.000000")),
    esercizio(distanza(0, 0, 1, 1, "1.414214")),
    # il float si vede: in double sarebbe 1414.213562
    esercizio(distanza(0, 0, 1000, 1000, "1414.213623")),
    esercizio(distanza(-7, 12, -7, 12, "0.000000")),
    esercizio(distanza(1, 2, 4, 6, "5.000000")),
    esercizio(distanza(4, 6, 1, 2, "5.000000")),
    # differenze che non stanno in un int: la distanza resta giusta
    distanza(2147483647, 0, -2147483648, 0, "4294967296.000000"),
    distanza(-2147483648, -2147483648, 2147483647, 2147483647, "6074000896.000000"),
    # basi e resti della grammatica degli interi
    caso("010 e 0x1F e -0x10",
         f"{P1}{{010}}y1--> {{0x1F}}{P2}{{-0x10}}y2--> {{31}}Distanza fra P1 e P2: 24.000000"),
    caso("08 legge 0 e lascia 8 per la risposta dopo",
         f"{P1}{{08}}y1--> {P2}{{0}}y2--> {{0}}Distanza fra P1 e P2: 8.000000"),
    caso("due risposte sulla stessa riga",
         f"{P1}{{3 4}}y1--> {P2}{{0 0}}y2--> Distanza fra P1 e P2: 5.000000"),
    caso("risposte non valide si chiedono di nuovo",
         f"{P1}{{tre}}\nRisposta non valida, riprova\n{P1}{{3}}"
         f"y1--> {{4,5}}{P2}"  # la virgola resta e fa scartare la risposta dopo
         f"\nRisposta non valida, riprova\n{P2}{{0}}"
         f"y2--> {{99999999999}}\nNumero fuori intervallo, riprova\ny2--> {{0}}"
         "Distanza fra P1 e P2: 5.000000"),
    caso("input finito prima della risposta",
         f"{P1}{{1}}y1--> \nInput terminato"),
    caso("input vuoto", f"{P1}\nInput terminato"),
    caso("ultima risposta senza a capo",
         f"{P1}{{0}}y1--> {{0}}{P2}{{3}}y2--> Distanza fra P1 e P2: 5.000000",
         ingresso_finale="4"),
]
