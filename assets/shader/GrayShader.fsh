// The sprite in gray tones: each texel's luminance (Rec. 601 weights) in all three channels, alpha kept.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main() {
    vec4 colour = v_fragmentColor * texture2D(u_texture, v_texCoord);
    float gray = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(gray, gray, gray, colour.a);
}
