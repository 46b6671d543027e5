// The sprite's shape in black: locked planets, unknown collection entries and rewards not yet found.
// Colour channels are dropped; coverage (texture alpha times the node's opacity) is kept.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main() {
    float alpha = texture2D(u_texture, v_texCoord).a * v_fragmentColor.a;
    gl_FragColor = vec4(0.0, 0.0, 0.0, alpha);
}
