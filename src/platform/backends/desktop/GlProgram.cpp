/*
 * Compiles a vertex and a fragment shader, links them and remembers uniform locations by name.
 * build() replaces the held program only once the new one has linked, so a failed build leaves the
 * previous program and its locations in use. In the browser build, compile() swaps the desktop
 * version line for the web one first.
 */
#include "platform/backends/desktop/GlProgram.h"

#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {
#ifdef __EMSCRIPTEN__
// WebGL 2 speaks GLSL ES 3.00: the same language as the desktop's 3.30 core for what these shaders use, with
// precisions to state.
constexpr const char* kDesktopVersion = "#version 330 core";
// GLSL ES gives fragment shaders no default float precision, so it is stated here, after the
// version line that has to come first.
constexpr const char* kWebVersion = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#endif

// A shader's or a program's info log: GL reads both the same way, each through its own pair of calls.
template <class GetInt, class GetLog>
std::string infoLog(GLuint id, GetInt getInt, GetLog getLog) {
    GLint len = 0;
    getInt(id, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the closing zero. At least one zeroed char is kept, so an empty
    // log still reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
    getLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
#ifdef __EMSCRIPTEN__
    // Declared outside the if because source may point into it until glShaderSource has copied the
    // text.
    std::string web;
    if (std::strncmp(source, kDesktopVersion, std::strlen(kDesktopVersion)) == 0) {
        web = std::string(kWebVersion) + (source + std::strlen(kDesktopVersion));
        source = web.c_str();
    }
#endif
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " +
                infoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes, on
    // the failure path too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + infoLog(p, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    // Locations belong to the program they were asked from, so the old ones must not outlive it.
    uniforms_.clear();
    return true;
}

GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    // A missing uniform's -1 is stored as well, so it is not looked up again.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace engine
