#!/usr/bin/python3
"""The web page's figures: download size (gzip), cold load to the first frame
in headless Chromium against a bare SDL2 + WebGL 2 page that clears once, and
the frame time of a heavy stage in Chromium against the native build drawing
the same stage (llvmpipe, offscreen). Reports, never fails.

  bench/webpage/bench_web.py [--runs 5] [--level 36] [--seconds 5]
"""
import argparse
import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "webpage"))
from devtools import Browser  # noqa: E402

WEB = "build/web/app"
BARE = "build/web/bench/webpage"
SERVICE = "build/release/tools/leaderboard_service/leaderboard_service"
GAME = "build/release/app/archery"
WIDTH, HEIGHT = 540, 960

# The first clear of a WebGL 2 context, and the next animation frame after it:
# the moment the first picture reaches the screen, the same way for both pages.
# On the way it notes when each stage of the load ended (window.loadStages),
# from what a page shows outside its module: the runtime's hooks and the
# WebGL context's creation; each stage is named for what fills it.
FIRST_FRAME_PROBE = """
(function () {
  var stages = window.loadStages = [];
  function note(name) { stages.push([name, performance.now()]); }
  var proto = WebGL2RenderingContext.prototype, clear = proto.clear;
  proto.clear = function (mask) {
    if (window.firstClearAt === undefined) {
      window.firstClearAt = performance.now();
      note('the rest of the start, until the first frame draws');
      requestAnimationFrame(function () {
        window.firstFrameAt = performance.now();
        note('the first frame drawn and shown');
      });
    }
    return clear.call(this, mask);
  };
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function () {
    note('the start, until the window asks for WebGL');
    var context = getContext.apply(this, arguments);
    note('the WebGL context made');
    return context;
  };
  // The page's Module object, as its script sets it.
  var module;
  Object.defineProperty(window, 'Module', { configurable: true, get: function () { return module; },
    set: function (m) {
      module = m;
      if (m.loadStagesNoted) return;
      m.loadStagesNoted = true;
      m.preInit = [function () { note('the page and its script downloaded and run'); }];
      (m.preRun = m.preRun || []).unshift(function () { note('the module compiled and instantiated'); });
      m.onRuntimeInitialized = function () { note('data unpacked, saved data loaded, static set-up'); };
    } });
})();
"""


def serve(folder, scratch):
    process = subprocess.Popen([SERVICE, "--port", "0", "--storage", "sqlite:" + os.path.join(scratch, "board.db"), "--web", folder],
                               stdout=subprocess.PIPE, text=True, start_new_session=True)
    return process, process.stdout.readline().split("at ", 1)[1].split(",", 1)[0]


