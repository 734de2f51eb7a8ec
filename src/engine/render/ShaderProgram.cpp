/*
 * Builds a GL program from a vertex and a fragment source and remembers its uniform locations.
 * Both stages get the same prefix, are compiled and then linked; the new program replaces the old
 * one only after the link succeeds, so a failed rebuild leaves the previous program and its
 * locations usable. A GL context must be current throughout, including at destruction of a built
 * program.
 */
#include "engine/render/ShaderProgram.h"

#include <cstring>

#include "engine/core/Log.h"

namespace sw {

namespace {

// Returns a shader the caller must delete, or 0 once the log is written and the failed shader
// freed.
GLuint compileStage(GLenum stage, const std::string& src, const char* name) {
    GLuint s = glCreateShader(stage);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint okFlag = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &okFlag);
    if (!okFlag) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::error("shader ", name, (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
                   " failed to compile: ", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_)
        glDeleteProgram(program_);
}

// The version line has to come first in GLSL, so the source must not carry its own. Non-empty
// defines must end in a newline, or the precision line would join the last one.
std::string ShaderProgram::compose(const char* source, bool gles, const std::string& defines) {
    std::string out = gles ? "#version 300 es\n" : "#version 330 core\n";
    out += defines;
    // Accepted by both languages; required by ES, where these types have no default precision.
    out += "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    out += source;
    return out;
}

bool ShaderProgram::build(const char* name, const char* vs, const char* fs, bool gles,
                          const std::string& defines) {
    GLuint v = compileStage(GL_VERTEX_SHADER, compose(vs, gles, defines), name);
    GLuint f = compileStage(GL_FRAGMENT_SHADER, compose(fs, gles, defines), name);
    if (!v || !f) {
        if (v)
            glDeleteShader(v);
        if (f)
            glDeleteShader(f);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Detached as well as deleted: a shader still attached lives on with its compiled form,
    // which the linked program no longer needs (about 0.5 MB a stage on a software GL).
    glDetachShader(p, v);
    glDetachShader(p, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint okFlag = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &okFlag);
    if (!okFlag) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::error("shader ", name, " failed to link: ", log);
        glDeleteProgram(p);
        return false;
    }
    if (program_)
        glDeleteProgram(program_);
    program_ = p;
    // Locations belong to one linked program and may differ in the next.
    cache_.clear();
    return true;
}

// Tries pointer equality first, which is cheap for repeated literals, then compares text. The
// cache keeps the pointer itself, so a name must stay alive and unchanged while cached.
GLint ShaderProgram::uniform(const char* name) {
    for (const auto& c : cache_)
        if (c.name == name)
            return c.location;
    for (const auto& c : cache_)
        if (std::strcmp(c.name, name) == 0)
            return c.location;
    // A name the program doesn't use yields -1, which is cached too, and glUniform calls ignore
    // it.
    GLint loc = glGetUniformLocation(program_, name);
    cache_.push_back({name, loc});
    return loc;
}

}  // namespace sw
