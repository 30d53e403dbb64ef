"""Chromium senza finestra, guidato con il suo protocollo (DevTools) su due
pipe: per le prove della pagina dei risultati, che si carica, si legge dal
DOM, si clicca e si fotografa come farebbe una persona.

    with Browser() as b:
        b.apri("file:///.../risultati.html")
        b.valuta("document.title")
"""

import base64
import fcntl
import json
import os
import select
import shutil
import subprocess
import tempfile
import time

# Senza rete e senza servizi di Google: nessun tentativo di collegarsi.
OPZIONI = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--disable-extensions", "--disable-default-apps", "--mute-audio", "--hide-scrollbars",
           "--remote-debugging-pipe"]
ATTESA = 30  # secondi per ogni risposta del browser


class ErroreBrowser(Exception):
    pass


def chromium():
    return shutil.which("chromium") or shutil.which("chromium-browser")


def in_alto(fd):
    alto = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return alto


class Browser:
    def __init__(self, larghezza=1000, altezza=800):
        eseguibile = chromium()
        if eseguibile is None:
            raise ErroreBrowser("manca chromium (Debian: apt-get install chromium)")
        self.profilo = tempfile.mkdtemp(prefix="prova-browser-")
        # Il browser legge i comandi dal descrittore 3 e scrive sul 4; qui le
        # due estremita' stanno sopra il 10, cosi' spostarle non ne copre una.
        comandi_r, self.comandi = map(in_alto, os.pipe())
        self.risposte, risposte_w = map(in_alto, os.pipe())

        def descrittori():
            os.dup2(comandi_r, 3)
            os.dup2(risposte_w, 4)

        self.processo = subprocess.Popen(
            [eseguibile, *OPZIONI, f"--user-data-dir={self.profilo}", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=descrittori, start_new_session=True)
        os.close(comandi_r)
        os.close(risposte_w)
        self.letto = b""
        self.numero = 0
        self.eventi = []
        self.sessione = None
        try:
            bersaglio = self.comando("Target.createTarget", url="about:blank")["targetId"]
            self.sessione = self.comando("Target.attachToTarget", targetId=bersaglio, flatten=True)["sessionId"]
            for dominio in ("Page", "Runtime", "Network"):
                self.comando(dominio + ".enable")
            self.dimensioni(larghezza, altezza)
        except BaseException:
            self.chiudi()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.chiudi()

    def _messaggio(self, scadenza):
        while b"\0" not in self.letto:
            resta = scadenza - time.monotonic()
            if resta <= 0 or not select.select([self.risposte], [], [], resta)[0]:
                raise ErroreBrowser("il browser non risponde")
            pezzo = os.read(self.risposte, 1 << 16)
            if not pezzo:
                raise ErroreBrowser("il browser si e' chiuso")
            self.letto += pezzo
        messaggio, self.letto = self.letto.split(b"\0", 1)
        return json.loads(messaggio)

    def comando(self, metodo, **parametri):
        """Manda un comando e rende il suo risultato; gli eventi arrivati nel
        frattempo restano in self.eventi."""
        self.numero += 1
        messaggio = {"id": self.numero, "method": metodo, "params": parametri}
        if self.sessione and not metodo.startswith(("Target.", "Browser.")):
            messaggio["sessionId"] = self.sessione
        os.write(self.comandi, json.dumps(messaggio).encode() + b"\0")
        scadenza = time.monotonic() + ATTESA
        while True:
            m = self._messaggio(scadenza)
            if m.get("id") == self.numero:
                if "error" in m:
                    raise ErroreBrowser(f"{metodo}: {m['error'].get('message')}")
                return m.get("result", {})
            if "method" in m:
                self.eventi.append(m)

    def aspetta_evento(self, metodo):
        scadenza = time.monotonic() + ATTESA
        while True:
            for k, m in enumerate(self.eventi):
                if m["method"] == metodo:
                    return self.eventi.pop(k)
            m = self._messaggio(scadenza)
            if "method" in m:
                self.eventi.append(m)

    def dimensioni(self, larghezza, altezza):
        self.comando("Emulation.setDeviceMetricsOverride", width=larghezza, height=altezza,
                     deviceScaleFactor=1, mobile=False)

    def apri(self, indirizzo):
        self.eventi = [m for m in self.eventi if m["method"] != "Page.loadEventFired"]
        self.comando("Page.navigate", url=indirizzo)
        self.aspetta_evento("Page.loadEventFired")

    def valuta(self, espressione):
        """Il valore (JSON) di un'espressione JavaScript nella pagina."""
        r = self.comando("Runtime.evaluate", expression=espressione, returnByValue=True)
        if "exceptionDetails" in r:
            raise ErroreBrowser(f"{espressione}: {r['exceptionDetails'].get('text')}")
        return r["result"].get("value")

    def clic(self, selettore):
        """Un clic del mouse vero (premuto e rilasciato) in mezzo all'elemento."""
        rettangolo = self.valuta(f"""(() => {{
            const x = document.querySelector({json.dumps(selettore)});
            x.scrollIntoView({{block: "center"}});
            const r = x.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        }})()""")
        x, y = rettangolo
        for tipo in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.comando("Input.dispatchMouseEvent", type=tipo, x=x, y=y, button="left", clickCount=1)

    def fotografa(self, percorso):
        """Un PNG di tutta la pagina, non solo della parte visibile."""
        misure = self.comando("Page.getLayoutMetrics")["cssContentSize"]
        r = self.comando("Page.captureScreenshot", format="png", captureBeyondViewport=True,
                         clip={"x": 0, "y": 0, "width": misure["width"], "height": misure["height"], "scale": 1})
        with open(percorso, "wb") as f:
            f.write(base64.b64decode(r["data"]))

    def stampa(self, percorso):
        """La pagina stampata in PDF, su A4 (o come dice la pagina)."""
        r = self.comando("Page.printToPDF", paperWidth=8.27, paperHeight=11.69, preferCSSPageSize=True,
                         printBackground=True)
        with open(percorso, "wb") as f:
            f.write(base64.b64decode(r["data"]))

    def richieste(self):
        """Gli indirizzi che la pagina ha chiesto finora."""
        return [m["params"]["request"]["url"] for m in self.eventi if m["method"] == "Network.requestWillBeSent"]

    def chiudi(self):
        try:
            if self.processo.poll() is None:
                try:
                    self.sessione = None
                    self.comando("Browser.close")
                except (ErroreBrowser, OSError):
                    pass
                try:
                    self.processo.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    os.killpg(self.processo.pid, 9)
                    self.processo.wait()
        finally:
            for fd in (self.comandi, self.risposte):
                try:
                    os.close(fd)
                except OSError:
                    pass
            shutil.rmtree(self.profilo, ignore_errors=True)
