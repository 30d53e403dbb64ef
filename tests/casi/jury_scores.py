from modello import caso, esercizio

N = "\nInserisci il numero dei candidati "


def candidato(nome, voti, minimo, massimo, media, scritto=None):
    """Domande e risposte di un candidato, con le sue quattro righe di risultato."""
    t = f"\nInserisci nome del candidato {{{scritto or nome}}}"
    for i, v in enumerate(voti, 1):
        t += f"\nInserisci il {i} voto {{{v}}}"
    return t + f"\nCandidato: {nome} \nVoto minimo: {minimo}\nVoto massimo: {massimo}\nMedia: {media}"


NESSUNO = "\nNessun candidato ha una media maggiore di 0"

CASI = [
    esercizio(caso("un candidato, voti da 1 a 10",
                   f"{N}{{1}}" + candidato("Anna", range(1, 11), 1, 10, "5.50")
                   + "\ncandidato con miglior media: Anna\nMedia: 5.500000")),
    esercizio(caso("il secondo e' il migliore e la sua media dipende solo dai suoi voti",
                   f"{N}{{2}}"
                   + candidato("Bruno", [6] * 10, 6, 6, "6.00")
                   + candidato("Carla", [10, 9, 8, 7, 7, 8, 9, 10, 6, 5], 5, 10, "7.90")
                   + "\ncandidato con miglior media: Carla\nMedia: 7.900000")),
    esercizio(caso("a parita' di media resta il primo",
                   f"{N}{{3}}"
                   + candidato("Dario", [7] * 10, 7, 7, "7.00")
                   + candidato("Elena", [4, 10] * 5, 4, 10, "7.00")
                   + candidato("Fabio", [1] * 10, 1, 1, "1.00")
                   + "\ncandidato con miglior media: Dario\nMedia: 7.000000")),
    esercizio(caso("voti negativi entrano in minimo, massimo e media",
                   f"{N}{{1}}" + candidato("Gino", [-5, 3, 3, 3, 3, 3, 3, 3, 3, 3], -5, 3, "2.20")
                   + "\ncandidato con miglior media: Gino\nMedia: 2.200000")),
    esercizio(caso("media arrotondata in singola precisione",
                   f"{N}{{1}}" + candidato("Ivo", [1, 1, 1, 1, 1, 1, 1, 1, 1, 2], 1, 2, "1.10")
                   + "\ncandidato con miglior media: Ivo\nMedia: 1.100000")),
    caso("nessuna media sopra 0", f"{N}{{1}}" + candidato("Lia", [0] * 10, 0, 0, "0.00") + NESSUNO),
    caso("zero candidati", f"{N}{{0}}" + NESSUNO),
    caso("numero di candidati negativo", f"{N}{{-3}}" + NESSUNO),
    caso("nome di una sola parola: il resto diventa il primo voto",
         f"{N}{{1}}\nInserisci nome del candidato {{Emilia Romagna}}"
         "\nInserisci il 1 voto \nRisposta non valida, riprova\nInserisci il 1 voto "
         + "".join(f"{{8}}\nInserisci il {i} voto " for i in range(2, 11)) + "{8}"
         "\nCandidato: Emilia \nVoto minimo: 8\nVoto massimo: 8\nMedia: 8.00"
         "\ncandidato con miglior media: Emilia\nMedia: 8.000000"),
    caso("nomi lunghi mostrati per intero",
         f"{N}{{1}}" + candidato("Bartolomeo_Aloisio_Maria_de_Gasperis", [9] * 10, 9, 9, "9.00")
         + "\ncandidato con miglior media: Bartolomeo_Aloisio_Maria_de_Gasperis\nMedia: 9.000000"),
    caso("voti enormi: la somma non si rovescia",
         f"{N}{{1}}" + candidato("Max", [2147483647] * 10, 2147483647, 2147483647, "2147483648.00")
         + "\ncandidato con miglior media: Max\nMedia: 2147483648.000000"),
    caso("input finito a meta' dei voti",
         f"{N}{{1}}\nInserisci nome del candidato {{Olga}}\nInserisci il 1 voto {{5}}"
         "\nInserisci il 2 voto \nInput terminato"),
    caso("input finito al posto del nome",
         f"{N}{{1}}\nInserisci nome del candidato \nInput terminato"),
]
