// SPDX-License-Identifier: MIT
// JS pieces the browser build's SDL needs but does not ask the linker for itself:
// SDL built outside emcc's own ports resumes its audio through these.
mergeInto(LibraryManager.library, {
  orv_web_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
  orv_web_keep: function () {},
});
