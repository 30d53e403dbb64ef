#!/usr/bin/env bash
# Quanto ci mette verifica.exe, sotto Wine, a verificare un file giusto:
# mean_age.exe (la soluzione da studente di tests/verifica/soluzioni,
# compilata con MinGW), i suoi 10 casi. L'obiettivo e' 2 secondi. Non e' una
# prova: misura, con hyperfine (Debian: hyperfine), e stampa il rapporto con
# l'obiettivo. Serve la compilazione per Windows (cmake --build --preset windows).
# Uso: tests/bench/verifica_exe.sh [CARTELLA_DI_COMPILAZIONE]
set -euo pipefail
radice="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$radice/build-windows}"
wine=/usr/lib/wine/wine64
command -v hyperfine >/dev/null || { echo "Manca hyperfine: sudo apt-get install hyperfine" >&2; exit 2; }
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
x86_64-w64-mingw32-gcc -O1 -static -o "$t/mean_age.exe" "$radice/tests/verifica/soluzioni/mean_age.c"
/usr/lib/wine/wineserver -p60 2>/dev/null || true  # Wine resta acceso fra una misura e l'altra
hyperfine --warmup 2 --runs 10 --export-json "$t/tempi.json" \
  "$wine $build/bin/verifica.exe Z:$t/mean_age.exe"
python3 - "$t/tempi.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print(f"verifica.exe, mean_age giusto (10 casi): media {r['mean']:.2f} s, mediana {r['median']:.2f} s, "
      f"min {r['min']:.2f} s, max {r['max']:.2f} s; obiettivo 2 s, rapporto {r['mean'] / 2:.2f}")
PY
