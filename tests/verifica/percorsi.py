"""Dove stanno le cose per le prove di ./verifica: il verificatore, le prove
dei programmi (tests/), le soluzioni da studente; importarlo mette i primi due
nel percorso di Python."""

import os
import sys

QUI = os.path.dirname(os.path.abspath(__file__))
RADICE = os.path.dirname(os.path.dirname(QUI))
VERIFICATORE = os.path.join(RADICE, "verificatore")
VERIFICA = os.path.join(RADICE, "verifica")
SOLUZIONI = os.path.join(QUI, "soluzioni")
OSTILI = os.path.join(QUI, "ostili")

for cartella in (QUI, os.path.join(RADICE, "tests"), VERIFICATORE):
    if cartella not in sys.path:
        sys.path.insert(0, cartella)
