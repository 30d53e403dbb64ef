#!/usr/bin/env python3
"""Prove dei risultati di una classe (./verifica CARTELLA).

    prova_classe.py rapporti          griglia, CSV e pagina da dati fatti a mano
    prova_classe.py classe USCITA     una piccola classe vera, fino ai rapporti in USCITA
    prova_classe.py pagina USCITA     la pagina di USCITA in Chromium: DOM, clic,
                                      stampa; la fotografia in USCITA/pagina.png
    prova_classe.py grande USCITA     25 studenti per 25 esercizi (fatti a mano) a
                                      1366x768 e stampati su A4 (USCITA/grande.pdf)
"""

import html.parser
import os
import re
import shutil
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from percorsi import SOLUZIONI, VERIFICA  # noqa: E402

import gabbia  # noqa: E402
import pagina  # noqa: E402
import rapporti  # noqa: E402
import vista  # noqa: E402
import voti  # noqa: E402
from rapporti import CasoProvato, Cella, Risultati  # noqa: E402

# Un nome ostile: una formula per il foglio di calcolo, ; e virgolette per il
# CSV, un tag e una & per la pagina, un a capo, un carattere che gira il testo
# e un byte che non e' UTF-8.
OSTILE = '=Zeta "Z"; <i>&\n\u202e\udcff'
OSTILE_IN_VISTA = '=Zeta "Z"; <i>&\\n\\u202e\\xff'


def fallito(cosa, trovato, atteso):
    print(f"FALLITO {cosa}:\n--- trovato\n{trovato}\n--- atteso\n{atteso}")
    return 1


def ok(cosa):
    print(f"ok      {cosa}")
    return 0


def confronta(cosa, trovato, atteso):
    return fallito(cosa, trovato, atteso) if trovato != atteso else ok(cosa)


# --- dai dati fatti a mano ----------------------------------------------------------

def risultati_a_mano():
    si = lambda nome: CasoProvato(nome, True)  # noqa: E731
    differenza = ["Differenza (· spazio, \\n a capo, \\t tabulazione):",
                  "  atteso:   Eta·media:·30.333334",
                  "  ottenuto: Eta·media:·30.33",
                  "                            ^",
                  "Suggerimento: <b>due</b> decimali & non sei",
                  "Nota: il programma scrive su standard error: \x1b[31mrosso"]
    return Risultati(
        "3B", ["anna", "bruno", OSTILE], ["times_table", "mean_age", "value_lister"],
        {"times_table": 3, "mean_age": 2, "value_lister": 2},
        {("anna", "times_table"): Cella("anna/times_table.c", True, 3, [], [si("n = 1"), si("n = 3"), si("n = 10")]),
         ("anna", "mean_age"): Cella("anna/mean_age.c", True, 2, [],
                                     [si("una persona"), CasoProvato("tre persone", False, differenza,
                                                                     "<b>due</b> decimali & non sei")]),
         ("anna", "value_lister"): Cella("anna/value_lister.c", True, 2, [],
                                         [CasoProvato("+5 e -5", False, ["Suggerimento: x"], "x"),
                                          CasoProvato("vuoto", False, ["Suggerimento: y"], "y")]),
         ("bruno", "times_table"): Cella("bruno/times_table.c", False, 3,
                                         ["Compilo bruno/times_table.c con cc...",
                                          "bruno/times_table.c:3:10: error: expected ';'\n\t| int n"]),
         (OSTILE, "mean_age"): Cella(OSTILE + "/mean_age.c", True, 2, [], [si("una persona"), si("tre persone")])},
        [("bruno/tavola.c", "nessun esercizio si chiama tavola")])


REGOLA = ("In ogni casella i casi superati; nc: non compila, -: manca il file.\n"
          "La regola del voto: da 2 a 10, arrotondato al mezzo voto; ogni esercizio vale 2 + 8 x (casi superati / casi "
          "dell'esercizio), cioe' 6 con meta' dei casi e 10 con tutti; un file che non compila vale 2, un esercizio "
          "non consegnato 2; il voto dello studente e' la media dei voti degli esercizi della griglia.")

