#version 330 core
// The render scale's stretch: the scene's target, nearest texel.
in vec2 vUv;
uniform sampler2D uScene;
out vec4 oColor;
void main() { oColor = texture(uScene, vUv); }
