// Runs before the program (--pre-js): the page's address becomes the command line, and the
// packed font is the one the font library uses.
(function() {
  // Only options that make sense from an address; anything else in it is ignored.
  var allowed = {'autoplay': false, 'autoplay-shop': false, 'seed': true, 'difficulty': true, 'scene': true,
                 'headless': false, 'frames': true, 'bench-crowd': false};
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
  // For browser tests: a question about the running engine (BrowserTestQuery.h), answered
  // between frames; null before the program runs.
  var page = window.brackenholt = window.brackenholt || {};
  page.query = function(question) {
    if (!Module['calledRun']) return null;
    return JSON.parse(Module['ccall']('brackenholt_test_query', 'string', ['string'], [String(question)]));
  };
  // Write-backs of the save folder to IndexedDB (BrowserLibrary.js): done, and whether one is due.
  page.saves = function() {
    if (typeof BrackenholtSave === 'undefined') return null;
    return {completed: BrackenholtSave.flushes, pending: BrackenholtSave.busy || BrackenholtSave.again,
            ready: BrackenholtSave.ready};
  };
  // For the browser benchmark: the size of the program's memory, in bytes.
  page.heapBytes = function() {
    return typeof wasmMemory !== 'undefined' && wasmMemory ? wasmMemory.buffer.byteLength : null;
  };
  // Once the game has drawn its first frame: Module.onFirstFrame, and the music's package
  // (Module.musicPackage), which would otherwise hold up the first load on a slow network.
  var fetchMusic = function() {
    var monitor = Module['monitorRunDependencies'];
    Module['monitorRunDependencies'] = function(left) {
      if (monitor) monitor(left);
      if (left === 0 && !page.musicArrived) {
        page.musicArrived = true;
        Module['ccall']('brackenholt_music_arrived', null, [], []);
      }
    };
    var script = document.createElement('script');
    script.src = Module['musicPackage'];
    script.onerror = function() { console.warn('brackenholt: the music could not be loaded'); };
    document.body.appendChild(script);
  };
  var afterFirstFrame = function() {
    var scene = page.query('scene');
    if (!scene || !(scene.frames > 0)) {
      setTimeout(afterFirstFrame, 100);
      return;
    }
    if (Module['onFirstFrame']) Module['onFirstFrame']();
    if (Module['musicPackage']) fetchMusic();
  };
  var initialised = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function() {
    if (initialised) initialised();
    if (Module['musicPackage'] || Module['onFirstFrame']) setTimeout(afterFirstFrame, 0);
  };
  // The game writes only diagnostics to stderr: in the browser they are errors.
  if (!Module['printErr']) Module['printErr'] = function(text) { console.error(text); };
})();
