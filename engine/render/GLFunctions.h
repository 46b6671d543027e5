/*
 * Declares the part of OpenGL the renderer uses, built around one macro list of entry points. The
 * list is expanded once into the pointer members of Functions and again in load() into the lookups
 * that fill them, so a new entry gets both from one line. A table is loaded while its context is
 * current, then published with setCurrent(), and GL calls go through its members. Code that holds
 * GL object names compares generation() with a remembered value to learn whether they have died
 * with their context.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::gl {

// The GL types and constants the renderer uses, declared here so no system GL header is needed: every entry
// point is loaded at run time from whatever context the host made (desktop GL 2.1 or an EGL offscreen context).
using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLsizei = int;
using GLuint = unsigned int;
using GLfloat = float;
using GLchar = char;
using GLubyte = unsigned char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;

// Shares the value 0 with ZERO; which one is meant depends on the call it is used with.
constexpr GLenum NO_ERROR = 0;
// As blend factors, ZERO drops a term and ONE keeps it whole.
constexpr GLenum ZERO = 0;
constexpr GLenum ONE = 1;
// Every three indices make a separate triangle, so a quad needs six.
constexpr GLenum TRIANGLES = 0x0004;
constexpr GLenum SRC_ALPHA = 0x0302;
// Paired with SRC_ALPHA for straight alpha: a source alpha of 0.25 keeps 0.75 of what is already
// there. Colours already multiplied by alpha take ONE as the source factor instead.
constexpr GLenum ONE_MINUS_SRC_ALPHA = 0x0303;
// One byte per channel, so an RGBA pixel takes the 4 bytes that GLContext::readPixels allots.
constexpr GLenum UNSIGNED_BYTE = 0x1401;
// As an index type it reaches vertices 0 to 65535, so one draw call cannot address more than
// 65536.
constexpr GLenum UNSIGNED_SHORT = 0x1403;
constexpr GLenum FLOAT = 0x1406;
constexpr GLenum RGBA = 0x1908;
// Two channels per pixel, sampled as (L, L, L, A). It belongs to older GL such as 2.1 and is gone
// from core profiles.
constexpr GLenum LUMINANCE_ALPHA = 0x190A;
constexpr GLenum VENDOR = 0x1F00;
// The strings behind these names belong to GL, so GLContext copies them.
constexpr GLenum RENDERER = 0x1F01;
constexpr GLenum VERSION = 0x1F02;
constexpr GLenum SHADING_LANGUAGE_VERSION = 0x8B8C;
// The switches for Enable and Disable are state of the context and last until changed, so one
// drawing step can affect the next.
constexpr GLenum BLEND = 0x0BE2;
constexpr GLenum DEPTH_TEST = 0x0B71;
constexpr GLenum CULL_FACE = 0x0B44;
// Limits Clear as well as drawing, so a test left on would clear only part of the target.
constexpr GLenum SCISSOR_TEST = 0x0C11;
// Row alignment of uploads, 4 bytes by default: a row of three 2-byte pixels holds 6 bytes but GL
// would step 8, so tightly packed data needs 1.
constexpr GLenum UNPACK_ALIGNMENT = 0x0CF5;
// The same rule in the other direction, for rows written by ReadPixels.
constexpr GLenum PACK_ALIGNMENT = 0x0D05;
constexpr GLenum TEXTURE_2D = 0x0DE1;
// Units are numbered upwards from here, so ActiveTexture takes TEXTURE0 + n, while a sampler
// uniform takes the plain n.
constexpr GLenum TEXTURE0 = 0x84C0;
constexpr GLenum TEXTURE_MAG_FILTER = 0x2800;
// Has to be set for a texture without mipmaps, because the default filter expects them and the
// texture would count as incomplete.
constexpr GLenum TEXTURE_MIN_FILTER = 0x2801;
constexpr GLenum TEXTURE_WRAP_S = 0x2802;
constexpr GLenum TEXTURE_WRAP_T = 0x2803;
constexpr GLenum NEAREST = 0x2600;
constexpr GLenum LINEAR = 0x2601;
// Replaces the default of repeating, under which linear filtering at one edge blends in texels
// from the opposite edge.
constexpr GLenum CLAMP_TO_EDGE = 0x812F;
// The buffer bits are separate, so one Clear can take several joined with |; all three give
// 0x4500.
constexpr GLenum COLOR_BUFFER_BIT = 0x4000;
constexpr GLenum DEPTH_BUFFER_BIT = 0x0100;
constexpr GLenum STENCIL_BUFFER_BIT = 0x0400;
// VertexAttribPointer captures the buffer bound here at the time of that call, so bind first. Its
// pointer argument is then a byte offset into the buffer.
constexpr GLenum ARRAY_BUFFER = 0x8892;
// Read when DrawElements runs, whose last argument is then a byte offset: starting at the third
// UNSIGNED_SHORT index means 4.
constexpr GLenum ELEMENT_ARRAY_BUFFER = 0x8893;
// Usage values are hints about how often the data changes; they may affect speed but do not
// restrict what can be done with the buffer.
constexpr GLenum STATIC_DRAW = 0x88E4;
constexpr GLenum STREAM_DRAW = 0x88E0;
constexpr GLenum FRAGMENT_SHADER = 0x8B30;
constexpr GLenum VERTEX_SHADER = 0x8B31;
// CompileShader returns nothing, so failure shows only when this is queried through GetShaderiv.
// LINK_STATUS does the same for programs, through GetProgramiv.
constexpr GLenum COMPILE_STATUS = 0x8B81;
constexpr GLenum LINK_STATUS = 0x8B82;
// Includes the terminating null character, so it can size the log buffer as it is; 0 means there
// is no log.
constexpr GLenum INFO_LOG_LENGTH = 0x8B84;
// The framebuffer constants have the same values in the EXT extension, so they also suit entry
// points that were found under their EXT names.
constexpr GLenum FRAMEBUFFER = 0x8D40;
// Read through GetIntegerv, it lets code that draws off screen put the earlier binding back.
constexpr GLenum FRAMEBUFFER_BINDING = 0x8CA6;
// Any other status means the framebuffer cannot be drawn into as it is set up.
constexpr GLenum FRAMEBUFFER_COMPLETE = 0x8CD5;
constexpr GLenum COLOR_ATTACHMENT0 = 0x8CE0;
// Limits width and height separately, not their product.
constexpr GLenum MAX_TEXTURE_SIZE = 0x0D33;

// Each entry is X(result, name, parameters). The name leaves out the "gl" prefix, which load()
// adds for the lookup, and a function without parameters lists void so that the variadic part is
// never empty.
#define KOBORU_GL_FUNCTIONS(X)                                                                                         \
    X(const GLubyte*, GetString, GLenum)                                                                               \
    X(GLenum, GetError, void)                                                                                          \
    X(void, GetIntegerv, GLenum, GLint*)                                                                               \
    X(void, Viewport, GLint, GLint, GLsizei, GLsizei)                                                                  \
    X(void, Scissor, GLint, GLint, GLsizei, GLsizei)                                                                   \
    X(void, Enable, GLenum)                                                                                            \
    X(void, Disable, GLenum)                                                                                           \
    X(void, BlendFuncSeparate, GLenum, GLenum, GLenum, GLenum)                                                         \
    X(void, ClearColor, GLfloat, GLfloat, GLfloat, GLfloat)                                                            \
    X(void, Clear, GLbitfield)                                                                                         \
    X(void, Finish, void)                                                                                              \
    X(void, Flush, void)                                                                                               \
    X(void, PixelStorei, GLenum, GLint)                                                                                \
    X(void, ReadPixels, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)                                         \
    X(void, GenTextures, GLsizei, GLuint*)                                                                             \
    X(void, DeleteTextures, GLsizei, const GLuint*)                                                                    \
    X(void, BindTexture, GLenum, GLuint)                                                                               \
    X(void, ActiveTexture, GLenum)                                                                                     \
    X(void, TexImage2D, GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)                    \
    X(void, TexSubImage2D, GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)                 \
    X(void, TexParameteri, GLenum, GLenum, GLint)                                                                      \
    X(void, GenBuffers, GLsizei, GLuint*)                                                                              \
    X(void, DeleteBuffers, GLsizei, const GLuint*)                                                                     \
    X(void, BindBuffer, GLenum, GLuint)                                                                                \
    X(void, BufferData, GLenum, GLsizeiptr, const void*, GLenum)                                                       \
    X(void, DrawElements, GLenum, GLsizei, GLenum, const void*)                                                        \
    X(void, EnableVertexAttribArray, GLuint)                                                                           \
    X(void, VertexAttribPointer, GLuint, GLint, GLenum, GLboolean, GLsizei, const void*)                               \
    X(GLuint, CreateShader, GLenum)                                                                                    \
    X(void, ShaderSource, GLuint, GLsizei, const GLchar* const*, const GLint*)                                         \
    X(void, CompileShader, GLuint)                                                                                     \
    X(void, GetShaderiv, GLuint, GLenum, GLint*)                                                                       \
    X(void, GetShaderInfoLog, GLuint, GLsizei, GLsizei*, GLchar*)                                                      \
    X(void, DeleteShader, GLuint)                                                                                      \
    X(GLuint, CreateProgram, void)                                                                                     \
    X(void, AttachShader, GLuint, GLuint)                                                                              \
    X(void, BindAttribLocation, GLuint, GLuint, const GLchar*)                                                         \
    X(void, LinkProgram, GLuint)                                                                                       \
    X(void, GetProgramiv, GLuint, GLenum, GLint*)                                                                      \
    X(void, GetProgramInfoLog, GLuint, GLsizei, GLsizei*, GLchar*)                                                     \
    X(void, DeleteProgram, GLuint)                                                                                     \
    X(void, UseProgram, GLuint)                                                                                        \
    X(GLint, GetUniformLocation, GLuint, const GLchar*)                                                                \
    X(void, Uniform1i, GLint, GLint)                                                                                   \
    X(void, Uniform1f, GLint, GLfloat)                                                                                 \
    X(void, Uniform2f, GLint, GLfloat, GLfloat)                                                                        \
    X(void, Uniform3f, GLint, GLfloat, GLfloat, GLfloat)                                                               \
    X(void, Uniform4f, GLint, GLfloat, GLfloat, GLfloat, GLfloat)                                                      \
    X(void, UniformMatrix4fv, GLint, GLsizei, GLboolean, const GLfloat*)                                               \
    X(void, GenFramebuffers, GLsizei, GLuint*)                                                                         \
    X(void, DeleteFramebuffers, GLsizei, const GLuint*)                                                                \
    X(void, BindFramebuffer, GLenum, GLuint)                                                                           \
    X(void, FramebufferTexture2D, GLenum, GLenum, GLenum, GLuint, GLint)                                               \
    X(GLenum, CheckFramebufferStatus, GLenum)

// Entry points of the current context. Every member is non-null once load() has succeeded.
struct Functions {
// X(void, Clear, GLbitfield) becomes void (*Clear)(GLbitfield) = nullptr, so a member is called
// like a function: gl.Clear(mask).
#define KOBORU_GL_DECLARE(ret, name, ...) ret (*name)(__VA_ARGS__) = nullptr;
    KOBORU_GL_FUNCTIONS(KOBORU_GL_DECLARE)
#undef KOBORU_GL_DECLARE

    // Resolves every entry point with the given loader (SDL_GL_GetProcAddress); the framebuffer functions fall
    // back to their EXT names. False, naming the first missing function in missing, when one cannot be found.
    bool load(void* (*loader)(const char* name), std::string& missing);
};

// The function table of the context that is current, or null when no GL context exists. A context helper sets
// it on creation and clears it on destruction; each set starts a new generation, so GL names made under an
// earlier context are known to be gone.
const Functions* current();
// Keeps the pointer without copying the table, so the table must outlive its use here; null
// withdraws it.
void setCurrent(const Functions* functions);
// Store this beside a GL name when it is made. If the value differs later, drop the name without
// deleting it, since a new context may have given the same number to another object.
uint64_t generation();

} // namespace engine::gl
