/*
 * Builds GL programs from a vertex and a fragment shader and makes them current for drawing. The
 * factories all end in createFromSource(), which compiles at once if a context is in use;
 * otherwise the first use() does. build() runs to an end once, leaving either a linked program or
 * the broken mark. The setters only store values on the object, and use() sends them to GL.
 */
#include "render/ShaderProgram.h"

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "render/GL.h"
#include "render/Renderer.h"
#include "render/Serial.h"

namespace rt {

namespace {

// The texture unit is passed on for the renderer's multi-texture program; the others leave it unread.
const char* const kStandardVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute float a_unit;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump float v_unit;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_unit = a_unit;
}
)";

// GLSL ES gives floats no default precision in a fragment shader, so each varying states its own.
// Both factors are premultiplied and so is their product: a vertex colour of (0.5, 0.5, 0.5, 0.5)
// over an opaque red texel gives (0.5, 0, 0, 0.5).
const char* const kStandardFragment = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// The first line of a compiler's log, which names the fault.
std::string firstLine(const std::string& text) {
    size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// Returns 0, which GL never gives to a valid shader, with the log's first line in `error`; the
// failed shader is deleted here, so the caller has nothing to release.
unsigned compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        error = firstLine(info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

const std::shared_ptr<ShaderProgram>& ShaderProgram::standard() {
    // Made on the first call and kept for the rest of the process. If no context is in use by
    // then, the object is still made, and its first use() compiles it.
    static const std::shared_ptr<ShaderProgram> program =
        createFromSource("standard textured-and-coloured program", kStandardVertex, kStandardFragment);
    return program;
}

std::shared_ptr<ShaderProgram> ShaderProgram::createFromFiles(std::string_view vertexFileName,
                                                              std::string_view fragmentFileName) {
    const std::string vertexFile(vertexFileName), fragmentFile(fragmentFileName);
    FileUtils& files = FileUtils::instance();
    auto vertex = files.getStringFromFile(vertexFile);
    auto fragment = files.getStringFromFile(fragmentFile);
    // When both files are missing, the log line names only the vertex file.
    if (!vertex || !fragment) {
        log("%s: shader source not found; nodes drawn with it draw nothing",
            (!vertex ? vertexFile : fragmentFile).c_str());
        return nullptr;
    }
    auto program =
        createFromSource(vertexFile + " + " + fragmentFile, std::move(*vertex), std::move(*fragment));
    // Broken is known here only if a context was in use to compile with. Without one the program
    // is returned unbuilt, and a fault in its source shows at the first use().
    return program->isBroken() ? nullptr : program;
}

std::shared_ptr<ShaderProgram> ShaderProgram::createWithStandardVertex(std::string_view fragmentFileName) {
    const std::string fragmentFile(fragmentFileName);
    auto fragment = FileUtils::instance().getStringFromFile(fragmentFile);
    if (!fragment) {
        log("%s: shader source not found; nodes drawn with it draw nothing", fragmentFile.c_str());
        return nullptr;
    }
    // The fragment file serves as the program's name, so getName() returns it here.
    auto program = createFromSource(fragmentFile, kStandardVertex, std::move(*fragment));
    return program->isBroken() ? nullptr : program;
}

const char* ShaderProgram::standardVertexSource() {
    return kStandardVertex;
}

std::shared_ptr<ShaderProgram> ShaderProgram::createFromSource(const std::string& name, std::string vertex,
                                                               std::string fragment, bool quiet) {
    std::shared_ptr<ShaderProgram> program(new ShaderProgram(name, std::move(vertex), std::move(fragment)));
    // Set before build(), whose log lines depend on it.
    program->quiet_ = quiet;
    // Asks hasContext() and not isReady(), which would create a context left to be made on demand
    // just to compile a shader that may never draw.
    if (Renderer::instance().hasContext()) program->build();
    return program;
}

// Members are initialised in the order they are declared: name_ copies `name` before fragmentName_
// moves it away.
ShaderProgram::ShaderProgram(std::string name, std::string vertex, std::string fragment)
    : name_(name), fragmentName_(std::move(name)), vertexSource_(std::move(vertex)),
      fragmentSource_(std::move(fragment)), serial_(newRenderSerial()) {}

ShaderProgram::~ShaderProgram() {
    // Without a context there is no GL to call, and a destructor must not cause one to be made.
    if (program_ && Renderer::instance().hasContext()) glDeleteProgram(program_);
}

bool ShaderProgram::build() {
    // A failure is remembered, so a broken program does not compile and log again at each draw.
    if (program_ || broken_) return program_ != 0;
    std::string error;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource_, error);
    if (!vs) {
        broken_ = true;
        if (!quiet_) log("%s: vertex shader does not compile: %s", name_.c_str(), error.c_str());
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource_, error);
    if (!fs) {
        glDeleteShader(vs);
        broken_ = true;
        if (!quiet_) log("%s: fragment shader does not compile: %s", fragmentName_.c_str(), error.c_str());
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at link time, so they must be bound before glLinkProgram.
    // Binding a name the shader does not have is no error.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kUnit, "a_unit");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion; GL frees them when the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        glDeleteProgram(program);
        broken_ = true;
        if (!quiet_)
            log("%s + %s: shader program does not link: %s", name_.c_str(), fragmentName_.c_str(),
                firstLine(info).c_str());
        return false;
    }
    program_ = program;
    // Either location is -1 when the linked program has no such uniform, and use() then skips it.
    projectionLocation_ = glGetUniformLocation(program, "u_projection");
    textureLocation_ = glGetUniformLocation(program, "u_texture");
    return true;
}

// Finds the entry by name or adds one. The reference holds only until the next entry is added,
// since the vector may then move, so the setters use it at once.
ShaderProgram::Uniform& ShaderProgram::uniform(const std::string& name) {
    for (Uniform& u : uniforms_)
        if (u.name == name) return u;
    uniforms_.push_back({name, Uniform::Float, {0, 0}, 0});
    return uniforms_.back();
}

void ShaderProgram::setUniformFloat(const std::string& name, float value) {
    Uniform& u = uniform(name);
    // Raised even when the value set equals the stored one, so setting a uniform always counts as
    // a change.
    ++revision_;
    u.kind = Uniform::Float;
    u.f[0] = value;
}

void ShaderProgram::setUniformVec2(const std::string& name, Vec2 value) {
    Uniform& u = uniform(name);
    ++revision_;
    u.kind = Uniform::Vec2f;
    u.f[0] = value.x, u.f[1] = value.y;
}

void ShaderProgram::setUniformInt(const std::string& name, int value) {
    Uniform& u = uniform(name);
    ++revision_;
    u.kind = Uniform::Int;
    u.i = value;
}

bool ShaderProgram::getUniformInt(const std::string& name, int& value) const {
    // The kind must match too: after setUniformFloat("x", 1) this returns false for "x", as a name
    // has one entry with its latest kind. On false, `value` is left as it was.
    for (const Uniform& u : uniforms_)
        if (u.name == name && u.kind == Uniform::Int) return value = u.i, true;
    return false;
}

bool ShaderProgram::getUniformFloat(const std::string& name, float& value) const {
    for (const Uniform& u : uniforms_)
        if (u.name == name && u.kind == Uniform::Float) return value = u.f[0], true;
    return false;
}

bool ShaderProgram::getUniformVec2(const std::string& name, Vec2& value) const {
    for (const Uniform& u : uniforms_)
        if (u.name == name && u.kind == Uniform::Vec2f) return value = {u.f[0], u.f[1]}, true;
    return false;
}

bool ShaderProgram::use(const float* projection) {
    if (!build()) return false;
    // Must come before the glUniform calls, which write to the current program.
    glUseProgram(program_);
    if (projectionLocation_ >= 0) glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, projection);
    if (textureLocation_ >= 0) glUniform1i(textureLocation_, 0);
    // Stored values go out after the two built-in uniforms, so an int stored as u_texture replaces
    // the 0 sent above.
    for (Uniform& u : uniforms_) {
        // Looked up once, as the program is never linked again. A name the program lacks becomes
        // -1 and is skipped from then on without asking GL.
        if (u.location == -2) u.location = glGetUniformLocation(program_, u.name.c_str());
        if (u.location < 0) continue;
        switch (u.kind) {
        case Uniform::Float:
            glUniform1f(u.location, u.f[0]);
            break;
        case Uniform::Vec2f:
            glUniform2f(u.location, u.f[0], u.f[1]);
            break;
        case Uniform::Int:
            glUniform1i(u.location, u.i);
            break;
        }
    }
    return true;
}

} // namespace rt
