// A headless Chromium driven over the DevTools protocol with Node's own WebSocket (run Node
// with --experimental-websocket): start it, open a page, read its console, evaluate, touch
// the screen, take screenshots. No browser is downloaded: the system's Chromium is used.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Browser {
  static async launch({ binary = process.env.SNACK_CHROMIUM || "chromium", width = 390, height = 844, scale = 2 } = {}) {
    const profile = mkdtempSync(join(tmpdir(), "snack-chromium-"));
    const child = spawn(binary, ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
      "--disable-extensions", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
      `--window-size=${width},${height}`, "about:blank"],
      // A process group of its own: what the browser does to its group on the way out stays there.
      { stdio: ["ignore", "ignore", "pipe"], detached: true });
    let stderr = "";
    child.stderr.on("data", (d) => { stderr += d; });
    const portFile = join(profile, "DevToolsActivePort");
    for (let i = 0; i < 200 && !existsSync(portFile); ++i) await sleep(50);
    if (!existsSync(portFile)) throw new Error("chromium did not start: " + stderr.slice(-2000));
    const port = readFileSync(portFile, "utf8").split("\n")[0];
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const page = targets.find((t) => t.type === "page");
    const browser = new Browser(child, profile, page.webSocketDebuggerUrl);
    await browser.open();
    await browser.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: scale, mobile: true });
    await browser.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
    await browser.send("Runtime.enable");
    await browser.send("Page.enable");
    return browser;
  }

  constructor(child, profile, url) {
    this.child = child;
    this.profile = profile;
    this.url = url;
    this.nextId = 1;
    this.waiting = new Map();
    this.console = [];
  }

  open() {
    return new Promise((resolve, reject) => {
      this.socket = new WebSocket(this.url);
      this.socket.onopen = resolve;
      this.socket.onerror = reject;
      this.socket.onmessage = (event) => {
        const message = JSON.parse(event.data);
        if (message.id && this.waiting.has(message.id)) {
          const { resolve, reject } = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          message.error ? reject(new Error(JSON.stringify(message.error))) : resolve(message.result);
        } else if (message.method === "Runtime.consoleAPICalled") {
          this.console.push(message.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
        } else if (message.method === "Runtime.exceptionThrown") {
          this.console.push("exception: " + (message.params.exceptionDetails.exception?.description || message.params.exceptionDetails.text));
        }
      };
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }

  async goto(url) { await this.send("Page.navigate", { url }); }

  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) throw new Error(result.exceptionDetails.exception?.description || result.exceptionDetails.text);
    return result.result.value;
  }

  async waitFor(expression, timeoutMs = 30000, what = expression) {
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
      try { if (await this.evaluate(expression)) return; } catch (e) { /* the page is still loading */ }
      await sleep(100);
    }
    let state = "";
    try {
      state = await this.evaluate(`JSON.stringify({ url: location.href, ready: document.readyState,
        module: typeof Module !== "undefined", started: typeof Module !== "undefined" && !!Module.calledRun })`);
    } catch (e) { state = String(e); }
    throw new Error(`timed out waiting for ${what}\npage: ${state}\nconsole:\n${this.console.join("\n")}`);
  }

  // A real tap of one finger at CSS pixels (x, y).
  async tap(x, y) {
    const point = [{ x, y, id: 1, radiusX: 2, radiusY: 2, force: 1 }];
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
    await sleep(60);
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  // Ends the browser and waits for it (a browser that closes its socket before answering does
  // not hold the check up), then removes its profile.
  async close() {
    const exited = this.child.exitCode !== null || this.child.signalCode !== null ? Promise.resolve()
      : new Promise((resolve) => this.child.once("exit", resolve));
    await Promise.race([this.send("Browser.close").catch(() => {}), sleep(2000)]);
    if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill();
    await Promise.race([exited, sleep(5000)]);
    try { this.socket.close(); } catch (e) { /* closed already */ }
    try { rmSync(this.profile, { recursive: true, force: true }); } catch (e) { /* the browser left files behind */ }
  }
}
