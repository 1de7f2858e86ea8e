#pragma once
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace sky::detail {

// A linked vertex + fragment program with its uniform locations looked up
// once by name.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram() = default;  // Release() runs while the context is current

    // Compiles and links; on failure logs the compiler's words under `name`.
    bool Build(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource);
    void Release();
    void Use() const {
        glUseProgram(id_);
        ++uses_;
    }
    // Programs put to use since the start, for the frame profile's state changes.
    static long uses() { return uses_; }
    GLuint id() const { return id_; }
    // -1 when the program has no such (active) uniform.
    GLint Uniform(const char* name);

private:
    static inline long uses_ = 0;  // only grows: a frame reads the difference
    GLuint id_ = 0;
    std::string name_;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace sky::detail
