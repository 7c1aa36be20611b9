#include "platform/render/backend/GlProgram.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace render {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length counts the closing zero and is 0 when there is no log; the one-byte minimum then
    // yields an empty string.
    std::vector<char> log(size_t(std::max(length, 1)), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return log.data();
}

// No status query here: each one waits for that compile to finish (in a
// browser, a round trip to its GPU process). The link's status covers both
// stages, and a failed stage's log still says why.
GLuint Compile(GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// Empty when the stage compiled, which lets GlProgram::Build try vertex, fragment and link in turn
// until one has something to say.
std::string CompileError(GLuint shader, const char* stage) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? std::string() : std::string(stage) + " shader: " + InfoLog(shader, false);
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(const std::string& vertexSource,
                                            const std::string& fragmentSource, std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = CompileError(vertex, "vertex");
        if (error.empty()) error = CompileError(fragment, "fragment");
        if (error.empty()) error = "link: " + InfoLog(program, true);
    }
    // Attached shaders are only marked here; GL frees them along with the program. The logs had to
    // be read before this.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (!ok) {
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(program));
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// A failure also leaves program_ set, so the report comes once and the broken sources are not
// compiled again until Forget.
bool LazyGlProgram::Build() {
    if (program_) return false;
    const ShaderPair sources = sources_();
    std::string error;
    program_ = GlProgram::Build(sources.vertex, sources.fragment, error);
    if (!program_) {
        if (report_) report_(name_ + " " + error);
        program_ = GlProgram::None();
    }
    return true;
}

GLint GlProgram::Location(const char* name) {
    if (!id_) return -1;  // a stand-in: setting nothing is right
    auto found = locations_.find(std::string_view(name));
    if (found == locations_.end()) {
        // A name the program lacks is cached as -1 too, so GL is asked once per name; GL ignores
        // writes to -1.
        found = locations_.emplace(name, glGetUniformLocation(id_, name)).first;
    }
    return found->second;
}

void GlProgram::Set(const char* name, int value) {
    glUniform1i(Location(name), value);
}
void GlProgram::Set(const char* name, float value) {
    glUniform1f(Location(name), value);
}
void GlProgram::Set(const char* name, const glm::vec2& value) {
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec3& value) {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec4& value) {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat4& value) {
    // No transpose: glm and GL both store matrices by column.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::SetArray(const char* name, const int* values, int count) {
    glUniform1iv(Location(name), count, values);
}
void GlProgram::SetArray(const char* name, const glm::vec4* values, int count) {
    // Takes the address of the first element, so values must hold at least one.
    glUniform4fv(Location(name), count, glm::value_ptr(values[0]));
}

}  // namespace render
