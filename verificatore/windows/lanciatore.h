// Il lanciatore: la meta' di verifica.exe che gira dentro la console virtuale
// (verifica.exe --lanciatore TUBO). Avvia il programma di ogni caso con lo
// standard input dalla console, batte le risposte come tasti e dice quando il
// programma aspetta input. Parla con chi l'ha avviato (esecuzione.cpp) sul
// tubo con nome TUBO, una riga per messaggio:
//     -> C OUT\tERR\tLAVORO\tCARTELLA\tCOMANDO    avvia un caso (i tubi dell'uscita, il job)
//     <- S PID | E ERRORE                          partito, o l'errore di Windows
//     <- W                                         aspetta input (la coda dei tasti e' vuota)
//     -> A BYTE_IN_ESADECIMALE | T | Z | N         una risposta, un tasto (pause), Ctrl+Z e Invio, niente
//     <- X STATO EVENTI                            finito, con gli eventi di tastiera rimasti da leggere
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace verifica {

int lanciatore(const wchar_t* tubo);

// L'ultimo errore di Windows, mai 0: dopo un fallimento Wine a volte non ne lascia.
DWORD errore_di_windows();

// Chiama `avvia` (rende 0 o l'errore di Windows) e, se non riesce, la riprova
// due volte, dopo 200 e 400 ms: sotto Wine carico (e su Windows con un antivirus
// che guarda l'eseguibile appena fatto) un processo a volte non parte una volta
// sola. Non si riprova quando il file non c'e' o non e' un programma per questo Windows.
DWORD con_riprova(const std::function<DWORD()>& avvia);

// Avvia `comando` sospeso, nella `cartella` (vuota: quella di ora), e lo mette
// nel job `lavoro`, con le riprove di con_riprova; rende 0 o l'errore di Windows.
DWORD avvia_nel_lavoro(std::wstring comando, const std::wstring& cartella, STARTUPINFOW& si, DWORD opzioni,
                       std::wstring* ambiente, HANDLE lavoro, PROCESS_INFORMATION& pi);

}  // namespace verifica
