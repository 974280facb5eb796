// SPDX-License-Identifier: MIT
// Synthesizes the app's sounds off the page's main thread: effects first (a tap
// wants them soon), music last. Each file is posted back as it is done.
importScripts('orvalis-sounds.js');
const effects = ['Click1', 'Click2', 'Click3', 'Click4', 'Trash', 'Hint', 'Hint2', 'Succes', 'CubeError', 'CubeSelect',
                 'CubeDeselect', 'CubeDrawLine', 'CubeRemoveLine', 'LevelWon', 'LevelLost', 'BestTimeOver'];
OrvalisSounds().then((m) => {
  const sizePtr = m._malloc(4);
  const make = (kind, id, name) => {
    const p = m._orv_sound_make(kind, id, sizePtr);
    const size = m.HEAPU8[sizePtr] | m.HEAPU8[sizePtr + 1] << 8 | m.HEAPU8[sizePtr + 2] << 16 | m.HEAPU8[sizePtr + 3] << 24;
    if (!p) { postMessage({ error: 'cannot synthesize ' + name }); return; }
    const bytes = m.HEAPU8.slice(p, p + size);
    m._orv_sound_free(p);
    postMessage({ name, bytes }, [bytes.buffer]);
  };
  effects.forEach((e, i) => make(0, i, 'sfx_' + e + '.wav'));
  make(1, 1, 'music_1.wav');
  make(1, 2, 'music_2.wav');
  postMessage({ done: true });
});
