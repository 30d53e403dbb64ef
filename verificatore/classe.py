"""Le cartelle da verificare: una classe (una cartella per studente, o le
consegne scaricate da Moodle, anche nello zip), i file di uno studente, i file
di un esercizio. Qui si trova chi ha consegnato che cosa, si verificano i
file (piu' d'uno alla volta, e una volta sola quelli uguali), si mostra la
griglia e si scrivono i rapporti (rapporti.py, pagina.py), con il voto
proposto (voti.py) e, per Moodle, il foglio dei voti e lo zip dei commenti
(moodle.py).

Come si trovano i file: in ogni cartella di studente si guarda anche nelle
sottocartelle; uno zip dello studente si scompatta (una volta: uno zip dentro
lo zip no); i nomi che cominciano con "." o "~" e __MACOSX si saltano.
L'esercizio e' il nome del file (mean_age.c); se il docente ha dato il nome
dell'esercizio (./verifica mean_age CARTELLA) vale ogni .c o .cpp, e quello
con il nome dell'esercizio prima degli altri.
"""

import hashlib
import os
import queue
import shutil
import stat
import sys
import threading
from dataclasses import dataclass, field, replace
from typing import Dict, List, Tuple

import compila
import controllo
import gabbia
import modello
import moodle
import rapporti
import richiesta
import su_disco
import voti
from compila import SORGENTI
from vista import RIGHE, in_vista

# Quanti file si verificano insieme. Un caso passa gran parte del tempo ad
# aspettare (la gabbia che parte, il programma che risponde): con due file per
# processore la macchina lavora sempre; la memoria e' al piu' quella di tanti
# programmi (o compilatori) quanti questi, ciascuno nei limiti della gabbia.
IN_PARALLELO = 2 * (os.cpu_count() or 1)
PROFONDITA = 8  # cartelle una dentro l'altra, nella cartella di uno studente
ZIP_DEI_COMMENTI = "moodle-commenti.zip"
FOGLIO_COMPILATO = "moodle-voti.csv"


@dataclass
class Consegne:
    """Chi ha consegnato che cosa."""
    titolo: str
    studenti: List[str] = field(default_factory=list)
    file: Dict[Tuple[str, str], Tuple[str, str]] = field(default_factory=dict)  # (studente, esercizio) ->
    #                                                            (percorso, percorso mostrato)
    ignorati: List[Tuple[str, str]] = field(default_factory=list)  # (percorso mostrato, perche')
    codici: Dict[str, str] = field(default_factory=dict)  # studente -> numero del partecipante in Moodle

    @property
    def esercizi(self):
        """Gli esercizi di cui c'e' almeno un file, nell'ordine degli esercizi."""
        presenti = {e for _, e in self.file}
        return [e for e in modello.esercizi() if e in presenti]


# --- trovare i file --------------------------------------------------------------------

def voci(cartella, mostrato, ignorati, salta=(".", "~")):
    """I nomi da guardare in una cartella (senza quelli che cominciano con
    `salta` e __MACOSX), in ordine."""
    try:
        nomi = sorted(os.listdir(cartella))
    except OSError as e:
        ignorati.append(((mostrato or cartella) + "/", f"non si puo' leggere ({e.strerror})"))
        return []
    return [n for n in nomi if not n.startswith(salta) and n != "__MACOSX"]


def scompatta(zip_, mostrato, limiti, ignorati):
    """Lo zip scompattato in una cartella temporanea (cancellata alla fine);
    None se non si apre. Le voci scartate vanno fra gli ignorati."""
    cartella = gabbia.cartella_temporanea("verifica-zip-")
    try:
        scartate = moodle.scompatta(zip_, cartella, limiti)
    except moodle.ZipRifiutato as e:
        ignorati.append((mostrato, f"lo zip non si scompatta: {e}"))
        return None
    ignorati += [(f"{mostrato}/{nome}", f"non si scompatta: {perche}") for nome, perche in scartate]
    return cartella


