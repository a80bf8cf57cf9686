// The service worker that keeps the site for playing offline (sw.js). It is registered only once
// the first picture has been painted (or a while after loading, for a program that never shows
// one): its start-up would hold back the first picture on a first visit.
let offlineKept = false;

export function keepOffline() {
  if (offlineKept || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
  offlineKept = true;
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

export function keepOfflineAfterLoading() {
  window.addEventListener('load', () => setTimeout(keepOffline, 3000));
}
