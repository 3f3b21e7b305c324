// Models: one program per kind of draw, the kind's terms chosen by the defines put before this text (see
// ModelPrograms), so a fragment does only what its material needs: on a software rasteriser every term left out
// is work saved on every pixel. No #version here: it comes with the defines.
flat in vec4 vColor;
#if defined(FACETED)
flat in vec3 vLightFlat;
#elif defined(SMOOTH)
in vec3 vLight;
#endif
#ifdef POINTS
in vec3 vPoints;
#endif
#ifdef FOG
in float vFog;
uniform vec3 uFogColor;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
out vec4 oColor;
void main() {
#ifdef TEXTURED
    vec4 albedo = vColor * texture(uTex, vUv);
#else
    vec4 albedo = vColor;
#endif
#if defined(FACETED)
    vec3 light = vLightFlat;
#elif defined(SMOOTH)
    vec3 light = vLight;
#else
    vec3 light = vec3(1.0);
#endif
#ifdef POINTS
    light += vPoints;
#endif
    vec3 col = albedo.rgb * light;
#ifdef FOG
    col = mix(uFogColor, col, vFog);
#endif
    oColor = vec4(col, albedo.a);
}
