#include "giudizio.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include "testo.h"

namespace giudice {

namespace {

using std::string;
using std::string_view;

// Quanto di quello che ha scritto un programma si cita in un suggerimento (al
// piu' qualche riga e un KB): il resto si conta soltanto, cosi' un rapporto
// resta piccolo qualunque cosa il programma scriva (anche megabyte su una riga).
constexpr std::size_t CITAZIONE = 1 << 10;
constexpr int RIGHE_CITATE = 3;

// --- l'esecuzione rivista passo per passo ------------------------------------------

// Come la vede il giudice: fin dove e' arrivata la sessione e perche' si e'
// fermata li'. esito: "ok", "diverso" (il testo differisce), "presto"
// (terminato prima della fine del testo atteso), "fermo" (aspetta una
// risposta), "ciclo", "pausa", "lento", "troppo", "stato" (il testo e'
// giusto, lo stato di uscita no), "file" (un file scritto non e' giusto).
struct Esecuzione {
    string esito;
    string uscita;       // quanto scritto fino al punto del giudizio
    string atteso;       // il testo atteso fino al passo a cui ci si e' fermati
    std::size_t passo;   // le risposte battute
    bool fermato;        // in vita in quel punto: l'ha fermato la verifica
    bool a_capo_in_fondo = false;
    string dettaglio;    // per "file": che cosa non va
    Traccia t;           // la traccia, con il testo come si confronta
    string forma{};      // giudicato nella forma (l'orologio non si ferma): che cosa non va, se qualcosa
    string spiega_forma{};  // giudicato nella forma: che cosa si controlla
};

bool concordano(string_view uscita, string_view atteso) {
    std::size_t n = std::min(uscita.size(), atteso.size());
    return uscita.substr(0, n) == atteso.substr(0, n);
}

string esito_della_fine(Fine f) {
    switch (f) {
    case Fine::ciclo: return "ciclo";
    case Fine::pausa: return "pausa";
    case Fine::lento: return "lento";
    case Fine::troppo: return "troppo";
    case Fine::aspetta: return "fermo";
    case Fine::memoria: return "memoria";
    case Fine::processi: return "processi";
    case Fine::finito: break;
    }
    return "presto";
}

bool lettera_o_cifra(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Quanto e' lunga, dalla posizione i, la sequenza di escape che comincia li'
// (0 se non ce n'e' una intera): CSI (ESC [ ... lettera), OSC (ESC ] ... BEL o
// ESC \), ESC ( x, ESC e un carattere.
std::size_t sequenza(string_view b, std::size_t i) {
    if (i + 1 >= b.size() || b[i] != '\x1b')
        return 0;
    char c = b[i + 1];
    std::size_t j = i + 2;
    if (c == '[') {
        while (j < b.size() && b[j] >= '0' && b[j] <= '?')
            j++;
        while (j < b.size() && b[j] >= ' ' && b[j] <= '/')
            j++;
        return j < b.size() && b[j] >= '@' && b[j] <= '~' ? j + 1 - i : 0;
    }
    if (c == ']') {
        while (j < b.size() && b[j] != '\x07' && b[j] != '\x1b')
            j++;
        if (j < b.size() && b[j] == '\x07')
            return j + 1 - i;
        return j + 1 < b.size() && b[j + 1] == '\\' ? j + 2 - i : 0;
    }
    if (c == '(' || c == ')')
        return j < b.size() && lettera_o_cifra(b[j]) ? 3 : 0;
    bool semplice = (c >= '@' && c <= 'Z') || (c >= 'c' && c <= 'z') || c == '\\' || c == '^' || c == '_' ||
                    c == '=' || c == '>';
    return semplice ? 2 : 0;
}

// L'uscita senza i messaggi di system("pause") di Windows ("Premere un tasto
// per continuare . . . ", "Press any key to continue . . . ") e l'a capo che
// cmd scrive dopo il tasto; quello di Wine ("Press any key to continue... ")
// non ha l'a capo dopo: il programma segue subito.
string senza_pause(const string& u) {
    string fuori;
    for (std::size_t i = 0; i < u.size();) {
        std::size_t trovato = string::npos;
        for (const char* inizio : {"Premere un tasto", "Press any key"})
            trovato = std::min(trovato, u.find(inizio, i));
        if (trovato == string::npos) {
            fuori += u.substr(i);
            break;
        }
        fuori += u.substr(i, trovato - i);
        std::size_t fine = u.find('\n', trovato), continua = u.find("continu", trovato);
        if (continua == string::npos || continua > fine) {  // un messaggio che non si conosce: tutta la riga
            i = fine == string::npos ? u.size() : fine + 1;
            continue;
        }
        std::size_t punti = std::min(u.find_first_not_of("abcdefghijklmnopqrstuvwxyz", continua), u.size());
        i = std::min(u.find_first_not_of(" .", punti), u.size());
        bool di_windows = u.substr(punti, i - punti).find(". .") != string::npos;
        if (di_windows && i < u.size() && u[i] == '\n')
            i++;
    }
    return fuori;
}

// Rivede la traccia come la vive chi batte le risposte: prima di ogni risposta
// il programma deve aver scritto tutto il testo che la precede, e alla fine
// tutto il resto.
Esecuzione rivedi(const Caso& c, const Traccia& grezza) {
    // la traccia con il testo come si confronta, e le attese in quel testo
    Traccia t = grezza;
    bool pulisce;
    std::tie(t.uscita, pulisce) = testo_del_terminale(grezza.uscita, &t.attese);
    t.pulisce = t.pulisce || pulisce;
    if (t.pause > 0)
        t.uscita = senza_pause(t.uscita);
    const string& u = t.uscita;
    string atteso;
    std::size_t k = 0;
    for (const Passo& p : c.passi) {
        atteso += p.testo;
        bool ultimo = !p.risposta;
        bool aspettava = k < t.attese.size();
        // quello che il programma aveva scritto quando ha chiesto questa
        // risposta, se si sa; alla fine (e senza attese esatte) tutto
        string_view scritto =
            aspettava && !ultimo && t.attese_esatte ? string_view(u).substr(0, std::min(t.attese[k], u.size())) : u;
        bool in_vita = (aspettava && !ultimo && t.attese_esatte) || t.fermato;
        if (!concordano(scritto, atteso))
            return {"diverso", string(scritto), atteso, k, in_vita, false, "", t};
        if (scritto.size() < atteso.size()) {
            string esito = aspettava ? "fermo" : esito_della_fine(t.fine);
            return {esito, string(scritto), atteso, k, in_vita, false, "", t};
        }
        if (ultimo) {
            if (aspettava)  // dopo l'ultima risposta chiede ancora
                return {"fermo", u, atteso, k, t.fermato, false, "", t};
            if (t.fine != Fine::finito)
                return {esito_della_fine(t.fine), u, atteso, k, true, false, "", t};
            bool a_capo = u == atteso + "\n";
            Esecuzione e{u == atteso || a_capo ? "ok" : "diverso", u, atteso, k, false, a_capo, "", t};
            if (e.esito == "ok" && (!t.segnale.empty() || (t.stato != 0 && !c.stato_qualsiasi)))
                e.esito = "stato";
            return e;
        }
        k++;
    }
    return {"ok", u, atteso, k, false, false, "", t};  // un caso senza passi: non succede
}

// --- frasi e pezzi di testo ----------------------------------------------------------

// Un pezzo di quanto scritto da mettere fra « » in un suggerimento.
string cita(string_view b) {
    std::size_t fine = std::min(b.size(), CITAZIONE);
    std::size_t a_capo = string_view::npos;
    for (int k = 0; k < RIGHE_CITATE; k++) {
        a_capo = b.substr(0, fine).find('\n', a_capo == string_view::npos ? 0 : a_capo + 1);
        if (a_capo == string_view::npos)
            break;
    }
    if (a_capo != string_view::npos)
        fine = a_capo + 1;
    if (fine == b.size())
        return visibile(b);
    return visibile(b.substr(0, fine)) + "... (altri " + std::to_string(b.size() - fine) + " byte)";
}


string numero(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

string mega(long long byte) { return std::to_string(byte >> 20) + " MB"; }

string memoria_finita(const Limiti& limiti) {
    return "memoria esaurita: tutti i processi del programma insieme hanno chiesto piu' di " + mega(limiti.memoria) +
           ", il limite della verifica";
}

std::size_t prima_differenza(string_view a, string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; i++)
        if (a[i] != b[i])
            return i;
    return n;
}

bool cifra(char c) { return c >= '0' && c <= '9'; }
bool alfanumerico(char c) { return cifra(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Il numero (-?\d+(\.\d*)?) che in b contiene la posizione i, o che finisce
// li' alla fine di b.
std::optional<string> numero_in(string_view b, std::size_t i) {
    std::size_t inizio = i;
    while (inizio > 0 && (cifra(b[inizio - 1]) || b[inizio - 1] == '.' || b[inizio - 1] == '-'))
        inizio--;
    std::size_t j = inizio;
    if (j < b.size() && b[j] == '-')
        j++;
    std::size_t cifre = j;
    while (j < b.size() && cifra(b[j]))
        j++;
    if (j == cifre)
        return std::nullopt;
    if (j < b.size() && b[j] == '.') {
        j++;
        while (j < b.size() && cifra(b[j]))
            j++;
    }
    if (j > i || (inizio < i && i == b.size()))
        return string(b.substr(inizio, j - inizio));
    return std::nullopt;
}

std::size_t decimali(const string& n) {
    std::size_t punto = n.find('.');
    return punto == string::npos ? 0 : n.size() - punto - 1;
}

string quanti_decimali(std::size_t n) { return n == 1 ? "1 decimale" : std::to_string(n) + " decimali"; }

bool solo_cifre_intere(const string& n) {  // -?\d+(\.0*)?
    std::size_t punto = n.find('.');
    return punto == string::npos || n.find_first_not_of('0', punto + 1) == string::npos;
}

// Dall'inizio della parola che contiene la posizione i alla fine della riga
// (al piu' `massimo` byte).
string pezzo_in(string_view b, std::size_t i, std::size_t massimo = 30) {
    i = std::min(i, b.size());
    std::size_t inizio = i;
    while (inizio > 0 && alfanumerico(b[inizio - 1]))
        inizio--;
    std::size_t fine = b.find('\n', i);
    if (fine == string_view::npos)
        fine = b.size();
    string pezzo(b.substr(inizio, std::min(fine, inizio + massimo) - inizio));
    return fine > inizio + massimo ? pezzo + "..." : pezzo;
}

// L'inizio di b fino al primo a capo compreso (al piu' `massimo` byte).
string_view riga_di(string_view b, std::size_t massimo = 30) {
    std::size_t n = b.find('\n');
    return b.substr(0, std::min(massimo, n != string_view::npos ? n + 1 : b.size()));
}

bool comincia(string_view s, string_view p) { return s.substr(0, p.size()) == p; }

std::vector<string_view> dividi(string_view s, char sep) {
    std::vector<string_view> parti;
    std::size_t inizio = 0;
    while (true) {
        std::size_t fine = s.find(sep, inizio);
        if (fine == string_view::npos) {
            parti.push_back(s.substr(inizio));
            return parti;
        }
        parti.push_back(s.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
}

string unisci(const std::vector<string_view>& righe, std::size_t da) {
    string fuori;
    for (std::size_t j = da; j < righe.size(); j++) {
        if (j > da)
            fuori += '\n';
        fuori += righe[j];
    }
    return fuori;
}

string_view senza(string_view s, string_view via) {
    std::size_t a = s.find_first_not_of(via);
    if (a == string_view::npos)
        return {};
    return s.substr(a, s.find_last_not_of(via) - a + 1);
}

// Il testo con ogni numero al posto di #: due giri dello stesso ciclo hanno la
// stessa forma anche se i numeri cambiano.
string forma(string_view s) {
    string fuori;
    for (std::size_t k = 0; k < s.size(); k++) {
        // un numero, non le cifre di un nome come x1
        bool numero = (cifra(s[k]) || (s[k] == '-' && k + 1 < s.size() && cifra(s[k + 1]))) &&
                      (k == 0 || !alfanumerico(s[k - 1]));
        if (!numero) {
            fuori += s[k];
            continue;
        }
        k++;
        while (k < s.size() && (cifra(s[k]) || (s[k] == '.' && k + 1 < s.size() && cifra(s[k + 1]))))
            k++;
        k--;
        fuori += '#';
    }
    return fuori;
}

// I pezzi del testo, tagliato dopo ogni a capo e ai punti dati (dove il
// programma ha letto una risposta): un giro di un ciclo e' uno o piu' pezzi.
std::vector<string_view> pezzi(string_view testo, std::vector<std::size_t> tagli) {
    for (std::size_t k = 0; k < testo.size(); k++)
        if (testo[k] == '\n')
            tagli.push_back(k + 1);
    std::sort(tagli.begin(), tagli.end());
    std::vector<string_view> fuori;
    std::size_t inizio = 0;
    for (std::size_t t : tagli) {
        if (t <= inizio || t > testo.size())
            continue;
        fuori.push_back(testo.substr(inizio, t - inizio));
        inizio = t;
    }
    if (inizio < testo.size())
        fuori.push_back(testo.substr(inizio));
    return fuori;
}

string forma_di(const std::vector<string_view>& p, std::size_t da, std::size_t a) {
    string fuori;
    for (std::size_t k = da; k < a && k < p.size(); k++)
        fuori += forma(p[k]) + '\x01';  // i confini dei pezzi contano
    return fuori;
}

string testo_di(const std::vector<string_view>& p, std::size_t da, std::size_t a) {
    string fuori;
    for (std::size_t k = da; k < a && k < p.size(); k++)
        fuori += p[k];
    std::size_t i = fuori.find_first_not_of('\n'), f = fuori.find_last_not_of('\n');
    return i == string::npos ? "" : fuori.substr(i, f - i + 1);
}

// Il testo atteso per intero (anche oltre il punto del giudizio), e dove vi
// si battono le risposte.
std::pair<string, std::vector<std::size_t>> atteso_intero(const Caso& c) {
    string testo;
    std::vector<std::size_t> risposte;
    for (const Passo& p : c.passi) {
        testo += p.testo;
        if (p.risposta)
            risposte.push_back(testo.size());
    }
    return {testo, risposte};
}

// --- i rilevatori ------------------------------------------------------------------
//
// Ognuno riconosce un difetto e ne dice il suggerimento, o tace. Si provano
// nell'ordine della tabella in fondo: prima i modi in cui il programma si e'
// fermato, poi i difetti che si vedono nel testo, dai piu' precisi ai piu'
// generici.

struct Contesto {
    const Esecuzione& e;
    const Caso& c;
    const Limiti& limiti;
    const Provato& provato;
    std::size_t i;  // la prima differenza fra uscita e atteso
};

using Suggerimento = std::optional<string>;

Suggerimento ciclo(const Contesto& x) {
    if (x.e.esito != "ciclo")
        return std::nullopt;
    string a = numero(x.limiti.attesa);
    return "il programma calcola da " + a + " secondi senza scrivere nulla e senza aspettare input: un ciclo "
           "che non finisce (la condizione non diventa mai falsa?). La verifica l'ha fermato dopo " + a + " secondi";
}

Suggerimento pausa(const Contesto& x) {
    if (x.e.esito != "pausa")
        return std::nullopt;
    return "il programma e' fermo da " + numero(x.limiti.attesa) + " secondi: non scrive, non calcola e non "
           "aspetta input dal terminale (una pausa con sleep? aspetta un altro programma?). La verifica l'ha fermato";
}

Suggerimento lento(const Contesto& x) {
    if (x.e.esito != "lento")
        return std::nullopt;
    return "il caso dura piu' di " + numero(x.limiti.durata) + " secondi: il programma scrive, ma troppo "
           "lentamente (una pausa dentro un ciclo?)";
}

// Fermato dalla verifica per la memoria o per i processi (dove il sistema non lo
// fa da se'): e' la causa anche quando il testo scritto fin li' e' gia' diverso.
bool fermato_per(const Contesto& x, Fine f) { return x.e.t.fermato && x.e.t.fine == f; }

Suggerimento memoria(const Contesto& x) {
    if (!fermato_per(x, Fine::memoria))
        return std::nullopt;
    return "il programma ha chiesto piu' di " + mega(x.limiti.memoria) + " di memoria, il limite della verifica, "
           "che l'ha fermato (un ciclo che non finisce, o un array enorme?)";
}

Suggerimento processi(const Contesto& x) {
    if (!fermato_per(x, Fine::processi))
        return std::nullopt;
    return "il programma ha avviato piu' di " + std::to_string(x.limiti.processi) + " processi insieme (system() "
           "in un ciclo?), il limite della verifica, che l'ha fermato";
}

Suggerimento segnale(const Contesto& x) {
    const Traccia& t = x.e.t;
    if (t.segnale.empty() || x.e.fermato || t.fermato)
        return std::nullopt;
    const string& nome = t.segnale;
    string cpu = numero(x.limiti.cpu);
    if (nome == "SIGKILL" && t.memoria_esaurita)
        return "il programma si e' interrotto con SIGKILL: " + memoria_finita(x.limiti);
    if (nome == "SIGKILL" && t.cpu >= x.limiti.cpu - 1)
        return "il programma e' stato fermato dopo " + cpu + " secondi di tempo di CPU, il limite della verifica: "
               "un ciclo che non finisce?";
    string spiegazione;
    if (nome == "SIGSEGV")
        spiegazione = "accesso a memoria non valida: un indice fuori da un array, uno scanf senza & davanti alla "
                      "variabile, una ricorsione senza fine?";
    else if (nome == "SIGFPE")
        spiegazione = "una divisione intera per zero?";
    else if (nome == "SIGXCPU")
        spiegazione = "piu' di " + cpu + " secondi di tempo di CPU, il limite della verifica: un ciclo che non finisce?";
    else if (nome == "SIGXFSZ")
        spiegazione = "ha scritto un file piu' grande di " + mega(x.limiti.file) + ", il limite della verifica";
    else if (nome == "SIGABRT")
        spiegazione = t.errore.find("bad_alloc") != string::npos
                          ? "memoria esaurita: il programma ha chiesto piu' di " + mega(x.limiti.memoria) +
                                ", il limite della verifica"
                          : "abort(): un assert non rispettato, o memoria rovinata (free due volte, un array "
                            "scritto oltre la fine?)";
    else if (nome == "SIGKILL")
        spiegazione = "non l'ha fermato la verifica (l'ha ucciso il programma stesso, o un suo processo?)";
    return "il programma si e' interrotto con " + nome + (spiegazione.empty() ? "" : ": " + spiegazione);
}

Suggerimento stato(const Contesto& x) {
    if (x.e.esito != "stato")
        return std::nullopt;
    return "il testo e' giusto, ma il programma termina con stato " + std::to_string(x.e.t.stato) +
           ": main deve restituire 0";
}

Suggerimento file_sbagliato(const Contesto& x) {
    if (x.e.esito != "file")
        return std::nullopt;
    return "un file scritto dal programma non e' quello atteso: " + x.e.dettaglio;
}

// La domanda che il programma, dopo la differenza, scrive ancora e ancora (tre
// volte di fila almeno) senza aspettare la risposta.
Suggerimento domanda_ripetuta(const Contesto& x) {
    const Esecuzione& e = x.e;
    std::size_t a_capo = e.uscita.rfind('\n', x.i);
    std::size_t inizio = a_capo == string::npos ? 0 : a_capo;
    string_view coda = string_view(e.uscita).substr(inizio);
    string_view resto = string_view(e.atteso).substr(std::min(inizio, e.atteso.size()));
    for (const Passo& p : x.c.passi) {
        std::size_t ultimo = p.testo.rfind('\n');
        string domanda = ultimo == string::npos ? p.testo : p.testo.substr(ultimo);
        if (!p.risposta || senza(domanda, " \t\n\r\v\f").empty())
            continue;
        string tre = domanda + domanda + domanda;
        if (coda.find(tre) == string_view::npos || resto.find(tre) != string_view::npos)
            continue;
        // le risposte che il programma ha letto dal terminale (le altre sono ancora li')
        std::vector<string> lette;
        for (const Passo& q : x.c.passi) {
            if (!q.risposta || lette.size() >= e.passo)
                continue;
            lette.push_back(q.risposta->substr(0, q.risposta->size() - 1));
        }
        for (std::size_t resto_non_letto = e.t.non_letto; resto_non_letto > 0 && !lette.empty();) {
            std::size_t ultima = lette.back().size() + 1;
            resto_non_letto = resto_non_letto > ultima ? resto_non_letto - ultima : 0;
            lette.pop_back();
        }
        // fra quelle, una che la lettura di un intero non consuma tutta
        std::optional<string> non_intera;
        for (const string& r : lette) {
            string_view n = senza(r, " \t\n\r\v\f");
            if (!n.empty() && (n[0] == '-' || n[0] == '+'))
                n.remove_prefix(1);
            if (!non_intera && (n.empty() || !std::all_of(n.begin(), n.end(), cifra)))
                non_intera = r;
        }
        string testo = domanda.substr(std::min(domanda.find_first_not_of('\n'), domanda.size()));
        string inizio_frase = "la domanda \xC2\xAB" + cita(testo) + "\xC2\xBB torna ancora e ancora senza aspettare la "
                              "risposta: ";
        // tutte le risposte lette sono interi: nessuna lettura puo' fallire su di loro
        if (!non_intera)
            return inizio_frase + "il programma non legge piu' le risposte. Nel ciclo manca la lettura (scanf) della "
                                  "risposta nuova, e la condizione del ciclo non cambia mai";
        bool virgola = false;
        const string& r = *non_intera;
        for (std::size_t k = 1; k + 1 < r.size(); k++)
            virgola = virgola || ((r[k] == '.' || r[k] == ',') && cifra(r[k - 1]) && cifra(r[k + 1]));
        return inizio_frase + "la lettura non riesce con la risposta \xC2\xAB" + cita(r) + "\xC2\xBB e la lascia "
               "da leggere, cosi' ogni lettura dopo fallisce subito" +
               (virgola ? " (un numero con la virgola letto con %d o in un int? serve %f e un float)" : "") +
               "; oppure nel ciclo manca la lettura (scanf) della risposta nuova";
    }
    return std::nullopt;
}

Suggerimento troppo(const Contesto& x) {
    if (x.e.esito != "troppo")
        return std::nullopt;
    return "il programma scrive senza fermarsi (piu' di " + mega(x.limiti.uscita) + "): un ciclo che non finisce";
}

// Il programma aspetta una risposta, ma il testo atteso non e' tutto li'.
Suggerimento aspetta_input(const Contesto& x) {
    const Esecuzione& e = x.e;
    if (e.esito != "fermo")
        return std::nullopt;
    if (e.uscita.size() >= e.atteso.size()) {
        string_view altro = string_view(e.uscita).substr(e.atteso.size());
        while (!altro.empty() && altro[0] == '\n')
            altro.remove_prefix(1);
        if (!senza(altro, " \t\n\r\v\f").empty())
            return "dopo l'ultima risposta il programma chiede ancora: «" + cita(altro) +
                   "» (un ciclo che fa un giro in piu'?)";
        return string("il programma aspetta ancora input dopo l'ultima risposta: chiede una volta di troppo "
                      "(un ciclo che fa un giro in piu'?) oppure aspetta un tasto alla fine (getchar?)");
    }
    string_view manca = string_view(e.atteso).substr(e.uscita.size());
    if (manca.find_first_not_of(' ') == string_view::npos)
        return manca.size() == 1 ? string("manca lo spazio alla fine della domanda")
                                 : "mancano " + std::to_string(manca.size()) + " spazi alla fine della domanda";
    if (manca == "\n")
        return string("manca un a capo \\n prima della domanda");
    string_view senza_a_capo = manca;
    while (!senza_a_capo.empty() && senza_a_capo[0] == '\n')
        senza_a_capo.remove_prefix(1);
    std::vector<string_view> righe = dividi(senza_a_capo, '\n');
    if (righe.size() == 1) {
        bool a_meta = !righe[0].empty() && !e.uscita.empty() && e.uscita.back() == righe[0][0] && manca[0] != '\n';
        return "manca la domanda «" + cita(righe[0]) + "»: il programma aspetta la risposta senza averla scritta" +
               (a_meta ? " tutta" : "");
    }
    return "il programma aspetta una risposta, ma prima doveva ancora scrivere «" + cita(senza_a_capo) + "»";
}

// Una domanda che non c'e' dove la risposta la aspetta (il programma la
// chiede senza averla scritta): si vede anche solo dal testo intero, quando
// non si sa quanto era scritto a ogni attesa. Togliendo la domanda davanti a
// una risposta, o davanti a tutte quelle da li' in poi (una domanda rimasta
// fuori dal ciclo), l'atteso diventa proprio l'uscita.
Suggerimento manca_la_domanda(const Contesto& x) {
    auto [atteso, risposte] = atteso_intero(x.c);
    // le risposte che il programma ha letto: solo davanti a quelle una domanda puo' mancare
    std::size_t lette = std::min(x.e.t.attese.size(), risposte.size()), non_letto = x.e.t.non_letto;
    for (std::size_t j = lette; j > 0 && non_letto > 0; j--, lette--) {
        std::size_t lunga = x.c.risposte()[j - 1].size();
        non_letto = non_letto > lunga ? non_letto - lunga : 0;
    }
    std::size_t k = 0;
    for (const Passo& p : x.c.passi) {
        if (!p.risposta || k >= lette)
            break;
        // la domanda con l'a capo che la precede: manca tutto il messaggio
        std::size_t a_capo = p.testo.rfind('\n');
        string domanda = p.testo.substr(a_capo == string::npos ? 0 : a_capo);
        std::size_t qui = risposte[k++];
        if (domanda.find_first_not_of(" \t\n") == string::npos)
            continue;
        for (bool tutte : {false, true}) {
            string senza_domanda;
            std::size_t da = 0;
            for (std::size_t r : risposte) {
                bool togli = r == qui || (tutte && r > qui);
                if (!togli || r < domanda.size() || atteso.compare(r - domanda.size(), domanda.size(), domanda) != 0)
                    continue;
                senza_domanda += atteso.substr(da, r - domanda.size() - da);
                da = r;
            }
            senza_domanda += atteso.substr(da);
            if (senza_domanda == x.e.uscita || senza_domanda + "\n" == x.e.uscita)
                return "manca la domanda \xC2\xAB" + cita(domanda.substr(domanda.find_first_not_of('\n'))) +
                       "\xC2\xBB: il programma aspetta la risposta senza averla scritta";
        }
    }
    return std::nullopt;
}

Suggerimento presto_con_stato(const Contesto& x) {
    const Traccia& t = x.e.t;
    if (x.e.esito != "presto" || t.stato == 0 || !t.segnale.empty())
        return std::nullopt;
    return "il programma e' terminato troppo presto, con stato " + std::to_string(t.stato);
}

// L'uscita di un esercizio dei numeri casuali non ha la forma attesa (dove
// l'orologio non si ferma e i numeri non si sanno).
Suggerimento fuori_forma(const Contesto& x) {
    if (x.e.forma.empty())
        return std::nullopt;
    return "l'uscita non ha la forma attesa: " + x.e.forma;
}

Suggerimento decimali_diversi(const Contesto& x) {
    auto na = numero_in(x.e.atteso, x.i), no = numero_in(x.e.uscita, x.i);
    if (!na || !no || decimali(*na) == decimali(*no) || (na->find('.') == string::npos && no->find('.') == string::npos))
        return std::nullopt;
    return "un numero con " + quanti_decimali(decimali(*no)) + " invece di " + std::to_string(decimali(*na)) +
           ": atteso " + *na + ", scritto " + *no + " (con printf %f ne scrive 6, %.2f 2)";
}

// Il programma e' finito prima di scrivere tutto il testo atteso.
Suggerimento finisce_presto(const Contesto& x) {
    const Esecuzione& e = x.e;
    if (e.esito != "presto")
        return std::nullopt;
    string_view manca = string_view(e.atteso).substr(std::min(e.uscita.size(), e.atteso.size()));
    if (manca.find_first_not_of(' ') == string_view::npos)
        return manca.size() == 1 ? string("manca uno spazio alla fine")
                                 : "mancano " + std::to_string(manca.size()) + " spazi alla fine";
    if (manca == "\n")
        return string("manca un a capo \\n alla fine");
    string_view uscita = e.uscita;
    while (!uscita.empty() && uscita.back() == '\n')
        uscita.remove_suffix(1);
    std::size_t a_capo = uscita.rfind('\n');
    string_view prima = a_capo == string_view::npos ? uscita : uscita.substr(a_capo + 1);
    string_view seguito = manca;
    while (!seguito.empty() && seguito[0] == '\n')
        seguito.remove_prefix(1);
    seguito = dividi(seguito, '\n')[0];
    if (e.uscita.empty())
        return "il programma e' terminato senza scrivere nulla: doveva scrivere «" + cita(seguito) + "»";
    return "il programma e' terminato troppo presto" + (prima.empty() ? string(":") : ": dopo «" + cita(prima) + "»") +
           " doveva ancora scrivere «" + cita(seguito) + "» (un ciclo che fa un giro in meno?)";
}

Suggerimento file_che_manca(const Contesto& x) {
    const Traccia& t = x.e.t;
    if (t.segnale.empty() || x.e.fermato || t.fermato || !x.c.file.empty() || x.c.cartelle.size())
        return std::nullopt;
    string nome;
    for (const Caso& altro : x.provato.esercizio)
        if (nome.empty() && !altro.file.empty())
            nome = altro.file.begin()->first;
    if (nome.empty())
        return std::nullopt;
    return "il programma si e' interrotto con " + t.segnale + " quando il file " + nome + " non c'e': fopen rende "
           "NULL e il programma lo legge lo stesso. Controlla quello che rende fopen prima di leggere (if (f == "
           "NULL) ...)";
}

Suggerimento void_main(const Contesto& x) {
    if (x.e.esito != "stato" || !x.e.t.segnale.empty())
        return std::nullopt;
    const string& m = x.provato.compilazione;
    if (m.find("-Wmain") == string::npos && m.find("return type of 'main' is not 'int'") == string::npos)
        return std::nullopt;
    return string("main e' dichiarata void: il programma termina con uno stato a caso, non 0. Scrivi int main() e, "
                  "alla fine, return 0;");
}

// Un formato di printf o scanf che non va con la sua variabile: lo dice il
// compilatore, con -Wformat.
Suggerimento formato_sbagliato(const Contesto& x) {
    for (string_view riga : dividi(x.provato.compilazione, '\n')) {
        if (riga.find("-Wformat") == string_view::npos)
            continue;
        auto c_e = [&](string_view s) { return riga.find(s) != string_view::npos; };
        string dove = "il compilatore lo dice nell'avviso qui sopra, con -Wformat";
        if (c_e("%lf") && c_e("float"))
            return "un numero letto con scanf(\"%lf\") in una variabile float: %lf e' per i double, per un float "
                   "serve %f (" + dove + ")";
        if ((c_e("%f") || c_e("%g") || c_e("%e")) && c_e("double *"))
            return "un numero letto con scanf(\"%f\") in una variabile double: %f e' per i float, per un double "
                   "serve %lf (" + dove + ")";
        if ((c_e("%d") || c_e("%i")) && (c_e("float") || c_e("double")))
            return "un formato da intero (%d, %i) con una variabile decimale, o viceversa: per un float serve %f "
                   "(" + dove + ")";
        return "un formato di printf o scanf non va d'accordo con la sua variabile: " + dove;
    }
    return std::nullopt;
}

bool ottale_o_esadecimale(string_view dati) {
    for (std::size_t k = 0; k + 1 < dati.size(); k++) {
        bool inizio = k == 0 || !(cifra(dati[k - 1]) || alfanumerico(dati[k - 1]));
        if (inizio && dati[k] == '0' && (cifra(dati[k + 1]) || dati[k + 1] == 'x' || dati[k + 1] == 'X'))
            return true;
    }
    return false;
}

Suggerimento ottale_esadecimale(const Contesto& x) {
    bool c_e = false;
    for (const auto& [nome, dati] : x.c.file)
        c_e = c_e || ottale_o_esadecimale(dati);
    if (!c_e || x.e.uscita == x.e.atteso)
        return std::nullopt;
    return string("nel file ci sono numeri in ottale (010 vale 8) o in esadecimale (0x10 vale 16): fscanf li legge "
                  "con %i, non con %d (e cin >> legge solo i numeri decimali)");
}

// La "è" scritta in UTF-8 (due byte) dove il testo vuole un byte solo.
Suggerimento utf8_al_posto_del_byte(const Contesto& x) {
    const string& a = x.e.atteso;
    const string& o = x.e.uscita;
    if (x.i >= a.size() || x.i + 1 >= o.size())
        return std::nullopt;
    auto b = static_cast<unsigned char>(a[x.i]);
    if (b < 0xA0)
        return std::nullopt;
    string utf8 = da_latin1(a.substr(x.i, 1));
    if (o.compare(x.i, utf8.size(), utf8) != 0)
        return std::nullopt;
    char byte[8], due[16];
    std::snprintf(byte, sizeof byte, "\\x%02x", b);
    std::snprintf(due, sizeof due, "\\x%02x\\x%02x", static_cast<unsigned char>(utf8[0]), static_cast<unsigned char>(utf8[1]));
    return "la \xC2\xAB" + utf8 + "\xC2\xBB e' scritta in UTF-8, con due byte (" + due + "), dove il testo "
           "vuole il solo byte " + byte + ": nel sorgente scrivila \"" + byte + "\" (oppure salva il file con la "
           "codifica Windows-1252)";
}

// L'a capo alla fine di un messaggio che deve cominciare con l'a capo.
Suggerimento a_capo_alla_fine(const Contesto& x) {
    const string& a = x.e.atteso;
    const string& o = x.e.uscita;
    if (x.i >= a.size() || a[x.i] != '\n')
        return std::nullopt;
    std::size_t fine = a.find('\n', x.i + 1);
    if (fine == string::npos)
        fine = a.size();
    string messaggio = a.substr(x.i + 1, fine - x.i - 1);
    if (messaggio.empty() || o.compare(x.i, messaggio.size() + 1, messaggio + "\n") != 0)
        return std::nullopt;
    // se dopo il messaggio il resto torna com'e' atteso, all'inizio manca soltanto un a capo
    if (o.compare(x.i + messaggio.size(), string::npos, a, fine, string::npos) == 0)
        return std::nullopt;
    return "l'a capo \\n e' alla fine del messaggio invece che all'inizio: il testo vuole \xC2\xAB" +
           cita("\n" + messaggio) + "\xC2\xBB, il programma scrive \xC2\xAB" + cita(messaggio + "\n") + "\xC2\xBB";
}

// L'ultimo dato scritto due volte da un ciclo con while (!feof(...)).
Suggerimento ultimo_dato_due_volte(const Contesto& x) {
    if (x.c.file.empty())
        return std::nullopt;
    std::vector<string_view> a = dividi(x.e.atteso, '\n'), o = dividi(x.e.uscita, '\n');
    std::size_t n = std::min(a.size(), o.size()), k = 0;
    while (k < n && a[k] == o[k])
        k++;
    if (k == 0 || k >= o.size() || o[k] != o[k - 1])
        return std::nullopt;
    string resto_a = unisci(a, k), resto_o = unisci(o, k + 1);
    if (resto_a != resto_o && !(resto_a.size() >= 4 && comincia(resto_o, resto_a)))
        return std::nullopt;
    return "la riga \xC2\xAB" + cita(o[k]) + "\xC2\xBB e' scritta due volte: un ciclo con while (!feof(...)) fa un "
           "giro in piu' dopo l'ultimo dato (feof diventa vero solo dopo una lettura fallita). Controlla invece "
           "quello che rende la lettura: while (fscanf(...) == 1)";
}

// I pezzi dell'atteso e dell'uscita, e il primo che differisce.
struct Giri {
    string atteso;
    std::vector<string_view> a, o;
    std::size_t k = 0;
    bool fermo;  // il programma non era finito: il resto dell'uscita manca
};

// Dove finiscono, nel testo, le domande del caso (l'ultima riga del testo
// prima di ogni risposta): li' un giro del ciclo aspetta una risposta, anche
// quando l'ha gia' avuta o non l'ha piu' avuta (dopo la fine dell'input).
std::vector<std::size_t> fine_delle_domande(const Caso& c, string_view testo) {
    std::vector<std::size_t> fuori;
    for (const Passo& p : c.passi) {
        std::size_t a_capo = p.testo.rfind('\n');
        string_view domanda = string_view(p.testo).substr(a_capo == string::npos ? 0 : a_capo + 1);
        if (!p.risposta || domanda.find_first_not_of(" \t") == string_view::npos)
            continue;
        for (std::size_t i = testo.find(domanda); i != string_view::npos; i = testo.find(domanda, i + 1))
            fuori.push_back(i + domanda.size());
    }
    return fuori;
}

Giri giri(const Contesto& x) {
    Giri g;
    auto [atteso, risposte] = atteso_intero(x.c);
    g.atteso = std::move(atteso);
    std::vector<std::size_t> domande = fine_delle_domande(x.c, g.atteso);
    risposte.insert(risposte.end(), domande.begin(), domande.end());
    g.a = pezzi(g.atteso, risposte);
    std::vector<std::size_t> lette = fine_delle_domande(x.c, x.e.uscita);
    if (x.e.t.attese_esatte)
        lette.insert(lette.end(), x.e.t.attese.begin(),
                     x.e.t.attese.begin() + static_cast<std::ptrdiff_t>(std::min(x.e.passo + 1, x.e.t.attese.size())));
    g.o = pezzi(x.e.uscita, lette);
    std::size_t n = std::min(g.a.size(), g.o.size());
    while (g.k < n && g.a[g.k] == g.o[g.k])
        g.k++;
    g.fermo = x.e.fermato;
    return g;
}

// Quello che segue va d'accordo nella forma (i numeri possono cambiare: il
// ciclo ha contato di piu' o di meno), o se il programma e' stato fermato ne e'
// l'inizio.
bool segue_nella_forma(const string& resto_atteso, const string& resto_uscita, bool fermo) {
    return resto_atteso == resto_uscita || (fermo && !resto_uscita.empty() && comincia(resto_atteso, resto_uscita));
}

constexpr const char* CONDIZIONE = " (controlla la condizione del ciclo, < o <=, e da dove parte il contatore)";

// Un giro si riconosce solo se c'e' qualcosa da vedere, non solo a capo.
bool visibile_in(const string& forma) { return forma.find_first_not_of("\n\x01 \t") != string::npos; }

Suggerimento giro_in_meno(const Contesto& x) {
    Giri g = giri(x);
    for (std::size_t l = 1; l <= 4 && l <= g.k && g.k + l <= g.a.size(); l++) {
        string giro = forma_di(g.a, g.k - l, g.k);
        if (!visibile_in(giro) || forma_di(g.a, g.k, g.k + l) != giro)
            continue;
        if (!segue_nella_forma(forma_di(g.a, g.k + l, g.a.size()), forma_di(g.o, g.k, g.o.size()), g.fermo))
            continue;
        return "il ciclo fa un giro in meno: dopo \xC2\xAB" + cita(testo_di(g.a, g.k - l, g.k)) +
               "\xC2\xBB doveva ancora scrivere \xC2\xAB" + cita(testo_di(g.a, g.k, g.k + l)) + "\xC2\xBB" + CONDIZIONE;
    }
    return std::nullopt;
}

Suggerimento giro_in_piu(const Contesto& x) {
    Giri g = giri(x);
    for (std::size_t l = 1; l <= 4 && 2 * l <= g.k && g.k < g.o.size(); l++) {
        // il giro che si ripete e' gia' un giro nel testo atteso: li' il ciclo c'e'
        string giro = forma_di(g.o, g.k - l, g.k);
        if (!visibile_in(giro) || forma_di(g.a, g.k - 2 * l, g.k - l) != giro)
            continue;
        std::size_t fine = std::min(g.k + l, g.o.size());
        bool intero = g.k + l <= g.o.size() && forma_di(g.o, g.k, g.k + l) == giro;
        // fermato a meta' del giro in piu': quello che c'e' ne e' l'inizio
        bool a_meta = !intero && g.fermo && fine == g.o.size() && comincia(giro, forma_di(g.o, g.k, fine));
        if (!intero && !a_meta)
            continue;
        if (intero && !segue_nella_forma(forma_di(g.a, g.k, g.a.size()), forma_di(g.o, fine, g.o.size()), g.fermo) &&
            !(g.fermo && fine == g.o.size()))
            continue;
        return "il ciclo fa un giro in piu': dopo \xC2\xAB" + cita(testo_di(g.o, g.k - l, g.k)) +
               "\xC2\xBB scrive ancora \xC2\xAB" + cita(testo_di(g.o, g.k, fine)) + "\xC2\xBB" + CONDIZIONE;
    }
    return std::nullopt;
}

// Quanto il programma ha scritto oltre tutto il testo atteso (se l'atteso c'e' tutto).
std::optional<string_view> in_piu(const Esecuzione& e) {
    if (!comincia(e.uscita, e.atteso))
        return std::nullopt;
    return string_view(e.uscita).substr(e.atteso.size());
}

Suggerimento a_capo_in_fondo(const Contesto& x) {
    auto altro = in_piu(x.e);
    if (!altro || altro->empty() || altro->find_first_not_of('\n') != string_view::npos)
        return std::nullopt;
    return "alla fine ci sono " + std::to_string(altro->size()) + " a capo \\n in piu' (se ne accetta uno solo)";
}

// Le colonne di una riga: i campi fra tabulazioni, o i caratteri di una riga
// fatta di un carattere solo (una riga di asterischi).
std::optional<std::size_t> colonne(string_view riga) {
    if (riga.find('\t') != string_view::npos) {
        while (!riga.empty() && riga.back() == '\t')
            riga.remove_suffix(1);
        return dividi(riga, '\t').size();
    }
    if (!riga.empty() && riga.find_first_not_of(riga[0]) == string_view::npos)
        return riga.size();
    return std::nullopt;
}

string quante_colonne(std::size_t n) { return n == 1 ? "1 colonna" : std::to_string(n) + " colonne"; }

// Quello che si vede riga per riga: una riga che manca, una in piu', una
// scritta due volte, una colonna che manca.
Suggerimento per_righe(const Contesto& x) {
    const Esecuzione& e = x.e;
    std::vector<string_view> a = dividi(e.atteso, '\n'), o = dividi(e.uscita, '\n');
    std::size_t n = std::min(a.size(), o.size()), k = 0;
    while (k < n && a[k] == o[k])
        k++;
    // quello che viene dopo va d'accordo: uguale, o (testo fermato a meta') uno
    // comincia con l'altro
    auto segue = [&](const string& resto_a, const string& resto_o) {
        if (resto_a == resto_o)
            return true;
        if (resto_a.size() < 4 || resto_o.size() < 4)
            return false;
        return comincia(resto_o, resto_a) || (e.fermato && comincia(resto_a, resto_o));
    };
    if (k < a.size() && segue(unisci(a, k + 1), unisci(o, k))) {
        if (a[k].empty())
            return string("manca un a capo \\n") + (k + 1 == a.size() ? " alla fine" : "");
        return "manca la riga «" + cita(a[k]) + "»" + (k > 0 && !a[k - 1].empty() ? ", dopo «" + cita(a[k - 1]) + "»" : "");
    }
    if (k < o.size() && segue(unisci(a, k), unisci(o, k + 1))) {
        if (o[k].empty())
            return string("c'e' un a capo \\n in piu'");
        if (k > 0 && o[k] == o[k - 1])
            return "la riga «" + cita(o[k]) + "» e' scritta due volte";
        return "c'e' una riga in piu': «" + cita(o[k]) + "»";
    }
    if (k < a.size() && k < o.size()) {
        // le colonne dopo le domande che la riga ha in testa (N--> M--> ***)
        std::size_t p = prima_differenza(a[k], o[k]);
        std::size_t domande = a[k].find_last_of(" >:=?", p == 0 ? 0 : p - 1);
        std::size_t da = domande == string_view::npos || p == 0 ? 0 : domande + 1;
        if (!colonne(a[k].substr(da)) || !colonne(o[k].substr(da)))
            da = 0;
        a[k] = a[k].substr(da);
        o[k] = o[k].substr(da);
        auto ca = colonne(a[k]), co = colonne(o[k]);
        if (ca && *ca > 0 && co && *co < *ca)
            return "manca una colonna: la riga «" + cita(o[k]) + "» ha " + quante_colonne(*co) + " invece di " +
                   std::to_string(*ca) + " (il ciclo delle colonne fa un giro in meno?)";
        auto piene = [](string_view riga) {  // le colonne, senza gli spazi in fondo
            std::size_t fine = riga.find_last_not_of(" \t");
            return colonne(riga.substr(0, fine == string_view::npos ? 0 : fine + 1));
        };
        if (ca && co && *co > *ca && piene(o[k]).value_or(0) > piene(a[k]).value_or(0))
            return "c'e' una colonna in piu': la riga «" + cita(o[k]) + "» ha " + quante_colonne(*co) + " invece di " +
                   std::to_string(*ca) + " (il ciclo delle colonne fa un giro in piu'?)";
    }
    return std::nullopt;
}

Suggerimento scrive_di_piu(const Contesto& x) {
    auto altro = in_piu(x.e);
    if (!altro || altro->empty())
        return std::nullopt;
    return "il programma scrive piu' del previsto: «" + cita(altro->substr(0, 60)) +
           "» (un ciclo che fa un giro in piu'?)";
}

// Vero se la posizione i e' l'ultimo carattere prima di una risposta.
bool fine_di_domanda(const Caso& c, std::size_t i) {
    std::size_t n = 0;
    for (const Passo& p : c.passi) {
        n += p.testo.size();
        if (n > 0 && n - 1 == i && p.risposta)
            return true;
    }
    return false;
}

// Un carattere in piu' o in meno (a capo, spazio, tabulazione), e dopo il
// resto della riga torna.
Suggerimento un_carattere(const Contesto& x) {
    string_view atteso = string_view(x.e.atteso).substr(std::min(x.i, x.e.atteso.size()));
    string_view ottenuto = string_view(x.e.uscita).substr(std::min(x.i, x.e.uscita.size()));
    auto segue = [](string_view testo, string_view resto) { return comincia(testo, riga_di(resto)); };
    if (comincia(atteso, "\n") && atteso.size() > 1 && segue(ottenuto, atteso.substr(1)))
        return string("manca un a capo \\n");
    if (comincia(ottenuto, "\n") && ottenuto.size() > 1 && segue(atteso, ottenuto.substr(1)))
        return string("c'e' un a capo \\n in piu'");
    if (comincia(atteso, " ") && segue(ottenuto, atteso.substr(1)))
        return string(fine_di_domanda(x.c, x.i) ? "manca lo spazio alla fine della domanda" : "manca uno spazio");
    if (comincia(ottenuto, " ") && segue(atteso, ottenuto.substr(1)))
        return string("c'e' uno spazio in piu'");
    if (comincia(atteso, "\t") && comincia(ottenuto, " "))
        return string("c'e' uno spazio dove ci vuole una tabulazione \\t");
    if (comincia(atteso, " ") && comincia(ottenuto, "\t"))
        return string("c'e' una tabulazione \\t dove ci vuole uno spazio");
    return std::nullopt;
}

Suggerimento numero_diverso(const Contesto& x) {
    auto na = numero_in(x.e.atteso, x.i), no = numero_in(x.e.uscita, x.i);
    if (!na || !no || *na == *no)
        return std::nullopt;
    bool intera = solo_cifre_intere(*no) && !solo_cifre_intere(*na);
    return "un numero diverso: atteso " + *na + ", scritto " + *no +
           (intera ? " (una divisione fra interi? Converti in float prima di dividere)" : "");
}

// Il programma chiede di nuovo una domanda dove doveva scrivere un risultato.
Suggerimento domanda_di_nuovo(const Contesto& x) {
    const Esecuzione& e = x.e;
    std::size_t a_capo = x.i == 0 ? string::npos : e.uscita.rfind('\n', x.i - 1);
    std::size_t inizio = a_capo == string::npos ? 0 : a_capo + 1;
    std::size_t fine = e.uscita.find('\n', x.i);
    string_view riga = string_view(e.uscita).substr(inizio, (fine == string::npos ? e.uscita.size() : fine) - inizio);
    for (const Passo& p : x.c.passi) {
        std::size_t ultimo = p.testo.rfind('\n');
        string_view domanda = string_view(p.testo).substr(ultimo == string::npos ? 0 : ultimo + 1);
        if (p.risposta && !senza(domanda, " \t\n\r\v\f").empty() && riga == domanda &&
            riga != string_view(e.atteso).substr(std::min(inizio, e.atteso.size()), riga.size()))
            return "il programma chiede di nuovo «" + cita(domanda) + "» dove doveva scrivere «" +
                   cita(pezzo_in(e.atteso, inizio)) + "»: la condizione del ciclo e' giusta?";
    }
    return std::nullopt;
}

Suggerimento testo_diverso(const Contesto& x) {
    string pa = pezzo_in(x.e.atteso, x.i), po = pezzo_in(x.e.uscita, x.i);
    if (!pa.empty() && !po.empty())
        return "il testo e' diverso: atteso «" + cita(pa) + "», scritto «" + cita(po) + "»";
    return string("il testo e' diverso da quello atteso");
}

using Rilevatore = Suggerimento (*)(const Contesto&);

// Nell'ordine: il primo che riconosce il difetto lo dice.
constexpr Rilevatore RILEVATORI[] = {
    // come si e' fermato
    ciclo, pausa, lento,
    // una lettura che non riesce rifa' la domanda senza fine: e' la causa, sia
    // che il programma riempia l'uscita, sia che prima arrivi il limite di CPU
    // (come dove l'uscita e' lenta, sotto Wine)
    domanda_ripetuta,
    memoria, processi, file_che_manca, segnale, void_main, stato, file_sbagliato,
    // quello che ha gia' detto il compilatore
    formato_sbagliato,
    troppo, aspetta_input, manca_la_domanda, presto_con_stato, fuori_forma,
    // nel testo: prima i difetti di un carattere che spostano tutto il resto,
    // poi i giri dei cicli, poi le righe e i caratteri
    utf8_al_posto_del_byte, a_capo_alla_fine, ottale_esadecimale, decimali_diversi, ultimo_dato_due_volte,
    giro_in_meno, giro_in_piu, finisce_presto, a_capo_in_fondo, per_righe, scrive_di_piu, un_carattere,
    numero_diverso, domanda_di_nuovo, testo_diverso,
};

string suggerimento(const Esecuzione& e, const Caso& c, const Limiti& limiti, const Provato& provato) {
    Contesto x{e, c, limiti, provato, prima_differenza(e.uscita, e.atteso)};
    for (Rilevatore r : RILEVATORI)
        if (auto s = r(x))
            return *s;
    return "il testo e' diverso da quello atteso";
}

// --- i file scritti -------------------------------------------------------------------

// Che cosa non va nei file che il programma doveva scrivere (vuoto: nulla).
string file_scritti_sbagliati(const Caso& c, const Traccia& t) {
    for (const auto& [nome, atteso] : c.scritti) {
        auto f = t.scritti.find(nome);
        FileScritto::Stato s = f == t.scritti.end() ? FileScritto::Stato::manca : f->second.stato;
        if (s == FileScritto::Stato::manca)
            return "il programma non ha scritto il file " + nome;
        if (s == FileScritto::Stato::collegamento)
            return nome + " e' un collegamento simbolico, non un file";
        if (s == FileScritto::Stato::speciale)
            return nome + " non e' un file normale";
        const string& dentro = f->second.contenuto;
        if (dentro != atteso)
            return "il file " + nome + " contiene «" + visibile(string_view(dentro).substr(0, atteso.size())) +
                   (dentro.size() > atteso.size() ? "..." : "") + "» invece di «" + visibile(atteso) +
                   "» (· spazio, \\n a capo, \\t tabulazione)";
    }
    return "";
}

// --- il rapporto di un caso -----------------------------------------------------------------

std::size_t caratteri(string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char b) { return (b & 0xC0) != 0x80; }));
}

string spazi_in_vista(string riga) {
    std::size_t fine = riga.find_last_not_of(' ');
    std::size_t da = fine == string::npos ? 0 : fine + 1;
    string punti;
    for (std::size_t k = da; k < riga.size(); k++)
        punti += "\xC2\xB7";
    return riga.substr(0, da) + punti;
}

// Una riga del dialogo atteso con le tabulazioni e gli spazi in fondo (anche
// prima di una risposta) in vista.
string in_vista(const string& riga) {
    string r;
    for (char ch : riga)
        r += ch == '\t' ? string("\\t") : string(1, ch);
    std::size_t apre = r.find("\xC2\xAB");  // «
    if (apre != string::npos)
        r = spazi_in_vista(r.substr(0, apre)) + r.substr(apre);
    return spazi_in_vista(r);
}

// Le ultime righe della sessione attesa, come al terminale, fino alla risposta n.
std::vector<string> dialogo_fino_a(const Caso& c, std::size_t n_risposte, std::size_t quante = 6) {
    string testo;
    std::size_t fatte = 0;
    for (const Passo& p : c.passi) {
        testo += da_latin1(p.testo);
        if (!p.risposta || fatte >= n_risposte)
            break;
        testo += "\xC2\xAB" + da_latin1(p.risposta->substr(0, p.risposta->size() - 1)) + "\xC2\xBB\n";
        fatte++;
    }
    std::vector<string> righe;
    for (string_view r : dividi(testo, '\n'))
        righe.push_back(in_vista(string(r)));
    std::vector<string> fuori;
    if (righe.size() > quante)
        fuori.push_back("...");
    fuori.insert(fuori.end(), righe.end() - static_cast<std::ptrdiff_t>(std::min(quante, righe.size())), righe.end());
    return fuori;
}

// Un pezzo del testo attorno alla posizione i, e la colonna di i in quel pezzo.
std::pair<string, std::size_t> finestra(string_view b, std::size_t i, std::size_t prima = 40, std::size_t dopo = 30) {
    std::size_t inizio = i > prima ? i - prima : 0;
    string davanti = (inizio > 0 ? "..." : "") + visibile(b.substr(inizio, i - inizio));
    string resto = visibile(b.substr(std::min(i, b.size()), dopo)) + (b.size() > i + dopo ? "..." : "");
    return {davanti + resto, caratteri(davanti)};
}

// Le righe di standard error che sono la shell che non trova un comando di
// system(): "sh: 1: cls: not found" (Linux) o "'cls' non e' riconosciuto come
// comando interno o esterno" (cmd di Windows). Rende il comando, o "".
string comando_che_manca(string_view riga) {
    if (comincia(riga, "sh: ")) {
        std::vector<string_view> p = dividi(riga, ':');
        if (p.size() == 4 && !p[1].empty() && std::all_of(p[1].begin() + 1, p[1].end(), cifra) &&
            (p[3] == " not found" || p[3] == " Permission denied") && p[2].size() > 1 &&
            p[2].find(' ', 1) == string_view::npos)
            return string(p[2].substr(1));
    }
    return "";
}

std::vector<string> note(const Esecuzione& e, const Limiti& limiti) {
    std::vector<string> dette;
    if (e.a_capo_in_fondo)
        dette.push_back("alla fine il programma scrive un a capo \\n in piu': si accetta, ma la consegna non lo chiede");
    if (e.t.memoria_esaurita && !(e.t.segnale == "SIGKILL" && !e.t.fermato))
        dette.push_back("il kernel ha fermato un processo del programma: " + memoria_finita(limiti));
    if (e.t.pulisce)
        dette.push_back("il programma pulisce lo schermo (sequenze di escape): non conta nel confronto");
    if (!e.t.attese_esatte)
        dette.push_back("l'uscita del programma arriva da una pipe, che la tiene in un buffer fino alla fine della "
                        "riga o del programma: si confronta il testo intero, senza controllare che ogni domanda "
                        "compaia prima della sua risposta");
    if (!e.spiega_forma.empty())
        dette.push_back("l'orologio qui non si ferma, e i numeri di srand(time(NULL)) non si possono sapere: si "
                        "controlla la forma dell'uscita. " + e.spiega_forma);
    if (e.t.pause > 0)
        dette.push_back("system(\"pause\") aspetta un tasto: la verifica lo batte, e il suo messaggio non conta nel "
                        "confronto (ma alla fine il programma non deve aspettare)");
    if (e.t.errore.empty())
        return dette;
    std::vector<string> comandi;
    string resto;
    for (string_view riga : dividi(e.t.errore, '\n')) {
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        string comando = comando_che_manca(riga);
        if (comando.empty()) {
            resto += string(riga) + "\n";
        } else if (std::find(comandi.begin(), comandi.end(), comando) == comandi.end() && comandi.size() < 3) {
            comandi.push_back(comando);
            dette.push_back("system(\"" + leggibile(comando.substr(0, 40)) + "\") su Linux non esiste: la shell lo dice "
                            "su standard error (non conta nel confronto)");
        }
    }
    string_view pieno = senza(resto, " \t\n\r\v\f");
    if (!pieno.empty()) {
        string_view prima = dividi(pieno, '\n')[0];
        string riga = leggibile(prima.substr(0, 100));
        string in_una;
        for (char ch : riga)
            in_una += ch == '\n' ? string("\\n") : ch == '\t' ? string("\\t") : string(1, ch);
        dette.push_back("il programma scrive su standard error (non conta nel confronto): " + in_una);
    }
    return dette;
}

Giudizio giudizio_di(const Esecuzione& e, const Caso& c, const Limiti& limiti, const Provato& provato) {
    Giudizio g{c.nome, e.esito == "ok", e.esito, "", {}};
    if (g.superato)
        return g;
    for (const auto& [nome, contenuto] : c.file)
        g.righe.push_back("File " + nome + ": " +
                          (contenuto.empty() ? string("(vuoto)")
                                             : visibile(string_view(contenuto).substr(0, 60)) + (contenuto.size() > 60 ? "..." : "")));
    if (e.uscita != e.atteso || e.esito == "fermo") {
        g.righe.push_back("Dialogo atteso (risposte fra \xC2\xAB \xC2\xBB, \xC2\xB7 spazio in fondo alla riga, \\t "
                          "tabulazione), fino al punto del problema:");
        for (const string& r : dialogo_fino_a(c, e.passo))
            g.righe.push_back("  | " + r);
    }
    if (e.uscita != e.atteso) {
        std::size_t i = prima_differenza(e.uscita, e.atteso);
        auto [atteso, colonna] = finestra(e.atteso, i);
        auto ottenuto = finestra(e.uscita, i).first;
        g.righe.push_back("Differenza (\xC2\xB7 spazio, \\n a capo, \\t tabulazione):");
        g.righe.push_back("  atteso:   " + (atteso.empty() ? string("(niente)") : atteso));
        g.righe.push_back("  ottenuto: " + (ottenuto.empty() ? string("(niente)") : ottenuto));
        g.righe.push_back("            " + string(colonna, ' ') + "^");
    }
    g.suggerimento = suggerimento(e, c, limiti, provato);
    g.righe.push_back("Suggerimento: " + g.suggerimento);
    return g;
}

// Il testo che il programma ha scritto, come si confronta (come in rivedi).
string testo_confrontato(const Traccia& t) {
    string testo = testo_del_terminale(t.uscita).first;
    return t.pause > 0 ? senza_pause(testo) : testo;
}

Esecuzione esecuzione(const Caso& c, const Traccia& t, const Provato& provato) {
    if (!provato.orologio_fermo && c.orologio && c.risposte().empty()) {
        // nella forma: se va, l'atteso e' l'uscita stessa (lo stato e gli a capo si guardano come sempre)
        string testo = atteso_intero(c).first, uscita = testo_confrontato(t);
        if (uscita.size() == testo.size() + 1 && uscita.back() == '\n')
            uscita.pop_back();
        if (std::optional<string> fuori = forma_casuale(provato.nome, testo, uscita)) {
            Caso nella_forma = c;
            if (fuori->empty())
                nella_forma.passi = {Passo{uscita, std::nullopt}};
            Esecuzione e = esecuzione(nella_forma, t, Provato{});
            e.forma = *fuori;
            e.spiega_forma = spiega_forma(provato.nome);
            return e;
        }
    }
    Esecuzione e = rivedi(c, t);
    if (e.esito == "ok") {
        e.dettaglio = file_scritti_sbagliati(c, t);
        if (!e.dettaglio.empty())
            e.esito = "file";
    }
    return e;
}

}  // namespace

std::pair<string, bool> testo_del_terminale(string_view b, std::vector<std::size_t>* tagli) {
    string testo;
    bool pulisce = false;
    std::size_t prossimo = 0;
    auto segna = [&](std::size_t fino) {  // i tagli che cadono prima di `fino`, nel testo di ora
        while (tagli && prossimo < tagli->size() && (*tagli)[prossimo] <= fino)
            (*tagli)[prossimo++] = testo.size();
    };
    for (std::size_t i = 0; i < b.size();) {
        segna(i);
        if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') {
            testo += '\n';
            i += 2;
            continue;
        }
        std::size_t n = sequenza(b, i);
        if (n > 0 || b[i] == '\f') {
            pulisce = true;
            i += n > 0 ? n : 1;
            continue;
        }
        testo += b[i++];
    }
    segna(b.size());
    while (tagli && prossimo < tagli->size())
        (*tagli)[prossimo++] = testo.size();
    return {testo, pulisce};
}

namespace {

// --- la forma dei numeri casuali -------------------------------------------------------
//
// Dove l'orologio non si ferma si controlla quello che si puo': le righe che
// non dipendono dal seme dell'orologio esatte, le altre nella forma. Come
// l'esportazione per VPL (vpl.py), ma con la libreria C di Windows.

constexpr long long RAND_MAX_WINDOWS = 32767;

// Una riga come x=123: il testo davanti (senza cifre ne' spazi) e il numero,
// scritto come lo scrive printf (senza zeri davanti).
std::optional<long long> intero_scritto(string_view s) {
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), cifra) || (s[0] == '0' && s.size() > 1))
        return std::nullopt;
    return std::stoll(string(s));
}

