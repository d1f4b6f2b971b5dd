// Runs inside the game's module before it starts. The game's data folder (preferences, progress,
// analytics) lives in the browser's IndexedDB: it is loaded before main runs, and written back whenever the
// game makes a file durable (the engine calls Module.velmoraPersist) and when the page is hidden. Where the
// browser refuses storage (a private window, blocked site data) the folder is kept in memory with a warning
// and the game plays on.
(function () {
  const folder = "/velmora";
  const state = { kind: "starting", saves: 0, failures: 0, syncing: false, again: false };
  Module.velmoraStorage = state;
  Module.arguments = (Module.arguments || []).concat(["--data-dir", folder]);

  function browserStorage() {
    try {
      return typeof indexedDB !== "undefined" && indexedDB ? indexedDB : null;
    } catch (e) {
      return null; // some private modes throw on the mere lookup
    }
  }

  function keepInMemory(reason) {
    state.kind = "memory";
    console.warn("Browser storage is unavailable (" + reason + "); progress and settings are kept in memory " +
                 "for this visit only");
  }

  function mountDataFolder() {
    FS.mkdir(folder);
    if (!browserStorage()) {
      keepInMemory("no IndexedDB");
      return;
    }
    FS.mount(IDBFS, {}, folder);
    addRunDependency("velmora-data");
    FS.syncfs(true, function (error) {
      if (error) keepInMemory(String(error && error.message || error));
      else state.kind = "indexeddb";
      removeRunDependency("velmora-data");
    });
  }

  // One write-back at a time; requests made meanwhile fold into one more.
  Module.velmoraPersist = function () {
    if (state.kind !== "indexeddb") return;
    if (state.syncing) {
      state.again = true;
      return;
    }
    state.syncing = true;
    FS.syncfs(false, function (error) {
      state.syncing = false;
      if (error) {
        ++state.failures;
        console.warn("Could not write the game's data to browser storage: " + (error.message || error));
      } else {
        ++state.saves;
      }
      if (state.again) {
        state.again = false;
        Module.velmoraPersist();
      }
    });
  };

  const preRun = Module.preRun ? [].concat(Module.preRun) : [];
  preRun.push(mountDataFolder);
  Module.preRun = preRun;
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") Module.velmoraPersist();
  });
  window.addEventListener("pagehide", function () { Module.velmoraPersist(); });
})();
