// The web platform's fonts: each font file of the resource folder is loaded as a FontFace before
// the game starts, with the vertical metrics of its own tables (face 0 of a collection); lines
// are measured as the sum of each character's advance rounded to whole pixels, with no kerning,
// and drawn white on a canvas whose alpha is the coverage.
'use strict';
var MarovaneWeb = globalThis.MarovaneWeb || (globalThis.MarovaneWeb = {});

MarovaneWeb.fonts = (function () {
  const fonts = [];          // id - 1 -> {family, unitsPerEm, ascender, descender, lineGap}
  const byPathMap = new Map();
  let canvas = null;
  let context = null;
  const advances = new Map();  // family|size -> Map(char -> whole pixels)

  function tag(view, at) {
    return String.fromCharCode(view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2), view.getUint8(at + 3));
  }

  // The tables of face 0: a plain font, or the first of a collection rewritten as a plain font
  // (the browser loads single faces).
  function firstFace(buffer) {
    const view = new DataView(buffer);
    if (tag(view, 0) !== 'ttcf') return {buffer, offset: 0};
    const offset = view.getUint32(12);
    const count = view.getUint16(offset + 4);
    const tables = [];
    for (let i = 0; i < count; ++i) {
      const record = offset + 12 + i * 16;
      tables.push({tag: tag(view, record), checksum: view.getUint32(record + 4), offset: view.getUint32(record + 8),
                   length: view.getUint32(record + 12)});
    }
    let size = 12 + count * 16;
    for (const t of tables) size += (t.length + 3) & ~3;
    const out = new ArrayBuffer(size);
    const o = new DataView(out);
    const bytes = new Uint8Array(out);
    bytes.set(new Uint8Array(buffer, offset, 12), 0);
    let at = 12 + count * 16;
    tables.forEach((t, i) => {
      const record = 12 + i * 16;
      for (let k = 0; k < 4; ++k) o.setUint8(record + k, t.tag.charCodeAt(k));
      o.setUint32(record + 4, t.checksum);
      o.setUint32(record + 8, at);
      o.setUint32(record + 12, t.length);
      bytes.set(new Uint8Array(buffer, t.offset, t.length), at);
      at += (t.length + 3) & ~3;
    });
    return {buffer: out, offset: 0};
  }

  function table(view, name) {
    const count = view.getUint16(4);
    for (let i = 0; i < count; ++i) {
      const record = 12 + i * 16;
      if (tag(view, record) === name) return view.getUint32(record + 8);
    }
    return -1;
  }

  // Loads the font file's bytes under its resource path (and, for a subset, the path it stands for).
  async function load(path, bytes, alsoPath) {
    const face = firstFace(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
    const view = new DataView(face.buffer);
    const head = table(view, 'head');
    const hhea = table(view, 'hhea');
    if (head < 0 || hhea < 0) throw new Error(path + ' has no head or hhea table');
    const id = fonts.length + 1;
    const family = 'marovane-font-' + id;
    const font = new FontFace(family, face.buffer);
    await font.load();
    document.fonts.add(font);
    const entry = {id, family, unitsPerEm: view.getUint16(head + 18), ascender: view.getInt16(hhea + 4),
                   descender: view.getInt16(hhea + 6), lineGap: view.getInt16(hhea + 8)};
    fonts.push(entry);
    byPathMap.set(path, entry);
    if (alsoPath) byPathMap.set(alsoPath, entry);
    return entry;
  }

  function use(id, size) {
    const font = fonts[id - 1];
    if (!canvas) {
      canvas = document.createElement('canvas');
      context = canvas.getContext('2d', {willReadFrequently: true});
    }
    context.font = size + 'px "' + font.family + '"';
    if ('fontKerning' in context) context.fontKerning = 'none';
    return font;
  }

  function advanceTable(font, size) {
    const k = font.family + '|' + size;
    let t = advances.get(k);
    if (!t) advances.set(k, t = new Map());
    return t;
  }

  function charAdvances(id, size, text) {
    const font = use(id, size);
    const t = advanceTable(font, size);
    const out = [];
    for (const ch of text) {
      let a = t.get(ch);
      if (a === undefined) {
        a = Math.round(context.measureText(ch).width);
        t.set(ch, a);
      }
      out.push([ch, a]);
    }
    return out;
  }

  function lineWidth(id, size, text) {
    let width = 0;
    for (const [, a] of charAdvances(id, size, text)) width += a;
    return width;
  }

  function render(id, size, text, width, height, ascent, out) {
    const glyphs = charAdvances(id, size, text);
    if (canvas.width < width || canvas.height < height) {
      canvas.width = Math.max(canvas.width, width);
      canvas.height = Math.max(canvas.height, height);
    }
    use(id, size);  // resizing the canvas resets its state
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    let x = 0;
    for (const [ch, a] of glyphs) {
      context.fillText(ch, x, ascent);
      x += a;
    }
    const pixels = context.getImageData(0, 0, width, height).data;
    for (let i = 0, j = 3; i < out.length; ++i, j += 4) out[i] = pixels[j];
  }

  return {load, lineWidth, render, byPath: (path) => byPathMap.get(path), count: () => fonts.length};
})();
