#pragma once

#include <GLES3/gl3.h>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace render {

// A linked shader program with its uniform locations looked up once.
class GlProgram {
public:
    // Sources are complete shaders, version line included.
    [[nodiscard]] static std::unique_ptr<GlProgram> Build(const std::string& vertexSource,
                                                          const std::string& fragmentSource,
                                                          std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    // Setters ignore uniforms the compiler removed as unused.
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const glm::vec2& value);
    void Set(const char* name, const glm::vec3& value);
    void Set(const char* name, const glm::vec4& value);
    void Set(const char* name, const glm::mat4& value);
    // Arrays from their first element on.
    void SetArray(const char* name, const int* values, int count);
    void SetArray(const char* name, const glm::vec4* values, int count);

private:
    explicit GlProgram(GLuint id) : id_(id) {}
    GLint Location(const char* name);

    // Looked up by the name as given, without making a string each time.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    GLuint id_;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace render
