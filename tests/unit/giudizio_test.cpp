// Il giudice su tracce scritte a mano: per ogni tipo di difetto, quello che il
// programma ha fatto e il suggerimento che gli spetta; poi il rapporto di un
// caso (il dialogo atteso, i file scritti) e il file dei casi.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casi.h"
#include "giudizio.h"

using giudice::Fine;
using giudice::Traccia;

namespace {

// Wraps the session in the smallest case file the parser accepts and returns its first case. The
// session is indented by two spaces, which marks it as session text, while voci starts at the left
// margin and so must bring whole entries, each with its own newline. With .at(0) a text that
// yields no case throws instead of reading past the vector.
giudice::Caso caso(const std::string& sessione, const std::string& voci = "") {
    return giudice::leggi_casi("esercizio: prova\n  " + sessione + "\n" + voci, "prova").at(0);
}

// The attese are byte offsets into uscita, one for each time the program stopped to wait for
// input. In "\nN? \nA: 1" with {4} the wait comes right after the four bytes of the question, and
// {4, 4} means that the second wait came with nothing written since the first.
Traccia traccia(const std::string& uscita, std::vector<std::size_t> attese = {}, Fine fine = Fine::finito) {
    Traccia t;
    t.uscita = uscita;
    t.attese = std::move(attese);
    t.fine = fine;
    // Derived from fine, so the two cannot disagree: a trace that did not end by itself counts as
    // stopped.
    t.fermato = fine != Fine::finito;
    return t;
}

// Takes the trace by value and hands back the altered copy, so it can wrap a call to traccia
// inside a table row. It leaves fine as it was. The cpu seconds decide how a SIGKILL is read: with
// 5.3 the table expects the CPU limit of 5 seconds to be named, with 0 it expects the message that
// the check did not stop the program.
Traccia con_segnale(Traccia t, const std::string& segnale, double cpu = 0, const std::string& errore = "") {
    t.segnale = segnale;
    t.cpu = cpu;
    t.errore = errore;
    return t;
}

// Judges under the default limits. The expected texts of the table write figures such as 3
// seconds, 4 MB, 512 MB and 64 processes out by hand, so they have to agree with what the judge
// says under those defaults.
std::string suggerimento(const giudice::Caso& c, const Traccia& t) {
    return giudice::giudica_caso(c, t, giudice::Limiti{}).suggerimento;
}

// Sessions are in the syntax of the case file, so the backslash is doubled and the parser, not the
// compiler, turns \n into a newline. The traces hold real newlines instead. Braces enclose what is
// typed in answer, as the {3} in DOMANDA.
const std::string TRE_RIGHE = "\\nA: 1\\nB: 2\\nC: 3";
const std::string DOMANDA = "\\nN? {3}\\nA: 1";
// The closing 0 ends the list and is not averaged: (6.5 + 7) / 2 = 6.75.
const std::string VOTI = "\\nVoto? {6.5}\\nVoto? {7}\\nVoto? {0}\\nMedia: 6.75";

// Zero or a negative count gives an empty string. Three hundred copies of the seven bytes of
// "\nVoto? " make 2100 bytes, enough to show a question coming back without a wait in between.
std::string ripetuto(const std::string& s, int volte) {
    std::string fuori;
    for (int k = 0; k < volte; k++)
        fuori += s;
    return fuori;
}

// The rows are filled by position, so the order of the members matters: sessione and voci go to
// caso, fatto is what the program is said to have done. GoogleTest finds PrintTo by the namespace
// of its argument, so the two must stay in the same one.
struct Riga {
    const char* difetto;
    std::string sessione;
    std::string voci;
    Traccia fatto;
    const char* atteso;  // il suggerimento; "…" vale un testo qualsiasi
};

// Nel nome della prova e nei messaggi, il difetto.
void PrintTo(const Riga& r, std::ostream* os) { *os << r.difetto; }

// Holds no state. It is there so that each row becomes a test of its own, reported and filtered
// separately.
class Suggerimenti : public testing::TestWithParam<Riga> {};

// Vero se il testo e' il modello, dove "…" vale un testo qualsiasi.
bool come(std::string_view testo, std::string_view modello) {
    // The mark takes more than one byte in UTF-8, so the code below skips it by its size() and not
    // by one character.
    const std::string_view qualsiasi = "…";
    std::size_t a = modello.find(qualsiasi);
    // Without a mark left the match is exact, and this is where the recursion ends.
    if (a == std::string_view::npos)
        return testo == modello;
    // When testo is shorter than a, substr returns a shorter piece and the comparison fails here,
    // so the remove_prefix that follows never goes beyond the end of the text.
    if (testo.substr(0, a) != modello.substr(0, a))
        return false;
    testo.remove_prefix(a);
    modello.remove_prefix(a + qualsiasi.size());
    // Tries each place where the text after the mark could begin. For "a…c" against "abbc", the
    // "a" is removed and "bbc", "bc" and "c" are tried against "c"; the third one matches. The
    // bound is <= because a mark at the end of the model leaves an empty model, which matches only
    // the empty rest found at da == testo.size().
    for (std::size_t da = 0; da <= testo.size(); da++)
        if (come(testo.substr(da), modello))
            return true;
    return false;
}

// Parses the session and judges the trace anew for each row, then prints the expected and the
// given text together, since a failed match with marks would not show by itself where they part.
TEST_P(Suggerimenti, NominaIlDifetto) {
    const Riga& r = GetParam();
    std::string detto = suggerimento(caso(r.sessione, r.voci), r.fatto);
    EXPECT_TRUE(come(detto, r.atteso)) << r.difetto << "\n  atteso: " << r.atteso << "\n  detto:  " << detto;
}

// The tests are named by index because the descriptions contain spaces and apostrophes, which
// GoogleTest does not accept in a name. A row added in the middle therefore shifts the names of
// those after it, and the description printed by PrintTo is the steadier way to recognise one.
INSTANTIATE_TEST_SUITE_P(
    Tabella, Suggerimenti,
    testing::Values(
        Riga{"una riga che manca", TRE_RIGHE, "", traccia("\nA: 1\nC: 3"), "manca la riga «B:·2», dopo «A:·1»"},
        Riga{"una riga in piu'", "\\nA: 1\\nC: 3", "", traccia("\nA: 1\nB: 2\nC: 3"),
             "c'e' una riga in piu': «B:·2»"},
        Riga{"l'ultimo dato due volte", "\\nDato: 4\\nDato: 8\\nFine", "file dati.dat: 4 8\\n",
             traccia("\nDato: 4\nDato: 8\nDato: 8\nFine"),
             "la riga «Dato:·8» e' scritta due volte: un ciclo con while (!feof(...)) fa un giro in piu'…"},
        Riga{"finisce presto", TRE_RIGHE, "", traccia("\nA: 1\nB: 2"),
             "il programma e' terminato troppo presto: dopo «B:·2» doveva ancora scrivere «C:·3» (un ciclo che fa "
             "un giro in meno?)"},
        Riga{"finisce senza scrivere nulla", TRE_RIGHE, "", traccia(""),
             "il programma e' terminato senza scrivere nulla: doveva scrivere «A:·1»"},
        Riga{"la stessa domanda ancora e ancora", VOTI, "", traccia(ripetuto("\nVoto? ", 300), {7}, Fine::troppo),
             "la domanda «Voto?·» torna ancora e ancora senza aspettare la risposta: la lettura non riesce con la "
             "risposta «6.5»…serve %f e un float); oppure nel ciclo manca la lettura…"},
        Riga{"un ciclo che non legge la risposta", DOMANDA, "", traccia(ripetuto("\nN? ", 300), {4}, Fine::troppo),
             "la domanda «N?·» torna ancora e ancora senza aspettare la risposta: il programma non legge piu' le "
             "risposte. Nel ciclo manca la lettura…"},
        Riga{"un numero diverso", "\\nSomma: 10", "", traccia("\nSomma: 11"),
             "un numero diverso: atteso 10, scritto 11"},
        Riga{"un decimale in meno", "\\nMedia: 7.50", "", traccia("\nMedia: 7.5"),
             "un numero con 1 decimale invece di 2: atteso 7.50, scritto 7.5 …"},
        Riga{"una colonna che manca", "1\\t2\\t3\\t\\n2\\t4\\t6\\t\\n", "", traccia("1\t2\t\n2\t4\t\n"),
             "manca una colonna: la riga «1\\t2\\t» ha 2 colonne invece di 3 …"},
        Riga{"un asterisco per riga in meno", "***\\n***\\n", "", traccia("**\n**\n"),
             "manca una colonna: la riga «**» ha 2 colonne invece di 3 …"},
        Riga{"un a capo che manca", "\\nSomma: 3\\nFine", "", traccia("\nSomma: 3Fine"), "manca un a capo \\n"},
        Riga{"un a capo che manca alla fine", "1\\t\\n", "", traccia("1\t"), "manca un a capo \\n alla fine"},
        Riga{"un a capo in piu' fra due righe", "\\nA: 1\\nB: 2", "", traccia("\nA: 1\n\nB: 2"),
             "c'e' un a capo \\n in piu'"},
        Riga{"un a capo in piu' in testa", "\\nA: 1", "", traccia("\n\nA: 1"), "c'e' un a capo \\n in piu'"},
        Riga{"un a capo in piu' dentro la riga", "\\nSomma: 3", "", traccia("\nSomma:\n 3"),
             "c'e' un a capo \\n in piu'"},
        Riga{"due a capo in piu' alla fine", "\\nA: 1", "", traccia("\nA: 1\n\n"),
             "alla fine ci sono 2 a capo \\n in piu' (se ne accetta uno solo)"},
        Riga{"lo spazio in fondo alla domanda", DOMANDA, "", traccia("\nN?\nA: 1", {3}),
             "manca lo spazio alla fine della domanda"},
        Riga{"la domanda che manca", "\\nN? {3}\\nM? {4}\\nSomma: 7", "", traccia("\nN? \nSomma: 7", {4, 4}),
             "manca la domanda «M?·»: il programma aspetta la risposta senza averla scritta"},
        Riga{"una domanda in piu' alla fine", DOMANDA, "", traccia("\nN? \nA: 1\nN? ", {4, 14}, Fine::aspetta),
             "dopo l'ultima risposta il programma chiede ancora: «N?·» (un ciclo che fa un giro in piu'?)"},
        Riga{"un tasto alla fine", DOMANDA, "", traccia("\nN? \nA: 1", {4, 10}, Fine::aspetta),
             "il programma aspetta ancora input dopo l'ultima risposta: …(getchar?)"},
        Riga{"uno spazio in piu'", "\\nSomma: 3", "", traccia("\nSomma:  3"), "c'e' uno spazio in piu'"},
        Riga{"uno spazio in piu' a ogni riga", "1\\t2\\t\\n2\\t4\\t\\n", "", traccia("1\t2\t \n2\t4\t \n"),
             "c'e' uno spazio in piu'"},
        Riga{"uno spazio al posto della tabulazione", "1\\t2\\t\\n", "", traccia("1 2 \n"),
             "c'e' uno spazio dove ci vuole una tabulazione \\t"},
        Riga{"una divisione fra interi", "\\nMedia: 1.666667", "", traccia("\nMedia: 1.000000"),
             "un numero diverso: atteso 1.666667, scritto 1.000000 (una divisione fra interi?…"},
        Riga{"la domanda di nuovo invece del risultato", "\\nN? {-1}\\nFine: -1", "", traccia("\nN? \nN? ", {4, 9},
             Fine::aspetta),
             "il programma chiede di nuovo «N?·» dove doveva scrivere «Fine:·-1»: la condizione del ciclo…"},
        Riga{"una parola diversa", "\\nTentativo 1 di 3", "", traccia("\ntentativo 1 di 3"),
             "il testo e' diverso: atteso «Tentativo·1·di·3», scritto «tentativo·1·di·3»"},
        Riga{"un ciclo che calcola", TRE_RIGHE, "", traccia("", {}, Fine::ciclo),
             "il programma calcola da 3 secondi senza scrivere nulla e senza aspettare input: un ciclo che non…"},
        Riga{"una pausa", TRE_RIGHE, "", traccia("", {}, Fine::pausa),
             "il programma e' fermo da 3 secondi: non scrive, non calcola e non aspetta input…"},
        Riga{"troppa uscita", TRE_RIGHE, "", traccia("\nA: 1", {}, Fine::troppo),
             "il programma scrive senza fermarsi (piu' di 4 MB): un ciclo che non finisce"},
        Riga{"troppa memoria (fermato dove il limite non si fa rispettare da se')", TRE_RIGHE, "",
             traccia("\nA: 1", {}, Fine::memoria), "il programma ha chiesto piu' di 512 MB di memoria, il limite…"},
        Riga{"troppa memoria, con il testo gia' diverso", TRE_RIGHE, "",
             traccia("64 MB\n128 MB\n", {}, Fine::memoria), "il programma ha chiesto piu' di 512 MB di memoria…"},
        Riga{"troppi processi (fermato come per la memoria)", TRE_RIGHE, "", traccia("", {}, Fine::processi),
             "il programma ha avviato piu' di 64 processi insieme (system() in un ciclo?)…"},
        Riga{"SIGSEGV", TRE_RIGHE, "", con_segnale(traccia(""), "SIGSEGV"),
             "il programma si e' interrotto con SIGSEGV: accesso a memoria non valida…"},
        Riga{"il limite di CPU", TRE_RIGHE, "", con_segnale(traccia("\nA: 1..."), "SIGKILL", 5.3),
             "il programma e' stato fermato dopo 5 secondi di tempo di CPU, il limite della verifica…"},
        Riga{"SIGKILL non dalla verifica", TRE_RIGHE, "", con_segnale(traccia(""), "SIGKILL"),
             "il programma si e' interrotto con SIGKILL: non l'ha fermato la verifica…"},
        Riga{"memoria esaurita in C++", TRE_RIGHE, "",
             con_segnale(traccia(""), "SIGABRT", 0, "terminate called after throwing an instance of 'std::bad_alloc'\n"),
             "il programma si e' interrotto con SIGABRT: memoria esaurita: …piu' di 512 MB…"},
        Riga{"stato di uscita", TRE_RIGHE, "", [] {
                 // traccia has no parameter for the exit state, so a lambda called on the spot
                 // sets it. The text matches the session completely, which leaves the state as the
                 // one thing to complain about.
                 Traccia uno = traccia("\nA: 1\nB: 2\nC: 3");
                 uno.stato = 1;
                 return uno;
             }(),
             "il testo e' giusto, ma il programma termina con stato 1: main deve restituire 0"}),
    [](const testing::TestParamInfo<Riga>& riga) { return "riga_" + std::to_string(riga.index); });

TEST(Giudizio, UnCasoGiustoSiSupera) {
    auto g = giudice::giudica_caso(caso(DOMANDA), traccia("\nN? \nA: 1", {4}), giudice::Limiti{});
    EXPECT_TRUE(g.superato);
    EXPECT_TRUE(g.righe.empty());
    // un a capo in piu' alla fine si accetta, con una nota
    g = giudice::giudica_caso(caso(DOMANDA), traccia("\nN? \nA: 1\n", {4}), giudice::Limiti{});
    EXPECT_TRUE(g.superato);
    // ASSERT and not EXPECT, because the next line reads g.righe[0] and must not run on an empty
    // vector.
    ASSERT_EQ(g.righe.size(), 1u);
    EXPECT_NE(g.righe[0].find("un a capo \\n in piu': si accetta"), std::string::npos);
}

// Joins the reports of two failing cases into one string and searches it. The first lacks the
// space after the question, the second lacks the last row of the table.
TEST(Giudizio, IlDialogoAttesoMostraSpaziInFondoETabulazioni) {
    std::string righe;
    // Naming the member directly on the returned value keeps the whole temporary alive for the
    // length of the loop. Passing it through a function that returns a reference would lose that
    // before C++23.
    for (const auto& r : giudice::giudica_caso(caso(DOMANDA), traccia("\nN?\nA: 1", {3}), giudice::Limiti{}).righe)
        righe += r + "\n";
    for (const auto& r : giudice::giudica_caso(caso("\\nN? {2}1\\t2\\t\\n2\\t4\\t\\n"), traccia("\nN? 1\t2\t\n", {4}),
                                               giudice::Limiti{}).righe)
        righe += r + "\n";
    // Each pattern ends with the newline added above, so it must reach the end of its row: "  |
    // N?·\n" is not satisfied by the row "  | N?·«2»", where the answer follows.
    for (const char* cercato : {"  | N?·\n", "  | 1\\t2\\t\n", "  | N?·«2»\n"})
        EXPECT_NE(righe.find(cercato), std::string::npos) << cercato << " non c'e' in\n" << righe;
}

// Runs one case against three states of the same file in turn: read with the wrong content, a
// symbolic link, and no entry at all. The suggestion is worked out again after each change to
// t.scritti.
TEST(Giudizio, UnFileScrittoMaleSiMostraInVista) {
    giudice::Caso c = caso("fatto", "scritto prova.txt: Ciao Vorkelo\\nCome stai\\n");
    Traccia t = traccia("fatto");
    t.scritti["prova.txt"] = {giudice::FileScritto::Stato::letto, "Ciao\tVorkelo\x1b[2J\nCome stai\n"};
    // The tab and the escape byte must come out as visible text, so that quoting the file cannot
    // clear the reader's screen. The content found is cut with dots, while the expected one is
    // short enough to appear whole.
    EXPECT_NE(suggerimento(c, t).find("contiene «Ciao\\tVorkelo\\x1b[2J\\nCome·s...» invece di "
                                      "«Ciao·Vorkelo\\nCome·stai\\n»"),
              std::string::npos)
        << suggerimento(c, t);
    t.scritti["prova.txt"] = {giudice::FileScritto::Stato::collegamento, ""};
    EXPECT_NE(suggerimento(c, t).find("prova.txt e' un collegamento simbolico, non un file"), std::string::npos);
    // An absent entry, unlike an entry with empty content, is what stands for a file the program
    // did not write.
    t.scritti.clear();
    EXPECT_NE(suggerimento(c, t).find("il programma non ha scritto il file prova.txt"), std::string::npos);
}

TEST(Giudizio, UnaCitazioneRestaPiccolaQualunqueCosaScrivaIlProgramma) {
    std::string riga(1000000, 'x');
    std::string detto = suggerimento(caso(TRE_RIGHE), traccia("\nA: 1\n" + riga + "\nB: 2\nC: 3"));
    EXPECT_LT(detto.size(), 2000u);
    // The quotation keeps 1024 bytes of the line: 1000000 - 1024 = 998976. The bound of 2000 above
    // leaves room for the words around it.
    EXPECT_NE(detto.find("... (altri 998976 byte)"), std::string::npos) << detto;
    // e al piu' tre righe
    detto = suggerimento(caso(DOMANDA), traccia("\nN? \nA: 1" + ripetuto("x\n", 50), {4, 110}, Fine::aspetta));
    // Fifty copies of "x\n" are 100 bytes. Three lines take 6 of them, and 94 are left to count,
    // so here the limit on lines acts well before the one on bytes.
    EXPECT_NE(detto.find("«x\\nx\\nx\\n... (altri 94 byte)»"), std::string::npos) << detto;
}

// Both cases carry the same standard error, and within it the line about cls appears twice. The
// first case must report it once, followed by the other text with its control bytes made visible,
// and the second case must stay silent. Neither note stops the case from passing.
TEST(Giudizio, LeNoteSiDiconoUnaVoltaPerFile) {
    Traccia t = traccia("\nN? \nA: 1", {4});
    t.errore = "sh: 1: cls: not found\nsh: 1: cls: not found\n\x1b]0;titolo\x07\n";
    auto giudizi = giudice::giudica({caso(DOMANDA), caso(DOMANDA)}, {t, t}, giudice::Limiti{});
    ASSERT_EQ(giudizi.size(), 2u);
    EXPECT_TRUE(giudizi[0].superato);
    std::vector<std::string> attese = {
        "Nota: system(\"cls\") su Linux non esiste: la shell lo dice su standard error (non conta nel confronto)",
        "Nota: il programma scrive su standard error (non conta nel confronto): \\x1b]0;titolo\\x07"};
    EXPECT_EQ(giudizi[0].righe, attese);
    EXPECT_TRUE(giudizi[1].righe.empty());
}

// Un difetto detto una volta: i casi di un file (nome, suggerimento; nessuno
// se superato) e le righe che il rapporto mette sotto ogni verdetto.
giudice::Giudizio giudicato(const std::string& nome, const std::string& suggerimento = "", const std::string& nota = "") {
    // An empty suggestion stands for a passed case, which then has no dialogue and no suggestion
    // line, only the note if there is one.
    giudice::Giudizio g{nome, suggerimento.empty(), "", suggerimento, {}};
    // These two lines imitate a full report. In a repeated case raggruppa is expected to replace
    // both with a reference, while the note added after them stays.
    if (!suggerimento.empty())
        g.righe = {"Dialogo di " + nome, "Suggerimento: " + suggerimento};
    if (!nota.empty())
        g.righe.push_back("Nota: " + nota);
    return g;
}

TEST(Giudizio, UnDifettoCheTornaSiDiceUnaVolta) {
    using Righe = std::vector<std::vector<std::string>>;
    const std::string spazio = "manca lo spazio alla fine della domanda";
    // This and the next text differ only in the figures they quote, and must still be counted as
    // one defect. The last row of the table sets the boundary: there one text has a number more
    // than the other, and the two stay apart.
    const std::string decimali1 = "2 decimali invece di 6: atteso «1.000000», scritto 1.00";
    const std::string decimali2 = "2 decimali invece di 6: atteso «15.000000», scritto 15.00";
    struct {
        const char* cosa;
        std::vector<giudice::Giudizio> casi;
        // The wording follows the counts: "in tutti i 3 casi" when no case escapes the defect,
        // "non superati" when the others passed, and otherwise "2 casi su 5", where the 5 includes
        // passed cases. A defect seen once has no count. A repeat says "vedi sopra" if the defect
        // mentioned just before is the same one, and names the first case when a different one
        // came in between.
        Righe attese;
    } tabella[] = {
        {"tutti i casi, un difetto",
         {giudicato("a", spazio), giudicato("b", spazio), giudicato("c", spazio, "un a capo in piu'")},
         {{"Dialogo di a", "Suggerimento, in tutti i 3 casi: " + spazio}, {"Lo stesso difetto (vedi sopra)."},
          {"Lo stesso difetto (vedi sopra).", "Nota: un a capo in piu'"}}},
        {"i numeri citati cambiano, il difetto e' lo stesso",
         {giudicato("a"), giudicato("b", decimali1), giudicato("c", decimali2)},
         {{}, {"Dialogo di b", "Suggerimento, in tutti i 2 casi non superati: " + decimali1},
          {"Lo stesso difetto (vedi sopra)."}}},
        {"due difetti: chi rimanda dice a quale caso",
         {giudicato("a", spazio), giudicato("b", "un giro in meno"), giudicato("c", spazio),
          giudicato("d", "un giro in meno"), giudicato("e")},
         {{"Dialogo di a", "Suggerimento, in 2 casi su 5: " + spazio},
          {"Dialogo di b", "Suggerimento, in 2 casi su 5: un giro in meno"},
          {"Lo stesso difetto del caso «a»."}, {"Lo stesso difetto del caso «b»."}, {}}},
        {"fra due casi con lo stesso difetto uno con un altro: si dice quale",
         {giudicato("a", spazio), giudicato("b", "un giro in meno"), giudicato("c", spazio), giudicato("d", spazio)},
         {{"Dialogo di a", "Suggerimento, in 3 casi su 4: " + spazio}, {"Dialogo di b", "Suggerimento: un giro in meno"},
          {"Lo stesso difetto del caso «a»."}, {"Lo stesso difetto (vedi sopra)."}}},
        {"difetti diversi: ognuno per esteso",
         {giudicato("a", spazio), giudicato("b", "un giro in meno")},
         {{"Dialogo di a", "Suggerimento: " + spazio}, {"Dialogo di b", "Suggerimento: un giro in meno"}}},
        {"un testo citato diverso con un numero in piu' fuori: difetti diversi",
         {giudicato("a", "la riga «x» ha 2 colonne"), giudicato("b", "la riga «y» ha 3 colonne in 2 righe")},
         {{"Dialogo di a", "Suggerimento: la riga «x» ha 2 colonne"},
          {"Dialogo di b", "Suggerimento: la riga «y» ha 3 colonne in 2 righe"}}},
    };
    for (auto& riga : tabella) {
        // Rewrites the lines of the cases in place, which is why the table is not const and the
        // loop takes its rows by plain reference.
        giudice::raggruppa(riga.casi);
        Righe trovate;
        for (const auto& g : riga.casi)
            trovate.push_back(g.righe);
        EXPECT_EQ(trovate, riga.attese) << riga.cosa;
    }
}

// Su Windows l'uscita arriva da una pipe: quanto era scritto a ogni attesa non
// si sa (il buffer di stdio), e conta solo il testo intero. Gli stessi
// difetti si dicono con le stesse parole.
TEST(Giudizio, SenzaAtteseEsatteGliStessiSuggerimenti) {
    // Returns a copy with the waits marked as inexact, so the same text and offsets can be judged
    // both ways.
    auto inesatta = [](Traccia t) {
        t.attese_esatte = false;
        return t;
    };
    giudice::Caso c = caso("\\nN? {3}\\nM? {4}\\nM? {5}\\nSomma: 12");
    // la domanda dentro il ciclo manca: l'uscita e' tutta, le attese dopo la prima non dicono nulla
    EXPECT_EQ(suggerimento(c, inesatta(traccia("\nN? \nM? \nSomma: 12", {4, 9, 9}))),
              "manca la domanda «M?·»: il programma aspetta la risposta senza averla scritta");
    EXPECT_EQ(suggerimento(c, traccia("\nN? \nM? \nSomma: 12", {4, 9, 9})),
              "manca la domanda «M?·»: il programma aspetta la risposta senza averla scritta");
    // una domanda scritta dopo la lettura: solo con le attese esatte si vede
    EXPECT_TRUE(giudice::giudica_caso(c, inesatta(traccia("\nN? \nM? \nM? \nSomma: 12", {0, 4, 9})),
                                      giudice::Limiti{}).superato);
    // The first wait at offset 0 means that the program read before writing its first question.
    // The text alone is complete, so the inexact trace above passes and this one must not.
    EXPECT_FALSE(giudice::giudica_caso(c, traccia("\nN? \nM? \nM? \nSomma: 12", {0, 4, 9}),
                                       giudice::Limiti{}).superato);
    // system("pause") su Windows: il suo messaggio non conta, con una nota
    Traccia t = inesatta(traccia("\nN? \nM? \nM? \nSomma: 12Premere un tasto per continuare . . . \r\n", {0, 4, 9}));
    // Tells the judge that one pause took place. Its message is in the output, glued to "Somma:
    // 12", and has to be left out of the comparison.
    t.pause = 1;
    auto g = giudice::giudica_caso(c, t, giudice::Limiti{});
    EXPECT_TRUE(g.superato);
    ASSERT_EQ(g.righe.size(), 2u);
    EXPECT_NE(g.righe[0].find("arriva da una pipe"), std::string::npos);
    // The order of the notes is part of the check: first the one on the pipe, then the one on the
    // pause.
    EXPECT_NE(g.righe[1].find("system(\"pause\") aspetta un tasto"), std::string::npos);
    // sotto Wine dopo il tasto non c'e' l'a capo: il programma scrive subito dopo il messaggio
    t.uscita = "\nN? \nM? \nM? Press any key to continue... \nSomma: 12";
    // Here the message is in English and sits in the middle of the output. The newline after it
    // belongs to the program's own "\nSomma: 12", so dropping it along with the message would make
    // the case fail.
    EXPECT_TRUE(giudice::giudica_caso(c, t, giudice::Limiti{}).superato);
}

// Dove l'orologio non si ferma (Windows) i numeri casuali si controllano nella forma.
TEST(Giudizio, LaFormaDeiNumeriCasuali) {
    // The reference output for seed_demo. The rows below show how its numbers are treated: 41 must
    // be repeated exactly, while 346 may be any value from 0 to 32767 and the final 3 any from 1
    // to 10.
    const std::string seme = "\nEsempio 1 a:\nx=41\nEsempio 2 b:\nx=146\nEsempio 3 c:\nx=346\nEsempio 4: d: \nx=3";
    struct Forma {
        const char* esercizio;
        std::string uscita;
        const char* atteso;  // il suggerimento ("…" vale un testo qualsiasi); vuoto: la forma va
    };
    // Replaces the last occurrence, and this matters for "x=3": it is also the beginning of
    // "x=346", and a search from the front would change the wrong line. The text sought must be
    // present, because replace throws when given the position npos. The parameter is a copy, so
    // seme stays intact.
    auto con = [](std::string testo, const std::string& via, const std::string& al_posto) {
        return testo.replace(testo.rfind(via), via.size(), al_posto);
    };
    for (const Forma& f : std::vector<Forma>{
             {"seed_demo", seme, ""},
             {"seed_demo", con(seme, "346", "32767"), ""},
             {"seed_demo", con(seme, "346", "32768"), "…«x=» e un numero da 0 a 32767"},
             {"seed_demo", con(seme, "x=3", "x=0"), "…«x=» e un numero da 1 a 10"},
             {"seed_demo", con(seme, "41", "42"), "la riga «x=42» doveva essere «x=41»"},
             {"seed_demo", seme + "\nx=4", "c'e' una riga in piu': «x=4»"},
             {"random_until_zero", "", ""},
             {"random_until_zero", "\n1-->5\n2-->50", ""},
             {"random_until_zero", "\n0-->5", "la riga 1 «0-->5» doveva essere «1-->» e un numero da 1 a 50…"},
             {"random_until_zero", "\n1-->51", "…un numero da 1 a 50…"},
             {"random_until_zero", "\n1-->5\n3-->4", "la riga 2 «3-->4»…"},
             {"random_until_zero", "1-->5", "ogni riga comincia con un a capo…"},
         }) {
        auto detto = giudice::forma_casuale(f.esercizio, seme, f.uscita);
        // The result has three outcomes: no value for an exercise without a shape of its own, as
        // mean_age below, an empty string when the shape is right, and otherwise the suggestion.
        ASSERT_TRUE(detto.has_value());
        if (*f.atteso == '\0')
            EXPECT_EQ(*detto, "") << f.uscita;
        else
            EXPECT_TRUE(come(*detto, f.atteso)) << f.uscita << "\n  atteso: " << f.atteso << "\n  detto:  " << *detto;
    }
    EXPECT_FALSE(giudice::forma_casuale("mean_age", "", "").has_value());

    // il giudizio: nella forma si supera (con una nota), fuori no; lo stato e i segnali contano come sempre
    giudice::Caso c = caso("\\n1-->14\\n2-->30", "orologio: 1772359223\n");
    giudice::Provato windows;
    windows.nome = "random_until_zero";
    // Both settings are needed to judge by shape: a name that has one and a clock that is not
    // stopped. The lambda below passes them along with the case.
    windows.orologio_fermo = false;
    auto giudizio = [&](const Traccia& t) { return giudice::giudica_caso(c, t, giudice::Limiti{}, windows); };
    // Three rows with other numbers than the two of the session, and with "\r\n" line ends, must
    // still pass.
    auto g = giudizio(traccia("\r\n1-->7\r\n2-->1\r\n3-->44"));
    EXPECT_TRUE(g.superato);
    ASSERT_EQ(g.righe.size(), 1u);
    EXPECT_NE(g.righe[0].find("righe numerate da 1 senza buchi"), std::string::npos);
    EXPECT_EQ(giudizio(traccia("\n0-->7")).suggerimento,
              "l'uscita non ha la forma attesa: la riga 1 «0-->7» doveva essere «1-->» e un numero da 1 a 50 (le "
              "righe si numerano da 1)");
    // rfind with position 0 can only match at the start, so this checks the beginning of the
    // message. The output has the right shape, yet the signal must prevail.
    EXPECT_EQ(giudizio(con_segnale(traccia("\n1-->7"), "SIGSEGV")).suggerimento.rfind("il programma si e' "
              "interrotto con SIGSEGV", 0), 0u);
    // Without the Provato argument the output is compared with the literal session, where "1-->7"
    // is not "1-->14".
    EXPECT_FALSE(giudice::giudica_caso(c, traccia("\n1-->7"), giudice::Limiti{}).superato);  // con l'orologio fermo
}

TEST(Giudizio, IlTestoDelTerminale) {
    // a capo "\r\n", pulizie dello schermo (CSI, OSC, ESC c, salto pagina) tolte;
    // le posizioni nei byte diventano posizioni nel testo
    std::vector<std::size_t> tagli = {2, 9, 20, 40};
    // The literal is split after \x1b because the c that follows is a hexadecimal digit and would
    // be taken into the escape. The sequence left open at the end is not a complete one and must
    // remain in the text.
    auto [testo, pulisce] = giudice::testo_del_terminale("N?\x1b[2J\x1b[H\r\nA\x1b]0;t\x07\x0c\x1b" "cB \x1b[", &tagli);
    EXPECT_EQ(testo, "N?\nAB \x1b[");
    EXPECT_TRUE(pulisce);
    // The offsets are rewritten in place. Bytes 2 and 9 both fall at 2, since only removed
    // sequences lie between them; 20 falls inside ESC c, after the four characters "N?\nA"; 40 is
    // beyond the end and becomes 8, the length of the cleaned text.
    EXPECT_EQ(tagli, (std::vector<std::size_t>{2, 2, 4, 8}));
    // Turning "\r\n" into "\n" does not count as clearing the screen.
    EXPECT_FALSE(giudice::testo_del_terminale("nulla da pulire\r\n").second);
}

TEST(Casi, IlFileDeiCasi) {
    // One text that goes through the syntax: a comment, blank lines, escapes, a file given on
    // indented lines, and two cases opened by different headings.
    auto casi = giudice::leggi_casi("# commento\n\nesercizio: uno\n  \\nN? {3}\n  \\nA:\\x20{\\{x\\}}fine\n"
                                    "file dati.dat:\n  1\\n\n  2\\n\norologio: 5\n"
                                    "programma: due\n  x\ncartella: dati.dat\ningresso finale: 5\\n\nwindows:\n  y\n",
                                    "prova");
    ASSERT_EQ(casi.size(), 2u);
    EXPECT_TRUE(casi[0].esercizio);
    // An answer closes a step, and the text after the last answer makes a step of its own: two
    // questions and "fine" give three. Escaped braces stay part of the answer, which also gains
    // the newline of the Enter key.
    ASSERT_EQ(casi[0].passi.size(), 3u);
    EXPECT_EQ(casi[0].passi[1].testo, "\nA: ");
    EXPECT_EQ(casi[0].passi[1].risposta, "{x}\n");
    EXPECT_EQ(casi[0].passi[2].testo, "fine");
    // The line breaks of the case file do not enter the content; the newlines here come from the
    // written \n.
    EXPECT_EQ(casi[0].file.at("dati.dat"), "1\n2\n");
    EXPECT_EQ(casi[0].orologio, 5);
    EXPECT_FALSE(casi[1].esercizio);
    EXPECT_EQ(casi[1].cartelle, std::vector<std::string>{"dati.dat"});
    EXPECT_EQ(casi[1].ingresso_finale, "5\n");
    // The windows entry is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(casi[1].passi_windows);
    EXPECT_EQ(casi[1].passi_windows->at(0).testo, "y");
    // Each text breaks one rule: a session line before any heading, a space at the end of a line,
    // a brace left open, a backslash at the end of a line, an unknown entry, an unknown escape.
    // The parser must throw rather than accept a case that means something else.
    for (const char* sbagliato : {"  fuori da un caso\n", "esercizio: a\n  spazio in fondo \n",
                                  "esercizio: a\n  {aperta\n", "esercizio: a\n  taglia\\\n  n\n",
                                  "esercizio: a\nvoce: sconosciuta\n", "esercizio: a\n  \\q\n"})
        EXPECT_THROW(giudice::leggi_casi(sbagliato, "prova"), giudice::CasiIllegibili) << sbagliato;
}

}  // namespace
