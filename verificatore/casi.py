"""I casi di un esercizio, dal suo file casi.txt: che cosa il programma deve
scrivere, che cosa gli si risponde e con quali file di dati.

Il formato (lo legge anche il giudice in C++, giudice/casi.cpp):

    # un commento
    esercizio: un candidato            un caso che descrive l'esercizio stesso
      \\nInserisci il numero dei candidati {1}
      \\nInserisci nome del candidato {Anna}...
    programma: zero candidati          un caso dei nostri programmi soltanto
      ...

Le righe rientrate di due spazi dopo l'intestazione sono la sessione al
terminale, unite senza nulla in mezzo: il testo e' quello che il programma
scrive, {risposta} quello che si batte (seguito da Invio) quando il testo che
la precede e' comparso. Poi, facoltative, le voci del caso:

    file dati.dat:          il contenuto di un file di dati all'avvio (righe rientrate)
    scritto prova.txt:      il contenuto che il programma deve lasciare nel file
    cartella: dati.dat      al posto del file di dati c'e' una cartella
    orologio: 1772359200    l'orologio fermo a quel secondo (UTC)
    stato: qualsiasi        lo stato di uscita non conta (il programma riferisce
                            un errore, e un return 1 li' va bene)
    ingresso finale: 5\\n    mandato dopo l'ultima risposta, senza Invio
    windows:                la sessione per un programma per Windows, dove la
                            libreria C da' numeri casuali diversi

Nei testi \\n e' l'a capo, \\t la tabulazione, \\r il ritorno a capo, \\xHH un
byte (i testi sono a un byte per carattere: \\xe8 e' la "è"), \\\\ \\{ \\} la
barra e le graffe vere. Il file e' tutto ASCII, e una riga non finisce mai con
uno spazio (che non si vedrebbe): uno spazio in fondo si scrive \\x20.
"""

import os
import re
from dataclasses import dataclass, field
from typing import Dict, List, Optional, Tuple

NOME_FILE = "casi.txt"
RIENTRO = "  "
VOCI = ("file ", "scritto ", "cartella:", "orologio:", "ingresso finale:", "windows:")


class CasiIllegibili(ValueError):
    pass


@dataclass
class Caso:
    nome: str
    passi: List[Tuple[bytes, Optional[bytes]]]  # (testo atteso, risposta con "\n" o None)
    esercizio: bool = False  # lo descrive l'esercizio: ./verifica lo usa
    file: Dict[str, bytes] = field(default_factory=dict)  # nome -> contenuto all'avvio
    scritti: Dict[str, bytes] = field(default_factory=dict)  # nome -> contenuto atteso alla fine
    cartelle: List[str] = field(default_factory=list)  # cartelle al posto dei file di dati
    orologio: Optional[int] = None  # secondo a cui fermare l'orologio (UTC)
    stato_qualsiasi: bool = False  # lo stato di uscita non conta
    ingresso_finale: bytes = b""
    passi_windows: Optional[List[Tuple[bytes, Optional[bytes]]]] = None

    @property
    def risposte(self):
        return [r for _, r in self.passi if r is not None]

    @property
    def testo(self):
        """Tutto quello che il programma scrive, senza le risposte."""
        return b"".join(t for t, _ in self.passi)


ESCAPE = re.compile(r"\\(x[0-9a-fA-F]{2}|[ntr\\{}])")


def decodifica(testo, dove):
    """Il testo (una riga del file, senza rientro) con le sequenze \\... sciolte."""
    fuori, i = bytearray(), 0
    for m in ESCAPE.finditer(testo):
        fuori += testo[i:m.start()].encode("ascii")
        x = m.group(1)
        fuori += bytes([int(x[1:], 16)]) if x[0] == "x" else {"n": b"\n", "t": b"\t", "r": b"\r"}.get(x, x.encode())
        i = m.end()
    resto = testo[i:]
    if "\\" in resto:
        raise CasiIllegibili(f"{dove}: una barra rovesciata che non e' \\n, \\t, \\r, \\\\, \\{{, \\}} o \\xHH")
    return bytes(fuori + resto.encode("ascii"))


