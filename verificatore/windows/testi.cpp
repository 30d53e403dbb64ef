/*
 * Converts text between UTF-16 and byte encodings, bytes to and from hex digits, and writes UTF-8
 * to standard output. Conversions call the Windows API twice, first to measure, then to fill a
 * string of that size.
 */
#include "testi.h"

#include <windows.h>

namespace verifica {

namespace {

std::wstring in_utf16(std::string_view byte, UINT tabella) {
    // The API rejects a zero length, so empty input returns early.
    if (byte.empty())
        return L"";
    // The explicit length means n counts no terminator.
    int n = MultiByteToWideChar(tabella, 0, byte.data(), static_cast<int>(byte.size()), nullptr, 0);
    std::wstring fuori(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(tabella, 0, byte.data(), static_cast<int>(byte.size()), fuori.data(), n);
    return fuori;
}

}  // namespace

std::wstring da_utf8(std::string_view testo) { return in_utf16(testo, CP_UTF8); }

std::wstring da_tabella(std::string_view byte, unsigned tabella) { return in_utf16(byte, tabella); }

std::string in_utf8(std::wstring_view testo) {
    if (testo.empty())
        return "";
    int n = WideCharToMultiByte(CP_UTF8, 0, testo.data(), static_cast<int>(testo.size()), nullptr, 0, nullptr, nullptr);
    std::string fuori(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, testo.data(), static_cast<int>(testo.size()), fuori.data(), n, nullptr, nullptr);
    return fuori;
}

std::string esadecimale(std::string_view byte) {
    static const char cifre[] = "0123456789abcdef";
    std::string fuori;
    for (char c : byte) {
        // Where char is signed, 0xE9 would otherwise become a negative index.
        auto b = static_cast<unsigned char>(c);
        fuori += cifre[b >> 4];
        fuori += cifre[b & 15];
    }
    return fuori;
}

std::string da_esadecimale(std::string_view cifre) {
    auto valore = [](char c) { return c >= 'a' ? c - 'a' + 10 : c - '0'; };
    std::string fuori;
    // Expects lowercase digits: "e9" gives 14 * 16 + 9 = 233. The k + 1 bound ignores an odd last
    // digit.
    for (std::size_t k = 0; k + 1 < cifre.size(); k += 2)
        fuori += static_cast<char>(valore(cifre[k]) * 16 + valore(cifre[k + 1]));
    return fuori;
}

void scrivi(std::string_view testo) {
    HANDLE uscita = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD modo = 0, scritti = 0;
    // GetConsoleMode fails for a file or pipe, which then receives the bytes unchanged.
    if (GetConsoleMode(uscita, &modo)) {
        std::wstring largo = da_utf8(testo);
        WriteConsoleW(uscita, largo.data(), static_cast<DWORD>(largo.size()), &scritti, nullptr);
    } else {
        WriteFile(uscita, testo.data(), static_cast<DWORD>(testo.size()), &scritti, nullptr);
    }
}

}  // namespace verifica
