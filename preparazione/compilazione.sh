# shellcheck shell=bash
# La cartella di compilazione, per ./run e ./test. Si include con `source`
# dopo aver posto `radice` (la cartella del progetto).
: "${radice:?la cartella del progetto}"

# configura CARTELLA PRESET [-DNOME=VALORE...]: prepara (o aggiorna) la cartella di compilazione.
# Una cache senza Makefile viene da una configurazione fallita o interrotta,
# per esempio quando mancava il compilatore: la si butta, cosi' la prossima
# volta si riparte da zero invece di restare bloccati su quello che la cache
# ricorda.
configura() {
  local cartella=$1 preset=$2
  shift 2
  if [ ! -f "$cartella/Makefile" ]; then
    rm -rf "$cartella/CMakeCache.txt" "$cartella/CMakeFiles"
  fi
  if ! (cd "$radice" && cmake --preset "$preset" "$@" </dev/null); then
    [ -f "$cartella/Makefile" ] || rm -rf "$cartella/CMakeCache.txt" "$cartella/CMakeFiles"
    return 1
  fi
}

processori() {
  nproc 2>/dev/null || echo 2
}
