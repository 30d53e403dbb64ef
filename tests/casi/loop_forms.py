from modello import caso, esercizio

CASI = [
    esercizio(caso("le due forme danno 16", "\na=16\na=16")),
    caso("non chiede nulla: l'input non cambia l'uscita", "\na=16\na=16", ingresso_finale="5\n"),
]
