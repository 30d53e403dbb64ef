# Scrive USCITA, il sorgente C++ con i file di ogni esercizio dentro (casi.txt e
# consegna.md), cosi' verifica.exe basta da solo: chi lo copia altrove non
# perde i casi. ESERCIZI: le cartelle (gruppo/nome) sotto RADICE, in ordine.
# Uso: cmake -DRADICE=... -DUSCITA=... -DESERCIZI=a/b,c/d -P incorpora.cmake
string(REPLACE "," ";" ESERCIZI "${ESERCIZI}")
set(testo "// Generato da verificatore/windows/incorpora.cmake: non modificare.\n#include \"esercizi.h\"\n\nnamespace verifica {\n\nnamespace {\n\n")
set(voci "")
set(k 0)
foreach(cartella ${ESERCIZI})
  get_filename_component(nome ${cartella} NAME)
  get_filename_component(gruppo ${cartella} DIRECTORY)
  foreach(file casi.txt consegna.md)
    file(READ ${RADICE}/${cartella}/${file} byte HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," byte "${byte}")
    string(MAKE_C_IDENTIFIER "${file}_${k}" variabile)
    string(APPEND testo "const unsigned char ${variabile}[] = {${byte}0};\n")
  endforeach()
  string(APPEND voci "        {\"${nome}\", \"${gruppo}\", testo(casi_txt_${k}, sizeof casi_txt_${k}), "
                     "testo(consegna_md_${k}, sizeof consegna_md_${k})},\n")
  math(EXPR k "${k} + 1")
endforeach()
string(APPEND testo "
std::string testo(const unsigned char* byte, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(byte), n - 1);
}

}  // namespace

const std::vector<Esercizio>& esercizi() {
    static const std::vector<Esercizio> tutti = {
${voci}    };
    return tutti;
}

}  // namespace verifica
")
file(WRITE ${USCITA}.nuovo "${testo}")
file(COPY_FILE ${USCITA}.nuovo ${USCITA} ONLY_IF_DIFFERENT)
file(REMOVE ${USCITA}.nuovo)
