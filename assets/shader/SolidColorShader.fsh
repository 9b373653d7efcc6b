// Hit-test drawing: a solid red or blue carrying the picture's alpha, premultiplied like every other
// colour the renderer blends (so additive blending sums red, blue and alpha where two sprites overlap).
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform int u_color_red;
uniform int u_color_blue;

void main() {
    float alpha = texture2D(u_texture, v_texCoord).a;
    gl_FragColor = vec4(float(u_color_red) / 255.0 * alpha, 0.0, float(u_color_blue) / 255.0 * alpha, alpha);
}
