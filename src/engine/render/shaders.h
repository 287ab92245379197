#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

/// Compiles one shader stage (a GL shader kind); throws std::runtime_error with the log.
uint32_t CompileShader(uint32_t kind, const char* source);

/// A compiled and linked GLSL ES program with its uniforms looked up by name.
class ShaderProgram {
public:
    /// Throws std::runtime_error with the compiler's log.
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    /// -1 when the program has no such uniform.
    int Uniform(const char* name);

private:
    uint32_t id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

namespace shaders {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
}  // namespace shaders

}  // namespace engine
