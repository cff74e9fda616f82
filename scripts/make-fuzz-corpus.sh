#!/usr/bin/env bash
# Writes the seed corpus of every fuzz target into DIR/<target>/: small pictures of every kind the
# decoders take (ImageMagick), WAV files of every sample format (sox), and the program's own
# cursors, toolbar entries and sounds.
set -euo pipefail

out=${1:?usage: make-fuzz-corpus.sh DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
files=$root/src/assets/files
mkdir -p "$out"/{picture,cursor,wav,toolbar_entry,gbk_text}

pic=$out/picture
cp "$files"/*.bmp "$files"/*.gif "$pic"/
convert -size 37x23 gradient:red-blue -swirl 90 "$pic/source.png"
for depth in 1 4 8; do
  convert "$pic/source.png" -colors $((1 << depth)) -type Palette -depth "$depth" "BMP3:$pic/p$depth.bmp"
done
convert "$pic/source.png" -type TrueColor "BMP3:$pic/rgb24.bmp"
convert "$pic/source.png" -type TrueColorAlpha "BMP:$pic/rgb32.bmp"
convert "$pic/source.png" -flip "BMP3:$pic/flipped.bmp"
convert "$pic/source.png" -quality 80 "$pic/baseline.jpg"
convert "$pic/source.png" -quality 80 -interlace JPEG "$pic/progressive.jpg"
convert "$pic/source.png" -colorspace Gray -interlace JPEG "$pic/grey.jpg"
convert "$pic/source.png" -sampling-factor 4:2:2 "$pic/subsampled.jpg"
convert "$pic/source.png" -colors 16 "$pic/plain.gif"
convert "$pic/source.png" -colors 16 -interlace GIF "$pic/interlaced.gif"
convert "$pic/source.png" -colors 4 -transparent black -page 60x40+5+3 "$pic/offset.gif"
rm "$pic/source.png"

cp "$files"/*.cur "$out/cursor/"
cp "$files"/*.dib "$out/toolbar_entry/"

wav=$out/wav
cp "$files"/*.wav "$wav"/
sox -n -r 8000 -b 8 -c 1 "$wav/u8.wav" synth 0.01 sine 440
sox -n -r 11025 -b 16 -c 2 "$wav/s16.wav" synth 0.01 square 300
sox -n -r 8000 -c 1 -e ms-adpcm "$wav/ms_adpcm.wav" synth 0.02 sine 500
sox -n -r 8000 -c 1 -e ima-adpcm "$wav/ima_adpcm.wav" synth 0.02 sine 500
sox -n -r 8000 -c 1 -e a-law "$wav/alaw.wav" synth 0.01 sine 700

# A page holding the section and both lines, in GBK.
printf '<html>Quorrel\xcd\xb7\xb2\xbf<p>\xb9\xe3\xb8\xe6\x31=\xc4\xe3\xba\xc3</p><p>\xb9\xe3\xb8\xe6\x32=ok</p>Quorrel\xce\xb2\xb2\xbf</html>' \
  > "$out/gbk_text/page.html"
printf 'Quorrel\xcd\xb7\xb2\xbf\x00Quorrel\xce\xb2\xb2\xbf' > "$out/gbk_text/zero.html"