# anna: 10, 6 e 2, media 6; bruno: 2, 2, 2; l'ostile: 2, 10, 2, media 4,67 -> 4,5
GRIGLIA = f"""\
Studente                     times_table (3)  mean_age (2)  value_lister (2)  Casi  Voto
anna                         3                1             0                 4/7   6
bruno                        nc               -             -                 0/7   2
=Zeta "Z"; <i>&\\n\\u202e\\xff  -                2             -                 2/7   4,5
{REGOLA}
Per esercizio:
  times_table: 2 consegnati, 1 con tutti i casi, 1 non compila
  mean_age: 2 consegnati, 1 con tutti i casi; il caso non superato piu' spesso: «tre persone» (1 studente), di solito: <b>due</b> decimali & non sei
  value_lister: 1 consegnato, 0 con tutti i casi; il caso non superato piu' spesso: «+5 e -5» (1 studente), di solito: x
Non verificati:
  bruno/tavola.c: nessun esercizio si chiama tavola"""

# In 40 colonne: le colonne numerate, un nome troppo lungo accorciato, ogni
# riga (anche quelle della regola e dei numeri) entro le 40 colonne.
GRIGLIA_STRETTA = """\
Studente       1   2  3  Casi  Voto
anna           3   1  0  4/7   6
bruno          nc  -  -  0/7   2
=Zeta "Z"; <…  -   2  -  2/7   4,5
Esercizi (casi): 1 times_table (3),
  2 mean_age (2), 3 value_lister (2)"""

CSV = ("\ufeffstudente;esercizio;compilato;superati;totale;primo caso non superato;voto\r\n"
       "anna;times_table;si';3;3;;10\r\n"
       "anna;mean_age;si';1;2;tre persone;6\r\n"
       "anna;value_lister;si';0;2;'+5 e -5;2\r\n"
       "bruno;times_table;no;0;3;;2\r\n"
       "bruno;mean_age;manca;0;2;;2\r\n"
       "bruno;value_lister;manca;0;2;;2\r\n"
       '"\'=Zeta ""Z""; <i>&\\n\\u202e\\xff";times_table;manca;0;3;;2\r\n'
       '"\'=Zeta ""Z""; <i>&\\n\\u202e\\xff";mean_age;si\';2;2;;10\r\n'
       '"\'=Zeta ""Z""; <i>&\\n\\u202e\\xff";value_lister;manca;0;2;;2\r\n').encode("utf-8")

CSV_STUDENTI = ("\ufeffstudente;times_table;mean_age;value_lister;casi superati;casi;esercizi con tutti i casi;voto\r\n"
                "anna;3;1;0;4;7;1;6\r\n"
                "bruno;non compila;manca;manca;0;7;0;2\r\n"
                '"\'=Zeta ""Z""; <i>&\\n\\u202e\\xff";manca;2;manca;2;7;1;4,5\r\n').encode("utf-8")


# Il voto con le regole che il docente puo' scegliere: (opzioni di voti.regola,
# {studente: voto}, {casella: voto}) sui risultati fatti a mano.
VOTI = [
    ({}, {"anna": 6, "bruno": 2, OSTILE: 4.5}, {("anna", "mean_age"): 6, ("bruno", "times_table"): 2}),
    ({"scala": "0-100"}, {"anna": 50, "bruno": 0, OSTILE: 33}, {("anna", "mean_age"): 50}),
    ({"manca": "no"}, {"anna": 6, "bruno": 2, OSTILE: 10}, {("bruno", "mean_age"): None}),
    ({"non_compila": "4", "manca": "3"}, {"anna": 6, "bruno": 3.5, OSTILE: 5.5}, {("bruno", "times_table"): 4}),
    ({"tutto_o_niente": True}, {"anna": 4.5, "bruno": 2, OSTILE: 4.5}, {("anna", "mean_age"): 2}),
    ({"scala": "1-10", "manca": "no", "tutto_o_niente": True}, {"anna": 4, "bruno": 1, OSTILE: 10}, {}),
]

# Opzioni sbagliate: il messaggio dice perche'.
REGOLE_SBAGLIATE = [({"scala": "10-2"}, "piu' basso"), ({"scala": "dieci"}, "come 2-10"),
                    ({"manca": "11"}, "nella scala"), ({"non_compila": "x"}, "un numero")]


