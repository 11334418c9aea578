// The page side of the browser's sound device (web_audio_output.h): one AudioContext, the clips'
// decoded buffers, and every voice with its place in its clip. Linked with --js-library; emcc's
// minifier drops destructuring in loops, so none is used.
mergeInto(LibraryManager.library, {
  // The sound state of the page, made on first use and kept on Module.vantorAudio.
  $vantorAudio: function () {
    if (Module.vantorAudio && Module.vantorAudio.voices) return Module.vantorAudio;
    const A = Module.vantorAudio = Object.assign(Module.vantorAudio || {}, {
      ctx: null,
      hidden: document.hidden,
      waited: 0,            // milliseconds the page was shown without sound (waiting voices advance then)
      waitSince: document.hidden ? null : performance.now(),
      clips: new Map(),     // id -> { name, length, bytes, buffer, state: "bytes" | "decoding" | "ready" | "failed" }
      voices: new Map(),    // id -> { clip, gain, loop, pos, mark, paused, node, gainNode, nodeStart, nodePos }
      decoded: 0,
      dropped: 0,
      listeners: [],
    });

    A.running = () => !!A.ctx && A.ctx.state === "running";
    // A waiting voice's clock: seconds the page was shown while sound was not allowed. It stands
    // still while the page is hidden, and while sound runs (a clip being decoded starts late, not cut).
    A.clock = () => (A.waited + (A.waitSince !== null ? performance.now() - A.waitSince : 0)) / 1000;
    A.retime = () => {
      const ticks = !A.hidden && !A.running();
      if (ticks && A.waitSince === null) A.waitSince = performance.now();
      if (!ticks && A.waitSince !== null) {
        A.waited += performance.now() - A.waitSince;
        A.waitSince = null;
      }
    };

    // Seconds into its clip (not wrapped for a loop).
    A.position = (v) => {
      if (v.node) return v.nodePos + (A.ctx.currentTime - v.nodeStart);
      if (v.paused) return v.pos;
      return v.pos + (A.clock() - v.mark);
    };

    A.decode = (clip) => {
      if (clip.state !== "bytes" || !A.ctx) return;
      clip.state = "decoding";
      const bytes = clip.bytes;
      clip.bytes = null;
      A.ctx.decodeAudioData(bytes.buffer).then((buffer) => {
        if (clip.state !== "decoding") return;  // forgotten meanwhile
        clip.buffer = buffer;
        clip.state = "ready";
        A.decoded++;
        A.startWaiting();
      }, (error) => {
        if (clip.state !== "decoding") return;
        clip.state = "failed";
        console.warn("vantor: sound " + clip.name + " cannot be decoded: " + error);
        A.voices.forEach((v, id) => { if (v.clip === clip) A.voices.delete(id); });
      });
    };

    // Starts a voice on the context if it can sound now, where it would be by now.
    A.tryStart = (id, v) => {
      if (v.node || v.paused || !A.running()) return;
      const clip = v.clip;
      const duration = clip.state === "ready" ? clip.buffer.duration : clip.length;
      let at = A.position(v);
      if (!v.loop && at >= duration) {  // it would have ended already: not even decoded
        A.voices.delete(id);
        A.dropped++;
        return;
      }
      if (clip.state !== "ready") { A.decode(clip); return; }
      if (v.loop) at = duration > 0 ? at % duration : 0;
      const node = A.ctx.createBufferSource();
      node.buffer = clip.buffer;
      node.loop = v.loop;
      const gain = A.ctx.createGain();
      gain.gain.value = v.gain;
      node.connect(gain);
      gain.connect(A.ctx.destination);
      node.onended = () => {
        if (v.node !== node) return;  // stopped for a pause or a stop
        v.node = null;
        A.voices.delete(id);
      };
      v.node = node;
      v.gainNode = gain;
      v.nodeStart = A.ctx.currentTime;
      v.nodePos = at;
      v.startedAt = performance.now();
      node.start(0, at);
    };
    A.startWaiting = () => { A.voices.forEach((v, id) => A.tryStart(id, v)); };

    // Takes a voice off the context, remembering its place.
    A.halt = (v) => {
      if (!v.node) return;
      const node = v.node;
      v.pos = A.position(v);
      v.mark = A.clock();
      v.node = null;
      try { node.stop(); } catch (e) { /* never started */ }
      node.disconnect();
      v.gainNode.disconnect();
      v.gainNode = null;
    };

    // Sound is allowed from the first gesture on; a hidden page is silent.
    A.unlock = () => {
      if (A.hidden) return;
      if (!A.ctx) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        A.ctx = new Context();
        A.ctx.onstatechange = A.stateChanged;
      }
      if (A.ctx.state !== "running") A.ctx.resume().then(A.stateChanged, () => {});
      else A.stateChanged();
    };
    A.stateChanged = () => {
      A.retime();
      if (A.running()) A.startWaiting();
    };
    A.visibility = () => {
      if (document.hidden === A.hidden) return;
      A.hidden = document.hidden;
      A.retime();
      if (A.hidden) {
        if (A.ctx && A.ctx.state === "running") A.ctx.suspend().then(A.stateChanged, () => {});
      } else if (A.ctx) {
        A.ctx.resume().then(A.stateChanged, () => {});
      }
    };
    // The unlock never cancels the gesture, so it listens passively (a touch is never held up by it).
    const listen = (target, type, fn) => {
      target.addEventListener(type, fn, { capture: true, passive: true });
      A.listeners.push([target, type, fn]);
    };
    for (const type of ["pointerdown", "touchend", "keydown"]) listen(window, type, A.unlock);
    listen(document, "visibilitychange", A.visibility);

    // What the page and its tests may read; nothing here changes the sound.
    A.stats = () => {
      const voices = [];
      A.voices.forEach((v, id) => {
        const duration = v.clip.buffer ? v.clip.buffer.duration : v.clip.length;
        let at = A.position(v);
        if (v.loop && duration > 0) at %= duration;
        voices.push({ id, clip: v.clip.name, loop: v.loop, gain: v.gain, paused: v.paused,
          playing: !!v.node && A.running(), position: at,
          startOffset: v.node ? v.nodePos : null,       // where in the clip its sound started
          startedAt: v.node ? v.startedAt : null,       // when (performance.now())
          level: v.gainNode ? v.gainNode.gain.value : null });
      });
      const files = A.files ? A.files.stats() : { voiceFilesFetched: 0, voiceFiles: [] };
      return Object.assign({
        state: A.ctx ? A.ctx.state : "none",
        running: A.running(),
        voicesPlaying: voices.filter((v) => v.playing).length,
        voicesWaiting: voices.filter((v) => !v.playing && !v.paused).length,
        voicesDropped: A.dropped,
        clips: A.clips.size,
        buffersDecoded: A.decoded,
        voices,
      }, files);
    };
    return A;
  },

  vantor_audio_init__deps: ["$vantorAudio"],
  vantor_audio_init: function () { vantorAudio(); },

  vantor_audio_shutdown__deps: ["$vantorAudio"],
  vantor_audio_shutdown: function () {
    const A = vantorAudio();
    for (const v of A.voices.values()) A.halt(v);
    A.voices.clear();
    A.clips.clear();
    for (const l of A.listeners) l[0].removeEventListener(l[1], l[2], true);
    A.listeners = [];
    if (A.ctx) A.ctx.close();
    A.ctx = null;
  },

  vantor_audio_add_clip__deps: ["$vantorAudio"],
  vantor_audio_add_clip: function (clip, name, bytes, size, length) {
    const A = vantorAudio();
    A.clips.set(clip, { name: UTF8ToString(name), length, bytes: HEAPU8.slice(bytes, bytes + size), buffer: null, state: "bytes" });
  },

  vantor_audio_forget_clip__deps: ["$vantorAudio"],
  vantor_audio_forget_clip: function (clip) {
    const A = vantorAudio();
    const c = A.clips.get(clip);
    if (!c) return;
    A.voices.forEach((v, id) => {
      if (v.clip !== c) return;
      A.halt(v);
      A.voices.delete(id);
    });
    c.state = "forgotten";
    c.buffer = null;
    c.bytes = null;
    A.clips.delete(clip);
  },

  vantor_audio_start__deps: ["$vantorAudio"],
  vantor_audio_start: function (voice, clip, gain, loop, offset) {
    const A = vantorAudio();
    const c = A.clips.get(clip);
    if (!c) return;
    const v = { clip: c, gain, loop: !!loop, pos: offset, mark: A.clock(), paused: false, node: null, gainNode: null };
    A.voices.set(voice, v);
    A.tryStart(voice, v);
  },

  vantor_audio_gain__deps: ["$vantorAudio"],
  vantor_audio_gain: function (voice, gain) {
    const A = vantorAudio();
    const v = A.voices.get(voice);
    if (!v) return;
    v.gain = gain;
    if (v.gainNode) v.gainNode.gain.setTargetAtTime(gain, A.ctx.currentTime, 0.015);  // no click
  },

  vantor_audio_pause__deps: ["$vantorAudio"],
  vantor_audio_pause: function (voice, paused) {
    const A = vantorAudio();
    const v = A.voices.get(voice);
    if (!v || v.paused === !!paused) return;
    if (paused) {
      A.halt(v);
      v.pos = A.position(v);
      v.paused = true;
    } else {
      v.paused = false;
      v.mark = A.clock();
      A.tryStart(voice, v);
    }
  },

  vantor_audio_stop__deps: ["$vantorAudio"],
  vantor_audio_stop: function (voice) {
    const A = vantorAudio();
    const v = A.voices.get(voice);
    if (!v) return;
    A.halt(v);
    A.voices.delete(voice);
  },
});
