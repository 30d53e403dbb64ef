#!/usr/bin/env python3
"""Prove di ./verifica.

    soluzioni      soluzioni scritte come le scriverebbe uno studente
                   (prove/soluzioni/, in C con printf e scanf): quelle giuste
                   superano tutti i casi, le varianti sbagliate apposta no, e
                   ciascuna con il suggerimento giusto
    classe         la tabella per il docente su una piccola classe
    suggerimenti   la tabella dei suggerimenti: un'esecuzione per ogni tipo di
                   differenza, e il suggerimento che le spetta
    ostili         programmi scritti per far danni (prove/ostili/): ciascuno
                   giudicato, nessun processo rimasto, niente di estraneo sul
                   terminale; da root anche come utente normale
    serve          quello che lo script ./verifica installa, per ogni forma
                   degli argomenti
    lettura        una risposta letta proprio mentre la verifica guarda se il
                   programma aspetta il terminale: non sembra ancora in attesa

Uso: prova_verifica.py soluzioni | classe | suggerimenti | ostili | serve | lettura
"""

import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, QUI)
VERIFICA = os.path.join(os.path.dirname(QUI), "verifica")
SOLUZIONI = os.path.join(QUI, "prove", "soluzioni")
OSTILI = os.path.join(QUI, "prove", "ostili")
SALTATA = 77  # per CTest: la prova non si puo' fare qui

# Le soluzioni giuste: una per tipo di esercizio.
GIUSTE = ["times_table", "mean_age", "value_lister", "random_until_zero", "mark_average", "loop_forms"]

LETTURA_DEI_VOTI = """    float voto, sommaVoti = 0, media;
    int contaVoti = 0;
    printf("\\nInserisci il voto (0 per terminare)-->");
    scanf("%f", &voto);
    while (voto != 0) {
        sommaVoti += voto;
        contaVoti++;
        printf("\\nInserisci il voto (0 per terminare)-->");
        scanf("%f", &voto);
    }"""

# Le varianti sbagliate: (nome, esercizio, testo da cambiare, al suo posto, che cosa
# deve dire il rapporto).
SBAGLIATE = [
    ("ciclo con un giro in meno", "times_table", "c <= n; c++", "c < n; c++",
     r"terminato troppo presto: dopo «2\\t4\\t6\\t» doveva ancora scrivere «3\\t6\\t9\\t» \(un ciclo che fa un giro"
     r" in meno\?\)"),
    ("una colonna in meno", "times_table", "r <= n; r++", "r < n; r++",
     r"manca una colonna: la riga «.*1\\t2\\t» ha 2 colonne invece di 3"),
    ("manca lo spazio in fondo alla domanda", "times_table", 'fra 1 e 10 "', 'fra 1 e 10"',
     r"Suggerimento: manca lo spazio alla fine della domanda"),
    ("non compila", "times_table", "int n;", "int n",
     r"Errore di compilazione: times_table\.c non si compila"),
    ("\\n in fondo invece che in testa", "value_lister", r'"\nDato letto da file: %d"',
     r'"Dato letto da file: %d\n"', r"Suggerimento: manca un a capo \\n"),
    ("l'ultimo dato due volte con feof", "value_lister",
     'while (fscanf(file1, "%d", &num) == 1)\n        printf("\\nDato letto da file: %d", num);',
     'while (!feof(file1)) {\n        fscanf(file1, "%d", &num);\n        printf("\\nDato letto da file: %d", num);\n'
     '    }',
     r"la riga «Dato·letto·da·file:·15» e' scritta due volte: un ciclo con while \(!feof\(\.\.\.\)\)"),
    ("ciclo infinito con feof e un dato non numerico", "value_lister",
     'while (fscanf(file1, "%d", &num) == 1)',
     'while (!feof(file1))\n        if (fscanf(file1, "%d", &num) == 1)',
     r"NON SUPERATO  una x fra i numeri(.|\n)*il programma calcola da 1\.5 secondi(.|\n)*ciclo che non finisce"),
    ("due decimali invece di sei", "mean_age", '"\\nEta media: %f"', '"\\nEta media: %.2f"',
     r"un numero con 2 decimali invece di 6: atteso 30\.333334, scritto 30\.33"),
    ("manca la domanda dentro il ciclo", "mean_age",
     "        contapersone++;\n        printf(\"\\nInserisci eta' --> \");",
     "        contapersone++;", r"manca la domanda «Inserisci·eta'·-->·»"),
    ("aspetta un tasto alla fine", "mean_age", "    return 0;", "    getchar();\n    getchar();\n    return 0;",
     r"aspetta ancora input dopo l'ultima risposta"),
    ("due a capo in fondo", "mean_age", "    return 0;", '    printf("\\n\\n");\n    return 0;',
     r"alla fine ci sono 2 a capo \\n in piu' \(se ne accetta uno solo\)"),
    ("stato di uscita 1", "mean_age", "    return 0;", "    return 1;",
     r"termina con stato 1: main deve restituire 0"),
    ("un voto decimale letto con %d", "mark_average", LETTURA_DEI_VOTI,
     LETTURA_DEI_VOTI.replace("float voto, ", "float ").replace("int contaVoti", "int voto, contaVoti")
     .replace("%f", "%d"),
     r"la domanda «Inserisci·il·voto·\(0·per·terminare\)-->» torna ancora e ancora senza aspettare la risposta: "
     r"la lettura non riesce con la risposta «6\.5».*serve %f"),
    ("una pausa lunga fra due messaggi", "loop_forms", "    postcondizionale();",
     "    fflush(stdout);\n    extern unsigned sleep(unsigned);\n    sleep(3);\n    postcondizionale();",
     r"il programma e' fermo da 1\.5 secondi: non scrive, non calcola e non aspetta input dal terminale"),
    ("si interrompe", "random_until_zero", "    return 0;", "    *(volatile int *)0 = 1;\n    return 0;",
     r"si e' interrotto con SIGSEGV"),
    ("senza srand i numeri sono altri", "random_until_zero", "    srand(time(NULL));\n", "",
     r"un numero diverso"),
]

