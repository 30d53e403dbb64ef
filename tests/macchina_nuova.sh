#!/usr/bin/env bash
# La prova di chi arriva con una macchina nuova: una Debian 12 minima appena
# fatta (debootstrap --variant=minbase, piu' git), il progetto clonato dentro,
# e nient'altro installato. Li' dentro, senza terminale, come in CI:
#   1. printf '...' | ./run jury_scores   deve installare, compilare e rispondere;
#   2. ./test                             deve installare quello che serve e passare.
# Alla fine stampa quanto ha richiesto ogni passo.
#
# Uso (da root): tests/macchina_nuova.sh [--tieni] [CARTELLA]
#   CARTELLA  dove fare la radice nuova (predefinita: una cartella nuova in /var/tmp)
#   --tieni   non cancella la radice alla fine, per guardarci dentro
# Si prova quello che e' nel commit corrente (git clone), non le modifiche non
# salvate. Lo specchio Debian e' quello delle sorgenti di apt di questa macchina
# (o MIRROR=URI).
set -euo pipefail
radice="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

tieni=0
cartella=""
for a in "$@"; do
  case "$a" in
    --tieni) tieni=1 ;;
    -*) echo "Opzione sconosciuta: $a" >&2; exit 2 ;;
    *) cartella="$a" ;;
  esac
done

if [ "$(id -u)" != 0 ]; then
  echo "Serve root: debootstrap e chroot lo richiedono." >&2
  exit 2
fi
source "$radice/preparazione/pacchetti.sh"
serve debootstrap 'command -v debootstrap'
installa_mancanti "per fare una radice Debian nuova"

versione=bookworm
if [ -z "${MIRROR:-}" ]; then
  MIRROR=$(apt-get indextargets --format '$(CODENAME) $(REPO_URI)' 'Identifier: Packages' 2>/dev/null |
           awk -v v="$versione" '$1 == v { print $2; exit }')
fi
if [ -z "${MIRROR:-}" ]; then
  echo "Nelle sorgenti di apt non c'e' uno specchio di Debian $versione: indicane uno con MIRROR=URI." >&2
  exit 2
fi

[ -n "$cartella" ] || cartella=$(mktemp -d /var/tmp/macchina-nuova.XXXXXX)
mkdir -p "$cartella"
cartella=$(cd "$cartella" && pwd)
chmod 755 "$cartella"  # sara' la radice "/": ogni utente deve poterci entrare (mktemp la fa 700)
montati=()

pulisci() {
  # i processi rimasti dentro (un server tmux, wineserver) tengono occupati i mount
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$cartella" ] && kill -9 "${p#/proc/}" 2>/dev/null
  done
  local i
  for ((i = ${#montati[@]} - 1; i >= 0; i--)); do
    umount -l "${montati[i]}" 2>/dev/null || true
  done
  if [ $tieni = 0 ]; then
    rm -rf --one-file-system "$cartella"
  else
    echo "La radice resta in $cartella"
  fi
}
trap pulisci EXIT

secondi() { date +%s.%N; }
durata() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f s", b - a }'; }

echo "== Radice Debian $versione minima in $cartella (da $MIRROR)"
t0=$(secondi)
debootstrap --variant=minbase --include=git "$versione" "$cartella" "$MIRROR" >"$cartella.debootstrap.log" 2>&1 ||
  { cat "$cartella.debootstrap.log" >&2; exit 1; }
rm -f "$cartella.debootstrap.log"
t_radice=$(durata "$t0" "$(secondi)")

for m in proc sys dev dev/pts; do
  case $m in
    proc) mount -t proc proc "$cartella/proc" ;;
    sys) mount -t sysfs sys "$cartella/sys" ;;
    dev) mount --rbind /dev "$cartella/dev"; mount --make-rslave "$cartella/dev" ;;
    dev/pts) continue ;;  # arriva con /dev
  esac
  montati+=("$cartella/$m")
done
cp -L /etc/resolv.conf "$cartella/etc/resolv.conf"

git clone -q "$radice" "$cartella/root/esercizi"

# Dentro la radice: ambiente pulito e nessun terminale (setsid), come in CI.
dentro() {
  setsid -w env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    chroot "$cartella" bash -c "cd /root/esercizi && $1"
}

echo "== ./run jury_scores, con le risposte da una pipe"
atteso=$'\nInserisci il numero dei candidati \nInserisci nome del candidato '
for i in $(seq 1 10); do atteso+=$'\nInserisci il '"$i voto "; done
atteso+=$'\nCandidato: Anna \nVoto minimo: 1\nVoto massimo: 10\nMedia: 5.50'
atteso+=$'\ncandidato con miglior media: Anna\nMedia: 5.500000'
t0=$(secondi)
ottenuto=$(dentro "printf '1\nAnna\n1 2 3 4 5 6 7 8 9 10\n' | ./run jury_scores" </dev/null; echo x)
t_run=$(durata "$t0" "$(secondi)")
ottenuto=${ottenuto%x}
if [ "$ottenuto" != "$atteso" ]; then
  echo "./run jury_scores non ha risposto come doveva:" >&2
  printf '%q\n' "$ottenuto" >&2
  exit 1
fi
t0=$(secondi)
dentro "printf '1\nAnna\n1 2 3 4 5 6 7 8 9 10\n' | ./run jury_scores >/dev/null" </dev/null
t_run2=$(durata "$t0" "$(secondi)")

echo "== ./test"
t0=$(secondi)
dentro "./test" </dev/null
t_test=$(durata "$t0" "$(secondi)")

echo
echo "Macchina nuova: tutto bene."
echo "| passo | tempo |"
echo "|---|---|"
echo "| radice minima (debootstrap) | $t_radice |"
echo "| ./run jury_scores, la prima volta (installa cmake make g++, compila) | $t_run |"
echo "| ./run jury_scores, la seconda volta | $t_run2 |"
echo "| ./test (installa gli strumenti delle prove, compila e prova tutto) | $t_test |"
