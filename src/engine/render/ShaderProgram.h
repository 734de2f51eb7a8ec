#pragma once
// A linked GL program built from one set of GLSL sources for both context kinds: only the
// #version line differs (330 core or 300 es); variants add #define lines after it.

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace sw {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure logs the GL info log and returns false.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, bool gles,
               const std::string& defines = {});
    bool ok() const { return program_ != 0; }
    GLuint id() const { return program_; }
    void use() const { glUseProgram(program_); }

    // Location of a uniform (cached; names are expected to be string literals).
    GLint uniform(const char* name);

    // The source as handed to GL, for tests and diagnostics.
    static std::string compose(const char* source, bool gles, const std::string& defines);

private:
    struct Cached {
        const char* name;
        GLint location;
    };
    GLuint program_ = 0;
    std::vector<Cached> cache_;
};

}  // namespace sw