def raccogli(cartella, mostrato, trovati, ignorati, dentro_uno_zip=False, profondita=0):
    """I file di uno studente in una cartella e nelle sue sottocartelle, in
    trovati [(percorso, percorso mostrato)]; uno zip si scompatta e se ne
    prendono i file."""
    for n in voci(cartella, mostrato, ignorati):
        percorso, dove = os.path.join(cartella, n), f"{mostrato}/{n}" if mostrato else n
        try:
            modo = os.lstat(percorso).st_mode
        except OSError:  # la verifica lo rifiutera', dicendo perche'
            modo = 0
        if stat.S_ISDIR(modo):
            if profondita >= PROFONDITA:
                ignorati.append((dove + "/", f"e' dentro piu' di {PROFONDITA} cartelle"))
            else:
                raccogli(percorso, dove, trovati, ignorati, dentro_uno_zip, profondita + 1)
        elif n.lower().endswith(".zip") and stat.S_ISREG(modo):
            if dentro_uno_zip:
                ignorati.append((dove, "uno zip dentro uno zip non si apre"))
                continue
            scompattato = scompatta(percorso, dove, moodle.DI_UNO_STUDENTE, ignorati)
            if scompattato is not None:
                raccogli(scompattato, dove, trovati, ignorati, True, profondita + 1)
        else:
            trovati.append((percorso, dove))


def assegna(consegne, studente, trovati, esercizio=None):
    """Quale file e' quale esercizio: il nome del file lo dice; con `esercizio`
    vale ogni sorgente, quello con il nome dell'esercizio per primo."""
    tutti = modello.esercizi()

    def base(dove):
        return os.path.splitext(os.path.basename(dove))[0]
    if esercizio is not None:
        trovati = sorted(trovati, key=lambda x: base(x[1]) != esercizio)
    for percorso, dove in trovati:
        b, estensione = os.path.splitext(os.path.basename(dove))
        if estensione not in SORGENTI:
            consegne.ignorati.append((dove, "non e' un sorgente .c o .cpp"))
        elif esercizio is None and b not in tutti:
            consegne.ignorati.append((dove, richiesta.sconosciuto(b, "nessun esercizio si chiama")))
        elif esercizio is not None and b in tutti and b != esercizio:
            consegne.ignorati.append((dove, f"e' la soluzione di un altro esercizio ({b})"))
        elif (studente, esercizio or b) in consegne.file:
            consegne.ignorati.append((dove, f"c'e' gia' {consegne.file[studente, esercizio or b][1]}"))
        else:
            consegne.file[studente, esercizio or b] = (percorso, dove)


def per_nome(nomi):
    return sorted(nomi, key=lambda x: (x.casefold(), x))


def consegne_di_moodle(cartella, titolo, esercizio):
    """Le consegne scaricate da Moodle: una voce NOME_ID_assignsubmission_file
    per studente (una cartella, o un file per file se scaricate in una
    cartella sola). Lo studente e' il nome; con due nomi uguali (o con la
    valutazione anonima, "Participant") anche il numero."""
    c = Consegne(titolo)
    per_codice = {}
    for n in voci(cartella, "", c.ignorati, salta="."):  # un nome puo' cominciare con ~
        v = moodle.voce_di_moodle(n)
        if v is None:
            c.ignorati.append((n, "non e' una consegna di Moodle (NOME_NUMERO_assignsubmission_...)"))
        else:
            per_codice.setdefault(v.id, (v.nome, []))[1].append((n, v))
    quanti = {}
    for nome, _ in per_codice.values():
        quanti[nome] = quanti.get(nome, 0) + 1
    for codice, (nome, elenco) in per_codice.items():
        studente = nome if quanti[nome] == 1 else f"{nome} {codice}"
        c.studenti.append(studente)
        c.codici[studente] = codice
        trovati = []
        for n, v in elenco:
            percorso = os.path.join(cartella, n)
            dove = f"{studente}/{v.resto}" if v.resto else studente
            if v.plugin != "file":
                c.ignorati.append((dove + ("" if v.resto else "/"), "testo online: si verificano solo i file consegnati"
                                   if v.plugin == "onlinetext" else f"consegna di tipo {v.plugin}: si verificano "
                                   "solo i file consegnati"))
            elif os.path.isdir(percorso) and not os.path.islink(percorso):
                raccogli(percorso, dove, trovati, c.ignorati)
            elif v.resto.lower().endswith(".zip") and os.path.isfile(percorso) and not os.path.islink(percorso):
                scompattato = scompatta(percorso, dove, moodle.DI_UNO_STUDENTE, c.ignorati)
                if scompattato is not None:
                    raccogli(scompattato, dove, trovati, c.ignorati, True)
            else:
                trovati.append((percorso, dove))
        assegna(c, studente, trovati, esercizio)
    c.studenti = per_nome(c.studenti)
    return c


