#!/usr/bin/env python3
"""La console di Windows, provata sotto Wine in un terminale vero (tmux), dove
Wine fa da console di Windows: la tabella dei caratteri 1252 per quello che il
programma scrive e per quello che si batte, rimessa com'era alla fine (anche
quando il programma termina con std::exit), e la pausa prima di chiudere solo
quando la finestra e' del programma e nulla e' rediretto.

Dal prompt dei comandi (cmd di Wine) la console e' condivisa: prima del
programma le tabelle si portano a 850 (chcp 850); prima e dopo il programma
TABELLE_CONSOLE (tabelle_console.exe) scrive quelle che trova.

Uso: console_windows.py WINE CARTELLA_ESEGUIBILI TABELLE_CONSOLE
"""

import os
import shutil
import sys

from terminale_tmux import Terminale


SONDA = ""
PRIMA = "tabelle 850 850"


def dal_prompt(t, wine, cartella_bin, programma):
    shutil.copy(os.path.join(cartella_bin, programma + ".exe"), t.cartella)
    shutil.copy(SONDA, os.path.join(t.cartella, "tabelle.exe"))
    t.avvia([wine, "cmd", "/c", f"chcp 850 >nul & tabelle.exe & {programma}.exe & tabelle.exe"])


def dopo(schermo, testo):
    """Quello che sullo schermo viene dopo `testo`, che deve esserci."""
    assert testo in schermo, f"manca {testo!r}; sullo schermo:\n{schermo}"
    return schermo.split(testo, 1)[1]


def la_e_si_vede_e_le_tabelle_tornano_com_erano(wine, cartella_bin):
    with Terminale() as t:
        dal_prompt(t, wine, cartella_bin, "five_tries")
        t.aspetta(lambda: "fr 1 e 40-->" in t.schermo(), "la prima domanda")
        t.batti("150")
        t.aspetta_fine()
        schermo = t.schermo()
        resto = dopo(dopo(schermo, PRIMA), "\nLa somma \u00e8 150")
        assert PRIMA in resto, f"tabelle dopo il programma:\n{schermo}"
        assert "Premi Invio" not in schermo, f"dal prompt non deve aspettare:\n{schermo}"


def un_nome_con_l_accento_torna_come_battuto(wine, cartella_bin):
    with Terminale() as t:
        dal_prompt(t, wine, cartella_bin, "jury_scores")
        t.aspetta(lambda: "numero dei candidati" in t.schermo(), "la prima domanda")
        t.batti("1")
        t.aspetta(lambda: "nome del candidato" in t.schermo(), "la domanda del nome")
        t.batti("Niccol\u00f2 " + "7 " * 10)  # il nome e i dieci voti su una riga
        t.aspetta_fine()
        schermo = t.schermo()
        dopo(schermo, "candidato con miglior media: Niccol\u00f2\n")


def anche_dopo_std_exit_la_tabella_torna_com_era(wine, cartella_bin):
    with Terminale() as t:
        dal_prompt(t, wine, cartella_bin, "additive_series")
        t.aspetta(lambda: "Inserisci N (>0)" in t.schermo(), "la domanda")
        t.batti("50")
        t.aspetta_fine()
        schermo = t.schermo()
        resto = dopo(dopo(schermo, PRIMA), "Risultato troppo grande per un numero intero")
        assert PRIMA in resto, f"tabelle dopo il programma:\n{schermo}"


def nella_sua_finestra_con_le_risposte_da_un_file_non_aspetta(wine, cartella_bin):
    with Terminale() as t:
        with open(os.path.join(t.cartella, "risposte.txt"), "wb") as f:
            f.write(b"10\r\n150\r\n")
        t.avvia([wine, os.path.join(cartella_bin, "five_tries.exe")], ingresso="risposte.txt")
        t.aspetta_fine()
        schermo = t.schermo()
        dopo(schermo, "I tentativi sono 2\nLa somma \u00e8 160")
        assert "Premi Invio" not in schermo, f"con l'ingresso da un file non deve aspettare:\n{schermo}"


CASI = [
    la_e_si_vede_e_le_tabelle_tornano_com_erano,
    un_nome_con_l_accento_torna_come_battuto,
    anche_dopo_std_exit_la_tabella_torna_com_era,
    nella_sua_finestra_con_le_risposte_da_un_file_non_aspetta,
]


def main():
    global SONDA
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    wine, cartella_bin, SONDA = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    falliti = 0
    for c in CASI:
        try:
            c(wine, cartella_bin)
            print(f"ok      {c.__name__}")
        except Exception as e:
            falliti += 1
            print(f"FALLITO {c.__name__}\n  {e}")
    print(f"{len(CASI) - falliti} passed, {falliti} failed")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
