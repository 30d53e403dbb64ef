"""Che cosa chiedono gli argomenti di ./verifica, letto una volta sola: la
verifica stessa (verifica.py) e lo script che installa quello che serve
(verifica.py --serve) partono dalla stessa Richiesta.

    ./verifica                          uso: come si usa, e gli esercizi
    ./verifica NOME                     consegna: il testo dell'esercizio
    ./verifica FILE                     file: l'esercizio e' il nome del file (mean_age.c)
    ./verifica NOME FILE                file
    ./verifica NOME CARTELLA            cartella: i .c e .cpp di un esercizio; classe (con
                                        l'esercizio) se ha sottocartelle o e' di Moodle
    ./verifica CARTELLA                 studente: i file di uno studente, uno per esercizio;
                                        classe: una sottocartella per studente, o le
                                        consegne scaricate da Moodle
    ./verifica [NOME] CONSEGNE.zip      classe: lo zip scaricato da Moodle
    --rapporti DOVE                     con una cartella: dove scrivere i rapporti
    --scala, --non-compila, --manca, --tutto-o-niente   la regola del voto (voti.py)
    --foglio FOGLIO.csv, --colonne "A;B;C"   il foglio dei voti di Moodle da compilare
    --sanitizer                         l'eseguibile ha AddressSanitizer (le nostre prove):
                                        il suo limite di memoria lo mette lui
    ./verifica --vpl DEST [NOME...]     vpl
"""

import difflib
import os
from dataclasses import dataclass, field
from typing import List, Optional, Tuple

import modello
import moodle
import voti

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
    regola: voti.Regola = field(default_factory=voti.Regola)  # il voto proposto
    foglio: Optional[str] = None  # --foglio: il foglio dei voti di Moodle
    colonne: Optional[Tuple[str, ...]] = None  # --colonne: le sue intestazioni (identificativo, voto, commenti)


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


# Le opzioni con un valore (--rapporti DOVE o --rapporti=DOVE) e quelle senza.
CON_VALORE = ("--rapporti", "--foglio", "--colonne", "--scala", "--non-compila", "--manca")
SENZA_VALORE = ("--tutto-o-niente",)


def togli_opzioni(argomenti):
    """({opzione: valore, o True per quelle senza}; gli altri argomenti)."""
    opzioni, altri, resto = {}, [], list(argomenti)
    while resto:
        a = resto.pop(0)
        nome, uguale, valore = a.partition("=")
        if nome in CON_VALORE and (uguale or resto):
            opzioni[nome] = valore if uguale else resto.pop(0)
        elif a in SENZA_VALORE:
            opzioni[a] = True
        else:
            altri.append(a)
    return opzioni, altri


def e_una_classe(cartella):
    """Una cartella con sottocartelle (gli studenti) o con le consegne scaricate da Moodle."""
    try:
        nomi = os.listdir(cartella)
    except OSError:
        return False
    return bool(sottocartelle(cartella)) or any(moodle.voce_di_moodle(n) for n in nomi)


def e_uno_zip(percorso):
    return percorso.lower().endswith(".zip") and os.path.isfile(percorso)


def leggi(argomenti):
    """La Richiesta degli argomenti."""
    if argomenti[:1] == ["--vpl"]:
        return Richiesta("vpl", altri=list(argomenti[1:]))
    sanitizer = "--sanitizer" in argomenti
    opzioni, argomenti = togli_opzioni([a for a in argomenti if a != "--sanitizer"])
    rapporti = opzioni.get("--rapporti")
    tutti = modello.esercizi()
    if not argomenti or argomenti[0] in ("-h", "--help", "--aiuto"):
        if opzioni:
            return Richiesta("errore", messaggio=f"{next(iter(opzioni))} vale solo con una cartella da verificare.")
        return Richiesta("uso")
    if len(argomenti) > 2:
        return Richiesta("errore", messaggio="Troppi argomenti.")
    primo = argomenti[0]
    if len(argomenti) == 2:
        if primo not in tutti:
            return Richiesta("errore", messaggio=sconosciuto(primo))
        secondo = argomenti[1]
        if e_uno_zip(secondo) or (os.path.isdir(secondo) and e_una_classe(secondo)):
            cosa = "classe"
        else:
            cosa = "cartella" if os.path.isdir(secondo) else "file"
        r = Richiesta(cosa, primo, secondo, rapporti)
    elif primo in tutti:
        r = Richiesta("consegna", primo)
    elif os.path.isdir(primo):
        r = Richiesta("classe" if e_una_classe(primo) else "studente", percorso=primo, rapporti=rapporti)
    elif e_uno_zip(primo):
        r = Richiesta("classe", percorso=primo, rapporti=rapporti)
    elif os.path.lexists(primo) or primo.endswith(SORGENTI):
        if esercizio_del_file(primo) is None:
            simile = vicino(os.path.splitext(os.path.basename(primo))[0])
            return Richiesta("errore", messaggio=f"Il nome del file {primo} non dice di quale esercizio e' la "
                             "soluzione" + (f" (forse {simile}?)" if simile else "") + ".\nDai anche il nome "
                             f"dell'esercizio: ./verifica NOME {primo}")
        r = Richiesta("file", esercizio_del_file(primo), primo, rapporti)
    else:
        return Richiesta("errore", messaggio=sconosciuto(primo))
    if opzioni and r.cosa not in ("cartella", "studente", "classe"):
        return Richiesta("errore", messaggio=f"{next(iter(opzioni))} vale solo con una cartella da verificare.")
    try:
        r.regola = voti.regola(opzioni.get("--scala"), opzioni.get("--non-compila"), opzioni.get("--manca"),
                               bool(opzioni.get("--tutto-o-niente")))
    except voti.RegolaSbagliata as e:
        return Richiesta("errore", messaggio=str(e) + ".")
    r.foglio = opzioni.get("--foglio")
    if "--colonne" in opzioni:
        r.colonne = tuple(x.strip() for x in opzioni["--colonne"].split(";"))
        if len(r.colonne) not in (2, 3) or not all(r.colonne):
            return Richiesta("errore", messaggio="--colonne vuole le intestazioni del foglio dei voti separate da ;, "
                             "nell'ordine: identificativo, voto e (se c'e') commenti.")
    r.sanitizer = sanitizer
    return r
