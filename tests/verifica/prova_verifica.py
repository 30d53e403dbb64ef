#!/usr/bin/env python3
"""Prove di ./verifica.

    soluzioni      soluzioni scritte come le scriverebbe uno studente
                   (soluzioni/, in C con printf e scanf): quelle giuste
                   superano tutti i casi, le varianti sbagliate apposta no, e
                   ciascuna con il suggerimento giusto
    classe         la tabella per il docente su una piccola classe
    ostili         programmi scritti per far danni (ostili/): ciascuno
                   giudicato, nessun processo rimasto, niente di estraneo sul
                   terminale; da root anche come utente normale
    serve          quello che lo script ./verifica installa, per ogni forma
                   degli argomenti
    comandi        la tabella dei comandi: l'esercizio dal nome del file, i
                   file di uno studente, i nomi sconosciuti
    guasti         la gabbia guasta o che non parte si dice, non si scambia per
                   il programma
    lettura        una risposta letta proprio mentre la verifica guarda se il
                   programma aspetta il terminale: non sembra ancora in attesa

Uso: prova_verifica.py soluzioni | classe | ostili | serve | lettura | comandi | guasti

(La tabella dei suggerimenti, una traccia per ogni tipo di difetto, e' una
prova del giudice: tests/unit/giudizio_test.cpp.)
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from percorsi import QUI, RADICE, OSTILI, SOLUZIONI, VERIFICA, VERIFICATORE  # noqa: E402
SALTATA = 77  # per CTest: la prova non si puo' fare qui

# Le soluzioni giuste, scritte come da uno studente (in C con printf e scanf,
# qualcuna in C++ con cin e cout): il file si chiama come l'esercizio.
GIUSTE = ["times_table.c", "mean_age.c", "value_lister.c", "random_until_zero.c", "mark_average.c", "loop_forms.c",
          "star_grid.c", "best_pair_mean.cpp", "even_in_range.c", "guess_game.c", "five_tries.c",
          "ascending_check.c"]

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

CONTROLLO_DI_FOPEN = """    if (file1 == NULL) {
        printf("Impossibile aprire il file");
        return 0;
    }
