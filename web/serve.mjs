// A small static server for the built site (any web server will do; this one knows the
// types the page needs, .mjs and .wasm included).
//   node serve.mjs SITE_DIR [PORT]      PORT 0 picks a free one; prints the address
// It answers this computer only; PINXEL_WEB_HOST=0.0.0.0 lets a tablet on the same network in
// (browsers keep the offline cache and installing as an app to HTTPS and localhost).
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const Types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ttf": "font/ttf",
  ".wav": "audio/wav",
  ".mp3": "audio/mpeg",
  ".txt": "text/plain; charset=utf-8",
  ".map": "application/json; charset=utf-8",
};

export function serve(site, port = 0, host = "127.0.0.1") {
  const root = path.resolve(site);
  const server = http.createServer((request, response) => {
    let file;
    try {
      const url = new URL(request.url ?? "/", "http://localhost");
      file = path.join(root, decodeURIComponent(url.pathname));
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    if (file.endsWith(path.sep) || (fs.existsSync(file) && fs.statSync(file).isDirectory())) file = path.join(file, "index.html");
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("404");
        return;
      }
      response.writeHead(200, {
        "Content-Type": Types[path.extname(file)] ?? "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site, port] = process.argv.slice(2);
  if (!site) {
    console.error("usage: node serve.mjs SITE_DIR [PORT]");
    process.exit(2);
  }
  const server = await serve(site, Number(port ?? 8080), process.env.PINXEL_WEB_HOST || "127.0.0.1");
  console.log(`Pinxel běží na http://localhost:${server.address().port}/`);
}
