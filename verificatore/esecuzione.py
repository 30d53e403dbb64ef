"""Un caso, fatto girare: il programma nella gabbia, in una cartella di lavoro
nuova preparata come il caso chiede, al terminale (terminale.py), e i file che
doveva scrivere, letti senza fidarsi di loro."""

import errno
import os
import stat

import gabbia
import modello
import terminale
from vista import in_vista


def file_scritto(cartella, nome, massimo):
    """Un file che il programma doveva scrivere, per il giudice: (come l'ha
    trovato, i primi `massimo` byte). Non segue i collegamenti e non si blocca
    su un file speciale."""
    try:
        fd = os.open(os.path.join(cartella, nome), os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
    except OSError as e:
        return ("collegamento" if e.errno == errno.ELOOP else "manca"), b""
    try:
        if not stat.S_ISREG(os.fstat(fd).st_mode):
            return "speciale", b""
        return "letto", os.read(fd, massimo)
    finally:
        os.close(fd)


def gabbia_non_partita(t):
    """Vero se la gabbia stessa non e' partita (bwrap lo dice sul suo standard
    error ed esce con 1, prima che il programma scriva qualsiasi cosa)."""
    return gabbia.senza_gabbia() is None and t.stato == 1 and not t.uscita and t.errore.startswith(b"bwrap: ")


def prova_caso(eseguibile, c, radice, sanitizer=False):
    """Fa girare un caso in una cartella di lavoro nuova; rende (la Traccia, i
    file scritti: nome -> (come, contenuto)). Se la gabbia non parte si
    riprova una volta; la seconda la verifica si ferma e lo dice, invece di
    dare la colpa al programma."""
    for volta in (1, 2):
        area = gabbia.Area(radice, "caso", gabbia.PROGRAMMA)
        try:
            area.prepara(lambda cartella: modello.prepara_cartella(c, cartella))
            traccia = terminale.registra([eseguibile], area, c.passi, c.orologio, leggibili=[eseguibile],
                                       sanitizer=sanitizer)
            if gabbia_non_partita(traccia):
                if volta == 2:
                    raise gabbia.GabbiaGuasta(in_vista(traccia.errore.splitlines()[0]))
                continue
            scritti = {nome: file_scritto(area.lavoro, nome, len(atteso) + 1) for nome, atteso in c.scritti.items()}
            return traccia, scritti
        finally:
            gabbia.chiudi_area(area)
