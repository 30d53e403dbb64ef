#!/usr/bin/env python3
"""Prove dall'esterno degli esercizi: si avvia il programma compilato, gli si
danno le risposte come farebbe uno studente e si confronta byte per byte quello
che scrive.

Uso: dialogo.py [--lento] [--emulatore PROGRAMMA]... [--sistema windows] ESEGUIBILE CASI
     dialogo.py ... CARTELLA_ESEGUIBILI CASI

CASI e' il casi.txt di un esercizio (verificatore/casi.py dice com'e' fatto),
o la sua cartella; il programma si chiama come la cartella (counted/jury_scores
prova bin/jury_scores, se si da' la cartella degli eseguibili). Alle sessioni si
aggiunge quello che definisce tests/programmi/<programma>.py (sistema.py dice
come). Ogni {risposta} viene mandata,
seguita da un a capo, solo dopo che tutto il testo che la precede e' arrivato
attraverso la pipe. Se non arriva entro ATTESA secondi (per esempio perche' il
programma non ha svuotato l'uscita prima di aspettare la risposta) il caso
fallisce invece di restare appeso. Alla fine lo standard input si chiude e si
controllano l'uscita completa, lo stato 0 e lo standard error vuoto. Ogni caso
gira in una cartella temporanea nuova, con i suoi file di dati.

Gli stessi casi provano i programmi compilati per un altro sistema: Windows,
compilato da Linux, sotto Wine. --emulatore (anche piu' volte, una parola per
volta) si mette davanti a ogni avvio; con --sistema windows ogni "\n" atteso
nell'uscita e nei file scritti, e ogni a capo mandato, diventa "\r\n", come
scrive e legge un programma di Windows, e i numeri casuali sono quelli della
sua libreria C. Un caso che su quel sistema non ha senso lo dice con
salta_sotto_emulatore(motivo): compare come SALTATO, con il motivo.

Con --lento (i programmi compilati con i sanitizer) i casi che mandano milioni
di risposte ne mandano meno, sullo stesso codice.
"""

import os
import sys
import tempfile
import time

import sistema  # mette verificatore/ nel percorso
import casi
import modello
from casi import Caso
from processo import Processo, comando
from sistema import Fallito, Saltato, nel_sistema

ATTESA = float(os.environ.get("ATTESA", "5"))  # secondi per ogni scambio
DURATA_MASSIMA = float(os.environ.get("DURATA_MASSIMA", "60"))  # secondi per caso


def mostra(b, da, quanti=60):
    return repr(b[max(0, da - quanti):da + quanti])


def confronta(ottenuto, atteso, dove):
    if ottenuto == atteso:
        return
    i = next((k for k in range(min(len(ottenuto), len(atteso))) if ottenuto[k] != atteso[k]),
             min(len(ottenuto), len(atteso)))
    raise Fallito(f"{dove}: l'uscita differisce al byte {i}\n"
                  f"  attesa:  {mostra(atteso, i)}\n  ottenuta: {mostra(ottenuto, i)}")


def attendi_uscita(pr, atteso, scadenza):
    """Aspetta che l'uscita sia lunga almeno quanto `atteso`, poi la confronta;
    falso se fin qui e' giusta ma il resto non e' arrivato."""
    pr.aspetta(lambda: len(pr.uscita) >= len(atteso), scadenza)
    arrivato = bytes(pr.uscita[:len(atteso)])
    if len(arrivato) < len(atteso) and atteso.startswith(arrivato):
        return False
    confronta(arrivato, atteso, "prima della risposta")
    return True


class NienteInUscita(Fallito):
    """Il programma non ha scritto nulla, neppure la prima domanda."""


def esegui_caso(eseguibile, c):
    try:
        esegui_caso_una_volta(eseguibile, c)
    except NienteInUscita as e:
        # Sotto Wine, su una macchina carica, raramente un programma non parte
        # proprio: non scrive nulla. Lo stesso caso si riprova una volta; un
        # difetto vero del programma si ripete, e il caso fallisce.
        if not sistema.EMULATORE:
            raise
        print(f"riprovo {os.path.basename(eseguibile)}: sotto l'emulatore non ha scritto nulla ({e})")
        esegui_caso_una_volta(eseguibile, c)


