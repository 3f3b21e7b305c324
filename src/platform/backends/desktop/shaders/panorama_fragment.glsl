#version 330 core
// A sky material's main texture, as a panorama around the camera.
in vec3 vDir;
uniform sampler2D uTex;
uniform vec3 uTint;
out vec4 oColor;
void main() {
    vec3 dir = normalize(vDir);
    float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
    float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.14159265 + 0.5;
    oColor = vec4(texture(uTex, vec2(u, v)).rgb * uTint, 1.0);
}
