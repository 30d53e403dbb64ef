"""value_lister: un file lungo, letto a blocchi."""
from sistema import caso

# Molti numeri di lunghezza diversa: alcuni finiscono a cavallo fra due blocchi
# di lettura.
GRANDE = [(i * 7919) % 200003 - 100000 for i in range(60000)]

CASI = [caso("file lungo", "".join(f"\nDato letto da file: {n}" for n in GRANDE)
             + "\nTutti dati sono stati letti correttamente",
             file={"dati.dat": "\n".join(map(str, GRANDE)) + "\n"})]
