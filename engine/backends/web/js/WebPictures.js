// The web platform's pictures: the page decodes every picture of the resource folder before the
// game starts (preload), and the engine's synchronous decode copies those exact pixels out,
// found by the file's bytes; outside pictures (network bytes) are decoded asynchronously
// (decodeOutside). Pixels are read back through WebGL with premultiplication and colour
// conversion off, which gives the file's straight RGBA bytes.
'use strict';
var MarovaneWeb = globalThis.MarovaneWeb || (globalThis.MarovaneWeb = {});

MarovaneWeb.pictures = (function () {
  const store = new Map();  // key of the bytes -> {image, width, height, bytes}
  let gl = null;

  function key(bytes) {
    // FNV-1a and a second multiplicative hash over all bytes, with the length: resource files
    // differ long before these collide, and a match is confirmed byte for byte.
    let a = 0x811c9dc5, b = 0x2545f491;
    for (let i = 0; i < bytes.length; ++i) {
      a = Math.imul(a ^ bytes[i], 0x01000193);
      b = Math.imul(b + bytes[i], 0x5bd1e995) ^ (b >>> 15);
    }
    return bytes.length + ':' + (a >>> 0).toString(16) + ':' + (b >>> 0).toString(16);
  }

  function reader() {
    if (gl) return gl;
    const canvas = document.createElement('canvas');
    gl = canvas.getContext('webgl', {premultipliedAlpha: false, antialias: false, depth: false, stencil: false});
    if (!gl) throw new Error('no WebGL to read pictures with');
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.pixelStorei(gl.PACK_ALIGNMENT, 1);
    gl.marovaneTexture = gl.createTexture();
    gl.marovaneFramebuffer = gl.createFramebuffer();
    return gl;
  }

  // The picture (an image element or bitmap) as straight RGBA into `out` (width * height * 4).
  function readPixels(source, width, height, out) {
    const g = reader();
    g.bindTexture(g.TEXTURE_2D, g.marovaneTexture);
    g.texImage2D(g.TEXTURE_2D, 0, g.RGBA, g.RGBA, g.UNSIGNED_BYTE, source);
    g.bindFramebuffer(g.FRAMEBUFFER, g.marovaneFramebuffer);
    g.framebufferTexture2D(g.FRAMEBUFFER, g.COLOR_ATTACHMENT0, g.TEXTURE_2D, g.marovaneTexture, 0);
    if (g.checkFramebufferStatus(g.FRAMEBUFFER) !== g.FRAMEBUFFER_COMPLETE) return false;
    g.readPixels(0, 0, width, height, g.RGBA, g.UNSIGNED_BYTE, out);
    // Free the texture's memory at once: keep a 1 by 1 picture in its place.
    g.texImage2D(g.TEXTURE_2D, 0, g.RGBA, 1, 1, 0, g.RGBA, g.UNSIGNED_BYTE, null);
    g.bindFramebuffer(g.FRAMEBUFFER, null);
    return true;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // Decodes one resource picture ahead. An image element lets the browser keep the decoded
  // pixels in its own cache, dropping them under memory pressure and decoding again on use.
  async function preload(path, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type: type || 'image/png'}));
    const image = new Image();
    image.src = url;
    await image.decode();
    const k = key(bytes);
    const known = store.get(k);
    if (known && sameBytes(known.bytes, bytes)) {
      known.paths.push(path);  // the same file under two names: one picture
      URL.revokeObjectURL(url);
      return;
    }
    store.set(k, {image, width: image.naturalWidth, height: image.naturalHeight, bytes, paths: [path]});
  }

  function copyPreloaded(bytes, width, height, out) {
    const entry = store.get(key(bytes));
    if (!entry || entry.width !== width || entry.height !== height || !sameBytes(entry.bytes, bytes)) return false;
    return readPixels(entry.image, width, height, out);
  }

  // An outside picture: the header was checked by the engine; the result goes back to it.
  function decodeOutside(id, bytes, width, height) {
    const done = (pointer, w, h, error) => {
      const message = error ? String(error).slice(0, 200) : '';
      const size = Module.lengthBytesUTF8(message) + 1;
      const text = Module._malloc(size);
      Module.stringToUTF8(message, text, size);
      Module._marovane_web_outside_picture_done(id, pointer, w, h, text);
      Module._free(text);
    };
    createImageBitmap(new Blob([bytes]), {premultiplyAlpha: 'none', colorSpaceConversion: 'none'})
      .then((bitmap) => {
        if (bitmap.width !== width || bitmap.height !== height) {
          done(0, bitmap.width, bitmap.height, '');
          bitmap.close();
          return;
        }
        const pointer = Module._malloc(width * height * 4);
        const ok = readPixels(bitmap, width, height, Module.HEAPU8.subarray(pointer, pointer + width * height * 4));
        bitmap.close();
        if (!ok) {
          Module._free(pointer);
          done(0, 0, 0, 'cannot read the decoded picture back');
          return;
        }
        done(pointer, width, height, '');
      })
      .catch((error) => done(0, 0, 0, 'the browser cannot decode the picture (' + (error && error.name) + ')'));
  }

  // Every preloaded picture: {paths, width, height, image}, for the page's own checks.
  function entries() {
    return Array.from(store.values(), (e) => ({paths: e.paths, width: e.width, height: e.height, image: e.image}));
  }

  return {preload, copyPreloaded, decodeOutside, readPixels, entries, count: () => store.size};
})();
