#!/usr/bin/env python3
"""Gli esercizi sono le cartelle con un main.cpp: ogni altro elenco deve avere
proprio quelli. Ogni esercizio ha i suoi casi (casi.txt) con
almeno un caso dell'esercizio e la sua consegna.md; la tabella del README e
l'elenco di windows/LEGGIMI.txt li nominano tutti, e nessun altro. (La riga di
CMakeLists.txt la controlla CMake stesso.)"""

import os
import re
import sys

QUI = os.path.dirname(os.path.abspath(__file__))
RADICE = os.path.dirname(QUI)
sys.path.insert(0, os.path.join(RADICE, "verificatore"))
import modello  # noqa: E402


def leggi(*percorso):
    with open(os.path.join(RADICE, *percorso), encoding="utf-8") as f:
        return f.read()


def main():
    esercizi = modello.esercizi()
    sbagli = []

    def confronta(dove, trovati):
        for nome in sorted(set(esercizi) - set(trovati)):
            sbagli.append(f"{dove}: manca {nome}")
        for nome in sorted(set(trovati) - set(esercizi)):
            sbagli.append(f"{dove}: {nome} non e' un esercizio (nessuna cartella con il suo main.cpp)")

    # | `jury_scores` | `counted/` | ...
    righe = re.findall(r"^\| `(\w+)` \| `(\w+)/` \|", leggi("README.md"), re.M)
    confronta("README.md, tabella degli esercizi", [n for n, _ in righe])
    for nome, gruppo in righe:
        if nome in esercizi and os.path.basename(os.path.dirname(esercizi[nome])) != gruppo:
            sbagli.append(f"README.md: {nome} sta in {os.path.relpath(esercizi[nome], RADICE)}, non in {gruppo}/")
    # "  jury_scores          voti di una giuria, ..."
    confronta("windows/LEGGIMI.txt", re.findall(r"^  ([a-z]+(?:_[a-z0-9]+)+) ", leggi("windows", "LEGGIMI.txt"), re.M))
    programmi = os.path.join(QUI, "programmi")
    confronta("tests/programmi", [f[:-3] for f in os.listdir(programmi) if f.endswith(".py")] + list(esercizi))
    for nome, cartella in esercizi.items():
        if not os.path.exists(os.path.join(cartella, "consegna.md")):
            sbagli.append(f"{nome}: manca {os.path.relpath(cartella, RADICE)}/consegna.md")
        if not os.path.exists(os.path.join(cartella, "casi.txt")):
            sbagli.append(f"{nome}: manca {os.path.relpath(cartella, RADICE)}/casi.txt")
        elif not modello.casi_dell_esercizio(nome):
            sbagli.append(f"{nome}: nel suo casi.txt nessun caso e' \"esercizio:\"")
    for s in sbagli:
        print("FALLITO " + s)
    print(f"{len(esercizi)} esercizi; " + ("tutti gli elenchi corrispondono" if not sbagli else f"{len(sbagli)} differenze"))
    return 1 if sbagli else 0


if __name__ == "__main__":
    sys.exit(main())
