#!/bin/sh
# Prepara Wine per le prove, nella cartella WINEPREFIX: la prima volta crea la
# configurazione (qualche secondo); poi il server di Wine riparte per restare
# acceso fino a 60 s dopo l'ultimo programma, cosi' ogni prova avvia il suo
# programma in pochi centesimi invece di far ripartire Wine ogni volta.
# I processi di servizio di Wine restano accesi: scrivono in REGISTRO e non
# nell'uscita della prova, che CTest altrimenti aspetterebbe.
# Uso: avvia_wine.sh WINE WINESERVER REGISTRO
wine=$1 server=$2 registro=$3
{
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX" && "$wine" wineboot --init
  fi &&
    { "$server" -k  # un server gia' acceso (anche quello della prima volta) non resterebbe
      "$server" -p60 && "$wine" wineboot; }
} >"$registro" 2>&1 || { cat "$registro"; exit 1; }
