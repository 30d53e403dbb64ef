#include "casi.h"

#include <cctype>

namespace giudice {

std::vector<std::string> Caso::risposte() const {
    std::vector<std::string> fuori;
    for (const Passo& p : passi)
        if (p.risposta)
            fuori.push_back(*p.risposta);
    return fuori;
}

namespace {

constexpr std::string_view RIENTRO = "  ";

[[noreturn]] void illeggibile(std::string_view dove, std::string_view perche) {
    throw CasiIllegibili(std::string(dove) + ": " + std::string(perche));
}

int cifra(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Il testo con le sequenze \... sciolte.
std::string decodifica(std::string_view testo, std::string_view dove) {
    std::string fuori;
    for (std::size_t i = 0; i < testo.size(); i++) {
        char c = testo[i];
        if (c != '\\') {
            fuori += c;
            continue;
        }
        char x = i + 1 < testo.size() ? testo[i + 1] : '\0';
        switch (x) {
        case 'n': fuori += '\n'; break;
        case 't': fuori += '\t'; break;
        case 'r': fuori += '\r'; break;
        case '\\': case '{': case '}': fuori += x; break;
        case 'x': {
            int a = i + 2 < testo.size() ? cifra(testo[i + 2]) : -1;
            int b = i + 3 < testo.size() ? cifra(testo[i + 3]) : -1;
            if (a < 0 || b < 0)
                illeggibile(dove, "\\x vuole due cifre esadecimali");
            fuori += static_cast<char>(a * 16 + b);
            i += 2;
            break;
        }
        default:
            illeggibile(dove, "una barra rovesciata che non e' \\n, \\t, \\r, \\\\, \\{, \\} o \\xHH");
        }
        i++;
    }
    return fuori;
}

// La sessione divisa in passi alle graffe che non seguono una barra.
std::vector<Passo> passi_di(std::string_view sessione, std::string_view dove) {
    std::vector<std::string> pezzi;
    std::string pezzo;
    for (std::size_t i = 0; i < sessione.size(); i++) {
        char c = sessione[i];
        if (c == '\\' && i + 1 < sessione.size()) {
            pezzo += sessione.substr(i, 2);
            i++;
        } else if (c == '{' || c == '}') {
            if ((c == '{') == (pezzi.size() % 2 == 1))
                illeggibile(dove, "graffe che non si chiudono in ordine (una graffa vera e' \\{ o \\})");
            pezzi.push_back(pezzo);
            pezzo.clear();
        } else {
            pezzo += c;
        }
    }
    if (pezzi.size() % 2 == 1)
        illeggibile(dove, "una risposta aperta con { non si chiude");
    pezzi.push_back(pezzo);
    std::vector<Passo> passi;
    for (std::size_t k = 0; k < pezzi.size(); k += 2) {
        Passo p{decodifica(pezzi[k], dove), std::nullopt};
        if (k + 1 < pezzi.size())
            p.risposta = decodifica(pezzi[k + 1], dove) + "\n";
        passi.push_back(std::move(p));
    }
    return passi;
}

bool comincia(std::string_view s, std::string_view prefisso) { return s.substr(0, prefisso.size()) == prefisso; }

bool nome_di_file(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-')
            return false;
    return true;
}

// Vero se la riga finisce a meta' di una sequenza \... (una barra in fondo,
// o \x senza le sue due cifre): le righe si uniscono, e la sequenza
// continuerebbe nella riga dopo.
bool sequenza_tagliata(std::string_view riga) {
    for (std::size_t i = 0; i < riga.size(); i++) {
        if (riga[i] != '\\')
            continue;
        std::size_t lunga = i + 1 < riga.size() && riga[i + 1] == 'x' ? 4 : 2;
        if (i + lunga > riga.size())
            return true;
        i += lunga - 1;
    }
    return false;
}

}  // namespace

std::vector<Caso> leggi_casi(std::string_view testo, std::string_view origine) {
    std::vector<Caso> casi;
    enum class Voce { nessuna, sessione, windows, file, scritto } voce = Voce::nessuna;
    std::string nome_voce, righe;
    std::string dove_voce;

    auto chiudi = [&]() {
        if (voce == Voce::nessuna)
            return;
        Caso& c = casi.back();
        if (voce == Voce::sessione)
            c.passi = passi_di(righe, dove_voce);
        else if (voce == Voce::windows)
            c.passi_windows = passi_di(righe, dove_voce);
        else
            (voce == Voce::file ? c.file : c.scritti)[nome_voce] = decodifica(righe, dove_voce);
        voce = Voce::nessuna;
        righe.clear();
    };

    std::size_t inizio = 0;
    for (int numero = 1; inizio <= testo.size(); numero++) {
        std::size_t fine = testo.find('\n', inizio);
        if (fine == std::string_view::npos)
            fine = testo.size();
        std::string_view riga = testo.substr(inizio, fine - inizio);
        inizio = fine + 1;
        std::string dove = std::string(origine) + ", riga " + std::to_string(numero);
        for (char c : riga)
            if (static_cast<unsigned char>(c) > 126 || static_cast<unsigned char>(c) < 32)
                illeggibile(dove, "solo caratteri ASCII visibili (gli altri con \\xHH)");
        if (!riga.empty() && riga.back() == ' ')
            illeggibile(dove, "uno spazio in fondo alla riga (scrivilo \\x20)");
        if (comincia(riga, RIENTRO)) {
            if (sequenza_tagliata(riga))
                illeggibile(dove, "la riga finisce a meta' di una sequenza \\...");
            if (voce == Voce::nessuna)
                illeggibile(dove, "una riga rientrata fuori da un caso o da una voce");
            righe += riga.substr(RIENTRO.size());
            continue;
        }
        chiudi();
        if (riga.empty() || riga[0] == '#')
            continue;
        dove_voce = std::string(origine) + ", riga " + std::to_string(numero);
        for (std::string_view tipo : {std::string_view("esercizio: "), std::string_view("programma: ")}) {
            if (comincia(riga, tipo) && riga.size() > tipo.size() && riga[tipo.size()] != ' ') {
                Caso c;
                c.nome = std::string(riga.substr(tipo.size()));
                c.esercizio = tipo[0] == 'e';
                casi.push_back(std::move(c));
                voce = Voce::sessione;
            }
        }
        if (voce == Voce::sessione)
            continue;
        if (casi.empty())
            illeggibile(dove, "prima del primo caso c'e' solo \"esercizio: NOME\" o \"programma: NOME\"");
        Caso& c = casi.back();
        bool file = comincia(riga, "file "), scritto = comincia(riga, "scritto ");
        if (file || scritto) {
            std::string_view resto = riga.substr(file ? 5 : 8);
            std::size_t due_punti = resto.find(':');
            if (due_punti == std::string_view::npos || !nome_di_file(resto.substr(0, due_punti)))
                illeggibile(dove, "una voce sconosciuta");
            nome_voce = std::string(resto.substr(0, due_punti));
            std::string_view valore = resto.substr(due_punti + 1);
            if (!valore.empty() && valore[0] != ' ')
                illeggibile(dove, "una voce sconosciuta");
            righe = std::string(valore.empty() ? valore : valore.substr(1));
            voce = file ? Voce::file : Voce::scritto;
        } else if (comincia(riga, "cartella: ")) {
            c.cartelle.emplace_back(riga.substr(10));
        } else if (comincia(riga, "orologio: ")) {
            std::string_view n = riga.substr(10);
            std::size_t cifre = (n.substr(0, 1) == "-") ? 1 : 0;
            if (n.size() <= cifre || n.find_first_not_of("0123456789", cifre) != std::string_view::npos)
                illeggibile(dove, "l'orologio e' un numero di secondi");
            c.orologio = std::stoll(std::string(n));
        } else if (comincia(riga, "ingresso finale: ")) {
            c.ingresso_finale = decodifica(riga.substr(17), dove);
        } else if (riga == "stato: qualsiasi") {
            c.stato_qualsiasi = true;
        } else if (riga == "windows:") {
            voce = Voce::windows;
        } else {
            illeggibile(dove, "una voce sconosciuta");
        }
    }
    chiudi();
    return casi;
}

}  // namespace giudice
