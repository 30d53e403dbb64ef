#!/usr/bin/env python3
"""Prove di Moodle: le consegne come le scarica un Compito, gli zip ostili, il
foglio dei voti e i file di commento come li rilegge Moodle.

    prova_moodle.py forme     le forme dello scaricamento (una cartella per
                              studente o tutto in una, con e senza "_" in fondo,
                              lo zip, la valutazione anonima, i nomi liberi, lo
                              zip di uno studente): chi e' chi e quale file e'
                              quale esercizio, senza verificare
    prova_moodle.py zip       zip ostili: nulla fuori dalla cartella, nessun
                              collegamento, i limiti
    prova_moodle.py foglio    ./verifica con lo zip scaricato e il foglio dei
                              voti: il foglio compilato e lo zip dei commenti
                              riletti con le regole di Moodle

Le forme vengono da come Moodle scrive lo scaricamento e legge il foglio e lo
zip dei commenti (descritte in cima a moodle.py).
"""

import csv
import io
import os
import stat
import subprocess
import sys
import tempfile
import warnings
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from percorsi import SOLUZIONI, VERIFICA  # noqa: E402

import classe  # noqa: E402
import gabbia  # noqa: E402
import moodle  # noqa: E402
from prova_classe import confronta, controlla_pagina, fallito  # noqa: E402

SORGENTE = b"int main(void) { return 0; }\n"
F = "_assignsubmission_file"
T = "_assignsubmission_onlinetext"


def zip_di(voci):
    """I byte di uno zip con queste voci: {nome: contenuto} (un dict dentro: uno zip)."""
    dati = io.BytesIO()
    with zipfile.ZipFile(dati, "w", zipfile.ZIP_DEFLATED) as z:
        for nome, contenuto in voci.items():
            z.writestr(nome, zip_di(contenuto) if isinstance(contenuto, dict) else contenuto)
    return dati.getvalue()


def scrivi(cartella, voci):
    """Le voci in una cartella: {percorso: contenuto} (un dict: uno zip)."""
    for nome, contenuto in voci.items():
        percorso = os.path.join(cartella, nome)
        os.makedirs(os.path.dirname(percorso), exist_ok=True)
        with open(percorso, "wb") as f:
            f.write(zip_di(contenuto) if isinstance(contenuto, dict) else contenuto)


# Le forme dello scaricamento: (che cosa, voci, lo scaricamento e' uno zip,
# l'esercizio dato dal docente, studenti con il numero, {(studente,
# esercizio): file mostrato}, file mostrati fra i non verificati).
A_CARTELLE = {f"Rossi Mario_101{F}/mean_age.c": SORGENTE, f"Rossi Mario_101{F}/times_table.cpp": SORGENTE,
              f"Bianchi Anna_102{F}/mean_age.c": SORGENTE, f"Bianchi Anna_102{T}/onlinetext.html": b"<p>ciao</p>",
              f"Verdi Luca_103{T}/onlinetext.html": b"<p>fatto</p>"}
UNA_CARTELLA = {f"Rossi Mario_101{F}_mean_age.c": SORGENTE, f"Rossi Mario_101{F}_times_table.cpp": SORGENTE,
                f"Bianchi Anna_102{F}_mean_age.c": SORGENTE, f"Bianchi Anna_102{T}_onlinetext.html": b"<p>ciao</p>",
                f"Verdi Luca_103{T}_onlinetext.html": b"<p>fatto</p>"}
TRE = {"Bianchi Anna": "102", "Rossi Mario": "101", "Verdi Luca": "103"}
TRE_FILE = {("Rossi Mario", "mean_age"): "Rossi Mario/mean_age.c",
            ("Rossi Mario", "times_table"): "Rossi Mario/times_table.cpp",
            ("Bianchi Anna", "mean_age"): "Bianchi Anna/mean_age.c"}
