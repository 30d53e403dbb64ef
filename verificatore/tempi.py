#!/usr/bin/env python3
"""Quanto ci mette ./verifica: ogni file sbagliato di mean_age (10 casi)
giudicato per intero, compilazione compresa, e una cartella di 30 file con il
comando vero. Accanto a ogni tempo l'obiettivo e il rapporto: un file sotto i
2 secondi (tranne il ciclo che calcola senza fine, che si ferma dopo
VERIFICA_ATTESA secondi per caso), la cartella sotto il minuto.

Uso: python3 verificatore/tempi.py
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, QUI)

import gabbia  # noqa: E402
import terminale  # noqa: E402
import verifica  # noqa: E402

ESERCIZIO = "mean_age"
DOMANDA = "\\nInserisci eta' --> "

# (che cosa ha di sbagliato, testo da cambiare, al suo posto); None: la soluzione giusta
VARIANTI = [
    ("giusta", None, None),
    ("manca lo spazio in fondo alla domanda", f'"{DOMANDA}"', f'"{DOMANDA.rstrip()}"'),
    ("manca la domanda dentro il ciclo", f'        contapersone++;\n        printf("{DOMANDA}");',
     "        contapersone++;"),
    ("aspetta un tasto alla fine", "    return 0;", "    getchar();\n    getchar();\n    return 0;"),
    ("due decimali invece di sei", '"\\nEta media: %f"', '"\\nEta media: %.2f"'),
    ("stato di uscita 1", "    return 0;", "    return 1;"),
    ("si interrompe (SIGSEGV)", "    return 0;", "    *(volatile int *)0 = 1;\n    return 0;"),
    ("un a capo in piu' alla fine (si accetta)", "    return 0;", '    printf("\\n");\n    return 0;'),
]
CICLO = ("calcola senza fine dopo la prima risposta", "        sommaEta += eta;", "        while (eta)\n            sommaEta += eta;")


def sorgente(cartella, nome, prima, dopo):
    with open(os.path.join(QUI, "prove", "soluzioni", ESERCIZIO + ".c")) as f:
        testo = f.read()
    if prima is not None:
        assert prima in testo, prima
        testo = testo.replace(prima, dopo)
    percorso = os.path.join(cartella, nome)
    with open(percorso, "w") as f:
        f.write(testo)
    return percorso


def misura(file):
    inizio = time.monotonic()
    v = verifica.verifica_file(ESERCIZIO, file)
    return time.monotonic() - inizio, v


def riga(cosa, secondi, obiettivo, esito):
    print(f"{cosa:<52} {secondi:6.2f} s  {obiettivo:>5}  {secondi / float(obiettivo.rstrip(' s')):5.2f}  {esito}")


def main():
    motivo = gabbia.senza_gabbia()
    print(f"./verifica {ESERCIZIO}: 10 casi; gabbia: {'bwrap' if not motivo else 'nessuna (' + motivo + ')'}; "
          f"VERIFICA_ATTESA={terminale.ATTESA:g} s")
    print(f"{'file':<52} {'tempo':>8}  {'obiet.':>5}  {'rapp.':>5}  esito")
    with tempfile.TemporaryDirectory() as cartella:
        file = [sorgente(cartella, f"{k:02d}.c", prima, dopo) for k, (_, prima, dopo) in enumerate(VARIANTI)]
        for (cosa, _, _), f in zip(VARIANTI, file):
            secondi, v = misura(f)
            riga(cosa, secondi, "2 s", f"{v.superati} su {v.totale}")
        secondi, v = misura(sorgente(cartella, "ciclo.c", CICLO[1], CICLO[2]))
        riga(CICLO[0], secondi, f"{10 * terminale.ATTESA + 2:g} s", f"{v.superati} su {v.totale}")

        classe = os.path.join(cartella, "classe")
        os.mkdir(classe)
        for k in range(30):
            shutil.copy(file[k % len(file)], os.path.join(classe, f"studente{k:02d}.c"))
        inizio = time.monotonic()
        r = subprocess.run([os.path.join(os.path.dirname(QUI), "verifica"), ESERCIZIO, classe],
                           capture_output=True, stdin=subprocess.DEVNULL)
        secondi = time.monotonic() - inizio
        riga("./verifica mean_age CARTELLA, 30 file", secondi, "60 s", f"stato {r.returncode}")


if __name__ == "__main__":
    main()
