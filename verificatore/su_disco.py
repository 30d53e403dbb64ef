"""Dove vanno i rapporti di una classe: i file scritti in modo che compaiano
interi o non cambino, i nomi di file fatti dai nomi degli studenti, la
cartella dei rapporti di ogni studente. Che cosa c'e' dentro lo dicono
rapporti.py (CSV, griglia) e pagina.py (le pagine)."""

import os
import re
import shutil
import tempfile

import pagina
import rapporti


def sta_dentro(cartella, altra):
    """Vero se `cartella` e' `altra` o sta dentro di essa (collegamenti risolti)."""
    a, b = os.path.realpath(cartella), os.path.realpath(altra)
    return os.path.commonpath([a, b]) == b


def maschera():
    """La umask del processo (per leggerla la si cambia e la si rimette)."""
    m = os.umask(0)
    os.umask(m)
    return m


def scrivi_file(percorso, contenuto):
    """Scrive il file in modo che compaia intero o non cambi, con i permessi
    di un file nuovo qualsiasi."""
    fd, provvisorio = tempfile.mkstemp(dir=os.path.dirname(percorso) or ".", prefix="." + os.path.basename(percorso))
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(contenuto)
        os.chmod(provvisorio, 0o666 & ~maschera())
        os.replace(provvisorio, percorso)
    except BaseException:
        os.unlink(provvisorio)
        raise


def nome_di_file(nome, massimo=60):
    """Un nome di file sicuro fatto dal nome di uno studente: lettere, cifre,
    spazi e pochi segni; mai un separatore, mai un punto davanti."""
    nome = re.sub("_+", "_", "".join(c if c.isalnum() or c in " -'," else "_" for c in nome))
    nome = " ".join(nome.split())[:massimo].strip(" _")
    return nome or "studente"


def nomi_di_file(nomi):
    """{nome: nome di file} sicuri e diversi fra loro, anche senza distinguere
    maiuscole e minuscole (per chi li copia su Windows)."""
    usati, fatti = set(), {}
    for n in nomi:
        base = nome_di_file(n)
        scelto, k = base, 2
        while scelto.casefold() in usati:
            scelto, k = f"{base} {k}", k + 1
        usati.add(scelto.casefold())
        fatti[n] = scelto
    return fatti


def scrivi_cartella(percorso, file):
    """La cartella con questi file ({nome: contenuto}) e nient'altro: si
    prepara accanto e prende il posto di quella di prima in un colpo."""
    accanto = tempfile.mkdtemp(dir=os.path.dirname(percorso) or ".", prefix="." + os.path.basename(percorso))
    try:
        for nome, contenuto in file.items():
            scrivi_file(os.path.join(accanto, nome), contenuto)
        os.chmod(accanto, 0o777 & ~maschera())
        vecchia = None
        if os.path.isdir(percorso) and not os.path.islink(percorso):
            vecchia = tempfile.mkdtemp(dir=os.path.dirname(percorso) or ".", prefix=".vecchia-")
            os.rename(percorso, os.path.join(vecchia, "x"))
        os.rename(accanto, percorso)
        if vecchia:
            shutil.rmtree(vecchia, ignore_errors=True)
    except BaseException:
        shutil.rmtree(accanto, ignore_errors=True)
        raise


def scrivi_rapporti(r, cartella, classe=False, altri=()):
    """Scrive risultati.csv e risultati.html in `cartella` (creata se manca;
    None o "": quella corrente); con classe=True anche risultati-studenti.csv
    e, in studenti/, il rapporto di ogni studente; poi gli `altri` file
    ((nome, contenuto)). Ognuno compare intero o non cambia. Rende i percorsi."""
    cartella = cartella or ""
    os.makedirs(cartella or ".", exist_ok=True)
    file = [(rapporti.CSV, rapporti.csv(r))]
    if classe:
        file.append((rapporti.CSV_STUDENTI, rapporti.csv_studenti(r)))
    file += [(rapporti.HTML, pagina.pagina(r).encode("utf-8"))] + list(altri)
    scritti = []
    for nome, contenuto in file:
        scrivi_file(os.path.join(cartella, nome), contenuto)
        scritti.append(os.path.join(cartella, nome))
    if classe:
        nomi = nomi_di_file(r.studenti)
        scrivi_cartella(os.path.join(cartella, rapporti.STUDENTI),
                        {nomi[s] + ".html": pagina.pagina_studente(r, s).encode("utf-8") for s in r.studenti})
        scritti.append(os.path.join(cartella, rapporti.STUDENTI) + os.sep)
    return scritti