def prova_voti():
    falliti = 0
    for opzioni, studenti, caselle in VOTI:
        r = risultati_a_mano()
        r.regola = voti.regola(**opzioni)
        trovato = ({s: r.voto(s) for s in r.studenti}, {k: r.voto_del_file(*k) for k in caselle})
        falliti += confronta(f"il voto con {opzioni or 'la regola di partenza'}", trovato, (studenti, caselle))
    for opzioni, cercato in REGOLE_SBAGLIATE:
        try:
            voti.regola(**opzioni)
            falliti += fallito(f"la regola {opzioni} rifiutata", "accettata", cercato)
        except voti.RegolaSbagliata as e:
            falliti += confronta(f"la regola {opzioni} rifiutata", cercato in str(e), True)
    return falliti


SPAZIO = "manca lo spazio alla fine della domanda"


class Pagina(html.parser.HTMLParser):
    """Quello che serve sapere della pagina: i tag, i collegamenti, gli id, il
    testo di ogni casella e di ogni <pre>."""

    def __init__(self, testo):
        super().__init__(convert_charrefs=True)
        self.tag, self.indirizzi, self.id, self.caselle, self.pre = set(), [], set(), [], []
        self.stile, self.aperti, self.tabelle = "", [], []
        self.feed(testo)

    def handle_starttag(self, tag, attributi):
        self.tag.add(tag)
        a = dict(attributi)
        for nome in ("src", "srcset", "href", "action", "data", "poster"):
            if nome in a:
                self.indirizzi.append(a[nome])
        if "id" in a:
            self.id.add(a["id"])
        if tag == "table":
            self.tabelle.append(a.get("id"))
        if tag == "tr" and self.tabelle[-1:] == ["griglia"] and self.sezione == "tbody":
            self.caselle.append([])
        if tag in ("thead", "tbody", "tfoot"):
            self.sezione = tag
        if tag in ("td", "pre", "style"):
            self.aperti.append([tag, ""])

    sezione = None

    def handle_endtag(self, tag):
        if tag == "table" and self.tabelle:
            self.tabelle.pop()
        if self.aperti and self.aperti[-1][0] == tag:
            _, testo = self.aperti.pop()
            if tag == "td" and self.tabelle[-1:] == ["griglia"] and self.sezione == "tbody":
                self.caselle[-1].append(" ".join(testo.split()))
            if tag == "pre":
                self.pre.append(testo)
            if tag == "style":
                self.stile += testo

    def handle_data(self, data):
        if self.aperti:
            self.aperti[-1][1] += data


def controlla_pagina(testo, caselle, pre_attesi):
    """Difetti della pagina, come testi: risorse esterne, collegamenti rotti,
    nomi o righe non in vista, caselle della griglia (righe di testi) diverse
    dall'attesa (None: non si guardano), blocchi <pre> che mancano."""
    difetti = []
    p = Pagina(testo)
    vietati = p.tag & {"script", "link", "img", "iframe", "object", "embed", "svg", "video", "audio", "base", "form"}
    if vietati:
        difetti.append(f"tag che caricano qualcosa: {sorted(vietati)}")
    esterni = [x for x in p.indirizzi if not x.startswith("#")]
    if esterni:
        difetti.append(f"risorse esterne: {esterni}")
    if "url(" in p.stile or "@import" in p.stile:
        difetti.append("url( o @import nello stile")
    rotti = [x for x in p.indirizzi if x.startswith("#") and x[1:] not in p.id]
    if rotti:
        difetti.append(f"collegamenti senza destinazione: {rotti}")
    if p.tag & {"i", "b"}:
        difetti.append("un nome o una riga dello studente e' diventato un tag")
    invisibili = [c for c in testo if not c.isprintable() and c not in "\n\t"]
    if invisibili:
        difetti.append(f"caratteri invisibili nella pagina: {invisibili!r}")
    if caselle is not None and p.caselle != caselle:
        difetti.append(f"caselle della griglia {p.caselle}, attese {caselle}")
    for righe in pre_attesi:
        if "\n".join(righe) not in p.pre:
            difetti.append(f"manca il blocco {righe!r}")
    return difetti


