#!/usr/bin/env python3
"""Le sessioni d'esempio in fondo a ogni consegna.md, prodotte dai casi
dell'esercizio: cosi' quello che la consegna mostra e' proprio quello che
./verifica controlla.

Ogni consegna.md ha una parte scritta a mano, che finisce con la riga SEGNO;
tutto quello che segue la riga si rigenera da qui.

Uso: consegne.py              controlla che ogni consegna.md sia aggiornata
     consegne.py --aggiorna   riscrive la parte generata
     consegne.py --messaggi   controlla che ogni riga che i casi si aspettano
                              (numeri tolti) sia scritta nella consegna
"""

import os
import re
import sys
from datetime import datetime, timezone

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, QUI)

from modello import CODIFICA, RADICE, casi_dell_esercizio, esercizi  # noqa: E402

SEGNO = "<!-- Da qui in giu' le sessioni sono generate da verificatore/consegne.py: non modificare a mano. -->"
# la riga si riconosce anche con un altro percorso dello script
SEGNO_RE = re.compile(r"^<!-- Da qui in giu' le sessioni sono generate da \S*consegne\.py: "
                      r"non modificare a mano\. -->$", re.M)
SESSIONI = 2  # al piu', per esercizio
RIGHE_MASSIME = 40  # una sessione piu' lunga non fa da esempio

SEGNAPOSTO = """# {nome}

(La consegna di questo esercizio e' ancora da scrivere.)

"""


def schermo(c):
    """La sessione come si vede al terminale: le risposte fra « », seguite da Invio."""
    testo = ""
    for t, r in c.passi:
        testo += t.decode(CODIFICA)
        if r is not None:
            testo += "«" + r.decode(CODIFICA).rstrip("\n") + "»\n"
    return testo


def blocco(testo):
    """Un blocco di codice Markdown che contiene il testo cosi' com'e'."""
    recinto = "```"
    while recinto in testo:
        recinto += "`"
    return f"{recinto}text\n{testo}\n{recinto}\n"


def sessioni_da_mostrare(casi):
    """La prima sessione non troppo lunga, poi un'altra che finisca in modo diverso."""
    # un "\r" in un file di dati non si vedrebbe nell'esempio
    brevi = [c for c in casi if schermo(c).count("\n") <= RIGHE_MASSIME
             and not any("\r" in (f if isinstance(f, str) else f.decode(CODIFICA)) for f in c.file.values())]
    brevi = brevi or casi[:1]
    scelte = brevi[:1]
    for c in brevi[1:]:
        if len(scelte) < SESSIONI and all(schermo(c) != schermo(s) for s in scelte):
            scelte.append(c)
    return scelte


def parte_generata(nome, cartella):
    casi = casi_dell_esercizio(nome)
    legge_file = os.path.basename(os.path.dirname(cartella)) == "datafiles" and nome != "greeting_writer"
    righe = ["", "## Esempi di sessione", "",
             "Cosi' appare al terminale l'esecuzione del programma. Quello che scrive "
             "l'utente e' fra « » ed e' seguito da Invio; tutto il resto lo scrive il "
             "programma, spazi in fondo alle righe compresi. L'uscita finisce dove finisce la "
             "sessione: dopo l'ultimo messaggio non c'e' un a capo, a meno che la sessione non "
             "finisca con una riga vuota. "
             f"`./verifica {nome} FILE` prova una soluzione su {len(casi)} "
             + ("casi" if len(casi) > 1 else "caso") + " come questi. Alla fine `main` restituisce 0 "
             "(`return 0;`): lo stato di uscita si controlla"
             + (", tranne quando il file non si apre: li' un `return 1;` va bene." if any(c.stato_qualsiasi for c in casi)
                else "."), ""]
    for k, c in enumerate(sessioni_da_mostrare(casi), 1):
        righe.append(f"### Esempio {k}: {c.nome}")
        righe.append("")
        if c.orologio is not None:
            quando = datetime.fromtimestamp(c.orologio, timezone.utc).strftime("%d/%m/%Y alle %H:%M:%S")
            righe.append(f"Con l'orologio fermo al {quando} (UTC) e la funzione `rand` della "
                         "libreria C di Linux (glibc); con un'altra libreria i numeri sono diversi.")
            righe.append("")
        for file, contenuto in c.file.items():
            if isinstance(contenuto, bytes):
                contenuto = contenuto.decode(CODIFICA)
            if contenuto:
                righe.append(f"Il file `{file}` nella cartella da cui parte il programma contiene:")
                righe.append("")
                righe.append(blocco(contenuto.rstrip("\n")))
            else:
                righe.append(f"Il file `{file}` nella cartella da cui parte il programma e' vuoto.")
                righe.append("")
        if not c.file and legge_file:
            righe.append("Nella cartella da cui parte il programma non ci sono file.")
            righe.append("")
        testo = schermo(c)
        if testo:
            righe.append(blocco(testo))
        else:
            righe.append("Il programma non scrive nulla.")
            righe.append("")
    return "\n".join(righe).rstrip("\n") + "\n"


