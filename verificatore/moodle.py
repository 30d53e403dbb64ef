"""Moodle, un Compito (Assignment) come lo da' e come lo riprende: lo zip di
"Scarica tutte le consegne", il foglio dei voti da compilare offline e lo zip
dei file di commento.

Lo scaricamento (Moodle 4.1 e seguenti; prima la cartella finiva con "_"):

    NOME COGNOME_ID_assignsubmission_file/originale.c      una cartella per studente
    NOME COGNOME_ID_assignsubmission_file_originale.c      tutto in una cartella
    NOME COGNOME_ID_assignsubmission_onlinetext/onlinetext.html

NOME COGNOME ha i "_" cambiati in spazi ("Participant" se la valutazione e'
anonima); ID e' il numero del partecipante, lo stesso del foglio dei voti
("Participant 12345"). Uno zip che viene da fuori e' un nemico: si scompatta
solo dentro la cartella data, senza seguire ne' creare collegamenti, con
limiti di dimensione, di rapporto di compressione e di numero di voci.

Il foglio dei voti: CSV con la virgola, UTF-8 con BOM; le colonne si
riconoscono dal testo esatto dell'intestazione, nella lingua del sito; ogni
riga ha tante colonne quante l'intestazione. Si riscrive uguale, cambiando
solo il voto e il commento delle righe degli studenti verificati.

I file di commento: ogni nome si divide ai "_" in al piu' 5 pezzi,
NOME_ID_TIPO_PLUGIN_resto, come nello scaricamento; Moodle da' il file
"resto" allo studente ID. Le voci che cominciano con "." o "~" le salta.
"""

import csv
import io
import os
import re
import stat
import zipfile
from dataclasses import dataclass
from typing import List, Optional

# --- lo zip, scompattato senza fidarsi ----------------------------------------------


@dataclass(frozen=True)
class LimitiZip:
    voci: int  # voci (file e cartelle) al piu'
    totale: int  # byte scompattati in tutto
    voce: int  # byte di una voce
    rapporto: int  # byte scompattati per byte compresso, per una voce grande


# Lo scaricamento di una classe: qualche centinaio di file piccoli (ma anche
# le foto che qualcuno allega). Lo zip di uno studente: i suoi sorgenti.
SCARICAMENTO = LimitiZip(voci=20000, totale=512 << 20, voce=64 << 20, rapporto=200)
DI_UNO_STUDENTE = LimitiZip(voci=1000, totale=32 << 20, voce=8 << 20, rapporto=200)
PICCOLA = 64 << 10  # sotto questa dimensione il rapporto di compressione non conta


class ZipRifiutato(Exception):
    """Lo zip non si apre, o tutto intero supera un limite: il perche'."""


def nome_della_voce(info):
    """Il nome di una voce come l'ha scritto chi ha fatto lo zip: in UTF-8 anche
    se lo zip non lo dice (lo fanno molti programmi), se no come lo legge zipfile."""
    nome = info.filename
    if not info.flag_bits & 0x800:
        try:
            nome = nome.encode("cp437").decode("utf-8")
        except (UnicodeEncodeError, UnicodeDecodeError):
            pass
    return nome


def perche_no(nome, info):
    """Perche' la voce non si scompatta (una frase), o None se va bene."""
    if "\0" in nome:
        return "il nome contiene un carattere nullo"
    if "\\" in nome:
        return "il nome contiene \\"
    if nome.startswith("/") or re.match(r"[A-Za-z]:", nome):
        return "e' un percorso assoluto"
    parti = nome.rstrip("/").split("/")
    if any(p in ("", ".", "..") for p in parti):
        return "il percorso esce dalla cartella (o ha parti vuote)"
    if any(len(p.encode("utf-8", "surrogateescape")) > 255 for p in parti) or len(parti) > 32:
        return "il nome e' troppo lungo"
    if info.flag_bits & 0x1:
        return "e' protetto da una password"
    tipo = stat.S_IFMT(info.external_attr >> 16) if info.create_system == 3 else 0
    if tipo == stat.S_IFLNK:
        return "e' un collegamento simbolico"
    if tipo not in (0, stat.S_IFREG, stat.S_IFDIR):
        return "e' un file speciale"
    return None


