// The browser's side of the web platform's services, linked with --js-library: Web Audio for the
// audio player, fetch for the HTTP transport, local storage for the settings file, and the share
// sheet, the share panel and new tabs for the Java bridge. Every result goes back to C++ through
// the exported marovane_web_* functions; nothing here knows the game.
//
// For the page's tests, globalThis.MarovaneWeb.services holds what was asked of the services
// (audio state, share calls, opened addresses); with probe=1 in the page's address, each shot of
// a scripted run is preceded by one log line "probe NAME {json}" of that state.
mergeInto(LibraryManager.library, {
  $MarovaneServices__deps: ['$FS', 'malloc', 'free', 'marovane_web_service_log', 'marovane_web_fetch_done'],
  $MarovaneServices__postset: 'MarovaneServices.install();',
  $MarovaneServices: {
    observed: null,

    install: function () {
      var web = globalThis.MarovaneWeb || (globalThis.MarovaneWeb = {});
      MarovaneServices.observed = {shares: [], openedUrls: [], audio: null, storageKey: null};
      web.services = MarovaneServices.observed;
      web.services.audioState = function () { return MarovaneServices.audioState(); };
      // Browsers start audio only in answer to a gesture: the first one unlocks it (making the
      // audio device if the game has not asked for sound yet). Until then the device stands
      // still, so music asked for before starts from its beginning then. The listeners stay:
      // a phone may suspend the device again (a call), and the next touch brings it back.
      var unlock = function () {
        if (typeof runtimeInitialized !== 'undefined' && !runtimeInitialized) return;  // still loading
        var a = MarovaneServices.audioContext();
        if (!a || a.hidden || (a.unlocked && a.ctx.state === 'running')) return;
        a.ctx.resume().then(function () {
          if (a.ctx.state === 'running') a.unlocked = true;
        }, function () {});
      };
      if (typeof globalThis.addEventListener === 'function') {
        ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
          globalThis.addEventListener(type, unlock, true);
        });
      }
      var probing = typeof location !== 'undefined' && /[?&]probe=1(&|$)/.test(location.search);
      if (probing && Module.marovaneShot && Module.marovaneLog) {
        var shot = Module.marovaneShot;
        Module.marovaneShot = function (name, width, height, rgba) {
          Module.marovaneLog(1, 'probe ' + name + ' ' + JSON.stringify(MarovaneServices.snapshot()));
          shot(name, width, height, rgba);
        };
      }
    },

    snapshot: function () {
      var o = MarovaneServices.observed;
      var kept = null;
      try {
        kept = globalThis.localStorage ? globalThis.localStorage.getItem('marovane/settings.txt') : null;
      } catch (e) {}
      var panel = typeof document !== 'undefined' ? document.getElementById('marovane-share') : null;
      var img = panel ? panel.querySelector('img') : null;
      var jsHeap = globalThis.performance && performance.memory ? performance.memory.usedJSHeapSize : 0;
      return {
        now: performance.now(), wasmHeap: HEAP8.length, jsHeap: jsHeap,
        audio: MarovaneServices.audioState(), shares: o.shares, openedUrls: o.openedUrls, keptSettings: kept,
        panel: panel ? {text: panel.querySelector('textarea').value, picture: img ? img.src : '',
                        save: panel.querySelector('a[download]') ? panel.querySelector('a[download]').download : ''}
                     : null,
      };
    },

    // One log line of the engine's log, tagged by the caller ("audio: ...").
    log: function (text) {
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      _marovane_web_service_log(ptr);
      _free(ptr);
    },

    resourceUrl: function (path) {
      var web = globalThis.MarovaneWeb;
      if (web && typeof web.resourceUrl === 'function') return web.resourceUrl(path);
      return 'resources/' + path;
    },

    // ---- audio -------------------------------------------------------------------------------
    audio: null,

    audioContext: function () {
      var a = MarovaneServices.audio;
      if (a) return a.ctx ? a : null;
      a = MarovaneServices.audio = {
        ctx: null, unlocked: false, hidden: false, musicGain: null, effectsGain: null,
        resourceDir: '/', sounds: new Map(), music: null, effects: new Set(), second: false, musicVolume: 1, effectsVolume: 1,
      };
      var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
      if (!Context) {
        MarovaneServices.log('audio: this browser has no Web Audio; sound stays off');
        return null;
      }
      try {
        a.ctx = new Context();
      } catch (e) {
        MarovaneServices.log('audio: cannot open the audio device (' + e + '); sound stays off');
        return null;
      }
      a.musicGain = a.ctx.createGain();
      a.musicGain.connect(a.ctx.destination);
      a.effectsGain = a.ctx.createGain();
      a.effectsGain.connect(a.ctx.destination);
      // Browsers without Ogg Vorbis get the asset build's second encoding.
      try {
        a.second = !(new Audio()).canPlayType('audio/ogg; codecs="vorbis"');
      } catch (e) {
        a.second = false;
      }
      // ?audio=mp3: the second encoding whatever the browser can do (to hear and test it).
      if (typeof location !== 'undefined' && /[?&]audio=mp3(&|$)/.test(location.search)) a.second = true;
      if (a.ctx.state === 'running') a.unlocked = true;
      // A hidden page is silent whatever the game does; it comes back as it was.
      if (typeof document !== 'undefined') {
        document.addEventListener('visibilitychange', function () {
          a.hidden = document.visibilityState === 'hidden';
          if (a.hidden) {
            a.ctx.suspend().catch(function () {});
          } else if (a.unlocked) {
            a.ctx.resume().catch(function () {});
          }
        });
        a.hidden = document.visibilityState === 'hidden';
      }
      MarovaneServices.observed.audio = a;
      return a;
    },

    decode: function (a, bytes) {
      // The callback form: older engines return no promise.
      return new Promise(function (resolve, reject) {
        var p = a.ctx.decodeAudioData(bytes, resolve, function (e) { reject(e || new Error('cannot decode')); });
        if (p && p.catch) p.catch(function () {});
      });
    },

    // The bytes of a sound: from the page's copy of the resource folder when it holds them,
    // else from the server (the second encoding always comes from there: only the browsers that
    // need it download it).
    fetchSound: function (a, path, second) {
      var wanted = second ? path.replace(/\.ogg$/, '.mp3') : path;
      var local = wanted.charAt(0) === '/' ? wanted : a.resourceDir + wanted;
      var bytes = null;
      try {
        if (!second && FS.analyzePath(local).exists) {
          var data = FS.readFile(local);
          bytes = data.buffer.slice(data.byteOffset, data.byteOffset + data.length);
        }
      } catch (e) {
        bytes = null;
      }
      var got = bytes ? Promise.resolve(bytes) : fetch(MarovaneServices.resourceUrl(wanted)).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      });
      return got.then(function (b) { return MarovaneServices.decode(a, b); });
    },

    // The sound of a path: {state: 'loading' | 'ready' | 'failed', buffer, waiters}. Decoding is
    // asynchronous; the waiters run once it is done, in the order they were asked.
    sound: function (a, path) {
      var entry = a.sounds.get(path);
      if (entry) return entry;
      entry = {state: 'loading', buffer: null, waiters: []};
      a.sounds.set(path, entry);
      var done = function (buffer) {
        entry.state = 'ready';
        entry.buffer = buffer;
        var waiters = entry.waiters;
        entry.waiters = [];
        waiters.forEach(function (w) { w(); });
      };
      var fail = function (e) {
        entry.state = 'failed';
        MarovaneServices.log('audio: cannot load ' + path + ' (' + (e && e.message ? e.message : e) + ')');
        // Music that waited for it ends as it would have at once.
        var waiters = entry.waiters;
        entry.waiters = [];
        waiters.forEach(function (w) { w(); });
      };
      var ogg = /\.ogg$/.test(path);
      MarovaneServices.fetchSound(a, path, a.second && ogg).then(done, function (e) {
        // An Ogg file this browser turned down: the second encoding, once.
        if (!ogg || a.second) return fail(e);
        a.second = true;
        MarovaneServices.fetchSound(a, path, true).then(done, fail);
      });
      return entry;
    },

    startMusic: function (a, m, offset) {
      var source = a.ctx.createBufferSource();
      source.buffer = m.entry.buffer;
      source.loop = m.loop;
      source.connect(a.musicGain);
      source.start(0, offset);
      m.source = source;
      m.startedAt = a.ctx.currentTime - offset;
      source.onended = function () {
        if (a.music === m && m.source === source && !m.loop) {
          m.source = null;
          m.state = 'stopped';
        }
      };
    },

    haltMusic: function (a) {
      var m = a.music;
      if (m && m.source) {
        m.source.onended = null;
        try { m.source.stop(); } catch (e) {}
        m.source.disconnect();
        m.source = null;
      }
      if (m) m.state = 'stopped';
    },

    sharePanel: function (text, blob, name) {
      if (typeof document === 'undefined') return;
      var old = document.getElementById('marovane-share');
      if (old) old.remove();
      var panel = document.createElement('div');
      panel.id = 'marovane-share';
      panel.setAttribute('role', 'dialog');
      panel.style.cssText = 'position:fixed;left:50%;top:50%;transform:translate(-50%,-50%);z-index:10;' +
          'width:min(90vw,420px);max-height:90vh;overflow:auto;box-sizing:border-box;padding:16px;' +
          'background:#f7efe2;color:#2a2140;border:3px solid #2a2140;border-radius:12px;' +
          'font:15px sans-serif;user-select:text;-webkit-user-select:text;touch-action:auto;';
      var area = document.createElement('textarea');
      area.readOnly = true;
      area.value = text;
      area.rows = 5;
      area.style.cssText = 'width:100%;box-sizing:border-box;font:inherit;';
      panel.appendChild(area);
      var row = document.createElement('div');
      row.style.cssText = 'display:flex;gap:8px;margin:8px 0;flex-wrap:wrap;';
      var button = function (label, onClick) {
        var b = document.createElement('button');
        b.type = 'button';
        b.textContent = label;
        b.style.cssText = 'font:inherit;padding:6px 12px;background:#e9765b;color:#fff;border:2px solid #2a2140;' +
            'border-radius:8px;';
        b.addEventListener('click', onClick);
        row.appendChild(b);
        return b;
      };
      var copy = button('Copy the text', function () {
        area.select();
        var done = function () { copy.textContent = 'Copied'; };
        if (navigator.clipboard && navigator.clipboard.writeText) {
          navigator.clipboard.writeText(text).then(done, function () { document.execCommand('copy'); done(); });
        } else {
          document.execCommand('copy');
          done();
        }
      });
      var url = blob ? URL.createObjectURL(blob) : null;
      if (url) {
        var save = document.createElement('a');
        save.href = url;
        save.download = name;
        save.textContent = 'Save the picture';
        save.style.cssText = 'align-self:center;color:#4a4780;';
        row.appendChild(save);
      }
      button('Close', function () {
        panel.remove();
        if (url) URL.revokeObjectURL(url);
      });
      panel.appendChild(row);
      if (url) {
        var img = document.createElement('img');
        img.src = url;
        img.alt = '';
        img.style.cssText = 'width:100%;display:block;border-radius:6px;';
        panel.appendChild(img);
      }
      // Touches on the panel are the panel's, not the game's.
      ['touchstart', 'touchend', 'touchmove', 'pointerdown', 'pointerup', 'mousedown', 'mouseup'].forEach(function (t) {
        panel.addEventListener(t, function (e) { e.stopPropagation(); });
      });
      document.body.appendChild(panel);
    },

    audioState: function () {
      var a = MarovaneServices.audio;
      if (!a || !a.ctx) return {device: 'none'};
      var m = a.music;
      return {
        device: a.ctx.state, unlocked: a.unlocked, hidden: a.hidden,
        music: m ? m.path : '', musicState: m ? m.state : 'stopped', musicSounding: !!(m && m.source),
        musicVolume: a.musicVolume, effectsVolume: a.effectsVolume, effectsSounding: a.effects.size,
        secondEncoding: a.second,
      };
    },
  },

  marovane_audio_open__deps: ['$MarovaneServices'],
  marovane_audio_open: function (musicVolume, effectsVolume, resourceDir) {
    var a = MarovaneServices.audioContext();
    if (!a) return 0;
    a.resourceDir = UTF8ToString(resourceDir);
    a.musicVolume = musicVolume;
    a.effectsVolume = effectsVolume;
    a.musicGain.gain.value = musicVolume;
    a.effectsGain.gain.value = effectsVolume;
    return 1;
  },

  marovane_audio_set_volume__deps: ['$MarovaneServices'],
  marovane_audio_set_volume: function (music, volume) {
    var a = MarovaneServices.audioContext();
    if (!a) return;
    if (music) {
      a.musicVolume = volume;
      a.musicGain.gain.value = volume;
    } else {
      a.effectsVolume = volume;
      a.effectsGain.gain.value = volume;
    }
  },

  marovane_audio_preload__deps: ['$MarovaneServices'],
  marovane_audio_preload: function (path) {
    var a = MarovaneServices.audioContext();
    if (a) MarovaneServices.sound(a, UTF8ToString(path));
  },

  marovane_audio_play_music__deps: ['$MarovaneServices'],
  marovane_audio_play_music: function (pathPtr, loop) {
    var a = MarovaneServices.audioContext();
    if (!a) return;
    var path = UTF8ToString(pathPtr);
    // Replacing: the old piece ends at once, even when the new one never loads.
    MarovaneServices.haltMusic(a);
    var m = {path: path, loop: !!loop, state: 'playing', entry: MarovaneServices.sound(a, path), source: null,
             startedAt: 0, offset: 0};
    a.music = m;
    if (m.entry.state === 'failed') {
      m.state = 'stopped';
      return;
    }
    var begin = function () {
      if (a.music !== m) return;
      if (m.entry.state !== 'ready') {
        m.state = 'stopped';
        return;
      }
      // Paused while it was decoding: it starts from its beginning at the resume.
      if (m.state === 'playing') MarovaneServices.startMusic(a, m, 0);
    };
    if (m.entry.state === 'ready') begin();
    else m.entry.waiters.push(begin);
  },

  marovane_audio_stop_music__deps: ['$MarovaneServices'],
  marovane_audio_stop_music: function () {
    var a = MarovaneServices.audioContext();
    if (a) MarovaneServices.haltMusic(a);
  },

  marovane_audio_pause_music__deps: ['$MarovaneServices'],
  marovane_audio_pause_music: function () {
    var a = MarovaneServices.audioContext();
    var m = a && a.music;
    if (!m || m.state !== 'playing') return;
    if (m.source) {
      var duration = m.entry.buffer.duration;
      var at = a.ctx.currentTime - m.startedAt;
      m.offset = m.loop ? at % duration : Math.min(at, duration);
      m.source.onended = null;
      try { m.source.stop(); } catch (e) {}
      m.source.disconnect();
      m.source = null;
    } else {
      m.offset = 0;
    }
    m.state = 'paused';
  },

  marovane_audio_resume_music__deps: ['$MarovaneServices'],
  marovane_audio_resume_music: function () {
    var a = MarovaneServices.audioContext();
    var m = a && a.music;
    if (!m || m.state !== 'paused') return;
    m.state = 'playing';
    if (m.entry.state === 'ready') MarovaneServices.startMusic(a, m, m.offset);
  },

  // 1 when the effect sounds (or will, the moment its decoding ends), 0 when it is dropped.
  marovane_audio_play_effect__deps: ['$MarovaneServices'],
  marovane_audio_play_effect: function (pathPtr, loop, pan, gain, maxChannels) {
    var a = MarovaneServices.audioContext();
    if (!a) return 0;
    var path = UTF8ToString(pathPtr);
    var entry = MarovaneServices.sound(a, path);
    // Before the first gesture, or on a hidden page, the effect would sound later and out of
    // place: it is dropped, as an effect with no free channel is.
    if (entry.state === 'failed' || !a.unlocked || a.hidden || a.ctx.state !== 'running') return 0;
    if (a.effects.size >= maxChannels) return 0;
    var play = function () {
      var source = a.ctx.createBufferSource();
      source.buffer = entry.buffer;
      source.loop = !!loop;
      var level = a.ctx.createGain();
      level.gain.value = gain;
      source.connect(level);
      var last = level;
      if (pan !== 0 && a.ctx.createStereoPanner) {
        var panner = a.ctx.createStereoPanner();
        panner.pan.value = pan;
        level.connect(panner);
        last = panner;
      }
      last.connect(a.effectsGain);
      a.effects.add(source);
      source.onended = function () {
        a.effects.delete(source);
        source.disconnect();
      };
      source.start(0);
    };
    if (entry.state === 'ready') {
      play();
      return 1;
    }
    // Still decoding: it sounds when that ends if it is still close to its moment.
    var asked = performance.now();
    entry.waiters.push(function () {
      if (entry.state === 'ready' && performance.now() - asked < 250 && a.ctx.state === 'running' &&
          a.effects.size < maxChannels) play();
    });
    return 1;
  },

  marovane_audio_shutdown__deps: ['$MarovaneServices'],
  marovane_audio_shutdown: function () {
    var a = MarovaneServices.audio;
    if (!a || !a.ctx) return;
    MarovaneServices.haltMusic(a);
    a.music = null;
    a.effects.forEach(function (source) {
      source.onended = null;
      try { source.stop(); } catch (e) {}
      source.disconnect();
    });
    a.effects.clear();
  },

  // ---- fetch -----------------------------------------------------------------------------------
  // One GET; its result goes to marovane_web_fetch_done(owner, id, ...) unless it is abandoned.
  marovane_fetch_start__deps: ['$MarovaneServices', 'malloc'],
  marovane_fetch_start: function (owner, idLow, idHigh, urlPtr, connectMs, totalMs, cap, maxRedirects) {
    var url = UTF8ToString(urlPtr);
    var key = owner + ':' + idHigh + ':' + idLow;
    var flights = MarovaneServices.flights || (MarovaneServices.flights = new Map());
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var flight = {owner: owner, abandoned: false, finished: false, controller: controller, timers: []};
    flights.set(key, flight);
    var finish = function (completed, status, bytes, error) {
      if (flight.finished) return;
      flight.finished = true;
      flight.timers.forEach(clearTimeout);
      flights.delete(key);
      if (controller && !completed) controller.abort();
      if (flight.abandoned) return;
      var body = 0;
      var size = bytes ? bytes.length : 0;
      if (size > 0) {
        body = _malloc(size);
        HEAPU8.set(bytes, body);
      }
      var errorSize = lengthBytesUTF8(error) + 1;
      var errorPtr = _malloc(errorSize);
      stringToUTF8(error, errorPtr, errorSize);
      // The C++ side owns both buffers from here.
      _marovane_web_fetch_done(owner, idLow, idHigh, completed ? 1 : 0, status, body, size, errorPtr);
    };
    var headersIn = false;
    flight.timers.push(setTimeout(function () {
      if (!headersIn) finish(false, 0, null, 'no answer within ' + connectMs + ' ms');
    }, connectMs));
    flight.timers.push(setTimeout(function () {
      finish(false, 0, null, 'timed out after ' + totalMs + ' ms');
    }, totalMs));
    var options = {method: 'GET', credentials: 'omit', cache: 'no-store',
                   redirect: maxRedirects > 0 ? 'follow' : 'error'};
    if (controller) options.signal = controller.signal;
    fetch(url, options).then(function (response) {
      headersIn = true;
      if (flight.finished) return;
      // The browser bounds redirects itself (at 20) and follows http and https only.
      if (response.url && !/^https?:/i.test(response.url)) {
        return finish(false, 0, null, 'redirected to a scheme that is not fetched');
      }
      var declared = Number(response.headers.get('Content-Length'));
      if (declared > cap) return finish(false, response.status, null, 'body larger than the cap');
      var status = response.status;
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          if (buffer.byteLength > cap) return finish(false, status, null, 'body larger than the cap');
          finish(true, status, new Uint8Array(buffer), '');
        });
      }
      // The cap holds while receiving: an endless body is cut off at its first byte past it.
      var reader = response.body.getReader();
      var chunks = [];
      var total = 0;
      var pump = function () {
        return reader.read().then(function (step) {
          if (flight.finished) {
            reader.cancel().catch(function () {});
            return;
          }
          if (step.done) {
            var whole = new Uint8Array(total);
            var at = 0;
            chunks.forEach(function (c) { whole.set(c, at); at += c.length; });
            return finish(true, status, whole, '');
          }
          total += step.value.length;
          if (total > cap) {
            reader.cancel().catch(function () {});
            return finish(false, status, null, 'body larger than the cap');
          }
          chunks.push(step.value);
          return pump();
        });
      };
      return pump();
    }).catch(function (e) {
      finish(false, 0, null, 'the request failed (' + (e && e.message ? e.message : e) + ')');
    });
  },

  // Abandons every exchange of the owner still in flight: no completion reaches C++.
  marovane_fetch_abandon_all__deps: ['$MarovaneServices'],
  marovane_fetch_abandon_all: function (owner) {
    var flights = MarovaneServices.flights;
    if (!flights) return;
    flights.forEach(function (flight, key) {
      if (flight.owner !== owner) return;
      flight.abandoned = true;
      flight.finished = true;
      flight.timers.forEach(clearTimeout);
      if (flight.controller) flight.controller.abort();
      flights.delete(key);
    });
  },

  // ---- storage ---------------------------------------------------------------------------------
  // The stored file's bytes as a string of byte values (0 to 255); -1 when nothing is stored,
  // else the byte count written to *out (malloc'd, the caller frees it).
  marovane_storage_read__deps: ['$MarovaneServices', 'malloc'],
  marovane_storage_read: function (keyPtr, out) {
    var key = UTF8ToString(keyPtr);
    var text = null;
    try {
      text = globalThis.localStorage ? globalThis.localStorage.getItem(key) : null;
    } catch (e) {
      MarovaneServices.log('settings: the browser keeps no storage here (' + e + '); using defaults');
      return -1;
    }
    if (text === null) return -1;
    var ptr = _malloc(text.length + 1);
    for (var i = 0; i < text.length; ++i) {
      var c = text.charCodeAt(i);
      // Only byte values are ever stored: anything else is damage, and reads as it.
      HEAPU8[ptr + i] = c < 256 ? c : 0x3F;
    }
    HEAP32[out >> 2] = ptr;
    return text.length;
  },

  marovane_storage_write__deps: ['$MarovaneServices'],
  marovane_storage_write: function (keyPtr, bytes, size) {
    var key = UTF8ToString(keyPtr);
    var text = '';
    for (var i = 0; i < size; i += 4096) {
      text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(size, i + 4096)));
    }
    try {
      globalThis.localStorage.setItem(key, text);
      MarovaneServices.observed.storageKey = key;
      return 1;
    } catch (e) {
      MarovaneServices.log('settings: the browser refused to keep them (' + e + '); they last this visit only');
      return 0;
    }
  },

  // ---- links and sharing -----------------------------------------------------------------------
  marovane_open_url__deps: ['$MarovaneServices'],
  marovane_open_url: function (urlPtr) {
    var url = UTF8ToString(urlPtr);
    MarovaneServices.observed.openedUrls.push(url);
    // A new tab that cannot reach back into the game's page.
    if (globalThis.open) globalThis.open(url, '_blank', 'noopener,noreferrer');
  },

  // The share sheet with the text and the picture where the browser has one, else a small panel
  // on the page with the text to copy and the picture to save.
  marovane_share__deps: ['$MarovaneServices'],
  marovane_share: function (textPtr, picture, size, namePtr) {
    var text = UTF8ToString(textPtr);
    var name = UTF8ToString(namePtr);
    var bytes = size > 0 ? HEAPU8.slice(picture, picture + size) : null;
    var record = {text: text, pictureBytes: size, pictureName: name, pictureWidth: 0, pictureHeight: 0, via: ''};
    if (bytes && size >= 24 && bytes[1] === 0x50 && bytes[2] === 0x4E && bytes[3] === 0x47) {
      var header = new DataView(bytes.buffer, bytes.byteOffset, 24);
      record.pictureWidth = header.getUint32(16);
      record.pictureHeight = header.getUint32(20);
    }
    MarovaneServices.observed.shares.push(record);
    var blob = bytes ? new Blob([bytes], {type: 'image/png'}) : null;
    var panel = function (why) {
      record.via = 'panel';
      MarovaneServices.log('share: the page shows the text and the picture (' + why + ')');
      MarovaneServices.sharePanel(text, blob, name);
    };
    var nav = globalThis.navigator;
    if (!nav || typeof nav.share !== 'function') return panel('no share sheet');
    var data = {text: text};
    try {
      if (blob && typeof File !== 'undefined' && nav.canShare) {
        var file = new File([blob], name, {type: 'image/png'});
        if (nav.canShare({text: text, files: [file]})) data.files = [file];
      }
    } catch (e) {}
    record.via = data.files ? 'sheet with picture' : 'sheet';
    nav.share(data).then(function () {}, function (e) {
      // The player closing the sheet is an answer; a refused sheet gets the panel.
      if (e && e.name === 'AbortError') return;
      panel(e && e.name ? e.name : 'refused');
    });
  },

});
