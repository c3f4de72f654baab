// A static server for the built page, on 127.0.0.1 only and a port the
// system picks. It serves every file as it lies, uncompressed, as the
// simplest server does (or, asked to, as a server keeping precompressed
// files), and counts the bytes of each file it served.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.tar': 'application/x-tar',
};

const compressedForms = [['br', '.br'], ['gzip', '.gz']];

// Asked to negotiate, it serves a file's precompressed form (name.br or
// name.gz) the browser accepts in its place, as servers that keep them do;
// such a form stands for its file even where the file itself is not there.
function negotiated(request, file) {
  const accepted = String(request.headers['accept-encoding'] || '').split(/\s*,\s*/).map((part) => part.split(';')[0]);
  return compressedForms.filter(([encoding]) => accepted.includes(encoding))
    .map(([encoding, suffix]) => ({ encoding, path: file + suffix }));
}

export async function servePage(folder, { negotiate = false } = {}) {
  const root = path.resolve(folder);
  const served = new Map();  // path -> bytes, of every answered request
  const server = createServer(async (request, response) => {
    const address = new URL(request.url, 'http://127.0.0.1');
    const relative = decodeURIComponent(address.pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.resolve(root, relative);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    };
    if (negotiate) {
      for (const form of negotiated(request, file)) {
        try {
          const body = await readFile(form.path);
          response.writeHead(200, { ...headers, 'Content-Encoding': form.encoding, Vary: 'Accept-Encoding' });
          served.set(relative, body.length);
          response.end(body);
          return;
        } catch {
          // not kept in this form
        }
      }
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, headers);
      served.set(relative, body.length);
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    served,
    // Gone at once, as a network that went away: the open connections too.
    close: () => new Promise((r) => {
      server.close(r);
      server.closeAllConnections();
    }),
  };
}
