// The page side of voice-over on demand (web_audio_voice_files.h): fetches a voice file from beside
// the page into the module's file system. Linked with --js-library.
mergeInto(LibraryManager.library, {
  // The fetches in flight and done, kept on Module.vantorAudio.files.
  $vantorVoiceFiles: function () {
    Module.vantorAudio = Module.vantorAudio || {};
    if (Module.vantorAudio.files) return Module.vantorAudio.files;
    const F = Module.vantorAudio.files = { requests: new Map(), fetched: [] };
    F.stats = () => ({ voiceFilesFetched: F.fetched.length, voiceFiles: F.fetched.slice() });
    return F;
  },

  vantor_voice_file_fetch__deps: ["$vantorVoiceFiles", "$FS"],
  vantor_voice_file_fetch: function (request, url, path) {
    const F = vantorVoiceFiles();
    const target = UTF8ToString(path);
    const name = target.substring(target.lastIndexOf("/") + 1);
    const address = UTF8ToString(url) + encodeURIComponent(name);
    const r = { status: -1, error: "" };
    F.requests.set(request, r);
    const done = (status, error) => { r.status = status; r.error = error; };
    fetch(address).then((response) => {
      if (!response.ok) { done(response.status, "HTTP " + response.status + " " + response.statusText); return; }
      return response.arrayBuffer().then((bytes) => {
        FS.mkdirTree(target.substring(0, target.lastIndexOf("/")));
        FS.writeFile(target, new Uint8Array(bytes));
        F.fetched.push(name);
        done(200, "");
      });
    }).catch((e) => done(0, "no answer from " + address + ": " + e));
  },

  vantor_voice_file_status__deps: ["$vantorVoiceFiles"],
  vantor_voice_file_status: function (request) {
    const r = vantorVoiceFiles().requests.get(request);
    return r ? r.status : 0;
  },

  vantor_voice_file_error__deps: ["$vantorVoiceFiles"],
  vantor_voice_file_error: function (request, out, size) {
    const r = vantorVoiceFiles().requests.get(request);
    stringToUTF8(r ? r.error : "unknown request", out, size);
  },

  vantor_voice_file_release__deps: ["$vantorVoiceFiles"],
  vantor_voice_file_release: function (request) { vantorVoiceFiles().requests.delete(request); },
});
