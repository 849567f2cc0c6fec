#!/usr/bin/env bash
# Fuzzes the version-text derivation, the settings store's text forms and the layout parser with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer. Not part of ctest (it runs for
# as long as asked); the test command runs it for a few seconds. Needs Debian's clang.
# Usage: tests/fuzz/run_fuzz.sh [SECONDS]   (default 60 for each target); builds into build/fuzz,
# corpora in build/fuzz/corpus, build/fuzz/textforms_corpus and build/fuzz/layout_corpus.
set -eu
cd "$(dirname "$0")/../.."
seconds=${1:-60}
out=build/fuzz
mkdir -p "$out/corpus"
printf '2.0.0.20' >"$out/corpus/seed1"
printf '10.1.0.4' >"$out/corpus/seed2"
printf '1.2.3.12345678901234' >"$out/corpus/seed3"
clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. \
  tests/fuzz/versiontext_fuzz.cpp about/VersionText.cpp -o "$out/versiontext_fuzz"
"$out/versiontext_fuzz" -max_total_time="$seconds" -max_len=4096 "$out/corpus"

mkdir -p "$out/textforms_corpus"
printf '\x00\x00\x00\x00\x00\xf8\xe5\x40\x07\x0115/03/2023 18:00:00' >"$out/textforms_corpus/seed1"
printf '\x9a\x99\x99\x99\x99\x99\xb9\x3f\x0c\x01  padded  ' >"$out/textforms_corpus/seed2"
clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. \
  tests/fuzz/textforms_fuzz.cpp text/*.cpp -o "$out/textforms_fuzz"
"$out/textforms_fuzz" -max_total_time="$seconds" -max_len=4096 "$out/textforms_corpus"

mkdir -p "$out/layout_corpus"
cp resources/*.layout "$out/layout_corpus/"
clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. \
  tests/fuzz/layout_fuzz.cpp layout/LayoutTree.cpp -o "$out/layout_fuzz"
"$out/layout_fuzz" -max_total_time="$seconds" -max_len=8192 "$out/layout_corpus"
