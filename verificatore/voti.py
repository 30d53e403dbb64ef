"""Il voto proposto per ogni file e per ogni studente di una classe, con una
regola che il docente puo' cambiare e che i rapporti scrivono per intero.

La regola di partenza e' quella di un voto in decimi: da 2 (il voto di chi
non consegna) a 10, arrotondato al mezzo voto. Un esercizio vale in
proporzione ai casi superati: 2 + 8 x (superati / casi), cosi' il 6 arriva
con meta' dei casi e il 10 con tutti. Un file che non compila vale 2 (nessun
caso si puo' provare), un esercizio non consegnato anche; il voto dello
studente e' la media dei voti degli esercizi della griglia.

Si cambia con --scala MIN-MAX (0-100, 1-10...), --non-compila VOTO, --manca
VOTO (o --manca no: un esercizio non consegnato non conta), --tutto-o-niente
(un esercizio vale il massimo solo con tutti i casi, se no il minimo).
"""

import math
import re
from dataclasses import dataclass, replace
from typing import Optional


@dataclass(frozen=True)
class Regola:
    minimo: float = 2
    massimo: float = 10
    non_compila: Optional[float] = None  # None: il minimo
    manca: Optional[float] = None  # None: il minimo (se conta)
    manca_conta: bool = True
    tutto_o_niente: bool = False

    @property
    def passo(self):
        """Un voto in decimi va al mezzo voto; uno su cento (o trenta) all'intero."""
        return 0.5 if self.massimo <= 10 else 1

    @property
    def voto_non_compila(self):
        return self.minimo if self.non_compila is None else self.non_compila

    @property
    def voto_manca(self):
        return self.minimo if self.manca is None else self.manca


class RegolaSbagliata(ValueError):
    """Un'opzione del voto che non si capisce: il messaggio dice perche'."""


def numero(testo, opzione):
    try:
        x = float(testo.replace(",", "."))
    except ValueError:
        raise RegolaSbagliata(f"{opzione} vuole un numero, non {testo!r}") from None
    if not math.isfinite(x):
        raise RegolaSbagliata(f"{opzione} vuole un numero, non {testo!r}")
    return x


def regola(scala=None, non_compila=None, manca=None, tutto_o_niente=False):
    """La Regola delle opzioni (testi come li scrive il docente, o None)."""
    r = Regola(tutto_o_niente=tutto_o_niente)
    if scala is not None:
        m = re.fullmatch(r"\s*(\d+(?:[.,]\d+)?)\s*-\s*(\d+(?:[.,]\d+)?)\s*", scala)
        if not m:
            raise RegolaSbagliata(f"--scala vuole il voto piu' basso e il piu' alto, come 2-10 o 0-100, non {scala!r}")
        r = replace(r, minimo=numero(m.group(1), "--scala"), massimo=numero(m.group(2), "--scala"))
        if r.minimo >= r.massimo:
            raise RegolaSbagliata(f"--scala {scala}: il primo voto deve essere piu' basso del secondo")
    if non_compila is not None:
        r = replace(r, non_compila=numero(non_compila, "--non-compila"))
    if manca is not None and manca.strip().lower() == "no":
        r = replace(r, manca_conta=False)
    elif manca is not None:
        r = replace(r, manca=numero(manca, "--manca"))
    for nome, x in (("--non-compila", r.non_compila), ("--manca", r.manca)):
        if x is not None and not r.minimo <= x <= r.massimo:
            raise RegolaSbagliata(f"{nome} {testo(x)}: il voto deve stare nella scala, da {testo(r.minimo)} "
                                  f"a {testo(r.massimo)}")
    return r


def arrotonda(x, passo):
    """Al passo piu' vicino, e a meta' strada verso l'alto (5,75 -> 6)."""
    return math.floor(x / passo + 0.5 + 1e-9) * passo


def voto_del_file(regola, compilato, superati, totale):
    """Il voto (non arrotondato) di un file consegnato."""
    if not compilato:
        return regola.voto_non_compila
    if regola.tutto_o_niente:
        quota = 1.0 if superati == totale else 0.0
    else:
        quota = superati / totale if totale else 0.0
    return regola.minimo + (regola.massimo - regola.minimo) * quota


def voto_dell_esercizio(regola, cella):
    """Il voto di una casella della griglia (una Cella, o None se manca il
    file): None se l'esercizio non conta."""
    if cella is None:
        return regola.voto_manca if regola.manca_conta else None
    return voto_del_file(regola, cella.compilato, cella.superati, cella.totale)


def voto_dello_studente(regola, celle):
    """La media dei voti degli esercizi che contano, arrotondata al passo; None
    se nessuno conta."""
    voti = [v for v in (voto_dell_esercizio(regola, c) for c in celle) if v is not None]
    if not voti:
        return None
    return arrotonda(sum(voti) / len(voti), regola.passo)


def testo(voto, decimali=","):
    """Il voto come si scrive: 7, 7,5 (o 7.5 con decimali="."); "-" se non c'e'."""
    if voto is None:
        return "-"
    if abs(voto - round(voto)) < 1e-9:
        return str(int(round(voto)))
    return f"{voto:.2f}".rstrip("0").replace(".", decimali)


def descrizione(regola):
    """La regola in una frase, come la scrivono i rapporti."""
    lo, hi, delta = testo(regola.minimo), testo(regola.massimo), testo(regola.massimo - regola.minimo)
    passo = "al mezzo voto" if regola.passo == 0.5 else "all'intero"
    if regola.tutto_o_niente:
        esercizio = f"ogni esercizio vale {hi} se supera tutti i casi, se no {lo}"
    else:
        meta = testo(regola.minimo + (regola.massimo - regola.minimo) / 2)
        esercizio = (f"ogni esercizio vale {lo} + {delta} x (casi superati / casi dell'esercizio), "
                     f"cioe' {meta} con meta' dei casi e {hi} con tutti")
    manca = (f"un esercizio non consegnato {testo(regola.voto_manca)}" if regola.manca_conta
             else "un esercizio non consegnato non conta")
    return (f"La regola del voto: da {lo} a {hi}, arrotondato {passo}; {esercizio}; un file che non compila vale "
            f"{testo(regola.voto_non_compila)}, {manca}; il voto dello studente e' la media dei voti degli "
            "esercizi della griglia.")