std::optional<std::pair<string_view, long long>> valore(string_view riga) {
    std::size_t k = riga.size();
    while (k > 0 && cifra(riga[k - 1]))
        k--;
    auto n = intero_scritto(riga.substr(k));
    if (k == 0 || !n)
        return std::nullopt;
    for (std::size_t j = 0; j < k; j++)
        if (cifra(riga[j]) || riga[j] == ' ' || riga[j] == '\t')
            return std::nullopt;
    return std::pair{riga.substr(0, k), *n};
}

string da_a(long long minimo, long long massimo) {
    return "un numero da " + std::to_string(minimo) + " a " + std::to_string(massimo);
}

// seed_demo: gli esempi 1 e 2 (seme fisso) come nella sessione; nell'esempio 3
// i numeri di rand(), nel 4 tre numeri da 1 a 10.
string forma_seed_demo(string_view testo, string_view uscita) {
    std::vector<string_view> attese = dividi(testo, '\n'), scritte = dividi(uscita, '\n');
    int esempio = 0;
    for (std::size_t k = 0; k < attese.size(); k++) {
        auto v = valore(attese[k]);
        if (!attese[k].empty() && !v)
            esempio++;  // un'intestazione
        if (k >= scritte.size())
            return "manca la riga \xC2\xAB" + cita(attese[k]) + "\xC2\xBB";
        if (!v || (esempio != 3 && esempio != 4)) {
            if (scritte[k] != attese[k])
                return "la riga \xC2\xAB" + cita(scritte[k]) + "\xC2\xBB doveva essere \xC2\xAB" + cita(attese[k]) +
                       "\xC2\xBB";
            continue;
        }
        long long minimo = esempio == 3 ? 0 : 1, massimo = esempio == 3 ? RAND_MAX_WINDOWS : 10;
        auto w = valore(scritte[k]);
        if (!w || w->first != v->first || w->second < minimo || w->second > massimo)
            return "la riga \xC2\xAB" + cita(scritte[k]) + "\xC2\xBB doveva essere \xC2\xAB" + cita(v->first) +
                   "\xC2\xBB e " + da_a(minimo, massimo);
    }
    if (scritte.size() > attese.size())
        return "c'e' una riga in piu': \xC2\xAB" + cita(scritte[attese.size()]) + "\xC2\xBB";
    return "";
}

