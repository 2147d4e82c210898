#!/usr/bin/env python3
"""The browser build in headless Chromium: serves the page on 127.0.0.1, opens
it, waits for the game's first frame, checks the picture is the kitchen and not
an empty page, taps the sound button and checks the scene changed, reloads and
checks the new sound setting was kept (also when the page closes before its
save reached IndexedDB), reopens the browser on the same profile and checks it
once more; then opens the page without WebGL and turns it into an upright
phone, where a tap must still reach the sound button.

    /usr/bin/python3 tests/web/browser_test.py SITE_FOLDER [--out DIR] [--chromium PATH]

SITE_FOLDER holds snackstand.html with its .js, .wasm and .data (build-web/web).
Screenshots, the browser's console and a summary go to --out. Exits 1 when a
check fails, 2 when the browser or the page cannot be started.
Needs Debian's chromium, python3-websocket and python3-pil."""

import argparse
import base64
import datetime
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket  # python3-websocket
from PIL import Image, ImageChops, ImageStat  # python3-pil

WIDTH, HEIGHT = 1280, 720


class PageError(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import static_server  # noqa: E402  the page's own server (tools/serve-web.sh)


class Site(static_server.Handler):
    """The page's server, with a switch that takes the network away (every
    request dropped unanswered) and one that serves another folder."""
    down = False
    folder = None

    def __init__(self, *args, directory=None, **kwargs):
        super().__init__(*args, directory=Site.folder or directory, **kwargs)

    def handle_one_request(self):
        if Site.down:
            self.close_connection = True
            try:
                self.rfile.readline(65537)
            except OSError:
                pass
            return
        super().handle_one_request()


def serve(folder):
    Site.folder = folder
    return static_server.start(folder, handler=Site)


class Browser:
    """Headless Chromium driven over the DevTools protocol."""

    def __init__(self, chromium, profile, log_path, extra_flags=()):
        self.port = free_port()
        flags = [
            chromium, "--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader",
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic",
            f"--window-size={WIDTH},{HEIGHT}", f"--remote-debugging-port={self.port}",
            "--remote-debugging-address=127.0.0.1", f"--user-data-dir={profile}", *extra_flags, "about:blank",
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(1, "--no-sandbox")  # Chromium will not start as root otherwise
        self.log = open(log_path, "a")
        self.proc = subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=self.log)
        deadline = time.time() + 30
        while True:
            try:
                targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=2))
                page = next(t for t in targets if t["type"] == "page")
                break
            except Exception:
                if time.time() > deadline or self.proc.poll() is not None:
                    self.close()
                    raise PageError("Chromium did not start (see its log)")
                time.sleep(0.1)
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=30)
        self.seq = 0
        self.console = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1, mobile=False)

    def call(self, method, **params):
        self.seq += 1
        self.ws.send(json.dumps({"id": self.seq, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("method") == "Runtime.consoleAPICalled":
                args = msg["params"].get("args", [])
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif msg.get("method") == "Runtime.exceptionThrown":
                self.console.append("exception: " + json.dumps(msg["params"]["exceptionDetails"])[:500])
            if msg.get("id") == self.seq:
                if "error" in msg:
                    raise PageError(f"{method}: {msg['error']}")
                return msg.get("result", {})

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        return r.get("result", {}).get("value")

    def state(self):
        return json.loads(self.evaluate("JSON.stringify(window.snackstand || {})") or "{}")

    def wait_for(self, what, predicate, seconds):
        end = time.time() + seconds
        while True:
            s = self.state()
            if s.get("error"):
                raise PageError(f"the page reports an error while waiting for {what}: {s['error']}")
            if predicate(s):
                return s
            if time.time() > end:
                raise PageError(f"timed out waiting for {what}; page state {json.dumps(s)}")
            time.sleep(0.05)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return Image.open(path).convert("RGB")

    def tap(self, x, y):
        # A touch, as on a phone: the game takes the first finger as its pointer.
        point = [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def close(self):
        with open(os.path.join(os.path.dirname(self.log.name), "console.txt"), "a") as f:
            f.write("".join(line + "\n" for line in self.console))
        # Browser.close lets Chromium shut down cleanly, so IndexedDB reaches the disk.
        try:
            info = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/version", timeout=2))
            ws = websocket.create_connection(info["webSocketDebuggerUrl"], timeout=5)
            ws.send(json.dumps({"id": 1, "method": "Browser.close"}))
            ws.close()
        except Exception:
            self.proc.terminate()
        try:
            self.proc.wait(20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def frames_after(n):
    return lambda s: s.get("frames", 0) >= n


def region(img, box):
    return img.crop(box)


def difference(a, b):
    """Mean absolute difference per channel, 0..255."""
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


def colourful(img):
    """Distinct colours in the picture, and the share of the most common one."""
    small = img.resize((320, 180))
    colours = small.getcolors(maxcolors=320 * 180)
    top = max(count for count, _ in colours)
    return len(colours), top / (320 * 180)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("site")
    ap.add_argument("--out", default="build-web/browser-test")
    ap.add_argument("--chromium", default=os.environ.get("SNACK_CHROMIUM") or shutil.which("chromium")
                    or shutil.which("chromium-browser") or "chromium")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.site, "snackstand.html")):
        print(f"browser test: no snackstand.html in {args.site}; build the page first", file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        if old.endswith((".png", ".txt", ".log", ".json")):
            os.remove(os.path.join(args.out, old))
    server = serve(args.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/snackstand.html"
    profile = tempfile.mkdtemp(prefix="snackstand-browser-")
    log = os.path.join(args.out, "chromium.log")
    checks, facts = {}, {"url": url}
    browser = None

    def check(name, ok, detail=""):
        checks[name] = bool(ok)
        print(f"  {'ok  ' if ok else 'FAIL'} {name}{': ' + detail if detail else ''}")

    try:
        browser = Browser(args.chromium, profile, log)
        t0 = time.time()
        browser.call("Page.navigate", url=url)
        s = browser.wait_for("the first frame", lambda s: "firstFrameMs" in s, 60)
        facts["first frame (s after navigating)"] = round(time.time() - t0, 2)
        facts["first frame (ms on the page's clock)"] = round(s["firstFrameMs"] - s.get("pageStartMs", 0))
        facts["renderer"] = s.get("renderer")
        browser.wait_for("30 frames", frames_after(30), 20)
        before = browser.screenshot(os.path.join(args.out, "1-first-frames.png"))

        colours, top = colourful(before)
        check("the kitchen is drawn, not an empty page", colours > 40 and top < 0.6,
              f"{colours} colours, the commonest covers {top:.0%}")
        hidden = browser.evaluate("document.getElementById('loading').classList.contains('done')")
        check("the loading screen is gone", hidden)
        prefs_path = browser.evaluate("window.snackstand.prefsPath || ''")

        def saved_prefs():
            return browser.evaluate(
                f"(function(){{try{{return FS.readFile('{prefs_path}',{{encoding:'utf8'}})}}catch(e){{return ''}}}})()")

        def sound_setting():
            """(music, sound) as the saved preferences hold them."""
            text = saved_prefs() or ""
            found = dict(re.findall(r"\b(IsOnMusic|IsOnSound)\s*:\s*(\w+)", text))
            return found.get("IsOnMusic"), found.get("IsOnSound")

        prefs_before = saved_prefs()

        # The sound button sits at the bottom in the middle: a tap turns the
        # music off (its picture changes), the next one all sound.
        button = (WIDTH // 2, HEIGHT - 40)
        # Only the button's face: what is around it may be dimmed by a panel.
        box = (button[0] - 22, button[1] - 28, button[0] + 22, button[1] + 18)

        def tap_button(name):
            frames = browser.state().get("frames", 0)
            browser.tap(*button)
            browser.wait_for("frames after the tap", frames_after(frames + 20), 10)
            return browser.screenshot(os.path.join(args.out, name))

        def reopened(name, how):
            how()
            browser.wait_for(f"the first frame after the {name}", lambda s: "firstFrameMs" in s, 60)
            browser.wait_for("30 frames", frames_after(30), 20)
            return browser.screenshot(os.path.join(args.out, f"after-{name.replace(' ', '-')}.png"))

        def reload():
            browser.call("Page.reload", ignoreCache=True)
            time.sleep(0.2)

        def audio_state():
            return browser.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")

        check("no sound before the first tap", audio_state() == "suspended", f"audio {audio_state()}")
        music_off = tap_button("2-music-off.png")
        changed = difference(region(before, box), region(music_off, box))
        check("the tap changed the sound button", changed > 4, f"mean difference {changed:.1f}")
        try:
            browser.wait_for("sound to start", lambda s: s.get("soundAllowed"), 5)
        except PageError:
            pass
        check("sound runs after the first tap", audio_state() == "running", f"audio {audio_state()}")

        # Another tab in front hides the page: the game pauses, which saves, and
        # the save counts once it is in the browser's storage.
        stored = browser.state().get("savesStored", 0)
        tab = browser.call("Target.createTarget", url="about:blank")["targetId"]
        browser.wait_for("the save to reach the browser's storage",
                         lambda s: s.get("savesStored", 0) > stored and not s.get("storing"), 10)
        browser.call("Target.closeTarget", targetId=tab)
        prefs_after = saved_prefs()
        stamp = re.search(r"\bOldTime\s*:\s*(\S+)", prefs_after or "")
        stamp = stamp.group(1).replace("\\:", ":") if stamp else ""  # the file escapes its colons
        try:
            age = abs(datetime.datetime.now(datetime.timezone.utc)
                      - datetime.datetime.strptime(stamp, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc))
        except ValueError:
            age = None
        check("the save is stamped with today's time", age is not None and age < datetime.timedelta(days=1),
              f"OldTime {stamp}")
        check("hiding the page saved the new setting", prefs_after and prefs_after != prefs_before
              and sound_setting() == ("False", "True"), f"saved (music, sound): {sound_setting()}")

        shot = reopened("reload", reload)
        check("the saved setting survived the reload", sound_setting() == ("False", "True"),
              f"saved (music, sound): {sound_setting()}")
        same = difference(region(shot, box), region(music_off, box))
        check("the sound button kept its setting after the reload", same < 4, f"mean difference {same:.1f}")

        # Closing at once after a change: the pause on the way out saves, and
        # the copy into IndexedDB may not finish before the page is gone. Here it
        # never does (the copy is made to hang), and the setting still survives.
        all_off = tap_button("4-all-sound-off.png")
        check("the second tap changed the sound button again",
              difference(region(all_off, box), region(music_off, box)) > 4)
        browser.evaluate("FS.syncfs = function (populate, done) {}")
        shot = reopened("reload with an unfinished copy", reload)
        check("the setting saved on the way out survived", sound_setting() == ("False", "False"),
              f"saved (music, sound): {sound_setting()}")
        state = browser.state()
        check("the unfinished save was taken back", state.get("takenBack", 0) >= 1, f"page state {json.dumps(state)}")
        same = difference(region(shot, box), region(all_off, box))
        check("the sound button kept its setting after the unfinished save", same < 4, f"mean difference {same:.1f}")
        browser.wait_for("the taken-back save to be stored", lambda s: s.get("savesStored", 0) >= 1, 10)

        def restart():
            nonlocal browser
            browser.close()
            browser = Browser(args.chromium, profile, log)
            browser.call("Page.navigate", url=url)

        shot = reopened("browser restart", restart)
        check("the setting survived the browser restart", sound_setting() == ("False", "False"),
              f"saved (music, sound): {sound_setting()}")
        same = difference(region(shot, box), region(all_off, box))
        check("the sound button kept its setting after the browser restart", same < 4, f"mean difference {same:.1f}")
        # ?level=N starts that level, the first and a late one alike.
        for level in (11, 41):
            browser.call("Page.navigate", url=f"{url}?level={level}")
            time.sleep(0.2)
            s = browser.wait_for(f"the first frame of level {level}", lambda s: "firstFrameMs" in s, 60)
            browser.wait_for("30 frames", frames_after(30), 20)
            browser.screenshot(os.path.join(args.out, f"level-{level}.png"))
            check(f"?level={level} starts level {level}", s.get("level") == level, f"level {s.get('level')}")
        check("the address's level is taken without complaint",
              not [line for line in browser.console if "unexpected argument" in line])
        thrown = [line for line in browser.console if line.startswith("exception:")]
        check("the page threw no exception", not thrown, "; ".join(thrown)[:300])
        browser.close()
        browser = None

        # No WebGL at all (no GPU and no software GL): the game draws with SDL's
        # software renderer. Then the window turns into a phone held upright.
        browser = Browser(args.chromium, tempfile.mkdtemp(prefix="snackstand-browser-", dir=profile), log,
                          ["--disable-software-rasterizer"])
        browser.call("Page.navigate", url=url)
        # Drawing in software is slow on a busy machine: a few frames will do.
        s = browser.wait_for("the first frames without WebGL", frames_after(3), 120)
        check("without WebGL the software renderer draws", s.get("renderer") == "software", f"renderer {s.get('renderer')}")
        phone_w, phone_h, ratio = 390, 844, 2  # CSS pixels; the screen has two device pixels to each

        def phone_shape(w, h, what):
            browser.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=ratio, mobile=True)
            browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
            frames = browser.state().get("frames", 0)
            return browser.wait_for(f"frames after turning the phone {what}", frames_after(frames + 3), 60)

        def tap_element(element):
            rect = browser.evaluate(f"(function(){{var r=document.getElementById('{element}').getBoundingClientRect();"
                                    "return [r.left + r.width / 2, r.top + r.height / 2]})()")
            browser.tap(*rect)

        # Held upright, a phone shows a card over the game, which pauses.
        s = phone_shape(phone_w, phone_h, "upright")
        browser.screenshot(os.path.join(args.out, "6-phone-upright-card.png"))
        check("an upright phone shows the card to turn it", s.get("turnCard") is True, f"card {s.get('turnCard')}")
        check("the game pauses behind the card", s.get("pausedByPage") == 1, f"paused {s.get('pausedByPage')}")
        # Turned on its side, the card goes and the game goes on.
        s = phone_shape(phone_h, phone_w, "on its side")
        side = browser.screenshot(os.path.join(args.out, "7-phone-landscape.png")).resize((phone_h, phone_w))
        check("on its side the phone shows the game", s.get("turnCard") is False and s.get("pausedByPage") == 0,
              f"card {s.get('turnCard')}, paused {s.get('pausedByPage')}")
        colours, top = colourful(side)
        check("the kitchen is drawn on the phone on its side", colours > 40 and top < 0.6,
              f"{colours} colours, the commonest covers {top:.0%}")
        # Upright again, and the player chooses to play that way.
        phone_shape(phone_w, phone_h, "upright again")
        tap_element("upright")
        s = phone_shape(phone_w, phone_h, "after playing upright was chosen")
        check("the card lets the player play upright", s.get("turnCard") is False and s.get("pausedByPage") == 0,
              f"card {s.get('turnCard')}, paused {s.get('pausedByPage')}")
        size = browser.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
        # Software drawing fills one device pixel per CSS pixel, so the page
        # asks for no more.
        check("the canvas follows the page to the phone's shape", size == [phone_w, phone_h], f"canvas {size}")
        phone = browser.screenshot(os.path.join(args.out, "8-phone-upright.png"))
        phone = phone.resize((phone_w, phone_h))  # compared in CSS pixels, where the taps go
        colours, top = colourful(phone)
        # Upright, the sky fills the top of the screen: more of one colour.
        check("the kitchen is drawn on the phone", colours > 40 and top < 0.8,
              f"{colours} colours, the commonest covers {top:.0%}")
        button = (phone_w // 2, phone_h - 14)  # the button is smaller on the narrow screen
        phone_box = (button[0] - 16, phone_h - 30, button[0] + 16, phone_h)
        frames = browser.state().get("frames", 0)
        browser.tap(*button)
        browser.wait_for("frames after the tap", frames_after(frames + 3), 60)
        tapped = browser.screenshot(os.path.join(args.out, "9-phone-after-tap.png")).resize((phone_w, phone_h))
        changed = difference(region(phone, phone_box), region(tapped, phone_box))
        check("a tap on the phone reaches the sound button", changed > 4, f"mean difference {changed:.1f}")
    except PageError as e:
        print(f"browser test: {e}", file=sys.stderr)
        checks["the page ran"] = False
    finally:
        if browser is not None:
            browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    facts["checks"] = checks
    with open(os.path.join(args.out, "summary.json"), "w") as f:
        json.dump(facts, f, indent=2)
    print(json.dumps(facts))
    return 0 if checks and all(checks.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
