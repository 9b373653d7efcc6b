// GLSL ES 1.00 shader programs. Every program the runtime builds binds the vertex attributes to fixed
// locations, so any program can draw the renderer's vertices:
//   attribute vec2 a_position;  location 0, design points in world space (already transformed)
//   attribute vec4 a_color;     location 1, premultiplied colour, 0..1
//   attribute vec2 a_texCoord;  location 2
//   attribute float a_unit;     location 3, the texture unit a vertex samples (the renderer's own program)
// and the renderer sets, when present:
//   uniform mat4 u_projection;  design points of the current target to clip space
//   uniform sampler2D u_texture; texture unit 0
// Other uniforms (float, vec2, int) are stored on the program and applied each time it draws, so a custom
// render command can change them between two draws. Main thread only.
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class ShaderProgram {
public:
    enum Attribute { kPosition = 0, kColor = 1, kTexCoord = 2, kUnit = 3 };

    // The textured-and-coloured program (texture times vertex colour), shared by every sprite.
    static const std::shared_ptr<ShaderProgram>& standard();
    // A program from two source files found through the search paths. Null, with one log line naming the
    // file, when a file is missing or does not compile or link (the nodes using it draw nothing).
    static std::shared_ptr<ShaderProgram> createFromFiles(std::string_view vertexFile,
                                                          std::string_view fragmentFile);
    // The standard vertex shader with a fragment shader from a file (for effects that only change how the
    // picture is coloured). Null, logged, as createFromFiles.
    static std::shared_ptr<ShaderProgram> createWithStandardVertex(std::string_view fragmentFile);
    // A program from source text; `name` is used in log lines. Compiled at once when GL is ready, else on
    // first use (a failure then logs, unless `quiet`, and the program draws nothing).
    static std::shared_ptr<ShaderProgram> createFromSource(const std::string& name, std::string vertex,
                                                           std::string fragment, bool quiet = false);
    // The standard vertex shader's source: it also passes the vertex's texture unit on as `v_unit`.
    static const char* standardVertexSource();
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // The vertex shader's file (or the name given with the source).
    const std::string& getName() const { return name_; }

    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, Vec2 value);
    void setUniformInt(const std::string& name, int value);
    // The stored value, for inspection; false when never set (or set with another type).
    bool getUniformInt(const std::string& name, int& value) const;
    bool getUniformFloat(const std::string& name, float& value) const;
    bool getUniformVec2(const std::string& name, Vec2& value) const;

    // --- For the renderer ---------------------------------------------------------------------------------
    // Compiles if needed and makes the program current with its uniforms applied; false when it cannot
    // draw. `projection` is a column-major 4 x 4 matrix.
    bool use(const float* projection);
    bool isBroken() const { return broken_; }
    // Changes whenever what the program draws may change (a uniform set): with serial(), it tells a frame
    // that draws with this program from the last frame's.
    uint64_t revision() const { return revision_; }
    uint64_t serial() const { return serial_; }

private:
    ShaderProgram(std::string name, std::string vertex, std::string fragment);
    bool build();

    struct Uniform {
        std::string name;
        enum Kind { Float, Vec2f, Int } kind;
        float f[2];
        int i;
        int location = -2; // -2: not looked up yet
    };
    Uniform& uniform(const std::string& name);

    std::string name_, fragmentName_, vertexSource_, fragmentSource_;
    unsigned program_ = 0;
    bool broken_ = false;
    bool quiet_ = false;
    int projectionLocation_ = -1, textureLocation_ = -1;
    std::vector<Uniform> uniforms_;
    uint64_t revision_ = 0;
    const uint64_t serial_;
};

} // namespace rt
