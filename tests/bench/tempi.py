#!/usr/bin/env python3
"""Quanto ci mette ./verifica: ogni file sbagliato di mean_age (10 casi)
giudicato per intero, compilazione compresa, una cartella di 30 file con il
comando vero e una classe di 25 studenti per 25 esercizi (625 file). Accanto
a ogni tempo l'obiettivo e il rapporto: un file sotto i 2 secondi (tranne il
ciclo che calcola senza fine, che si ferma dopo VERIFICA_ATTESA secondi per
caso), la cartella sotto il minuto, la classe sotto i 5 minuti.

La classe: per i 12 esercizi di tests/verifica/soluzioni/ ogni studente ha la soluzione
giusta, o (uno su quattro) la stessa con un difetto; per gli altri 13 ha
consegnato un programma che scrive tale e quale il dialogo del primo caso
dell'esercizio, leggendo una parola per risposta: supera quel caso, negli
altri sbaglia dove il dialogo cambia. Ogni file e' diverso dagli altri (una
riga di commento con il nome): nessuno si verifica una volta sola per due. Poi la stessa classe con solo cinque file
diversi per esercizio (gli altri copiati): quelli uguali si verificano una
volta. La macchina puo' essere occupata da altro: il carico e' scritto accanto.

Uso: python3 tests/bench/tempi.py [--solo-classe]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "verifica"))
from percorsi import RADICE, SOLUZIONI  # noqa: E402

import gabbia  # noqa: E402
import terminale  # noqa: E402
import controllo  # noqa: E402
import modello  # noqa: E402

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
    with open(os.path.join(SOLUZIONI, ESERCIZIO + ".c")) as f:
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
    v = controllo.verifica_file(ESERCIZIO, file)
    return time.monotonic() - inizio, v


def riga(cosa, secondi, obiettivo, esito):
    print(f"{cosa:<52} {secondi:6.2f} s  {obiettivo:>5}  {secondi / float(obiettivo.rstrip(' s')):5.2f}  {esito}")


# Il difetto di uno studente su quattro, dove c'e': (esercizio, testo, al suo posto).
DIFETTI = {"mean_age": VARIANTI[1][1:], "times_table": ("c <= n; c++", "c < n; c++"),
           "star_grid": ("j < m", "j <= m"), "value_lister": ('"%i"', '"%d"'),
           "even_in_range": ("i <= b", "i < b")}


def come_il_primo_caso(esercizio):
    """Un programma in C che scrive il dialogo del primo caso dell'esercizio,
    leggendo una parola a ogni risposta (e scrivendo i file che il caso
    vuole), senza guardare che cosa legge."""
    import modello
    c = modello.casi_dell_esercizio(esercizio)[0]

    def stringa(b):
        return '"' + "".join(chr(x) if 32 <= x < 127 and chr(x) not in '"\\?%' else "%%" if x == 37
                             else f"\\{x:03o}" for x in b) + '"'
    righe = ["#include <stdio.h>", "int main(void) {", "    char parola[100];"]
    for scritto, risposta in c.passi:
        righe.append(f"    printf({stringa(scritto)});")
        if risposta is not None:
            righe.append('    if (scanf("%99s", parola) != 1) return 0;')
    for nome, contenuto in c.scritti.items():
        righe.append(f'    {{ FILE *f = fopen({stringa(nome.encode())}, "w"); if (f) {{ fputs({stringa(contenuto)}, f); '
                     "fclose(f); } }")
    return "\n".join(righe + ["    return 0;", "}", ""]), ".c"


def classe(cartella, diversi=None):
    """25 studenti per 25 esercizi in cartella; con `diversi` solo tanti file
    diversi per esercizio (gli studenti li copiano a turno). Rende quanti
    file ha scritto."""
    import classe as c
    soluzioni = {os.path.splitext(f)[0]: f for f in sorted(os.listdir(SOLUZIONI))}
    scritti = 0
    for k in range(25):
        studente = os.path.join(cartella, f"studente {k + 1:02d}")
        os.makedirs(studente)
        for e in modello.esercizi():
            if e in soluzioni:
                with open(os.path.join(SOLUZIONI, soluzioni[e]), encoding="latin-1") as f:
                    testo, estensione = f.read(), os.path.splitext(soluzioni[e])[1]
                if e in DIFETTI and k % 4 == 3:
                    testo = testo.replace(*DIFETTI[e])
            else:
                testo, estensione = come_il_primo_caso(e)
            chi = k if diversi is None else k % diversi
            with open(os.path.join(studente, e + estensione), "w", encoding="latin-1") as f:
                f.write(f"/* {chi} */\n" + testo)
            scritti += 1
    return scritti, c.IN_PARALLELO


def misura_la_classe(cartella, diversi=None):
    nome = os.path.join(cartella, "classe" if diversi is None else f"classe-{diversi}")
    quanti, in_parallelo = classe(nome, diversi)
    carico = os.getloadavg()[0]
    inizio = time.monotonic()
    r = subprocess.run([os.path.join(RADICE, "verifica"), nome, "--rapporti", nome + "-rapporti"],
                       capture_output=True, stdin=subprocess.DEVNULL)
    secondi = time.monotonic() - inizio
    cosa = f"25 x 25, {quanti} file" + (" diversi" if diversi is None else f", {diversi} diversi per esercizio")
    # il carico della macchina (processi pronti, su un minuto) prima e dopo: su
    # una macchina che fa altro il tempo non dice quanto costa la verifica
    riga(cosa, secondi, "300 s", f"stato {r.returncode}; {in_parallelo} insieme; carico prima {carico:.1f}, "
         f"dopo {os.getloadavg()[0]:.1f}")
    if r.returncode not in (0, 1):
        print(r.stderr.decode("utf-8", "replace")[-2000:])


def main():
    if sys.argv[1:] == ["--solo-classe"]:
        with tempfile.TemporaryDirectory() as cartella:
            misura_la_classe(cartella)
            misura_la_classe(cartella, 5)
        return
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
        r = subprocess.run([os.path.join(RADICE, "verifica"), ESERCIZIO, classe],
                           capture_output=True, stdin=subprocess.DEVNULL)
        secondi = time.monotonic() - inizio
        riga("./verifica mean_age CARTELLA, 30 file", secondi, "60 s", f"stato {r.returncode}")
        misura_la_classe(cartella)
        misura_la_classe(cartella, 5)


if __name__ == "__main__":
    main()