def consegne_della_classe(percorso, esercizio=None):
    """Le Consegne di una classe: una cartella con una sottocartella per
    studente, o le consegne scaricate da Moodle (la cartella o lo zip)."""
    titolo = os.path.basename(os.path.abspath(percorso)) or percorso
    cartella = percorso
    if richiesta.e_uno_zip(percorso):
        titolo = os.path.splitext(titolo)[0]
        ignorati = []
        cartella = scompatta(percorso, os.path.basename(percorso), moodle.SCARICAMENTO, ignorati)
        if cartella is None:
            return Consegne(titolo, ignorati=ignorati)
        dentro = voci(cartella, "", ignorati)
        # lo zip di una cartella: si entra nella cartella
        if len(dentro) == 1 and os.path.isdir(os.path.join(cartella, dentro[0])) and not moodle.voce_di_moodle(dentro[0]):
            cartella = os.path.join(cartella, dentro[0])
    else:
        ignorati = []
    nomi = voci(cartella, "", ignorati)
    if any(moodle.voce_di_moodle(n) for n in nomi):
        c = consegne_di_moodle(cartella, titolo, esercizio)
        c.ignorati[:0] = ignorati
        return c
    c = Consegne(titolo, ignorati=ignorati)
    for s in per_nome(nomi):
        p = os.path.join(cartella, s)
        if os.path.islink(p) or not os.path.isdir(p):
            c.ignorati.append((s, "non e' la cartella di uno studente"))
            continue
        c.studenti.append(s)
        trovati = []
        raccogli(p, s, trovati, c.ignorati)
        assegna(c, s, trovati, esercizio)
    return c


def sorgenti_della_cartella(cartella):
    """I .c e .cpp della cartella (anche collegamenti, file speciali e file che
    non si leggono: la verifica li rifiuta uno per uno, dicendo perche'),
    senza le cartelle."""
    trovati = []
    for f in sorted(os.listdir(cartella)):
        if f.endswith(SORGENTI):
            try:
                if stat.S_ISDIR(os.lstat(os.path.join(cartella, f)).st_mode):
                    continue
            except OSError:
                pass
            trovati.append(f)
    return trovati


def da_verificare(r):
    """Che cosa fa verificare una Richiesta di una cartella: (i file, gli esercizi)."""
    if r.cosa == "classe":
        c = consegne_della_classe(r.percorso, r.esercizio)
        return [p for p, _ in c.file.values()], c.esercizi
    if r.cosa == "studente":
        c = consegne_dello_studente(r.percorso)
        return [p for p, _ in c.file.values()], c.esercizi
    if r.cosa == "cartella":
        return [os.path.join(r.percorso, f) for f in sorgenti_della_cartella(r.percorso)], [r.esercizio]
    return [], []


def consegne_dello_studente(cartella):
    c = Consegne(os.path.basename(os.path.abspath(cartella)) or cartella)
    trovati = []
    raccogli(cartella, "", trovati, c.ignorati)
    c.studenti = [c.titolo]
    assegna(c, c.titolo, trovati)
    return c


# --- verificare, piu' file alla volta ---------------------------------------------------

