#version 330 core
// A contact shadow: a disc on the ground, its polygon round the unit circle.
layout(location = 0) in vec2 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vPos;
void main() {
    vPos = aPos;
    gl_Position = uViewProj * uModel * vec4(aPos.x, 0.0, aPos.y, 1.0);
}
