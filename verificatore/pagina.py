"""Le pagine dei risultati: risultati.html per la classe e il rapporto di ogni
studente, da restituirgli. Pagine sole, che si aprono anche senza rete
(niente script, niente caricato da fuori: lo stile e' qui, e la
Content-Security-Policy vieta al browser di caricare qualunque altra cosa).

La pagina della classe mostra la griglia (25 studenti per 25 esercizi stanno
in uno schermo di 1366 pixel: in ogni casella solo i casi superati, colorati,
e i nomi degli esercizi scritti in verticale), il voto, i numeri di ogni
esercizio e, con un clic, il rapporto di un file o di uno studente. Stampata,
la griglia sta in un A4 orizzontale e ogni studente comincia una pagina nuova.
"""

import html

import rapporti
import voti
from rapporti import stato
from vista import in_vista

STILE = """
:root { --tutti: #d3ecd9; --tutti-t: #0f5132; --alcuni: #fff1c2; --alcuni-t: #5c4400;
        --nessuno: #f8d4d8; --nessuno-t: #842029; --manca: #e6e8eb; --manca-t: #3d434a; }
body { font-family: system-ui, sans-serif; margin: 1rem; color: #1b1b1b; line-height: 1.35; }
h1 { font-size: 1.35rem; margin: 0 0 .3rem; }
h2 { font-size: 1.2rem; margin: 0 0 .4rem; }
h3 { font-size: 1.05rem; margin: 0 0 .4rem; }
p { max-width: 60rem; margin: .2rem 0 .6rem; }
table { border-collapse: collapse; margin: .5rem 0; }
caption { text-align: left; font-weight: bold; padding-bottom: .3rem; }
th, td { border: 1px solid #8a8f96; padding: .2rem .4rem; text-align: left; vertical-align: top; }
thead th { background: #f1f3f5; }
.griglia { font-size: .875rem; }
.griglia td { text-align: center; vertical-align: middle; min-width: 1.7rem; padding: .15rem .25rem;
              font-variant-numeric: tabular-nums; }
.griglia thead th { vertical-align: bottom; }
.griglia thead th.es { padding: .35rem .15rem; font-weight: normal; }
.griglia thead th.es span { writing-mode: vertical-rl; transform: rotate(180deg); white-space: nowrap; }
.griglia .nome { display: block; min-width: 7rem; max-width: 15rem; overflow-wrap: anywhere; }
.griglia a.nome { color: inherit; }
.griglia tbody th, .griglia tfoot th { font-weight: normal; }
.griglia td a { display: block; color: inherit; text-decoration: none; }
.griglia a:hover, .griglia a:focus, .esercizi a:hover, .esercizi a:focus { text-decoration: underline;
              outline: 2px solid #1b1b1b; }
.griglia td.casi { text-align: right; white-space: nowrap; }
.griglia td.voto, .voto-studente strong { font-weight: bold; }
.griglia tfoot td, .griglia tfoot th { background: #f6f7f8; }
.tutti { background: var(--tutti); color: var(--tutti-t); font-weight: bold; }
.alcuni { background: var(--alcuni); color: var(--alcuni-t); }
.nessuno, .non-compila { background: var(--nessuno); color: var(--nessuno-t); }
.manca { background: var(--manca); color: var(--manca-t); font-style: italic; }
ul.legenda { list-style: none; padding: 0; margin: .4rem 0 1rem; display: flex; flex-wrap: wrap; gap: .3rem 1.2rem; }
ul.legenda span { display: inline-block; min-width: 1.8rem; text-align: center; border: 1px solid #8a8f96; }
table.numeri td.n { text-align: right; }
table.numeri td { font-size: .9rem; }
.rapporto, .studente { border-top: 2px solid #1b1b1b; margin-top: 1.2rem; padding-top: .6rem; }
.rapporto { border-top-width: 1px; }
.caso { margin: .5rem 0; }
.verdetto { margin: 0; font-family: ui-monospace, monospace; white-space: pre; }
.verdetto.no { color: var(--nessuno-t); font-weight: bold; }
pre { font-family: ui-monospace, monospace; font-size: .85rem; margin: .2rem 0 .2rem 1.5rem;
      padding: .3rem .5rem; background: #f6f7f8; border-left: 3px solid #c4c8cd; overflow-x: auto; }
pre .prosa { white-space: pre-wrap; overflow-wrap: anywhere; }
a.su { font-size: .9rem; }
@media screen {
  .classe-intera .rapporto, .classe-intera .studente { display: none; }
  .classe-intera .rapporto:target, .classe-intera .studente:target { display: block; }
}
@media print {
  @page { size: A4; margin: 12mm; }
  @page classe { size: A4 landscape; margin: 10mm; }
  .classe { page: classe; }
  body { margin: 0; font-size: 9pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  .aiuto, a.su { display: none; }
  .classe p { margin: 0 0 1.5mm; }
  .griglia { font-size: 7.5pt; line-height: 1.2; margin: 1mm 0; }
  .griglia th, .griglia td { padding: .2mm .8mm; }
  .griglia td { min-width: 0; }
  .griglia thead th.es { padding: .8mm .3mm; }
  .griglia a.nome { text-decoration: none; }
  table.numeri { width: 100%; break-before: page; }
  .studente { break-before: page; border-top: none; margin-top: 0; }
  .rapporto { display: block; margin-top: 4mm; }
  .rapporto h3, .studente h2 { break-after: avoid; }
  .caso, .compilazione { break-inside: avoid; }
  tr { break-inside: avoid; }
  pre { font-size: 7.5pt; white-space: pre-wrap; overflow-wrap: anywhere; overflow: visible; }
}
"""

