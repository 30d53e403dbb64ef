#!/usr/bin/env python3
"""Verifica di una soluzione scritta da uno studente: la compila e la fa girare
nella gabbia (gabbia.py) sui casi dell'esercizio (quelli che la consegna
descrive) come alla tastiera, e dice quali supera.

    ./verifica                     come si usa e l'elenco degli esercizi
    ./verifica NOME                la consegna dell'esercizio
    ./verifica NOME FILE           FILE: sorgente .c o .cpp, oppure un eseguibile
    ./verifica NOME CARTELLA       ogni .c e .cpp della cartella, in una tabella
    ./verifica CARTELLA            i file di uno studente, o una classe: una cartella
                                   per studente, o le consegne scaricate da Moodle
                                   (anche lo zip), in una griglia (classe.py)
    --rapporti DOVE                con una cartella: dove scrivere i rapporti, se no qui
    ./verifica --vpl DEST [NOME...]  gli esercizi come attivita' VPL (vpl.py)

Stato di uscita: 0 tutti i casi superati, 1 qualche caso non superato (o un
sorgente che non compila), 2 la verifica stessa non si e' potuta fare.

Qui si leggono gli argomenti (richiesta.py) e si sceglie che cosa fare: un
file (controllo.py), una cartella o una classe (classe.py), le attivita' VPL
(vpl.py); in ogni caso, alla fine, si fermano le gabbie e si cancellano le
cartelle temporanee.
"""

import os
import signal
import sys

import al_giudice
import compila
import controllo
import gabbia
import modello
import richiesta
from compila import SORGENTI
from modello import RADICE, casi_dell_esercizio
from vista import RIGHE, in_vista, nome_segnale


def uno_studente(nome, file, sanitizer=False):
    v = controllo.verifica_file(nome, file, sanitizer=sanitizer)
    controllo.scrivi_verifica(v)
    return 0 if v.tutto_bene else 1


def uso():
    print("Uso:\n"
          "  ./verifica FILE            verifica una soluzione: il nome del file dice l'esercizio\n"
          "                             (mean_age.c, times_table.cpp, o un eseguibile)\n"
          "  ./verifica NOME FILE       verifica una soluzione dell'esercizio NOME\n"
          "  ./verifica NOME CARTELLA   verifica ogni .c e .cpp della cartella su un esercizio\n"
          "  ./verifica CARTELLA        i file di uno studente, uno per esercizio (mean_age.c...);\n"
          "                             oppure una classe: una sottocartella per studente\n"
          "  ./verifica CONSEGNE.zip    una classe: le consegne scaricate da Moodle (anche scompattate)\n"
          "  ./verifica NOME CLASSE     una classe, un esercizio: vale ogni .c e .cpp di ogni studente\n"
          "  ./verifica NOME            mostra la consegna dell'esercizio\n"
          "  ./verifica --vpl DESTINAZIONE [NOME...]   gli esercizi come attivita' VPL di Moodle\n"
          "Con una classe, o con NOME CARTELLA, compare una griglia e si scrivono i rapporti\n"
          "(risultati.csv, risultati.html...) nella cartella corrente, o in quella di --rapporti\n"
          "CARTELLA (mai in quella verificata); con i file di uno studente, solo se c'e' --rapporti.\n"
          "Il voto proposto: --scala 2-10, --non-compila VOTO, --manca VOTO|no, --tutto-o-niente.\n"
          "Con Moodle: --foglio FOGLIO.csv (il foglio dei voti scaricato) lo compila; --colonne\n"
          "\"Identifier;Grade;Feedback comments\" se le sue intestazioni sono in un'altra lingua.\n"
          "\nEsercizi:")
    cartella_prima = None
    for nome, cartella in modello.esercizi().items():
        gruppo = os.path.basename(os.path.dirname(cartella))
        if gruppo != cartella_prima:
            print(f"  {gruppo}/")
            cartella_prima = gruppo
        print(f"    {nome}")


