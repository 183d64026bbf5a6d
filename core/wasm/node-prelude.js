// Put before the module (emcc --extern-pre-js). Debian's emscripten 3.1.6 writes an ES module
// whose node branch still uses CommonJS's require and __dirname; under node they are made
// here, in the browser this does nothing.
const pinxelInNode = typeof process == "object" && typeof process.versions == "object" && typeof process.versions.node == "string";
const require = pinxelInNode ? (await import("node:module")).createRequire(import.meta.url) : undefined;
const __dirname = pinxelInNode ? (await import("node:path")).dirname((await import("node:url")).fileURLToPath(import.meta.url)) : undefined;