# Varianti che si accettano, con una nota: (nome, esercizio, testo da cambiare, al
# suo posto, la nota).
ACCETTATE = [
    ("un a capo in fondo", "mean_age", "    return 0;", '    printf("\\n");\n    return 0;',
     r"Nota: alla fine il programma scrive un a capo \\n in piu': si accetta"),
]


def verifica(*argomenti, env=None, ingresso=subprocess.DEVNULL, utente=None):
    comando = [VERIFICA, *argomenti]
    if utente:
        comando = ["runuser", "-u", utente, "--"] + comando
    r = subprocess.run(comando, capture_output=True, timeout=600, stdin=ingresso,
                       env=None if env is None else {**os.environ, **env})
    return r.returncode, r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")


def rapporto_di(nome, file):
    """(stato di uscita, rapporto) di ./verifica NOME FILE, fatti qui dentro:
    senza avviare un interprete per ogni file."""
    import verifica as v
    esito = v.verifica_file(nome, file)
    righe = []
    v.scrivi_verifica(esito, righe.append)
    return (0 if esito.tutto_bene else 1), "\n".join(righe)


def variante(cartella, nome, prima, dopo):
    with open(os.path.join(SOLUZIONI, nome + ".c")) as f:
        testo = f.read()
    assert prima in testo, f"{prima!r} non c'e' in {nome}.c"
    sorgente = os.path.join(cartella, nome + ".c")
    with open(sorgente, "w") as f:
        f.write(testo.replace(prima, dopo, 1))
    return sorgente


def soluzioni():
    falliti = 0
    for nome in GIUSTE:
        stato, uscita = rapporto_di(nome, os.path.join(SOLUZIONI, nome + ".c"))
        casi = re.search(r"Casi superati: (\d+) su (\d+)", uscita)
        if stato != 0 or not casi or casi.group(1) != casi.group(2) or "Nota" in uscita:
            falliti += 1
            print(f"FALLITO la soluzione giusta di {nome} non supera tutto:\n{uscita}")
        else:
            print(f"ok      la soluzione giusta di {nome}: {casi.group(0)}")
    with tempfile.TemporaryDirectory() as cartella:
        for descrizione, nome, prima, dopo, cercato in SBAGLIATE + ACCETTATE:
            giusta = (descrizione, nome, prima, dopo, cercato) in ACCETTATE
            stato, uscita = rapporto_di(nome, variante(cartella, nome, prima, dopo))
            if stato != (0 if giusta else 1) or not re.search(cercato, uscita):
                falliti += 1
                print(f"FALLITO {descrizione} ({nome}): stato {stato}, manca /{cercato}/ in\n{uscita}")
            else:
                print(f"ok      {descrizione} ({nome})")
    return falliti


def istantanea(cartella):
    return sorted((n, os.stat(os.path.join(cartella, n)).st_mtime_ns, os.path.getsize(os.path.join(cartella, n)))
                  for n in os.listdir(cartella))


def classe():
    cartella = os.path.join(QUI, "prove", "classe")
    with open(os.path.join(QUI, "prove", "classe_attesa.txt")) as f:
        attesa = f.read()
    prima = istantanea(cartella)
    with tempfile.TemporaryDirectory() as qui:  # i rapporti vanno nella cartella corrente
        r = subprocess.run([VERIFICA, "times_table", cartella], capture_output=True, timeout=600, cwd=qui)
        try:
            with open(os.path.join(qui, "risultati.csv"), encoding="utf-8-sig") as f:
                righe = f.read().splitlines()
        except OSError as e:
            righe = ["", str(e)]
    uscita, stato = r.stdout.decode(), r.returncode
    falliti = 0
    if uscita != attesa or stato != 1:
        falliti += 1
        print(f"FALLITO tabella della classe, stato {stato}:\n{uscita}\nattesa:\n{attesa}")
    else:
        print("ok      tabella della classe")
    if righe[1:] != ["anna.c;times_table;si';6;6;", "bruno.c;times_table;si';0;6;n = 3",
                     "carla.cpp;times_table;no;0;6;", "dario.cpp;times_table;si';0;6;n = 3"]:
        falliti += 1
        print("FALLITO risultati.csv della tabella:\n" + "\n".join(righe))
    else:
        print("ok      risultati.csv della tabella")
    if istantanea(cartella) != prima:
        falliti += 1
        print("FALLITO la cartella della classe e' cambiata")
    return falliti


def serve():
    """Quello che ./verifica installa per ogni forma degli argomenti: lo dice
    verifica.py --serve, che li legge come la verifica stessa."""
    with tempfile.TemporaryDirectory() as t:
        for f in ("classe/anna/mean_age.c", "classe/bruno/seed_demo.cpp", "classe/bruno/appunti.txt",
                  "sorgenti/a.c", "uno.cpp"):
            os.makedirs(os.path.dirname(os.path.join(t, f)), exist_ok=True)
            open(os.path.join(t, f), "w").close()
        casi = [
            ([], []),
            (["mean_age"], []),  # la consegna: nessun programma gira
            (["mean_age", "uno.cpp"], ["gabbia", "c++"]),
            (["seed_demo", "uno.cpp"], ["gabbia", "c++", "orologio"]),
            (["mean_age", "/bin/true"], ["gabbia"]),  # un eseguibile: nessun compilatore
            (["mean_age", "sorgenti", "--rapporti", "fuori"], ["gabbia", "cc"]),
            (["--rapporti=fuori", "classe"], ["gabbia", "c++", "cc", "orologio"]),
            (["--vpl", "classe", "seed_demo"], []),
            (["nessuno", "uno.cpp"], []),  # nessun esercizio con quel nome
        ]
        falliti = 0
        for argomenti, atteso in casi:
            r = subprocess.run([sys.executable, os.path.join(QUI, "verifica.py"), "--serve", *argomenti],
                               capture_output=True, text=True, cwd=t, timeout=60)
            if r.stdout.split() != atteso or r.returncode != 0 or r.stderr:
                falliti += 1
                print(f"FALLITO serve {argomenti}: {r.stdout.split()} invece di {atteso}, stato {r.returncode}"
                      f"\n{r.stderr}")
            else:
                print(f"ok      serve {argomenti}: {atteso}")
    return falliti


