#pragma once
// A linked GLSL ES 3.00 program. Attribute locations come from layout qualifiers in the source; uniforms are
// looked up once, by the caller, when the program is made.
#include <memory>
#include <string>

#include "Platform/Rendering/GlTypes.h"

namespace Engine {

class Shader {
public:
    // nullptr with `error` holding the compiler's or linker's log, prefixed with `name`.
    static std::unique_ptr<Shader> Create(const char* name, const char* vertexSource,
                                          const char* fragmentSource, std::string* error);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    GLuint Program() const { return _program; }
    GLint Uniform(const char* name) const;
    void Use() const;

private:
    explicit Shader(GLuint program) : _program(program) {}
    GLuint _program;
};

} // namespace Engine
