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
  // SDL asks whether its target is complete at every switch to a texture, and the answer
  // waits for the GPU to finish all it was given (tens of milliseconds on a busy phone).
  // SDL's targets of one size share one framebuffer and are all RGBA textures, so the
  // first complete answer of a framebuffer holds for the others.
  orv_web_remember_complete_targets__deps: ['$GL'],
  orv_web_remember_complete_targets: function () {
    const ctx = GL.currentContext && GL.currentContext.GLctx;
    if (!ctx || ctx.orvComplete) return;
    const complete = ctx.orvComplete = new Set();
    let bound = null;
    const bind = ctx.bindFramebuffer.bind(ctx), check = ctx.checkFramebufferStatus.bind(ctx);
    const drop = ctx.deleteFramebuffer.bind(ctx);
    ctx.bindFramebuffer = function (target, fb) { bound = fb; return bind(target, fb); };
    ctx.deleteFramebuffer = function (fb) { complete.delete(fb); return drop(fb); };
    ctx.checkFramebufferStatus = function (target) {
      if (bound && complete.has(bound)) return ctx.FRAMEBUFFER_COMPLETE;
      const status = check(target);
      if (bound && status === ctx.FRAMEBUFFER_COMPLETE) complete.add(bound);
      return status;
    };
  },
});