def a_che_punto(testo=None):
    """Una riga che si riscrive su standard error, solo per chi guarda."""
    if sys.stderr.isatty():
        print(f"\r{testo}\x1b[K" if testo else "\r\x1b[K", end="", file=sys.stderr, flush=True)


def in_parallelo(lavori, fai, quanti=IN_PARALLELO, fatto=lambda k, n: None):
    """fai(lavoro) per ogni lavoro, `quanti` alla volta (in thread: il lavoro
    vero lo fanno i processi della gabbia); i risultati nell'ordine dei
    lavori. Dopo ognuno fatto(quanti finiti, quanti in tutto). Un errore, o
    un'interruzione, ferma chi non ha ancora cominciato; i thread non tengono
    in vita il programma (le gabbie le chiude gabbia.chiudi_tutto)."""
    lavori = list(lavori)
    if not lavori:
        return []
    da_fare, finiti, basta = queue.Queue(), queue.Queue(), threading.Event()
    for k, x in enumerate(lavori):
        da_fare.put((k, x))

    def operaio():
        while not basta.is_set():
            try:
                k, x = da_fare.get_nowait()
            except queue.Empty:
                return
            try:
                finiti.put((k, fai(x), None))
            except BaseException as e:  # noqa: B036 - lo rialza il thread principale
                finiti.put((k, None, e))
    for _ in range(min(quanti, len(lavori))):
        threading.Thread(target=operaio, daemon=True).start()
    risultati = [None] * len(lavori)
    try:
        for n in range(1, len(lavori) + 1):
            while True:
                try:
                    k, risultato, errore = finiti.get(timeout=0.2)  # cosi' un segnale arriva subito
                    break
                except queue.Empty:
                    continue
            if errore is not None:
                raise errore
            risultati[k] = risultato
            fatto(n, len(lavori))
    finally:
        basta.set()
    return risultati


def impronta(esercizio, percorso):
    """Due file con la stessa impronta danno la stessa verifica: stesso
    esercizio, stesso nome (i messaggi del compilatore lo citano), stesso
    contenuto. Un file che non si legge ha un'impronta sua."""
    contenuto, _ = gabbia.leggi_senza_seguire(percorso, compila.MAX_SORGENTE)
    if contenuto is None:
        return ("unico", percorso)
    return (esercizio, os.path.basename(percorso), hashlib.sha256(contenuto).hexdigest())


def verifica_tutti(lavori, casi):
    """Le Verifiche di [(esercizio, percorso, percorso mostrato)], con il
    percorso mostrato come file; i file uguali (impronta) si verificano una
    volta sola."""
    impronte = [impronta(e, p) for e, p, _ in lavori]
    unici = {}
    for k, i in enumerate(impronte):
        unici.setdefault(i, k)
    fatti = in_parallelo([lavori[k] for k in unici.values()],
                         lambda x: controllo.verifica_file(x[0], x[1], casi[x[0]]),
                         fatto=lambda k, n: a_che_punto(f"Verificati {k} file di {n}..."))
    a_che_punto()
    per_impronta = dict(zip(unici, fatti))
    return [replace(per_impronta[i], file=mostrato) for i, (_, _, mostrato) in zip(impronte, lavori)]


def cella_dei_rapporti(v, mostrato=None):
    """Una Verifica come casella dei rapporti, con le righe del terminale."""
    return rapporti.Cella(mostrato or v.file, v.compilato, v.totale, controllo.righe_prima_dei_casi(v),
                          [rapporti.CasoProvato(c.nome, c.superato, c.righe, c.suggerimento, c.difetto) for c in v.casi])


