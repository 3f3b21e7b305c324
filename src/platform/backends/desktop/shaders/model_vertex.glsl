#version 330 core
// Models: light and fog worked out per vertex. The rasteriser is software, and a fragment that only samples and
// multiplies keeps a mission at full frame rate. Faceted shading takes one vertex's light for the whole
// triangle (flat interpolation), which is what gives primitive models their low-poly look.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: models of one mesh and material go to the rasteriser in one draw.
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMat;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec4 uUvRect;
uniform int uMode;  // 0 lit and faceted, 1 lit and smooth, 2 unlit
uniform vec3 uCamPos;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uDirCount;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
uniform vec2 uFogRange;
flat out vec4 vColor;
flat out vec3 vLightFlat;
out vec3 vLight;
out vec3 vPoints;
out float vFog;
out vec2 vUv;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vColor = iColor;
    vec3 light = vec3(1.0);
    vec3 points = vec3(0.0);
    if (uMode != 2) {
        vec3 n = normalize(iNormalMat * aNormal);
        light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        for (int i = 0; i < uDirCount; ++i) light += uDirColor[i] * max(dot(n, -uDirDir[i]), 0.0);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i].xyz - w.xyz;
            float dist = length(d);
            float a = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            points += uPointColor[i] * (a * a) * max(dot(n, d / max(dist, 1e-4)), 0.0);
        }
    }
    // Facets come from the sun and the sky; a lamp's pool of light stays round.
    vLightFlat = light;
    vLight = light;
    vPoints = points;
    vFog = uFogRange.y > uFogRange.x
               ? clamp((uFogRange.y - length(uCamPos - w.xyz)) / (uFogRange.y - uFogRange.x), 0.0, 1.0)
               : 1.0;
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    gl_Position = uViewProj * w;
}
