#!/usr/bin/env bash
# La prova di chi arriva con una macchina nuova: una Debian minima appena fatta
# (debootstrap --variant=minbase, piu' git), il progetto clonato dentro, e
# nient'altro installato. Li' dentro, senza terminale, come in CI:
#   1. ./run jury_scores, con le risposte da una pipe: deve installare, compilare
#      e rispondere (la sessione e' il primo caso dell'esercizio, dal suo casi.txt);
#   2. ./test: deve installare quello che serve e passare.
# Alla fine stampa quanto ha richiesto ogni passo.
#
# Uso (da root): tests/macchina_nuova.sh [--debian VERSIONE] [--tieni] [CARTELLA]
#   --debian   la versione di Debian: trixie (la stabile, predefinita), bookworm...
#   CARTELLA   dove fare la radice nuova: una cartella che non c'e' ancora, o
#              vuota (predefinita: una cartella nuova in /var/tmp)
#   --tieni    non cancella la radice alla fine, per guardarci dentro
# Si prova quello che e' nel commit corrente (git clone), non le modifiche non
# salvate. Lo specchio Debian e' quello delle sorgenti di apt di questa macchina
# (o MIRROR=URI).
set -euo pipefail
radice="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

tieni=0
cartella=""
versione=trixie
while [ $# -gt 0 ]; do
  case "$1" in
    --tieni) tieni=1 ;;
    --debian) versione=${2:?"--debian vuole il nome di una versione, per esempio bookworm"}; shift ;;
    -*) echo "Opzione sconosciuta: $1" >&2; exit 2 ;;
    *) cartella="$1" ;;
  esac
  shift
done

if [ "$(id -u)" != 0 ]; then
  echo "Serve root: debootstrap e chroot lo richiedono." >&2
  exit 2
fi
source "$radice/preparazione/pacchetti.sh"
serve debootstrap 'command -v debootstrap'
serve python3 'command -v python3' "legge dai casi la sessione da provare"
installa_mancanti "per fare una radice Debian nuova"
if [ ! -e "/usr/share/debootstrap/scripts/$versione" ]; then
  echo "debootstrap non conosce la versione $versione." >&2
  exit 2
fi

# Lo specchio principale delle sorgenti di apt di questa macchina (non quello
# degli aggiornamenti di sicurezza): ha anche le altre versioni di Debian.
if [ -z "${MIRROR:-}" ]; then
  # shellcheck disable=SC2016  # $(...) qui e' il formato di apt-get, non della shell
  MIRROR=$(apt-get indextargets --format '$(ORIGIN) $(CODENAME) $(REPO_URI)' 'Identifier: Packages' 2>/dev/null |
           awk '$1 == "Debian" && $2 !~ /-security$/ { print $3; exit }')
fi
if [ -z "${MIRROR:-}" ]; then
  echo "Nelle sorgenti di apt non c'e' uno specchio di Debian: indicane uno con MIRROR=URI." >&2
  exit 2
fi

# Alla fine la radice si cancella: va fatta in una cartella nuova o vuota, mai
# in una che contiene gia' qualcosa.
if [ -z "$cartella" ]; then
  cartella=$(mktemp -d /var/tmp/macchina-nuova.XXXXXX)
  fatta_qui=1
elif [ ! -e "$cartella" ]; then
  mkdir -p "$cartella"
  fatta_qui=1
elif [ -d "$cartella" ] && [ ! -L "$cartella" ] && [ -z "$(ls -A "$cartella")" ]; then
  fatta_qui=0
else
  echo "$cartella c'e' gia' e non e' una cartella vuota: alla fine la cancellerei. Indicane una nuova." >&2
  exit 2
fi
cartella=$(cd "$cartella" && pwd -P)
chmod 755 "$cartella"  # sara' la radice "/": ogni utente deve poterci entrare (mktemp la fa 700)
montati=()
lavoro=$(mktemp -d)  # i file di questo script, fuori dalla radice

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
  rm -rf "$lavoro"
  if [ $tieni = 1 ]; then
    echo "La radice resta in $cartella"
  elif [ $fatta_qui = 1 ]; then
    rm -rf --one-file-system "$cartella"
  else
    find "$cartella" -mindepth 1 -maxdepth 1 -exec rm -rf --one-file-system {} +
  fi
}
trap pulisci EXIT

secondi() { date +%s.%N; }
durata() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f s", b - a }'; }

echo "== Radice Debian $versione minima in $cartella (da $MIRROR)"
t0=$(secondi)
debootstrap --variant=minbase --include=git "$versione" "$cartella" "$MIRROR" >"$lavoro/debootstrap.log" 2>&1 ||
  { cat "$lavoro/debootstrap.log" >&2; exit 1; }
t_radice=$(durata "$t0" "$(secondi)")

for m in proc sys dev; do
  case $m in
    proc) mount -t proc proc "$cartella/proc" ;;
    sys) mount -t sysfs sys "$cartella/sys" ;;
    dev) mount --rbind /dev "$cartella/dev"; mount --make-rslave "$cartella/dev" ;;  # /dev/pts compreso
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

# La sessione da provare: il primo caso dell'esercizio, le sue risposte e
# l'uscita attesa.
sessione() {  # sessione ingresso|uscita
  python3 - "$radice" "$1" <<'FINE'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "verificatore"))
import modello
c = modello.casi_dell_esercizio("jury_scores")[0]
parte = 1 if sys.argv[2] == "ingresso" else 0
sys.stdout.buffer.write(b"".join(passo[parte] or b"" for passo in c.passi))
FINE
}
sessione ingresso >"$cartella/root/risposte"
sessione uscita >"$lavoro/attesa"

echo "== ./run jury_scores, con le risposte da una pipe"
t0=$(secondi)
dentro "cat /root/risposte | ./run jury_scores" >"$lavoro/ottenuta" </dev/null
t_run=$(durata "$t0" "$(secondi)")
if ! cmp -s "$lavoro/attesa" "$lavoro/ottenuta"; then
  echo "./run jury_scores non ha risposto come doveva. Attesa, poi ottenuta:" >&2
  od -c "$lavoro/attesa" >&2
  od -c "$lavoro/ottenuta" >&2
  exit 1
fi
t0=$(secondi)
dentro "cat /root/risposte | ./run jury_scores >/dev/null" </dev/null
t_run2=$(durata "$t0" "$(secondi)")

echo "== ./test"
t0=$(secondi)
dentro "./test" </dev/null
t_test=$(durata "$t0" "$(secondi)")

echo
echo "Macchina nuova, Debian $versione: tutto bene."
echo "| passo | tempo |"
echo "|---|---|"
echo "| radice minima (debootstrap) | $t_radice |"
echo "| ./run jury_scores, la prima volta (installa cmake make g++, compila) | $t_run |"
echo "| ./run jury_scores, la seconda volta | $t_run2 |"
echo "| ./test (installa gli strumenti delle prove, compila e prova tutto) | $t_test |"
