#!/usr/bin/env python3
"""Prove di ./verifica --vpl, gli esercizi come attivita' VPL.

Il valutatore di VPL qui non c'e': un piccolo lettore del formato dei casi
(vpl_evaluate.cases) fa quello che fa lui. Legge le istruzioni (una per riga,
nomi senza distinzione fra maiuscole e minuscole, # per i commenti, valori su
piu' righe fino alla prossima istruzione o fino al segno di Multiline end);
per ogni caso copia i file per l'esecuzione nella cartella di lavoro con il
programma come ./vpl_test, manda tutto l'ingresso in una volta attraverso una
pipe, e confronta l'uscita con ogni Output (alternative): "testo" esatto, con
un solo a capo in piu' in fondo accettato, o /espressione/ regolare POSIX
estesa (regcomp della libreria C), \\n per l'a capo. Tutti i casi girano nella
stessa cartella, uno dopo l'altro, come nel valutatore; alla fine il voto,
"Grade :=>> N".

Uso: prova_vpl.py programmi CARTELLA   i 25 programmi di CARTELLA superano ogni caso
     prova_vpl.py soluzioni            le soluzioni giuste superano, le sbagliate no
     prova_vpl.py formato              il lettore, i file dei dati, la consegna in HTML
"""

import ctypes
import ctypes.util
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, QUI)

sys.path.insert(0, os.path.join(os.path.dirname(QUI), "tests"))
import modello  # noqa: E402
from sistema import modulo_delle_prove  # noqa: E402
import vpl  # noqa: E402
from prova_verifica import GIUSTE, SBAGLIATE, SOLUZIONI, variante  # noqa: E402
from processo import Scaduto, esegui  # noqa: E402

VERIFICA = os.path.join(os.path.dirname(QUI), "verifica")
MASSIMO = 100  # il voto massimo dell'attivita'

# --- il lettore --------------------------------------------------------------------

ISTRUZIONI = ("case", "input", "output", "time limit", "grade reduction", "program to run",
              "program arguments", "multiline end")
ISTRUZIONE = re.compile(rb"\s*([A-Za-z][A-Za-z ]*?)\s*=(.*)", re.S)


class Illeggibile(Exception):
    pass


def leggi_casi(testo):
    """I casi del file (byte): dizionari con nome, ingresso, uscite, limite,
    programma, argomenti, riduzione."""
    casi, segno = [], None
    aperta = None  # l'istruzione il cui valore non e' finito: [nome, righe, con il segno]

    def chiudi():
        nome, righe, _ = aperta
        valore = b"\n".join(righe)
        if nome == "multiline end":
            return
        if nome == "case":
            casi[-1]["nome"] = valore.strip().decode(modello.CODIFICA)
            return
        if not casi:
            raise Illeggibile(f"{nome} prima del primo Case")
        caso = casi[-1]
        if nome == "input":
            caso["ingresso"] += valore
        elif nome == "output":
            caso["uscite"].append(valore)
        elif nome == "time limit":
            caso["limite"] = float(valore.strip())
        elif nome == "program to run":
            caso["programma"] = valore.strip().decode()
        elif nome == "program arguments":
            caso["argomenti"] = valore.decode().split()
        elif nome == "grade reduction":
            caso["riduzione"] = valore.strip().decode()

    for riga in testo.split(b"\n"):
        if aperta and aperta[2]:  # fino al segno, anche su piu' righe
            dove = riga.find(segno)
            if dove < 0:
                aperta[1].append(riga)
                continue
            aperta[1].append(riga[:dove])
            chiudi()
            aperta = None
            if riga[dove + len(segno):].strip():
                raise Illeggibile(f"testo dopo il segno di fine: {riga!r}")
            continue
        m = ISTRUZIONE.match(riga)
        nome = m.group(1).decode().lower() if m else None
        if nome in ISTRUZIONI:
            if aperta:
                chiudi()
            valore = m.group(2)
            if nome == "case":
                casi.append({"nome": "", "ingresso": b"", "uscite": [], "limite": None,
                             "programma": None, "argomenti": [], "riduzione": None})
            if nome == "multiline end":
                segno = valore.strip()
                aperta = None
                continue
            valore = valore.lstrip(b" \t")
            con_segno = segno is not None and nome in ("input", "output")
            aperta = [nome, [valore], con_segno]
            if con_segno and segno in valore:  # finisce sulla stessa riga
                aperta[1] = []
                dove = valore.find(segno)
                aperta[1].append(valore[:dove])
                chiudi()
                aperta = None
        elif riga.lstrip().startswith(b"#"):
            continue
        elif aperta:
            aperta[1].append(riga)
        elif riga.strip():
            raise Illeggibile(f"riga fuori da ogni istruzione: {riga!r}")
    if aperta:
        if aperta[2]:
            raise Illeggibile(f"manca il segno di fine {segno!r}")
        chiudi()
    return casi


