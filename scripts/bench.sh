#!/usr/bin/env bash
# Builds the benchmarks in a Release folder (build-release), makes the big
# drawings when they are missing, runs the big-drawing benchmark on each with
# the progress bar on and off (one process per run, so the peak memory is the
# run's own), then the DXF reader and writer benchmarks, and prints each
# step's time and memory.
#
# Environment:
#   TARVEX_BENCH_DIR     folder of the big drawings (default ~/.cache/tarvex-bench,
#                        filled with the test data's gen_large.py and tile_dxf.py;
#                        gen_long_texts.py makes long_texts.dxf and long_paragraphs.dxf,
#                        which run when BENCH_FILES names them)
#   TARVEX_TESTDATA_DIR  the test data (default the project's testdata)
#   BENCH_FILES          the drawings to run (default: all four)
#   BENCH_REPEAT         runs of each scenario; the table shows medians (default 1)
#   BENCH_JOBS           build jobs (default 3)
#   BENCH_OUT            folder for the JSON results (default a temporary one)
#   BENCH_BASELINE       the build folder of another checkout (its build-release):
#                        its big-drawing benchmark runs alternately with this
#                        one's, run for run, so that both see the same machine
#                        load, and its table follows this build's
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-release"
jobs=${BENCH_JOBS:-3}
repeat=${BENCH_REPEAT:-1}
data=${TARVEX_BENCH_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvex-bench}
testdata=${TARVEX_TESTDATA_DIR:-$here/testdata}
files=${BENCH_FILES:-"lines_1M.dxf lwpoly_100k.dxf mixed_1M_100k.dxf 3_us_main_tiled_10x10.dxf"}
py=$(command -p -v python3)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$jobs" --target big_drawing_bench dxf_read_bench dxf_write_bench

# The drawings: gen_large.py makes the three generated ones together; the
# tiled one is the largest real drawing of the test data 10 x 10 times.
mkdir -p "$data"
need_generated=0
for f in lines_1M.dxf lwpoly_100k.dxf mixed_1M_100k.dxf; do
    [[ " $files " == *" $f "* && ! -s "$data/$f" ]] && need_generated=1
done
if [[ $need_generated == 1 || ( " $files " == *" 3_us_main_tiled_10x10.dxf "* && ! -s "$data/3_us_main_tiled_10x10.dxf" ) ]]; then
    if [[ ! -d "$testdata/tools" ]]; then
        echo "bench.sh: the test data's tools are not in $testdata; set TARVEX_TESTDATA_DIR" >&2
        exit 1
    fi
fi
if [[ $need_generated == 1 ]]; then
    echo "Making the generated drawings in $data (a few minutes)"
    "$py" "$testdata/tools/gen_large.py" "$data"
fi
if [[ " $files " == *" 3_us_main_tiled_10x10.dxf "* && ! -s "$data/3_us_main_tiled_10x10.dxf" ]]; then
    echo "Tiling 3_us_main.dxf 10 x 10 into $data"
    "$py" "$testdata/tools/tile_dxf.py" "$testdata/ezdxf/3_us_main.dxf" "$data/3_us_main_tiled_10x10.dxf.part" 10
    mv "$data/3_us_main_tiled_10x10.dxf.part" "$data/3_us_main_tiled_10x10.dxf"
fi

for f in long_texts.dxf long_paragraphs.dxf; do
    if [[ " $files " == *" $f "* && ! -s "$data/$f" ]]; then
        echo "Making the long-text drawings in $data"
        "$py" "$testdata/tools/gen_long_texts.py" "$data"
        break
    fi
done

out=${BENCH_OUT:-$(mktemp -d)}
mkdir -p "$out"
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export TARVEX_BENCH_DIR="$data"

baseline=${BENCH_BASELINE:-}
if [[ -n $baseline && ! -x $baseline/app/big_drawing_bench ]]; then
    echo "bench.sh: no big_drawing_bench in $baseline/app" >&2
    exit 1
fi
[[ -n $baseline ]] && mkdir -p "$out/baseline"

# One run of a big-drawing benchmark binary, its results into the folder.
run_big() {
    local binary=$1 folder=$2 stem=$3 progress=$4 run=$5
    env -u DISPLAY -u QT_QPA_PLATFORM "$binary" \
        --benchmark_filter="^BM_BigDrawing/$stem/progress_$progress/" \
        --benchmark_out="$folder/$stem.$progress.$run.json" --benchmark_out_format=json \
        >"$folder/$stem.$progress.$run.log" 2>&1 || { cat "$folder/$stem.$progress.$run.log"; exit 1; }
    grep -E '^(saved|messages)' "$folder/$stem.$progress.$run.log" || true
}

for f in $files; do
    stem=${f%.dxf}
    for progress in on off; do
        for ((run = 1; run <= repeat; ++run)); do
            echo "== $f, progress $progress, run $run of $repeat"
            run_big "$build/app/big_drawing_bench" "$out" "$stem" "$progress" "$run"
            if [[ -n $baseline ]]; then
                echo "== $f, progress $progress, run $run of $repeat, baseline"
                run_big "$baseline/app/big_drawing_bench" "$out/baseline" "$stem" "$progress" "$run"
            fi
        done
    done
