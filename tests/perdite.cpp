// Solo nella compilazione con i sanitizer, dentro ogni programma: il controllo
// delle perdite alla fine non cerca puntatori nella memoria globale.
//
// Perche': con la memoria globale il controllo scorre anche i megabyte di
// variabili della libreria di AddressSanitizer stessa, quasi tutte mai toccate,
// e ogni programma ci mette piu' del doppio (58 ms invece di 23, e le prove
// ne avviano migliaia). Cosi' conta come persa anche la memoria che all'uscita
// si raggiunge solo da una variabile globale: quella dei programmi non c'e'
// piu', perche' i distruttori sono gia' passati; resta la riserva di libstdc++
// per le eccezioni, che si libera qui prima del controllo, come fa valgrind.
#include <dlfcn.h>

#include <cstdlib>

// (Le prove con l'orologio fermo chiedono use_globals=1 nell'ambiente, che
// vince su questo: la memoria di libfaketime si raggiunge solo dalle sue
// variabili globali.)
extern "C" const char* __lsan_default_options()
{
    return "use_globals=0";
}

namespace {

void libera_la_riserva_delle_eccezioni()
{
    // __gnu_cxx::__freeres, se la libreria C++ ce l'ha.
    if (void* f = dlsym(RTLD_DEFAULT, "_ZN9__gnu_cxx9__freeresEv"))
        reinterpret_cast<void (*)()>(f)();
}

// Il controllo delle perdite si registra con atexit all'avvio del sanitizer,
// prima di questo: quindi gira dopo.
[[maybe_unused]] const int registrato = std::atexit(libera_la_riserva_delle_eccezioni);

}  // namespace