def da_verificare(r):
    """Che cosa fa verificare la Richiesta: (i file, gli esercizi). Tutti e
    due vuoti se non si verifica nulla."""
    if r.cosa == "file":
        return [r.percorso], [r.esercizio]
    if r.cosa in ("classe", "studente", "cartella"):
        import classe
        return classe.da_verificare(r)
    return [], []


def che_cosa_serve(r):
    """Quello che serve sulla macchina per la Richiesta, una parola per cosa:
    gabbia (bwrap), cc e c++ (i compilatori), orologio (libfaketime). Lo
    chiede lo script ./verifica, che installa quello che manca."""
    file, nomi = da_verificare(r)
    serve = ["gabbia"] if file else []
    serve += sorted({compila.compilatore(f) for f in file if f.endswith(SORGENTI)})
    if any(controllo.ferma_l_orologio(casi_dell_esercizio(n)) for n in nomi):
        serve.append("orologio")
    return serve


def consegna(nome):
    testo = os.path.join(modello.esercizi()[nome], "consegna.md")
    if not os.path.exists(testo):
        print(f"La consegna di {nome} non c'e' ancora ({os.path.relpath(testo, RADICE)}).")
        return 2
    with open(testo, encoding="utf-8") as f:
        sys.stdout.write(f.read())
    return 0


def un_file(nome, file, sanitizer=False):
    if not os.path.lexists(file):
        print(f"Il file {in_vista(file)} non c'e'.")
        return 2
    messaggio = controllo.manca_faketime(casi_dell_esercizio(nome)) or compila.manca_compilatore(file)
    if messaggio:
        print(messaggio)
        return 2
    if not file.endswith(SORGENTI) and not os.access(file, os.X_OK):
        print(f"{in_vista(file)} non e' un sorgente .c o .cpp e non e' un eseguibile.")
        return 2
    controllo.avvisa_se_senza_gabbia()
    return uno_studente(nome, file, sanitizer)


def main(argomenti):
    serve = argomenti[:1] == ["--serve"]
    r = richiesta.leggi(argomenti[1:] if serve else argomenti)
    if serve:
        print("\n".join(che_cosa_serve(r)))
        return 0
    if r.cosa == "vpl":
        import vpl
        return vpl.main(r.altri)
    if r.cosa == "uso":
        uso()
        return 0
    if r.cosa == "errore":
        print(in_vista(r.messaggio, RIGHE) + "\n")
        uso()
        return 2
    if r.cosa == "consegna":
        return consegna(r.esercizio)
    if r.cosa == "file":
        return un_file(r.esercizio, r.percorso, r.sanitizer)
    import classe  # una cartella, o le consegne di Moodle
    return classe.main(r)


class Interrotta(Exception):
    pass


def interrompi(numero, _):
    raise Interrotta(nome_segnale(numero))


def avvia(argomenti):
    """main, con la pulizia alla fine in ogni caso: dopo un segnale (Ctrl-C,
    SIGTERM, SIGHUP) o un errore si fermano le gabbie e si cancellano le
    cartelle temporanee, e si dice in una riga che cosa e' successo."""
    for flusso in (sys.stdout, sys.stderr):  # un terminale in Latin-1 mostra \u2019 invece di fallire
        flusso.reconfigure(errors="backslashreplace")
    segnali = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
    for s in segnali:
        signal.signal(s, interrompi)
    stato = 2
    try:
        stato = main(argomenti)
        sys.stdout.flush()
    except Interrotta as e:
        for s in segnali:
            signal.signal(s, signal.SIG_IGN)
        print(f"\nVerifica interrotta ({e}).", file=sys.stderr)
    except BrokenPipeError:  # ./verifica ... | head
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
    except (gabbia.GabbiaGuasta, al_giudice.GiudiceGuasto, OSError) as e:
        print(f"La verifica non si puo' fare: {in_vista(str(e), RIGHE)}", file=sys.stderr)
    finally:
        for s in segnali:
            signal.signal(s, signal.SIG_IGN)
        gabbia.chiudi_tutto()
    return stato


if __name__ == "__main__":
    sys.exit(avvia(sys.argv[1:]))