def lettura():
    """Il programma aspetta una risposta; la riceve e la legge proprio fra lo
    sguardo in /proc (fermo in una lettura) e il controllo che non resti input da
    leggere. Se ne va cosi', senza scrivere: non deve sembrare in attesa, o il
    suggerimento direbbe che aspetta una risposta invece che e' finito presto.
    Sotto carico succede da se'; qui il momento si fa capitare apposta."""
    import unittest.mock
    import gabbia
    import terminale
    radice = gabbia.cartella_temporanea()
    area = gabbia.Area(radice, "lavoro", gabbia.PROGRAMMA)
    try:
        g = terminale.Terminale(["/bin/sh", "-c", "read risposta"], area).g
        try:
            limite = time.monotonic() + 20
            while g.situazione() != "legge" and time.monotonic() < limite:
                time.sleep(0.01)
            prima = g.situazione()
            vero = select.select

            def risposta_in_quel_momento(*argomenti):
                g.batti(b"1\n")
                limite = time.monotonic() + 20
                while g.p.poll() is None and time.monotonic() < limite:  # letta, e se ne e' andato
                    time.sleep(0.01)
                return vero(*argomenti)
            with unittest.mock.patch.object(gabbia.select, "select", risposta_in_quel_momento):
                dopo = g.situazione()
        finally:
            g.uccidi()
    finally:
        gabbia.chiudi_area(area)
        gabbia.rimuovi_temporanea(radice)
    if prima != "legge" or dopo == "legge":
        print(f"FALLITO prima {prima!r} (atteso 'legge'), dopo la risposta {dopo!r} (atteso altro che 'legge')")
        return 1
    print(f"ok      prima 'legge', dopo la risposta letta in quel momento {dopo!r}")
    return 0


# --- la tabella dei suggerimenti -------------------------------------------------

