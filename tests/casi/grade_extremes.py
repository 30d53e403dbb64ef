from modello import cartella_al_posto_di, caso, esercizio

NESSUN_VOTO = "\nNessun voto presente"
NON_CORRETTI = "\nIl file contiene voti non corretti"
NO_SUFFICIENTI = "\nNon ci sono voti sufficienti"
NO_INSUFFICIENTI = "\nNon ci sono voti insufficienti"


def estremi(nome, contenuto, sufficienza, insufficienza):
    """voti.dat con quel contenuto; None = nessun voto di quel tipo."""
    uscita = (NO_SUFFICIENTI if sufficienza is None else f"\nSufficienza massima = {sufficienza}")
    uscita += (NO_INSUFFICIENTI if insufficienza is None else f"\nInsufficienza minima = {insufficienza}")
    return caso(nome, uscita, file={"voti.dat": contenuto})


def avviso(nome, contenuto, testo):
    return caso(nome, testo, file={"voti.dat": contenuto})


CASI = [
    # un dato sbagliato proprio in fondo al file, senza a capo dopo
    avviso("segno solo in fondo", "7 -", NON_CORRETTI),
    avviso("voto troppo grande in fondo", "7 1e99", NON_CORRETTI),
    # disposizioni del file
    esercizio(estremi("un voto per riga", "5.5\n7.5\n4\n8\n", "8.0", "4.0")),
    esercizio(estremi("piu' voti per riga", "5.5 7.5\t4 8\n", "8.0", "4.0")),
    esercizio(estremi("a capo CRLF", "5.5\r\n7.5\r\n4\r\n8\r\n", "8.0", "4.0")),
    esercizio(estremi("spazio dopo l'ultimo voto", "5.5 7.5 4 8 ", "8.0", "4.0")),
    # l'ultimo voto senza nulla dopo si usa come gli altri
    estremi("ultimo voto senza a capo", "5.5\n7.5\n4\n8", "8.0", "4.0"),
    estremi("ultimo voto senza a capo, su una riga", "5.5 7.5 4 8", "8.0", "4.0"),
    estremi("un solo voto senza a capo", "7", "7.0", None),
    estremi("un solo voto insufficiente senza a capo", "4.5", None, "4.5"),
    estremi("l'ultimo voto e' il minimo", "7\n3", "7.0", "3.0"),
    # soglia e messaggi
    esercizio(estremi("tutti sufficienti", "7\n8\n9\n", "9.0", None)),
    esercizio(estremi("tutti insufficienti", "3\n5.5\n", None, "3.0")),
    esercizio(estremi("6 e' sufficiente", "6\n", "6.0", None)),
    esercizio(estremi("5.99 non e' sufficiente", "5.99\n", None, "6.0")),
    esercizio(estremi("voti in singola precisione: 5.95", "7\n5.95\n", "7.0", "5.9")),
    esercizio(estremi("voti in singola precisione: 5.55", "7\n5.55\n", "7.0", "5.6")),
    estremi("notazione con esponente", "6.5e0 .5 +8.\n", "8.0", "0.5"),
    # niente voti
    esercizio(avviso("vuoto", "", NESSUN_VOTO)),
    esercizio(avviso("solo a capo e spazi", "\r\n \n\t", NESSUN_VOTO)),
    # dati non numerici: un avviso, nessun valore inventato, nessun ciclo infinito
    avviso("parola in testa", "sette\n8\n", NON_CORRETTI),
    avviso("parola dopo il primo voto", "7\notto\n9\n", NON_CORRETTI),
    avviso("parola in fondo", "7 8 nove", NON_CORRETTI),
    avviso("la virgola non e' un separatore", "6,5\n", NON_CORRETTI),
    avviso("voto oltre la singola precisione", "7\n1e39\n", NON_CORRETTI),
    # il file non c'e' o non si legge
    esercizio(caso("file mancante", "\nImpossibile accedere al file")),
    caso("una cartella con il nome del file", "\nImpossibile accedere al file",
         prepara=cartella_al_posto_di("voti.dat")),
]