def sizes():
    rows, total = [], 0
    for name in ("archery.wasm", "archery.data", "archery.js", "index.html"):
        data = open(os.path.join(WEB, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        total += packed
        rows.append((name, len(data), packed))
    print("| file | bytes | gzip -9 |\n|---|---:|---:|")
    for name, raw, packed in rows:
        print(f"| {name} | {raw:,} | {packed:,} |")
    print(f"| together | | {total:,} ({total / 1e6:.2f} MB) |\n")


def first_frame(url, options=None):
    with Browser() as browser:
        browser.viewport(WIDTH, HEIGHT)
        script = FIRST_FRAME_PROBE
        if options:
            script += "window.archeryOptions = %s;" % json.dumps(options)
        browser.send("Page.addScriptToEvaluateOnNewDocument", source=script)
        browser.navigate(url)
        seconds = browser.wait_for("window.firstFrameAt", 60) / 1000
        return seconds, browser.evaluate("window.loadStages")


def stage_table(name, runs):
    """Each stage's median length over the runs, in the order the stages ended."""
    print(f"{name}: where the time to the first frame goes (median ms, each stage from the one before):")
    print("| stage | ms |\n|---|---:|")
    order = [stage for stage, _ in runs[0]]
    for i, stage in enumerate(order):
        lengths = []
        for stages in runs:
            ends = dict(stages)
            if stage in ends:
                before = ends.get(order[i - 1], 0) if i else 0
                lengths.append(ends[stage] - before)
        if lengths:
            print(f"| {stage} | {statistics.median(lengths):.0f} |")
    print()


def cold_loads(runs, scratch):
    game_service, game = serve(WEB, scratch)
    bare_service, bare = serve(BARE, scratch)
    try:
        # Alternated, so a machine whose load changes weighs on both alike.
        game_runs, bare_runs = [], []
        for _ in range(runs):
            game_runs.append(first_frame(game + "/index.html"))
            bare_runs.append(first_frame(bare + "/bare.html"))
        game_times = [t for t, _ in game_runs]
        bare_times = [t for t, _ in bare_runs]
    finally:
        for service in (game_service, bare_service):
            service.terminate()
            service.wait()
    g, b = statistics.median(game_times), statistics.median(bare_times)
    print(f"cold load to the first frame, median of {runs} (fresh profile each, no cache):")
    print(f"| page | median s | runs |\n|---|---:|---|")
    print(f"| game | {g:.3f} | {' '.join(f'{t:.2f}' for t in game_times)} |")
    print(f"| bare SDL2 + WebGL 2 | {b:.3f} | {' '.join(f'{t:.2f}' for t in bare_times)} |")
    print(f"game / bare: {g / b:.2f}x\n")
    stage_table("game", [stages for _, stages in game_runs])
    stage_table("bare page", [stages for _, stages in bare_runs])


def stage_options(level):
    # Straight to the stage: no daily reward or rate prompt in the way.
    return ["--date", "2024-03-15", "--set-pref", "LastDay=20240315", "--set-pref", "HasDailyReward=0",
            "--set-pref", "Rated=1", "--set-pref", f"CompletedLevels={level - 1}"]


def web_stage(level, seconds, scratch):
    service, origin = serve(WEB, scratch)
    try:
        with Browser() as browser:
            browser.viewport(WIDTH, HEIGHT)
            browser.send("Page.addScriptToEvaluateOnNewDocument",
                         source="window.archeryOptions = %s;" % json.dumps(stage_options(level)))
            browser.navigate(origin + "/index.html")

            def state():
                text = browser.evaluate("typeof Module !== 'undefined' && Module.calledRun && "
                                        "Module._archery_state ? UTF8ToString(Module._archery_state()) : null")
                return json.loads(text) if text else None

            def centre(path):
                deadline = time.time() + 30
                while time.time() < deadline:
                    s = state()
                    objects = {o["path"]: o for o in s["objects"]} if s else {}
                    parts = path.split("/")
                    if all(objects.get("/".join(parts[:i]), {}).get("active") for i in range(1, len(parts) + 1)):
                        x, y, _ = objects[path]["position"]
                        return x, HEIGHT - y
                    time.sleep(0.1)
                raise TimeoutError(path)

            browser.tap(*centre("Canvas/Home/PlayButton"))
            browser.tap(*centre("Canvas/PlayScreen/PlayOverlay"))
            time.sleep(1.5)
            start_frame, start = state()["frame"], time.time()
            time.sleep(seconds)
            frames = state()["frame"] - start_frame
            return (time.time() - start) * 1000 / frames
    finally:
        service.terminate()
        service.wait()


def native_stage(level, seconds, scratch):
    steps = [{"wait": "Canvas/Home/PlayButton"}, {"tap": "Canvas/Home/PlayButton"},
             {"wait": "Canvas/PlayScreen/PlayOverlay"}, {"tap": "Canvas/PlayScreen/PlayOverlay"},
             {"pause": 1.5}, {"dump": "start.json"}, {"pause": seconds}, {"dump": "end.json"}]
    with open(os.path.join(scratch, "stage.json"), "w") as f:
        json.dump(steps, f)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    # A window (offscreen, llvmpipe) that draws every frame, on the real clock like the page.
    subprocess.run([os.path.abspath(GAME), "--size", f"{WIDTH}x{HEIGHT}", "--data-dir", "data",
                    "--scenario", "stage.json", *stage_options(level)], cwd=scratch, env=env,
                   check=True, capture_output=True, timeout=120)
    start, end = (os.path.join(scratch, n) for n in ("start.json", "end.json"))
    frames = json.load(open(end))["frame"] - json.load(open(start))["frame"]
    return (os.path.getmtime(end) - os.path.getmtime(start)) * 1000 / frames


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--level", type=int, default=36)
    parser.add_argument("--seconds", type=float, default=5)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="archery-bench-web-") as scratch:
        sizes()
        cold_loads(args.runs, scratch)
        web = web_stage(args.level, args.seconds, scratch)
        native = native_stage(args.level, args.seconds, scratch)
        print(f"level {args.level}, mean frame time over {args.seconds:g} s of play at {WIDTH}x{HEIGHT}:")
        print("| build | renderer | ms per frame |\n|---|---|---:|")
        print(f"| web, headless Chromium | SwiftShader (WebGL 2) | {web:.1f} |")
        print(f"| native, offscreen window | llvmpipe (GLES 3) | {native:.1f} |")
        print(f"web / native: {web / native:.2f}x")


if __name__ == "__main__":
    main()
