"""Headless Chromium driven through the DevTools protocol: pages, touches,
mouse, script evaluation, console and screenshots. Chromium runs in its own
process group and is ended through it, never by name."""
import base64
import json
import os
import signal
import subprocess
import tempfile
import time
import urllib.request

import websocket  # python3-websocket

# SwiftShader: headless Chromium draws WebGL 2 on the CPU, the same on every machine.
CHROMIUM_FLAGS = ["--headless=new", "--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader",
                  "--enable-unsafe-swiftshader", "--no-first-run", "--no-default-browser-check",
                  "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                  "--autoplay-policy=no-user-gesture-required", "--mute-audio"]


class Browser:
    def __init__(self, chromium="chromium", extra_flags=()):
        self.profile = tempfile.TemporaryDirectory(prefix="archery-chromium-")
        self.process = subprocess.Popen(
            [chromium, *CHROMIUM_FLAGS, *extra_flags, "--remote-debugging-port=0",
             "--user-data-dir=" + self.profile.name, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        port_file = os.path.join(self.profile.name, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("Chromium did not start")
            time.sleep(0.05)
        self.port = int(open(port_file).read().split()[0])
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))
        page = next(p for p in pages if p["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60)
        self.next_id = 1
        self.events = []
        self.console = []
        self.send("Runtime.enable")
        self.send("Page.enable")

    def close(self):
        if getattr(self, "socket", None):
            try:
                self.socket.close()
            except Exception:
                pass
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.profile.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _record(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))
        else:
            self.events.append(message)

    def send(self, method, **params):
        message_id = self.next_id
        self.next_id += 1
        self.socket.send(json.dumps({"id": message_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == message_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._record(message)

    def wait_event(self, method, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(i)
            self.socket.settimeout(max(0.05, deadline - time.time()))
            try:
                self._record(json.loads(self.socket.recv()))
            except websocket.WebSocketTimeoutException:
                break
            finally:
                self.socket.settimeout(60)
        raise TimeoutError(f"no {method} within {timeout} s")

    def evaluate(self, expression, await_promise=False):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30, what=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise TimeoutError(f"{what or expression} not within {timeout} s")

    def viewport(self, width, height, scale=1, mobile=True):
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=mobile)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def navigate(self, url):
        self.events.clear()
        self.send("Page.navigate", url=url)
        self.wait_event("Page.loadEventFired", 60)

    def reload(self):
        self.events.clear()
        self.send("Page.reload", ignoreCache=False)
        self.wait_event("Page.loadEventFired", 60)

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        time.sleep(0.08)
        self.touch("touchEnd", x, y)

    def drag(self, points, step_seconds=0.03, hold_seconds=0.0):
        (x, y), rest = points[0], points[1:]
        self.touch("touchStart", x, y)
        time.sleep(hold_seconds)
        for x, y in rest:
            time.sleep(step_seconds)
            self.touch("touchMove", x, y)
        time.sleep(step_seconds)
        self.touch("touchEnd", x, y)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
