// The page as an installable application that also works offline, where the page comes from a
// web server: the web app manifest (name, icons, colours) and the service worker (sw.js, made by
// the build), which takes the page's files from the server whenever it answers, keeps them, and
// serves the kept ones, whole, without it. A page opened from file:// has neither and loads
// nothing more.
export function workOffline() {
  if (location.protocol !== 'https:' && location.protocol !== 'http:') return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  // Browsers that allow no service worker here (a page not served securely, settings) just go on.
  navigator.serviceWorker?.register('sw.js').catch(() => {});
}
