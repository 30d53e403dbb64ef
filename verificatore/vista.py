"""Testi venuti da fuori (nomi di file, messaggi del compilatore, standard
error, tutto quello che scrive un programma) messi in vista prima di
mostrarli: nessun carattere di controllo arriva al terminale, al foglio di
calcolo o alla pagina come comando, e nulla si confonde con altro."""

import signal

RIGHE = "\n\t"  # con tieni=RIGHE un messaggio resta su piu' righe, con le sue tabulazioni


def in_vista(x, tieni=""):
    """x (testo o byte) con ogni carattere che non si vede scritto come \\n,
    \\t, \\r, \\x1b, \\u202e...; i byte che non sono UTF-8 come \\xNN. I
    caratteri di `tieni` restano come sono. Su un testo gia' in vista non
    cambia nulla."""
    if isinstance(x, bytes):
        x = x.decode("utf-8", "surrogateescape")
    fuori = []
    for c in x:
        if c.isprintable() or c in tieni:
            fuori.append(c)
        elif c in "\n\t\r":
            fuori.append(repr(c)[1:-1])
        elif 0xDC80 <= ord(c) <= 0xDCFF:  # un byte che non era UTF-8
            fuori.append(f"\\x{ord(c) - 0xDC00:02x}")
        elif ord(c) < 256:
            fuori.append(f"\\x{ord(c):02x}")
        else:
            fuori.append(f"\\u{ord(c):04x}")
    return "".join(fuori)


def nome_segnale(n):
    """SIGSEGV, SIGKILL...: il nome con cui lo cerca chi legge."""
    try:
        return signal.Signals(n).name
    except ValueError:
        return f"segnale {n}"