# Una classe grande fatta a mano: 25 studenti (nomi lunghi e corti, con
# accenti e apostrofi) per i 25 esercizi, ogni casella in uno dei suoi stati.
NOMI = ["Barbieri Giovanni Maria", "Rossi Mario", "Bianchi Anna", "Esposito Francesca", "Romano Luca", "Colombo Giulia",
        "Ricci Alessandro", "Marino Sofia", "Greco Lorenzo", "Bruno Chiara", "Gallo Matteo", "Conti Aurora",
        "De Luca Andrea", "Mancini Ginevra", "Costa Tommaso", "Giordano Beatrice", "Rizzo Riccardo", "Lombardi Alice",
        "Moretti Edoardo", "Fontana Maria Vittoria", "Santoro Gabriele", "Mariani Emma", "Rinaldi Leonardo",
        "Caruso Niccolò", "Dell'Acqua Bartolomeo Pierfrancesco"]


def classe_grande():
    import modello
    esercizi = list(modello.esercizi())
    totali = {e: len(modello.casi_dell_esercizio(e)) for e in esercizi}
    celle = {}
    for i, s in enumerate(NOMI):
        for j, e in enumerate(esercizi):
            k, n = (i * 7 + j * 3) % 10, totali[e]
            if k == 0:
                continue  # manca
            if k == 1:
                celle[s, e] = Cella(f"{s}/{e}.c", False, n, [f"Compilo {s}/{e}.c con cc...", "error: expected ';'"])
                continue
            superati = n if k > 5 else (i + j) % n
            celle[s, e] = Cella(f"{s}/{e}.c", True, n, [], [
                CasoProvato(f"caso {x + 1}", x < superati, [] if x < superati else [f"Suggerimento: {SPAZIO}"],
                            "" if x < superati else SPAZIO) for x in range(n)])
    return Risultati("Classe 3B", NOMI, esercizi, totali, celle)


