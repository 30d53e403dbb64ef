#!/usr/bin/env bash
# Prove della preparazione di ./run e ./test: l'installazione di quello che
# manca (con un apt-get finto che annota come viene chiamato) e la ripresa dopo
# una configurazione fallita.
set -u
radice="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passati=0
falliti=0

controlla() {  # controlla NOME CONDIZIONE...
  local nome=$1
  shift
  if "$@"; then
    passati=$((passati + 1))
    echo "ok      $nome"
  else
    falliti=$((falliti + 1))
    echo "FALLITO $nome"
    echo "  uscita: $(cat "$tmp/uscita" 2>/dev/null)"
    echo "  apt-get: $(cat "$tmp/apt" 2>/dev/null)"
  fi
}

# Un PATH fatto a mano, con solo i comandi che servono: cosi' si sceglie se ci
# sono apt-get, sudo e un utente diverso da root.
mkdir "$tmp/bin"
for c in bash env cat mktemp rm setsid script; do ln -s "$(command -v $c)" "$tmp/bin/$c"; done
cat >"$tmp/apt-get" <<'FINE'
#!/bin/bash
echo "apt-get $*" >>"$PROVA/apt"
cat >>"$PROVA/apt.ingresso"   # deve leggere /dev/null, mai le risposte dell'esercizio
[ "${APT_FALLISCE:-}" = 1 ] && [[ " $* " == *" install "* ]] && { echo "E: pacchetto finto"; exit 100; }
exit 0
FINE
cat >"$tmp/sudo" <<'FINE'
#!/bin/bash
echo -n "sudo " >>"$PROVA/apt"
exec "$@"
FINE
printf '#!/bin/bash\necho 1000\n' >"$tmp/id-utente"
chmod +x "$tmp/apt-get" "$tmp/sudo" "$tmp/id-utente"

# Il programma provato: chiede un pacchetto che non c'e', poi passa all'esercizio
# quello che resta dello standard input.
cat >"$tmp/esercizio" <<FINE
source "$radice/preparazione/pacchetti.sh"
serve c-e-gia 'true'
serve finto 'false'
installa_mancanti "per provare"
echo "l'esercizio legge: \$(cat)"
FINE

# prova [apt-get] [sudo] [utente]: imposta i comandi che ci sono, poi esegue il
# resto della riga di comando con quel PATH.
prova() {
  rm -f "$tmp/bin/apt-get" "$tmp/bin/sudo" "$tmp/bin/id" "$tmp/apt" "$tmp/apt.ingresso"
  while [ $# -gt 0 ]; do
    case $1 in
      apt-get) ln -s "$tmp/apt-get" "$tmp/bin/apt-get" ;;
      sudo) ln -s "$tmp/sudo" "$tmp/bin/sudo" ;;
      utente) ln -s "$tmp/id-utente" "$tmp/bin/id" ;;
      --) shift; break ;;
    esac
    shift
  done
  [ -e "$tmp/bin/id" ] || ln -s "$(command -v id)" "$tmp/bin/id"
  # setsid: nessun terminale, come in CI
  PROVA=$tmp PATH="$tmp/bin" setsid -w "$@" >"$tmp/uscita" 2>&1
}

contiene() { grep -qF -- "$2" "$1" 2>/dev/null; }

# Da root, senza terminale: installa senza chiedere e l'esercizio riceve ancora
# tutte le sue risposte.
printf '1 2\n' | prova apt-get -- bash "$tmp/esercizio"
controlla "root senza terminale: installa e lascia le risposte all'esercizio" \
  bash -c "[ \"\$(cat $tmp/apt)\" = \"\$(printf 'apt-get -q -o DPkg::Lock::Timeout=600 update\napt-get -q -o DPkg::Lock::Timeout=600 install -y --no-install-recommends finto')\" ] &&
           grep -q 'Installo finto' $tmp/uscita && grep -q \"l'esercizio legge: 1 2\" $tmp/uscita &&
           [ ! -s $tmp/apt.ingresso ]"

printf 'x\n' | prova apt-get sudo utente -- bash "$tmp/esercizio"
controlla "utente qualsiasi: installa con sudo" \
  bash -c "grep -q '^sudo apt-get .* install -y --no-install-recommends finto' $tmp/apt && grep -q \"legge: x\" $tmp/uscita"

prova apt-get utente -- bash "$tmp/esercizio" </dev/null
controlla "utente qualsiasi senza sudo: dice a chi chiedere e si ferma" \
  bash -c "[ ! -e $tmp/apt ] && grep -q 'apt-get install finto' $tmp/uscita && ! grep -q 'legge:' $tmp/uscita"

prova -- bash "$tmp/esercizio" </dev/null
controlla "senza apt-get: elenca che cosa manca e si ferma" \
  bash -c "grep -q 'finto' $tmp/uscita && ! grep -q 'legge:' $tmp/uscita"

