// The page around the game: the stored folder, sound, speech, the answer inputs laid over the
// game's fields, the driver on window.lexitiles, and the service worker that keeps it offline.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const fieldLayer = document.getElementById('fields');
  const marks = {};

  function note(text) {
    const n = document.getElementById('note');
    n.textContent = text;
    n.hidden = false;
  }

  // ---- The stored folder: settings and records in IndexedDB, read before the game starts.
  const store = {
    busy: false,
    again: false,
    writes: 0,  // written back so far (the test reads it)
    sync() {
      ++store.writes;
      if (store.busy) { store.again = true; return; }
      store.busy = true;
      FS.syncfs(false, function (err) {
        if (err) console.error('LexiTiles: the store could not be written back', err);
        store.busy = false;
        if (store.again) { store.again = false; store.sync(); }
      });
    },
    syncing() { return store.busy || store.again; },
  };

  // ---- Sound: one AudioContext, started by the first touch or key (browsers start none
  // before a gesture).
  const audio = {
    ctx: null,
    buffers: new Map(),
    context() {
      if (!audio.ctx) {
        const AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) return null;
        audio.ctx = new AC();
      }
      return audio.ctx;
    },
    unlock() {
      const ctx = audio.context();
      if (ctx && ctx.state !== 'running') ctx.resume();
    },
    clip(id, samples, rate) {
      const ctx = audio.context();
      if (!ctx) return;
      const buffer = ctx.createBuffer(1, samples.length, rate);
      buffer.copyToChannel(new Float32Array(samples), 0);
      audio.buffers.set(id, buffer);
    },
    play(id, volume) {
      const ctx = audio.ctx, buffer = audio.buffers.get(id);
      if (!ctx || !buffer || ctx.state !== 'running') return;
      const src = ctx.createBufferSource();
      const gain = ctx.createGain();
      gain.gain.value = volume;
      src.buffer = buffer;
      src.connect(gain).connect(ctx.destination);
      src.start();
    },
  };
  for (const type of ['touchend', 'pointerup', 'keydown'])
    window.addEventListener(type, audio.unlock, {capture: true, passive: true});

  // ---- Speech: the page's own synthesis with an English voice, the asked accent first.
  const speech = {
    voices: [],
    load() { speech.voices = window.speechSynthesis ? speechSynthesis.getVoices() : []; },
    speak(text, lang, volume) {
      if (!window.speechSynthesis) return false;
      if (!speech.voices.length) speech.load();
      const tag = v => v.lang.replace('_', '-');
      const voice = speech.voices.find(v => tag(v) === lang) || speech.voices.find(v => tag(v).startsWith('en'));
      if (!voice) return false;
      speechSynthesis.cancel();
      const u = new SpeechSynthesisUtterance(text);
      u.voice = voice;
      u.lang = voice.lang;
      u.volume = volume;
      speechSynthesis.speak(u);
      return true;
    },
  };
  if (window.speechSynthesis) speechSynthesis.addEventListener('voiceschanged', speech.load);

  // ---- The answer inputs: real input elements over the game's fields, so the phone's keyboard
  // and its input methods work. The game's field keeps the text; the input mirrors it.
  const fields = {
    inputs: [],
    list: [],
    composing: false,
    moving: false,
    make(i) {
      const el = document.createElement('input');
      el.className = 'answer';
      el.type = 'text';
      el.autocomplete = 'off';
      el.setAttribute('autocorrect', 'off');
      el.setAttribute('autocapitalize', 'none');
      el.spellcheck = false;
      el.enterKeyHint = 'next';
      // A focus the page moves itself (Enter, Tab) is the game's own move: it hears the key.
      el.addEventListener('focus', () => { if (!fields.moving) Module._lexi_field_focus(i); keepInView(); });
      el.addEventListener('compositionstart', () => { fields.composing = true; });
      el.addEventListener('compositionend', () => { fields.composing = false; fields.send(i); });
      el.addEventListener('input', e => { if (!e.isComposing) fields.send(i); });
      el.addEventListener('keydown', e => {
        if (e.key !== 'Enter' && e.key !== 'Tab') return;
        e.preventDefault();
        const f = fields.list[i];
        Module._lexi_field_key(i, e.key === 'Tab' ? 1 : 0);
        // The game moves its caret the same way; the focus moves here at once, inside the key's
        // own event, so a phone keeps its keyboard up.
        const n = fields.list.length;
        if (e.key === 'Tab' || !(f && f.submit)) {
          const next = fields.inputs[(i + 1) % n];
          if (next && n > 1) {
            fields.moving = true;
            next.focus({preventScroll: true});
            fields.moving = false;
          }
        }
      });
      fieldLayer.appendChild(el);
      return el;
    },
    send(i) {
      const el = fields.inputs[i];
      Module.ccall('lexi_field_text', null, ['number', 'string'], [i, el.value]);
    },
    sync(list) {
      fields.list = list;
      list.forEach((f, i) => {
        const el = fields.inputs[i] || (fields.inputs[i] = fields.make(i));
        el.style.display = '';
        el.style.left = f.x + 'px';
        el.style.top = f.y + 'px';
        el.style.width = f.w + 'px';
        el.style.height = f.h + 'px';
        el.style.fontSize = Math.max(12, f.font) + 'px';
        el.style.padding = '0 ' + f.pad + 'px';
        el.style.borderRadius = f.radius + 'px';
        el.style.background = f.bg;
        el.style.color = f.fg;
        el.maxLength = f.limit;
        el.enterKeyHint = f.submit ? 'done' : 'next';
        if (el.value !== f.text && !fields.composing) el.value = f.text;
        if (f.focus && document.activeElement !== el) el.focus({preventScroll: true});
      });
      for (let i = list.length; i < fields.inputs.length; ++i) {
        const el = fields.inputs[i];
        if (document.activeElement === el) el.blur();
        el.style.display = 'none';
      }
      if (!list.some(f => f.focus) && fields.inputs.includes(document.activeElement)) document.activeElement.blur();
      keepInView();
    },
  };

  // While the keyboard covers part of the page, the stage slides up until the field in use
  // shows above it.
  function keepInView() {
    const vv = window.visualViewport;
    const el = document.activeElement;
    let shift = 0;
    if (vv && fields.inputs.includes(el)) {
      const current = new DOMMatrixReadOnly(getComputedStyle(stage).transform).m42;
      const r = el.getBoundingClientRect();
      const bottom = r.bottom - current + 8, visible = vv.offsetTop + vv.height;
      if (bottom > visible) shift = visible - bottom;
    }
    stage.style.transform = shift ? 'translateY(' + Math.round(shift) + 'px)' : '';
  }
  if (window.visualViewport) {
    visualViewport.addEventListener('resize', keepInView);
    visualViewport.addEventListener('scroll', keepInView);
  }
  // The phone's back button leaves a screen, as Escape does, instead of leaving the page: one
  // step of history is kept to catch it (added at the first touch: browsers pass over steps a
  // page adds before the player has done anything).
  const keepStep = () => {
    if (!history.state || !history.state.lexitiles) history.pushState({lexitiles: true}, '');
  };
  for (const type of ['touchend', 'pointerup', 'keydown'])
    window.addEventListener(type, keepStep, {capture: true, passive: true, once: true});
  window.addEventListener('popstate', () => {
    if (Module._lexi_back) Module._lexi_back();
    history.pushState({lexitiles: true}, '');
  });

  // The page itself never scrolls under a gesture or a focused input.
  window.addEventListener('scroll', () => window.scrollTo(0, 0));
  document.addEventListener('gesturestart', e => e.preventDefault());

  window.lexiPage = {
    store, audio, speech, fields,
    ready(what) {
      marks[what] = performance.now();
      if (what === 'nogl') note('This browser cannot show LexiTiles (it has no WebGL 2).');
      document.dispatchEvent(new CustomEvent('lexitiles-' + what));
    },
    marks,
  };

  // ---- The driver: the same commands and answers as `lexitiles --headless`.
  window.lexitiles = {
    send(line) { return Module.UTF8ToString(Module.ccall('lexi_send', 'number', ['string'], [String(line)])); },
    ready: false,
    marks,
  };
  document.addEventListener('lexitiles-frame', () => { window.lexitiles.ready = true; });

  window.Module = {
    canvas,
    preRun: [function () {
      // The stored folder is read in before main() opens the store.
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      Module.addRunDependency('lexitiles-store');
      FS.syncfs(true, function (err) {
        if (err) console.error('LexiTiles: the stored settings could not be read', err);
        Module.removeRunDependency('lexitiles-store');
      });
    }],
    print: text => console.log(text),
    printErr: text => console.warn(text),
    setStatus: () => {},
  };

  // ---- Offline: the service worker keeps every file of this build. A new build's worker
  // takes over on the next visit and the page starts again on its files.
  // It is registered once the game runs, so the files it keeps come from the browser's cache
  // instead of a second download.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    const hadController = !!navigator.serviceWorker.controller;
    document.addEventListener('lexitiles-frame', () => {
      navigator.serviceWorker.register('sw.js').catch(err => console.warn('LexiTiles: no offline copy', err));
    }, {once: true});
    navigator.serviceWorker.addEventListener('controllerchange', () => { if (hadController) location.reload(); });
  }
})();