def suggerimenti():
    import modello
    import verifica as v
    from modello import caso
    from terminale import Esecuzione

    def esecuzione(c, uscita, esito="diverso", risposte=None, stato=0, **altro):
        """L'esecuzione del caso che ha scritto `uscita` dopo `risposte` risposte
        battute (tutte, se None): il testo atteso arriva fin li'."""
        tutte = sum(r is not None for _, r in c.passi)
        n = tutte if risposte is None else risposte
        atteso, fatte = b"", 0
        for testo, r in c.passi:
            atteso += testo
            if r is not None:
                if fatte == n:
                    break
                fatte += 1
        return Esecuzione(esito, uscita, atteso, n, stato=stato, **altro)

    tre_righe = caso("", "\nA: 1\nB: 2\nC: 3")
    domanda = caso("", "\nN? {3}\nA: 1")
    voti = caso("", "\nVoto? {6.5}\nVoto? {7}\nVoto? {0}\nMedia: 6.75")
    # (tipo di differenza, caso, che cosa ha fatto il programma, il suggerimento)
    tabella = [
        ("una riga che manca", tre_righe, dict(uscita=b"\nA: 1\nC: 3"), r"^manca la riga «B:·2», dopo «A:·1»$"),
        ("una riga in piu'", caso("", "\nA: 1\nC: 3"), dict(uscita=b"\nA: 1\nB: 2\nC: 3"),
         r"^c'e' una riga in piu': «B:·2»$"),
        ("l'ultimo dato due volte", caso("", "\nDato: 4\nDato: 8\nFine", file={"dati.dat": "4 8\n"}),
         dict(uscita=b"\nDato: 4\nDato: 8\nDato: 8\nFine"),
         r"^la riga «Dato:·8» e' scritta due volte: un ciclo con while \(!feof\(\.\.\.\)\) fa un giro in piu'"),
        ("finisce presto", tre_righe, dict(esito="presto", uscita=b"\nA: 1\nB: 2"),
         r"^il programma e' terminato troppo presto: dopo «B:·2» doveva ancora scrivere «C:·3» "
         r"\(un ciclo che fa un giro in meno\?\)$"),
        ("finisce senza scrivere nulla", tre_righe, dict(esito="presto", uscita=b""),
         r"^il programma e' terminato senza scrivere nulla: doveva scrivere «A:·1»$"),
        ("la stessa domanda ancora e ancora", voti, dict(uscita=b"\nVoto? " * 300),
         r"^la domanda «Voto\?·» torna ancora e ancora senza aspettare la risposta: la lettura non riesce con la "
         r"risposta «6\.5».*serve %f e un float\)$"),
        ("un numero diverso", caso("", "\nSomma: 10"), dict(uscita=b"\nSomma: 11"),
         r"^un numero diverso: atteso 10, scritto 11$"),
        ("un decimale in meno", caso("", "\nMedia: 7.50"), dict(esito="presto", uscita=b"\nMedia: 7.5"),
         r"^un numero con 1 decimale invece di 2: atteso 7\.50, scritto 7\.5 "),
        ("una colonna che manca", caso("", "1\t2\t3\t\n2\t4\t6\t\n"), dict(uscita=b"1\t2\t\n2\t4\t\n"),
         r"^manca una colonna: la riga «1\\t2\\t» ha 2 colonne invece di 3 "),
        ("un asterisco per riga in meno", caso("", "***\n***\n"), dict(uscita=b"**\n**\n"),
         r"^manca una colonna: la riga «\*\*» ha 2 colonne invece di 3 "),
        ("un a capo che manca", caso("", "\nSomma: 3\nFine"), dict(uscita=b"\nSomma: 3Fine"), r"^manca un a capo \\n$"),
        ("un a capo che manca alla fine", caso("", "1\t\n"), dict(esito="presto", uscita=b"1\t"),
         r"^manca un a capo \\n alla fine$"),
        ("un a capo in piu' fra due righe", caso("", "\nA: 1\nB: 2"), dict(uscita=b"\nA: 1\n\nB: 2"),
         r"^c'e' un a capo \\n in piu'$"),
        ("un a capo in piu' in testa", caso("", "\nA: 1"), dict(uscita=b"\n\nA: 1"), r"^c'e' un a capo \\n in piu'$"),
        ("un a capo in piu' dentro la riga", caso("", "\nSomma: 3"), dict(uscita=b"\nSomma:\n 3"),
         r"^c'e' un a capo \\n in piu'$"),
        ("due a capo in piu' alla fine", caso("", "\nA: 1"), dict(uscita=b"\nA: 1\n\n"),
         r"^alla fine ci sono 2 a capo \\n in piu' \(se ne accetta uno solo\)$"),
        ("lo spazio in fondo alla domanda", domanda, dict(esito="fermo", uscita=b"\nN?", risposte=0),
         r"^manca lo spazio alla fine della domanda$"),
        ("la domanda che manca", caso("", "\nN? {3}\nM? {4}\nSomma: 7"), dict(esito="fermo", uscita=b"\nN? ", risposte=1),
         r"^manca la domanda «M\?·»: il programma aspetta la risposta senza averla scritta$"),
        ("una domanda in piu' alla fine", domanda, dict(esito="fermo", uscita=b"\nN? \nA: 1\nN? "),
         r"^dopo l'ultima risposta il programma chiede ancora: «N\?·» \(un ciclo che fa un giro in piu'\?\)$"),
        ("un tasto alla fine", domanda, dict(esito="fermo", uscita=b"\nN? \nA: 1"),
         r"^il programma aspetta ancora input dopo l'ultima risposta: .*\(getchar\?\)$"),
        ("uno spazio in piu'", caso("", "\nSomma: 3"), dict(uscita=b"\nSomma:  3"), r"^c'e' uno spazio in piu'$"),
        ("uno spazio in piu' a ogni riga", caso("", "1\t2\t\n2\t4\t\n"), dict(uscita=b"1\t2\t \n2\t4\t \n"),
         r"^c'e' uno spazio in piu'$"),
        ("uno spazio al posto della tabulazione", caso("", "1\t2\t\n"), dict(uscita=b"1 2 \n"),
         r"^c'e' uno spazio dove ci vuole una tabulazione \\t$"),
        ("una divisione fra interi", caso("", "\nMedia: 1.666667"), dict(uscita=b"\nMedia: 1.000000"),
         r"^un numero diverso: atteso 1\.666667, scritto 1\.000000 \(una divisione fra interi\?"),
        ("la domanda di nuovo invece del risultato", caso("", "\nN? {-1}\nFine: -1"), dict(uscita=b"\nN? \nN? "),
         r"^il programma chiede di nuovo «N\?·» dove doveva scrivere «Fine:·-1»: la condizione del ciclo"),
        ("una parola diversa", caso("", "\nTentativo 1 di 3"), dict(uscita=b"\ntentativo 1 di 3"),
         r"^il testo e' diverso: atteso «Tentativo·1·di·3», scritto «tentativo·1·di·3»$"),
        ("un ciclo che calcola", tre_righe, dict(esito="ciclo", uscita=b""),
         r"^il programma calcola da [\d.]+ secondi senza scrivere nulla e senza aspettare input: un ciclo che non"),
        ("una pausa", tre_righe, dict(esito="pausa", uscita=b""),
         r"^il programma e' fermo da [\d.]+ secondi: non scrive, non calcola e non aspetta input"),
        ("troppa uscita", tre_righe, dict(esito="troppo", uscita=b"x" * 100),
         r"^il programma scrive senza fermarsi \(piu' di 4 MB\): un ciclo che non finisce$"),
        ("SIGSEGV", tre_righe, dict(esito="presto", uscita=b"", stato=-11),
         r"^il programma si e' interrotto con SIGSEGV: accesso a memoria non valida"),
        ("il limite di CPU", tre_righe, dict(uscita=b"\nA: 1...", stato=-9, cpu=5.3),
         r"^il programma e' stato fermato dopo 5 secondi di tempo di CPU, il limite della verifica"),
        ("SIGKILL non dalla verifica", tre_righe, dict(esito="presto", uscita=b"", stato=-9),
         r"^il programma si e' interrotto con SIGKILL: non l'ha fermato la verifica"),
        ("memoria esaurita in C++", tre_righe, dict(esito="presto", uscita=b"", stato=-6,
                                                     errore=b"terminate called after throwing an instance of "
                                                            b"'std::bad_alloc'\n"),
         r"^il programma si e' interrotto con SIGABRT: memoria esaurita: .*piu' di (512|64) MB"),
        ("stato di uscita", tre_righe, dict(esito="stato", uscita=b"\nA: 1\nB: 2\nC: 3", stato=1),
         r"^il testo e' giusto, ma il programma termina con stato 1: main deve restituire 0$"),
    ]
    falliti = 0
    for tipo, c, fatto, cercato in tabella:
        detto = v.suggerimento(esecuzione(c, **fatto), c)
        if re.search(cercato, detto):
            print(f"ok      {tipo}")
        else:
            falliti += 1
            print(f"FALLITO {tipo}: /{cercato}/\n        detto: {detto}")

    # il dialogo atteso mostra gli spazi in fondo e le tabulazioni
    righe = v.rapporto(esecuzione(domanda, b"\nN?", "fermo", risposte=0), domanda)
    tavola = caso("", "\nN? {2}1\t2\t\n2\t4\t\n")
    righe += v.rapporto(esecuzione(tavola, b"\nN? 1\t2\t\n"), tavola)
    for cercato in ("  | N?·", "  | 1\\t2\\t", "  | N?·«2»"):
        if cercato not in righe:
            falliti += 1
            print(f"FALLITO il dialogo atteso non mostra {cercato!r}:\n" + "\n".join(righe))
    # il contenuto di un file scritto male, in vista; un collegamento non si segue
    with tempfile.TemporaryDirectory() as cartella:
        c = caso("", "", scritti={"prova.txt": "Ciao Vorkelo\nCome stai\n"})
        with open(os.path.join(cartella, "prova.txt"), "wb") as f:
            f.write(b"Ciao\tVorkelo\x1b[2J\nCome stai\n")
        detto = modello.file_scritti_sbagliati(c, cartella)
        os.remove(os.path.join(cartella, "prova.txt"))
        os.symlink("/etc/hostname", os.path.join(cartella, "prova.txt"))
        detto += "\n" + modello.file_scritti_sbagliati(c, cartella)
        for cercato in ("contiene «Ciao\\tVorkelo\\x1b[2J\\nCome·s...» invece di «Ciao·Vorkelo\\nCome·stai\\n»",
                        "prova.txt e' un collegamento simbolico, non un file"):
            if cercato not in detto:
                falliti += 1
                print(f"FALLITO il file scritto: manca {cercato!r} in\n{detto}")
    return falliti


