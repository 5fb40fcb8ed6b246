// The page's service worker (sw.js on the site). The page's files are the server's whenever it
// answers, and the worker keeps what it answers, so that the page also opens without the network.
//
// A request for one of the page's files goes to the server, past the browser's own cache; an
// answer within two seconds is served as it comes, and kept with the SHA-256 of its bytes.
// Without one
// (offline, a server that does not answer, or answers with an error), the kept file is served,
// but only whole: its bytes must have the hash recorded when they were kept, or the one that this
// build wrote for them (`kept`, filled in by web/make_offline.py). A kept file that has neither
// (damaged, or put there by anything else) is never served: the request waits for the network as
// if there were no worker, and fails as it fails there (for the page, the browser's own error; for
// its script, the page's notice that it could not be loaded). An answer that comes after the two
// seconds is still kept, and for a few seconds after a request had no answer in time the next
// ones take the kept files at once. So a changed file on the server (a new build, or one file
// edited) shows at the first load that reaches the server, and a damaged or missing kept file is
// replaced at the next one.
//
// A new build is a new worker (its hashes differ), which the browser installs at the next visit
// that reaches the server: it keeps the new build's files at once.
const kept = '{{kept}}';
const files = Object.keys(kept);

const answerWithin = 2000; // ms
const quietFor = 10000; // ms
// The header of a kept answer that holds the SHA-256 of its bytes, as they were kept.
const hashHeader = 'X-Kmitavka-Sha256';
// One cache for the site of this worker's scope; earlier workers named theirs "kmitavka-" and a
// stamp of their build.
const cacheName = `kmitavka ${self.registration.scope}`;

let quietUntil = 0;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The kept file's name for an address, or null for anything else (which goes to the network as if
// there were no worker). The scope's own address is the page.
function fileOf(address) {
  const url = new URL(address);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  return files.includes(file) ? file : null;
}

// Keeps a whole answer of the server, with the hash of its bytes.
async function keep(file, answer) {
  const bytes = await answer.arrayBuffer();
  const headers = new Headers(answer.headers);
  headers.set(hashHeader, await sha256(bytes));
  await (await caches.open(cacheName)).put(file, new Response(bytes, { status: answer.status, statusText: answer.statusText, headers }));
}

// The kept file when its bytes are whole, else null.
async function wholeKept(file) {
  const response = await (await caches.open(cacheName)).match(file);
  if (!response) return null;
  const hash = await sha256(await response.clone().arrayBuffer());
  return hash === response.headers.get(hashHeader) || hash === kept[file] ? response : null;
}

async function respond(file, answered) {
  const quiet = Date.now() < quietUntil;
  const waited = await Promise.race([
    answered.then((answer) => ({ answer }), () => ({ failed: true })),
    new Promise((resolve) => { setTimeout(resolve, quiet ? 0 : answerWithin, { late: true }); }),
  ]);
  if (waited.answer?.status === 200) return waited.answer;
  if (waited.late && !quiet) quietUntil = Date.now() + quietFor;
  const whole = await wholeKept(file);
  if (whole) return whole;
  // Nothing whole is kept: the server's answer, when it comes, or the network's failure.
  return waited.answer ?? answered;
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  const file = request.method === 'GET' ? fileOf(request.url) : null;
  if (!file) return;
  // The answer is served as it comes, and kept meanwhile; the worker stays until it is kept (the
  // browser's storage full, say, keeps nothing). A page may not be given an answer that came
  // through a redirection as such.
  let keeping = Promise.resolve();
  const answered = fetch(request.url, { cache: 'no-cache', credentials: 'same-origin' }).then((answer) => {
    if (answer.status !== 200) return answer;
    keeping = keep(file, answer.clone()).catch(() => {});
    return answer.redirected ? new Response(answer.body, answer) : answer;
  });
  event.waitUntil(answered.then(() => keeping, () => {}));
  event.respondWith(respond(file, answered));
});

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const answers = await Promise.all(files.map((file) => fetch(file, { cache: 'no-cache' })));
    const failed = answers.find((answer) => answer.status !== 200);
    if (failed) throw new Error(`${failed.url}: ${failed.status} ${failed.statusText}`);
    await Promise.all(answers.map((answer, i) => keep(files[i], answer)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith('kmitavka-')).map((name) => caches.delete(name)));
    // What this build no longer has.
    const cache = await caches.open(cacheName);
    const requests = await cache.keys();
    await Promise.all(requests.filter((request) => !fileOf(request.url)).map((request) => cache.delete(request)));
    await self.clients.claim();
  })());
});