def verifica_se_si_puo(esercizi, lavori):
    """(i casi di ogni esercizio, le Verifiche dei lavori [(esercizio,
    percorso, percorso mostrato)]); None se manca qualcosa per verificare
    (libfaketime, un compilatore), e lo dice."""
    messaggi = ([controllo.manca_faketime(modello.casi_dell_esercizio(e)) for e in esercizi]
                + [compila.manca_compilatore(p) for _, p, _ in lavori])
    messaggio = next((m for m in messaggi if m), None)
    if messaggio:
        print(messaggio)
        return None
    controllo.avvisa_se_senza_gabbia()
    casi = {e: modello.casi_dell_esercizio(e) for e in esercizi}
    return casi, verifica_tutti(lavori, casi)


def nessun_file(frase, ignorati):
    """Non c'e' nulla da verificare: la frase, poi il perche' di ogni file."""
    print(frase)
    for p, m in ignorati:
        print(f"  {in_vista(p)}: {in_vista(m, RIGHE)}")
    return 2


# --- le tabelle al terminale ---------------------------------------------------------

def riga_della_tabella(v, nome):
    if not v.compilato:
        return (nome, "no", f"0 su {v.totale}", "-")
    return (nome, "si'", f"{v.superati} su {v.totale}", v.primo_non_superato or "-")


def scrivi_tabella(righe, scrivi=print):
    intestazione = ("File", "Compilato", "Casi superati", "Primo caso non superato")
    larghezze = [max(len(r[k]) for r in righe + [intestazione]) for k in range(4)]
    for r in [intestazione] + righe:
        scrivi("  ".join(x.ljust(n) for x, n in zip(r, larghezze)).rstrip())


def larghezza_del_terminale():
    """Le colonne del terminale; None se l'uscita non va a un terminale (e
    COLUMNS non dice quanto e' largo chi la legge)."""
    if sys.stdout.isatty():
        return shutil.get_terminal_size().columns
    colonne = os.environ.get("COLUMNS", "")
    return int(colonne) if colonne.isdigit() and int(colonne) > 20 else None


def scrivi_rapporti(r, uscita, classe=False, altri=()):
    print("I rapporti: " + ", ".join(in_vista(p) for p in su_disco.scrivi_rapporti(r, uscita, classe, altri)))


def rapporti_fuori(uscita, cartella):
    """Il messaggio se i rapporti finirebbero dentro la cartella verificata, se no None."""
    if su_disco.sta_dentro(uscita or ".", cartella):
        return (f"I rapporti (risultati.csv, risultati.html) non si scrivono dentro la cartella verificata, "
                f"{in_vista(cartella)}" + ("" if uscita else ", e la cartella corrente e' li' dentro")
                + ": scegli dove con --rapporti CARTELLA.")
    os.makedirs(uscita or ".", exist_ok=True)  # se non si puo', meglio saperlo prima di verificare
    return None


# --- i tre modi --------------------------------------------------------------------------

def una_cartella_di_un_esercizio(r):
    """./verifica NOME CARTELLA, una cartella senza sottocartelle: ogni .c e
    .cpp e' una soluzione dell'esercizio, in una tabella."""
    nome, cartella = r.esercizio, r.percorso
    file = sorgenti_della_cartella(cartella)
    if not file:
        print(f"Nella cartella {in_vista(cartella)} non ci sono file .c o .cpp.")
        return 2
    fatto = verifica_se_si_puo([nome], [(nome, os.path.join(cartella, f), f) for f in file])
    if fatto is None:
        return 2
    casi, fatte = fatto
    risultati = rapporti.Risultati(os.path.basename(os.path.abspath(cartella)) or cartella, file, [nome],
                                   {nome: len(casi[nome])}, {(f, nome): cella_dei_rapporti(v) for f, v in zip(file, fatte)},
                                   righe_di="file", regola=r.regola)
    scrivi_tabella([riga_della_tabella(v, in_vista(f)) for f, v in zip(file, fatte)])
    scrivi_rapporti(risultati, r.rapporti)
    return 0 if risultati.tutto_bene else 1


