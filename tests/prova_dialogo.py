#!/usr/bin/env python3
"""Il banco di prova stesso: deve accorgersi dei difetti che cerca, senza restare
appeso. Si lancia con finti programmi (script Python) che sbagliano apposta."""

import os
import subprocess
import sys
import tempfile
import time

QUI = os.path.dirname(os.path.abspath(__file__))

# Ogni finto programma scrive la domanda "N? ", legge una riga e risponde.
FINTI = {
    "giusto": "w('N? '); f(); r(); w('ok')",
    "senza_svuotare": "w('N? '); r(); w('ok'); f()",  # la domanda resta nel buffer
    "scrive_su_stderr": "w('N? '); f(); r(); w('ok'); sys.stderr.write('x')",
    "stato_uno": "w('N? '); f(); r(); w('ok'); f(); sys.exit(1)",
    "uscita_diversa": "w('N? '); f(); r(); w('ko')",
    "non_finisce": "w('N? '); f(); r(); w('ok'); f(); time.sleep(60)",
}
TESTA = ("import sys, time\nw = sys.stdout.write\nf = sys.stdout.flush\n"
         "r = sys.stdin.readline\n")


def main():
    with tempfile.TemporaryDirectory() as d:
        for nome, corpo in FINTI.items():
            percorso = os.path.join(d, nome)
            with open(percorso, "w") as f:
                f.write(f"#!{sys.executable}\n{TESTA}{corpo}\n")
            os.chmod(percorso, 0o755)
            with open(os.path.join(d, nome + ".casi.txt"), "w") as f:
                f.write("programma: uno\n  N?\\x20{5}ok\n")

        env = dict(os.environ, ATTESA="1", DURATA_MASSIMA="3")
        env.pop("PYTHONUNBUFFERED", None)  # i finti programmi devono avere un buffer vero
        sbagli = []
        falliti = set()
        for nome in FINTI:
            prima = len(sbagli)
            inizio = time.monotonic()
            r = subprocess.run([sys.executable, os.path.join(QUI, "dialogo.py"), d,
                                os.path.join(d, nome + ".casi.txt")],
                               capture_output=True, text=True, env=env, timeout=30)
            durata = time.monotonic() - inizio
            atteso = 0 if nome == "giusto" else 1
            if r.returncode != atteso:
                sbagli.append(f"{nome}: stato {r.returncode}, atteso {atteso}\n{r.stdout}{r.stderr}")
            if nome == "senza_svuotare" and "non e' ancora arrivato" not in r.stdout:
                sbagli.append(f"{nome}: manca la spiegazione dell'attesa\n{r.stdout}")
            if durata > 15:
                sbagli.append(f"{nome}: il banco di prova ci ha messo {durata:.1f} s")
            if len(sbagli) > prima:
                falliti.add(nome)
        for s in sbagli:
            print(s)
        print(f"{len(FINTI) - len(falliti)} passed, {len(falliti)} failed")
        return 1 if sbagli else 0


if __name__ == "__main__":
    sys.exit(main())
