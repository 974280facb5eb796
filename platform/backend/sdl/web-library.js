// SPDX-License-Identifier: MIT
// JS pieces the browser build's SDL needs but does not ask the linker for itself:
// SDL built outside emcc's own ports resumes its audio through these.
mergeInto(LibraryManager.library, {
  orv_web_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
  orv_web_keep: function () {},
  // The next WebGL context keeps its drawing buffer between frames (what a frame leaves
  // undrawn stays as the last one drew it); SDL makes its context through EGL.
  orv_web_preserve_drawing_buffer__deps: ['$EGL'],
  orv_web_preserve_drawing_buffer: function () { EGL.contextAttributes.preserveDrawingBuffer = true; },
});
