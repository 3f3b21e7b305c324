#version 330 core
// Two triangles that make the viewport's rectangle; the texture coordinates run 0 to 1 over it.
out vec2 vUv;
const vec2 kCorners[6] = vec2[](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
void main() {
    vec2 c = kCorners[gl_VertexID];
    vUv = c;
    gl_Position = vec4(c * 2.0 - 1.0, 0.0, 1.0);
}
