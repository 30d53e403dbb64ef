"""La verifica di un file: lo compila (compila.py), se e' un sorgente, lo fa
girare su ogni caso dell'esercizio (esecuzione.py) e lo fa giudicare
(al_giudice.py). verifica_file() rende il risultato intero senza scrivere
nulla: compilazione, messaggi del compilatore e, per ogni caso, il verdetto
con il dialogo, la differenza, il suggerimento e le note; scrivi_verifica()
lo mostra al terminale. Prima di cominciare, quello che manca si dice."""

import os
import sys
from dataclasses import dataclass, field
from typing import List

import al_giudice
import compila
import esecuzione
import gabbia
import modello
import rapporti
from al_giudice import CasoGiudicato
from compila import SORGENTI
from modello import casi_dell_esercizio
from vista import RIGHE, in_vista


@dataclass
class Verifica(rapporti.ContaICasi):
    file: str  # come l'ha indicato chi verifica
    esercizio: str
    sorgente: bool  # un sorgente da compilare (se no un eseguibile)
    compilatore: str = ""
    compilato: bool = False
    messaggi: List[str] = field(default_factory=list)  # del compilatore, le prime righe, in vista
    messaggi_tagliati: int = 0  # righe dei messaggi non mostrate
    messaggi_interi: bytes = b""  # i messaggi del compilatore come sono (i primi KB), per il giudice
    spiegazioni: List[str] = field(default_factory=list)  # del giudice, se il sorgente non si compila
    problema: str = ""  # perche' non si compila, se non lo dicono i messaggi
    casi: List[CasoGiudicato] = field(default_factory=list)
    totale: int = 0  # i casi dell'esercizio
    sanitizer: bool = False  # un eseguibile con AddressSanitizer


def verifica_file(nome, file, casi=None, radice=None, sanitizer=False):
    """Compila (se e' un sorgente) e prova il file su tutti i casi
    dell'esercizio; rende la Verifica, senza scrivere nulla. La radice
    temporanea, se non e' data, si crea e si cancella qui. sanitizer: un
    eseguibile con AddressSanitizer (lo dice chi verifica, con --sanitizer)."""
    casi = casi_dell_esercizio(nome) if casi is None else casi
    v = Verifica(file, nome, file.endswith(SORGENTI), totale=len(casi), sanitizer=sanitizer)
    propria = radice is None
    radice = gabbia.cartella_temporanea() if propria else radice
    try:
        if v.sorgente:
            v.compilatore = compila.compilatore(file)
            eseguibile = compila.compila(file, radice, v)
        else:
            eseguibile = compila.eseguibile_da_provare(file, radice, v)
        if eseguibile is None:
            if v.sorgente:
                al_giudice.giudica(v)
            return v
        prove = [esecuzione.prova_caso(eseguibile, c, radice, v.sanitizer) for c in casi]
        tutti = modello.casi(nome)
        al_giudice.giudica(v, [next(k for k, x in enumerate(tutti) if x is c) for c in casi], prove)
        return v
    finally:
        if propria:
            gabbia.rimuovi_temporanea(radice)


def righe_della_compilazione(v):
    righe = list(v.messaggi)
    if v.messaggi_tagliati:
        righe.append(f"... (altre {v.messaggi_tagliati} righe di messaggi del compilatore non mostrate)")
    return righe


def righe_prima_dei_casi(v):
    """La compilazione e, se il file non si puo' provare, il perche'."""
    nome, righe = in_vista(v.file), []
    if v.sorgente:
        righe.append(f"Compilo {nome} con {v.compilatore}...")
        righe += righe_della_compilazione(v)
    if not v.compilato:
        if v.sorgente:
            righe.append(f"Errore di compilazione: {in_vista(os.path.basename(v.file))} non si compila"
                         + (f": {v.problema}" if v.problema else " (i messaggi del compilatore sono qui sopra)") + ".")
            righe += ["Suggerimento: " + s for s in v.spiegazioni]
        else:
            righe.append(f"Non posso provare {nome}: {v.problema}.")
    return righe


def righe_dei_casi(v):
    """Per ogni caso (CasoGiudicato, le righe sotto il verdetto); un difetto
    comune a piu' casi il giudice lo spiega una volta sola."""
    return [(c, c.righe) for c in v.casi]


def scrivi_verifica(v, scrivi=print):
    """Il rapporto per chi verifica un file solo, riga per riga."""
    for x in righe_prima_dei_casi(v):
        scrivi(x)
    if v.compilato:
        scrivi(f"Verifico {in_vista(v.file)} sui casi di {v.esercizio}:")
        for r, righe in righe_dei_casi(v):
            scrivi(f"  {'superato    ' if r.superato else 'NON SUPERATO'}  {r.nome}")
            for x in righe:
                scrivi("      " + x)
    scrivi(f"Casi superati: {v.superati} su {v.totale}")


def ferma_l_orologio(casi):
    """Vero se qualche caso gira con l'orologio fermo (libfaketime)."""
    return any(c.orologio is not None for c in casi)


def manca_faketime(casi):
    if ferma_l_orologio(casi) and modello.libreria_faketime() is None:
        return ("Manca libfaketime: serve a fermare l'orologio per gli esercizi dei numeri casuali.\n"
                "Su Debian o Ubuntu: sudo apt-get install faketime")
    return None


def avvisa_se_senza_gabbia():
    motivo = gabbia.senza_gabbia()
    if motivo:
        print(f"Attenzione: la gabbia (bwrap) qui non funziona ({in_vista(motivo, RIGHE)}); i programmi girano "
              "con i soli limiti di tempo, memoria, file e processi.", file=sys.stderr)
