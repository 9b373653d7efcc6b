#!/usr/bin/env python3
"""The scaffold as a studio uses it, in a copy of the tree: scripts/new-activity adds an eleventh activity,
and the copy builds, the new activity's stage-table test passes, the hub shows its board, the pack passes
the checker, the tenth activity's next button leads to the new one and the new one's to the hub, and the
whole-game playthrough plays it. The scaffold changes no file outside its own folders and the pack but the
table and the registry. The same pack without the new hub board fails the checker, which names it.

    tests/scripts/new_activity.py SOURCE BUILD OPTIONS

SOURCE is the tree, BUILD its build folder (the copy goes to BUILD/new-activity, its build is configured with
the options in the file OPTIONS, one a line). When BUILD is the tree's build/ folder, as the test command
has it, the copy's build finds BUILD's objects in the compiler cache; elsewhere it compiles them again.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

NAME, CLASS = "kite", "GamePlaySceneKite"
TENTH, HUB = "GamePlaySceneCanDress", "GamePlaySceneSelection"
TARGETS = ["lumora", "lumora-assets", "lumora_tests", "lumora_assets_pack", "lumora_full_game_script"]
started = time.monotonic()


def say(what):
    print(f"[{time.monotonic() - started:6.1f} s] {what}", flush=True)


def fail(what):
    print(f"FAILED: {what}", flush=True)
    sys.exit(1)


def run(args, **kw):
    return subprocess.run([str(a) for a in args], text=True, capture_output=True, **kw)


def copy_tree(source, copy):
    """The tree as it is now (tracked and new files, not what git ignores), times kept."""
    listed = run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"])
    if listed.returncode == 0:
        names = [n for n in listed.stdout.split("\0") if n and (source / n).is_file()]
    else:  # not a git checkout: everything but build folders
        names = [str(p.relative_to(source)) for p in source.rglob("*")
                 if p.is_file() and not p.relative_to(source).parts[0].startswith(("build", ".git"))]
    for name in names:
        target = copy / name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source / name, target)


def digests(root):
    return {str(p.relative_to(root)): hashlib.sha1(p.read_bytes()).hexdigest()
            for p in root.rglob("*") if p.is_file() and "build" not in p.relative_to(root).parts[:1]}


def play(lumora, data, script, start=None):
    """Runs the player headless on `script` (text); its status and its trace's events."""
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "run.script"
        path.write_text(script)
        args = [lumora, "--headless", "--data-dir", data, "--script", path, "--trace", "-"]
        if start:
            args += ["--start", start]
        result = run(args, cwd=tmp, env={k: v for k, v in os.environ.items() if k != "LUMORA_PROMO_SERVER"})
    return result.returncode, [json.loads(l) for l in result.stdout.splitlines() if l.startswith("{")], result


def built(events):
    return [e["name"] for e in events if e["ev"] == "scene" and e["phase"] == "built"]