PAROLE = {"tutti": "tutti superati", "alcuni": "superati", "nessuno": "nessuno superato",
          "non-compila": "non compila", "manca": "manca il file"}

LEGENDA = [("tutti", "6", "tutti i casi superati (quanti sono, lo dice la testata)"),
           ("alcuni", "3", "alcuni casi superati, altri no"),
           ("nessuno", "0", "nessun caso superato"),
           ("non-compila", "nc", "il file non si compila: nessun caso provato"),
           ("manca", "-", "manca il file dell'esercizio")]

# Le righe che sono frasi vanno a capo come un testo; le altre (il dialogo, la
# differenza con il segno ^ sotto, i messaggi del compilatore) restano intere,
# e sullo schermo il blocco scorre di lato. Sulla carta va a capo tutto.
PROSA = ("Suggerimento: ", "Nota: ", "Errore di compilazione: ", "Non posso provare ", rapporti.UN_ESEMPIO,
         rapporti.LO_STESSO)


def e(testo, tabulazioni=False):
    """Un testo venuto da fuori, in vista e sicuro dentro la pagina."""
    return html.escape(in_vista(testo, "\t" if tabulazioni else ""), quote=True)


def etichetta(cella):
    """Le parole di una casella: prima lo stato, poi i numeri."""
    s = stato(cella)
    if s in ("manca", "non-compila"):
        return PAROLE[s], ""
    return PAROLE[s], f"{cella.superati} su {cella.totale}"


def a_parole(cella):
    return " ".join(etichetta(cella)).strip()


def blocco(righe, classe):
    return (f'<pre class="{classe}">'
            + "\n".join(f'<span class="prosa">{e(x, tabulazioni=True)}</span>' if x.startswith(PROSA)
                        else e(x, tabulazioni=True) for x in righe) + "</pre>")


def rapporto_html(ident, studente, esercizio, cella, torna=True):
    """Il rapporto di un file, come al terminale: la compilazione e ogni caso."""
    parti = [f'<section class="rapporto" id="{ident}" aria-labelledby="t{ident}">',
             f'<h3 id="t{ident}">{e(studente)} &middot; {html.escape(esercizio)}</h3>',
             f'<p>File {e(cella.file)}: <span class="parola">{a_parole(cella)}</span>.</p>']
    if cella.compilazione:
        parti.append(blocco(cella.compilazione, "compilazione"))
    for c in cella.casi:
        righe = c.righe
        verdetto = "superato    " if c.superato else "NON SUPERATO"
        parti.append(f'<div class="caso"><p class="verdetto{"" if c.superato else " no"}">'
                     f'{verdetto}  {e(c.nome)}</p>')
        if righe:
            parti.append(blocco(righe, "righe"))
        parti.append("</div>")
    if torna:
        parti.append('<p><a class="su" href="#griglia">Torna alla griglia</a></p>')
    parti.append("</section>")
    return "\n".join(parti)