def uno_studente_tutti_gli_esercizi(r):
    """La cartella di uno studente, con i file di piu' esercizi: il rapporto di
    ogni file, poi una riga per file (e i rapporti, con --rapporti)."""
    cartella = r.percorso
    c = consegne_dello_studente(cartella)
    if not c.file:
        return nessun_file(f"Nella cartella {in_vista(cartella)} non c'e' nessun file con il nome di un "
                           "esercizio (mean_age.c, times_table.cpp...).", c.ignorati)
    colonne = c.esercizi
    fatto = verifica_se_si_puo(colonne, [(e, *c.file[c.titolo, e]) for e in colonne])
    if fatto is None:
        return 2
    casi, fatte = fatto
    righe = []
    for v in fatte:
        controllo.scrivi_verifica(v)
        print()
        righe.append(riga_della_tabella(v, in_vista(v.file)))
    scrivi_tabella(righe)
    for p, m in c.ignorati:
        print(f"Non verificato: {in_vista(p)}: {in_vista(m, RIGHE)}")
    risultati = rapporti.Risultati(c.titolo, [c.titolo], colonne, {e: len(casi[e]) for e in colonne},
                                   {(c.titolo, e): cella_dei_rapporti(v) for e, v in zip(colonne, fatte)},
                                   c.ignorati, regola=r.regola)
    if r.rapporti is not None:
        scrivi_rapporti(risultati, r.rapporti)
    return 0 if risultati.tutto_bene else 1


def leggi_il_foglio(r):
    """(il Foglio di --foglio, o None; il messaggio se non va)."""
    if r.foglio is None:
        return None, None
    contenuto, perche = gabbia.leggi_senza_seguire(r.foglio, 16 << 20)
    if contenuto is None:
        return None, f"Il foglio dei voti {in_vista(r.foglio)} {perche}."
    try:
        f = moodle.leggi_foglio(contenuto, r.colonne or (moodle.IDENTIFICATIVO, moodle.VOTO, moodle.COMMENTI))
    except moodle.FoglioSbagliato as e:
        return None, f"Il foglio dei voti {in_vista(r.foglio)} {in_vista(str(e), RIGHE)}."
    massimo = moodle.voto_massimo(f)
    if massimo is not None and abs(massimo - r.regola.massimo) > 1e-9:
        return None, (f"Nel foglio dei voti il voto massimo del compito e' {voti.testo(massimo)}, ma i voti "
                      f"proposti arrivano a {voti.testo(r.regola.massimo)}: in Moodle imposta il voto massimo "
                      f"a {voti.testo(r.regola.massimo)}, o scegli la scala con --scala (per esempio "
                      f"--scala 0-{voti.testo(massimo)}).")
    return f, None


def commento(r, s):
    """Il commento per Moodle: il voto e, per ogni esercizio, com'e' andato.
    Solo parole nostre (nomi di esercizi e di casi), niente di scritto dallo
    studente: il rapporto intero e' il file di commento."""
    parti = []
    for e in r.esercizi:
        c = r.cella(s, e)
        if c is None:
            parti.append(f"{e}: manca il file")
        elif not c.compilato:
            parti.append(f"{e}: non compila")
        else:
            parti.append(f"{e}: superati {c.superati} casi su {c.totale}"
                         + (f" (il primo non superato: {c.primo_non_superato})" if c.primo_non_superato else ""))
    return (f"Voto proposto {voti.testo(r.voto(s))} (da {voti.testo(r.regola.minimo)} a "
            f"{voti.testo(r.regola.massimo)}). " + "; ".join(parti)
            + ". Il rapporto completo e' nel file di commento rapporto.html.")


