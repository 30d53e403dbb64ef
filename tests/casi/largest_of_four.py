from modello import cartella_al_posto_di, caso, esercizio

MENO_DI_QUATTRO = "\nNel file ci sono meno di quattro numeri"
NON_NUMERICI = "\nErrore! sono presenti dati non numerici"


def massimo(nome, contenuto, letti, finale):
    """dati.dat con quel contenuto: i valori letti, poi il massimo o l'avviso."""
    uscita = "".join(f"\nvalore letto: {n}" for n in letti)
    uscita += f"\nvalore massimo: {finale}" if isinstance(finale, int) else finale
    return caso(nome, uscita, file={"dati.dat": contenuto})


CASI = [
    # disposizioni del file
    esercizio(massimo("un numero per riga", "3\n9\n2\n7\n", [3, 9, 2, 7], 9)),
    esercizio(massimo("tutti su una riga", "3 9 2 7\n", [3, 9, 2, 7], 9)),
    esercizio(massimo("a capo CRLF", "3\r\n9\r\n2\r\n7\r\n", [3, 9, 2, 7], 9)),
    esercizio(massimo("quarto numero senza a capo", "3 9\n2 7", [3, 9, 2, 7], 9)),
    # il massimo
    esercizio(massimo("il quinto valore non si legge", "3 9 2 7 100\n", [3, 9, 2, 7], 9)),
    esercizio(massimo("dopo il quarto puo' esserci di tutto", "3 9 2 7 x\n", [3, 9, 2, 7], 9)),
    esercizio(massimo("tutti negativi", "-5 -2 -9 -7\n", [-5, -2, -9, -7], -2)),
    esercizio(massimo("il massimo e' il primo", "8 1 2 3\n", [8, 1, 2, 3], 8)),
    esercizio(massimo("il massimo e' l'ultimo", "1 2 3 8\n", [1, 2, 3, 8], 8)),
    esercizio(massimo("tutti uguali", "5 5 5 5\n", [5, 5, 5, 5], 5)),
    esercizio(massimo("estremi dei 32 bit", "-2147483648 2147483647 0 -1\n",
                      [-2147483648, 2147483647, 0, -1], 2147483647)),
    massimo("ottale ed esadecimale", "010 0x10 7 -0x20\n", [8, 16, 7, -32], 16),
    # meno di quattro numeri: nessun valore inventato, nessun massimo
    massimo("vuoto", "", [], MENO_DI_QUATTRO),
    massimo("un numero", "3\n", [3], MENO_DI_QUATTRO),
    massimo("due numeri", "3 9", [3, 9], MENO_DI_QUATTRO),
    massimo("tre numeri", "3\n9\n2\n", [3, 9, 2], MENO_DI_QUATTRO),
    # un dato non numerico fra i primi quattro
    massimo("parola in testa", "tre 9 2 7\n", [], NON_NUMERICI),
    massimo("parola al secondo posto", "3 x 2 7\n", [3], NON_NUMERICI),
    massimo("parola al quarto posto", "3 9 2 sette\n", [3, 9, 2], NON_NUMERICI),
    massimo("numero oltre i 32 bit", "3 9 4294967296 7\n", [3, 9], NON_NUMERICI),
    # il file non c'e' o non si legge
    esercizio(caso("file mancante", "\nErrore nell'accesso al file")),
    caso("una cartella con il nome del file", "\nErrore nell'accesso al file",
         prepara=cartella_al_posto_di("dati.dat")),
]
