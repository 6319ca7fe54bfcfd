#!/bin/sh
# vindolo: starts the suite for the person logged in. The suite runs in one folder that is
# also its working directory and holds the pupil's data; for a package installation that is
# the person's own data folder:
#   $VINDOLO_HOME when set (a family sharing one account, a folder on a school's server),
#   otherwise $XDG_DATA_HOME/vindolo, that is ~/.local/share/vindolo.
# Each start links the programs, the library and the help of the installation into it again,
# so an upgrade takes effect at once and a link removed by hand comes back, and creates
# "lm1.ini" when it is absent. A file that holds a pupil's data is never changed.
# "vindolo --registro" starts the class register there instead of the launcher.
set -u

here=$(dirname "$(readlink -f "$0")")
suite="$here/../lib/vindolo"
message="$here/../libexec/vindolo/vindolo-message"

# Says why the suite cannot start, on the terminal and, with a display, in a dialog; status 1.
fail() {
  printf '%s\n' "$1" >&2
  [ -n "${2:-}" ] && printf '%s\n' "$2" >&2
  if { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && [ -x "$message" ]; then
    "$message" "$1" 2>/dev/null
  fi
  exit 1
}

if ! suite=$(cd "$suite" 2>/dev/null && pwd) || [ ! -x "$suite/lumetto" ]; then
  fail "Vindolo non è installato correttamente: manca il programma lumetto in $here/../lib/vindolo."
fi

if [ -n "${VINDOLO_HOME:-}" ]; then
  data=$VINDOLO_HOME
else
  # A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
  case ${XDG_DATA_HOME:-} in
    /*) base=$XDG_DATA_HOME ;;
    *)
      [ -n "${HOME:-}" ] || fail "Vindolo non sa dove tenere i dati: la variabile HOME non è impostata.
Indicate una cartella con la variabile VINDOLO_HOME."
      base=$HOME/.local/share
      ;;
  esac
  data=$base/vindolo
fi
case $data in
  /*) ;;
  *) data=$(pwd)/$data ;;
esac

if ! reason=$(mkdir -p -- "$data" 2>&1) || [ ! -d "$data" ]; then
  fail "Vindolo non riesce a creare la cartella dei dati
$data

Controllate che si possa scrivere in quella posizione, oppure indicate un'altra cartella con la variabile VINDOLO_HOME." "$reason"
fi

cannot_write() {
  fail "Vindolo non riesce a scrivere nella cartella dei dati
$data

Controllate i permessi della cartella, oppure indicate un'altra cartella con la variabile VINDOLO_HOME." "${1:-}"
}
[ -w "$data" ] && [ -x "$data" ] || cannot_write

# Links of an older installation whose file is gone (a program dropped by an upgrade).
for link in "$data"/* "$data"/.[!.]*; do
  [ -L "$link" ] || continue
  case $(readlink -- "$link") in
    "$suite"/*) [ -e "$link" ] || rm -f -- "$link" ;;
  esac
done

# One link for each file and folder of the installation, replaced in one step (a new link
# renamed over the old one), so a program starting at the same moment finds one or the other.
for entry in "$suite"/*; do
  name=${entry##*/}
  link=$data/$name
  if [ -d "$link" ] && [ ! -L "$link" ]; then
    # A real folder of this name (the help of an earlier folder installation) is left as it is.
    continue
  fi
  temp=$data/.$name.vindolo-link.$$
  reason=$( { ln -sfn -- "$entry" "$temp" && mv -fT -- "$temp" "$link"; } 2>&1) || {
    rm -f -- "$temp"
    cannot_write "$reason"
  }
done

# The settings file of every program: twelve records of zeros the first time, then the pupil's.
ini=$data/lm1.ini
if [ ! -e "$ini" ] && [ ! -L "$ini" ]; then
  temp=$data/.lm1.ini.vindolo-new.$$
  reason=$( { head -c 960 /dev/zero > "$temp" && mv -n -- "$temp" "$ini"; } 2>&1) || {
    rm -f -- "$temp"
    cannot_write "$reason"
  }
  rm -f -- "$temp"
fi

# "vindolo --registro [CARTELLA]": the class register, for the teacher, instead of the
# launcher; a folder named relative to where it was asked keeps its meaning after the cd.
program=./lumetto
if [ "${1:-}" != "--registro" ]; then
  set --
else
  shift
  program=./registro
  here_now=$(pwd)
  for arg; do
    case $arg in
      -* | /*) ;;
      *) arg=$here_now/$arg ;;
    esac
    set -- "$@" "$arg"
    shift
  done
fi

cd "$data" || cannot_write
exec "$program" "$@"
