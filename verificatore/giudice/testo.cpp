/*
 * Turns raw bytes into UTF-8 text for reports. Two of the conversions take each byte as one
 * Latin-1 character, and one of these also makes blanks and control characters visible. The third
 * decodes UTF-8 sequences and falls back to single escaped bytes where decoding fails. All share
 * one encoder for code points, and the two that escape share one hexadecimal writer.
 */
#include "testo.h"

#include <cstdio>

namespace giudice {

namespace {

// The buffer must hold the backslash, the letter, the digits and the final zero: the longest form
// asked for here, \U with 8 digits, takes 11 of the 16 bytes.
std::string esadecimale(unsigned valore, int cifre, char lettera) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\%c%0*x", lettera, cifre, valore);
    return buf;
}

// Picks the length from the size of the code point, then spreads its bits 6 at a time: 0xE8 gives
// 0xC3 (0xC0 | 3) and 0xA8 (0x80 | 0x28).
void utf8(std::string& fuori, unsigned c) {
    if (c < 0x80) {
        fuori += static_cast<char>(c);
    } else if (c < 0x800) {
        fuori += static_cast<char>(0xC0 | (c >> 6));
        fuori += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        fuori += static_cast<char>(0xE0 | (c >> 12));
        fuori += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        fuori += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        fuori += static_cast<char>(0xF0 | (c >> 18));
        fuori += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        fuori += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        fuori += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Un carattere che non si vede, o che cambia come si vede il resto: i
// controlli C0 e C1, e i caratteri di formato e di separazione di Unicode.
bool invisibile(unsigned c) {
    return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x1680 || c == 0x180E || c == 0x205F || c == 0x3000 ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xD800 && c <= 0xDFFF) || c == 0x61C ||
           (c >= 0xE0000 && c <= 0xE007F);
}

}  // namespace

std::string da_latin1(std::string_view byte) {
    std::string fuori;
    for (char c : byte)
        utf8(fuori, static_cast<unsigned char>(c));
    return fuori;
}

std::string visibile(std::string_view byte) {
    std::string fuori;
    for (char c : byte) {
        auto b = static_cast<unsigned char>(c);
        if (b == ' ')
            fuori += "\xC2\xB7";  // ·
        else if (b == '\n')
            fuori += "\\n";
        else if (b == '\t')
            fuori += "\\t";
        else if (b == '\r')
            fuori += "\\r";
        else if (b == '\\')
            fuori += "\\\\";
        else if (b == 0xB7 || b < 0x20 || (b >= 0x7F && b <= 0xA0) || b == 0xAD)
            fuori += esadecimale(b, 2, 'x');
        else
            utf8(fuori, b);
    }
    return fuori;
}

std::string leggibile(std::string_view byte) {
    std::string fuori;
    for (std::size_t i = 0; i < byte.size();) {
        unsigned char b = static_cast<unsigned char>(byte[i]);
        unsigned c = b;
        std::size_t lunghezza = 1;
        if (b >= 0x80) {
            // un carattere UTF-8 intero, o un byte da mostrare come \xNN
            lunghezza = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
            if (lunghezza == 0 || i + lunghezza > byte.size()) {
                fuori += esadecimale(b, 2, 'x');
                // Only the first byte is given up, so the bytes after it are examined again and
                // may start a valid character.
                i++;
                continue;
            }
            c = b & (0xFF >> (lunghezza + 1));
            bool valido = true;
            for (std::size_t k = 1; k < lunghezza; k++) {
                unsigned char s = static_cast<unsigned char>(byte[i + k]);
                valido = valido && (s & 0xC0) == 0x80;
                c = (c << 6) | (s & 0x3F);
            }
            // Rejects encodings longer than needed: E0 80 AF decodes to 0x2F, below the 0x800
            // minimum for three bytes. Surrogates pass this check and are escaped by invisibile.
            unsigned minimo = lunghezza == 2 ? 0x80 : lunghezza == 3 ? 0x800 : 0x10000;
            if (!valido || c < minimo || c > 0x10FFFF) {
                fuori += esadecimale(b, 2, 'x');
                i++;
                continue;
            }
        }
        if (c == '\n' || c == '\t' || !invisibile(c))
            utf8(fuori, c);
        else
            fuori += c < 0x100 ? esadecimale(c, 2, 'x') : c < 0x10000 ? esadecimale(c, 4, 'u') : esadecimale(c, 8, 'U');
        i += lunghezza;
    }
    return fuori;
}

}  // namespace giudice
