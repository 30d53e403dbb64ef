from modello import cartella_al_posto_di, caso, esercizio

import os
import runpy

NON_CORRETTI = "\nIl file contiene dati non corretti"
TROPPO_GRANDE = "\nRisultato troppo grande per un numero intero"


def somma(nome, contenuto, risultato):
    """numeri.dat con quel contenuto; risultato e' la somma o il messaggio."""
    uscita = f"\nsomma= {risultato}" if isinstance(risultato, int) else risultato
    return caso(nome, uscita, file={"numeri.dat": contenuto})


# Gli stessi numeri del file lungo di value_lister, presi dalla sua tabella.
GRANDE = runpy.run_path(os.path.join(os.path.dirname(__file__), "value_lister.py"))["GRANDE"]

CASI = [
    # un dato sbagliato proprio in fondo al file, senza a capo dopo
    somma("numero troppo grande in fondo", "1 99999999999", NON_CORRETTI),
    somma("segno solo in fondo", "1 -", NON_CORRETTI),
    # disposizioni del file
    esercizio(somma("un numero per riga", "1\n2\n3\n4\n", 10)),
    esercizio(somma("piu' numeri per riga", "1 2\t3  4\n", 10)),
    esercizio(somma("a capo CRLF", "1\r\n2 3\r\n4\r\n", 10)),
    esercizio(somma("ultimo numero senza a capo", "1\n2\n3\n4", 10)),
    esercizio(somma("vuoto", "", 0)),
    esercizio(somma("solo a capo", "\n\r\n\n", 0)),
    # valori
    esercizio(somma("i negativi si sommano con il segno", "10\n-4\n", 6)),
    somma("ottale ed esadecimale", "010 0x10 -0x1\n", 23),
    esercizio(somma("fino al massimo dei 32 bit", "2147483646 1\n", 2147483647)),
    esercizio(somma("fino al minimo dei 32 bit", "-2147483647 -1\n", -2147483648)),
    somma("file lungo", " ".join(map(str, GRANDE)), sum(GRANDE)),
    # la somma non si rovescia mai
    somma("somma oltre il massimo", "2147483647\n1\n", TROPPO_GRANDE),
    somma("somma sotto il minimo", "-2147483648 -1\n", TROPPO_GRANDE),
    # dati che non sono numeri: la somma non si mostra
    esercizio(somma("una parola fra i numeri", "5\ndieci\n7\n", NON_CORRETTI)),
    esercizio(somma("una parola in testa", "dieci\n", NON_CORRETTI)),
    esercizio(somma("numero con decimali", "5 2.5\n", NON_CORRETTI)),
    somma("numero oltre i 32 bit", "5\n2147483648\n7\n", NON_CORRETTI),
    # il file non c'e' o non si legge
    esercizio(caso("file mancante", "\nErrore nell'apertura del file")),
    caso("una cartella con il nome del file", "\nErrore nell'apertura del file",
         prepara=cartella_al_posto_di("numeri.dat")),
]