libc = ctypes.CDLL(ctypes.util.find_library("c"))
REG_EXTENDED = 1


def corrisponde(espressione, testo):
    """regcomp e regexec della libreria C, come nel valutatore: vero se
    l'espressione si trova nel testo."""
    regex_t = ctypes.create_string_buffer(1024)  # piu' grande di regex_t
    if libc.regcomp(regex_t, espressione, REG_EXTENDED) != 0:
        raise Illeggibile(f"espressione regolare non valida: {espressione[:200]!r}")
    try:
        return libc.regexec(regex_t, testo, 0, None, 0) == 0
    finally:
        libc.regfree(regex_t)


def uscita_giusta(uscita, attesa):
    valore = attesa.strip(b" \t\n")
    if len(valore) >= 2 and valore[:1] == valore[-1:] == b'"':
        testo = valore[1:-1]
        return uscita == testo or (not testo.endswith(b"\n") and uscita == testo + b"\n")
    if len(valore) >= 2 and valore[:1] == valore[-1:] == b"/":
        return corrisponde(valore[1:-1].replace(b"\\n", b"\n"), uscita)
    raise Illeggibile(f"un Output che il lettore non conosce: {valore[:100]!r}")


def gioca(attivita, eseguibile, scrivi=print, fino_al_primo=False):
    """Fa girare i casi della cartella esportata con l'eseguibile come ./vpl_test;
    rende (nomi dei casi non superati, numero dei casi, voto). Con fino_al_primo
    si ferma al primo caso non superato (il voto allora non conta): a una
    variante sbagliata basta non superarne uno, e un ciclo infinito costa il
    limite di tempo a ogni caso."""
    with open(os.path.join(attivita, vpl.CASI_FILE), "rb") as f:
        casi = leggi_casi(f.read())
    if not casi:
        raise Illeggibile("nessun caso")
    lavoro = tempfile.mkdtemp(prefix="vpl-")
    try:
        for nome in os.listdir(attivita):  # i file per l'esecuzione
            if nome not in ("consegna.html", "LEGGIMI.txt"):
                shutil.copyfile(os.path.join(attivita, nome), os.path.join(lavoro, nome))
        shutil.copyfile(eseguibile, os.path.join(lavoro, "vpl_test"))
        os.chmod(os.path.join(lavoro, "vpl_test"), 0o755)
        voto, non_superati = float(MASSIMO), []
        for c in casi:
            comando = [c["programma"], *c["argomenti"]] if c["programma"] else ["./vpl_test"]
            try:
                uscita, _, _ = esegui(comando, c["ingresso"], cartella=lavoro, durata=c["limite"] or 20,
                                      start_new_session=True)
                giusto = any(uscita_giusta(uscita, u) for u in c["uscite"])
                perche = f"ha scritto {uscita[:300]!r}"
            except Scaduto:
                giusto, perche = False, "tempo scaduto"
            if giusto:
                scrivi(f"    superato      {c['nome']}")
                continue
            non_superati.append(c["nome"])
            scrivi(f"    NON SUPERATO  {c['nome']}: {perche}")
            if fino_al_primo:
                break
            r = c["riduzione"]
            if r is None:
                voto -= MASSIMO / len(casi)
            elif r.endswith("%"):
                voto -= MASSIMO * float(r[:-1]) / 100
            else:
                voto -= float(r)
        voto = max(0.0, voto)
        scrivi(f"    Grade :=>> {voto:g}")
        return non_superati, len(casi), voto
    finally:
        shutil.rmtree(lavoro, ignore_errors=True)


