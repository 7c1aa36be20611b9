#!/usr/bin/python3
"""The page's saved game outlives a tab that is killed rather than closed, as a
phone kills a page in the background: a value the game writes at its start is
read back by the same tab's next load after its renderer was killed, with no
unload in between. What the browser keeps of the data folder is the store's
database file alone (no write-ahead log or journal left beside it).

  tests/webpage/killed_tab_test.py [--web build/web/app]
                                   [--service build/release/tools/leaderboard_service/leaderboard_service]
"""
import argparse
import json
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import Failure, Game, start_service  # noqa: E402
from devtools import Browser  # noqa: E402

# Written by the game's own start (--set-pref), so the store opens and writes as a player's does.
KEY, VALUE = "KilledTabProbe", 4242
# The files the page's IndexedDB copy of the data folder holds.
STORED_FILES = """
new Promise(function (done) {
  var request = indexedDB.open('/data');
  request.onsuccess = function () {
    var db = request.result;
    var keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = function () { db.close(); done(JSON.stringify(keys.result)); };
  };
})
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--web", default="build/web/app")
    parser.add_argument("--service", default="build/release/tools/leaderboard_service/leaderboard_service")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="archery-killed-tab-") as scratch:
        service, origin = start_service(args.service, args.web, os.path.join(scratch, "board.db"))
        try:
            with Browser() as browser:
                game = Game(browser)
                browser.send("Inspector.enable")  # to hear of the crash
                options = browser.send("Page.addScriptToEvaluateOnNewDocument",
                                       source="window.archeryOptions = %s;" % json.dumps(
                                           ["--set-pref", f"{KEY}={VALUE}"]))
                browser.navigate(origin + "/index.html")
                game.wait(f"{KEY} written", lambda s, o: s["preferences"].get(KEY) == VALUE, 30)
                # The next load must read it from the browser's storage, not set it again.
                browser.send("Page.removeScriptToEvaluateOnNewDocument", identifier=options["identifier"])
                time.sleep(0.5)  # a write's copy is on its way at once; half a second is plenty
                browser.socket.send(json.dumps({"id": 0, "method": "Page.crash", "params": {}}))
                browser.wait_event("Inspector.targetCrashed", 10)
                print("the tab was killed half a second after the write")

                browser.navigate(origin + "/index.html")
                state = game.wait("the page loaded again", lambda s, o: s["frame"] > 2, 30)
                if state["preferences"].get(KEY) != VALUE:
                    raise Failure(f"the killed tab lost {KEY}: {state['preferences'].get(KEY)}")
                files = json.loads(browser.evaluate(STORED_FILES, await_promise=True))
                stored = sorted(os.path.basename(f) for f in files if f != "/data")
                if stored != ["preferences.db"]:
                    raise Failure(f"the browser keeps {stored}, not the database file alone")
                print(f"after the kill: {KEY} = {VALUE}, kept as {stored}")
        finally:
            service.terminate()
            service.wait()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    try:
        main()
    except (Failure, TimeoutError) as failure:
        print(f"FAILED: {failure}")
        print("0 passed, 1 failed")
        sys.exit(1)
