// Runs before the program (--pre-js): the page's address becomes the command line, and the
// packed font is the one the font library uses.
(function() {
  // Only options that make sense from an address; anything else in it is ignored.
  var allowed = {'autoplay': false, 'autoplay-shop': false, 'seed': true, 'difficulty': true, 'scene': true};
  var args = Module['arguments'] || [];
  if (typeof location !== 'undefined' && location.search.length > 1) {
    location.search.substring(1).split('&').forEach(function(part) {
      if (!part) return;
      var eq = part.indexOf('=');
      var name = decodeURIComponent(eq < 0 ? part : part.substring(0, eq));
      if (!(name in allowed)) return;
      args.push('--' + name);
      if (allowed[name]) args.push(eq < 0 ? '' : decodeURIComponent(part.substring(eq + 1)));
    });
  }
  Module['arguments'] = args;
  Module['preRun'] = [].concat(Module['preRun'] || [], [function() {
    if (!ENV['BRACKENHOLT_FONT']) ENV['BRACKENHOLT_FONT'] = '/fonts/game-font.ttf';
  }]);
  // The game writes only diagnostics to stderr: in the browser they are errors.
  if (!Module['printErr']) Module['printErr'] = function(text) { console.error(text); };
})();
