#pragma once

#include <GLES3/gl3.h>

#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/backend/GlShaderSources.h"

namespace render {

// A linked shader program with its uniform locations looked up once.
class GlProgram {
public:
    // Sources are complete shaders, version line included.
    [[nodiscard]] static std::unique_ptr<GlProgram> Build(const std::string& vertexSource,
                                                          const std::string& fragmentSource,
                                                          std::string& error);
    // Stands in for one that failed to build: its draws show nothing.
    [[nodiscard]] static std::unique_ptr<GlProgram> None() {
        return std::unique_ptr<GlProgram>(new GlProgram(0));
    }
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

// A program compiled the first time something is drawn with it, or earlier
// through Build: a start then waits only for the programs its first frame
// draws with. One that fails to compile says why once (through the reporter)
// and draws nothing.
class LazyGlProgram {
public:
    using Reporter = std::function<void(const std::string& error)>;

    LazyGlProgram() = default;
    LazyGlProgram(std::string name, std::function<ShaderPair()> sources, Reporter report)
        : name_(std::move(name)), sources_(std::move(sources)), report_(std::move(report)) {}

    GlProgram& operator*() { return Get(); }
    GlProgram* operator->() { return &Get(); }
    // Compiles it now unless that was done; true when this call did it.
    bool Build();
    bool built() const { return program_ != nullptr; }
    // Compiled again at its next use, from sources that changed.
    void Forget() { program_.reset(); }

private:
    GlProgram& Get() {
        Build();
        return *program_;
    }

    std::string name_;
    std::function<ShaderPair()> sources_;
    Reporter report_;
    std::unique_ptr<GlProgram> program_;
};

}  // namespace render
