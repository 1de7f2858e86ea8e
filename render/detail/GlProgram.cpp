/*
 * Builds a GL program from two shader sources and remembers its uniform locations. Build compiles
 * both stages, links them and leaves id_ nonzero only on success; Uniform then fills the cache on
 * demand. The locations belong to one link, which is why Release, also the first step of Build,
 * drops them along with the program. The destructor frees no GL object, so Release must be called
 * while the context is current.
 */
#include "render/detail/GlProgram.hpp"

#include <vector>

#include "engine/core/Log.hpp"

namespace sky::detail {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the closing null, so 1 means an empty log.
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<std::size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// Returns 0 on failure, after logging; otherwise the caller owns the shader and has to delete it.
GLuint Compile(std::string_view name, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Renderer: the {} {} shader does not compile: {}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool GlProgram::Build(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource) {
    Release();
    name_ = std::string(name);
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // The fragment stage is not tried once the vertex stage has failed, so only the first error is
    // logged.
    GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // A shader attached to a program is only marked here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Renderer: the {} shaders do not link: {}", name, InfoLog(id_, true));
        // The log has to be read before this, as it goes with the program. The zero id keeps
        // Release from deleting it again.
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

void GlProgram::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    uniforms_.clear();
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = glGetUniformLocation(id_, name);
    // A location of -1 is cached too, so a missing name is asked of GL only once.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace sky::detail