done

summaries=("$out")
[[ -n $baseline ]] && summaries+=("$out/baseline")
for folder in "${summaries[@]}"; do
[[ $folder == "$out/baseline" ]] && printf '\n==== baseline: %s\n' "$baseline"
"$py" - "$folder" $files <<'EOF'
import glob, json, os, statistics, sys

out, files = sys.argv[1], sys.argv[2:]
steps = ["empty_start", "open", "first_frame", "redraw", "regen", "select_all", "move", "undo", "save"]

def runs(stem, progress):
    found = []
    for path in sorted(glob.glob(os.path.join(out, f"{stem}.{progress}.*.json"))):
        try:
            with open(path) as f:
                results = json.load(f).get("benchmarks", [])
        except ValueError:
            continue
        found += [b for b in results if not b.get("error_occurred")]
    return found

def median(rs, key):
    values = [r[key] for r in rs if key in r]
    return statistics.median(values) if values else float("nan")

for f in files:
    stem = f[:-4]
    on, off = runs(stem, "on"), runs(stem, "off")
    if not on and not off:
        print(f"\n{f}: no result (see {out}/{stem}.*.log)")
        continue
    rs = on or off
    print(f"\n{f}: {median(rs, 'entities'):.0f} entities, view {median(rs, 'view_width'):.0f} x "
          f"{median(rs, 'view_height'):.0f}, medians of {len(on)} run(s) with progress on")
    print(f"  {'step':<12} {'time ms':>10} {'UI CPU ms':>10} {'peak MB':>9} {'current MB':>11} {'growth MB':>10} {'paint ms':>9}")
    for s in steps:
        paint = median(rs, s + "_paint_ms") if s + "_paint_ms" in rs[0] else (
            median(rs, "first_frame_paint_ms") if s == "first_frame" else float("nan"))
        paint_text = f"{paint:9.1f}" if paint == paint else f"{'':>9}"
        print(f"  {s:<12} {median(rs, s + '_ms'):10.1f} {median(rs, s + '_cpu_ms'):10.1f} {median(rs, s + '_peak_MB'):9.1f} "
              f"{median(rs, s + '_rss_MB'):11.1f} {median(rs, s + '_growth_MB'):10.1f} {paint_text}")
    print(f"  from the open to the first frame: {median(rs, 'open_to_first_frame_ms'):.1f} ms")
    print(f"  open beyond the empty start: {median(rs, 'open_beyond_empty_MB'):.1f} MB resident, "
          f"peak {median(rs, 'open_peak_beyond_empty_MB'):.1f} MB; process peak {median(rs, 'process_peak_MB'):.1f} MB")
    print(f"  UI heartbeat: longest gap {median(rs, 'heartbeat_open_gap_ms'):.0f} ms from the open to the first frame, "
          f"{median(rs, 'heartbeat_after_first_frame_gap_ms'):.0f} ms after it")
    print(f"  texture cache in use: {'yes' if median(rs, 'cache_in_use') == 1 else 'no'}; "
          f"MOVE and UNDO checked: {'yes' if min(r.get('move_checked', 0) for r in rs) == 1 else 'NO'}; "
          f"save: {'same' if min(r.get('save_same', 0) for r in rs) == 1 else 'DIFFERS (or not recorded)'}")
    if on and off:
        for s in ("open", "save"):
            a, b = median(on, s + "_ms"), median(off, s + "_ms")
            ca, cb = median(on, s + "_cpu_ms"), median(off, s + "_cpu_ms")
            print(f"  progress on/off, {s}: {a:.1f} / {b:.1f} ms ({(a - b) / b * 100:+.1f} %), "
                  f"UI CPU {ca:.1f} / {cb:.1f} ms ({(ca - cb) / cb * 100:+.1f} %)")
    if on:
        for s in ("open", "save"):
            spent, whole = median(on, s + "_progress_ms"), median(on, s + "_ms")
            print(f"  progress bar during the {s}: {median(on, s + '_progress_calls'):.0f} calls, "
                  f"{spent:.1f} ms = {spent / whole * 100:.2f} % of it")
EOF
done

# The reader and writer alone.
for f in $files; do
    echo
    echo "== files reader, $f"
    TARVEX_BENCH_DXF="$data/$f" "$build/files/dxf_read_bench" --benchmark_repetitions="$repeat" \
        --benchmark_report_aggregates_only="$([[ $repeat -gt 1 ]] && echo true || echo false)"
done
for f in $files; do
    echo
    echo "== files writer, $f read then saved"
    TARVEX_BENCH_DXF="$data/$f" "$build/files/dxf_write_bench" --benchmark_filter=BM_SaveDrawing
done
echo
echo "== files writer, a million generated lines"
"$build/files/dxf_write_bench" --benchmark_filter=BM_WriteMillionLines
echo
echo "JSON results and logs: $out"
