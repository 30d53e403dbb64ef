// Interno alla libreria: quello che la console di Windows fa diversamente, e la
// fine silenziosa quando l'uscita non c'e' piu'.
#pragma once

namespace console::dettaglio {

// Aperto con un doppio clic, un programma ha una finestra di console tutta sua,
// che si chiude appena il programma finisce: lo studente non vedrebbe i
// risultati. Vero quando conviene chiedere Invio prima di chiudere: la console
// ha attaccato solo questo programma (processi_sulla_console; 0 se non c'e'
// nessuna console) e risposte e messaggi passano proprio da li'. Mai con
// l'ingresso o l'uscita rediretti (una pipe, un file) e mai quando il
// programma e' lanciato da un prompt, che e' attaccato alla stessa console.
bool pausa_prima_di_chiudere(unsigned long processi_sulla_console, bool ingresso_dalla_console,
                             bool uscita_sulla_console);

// Chi legge l'uscita non c'e' piu': il programma finisce subito, con stato 0.
// Su Windows prima rimette com'erano le tabelle dei caratteri della console.
[[noreturn]] void finisci_in_silenzio();

#if defined(_WIN32)
// Pulisce la finestra della console; se l'uscita non e' una console non fa nulla.
void pulisci_console_windows();
#endif

}  // namespace console::dettaglio