def passi_di(sessione, dove):
    """La sessione (il testo del file, sequenze \\... comprese) divisa in passi:
    (testo, risposta con l'Invio o None)."""
    pezzi, pezzo, i = [], "", 0
    while i < len(sessione):
        c = sessione[i]
        if c == "\\":
            pezzo += sessione[i:i + 2]
            i += 2
            continue
        if c in "{}":
            if (c == "{") == (len(pezzi) % 2 == 1):
                raise CasiIllegibili(f"{dove}: graffe che non si chiudono in ordine (una graffa vera e' \\{{ o \\}})")
            pezzi.append(pezzo)
            pezzo = ""
        else:
            pezzo += c
        i += 1
    if len(pezzi) % 2 == 1:
        raise CasiIllegibili(f"{dove}: una risposta aperta con {{ non si chiude")
    pezzi.append(pezzo)
    return [(decodifica(pezzi[k], dove), decodifica(pezzi[k + 1], dove) + b"\n" if k + 1 < len(pezzi) else None)
            for k in range(0, len(pezzi), 2)]


def leggi(testo, origine="casi.txt"):
    """I casi (in ordine) del testo di un file casi.txt."""
    casi, caso, voce, righe = [], None, None, []

    def chiudi_voce():
        nonlocal voce, righe
        if voce is None:
            return
        dove = f"{origine}, caso «{caso.nome}»"
        if voce in ("sessione", "windows"):
            passi = passi_di("".join(righe), dove)
            if voce == "sessione":
                caso.passi = passi
            else:
                caso.passi_windows = passi
        else:
            tipo, nome = voce
            valore = decodifica("".join(righe), dove)
            (caso.file if tipo == "file" else caso.scritti)[nome] = valore
        voce, righe = None, []

    for numero, riga in enumerate(testo.split("\n"), 1):
        dove = f"{origine}, riga {numero}"
        if any(ord(c) > 126 or (ord(c) < 32 and c != "\t") for c in riga) or "\t" in riga:
            raise CasiIllegibili(f"{dove}: solo caratteri ASCII visibili (gli altri con \\xHH)")
        if riga != riga.rstrip(" "):
            raise CasiIllegibili(f"{dove}: uno spazio in fondo alla riga (scrivilo \\x20)")
        if riga.startswith(RIENTRO):
            if re.search(r"(?<!\\)(\\\\)*\\(x[0-9a-fA-F]?)?$", riga):
                raise CasiIllegibili(f"{dove}: la riga finisce a meta' di una sequenza \\...")
            if voce is None:
                raise CasiIllegibili(f"{dove}: una riga rientrata fuori da un caso o da una voce")
            righe.append(riga[len(RIENTRO):])
            continue
        chiudi_voce()
        if not riga or riga.startswith("#"):
            continue
        intestazione = re.fullmatch(r"(esercizio|programma): (\S.*)", riga)
        if intestazione:
            caso = Caso(intestazione.group(2), [], esercizio=intestazione.group(1) == "esercizio")
            casi.append(caso)
            voce, righe = "sessione", []
            continue
        if caso is None:
            raise CasiIllegibili(f"{dove}: prima del primo caso c'e' solo «esercizio: NOME» o «programma: NOME»")
        m = re.fullmatch(r"(file|scritto) ([A-Za-z0-9_.-]+):(?: (.*))?", riga)
        if m:
            voce, righe = (m.group(1), m.group(2)), [m.group(3)] if m.group(3) else []
            continue
        if riga == "stato: qualsiasi":
            caso.stato_qualsiasi = True
            continue
        m = re.fullmatch(r"(cartella|orologio|ingresso finale): (.+)|(windows):", riga)
        if not m:
            raise CasiIllegibili(f"{dove}: una voce sconosciuta: {riga[:60]}")
        chiave, valore = m.group(1) or m.group(3), m.group(2)
        if chiave == "cartella":
            caso.cartelle.append(valore)
        elif chiave == "orologio":
            if not re.fullmatch(r"-?\d+", valore):
                raise CasiIllegibili(f"{dove}: l'orologio e' un numero di secondi")
            caso.orologio = int(valore)
        elif chiave == "ingresso finale":
            caso.ingresso_finale = decodifica(valore, dove)
        else:
            voce, righe = "windows", []
    chiudi_voce()
    return casi