def per_moodle(r, c, foglio):
    """I file da ricaricare in Moodle: lo zip dei commenti e, se c'e' il foglio
    dei voti, la sua copia compilata. Rende (i file, le righe da dire)."""
    import pagina
    altri = [(ZIP_DEI_COMMENTI, moodle.zip_dei_commenti(
        [(s, c.codici[s], pagina.pagina_studente(r, s).encode("utf-8")) for s in r.studenti if s in c.codici]))]
    detto = []
    if foglio is not None:
        separatore = moodle.separatore_decimale(foglio)
        valutati = {c.codici[s]: (voti.testo(r.voto(s), separatore), commento(r, s))
                    for s in r.studenti if s in c.codici and r.voto(s) is not None}
        nel_foglio = {moodle.id_della_riga(foglio, riga) for riga in foglio.righe}
        assenti = [s for s in r.studenti if c.codici.get(s) not in nel_foglio]
        if len(assenti) == len(r.studenti):
            detto.append("Il foglio dei voti non e' di questo compito: nessuno studente delle consegne e' nel foglio "
                         "(il numero del partecipante non corrisponde). Non l'ho compilato.")
        else:
            altri.append((FOGLIO_COMPILATO, moodle.scrivi_foglio(foglio, valutati)))
            if assenti:
                detto.append("Nel foglio dei voti non ci sono: " + ", ".join(in_vista(s) for s in assenti))
            senza = len(nel_foglio - set(valutati))
            if senza:
                detto.append(f"Nel foglio dei voti {senza} "
                             + ("riga resta com'era" if senza == 1 else "righe restano com'erano")
                             + " (chi non ha consegnato nulla): il voto non cambia.")
    return altri, detto


def classe_intera(r):
    c = consegne_della_classe(r.percorso, r.esercizio)
    foglio, messaggio = leggi_il_foglio(r)
    if messaggio:
        print(messaggio)
        return 2
    if foglio is not None and not c.codici:
        print(FOGLIO_SENZA_MOODLE)
        return 2
    if not c.studenti:
        return nessun_file(f"In {in_vista(r.percorso)} non ci sono studenti: ne' cartelle (una per studente, "
                           "con dentro i file degli esercizi: mean_age.c, times_table.cpp...) ne' consegne scaricate "
                           "da Moodle.\nPer i file di un esercizio solo, tutti in una cartella: ./verifica NOME "
                           "CARTELLA", c.ignorati)
    colonne = [r.esercizio] if r.esercizio else c.esercizi
    if not c.file:
        return nessun_file(f"Fra le consegne di {in_vista(r.percorso)} non c'e' nessun file "
                           + ("con il nome di un esercizio (mean_age.c, times_table.cpp...):" if not r.esercizio
                              else "sorgente .c o .cpp:"), c.ignorati)
    chiavi = [(s, e) for s in c.studenti for e in colonne if (s, e) in c.file]
    fatto = verifica_se_si_puo(colonne, [(e, *c.file[s, e]) for s, e in chiavi])
    if fatto is None:
        return 2
    casi, fatte = fatto
    risultati = rapporti.Risultati(c.titolo, c.studenti, colonne, {e: len(casi[e]) for e in colonne},
                                   {k: cella_dei_rapporti(v) for k, v in zip(chiavi, fatte)}, c.ignorati,
                                   regola=r.regola, codici=c.codici)
    for x in rapporti.griglia(risultati, larghezza_del_terminale()):
        print(x)
    altri, detto = per_moodle(risultati, c, foglio) if c.codici else ([], [])
    for x in detto:
        print(x)
    scrivi_rapporti(risultati, r.rapporti, classe=True, altri=altri)
    return 0 if risultati.tutto_bene else 1


FOGLIO_SENZA_MOODLE = ("--foglio vale solo con le consegne scaricate da Moodle (lo zip o la sua cartella): qui non "
                       "ci sono i numeri dei partecipanti.")


def main(r):
    """La verifica di una Richiesta di una cartella (o dello zip di Moodle)."""
    if r.foglio is not None and r.cosa != "classe":
        print(FOGLIO_SENZA_MOODLE)
        return 2
    if r.cosa != "studente" or r.rapporti is not None:  # i file di uno studente: i rapporti solo se chiesti
        messaggio = rapporti_fuori(r.rapporti, r.percorso)
        if messaggio:
            print(messaggio)
            return 2
    if r.cosa == "cartella":
        return una_cartella_di_un_esercizio(r)
    if r.cosa == "studente":
        return uno_studente_tutti_gli_esercizi(r)
    return classe_intera(r)