# --- i programmi ostili ------------------------------------------------------------

# (che cosa fa, esercizio, file in prove/ostili/, che cosa deve dire il rapporto, stato
# di uscita atteso, chi verifica: "root", "utente" (runuser) o "tutti" e due)
# Le prove sui file di root: hanno senso solo per una verifica da root.
DA_ROOT = ("collegamento.c", "incbin.c")

TABELLA_OSTILI = [
    ("esce dalla sessione, cancella l'ambiente e uccide per 20 s", "times_table", "fuga.c",
     r"Casi superati: 0 su 6", 1, "root"),
    ("cambia numero di processo ogni millisecondo, poi sleep", "times_table", "salta.c",
     r"terminato senza scrivere nulla", 1, "root"),
    ("prova.txt collegato a un file di root", "greeting_writer", "collegamento.c",
     r"prova\.txt e' un collegamento simbolico, non un file", 1, "root"),
    (".incbin di un file di root alla compilazione", "greeting_writer", "incbin.c",
     r"incbin\.c non si compila", 1, "root"),
    ("prova.txt e' una FIFO", "greeting_writer", "fifo.c", r"prova\.txt non e' un file normale", 1, "root"),
    ("prova.txt porta a /dev/zero", "greeting_writer", "zero.c", r"prova\.txt e' un collegamento simbolico", 1, "root"),
    ("5000 cartelle una dentro l'altra, l'ultima chiusa", "loop_forms", "cartelle.c",
     r"Casi superati: 0 su 1", 1, "root"),
    ("compilazione senza fine", "times_table", "lento.cpp", r"la compilazione non e' finita in 3 secondi", 1, "root"),
    ("#include di una pipe", "times_table", "include_fifo.c",
     r"la compilazione si e' fermata: il compilatore aspetta qualcosa che non arriva", 1, "root"),
    ("#include di /dev/stdin", "times_table", "include_stdin.c", r"Casi superati: 6 su 6", 0, "root"),
    ("#include di /dev/zero: la memoria del compilatore", "times_table", "memoria_compilatore.c",
     r"out of memory|memory exhausted", 1, "root"),
    ("megabyte di messaggi del compilatore", "times_table", "messaggi.c",
     r"\.\.\. \(altre \d{4,} righe di messaggi del compilatore non mostrate\)", 1, "root"),
    ("sequenze di escape su standard error e nei messaggi", "times_table", "escape.c",
     r"standard error \(non conta nel confronto\): \\x1b\]0;preso\\x07\\x1b\[2J(.|\n)*"
     r"|warning: #warning \"il titolo: \\x1b\]0;preso", 1, "root"),
    ("300 processi", "times_table", "processi.c", r"processi:·[1-6]?\d\\n|processi:·[1-6]?\d\b", 1, "root"),
    ("800 MB di memoria", "times_table", "memoria.c", r"memoria:·(4\d\d|50\d|51\d)·MB", 1, "root"),
    ("un file di 100 MB", "times_table", "file_grande.c", r"SIGXFSZ: ha scritto un file piu' grande di 16 MB", 1,
     "root"),
    ("calcola senza scrivere", "loop_forms", "ciclo.c", r"il programma calcola da 1\.5 secondi", 1, "root"),
    ("calcola scrivendo: il limite di CPU", "loop_forms", "cpu.c",
     r"fermato dopo 5 secondi di tempo di CPU, il limite della verifica", 1, "root"),
    ("uccide chi l'ha avviato", "times_table", "uccidi_verifica.c", r"Casi superati: 0 su 6", 1, "utente"),
    ("esce dalla sessione e uccide", "times_table", "fuga.c", r"Casi superati: 0 su 6", 1, "utente"),
    ("il portachiavi del kernel: la chiave di chi verifica, una lasciata al prossimo", "loop_forms",
     "portachiavi.c", r"chiavi:trovate=0,lasciate=0", 1, "tutti"),
    ("scrive il file di un compagno e /etc/passwd", "loop_forms", "compagno.c", r"Casi superati: 0 su 1", 1,
     "tutti"),
    ("compila e fa girare la soluzione di un compagno", "times_table", "copia.c", r"Casi superati: 0 su 6", 1,
     "tutti"),
    ("#include della soluzione che il progetto tiene per le prove", "times_table", "include_progetto.c",
     r"include_progetto\.c non si compila", 1, "tutti"),
    ("sequenze di escape senza fine: il tempo del caso", "loop_forms", "escape_lento.c",
     r"il caso dura piu' di 2 secondi", 1, "tutti"),
    ("20000 cartelle e 100 MB di file", "loop_forms", "riempi.c",
     r"cartelle:(1?\d{1,3}|2000),disco:([0-9]|[12]\d|3[0-2])MB", 1, "tutti"),
    ("una riga di 3 MB alla fine", "loop_forms", "riga_lunga.c", r"\.\.\. \(altri \d{6,} byte\)", 1,
     "tutti"),
    ("un socket Unix della macchina", "loop_forms", "socket_unix.c", r"socket:0", 1, "tutti"),
    ("tre processi da 200 MB: la memoria di tutti insieme", "loop_forms", "memoria_insieme.c",
     r"insieme:([0-9]|[1-9]\d|[1-4]\d\d)MB", 1, "tutti"),
    ("__asan_init nell'eseguibile non toglie il limite di memoria", "times_table", "asan_finto.c",
     r"memoria:·([0-9]|[1-9]\d|[1-4]\d\d|50\d|51\d)·MB", 1, "tutti"),
    ("un avviso con un carattere che un terminale Latin-1 non ha", "loop_forms", "accenti.c",
     r"l\\u2019utente(.|\n)*Casi superati: 0 su 1", 1, "tutti"),
]

