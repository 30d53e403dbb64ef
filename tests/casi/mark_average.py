from modello import caso, esercizio

D = "\nInserisci il voto (0 per terminare)-->"
NESSUNO = "\nNessun voto inserito"
TROPPO = "\nRisultato troppo grande per un numero decimale"


def voti(nome, risposte, fine):
    """Le risposte una per domanda, l'ultima e' quella che chiude; poi `fine`."""
    return caso(nome, "".join(f"{D}{{{v}}}" for v in risposte) + fine)


def risultato(conta, media):
    return f"\nNumero voti inseriti: {conta} \nMedia: {media} "


CASI = [
    esercizio(voti("6.5, 7 e 8", ["6.5", "7", "8", "0"], risultato(3, "7.17"))),
    esercizio(voti("0 alla prima risposta", ["0"], NESSUNO)),
    esercizio(voti("voti negativi contano", ["-2", "4", "0"], risultato(2, "1.00"))),
    # lo zero si confronta come numero
    esercizio(voti("-0 chiude", ["5", "-0"], risultato(1, "5.00"))),
    esercizio(voti("0.0 chiude", ["5", "0.0"], risultato(1, "5.00"))),
    voti("0e7 chiude", ["5", "0e7"], risultato(1, "5.00")),
    esercizio(voti("-0 alla prima risposta", ["-0"], NESSUNO)),
    esercizio(voti("voti che si annullano", ["3", "-3", "0"], risultato(2, "0.00"))),
    voti("un voto piccolissimo non e' zero", ["1e-30", "0"], risultato(1, "0.00")),
    # in singola precisione 16777216 + 1 resta 16777216: la media e' 8388608, non 8388608.5
    esercizio(voti("somma in singola precisione", ["16777216", "1", "0"], risultato(2, "8388608.00"))),
    # il piu' grande float: la media si scrive per intero
    voti("il voto piu' grande e' ancora un numero", ["3.4028235e38", "0"],
         risultato(1, "340282346638528859811704183484516925440.00")),
    voti("grandi con segni opposti", ["3e38", "-3e38", "0"], risultato(2, "0.00")),
    # mai una media "inf" o "nan": la somma che esce dalla singola precisione si ferma
    voti("somma oltre la singola precisione", ["3e38", "3e38"], TROPPO),
    voti("somma negativa oltre la singola precisione", ["1", "-2e38", "-2e38"], TROPPO),
    caso("voto troppo grande per la singola precisione si chiede di nuovo",
         f"{D}{{1e39}}\nNumero fuori intervallo, riprova{D}{{9}}{D}{{0}}" + risultato(1, "9.00")),
    caso("virgola: 6,5 legge 6 e la virgola si rifiuta",
         f"{D}{{6,5}}{D}\nRisposta non valida, riprova{D}{{7}}{D}{{0}}" + risultato(2, "6.50")),
    caso("inf e nan non sono voti",
         f"{D}{{inf}}\nRisposta non valida, riprova{D}{{nan}}\nRisposta non valida, riprova{D}{{0}}"
         + NESSUNO),
    caso("input finito", f"{D}{{7.5}}{D}\nInput terminato"),
]
