#!/usr/bin/env python3
"""Prove dei risultati di una classe (./verifica CARTELLA).

    prova_classe.py rapporti          griglia, CSV e pagina da dati fatti a mano
    prova_classe.py classe USCITA     una piccola classe vera, fino ai rapporti in USCITA
    prova_classe.py pagina USCITA     la pagina di USCITA in Chromium: DOM, clic,
                                      stampa; la fotografia in USCITA/pagina.png
"""

import html.parser
import os
import shutil
import subprocess
import sys
import time

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, QUI)
VERIFICA = os.path.join(os.path.dirname(QUI), "verifica")
SOLUZIONI = os.path.join(QUI, "prove", "soluzioni")

import gabbia  # noqa: E402
import rapporti  # noqa: E402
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
                                     [si("una persona"), CasoProvato("tre persone", False, differenza)]),
         ("anna", "value_lister"): Cella("anna/value_lister.c", True, 2, [],
                                         [CasoProvato("+5 e -5", False, ["Suggerimento: x"]),
                                          CasoProvato("vuoto", False, ["Suggerimento: y"])]),
         ("bruno", "times_table"): Cella("bruno/times_table.c", False, 3,
                                         ["Compilo bruno/times_table.c con cc...",
                                          "bruno/times_table.c:3:10: error: expected ';'\n\t| int n"]),
         (OSTILE, "mean_age"): Cella(OSTILE + "/mean_age.c", True, 2, [], [si("una persona"), si("tre persone")])},
        [("bruno/tavola.c", "nessun esercizio si chiama tavola")])


GRIGLIA = """\
Studente                     times_table  mean_age  value_lister
anna                         3 su 3       1 su 2    0 su 2
bruno                        non compila  manca     manca
=Zeta "Z"; <i>&\\n\\u202e\\xff  manca        2 su 2    manca
Non verificati:
  bruno/tavola.c: nessun esercizio si chiama tavola"""

GRIGLIA_STRETTA = """\
Studente                     1            2       3
anna                         3 su 3       1 su 2  0 su 2
bruno                        non compila  manca   manca
=Zeta "Z"; <i>&\\n\\u202e\\xff  manca        2 su 2  manca
Esercizi: 1 times_table, 2 mean_age, 3 value_lister
Non verificati:
  bruno/tavola.c: nessun esercizio si chiama tavola"""

CSV = ("\ufeffstudente;esercizio;compilato;superati;totale;primo caso non superato\r\n"
       "anna;times_table;si';3;3;\r\n"
       "anna;mean_age;si';1;2;tre persone\r\n"
       "anna;value_lister;si';0;2;'+5 e -5\r\n"
       "bruno;times_table;no;0;3;\r\n"
       "bruno;mean_age;manca;0;2;\r\n"
       "bruno;value_lister;manca;0;2;\r\n"
       '"\'=Zeta ""Z""; <i>&\\n\\u202e\\xff";times_table;manca;0;3;\r\n'
       '"\'=Zeta ""Z""; <i>&\\n\\u202e\\xff";mean_age;si\';2;2;\r\n'
       '"\'=Zeta ""Z""; <i>&\\n\\u202e\\xff";value_lister;manca;0;2;\r\n').encode("utf-8")


class Pagina(html.parser.HTMLParser):
    """Quello che serve sapere della pagina: i tag, i collegamenti, gli id, il
    testo di ogni casella e di ogni <pre>."""

    def __init__(self, testo):
        super().__init__(convert_charrefs=True)
        self.tag, self.indirizzi, self.id, self.caselle, self.pre = set(), [], set(), [], []
        self.stile, self.aperti = "", []
        self.feed(testo)

    def handle_starttag(self, tag, attributi):
        self.tag.add(tag)
        a = dict(attributi)
        for nome in ("src", "srcset", "href", "action", "data", "poster"):
            if nome in a:
                self.indirizzi.append(a[nome])
        if "id" in a:
            self.id.add(a["id"])
        if tag in ("td", "pre", "style"):
            self.aperti.append([tag, ""])

    def handle_endtag(self, tag):
        if self.aperti and self.aperti[-1][0] == tag:
            _, testo = self.aperti.pop()
            {"td": self.caselle, "pre": self.pre}.get(tag, []).append(testo)
            if tag == "style":
                self.stile += testo

    def handle_data(self, data):
        if self.aperti:
            self.aperti[-1][1] += data


def controlla_pagina(testo, caselle, pre_attesi):
    """Difetti della pagina, come testi: risorse esterne, collegamenti rotti,
    nomi o righe non in vista, caselle diverse dall'attesa."""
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
    if [" ".join(c.split()) for c in p.caselle] != caselle:
        difetti.append(f"caselle {[' '.join(c.split()) for c in p.caselle]}, attese {caselle}")
    for righe in pre_attesi:
        if "\n".join(righe) not in p.pre:
            difetti.append(f"manca il blocco {righe!r}")
    return difetti