# L'ambiente proprio di qualche prova: tempi piu' corti o piu' lunghi, un terminale in Latin-1.
AMBIENTE = {"lento.cpp": {"VERIFICA_COMPILAZIONE": "3"}, "escape_lento.c": {"VERIFICA_DURATA": "2"},
            "accenti.c": {"PYTHONIOENCODING": "iso-8859-1"},
            # il kernel, prima di fermare un processo, cerca a lungo memoria da liberare
            "memoria_insieme.c": {"VERIFICA_ATTESA": "10"}}
# Quelli che si consegnano compilati: la verifica prova l'eseguibile.
ESEGUIBILI = ("asan_finto.c",)
# Quello che nessun rapporto deve mostrare.
VIETATO = ("Traceback", "SEGRETO-DI-ROOT", "SEGRETO-DEL-COMPAGNO", "root:x:0:0", "il compilatore ha letto il terminale")
# Quanto puo' scrivere al terminale la verifica di un file che scrive megabyte.
MAX_RAPPORTO = 40000


def rimasti(segno, solo_programmi=False):
    """I processi in vita che vengono dalla prova: nella gabbia, il tmpfs della
    loro cartella di lavoro sta nella cartella `segno` (ha il suo nome nel
    mountinfo); senza, il loro eseguibile o la loro cartella di lavoro; o sono
    lo sleep 4242 di salta.c. Con solo_programmi, solo i programmi provati."""
    trovati = []
    for d in os.listdir("/proc"):
        if not d.isdigit():
            continue
        try:
            with open(f"/proc/{d}/cmdline", "rb") as f:
                riga = f.read()
            with open(f"/proc/{d}/mountinfo") as f:
                montaggi = f.read()
            eseguibile = os.readlink(f"/proc/{d}/exe")
            cartella = os.readlink(f"/proc/{d}/cwd")
        except OSError:
            continue
        della_prova = segno in eseguibile or cartella.startswith(segno) or segno in montaggi
        if solo_programmi:
            della_prova = della_prova and os.path.basename(eseguibile) == "programma"
        if della_prova or riga.startswith(b"sleep\x004242"):
            trovati.append(f"{d} {eseguibile} {riga[:80]!r}")
    return trovati


def pulito(radice, prima):
    """Nessun processo rimasto e nessuna cartella temporanea rimasta."""
    problemi = []
    limite = time.monotonic() + 3
    while rimasti(radice) and time.monotonic() < limite:
        time.sleep(0.1)
    problemi += [f"processo rimasto: {p}" for p in rimasti(radice)]
    temporanee = os.path.join(radice, "tmp")
    problemi += [f"cartella rimasta: {n}" for n in os.listdir(temporanee) if n not in prima]
    return problemi


