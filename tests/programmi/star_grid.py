"""star_grid: la griglia grande, scritta a blocchi, e chi legge l'uscita che se ne va."""
import os
import shutil
import subprocess
import tempfile

from processo import comando, esegui
from sistema import nel_sistema, salta_sotto_emulatore


def prova_griglia_grande(eseguibile):
    n, m = 3000, 4000
    uscita, errore, stato = esegui(comando(eseguibile), f"{n}\n{m}\n".encode())
    assert stato == 0 and errore == b"", (stato, errore[:200])
    assert uscita == nel_sistema(b"N--> M--> " + (b"*" * m + b"\n") * n), "griglia grande sbagliata"


def prova_scrittura_a_blocchi(eseguibile):
    """La griglia esce a blocchi, non con una scrittura per carattere."""
    uscita, errore, stato = esegui(comando(eseguibile), b"1000\n1000\n")
    assert stato == 0 and len(uscita) == len(nel_sistema(b"N--> M--> " + (b"*" * 1000 + b"\n") * 1000))
    salta_sotto_emulatore("griglia controllata; le scritture che strace vede sotto Wine sono"
                          " quelle di Wine, non del programma")
    if shutil.which("strace") is None:
        return  # senza strace basta il controllo del contenuto qui sopra
    # LeakSanitizer non funziona sotto ptrace: nella compilazione con i
    # sanitizer va spento per questa sola esecuzione.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    with tempfile.TemporaryDirectory() as cartella:
        traccia = os.path.join(cartella, "traccia")
        with open(os.path.join(cartella, "uscita"), "wb") as f:
            subprocess.run(["strace", "-f", "-e", "trace=write", "-o", traccia, eseguibile],
                           input=b"1000\n1000\n", stdout=f, stderr=subprocess.DEVNULL, env=env,
                           timeout=120, check=True)
        with open(traccia) as t:
            scritture = sum(1 for riga in t if "write(1," in riga)
    assert 0 < scritture <= 1000, f"{scritture} scritture per circa un milione di caratteri"


def prova_pipe_chiusa(eseguibile):
    """Come "star_grid | head -c 20": chi legge se ne va dopo 20 byte. Il
    programma finisce da se', con stato 0 (non ucciso da SIGPIPE) e nulla sullo
    standard error."""
    with tempfile.TemporaryFile() as errore:
        p = subprocess.Popen(comando(eseguibile), stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errore)
        try:
            p.stdin.write(b"3000\n4000\n")  # 12 MB di griglia: molto piu' di quanto sta in una pipe
            p.stdin.close()
            inizio = p.stdout.read(20)
            p.stdout.close()
            stato = p.wait(timeout=120)
        finally:
            if p.poll() is None:
                p.kill()
                p.wait()
        errore.seek(0)
        scritto = errore.read(200)
        assert inizio == b"N--> M--> " + b"*" * 10, inizio
        assert (stato, scritto) == (0, b""), f"stato {stato} (atteso 0), standard error {scritto!r}"


PROVE = [prova_griglia_grande, prova_scrittura_a_blocchi, prova_pipe_chiusa]
