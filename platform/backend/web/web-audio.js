// SPDX-License-Identifier: MIT
// The browser's sound, played by Web Audio on the browser's own audio thread: the
// page's thread mixes nothing, so a long frame never breaks the sound. Effects are
// decoded once into buffers; music streams from its WAV file in short buffers queued
// a few seconds ahead (a whole decoded track would hold 17 MB). The context is made
// on the player's first input (a page may not make sound before), is held while the
// page is hidden, and sleeps after two quiet seconds as the desktop's device does.
mergeInto(LibraryManager.library, {
  $OrvAudio__deps: ['$FS'],
  $OrvAudio: {
    ctx: null,
    buses: null,     // { fx, music }: gain nodes before the output
    clips: {},       // id -> { path, stream, pcm, buffer, decoding, failed }
    voices: {},      // id -> { clip, loop, gain, sources, stream state }
    nextClip: 1,
    nextVoice: 1,
    held: false,     // the page is hidden or the app asked for stillness
    asleep: false,   // nothing played for a while
    sleepTimer: 0,
    changing: false, // a suspend or resume is under way
    started: { effects: 0, music: 0 },  // sources started, for the page's tests
    SLEEP_MS: 2000,
    LATE_MS: 250,    // an effect starts this late at most
    CHUNK_S: 2,      // music is queued in buffers this long,
    AHEAD_S: 4,      // this far ahead of what is heard

    init: function () {
      Module.orvAudio = OrvAudio;
      // Only an input that lets the page start sound makes the context (one made without
      // it stays silent, and the browser warns); later inputs wake one the system stopped.
      const unlock = function () {
        if (navigator.userActivation && !navigator.userActivation.isActive) return;
        if (!OrvAudio.ctx && !OrvAudio.open()) return;
        // Within the input itself, as some browsers want.
        if (OrvAudio.ctx.state !== 'running' && OrvAudio.wanted()) OrvAudio.ctx.resume().then(OrvAudio.pumpAll, function () {});
      };
      ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (k) { document.addEventListener(k, unlock, true); });
    },
    open: function () {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return false;
      // At the sound files' rate the queued music buffers join sample for sample.
      try { OrvAudio.ctx = new Ctx({ sampleRate: 44100, latencyHint: 'interactive' }); } catch (e) { /* an older browser */ }
      if (!OrvAudio.ctx) {
        try { OrvAudio.ctx = new Ctx(); } catch (e) { return false; }
      }
      const ctx = OrvAudio.ctx;
      OrvAudio.buses = { fx: ctx.createGain(), music: ctx.createGain() };
      OrvAudio.buses.fx.connect(ctx.destination);
      OrvAudio.buses.music.connect(ctx.destination);
      for (const id in OrvAudio.clips) OrvAudio.prepare(OrvAudio.clips[id]);
      OrvAudio.startWaiting();
      OrvAudio.quiet();
      return true;
    },
    wanted: function () { return !OrvAudio.held && !OrvAudio.asleep; },
    // Running exactly when the page may be heard and something may play. One change at a
    // time: what was asked meanwhile is looked at again when it is done.
    apply: function () {
      const ctx = OrvAudio.ctx;
      if (!ctx || OrvAudio.changing) return;
      const want = OrvAudio.wanted();
      const p = want && ctx.state !== 'running' ? ctx.resume() : !want && ctx.state === 'running' ? ctx.suspend() : null;
      if (!p) return;
      OrvAudio.changing = true;
      p.then(function () { OrvAudio.changing = false; OrvAudio.pumpAll(); OrvAudio.apply(); },
             function () { OrvAudio.changing = false; });  // refused: the next input tries again
    },
    hold: function (on) {
      OrvAudio.held = !!on;
      OrvAudio.apply();
    },
    busy: function () {
      clearTimeout(OrvAudio.sleepTimer);
      OrvAudio.sleepTimer = 0;
      if (OrvAudio.asleep) { OrvAudio.asleep = false; OrvAudio.apply(); }
    },
    quiet: function () {
      if (Object.keys(OrvAudio.voices).length || OrvAudio.sleepTimer) return;
      OrvAudio.sleepTimer = setTimeout(function () {
        OrvAudio.sleepTimer = 0;
        if (Object.keys(OrvAudio.voices).length) return;
        OrvAudio.asleep = true;
        OrvAudio.apply();
      }, OrvAudio.SLEEP_MS);
    },
    exists: function (path) {
      try { return !!FS.lookupPath(path).node; } catch (e) { return false; }
    },
    // An effect's buffer, decoded by the browser off the page's thread.
    prepare: function (c) {
      const ctx = OrvAudio.ctx;
      if (!ctx || c.stream || c.buffer || c.decoding || c.failed) return;
      if (c.pcm) {
        const frames = Math.floor(c.pcm.length / c.channels);
        if (!frames) { c.failed = true; return; }
        c.buffer = ctx.createBuffer(c.channels, frames, c.rate);
        for (let ch = 0; ch < c.channels; ++ch) {
          const out = c.buffer.getChannelData(ch);
          for (let i = 0; i < frames; ++i) out[i] = c.pcm[i * c.channels + ch] / 32768;
        }
        c.pcm = null;
        return;
      }
      if (!OrvAudio.exists(c.path)) return;
      let bytes;
      try { bytes = FS.readFile(c.path); } catch (e) { return; }
      c.decoding = true;
      const done = function (buffer) { c.decoding = false; c.buffer = buffer; OrvAudio.startWaiting(); };
      const bad = function (e) { c.decoding = false; c.failed = true; OrvAudio.startWaiting(); console.error('Cannot load sound ' + c.path + ': ' + (e && e.message || 'not a sound the browser reads')); };
      // The callback form: older Safari has no promise from it.
      const p = ctx.decodeAudioData(bytes.buffer, done, bad);
      if (p && p.catch) p.catch(function () {});
    },
    // The page wrote a sound file: take it up.
    arrived: function (path) {
      for (const id in OrvAudio.clips) if (OrvAudio.clips[id].path === path) OrvAudio.prepare(OrvAudio.clips[id]);
      OrvAudio.startWaiting();
    },
    ready: function (c) { return c.stream ? OrvAudio.exists(c.path) : !!c.buffer; },
    // Looping voices asked for before the first input or their file wait; they start once both are there.
    startWaiting: function () {
      if (!OrvAudio.ctx) return;
      for (const id in OrvAudio.voices) {
        const v = OrvAudio.voices[id];
        if (!v.waiting) continue;
        if (v.clip.failed || performance.now() > v.until) OrvAudio.end(v);
        else if (OrvAudio.ready(v.clip)) { v.waiting = false; OrvAudio.begin(v); }
      }
    },
    play: function (clipId, loop, volume) {
      const c = OrvAudio.clips[clipId];
      if (!c || c.failed) return 0;
      OrvAudio.prepare(c);
      const can = OrvAudio.ctx && OrvAudio.ready(c);
      // An effect missed before the first input or its file is not worth playing late (music
      // is); one whose file is being decoded (the first time it plays) waits a moment.
      if (!can && !loop && !c.decoding) return 0;
      const id = OrvAudio.nextVoice++;
      const v = { id: id, clip: c, loop: !!loop, volume: volume, gain: null, sources: [], waiting: !can,
                  until: loop ? Infinity : performance.now() + OrvAudio.LATE_MS };
      OrvAudio.voices[id] = v;
      if (can) OrvAudio.begin(v);
      return id;
    },
    begin: function (v) {
      const ctx = OrvAudio.ctx;
      OrvAudio.busy();
      v.gain = ctx.createGain();
      v.gain.gain.value = v.volume;
      v.gain.connect(v.clip.stream ? OrvAudio.buses.music : OrvAudio.buses.fx);
      if (v.clip.stream) {
        if (!OrvAudio.openStream(v)) { OrvAudio.end(v); return; }
        v.next = 0;
        OrvAudio.pump(v);
        return;
      }
      const s = ctx.createBufferSource();
      s.buffer = v.clip.buffer;
      s.loop = v.loop;
      s.connect(v.gain);
      s.onended = function () { OrvAudio.end(v); };
      s.start();
      v.sources.push(s);
      ++OrvAudio.started.effects;
    },
    // The WAV file's layout: 16-bit PCM is what the page makes and streams.
    openStream: function (v) {
      const path = v.clip.path;
      const fail = function (why) { console.error('Cannot load music ' + path + ': ' + why); v.clip.failed = true; return false; };
      let f;
      try { f = FS.open(path, 'r'); } catch (e) { return fail('cannot open it'); }
      const size = FS.stat(path).size;
      const head = new Uint8Array(8);
      const dv = new DataView(head.buffer);
      const read = function (at, n) { return FS.read(f, head, 0, n, at) === n; };
      const tag = function () { return String.fromCharCode(head[0], head[1], head[2], head[3]); };
      let fmt = null, data = null;
      if (!read(0, 4) || tag() !== 'RIFF' || !read(8, 4) || tag() !== 'WAVE') { FS.close(f); return fail('not a WAV file'); }
      for (let at = 12; at + 8 <= size && !data;) {
        if (!read(at, 8)) break;
        const id = tag(), len = dv.getUint32(4, true);
        if (id === 'fmt ') {
          const b = new Uint8Array(16);
          FS.read(f, b, 0, 16, at + 8);
          const d = new DataView(b.buffer);
          fmt = { format: d.getUint16(0, true), channels: d.getUint16(2, true), rate: d.getUint32(4, true), bits: d.getUint16(14, true) };
        } else if (id === 'data') {
          data = { start: at + 8, bytes: Math.min(len, size - at - 8) };
        }
        at += 8 + len + (len & 1);
      }
      if (!fmt || !data || fmt.format !== 1 || fmt.bits !== 16 || fmt.channels < 1) { FS.close(f); return fail('not 16-bit PCM WAV'); }
      v.file = f;
      v.fmt = fmt;
      v.start = data.start;
      v.frames = Math.floor(data.bytes / (2 * fmt.channels));
      v.pos = 0;
      v.pending = 0;
      return v.frames > 0 || (FS.close(f), fail('no sound in it'));
    },
    // Queues the stream's next buffers up to AHEAD_S ahead, then looks again later. Each
    // piece goes to the browser's decoder as a small WAV file of its own, so even turning
    // samples into the player's format happens off the page's thread.
    pump: function (v) {
      const ctx = OrvAudio.ctx;
      if (!OrvAudio.voices[v.id] || !v.file) return;
      clearTimeout(v.timer);
      if (!v.next || v.next < ctx.currentTime) v.next = ctx.currentTime + 0.05;
      const ch = v.fmt.channels, rate = v.fmt.rate;
      while (v.next - ctx.currentTime < OrvAudio.AHEAD_S) {
        if (v.pos >= v.frames) {
          if (!v.loop) break;
          v.pos = 0;
        }
        const n = Math.min(Math.round(OrvAudio.CHUNK_S * rate), v.frames - v.pos);
        const wav = new Uint8Array(44 + n * ch * 2);
        const got = FS.read(v.file, wav, 44, n * ch * 2, v.start + v.pos * ch * 2);
        const frames = Math.floor(got / (2 * ch));
        if (frames === 0) { v.pos = v.frames; continue; }
        OrvAudio.header(wav, ch, rate, frames * ch * 2);
        const when = v.next;
        v.next += frames / rate;
        v.pos += frames;
        ++v.pending;
        const queue = function (buf) {
          --v.pending;
          if (!OrvAudio.voices[v.id]) return;
          const s = ctx.createBufferSource();
          s.buffer = buf;
          s.connect(v.gain);
          s.onended = function () {
            const k = v.sources.indexOf(s);
            if (k >= 0) v.sources.splice(k, 1);
            if (!v.loop && v.pos >= v.frames && !v.sources.length && !v.pending) OrvAudio.end(v);
          };
          s.start(Math.max(when, ctx.currentTime));
          v.sources.push(s);
          ++OrvAudio.started.music;
        };
        const bad = function () { --v.pending; console.error('Cannot play music ' + v.clip.path + ': the browser does not read its samples'); };
        const size = 44 + frames * ch * 2;
        const p = ctx.decodeAudioData(size === wav.length ? wav.buffer : wav.buffer.slice(0, size), queue, bad);
        if (p && p.catch) p.catch(function () {});
      }
      const wait = (v.next - ctx.currentTime - OrvAudio.AHEAD_S + OrvAudio.CHUNK_S) * 1000;
      v.timer = setTimeout(function () { OrvAudio.pump(v); }, Math.max(250, Math.min(2000, wait)));
    },
    // A 16-bit PCM WAV header for `bytes` of samples.
    header: function (wav, ch, rate, bytes) {
      const d = new DataView(wav.buffer);
      const tag = function (at, t) { for (let i = 0; i < 4; ++i) wav[at + i] = t.charCodeAt(i); };
      tag(0, 'RIFF'); d.setUint32(4, 36 + bytes, true); tag(8, 'WAVE');
      tag(12, 'fmt '); d.setUint32(16, 16, true); d.setUint16(20, 1, true); d.setUint16(22, ch, true);
      d.setUint32(24, rate, true); d.setUint32(28, rate * ch * 2, true); d.setUint16(32, ch * 2, true); d.setUint16(34, 16, true);
      tag(36, 'data'); d.setUint32(40, bytes, true);
    },
    pumpAll: function () {
      for (const id in OrvAudio.voices) if (OrvAudio.voices[id].file) OrvAudio.pump(OrvAudio.voices[id]);
    },
    end: function (v) {
      if (!OrvAudio.voices[v.id]) return;
      delete OrvAudio.voices[v.id];
      clearTimeout(v.timer);
      v.sources.forEach(function (s) { s.onended = null; try { s.stop(); } catch (e) { /* never started */ } s.disconnect(); });
      v.sources = [];
      if (v.gain) v.gain.disconnect();
      if (v.file) { FS.close(v.file); v.file = null; }
      OrvAudio.quiet();
    },
    // For the page's tests: how loud each bus is now (RMS, 0 = silence).
    level: function (bus) {
      if (!OrvAudio.ctx) return 0;
      const b = OrvAudio.buses[bus];
      if (!b.probe) { b.probe = OrvAudio.ctx.createAnalyser(); b.connect(b.probe); }
      const d = new Float32Array(b.probe.fftSize);
      b.probe.getFloatTimeDomainData(d);
      let sum = 0;
      for (let i = 0; i < d.length; ++i) sum += d[i] * d[i];
      return Math.sqrt(sum / d.length);
    },
  },

  orv_audio_init__deps: ['$OrvAudio'],
  orv_audio_init: function () { OrvAudio.init(); },
  orv_audio_clip__deps: ['$OrvAudio'],
  orv_audio_clip: function (path, stream) {
    const id = OrvAudio.nextClip++;
    OrvAudio.clips[id] = { path: UTF8ToString(path), stream: !!stream };
    OrvAudio.prepare(OrvAudio.clips[id]);
    return id;
  },
  orv_audio_pcm__deps: ['$OrvAudio'],
  orv_audio_pcm: function (pcm, count, channels, rate) {
    const id = OrvAudio.nextClip++;
    OrvAudio.clips[id] = { path: '', stream: false, pcm: HEAP16.slice(pcm >> 1, (pcm >> 1) + count), channels: channels, rate: rate };
    OrvAudio.prepare(OrvAudio.clips[id]);
    return id;
  },
  orv_audio_forget__deps: ['$OrvAudio'],
  orv_audio_forget: function (clip) {
    for (const id in OrvAudio.voices) if (OrvAudio.voices[id].clip === OrvAudio.clips[clip]) OrvAudio.end(OrvAudio.voices[id]);
    delete OrvAudio.clips[clip];
  },
  orv_audio_play__deps: ['$OrvAudio'],
  orv_audio_play: function (clip, loop, volume) { return OrvAudio.play(clip, loop, volume); },
  orv_audio_stop__deps: ['$OrvAudio'],
  orv_audio_stop: function (voice) { if (OrvAudio.voices[voice]) OrvAudio.end(OrvAudio.voices[voice]); },
  orv_audio_playing__deps: ['$OrvAudio'],
  orv_audio_playing: function (voice) { return OrvAudio.voices[voice] ? 1 : 0; },
  orv_audio_volume__deps: ['$OrvAudio'],
  orv_audio_volume: function (voice, volume) {
    const v = OrvAudio.voices[voice];
    if (!v) return;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = volume;
  },
  orv_audio_hold__deps: ['$OrvAudio'],
  orv_audio_hold: function (on) { OrvAudio.hold(on); },
});