def testa(titolo, classe_del_corpo):
    return f"""<!DOCTYPE html>
<html lang="it">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{titolo}</title>
<style>{STILE}</style>
</head>
<body class="{classe_del_corpo}">
"""


def riassunto_dello_studente(r, i, s, collegamenti):
    """Il voto e, esercizio per esercizio, com'e' andato (con il collegamento al
    rapporto del file, se collegamenti)."""
    superati, casi = r.casi_superati(s)
    parti = [f'<p class="voto-studente">Voto proposto: <strong>{voti.testo(r.voto(s))}</strong> '
             f'(casi superati {superati} su {casi}). {html.escape(voti.descrizione(r.regola))}</p>',
             '<table class="esercizi"><thead><tr><th scope="col">Esercizio</th><th scope="col">File</th>'
             '<th scope="col">Casi</th><th scope="col">Voto</th></tr></thead><tbody>']
    for j, x in enumerate(r.esercizi):
        c = r.cella(s, x)
        nome = html.escape(x)
        if c is not None and collegamenti:
            nome = f'<a href="#r{i}-{j}">{nome}</a>'
        parti.append(f'<tr><th scope="row">{nome}</th><td>{e(c.file) if c else ""}</td>'
                     f'<td class="{stato(c)}">{a_parole(c)}</td><td>{voti.testo(r.voto_del_file(s, x))}</td></tr>')
    parti.append("</tbody></table>")
    return "\n".join(parti)


def griglia_html(r):
    testate = "".join(f'<th scope="col" class="es"><span>{html.escape(x)} ({r.totali[x]})</span></th>'
                      for x in r.esercizi)
    righe = []
    for i, s in enumerate(r.studenti):
        caselle = []
        for j, x in enumerate(r.esercizi):
            c = r.cella(s, x)
            descrizione = f"{e(s)}, {html.escape(x)}: {a_parole(c)}"
            if c is None:
                caselle.append(f'<td class="manca" title="{descrizione}">-</td>')
            else:
                caselle.append(f'<td class="{stato(c)}"><a href="#r{i}-{j}" title="{descrizione}" '
                               f'aria-label="{descrizione}; apri il rapporto">{html.escape(rapporti.breve(c))}</a></td>')
        superati, casi = r.casi_superati(s)
        nome = (f'<a class="nome" href="#s{i}">{e(s)}</a>' if r.righe_di == "studente"
                else f'<span class="nome">{e(s)}</span>')
        righe.append(f'<tr><th scope="row">{nome}</th>{"".join(caselle)}'
                     f'<td class="casi">{superati}/{casi}</td><td class="voto">{voti.testo(r.voto(s))}</td></tr>')
    numeri = rapporti.per_esercizio(r)
    piede = "".join(
        f'<tr><th scope="row">{titolo}</th>' + "".join(f"<td>{f(es)}</td>" for es in numeri) + "<td></td><td></td></tr>"
        for titolo, f in (("Consegnati", lambda es: es.consegnati), ("Con tutti i casi", lambda es: es.tutti)))
    return f"""<table class="griglia" id="griglia">
<caption>Casi superati per {r.righe_di} ed esercizio (fra parentesi i casi dell'esercizio), e il voto proposto</caption>
<thead><tr><th scope="col">{r.righe_di.capitalize()}</th>{testate}<th scope="col">Casi</th><th scope="col">Voto</th></tr></thead>
<tbody>
{chr(10).join(righe)}
</tbody>
<tfoot>{piede}</tfoot>
</table>"""


