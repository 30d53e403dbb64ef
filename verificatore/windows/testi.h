// Testi fra Windows (UTF-16) e il resto (UTF-8, byte), e l'uscita di verifica.exe.
#pragma once

#include <string>
#include <string_view>

namespace verifica {

std::wstring da_utf8(std::string_view testo);
std::string in_utf8(std::wstring_view testo);
// Byte di una tabella dei caratteri (1252...) in UTF-16.
std::wstring da_tabella(std::string_view byte, unsigned tabella);

std::string esadecimale(std::string_view byte);
std::string da_esadecimale(std::string_view cifre);

// Scrive un testo UTF-8 su standard output: in una console con i caratteri
// giusti qualunque sia la sua tabella, rediretto cosi' com'e' (UTF-8).
void scrivi(std::string_view testo);
inline void scrivi_riga(std::string_view riga) { scrivi(std::string(riga) + "\n"); }

}  // namespace verifica