def esegui_caso_una_volta(eseguibile, c):
    with tempfile.TemporaryDirectory() as cartella:
        modello.prepara_cartella(c, cartella)
        if getattr(c, "prepara", None):
            c.prepara(cartella)
        env = modello.orologio_fermo(c.orologio) if c.orologio is not None else None
        pr = Processo(comando(eseguibile), cartella, env)
        try:
            fine = time.monotonic() + DURATA_MASSIMA
            atteso = b""
            for testo, risposta in sistema.passi_nel_sistema(c):
                atteso += nel_sistema(testo)
                if risposta is None:
                    continue
                if not attendi_uscita(pr, atteso, min(fine, time.monotonic() + ATTESA)):
                    raise Fallito(f"dopo {ATTESA} s non e' ancora arrivato {mostra(atteso, len(atteso))}"
                                  f" (la domanda non e' stata mandata prima di aspettare la risposta?)")
                pr.manda(nel_sistema(risposta))
            pr.manda(nel_sistema(c.ingresso_finale))
            pr.chiudi_ingresso()
            stato = pr.fino_alla_fine(fine)
        finally:
            pr.uccidi()
        if not pr.uscita and atteso:
            raise NienteInUscita(f"nessun byte in uscita; stato {stato}, "
                                 f"standard error {bytes(pr.errore[:200])!r}")
        confronta(bytes(pr.uscita), atteso, "uscita completa")
        if pr.errore:
            raise Fallito(f"standard error non vuoto: {bytes(pr.errore[:200])!r}")
        if stato != 0:
            raise Fallito(f"stato di uscita {stato}, atteso 0")
        sbagliato = sistema.file_scritti_sbagliati(c, cartella, sistema.A_CAPO)
        if sbagliato:
            raise Fallito(sbagliato)
        if getattr(c, "dopo", None):
            c.dopo(cartella)


def main():
    argomenti = sys.argv[1:]
    emulatore, nome_sistema, lento = [], "", False
    while len(argomenti) > 2 and argomenti[0] == "--lento":
        lento, argomenti = True, argomenti[1:]
    while len(argomenti) > 2 and argomenti[0] in ("--emulatore", "--sistema"):
        opzione, valore, argomenti = argomenti[0], argomenti[1], argomenti[2:]
        if opzione == "--emulatore":
            emulatore.append(valore)
        elif valore == "windows":
            nome_sistema = valore
        else:
            argomenti = []  # sistema sconosciuto
    if len(argomenti) != 2:
        print(__doc__)
        return 2
    sistema.imposta_sistema(nome_sistema, emulatore, lento)
    eseguibile, file_casi = argomenti
    if os.path.isdir(file_casi):
        file_casi = os.path.join(file_casi, casi.NOME_FILE)
    programma = os.path.basename(file_casi).split(".")[0]  # nome.casi.txt, per le prove del banco
    if os.path.basename(file_casi) == casi.NOME_FILE:
        programma = os.path.basename(os.path.dirname(os.path.abspath(file_casi)))
    if os.path.isdir(eseguibile):
        eseguibile = os.path.join(eseguibile, programma)
    eseguibile = os.path.abspath(eseguibile)

    passati = falliti = saltati = 0
    for c in sistema.prove(programma, file_casi):
        nome = c.nome if isinstance(c, Caso) else c.__name__
        try:
            if isinstance(c, Caso):
                esegui_caso(eseguibile, c)
            else:
                c(eseguibile)
            passati += 1
            print(f"ok      {programma}: {nome}")
        except Saltato as e:
            saltati += 1
            print(f"SALTATO {programma}: {nome}\n  {e}")
        except Exception as e:  # un caso che si rompe e' un caso fallito, gli altri vanno avanti
            falliti += 1
            print(f"FALLITO {programma}: {nome}\n  {e}")
    print(f"{passati} passed, {falliti} failed" + (f", {saltati} skipped" if saltati else ""))
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