def numeri_html(r):
    """La tabella degli esercizi: consegne, chi supera tutto, il caso non
    superato piu' spesso e il suggerimento piu' comune per quel caso."""
    righe = []
    for es in rapporti.per_esercizio(r):
        caso = (f"«{e(es.caso)}»" if es.caso is not None else "")
        righe.append(f'<tr><th scope="row">{html.escape(es.nome)}</th><td class="n">{es.consegnati}</td>'
                     f'<td class="n">{es.non_compilano}</td><td class="n">{es.tutti}</td><td>{caso}</td>'
                     f'<td class="n">{es.quanti or ""}</td><td>{e(es.suggerimento)}</td></tr>')
    chi = "studenti" if r.righe_di == "studente" else "file"
    return f"""<table class="numeri">
<caption>Per esercizio</caption>
<thead><tr><th scope="col">Esercizio</th><th scope="col">Consegnati</th><th scope="col">Non compilano</th>
<th scope="col">Con tutti i casi</th><th scope="col">Il caso non superato piu' spesso</th>
<th scope="col">Da quanti {chi}</th><th scope="col">Il suggerimento piu' comune per quel caso</th></tr></thead>
<tbody>
{chr(10).join(righe)}
</tbody>
</table>"""


def pagina(r):
    """risultati.html: la griglia, la legenda, la regola del voto, i numeri di
    ogni esercizio e i rapporti: un clic su una casella apre quello del file,
    un clic su un nome quello dello studente (senza script: :target); nella
    stampa compare tutto, uno studente per pagina."""
    n_file = len(r.celle)
    if r.righe_di == "studente":
        quanti = (f"{len(r.studenti)} {'studente' if len(r.studenti) == 1 else 'studenti'}, "
                  f"{len(r.esercizi)} {'esercizio' if len(r.esercizi) == 1 else 'esercizi'}, "
                  f"{n_file} file verificati")
    else:
        quanti = f"{n_file} file verificati sui casi di {html.escape(r.esercizi[0])}"
    legenda = "".join(f'<li><span class="{k}">{x}</span> {spiegazione}</li>' for k, x, spiegazione in LEGENDA)
    ignorati = ""
    if r.ignorati:
        ignorati = ("<h2>Non verificati</h2><ul class=\"ignorati\">"
                    + "".join(f"<li>{e(p)}: {e(m)}</li>" for p, m in r.ignorati) + "</ul>")
    parti = []
    for i, s in enumerate(r.studenti):
        if r.righe_di == "studente":
            parti.append(f'<section class="studente" id="s{i}" aria-labelledby="ts{i}">'
                         f'<h2 id="ts{i}">{e(s)}</h2>\n{riassunto_dello_studente(r, i, s, True)}\n'
                         '<p><a class="su" href="#griglia">Torna alla griglia</a></p></section>')
        for j, x in enumerate(r.esercizi):
            c = r.cella(s, x)
            if c is not None:
                parti.append(rapporto_html(f"r{i}-{j}", s, x, c))
    return testa(f"Risultati: {e(r.titolo)}", "classe-intera") + f"""<div class="classe">
<h1>Risultati della verifica: {e(r.titolo)}</h1>
<p class="riassunto">{quanti}. {html.escape(voti.descrizione(r.regola))}</p>
<p class="aiuto">Un clic su una casella apre il rapporto di quel file, caso per caso, come lo \
mostra ./verifica al terminale (· spazio, \\n a capo, \\t tabulazione); un clic su un nome, il \
riassunto di quello studente.</p>
{griglia_html(r)}
<ul class="legenda">{legenda}</ul>
{numeri_html(r)}
{ignorati}
</div>
<div class="rapporti">
{chr(10).join(parti)}
</div>
</body>
</html>
"""


def pagina_studente(r, s):
    """Il rapporto di uno studente, da restituirgli: il suo voto con la regola,
    i suoi esercizi e il rapporto di ogni suo file, tutto in vista. Non dice
    nulla degli altri studenti."""
    i = r.studenti.index(s)
    rapporti_ = [rapporto_html(f"r{i}-{j}", s, x, r.cella(s, x), torna=False)
                 for j, x in enumerate(r.esercizi) if r.cella(s, x) is not None]
    return testa(f"Rapporto della verifica: {e(s)}", "uno-studente") + f"""<h1>Rapporto della verifica: {e(s)}</h1>
<p class="riassunto">{e(r.titolo)}: ogni file si e' compilato e provato sui casi del suo esercizio, come \
con ./verifica al terminale (· spazio, \\n a capo, \\t tabulazione).</p>
{riassunto_dello_studente(r, i, s, True)}
{chr(10).join(rapporti_)}
</body>
</html>
"""
