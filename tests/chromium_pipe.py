"""Headless Chromium driven through its debugging pipe, for the tests that
look at the report page as a browser shows and prints it."""
import base64, json, os, signal, subprocess


class Chromium:
    """Headless Chromium driven through --remote-debugging-pipe: commands
    on descriptor 3, answers and events on 4, each message ended by NUL."""
    def __init__(self, browser, profile, log, seconds=120):
        def no_answer(signum, frame):
            raise TimeoutError(f"the browser did not answer within {seconds} s")
        signal.signal(signal.SIGALRM, no_answer)
        signal.alarm(seconds)
        to_browser, commands = os.pipe()
        answers, from_browser = os.pipe()
        def descriptors():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)
        self.process = subprocess.Popen(
            [browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
             "--remote-debugging-pipe", f"--user-data-dir={profile}", "about:blank"],
            pass_fds=(3, 4), preexec_fn=descriptors, stdout=subprocess.DEVNULL,
            stderr=open(log, "w"))
        os.close(to_browser)
        os.close(from_browser)
        self.commands, self.answers = commands, answers
        self.pending, self.events, self.last = b"", [], 0
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.send("Page.enable", session=True)
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": 1100, "height": 900, "deviceScaleFactor": 1, "mobile": False}, session=True)

    def message(self):
        while b"\0" not in self.pending:
            chunk = os.read(self.answers, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.pending += chunk
        text, self.pending = self.pending.split(b"\0", 1)
        return json.loads(text)

    def send(self, method, params=None, session=False):
        self.last += 1
        command = {"id": self.last, "method": method, "params": params or {}}
        if session:
            command["sessionId"] = self.session
        os.write(self.commands, json.dumps(command).encode() + b"\0")
        while True:
            answer = self.message()
            if answer.get("id") == self.last:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer["result"]
            self.events.append(answer)

    def open(self, url):
        self.events = [e for e in self.events if e.get("method") != "Page.loadEventFired"]
        self.send("Page.navigate", {"url": url}, session=True)
        while not any(e.get("method") == "Page.loadEventFired" for e in self.events):
            self.events.append(self.message())

    def close(self):
        """Ends the browser and waits for it, so that its profile can go."""
        self.process.kill()
        self.process.wait()

    def print_pdf(self, url, path, **paper):
        """Prints the page at `url` to the PDF file `path`."""
        self.open(url)
        answer = self.send("Page.printToPDF", paper, session=True)
        data = base64.b64decode(answer["data"])
        open(path, "wb").write(data)
        return data

    def value(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, session=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")