FORME = [
    ("una cartella per studente", A_CARTELLE, False, None, TRE, TRE_FILE, ["Bianchi Anna/", "Verdi Luca/"]),
    ("una cartella per studente, prima della 4.1 (con _ in fondo)",
     {k.replace("/", "_/", 1): v for k, v in A_CARTELLE.items()}, False, None, TRE, TRE_FILE,
     ["Bianchi Anna/", "Verdi Luca/"]),
    ("tutto in una cartella", UNA_CARTELLA, False, None, TRE, TRE_FILE,
     ["Bianchi Anna/onlinetext.html", "Verdi Luca/onlinetext.html"]),
    ("lo zip, una cartella per studente", A_CARTELLE, True, None, TRE, TRE_FILE, ["Bianchi Anna/", "Verdi Luca/"]),
    ("lo zip, tutto in una cartella", UNA_CARTELLA, True, None, TRE, TRE_FILE,
     ["Bianchi Anna/onlinetext.html", "Verdi Luca/onlinetext.html"]),
    ("lo zip di una cartella scompattata", {"consegne/" + k: v for k, v in A_CARTELLE.items()}, True, None, TRE,
     TRE_FILE, ["Bianchi Anna/", "Verdi Luca/"]),
    ("valutazione anonima", {f"Participant_201{F}/mean_age.c": SORGENTE, f"Participant_202{F}/mean_age.c": SORGENTE},
     True, None, {"Participant 201": "201", "Participant 202": "202"},
     {("Participant 201", "mean_age"): "Participant 201/mean_age.c",
      ("Participant 202", "mean_age"): "Participant 202/mean_age.c"}, []),
    ("due studenti con lo stesso nome, accenti, apostrofi e una tilde davanti",
     {f"Rossi Mario_101{F}/mean_age.c": SORGENTE, f"Rossi Mario_105{F}/mean_age.c": SORGENTE,
      f"Dell'Acqua Niccolò_106{F}/mean_age.c": SORGENTE, f"~Anna_107{F}/mean_age.c": SORGENTE,
      "leggimi.txt": b"note del docente", ".DS_Store": b"x"},
     True, None, {"Dell'Acqua Niccolò": "106", "Rossi Mario 101": "101", "Rossi Mario 105": "105", "~Anna": "107"},
     {("Rossi Mario 101", "mean_age"): "Rossi Mario 101/mean_age.c",
      ("Rossi Mario 105", "mean_age"): "Rossi Mario 105/mean_age.c",
      ("Dell'Acqua Niccolò", "mean_age"): "Dell'Acqua Niccolò/mean_age.c",
      ("~Anna", "mean_age"): "~Anna/mean_age.c"}, ["leggimi.txt"]),
    ("nomi liberi: l'esercizio lo dice il docente",
     {f"Rossi Mario_101{F}/media.c": SORGENTE, f"Bianchi Anna_102{F}/Mean Age.cpp": SORGENTE,
      f"Bianchi Anna_102{F}/appunti.txt": b"x", f"Verdi Luca_103{F}/bozza.c": SORGENTE,
      f"Verdi Luca_103{F}/mean_age.c": SORGENTE, f"Verdi Luca_103{F}/times_table.c": SORGENTE},
     True, "mean_age", TRE,
     {("Rossi Mario", "mean_age"): "Rossi Mario/media.c", ("Bianchi Anna", "mean_age"): "Bianchi Anna/Mean Age.cpp",
      ("Verdi Luca", "mean_age"): "Verdi Luca/mean_age.c"},
     ["Bianchi Anna/appunti.txt", "Verdi Luca/bozza.c", "Verdi Luca/times_table.c"]),
    ("senza l'esercizio, un nome libero non si verifica", {f"Rossi Mario_101{F}/media.c": SORGENTE}, True, None,
     {"Rossi Mario": "101"}, {}, ["Rossi Mario/media.c"]),
    ("lo zip di uno studente, e uno zip dentro",
     {f"Rossi Mario_101{F}/consegna.zip": {"esercizi/mean_age.c": SORGENTE, "__MACOSX/esercizi/._mean_age.c": b"x",
                                            "esercizi/.DS_Store": b"x", "vecchio.zip": {"times_table.c": SORGENTE}},
      f"Bianchi Anna_102{F}_tutto.zip": {"times_table.c": SORGENTE}},
     True, None, {"Bianchi Anna": "102", "Rossi Mario": "101"},
     {("Rossi Mario", "mean_age"): "Rossi Mario/consegna.zip/esercizi/mean_age.c",
      ("Bianchi Anna", "times_table"): "Bianchi Anna/tutto.zip/times_table.c"},
     ["Rossi Mario/consegna.zip/vecchio.zip"]),
    ("lo zip ostile di uno studente: il resto si verifica",
     {f"Rossi Mario_101{F}/consegna.zip": {"../../../fuori.c": SORGENTE, "mean_age.c": SORGENTE}}, True, None,
     {"Rossi Mario": "101"}, {("Rossi Mario", "mean_age"): "Rossi Mario/consegna.zip/mean_age.c"},
     ["Rossi Mario/consegna.zip/../../../fuori.c"]),
]