def esporta(cartella, *nomi):
    r = subprocess.run([VERIFICA, "--vpl", cartella, *nomi], capture_output=True, timeout=300)
    if r.returncode != 0:
        raise AssertionError(f"./verifica --vpl: stato {r.returncode}\n{r.stdout.decode()}{r.stderr.decode()}")
    return r.stdout.decode()


# --- i nostri programmi --------------------------------------------------------------

def programmi(binari):
    falliti = 0
    with tempfile.TemporaryDirectory() as cartella:
        esporta(cartella)
        for nome in modello.esercizi():
            eseguibile = os.path.join(binari, nome)
            if not os.path.exists(eseguibile):
                falliti += 1
                print(f"FALLITO manca {eseguibile}")
                continue
            righe = []
            non_superati, quanti, voto = gioca(os.path.join(cartella, nome), eseguibile, righe.append)
            if non_superati or voto != MASSIMO:
                falliti += 1
                print(f"FALLITO {nome}:\n" + "\n".join(righe))
            else:
                print(f"ok      {nome}: {quanti} " + ("caso superato" if quanti == 1 else "casi superati"))
        falliti += forme_dei_numeri_casuali(cartella) + pulizia_dello_schermo(cartella)
    return falliti


def uscite_esportate(cartella, nome):
    with open(os.path.join(cartella, nome, vpl.CASI_FILE), "rb") as f:
        return {c["nome"]: c["uscite"] for c in leggi_casi(f.read())}


def prova_forma(descrizione, uscite, buone, cattive):
    """Ogni uscita buona passa, ogni cattiva no."""
    sbagliate = [u for u in buone if not any(uscita_giusta(u, a) for a in uscite)]
    sbagliate += [u for u in cattive if any(uscita_giusta(u, a) for a in uscite)]
    if sbagliate:
        print(f"FALLITO {descrizione}: giudicate male {[s[:120] for s in sbagliate[:3]]}")
        return 1
    print(f"ok      {descrizione}: {len(buone)} uscite buone passano, {len(cattive)} cattive no")
    return 0


def forme_dei_numeri_casuali(cartella):
    """Le espressioni dei programmi dei numeri casuali accettano l'uscita attesa
    per ogni secondo dell'orologio (dieci minuti) e non le uscite guaste."""
    from casuale import MARZO_2026
    falliti = 0
    for nome, guasti in (
            ("seed_demo", [lambda u: u.replace(b"x=", b"x=1", 1),  # esempio 1 diverso
                           lambda u: u[:-1] + b"11",  # esempio 4 oltre 10
                           lambda u: u.rsplit(b"\nx=", 1)[0],  # un numero in meno
                           lambda u: re.sub(rb"(Esempio 3[^\n]*\nx=)", rb"\g<1>0", u),  # uno zero davanti
                           lambda u: u + b"\n\n",  # due a capo in fondo
                           lambda u: u[1:]]),  # senza l'a capo iniziale
            ("random_until_zero", [lambda u: u.replace(b"-->", b"-->0", 1),  # 0 davanti al valore
                                   lambda u: re.sub(rb"-->\d+$", b"-->51", u),  # oltre 50
                                   lambda u: re.sub(rb"-->\d+$", b"-->0", u),  # lo zero finale
                                   lambda u: u.replace(b"\n1-->", b"\n0-->", 1),  # da 0
                                   lambda u: u.replace(b"\n2-->", b"\n3-->", 1),  # un buco
                                   lambda u: u.replace(b"\n2-->", b"\n1-->", 1),  # non conta
                                   lambda u: u + b" "])):  # uno spazio in fondo
        attesa = modulo_delle_prove(nome).attesa
        buone = [attesa(t).encode(modello.CODIFICA) for t in range(MARZO_2026, MARZO_2026 + 600)]
        cattive = [g(u) for u in buone[:40] if u.count(b"\n") >= 3 for g in guasti]
        (uscite,) = uscite_esportate(cartella, nome).values()
        falliti += prova_forma(f"{nome}, la forma per 600 secondi dell'orologio", uscite, buone, cattive)
    return falliti