def scompatta(zip_, cartella, limiti):
    """Scompatta lo zip (un percorso) nella cartella, che c'e' gia' ed e'
    vuota: rende [(nome della voce, perche' non si e' scompattata)]. Solleva
    ZipRifiutato se lo zip non si apre o passa il numero di voci o la
    dimensione in tutto."""
    try:
        z = zipfile.ZipFile(zip_)
    except (zipfile.BadZipFile, OSError, ValueError):
        raise ZipRifiutato("non e' uno zip che si possa aprire (rovinato, o di un altro tipo?)") from None
    scartate = []
    with z:
        voci = z.infolist()
        if len(voci) > limiti.voci:
            raise ZipRifiutato(f"ha {len(voci)} voci, piu' delle {limiti.voci} che si scompattano")
        dichiarati = sum(v.file_size for v in voci)
        if dichiarati > limiti.totale:
            raise ZipRifiutato(f"scompattato sarebbe di {dichiarati >> 20} MB, piu' dei {limiti.totale >> 20} "
                               "che si scompattano")
        scritti = 0
        for info in voci:
            nome = nome_della_voce(info)
            motivo = perche_no(nome, info)
            if motivo is None and not info.is_dir():
                if info.file_size > limiti.voce:
                    motivo = f"e' troppo grande ({info.file_size >> 20} MB)"
                elif info.file_size > PICCOLA and info.file_size > limiti.rapporto * max(info.compress_size, 1):
                    motivo = "e' compresso troppo (una bomba?)"
            if motivo is None:
                try:
                    scritti += estrai(z, info, nome, cartella, min(limiti.voce, limiti.totale - scritti))
                except (OSError, zipfile.BadZipFile, EOFError, ValueError, RuntimeError,
                        NotImplementedError) as e:
                    motivo = ("non si scompatta" + (f" ({e.strerror})" if isinstance(e, OSError) and e.strerror
                                                    else ""))
            if motivo is not None:
                scartate.append((nome, motivo))
    return scartate


class TroppoGrande(OSError):
    pass


def apri_sotto(cartella, parti):
    """Il descrittore della cartella cartella/parti..., create se mancano,
    senza mai seguire un collegamento."""
    fd = os.open(cartella, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW)
    try:
        for p in parti:
            try:
                os.mkdir(p, 0o755, dir_fd=fd)
            except FileExistsError:
                pass
            nuovo = os.open(p, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW, dir_fd=fd)
            os.close(fd)
            fd = nuovo
        return fd
    except BaseException:
        os.close(fd)
        raise


def estrai(z, info, nome, cartella, massimo):
    """Scrive la voce (una cartella, o un file nuovo: uno che c'e' gia' non si
    tocca) e rende quanti byte ha scritto, al piu' `massimo`."""
    parti = nome.rstrip("/").split("/")
    if info.is_dir():
        os.close(apri_sotto(cartella, parti))
        return 0
    fd_cartella = apri_sotto(cartella, parti[:-1])
    try:
        fd = os.open(parti[-1], os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, 0o644, dir_fd=fd_cartella)
    except FileExistsError:
        os.close(fd_cartella)
        raise OSError(0, "c'e' gia' una voce con lo stesso nome") from None
    scritti = 0
    try:
        with z.open(info) as dentro, os.fdopen(fd, "wb") as fuori:
            while True:
                pezzo = dentro.read(1 << 16)
                if not pezzo:
                    break
                scritti += len(pezzo)
                if scritti > massimo:
                    raise TroppoGrande(0, "e' piu' grande di quanto dice lo zip")
                fuori.write(pezzo)
    except BaseException:
        os.unlink(parti[-1], dir_fd=fd_cartella)
        raise
    finally:
        os.close(fd_cartella)
    return scritti


# --- i nomi dello scaricamento -----------------------------------------------------------

@dataclass(frozen=True)
class Voce:
    """Una voce dello scaricamento che Moodle ha chiamato NOME_ID_TIPO_PLUGIN[_resto]."""
    nome: str  # il nome completo dello studente ("Participant" se anonimo)
    id: str  # il numero del partecipante
    plugin: str  # "file", "onlinetext", ...
    resto: str  # il nome originale del file (scaricamento in una cartella sola), o ""


def voce_di_moodle(nome):
    """La Voce di un nome dello scaricamento, o None se non e' di Moodle."""
    pezzi = nome.split("_", 4)
    if (len(pezzi) < 4 or not pezzi[0].strip() or not re.fullmatch(r"\d+", pezzi[1])
            or pezzi[2] != "assignsubmission" or not re.fullmatch(r"[a-z0-9]+", pezzi[3])):
        return None
    return Voce(pezzi[0], pezzi[1], pezzi[3], pezzi[4] if len(pezzi) == 5 else "")


# --- i file di commento ----------------------------------------------------------------

def nome_per_moodle(nome):
    """Un nome di studente da mettere in un nome di file per Moodle: niente
    "_" (divide i pezzi), niente separatori di percorso o caratteri di
    controllo, non comincia con "." o "~" (Moodle salterebbe il file)."""
    nome = "".join(" " if c in "_/\\" or not c.isprintable() else c for c in nome)
    nome = " ".join(nome.split()).lstrip(".~ ")[:80].strip()
    return nome or "studente"


def nome_del_commento(nome, id_, file="rapporto.html"):
    """Il nome, nello zip dei commenti, del file che Moodle da' allo studente ID."""
    return f"{nome_per_moodle(nome)}_{id_}_assignsubmission_file_{file}"