// random_until_zero: righe numerate da 1 senza buchi, con un valore da 1 a 50;
// anche nessuna.
string forma_random_until_zero(string_view, string_view uscita) {
    std::vector<string_view> scritte = dividi(uscita, '\n');
    if (!scritte[0].empty())
        return "ogni riga comincia con un a capo, anche la prima: \xC2\xAB" + cita(scritte[0]) + "\xC2\xBB";
    for (std::size_t k = 1; k < scritte.size(); k++) {
        string davanti = std::to_string(k) + "-->";
        auto w = comincia(scritte[k], davanti) ? intero_scritto(scritte[k].substr(davanti.size())) : std::nullopt;
        if (!w || *w < 1 || *w > 50)
            return "la riga " + std::to_string(k) + " \xC2\xAB" + cita(scritte[k]) + "\xC2\xBB doveva essere \xC2\xAB" +
                   davanti + "\xC2\xBB e " + da_a(1, 50) + " (le righe si numerano da 1)";
    }
    return "";
}

struct FormaCasuale {
    string_view esercizio;
    string (*controlla)(string_view testo, string_view uscita);
    const char* spiegazione;
};

constexpr FormaCasuale FORME[] = {
    {"seed_demo", forma_seed_demo,
     "Gli esempi 1 e 2 (seme fisso) si controllano esatti, con i numeri della libreria C di Windows; gli esempi 3 "
     "e 4 (seme dall'orologio) solo nella forma: due numeri da 0 a 32767 (RAND_MAX), poi tre da 1 a 10"},
    {"random_until_zero", forma_random_until_zero,
     "L'elenco si controlla solo nella forma: righe numerate da 1 senza buchi, valori da 1 a 50, anche nessuna "
     "riga"},
};

