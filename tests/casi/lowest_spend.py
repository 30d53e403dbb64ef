from modello import cartella_al_posto_di, caso, esercizio

NON_CORRETTI = "\nDati non corretti"
NESSUN_PAGAMENTO = "\nNessun pagamento registrato"


def spesa(nome, contenuto, spesa_min, tessera):
    return caso(nome, f"\nSpesa minima: {spesa_min}\nNumero di tessera spesa minima: {tessera}",
                file={"Clienti.txt": contenuto})


def avviso(nome, contenuto, testo):
    return caso(nome, testo, file={"Clienti.txt": contenuto})


TRE = "3\n101 25.50\n102 12.30\n103 40.00\n"

CASI = [
    # disposizioni del file
    esercizio(spesa("un record per riga", TRE, "12.30", 102)),
    esercizio(spesa("tutto su una riga", TRE.replace("\n", " "), "12.30", 102)),
    esercizio(spesa("campi su righe separate", TRE.replace(" ", "\n"), "12.30", 102)),
    esercizio(spesa("a capo CRLF", TRE.replace("\n", "\r\n"), "12.30", 102)),
    esercizio(spesa("ultima spesa senza a capo, ed e' la minima", "2\n1 5\n2 3.5", "3.50", 2)),
    # il minimo
    esercizio(spesa("a parita' resta il primo", "2\n7 10.00\n8 10.00\n", "10.00", 7)),
    esercizio(spesa("il minimo e' il primo record", "2\n7 1.00\n8 2.00\n", "1.00", 7)),
    esercizio(spesa("spese in singola precisione", "2\n5 20\n6 10.025\n", "10.02", 6)),
    esercizio(spesa("il conteggio non limita i record", "1\n11 9.5\n12 8.5\n13 7.5\n14 9.0\n", "7.50", 13)),
    esercizio(spesa("conteggio negativo come uno positivo", "-2\n21 3.00\n22 4.00\n", "3.00", 21)),
    spesa("tessere in ottale ed esadecimale", "2\n010 5\n0x1F 4\n", "4.00", 31),
    # la lettura dei record si ferma al primo che non si legge per intero
    esercizio(spesa("tessera senza spesa in fondo", "2\n101 25.50\n102\n", "25.50", 101)),
    esercizio(spesa("spesa non numerica", "3\n101 25.50\n102 x\n103 1.00\n", "25.50", 101)),
    esercizio(spesa("tessera non numerica", "3\n101 25.50\nabc 1.00\n", "25.50", 101)),
    # conteggio
    esercizio(avviso("conteggio 0", "0\n", NESSUN_PAGAMENTO)),
    esercizio(avviso("conteggio 0, qualunque cosa segua", "0\n101 25.50\nx\n", NESSUN_PAGAMENTO)),
    esercizio(avviso("vuoto", "", NON_CORRETTI)),
    esercizio(avviso("parola al posto del conteggio", "tre\n101 25.50\n", NON_CORRETTI)),
    avviso("conteggio oltre i 32 bit", "3000000000\n101 25.50\n", NON_CORRETTI),
    # conteggio non 0 ma primo record che manca o non e' numerico
    avviso("nessun record", "3\n", NON_CORRETTI),
    avviso("primo record senza spesa", "3\n101\n", NON_CORRETTI),
    avviso("primo record con spesa non numerica", "3\n101 tanti\n102 5.00\n", NON_CORRETTI),
    avviso("primo record con tessera non numerica", "3\nXY 25.50\n102 5.00\n", NON_CORRETTI),
    # il file non c'e' o non si legge
    esercizio(caso("file mancante", "\nImpossibile accedere al file")),
    caso("una cartella con il nome del file", "\nImpossibile accedere al file",
         prepara=cartella_al_posto_di("Clienti.txt")),
]
