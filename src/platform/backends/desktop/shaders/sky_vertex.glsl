#version 330 core
// The sky's gradient, worked out at the points of a coarse grid over the screen and blended between them: the
// same picture as per pixel for a gradient this smooth, at a fraction of the cost.
layout(location = 0) in vec2 aNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vColor;
out vec3 vDir;
void main() {
    vec3 dir = normalize(uForward + uRight * aNdc.x + uUp * aNdc.y);
    vDir = dir;
    if (dir.y >= 0.0)
        vColor = mix(uHorizon, uZenith, pow(dir.y, 0.55));
    else
        vColor = mix(uHorizon, uGround, pow(-dir.y, 0.35));
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
