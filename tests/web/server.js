// A static file server for the web build's site folder on 127.0.0.1, for the
// tests and for `scripts/web serve [PORT]`. Only files inside the folder are served.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".json": "application/json", ".png": "image/png", ".data": "application/octet-stream",
};

// Resolves to {url, close} once listening; port 0 picks a free one.
function serve(root, port = 0) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://localhost").pathname).replace(/^\/+/, "");
    } catch (e) {
      res.writeHead(400);
      res.end();
      return;
    }
    const file = path.resolve(base, rel || "index.html");
    let ok = file.startsWith(base + path.sep);
    try {
      ok = ok && fs.statSync(file).isFile();
    } catch (e) {
      ok = false;
    }
    if (!ok) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-cache" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolve({ url, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  serve(root, Number(port || 8080)).then(({ url }) => console.log(`serving ${root} on ${url} (Ctrl-C stops)`));
}
