// verifica.exe: una soluzione scritta da uno studente (un .c, un .cpp o il
// .exe fatto dal suo ambiente) provata sui casi del suo esercizio, come
// ./verifica su Linux, con lo stesso giudice e lo stesso rapporto.
//
//     verifica                      come si usa, e gli esercizi
//     verifica NOME                 la consegna dell'esercizio
//     verifica FILE                 l'esercizio e' il nome del file (mean_age.c, mean_age.exe)
//     verifica NOME FILE
//     verifica CARTELLA             i file di uno studente, uno per esercizio
//
// Un file trascinato sull'icona arriva come FILE. Aperto cosi' (o con un
// doppio clic) la finestra aspetta Invio alla fine. Stato di uscita: 0 tutti i
// casi superati, 1 no, 2 la verifica non si e' potuta fare.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "compilatore.h"
#include "esecuzione.h"
#include "esercizi.h"
#include "giudizio.h"
#include "lanciatore.h"
#include "testi.h"
#include "testo.h"

namespace verifica {

namespace {

using std::string;

// The comparison with these endings is case sensitive, so mean_age.C does not count as a source.
const char* const SORGENTI[] = {".c", ".cpp", ".cc", ".cxx"};
constexpr std::size_t MESSAGGI_MOSTRATI = 50;  // righe dei messaggi del compilatore

// The length test must come first: the sizes are unsigned, and with s shorter than fine the
// subtraction would wrap around to a huge position.
bool finisce(const string& s, const string& fine) {
    return s.size() >= fine.size() && s.compare(s.size() - fine.size(), fine.size(), fine) == 0;
}

bool sorgente(const string& file) {
    return std::any_of(std::begin(SORGENTI), std::end(SORGENTI), [&](const char* e) { return finisce(file, e); });
}

// Only the ASCII letters change. The bytes of a multi-byte UTF-8 character fall outside A-Z and
// pass through as they are.
string minuscolo(string s) {
    for (char& c : s)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return s;
}

// Both separators are accepted. A path that ends with one gives an empty name.
string base(const string& percorso) {
    std::size_t barra = percorso.find_last_of("\\/");
    return barra == string::npos ? percorso : percorso.substr(barra + 1);
}

string senza_estensione(const string& nome) {
    std::size_t punto = nome.rfind('.');
    return punto == string::npos || punto == 0 ? nome : nome.substr(0, punto);
}

// Un nome venuto da fuori, con gli invisibili in vista, su una riga.
string in_vista(const string& nome) {
    // Newline and tab become two visible characters each, so a file name cannot break a report
    // line in two or shift the columns of the final table.
    string fuori;
    for (char c : giudice::leggibile(nome))
        fuori += c == '\n' ? string("\\n") : c == '\t' ? string("\\t") : string(1, c);
    return fuori;
}

DWORD attributi(const string& percorso) { return GetFileAttributesW(da_utf8(percorso).c_str()); }
// False means that the attributes could not be read, whatever the reason, not only that the file
// is missing.
bool c_e(const string& percorso) { return attributi(percorso) != INVALID_FILE_ATTRIBUTES; }
bool cartella(const string& percorso) {
    DWORD a = attributi(percorso);
    // INVALID_FILE_ATTRIBUTES has all its bits set, the directory bit included: without the first
    // test a missing path would pass for a directory.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Le voci di una cartella, in ordine, senza . e ..: (nome, e' una cartella).
std::vector<std::pair<string, bool>> voci(const string& dove) {
    std::vector<std::pair<string, bool>> fuori;
    WIN32_FIND_DATAW f;
    HANDLE h = FindFirstFileW((da_utf8(dove) + L"\\*").c_str(), &f);
    // A directory that cannot be listed gives the same empty result as one without entries;
    // callers cannot tell the two apart.
    if (h == INVALID_HANDLE_VALUE)
        return fuori;
    // FindFirstFileW has already filled f with the first entry, so the body runs once before
    // FindNextFileW is asked for another.
    do {
        string nome = in_utf8(f.cFileName);
        if (nome != "." && nome != "..")
            fuori.emplace_back(nome, (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileW(h, &f));
    FindClose(h);
    // The order of the names matters to uno_studente, which keeps the first file it meets for an
    // exercise: mean_age.c sorts before mean_age.cpp, so the .c is the one tested.
    std::sort(fuori.begin(), fuori.end());
    return fuori;
}

string sconosciuto(const string& nome, const string& come = "Esercizio sconosciuto:") {
    // vicino gives an empty string when nothing is similar enough, and then no suggestion is
    // added. For mean-age it turns the hyphen into an underscore, finds mean_age with similarity
    // 1, and the message ends with (forse mean_age?). The name goes in raw: callers pass the
    // finished message through leggibile.
    string simile = vicino(nome);
    return come + " " + nome + (simile.empty() ? "" : " (forse " + simile + "?)");
}

// --- un file ---------------------------------------------------------------------

struct Verifica {
    string file, esercizio;
    bool sorgente = false;
    string compilatore;
    // Becomes true only after fai_girare has returned, for an .exe as well as for a source. Until
    // then the result counts as not passed, and problema or messaggi hold the reason.
    bool compilato = false;
    string messaggi, problema;
    std::vector<string> spiegazioni;
    std::vector<giudice::Giudizio> casi;
    // Kept apart from casi.size() because casi stays empty when the check stops early: the report
    // can still say 0 out of the real number of cases.
    std::size_t totale = 0;
    bool tutte_insieme = false;  // senza console virtuale: le risposte tutte insieme

    std::size_t superati() const {
        return static_cast<std::size_t>(std::count_if(casi.begin(), casi.end(), [](const auto& g) { return g.superato; }));
    }
    // compilato is needed too: for an exercise with no cases, 0 == 0 would otherwise turn a failed
    // compilation into a success.
    bool tutto_bene() const { return compilato && superati() == totale; }
    // Empty when no judged case failed, which includes the situation where none was judged; the
    // table of uno_studente then shows a dash.
    string primo_non_superato() const {
        for (const auto& g : casi)
            if (!g.superato)
                return g.nome;
        return "";
    }
};

// I casi dell'esercizio, con le sessioni della libreria C di Windows dove ce ne sono.
std::vector<giudice::Caso> casi_di(const Esercizio& e, std::vector<giudice::Caso>* tutti) {
    *tutti = giudice::leggi_casi(e.casi, e.nome + "/casi.txt");
    // Two lists come out of one reading: *tutti keeps every case as read, for the judge, while
    // fuori holds only those marked esercizio, which are the ones run and counted.
    std::vector<giudice::Caso> fuori;
    // c is a copy on purpose: its steps may be replaced and it is then moved away, and neither
    // must touch the element in *tutti.
    for (giudice::Caso c : *tutti) {
        if (!c.esercizio)
            continue;
        if (c.passi_windows)
            c.passi = *c.passi_windows;
        fuori.push_back(std::move(c));
    }
    return fuori;
}

// Owns a directory for the compiler's output: created by the constructor, emptied and removed by
// the destructor, so it goes away on early returns and exceptions too.
struct CartellaTemporanea {
    std::wstring percorso;
    CartellaTemporanea() {
        // The process id keeps apart two copies of the program running together, the counter keeps
        // apart the directories of one process. In process 4312 the second one is named
        // verifica-4312-c2. GetTempPathW already ends its path with a backslash.
        static std::atomic<unsigned> quante{0};
        wchar_t t[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, t);
        percorso = std::wstring(t) + L"verifica-" + std::to_wstring(GetCurrentProcessId()) + L"-c" +
                   std::to_wstring(++quante);
        CreateDirectoryW(percorso.c_str(), nullptr);
    }
    ~CartellaTemporanea() {
        // The files go first because RemoveDirectoryW only removes an empty directory.
        for (const auto& [nome, dentro] : voci(in_utf8(percorso)))
            if (!dentro)
                DeleteFileW((percorso + L"\\" + da_utf8(nome)).c_str());
        RemoveDirectoryW(percorso.c_str());
    }
    // With a copy, two destructors would delete the same directory, the first while the other
    // object still uses it.
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;
};

// Ogni caso del file, su due console virtuali insieme: sotto Wine avviare un
// programma costa piu' del caso stesso.
std::vector<giudice::Traccia> fai_girare(const std::wstring& programma, const std::wstring& in_testa,
                                         const std::vector<giudice::Caso>& casi, bool& tutte_insieme) {
    // One case needs one executor only; with no cases there are no executors and no threads, and
    // an empty list comes back.
    std::size_t quanti = std::min<std::size_t>(2, casi.size());
    std::vector<std::unique_ptr<Esecutore>> esecutori;
    for (std::size_t k = 0; k < quanti; k++)
        esecutori.push_back(std::make_unique<Esecutore>(programma, in_testa));
    tutte_insieme = !esecutori.empty() && !esecutori[0]->console_virtuale();
    // Sized before the threads start, so that it never reallocates. Each thread writes only the
    // slots whose index it drew, hence no lock is needed, and the traces stay in the order of casi
    // whichever finishes first.
    std::vector<giudice::Traccia> tracce(casi.size());
    std::atomic<std::size_t> prossimo{0};
    std::vector<string> guasti(quanti);
    std::vector<std::thread> fili;
    // k is captured by value because the loop changes it while earlier threads are already
    // running; the rest is shared by reference and outlives them thanks to the joins below.
    for (std::size_t k = 0; k < quanti; k++)
        fili.emplace_back([&, k] {
            // An exception that left the thread function would end the whole process through
            // std::terminate, so it is stored as text and thrown again by the calling thread.
            try {
                // The atomic increment hands each index to one thread only. With 3 cases the
                // threads take 0 and 1, the first to finish takes 2, and the next draws get 3 and
                // 4, which end the loops.
                for (std::size_t i; (i = prossimo++) < casi.size();)
                    tracce[i] = esecutori[k]->esegui(casi[i]);
            } catch (const std::exception& e) {
                // The first letter keeps the kind of exception along with its text: N for
                // NonParte, G for the others. It is also what makes a failure with an empty
                // message differ from no failure.
                guasti[k] = string(dynamic_cast<const NonParte*>(&e) ? "N" : "G") + e.what();
                // Moves the counter to the end, so the other thread finishes the case it is
                // running and takes no more.
                prossimo = casi.size();
            }
        });
    // guasti and tracce may be read only after both joins; a thread still joinable when fili is
    // destroyed would also terminate the process.
    for (std::thread& f : fili)
        f.join();
    // If both threads failed, the one with the lower index decides which exception is thrown.
    for (const string& g : guasti) {
        if (g.empty())
            continue;
        if (g[0] == 'N')
            throw NonParte(g.substr(1));
        throw std::runtime_error(g.substr(1));
    }
    return tracce;
}

// For a source, compilatore must hold a value, since it is dereferenced without a test; callers
// make sure by stopping when compilatore_per leaves a message. For an .exe it may be empty.
Verifica verifica_file(const Esercizio& e, const string& file, const std::optional<Compilatore>& compilatore) {
    std::vector<giudice::Caso> tutti;
    std::vector<giudice::Caso> casi = casi_di(e, &tutti);
    Verifica v;
    v.file = file;
    v.esercizio = e.nome;
    v.sorgente = sorgente(file);
    v.totale = casi.size();
    // Must live until the end of the function: the executable compiled into it is still needed
    // while the cases run.
    CartellaTemporanea temporanea;
    std::wstring programma;
    if (v.sorgente) {
        v.compilatore = compilatore->nome;
        Compilazione c = compila(*compilatore, da_utf8(file), temporanea.percorso);
        // Copied before looking at the outcome, because the messages of a successful compilation
        // are shown and passed to the judge as well.
        v.messaggi = c.messaggi;
        if (!c.riuscita) {
            v.problema = c.problema;
            v.spiegazioni = giudice::spiega_compilazione(v.messaggi, base(file));
            return v;
        }
        programma = c.eseguibile;
    } else {
        std::wstring largo = da_utf8(file);
        // 32768 characters hold the longest path Windows allows, terminator included.
        // GetFullPathNameW returns the length without the terminator, and the second resize cuts
        // the string to that.
        programma.resize(32768);
        programma.resize(GetFullPathNameW(largo.c_str(), static_cast<DWORD>(programma.size()), programma.data(), nullptr));
    }
    std::vector<giudice::Traccia> tracce;
    try {
        tracce = fai_girare(programma, compilatore ? compilatore->cartella : L"", casi, v.tutte_insieme);
    } catch (const NonParte& n) {
        v.problema = string("il programma non parte (") + n.what() + ")";
        return v;
    }
    v.compilato = true;
    giudice::Provato provato;
    // The judge receives the complete list, including the cases left out of casi, and not just
    // those that were run.
    provato.esercizio = tutti;
    provato.compilazione = v.messaggi;
    provato.nome = e.nome;
    provato.orologio_fermo = false;  // su Windows l'orologio non si ferma: i numeri casuali nella forma
    v.casi = giudice::giudica(casi, tracce, limiti(), provato);
    return v;
}

// --- il rapporto: le stesse righe di ./verifica ---------------------------------------

void scrivi_verifica(const Verifica& v) {
    string nome = in_vista(v.file);
    if (v.sorgente) {
        scrivi_riga("Compilo " + nome + " con " + v.compilatore + "...");
        string testo = giudice::leggibile(v.messaggi);
        // Without this, trailing newlines would become empty lines in the report and would count
        // towards the limit.
        while (!testo.empty() && testo.back() == '\n')
            testo.pop_back();
        std::vector<string> righe;
        // Splits at newlines and keeps the empty lines inside. With "a\n\nb" the pieces are "a",
        // "" and "b": the last search finds nothing, min brings the end back to 4, and inizio
        // becomes 5, past the size, which ends the loop.
        for (std::size_t inizio = 0; !testo.empty() && inizio <= testo.size();) {
            std::size_t fine = std::min(testo.find('\n', inizio), testo.size());
            righe.push_back(testo.substr(inizio, fine - inizio));
            inizio = fine + 1;
        }
        for (std::size_t k = 0; k < righe.size() && k < MESSAGGI_MOSTRATI; k++)
            scrivi_riga(righe[k]);
        // With 53 lines the first 50 are printed and this one says that 3 more are not shown.
        if (righe.size() > MESSAGGI_MOSTRATI)
            scrivi_riga("... (altre " + std::to_string(righe.size() - MESSAGGI_MOSTRATI) +
                        " righe di messaggi del compilatore non mostrate)");
    }
    if (!v.compilato) {
        if (v.sorgente) {
            scrivi_riga("Errore di compilazione: " + in_vista(base(v.file)) + " non si compila" +
                        (v.problema.empty() ? " (i messaggi del compilatore sono qui sopra)" : ": " + v.problema) + ".");
            for (const string& s : v.spiegazioni)
                scrivi_riga("Suggerimento: " + s);
        } else {
            scrivi_riga("Non posso provare " + nome + ": " + v.problema + ".");
        }
    } else {
        if (v.tutte_insieme)
            scrivi_riga("Questo Windows non ha la console virtuale (ConPTY, da Windows 10 1809): le risposte si "
                        "mandano tutte insieme, e l'ordine delle domande non si controlla.");
        scrivi_riga("Verifico " + nome + " sui casi di " + v.esercizio + ":");
        for (const giudice::Giudizio& g : v.casi) {
            // The spaces after superato bring it to the 12 characters of NON SUPERATO, so the case
            // names line up.
            scrivi_riga(string("  ") + (g.superato ? "superato    " : "NON SUPERATO") + "  " + g.nome);
            for (const string& r : g.righe)
                scrivi_riga("      " + r);
        }
    }
    // Printed after a failure too, where it reads 0 out of the total.
    scrivi_riga("Casi superati: " + std::to_string(v.superati()) + " su " + std::to_string(v.totale));
}

// Il compilatore per un sorgente; se non c'e', il messaggio che dice dove si e' cercato.
std::optional<Compilatore> compilatore_per(const string& file, string& messaggio) {
    // No compiler is needed here, so messaggio stays empty. Callers must look at messaggio, not at
    // the returned optional, to know whether something went wrong.
    if (!sorgente(file))
        return std::nullopt;
    // Only .c goes to gcc; the other endings in SORGENTI are C++ and need g++.
    bool cpp = !finisce(file, ".c");
    std::optional<Compilatore> c = trova_compilatore(cpp);
    if (!c) {
        messaggio = string("Non trovo il compilatore ") + (cpp ? "g++" : "gcc") + ": serve per compilare " +
                    in_vista(base(file)) + ".\nL'ho cercato nel PATH e in queste cartelle:\n";
        for (const std::wstring& d : cartelle_dei_compilatori())
            messaggio += "  " + in_utf8(d) + "\n";
        messaggio += "Installa Dev-C++ o Code::Blocks (con MinGW), oppure compila il programma nel tuo ambiente e "
                     "verifica il .exe: verifica " + in_vista(senza_estensione(base(file))) + ".exe";
    }
    return c;
}

int un_file(const Esercizio& e, const string& file) {
    if (!c_e(file)) {
        scrivi_riga("Il file " + in_vista(file) + " non c'e'.");
        return 2;
    }
    string messaggio;
    std::optional<Compilatore> c = compilatore_per(file, messaggio);
    if (!messaggio.empty()) {
        scrivi_riga(messaggio);
        return 2;
    }
    // The .exe ending is accepted in any case, as in MEAN_AGE.EXE, while the source endings must
    // match as written. A directory whose name ends in .exe is turned away as well.
    if (!sorgente(file) && (cartella(file) || !finisce(minuscolo(file), ".exe"))) {
        scrivi_riga(in_vista(file) + " non e' un sorgente .c o .cpp e non e' un eseguibile.");
        return 2;
    }
    Verifica v = verifica_file(e, file, c);
    scrivi_verifica(v);
    // A source that does not compile gives 1, like a failed case; 2 is returned above, when there
    // was nothing that could be tested.
    return v.tutto_bene() ? 0 : 1;
}

// --- i file di uno studente ---------------------------------------------------------------

int uno_studente(const string& dove) {
    // Each exercise appears here once at most, recognised by the address of its Esercizio. A
    // second file for the same one goes to ignorati, with the name of the file already chosen.
    std::vector<std::pair<const Esercizio*, string>> trovati;
    std::vector<std::pair<string, string>> ignorati;
    for (const auto& [f, dentro] : voci(dove)) {
        string nome = senza_estensione(f), estensione = f.substr(nome.size());
        const Esercizio* e = esercizio(nome);
        // Names that start with a dot are skipped in silence, without an entry in ignorati.
        if (f[0] == '.')
            continue;
        if (dentro)
            ignorati.emplace_back(f + "/", "e' una cartella: i file vanno direttamente in quella dello studente");
        else if (!sorgente(f) || estensione.empty())
            ignorati.emplace_back(f, "non e' un sorgente .c o .cpp");
        else if (e == nullptr)
            ignorati.emplace_back(f, sconosciuto(nome, "nessun esercizio si chiama"));
        else if (auto gia = std::find_if(trovati.begin(), trovati.end(), [&](const auto& t) { return t.first == e; });
                 gia != trovati.end())
            ignorati.emplace_back(f, "c'e' gia' " + base(gia->second));
        else
            trovati.emplace_back(e, dove + "\\" + f);
    }
    if (trovati.empty()) {
        scrivi_riga("Nella cartella " + in_vista(dove) + " non c'e' nessun file con il nome di un esercizio "
                    "(mean_age.c, times_table.cpp...).");
        for (const auto& [p, m] : ignorati)
            scrivi_riga("  " + in_vista(p) + ": " + giudice::leggibile(m));
        return 2;
    }
    // Runs parallel to trovati, so the same index serves both. All the compilers are looked up
    // before the first file is tested: if one is missing, the command stops with 2 before any
    // partial report is printed.
    std::vector<std::optional<Compilatore>> compilatori;
    for (const auto& [e, file] : trovati) {
        string messaggio;
        compilatori.push_back(compilatore_per(file, messaggio));
        if (!messaggio.empty()) {
            scrivi_riga(messaggio);
            return 2;
        }
    }
    // nell'ordine degli esercizi
    std::vector<std::size_t> ordine(trovati.size());
    for (std::size_t k = 0; k < ordine.size(); k++)
        ordine[k] = k;
    // The pointers refer to elements of the one vector returned by esercizi(), so comparing
    // addresses gives the order of that vector. Indices are sorted, not trovati itself, because
    // compilatori must keep matching it.
    std::sort(ordine.begin(), ordine.end(), [&](std::size_t a, std::size_t b) { return trovati[a].first < trovati[b].first; });
    std::vector<std::array<string, 4>> righe;
    bool tutto_bene = true;
    for (std::size_t k : ordine) {
        Verifica v = verifica_file(*trovati[k].first, trovati[k].second, compilatori[k]);
        scrivi_verifica(v);
        scrivi_riga("");
        // v is computed before this line, so one failed file does not prevent the later ones from
        // being tested.
        tutto_bene = tutto_bene && v.tutto_bene();
        string casi = std::to_string(v.compilato ? v.superati() : 0) + " su " + std::to_string(v.totale);
        righe.push_back({in_vista(base(v.file)), v.compilato ? "si'" : "no", casi,
                         v.compilato && !v.primo_non_superato().empty() ? v.primo_non_superato() : "-"});
    }
    std::array<string, 4> intestazione{"File", "Compilato", "Casi superati", "Primo caso non superato"};
    // The heading goes in as an ordinary row, so it takes part in the column widths and is printed
    // by the same loop.
    righe.insert(righe.begin(), intestazione);
    std::array<std::size_t, 4> larghezze{};
    for (const auto& r : righe)
        for (std::size_t k = 0; k < 4; k++)
            larghezze[k] = std::max(larghezze[k], r[k].size());
    for (const auto& r : righe) {
        string riga;
        // Each cell is filled up to the width of its column, with two spaces between columns. If
        // the longest name is mean_age.c, 10 characters, File gets 6 spaces and then the 2 of the
        // separator.
        for (std::size_t k = 0; k < 4; k++)
            riga += (k ? "  " : "") + r[k] + string(larghezze[k] - r[k].size(), ' ');
        // The last column is padded as well, and those spaces at the end of the line are of no
        // use.
        while (!riga.empty() && riga.back() == ' ')
            riga.pop_back();
        scrivi_riga(riga);
    }
    // Ignored files are listed but do not change the exit status, which depends only on the files
    // tested.
    for (const auto& [p, m] : ignorati)
        scrivi_riga("Non verificato: " + in_vista(p) + ": " + giudice::leggibile(m));
    return tutto_bene ? 0 : 1;
}

// --- i comandi --------------------------------------------------------------------

void uso() {
    string testo =
        "Uso:\n"
        "  verifica FILE            verifica una soluzione: il nome del file dice l'esercizio\n"
        "                           (mean_age.c, times_table.cpp, o il programma mean_age.exe)\n"
        "  verifica NOME FILE       verifica una soluzione dell'esercizio NOME\n"
        "  verifica CARTELLA        i file di uno studente, uno per esercizio (mean_age.c...)\n"
        "  verifica NOME            mostra la consegna dell'esercizio\n"
        "Un file (o una cartella) trascinato sull'icona di verifica.exe si verifica allo stesso modo.\n"
        "I sorgenti si compilano con gcc o g++, cercati nel PATH e dove li installano Dev-C++ e\n"
        "Code::Blocks; le classi intere (una cartella per studente) si verificano su Linux, con ./verifica.\n"
        "\nEsercizi:\n";
    string gruppo;
    for (const Esercizio& e : esercizi()) {
        // A heading is written when the group changes, and the assignment inside the expression
        // remembers it. This works because the exercises come sorted by group; otherwise a heading
        // would be repeated.
        if (e.gruppo != gruppo)
            testo += "  " + (gruppo = e.gruppo) + "/\n";
        testo += "    " + e.nome + "\n";
    }
    scrivi(testo);
}

int errore(const string& messaggio) {
    // The text is made readable here, so callers can insert arguments just as they were typed.
    scrivi_riga(giudice::leggibile(messaggio) + "\n");
    uso();
    return 2;
}

int comando(const std::vector<string>& argomenti) {
    if (argomenti.empty() || argomenti[0] == "-h" || argomenti[0] == "--help" || argomenti[0] == "--aiuto") {
        uso();
        return 0;
    }
    // Le opzioni di ./verifica (--scala, --foglio, --rapporti...) servono
    // alle classi intere, che qui non si verificano: lo si dice, invece di
    // prenderle per un esercizio o per troppi argomenti.
    if (argomenti[0].starts_with("--"))
        return errore(argomenti[0] + " vale solo per le classi intere, che si verificano su Linux con ./verifica.");
    if (argomenti.size() > 2)
        return errore("Troppi argomenti.");
    const string& primo = argomenti[0];
    // An exercise name wins over the file system: with mean_age as the only argument the
    // assignment text is shown, even if a directory called mean_age is there.
    const Esercizio* e = esercizio(primo);
    if (argomenti.size() == 2) {
        if (e == nullptr)
            return errore(sconosciuto(primo));
        if (cartella(argomenti[1])) {
            scrivi_riga("Le cartelle di un esercizio (verifica NOME CARTELLA, per un docente) si verificano su "
                        "Linux, con ./verifica.");
            return 2;
        }
        return un_file(*e, argomenti[1]);
    }
    if (e != nullptr) {
        scrivi(e->consegna);
        return 0;
    }
    if (cartella(primo)) {
        // One subdirectory is enough to take the directory for a whole class and stop, before any
        // file is tested; those starting with a dot do not count.
        for (const auto& [nome, dentro] : voci(primo))
            if (dentro && nome[0] != '.') {
                scrivi_riga("In " + in_vista(primo) + " ci sono cartelle: una classe intera (una cartella per "
                            "studente) si verifica su Linux, con ./verifica.");
                return 2;
            }
        return uno_studente(primo);
    }
    // A source name is accepted even when the file does not exist: un_file then says that the file
    // is missing, which helps more than calling mean_age.c an unknown exercise.
    if (c_e(primo) || sorgente(primo)) {
        const Esercizio* dal_nome = esercizio(senza_estensione(base(primo)));
        if (dal_nome == nullptr) {
            string simile = vicino(senza_estensione(base(primo)));
            return errore("Il nome del file " + primo + " non dice di quale esercizio e' la soluzione" +
                          (simile.empty() ? "" : " (forse " + simile + "?)") +
                          ".\nDai anche il nome dell'esercizio: verifica NOME " + primo);
        }
        return un_file(*dal_nome, primo);
    }
    return errore(sconosciuto(primo));
}

// Aperto con un doppio clic o con un file trascinato sull'icona, verifica.exe
// ha una console tutta sua (e' l'unico processo attaccato), che si chiude
// appena finisce: prima aspetta Invio. Dal prompt dei comandi (due processi)
// o senza console (zero) no.
void aspetta_se_finestra_sua() {
    // Two places are enough: when more processes are attached, the function returns their number
    // anyway, and only the value 1 matters here.
    DWORD elenco[2];
    if (GetConsoleProcessList(elenco, 2) != 1)
        return;
    scrivi("\n\nPremi Invio per chiudere");
    HANDLE ingresso = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(ingresso);  // un Invio battuto prima non conta
    char b[64];
    DWORD letti = 0;
    // Input longer than the buffer is read in several pieces until one contains a newline. A
    // failed read or one of zero bytes, as at end of input, also ends the wait.
    while (ReadFile(ingresso, b, sizeof b, &letti, nullptr) && letti > 0)
        if (std::string_view(b, letti).find('\n') != std::string_view::npos)
            return;
}

}  // namespace

}  // namespace verifica

int wmain(int argc, wchar_t** argv) {
    // Comes before everything else because comando would refuse an argument starting with two
    // dashes. This branch also returns without the final wait for Enter, as it talks to another
    // process and not to a person.
    if (argc == 3 && std::wcscmp(argv[1], L"--lanciatore") == 0)
        return verifica::lanciatore(argv[2]);
    std::vector<std::string> argomenti;
    for (int k = 1; k < argc; k++)
        argomenti.push_back(verifica::in_utf8(argv[k]));
    // Stays 2 if comando throws, the status for a check that could not be done.
    int stato = 2;
    try {
        stato = verifica::comando(argomenti);
    } catch (const std::exception& e) {
        verifica::scrivi_riga(std::string("La verifica non si puo' fare: ") + giudice::leggibile(e.what()));
    }
    // Outside the try, so that the window stays open after an error message as well.
    verifica::aspetta_se_finestra_sua();
    return stato;
}
