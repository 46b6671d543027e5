// A band of outlineColor, outlineSize texels wide, around the opaque pixels of a texture of textureSize texels;
// the texture itself is drawn over the band. Each fragment looks for coverage on two rings (the full radius and
// half of it, 16 directions each), so thin parts of the picture get their band too.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float outlineSize;
uniform vec3 outlineColor;
uniform vec2 textureSize;

const int kDirections = 16;
const float kTwoPi = 6.2831853;

void main() {
    vec4 colour = v_fragmentColor * texture2D(u_texture, v_texCoord);
    vec2 texel = 1.0 / max(textureSize, vec2(1.0));
    float around = 0.0;
    for (int i = 0; i < kDirections; ++i) {
        float angle = kTwoPi * float(i) / float(kDirections);
        vec2 direction = vec2(cos(angle), sin(angle)) * outlineSize * texel;
        around = max(around, texture2D(u_texture, v_texCoord + direction).a);
        around = max(around, texture2D(u_texture, v_texCoord + direction * 0.5).a);
    }
    float band = around * v_fragmentColor.a * (1.0 - colour.a);
    gl_FragColor = vec4(colour.rgb + outlineColor * band, colour.a + band);
}
