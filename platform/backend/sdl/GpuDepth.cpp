// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/GpuDepth.h"

// SDL's own copy of the headers: the build needs no GL development package.
#define SDL_USE_BUILTIN_OPENGL_DEFINITIONS 1
#include <SDL_opengles2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/core/Log.h"

namespace orv::sdl {

// Draws coloured, depth-tested triangles into an SDL renderer's screen with one small shader
// program and one vertex buffer. For looks up the GL functions through SDL and has Build make the
// program and buffer, returning null if any step fails, so an object that exists is ready for
// Draw. Draw first settles SDL's own queue and state, then uploads the vertices and draws the
// solid ones before the blended ones. Between calls, sizeAt_ and bufferBytes_ remember what GL was
// last given, so unchanged work is skipped.
struct GpuDepth::Gl {
#define ORV_GL(name, type) type name = nullptr;
// The list is expanded twice with different meanings of ORV_GL: here into one null pointer per
// function, and in For into the lookups. A function added to the list gets both.
#define ORV_GL_ALL                                                              \
    ORV_GL(glGetIntegerv, PFNGLGETINTEGERVPROC)                                \
    ORV_GL(glEnable, PFNGLENABLEPROC)                                          \
    ORV_GL(glDisable, PFNGLDISABLEPROC)                                        \
    ORV_GL(glCreateShader, PFNGLCREATESHADERPROC)                              \
    ORV_GL(glShaderSource, PFNGLSHADERSOURCEPROC)                              \
    ORV_GL(glCompileShader, PFNGLCOMPILESHADERPROC)                            \
    ORV_GL(glGetShaderiv, PFNGLGETSHADERIVPROC)                                \
    ORV_GL(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                      \
    ORV_GL(glDeleteShader, PFNGLDELETESHADERPROC)                              \
    ORV_GL(glCreateProgram, PFNGLCREATEPROGRAMPROC)                            \
    ORV_GL(glAttachShader, PFNGLATTACHSHADERPROC)                              \
    ORV_GL(glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                  \
    ORV_GL(glLinkProgram, PFNGLLINKPROGRAMPROC)                                \
    ORV_GL(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                              \
    ORV_GL(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                            \
    ORV_GL(glUseProgram, PFNGLUSEPROGRAMPROC)                                  \
    ORV_GL(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                  \
    ORV_GL(glUniform2f, PFNGLUNIFORM2FPROC)                                    \
    ORV_GL(glGenBuffers, PFNGLGENBUFFERSPROC)                                  \
    ORV_GL(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                            \
    ORV_GL(glBindBuffer, PFNGLBINDBUFFERPROC)                                  \
    ORV_GL(glBufferData, PFNGLBUFFERDATAPROC)                                  \
    ORV_GL(glBufferSubData, PFNGLBUFFERSUBDATAPROC)                            \
    ORV_GL(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                \
    ORV_GL(glDepthFunc, PFNGLDEPTHFUNCPROC)                                    \
    ORV_GL(glDepthMask, PFNGLDEPTHMASKPROC)                                    \
    ORV_GL(glClearDepthf, PFNGLCLEARDEPTHFPROC)                                \
    ORV_GL(glClear, PFNGLCLEARPROC)                                            \
    ORV_GL(glDrawArrays, PFNGLDRAWARRAYSPROC)
    ORV_GL_ALL
#undef ORV_GL
    int sizeLoc = -1;
};

namespace {
constexpr GLuint kPosition = 0, kColor = 1;  // SDL's attribute slots, always on

// Positions come in pixels with y growing downwards and leave in GL's -1 to 1 range. On an 800 by
// 600 screen, (400, 0) becomes (0, 1) and (400, 600) becomes (0, -1). Depth 0 to 1 becomes -1 to
// 1, with 0 nearest. As w is 1, GL adds no perspective: the caller's points must be projected
// already.
const char* const kVertex =
    "uniform vec2 u_size;\n"
    "attribute vec3 a_position;\n"
    "attribute vec4 a_color;\n"
    "varying lowp vec4 v_color;\n"
    "void main() {\n"
    "  v_color = a_color;\n"
    "  gl_Position = vec4(a_position.x * 2.0 / u_size.x - 1.0, 1.0 - a_position.y * 2.0 / u_size.y,\n"
    "                     a_position.z * 2.0 - 1.0, 1.0);\n"
    "}\n";
const char* const kFragment =
    "varying lowp vec4 v_color;\n"
    "void main() { gl_FragColor = v_color; }\n";
}  // namespace

std::unique_ptr<GpuDepth> GpuDepth::For(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string(info.name) != "opengles2") return nullptr;
    std::unique_ptr<GpuDepth> g(new GpuDepth());
    g->gl_ = std::make_unique<Gl>();
    Gl& gl = *g->gl_;
    bool all = true;
// The lookup stands before "&& all", so it runs for each function even after one has failed.
#define ORV_GL(name, type) all = (gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name))) && all;
    ORV_GL_ALL
#undef ORV_GL
    if (!all) return nullptr;
    GLint depthBits = 0;
    gl.glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    if (depthBits < 16) {
        Log::Info("The screen has no depth buffer: depth views are drawn in software");
        return nullptr;
    }
    // When Build fails, g is destroyed on return, and the destructor deletes what Build had
    // already stored.
    if (!g->Build()) return nullptr;
    return g;
}

bool GpuDepth::Build() {
    Gl& gl = *gl_;
    auto shader = [&](GLenum kind, const char* src) -> GLuint {
        GLuint s = gl.glCreateShader(kind);
        // GLSL ES wants a default float precision in fragment shaders.
        const std::string text = std::string(kind == GL_FRAGMENT_SHADER ? "precision mediump float;\n" : "") + src;
        // The pointer is into text, which has to live until glShaderSource has copied it.
        const char* p = text.c_str();
        gl.glShaderSource(s, 1, &p, nullptr);
        gl.glCompileShader(s);
        GLint ok = 0;
        gl.glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            // Zero-filled and passed as one byte shorter, so the message ends in a zero however
            // long it is.
            char log[512] = {};
            gl.glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
            Log::Error(std::string("The depth view's shader does not compile: ") + log);
            gl.glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = shader(GL_VERTEX_SHADER, kVertex), fs = shader(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return false;
    GLuint p = gl.glCreateProgram();
    gl.glAttachShader(p, vs);
    gl.glAttachShader(p, fs);
    // Attribute slots take effect at linking, so they are bound before it. Using the slots SDL
    // keeps enabled is why Draw never enables an array itself.
    gl.glBindAttribLocation(p, kPosition, "a_position");
    gl.glBindAttribLocation(p, kColor, "a_color");
    gl.glLinkProgram(p);
    // The program still holds both shaders, so GL only marks them here and frees them along with
    // the program.
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint ok = 0;
    gl.glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("The depth view's shaders do not link");
        gl.glDeleteProgram(p);
        return false;
    }
    // Stored before the buffer is made, so that the destructor can delete the program if a later
    // step fails.
    program_ = p;
    gl.sizeLoc = gl.glGetUniformLocation(p, "u_size");
    GLuint b = 0;
    gl.glGenBuffers(1, &b);
    buffer_ = b;
    // GL gives location -1 for a uniform it does not find; Draw could not set the screen size
    // then.
    return buffer_ != 0 && gl.sizeLoc >= 0;
}

GpuDepth::~GpuDepth() {
    // The context may be gone already with its renderer; GL names die with it.
    if (!gl_ || !SDL_GL_GetCurrentContext()) return;
    if (buffer_) {
        GLuint b = buffer_;
        gl_->glDeleteBuffers(1, &b);
    }
    if (program_) gl_->glDeleteProgram(program_);
}

// The vertices form separate triangles, three in a row, with the solid ones first and the blended
// ones from opaqueCount on. False means that nothing was drawn and no state was changed. After
// true the renderer has no clip rectangle, so a caller that uses one must set it again.
bool GpuDepth::Draw(SDL_Renderer* r, const PixelRect& clip, const Renderer::DepthVertex* v, int count,
                    int opaqueCount) {
    if (SDL_GetRenderTarget(r) || count <= 0 || clip.w <= 0 || clip.h <= 0) return false;
    int w = 0, h = 0;
    SDL_Rect view{};
    SDL_RenderGetViewport(r, &view);
    // The shader maps pixels to the whole output, so a viewport that is shifted or smaller would
    // put the triangles in the wrong place.
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0 || view.x != 0 || view.y != 0 || view.w != w ||
        view.h != h)
        return false;
    SDL_Window* win = SDL_RenderGetWindow(r);
    if (!win) return false;
    // Asking GL for its state is slow in a browser, so SDL is brought into a state known
    // here instead: an empty triangle of its own, clipped, blended and untextured, is the
    // last thing it draws before the queue is flushed. The scissor is then the clip.
    SDL_Rect rc{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(r, &rc);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const SDL_Vertex none[3] = {{{float(clip.x), float(clip.y)}, {0, 0, 0, 0}, {0, 0}},
                                {{float(clip.x), float(clip.y)}, {0, 0, 0, 0}, {0, 0}},
                                {{float(clip.x), float(clip.y)}, {0, 0, 0, 0}, {0, 0}}};
    SDL_RenderGeometry(r, nullptr, none, 3, nullptr, 0);
    // Without the flush, SDL's queued drawing would reach GL after the triangles below and cover
    // them.
    SDL_RenderFlush(r);

    Gl& gl = *gl_;
    gl.glUseProgram(program_);
    // The uniform stays with the program, so it is set only when the size changes. 1280 by 720
    // gives the key 83886800; the initial -1 matches no size.
    if (sizeAt_ != w * 65536 + h) {
        gl.glUniform2f(gl.sizeLoc, float(w), float(h));
        sizeAt_ = w * 65536 + h;
    }
    // SDL binds its own buffer and sets its attribute pointers for each batch.
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const long bytes = long(count) * long(sizeof(Renderer::DepthVertex));
    // The buffer's storage only grows. After a draw of 300 vertices, one of 120 overwrites the
    // start, while one of 600 allocates anew.
    if (bytes > bufferBytes_) {
        gl.glBufferData(GL_ARRAY_BUFFER, bytes, v, GL_STREAM_DRAW);
        bufferBytes_ = bytes;
    } else {
        gl.glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, v);
    }
    const GLsizei stride = sizeof(Renderer::DepthVertex);
    // With a buffer bound, GL reads the last argument as a byte offset into it, not as an address.
    gl.glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(Renderer::DepthVertex, x)));
    // GL_TRUE scales the bytes, so 255 reaches the shader as 1.0.
    gl.glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             reinterpret_cast<const void*>(offsetof(Renderer::DepthVertex, rgba)));
    gl.glClearDepthf(1.0f);
    // The scissor limits the clear as well, so depth outside the clip is left alone. Clearing also
    // needs depth writes on, which is why the mask is set back after the blended pass.
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    gl.glEnable(GL_DEPTH_TEST);
    // Of two triangles at equal depth the first drawn stays, and a point at depth 1 fails against
    // the cleared value.
    gl.glDepthFunc(GL_LESS);
    gl.glDisable(GL_BLEND);
    // Rounded down to whole triangles: with 12 vertices and an opaqueCount of 10 this gives 9, and
    // the last triangle goes to the blended pass.
    const int opaque = std::clamp(opaqueCount, 0, count) / 3 * 3;
    if (opaque > 0) gl.glDrawArrays(GL_TRIANGLES, 0, opaque);
    // SDL's blending is the one wanted: straight alpha over, alpha added up.
    gl.glEnable(GL_BLEND);
    if (count - opaque >= 3) {
        // Blended triangles are hidden by solid ones in front but write no depth, so they do not
        // hide each other. They mix in the order given, which the caller has to choose.
        gl.glDepthMask(GL_FALSE);
        gl.glDrawArrays(GL_TRIANGLES, opaque, (count - opaque) / 3 * 3);
        gl.glDepthMask(GL_TRUE);
    }
    // Left on, the test would hold SDL's later batches against the depths drawn here.
    gl.glDisable(GL_DEPTH_TEST);
    // SDL's program goes back through SDL: with its context no longer current, its next
    // batch makes it current again and selects its program anew.
    SDL_GL_MakeCurrent(win, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    return true;
}

}  // namespace orv::sdl
