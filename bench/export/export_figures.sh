#!/bin/sh
# The export of a replay, measured: a 5-minute game of about 400 moves (the one link_length_bench
# plays on the window's pacing from a fixed seed, as a recording file) written as an animated GIF
# and a WAV file. Prints lines of "name value": the game's moves and playing time, the export's
# wall and processor time (medians of 3 runs), the sizes of the GIF and the WAV, the GIF's frames
# and their whole length, and the size gifsicle -O3 makes of the same frames (each frame whole, as gifsicle --unoptimize
# gives them). Prints nothing it cannot measure.
#   bench/export/export_figures.sh BIN-FOLDER SCRATCH-FOLDER
set -eu
bin=$1
scratch=$2
[ -x "$bin/link_length_bench" ] && [ -x "$bin/quorvel" ] && [ -x "$bin/resource_use" ] || exit 0
"$bin/link_length_bench" --text > "$scratch/game.rec"
echo "moves $(grep -c '^key \(LEFT\|RIGHT\)$' "$scratch/game.rec")"
echo "play_s $(awk '$1 == "wait" { sum += $2 } END { printf "%.1f", sum }' "$scratch/game.rec")"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
: > "$scratch/wall"
: > "$scratch/cpu"
for run in 1 2 3; do
    rm -f "$scratch/game.gif" "$scratch/game.wav"
    set -- $("$bin/resource_use" -- "$bin/quorvel" --replay "$scratch/game.rec" \
        --export "$scratch/game.gif" --export "$scratch/game.wav" 2> /dev/null | tr '=' ' ')
    echo "$2" >> "$scratch/wall"
    echo "$4" >> "$scratch/cpu"
done
echo "export_wall_s $(median < "$scratch/wall")"
echo "export_cpu_s $(median < "$scratch/cpu")"
[ -s "$scratch/game.gif" ] || exit 0
echo "gif_bytes $(wc -c < "$scratch/game.gif")"
echo "wav_bytes $(wc -c < "$scratch/game.wav")"
command -v gifsicle > /dev/null || exit 0
gifsicle --info "$scratch/game.gif" > "$scratch/info"
echo "gif_frames $(sed -n 's/.* \([0-9]*\) images$/\1/p' "$scratch/info")"
# The frames' delays add up to the replay's length, the time its tones take included.
echo "film_s $(awk '$3 == "delay" { sum += $4 } END { printf "%.1f", sum }' "$scratch/info")"
gifsicle --unoptimize "$scratch/game.gif" -o "$scratch/whole.gif" 2> /dev/null
gifsicle -O3 "$scratch/whole.gif" -o "$scratch/gifsicle.gif" 2> /dev/null
echo "gifsicle_bytes $(wc -c < "$scratch/gifsicle.gif")"
