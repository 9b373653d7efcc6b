// The floor of the sprite workload (bench/peers/README.md): the same quads, pixels and sampling as the
// runtimes draw, computed here directly and sent in one draw call a frame from one texture that holds the
// 20 pictures side by side, in a plain SDL2 window with a GLES2 context: what the pixels cost with nothing
// else around them. After WARMUP frames it prints "start", after FRAMES more "end", then waits for its
// standard input to close. SPRITES, WARMUP and FRAMES come from the environment.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kPictures = 20, kSide = 64, kWidth = 960, kHeight = 640;

// An empty variable counts as unset. Text that is not a number becomes 0 through atoi, which
// main() rejects for SPRITES.
int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// One corner of a quad, interleaved as the attribute pointers in main() expect: position at byte
// 0, colour at 8, texture coordinates at 12, 20 bytes in all. Positions are in pixels with y
// pointing up.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

} // namespace

int main() {
    const int count = fromEnvironment("SPRITES", 300), warmup = fromEnvironment("WARMUP", 30),
              frames = fromEnvironment("FRAMES", 300);
    // The indices are 16 bits wide and each sprite takes four vertices: 16384 sprites end at index
    // 65535, the highest that fits.
    if (count <= 0 || count * 4 > 65536) {
        std::fprintf(stderr, "SPRITES must be 1 to 16384\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("sprite floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window || !SDL_GL_CreateContext(window)) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    // No waiting for the display's refresh, which would otherwise cap the frame rate. It applies
    // to the current context, so it follows the context's creation.
    SDL_GL_SetSwapInterval(0);

    GLuint program = glCreateProgram();
    // Maps pixels of the 960 x 640 window to clip space: x = 0, 480, 960 become -1, 0, 1.
    glAttachShader(program, compile(GL_VERTEX_SHADER, R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position.x / 480.0 - 1.0, a_position.y / 320.0 - 1.0, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
})"));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
})"));
    // Bindings take effect at the next link, so they precede glLinkProgram. The numbers are the
    // ones given to glVertexAttribPointer below.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    glUseProgram(program);

    // The 20 pictures in a row, each with a border of its own colour so that smooth sampling at an edge
    // never reaches the neighbour.
    constexpr int kCell = kSide + 2;
    std::vector<uint8_t> rgba(static_cast<size_t>(kCell) * kPictures * kCell * 4);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell * kPictures; ++x) {
            // The whole 66-pixel cell, border included, gets the colour of picture t. Column 70
            // falls in cell 1: (50, 221, 67).
            int t = x / kCell;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kCell * kPictures + x) * 4];
            p[0] = static_cast<uint8_t>(40 + t * 10), p[1] = static_cast<uint8_t>(230 - t * 9),
            p[2] = static_cast<uint8_t>((t * 67) % 256), p[3] = 255;
        }
    GLuint texture;
    glGenTextures(1, &texture);
    // The sampler uniform is left at its initial 0, which matches the default texture unit this
    // binds to.
    glBindTexture(GL_TEXTURE_2D, texture);
    // At 1320 x 66 the sides are not powers of two. Core GLES2 samples such a texture only with
    // clamped edges and a filter without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kCell * kPictures, kCell, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());

    std::vector<uint16_t> indices;
    for (int i = 0; i < count; ++i) {
        // Two triangles share the quad's middle corners: sprite 2 uses vertices 8 to 11 as 8, 9,
        // 10 and 10, 9, 11.
        auto v = static_cast<uint16_t>(i * 4);
        for (int k : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<uint16_t>(v + k));
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                 GL_STATIC_DRAW);
    // The attribute pointers record the array buffer bound when they are set, so this comes first.
    // Both buffers stay bound for the loop, which refills the vertices but not the indices.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    // GL_TRUE scales the bytes 0 to 255 to 0 to 1 for the shader.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnable(GL_BLEND);
    // Blending for premultiplied colour: the vertices carry the opacity in all four channels, so
    // the shader's output is already multiplied by it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);

    std::vector<Vertex> vertices(static_cast<size_t>(count) * 4);
    for (int frame = 0; frame < warmup + frames; ++frame) {
        SDL_Event event;
        // Empties the event queue without acting on it, so the window system does not take the
        // program for hung.
        while (SDL_PollEvent(&event)) {
        }
        // Motion follows the frame number at 30 a second, not the clock, so each run draws the
        // same frames whatever its speed. The shift rises to 40 and falls back over 2 s; k goes
        // from 0 to 1 and back over 1.5 s. Frame 15 is t = 0.5: dx = 20, k = 0.67, opacity 136 and
        // half side about 36.3.
        double t = frame / 30.0, m = std::fmod(t, 2.0), p = std::fmod(t, 1.5);
        float dx = static_cast<float>(40 * (m <= 1 ? m : 2 - m));
        double k = p < 0.75 ? p / 0.75 : 1 - (p - 0.75) / 0.75;
        auto a = static_cast<uint8_t>(std::lround(255 - 178 * k));
        float half = static_cast<float>(kSide / 2 * (1 + 0.2 * k));
        for (int i = 0; i < count; ++i) {
            // The multipliers scatter the sprites in a repeatable way: sprite 1 stands at (390,
            // 423) before the shift. Centres reach at most x = 920 and y = 600, so even at the
            // largest half side of 38.4 a quad stays inside the window.
            float x = static_cast<float>(40 + (i * 7919) % 841) + dx,
                  y = static_cast<float>(40 + (i * 104729) % 561);
            // The added 1 skips the cell's border: picture 1 spans texels 67 to 131 of 1320.
            float u0 = static_cast<float>((i % kPictures) * kCell + 1) / (kCell * kPictures),
                  u1 = u0 + static_cast<float>(kSide) / (kCell * kPictures);
            float v0 = 1.f / kCell, v1 = v0 + static_cast<float>(kSide) / kCell;
            Vertex* q = &vertices[static_cast<size_t>(i) * 4];
            // v1 goes with the lower edge because the picture's first row is at v = 0 while y
            // points up.
            q[0] = {x - half, y - half, a, a, a, a, u0, v1};
            q[1] = {x + half, y - half, a, a, a, a, u1, v1};
            q[2] = {x - half, y + half, a, a, a, a, u0, v0};
            q[3] = {x + half, y + half, a, a, a, a, u1, v0};
        }
        glClear(GL_COLOR_BUFFER_BIT);
        // Giving the buffer a whole new store each frame lets the driver avoid waiting for a draw
        // that still reads the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        // With an element buffer bound, the last argument is an offset into it, so nullptr means
        // its start.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        SDL_GL_SwapWindow(window);
        // With the defaults, "start" follows frame 29 and "end" frame 329, each after its swap.
        // The flush matters when stdout is a pipe, where the lines would otherwise sit in the
        // buffer.
        if (frame + 1 == warmup) std::puts("start");
        if (frame + 1 == warmup + frames) std::puts("end");
        std::fflush(stdout);
    }
    // Keeps the process and its window alive after "end" until whoever started it closes the
    // input.
    while (std::getchar() != EOF) {
    }
    SDL_Quit();
    return 0;
}
