// Box blur of the picture: sampleNum x sampleNum taps spread over blurRadius pixels, for a picture of
// `resolution` pixels. Works on premultiplied colour, so blurred edges stay clean.
#ifdef GL_ES
precision mediump float;
#endif

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

// GLSL ES 1.00 loops need constant bounds: at most 15 taps a side.
const int kMaxTaps = 15;

void main() {
    vec4 sum = vec4(0.0);
    float taps = clamp(floor(sampleNum), 1.0, float(kMaxTaps));
    vec2 pixel = 1.0 / max(resolution, vec2(1.0));
    float step = taps > 1.0 ? 2.0 * blurRadius / (taps - 1.0) : 0.0;
    float count = 0.0;
    for (int i = 0; i < kMaxTaps; ++i) {
        if (float(i) >= taps) break;
        for (int j = 0; j < kMaxTaps; ++j) {
            if (float(j) >= taps) break;
            vec2 offset = vec2(-blurRadius + float(i) * step, -blurRadius + float(j) * step) * pixel;
            sum += texture2D(u_texture, v_texCoord + offset);
            count += 1.0;
        }
    }
    gl_FragColor = v_color * (sum / count);
}
