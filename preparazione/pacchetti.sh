# shellcheck shell=bash
# Installa i pacchetti Debian che mancano, per ./run, ./test e ./verifica.
# Si include con `source`; poi, per ogni cosa che serve:
#
#     serve cmake 'command -v cmake' "il generatore della compilazione"
#     installa_mancanti "per compilare gli esercizi"
#
# La prova e' un comando: se riesce la cosa c'e' gia' (anche se viene da altro
# che da un pacchetto), altrimenti il pacchetto va installato. Su Debian e
# Ubuntu si installa con apt-get, da root o con sudo; a un terminale prima si
# chiede una volta (Invio = si'), senza terminale (CI) si va avanti da soli.
# Senza apt-get si dice che cosa installare e ci si ferma.
#
# La domanda si fa su /dev/tty e apt-get legge da /dev/null: le risposte date
# all'esercizio attraverso una pipe restano all'esercizio.

mancanti=()
motivi=()
_consenso=0  # 1 quando chi e' al terminale ha gia' detto si' una volta

# serve PACCHETTO PROVA [A CHE COSA SERVE]
serve() {
  local pacchetto=$1 prova=$2
  if ! eval "$prova" >/dev/null 2>&1; then
    mancanti+=("$pacchetto")
    motivi+=("${3:-}")
  fi
}

# Vero se c'e' un terminale a cui chiedere, anche quando lo standard input e'
# una pipe.
_c_e_un_terminale() {
  { : </dev/tty; } 2>/dev/null
}

installa_mancanti() {
  local perche=$1
  [ ${#mancanti[@]} -gt 0 ] || return 0
  local elenco="${mancanti[*]}" spiegazione="" i
  for i in "${!mancanti[@]}"; do
    spiegazione+=$(printf '\n  %-20s %s' "${mancanti[i]}" "${motivi[i]}")
  done
  mancanti=()
  motivi=()

  if ! command -v apt-get >/dev/null 2>&1; then
    echo "Mancano, $perche, questi programmi (nomi dei pacchetti Debian): $elenco." >&2
    echo "Installali con il gestore di pacchetti del sistema e riprova." >&2
    exit 2
  fi

  local prima=()
  if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Mancano, $perche, questi pacchetti: $elenco." >&2
      echo "Chiedi a chi amministra il computer di eseguire: apt-get install $elenco" >&2
      exit 2
    fi
    prima=(sudo)
  fi

  echo "Mancano, $perche, questi pacchetti Debian:$spiegazione" >&2
  if [ $_consenso = 0 ] && _c_e_un_terminale; then
    local risposta=""
    printf 'Li installo ora con %sapt-get? [Invio = si'"'"', n = no] ' "${prima:+sudo }" >/dev/tty
    read -r risposta </dev/tty || risposta=n
    case "$risposta" in
      [nN]*)
        echo "Non installo nulla. Per farlo a mano: ${prima:+sudo }apt-get install $elenco" >&2
        exit 2 ;;
    esac
    _consenso=1
  fi
  echo "Installo $elenco (puo' volerci qualche minuto)..." >&2

  # Con un altro apt-get al lavoro si aspetta invece di fallire subito.
  local apt=("${prima[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)
  local registro
  registro=$(mktemp)
  # Gli elenchi dei pacchetti di una macchina appena installata sono vuoti.
  "${apt[@]}" update </dev/null >"$registro" 2>&1 || true
  # shellcheck disable=SC2086
  if ! "${apt[@]}" install -y --no-install-recommends $elenco </dev/null >>"$registro" 2>&1; then
    cat "$registro" >&2
    rm -f "$registro"
    echo "Installazione non riuscita (dettagli sopra). Per riprovare a mano: ${prima:+sudo }apt-get install $elenco" >&2
    exit 2
  fi
  rm -f "$registro"
  echo "Installati." >&2
}

# Quello che serve per compilare ed eseguire gli esercizi.
serve_per_compilare() {
  serve cmake 'command -v cmake' "prepara la compilazione"
  serve make 'command -v make' "compila solo quello che e' cambiato"
  serve g++ 'command -v g++ || command -v c++' "il compilatore C++"
}