def zip_dei_commenti(rapporti):
    """Lo zip per "Carica piu' file di commento in uno zip": rapporti e'
    [(nome dello studente, ID, contenuto del suo rapporto in byte)]."""
    dati = io.BytesIO()
    with zipfile.ZipFile(dati, "w", zipfile.ZIP_DEFLATED) as z:
        for nome, id_, contenuto in rapporti:
            info = zipfile.ZipInfo(nome_del_commento(nome, id_), date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = (stat.S_IFREG | 0o644) << 16
            z.writestr(info, contenuto)
    return dati.getvalue()


# --- il foglio dei voti -------------------------------------------------------------------

# Le intestazioni che servono, come le scrive Moodle in inglese; con Moodle in
# un'altra lingua il docente le copia dal suo foglio (--colonne).
IDENTIFICATIVO, VOTO, COMMENTI = "Identifier", "Grade", "Feedback comments"
VOTO_MASSIMO = "Maximum grade"


class FoglioSbagliato(Exception):
    """Il foglio non e' quello che Moodle scrive: il perche'."""


@dataclass
class Foglio:
    intestazione: List[str]
    righe: List[List[str]]
    a_capo: str  # "\r\n" o "\n", come nel foglio
    tutto_fra_virgolette: bool  # Moodle mette ogni campo fra virgolette?
    colonna_id: int
    colonna_voto: int
    colonna_commenti: Optional[int]  # None: il sito non ha i commenti
    colonna_massimo: Optional[int]


def leggi_foglio(contenuto, colonne=(IDENTIFICATIVO, VOTO, COMMENTI)):
    """Il Foglio dai byte del file scaricato da Moodle."""
    if contenuto.startswith(b"\xef\xbb\xbf"):
        contenuto = contenuto[3:]
    try:
        testo = contenuto.decode("utf-8")
    except UnicodeDecodeError:
        raise FoglioSbagliato("non e' in UTF-8 (e' stato aperto e salvato con un altro programma?)") from None
    righe = list(csv.reader(io.StringIO(testo, newline="")))
    if not righe:
        raise FoglioSbagliato("e' vuoto")
    intestazione = righe[0]
    mancano = [c for c in colonne[:2] if c not in intestazione]
    if mancano:
        raise FoglioSbagliato("non ha " + " ne' ".join(f'la colonna "{c}"' for c in mancano)
                              + " (le colonne sono: " + ", ".join(f'"{c}"' for c in intestazione) + ")")
    storte = [k + 1 for k, r in enumerate(righe) if len(r) != len(intestazione)]
    if storte:
        raise FoglioSbagliato(f"la riga {storte[0]} ha un numero di colonne diverso dall'intestazione")
    commenti = colonne[2] if len(colonne) > 2 else None
    massimo = [k for k, x in enumerate(intestazione) if x.strip().casefold() == VOTO_MASSIMO.casefold()]
    return Foglio(intestazione, righe[1:], "\r\n" if "\r\n" in testo else "\n", testo.startswith('"'),
                  intestazione.index(colonne[0]), intestazione.index(colonne[1]),
                  intestazione.index(commenti) if commenti in intestazione else None, (massimo or [None])[0])


def id_della_riga(foglio, riga):
    """Il numero del partecipante di una riga ("Participant 12345" -> "12345")."""
    m = re.search(r"(\d+)\s*$", riga[foglio.colonna_id])
    return m.group(1) if m else None


def separatore_decimale(foglio):
    """Il separatore dei decimali del sito: quello dei voti gia' scritti nel
    foglio; se non ce ne sono, il punto con le intestazioni inglesi, se no la
    virgola (l'italiano)."""
    for riga in foglio.righe:
        for k in (foglio.colonna_voto, foglio.colonna_massimo):
            if k is not None:
                m = re.fullmatch(r"\s*\d+([.,])\d+\s*", riga[k])
                if m:
                    return m.group(1)
    return "." if foglio.intestazione[foglio.colonna_voto] == VOTO else ","


def voto_massimo(foglio):
    """Il voto massimo del compito, se il foglio lo dice."""
    if foglio.colonna_massimo is None:
        return None
    for riga in foglio.righe:
        try:
            return float(riga[foglio.colonna_massimo].strip().replace(",", "."))
        except ValueError:
            continue
    return None


def scrivi_foglio(foglio, voti):
    """Il foglio con il voto e il commento di chi e' in `voti` ({ID: (voto
    gia' scritto, commento)}); ogni altra cosa com'era. In byte, con il BOM."""
    uscita = io.StringIO()
    w = csv.writer(uscita, lineterminator=foglio.a_capo,
                   quoting=csv.QUOTE_ALL if foglio.tutto_fra_virgolette else csv.QUOTE_MINIMAL)
    w.writerow(foglio.intestazione)
    for riga in foglio.righe:
        riga = list(riga)
        id_ = id_della_riga(foglio, riga)
        if id_ in voti:
            voto, commento = voti[id_]
            riga[foglio.colonna_voto] = voto
            if foglio.colonna_commenti is not None:
                riga[foglio.colonna_commenti] = commento
        w.writerow(riga)
    return b"\xef\xbb\xbf" + uscita.getvalue().encode("utf-8")

