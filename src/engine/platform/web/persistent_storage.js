// The page side of the persistent data folder (persistent_storage.h): the folder is an IDBFS mount,
// filled from IndexedDB at start and copied back on request. The copies are done here rather than
// by FS.syncfs so that every failure reaches the caller (a failed request, an aborted transaction,
// an unopenable database), and so that each copy takes the folder as it is when it starts: the
// files are read at once, in the frame's own task, and only the writing waits for IndexedDB.
// Entries are stored as IDBFS stores them (one database named by the folder, one store, paths as
// keys, { timestamp, mode, contents }).

mergeInto(LibraryManager.library, {
  $VantorStorage__deps: ['$FS', '$IDBFS'],
  $VantorStorage: {
    folder: null,
    db: null,
    known: null,         // path -> timestamp (ms) of what IndexedDB holds; null when not known
    knownAt: 0,          // when the folder was read for it: a file of that millisecond may have changed since
    flushAsked: false,
    changedSince: null,  // when the first change not yet in a started copy came
    stats: { loaded: false, available: false, loadMs: 0, changes: 0, started: 0, syncs: 0, failures: 0,
      lastStartMs: 0, lastSyncMs: 0, maxSyncMs: 0 },

    // Tells the page: a 'vantor-storage' event on window, detail { state: 'copying' | 'copied' | 'failed', error }.
    tell: function(state, error) {
      window.dispatchEvent(new CustomEvent('vantor-storage', { detail: { state: state, error: error ? String(error.message || error) : '' } }));
    },

    // Hands a result to the module: fn(ok, error text).
    answer: function(fn, error) {
      var text = error ? String(error && error.message ? error.message : error) : '';
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      try {
        fn(error ? 0 : 1, ptr);
      } finally {
        _free(ptr);
      }
    },

    open: function(done) {
      if (VantorStorage.db) return done(null, VantorStorage.db);
      var factory = typeof indexedDB != 'undefined' ? indexedDB : null;
      if (!factory) return done(new Error('this browser offers no IndexedDB'));
      var request;
      try {
        request = factory.open(VantorStorage.folder, IDBFS.DB_VERSION);
      } catch (e) {
        return done(e);
      }
      request.onupgradeneeded = function() {
        var db = request.result;
        var store = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
          ? request.transaction.objectStore(IDBFS.DB_STORE_NAME) : db.createObjectStore(IDBFS.DB_STORE_NAME);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = function() {
        var db = request.result;
        // Another page upgrading the database, or the browser closing it: open again next time.
        db.onversionchange = function() { db.close(); VantorStorage.db = null; };
        db.onclose = function() { VantorStorage.db = null; };
        VantorStorage.db = db;
        done(null, db);
      };
      request.onerror = function(e) {
        e.preventDefault();
        done(request.error || new Error('IndexedDB could not be opened'));
      };
    },

    // True for a key that names something inside the folder (a stored path never leaves it).
    inside: function(path) {
      var prefix = VantorStorage.folder + '/';
      return typeof path == 'string' && path.indexOf(prefix) === 0 && path.split('/').indexOf('..') < 0;
    },

    // Every folder and file under the folder, with its time, mode and (for files) a copy of its bytes.
    snapshot: function(withContents) {
      var entries = {};
      var check = [VantorStorage.folder];
      while (check.length) {
        var parent = check.pop();
        FS.readdir(parent).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var path = parent + '/' + name;
          var stat = FS.stat(path);
          var entry = { timestamp: stat.mtime, mode: stat.mode };
          if (FS.isDir(stat.mode)) check.push(path);
          else if (!FS.isFile(stat.mode)) return;
          entries[path] = entry;
        });
      }
      Object.keys(entries).forEach(function(path) {
        if (FS.isFile(entries[path].mode) && withContents(path, entries[path])) entries[path].contents = FS.readFile(path);
      });
      return entries;
    },

    times: function(entries) {
      var out = {};
      Object.keys(entries).forEach(function(path) { out[path] = entries[path].timestamp.getTime(); });
      return out;
    },

    // Reads every stored entry into the folder, folders before the files inside them.
    load: function(done) {
      var started = performance.now();
      VantorStorage.open(function(error, db) {
        if (error) return done(error);
        var entries = {};
        var transaction;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
          transaction.objectStore(IDBFS.DB_STORE_NAME).openCursor().onsuccess = function(e) {
            var cursor = e.target.result;
            if (!cursor) return;
            if (VantorStorage.inside(cursor.primaryKey) && cursor.value && cursor.value.timestamp instanceof Date)
              entries[cursor.primaryKey] = cursor.value;
            cursor.continue();
          };
        } catch (e) {
          return done(e);
        }
        transaction.onabort = function() { done(transaction.error || new Error('reading IndexedDB was aborted')); };
        transaction.oncomplete = function() {
          try {
            Object.keys(entries).sort().forEach(function(path) {
              var entry = entries[path];
              var parent = path.substring(0, path.lastIndexOf('/'));
              if (FS.isDir(entry.mode)) {
                FS.mkdirTree(path, entry.mode);
              } else if (FS.isFile(entry.mode) && entry.contents) {
                FS.mkdirTree(parent);
                FS.writeFile(path, entry.contents);
                FS.chmod(path, entry.mode);
              } else {
                delete entries[path];
              }
            });
            // Times last, files before their folders, as creating a file touches its folder.
            Object.keys(entries).sort().reverse().forEach(function(path) {
              var time = entries[path].timestamp.getTime();
              FS.utime(path, time, time);
            });
          } catch (e) {
            return done(e);
          }
          VantorStorage.known = VantorStorage.times(entries);
          VantorStorage.knownAt = Infinity;  // stored times are all older than anything written from now on
          VantorStorage.stats.loadMs = performance.now() - started;
          done(null);
        };
      });
    },

    // Copies the folder as it is now; writes only what changed since the last copy IndexedDB confirmed.
    sync: function(done) {
      var known = VantorStorage.known, knownAt = VantorStorage.knownAt;
      var changed = function(path, entry) {
        var time = entry.timestamp.getTime();
        return !known || known[path] !== time || time >= knownAt;
      };
      var readAt = Date.now();
      var local;
      try {
        local = VantorStorage.snapshot(changed);
      } catch (e) {
        return done(e);
      }
      var puts = Object.keys(local).filter(function(path) { return changed(path, local[path]); });
      var removals = known ? Object.keys(known).filter(function(path) { return !(path in local); }) : null;
      if (known && puts.length === 0 && removals.length === 0) return done(null);
      VantorStorage.open(function(error, db) {
        if (error) return done(error);
        var transaction;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (e) {
          VantorStorage.db = null;  // a connection that is closing: open a new one next time
          return done(e);
        }
        transaction.oncomplete = function() {
          VantorStorage.known = VantorStorage.times(local);
          VantorStorage.knownAt = readAt;
          done(null);
        };
        transaction.onabort = function() {
          VantorStorage.known = null;  // some of it may be stored: compare everything next time
          done(transaction.error || new Error('writing IndexedDB was aborted'));
        };
        try {
          var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
          if (removals) {
            removals.forEach(function(path) { store.delete(path); });
          } else {
            // What IndexedDB holds is not known: remove whatever is stored and no longer here.
            store.getAllKeys().onsuccess = function(e) {
              e.target.result.forEach(function(path) { if (!(path in local)) store.delete(path); });
            };
          }
          puts.forEach(function(path) { store.put(local[path], path); });
          // Everything is asked for: IndexedDB commits as soon as it has written it, without waiting
          // for this page's busy frames to hear back (where commit() exists).
          if (removals && transaction.commit) transaction.commit();
        } catch (e) {
          transaction.abort();  // answers through onabort
        }
      });
    },
  },

  vantor_storage_mount__deps: ['$VantorStorage', 'malloc', 'free'],
  vantor_storage_mount: function(folder) {
    VantorStorage.folder = UTF8ToString(folder);
    Module.vantorStorage = VantorStorage.stats;
    var answer = function(error) {
      VantorStorage.stats.loaded = true;
      VantorStorage.stats.available = !error;
      VantorStorage.answer(_vantor_storage_loaded, error);
    };
    try {
      FS.mkdirTree(VantorStorage.folder);
      FS.mount(IDBFS, {}, VantorStorage.folder);
    } catch (e) {
      return setTimeout(function() { answer(e); }, 0);  // answered after Mount returned, as on success
    }
    VantorStorage.load(answer);
  },

  vantor_storage_request_flush__deps: ['$VantorStorage'],
  vantor_storage_request_flush: function() {
    VantorStorage.stats.changes++;
    if (VantorStorage.changedSince === null) VantorStorage.changedSince = performance.now();
    if (VantorStorage.flushAsked) return;
    VantorStorage.flushAsked = true;
    // Runs when the frame (the task that made the change) has finished, before anything else.
    queueMicrotask(function() {
      VantorStorage.flushAsked = false;
      _vantor_storage_flush();
    });
  },

  vantor_storage_start_sync__deps: ['$VantorStorage', 'malloc', 'free'],
  vantor_storage_start_sync: function() {
    var since = VantorStorage.changedSince;
    VantorStorage.changedSince = null;
    var answered = false;
    VantorStorage.stats.started++;
    if (since !== null) VantorStorage.stats.lastStartMs = performance.now() - since;
    VantorStorage.sync(function(error) {
      if (answered) return;
      answered = true;
      var stats = VantorStorage.stats;
      if (error) {
        stats.failures++;
        // Its changes are still to be copied: they count from when they came.
        if (since !== null && (VantorStorage.changedSince === null || since < VantorStorage.changedSince))
          VantorStorage.changedSince = since;
      } else {
        stats.syncs++;
        if (since !== null) {
          stats.lastSyncMs = performance.now() - since;
          stats.maxSyncMs = Math.max(stats.maxSyncMs, stats.lastSyncMs);
        }
      }
      VantorStorage.tell(error ? 'failed' : 'copied', error);
      VantorStorage.answer(_vantor_storage_synced, error);
    });
    if (!answered) VantorStorage.tell('copying');
  },

  vantor_storage_watch_page__deps: ['$VantorStorage'],
  vantor_storage_watch_page: function() {
    var flush = function() { _vantor_storage_flush(); };
    window.addEventListener('pagehide', flush);
    document.addEventListener('visibilitychange', function() { if (document.hidden) flush(); });
  },
});