const FormaCasuale* forma_di(string_view esercizio) {
    for (const FormaCasuale& f : FORME)
        if (f.esercizio == esercizio)
            return &f;
    return nullptr;
}

}  // namespace

std::optional<string> forma_casuale(string_view esercizio, string_view testo, string_view uscita) {
    const FormaCasuale* f = forma_di(esercizio);
    if (!f)
        return std::nullopt;
    return f->controlla(testo, uscita);
}

string spiega_forma(string_view esercizio) {
    const FormaCasuale* f = forma_di(esercizio);
    return f ? f->spiegazione : "";
}

std::vector<string> spiega_compilazione(const string& messaggi, const string& file) {
    std::vector<string> detti;
    auto c_e = [&](string_view s) { return messaggi.find(s) != string::npos; };
    bool c = file.size() > 2 && file.compare(file.size() - 2, 2, ".c") == 0;
    if (c_e("conio.h"))
        detti.push_back("conio.h (getch, clrscr) c'e' solo su Windows, con Dev-C++ o Code::Blocks: per leggere un "
                        "tasto usa getchar() di stdio.h; per pulire lo schermo basta niente, e alla fine il programma "
                        "non deve aspettare un tasto");
    if (c && (c_e("iostream") || c_e("'cout'") || c_e("'cin'") || c_e("namespace")))
        detti.push_back("il sorgente e' in C++ (iostream, cin, cout), ma il file finisce con .c e i file .c si "
                        "compilano come C: rinominalo " + file.substr(0, file.size() - 2) + ".cpp");
    if (c_e("::main"))  // "'::main' must return 'int'", con le virgolette della lingua di chi compila
        detti.push_back("in C++ main si scrive int main() e finisce con return 0;");
    return detti;
}

