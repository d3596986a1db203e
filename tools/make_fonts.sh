#!/bin/sh
# Writes the game's two fonts into resources/Fonts: the system's DejaVu Sans and DejaVu Sans Bold
# (fonts-dejavu-core) cut down with pyftsubset (fonttools) to the characters the game can show.
#   tools/make_fonts.sh
# Kept: Latin-1 and Latin Extended-A (texts that a setting or a remote value brings in a European
# language), general punctuation, the currency signs and the symbols the interface draws (▶ ★ …).
# Hinting and the layout features text is shaped with stay, so a text draws exactly as with the whole
# font. tests/app/ShippedTextTest checks that every string the game ships can be drawn with the result.
set -eu
out="$(cd "$(dirname "$0")/.." && pwd)/resources/Fonts"
system=/usr/share/fonts/truetype/dejavu
characters="U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+2044,U+20A0-20BF,U+2122,U+2190-2193,U+2212"
characters="$characters,U+25B2,U+25B6,U+25BC,U+25C0,U+2605,U+2606,U+2713,U+2715,U+FFFD"
for font in DejaVuSans DejaVuSans-Bold; do
  pyftsubset "$system/$font.ttf" --output-file="$out/$font.ttf" --unicodes="$characters" \
    --name-IDs='*' --name-languages='*' --name-legacy --notdef-outline \
    --drop-tables+=FFTM,MATH
done
