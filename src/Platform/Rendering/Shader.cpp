/*
 * Compiles and links a vertex and fragment source into one GL program, owned by the Shader that
 * Create returns. Each step runs only if the one before it succeeded, so the log handed back
 * belongs to the first failure. Creating, using and destroying a Shader all call GL, so its
 * context must be current each time.
 */
#include "Platform/Rendering/Shader.h"

#include <GLES3/gl3.h>

namespace Engine {
namespace {

// GL's length counts the closing null, so returning through c_str() cuts the string there. The
// one-byte minimum keeps a valid buffer when there is no log.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.c_str();
}

// Returns 0 on failure, which GL never gives to a real shader; `log` is written only then.
GLuint Compile(GLenum stage, const char* source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = (stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<Shader> Shader::Create(const char* name, const char* vertexSource, const char* fragmentSource,
                                       std::string* error) {
    std::string log;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, log) : 0;
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            log = "link: " + InfoLog(program, true);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A linked program no longer needs its stages: deletion only flags them while attached, and
    // they go with the program.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    if (!program) {
        if (error) *error = std::string("Shader '") + name + "': " + log;
        return nullptr;
    }
    return std::unique_ptr<Shader>(new Shader(program));
}

GLint Shader::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

void Shader::Use() const { glUseProgram(_program); }

Shader::~Shader() {
    glDeleteProgram(_program);
}

} // namespace Engine