Giudizio giudica_caso(const Caso& caso, const Traccia& traccia, const Limiti& limiti, const Provato& provato) {
    Esecuzione e = esecuzione(caso, traccia, provato);
    Giudizio g = giudizio_di(e, caso, limiti, provato);
    for (const string& n : note(e, limiti))
        g.righe.push_back("Nota: " + n);
    return g;
}

// Il tipo di difetto di un suggerimento: senza i testi citati e i numeri, che
// cambiano da un caso all'altro ("un numero con 2 decimali invece di 6:
// atteso 30.333334, scritto 30.33").
string difetto(const string& suggerimento) {
    const string apre = "«", chiude = "»";
    string senza_citazioni;
    for (std::size_t k = 0; k < suggerimento.size();) {
        std::size_t fine = suggerimento.compare(k, apre.size(), apre) == 0 ? suggerimento.find(chiude, k + apre.size())
                                                                           : string::npos;
        if (fine != string::npos) {
            senza_citazioni += apre + chiude;
            k = fine + chiude.size();
        } else {
            senza_citazioni += suggerimento[k++];
        }
    }
    auto cifra = [&](std::size_t k) { return k < senza_citazioni.size() && senza_citazioni[k] >= '0' && senza_citazioni[k] <= '9'; };
    string fuori;
    for (std::size_t k = 0; k < senza_citazioni.size();) {
        if (!cifra(k)) {
            fuori += senza_citazioni[k++];
            continue;
        }
        while (cifra(k))
            k++;
        if (k < senza_citazioni.size() && (senza_citazioni[k] == '.' || senza_citazioni[k] == ',') && cifra(k + 1)) {
            k++;
            while (cifra(k))
                k++;
        }
        fuori += '#';
    }
    return fuori;
}