def consegna_attesa(nome, cartella):
    """(percorso, contenuto attuale o None, contenuto atteso)."""
    percorso = os.path.join(cartella, "consegna.md")
    attuale = None
    if os.path.exists(percorso):
        with open(percorso, encoding="utf-8") as f:
            attuale = f.read()
    m = SEGNO_RE.search(attuale) if attuale is not None else None
    scritta_a_mano = attuale[:m.start()] if m else SEGNAPOSTO.format(nome=nome)
    return percorso, attuale, scritta_a_mano + SEGNO + "\n" + parte_generata(nome, cartella)


NUMERO = r"[-+]?\d+(?:\.\d+)?(?:e[-+]?\d+)?"


def forma_della_riga(riga, risposte):
    """La riga come espressione regolare, con ogni numero e ogni risposta al
    posto di un dato qualsiasi (%i, 16, «Anna»...); None se tolti quelli non
    resta nessuna lettera: una riga di soli numeri o di asterischi non e' un
    messaggio da scrivere."""
    parole = sorted({re.escape(r) for r in risposte if r.strip()}, key=len, reverse=True)
    pezzi = re.split("(" + "|".join(parole + [NUMERO]) + ")", riga)
    if not any(re.search(r"[^\W\d_]", p) for p in pezzi[::2]):
        return None
    return "".join(re.escape(p) if k % 2 == 0 else r"\S*" for k, p in enumerate(pezzi))


def messaggi_mancanti(nome, cartella):
    """Le righe che i casi dell'esercizio si aspettano dal programma (come si
    vedono al terminale) e che la consegna non scrive da nessuna parte, ne' a
    mano ne' negli esempi; i numeri e le risposte valgono come dati qualsiasi,
    perche' quelli il programma li calcola o li ripete."""
    with open(os.path.join(cartella, "consegna.md"), encoding="utf-8") as f:
        consegna = f.read()
    mancano = []
    for c in casi_dell_esercizio(nome):
        risposte = [r.decode(CODIFICA).rstrip("\n") for _, r in c.passi if r is not None]
        for testo, _ in c.passi:
            for riga in testo.decode(CODIFICA).split("\n"):
                forma = forma_della_riga(riga, risposte)
                if forma and not re.search(forma, consegna) and riga not in mancano:
                    mancano.append(riga)
    return mancano


def controlla_messaggi():
    falliti = 0
    for nome, cartella in esercizi().items():
        for riga in messaggi_mancanti(nome, cartella):
            falliti += 1
            print(f"{nome}: la consegna non scrive {riga!r}")
    if falliti:
        print(f"{falliti} righe attese dai casi mancano nelle consegne")
    return 1 if falliti else 0


def main(argomenti):
    if argomenti == ["--messaggi"]:
        return controlla_messaggi()
    aggiorna = argomenti == ["--aggiorna"]
    if argomenti and not aggiorna:
        print(__doc__)
        return 2
    vecchie = 0
    for nome, cartella in esercizi().items():
        percorso, attuale, attesa = consegna_attesa(nome, cartella)
        if attuale == attesa:
            continue
        relativo = os.path.relpath(percorso, RADICE)
        if aggiorna:
            with open(percorso, "w", encoding="utf-8") as f:
                f.write(attesa)
            print(f"aggiornata {relativo}")
        else:
            vecchie += 1
            print(f"da aggiornare: {relativo}" + (" (manca)" if attuale is None else ""))
    if vecchie:
        print(f"{vecchie} consegne non corrispondono ai casi: verificatore/consegne.py --aggiorna")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
