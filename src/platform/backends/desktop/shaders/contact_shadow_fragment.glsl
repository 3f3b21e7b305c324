#version 330 core
in vec2 vPos;
uniform float uStrength;
out vec4 oColor;
void main() {
    float r2 = dot(vPos, vPos);
    float t = clamp(1.0 - r2, 0.0, 1.0);
    float a = uStrength * t * sqrt(t);  // t to the power 1.5, without the exp and log a pow costs
    oColor = vec4(0.0, 0.0, 0.0, a);
}
