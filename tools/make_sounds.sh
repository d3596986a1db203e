#!/bin/sh
# Generates the game's sound effects and music loop into resources/Sounds with sox.
#   tools/make_sounds.sh
set -eu
out="$(cd "$(dirname "$0")/.." && pwd)/resources/Sounds"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
synth() { sox -n -r 22050 -c 1 -b 16 "$@"; }

# Level solved: a plucked C major arpeggio ringing out.
synth "$work/c.wav" synth 0.7 pluck C5 fade 0 0.7 0.5
synth "$work/e.wav" synth 0.6 pluck E5 fade 0 0.6 0.45 pad 0.09
synth "$work/g.wav" synth 0.5 pluck G5 fade 0 0.5 0.4 pad 0.18
sox -m "$work/c.wav" "$work/e.wav" "$work/g.wav" "$out/Solved.wav" norm -3

# Button click: a short soft tick.
synth "$out/Click.wav" synth 0.04 sine 1400 fade q 0.002 0.04 0.035 vol 0.6

# Failed stroke: a falling, muffled buzz.
synth "$out/Fail.wav" synth 0.35 sawtooth 330:165 lowpass 1200 fade 0 0.35 0.15 norm -8

# Music: eight bars of a calm pad over a walking bass, made to loop seamlessly.
i=0
for bar in "A2 A3 C4 E4" "F2 F3 A3 C4" "C2 C3 E3 G3" "G2 G3 B3 D4" "A2 A3 C4 E4" "F2 F3 A3 C4" "D2 D3 F3 A3" "E2 E3 G3 B3"; do
  set -- $bar
  synth "$work/pad$i.wav" synth 1 sine "$2" sine "$3" sine "$4" remix - fade h 0.15 1 0.15 vol 0.5
  synth "$work/bass$i.wav" synth 1 triangle "$1" fade h 0.02 1 0.3 vol 0.6
  sox -m "$work/pad$i.wav" "$work/bass$i.wav" "$work/bar$i.wav"
  i=$((i + 1))
done
sox "$work"/bar[0-7].wav -C 0 "$out/Music.ogg" norm -6
