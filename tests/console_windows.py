#!/usr/bin/env python3
"""La console di Windows, provata sotto Wine in un terminale vero (tmux), dove
Wine fa da console di Windows: la tabella dei caratteri 1252 per quello che il
programma scrive e per quello che si batte, rimessa com'era alla fine (anche
quando il programma termina con std::exit, e anche con due programmi nostri
insieme sulla stessa console), mai cambiata con ingresso e uscita rediretti, e
la pausa prima di chiudere solo quando la finestra e' del programma e nulla e'
rediretto.

I dialoghi sono quelli dei casi.txt degli esercizi, giocati alla tastiera: ogni
risposta si batte quando la sua domanda e' sullo schermo, e alla fine sullo
schermo deve esserci tutta la sessione, risposte comprese.

Dal prompt dei comandi (cmd di Wine) la console e' condivisa: prima del
programma le tabelle si portano a 850 (chcp 850); prima e dopo il programma
la sonda tabelle_console.exe scrive quelle che trova.

Uso: console_windows.py WINE CARTELLA_ESEGUIBILI CARTELLA_SONDE
     (CARTELLA_SONDE: dove sono tabelle_console.exe e due_sulla_console.exe)
"""

import dataclasses
import os
import shutil
import sys

from terminale_tmux import Tmux

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "verificatore"))
import modello  # noqa: E402

PRIMA = "tabelle 850 850"

WINE = CARTELLA_BIN = SONDE = ""


def caso_della_tabella(programma, nome):
    """Il caso `nome` del casi.txt di programma."""
    trovati = [c for c in modello.casi(programma) if getattr(c, "nome", None) == nome]
    assert len(trovati) == 1, f"nel casi.txt di {programma} non c'e' il caso {nome!r}"
    return trovati[0]


def con_al_posto_di(c, vecchio, nuovo):
    """Lo stesso caso con un testo al posto di un altro, nelle domande e nelle risposte."""
    def cambia(b):
        return None if b is None else b.replace(vecchio.encode("cp1252"), nuovo.encode("cp1252"))
    return dataclasses.replace(c, passi=[(cambia(testo), cambia(risposta)) for testo, risposta in c.passi])


def sullo_schermo(testo):
    """Come appare sullo schermo un testo del programma (a un byte per carattere,
    tabella 1252): senza gli spazi in fondo alle righe, che il terminale non tiene."""
    return "\n".join(riga.rstrip() for riga in testo.decode("cp1252").split("\n"))


def schermo(t):
    """Lo schermo, senza le righe vuote in fondo."""
    return sullo_schermo(t.schermo().encode("cp1252", "replace")).rstrip("\n")


def dopo(testo, pezzo):
    """Quello che in `testo` viene dopo `pezzo`, che deve esserci."""
    assert pezzo in testo, f"manca {pezzo!r}; sullo schermo:\n{testo}"
    return testo.split(pezzo, 1)[1]


def gioca(t, c):
    """Batte le risposte del caso, ognuna quando la sua domanda e' sullo schermo;
    rende la sessione intera come deve apparire."""
    t.aspetta(t.crudo, "la console di Wine nel terminale")  # prima i tasti andrebbero persi
    sessione = b""
    for testo, risposta in c.passi:
        sessione += testo
        if risposta is None:
            continue
        atteso = sullo_schermo(sessione)
        t.aspetta(lambda: schermo(t).endswith(atteso), f"la domanda {atteso[-60:]!r}")
        t.batti(risposta.decode("cp1252").rstrip("\n"))
        sessione += risposta
    return sullo_schermo(sessione)


