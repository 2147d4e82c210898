#!/usr/bin/env python3
"""The browser build in headless Chromium: serves the page on 127.0.0.1, opens it
at level 1 (?level=1), waits for the game's first frame, checks the picture is
the kitchen and not an empty page, taps the sound button and checks the scene
changed, reloads and checks the new sound setting was kept (also when the page
closes before its save reached IndexedDB), reopens the browser on the same
profile and checks it once more; opens the plain page, which shows the start
menu, and taps through New game and the level map into level 1; then opens the
page without WebGL and turns it into an upright phone, where a tap must still
reach the sound button.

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

    def translate_path(self, path):
        # Per request: a kept-alive connection must see the switch too.
        self.directory = Site.folder or self.directory
        return super().translate_path(path)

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


class Tab:
    """One tab of the browser, driven over its own DevTools connection."""

    def __init__(self, ws_url, console, name=""):
        self.ws = websocket.create_connection(ws_url, timeout=30)
        self.seq = 0
        self.console = console
        self.name = name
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
                self.console.append(self.name + " ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif msg.get("method") == "Runtime.exceptionThrown":
                self.console.append(self.name + "exception: " + json.dumps(msg["params"]["exceptionDetails"])[:500])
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
                raise PageError(f"timed out waiting for {what}; page state {json.dumps(s)[:1500]}")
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

    def centre(self, element_id):
        return self.evaluate(f"(function(){{var r=document.getElementById('{element_id}').getBoundingClientRect();"
                             "return [r.left + r.width / 2, r.top + r.height / 2]})()")

    def mark_old(self):
        """Marks the page shown now, to tell it from the next one."""
        self.evaluate("(window.snackstand = window.snackstand || {}).oldPage = true")

    def key(self, key, code, keycode):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=keycode,
                      nativeVirtualKeyCode=keycode)


class Browser(Tab):
    """Headless Chromium driven over the DevTools protocol; itself its first tab."""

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
        super().__init__(page["webSocketDebuggerUrl"], [])
        self.target = page["id"]

    def open_tab(self, url, name, background=False):
        """Another tab, opened on url (in the background: this one stays shown)."""
        target = self.call("Target.createTarget", url="about:blank", background=background)["targetId"]
        tab = Tab(f"ws://127.0.0.1:{self.port}/devtools/page/{target}", self.console, f"[{name}] ")
        tab.target = target
        tab.call("Page.navigate", url=url)
        return tab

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


def started_anew(s):
    """A page after the one marked old has drawn its first frame."""
    return not s.get("oldPage") and "firstFrameMs" in s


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
    kitchen = f"{url}?level=1"  # the plain page starts at the start menu
    profile = tempfile.mkdtemp(prefix="snackstand-browser-")
    here = os.path.dirname(os.path.abspath(__file__))
    linked = os.path.join(args.site, "..", "snackstand.linked.html")  # the page as the link made it

    def append(folder, name, data):
        with open(os.path.join(folder, name), "ab") as f:
            f.write(data)

    def another_build(change):
        """A copy of the site, changed and finished again: another build."""
        folder = tempfile.mkdtemp(prefix="snackstand-site-", dir=profile)
        shutil.copytree(args.site, folder, dirs_exist_ok=True)
        change(folder)
        subprocess.run([sys.executable, os.path.join(here, "..", "..", "web", "finish_site.py"), folder,
                        os.path.join(here, "..", "..", "web"), os.path.join(here, "..", "..", "assets"), linked,
                        "--no-compress"],
                       check=True, stdout=subprocess.DEVNULL)
        return folder
    log = os.path.join(args.out, "chromium.log")
    checks, facts = {}, {"url": url}
    started = time.time()
    browser = None

    def check(name, ok, detail=""):
        checks[name] = bool(ok)
        print(f"  {time.time() - started:6.1f}s {'ok  ' if ok else 'FAIL'} {name}{': ' + detail if detail else ''}")

    try:
        browser = Browser(args.chromium, profile, log)
        t0 = time.time()
        browser.call("Page.navigate", url=kitchen)
        s = browser.wait_for("the first frame", lambda s: "firstFrameMs" in s, 60)
        facts["first frame (s after navigating)"] = round(time.time() - t0, 2)
        facts["first frame (ms on the page's clock)"] = round(s["firstFrameMs"] - s.get("pageStartMs", 0))
        facts["renderer"] = s.get("renderer")
        browser.wait_for("30 frames", frames_after(30), 20)
        before = browser.screenshot(os.path.join(args.out, "1-first-frames.png"))
        # What came over the network at the first visit: compressed, each file
        # asked for with its build's content hash.
        loaded = browser.evaluate(
            "performance.getEntriesByType('resource').filter(function (e) {"
            " return /snackstand\\.(js|wasm|data)\\b/.test(e.name); }).map(function (e) {"
            " return [e.name, e.encodedBodySize, e.decodedBodySize]; })") or []
        facts["first visit (file, bytes over the wire, bytes)"] = loaded
        files = s.get("buildFiles", {})
        check("the page's .js, .wasm and .data came compressed", len(loaded) == 3
              and all(0 < wire < size for _, wire, size in loaded), json.dumps(loaded))
        check("each file was asked for with its content hash",
              len(loaded) == 3 and all(f"?v={files.get(n.split('?')[0].rsplit('/', 1)[-1])}" in n for n, _, _ in loaded))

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
            browser.mark_old()
            how()
            browser.wait_for(f"the first frame after the {name}", started_anew, 60)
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
            browser.call("Page.navigate", url=kitchen)

        shot = reopened("browser restart", restart)
        check("the setting survived the browser restart", sound_setting() == ("False", "False"),
              f"saved (music, sound): {sound_setting()}")
        same = difference(region(shot, box), region(all_off, box))
        check("the sound button kept its setting after the browser restart", same < 4, f"mean difference {same:.1f}")
        # ?level=N starts that level, the first and a late one alike.
        for level in (11, 41):
            browser.mark_old()
            browser.call("Page.navigate", url=f"{url}?level={level}")
            s = browser.wait_for(f"the first frame of level {level}", started_anew, 60)
            browser.wait_for("30 frames", frames_after(30), 20)
            browser.screenshot(os.path.join(args.out, f"level-{level}.png"))
            check(f"?level={level} starts level {level}", s.get("level") == level and s.get("screen") == f"level {level}",
                  f"level {s.get('level')}, screen {s.get('screen')}")
        check("the address's level is taken without complaint",
              not [line for line in browser.console if "unexpected argument" in line])

        # The plain page opens at the start menu; New game opens the level
        # map, the first island its grid, and level 1 there starts the level.
        browser.mark_old()
        browser.call("Page.navigate", url=url)
        s = browser.wait_for("the first frame of the start menu", started_anew, 60)
        s = browser.wait_for("60 frames", frames_after(60), 20)  # the buttons have glided into place
        menu = browser.screenshot(os.path.join(args.out, "start-menu.png"))
        colours, top = colourful(menu)
        check("the plain page shows the start menu", s.get("start") == "menu" and s.get("screen") == "start menu"
              and "level" not in s and colours > 40 and top < 0.6,
              f"start {s.get('start')}, screen {s.get('screen')}, level {s.get('level')}, {colours} colours, "
              f"the commonest covers {top:.0%}")

        def tap_through(what, point, shown, name):
            frames = browser.state().get("frames", 0)
            browser.tap(*point)
            try:
                s = browser.wait_for(what, lambda s: s.get("screen") == shown and s.get("frames", 0) >= frames + 60, 20)
            except PageError:
                s = browser.state()
            return s, browser.screenshot(os.path.join(args.out, name))

        new_game = (WIDTH // 2, 307)  # the middle one of the menu's three buttons
        s, level_map = tap_through("the level map", new_game, "level map", "level-map.png")
        changed = difference(menu, level_map)
        check("a tap on New game opens the level map", s.get("screen") == "level map" and changed > 20,
              f"screen {s.get('screen')}, mean difference from the start menu {changed:.1f}")
        first_island = (350, 380)  # Sunny Desert, on the left
        s, grid = tap_through("the first island's levels", first_island, "level map", "level-map-island.png")
        check("a tap on the first island opens its levels", difference(level_map, grid) > 20,
              f"mean difference from the map {difference(level_map, grid):.1f}")
        level_one = (150, 200)  # the grid's first square
        s, chosen = tap_through("level 1 from the map", level_one, "level 1", "level-1-from-the-map.png")
        colours, top = colourful(chosen)
        check("level 1 chosen on the map starts it", s.get("screen") == "level 1" and colours > 40 and top < 0.6,
              f"screen {s.get('screen')}, {colours} colours, the commonest covers {top:.0%}")
        # The web app manifest and its icons, as a phone installing the page
        # reads them.
        manifest = browser.call("Page.getAppManifest")
        data = json.loads(manifest.get("data") or "{}")
        check("the manifest reads without errors", manifest.get("url") and not manifest.get("errors") and data,
              json.dumps(manifest.get("errors")))
        check("the manifest names the game, full screen, landscape",
              data.get("name") == "Snack Stand" and data.get("display") == "fullscreen"
              and data.get("orientation") == "landscape" and data.get("theme_color"), json.dumps(data)[:300])
        icons = browser.evaluate(
            "Promise.all(%s.map(function (i) { return new Promise(function (done) {"
            " var im = new Image(); im.onload = function () { done([i.sizes, im.naturalWidth, im.naturalHeight]); };"
            " im.onerror = function () { done([i.sizes, 0, 0]); }; im.src = new URL(i.src, '%s').href; }); }))"
            % (json.dumps(data.get("icons", [])), manifest.get("url")))
        check("the icons load at 192 and 512 pixels", icons and {"192x192", "512x512"} <= {i[0] for i in icons}
              and all(i[0] == f"{i[1]}x{i[2]}" for i in icons), json.dumps(icons))

        # Offline: the service worker has the whole build; with the server
        # gone and the network off, the page starts from it.
        state = browser.wait_for("the service worker", lambda s: s.get("sw") in ("active", "failed"), 30)
        check("the service worker is installed", state.get("sw") == "active", f"service worker {state.get('sw')}")

        def offline(on):
            Site.down = on
            browser.call("Network.enable")
            browser.call("Network.emulateNetworkConditions", offline=on, latency=0, downloadThroughput=-1,
                         uploadThroughput=-1)

        def visit(tab, address, what):
            tab.mark_old()
            tab.call("Page.navigate", url=address)
            tab.wait_for(f"the first frame {what}", started_anew, 60)
            return tab.wait_for("30 frames", frames_after(30), 20)

        build_one = state.get("build")
        offline(True)
        try:
            s = visit(browser, url, "offline")
            browser.screenshot(os.path.join(args.out, "10-offline.png"))
            check("with the network off the game starts from the cache", s.get("build") == build_one,
                  f"build {s.get('build')}")
        finally:
            offline(False)

        # Two tabs: the second shows the card and starts nothing; "Play here"
        # moves the game there with the first tab's latest progress, and the
        # first tab stops and writes nothing afterwards.
        visit(browser, kitchen, "before the second tab")
        second = browser.open_tab(kitchen, "second tab", background=True)
        b = second.wait_for("the other-tab card", lambda s: s.get("otherTabCard"), 30)
        card_text = second.evaluate("document.getElementById('othertab').innerText") or ""
        check("a second tab shows the other-tab card", "Snack Stand is open in another tab" in card_text
              and "Play here" in card_text and "firstFrameMs" not in b, card_text.replace("\n", " / "))
        setting_before = sound_setting()
        tap_button("11-first-tab-before-moving.png")  # a change not saved yet
        # Pressed while the first tab is still shown: it saves because it is
        # asked to, not because it was hidden.
        second.evaluate("document.getElementById('playhere').click()")
        a = browser.wait_for("the first tab to stop", lambda s: s.get("tab") == "stopped", 20)
        setting_moved = sound_setting()  # what the first tab saved on its way out
        browser.screenshot(os.path.join(args.out, "12-first-tab-stopped.png"))
        second.call("Target.activateTarget", targetId=second.target)
        second.wait_for("the game in the second tab", lambda s: "firstFrameMs" in s, 60)
        second.wait_for("30 frames", frames_after(30), 20)

        def second_setting():
            text = second.evaluate(f"(function(){{try{{return FS.readFile('{prefs_path}',{{encoding:'utf8'}})}}"
                                   "catch(e){return ''}})()") or ""
            found = dict(re.findall(r"\b(IsOnMusic|IsOnSound)\s*:\s*(\w+)", text))
            return found.get("IsOnMusic"), found.get("IsOnSound")

        check("Play here moves the game with the first tab's latest progress",
              setting_moved != setting_before and second_setting() == setting_moved,
              f"first tab before {setting_before}, saved {setting_moved}, second tab loaded {second_setting()}")
        check("the first tab stops and shows the card", a.get("stopped") and a.get("otherTabCard"),
              f"page state {json.dumps({k: a.get(k) for k in ('tab', 'stopped', 'otherTabCard')})}")
        second.screenshot(os.path.join(args.out, "13-second-tab-plays.png"))
        # The second tab changes the setting and saves; the first, stopped,
        # is shown and hidden and asked to store: it writes nothing.
        frames = second.state().get("frames", 0)
        second.tap(*button)
        second.wait_for("frames after the tap", frames_after(frames + 20), 10)
        stored = second.state().get("savesStored", 0)
        browser.evaluate("Module._snack_web_page_hidden(1); Module._snack_web_page_hidden(0); Module.snackStoreSaves('x')")
        second.evaluate("Module._snack_web_page_hidden(1)")
        second.wait_for("the second tab's save", lambda s: s.get("savesStored", 0) > stored and not s.get("storing"), 10)
        latest = second_setting()
        refused = browser.state().get("savesRefused", 0)
        check("the stopped tab writes nothing", refused >= 1 and browser.state().get("savesStored", 0) == a.get("savesStored", 0),
              f"refused {refused}")

        # The second tab crashes, holding the lock: "Play here" in the first
        # tab takes the game over, with the progress the second tab saved.
        second.call("Inspector.enable")
        second.ws.send(json.dumps({"id": 0, "method": "Page.crash", "params": {}}))  # no answer comes
        crashed = False
        try:
            second.ws.settimeout(10)
            while not crashed:
                crashed = json.loads(second.ws.recv()).get("method") == "Inspector.targetCrashed"
        except Exception:
            pass
        check("the second tab crashed with the game's lock", crashed)
        browser.call("Target.activateTarget", targetId=browser.target)
        browser.mark_old()
        browser.evaluate("document.getElementById('playhere').click()")
        s = browser.wait_for("the game back in the first tab", lambda s: s.get("tab") == "playing" and started_anew(s), 60)
        browser.wait_for("30 frames", frames_after(30), 20)
        check("after a crashed tab, Play here takes the game over", s.get("tab") == "playing" and not s.get("otherTabCard"),
              f"tab {s.get('tab')}")
        check("with the crashed tab's last saved progress", sound_setting() == latest,
              f"saved {sound_setting()}, the crashed tab had {latest}")
        try:
            browser.call("Target.closeTarget", targetId=second.target)
        except PageError:
            pass

        # Full screen: the button, then Esc leaves it without the game seeing
        # the key; out of full screen Esc reaches the game (its Back). F11
        # goes in and out as on the desktop.
        browser.evaluate("window.escSeen = 0; window.addEventListener('keydown', function (e) {"
                         " if (e.key === 'Escape') window.escSeen++; })")
        browser.click(*browser.centre("fullscreen"))
        s = browser.wait_for("full screen", lambda s: s.get("fullscreen") is not None, 5)
        check("the full-screen button goes full screen", s.get("fullscreen") is True)
        browser.key("Escape", "Escape", 27)
        s = browser.wait_for("leaving full screen", lambda s: s.get("fullscreen") is False, 5)
        check("Esc leaves full screen first, unseen by the game", browser.evaluate("window.escSeen") == 0)
        browser.key("Escape", "Escape", 27)
        check("out of full screen Esc reaches the game", browser.evaluate("window.escSeen") == 1)
        browser.key("F11", "F11", 122)
        s = browser.wait_for("F11", lambda s: s.get("fullscreen") is True, 5)
        browser.key("F11", "F11", 122)
        s = browser.wait_for("F11 again", lambda s: s.get("fullscreen") is False, 5)
        check("F11 goes in and out of full screen", s.get("fullscreen") is False)

        # A new build on the server beside the cached old one: the next visit
        # runs the new build whole, the worker then keeps only the new one,
        # and offline that one starts.
        build_two = another_build(lambda folder: append(folder, "snackstand.js", b"\n// the next build\n"))
        Site.folder = build_two
        s = visit(browser, url, "of the next build")
        loaded = browser.evaluate(
            "performance.getEntriesByType('resource').filter(function (e) {"
            " return /snackstand\\.(js|wasm|data)\\?/.test(e.name); }).map(function (e) { return e.name; })") or []
        files = s.get("buildFiles", {})
        check("the next visit runs the new build", s.get("build") not in (None, build_one), f"build {s.get('build')}")
        check("with every file of the new build", len(loaded) == 3 and all(
            n.endswith(f"?v={files.get(n.split('?')[0].rsplit('/', 1)[-1])}") for n in loaded), json.dumps(loaded))
        wanted = ["snackstand-" + s.get("build", "")]
        # (Look for the new worker now rather than when the browser would.)
        browser.evaluate("navigator.serviceWorker.getRegistration().then(function (r) {"
                         " if (r) r.update().catch(function () {}); return 1; })")
        kept = None
        for _ in range(600):
            kept = browser.evaluate("caches.keys()")
            if kept == wanted:
                break
            time.sleep(0.1)
        check("the worker keeps the new build and drops the old", kept == wanted, f"caches {kept}")
        offline(True)
        try:
            s2 = visit(browser, url, "offline on the next build")
            check("offline, the new build starts", s2.get("build") == s.get("build"), f"build {s2.get('build')}")
        finally:
            offline(False)
            Site.folder = args.site

        thrown = [line for line in browser.console if line.startswith("exception:")]
        check("the page threw no exception", not thrown, "; ".join(thrown)[:300])
        browser.close()
        browser = None

        # Storage denied (a private window), and a server caught halfway
        # through an upload (the page of the next build with the old .js):
        # the game runs, the page says progress cannot be kept, and the
        # worker, finding a file not of its build, does not install.
        mixed = another_build(lambda folder: append(folder, "snackstand.js", b"\n// the next build\n"))
        shutil.copyfile(os.path.join(args.site, "snackstand.js"), os.path.join(mixed, "snackstand.js"))
        Site.folder = mixed
        browser = Browser(args.chromium, tempfile.mkdtemp(prefix="snackstand-browser-", dir=profile), log)
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "(function () { function denied() { throw new DOMException('The storage is denied', 'SecurityError'); }"
            " ['indexedDB', 'localStorage'].forEach(function (k) {"
            " Object.defineProperty(window, k, { configurable: true, get: denied }); }); })();"))
        browser.call("Page.navigate", url=kitchen)
        s = browser.wait_for("the first frame without storage", lambda s: "firstFrameMs" in s, 60)
        browser.wait_for("30 frames", frames_after(30), 20)
        note = browser.evaluate("document.getElementById('note').classList.contains('shown') ? "
                                "document.getElementById('note').innerText : ''") or ""
        check("without storage the game runs and the page says progress cannot be kept",
              "Progress cannot be kept" in note, note)
        frames = browser.state().get("frames", 0)
        browser.tap(*button)
        browser.evaluate("Module._snack_web_page_hidden(1); Module._snack_web_page_hidden(0)")  # a save, refused
        s = browser.wait_for("frames after a save without storage", frames_after(frames + 20), 20)
        browser.screenshot(os.path.join(args.out, "15-no-storage.png"))
        check("a save without storage stops nothing", s.get("saveError") or s.get("loadError"), json.dumps(s)[:300])
        s = browser.wait_for("the service worker", lambda s: s.get("sw") in ("active", "failed"), 30)
        check("a worker that finds a file not of its build does not install, and the page runs",
              s.get("sw") == "failed" and s.get("frames", 0) > 30, f"service worker {s.get('sw')}")
        browser.close()
        browser = None
        Site.folder = args.site

        # A browser without Web Locks: the tabs ask each other over a
        # BroadcastChannel, with the same card and the same move.
        no_locks = "Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: function () {} });"
        browser = Browser(args.chromium, tempfile.mkdtemp(prefix="snackstand-browser-", dir=profile), log)
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=no_locks)
        s = visit(browser, url, "without Web Locks")
        second = browser.open_tab("about:blank", "second tab", background=True)
        second.call("Page.addScriptToEvaluateOnNewDocument", source=no_locks)
        second.call("Page.navigate", url=url)
        b = second.wait_for("the other-tab card without Web Locks", lambda s: s.get("otherTabCard"), 30)
        check("without Web Locks the second tab shows the card", b.get("tabLock") == "broadcast channel"
              and "firstFrameMs" not in b, f"lock {b.get('tabLock')}")
        second.evaluate("document.getElementById('playhere').click()")
        a = browser.wait_for("the first tab to stop", lambda s: s.get("tab") == "stopped", 20)
        second.call("Target.activateTarget", targetId=second.target)
        b = second.wait_for("the game in the second tab", lambda s: "firstFrameMs" in s, 60)
        check("without Web Locks Play here moves the game", a.get("stopped") and b.get("tab") == "playing",
              f"first tab {a.get('tab')}, second tab {b.get('tab')}")
        browser.close()
        browser = None

        # No WebGL at all (no GPU and no software GL): the game draws with SDL's
        # software renderer. Then the window turns into a phone held upright.
        browser = Browser(args.chromium, tempfile.mkdtemp(prefix="snackstand-browser-", dir=profile), log,
                          ["--disable-software-rasterizer"])
        browser.call("Page.navigate", url=kitchen)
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
    except (PageError, OSError, websocket.WebSocketException) as e:
        print(f"browser test: {e!r}", file=sys.stderr)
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