def pulizia_dello_schermo(cartella):
    """guess_game: dove il programma pulisce lo schermo vanno bene niente,
    sequenze di escape e salto pagina; altro testo no, e altrove no."""
    uscite = uscite_esportate(cartella, "guess_game")
    buone, cattive = [], []
    for c in modello.casi_dell_esercizio("guess_game"):
        prima, dopo = c.passi[0][0], b"".join(t for t, _ in c.passi[1:])
        for pulizia in (b"", b"\x1b[H\x1b[2J\x1b[3J", b"\x1bc", b"\x0c", b"\x1b[2J\x1b[1;1H", b"\x1b[?25l\x0c"):
            buone.append((c.nome, prima + pulizia + dopo))
        for pulizia in (b"\n", b"4817", b"\x1b[2Jx", b"\x1b"):
            cattive.append((c.nome, prima + pulizia + dopo))
        cattive.append((c.nome, b"\x1b[2J" + prima + dopo))
    sbagliate = [u for n, u in buone if not any(uscita_giusta(u, a) for a in uscite[n])]
    sbagliate += [u for n, u in cattive if any(uscita_giusta(u, a) for a in uscite[n])]
    if sbagliate:
        print(f"FALLITO guess_game, la pulizia dello schermo: giudicate male {sbagliate[:3]}")
        return 1
    print(f"ok      guess_game, la pulizia dello schermo: {len(buone)} uscite buone, {len(cattive)} cattive")
    return 0


# --- le soluzioni scritte come da uno studente -----------------------------------------

# Le varianti sbagliate che un caso VPL non puo' vedere, con il perche'.
LASCIATE = {
    "aspetta un tasto alla fine":
        "VPL manda tutte le risposte in una volta e poi chiude l'ingresso: il getchar di troppo trova "
        "la fine dell'ingresso e il programma termina con il testo giusto (al terminale invece aspetta)",
    "senza srand i numeri sono altri":
        "VPL non puo' fermare l'orologio, e l'elenco si controlla solo nella forma: senza srand la "
        "sequenza e' sempre la stessa, ma ha la forma giusta",
}


def compila(sorgente, cartella):
    eseguibile = os.path.join(cartella, "vpl_test")
    r = subprocess.run(["cc", "-O1", "-o", eseguibile, sorgente, "-lm"], capture_output=True, timeout=120)
    return eseguibile if r.returncode == 0 else None


def soluzioni():
    falliti = 0
    nomi = sorted(set(GIUSTE) | {n for _, n, _, _, _ in SBAGLIATE})
    with tempfile.TemporaryDirectory() as cartella:
        esportate = os.path.join(cartella, "vpl")
        esporta(esportate, *nomi)
        for nome in GIUSTE:
            eseguibile = compila(os.path.join(SOLUZIONI, nome + ".c"), cartella)
            righe = []
            non_superati, quanti, _ = (gioca(os.path.join(esportate, nome), eseguibile, righe.append)
                                       if eseguibile else (["(non si compila)"], 0, 0))
            if non_superati:
                falliti += 1
                print(f"FALLITO la soluzione giusta di {nome}:\n" + "\n".join(righe))
            else:
                print(f"ok      la soluzione giusta di {nome}: {quanti} su {quanti}")
        for descrizione, nome, prima, dopo, _ in SBAGLIATE:
            sorgente = variante(cartella, nome, prima, dopo)
            eseguibile = compila(sorgente, cartella)
            righe = []
            if eseguibile is None:
                non_superati, quanti = ["(non si compila: VPL non lo valuta)"], 0
            else:
                non_superati, quanti, _ = gioca(os.path.join(esportate, nome), eseguibile, righe.append,
                                                fino_al_primo=descrizione not in LASCIATE)
            if descrizione in LASCIATE:
                if non_superati:
                    falliti += 1
                    print(f"FALLITO {descrizione} ({nome}) era fra le lasciate, ma ora non supera "
                          f"{non_superati}: va tolta da LASCIATE")
                else:
                    print(f"ok      {descrizione} ({nome}): supera tutti i casi VPL, come previsto: "
                          + LASCIATE[descrizione])
            elif not non_superati:
                falliti += 1
                print(f"FALLITO {descrizione} ({nome}) supera tutti i casi VPL:\n" + "\n".join(righe))
            else:
                print(f"ok      {descrizione} ({nome}): non supera {non_superati[0]}")
    return falliti


# --- il formato ------------------------------------------------------------------------

