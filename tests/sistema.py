"""Le prove dei nostri programmi: su quale sistema girano, e i casi che provano.

I casi di un esercizio sono quelli del suo casi.txt (verificatore/casi.py),
piu' quello che una sessione non esprime: tests/programmi/<esercizio>.py puo'
definire CASI (altri casi, anche con una preparazione della cartella o un
controllo dopo la fine, fatti con caso()) e PROVE (funzioni prova(eseguibile)
che sollevano AssertionError se qualcosa non va: i numeri casuali, lo schermo
di un terminale vero, milioni di risposte).
"""

import dataclasses
import errno
import importlib.util
import os
import stat
import re
import sys
from typing import Callable, Optional

QUI = os.path.dirname(os.path.abspath(__file__))
RADICE = os.path.dirname(QUI)
sys.path.insert(0, os.path.join(RADICE, "verificatore"))
import casi  # noqa: E402
import modello  # noqa: E402

PROGRAMMI = os.path.join(QUI, "programmi")

# Il sistema dei programmi provati: "" questo stesso, o "windows" (compilati da
# Linux e avviati con un emulatore, Wine). Lo sceglie chi fa girare le prove,
# con imposta_sistema, prima di caricare i casi: i numeri casuali dipendono
# dalla libreria C di quel sistema, e un programma di Windows scrive "\r\n".
SISTEMA = ""
A_CAPO = b"\n"
EMULATORE = []
# I programmi provati sono lenti (compilati con i sanitizer): le prove che
# mandano milioni di risposte ne mandano tante quante bastano a percorrere lo
# stesso codice (molte(volte)).
LENTO = False


def imposta_sistema(sistema="", emulatore=(), lento=False):
    global SISTEMA, A_CAPO, LENTO
    if sistema not in ("", "windows"):
        raise ValueError(f"sistema sconosciuto: {sistema}")
    SISTEMA = sistema
    A_CAPO = b"\r\n" if sistema == "windows" else b"\n"
    EMULATORE[:] = emulatore
    LENTO = lento


def molte(volte):
    """Quante risposte mandare dove ne servirebbero `volte` (milioni)."""
    return min(volte, 200_000) if LENTO else volte


class Fallito(AssertionError):
    pass


class Saltato(Exception):
    pass


def nel_sistema(testo):
    """Il testo (byte) con l'a capo del sistema dei programmi provati."""
    return testo.replace(b"\n", A_CAPO)


def dal_sistema(uscita):
    """L'uscita del programma con "\n" al posto dell'a capo del suo sistema;
    un a capo diverso (un "\n" da solo da un programma di Windows) fa fallire."""
    testo = uscita.replace(A_CAPO, b"\n")
    if nel_sistema(testo) != uscita:
        raise Fallito(f"a capo che non sono {A_CAPO!r}: {uscita[:200]!r}")
    return testo


def salta_sotto_emulatore(motivo):
    """Per le prove di qualcosa di questo sistema, che un emulatore non ha:
    sotto un emulatore la prova si salta, e compare come saltata con il motivo."""
    if EMULATORE:
        raise Saltato(motivo)


@dataclasses.dataclass
class CasoDiProva(casi.Caso):
    prepara: Optional[Callable] = None  # prepara(cartella), prima dell'avvio
    dopo: Optional[Callable] = None  # dopo(cartella), controlli sui file rimasti


def caso(nome, trascrizione, file=None, scritti=None, prepara=None, dopo=None, ingresso_finale=b""):
    """Un caso scritto qui: la trascrizione della sessione con le risposte fra
    graffe (testo Python, niente sequenze \\...), i file di dati (nome ->
    contenuto) e quelli che il programma deve scrivere."""
    pezzi = re.split(r"\{([^}]*)\}", trascrizione)
    passi = [(pezzi[i].encode(modello.CODIFICA),
              None if i + 1 >= len(pezzi) else (pezzi[i + 1] + "\n").encode(modello.CODIFICA))
             for i in range(0, len(pezzi), 2)]

    def in_byte(d):
        return {n: c.encode(modello.CODIFICA) if isinstance(c, str) else c for n, c in (d or {}).items()}
    if isinstance(ingresso_finale, str):
        ingresso_finale = ingresso_finale.encode(modello.CODIFICA)
    return CasoDiProva(nome, passi, file=in_byte(file), scritti=in_byte(scritti), prepara=prepara, dopo=dopo,
                       ingresso_finale=ingresso_finale)


def visibile(b):
    """Il testo (byte) con gli invisibili in vista: spazio ·, a capo \\n,
    tabulazione \\t, ogni altro carattere di controllo \\xNN (e \\xb7 e \\\\
    il punto in mezzo e la barra rovescia veri)."""
    out = []
    for x in b.decode(modello.CODIFICA):
        if x == " ":
            out.append("·")
        elif x in "\n\t\r\\":
            out.append(repr(x)[1:-1])
        elif x == "·" or not x.isprintable():
            out.append(f"\\x{ord(x):02x}")
        else:
            out.append(x)
    return "".join(out)


def file_scritti_sbagliati(c, cartella, a_capo=b"\n"):
    """Che cosa non va nei file che il programma doveva scrivere (None: nulla).
    Non segue i collegamenti e non legge piu' del contenuto atteso e un byte.
    `a_capo`: come scrive l'a capo il sistema del programma."""
    for nome, atteso in c.scritti.items():
        atteso = atteso.replace(b"\n", a_capo)
        percorso = os.path.join(cartella, nome)
        try:
            fd = os.open(percorso, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
        except OSError as e:
            if e.errno == errno.ELOOP:
                return f"{nome} e' un collegamento simbolico, non un file"
            return f"il programma non ha scritto il file {nome}"
        try:
            if not stat.S_ISREG(os.fstat(fd).st_mode):
                return f"{nome} non e' un file normale"
            dentro = os.read(fd, len(atteso) + 1)
        finally:
            os.close(fd)
        if dentro != atteso:
            dentro = visibile(dentro[:len(atteso)]) + ("..." if len(dentro) > len(atteso) else "")
            return (f"il file {nome} contiene «{dentro}» invece di «{visibile(atteso)}»"
                    " (· spazio, \\n a capo, \\t tabulazione)")
    return None


def passi_nel_sistema(c):
    """I passi del caso per il sistema provato (la sessione di Windows, se ce
    n'e' una sua)."""
    return c.passi_windows if SISTEMA == "windows" and c.passi_windows is not None else c.passi


def modulo_delle_prove(nome):
    """tests/programmi/<nome>.py, o None."""
    percorso = os.path.join(PROGRAMMI, nome + ".py")
    if not os.path.exists(percorso):
        return None
    chiave = "programmi_" + nome
    if chiave not in sys.modules:
        descrizione = importlib.util.spec_from_file_location(chiave, percorso)
        modulo = importlib.util.module_from_spec(descrizione)
        sys.modules[chiave] = modulo
        descrizione.loader.exec_module(modulo)
    return sys.modules[chiave]


def prove(nome, file_casi=None):
    """Tutto quello che prova il programma `nome`: i casi del suo casi.txt (o
    di `file_casi`), poi i CASI e le PROVE di tests/programmi/<nome>.py."""
    if file_casi is None:
        tutti = modello.casi(nome)
    else:
        with open(file_casi, encoding="ascii") as f:
            tutti = casi.leggi(f.read(), file_casi)
    modulo = modulo_delle_prove(nome)
    if modulo is not None:
        tutti += list(getattr(modulo, "CASI", [])) + list(getattr(modulo, "PROVE", []))
    return tutti
