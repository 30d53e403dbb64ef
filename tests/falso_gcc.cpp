// Un gcc.exe finto per le prove di verifica.exe sotto Wine, dove il vero MinGW
// non gira: la compilazione l'ha gia' fatta la prova, da Linux, con MinGW.
// Trova il sorgente fra gli argomenti e, nella cartella della variabile
// FALSO_GCC, i risultati per il suo nome e il suo contenuto (FNV-1a a 64 bit
// del nome, un byte 0 e il contenuto, in esadecimale): H.txt (i messaggi, che scrive sullo standard error), H.stato
// (lo stato di uscita) e H.exe (il programma, copiato dove dice -o).
// Senza FALSO_GCC, o senza i risultati, dice che non sa compilare. A
// -dumpversion risponde con FALSO_GCC_VERSIONE (la versione del MinGW che ha
// compilato davvero), o 12.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "-dumpversion") {
        const char* v = std::getenv("FALSO_GCC_VERSIONE");
        std::printf("%s\n", v ? v : "12");
        return 0;
    }
    std::string uscita = "a.exe", sorgente;
    for (int k = 1; k < argc; k++) {
        std::string a = argv[k];
        if (a == "-o" && k + 1 < argc)
            uscita = argv[++k];
        else if (!a.empty() && a[0] != '-')
            sorgente = a;
    }
    std::ifstream f(sorgente, std::ios::binary);
    std::string testo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    unsigned long long h = 14695981039346656037ULL;
    std::size_t barra = sorgente.find_last_of("\\/");
    for (char c : sorgente.substr(barra == std::string::npos ? 0 : barra + 1) + '\0' + testo) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    char chiave[32];
    std::snprintf(chiave, sizeof chiave, "%016llx", h);
    const char* dove = std::getenv("FALSO_GCC");
    std::string base = std::string(dove ? dove : ".") + "\\" + chiave;
    std::ifstream messaggi(base + ".txt", std::ios::binary), stato(base + ".stato");
    int s = 1;
    if (!f || !dove || !(stato >> s)) {
        std::fprintf(stderr, "gcc.exe (finto): non so compilare %s\n", sorgente.c_str());
        return 1;
    }
    std::ostringstream m;
    m << messaggi.rdbuf();
    std::fputs(m.str().c_str(), stderr);
    if (s == 0 && !CopyFileA((base + ".exe").c_str(), uscita.c_str(), FALSE))
        return 1;
    return s;
}
