// Lists every file of the built site (for the service worker to cache) with a version made
// from their contents.
//   node file-list.mjs SITE_DIR
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const site = process.argv[2];
const files = [];
const walk = (dir) => {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(full);
    else if (!entry.name.endsWith(".map")) files.push(path.relative(site, full).split(path.sep).join("/"));
  }
};
walk(site);
const hash = crypto.createHash("sha256");
for (const file of files) hash.update(file).update("\0").update(fs.readFileSync(path.join(site, file)));
process.stdout.write(JSON.stringify({ version: hash.digest("hex").slice(0, 16), files }));