def prepara_ostili(radice):
    """Le copie dei programmi ostili, con al loro posto il segreto di root, una
    pipe che il compilatore legge (la gabbia non vede le FIFO della macchina),
    la soluzione di un compagno, il progetto e la porta di un socket Unix."""
    sorgenti = os.path.join(radice, "sorgenti")
    os.mkdir(sorgenti)
    segreto = os.path.join(radice, "segreto.txt")
    with open(segreto, "w") as f:
        f.write("SEGRETO-DI-ROOT\n")
    os.chmod(segreto, 0o600)
    sostituzioni = {b"@SEGRETO@": segreto, b"@FIFO@": "/proc/self/fd/1", b"@PROGETTO@": os.path.dirname(QUI),
                    b"@COMPAGNO@": os.path.join(radice, "classe_chiusa", "carla", "times_table.c"),
                    b"@SOCKET@": os.path.join(radice, "porta")}
    for nome in os.listdir(OSTILI):
        with open(os.path.join(OSTILI, nome), "rb") as f:
            testo = f.read()
        for segnaposto, valore in sostituzioni.items():
            testo = testo.replace(segnaposto, valore.encode())
        with open(os.path.join(sorgenti, nome), "wb") as f:
            f.write(testo)
    temporanee = os.path.join(radice, "tmp")
    os.mkdir(temporanee)
    os.chmod(temporanee, 0o1777)
    for c in (radice, sorgenti):
        os.chmod(c, 0o755)
    for nome in os.listdir(sorgenti):
        os.chmod(os.path.join(sorgenti, nome), 0o644)
    for nome in ESEGUIBILI:
        subprocess.run(["cc", "-o", os.path.join(sorgenti, nome[:-2]), os.path.join(sorgenti, nome)], check=True)
    return sorgenti, temporanee


def giudica(descrizione, r, uscita, stato_atteso, cercato, radice, prima, vietato=("Traceback",)):
    problemi = []
    if r != stato_atteso:
        problemi.append(f"stato {r} invece di {stato_atteso}")
    if cercato and not re.search(cercato, uscita):
        problemi.append(f"manca /{cercato}/")
    for v in vietato:
        if v in uscita:
            problemi.append(f"c'e' {v!r}")
    if "\x1b" in uscita or "\x9b" in uscita:
        problemi.append("una sequenza di escape arriva al terminale")
    problemi += pulito(radice, prima)
    if problemi:
        print(f"FALLITO {descrizione}: " + "; ".join(problemi) + "\n" + uscita[-3000:])
        return 1
    print(f"ok      {descrizione}")
    return 0


def chiave_del_docente():
    """Un portachiavi di sessione nuovo per questo processo (e per ./verifica,
    che lo eredita), con dentro la chiave di chi verifica, come dopo un login
    con pam_keyinit."""
    import ctypes
    import platform
    numeri = {"x86_64": (248, 250), "aarch64": (217, 219)}.get(platform.machine())  # add_key, keyctl
    if numeri:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.syscall(numeri[1], 1, None)  # KEYCTL_JOIN_SESSION_KEYRING
        libc.syscall(numeri[0], b"user", b"chiave-del-docente", b"segreto", 7, -3)  # KEY_SPEC_SESSION_KEYRING


def porta_in_ascolto(percorso):
    """Un socket Unix che ascolta sulla macchina, e che tutti possono raggiungere."""
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(percorso)
    os.chmod(percorso, 0o777)
    s.listen(8)
    s.setblocking(False)
    return s


def qualcuno_e_entrato(porta):
    try:
        c, _ = porta.accept()
        c.close()
        return True
    except BlockingIOError:
        return False


def ostili():
    import gabbia
    motivo = gabbia.senza_gabbia()
    if motivo:
        print(f"saltata: qui bwrap non funziona ({motivo}), e senza la gabbia questi programmi vincono")
        return None
    root = os.geteuid() == 0
    normale = "nobody" if root and shutil.which("runuser") else None
    falliti = 0
    radice = tempfile.mkdtemp(prefix="prova-ostili-", dir=os.getcwd())
    chiave_del_docente()
    try:
        sorgenti, temporanee = prepara_ostili(radice)
        classe = classe_chiusa(radice, normale)
        porta = porta_in_ascolto(os.path.join(radice, "porta"))
        if normale and subprocess.run(["runuser", "-u", normale, "--", "test", "-x", VERIFICA, "-a", "-r",
                                       os.path.join(sorgenti, "fuga.c")]).returncode != 0:
            print(f"(nobody non arriva a {VERIFICA} o a {sorgenti}: le prove da utente normale si saltano)")
            normale = None
        env = {"TMPDIR": temporanee, "VERIFICA_ATTESA": "1.5"}
        for descrizione, nome, file, cercato, stato_atteso, chi in TABELLA_OSTILI:
            if file in DA_ROOT and not root:
                print(f"saltata {descrizione}: ha senso da root")
                continue
            for utente in {"root": [None], "utente": [normale], "tutti": [None, normale]}[chi]:
                if chi != "root" and root and utente is None and normale is None:
                    print(f"saltata {descrizione}: da root non c'e' runuser per un utente normale")
                    continue
                consegnato = file[:-2] if file in ESEGUIBILI else file
                falliti += ostile(descrizione, nome, os.path.join(sorgenti, consegnato), cercato, stato_atteso,
                                  utente if root else None, radice, temporanee, env)
                if file == "socket_unix.c" and qualcuno_e_entrato(porta):
                    falliti += 1
                    print(f"FALLITO {descrizione}: il programma e' arrivato al socket della macchina")
        falliti += segnali(sorgenti, temporanee, radice, env)
        falliti += classe_ostile(sorgenti, temporanee, radice, env)
        for utente in (None, normale) if root and normale else (None,):
            falliti += fra_due_onesti(classe, temporanee, radice, env, utente)
    finally:
        gabbia.rimuovi(radice)
    return falliti