def main():
    source, build, options = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    work = build / "new-activity"
    copy = work / "src"
    shutil.rmtree(work, ignore_errors=True)
    copy.mkdir(parents=True)
    copy_tree(source, copy)
    say(f"copied the tree to {copy}")

    before = digests(copy)
    result = run([sys.executable, copy / "scripts/new-activity", NAME, CLASS])
    if result.returncode != 0:
        fail(f"scripts/new-activity: {result.stdout}{result.stderr}")
    after = digests(copy)
    changed = sorted(p for p in before if after.get(p) != before[p])
    added = sorted(p for p in after if p not in before)
    own = (f"game/activities/{NAME}/", f"tests/game/activities/{NAME}/", f"tests/playthroughs/{NAME}.script",
           "assets/")
    outside = [p for p in changed if not p.startswith("assets/")]
    if outside != ["game/app/ActivityRegistry.cpp", "game/catalog/ActivityTable.h"]:
        fail(f"the scaffold changed, outside the pack: {outside} (expected the table and the registry only)")
    strays = [p for p in added if not p.startswith(own)]
    if strays:
        fail(f"the scaffold wrote outside the activity's folders and the pack: {strays}")
    say(f"scaffold: changed {changed}; wrote {added}")

    # The copy's build starts from this build's pack, so only what the scaffold changed is generated again.
    out = copy / "build"
    out.mkdir()
    for folder in ("assets", "assets-cache"):
        if (build / folder).is_dir():
            shutil.copytree(build / folder, out / folder, symlinks=True)
    flags = [l for l in options.read_text().splitlines() if l]
    result = run(["cmake", "-S", copy, "-B", out, *flags])
    if result.returncode != 0:
        fail(f"configuring the copy: {result.stdout[-3000:]}{result.stderr[-3000:]}")
    say("configured the copy")
    jobs = os.environ.get("LUMORA_SCAFFOLD_JOBS", str(os.cpu_count() or 2))
    result = run(["cmake", "--build", out, "-j", jobs, "--target", *TARGETS])
    if result.returncode != 0:
        fail(f"building the copy: {result.stdout[-6000:]}{result.stderr[-3000:]}")
    compiled = result.stdout.count("Building CXX object")
    say(f"built the copy ({compiled} compile steps, most answered by the compiler cache)")

    lumora, pack = out / "lumora", out / "assets"
    result = run([out / "tests/lumora_tests", "--gtest_filter=KiteActivity.*"],
                 env={**os.environ, "LUMORA_ASSETS": str(pack)})
    if result.returncode != 0 or "[  PASSED  ] 2 tests" not in result.stdout:
        fail(f"the stage-table test of {CLASS}: {result.stdout[-4000:]}")
    say("its stage-table test passes")

    boards = "wait 3.6\n" + "".join(f"inspect @bg/button_{i}\ninspect @bg/num_{i}\n" for i in range(11))
    status, events, _ = play(lumora, work / "data-hub", boards, start=HUB)
    shown = [e for e in events if e["ev"] == "node" and e["visible"] and 0 <= e["world_x"] <= 960 and
             0 <= e["world_y"] <= 640]
    missing = [e["text"] for e in events if e["ev"] == "log" and "not found" in e["text"]]
    if status != 0 or len(shown) != 22 or missing:
        fail(f"the hub: status {status}, {len(shown)} of 22 boards and buttons shown, {missing}")
    say("the hub shows eleven boards")

    result = run([out / "lumora-assets", "check", pack])
    if result.returncode != 0:
        fail(f"lumora-assets check: {result.stdout}{result.stderr}")
    say("lumora-assets check passes: " + result.stdout.strip().splitlines()[-1])

    for start, target in ((TENTH, CLASS), (CLASS, HUB)):
        # Touches reach an activity once the ad break the host shows over its start has gone.
        status, events, _ = play(lumora, work / f"data-{start}", f"wait 6\ntap @next\nuntil scene {target} 2\n",
                                 start=start)
        if status != 0 or built(events)[-1:] != [target]:
            fail(f"the next button of {start}: status {status}, scenes {built(events)}")
    say(f"{TENTH}'s next button leads to {CLASS}, and its own to the hub")

    status, events, result = play(lumora, work / "data-full", (out / "playthroughs/full-game.script").read_text())
    order = built(events)
    if status != 0 or order[-3:] != [TENTH, CLASS, HUB]:
        fail(f"the whole-game playthrough: status {status} {result.stderr[-2000:]}, scenes {order}")
    say("the whole-game playthrough plays it, after " + TENTH + " and before the hub")

    damaged = work / "damaged-pack"
    shutil.copytree(pack, damaged)
    hub = json.loads((damaged / "selection.csb").read_text())
    bg = next(c for c in hub["root"]["children"] if c["name"] == "bg")
    bg["children"] = [c for c in bg["children"] if c["name"] != "button_10"]
    (damaged / "selection.csb").write_text(json.dumps(hub))
    result = run([out / "lumora-assets", "check", damaged])
    if result.returncode != 1 or "missing node: selection.csb: bg/button_10" not in result.stdout:
        fail(f"the pack without the new hub board: status {result.returncode}, {result.stdout}")
    say("the pack without the new hub board fails the check, which names it")
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