LETTORE = b"""# un commento; i nomi delle istruzioni non distinguono le maiuscole
case = cat, valori su piu' righe
fino alla prossima istruzione
PROGRAM TO RUN = /bin/cat
input = uno
due
# un commento anche qui
Output = "uno
due"

Case = un a capo in piu' nell'uscita passa
Program to run = /bin/echo
Program arguments = uno
Output = "uno"

Case = due a capo in piu' nell'uscita no
Program to run = /usr/bin/printf
Program arguments = uno\\n\\n
Output = "uno"

Case = uno spazio in fondo no
Program to run = /bin/echo
Program arguments = a  b
Output = "a b "

Case = tempo scaduto
Time limit = 0.5
Program to run = /bin/sleep
Program arguments = 5
Output = ""
Grade reduction = 5

Case = alternative; Multiline end, anche sulla stessa riga
Multiline end = FINE
Program to run = /bin/cat
Input = Output = finto
FINE
Output = "no"FINE
Output = /^Output = [a-z]+\\n$/FINE
Grade reduction = 30%
"""


def formato():
    falliti = 0
    with tempfile.TemporaryDirectory() as cartella:
        # il lettore stesso, su un file scritto a mano
        attivita = os.path.join(cartella, "a_mano")
        os.mkdir(attivita)
        with open(os.path.join(attivita, vpl.CASI_FILE), "wb") as f:
            f.write(LETTORE)
        righe = []
        non_superati, quanti, voto = gioca(attivita, "/bin/true", righe.append)
        attesi = ["due a capo in piu' nell'uscita no", "uno spazio in fondo no", "tempo scaduto"]
        # 100, meno un sesto per ciascuno dei due casi senza riduzione, meno 5
        if (non_superati, quanti, round(voto, 6)) != (attesi, 6, round(100 - 200 / 6 - 5, 6)) \
                or righe[-1] != f"    Grade :=>> {100 - 200 / 6 - 5:g}" \
                or not righe[0].endswith("cat, valori su piu' righe\nfino alla prossima istruzione"):
            falliti += 1
            print(f"FALLITO il lettore: {non_superati}, {quanti}, {voto}\n" + "\n".join(righe))
        else:
            print("ok      il lettore su un file scritto a mano")
        for sbagliato in (b"Input = x\n", b"Case = a\nOutput = 3\n", b"Case = a\nMultiline end = F\nInput = x\n",
                          b"parola\nCase = a\nOutput = \"\"\n"):
            try:
                with open(os.path.join(attivita, vpl.CASI_FILE), "wb") as f:
                    f.write(sbagliato)
                gioca(attivita, "/bin/true", lambda _: None)
                falliti += 1
                print(f"FALLITO il lettore accetta {sbagliato!r}")
            except Illeggibile:
                pass
    # i file di dati si scrivono byte per byte, qualunque byte
    prima = falliti
    for contenuto in (bytes(range(256)), b"-7 8", b"%d %s \\n '\"'\r\n", b""):
        scritto = subprocess.run(["/bin/sh", "-c", "printf '" + vpl.per_printf(contenuto).decode() + "'"],
                                 capture_output=True, timeout=10).stdout
        if scritto != contenuto:
            falliti += 1
            print(f"FALLITO printf scrive {scritto[:60]!r} per {contenuto[:60]!r}")
    if falliti == prima:
        print("ok      i file di dati, byte per byte")
    # gli intervalli di numeri, con regcomp
    prima = falliti
    for minimo, massimo in ((0, vpl.RAND_MAX), (1, 10), (1, 50), (0, 9), (7, 123), (10, 99), (99, 1000), (5, 5)):
        espressione = b"^" + vpl.intervallo(minimo, massimo) + b"$"
        prove = set(range(0, 1200)) | {massimo - 1, massimo, massimo + 1, 10 * massimo, 2147483648,
                                       9999999999, 2147483639, 2147483650}
        sbagliati = [n for n in prove if corrisponde(espressione, str(n).encode()) != (minimo <= n <= massimo)]
        sbagliati += [n for n in ("01", "-1", "007", "", " 1") if corrisponde(espressione, n.encode())]
        if sbagliati:
            falliti += 1
            print(f"FALLITO intervallo da {minimo} a {massimo}: {espressione!r} sbaglia {sbagliati[:5]}")
    if falliti == prima:
        print("ok      gli intervalli di numeri")
    # un testo con caratteri speciali diventa un'espressione che vale solo lui
    speciale = b"a.b*c+d?e(f)g[h]i{j}k|l$m^n\\o -->  x=1:"
    if not (corrisponde(b"^" + vpl.letterale(speciale) + b"$", speciale)
            and not corrisponde(b"^" + vpl.letterale(speciale) + b"$", speciale.replace(b".", b"X"))):
        falliti += 1
        print(f"FALLITO letterale: {vpl.letterale(speciale)!r}")
    falliti += consegne()
    return falliti