def prova_forme():
    falliti = 0
    for cosa, voci, zippa, esercizio, codici, file, ignorati in FORME:
        with tempfile.TemporaryDirectory() as t:
            if zippa:
                percorso = os.path.join(t, "Compito 1-12345.zip")
                with open(percorso, "wb") as f:
                    f.write(zip_di(voci))
            else:
                percorso = os.path.join(t, "Compito 1-12345")
                scrivi(percorso, voci)
            try:
                c = classe.consegne_della_classe(percorso, esercizio)
            finally:
                gabbia.chiudi_tutto()
            trovato = (c.studenti, c.codici, {k: v[1] for k, v in c.file.items()}, [p for p, _ in c.ignorati],
                       c.titolo)
            falliti += confronta(f"scaricamento: {cosa}", trovato,
                                 (list(codici), codici, file, ignorati, "Compito 1-12345"))
    return falliti


# --- zip ostili -----------------------------------------------------------------

PICCOLI = moodle.LimitiZip(voci=12, totale=4 << 20, voce=1 << 20, rapporto=50)


def voce(nome, contenuto=SORGENTE, modo=None, bandiere=0):
    info = zipfile.ZipInfo(nome, date_time=(2024, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    if modo is not None:
        info.create_system = 3
        info.external_attr = modo << 16
    info.flag_bits |= bandiere
    return info, contenuto


def zip_ostile(voci):
    protette = [info for info, _ in voci if info.flag_bits & 0x1]
    dati = io.BytesIO()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # i nomi doppi, fatti apposta
        with zipfile.ZipFile(dati, "w") as z:
            for info, contenuto in voci:
                z.writestr(info, contenuto)
    dati = bytearray(dati.getvalue())
    # zipfile azzera le bandiere scrivendo: quelle chieste si rimettono nei byte,
    # nell'intestazione locale (+6) e nella voce della directory centrale (+8)
    centrale = dati.find(b"PK\x01\x02")
    for info in protette:
        dati[info.header_offset + 6] |= 0x1
        k = dati.find(b"PK\x01\x02", centrale)
        while dati[k + 46:k + 46 + int.from_bytes(dati[k + 28:k + 30], "little")] != info.filename.encode():
            k = dati.find(b"PK\x01\x02", k + 4)
        dati[k + 8] |= 0x1
    return bytes(dati)


FUORI = f"fuori-{os.getpid()}.c"
# (che cosa, voci, voci scartate con una parola del perche'); ogni zip ha anche
# una voce buona, buono/mean_age.c, che deve uscire intera.
OSTILI = [
    ("un percorso assoluto", [voce(f"/tmp/{FUORI}")], {f"/tmp/{FUORI}": "assoluto"}),
    ("..", [voce(f"../{FUORI}"), voce(f"a/../../{FUORI}")], {f"../{FUORI}": "esce", f"a/../../{FUORI}": "esce"}),
    ("una lettera di unita'", [voce(f"C:/{FUORI}"), voce(f"C:{FUORI}")],
     {f"C:/{FUORI}": "assoluto", f"C:{FUORI}": "assoluto"}),
    ("\\ nel nome", [voce(f"a\\..\\..\\{FUORI}")], {f"a\\..\\..\\{FUORI}": "\\"}),
    ("un collegamento, poi un file attraverso di lui",
     [voce("lnk", b"/tmp", stat.S_IFLNK | 0o777), voce(f"lnk/{FUORI}")], {"lnk": "collegamento"}),
    ("file speciali", [voce("disco", b"", stat.S_IFBLK | 0o644), voce("tubo", b"", stat.S_IFIFO | 0o644),
                       voce("car", b"", stat.S_IFCHR | 0o644)],
     {"disco": "speciale", "tubo": "speciale", "car": "speciale"}),
    ("una voce con la password", [voce("segreto.c", bandiere=0x1)], {"segreto.c": "password"}),
    ("una voce troppo grande", [voce("grande.c", os.urandom(1 << 20) + b"x")], {"grande.c": "troppo grande"}),
    ("una bomba", [voce("zeri.c", bytes(900 << 10))], {"zeri.c": "compresso troppo"}),
    ("due voci con lo stesso nome", [voce("doppio.c"), voce("doppio.c", b"altro")], {"doppio.c": "stesso nome"}),
]
# Zip rifiutati interi: (che cosa, i byte, una parola del perche').
RIFIUTATI = [
    ("troppe voci", lambda: zip_ostile([voce(f"f{k}.c") for k in range(13)]), "voci"),
    ("troppo grande in tutto", lambda: zip_ostile([voce(f"f{k}.c", os.urandom(900 << 10)) for k in range(5)]), "MB"),
    ("non e' uno zip", lambda: b"PK\x03\x04 non proprio", "non e' uno zip"),
]


def file_sotto(cartella):
    return sorted(os.path.relpath(os.path.join(d, n), cartella) for d, cc, ff in os.walk(cartella) for n in cc + ff)


def scompatta_in(t, dati):
    """Scompatta lo zip (i byte) in t/dentro con i limiti PICCOLI."""
    zip_ = os.path.join(t, "ostile.zip")
    with open(zip_, "wb") as f:
        f.write(dati)
    os.mkdir(os.path.join(t, "dentro"))
    return moodle.scompatta(zip_, os.path.join(t, "dentro"), PICCOLI)


def prova_zip():
    falliti = 0
    for cosa, voci, scartate in OSTILI:
        with tempfile.TemporaryDirectory() as t:
            trovate = scompatta_in(t, zip_ostile(voci + [voce("buono/mean_age.c")]))
            dentro = os.path.join(t, "dentro")
            perche = {n: scartate[n] if scartate.get(n, "\0") in m else m for n, m in trovate}
            collegamenti = [p for p in file_sotto(dentro) if os.path.islink(os.path.join(dentro, p))]
            fuori = [p for p in file_sotto(t) if not p.startswith("dentro") and p != "ostile.zip"]
            fuori += [p for p in (f"/tmp/{FUORI}", os.path.join(os.path.dirname(t), FUORI)) if os.path.lexists(p)]
            with open(os.path.join(dentro, "buono", "mean_age.c"), "rb") as f:
                buono = f.read() == SORGENTE
            falliti += confronta(f"zip ostile: {cosa}", (perche, fuori, collegamenti, buono),
                                 (scartate, [], [], True))
    for cosa, fai, parola in RIFIUTATI:
        with tempfile.TemporaryDirectory() as t:
            try:
                scompatta_in(t, fai())
                falliti += fallito(f"zip rifiutato: {cosa}", "scompattato", parola)
            except moodle.ZipRifiutato as e:
                falliti += confronta(f"zip rifiutato: {cosa}", (parola in str(e), file_sotto(os.path.join(t, "dentro"))),
                                     (True, []))
    return falliti


# --- il foglio dei voti e i commenti --------------------------------------------------

INTESTAZIONE = ["Identifier", "Full name", "Email address", "Status", "Grade", "Maximum Grade", "Grade can be changed",
                "Last modified (submission)", "Last modified (grade)", "Feedback comments"]
# Quattro partecipanti: tre hanno consegnato mean_age (giusto, senza lo spazio
# in fondo alla domanda: 0 casi, con due decimali: 3 casi su 10), il quarto
# niente. Il nome del secondo ha una virgola e le virgolette.
BIANCHI = 'Bianchi, Anna "Nina"'
RIGHE = [["Participant 101", "Rossi Mario", "rossi@example.org", "Submitted for grading", "", "10.00", "Yes",
          "Monday, 3 June 2024, 10:00 AM", "-", ""],
         ["Participant 102", BIANCHI, "bianchi@example.org", "Submitted for grading", "", "10.00", "Yes",
          "Monday, 3 June 2024, 11:00 AM", "-", ""],
         ["Participant 103", "Verdi Luca", "verdi@example.org", "Submitted for grading", "", "10.00", "Yes",
          "Monday, 3 June 2024, 12:00 PM", "-", ""],
         ["Participant 104", "Neri Sara", "neri@example.org", "No submission", "3.00", "10.00", "Yes", "-",
          "Tuesday, 4 June 2024, 9:00 AM", "Non hai consegnato"]]
VOTI_ATTESI = {"101": "10", "102": "2", "103": "4.5"}


def foglio(righe, intestazione=INTESTAZIONE):
    """Il foglio come lo scarica Moodle: virgole, ogni campo fra virgolette, UTF-8 con BOM."""
    uscita = io.StringIO()
    csv.writer(uscita, quoting=csv.QUOTE_ALL, lineterminator="\r\n").writerows([intestazione] + righe)
    return b"\xef\xbb\xbf" + uscita.getvalue().encode("utf-8")


def sorgente(nome, prima=None, dopo=None):
    with open(os.path.join(SOLUZIONI, nome), "rb") as f:
        testo = f.read()
    return testo if prima is None else testo.replace(prima, dopo)


def leggi_come_moodle(contenuto):
    """Il foglio riletto come lo importa Moodle: il BOM, le colonne per nome,
    ogni riga lunga come l'intestazione. Rende (intestazione, righe, difetti)."""
    difetti = [] if contenuto.startswith(b"\xef\xbb\xbf") else ["manca il BOM"]
    righe = list(csv.reader(io.StringIO(contenuto.decode("utf-8-sig"), newline="")))
    difetti += [f"la riga {k} ha {len(r)} colonne" for k, r in enumerate(righe) if len(r) != len(righe[0])]
    return righe[0], righe[1:], difetti


def commenti_come_moodle(contenuto, partecipanti):
    """Lo zip dei commenti come lo importa Moodle: ogni nome diviso ai "_" in al
    piu' 5 pezzi, NOME_ID_TIPO_PLUGIN_resto; vale se ID e' un partecipante e
    TIPO_PLUGIN un plugin; i nomi con "." o "~" davanti si saltano. Rende
    {ID: (resto, contenuto)} e le voci che non varrebbero."""
    dati, perse = {}, []
    with zipfile.ZipFile(io.BytesIO(contenuto)) as z:
        for info in z.infolist():
            pezzi = info.filename.split("_", 4)
            if (info.filename.startswith((".", "~")) or len(pezzi) < 5 or pezzi[1] not in partecipanti
                    or (pezzi[2], pezzi[3]) != ("assignsubmission", "file") or "/" in info.filename):
                perse.append(info.filename)
            else:
                dati[pezzi[1]] = (pezzi[4], z.read(info).decode("utf-8"))
    return dati, perse


def verifica(*argomenti, cwd=None):
    r = subprocess.run([VERIFICA, *argomenti], capture_output=True, timeout=600, cwd=cwd, stdin=subprocess.DEVNULL)
    return r.returncode, r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")


def prova_foglio():
    falliti = 0
    with tempfile.TemporaryDirectory() as t:
        zip_ = os.path.join(t, "Compito 1-77.zip")
        with open(zip_, "wb") as f:
            f.write(zip_di({f"Rossi Mario_101{F}/mean_age.c": sorgente("mean_age.c"),
                            f"{BIANCHI}_102{F}/mean_age.c": sorgente("mean_age.c", b"eta' --> \"", b"eta' -->\""),
                            f"Verdi Luca_103{F}/media.c": sorgente("mean_age.c", b'media: %f"', b'media: %.2f"')}))
        scaricato = os.path.join(t, "Compito 1-77-grades.csv")
        with open(scaricato, "wb") as f:
            f.write(foglio(RIGHE))
        dove = os.path.join(t, "rapporti")
        stato, testo = verifica("mean_age", zip_, "--foglio", scaricato, "--rapporti", dove)
        falliti += confronta("./verifica mean_age CONSEGNE.zip --foglio: stato, i file per Moodle", (
            stato, os.path.exists(os.path.join(dove, classe.FOGLIO_COMPILATO)),
            os.path.exists(os.path.join(dove, classe.ZIP_DEI_COMMENTI)),
            "Nel foglio dei voti 1 riga resta com'era" in testo), (1, True, True, True))
        if stato != 1:
            print(testo)
            return falliti
        with open(os.path.join(dove, classe.FOGLIO_COMPILATO), "rb") as f:
            intestazione, righe, difetti = leggi_come_moodle(f.read())
        voto, commenti = INTESTAZIONE.index("Grade"), INTESTAZIONE.index("Feedback comments")
        falliti += confronta("il foglio compilato: come lo rilegge Moodle", (intestazione, difetti), (INTESTAZIONE, []))
        # Moodle trova lo studente togliendo "Participant " dall'identificativo
        falliti += confronta("il foglio compilato: i voti, per partecipante",
                             {r[0].removeprefix("Participant "): r[voto] for r in righe if r[0].startswith("Participant ")},
                             dict(VOTI_ATTESI, **{"104": "3.00"}))
        falliti += confronta("il foglio compilato: i commenti", [r[commenti].startswith("Voto proposto") for r in righe],
                             [True, True, True, False])
        def il_resto(righe):
            return [[x for k, x in enumerate(r) if k not in (voto, commenti)] for r in righe]
        falliti += confronta("il foglio compilato: il resto com'era", il_resto(righe), il_resto(RIGHE))
        falliti += confronta("la riga di chi non ha consegnato non cambia", righe[3], RIGHE[3])
        with open(os.path.join(dove, classe.ZIP_DEI_COMMENTI), "rb") as f:
            dati, perse = commenti_come_moodle(f.read(), {"101", "102", "103", "104"})
        nomi = {"101": "Rossi Mario", "102": BIANCHI, "103": "Verdi Luca"}
        falliti += confronta("i commenti: uno per studente, come li da' Moodle",
                             ({k: r for k, (r, _) in dati.items()}, perse),
                             ({k: "rapporto.html" for k in nomi}, []))
        import html
        for k, (_, pagina) in dati.items():
            altri = [n for j, n in nomi.items() if j != k and html.escape(n) in pagina]
            difetti = controlla_pagina(pagina, None, [])
            falliti += confronta(f"il rapporto di {nomi[k]}: suo, intero, senza nulla da fuori",
                                 (html.escape(nomi[k]) in pagina, altri, difetti), (True, [], []))
        # il voto massimo del compito non e' quello della scala: si dice prima di verificare
        with open(scaricato, "wb") as f:
            f.write(foglio([r[:5] + ["100.00"] + r[6:] for r in RIGHE]))
        stato, testo = verifica("mean_age", zip_, "--foglio", scaricato, "--rapporti", dove)
        falliti += confronta("un foglio con il voto massimo 100: fermo, con il perche'",
                             (stato, "--scala 0-100" in testo, "Verifico" in testo), (2, True, False))
    return falliti + prova_foglio_in_italiano() + prova_nomi_dei_commenti()


# I nomi dei file di commento: (nome dello studente, numero); Moodle deve
# trovare il numero e il file, e non saltare la voce.
NOMI_DEI_COMMENTI = [("Rossi Mario", "101"), ("~Anna_Maria", "7"), (".Bruno/../x", "8"), ("__", "9"),
                     ("Dell'Acqua Niccolò", "10"), ("a\x00b\nc", "11")]


def prova_nomi_dei_commenti():
    dati, perse = commenti_come_moodle(moodle.zip_dei_commenti([(n, k, b"x") for n, k in NOMI_DEI_COMMENTI]),
                                       {k for _, k in NOMI_DEI_COMMENTI})
    return confronta("i nomi dei file di commento, anche strani, arrivano allo studente giusto",
                     ({k: r for k, (r, _) in dati.items()}, perse),
                     ({k: "rapporto.html" for _, k in NOMI_DEI_COMMENTI}, []))


def prova_foglio_in_italiano():
    """Le intestazioni in un'altra lingua (--colonne) e la virgola dei decimali."""
    italiano = ["Identificativo", "Nome completo", "Valutazione", "Valutazione massima", "Commenti"]
    righe = [["Partecipante 7", "Anna", "", "10,00", ""], ["Partecipante 8", "Bruno", "", "10,00", ""]]
    uscita = io.StringIO()
    csv.writer(uscita, lineterminator="\n").writerows([italiano] + righe)
    f = moodle.leggi_foglio(b"\xef\xbb\xbf" + uscita.getvalue().encode(), ("Identificativo", "Valutazione", "Commenti"))
    scritto = moodle.scrivi_foglio(f, {"7": ("6,5", "Voto proposto 6,5")})
    intestazione, letti, difetti = leggi_come_moodle(scritto)
    falliti = confronta("il foglio in italiano: la virgola dei decimali, la riga intera",
                        (moodle.separatore_decimale(f), intestazione, letti, difetti, b"\r\n" in scritto),
                        (",", italiano, [["Partecipante 7", "Anna", "6,5", "10,00", "Voto proposto 6,5"], righe[1]], [],
                         False))
    try:
        moodle.leggi_foglio(foglio(RIGHE)[:-30] + b'"x"\r\n')
        falliti += fallito("un foglio con una riga corta", "letto", "rifiutato")
    except moodle.FoglioSbagliato as e:
        falliti += confronta("un foglio con una riga corta", "numero di colonne" in str(e), True)
    return falliti


def main():
    prove = {"forme": prova_forme, "zip": prova_zip, "foglio": prova_foglio}
    if len(sys.argv) != 2 or sys.argv[1] not in prove:
        print(__doc__)
        return 2
    falliti = prove[sys.argv[1]]()
    print(f"{falliti} falliti")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
