#!/usr/bin/env python3
"""Runs two builds of kestrum-cli on the same frames and compares every byte they write.

For refactors that must not change the tool's output: the examples and a fixed set of random
frames (the same set on every run), each alone in every format with and without --elastic and
with a diagram, then as batches of frame files and of JSON Lines in every format. Standard output,
standard error, the exit status and every file written must match.

Usage: compare-cli-outputs.py BEFORE AFTER [--examples DIR] [--frames N] [--seed S]
                              [--without-lateral-loads]
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
from pathlib import Path


def random_frame(rng, lateral_loads=True):
    axes = rng.randint(2, 20)
    storeys = rng.randint(1, 20)

    def value(low, high):
        # Integers, short decimals and the odd long one, some as the text the program reads.
        kind = rng.random()
        if kind < 0.3:
            v = rng.randint(int(low), int(high))
        elif kind < 0.8:
            v = round(rng.uniform(low, high), rng.randint(1, 3))
        else:
            v = rng.uniform(low, high)
        return str(v) if rng.random() < 0.1 else v

    def one_or_list(count, low, high):
        return value(low, high) if rng.random() < 0.3 else [value(low, high) for _ in range(count)]

    frame = {
        "columnLines": axes,
        "storeys": storeys,
        "spanLengths": one_or_list(axes - 1, 1, 12),
        "storeyHeights": one_or_list(storeys, 2.5, 6),
        "loads": [one_or_list(axes - 1, 100, 5000) for _ in range(storeys)],
    }
    if rng.random() < 0.3:
        lateral = one_or_list(storeys, -3000, 3000)
        # Drawn either way: the frames are otherwise the same with and without lateral loads.
        if lateral_loads:
            frame["lateralLoads"] = lateral
    if rng.random() < 0.4:
        frame["sections"] = {
            "E": rng.choice([2.1e9, 3e9, 2.5e10]),
            "beam": {"A": round(rng.uniform(0.05, 0.5), 3), "I": rng.uniform(0.0005, 0.01)},
            "column": {"A": round(rng.uniform(0.05, 0.5), 3), "I": rng.uniform(0.0005, 0.01)},
            "axialDeformation": rng.random() < 0.5,
        }
    return frame


class Comparison:
    def __init__(self, before, after, work):
        self.tools = {"before": before, "after": after}
        self.work = work
        self.runs = 0
        self.differences = []

    def run(self, args, stdin=None, output=None):
        """Runs both tools with args in a folder of their own; output names what they write."""
        results = {}
        for side, tool in self.tools.items():
            folder = self.work / side
            folder.mkdir(exist_ok=True)
            done = subprocess.run([tool, *args], cwd=folder, input=stdin, capture_output=True)
            # Messages may name a path through the tool's own folder.
            done.stderr = done.stderr.replace(bytes(folder), b"WORK")
            written = None
            if output:
                path = folder / output
                if path.is_dir():
                    written = {p.name: p.read_bytes() for p in sorted(path.iterdir())}
                elif path.exists():
                    written = path.read_bytes()
            results[side] = (done.returncode, done.stdout, done.stderr, written)
            for name in (output, "diagram.svg"):
                path = folder / name if name else None
                if path and path.is_dir():
                    for p in path.iterdir():
                        p.unlink()
                    path.rmdir()
                elif path and path.exists():
                    path.unlink()
        self.runs += 1
        if results["before"] != results["after"]:
            parts = ["exit status", "standard output", "standard error", "files written"]
            which = [p for p, b, a in zip(parts, results["before"], results["after"]) if b != a]
            self.differences.append(f"{' '.join(args)}: {', '.join(which)} differ")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--examples", default=Path(__file__).resolve().parent.parent / "examples")
    parser.add_argument("--frames", type=int, default=100)
    parser.add_argument("--seed", type=int, default=20261216)
    parser.add_argument("--without-lateral-loads", action="store_true",
                        help="random frames without lateral loads, for a change to their output")
    options = parser.parse_args()

    rng = random.Random(options.seed)
    with tempfile.TemporaryDirectory() as temp:
        work = Path(temp)
        frames = work / "frames"
        frames.mkdir()
        names = []
        for example in sorted(Path(options.examples).glob("*.json")):
            (frames / example.name).write_bytes(example.read_bytes())
            names.append(example.name)
        lines = []
        for n in range(options.frames):
            frame = random_frame(rng, not options.without_lateral_loads)
            name = f"random-{n:03}.json"
            (frames / name).write_text(json.dumps(frame, indent=2) + "\n")
            names.append(name)
            lines.append(json.dumps(frame))
        # Bad frames too, for the batch's messages: a missing member, malformed JSON, a blank line.
        lines[5:5] = ['{"columnLines": 3, "storeys": 1}', '{"columnLines": 3,', "  "]
        (frames / "frames.jsonl").write_text("\n".join(lines) + "\n")
        (frames / "bad.json").write_text('{"columnLines": 30}\n')
        # JSON Lines named as a line's text results, which a batch must not overwrite.
        (frames / "7.txt").write_text(lines[0] + "\n")

        for side in ("before", "after"):
            (work / side).mkdir()
            os.symlink(frames, work / side / "frames")
        compare = Comparison(
            str(Path(options.before).resolve()), str(Path(options.after).resolve()), work
        )

        formats = ["text", "csv", "json"]
        compare.run([])
        for name in names + ["bad.json"]:
            frame = f"frames/{name}"
            for fmt in formats:
                for elastic in ([], ["--elastic"]):
                    compare.run([frame, "--format", fmt, *elastic])
            compare.run([frame, "--format", "json", "--elastic", "-o", "out"], output="out")
            compare.run(["-", "--format", "csv", "--elastic"], stdin=(frames / name).read_bytes())
        for name in names[:20]:
            for quantity, analysis in (("moment", "both"), ("shear", "elastic"), ("axial", "approximate")):
                args = [f"frames/{name}", "--diagram", quantity, "--analysis", analysis]
                compare.run([*args, "--svg", "diagram.svg"], output="diagram.svg")

        files = [f"frames/{name}" for name in names] + ["frames/bad.json", "frames/missing.json"]
        jsonl = (frames / "frames.jsonl").read_bytes()
        for jobs in ("1", "3"):
            compare.run([*files, "--format", "text", "-o", "out", "--jobs", jobs], output="out")
            compare.run(["--batch", "frames/frames.jsonl", "--format", "text", "-o", "out",
                         "--jobs", jobs], output="out")
            for fmt in ("csv", "json"):
                compare.run([*files, "--format", fmt, "--jobs", jobs])
                compare.run([*files, "--format", fmt, "-o", "out", "--jobs", jobs], output="out")
                compare.run(["--batch", "frames/frames.jsonl", "--format", fmt, "--jobs", jobs])
                compare.run(["--batch", "-", "--format", fmt, "-o", "out", "--jobs", jobs],
                            stdin=jsonl, output="out")

        # Results that would replace their input are refused.
        compare.run(["--batch", "frames/7.txt", "--format", "text", "-o", "frames"])
        compare.run(["--batch", "frames/frames.jsonl", "--format", "csv", "-o", "frames/frames.jsonl"])
        compare.run([*files[:3], "--format", "json", "-o", files[1]])
        compare.run([files[0], "--format", "csv", "-o", files[0]])

    for difference in compare.differences:
        print(difference, file=sys.stderr)
    print(f"{compare.runs} runs on {len(names)} frames, {len(compare.differences)} with differences")
    return 1 if compare.differences else 0


if __name__ == "__main__":
    sys.exit(main())
