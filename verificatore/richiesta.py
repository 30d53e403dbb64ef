"""Che cosa chiedono gli argomenti di ./verifica, letto una volta sola: la
verifica stessa (verifica.py) e lo script che installa quello che serve
(verifica.py --serve) partono dalla stessa Richiesta.

    ./verifica                          uso: come si usa, e gli esercizi
    ./verifica NOME                     consegna: il testo dell'esercizio
    ./verifica FILE                     file: l'esercizio e' il nome del file (mean_age.c)
    ./verifica NOME FILE                file
    ./verifica NOME CARTELLA            cartella: i .c e .cpp di un esercizio
    ./verifica CARTELLA                 studente: i file di uno studente, uno per esercizio;
                                        classe: una sottocartella per studente
    --rapporti DOVE                     con una cartella: dove scrivere i rapporti
    --sanitizer                         l'eseguibile ha AddressSanitizer (le nostre prove):
                                        il suo limite di memoria lo mette lui
    ./verifica --vpl DEST [NOME...]     vpl
"""

import difflib
import os
from dataclasses import dataclass, field
from typing import List, Optional

import modello

SORGENTI = (".c", ".cpp", ".cc", ".cxx")


@dataclass
class Richiesta:
    cosa: str  # "uso", "consegna", "file", "cartella", "studente", "classe", "vpl" o "errore"
    esercizio: Optional[str] = None
    percorso: Optional[str] = None  # il file o la cartella da verificare
    rapporti: Optional[str] = None  # --rapporti DOVE
    messaggio: str = ""  # per "errore": che cosa non va (poi si mostra l'uso)
    sanitizer: bool = False  # --sanitizer: l'eseguibile ha AddressSanitizer (le nostre prove)
    altri: List[str] = field(default_factory=list)  # per "vpl": i suoi argomenti


def vicino(nome):
    """L'esercizio dal nome piu' vicino, o None."""
    trovati = difflib.get_close_matches(nome.lower().replace("-", "_").replace(" ", "_"), modello.esercizi(), 1)
    return trovati[0] if trovati else None


def sconosciuto(nome, come="Esercizio sconosciuto:"):
    """La frase per un nome che non e' quello di un esercizio, con il piu' vicino."""
    simile = vicino(nome)
    return f"{come} {nome}" + (f" (forse {simile}?)" if simile else "")


def esercizio_del_file(percorso):
    """L'esercizio che il nome del file dice (mean_age.c, mean_age.exe), o None."""
    base = os.path.splitext(os.path.basename(percorso))[0]
    return base if base in modello.esercizi() else None


def sottocartelle(cartella):
    try:
        return [v for v in os.listdir(cartella) if not v.startswith(".")
                and os.path.isdir(os.path.join(cartella, v)) and not os.path.islink(os.path.join(cartella, v))]
    except OSError:
        return []


def togli_rapporti(argomenti):
    """(la cartella di --rapporti DOVE o --rapporti=DOVE, o None; gli altri argomenti)."""
    uscita, altri, resto = None, [], list(argomenti)
    while resto:
        a = resto.pop(0)
        if a == "--rapporti" and resto:
            uscita = resto.pop(0)
        elif a.startswith("--rapporti="):
            uscita = a.split("=", 1)[1]
        else:
            altri.append(a)
    return uscita, altri


def leggi(argomenti):
    """La Richiesta degli argomenti."""
    if argomenti[:1] == ["--vpl"]:
        return Richiesta("vpl", altri=list(argomenti[1:]))
    sanitizer = "--sanitizer" in argomenti
    rapporti, argomenti = togli_rapporti([a for a in argomenti if a != "--sanitizer"])
    tutti = modello.esercizi()
    if not argomenti or argomenti[0] in ("-h", "--help", "--aiuto"):
        if rapporti is not None:
            return Richiesta("errore", messaggio="--rapporti vale solo con una cartella da verificare.")
        return Richiesta("uso")
    if len(argomenti) > 2:
        return Richiesta("errore", messaggio="Troppi argomenti.")
    primo = argomenti[0]
    if len(argomenti) == 2:
        if primo not in tutti:
            return Richiesta("errore", messaggio=sconosciuto(primo))
        cosa = "cartella" if os.path.isdir(argomenti[1]) else "file"
        r = Richiesta(cosa, primo, argomenti[1], rapporti)
    elif primo in tutti:
        r = Richiesta("consegna", primo)
    elif os.path.isdir(primo):
        r = Richiesta("classe" if sottocartelle(primo) else "studente", percorso=primo, rapporti=rapporti)
    elif os.path.lexists(primo) or primo.endswith(SORGENTI):
        if esercizio_del_file(primo) is None:
            simile = vicino(os.path.splitext(os.path.basename(primo))[0])
            return Richiesta("errore", messaggio=f"Il nome del file {primo} non dice di quale esercizio e' la "
                             "soluzione" + (f" (forse {simile}?)" if simile else "") + ".\nDai anche il nome "
                             f"dell'esercizio: ./verifica NOME {primo}")
        r = Richiesta("file", esercizio_del_file(primo), primo, rapporti)
    else:
        return Richiesta("errore", messaggio=sconosciuto(primo))
    if r.rapporti is not None and r.cosa not in ("cartella", "studente", "classe"):
        return Richiesta("errore", messaggio="--rapporti vale solo con una cartella da verificare.")
    r.sanitizer = sanitizer
    return r
