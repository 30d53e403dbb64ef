"""Il ponte verso il giudice (giudice/, in C++, lo stesso di verifica.exe):
gli si passano le tracce dei casi e i messaggi del compilatore, e lui rende,
in JSON, il verdetto di ogni caso con le righe che lo spiegano."""

import json
import os
import subprocess
from dataclasses import dataclass, field
from typing import List

import casi
import gabbia
import modello
import terminale
from modello import RADICE
from vista import RIGHE, in_vista, nome_segnale

GIUDICE = os.environ.get("VERIFICA_GIUDICE") or os.path.join(RADICE, "build", "bin", "giudice")


@dataclass
class CasoGiudicato:
    """Un caso come l'ha giudicato il giudice: le righe sono quelle che lo
    spiegano sotto il verdetto (note comprese)."""
    nome: str
    superato: bool
    esito: str
    suggerimento: str = ""
    righe: List[str] = field(default_factory=list)
    difetto: str = ""  # il tipo del difetto: il suggerimento senza i testi citati e i numeri


class GiudiceGuasto(Exception):
    """Il giudice non ha giudicato: la verifica non puo' andare avanti."""


def richiesta_al_giudice(v, indici, prove):
    """Le tracce dei casi (indici nel casi.txt) come le legge il giudice."""
    limiti = gabbia.effettivi(gabbia.PROGRAMMA, gabbia.senza_gabbia() is None)
    righe = [b"limiti %g %g %d %g %d %d" % (terminale.ATTESA, terminale.DURATA, terminale.MAX_USCITA, limiti.cpu,
                                            limiti.file, limiti.memoria)]
    if v.sorgente:
        nome = os.path.basename(v.file).encode("utf-8", "surrogateescape")
        righe += [b"sorgente %d\n" % len(nome) + nome,
                  b"compilazione %d\n" % len(v.messaggi_interi) + v.messaggi_interi]
    for indice, (t, scritti) in zip(indici, prove):
        righe += [b"caso %d" % indice, b"uscita %d\n" % len(t.uscita) + t.uscita,
                  b"attese %d" % len(t.attese) + b"".join(b" %d" % a for a in t.attese), b"fine " + t.fine.encode(),
                  b"cpu %g" % t.cpu, b"errore %d\n" % len(t.errore) + t.errore]
        if t.stato is not None and t.stato < 0:
            righe.append(b"segnale " + nome_segnale(-t.stato).replace(" ", "_").encode())
        elif t.stato is not None:
            righe.append(b"stato %d" % t.stato)
        righe += [b"fermato"] * t.fermato + [b"memoria_esaurita"] * t.memoria_esaurita + [b"non_letto %d" % t.non_letto]
        for nome, (come, contenuto) in scritti.items():
            righe.append(b"scritto %s %s %d\n" % (nome.encode(), come.encode(), len(contenuto)) + contenuto)
    return b"\n".join(righe) + b"\n"


def giudica(v, indici=(), prove=()):
    """Il giudizio del giudice: v.casi (CasoGiudicato per ogni caso provato)
    e, per un sorgente che non si compila, v.spiegazioni."""
    casi_txt = os.path.join(modello.esercizi()[v.esercizio], casi.NOME_FILE)
    try:
        r = subprocess.run([GIUDICE, casi_txt], input=richiesta_al_giudice(v, indici, prove), capture_output=True, timeout=120)
    except OSError as e:
        raise GiudiceGuasto(f"il giudice non parte ({e.strerror}): {GIUDICE}") from None
    if r.returncode != 0:
        raise GiudiceGuasto(in_vista(r.stderr, RIGHE).strip() or f"il giudice si e' fermato con stato {r.returncode}")
    giudizio = json.loads(r.stdout)
    v.spiegazioni = giudizio["compilazione"]
    v.casi = [CasoGiudicato(g["nome"], g["superato"], g["esito"], g["suggerimento"], g["righe"], g["difetto"])
              for g in giudizio["casi"]]