MARKDOWN = """# prova: `a<b` & c

Una riga
e la sua continuazione, con **grassetto**, *corsivo* e ``codice con ` dentro``.

<!-- un commento -->

1. primo
   che continua
2. secondo con `x*y*z`

- uno
- due

````text
```
<tag> & "virgolette"
````
"""

MARKDOWN_HTML = """<h1>prova: <code>a&lt;b</code> &amp; c</h1>
<p>Una riga
e la sua continuazione, con <strong>grassetto</strong>, <em>corsivo</em> e <code>codice con ` dentro</code>.</p>
<ol>
<li>primo
che continua</li>
<li>secondo con <code>x*y*z</code></li>
</ol>
<ul>
<li>uno</li>
<li>due</li>
</ul>
<pre><code>```
&lt;tag&gt; &amp; &quot;virgolette&quot;</code></pre>
"""


class Struttura(html.parser.HTMLParser):
    """Controlla che i tag siano chiusi in ordine; raccoglie i blocchi <pre> e il
    testo fuori dal codice."""
    PERMESSI = {"h1", "h2", "h3", "h4", "p", "ol", "ul", "li", "code", "pre", "strong", "em"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.aperti, self.errori, self.blocchi, self.testo = [], [], [], []

    def handle_starttag(self, tag, attrs):
        if tag not in self.PERMESSI:
            self.errori.append(f"tag {tag}")
        self.aperti.append(tag)
        if tag == "pre":
            self.blocchi.append("")

    def handle_endtag(self, tag):
        if not self.aperti or self.aperti.pop() != tag:
            self.errori.append(f"</{tag}> fuori posto")

    def handle_data(self, data):
        if "pre" in self.aperti:
            self.blocchi[-1] += data
        elif "code" not in self.aperti:
            self.testo.append(data)


def consegne():
    falliti = 0
    if vpl.html(MARKDOWN) != MARKDOWN_HTML:
        falliti += 1
        print(f"FALLITO il Markdown di prova diventa\n{vpl.html(MARKDOWN)}")
    else:
        print("ok      il Markdown di prova")
    for nome, cartella in modello.esercizi().items():
        with open(os.path.join(cartella, "consegna.md"), encoding="utf-8") as f:
            markdown = f.read()
        s = Struttura()
        s.feed(vpl.consegna_html(nome, cartella).decode("utf-8"))
        s.close()
        errori = s.errori + [f"{t} non chiuso" for t in s.aperti]
        recinti = len(re.findall(r"^`{3,}", markdown, re.M)) // 2
        if len(s.blocchi) != recinti:
            errori.append(f"{len(s.blocchi)} blocchi di codice invece di {recinti}")
        errori += [f"blocco diverso: {b[:60]!r}" for b in s.blocchi if "\n" + b + "\n" not in markdown]
        testo = "".join(s.testo)
        errori += [f"resta {segno!r}" for segno in ("`", "**", "<!--", "](") if segno in testo]
        errori += [f"resta un titolo: {r!r}" for r in testo.split("\n") if re.match(r"#+ ", r)]
        if errori:
            falliti += 1
            print(f"FALLITO la consegna di {nome} in HTML: {errori[:5]}")
    if not falliti:
        print(f"ok      le {len(modello.esercizi())} consegne in HTML")
    return falliti


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in ("programmi", "soluzioni", "formato") \
            or (sys.argv[1] == "programmi") != (len(sys.argv) == 3):
        print(__doc__)
        return 2
    if sys.argv[1] == "programmi":
        falliti = programmi(sys.argv[2])
    elif sys.argv[1] == "soluzioni":
        if shutil.which("cc") is None:
            print("manca cc")
            return 1
        falliti = soluzioni()
    else:
        falliti = formato()
    print(f"{falliti} falliti")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
