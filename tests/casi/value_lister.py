from modello import cartella_al_posto_di, caso, esercizio

TUTTI = "\nTutti dati sono stati letti correttamente"
NON_NUMERICI = "\nErrore! sono presenti dati non numerici"
NON_APERTO = "Impossibile aprire il file"


def elenco(nome, contenuto, numeri, finale):
    """dati.dat con quel contenuto: ogni numero letto, poi il messaggio finale."""
    return caso(nome, "".join(f"\nDato letto da file: {n}" for n in numeri) + finale,
                file={"dati.dat": contenuto})


# Molti numeri di lunghezza diversa: alcuni finiscono a cavallo fra due blocchi
# di lettura.
GRANDE = [(i * 7919) % 200003 - 100000 for i in range(60000)]

CASI = [
    # disposizioni del file: stessi numeri, stesso risultato
    esercizio(elenco("un numero per riga", "4\n8\n15\n", [4, 8, 15], TUTTI)),
    esercizio(elenco("piu' numeri per riga", "4 8\t15\n", [4, 8, 15], TUTTI)),
    esercizio(elenco("a capo CRLF", "4\r\n8\r\n15\r\n", [4, 8, 15], TUTTI)),
    esercizio(elenco("ultimo numero senza a capo", "4\n8\n15", [4, 8, 15], TUTTI)),
    esercizio(elenco("righe vuote e spazi in abbondanza", "\n\n  4  \n\n\t8\r\n\n15   \n\n\n", [4, 8, 15], TUTTI)),
    esercizio(elenco("vuoto", "", [], TUTTI)),
    esercizio(elenco("solo spazi e a capo", " \r\n\t\n", [], TUTTI)),
    # come li salva il Blocco note: la firma di "UTF-8 con BOM" in testa si
    # salta (una sola, e solo li'); "Unicode" (UTF-16) non si legge, come dice
    # LEGGIMI.txt; un byte 0x1A (Ctrl+Z) e' un dato come un altro, anche su
    # Windows, e non la fine del file
    elenco("UTF-8 con BOM", "\xef\xbb\xbf4\r\n8\r\n", [4, 8], TUTTI),
    elenco("due firme UTF-8: la seconda e' un dato", "\xef\xbb\xbf\xef\xbb\xbf4\n", [], NON_NUMERICI),
    elenco("Unicode (UTF-16)", "\xff\xfe4\x00\r\x00\n\x00", [], NON_NUMERICI),
    elenco("un byte 0x1A fra i numeri", "1 2\x1a 3 4\n", [1, 2], NON_NUMERICI),
    # la grammatica degli interi
    elenco("ottale, esadecimale e segni", "010 0x10 -0X1f +7 -0\n", [8, 16, -31, 7, 0], TUTTI),
    elenco("08 si legge come 0 e poi 8", "08\n", [0, 8], TUTTI),
    esercizio(elenco("estremi dei 32 bit", "-2147483648 2147483647\n", [-2147483648, 2147483647], TUTTI)),
    # dati che non sono numeri: ci si ferma li'
    esercizio(elenco("una x fra i numeri", "4\nx\n8\n", [4], NON_NUMERICI)),
    esercizio(elenco("una parola in testa", "quattro 8\n", [], NON_NUMERICI)),
    esercizio(elenco("lettere attaccate al numero", "12abc 5\n", [12], NON_NUMERICI)),
    esercizio(elenco("la virgola non e' un separatore", "6,5\n", [6], NON_NUMERICI)),
    esercizio(elenco("segno senza cifre", "4 - 8\n", [4], NON_NUMERICI)),
    elenco("numero oltre i 32 bit", "4 2147483648 8\n", [4], NON_NUMERICI),
    elenco("numero sotto i 32 bit", "4\n-2147483649\n8\n", [4], NON_NUMERICI),
    # un dato sbagliato proprio in fondo al file, senza a capo dopo: per
    # scartarlo si guarda fino alla fine, ma il file non e' stato letto tutto
    elenco("numero troppo grande in fondo", "4 99999999999", [4], NON_NUMERICI),
    elenco("segno solo in fondo", "4 -", [4], NON_NUMERICI),
    elenco("0x in fondo", "4 0x", [4, 0], NON_NUMERICI),
    # il file non c'e' o non si legge
    esercizio(caso("file mancante", NON_APERTO)),
    caso("una cartella con il nome del file", NON_APERTO, prepara=cartella_al_posto_di("dati.dat")),
    elenco("file lungo", "\n".join(map(str, GRANDE)) + "\n", GRANDE, TUTTI),
]