"""

CONDIZIONE = r" \(controlla la condizione del ciclo, < o <=, e da dove parte il contatore\)"

# La tabella dei suggerimenti: le varianti sbagliate apposta di una soluzione
# giusta, un difetto ciascuna, e che cosa deve dire il rapporto. (nome, file
# della soluzione, testo da cambiare, al suo posto, espressione da trovare nel
# rapporto[, nome del file da verificare, se e' un altro])
SBAGLIATE = [
    ("ciclo con un giro in meno", "times_table.c", "c <= n; c++", "c < n; c++",
     r"il ciclo fa un giro in meno: dopo «2\\t4\\t6\\t» doveva ancora scrivere «3\\t6\\t9\\t»" + CONDIZIONE),
    ("una colonna in meno", "times_table.c", "r <= n; r++", "r < n; r++",
     r"manca una colonna: la riga «1\\t2\\t» ha 2 colonne invece di 3"),
    ("le righe con <= invece di <", "star_grid.c", "i < n", "i <= n",
     r"il ciclo fa un giro in piu': dopo «\*\*\*» scrive ancora «\*\*\*»" + CONDIZIONE),
    ("gli asterischi con <= invece di <", "star_grid.c", "j < m", "j <= m",
     r"c'e' una colonna in piu': la riga «\*\*\*\*» ha 4 colonne invece di 3"),
    ("una coppia in piu'", "best_pair_mean.cpp", "i < n", "i <= n",
     r"il ciclo fa un giro in piu': dopo «x1·-->·x2·-->·» scrive ancora «x1·-->·x2·-->·»" + CONDIZIONE),
    ("una coppia in meno", "best_pair_mean.cpp", "i = 1; i < n", "i = 2; i < n",
     r"il ciclo fa un giro in meno: dopo «x1·-->·x2·-->·» doveva ancora scrivere «x1·-->·x2·-->·»" + CONDIZIONE),
    ("l'ultimo pari manca", "even_in_range.c", "i <= b", "i < b",
     r"il ciclo fa un giro in meno: dopo «8» doveva ancora scrivere «10»" + CONDIZIONE),
    ("venti tentativi invece di ventuno", "guess_game.c", "c <= 20", "c < 20",
     r"il ciclo fa un giro in meno: dopo «Tentativo·20·[^»]*» doveva ancora scrivere «Tentativo·21·"),
    ("manca lo spazio in fondo alla domanda", "times_table.c", 'fra 1 e 10 "', 'fra 1 e 10"',
     r"Suggerimento, in tutti i 6 casi: manca lo spazio alla fine della domanda\n"
     r"  NON SUPERATO  n = 1\n      Lo stesso difetto \(vedi sopra\)\.\n"),
    ("non compila", "times_table.c", "int n;", "int n",
     r"Errore di compilazione: times_table\.c non si compila"),
    ("\\n in fondo invece che in testa", "value_lister.c", r'"\nDato letto da file: %i"',
     r'"Dato letto da file: %i\n"',
     r"l'a capo \\n e' alla fine del messaggio invece che all'inizio: il testo vuole «\\nDato·letto·da·file:·4», "
     r"il programma scrive «Dato·letto·da·file:·4\\n»"),
    ("l'ultimo dato due volte con feof", "value_lister.c",
     'while (fscanf(file1, "%i", &num) == 1)\n        printf("\\nDato letto da file: %i", num);',
     'while (!feof(file1)) {\n        fscanf(file1, "%i", &num);\n        printf("\\nDato letto da file: %i", num);\n'
     '    }',
     r"la riga «Dato·letto·da·file:·15» e' scritta due volte: un ciclo con while \(!feof\(\.\.\.\)\)"),
    ("ciclo infinito con feof e un dato non numerico", "value_lister.c",
     'while (fscanf(file1, "%i", &num) == 1)',
     'while (!feof(file1))\n        if (fscanf(file1, "%i", &num) == 1)',
     r"NON SUPERATO  una x fra i numeri(.|\n)*il programma calcola da 1\.5 secondi(.|\n)*ciclo che non finisce"),
    ("%d dove il testo chiede %i", "value_lister.c", 'fscanf(file1, "%i", &num)', 'fscanf(file1, "%d", &num)',
     r"nel file ci sono numeri in ottale \(010 vale 8\) o in esadecimale \(0x10 vale 16\): fscanf li legge con %i, "
     r"non con %d"),
    ("fopen non controllato", "value_lister.c", CONTROLLO_DI_FOPEN, "",
     r"si e' interrotto con SIGSEGV quando il file dati\.dat non c'e': fopen rende NULL"),
    ("due decimali invece di sei", "mean_age.c", '"\\nEta media: %f"', '"\\nEta media: %.2f"',
     r"un numero con 2 decimali invece di 6: atteso 30\.333334, scritto 30\.33"),
    ("manca la domanda dentro il ciclo", "mean_age.c",
     "        contapersone++;\n        printf(\"\\nInserisci eta' --> \");",
     "        contapersone++;", r"manca la domanda «Inserisci·eta'·-->·»"),
    ("aspetta un tasto alla fine", "mean_age.c", "    return 0;", "    getchar();\n    getchar();\n    return 0;",
     r"aspetta ancora input dopo l'ultima risposta"),
    ("due a capo in fondo", "mean_age.c", "    return 0;", '    printf("\\n\\n");\n    return 0;',
     r"alla fine ci sono 2 a capo \\n in piu' \(se ne accetta uno solo\)"),
    ("stato di uscita 1", "mean_age.c", "    return 0;", "    return 1;",
     r"termina con stato 1: main deve restituire 0"),
    ("void main", "mean_age.c", "int main(void)", "void main(void)",
     r"main e' dichiarata void: il programma termina con uno stato a caso, non 0"),
    ("void main in C++", "best_pair_mean.cpp", "int main()", "void main()",
     r"Suggerimento: in C\+\+ main si scrive int main\(\)"),
    ("conio.h", "mean_age.c", "#include <stdio.h>", "#include <stdio.h>\n#include <conio.h>",
     r"Suggerimento: conio\.h \(getch, clrscr\) c'e' solo su Windows"),
    ("C++ in un file .c", "best_pair_mean.cpp", "#include <cstdio>", "#include <cstdio>",
     r"Suggerimento: il sorgente e' in C\+\+ \(iostream, cin, cout\), ma il file finisce con \.c", "best_pair_mean.c"),
    ("la «è» in UTF-8", "five_tries.c", r"La somma \xe8 %i", "La somma è %i",
     r"la «è» e' scritta in UTF-8, con due byte \(\\xc3\\xa8\), dove il testo vuole il solo byte \\xe8"),
    ("un voto decimale letto con %d", "mark_average.c", LETTURA_DEI_VOTI,
     LETTURA_DEI_VOTI.replace("float voto, ", "float ").replace("int contaVoti", "int voto, contaVoti")
     .replace("%f", "%d"),
     r"la domanda «Inserisci·il·voto·\(0·per·terminare\)-->» torna ancora e ancora senza aspettare la risposta: "
     r"la lettura non riesce con la risposta «6\.5».*serve %f"),
    ("scanf %lf in un float", "mark_average.c", 'scanf("%f", &voto);', 'scanf("%lf", &voto);',
     r'un numero letto con scanf\("%lf"\) in una variabile float: %lf e\' per i double, per un float serve %f'),
    ("il ciclo non legge piu'", "mean_age.c",
     "        printf(\"\\nInserisci eta' --> \");\n        scanf(\"%d\", &eta);",
     "        printf(\"\\nInserisci eta' --> \");",
     r"la domanda «Inserisci·eta'·-->·» torna ancora e ancora senza aspettare la risposta: il programma non legge "
     r"piu' le risposte\. Nel ciclo manca la lettura"),
    ("una pausa lunga fra due messaggi", "loop_forms.c", "    postcondizionale();",
     "    fflush(stdout);\n    extern unsigned sleep(unsigned);\n    sleep(3);\n    postcondizionale();",
     r"il programma e' fermo da 1\.5 secondi: non scrive, non calcola e non aspetta input dal terminale"),
    ("si interrompe", "random_until_zero.c", "    return 0;", "    *(volatile int *)0 = 1;\n    return 0;",
     r"si e' interrotto con SIGSEGV"),
    ("senza srand i numeri sono altri", "random_until_zero.c", "    srand(time(NULL));\n", "",
     r"un numero diverso"),
]

# Varianti che si accettano (con una nota, se c'e' da dire qualcosa): (nome,
# file, testo da cambiare, al suo posto, espressione da trovare nel rapporto).
ACCETTATE = [
    ("un a capo in fondo", "mean_age.c", "    return 0;", '    printf("\\n");\n    return 0;',
     r"Nota: alla fine il programma scrive un a capo \\n in piu': si accetta"),
    ("return 1 quando il file non si apre", "value_lister.c", CONTROLLO_DI_FOPEN,
     CONTROLLO_DI_FOPEN.replace("return 0;", "return 1;"), r"Casi superati: 15 su 15"),
    ("system(\"pause\") e fflush(stdin) alla Dev-C++", "mean_age.c", "    return 0;",
     '    fflush(stdin);\n    system("pause");\n    return 0;',
     r'Nota: system\("pause"\) su Linux non esiste'),
]


def esercizio_di(file):
    """L'esercizio di una soluzione: il nome del file senza l'estensione."""
    return os.path.splitext(os.path.basename(file))[0]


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
    import controllo
    esito = controllo.verifica_file(nome, file)
    righe = []
    controllo.scrivi_verifica(esito, righe.append)
    return (0 if esito.tutto_bene else 1), "\n".join(righe)


def variante(cartella, file, prima, dopo, come=None):
    """La soluzione `file` con il testo `prima` al posto di `dopo`, scritta in
    cartella (con il nome `come`, se e' dato)."""
    with open(os.path.join(SOLUZIONI, file), encoding="latin-1") as f:
        testo = f.read()
    assert prima in testo, f"{prima!r} non c'e' in {file}"
    sorgente = os.path.join(cartella, come or file)
    with open(sorgente, "w", encoding="utf-8" if "è" in dopo else "latin-1") as f:
        f.write(testo.replace(prima, dopo, 1))
    return sorgente


def soluzioni():
    falliti = 0
    for file in GIUSTE:
        nome = esercizio_di(file)
        stato, uscita = rapporto_di(nome, os.path.join(SOLUZIONI, file))
        casi = re.search(r"Casi superati: (\d+) su (\d+)", uscita)
        if stato != 0 or not casi or casi.group(1) != casi.group(2) or ("Nota" in uscita and nome != "guess_game"):
            falliti += 1
            print(f"FALLITO la soluzione giusta di {nome} non supera tutto:\n{uscita}")
        else:
            print(f"ok      la soluzione giusta di {nome}: {casi.group(0)}")
    with tempfile.TemporaryDirectory() as cartella:
        for riga in SBAGLIATE + ACCETTATE:
            descrizione, file, prima, dopo, cercato, *come = riga
            giusta = riga in ACCETTATE
            sorgente = variante(cartella, file, prima, dopo, *come)
            stato, uscita = rapporto_di(esercizio_di(file), sorgente)
            if stato != (0 if giusta else 1) or not re.search(cercato, uscita):
                falliti += 1
                print(f"FALLITO {descrizione} ({file}): stato {stato}, manca /{cercato}/ in\n{uscita}")
            else:
                print(f"ok      {descrizione} ({file})")
    return falliti


def istantanea(cartella):
    return sorted((n, os.stat(os.path.join(cartella, n)).st_mtime_ns, os.path.getsize(os.path.join(cartella, n)))
                  for n in os.listdir(cartella))


def classe():
    cartella = os.path.join(QUI, "classe")
    with open(os.path.join(QUI, "classe_attesa.txt")) as f:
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
    if righe[1:] != ["anna.c;times_table;si';6;6;;10", "bruno.c;times_table;si';0;6;n = 3;2",
                     "carla.cpp;times_table;no;0;6;;2", "dario.cpp;times_table;si';0;6;n = 3;2"]:
        falliti += 1
        print("FALLITO risultati.csv della tabella:\n" + "\n".join(righe))
    else:
        print("ok      risultati.csv della tabella")
    if istantanea(cartella) != prima:
        falliti += 1
        print("FALLITO la cartella della classe e' cambiata")
    return falliti


def guasti():
    """La gabbia che non si capisce o non parte si dice, non si scambia per un
    programma fermo: informazioni di bwrap guaste, e un bwrap che esce subito
    con il suo errore (due volte di fila)."""
    import controllo
    import esecuzione
    import gabbia
    falliti = 0
    g = object.__new__(gabbia.Gabbia)  # solo la lettura delle informazioni di bwrap
    for guaste in (b'{"child-pid": "x"}', b"non json", b'{"altro": 1}'):
        lettura, scrittura = os.pipe()
        os.write(scrittura, guaste)
        os.close(scrittura)
        try:
            g._leggi_info(lettura)
            falliti += 1
            print(f"FALLITO informazioni di bwrap guaste {guaste!r}: nessun errore")
        except gabbia.GabbiaGuasta as e:
            print(f"ok      informazioni di bwrap guaste {guaste!r}: {e}")
    if gabbia.senza_gabbia() is None:
        from terminale import Traccia
        non_partita = Traccia("finito", b"", [], 1, b"bwrap: Can't mount proc on /newroot/proc\n")
        import unittest.mock
        with unittest.mock.patch.object(esecuzione.terminale, "registra", return_value=non_partita):
            try:
                controllo.verifica_file("times_table", os.path.join(SOLUZIONI, "times_table.c"))
                falliti += 1
                print("FALLITO una gabbia che non parte: la verifica va avanti")
            except gabbia.GabbiaGuasta as e:
                print(f"ok      una gabbia che non parte si dice: {e}")
    return falliti


# La tabella dei comandi: (che cosa, argomenti, stato di uscita atteso, che
# cosa deve dire). {t} e' una cartella con media.c e mean-age.c (una soluzione
# giusta di mean_age con un altro nome) e studente/, i file di uno studente:
# mean_age.c giusto, times_table.c sbagliato, appunti.txt.
COMANDI = [
    ("il nome del file dice l'esercizio", ["{soluzioni}/mean_age.c"], 0,
     r"Verifico \S*mean_age\.c sui casi di mean_age:(.|\n)*Casi superati: 10 su 10"),
    ("un nome di file che non e' quello di un esercizio", ["{t}/media.c"], 2,
     r"^Il nome del file \S*media\.c non dice di quale esercizio e' la soluzione\.\n"
     r"Dai anche il nome dell'esercizio: ./verifica NOME \S*media\.c\n"),
    ("un nome di file vicino a quello di un esercizio", ["{t}/mean-age.c"], 2,
     r"^Il nome del file \S*mean-age\.c non dice di quale esercizio e' la soluzione \(forse mean_age\?\)"),
    ("un esercizio sconosciuto", ["mean_agee"], 2, r"^Esercizio sconosciuto: mean_agee \(forse mean_age\?\)\n\nUso:"),
    ("un esercizio sconosciuto con il file", ["mean_agee", "{t}/media.c"], 2,
     r"^Esercizio sconosciuto: mean_agee \(forse mean_age\?\)"),
    ("i file di uno studente, uno per esercizio", ["{t}/studente"], 1,
     r"Verifico \S*times_table\.c(.|\n)*Verifico \S*mean_age\.c(.|\n)*"
     r"File +Compilato +Casi superati +Primo caso non superato\n"
     r"times_table\.c +si' +0 su 6 +n = 3\nmean_age\.c +si' +10 su 10 +-\n"
     r"Non verificato: appunti\.txt: non e' un sorgente \.c o \.cpp\n$"),
    ("una regola del voto sbagliata", ["--scala", "10-2", "{t}/studente"], 2,
     r"^--scala 10-2: il primo voto deve essere piu' basso del secondo\.\n\nUso:"),
    ("il foglio dei voti senza le consegne di Moodle", ["--foglio", "{t}/voti.csv", "--rapporti", "{t}/r", "{t}/studente"], 2,
     r"^--foglio vale solo con le consegne scaricate da Moodle"),
    ("un'opzione della classe con un file solo", ["--manca", "no", "{soluzioni}/mean_age.c"], 2,
     r"^--manca vale solo con una cartella da verificare\."),
    ("la consegna", ["mean_age"], 0, r"^# mean_age: "),
    ("come si usa", [], 0, r"^Uso:\n  \./verifica FILE "),
]


def comandi():
    falliti = 0
    with tempfile.TemporaryDirectory() as t:
        giusta = os.path.join(SOLUZIONI, "mean_age.c")
        studente = os.path.join(t, "studente")
        os.mkdir(studente)
        for dove in ("media.c", "mean-age.c", "studente/mean_age.c"):
            shutil.copy(giusta, os.path.join(t, dove))
        variante(studente, "times_table.c", "c <= n; c++", "c < n; c++")
        with open(os.path.join(studente, "appunti.txt"), "w") as f:
            f.write("da fare\n")
        with open(os.path.join(t, "voti.csv"), "w") as f:
            f.write("\ufeffIdentifier,Grade,Feedback comments\nParticipant 1,,\n")
        for descrizione, argomenti, atteso, cercato in COMANDI:
            argomenti = [a.format(t=t, soluzioni=SOLUZIONI) for a in argomenti]
            stato, uscita = verifica(*argomenti)
            # dove bwrap non gira (un chroot) ./verifica lo dice su stderr, in fondo
            uscita = re.sub(r"^Attenzione: la gabbia \(bwrap\) qui non funziona .*\n", "", uscita, flags=re.M)
            if stato != atteso or not re.search(cercato, uscita):
                falliti += 1
                print(f"FALLITO {descrizione}: ./verifica {' '.join(argomenti)}: stato {stato} (atteso {atteso}), "
                      f"manca /{cercato}/ in\n{uscita}")
            else:
                print(f"ok      {descrizione}")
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
            (["uno.cpp"], []),  # il nome del file non e' quello di un esercizio
            (["classe/bruno/seed_demo.cpp"], ["gabbia", "c++", "orologio"]),  # il nome dice l'esercizio
            (["classe/anna"], ["gabbia", "cc"]),  # i file di uno studente
            (["moodle.zip"], ["gabbia", "c++"]),  # le consegne di Moodle: quello che c'e' nello zip
            (["seed_demo", "moodle.zip"], ["gabbia", "c++", "orologio"]),  # un esercizio: ogni sorgente
        ]
        import zipfile
        with zipfile.ZipFile(os.path.join(t, "moodle.zip"), "w") as z:
            z.writestr("Rossi Mario_7_assignsubmission_file/mean_age.cpp", "int main() {}\n")
            z.writestr("Bianchi Anna_8_assignsubmission_file_x.cpp", "int main() {}\n")
        falliti = 0
        for argomenti, atteso in casi:
            r = subprocess.run([sys.executable, os.path.join(VERIFICATORE, "verifica.py"), "--serve", *argomenti],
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


# --- i programmi ostili ------------------------------------------------------------

# (che cosa fa, esercizio, file in ostili/, che cosa deve dire il rapporto, stato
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
    sostituzioni = {b"@SEGRETO@": segreto, b"@FIFO@": "/proc/self/fd/1", b"@PROGETTO@": RADICE,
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
    cercato = r"anna +6 +6/6 +10\nbruno +0 +0/6 +2\ncarla +6 +6/6 +10\n"
    return giudica(f"chi copia fra due compagni onesti, da {utente or 'root'}", stato, uscita, 1, cercato, radice,
                   prima, VIETATO)


def main():
    modi = {"soluzioni": soluzioni, "classe": classe, "ostili": ostili, "serve": serve, "lettura": lettura,
            "comandi": comandi, "guasti": guasti}
    if len(sys.argv) != 2 or sys.argv[1] not in modi:
        print(__doc__)
        return 2
    if sys.argv[1] not in ("serve", "lettura") and (shutil.which("cc") is None or shutil.which("c++") is None):
        print("mancano cc o c++")
        return 1
    falliti = modi[sys.argv[1]]()
    if falliti is None:
        return SALTATA
    print(f"{falliti} falliti")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
