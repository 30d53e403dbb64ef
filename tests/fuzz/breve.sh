#!/usr/bin/env bash
# Uso: breve.sh BERSAGLIO SECONDI CORPUS PREFISSO_ARTEFATTI
# Un giro di fuzzing di durata fissa, per le prove: parte dal corpus del
# repository, mette i casi nuovi in una cartella temporanea (il corpus non
# cambia) e lascia l'input che fa fallire in PREFISSO_ARTEFATTI*.
set -euo pipefail
bersaglio=$1 secondi=$2 corpus=$3 artefatti=$4
nuovi="$(mktemp -d)"
trap 'rm -rf "$nuovi"' EXIT
mkdir -p "$(dirname "$artefatti")"
"$bersaglio" -max_total_time="$secondi" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artefatti" "$nuovi" "$corpus"