def prova_terminale():
    """La griglia grande in un terminale da 80 a 120 colonne: nessuna riga va a
    capo, e di ogni studente si leggono tutte le caselle, i casi e il voto."""
    r = classe_grande()
    falliti = 0
    for larghezza in (80, 100, 120):
        righe = rapporti.griglia(r, larghezza)
        lunghe = [x for x in righe if len(x) > larghezza]
        caselle = {s: [] for s in NOMI}
        for x in righe:
            for s in NOMI:
                nome = rapporti.accorcia(s, max(12, larghezza // 3))
                if x.startswith(nome + " "):
                    caselle[s] += x[len(nome):].split()
        attese = {s: [rapporti.breve(r.cella(s, e)) for e in r.esercizi]
                  + [rapporti.frazione(*r.casi_superati(s)), voti.testo(r.voto(s))] for s in NOMI}
        falliti += confronta(f"la griglia di 25 per 25 in {larghezza} colonne", (lunghe, caselle), ([], attese))
    return falliti


def prova_rapporti():
    r = risultati_a_mano()
    falliti = confronta("griglia", "\n".join(rapporti.griglia(r)), GRIGLIA)
    stretta = rapporti.griglia(r, 40)
    falliti += confronta("griglia stretta, colonne numerate", ("\n".join(stretta[:6]), max(map(len, stretta))),
                         (GRIGLIA_STRETTA, 40))
    falliti += confronta("griglia larga quanto basta", "\n".join(rapporti.griglia(r, 200)[:4]),
                         "\n".join(GRIGLIA.splitlines()[:4]))
    falliti += confronta("risultati.csv", rapporti.csv(r), CSV)
    falliti += confronta("risultati-studenti.csv", rapporti.csv_studenti(r), CSV_STUDENTI)
    # un nome che il foglio di calcolo prenderebbe per un numero o una data resta
    # il testo che e': davanti uno spazio di larghezza zero, che non si vede
    valori = {"0012": "\u200b0012", "12/3": "\u200b12/3", "1e5": "\u200b1e5", "vero": "\u200bvero",
              "12:30": "\u200b12:30", "3-mar": "\u200b3-mar", "3B": "3B", "marco": "marco", "=1+1": "'=1+1"}
    falliti += confronta("nomi che sembrano numeri nel CSV", {x: rapporti.campo_csv(x) for x in valori}, valori)
    caselle = [["3", "1", "0", "4/7", "6"], ["nc", "-", "-", "0/7", "2"], ["-", "2", "-", "2/7", "4,5"]]
    attesi = [[vista.in_vista(x, "\t") for x in r.celle["anna", "mean_age"].casi[1].righe],
              ["Compilo bruno/times_table.c con cc...", "bruno/times_table.c:3:10: error: expected ';'\\n\t| int n"]]
    difetti = controlla_pagina(pagina.pagina(r), caselle, attesi)
    falliti += fallito("risultati.html", "\n".join(difetti), "") if difetti else ok("risultati.html")
    # il rapporto di uno studente: i suoi file, il suo voto, nessun altro studente
    solo = pagina.pagina_studente(r, "anna")
    difetti = controlla_pagina(solo, None, attesi[:1])
    altri = [x for x in ("bruno", "Zeta", "tavola") if x in solo]
    falliti += confronta("il rapporto di uno studente", (difetti, altri, "Voto proposto: <strong>6</strong>" in solo),
                         ([], [], True))
    return falliti + prova_voti() + prova_terminale()


# --- una piccola classe vera ----------------------------------------------------------

# Chi ha scritto che cosa: il file giusto di soluzioni/, con un pezzo
# cambiato (prima, dopo) o no. Anna supera tutto; Bruno ha times_table con un
# giro in meno, mean_age che sbaglia un messaggio, value_lister gli manca e
# ha un file che non e' di nessun esercizio; lo studente dal nome ostile ha times_table che non compila e
# mean_age che termina con stato 1.
CLASSE = {
    "anna": {"times_table.c": None, "mean_age.c": None, "value_lister.c": None},
    "bruno": {"times_table.c": ("c <= n; c++", "c < n; c++"),
              "mean_age.c": ("Nessuna persona valida inserita", "Nessuna persona inserita"),
              "Times-Table.c": "times_table"},
    OSTILE: {"times_table.c": ("int n;", "int n"), "mean_age.c": ("    return 0;", "    return 1;"),
             "value_lister.c": None},
}


GRIGLIA_CLASSE = f"""\
Studente                     times_table (6)  value_lister (15)  mean_age (10)  Casi   Voto
{OSTILE_IN_VISTA}  nc               15                 0              15/31  4,5
anna                         6                15                 10             31/31  10
bruno                        0                -                  7              7/31   4
{REGOLA}
Per esercizio:
  times_table: 3 consegnati, 1 con tutti i casi, 1 non compila; il caso non superato piu' spesso: «n = 3» (1 studente), \
di solito: il ciclo fa un giro in meno: dopo «2\\t4\\t6\\t» doveva ancora scrivere «3\\t6\\t9\\t» (controlla la \
condizione del ciclo, < o <=, e da dove parte il contatore)
  value_lister: 2 consegnati, 2 con tutti i casi
  mean_age: 3 consegnati, 1 con tutti i casi; il caso non superato piu' spesso: «120 alla prima risposta» (2 studenti), \
di solito: il testo e' giusto, ma il programma termina con stato 1: main deve restituire 0
Non verificati:
  bruno/Times-Table.c: nessun esercizio si chiama Times-Table (forse times_table?)
I rapporti: {{dove}}/risultati.csv, {{dove}}/risultati-studenti.csv, {{dove}}/risultati.html, {{dove}}/studenti/
"""

OSTILE_CSV = '"\'=Zeta ""Z""; <i>&\\n\\u202e\\xff"'
CSV_CLASSE = ("\ufeffstudente;esercizio;compilato;superati;totale;primo caso non superato;voto\r\n"
              f"{OSTILE_CSV};times_table;no;0;6;;2\r\n"
              f"{OSTILE_CSV};value_lister;si';15;15;;10\r\n"
              f"{OSTILE_CSV};mean_age;si';0;10;20, 30, 41 poi 0: media in singola precisione;2\r\n"
              "anna;times_table;si';6;6;;10\r\n"
              "anna;value_lister;si';15;15;;10\r\n"
              "anna;mean_age;si';10;10;;10\r\n"
              "bruno;times_table;si';0;6;n = 3;2\r\n"
              "bruno;value_lister;manca;0;15;;2\r\n"
              "bruno;mean_age;si';7;10;120 alla prima risposta;7,5\r\n")
# i rapporti degli studenti: un file ciascuno, con un nome sicuro
STUDENTI_CLASSE = ["Zeta _Z_ _i.html", "anna.html", "bruno.html"]

# La griglia come la legge chi guarda la pagina: il nome, le caselle, i casi, il voto.
GRIGLIA_NELLA_PAGINA = [
    [OSTILE_IN_VISTA, "nc", "15", "0", "15/31", "4,5"],
    ["anna", "6", "15", "10", "31/31", "10"],
    ["bruno", "0", "-", "7", "7/31", "4"],
]


def costruisci_classe(cartella):
    for studente, file in CLASSE.items():
        os.makedirs(os.path.join(cartella, studente))
        for nome, cambio in file.items():
            esercizio = cambio if isinstance(cambio, str) else os.path.splitext(nome)[0]
            with open(os.path.join(SOLUZIONI, esercizio + ".c")) as f:
                testo = f.read()
            if isinstance(cambio, tuple):
                assert cambio[0] in testo, f"{cambio[0]!r} non c'e' in {esercizio}.c"
                testo = testo.replace(*cambio, 1)
            with open(os.path.join(cartella, studente, nome), "w") as f:
                f.write(testo)


def istantanea(cartella):
    return sorted((os.path.relpath(os.path.join(d, n), cartella), os.lstat(os.path.join(d, n)).st_mtime_ns)
                  for d, cartelle, file in os.walk(cartella) for n in cartelle + file)


def verifica(*argomenti, cwd=None):
    r = subprocess.run([VERIFICA, *argomenti], capture_output=True, timeout=900, cwd=cwd)
    return r.returncode, r.stdout.decode("utf-8", "replace"), r.stderr.decode("utf-8", "replace")


def errori_veri(errore):
    """Lo standard error di ./verifica senza l'avviso, giusto, che da' dove
    bwrap non puo' girare (in un chroot, per esempio)."""
    if gabbia.senza_gabbia():
        errore = "".join(r for r in errore.splitlines(True)
                         if not r.startswith("Attenzione: la gabbia (bwrap) qui non funziona"))
    return errore


def prova_classe(uscita):
    """La classe in USCITA/classe, i rapporti in USCITA/rapporti (la prova
    della pagina li riprende da li')."""
    shutil.rmtree(uscita, ignore_errors=True)
    classe, dove = os.path.join(uscita, "classe"), os.path.join(uscita, "rapporti")
    costruisci_classe(classe)
    prima = istantanea(classe)
    stato, testo, errore = verifica("--rapporti", dove, classe)
    errore = errori_veri(errore)
    falliti = confronta("la griglia della classe, stato", (testo, stato),
                        (GRIGLIA_CLASSE.format(dove=dove), 1)) if not errore else fallito("niente su stderr", errore, "")
    try:
        with open(os.path.join(dove, rapporti.CSV), "rb") as f:
            falliti += confronta("risultati.csv della classe", f.read().decode("utf-8"), CSV_CLASSE)
    except OSError as e:
        falliti += fallito("risultati.csv della classe", e, "il file")
    # I rapporti mai dentro la cartella della classe: nemmeno se e' quella corrente.
    for come, argomenti, cwd in (("--rapporti nella cartella di uno studente",
                                  ["--rapporti", os.path.join(classe, "anna"), classe], None),
                                 ("la cartella corrente e' quella della classe", [classe], classe)):
        stato, testo, errore = verifica(*argomenti, cwd=cwd)
        falliti += confronta(f"rapporti rifiutati: {come}", (stato, "--rapporti CARTELLA" in testo + errore), (2, True))
    falliti += confronta("la cartella della classe non cambia", istantanea(classe), prima)
    try:
        falliti += confronta("un rapporto per studente", sorted(os.listdir(os.path.join(dove, rapporti.STUDENTI))),
                             STUDENTI_CLASSE)
    except OSError as e:
        falliti += fallito("un rapporto per studente", e, STUDENTI_CLASSE)
    return falliti


# --- la pagina nel browser ----------------------------------------------------------

# La larghezza stampabile di un A4 orizzontale con 1 cm di margine, in pixel
# CSS (96 per pollice): li' va la griglia.
A4_ORIZZONTALE = round((297 - 20) / 25.4 * 96)
SCHERMO = (1366, 768)
BARRA = 17  # la barra di scorrimento di un browser vero (quello delle prove non la mostra)

RIGHE_DELLA_GRIGLIA = """[...document.querySelectorAll("#griglia tbody tr")].map(
    r => [...r.cells].map(c => c.innerText.replace(/\\s+/g, " ").trim()))"""
APERTI = """[...document.querySelectorAll(".rapporto")].filter(
    x => getComputedStyle(x).display != "none").map(x => x.id)"""
# Come sta la griglia: dove finisce, quanto e' larga la pagina, le caselle il
# cui contenuto esce dai bordi (tagliato), la colonna dei nomi piu' stretta e
# la riga piu' alta in righe di testo.
MISURE = """(() => {
    const g = document.getElementById("griglia");
    const celle = [...g.querySelectorAll("th, td")];
    const nomi = [...g.querySelectorAll("tbody .nome")].map(x => x.getBoundingClientRect());
    const riga = parseFloat(getComputedStyle(g.querySelector("tbody .nome")).lineHeight);
    return {destra: Math.ceil(g.getBoundingClientRect().right), pagina: document.documentElement.scrollWidth,
            tagliate: celle.filter(c => c.scrollWidth > c.clientWidth + 1).map(c => c.innerText.trim()),
            nomi: Math.floor(Math.min(...nomi.map(r => r.width))),
            righe: Math.max(...nomi.map(r => r.height)) / riga};
})()"""


def righe_del_rapporto(b, ident):
    """Le righe di un rapporto nella pagina, come il terminale le scrive sotto
    "Verifico ...": il verdetto di ogni caso e le righe che lo spiegano."""
    return b.valuta(f"""[...document.querySelectorAll("#{ident} .verdetto, #{ident} pre.righe")].flatMap(
        x => x.tagName == "PRE" ? x.textContent.split("\\n").map(r => "      " + r) : ["  " + x.textContent])""")


def righe_al_terminale(file, esercizio):
    """Le righe che ./verifica scrive per un file solo, fra "Verifico" e "Casi superati"."""
    _, testo, _ = verifica(esercizio, file)
    righe = testo.splitlines()
    inizio = next(k for k, r in enumerate(righe) if r.startswith("Verifico "))
    return [r for r in righe[inizio + 1:] if not r.startswith("Casi superati:")]


def prova_pagina(uscita):
    import browser
    if browser.chromium() is None:
        return fallito("la pagina nel browser", "manca chromium (./test lo installa)", "")
    pagina = os.path.join(os.path.abspath(uscita), "rapporti", rapporti.HTML)
    with open(pagina, encoding="utf-8") as f:
        testo = f.read()
    difetti = controlla_pagina(testo, [r[1:] for r in GRIGLIA_NELLA_PAGINA], [])
    falliti = fallito("la pagina, letta", "\n".join(difetti), "") if difetti else ok("la pagina, letta")
    indirizzo = "file://" + urllib.parse.quote(pagina)
    # Bruno, times_table: una riga della griglia, la prima colonna.
    riga = [r[0] for r in GRIGLIA_NELLA_PAGINA].index("bruno")
    scelto = f"r{riga}-0"
    with browser.Browser(1000, 800) as b:
        b.apri(indirizzo)
        falliti += confronta("la griglia nel browser", b.valuta(RIGHE_DELLA_GRIGLIA), GRIGLIA_NELLA_PAGINA)
        falliti += confronta("all'inizio nessun rapporto aperto", b.valuta(APERTI), [])
        b.clic(f'#griglia a[href="#{scelto}"]')
        for _ in range(50):
            if b.valuta("location.hash") == "#" + scelto:
                break
            time.sleep(0.1)
        falliti += confronta("un clic apre quel rapporto e basta", b.valuta(APERTI), [scelto])
        falliti += confronta("il rapporto aperto si vede", b.valuta(
            f"(r => r.top > -1 && r.top < innerHeight)(document.getElementById('{scelto}').getBoundingClientRect())"),
            True)
        falliti += confronta("il suo titolo", b.valuta(f"document.querySelector('#{scelto} h3').textContent"),
                             "bruno · times_table")
        falliti += confronta("il rapporto e' quello del terminale", righe_del_rapporto(b, scelto),
                             righe_al_terminale(os.path.join(uscita, "classe", "bruno", "times_table.c"),
                                                "times_table"))
        b.fotografa(os.path.join(uscita, "pagina.png"))
        # Stampata: la griglia sta nella larghezza di un A4, i rapporti ci sono tutti.
        b.comando("Emulation.setEmulatedMedia", media="print")
        b.dimensioni(A4_ORIZZONTALE, 1000)
        falliti += confronta("in stampa la griglia sta in un A4", b.valuta(
            "document.getElementById('griglia').getBoundingClientRect().right <= innerWidth"), True)
        falliti += confronta("in stampa tutti i rapporti", len(b.valuta(APERTI)),
                             b.valuta("document.querySelectorAll('.rapporto').length"))
        b.stampa(os.path.join(uscita, "pagina.pdf"))
        falliti += confronta("la pagina non chiede nulla oltre se stessa", b.richieste(), [indirizzo])
    print(f"        la fotografia: {os.path.join(uscita, 'pagina.png')}, la stampa: {os.path.join(uscita, 'pagina.pdf')}")
    return falliti


def pagine_del_pdf(pdf):
    """Il testo di ogni pagina del PDF (pdftotext, impaginato) e se la pagina
    e' orizzontale."""
    testo = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, check=True).stdout.decode()
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "100000", pdf], capture_output=True, check=True).stdout.decode()
    misure = [tuple(map(float, m)) for m in re.findall(r"Page +\d+ size: +([\d.]+) x ([\d.]+)", info)]
    return [(p, w > h) for p, (w, h) in zip(testo.split("\f"), misure)]