def carica(cartella):
    """I casi dell'esercizio che sta in `cartella` (la cartella del suo main.cpp)."""
    percorso = os.path.join(cartella, NOME_FILE)
    with open(percorso, encoding="ascii", errors="surrogateescape") as f:
        return leggi(f.read(), os.path.relpath(percorso))


# --- la scrittura (per chi rigenera un file casi.txt) -------------------------------

LARGHEZZA = 96


def _codifica(valore, graffe):
    """I pezzi (uno per byte) del valore in forma di testo."""
    pezzi = []
    for b in valore:
        c = chr(b)
        if c == "\n":
            pezzi.append("\\n")
        elif c == "\t":
            pezzi.append("\\t")
        elif c == "\r":
            pezzi.append("\\r")
        elif c == "\\":
            pezzi.append("\\\\")
        elif graffe and c in "{}":
            pezzi.append("\\" + c)
        elif 32 <= b < 127:
            pezzi.append(c)
        else:
            pezzi.append(f"\\x{b:02x}")
    return pezzi


def _righe(pezzi, a_capo_prima):
    """I pezzi in righe: una riga nuova prima (sessioni) o dopo (file) di ogni
    \\n, e mai piu' lunga di LARGHEZZA; nessuna riga finisce con uno spazio."""
    righe, riga = [], ""
    for p in pezzi:
        if p == "\\n" and a_capo_prima and riga and not riga.endswith(" "):
            righe.append(riga)
            riga = ""
        elif len(riga) + len(p) > LARGHEZZA and riga and not riga.endswith(" "):
            righe.append(riga)
            riga = ""
        riga += p
        if p == "\\n" and not a_capo_prima:
            righe.append(riga)
            riga = ""
    if riga:
        righe.append(riga)
    return [r[:-1] + "\\x20" if r.endswith(" ") else r for r in righe]


def scrivi_sessione(passi):
    pezzi = []
    for testo, risposta in passi:
        pezzi += _codifica(testo, True)
        if risposta is not None:
            pezzi.append("{" + "".join(_codifica(risposta[:-1], True)) + "}")
    return [RIENTRO + r for r in _righe(pezzi, True)]


def scrivi_caso(c):
    righe = [f"{'esercizio' if c.esercizio else 'programma'}: {c.nome}"]
    righe += scrivi_sessione(c.passi)
    for tipo, voci in (("file", c.file), ("scritto", c.scritti)):
        for nome, valore in voci.items():
            corpo = _righe(_codifica(valore, False), False)
            if len(corpo) == 1 and len(corpo[0]) < 60:
                righe.append(f"{tipo} {nome}: {corpo[0]}")
            else:
                righe.append(f"{tipo} {nome}:")
                righe += [RIENTRO + r for r in corpo]
    righe += [f"cartella: {n}" for n in c.cartelle]
    if c.orologio is not None:
        righe.append(f"orologio: {c.orologio}")
    if c.stato_qualsiasi:
        righe.append("stato: qualsiasi")
    if c.ingresso_finale:
        righe.append("ingresso finale: " + "".join(_codifica(c.ingresso_finale, False)))
    if c.passi_windows is not None:
        righe.append("windows:")
        righe += scrivi_sessione(c.passi_windows)
    return righe


def scrivi(casi, intestazione):
    """Il testo di un file casi.txt: il commento d'intestazione, poi i casi."""
    righe = ["# " + r if r else "#" for r in intestazione]
    for c in casi:
        righe += [""] + scrivi_caso(c)
    return "\n".join(righe) + "\n"