def prova_rapporti():
    r = risultati_a_mano()
    falliti = confronta("griglia", "\n".join(rapporti.griglia(r)), GRIGLIA)
    falliti += confronta("griglia stretta, colonne numerate", "\n".join(rapporti.griglia(r, 40)), GRIGLIA_STRETTA)
    falliti += confronta("griglia larga quanto basta", "\n".join(rapporti.griglia(r, 64)), GRIGLIA)
    falliti += confronta("risultati.csv", rapporti.csv(r), CSV)
    # un nome che il foglio di calcolo prenderebbe per un numero o una data resta
    # il testo che e': davanti uno spazio di larghezza zero, che non si vede
    valori = {"0012": "\u200b0012", "12/3": "\u200b12/3", "1e5": "\u200b1e5", "vero": "\u200bvero",
              "12:30": "\u200b12:30", "3-mar": "\u200b3-mar", "3B": "3B", "marco": "marco", "=1+1": "'=1+1"}
    falliti += confronta("nomi che sembrano numeri nel CSV", {x: rapporti.campo_csv(x) for x in valori}, valori)
    caselle = ["tutti superati 3 su 3", "superati 1 su 2", "nessuno superato 0 su 2",
               "non compila", "manca il file", "manca il file",
               "manca il file", "tutti superati 2 su 2", "manca il file"]
    attesi = [[rapporti.in_vista(x, tabulazioni=True) for x in r.celle["anna", "mean_age"].casi[1].righe],
              ["Compilo bruno/times_table.c con cc...", "bruno/times_table.c:3:10: error: expected ';'\\n\t| int n"]]
    difetti = controlla_pagina(rapporti.pagina(r), caselle, attesi)
    falliti += fallito("risultati.html", "\n".join(difetti), "") if difetti else ok("risultati.html")
    return falliti


# --- una piccola classe vera ----------------------------------------------------------

# Chi ha scritto che cosa: il file giusto di prove/soluzioni/, con un pezzo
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
Studente                     times_table  value_lister  mean_age
{OSTILE_IN_VISTA}  non compila  15 su 15      0 su 10
anna                         6 su 6       15 su 15      10 su 10
bruno                        0 su 6       manca         7 su 10
Non verificati:
  bruno/Times-Table.c: nessun esercizio si chiama Times-Table (forse times_table?)
I rapporti: {{dove}}/risultati.csv, {{dove}}/risultati.html
"""

OSTILE_CSV = '"\'=Zeta ""Z""; <i>&\\n\\u202e\\xff"'
CSV_CLASSE = ("\ufeffstudente;esercizio;compilato;superati;totale;primo caso non superato\r\n"
              f"{OSTILE_CSV};times_table;no;0;6;\r\n"
              f"{OSTILE_CSV};value_lister;si';15;15;\r\n"
              f"{OSTILE_CSV};mean_age;si';0;10;20, 30, 41 poi 0: media in singola precisione\r\n"
              "anna;times_table;si';6;6;\r\n"
              "anna;value_lister;si';15;15;\r\n"
              "anna;mean_age;si';10;10;\r\n"
              "bruno;times_table;si';0;6;n = 3\r\n"
              "bruno;value_lister;manca;0;15;\r\n"
              "bruno;mean_age;si';7;10;120 alla prima risposta\r\n")

# La griglia come la legge chi guarda la pagina: ogni casella a parole.
GRIGLIA_NELLA_PAGINA = [
    [OSTILE_IN_VISTA, "non compila", "tutti superati 15 su 15", "nessuno superato 0 su 10"],
    ["anna", "tutti superati 6 su 6", "tutti superati 15 su 15", "tutti superati 10 su 10"],
    ["bruno", "nessuno superato 0 su 6", "manca il file", "superati 7 su 10"],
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
    return falliti


# --- la pagina nel browser ----------------------------------------------------------

A4 = 718  # la larghezza stampabile di un A4 con 1,2 cm di margine, in pixel CSS (96 per pollice)

RIGHE_DELLA_GRIGLIA = """[...document.querySelectorAll("#griglia tbody tr")].map(
    r => [...r.cells].map(c => c.innerText.replace(/\\s+/g, " ").trim()))"""
APERTI = """[...document.querySelectorAll(".rapporto")].filter(
    x => getComputedStyle(x).display != "none").map(x => x.id)"""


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
    import urllib.parse
    if browser.chromium() is None:
        return fallito("la pagina nel browser", "manca chromium (./test lo installa)", "")
    pagina = os.path.join(os.path.abspath(uscita), "rapporti", rapporti.HTML)
    with open(pagina, encoding="utf-8") as f:
        testo = f.read()
    difetti = controlla_pagina(testo, [c for r in GRIGLIA_NELLA_PAGINA for c in r[1:]], [])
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
        falliti += confronta("il suo titolo", b.valuta(f"document.querySelector('#{scelto} h2').textContent"),
                             "bruno · times_table")
        falliti += confronta("il rapporto e' quello del terminale", righe_del_rapporto(b, scelto),
                             righe_al_terminale(os.path.join(uscita, "classe", "bruno", "times_table.c"),
                                                "times_table"))
        b.fotografa(os.path.join(uscita, "pagina.png"))
        # Stampata: la griglia sta nella larghezza di un A4, i rapporti ci sono tutti.
        b.comando("Emulation.setEmulatedMedia", media="print")
        b.dimensioni(A4, 1000)
        falliti += confronta("in stampa la griglia sta in un A4", b.valuta(
            "document.getElementById('griglia').getBoundingClientRect().right <= innerWidth"), True)
        falliti += confronta("in stampa tutti i rapporti", len(b.valuta(APERTI)),
                             b.valuta("document.querySelectorAll('.rapporto').length"))
        b.stampa(os.path.join(uscita, "pagina.pdf"))
        falliti += confronta("la pagina non chiede nulla oltre se stessa", b.richieste(), [indirizzo])
    print(f"        la fotografia: {os.path.join(uscita, 'pagina.png')}, la stampa: {os.path.join(uscita, 'pagina.pdf')}")
    return falliti


def main():
    if sys.argv[1:] == ["rapporti"]:
        falliti = prova_rapporti()
    elif len(sys.argv) == 3 and sys.argv[1] == "classe":
        falliti = prova_classe(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "pagina":
        falliti = prova_pagina(sys.argv[2])
    else:
        print(__doc__)
        return 2
    print(f"{falliti} falliti")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