def prova_pagina_grande(uscita):
    """25 studenti per 25 esercizi (fatti a mano) in uno schermo di 1366x768 e
    stampati su A4: nessuna colonna tagliata, i nomi leggibili, la griglia in
    una pagina orizzontale, ogni studente da una pagina nuova."""
    import browser
    if browser.chromium() is None or shutil.which("pdftotext") is None:
        return fallito("la pagina grande", "mancano chromium o pdftotext (./test li installa)", "")
    os.makedirs(uscita, exist_ok=True)
    r = classe_grande()
    indirizzo = os.path.join(os.path.abspath(uscita), "grande.html")
    with open(indirizzo, "w", encoding="utf-8") as f:
        f.write(pagina.pagina(r))
    pdf = os.path.join(uscita, "grande.pdf")
    with browser.Browser(*SCHERMO) as b:
        b.apri("file://" + urllib.parse.quote(indirizzo))
        m = b.valuta(MISURE)
        falliti = confronta(f"25 per 25 in {SCHERMO[0]}x{SCHERMO[1]}: tutta nello schermo, niente di tagliato",
                            (m["destra"] <= SCHERMO[0] - BARRA, m["pagina"] <= SCHERMO[0], m["tagliate"]),
                            (True, True, []))
        falliti += confronta("i nomi si leggono: almeno 100 pixel, al piu' due righe",
                             (m["nomi"] >= 100, m["righe"] <= 2.01), (True, True))
        b.fotografa(os.path.join(uscita, "grande.png"))
        b.comando("Emulation.setEmulatedMedia", media="print")
        b.dimensioni(A4_ORIZZONTALE, 700)
        m = b.valuta(MISURE)
        falliti += confronta("25 per 25 stampata: la griglia sta in un A4 orizzontale, niente di tagliato",
                             (m["destra"] <= A4_ORIZZONTALE, m["tagliate"]), (True, []))
        b.stampa(pdf)
    pagine = pagine_del_pdf(pdf)
    # la prima pagina, orizzontale: di ogni studente la riga intera, fino al voto
    prima, orizzontale = pagine[0]
    intere = [s for s in NOMI if re.search(re.escape(s) + r" .* " + re.escape(rapporti.frazione(*r.casi_superati(s)))
                                           + r" +" + re.escape(voti.testo(r.voto(s))) + "$", prima, re.M)]
    falliti += confronta("stampata, la griglia in una pagina orizzontale, ogni riga fino al voto",
                         (orizzontale, intere), (True, NOMI))
    # poi ogni studente da una pagina nuova, verticale
    inizi = [(p.strip().splitlines() or [""])[0].strip() for p, _ in pagine]
    falliti += confronta("stampata, ogni studente comincia una pagina nuova, verticale",
                         [s for s in NOMI if s in inizi and not pagine[inizi.index(s)][1]], NOMI)
    print(f"        la fotografia: {os.path.join(uscita, 'grande.png')}, la stampa: {pdf} ({len(pagine)} pagine)")
    return falliti


def main():
    if sys.argv[1:] == ["rapporti"]:
        falliti = prova_rapporti()
    elif len(sys.argv) == 3 and sys.argv[1] == "classe":
        falliti = prova_classe(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "pagina":
        falliti = prova_pagina(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "grande":
        falliti = prova_pagina_grande(sys.argv[2])
    else:
        print(__doc__)
        return 2
    print(f"{falliti} falliti")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
