from modello import caso

CASI = [caso("scrive sullo standard error", "N? {5}ok 5")]
