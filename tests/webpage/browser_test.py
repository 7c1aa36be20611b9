#!/usr/bin/python3
"""The web build in headless Chromium, driven like a phone through the DevTools
protocol: the home screen appears, a tap claims the daily reward, Play starts
level 1, two drags and releases fire arrows that hit (the target counter
rises) and win the level, a reload keeps the coins, and the leaderboard of the
bundled service shows the player, and shows its offline note once the service
is gone. Each step's picture is compared with the
native build's at the same moment (small differences allowed); the win picture
once the reward has counted, without the confetti, which falls at random.

  tests/webpage/browser_test.py [--web build/web/app] [--game build/release/app/archery]
                            [--service build/release/tools/leaderboard_service/leaderboard_service]
                            [--out build/web/browser-test] [--chromium /usr/bin/chromium]

Exits with 1 on a failure of any kind, saying where the pictures taken so far are.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png  # noqa: E402
from devtools import Browser  # noqa: E402

WIDTH, HEIGHT = 540, 960
# Mean per-channel difference a picture may have from the native one, of 255:
# SwiftShader and llvmpipe rasterise and blend a little differently.
MOST_PICTURE_DIFFERENCE = 6.0
# How often a settling screen is taken again, a second apart, while it is
# further off the native one than the two renderers alone put it (0.3 to 1.8).
PICTURE_RETAKES = 3
RETAKE_ABOVE = 3.0

CLAIM = "Canvas/DailyReward/Panel/ClaimButton"
PLAY = "Canvas/Home/PlayButton"
OVERLAY = "Canvas/PlayScreen/PlayOverlay"
VIEW = "PlayerRig/ViewPivot/ViewRig"
TARGETS = "Canvas/PlayScreen/TargetCounter/Text"
COINS = "Canvas/Home/Coins/Value"
NEXT = "Canvas/LevelComplete/Panel/NextButton"
# The win panel's count-up of the reward and the coin counter it flies to, and
# the confetti, which falls from random places: its pieces are left out of the
# win picture's comparison, where they are in either picture.
ADDED_COINS = "Canvas/LevelComplete/Panel/AddedCoins"
WIN_COINS = "Canvas/LevelComplete/Coins/Value"
WIN_COUNTED = {ADDED_COINS: "+20", WIN_COINS: "170"}
CONFETTI = "Canvas/LevelComplete/Panel/ConfettiRain/"
# A wrong screen shows through: at most this share of the picture is confetti.
MOST_CONFETTI_SHARE = 0.5
# Level 1's two enemies, as yaw and pitch of the view (the same as the native journey's).
SHOTS = [(175, 3), (192, 3)]


class Failure(Exception):
    pass


class Game:
    """The page's game state, read as the native --dump writes it."""

    def __init__(self, browser):
        self.browser = browser
        # How far a page pixel turns the view, learnt from the drags (the canvas scales them).
        self.pixels_per_degree = [8.0, 8.0]
        self.last_aim = None

    def state(self):
        text = self.browser.evaluate(
            "typeof Module !== 'undefined' && Module.calledRun && Module._archery_state"
            " ? UTF8ToString(Module._archery_state()) : null")
        return json.loads(text) if text else None

    @staticmethod
    def objects(state):
        return {o["path"]: o for o in state["objects"]} if state else {}

    @staticmethod
    def shown(objects, path):
        # Active itself and every parent up to the root.
        parts = path.split("/")
        return all(objects.get("/".join(parts[:i]), {}).get("active") for i in range(1, len(parts) + 1))

    def wait(self, what, test, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            state = self.state()
            if state and test(state, self.objects(state)):
                return state
            time.sleep(0.1)
        raise Failure(f"{what}: not within {timeout} s")

    def wait_shown(self, path, timeout=20):
        return self.wait(f"{path} shown", lambda s, o: self.shown(o, path), timeout)

    def text(self, path):
        return self.objects(self.state()).get(path, {}).get("text")

    def frames(self, count):
        start = self.state()["frame"]
        self.wait(f"{count} frames", lambda s, o: s["frame"] >= start + count, 20)

    def point(self, path):
        """The centre of a shown rectangle, in page pixels from the top left."""
        objects = self.objects(self.state())
        if not self.shown(objects, path):
            raise Failure(f"{path} is not shown")
        x, y, _ = objects[path]["position"]
        return x, HEIGHT - y

    def tap(self, path):
        self.browser.tap(*self.point(path))

    def facing(self):
        yaw, pitch = self.objects(self.state())[VIEW]["eulerAngles"][1], self.objects(self.state())[VIEW]["eulerAngles"][0]
        return yaw, pitch - 360 if pitch > 180 else pitch

    def aim_and_release(self, yaw, pitch, attempts=3):
        """A finger down on the play area, held while the scope zooms, dragged
        until the view faces (yaw, pitch), and lifted: the shot. A press the
        game did not take (the view does not turn) is lifted and tried again."""
        for _ in range(attempts):
            if self.try_aim(yaw, pitch):
                return
        raise Failure(f"the view did not come to face {yaw}/{pitch}: {self.facing()}")

    def try_aim(self, yaw, pitch):
        browser = self.browser
        # Down where the coming drag stays on the page: the view swings back to
        # the last aim when the finger lands, and a finger that leaves the page
        # lets the arrow go.
        x, y = self.point(OVERLAY)
        start = self.last_aim or self.facing()
        pixels_per_degree = self.pixels_per_degree
        x -= (yaw - start[0]) * pixels_per_degree[0] / 2
        y -= (pitch - start[1]) * pixels_per_degree[1] / 2
        browser.touch("touchStart", x, y)
        time.sleep(0.5)
        last_move, last_facing = None, None
        still = 0
        for _ in range(40):
            self.frames(2)
            facing = self.facing()
            if last_move:
                turned = [facing[axis] - last_facing[axis] for axis in range(2)]
                still = still + 1 if max(map(abs, turned)) < 0.01 else 0
                for axis in range(2):
                    if abs(turned[axis]) > 0.05 and abs(last_move[axis]) > 0.5:
                        pixels_per_degree[axis] = abs(last_move[axis] / turned[axis])
            error = (yaw - facing[0], pitch - facing[1])
            if abs(error[0]) < 0.3 and abs(error[1]) < 0.3:
                self.frames(2)
                browser.touch("touchEnd", x, y)
                self.last_aim = facing
                return True
            if still >= 4:
                break
            # Right turns right; up (a smaller y on the page) looks up.
            last_move = (error[0] * pixels_per_degree[0], error[1] * pixels_per_degree[1])
            last_facing = facing
            x, y = x + last_move[0], y + last_move[1]
            browser.touch("touchMove", x, y)
        browser.touch("touchEnd", x, y)
        print(f"a press did not turn the view (facing {self.facing()}); again")
        time.sleep(1.0)
        return False


def native_pictures(game, out):
    """The same steps on the native build, headless, for the reference pictures."""
    steps = [
        {"wait": CLAIM, "timeout": 10}, {"pause": 1.0}, {"screenshot": "01-daily-reward.png"},
        {"tap": CLAIM}, {"wait": {"hidden": "Canvas/DailyReward/Panel"}}, {"pause": 2},
        {"screenshot": "02-home.png"},
        {"tap": PLAY}, {"wait": OVERLAY, "timeout": 10}, {"pause": 0.5}, {"tap": OVERLAY}, {"pause": 1.5},
        {"screenshot": "03-level-1.png"},
        {"aim": {"touch": OVERLAY, "turn": VIEW, "yaw": SHOTS[0][0], "pitch": SHOTS[0][1]}},
        {"wait": {"timeScale": 1, "hidden": "PlayerRig/Arrow"}, "timeout": 10}, {"pause": 1.5},
        {"expect": {"text": {TARGETS: "1/2"}}},
        {"aim": {"touch": OVERLAY, "turn": VIEW, "yaw": SHOTS[1][0], "pitch": SHOTS[1][1]}},
        {"wait": NEXT, "timeout": 10}, {"wait": {"text": WIN_COUNTED}, "timeout": 10}, {"pause": 1.0},
        {"screenshot": "04-win.png"}, {"dump": "04-win.json"},
    ]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "steps.json"), "w") as f:
        json.dump(steps, f)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    result = subprocess.run([os.path.abspath(game), "--headless", "--fixed-dt", "0.0166667", "--seed", "1",
                             "--size", f"{WIDTH}x{HEIGHT}", "--data-dir", "data", "--scenario", "steps.json"],
                            cwd=out, env=env, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise Failure("the native reference run failed:\n" + result.stdout + result.stderr)


def confetti_discs(states):
    """Discs (x, y from the top, radius) in page pixels covering each confetti
    piece in any of the states. The pieces share names, so the n-th piece of
    one state is the n-th of the next: one seen falling between two states
    (before and after a screenshot) is covered along the way."""
    seen = []
    for state in states:
        canvas = next(c for c in Game.objects(state)["Canvas"]["components"] if c["type"] == "Canvas")["fields"]
        (rx, ry), match = canvas["referenceResolution"], canvas["matchWidthOrHeight"]
        scale = 2 ** ((1 - match) * math.log2(WIDTH / rx) + match * math.log2(HEIGHT / ry))
        pieces = []
        for o in state["objects"]:
            path = o["path"]
            if not path.startswith(CONFETTI) or path.count("/") != CONFETTI.count("/") or not o["active"]:
                continue
            rect = next(c for c in o["components"] if c["type"] == "RectTransform")["fields"]
            radius = math.hypot(*rect["sizeDelta"]) / 2 * scale + 2  # rotated any way; edges blend
            pieces.append((o["position"][0], HEIGHT - o["position"][1], radius))
        seen.append(pieces)
    discs = [piece for pieces in seen for piece in pieces]
    for earlier, later in zip(seen, seen[1:]):
        for (x0, y0, r), (x1, y1, _) in zip(earlier, later):
            if not 0 <= y1 - y0 < HEIGHT / 4:
                continue  # a piece recycled to the top, or another state's
            steps = max(1, int(math.hypot(x1 - x0, y1 - y0) / (r / 2)))
            discs += [(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, r) for i in range(1, steps)]
    return discs


def start_service(service, web, board):
    process = subprocess.Popen([service, "--port", "0", "--storage", "sqlite:" + board, "--web", web],
                               stdout=subprocess.PIPE, text=True, start_new_session=True)
    line = process.stdout.readline()  # "leaderboard service at http://127.0.0.1:PORT, ..."
    if "http://" not in line:
        process.kill()
        raise Failure("the leaderboard service did not start: " + line)
    return process, line.split("at ", 1)[1].split(",", 1)[0]


def arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--web", default="build/web/app")
    parser.add_argument("--game", default="build/release/app/archery")
    parser.add_argument("--service", default="build/release/tools/leaderboard_service/leaderboard_service")
    parser.add_argument("--out", default="build/web/browser-test")
    # Where Debian's package puts it; nothing from PATH's other folders.
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    return parser.parse_args()


def run(args):
    shutil.rmtree(args.out, ignore_errors=True)
    web_out, native_out = os.path.join(args.out, "web"), os.path.join(args.out, "native")
    os.makedirs(web_out)
    native_pictures(args.game, native_out)

    scratch = tempfile.mkdtemp(prefix="archery-web-test-")
    service, origin = start_service(args.service, args.web, os.path.join(scratch, "board.db"))
    pictures = []
    masks = {}  # picture: the web states around it whose confetti is left out
    try:
        with Browser(args.chromium) as browser:
            browser.viewport(WIDTH, HEIGHT)
            game = Game(browser)

            def picture(name, settles=True):
                # A screen that settles (no confetti) is taken again while it is
                # off the native picture: on a slow machine the page's frames
                # lag and a panel may still be sliding in. A wrong screen stays wrong.
                path, native = os.path.join(web_out, name), os.path.join(native_out, name)
                browser.screenshot(path)
                for _ in range(PICTURE_RETAKES if settles and os.path.exists(native) else 0):
                    difference = png.mean_difference(path, native)
                    if difference <= RETAKE_ABOVE:
                        break
                    print(f"{name}: {difference:.2f}/255 off the native picture; taken again")
                    time.sleep(1.0)
                    browser.screenshot(path)
                pictures.append(name)

            started = time.time()
            browser.navigate(origin + "/index.html")
            game.wait_shown(CLAIM, 30)
            print(f"home screen with the daily reward after {time.time() - started:.2f} s")
            time.sleep(1.0)
            picture("01-daily-reward.png")
            if game.text(COINS) != "100":
                raise Failure(f"a new player has 100 coins, not {game.text(COINS)}")

            game.tap(CLAIM)
            game.wait("the reward claimed", lambda s, o: not Game.shown(o, "Canvas/DailyReward/Panel"))
            time.sleep(2)
            picture("02-home.png")
            state = game.wait("150 coins", lambda s, o: s["preferences"].get("Currency") == 150, 5)

            game.tap(PLAY)
            game.wait_shown(OVERLAY)
            time.sleep(0.5)
            game.tap(OVERLAY)
            time.sleep(1.5)
            picture("03-level-1.png")
            if game.text(TARGETS) != "0/2":
                raise Failure(f"level 1 starts with 0/2 targets, not {game.text(TARGETS)}")

            game.aim_and_release(*SHOTS[0])
            game.wait("the first hit counted", lambda s, o: o.get(TARGETS, {}).get("text") == "1/2", 15)
            print("first arrow hit: 1/2")
            game.wait("the world moving again",
                      lambda s, o: s["timeScale"] == 1 and not Game.shown(o, "PlayerRig/Arrow"), 15)
            time.sleep(1.5)  # as long as the native steps pause, so the pictures match
            game.aim_and_release(*SHOTS[1])
            game.wait_shown(NEXT, 20)
            game.wait("the win counted", lambda s, o: all(
                o.get(path, {}).get("text") == text for path, text in WIN_COUNTED.items()), 10)
            time.sleep(1.0)  # as the native steps pause, for the coins' flight to end
            before = game.state()
            picture("04-win.png", settles=False)
            masks["04-win.png"] = [before, game.state()]
            with open(os.path.join(web_out, "04-win.json"), "w") as f:
                json.dump(masks["04-win.png"], f)  # to see what was left out
            game.wait("the win paid", lambda s, o: s["preferences"].get("Currency") == 170
                      and s["preferences"].get("CompletedLevels") == 1, 5)
            print("level 1 won: 170 coins")

            browser.reload()
            state = game.wait("the home screen after the reload",
                              lambda s, o: Game.shown(o, PLAY) and o.get(COINS, {}).get("text") == "170", 30)
            if state["preferences"].get("CompletedLevels") != 1:
                raise Failure("the reload lost the completed level")
            print("after a reload: 170 coins, level 2")

            game.tap("Canvas/Home/LeaderBoardButton")
            game.wait("the leaderboard's name entry", lambda s, o: s["scene"] == "LeaderBoard"
                      and Game.shown(o, "Canvas/SetProfile/NameField"), 20)
            time.sleep(1.0)
            game.tap("Canvas/SetProfile/NameField")
            time.sleep(0.5)
            for letter in "Robin":
                key = dict(key=letter, code="Key" + letter.upper(), windowsVirtualKeyCode=ord(letter.upper()))
                browser.send("Input.dispatchKeyEvent", type="keyDown", text=letter, **key)
                browser.send("Input.dispatchKeyEvent", type="keyUp", **key)
            game.wait_shown("Canvas/SetProfile/CheckMaster/CheckButton", 5)
            game.tap("Canvas/SetProfile/CheckMaster/CheckButton")
            game.wait("the player on the board", lambda s, o: o.get(
                "Canvas/LeaderBoard/Viewport/PlayerRow/Data/Rank", {}).get("text") == "1", 20)
            time.sleep(1.5)
            picture("05-leaderboard.png")
            print("the bundled board ranks the player first")

            # The board goes away: the screen shows the last list with its offline note.
            game.tap("Canvas/LeaderBoard/Header/BackButton")
            game.wait_shown(PLAY)
            service.terminate()
            service.wait(10)
            game.tap("Canvas/Home/LeaderBoardButton")
            game.wait_shown("Canvas/LeaderBoard/Footer/OfflineNote", 20)
            time.sleep(1.0)
            picture("06-leaderboard-offline.png")
            print("with the board gone: the last list and the offline note")
    finally:
        if service.poll() is None:
            service.terminate()
            service.wait(10)
        shutil.rmtree(scratch, ignore_errors=True)

    worst = 0.0
    for name in pictures:
        native = os.path.join(native_out, name)
        if not os.path.exists(native):
            print(f"{name}: web only ({os.path.join(web_out, name)})")
            continue
        masked = frozenset()
        if name in masks:
            with open(os.path.splitext(native)[0] + ".json") as f:
                states = masks[name] + [json.load(f)]
            masked = png.discs(WIDTH, HEIGHT, confetti_discs(states))
            share = len(masked) / (WIDTH * HEIGHT)
            print(f"{name}: {share:.0%} of it confetti, left out")
            if share > MOST_CONFETTI_SHARE:
                raise Failure(f"{name}: confetti covers {share:.0%} of the picture")
        difference = png.mean_difference(os.path.join(web_out, name), native, masked)
        worst = max(worst, difference)
        print(f"{name}: differs from the native picture by {difference:.2f}/255 per channel")
    if worst > MOST_PICTURE_DIFFERENCE:
        raise Failure(f"a picture differs from the native build's by {worst:.2f}/255")
    print(f"browser test passed; pictures in {web_out} and {native_out}")


def main():
    args = arguments()
    try:
        run(args)
    except Exception as error:  # a lost page or browser fails the test like a wrong picture
        if not isinstance(error, Failure):
            traceback.print_exc()
        print(f"browser test FAILED: {error}; pictures so far in {args.out}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
