#!/usr/bin/env python3
"""Prove dei risultati di una classe (./verifica CARTELLA).

    prova_classe.py rapporti          griglia, CSV e pagina da dati fatti a mano
    prova_classe.py classe USCITA     una piccola classe vera, fino ai rapporti in USCITA
    prova_classe.py pagina USCITA     la pagina di USCITA in Chromium: DOM, clic,
                                      stampa; la fotografia in USCITA/pagina.png
"""

import html.parser
import os
import sys

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, QUI)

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
    if esterni or "url(" in p.stile or "@import" in p.stile:
        difetti.append(f"risorse esterne: {esterni} {'url( o @import nello stile' if p.stile else ''}")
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
    caselle = ["tutti superati 3 su 3", "superati 1 su 2", "nessuno superato 0 su 2",
               "non compila", "manca il file", "manca il file",
               "manca il file", "tutti superati 2 su 2", "manca il file"]
    attesi = [[rapporti.in_vista(x, tabulazioni=True) for x in r.celle["anna", "mean_age"].casi[1].righe],
              ["Compilo bruno/times_table.c con cc...", "bruno/times_table.c:3:10: error: expected ';'\\n\t| int n"]]
    difetti = controlla_pagina(rapporti.pagina(r), caselle, attesi)
    falliti += fallito("risultati.html", "\n".join(difetti), "") if difetti else ok("risultati.html")
    return falliti


def main():
    if sys.argv[1:] == ["rapporti"]:
        falliti = prova_rapporti()
    else:
        print(__doc__)
        return 2
    print(f"{falliti} falliti")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