# Dal prompt: la sessione intera sullo schermo, con la "è" e i caratteri
# battuti com'erano; prima e dopo le tabelle di prima; nessuna pausa. Ogni riga:
# il programma, il caso della sua tabella, un testo da cambiare nel caso, e
# che cosa gira dopo il programma (l'ultima sonda compresa).
SONDA = ["tabelle.exe"]
DAL_PROMPT = [
    ("five_tries", "150 al secondo tentativo ferma e si somma", None, SONDA),  # la "è" della somma
    ("additive_series", "N = 47: dopo il 46esimo termine l'avviso", None, SONDA),  # la fine con std::exit
    ("jury_scores", "un candidato, voti da 1 a 10", ("Anna", "Niccol\u00f2"), SONDA),  # un nome con l'accento
    # Due programmi nostri insieme sulla stessa console: il primo cambia le
    # tabelle, il secondo parte e le trova gia' cambiate, il primo finisce, poi
    # il secondo; alla fine la console ha quelle di prima del primo. L'ultima
    # sonda aspetta che il secondo sia finito.
    ("five_tries", "100 alla prima risposta", None, ["due_sulla_console.exe", "tabelle.exe secondo.pid"]),
]


def la_sessione_dal_prompt_e_le_tabelle_tornano_com_erano():
    for programma, nome, cambio, dopo_il_programma in DAL_PROMPT:
        c = caso_della_tabella(programma, nome)
        if cambio:
            c = con_al_posto_di(c, *cambio)
        with Tmux() as t:
            shutil.copy(os.path.join(SONDE, "due_sulla_console.exe"), t.cartella)
            shutil.copy(os.path.join(SONDE, "tabelle_console.exe"), os.path.join(t.cartella, "tabelle.exe"))
            shutil.copy(os.path.join(CARTELLA_BIN, programma + ".exe"), t.cartella)
            t.avvia([WINE, "cmd", "/c", " & ".join(["chcp 850 >nul", "tabelle.exe", programma + ".exe",
                                                   *dopo_il_programma])])
            sessione = gioca(t, c)
            t.aspetta_fine()
            resto = dopo(dopo(schermo(t), PRIMA + "\n"), sessione)
            assert resto.startswith(PRIMA), f"{programma}, {nome}: tabelle alla fine:\n{schermo(t)}"
            assert "Premi Invio" not in resto, f"{programma}: dal prompt non deve aspettare:\n{schermo(t)}"


def nella_sua_finestra_con_le_risposte_da_un_file_non_aspetta():
    c = caso_della_tabella("five_tries", "150 al secondo tentativo ferma e si somma")
    with Tmux(colonne=200) as t:  # senza le risposte battute, le domande stanno su una riga
        with open(os.path.join(t.cartella, "risposte.txt"), "wb") as f:
            f.write(b"".join(r.replace(b"\n", b"\r\n") for _, r in c.passi if r))
        t.avvia([WINE, os.path.join(CARTELLA_BIN, "five_tries.exe")], ingresso="risposte.txt")
        t.aspetta_fine()
        uscita = sullo_schermo(b"".join(testo for testo, _ in c.passi))
        assert uscita in schermo(t), f"manca {uscita!r}; sullo schermo:\n{schermo(t)}"
        assert "Premi Invio" not in schermo(t), f"con l'ingresso da un file non deve aspettare:\n{schermo(t)}"


def con_ingresso_e_uscita_rediretti_la_console_resta_com_e():
    with Tmux() as t:
        shutil.copy(os.path.join(SONDE, "due_sulla_console.exe"), t.cartella)
        t.avvia([WINE, "cmd", "/c", "chcp 850 >nul & due_sulla_console.exe dentro <nul >dentro.txt"])
        t.aspetta_fine()
        assert t.leggi("dentro.txt").rstrip() == PRIMA, f"mentre girava: {t.leggi('dentro.txt')!r}"


CASI = [
    la_sessione_dal_prompt_e_le_tabelle_tornano_com_erano,
    nella_sua_finestra_con_le_risposte_da_un_file_non_aspetta,
    con_ingresso_e_uscita_rediretti_la_console_resta_com_e,
]


def main():
    global WINE, CARTELLA_BIN, SONDE
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    WINE, CARTELLA_BIN, SONDE = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    falliti = 0
    for c in CASI:
        try:
            c()
            print(f"ok      {c.__name__}")
        except Exception as e:
            falliti += 1
            print(f"FALLITO {c.__name__}\n  {e}")
    print(f"{len(CASI) - falliti} passed, {falliti} failed")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
