// Testi venuti da un programma messi in vista, per i rapporti. Tutto quello
// che il giudice rende e' UTF-8; l'uscita dei programmi e' a un byte per
// carattere (Latin-1, come i testi degli esercizi: 0xE8 e' la "è").
#pragma once

#include <string>
#include <string_view>

namespace giudice {

// L'uscita di un programma con gli invisibili in vista: spazio ·, a capo \n,
// tabulazione \t, ritorno \r, ogni altro carattere di controllo \xNN (e \xb7 e
// \\ per il punto in mezzo e la barra rovesciata veri).
std::string visibile(std::string_view byte);

// Un testo venuto da fuori (standard error, nomi di file), letto come UTF-8
// (i byte che non lo sono come \xNN), con ogni carattere di controllo o di
// formato in vista (\x1b, \u202e), a capo e tabulazioni esclusi: nulla arriva
// al terminale come comando.
std::string leggibile(std::string_view byte);

// Un carattere Latin-1 in UTF-8.
std::string da_latin1(std::string_view byte);

}  // namespace giudice
