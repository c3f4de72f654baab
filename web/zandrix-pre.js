// The save slots are kept in the browser's IndexedDB by the page
// (web/zandrix-page.js), each collection's on its own, read when a collection
// starts and written whole at every save.

Module.preRun = Module.preRun || [];

// The levels come as one tar file compressed with gzip, which the browser
// unpacks itself (DecompressionStream), or with Brotli when the server offers it: the level files are mostly repeated
// pixels, and packed so they cost a tenth of what the file packager's own
// compression leaves. Each file is written to /<collection>/levels/ before
// the program starts.
Module.preRun.push(function () {
  addRunDependency('levels');
  zandrixFetchLevels().catch(function (error) {
    console.error('Zandrix: the levels could not be unpacked: ' + error);
  }).finally(function () {
    removeRunDependency('levels');
  });
});

// A server that sent the page itself compressed by content negotiation is
// asked for the archive by its plain name: one that keeps the archive's
// precompressed forms (.br, a fifth of .gz, and .gz) sends the best the browser
// takes, and the browser unpacks it. Any other answer, and every other
// server, gets the gzip file, unpacked here.
function zandrixFetchLevels() {
  var offered = zandrixServerNegotiates() ? fetch('zandrix-levels.tar', { cache: 'no-cache' }).then(function (response) {
    return response.ok ? response.arrayBuffer() : null;
  }).then(function (buffer) {
    var bytes = buffer ? new Uint8Array(buffer) : null;
    return bytes && zandrixIsTar(bytes) ? bytes : null;
  }, function () { return null; }) : Promise.resolve(null);
  return offered.then(function (bytes) {
    if (bytes) {
      zandrixWriteTarFiles(bytes);
      return;
    }
    return zandrixUnpackLevels('zandrix-levels.tar.gz');
  });
}

function zandrixServerNegotiates() {
  try {
    var page = performance.getEntriesByType('navigation')[0];
    return !!page && page.encodedBodySize > 0 && page.encodedBodySize < page.decodedBodySize;
  } catch (error) {
    return false;
  }
}

// A tar file's first header names its format at byte 257.
function zandrixIsTar(bytes) {
  return bytes.length >= 512 && String.fromCharCode.apply(null, bytes.subarray(257, 262)) === 'ustar';
}

function zandrixUnpackLevels(url) {
  return fetch(url, { cache: 'no-cache' }).then(function (response) {
    if (!response.ok) throw new Error(url + ': ' + response.status);
    if (typeof DecompressionStream !== 'function') throw new Error('this browser cannot unpack gzip');
    return new Response(response.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }).then(function (buffer) {
    zandrixWriteTarFiles(new Uint8Array(buffer));
  });
}

// The tar format's fields are ASCII, numbers in octal; a name is its prefix
// field, a slash and its name field. Only plain files and folders below the
// root are taken, and nothing is read past the end of the archive.
function zandrixWriteTarFiles(bytes) {
  function text(at, length) {
    var end = at;
    while (end < at + length && bytes[end] !== 0) end++;
    return String.fromCharCode.apply(null, bytes.subarray(at, end));
  }
  for (var at = 0; at + 512 <= bytes.length;) {
    var name = text(at, 100);
    if (name === '') break;  // the two empty blocks that end the archive
    var prefix = text(at + 345, 155);
    if (prefix !== '') name = prefix + '/' + name;
    var size = parseInt(text(at + 124, 12).trim() || '0', 8);
    var type = String.fromCharCode(bytes[at + 156] || 48);
    var start = at + 512;
    if (!(size >= 0) || start + size > bytes.length) throw new Error('the level archive is cut short');
    var parts = name.split('/').filter(function (part) { return part !== '' && part !== '.'; });
    if (parts.indexOf('..') >= 0) throw new Error('the level archive names ' + name);
    var path = '/' + parts.join('/');
    if (type === '5') {
      FS.mkdirTree(path);
    } else if (type === '0' && parts.length > 0) {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
      FS.writeFile(path, bytes.subarray(start, start + size));
    }
    at = start + Math.ceil(size / 512) * 512;
  }
}
