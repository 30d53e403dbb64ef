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

#include <string>

namespace verifica {

int lanciatore(const wchar_t* tubo);

// Avvia `comando` sospeso, nella `cartella`, e lo mette nel job `lavoro`; rende
// 0 o l'errore di Windows. Un avvio che non riesce si riprova due volte:
// sotto Wine carico (e su Windows con un antivirus che guarda l'eseguibile appena
// fatto) a volte non riesce una volta sola.
DWORD avvia_nel_lavoro(std::wstring comando, const std::wstring& cartella, STARTUPINFOW& si, DWORD opzioni,
                       std::wstring* ambiente, HANDLE lavoro, PROCESS_INFORMATION& pi);

}  // namespace verifica
