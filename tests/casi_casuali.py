#!/usr/bin/env python3
"""Le sessioni dei numeri casuali nei casi.txt: i numeri vengono dalla libreria
C (casuale.py), per i secondi dell'orologio che tests/programmi/<esercizio>.py
sceglie (SESSIONI) e la sua funzione attesa(secondo); per Windows, con il
generatore della sua libreria C.

Uso: casi_casuali.py              controlla che i casi.txt siano aggiornati
     casi_casuali.py --aggiorna   li riscrive
"""

import os
import sys

import sistema
from casuale import orologio_fermo_al
from sistema import casi, modello, modulo_delle_prove

INTESTAZIONE = [
    "I casi di {nome}: le sessioni con l'orologio fermo a un secondo noto (UTC), con",
    "i numeri che rand() della libreria C da' per quel seme (\"windows:\" quelli della",
    "libreria C di Windows). Scritti da tests/casi_casuali.py --aggiorna: non",
    "modificare a mano. Come si scrive il file: verificatore/casi.py.",
]


def attesi(nome, modulo):
    fuori = []
    for t in modulo.SESSIONI:
        sistema.imposta_sistema("")
        linux = modulo.attesa(t).encode(modello.CODIFICA)
        sistema.imposta_sistema("windows")
        windows = modulo.attesa(t).encode(modello.CODIFICA)
        sistema.imposta_sistema("")
        fuori.append(casi.Caso(orologio_fermo_al(t), [(linux, None)], esercizio=True, orologio=t,
                               passi_windows=[(windows, None)] if windows != linux else None))
    return casi.scrivi(fuori, [r.format(nome=nome) for r in INTESTAZIONE])


def main():
    aggiorna = sys.argv[1:] == ["--aggiorna"]
    if sys.argv[1:] not in ([], ["--aggiorna"]):
        print(__doc__)
        return 2
    vecchi = 0
    for nome, cartella in modello.esercizi().items():
        modulo = modulo_delle_prove(nome)
        if modulo is None or not hasattr(modulo, "SESSIONI"):
            continue
        percorso = os.path.join(cartella, casi.NOME_FILE)
        testo = attesi(nome, modulo)
        with open(percorso, encoding="ascii") as f:
            attuale = f.read()
        if attuale == testo:
            print(f"ok      {nome}")
        elif aggiorna:
            with open(percorso, "w", encoding="ascii") as f:
                f.write(testo)
            print(f"riscritto {os.path.relpath(percorso, modello.RADICE)}")
        else:
            vecchi += 1
            print(f"FALLITO {os.path.relpath(percorso, modello.RADICE)} non e' aggiornato: "
                  f"python3 tests/casi_casuali.py --aggiorna")
    return 1 if vecchi else 0


if __name__ == "__main__":
    sys.exit(main())