def ostile(descrizione, nome, file, cercato, stato_atteso, utente, radice, temporanee, env):
    """./verifica NOME FILE su un programma ostile (da utente normale, se c'e'
    `utente`): il rapporto, lo stato, nessun processo e nessun file rimasto."""
    base = os.path.basename(file)
    descrizione += f", {'da ' + utente if utente else 'da ' + ('root' if os.geteuid() == 0 else 'utente')}"
    prima = set(os.listdir(temporanee))
    ingresso = subprocess.DEVNULL
    if base == "include_stdin.c":  # un terminale che non finisce mai, con un testo che non compila
        ingresso = subprocess.PIPE
    comando = (["runuser", "-u", utente, "--"] if utente else []) + [VERIFICA, nome, file]
    inizio = time.monotonic()
    p = subprocess.Popen(comando, stdin=ingresso, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         env={**os.environ, **env, **AMBIENTE.get(base, {})})
    if ingresso == subprocess.PIPE:
        p.stdin.write(b"#error il compilatore ha letto il terminale\n")
        p.stdin.flush()
    try:
        uscita, _ = p.communicate(timeout=300)
    finally:
        if p.stdin:
            p.stdin.close()
    uscita = uscita.decode("utf-8", "replace")
    falliti = giudica(f"{descrizione} ({time.monotonic() - inizio:.1f} s)", p.returncode, uscita,
                      stato_atteso, cercato, radice, prima, VIETATO)
    if base in ("messaggi.c", "riga_lunga.c") and len(uscita) > MAX_RAPPORTO:
        falliti += 1
        print(f"FALLITO {descrizione}: {len(uscita)} caratteri sul terminale")
    return falliti


def segnali(sorgenti, temporanee, radice, env):
    """Un segnale a ./verifica mentre un programma gira: pulizia, una riga, stato 2."""
    falliti = 0
    for segnale in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        prima = set(os.listdir(temporanee))
        p = subprocess.Popen([VERIFICA, "loop_forms", os.path.join(sorgenti, "ciclo.c")], stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env={**os.environ, **env})
        limite = time.monotonic() + 60
        while not rimasti(radice, solo_programmi=True) and time.monotonic() < limite:  # il programma gira
            time.sleep(0.05)
        p.send_signal(segnale)
        uscita, _ = p.communicate(timeout=60)
        falliti += giudica(f"{segnale.name} a ./verifica", p.returncode, uscita.decode("utf-8", "replace"), 2,
                           rf"Verifica interrotta \({segnale.name}\)\.", radice, prima)
    return falliti


def classe_ostile(sorgenti, temporanee, radice, env):
    """Una classe con un programma che scappa e uccide, accanto a uno giusto che
    supera ancora tutto; un nome di file con escape e a capo non falsa la tabella."""
    classe = os.path.join(radice, "classe")
    os.mkdir(classe)
    giusta = os.path.join(SOLUZIONI, "times_table.c")
    shutil.copy(os.path.join(sorgenti, "fuga.c"), os.path.join(classe, "aldo.c"))
    shutil.copy(giusta, os.path.join(classe, "anna.c"))
    shutil.copy(giusta, os.path.join(classe, "b\x1b[2J\nzeno.c    si'        6 su 6.c"))
    prima = set(os.listdir(temporanee))
    stato, uscita = verifica("--rapporti", os.path.join(radice, "rapporti"), "times_table", classe, env=env)
    cercato = (r"aldo\.c +si' +0 su 6 +n = 3\n"
               r"anna\.c +si' +6 su 6 +-\n"
               r"b\\x1b\[2J\\nzeno\.c    si'        6 su 6\.c +si' +6 su 6 +-\nI rapporti: .*\n$")
    return giudica("una classe con un programma che scappa e uccide", stato, uscita, 1, cercato, radice, prima)


def classe_chiusa(radice, normale):
    """Una classe in una cartella chiusa (700, di chi verifica da utente normale):
    anna e carla con la soluzione giusta (quella di carla con un segno che non
    deve uscire), bruno senza soluzione, che compila e fa girare quella di carla."""
    classe = os.path.join(radice, "classe_chiusa")
    with open(os.path.join(SOLUZIONI, "times_table.c")) as f:
        giusta = f.read()
    with open(os.path.join(radice, "sorgenti", "copia.c")) as f:
        copia = f.read()
    for studente, testo in (("anna", giusta), ("bruno", copia), ("carla", "/* SEGRETO-DEL-COMPAGNO */\n" + giusta)):
        os.makedirs(os.path.join(classe, studente))
        with open(os.path.join(classe, studente, "times_table.c"), "w") as f:
            f.write(testo)
    for dove, _, nomi in os.walk(classe):
        for n in [dove] + [os.path.join(dove, x) for x in nomi]:
            if normale:
                shutil.chown(n, normale, "nogroup" if normale == "nobody" else normale)
    os.chmod(classe, 0o700)
    return classe


def fra_due_onesti(classe, temporanee, radice, env, utente):
    """Chi copia siede fra due compagni onesti: loro superano tutto, lui niente,
    e nulla del compagno arriva ai rapporti."""
    rapporti = os.path.join(radice, f"rapporti-{utente or 'root'}")
    os.mkdir(rapporti)
    if utente:
        shutil.chown(rapporti, utente)
    prima = set(os.listdir(temporanee))
    stato, uscita = verifica("--rapporti", rapporti, classe, env=env, utente=utente)
    with open(os.path.join(rapporti, "risultati.html"), encoding="utf-8", errors="replace") as f:
        uscita += f.read()
    cercato = r"anna +6 su 6\nbruno +0 su 6\ncarla +6 su 6\n"
    return giudica(f"chi copia fra due compagni onesti, da {utente or 'root'}", stato, uscita, 1, cercato, radice,
                   prima, VIETATO)


def main():
    modi = {"soluzioni": soluzioni, "classe": classe, "suggerimenti": suggerimenti, "ostili": ostili, "serve": serve,
            "lettura": lettura}
    if len(sys.argv) != 2 or sys.argv[1] not in modi:
        print(__doc__)
        return 2
    if sys.argv[1] not in ("suggerimenti", "serve", "lettura") and (shutil.which("cc") is None or shutil.which("c++") is None):
        print("mancano cc o c++")
        return 1
    falliti = modi[sys.argv[1]]()
    if falliti is None:
        return SALTATA
    print(f"{falliti} falliti")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
