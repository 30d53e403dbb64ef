"""greeting_writer: prova.txt che non si puo' aprire o scrivere, e il file che
resta com'era."""
import os
import stat
import tempfile

from processo import comando, esegui
from sistema import A_CAPO, caso, file_scritti_sbagliati, nel_sistema, salta_sotto_emulatore

RIUSCITA = b"\nScrittura avvenuta correttamente"
ERRORE_APERTURA = "\nErrore apertura file"
ERRORE_SCRITTURA = "\nErrore nella scrittura del file"
SCRITTO = {"prova.txt": b"Ciao Vorkelo\nCome stai\n"}


def solo(*nomi):
    """Dopo il programma nella cartella ci sono solo questi nomi."""
    def controlla(cartella):
        assert sorted(os.listdir(cartella)) == sorted(nomi), os.listdir(cartella)
    return controlla


def collega(destinazione):
    def prepara(cartella):
        os.symlink(destinazione, os.path.join(cartella, "prova.txt"))
    return prepara


def disco_pieno(cartella):
    salta_sotto_emulatore("Windows non ha /dev/full, e sotto Wine l'errore di scrittura"
                          " su quel dispositivo non arriva al programma")
    collega("/dev/full")(cartella)


def cartella_al_posto_del_file(cartella):
    os.mkdir(os.path.join(cartella, "prova.txt"))


def cartella_prova_intatta(cartella):
    solo("prova.txt")(cartella)
    assert os.path.isdir(os.path.join(cartella, "prova.txt"))
    assert os.listdir(os.path.join(cartella, "prova.txt")) == []


def due_volte_restano_due_righe(eseguibile):
    with tempfile.TemporaryDirectory() as cartella:
        for volta in (1, 2):
            uscita, errore, stato = esegui(comando(eseguibile), cartella=cartella)
            assert (uscita, errore, stato) == (nel_sistema(RIUSCITA), b"", 0), \
                (volta, uscita, errore, stato)
            sbagliato = file_scritti_sbagliati(caso("", "", scritti=SCRITTO), cartella, A_CAPO)
            assert sbagliato is None, (volta, sbagliato)


def file_in_sola_lettura_resta_com_era(eseguibile):
    if os.geteuid() == 0:  # root scrive comunque: qui non c'e' nulla da provare
        return
    with tempfile.TemporaryDirectory() as cartella:
        percorso = os.path.join(cartella, "prova.txt")
        with open(percorso, "wb") as f:
            f.write(b"da non toccare\n")
        os.chmod(percorso, stat.S_IRUSR)
        uscita, errore, stato = esegui(comando(eseguibile), cartella=cartella)
        assert (uscita, errore, stato) == (nel_sistema(ERRORE_APERTURA.encode()), b"", 0), \
            (uscita, errore, stato)
        with open(percorso, "rb") as f:
            assert f.read() == b"da non toccare\n"


CASI = [
    # il disco pieno: l'errore arriva alla scrittura o alla chiusura, non all'apertura
    caso("prova.txt porta a /dev/full", ERRORE_SCRITTURA, prepara=disco_pieno),
    # non si apre: nessun file scritto da nessuna parte
    caso("una cartella con il nome del file", ERRORE_APERTURA,
         prepara=cartella_al_posto_del_file, dopo=cartella_prova_intatta),
    caso("prova.txt porta in una cartella che non c'e'", ERRORE_APERTURA,
         prepara=collega("manca/prova.txt"), dopo=solo("prova.txt")),
]
PROVE = [due_volte_restano_due_righe, file_in_sola_lettura_resta_com_era]