APT_FALLISCE=1 prova apt-get -- bash "$tmp/esercizio" </dev/null
controlla "installazione fallita: mostra l'errore di apt-get e si ferma" \
  bash -c "grep -q 'E: pacchetto finto' $tmp/uscita && grep -q 'non riuscita' $tmp/uscita && ! grep -q 'legge:' $tmp/uscita"

# A un terminale si chiede una volta: Invio installa, n no. `script` da' al
# programma un terminale tutto suo, da cui arriva la risposta.
terminale() {
  printf '%s' "$1" | prova apt-get -- script -qec "bash $tmp/esercizio </dev/null" /dev/null
}
terminale $'\n'
controlla "a un terminale, Invio: chiede e installa" \
  bash -c "grep -q 'Invio = si' $tmp/uscita && grep -q 'install -y --no-install-recommends finto' $tmp/apt"
terminale $'n\n'
controlla "a un terminale, n: non installa e dice il comando" \
  bash -c "grep -q 'Invio = si' $tmp/uscita && [ ! -e $tmp/apt ] && grep -q 'apt-get install finto' $tmp/uscita"

# Un secondo giro di installazione (./test: il runtime di clang dopo clang) non
# chiede di nuovo a chi ha gia' detto si'.
cat >"$tmp/due-giri" <<FINE
source "$radice/preparazione/pacchetti.sh"
serve primo 'false'
installa_mancanti "per provare"
serve secondo 'false'
installa_mancanti "per provare ancora"
FINE
printf '\n' | prova apt-get -- script -qec "bash $tmp/due-giri </dev/null" /dev/null
controlla "a un terminale, due giri: chiede una volta sola" \
  bash -c "[ \$(grep -o 'Invio = si' $tmp/uscita | wc -l) = 1 ] &&
           grep -q 'install -y --no-install-recommends primo' $tmp/apt &&
           grep -q 'install -y --no-install-recommends secondo' $tmp/apt"

# Una configurazione fallita (qui: un compilatore che non c'e' piu') lascia la
# cache senza Makefile; la volta dopo ./run deve ripartire da solo.
copia="$tmp/progetto"
mkdir "$copia"
(cd "$radice" && git ls-files -z 2>/dev/null | xargs -0 cp --parents -t "$copia") ||
  (cd "$radice" && cp -r run preparazione console counted sentinel datafiles random CMakeLists.txt CMakePresets.json "$copia")
mkdir -p "$copia/build/CMakeFiles"
printf 'CMAKE_CXX_COMPILER:FILEPATH=/non/c-e/piu/c++\nCMAKE_HOME_DIRECTORY:INTERNAL=%s\n' "$copia" >"$copia/build/CMakeCache.txt"
"$copia/run" loop_forms </dev/null >"$tmp/uscita" 2>"$tmp/errore"
controlla "dopo una configurazione fallita ./run riparte da solo" \
  bash -c "[ \"\$(cat $tmp/uscita)\" = \"\$(printf '\na=16\na=16')\" ] && grep -q 'Compilo loop_forms' $tmp/errore"

# Cambiano le impostazioni dei preset: si riconfigura, anche se i sorgenti sono
# quelli di prima.
touch "$copia/CMakePresets.json"
"$copia/run" loop_forms </dev/null >"$tmp/uscita" 2>"$tmp/errore"
controlla "cambiati i preset, ./run riconfigura" \
  bash -c "grep -q 'Ricompilo loop_forms' $tmp/errore && [ \"\$(cat $tmp/uscita)\" = \"\$(printf '\na=16\na=16')\" ]"

# Il nome si confronta tale e quale, non come un'espressione regolare.
"$copia/run" loop.forms </dev/null >"$tmp/uscita" 2>"$tmp/errore"
stato=$?
controlla "./run loop.forms: esercizio sconosciuto" \
  bash -c "[ $stato = 2 ] && grep -q 'Esercizio sconosciuto: loop.forms' $tmp/errore"

# ./verifica chiede a verifica.py che cosa serve: se verifica.py non ci
# riesce, la verifica si ferma e lo dice, invece di andare avanti senza.
mkdir -p "$copia/verificatore"
printf 'raise SystemExit("rotto apposta")\n' >"$copia/verificatore/verifica.py"
"$copia/verifica" mean_age nulla.c </dev/null >"$tmp/uscita" 2>"$tmp/errore"
stato=$?
controlla "./verifica: se verifica.py --serve non riesce, si ferma" \
  bash -c "[ $stato = 2 ] && grep -q 'rotto apposta' $tmp/errore && grep -q \"verifica.py --serve non e' riuscito\" $tmp/errore"

echo "$passati passed, $falliti failed"
[ $falliti = 0 ]
