#!/usr/bin/env bash
# Uso: tests/fuzz/lungo.sh [SECONDI] [--aggiorna]
# Un giro lungo di fuzzing sui lettori di numeri: compila il preset fuzz
# (build-fuzz/, clang) e fa girare ogni bersaglio per SECONDI secondi (600 se
# non detto) su tutti i processori, partendo dal corpus del repository. Con
# --aggiorna i casi nuovi che aggiungono copertura entrano nel corpus
# (tests/fuzz/corpus/<bersaglio>/, da guardare e mettere in un commit).
# Un input che fa fallire finisce in build-fuzz/fuzz-artefatti/.
set -euo pipefail
radice="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$radice"
secondi=600
aggiorna=0
for a in "$@"; do
  case "$a" in
    --aggiorna) aggiorna=1 ;;
    *) secondi="$a" ;;
  esac
done
lavori="$(nproc 2>/dev/null || echo 2)"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$lavori"
mkdir -p build-fuzz/fuzz-artefatti
for bersaglio in grammatica file_dati; do
  corpus="tests/fuzz/corpus/$bersaglio"
  nuovi="build-fuzz/fuzz-corpus/$bersaglio"
  mkdir -p "$nuovi"
  echo "== $bersaglio: $secondi s su $lavori processi"
  # -fork: un processo che cade non ferma il giro, e tutti i processori lavorano
  build-fuzz/tests/fuzz_$bersaglio -fork="$lavori" -max_total_time="$secondi" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/fuzz-artefatti/$bersaglio-" \
      "$nuovi" "$corpus"
  if [ "$aggiorna" = 1 ]; then
    build-fuzz/tests/fuzz_$bersaglio -merge=1 "$corpus" "$nuovi"
  fi
done
find build-fuzz/fuzz-artefatti -mindepth 1 -printf 'artefatto: %f\n' 2>/dev/null || true
