import os
import select
import subprocess
import tempfile
import time

from dialogo import caso

D = "\nInserisci il numero (1 - 100) --> "
OLTRE = "Errore, numero >100, il numero non verra' conteggiato "
NEGATIVO = "Errore, numero <0 Il programma verra' terminato. "
FINE = "Fine del programma."


def sessione(nome, risposte, chiusura, somma, conta):
    """Le risposte battute una per una; per ogni numero accettato la somma corrente."""
    t, s = "", 0
    for n in risposte:
        t += f"{D}{{{n}}}"
        if n > 100:
            t += OLTRE
        else:
            s += n
            t += f"\nsomma= {s}"
    assert s == somma  # il caso stesso deve tornare
    return caso(nome, f"{t}{D}{{{chiusura}}}"
                      f"{FINE if chiusura == 0 else NEGATIVO}\nsomma finale= {somma}\nNumeri inseriti= {conta}")


def molte_risposte(eseguibile, risposta, volte, ultima, durata=900):
    """Il programma con `volte` risposte uguali e poi `ultima`. L'uscita (oltre un
    GB) non si tiene: rende quanti a capo ha scritto, la coda, lo standard error
    e lo stato."""
    with tempfile.TemporaryDirectory() as cartella:
        nome = os.path.join(cartella, "ingresso")
        with open(nome, "wb") as f:
            f.write(risposta * volte + ultima)
        with open(nome, "rb") as ingresso, tempfile.TemporaryFile() as errore:
            p = subprocess.Popen([eseguibile], cwd=cartella, stdin=ingresso,
                                 stdout=subprocess.PIPE, stderr=errore)
            a_capo, coda = 0, b""
            scadenza = time.monotonic() + durata
            try:
                while True:
                    assert time.monotonic() < scadenza, "il programma non e' terminato in tempo"
                    if not select.select([p.stdout], [], [], 1)[0]:
                        continue
                    dati = os.read(p.stdout.fileno(), 1 << 20)
                    if not dati:
                        break
                    a_capo += dati.count(b"\n")
                    coda = (coda + dati)[-300:]
                stato = p.wait(max(1, scadenza - time.monotonic()))
            finally:
                if p.poll() is None:
                    p.kill()
                    p.wait()
            errore.seek(0)
            return a_capo, coda, errore.read(), stato


def somma_oltre_i_32_bit(eseguibile):
    # 21474837 volte 100 fa 2147483700, piu' del massimo int: somme e conteggio
    # restano giusti fino in fondo
    volte = 21474837
    a_capo, coda, errore, stato = molte_risposte(eseguibile, b"100\n", volte, b"0\n")
    assert stato == 0 and errore == b"", (stato, errore[:200])
    fine = (f"\nsomma= {100 * volte}{D}{FINE}\nsomma finale= {100 * volte}"
            f"\nNumeri inseriti= {volte}").encode("latin-1")
    assert coda.endswith(fine), coda
    assert a_capo == 2 * volte + 3, a_capo


CASI = [
    sessione("5, 100, 0", [5, 100], 0, 105, 2),
    sessione("101 si rifiuta e non conta", [101, 7], 0, 7, 1),
    sessione("il piu' grande intero si rifiuta", [2147483647, 100, 1], 0, 101, 2),
    sessione("1 e' accettato", [1, 1, 1], 0, 3, 3),
    sessione("negativo alla prima risposta", [], -3, 0, 0),
    sessione("zero alla prima risposta", [], 0, 0, 0),
    sessione("negativo dopo alcuni numeri", [40, 150, 60], -1, 100, 2),
    sessione("il piu' piccolo intero termina", [9], -2147483648, 9, 1),
    caso("risposte non valide si chiedono di nuovo",
         f"{D}{{cento}}\nRisposta non valida, riprova{D}{{1e2}}\nsomma= 1"
         f"{D}\nRisposta non valida, riprova{D}{{0}}{FINE}\nsomma finale= 1\nNumeri inseriti= 1"),
    caso("input finito", f"{D}{{5}}\nsomma= 5{D}\nInput terminato"),
    somma_oltre_i_32_bit,
]
