#!/bin/sh
# Synthesises every sound of the sound table with sox and encodes it with lame (mono, 22050 Hz).
# Repeatable: sox runs with -R, so its noise and dither are the same on every run.
# Usage: tools/gen_sounds.sh [assets folder]   (default: the repository's assets/; needs sox and lame)
set -eu
case "${1:-}" in
  -h|--help) sed -n '2,4s/^# //p' "$0"; exit 0 ;;
  -*) echo "gen_sounds.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
esac
out=${1:-$(dirname "$0")/../assets}/qam_sound
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

SOX="sox -R -q"
RATE="-r 22050 -c 1 -b 16"

# fx NAME sox-effect-arguments...: one effect, synthesised from silence.
fx() {
    name=$1
    shift
    $SOX -n $RATE "$tmp/$name.wav" "$@"
    lame --quiet -m m -b 32 --resample 22.05 --noreplaygain "$tmp/$name.wav" "$out/$name.mp3"
}

# notes NAME LENGTH TYPE NOTE...: a run of short notes, each LENGTH seconds, joined.
notes() {
    name=$1 len=$2 type=$3
    shift 3
    parts=""
    i=0
    for n in "$@"; do
        $SOX -n $RATE "$tmp/$name-$i.wav" synth "$len" "$type" "$n" fade 0.005 "$len" 0.04 gain -n -6
        parts="$parts $tmp/$name-$i.wav"
        i=$((i + 1))
    done
    # shellcheck disable=SC2086
    $SOX $parts "$tmp/$name.wav"
    lame --quiet -m m -b 32 --resample 22.05 --noreplaygain "$tmp/$name.wav" "$out/$name.mp3"
}

fx btn synth 0.07 pluck C6 fade 0 0.07 0.04 gain -n -4
fx buy synth 0.25 pluck E6 synth 0.25 pluck mix B6 fade 0 0.25 0.15 gain -n -6
fx target synth 0.18 sine 500-900 fade 0.01 0.18 0.08 gain -n -8
fx selectprop synth 0.15 square 880-1320 fade 0 0.15 0.08 gain -n -16
fx shoot synth 0.12 noise lowpass 2500 fade 0 0.12 0.1 gain -n -10
fx wallhit synth 0.05 pluck G4 fade 0 0.05 0.03 gain -n -6
fx eliminate synth 0.09 sine 1100-380 fade 0 0.09 0.06 gain -n -4
fx noeliminate synth 0.1 sine 300-180 fade 0 0.1 0.06 gain -n -6
fx switch synth 0.1 triangle 600-1000 fade 0 0.1 0.05 gain -n -8
fx 5combo synth 0.5 pluck C6 synth 0.5 pluck mix E6 synth 0.5 pluck mix G6 fade 0 0.5 0.3 gain -n -6
fx fire_end synth 0.6 brownnoise lowpass 800 fade 0.02 0.6 0.4 gain -n -2
fx collect synth 0.12 sine 1320-1760 fade 0 0.12 0.06 gain -n -8
fx bonus synth 0.15 triangle 700-1400 fade 0 0.15 0.08 gain -n -8
fx catsave synth 0.3 sine 700-1100 tremolo 18 60 fade 0 0.3 0.12 gain -n -6
fx fire synth 0.4 pinknoise lowpass 1800 fade 0.02 0.4 0.3 gain -n -6
fx bomb synth 0.5 brownnoise lowpass 400 fade 0 0.5 0.45 gain -n -2
fx lightning synth 0.35 whitenoise gain -12 highpass 2000 tremolo 30 90 fade 0 0.35 0.25 gain -n -10
fx blackhole synth 0.6 sine 600-60 fade 0.02 0.6 0.3 gain -n -6
fx rock synth 0.15 brownnoise lowpass 900 fade 0 0.15 0.12 gain -n -2
fx canhit synth 0.08 pluck A5 fade 0 0.08 0.05 gain -n -6
fx b_drop_green synth 0.22 sine 520-1040 fade 0 0.22 0.12 gain -n -6
fx b_hit_maoqiu1 synth 0.12 triangle 300-200 fade 0 0.12 0.08 gain -n -6
fx starbegin synth 0.3 sine 400-1600 fade 0 0.3 0.1 gain -n -10
fx star_lighten synth 0.3 pluck A6 fade 0 0.3 0.2 gain -n -6
fx star1 synth 0.3 pluck C6 fade 0 0.3 0.2 gain -n -4
fx star2 synth 0.3 pluck E6 fade 0 0.3 0.2 gain -n -4
fx star3 synth 0.4 pluck G6 fade 0 0.4 0.25 gain -n -4
fx ui_open_chest synth 0.45 pluck C5 synth 0.45 pluck mix G5 tremolo 12 40 fade 0 0.45 0.3 gain -n -6
fx ui_info_swoop synth 0.25 pinknoise bandpass 1200 600 fade 0.05 0.25 0.15 gain -n -8
notes complete 0.1 pluck C5 E5 G5 C6
notes win 0.14 pluck C5 E5 G5 C6 E6 G6 C7
notes lose 0.22 triangle G4 E4 C4 G3

# Background tune: a melody over a bass line, 8 bars at 100 beats a minute, for looping.
melody="E5 G5 A5 G5 E5 D5 C5 D5 E5 E5 G5 E5 D5 C5 D5 D5 E5 G5 A5 C6 A5 G5 E5 G5 A5 G5 E5 D5 C5 D5 C5 C5"
bass="C3 C3 A2 A2 F2 F2 G2 G2 C3 C3 A2 A2 F2 G2 C3 C3"
i=0
parts=""
for n in $melody; do
    $SOX -n $RATE "$tmp/m$i.wav" synth 0.3 pluck "$n" fade 0.005 0.3 0.12 gain -n -10
    parts="$parts $tmp/m$i.wav"
    i=$((i + 1))
done
# shellcheck disable=SC2086
$SOX $parts "$tmp/melody.wav"
i=0
parts=""
for n in $bass; do
    $SOX -n $RATE "$tmp/b$i.wav" synth 0.6 triangle "$n" fade 0.01 0.6 0.2 gain -n -14
    parts="$parts $tmp/b$i.wav"
    i=$((i + 1))
done
# shellcheck disable=SC2086
$SOX $parts "$tmp/bass.wav"
$SOX -m "$tmp/melody.wav" "$tmp/bass.wav" "$tmp/bgm.wav"
lame --quiet -m m -b 48 --resample 22.05 --noreplaygain "$tmp/bgm.wav" "$out/bgm.mp3"
