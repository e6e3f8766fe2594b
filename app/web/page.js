// The page: loads the resource folder (every file its manifest names) with a progress bar,
// decoding each picture and loading each font before the game starts, so that the game finds
// picture sizes and text metrics at once as on the desktop; then starts the program with the
// options of the address. A scripted run (?script=...) hands its shots and log lines to the
// test harness (?harness=/path/) in the order they come.
'use strict';

(function () {
  // Font files the page loads, by the resource path the game names: the file under resources/
  // to load in its place (a subset may stand for the full font).
  const FONT_FILES = {'Font/HGRME.TTC': 'Font/HGRME.web.ttf'};
  const RESOURCES = 'resources/';
  const PARALLEL_FETCHES = 6;

  const params = new URLSearchParams(location.search);
  const harness = params.get('harness');
  const status = document.getElementById('status');
  const fill = document.getElementById('fill');
  const loading = document.getElementById('loading');

  // Messages to the harness go out one after another, in the order they were made.
  let outbox = Promise.resolve();
  function send(path, body, type) {
    if (!harness) return outbox;
    outbox = outbox.then(() => fetch(harness + path, {method: 'POST', body, headers: {'Content-Type': type || 'text/plain'}}))
      .catch(() => {});
    return outbox;
  }
  const pendingLog = [];
  function flushLog() {
    if (!pendingLog.length) return outbox;
    const lines = pendingLog.splice(0).join('\n') + '\n';
    return send('log', lines);
  }

  function fail(message) {
    loading.classList.add('failed');
    status.textContent = message;
    console.error(message);
    pendingLog.push('page: ' + message);
    flushLog();
    send('done?status=3', '');
  }
  window.addEventListener('error', (event) => pendingLog.push('page: error: ' + event.message));
  window.addEventListener('unhandledrejection', (event) => pendingLog.push('page: error: ' + event.reason));

  function programArguments() {
    const args = [];
    for (const name of ['surface', 'scene', 'seed']) {
      if (params.has(name)) args.push('--' + name, params.get(name));
    }
    if (params.has('offline')) args.push('--offline');
    if (params.has('promo')) args.push('--promo-base', params.get('promo'));
    if (params.has('script')) args.push('--script', params.get('script'));
    if (params.has('loginput')) args.push('--log-input');
    return args;
  }

  async function fetchBytes(path) {
    const response = await fetch(RESOURCES + path);
    if (!response.ok) throw new Error(path + ': ' + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  async function loadResources() {
    const manifestText = await (await fetch(RESOURCES + 'manifest.tsv')).text();
    const paths = manifestText.split('\n').filter((l) => l && l[0] !== '#').map((l) => l.split('\t')[0]);
    const fontSources = new Set(Object.values(FONT_FILES));
    const fileJobs = paths.filter((p) => !(p in FONT_FILES) && !fontSources.has(p));
    const jobs = fileJobs.map((p) => ({path: p, font: false}))
      .concat(Object.entries(FONT_FILES).map(([p, file]) => ({path: p, file, font: true})));
    const files = [['manifest.tsv', new TextEncoder().encode(manifestText)]];
    let done = 0;
    const progress = () => {
      fill.style.width = Math.round(100 * done / jobs.length) + '%';
    };
    let next = 0;
    async function worker() {
      while (next < jobs.length) {
        const job = jobs[next++];
        const bytes = await fetchBytes(job.font ? job.file : job.path);
        if (job.font) {
          await MarovaneWeb.fonts.load(job.file, bytes, job.path);
        } else {
          if (/\.(png|jpe?g)$/i.test(job.path)) {
            await MarovaneWeb.pictures.preload(job.path, bytes, /\.png$/i.test(job.path) ? 'image/png' : 'image/jpeg');
          }
          files.push([job.path, bytes]);
        }
        ++done;
        progress();
      }
    }
    await Promise.all(Array.from({length: PARALLEL_FETCHES}, worker));
    return files;
  }

  function writeResourceFolder(FS, files) {
    for (const [path, bytes] of files) {
      const full = '/resources/' + path;
      FS.mkdirTree(full.slice(0, full.lastIndexOf('/')));
      FS.writeFile(full, bytes);
    }
    FS.mkdirTree('/writable');
  }

  // ?picturecheck: instead of the game, hand the harness a digest of every picture's decoded
  // RGBA, to be checked against the desktop's decoder.
  async function checkPictures() {
    const lines = [];
    for (const entry of MarovaneWeb.pictures.entries()) {
      const pixels = new Uint8Array(entry.width * entry.height * 4);
      let result = 'unreadable';
      if (MarovaneWeb.pictures.readPixels(entry.image, entry.width, entry.height, pixels)) {
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', pixels));
        result = entry.width + 'x' + entry.height + ' ' + Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
      }
      for (const path of entry.paths) lines.push('picture ' + path + ' ' + result);
    }
    await send('log', lines.join('\n') + '\n');
    await send('done?status=0', '');
  }

  // ?inputcheck: the page plays the part of a player on the running game: two fingers down and up
  // together, a mouse click, the page hidden and shown again; the log shows what the game got.
  async function inputCheck() {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    pendingLog.push('page: canvas ' + [r.left, r.top, r.width, r.height].join(' '));
    const at = (fx, fy) => ({clientX: r.left + r.width * fx, clientY: r.top + r.height * fy});
    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    const touch = (id, p) => new Touch(Object.assign({identifier: id, target: canvas}, p));
    const a = touch(7, at(0.25, 0.5));
    const b = touch(9, at(0.75, 0.5));
    const fire = (type, touches, changed) => canvas.dispatchEvent(new TouchEvent(type,
      {touches, targetTouches: touches, changedTouches: changed, bubbles: true, cancelable: true}));
    fire('touchstart', [a, b], [a, b]);
    await pause(200);
    fire('touchend', [], [a, b]);
    await pause(200);
    canvas.dispatchEvent(new MouseEvent('mousedown', Object.assign({button: 0, bubbles: true}, at(0.5, 0.25))));
    window.dispatchEvent(new MouseEvent('mouseup', Object.assign({button: 0, bubbles: true}, at(0.5, 0.25))));
    await pause(200);
    const hide = (hidden) => {
      Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    };
    // Keys: one press and release; a press, the browser's repeats of it, and a page hidden before
    // its release (which the game must still get); a key the game does not use.
    const key = (type, code, repeat) => window.dispatchEvent(new KeyboardEvent(type,
      {code, repeat: !!repeat, bubbles: true, cancelable: true}));
    key('keydown', 'KeyP');
    key('keyup', 'KeyP');
    await pause(200);
    key('keydown', 'KeyQ');
    key('keyup', 'KeyQ');
    key('keydown', 'ArrowLeft');
    key('keydown', 'ArrowLeft', true);
    key('keydown', 'ArrowLeft', true);
    await pause(200);
    hide(true);
    await pause(300);
    key('keyup', 'ArrowLeft');
    hide(false);
    await pause(300);
    // The browser takes the drawing context away and gives it back, as a phone may.
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    const lose = gl && gl.getExtension('WEBGL_lose_context');
    // The centre pixel of the frame the game draws next: read in an animation frame asked for
    // after the game's own, so it runs after the game drew and before the browser clears.
    const shown = () => new Promise((resolve) => requestAnimationFrame(() => {
      const centre = new Uint8Array(4);
      gl.readPixels(canvas.width >> 1, canvas.height >> 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, centre);
      resolve([centre[0], centre[1], centre[2]].join(','));
    }));
    if (lose) {
      pendingLog.push('page: before, centre ' + await shown());
      lose.loseContext();
      await pause(300);
      lose.restoreContext();
      await pause(500);
      // What the page shows now: the canvas's shown picture, copied.
      pendingLog.push('page: context ' + (gl.isContextLost() ? 'lost' : 'back') + ', centre ' + await shown());
    }
    await flushLog();
    await send('done?status=0', '');
  }

  async function start() {
    let files;
    try {
      files = await loadResources();
    } catch (error) {
      fail('読み込めませんでした (' + error.message + ')');
      return;
    }
    if (params.has('picturecheck')) {
      await checkPictures();
      return;
    }
    status.textContent = '';
    const Module = {
      canvas: document.getElementById('canvas'),
      arguments: programArguments(),
      preRun: [() => writeResourceFolder(Module.FS, files)],
      onRuntimeInitialized: () => {
        loading.style.display = 'none';
        files = null;
        if (params.has('inputcheck')) setTimeout(inputCheck, 1000);
      },
      print: (text) => console.log(text),
      // The program's own lines come through marovaneLog; anything else it writes to standard
      // error (a refused script's reason) goes to the harness too.
      printErr: (text) => {
        console.log(text);
        if (!/^[DIWE]\/marovane: /.test(text)) pendingLog.push('page: stderr: ' + text);
      },
      onAbort: (what) => { pendingLog.push('page: the program stopped (' + what + ')'); flushLog(); send('done?status=4', ''); },
      marovaneLog: (level, line) => {
        pendingLog.push(line);
        if (pendingLog.length >= 200) flushLog();
      },
      marovaneShot: (name, width, height, rgba) => {
        flushLog();
        send('shot?name=' + encodeURIComponent(name) + '&width=' + width + '&height=' + height, rgba,
             'application/octet-stream');
      },
      marovaneCannotRun: (what) => {
        loading.style.display = '';
        fill.parentNode.style.display = 'none';
        fail('このブラウザでは遊べません (' + what + ' がありません)');
      },
      marovaneScriptDone: (code) => {
        flushLog();
        send('done?status=' + code, '');
      },
    };
    window.Module = Module;
    const script = document.createElement('script');
    script.src = 'marovane.js';
    script.onerror = () => fail('marovane.js を読み込めませんでした');
    document.body.appendChild(script);
  }

  // Log lines made between messages still go out while a long run is on.
  setInterval(flushLog, 500);
  start();
})();
