// The browser's back gesture (or button) is the game's back key: one history
// entry of our own is kept on top, and going back from it presses Escape,
// which the window reads as the back key like a phone's.
(function () {
  if (typeof history === 'undefined' || !history.pushState) return;
  history.replaceState({ archery: 'base' }, '');
  history.pushState({ archery: 'game' }, '');
  addEventListener('popstate', function () {
    history.pushState({ archery: 'game' }, '');
    ['keydown', 'keyup'].forEach(function (type) {
      var event = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true });
      // keyCode cannot be given to the constructor, and SDL reads it.
      Object.defineProperty(event, 'keyCode', { get: function () { return 27; } });
      Object.defineProperty(event, 'which', { get: function () { return 27; } });
      dispatchEvent(event);
    });
  });
})();
