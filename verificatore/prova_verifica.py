#!/usr/bin/env python3
"""Prove di ./verifica con soluzioni scritte come le scriverebbe uno studente
(prove/soluzioni/, in C con printf e scanf): quelle giuste superano tutti i casi,
le varianti sbagliate apposta no, e ciascuna con il suggerimento giusto.

Uso: prova_verifica.py soluzioni | classe
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

QUI = os.path.dirname(os.path.abspath(__file__))
VERIFICA = os.path.join(os.path.dirname(QUI), "verifica")
SOLUZIONI = os.path.join(QUI, "prove", "soluzioni")

# Le soluzioni giuste: una per tipo di esercizio.
GIUSTE = ["times_table", "mean_age", "value_lister", "random_until_zero"]

# Le varianti sbagliate: (nome, esercizio, testo da cambiare, al suo posto, che cosa
# deve dire il rapporto).
SBAGLIATE = [
    ("ciclo con un giro in meno", "times_table", "c <= n; c++", "c < n; c++",
     r"terminato troppo presto.*un giro in meno"),
    ("manca lo spazio in fondo alla domanda", "times_table", 'fra 1 e 10 "', 'fra 1 e 10"',
     r"manca lo spazio alla fine della domanda"),
    ("non compila", "times_table", "int n;", "int n",
     r"Errore di compilazione: times_table\.c non si compila"),
    ("\\n in fondo invece che in testa", "value_lister", r'"\nDato letto da file: %d"',
     r'"Dato letto da file: %d\n"', r"manca un a capo \\n"),
    ("ciclo infinito con feof e un dato non numerico", "value_lister",
     'while (fscanf(file1, "%d", &num) == 1)',
     'while (!feof(file1))\n        if (fscanf(file1, "%d", &num) == 1)',
     r"NON SUPERATO  una x fra i numeri(.|\n)*ciclo che non finisce"),
    ("due decimali invece di sei", "mean_age", '"\\nEta media: %f"', '"\\nEta media: %.2f"',
     r"numero sbagliato di decimali: atteso 30\.333334 \(6 decimali\), scritto 30\.33 \(2 decimali\)"),
    ("manca la domanda dentro il ciclo", "mean_age",
     "        contapersone++;\n        printf(\"\\nInserisci eta' --> \");",
     "        contapersone++;", r"manca la domanda"),
    ("aspetta un tasto alla fine", "mean_age", "    return 0;", "    getchar();\n    getchar();\n    return 0;",
     r"aspetta ancora input dopo l'ultima risposta"),
    ("stato di uscita 1", "mean_age", "    return 0;", "    return 1;",
     r"termina con stato 1: main deve restituire 0"),
    ("si interrompe", "random_until_zero", "    return 0;", "    *(volatile int *)0 = 1;\n    return 0;",
     r"si e' interrotto con SIGSEGV"),
    ("senza srand i numeri sono altri", "random_until_zero", "    srand(time(NULL));\n", "",
     r"un numero diverso"),
]


def verifica(*argomenti):
    r = subprocess.run([VERIFICA, *argomenti], capture_output=True, timeout=600)
    return r.returncode, r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")


def soluzioni():
    falliti = 0
    for nome in GIUSTE:
        stato, uscita = verifica(nome, os.path.join(SOLUZIONI, nome + ".c"))
        casi = re.search(r"Casi superati: (\d+) su (\d+)", uscita)
        if stato != 0 or not casi or casi.group(1) != casi.group(2):
            falliti += 1
            print(f"FALLITO la soluzione giusta di {nome} non supera tutto:\n{uscita}")
        else:
            print(f"ok      la soluzione giusta di {nome}: {casi.group(0)}")
    with tempfile.TemporaryDirectory() as cartella:
        for descrizione, nome, prima, dopo, cercato in SBAGLIATE:
            with open(os.path.join(SOLUZIONI, nome + ".c")) as f:
                testo = f.read()
            assert prima in testo, f"{descrizione}: {prima!r} non c'e' in {nome}.c"
            sorgente = os.path.join(cartella, nome + ".c")
            with open(sorgente, "w") as f:
                f.write(testo.replace(prima, dopo, 1))
            stato, uscita = verifica(nome, sorgente)
            if stato == 0 or not re.search(cercato, uscita):
                falliti += 1
                print(f"FALLITO {descrizione} ({nome}): stato {stato}, manca /{cercato}/ in\n{uscita}")
            else:
                print(f"ok      {descrizione} ({nome})")
    return falliti


def istantanea(cartella):
    return sorted((n, os.stat(os.path.join(cartella, n)).st_mtime_ns, os.path.getsize(os.path.join(cartella, n)))
                  for n in os.listdir(cartella))


def classe():
    cartella = os.path.join(QUI, "prove", "classe")
    with open(os.path.join(QUI, "prove", "classe_attesa.txt")) as f:
        attesa = f.read()
    prima = istantanea(cartella)
    stato, uscita = verifica("times_table", cartella)
    falliti = 0
    if uscita != attesa or stato != 1:
        falliti += 1
        print(f"FALLITO tabella della classe, stato {stato}:\n{uscita}\nattesa:\n{attesa}")
    else:
        print("ok      tabella della classe")
    if istantanea(cartella) != prima:
        falliti += 1
        print("FALLITO la cartella della classe e' cambiata")
    return falliti


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in ("soluzioni", "classe"):
        print(__doc__)
        return 2
    if shutil.which("cc") is None or shutil.which("c++") is None:
        print("mancano cc o c++")
        return 1
    falliti = soluzioni() if sys.argv[1] == "soluzioni" else classe()
    print(f"{falliti} falliti")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
