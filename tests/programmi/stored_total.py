"""stored_total: un file lungo, letto a blocchi (gli stessi numeri di value_lister)."""
from sistema import caso, modulo_delle_prove

GRANDE = modulo_delle_prove("value_lister").GRANDE

CASI = [caso("file lungo", f"\nsomma= {sum(GRANDE)}", file={"numeri.dat": " ".join(map(str, GRANDE))})]
