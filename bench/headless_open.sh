#!/usr/bin/env bash
# Process start to a row's gun view, headless: for each of the 14 weapons (rows 0 to 12 and the
# machine gun, row 13) a one-line script ("row R", which
# opens the gun view and runs its first frame) is run RUNS times. "open" is the moment the
# session has read its script to the end (every line done), noted by the preloaded
# libbench_session_end_stamp.so; "run" is the whole run, exit included. Medians, in ms.
# The stored settings go to a fresh folder under $TMPDIR; on a disk their closing commit waits
# for the disk (fdatasync), on a tmpfs (TMPDIR=/dev/shm) it does not.
# Usage: bench/headless_open.sh [BUILD_DIR] [RUNS]
set -euo pipefail
BUILD=${1:-build/release}
RUNS=${2:-9}
python3 - "$BUILD" "$RUNS" <<'PY'
import os, subprocess, sys, tempfile, time

build, runs = sys.argv[1], int(sys.argv[2])
stamp = os.path.abspath(os.path.join(build, "bench", "libbench_session_end_stamp.so"))
program = os.path.join(build, "src", "gunroom")
with tempfile.TemporaryDirectory() as data:
    script, end = os.path.join(data, "open.session"), os.path.join(data, "end")
    env = dict(os.environ, LD_PRELOAD=stamp, GR_SESSION_END_FILE=end)
    for row in range(14):  # the thirteen catalogue rows and the machine gun (row 13)
        with open(script, "w") as f:
            f.write(f"row {row}\n")
        opened, whole = [], []
        for _ in range(runs):
            if os.path.exists(end):
                os.remove(end)
            t0 = time.monotonic()
            subprocess.run([program, "--headless", "--scene", "mainScene", "--data", data,
                            "--script", script], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, env=env, check=True)
            whole.append((time.monotonic() - t0) * 1e3)
            with open(end) as f:
                opened.append((float(f.read()) - t0) * 1e3)
        opened.sort()
        whole.sort()
        m = len(opened) // 2
        print(f"row {row:2d}: open {opened[m]:.1f} ms (fastest {opened[0]:.1f}), "
              f"run {whole[m]:.1f} ms")
PY