void raggruppa(std::vector<Giudizio>& giudizi) {
    std::map<string, std::vector<std::size_t>> gruppi;
    std::size_t non_superati = 0;
    for (std::size_t k = 0; k < giudizi.size(); k++) {
        non_superati += !giudizi[k].superato;
        if (!giudizi[k].superato && !giudizi[k].suggerimento.empty())
            gruppi[difetto(giudizi[k].suggerimento)].push_back(k);
    }
    for (std::size_t k = 0; k < giudizi.size(); k++) {
        if (giudizi[k].superato || giudizi[k].suggerimento.empty())
            continue;
        Giudizio& g = giudizi[k];
        const std::vector<std::size_t>& gruppo = gruppi[difetto(g.suggerimento)];
        if (gruppo.size() < 2)
            continue;
        if (gruppo[0] == k) {
            string n = std::to_string(gruppo.size());
            string quanti = gruppo.size() == giudizi.size() ? "in tutti i " + n + " casi"
                            : gruppo.size() == non_superati ? "in tutti i " + n + " casi non superati"
                                                            : "in " + n + " casi su " + std::to_string(giudizi.size());
            for (string& r : g.righe)
                if (r == "Suggerimento: " + g.suggerimento)
                    r = "Suggerimento, " + quanti + ": " + g.suggerimento;
        } else {
            // "vedi sopra" solo se il caso sopra ha lo stesso difetto: se no si dice quale
            bool sopra = std::find(gruppo.begin(), gruppo.end(), k - 1) != gruppo.end();
            std::vector<string> righe{"Lo stesso difetto " +
                                      (sopra ? string("(vedi sopra).") : "del caso «" + giudizi[gruppo[0]].nome + "».")};
            for (const string& r : g.righe)
                if (r.starts_with("Nota: "))
                    righe.push_back(r);
            g.righe = std::move(righe);
        }
    }
}

std::vector<Giudizio> giudica(const std::vector<Caso>& casi, const std::vector<Traccia>& tracce, const Limiti& limiti,
                              const Provato& provato) {
    std::vector<Giudizio> fuori;
    std::set<string> gia_dette;  // ogni nota una volta sola in tutto il file
    for (std::size_t k = 0; k < casi.size() && k < tracce.size(); k++) {
        Esecuzione e = esecuzione(casi[k], tracce[k], provato);
        Giudizio g = giudizio_di(e, casi[k], limiti, provato);
        for (const string& n : note(e, limiti))
            if (gia_dette.insert(n).second)
                g.righe.push_back("Nota: " + n);
        fuori.push_back(std::move(g));
    }
    raggruppa(fuori);
    return fuori;
}

}  // namespace giudice
