from modello import cartella_al_posto_di, caso, esercizio

ORDINATA = "Sequenza ordinata crescente"
NON_ORDINATA = "Sequenza non ordinata crescente"
NESSUN_VALORE = "Non ci sono valori presenti nel  file"


def ordine(nome, contenuto, risposta):
    return caso(nome, risposta, file={"dati.dat": contenuto})


LUNGA = list(range(-30000, 30000, 3))

CASI = [
    # disposizioni del file
    esercizio(ordine("un numero per riga", "1\n2\n2\n5\n", ORDINATA)),
    esercizio(ordine("tutti su una riga", "1 2 2 5\n", ORDINATA)),
    esercizio(ordine("a capo CRLF", "1\r\n3\r\n2\r\n5\r\n", NON_ORDINATA)),
    esercizio(ordine("ultimo numero senza a capo, e scende", "1 2 5 4", NON_ORDINATA)),
    esercizio(ordine("ultimo numero senza a capo, e sale", "1 2 5 6", ORDINATA)),
    # l'ordine
    esercizio(ordine("valori uguali non rompono l'ordine", "7 7 7\n", ORDINATA)),
    esercizio(ordine("scende in mezzo", "1 3 2 5\n", NON_ORDINATA)),
    esercizio(ordine("scende subito", "5 4\n", NON_ORDINATA)),
    esercizio(ordine("un solo valore", "42\n", ORDINATA)),
    esercizio(ordine("negativi ed estremi dei 32 bit", "-2147483648 -5 0 2147483647\n", ORDINATA)),
    ordine("010 vale 8, meno di 9", "9 010\n", NON_ORDINATA),
    esercizio(ordine("sequenza lunga in ordine", " ".join(map(str, LUNGA)) + "\n", ORDINATA)),
    esercizio(ordine("sequenza lunga che scende in fondo", " ".join(map(str, LUNGA)) + " 0\n", NON_ORDINATA)),
    # nessun primo valore
    esercizio(ordine("vuoto", "", NESSUN_VALORE)),
    esercizio(ordine("solo a capo", "\r\n\n", NESSUN_VALORE)),
    esercizio(ordine("parola in testa", "uno 2 3\n", NESSUN_VALORE)),
    ordine("numero oltre i 32 bit in testa", "2147483648 1\n", NESSUN_VALORE),
    # la lettura si ferma al primo dato non numerico: decide quanto letto fin li'
    esercizio(ordine("si ferma alla x", "1 2 x 0\n", ORDINATA)),
    ordine("si ferma al numero oltre i 32 bit", "1 2 99999999999 0\n", ORDINATA),
    esercizio(ordine("scende prima della x", "3 1 x\n", NON_ORDINATA)),
    # il file non c'e' o non si legge
    esercizio(caso("file mancante", "\nImpossibile aprire il file")),
    caso("una cartella con il nome del file", "\nImpossibile aprire il file",
         prepara=cartella_al_posto_di("dati.dat")),
]
