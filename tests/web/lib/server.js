// A static file server on 127.0.0.1 and a free port, for the pages under test.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ogg': 'audio/ogg',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// `missing` hears of every request for a file that is not there. With `gzip` the files go
// compressed to a browser that accepts it, as a web server in front of the game sends them.
// `sent` hears of every file served, with the bytes sent, including the service worker's fetches.
function serveFolder(root, missing = () => {}, { gzip = false, sent = () => {} } = {}) {
  const rootPath = path.resolve(root);
  const compressed = new Map();
  const squeeze = (file, body) => {
    if (!compressed.has(file)) compressed.set(file, zlib.gzipSync(body, { level: 9 }));
    return compressed.get(file);
  };
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = path.resolve(rootPath, '.' + decodeURIComponent(url.pathname));
    if (file !== rootPath && !file.startsWith(rootPath + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (error, body) => {
      if (error) {
        missing(url.pathname);
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      };
      if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = squeeze(file, body);
        headers['Content-Encoding'] = 'gzip';
      }
      response.writeHead(200, headers);
      response.end(body, () => sent(url.pathname, body.length, Date.now()));
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      const close = () => new Promise((done) => {
        server.close(done);
        server.closeAllConnections();  // the browser keeps connections alive
      });
      resolve({ url: `http://127.0.0.1:${port}/`, close });
    });
  });
}

module.exports = { serveFolder };
