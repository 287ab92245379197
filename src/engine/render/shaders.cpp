/*
 * Compiles and links GLSL programs, and holds the source text of the lit, shadow and sky programs.
 * The constructor does the whole build, so a program that exists is linked and ready, while a
 * failed stage or link throws with the driver's log. The lit vertex stage hands ambient and sun
 * light over separately, because the shadow found for each pixel may darken only the sun's part.
 * Uniform and varying names are plain text shared by both stages and by whoever sets them, so
 * rename them everywhere together. A current GL context is needed throughout, also for
 * destruction.
 */
#include "engine/render/shaders.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <vector>

namespace engine {

// The caller owns the shader returned. On failure the log is copied out first, since deleting the
// shader would take the log with it.
uint32_t CompileShader(uint32_t kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed character, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("a shader does not compile: ") + log.data());
    }
    return shader;
}

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    // Locations take effect at the link, so they must be bound before it. Fixed slots let one
    // vertex layout serve every program. A name the source lacks is ignored: the shadow stage has
    // only aPosition, the sky none of them.
    glBindAttribLocation(id_, 0, "aPosition");
    glBindAttribLocation(id_, 1, "aNormal");
    glBindAttribLocation(id_, 2, "aColor");
    glBindAttribLocation(id_, 3, "aUV");
    glLinkProgram(id_);
    // Still attached, the stages are only marked for deletion here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        // A constructor that throws never reaches the destructor, so the program is deleted by
        // hand.
        glDeleteProgram(id_);
        throw std::runtime_error(std::string("a shader program does not link: ") + log.data());
    }
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

// The glUniform calls write to the program in use, so call this before setting any.
void ShaderProgram::Use() const { glUseProgram(id_); }

// Asks GL once for each name and remembers the answer, -1 included. The locations stay valid
// because the program is never linked again. A variant may lack a uniform, as uTexture without
// TEXTURED; GL ignores a value set at -1.
int ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

namespace shaders {

// The lit program is built in variants: the lines that define TEXTURED, UNLIT, SHADOWED, SPECULAR
// and POINT_LIGHTS go after the first line of both stages. A CPU renderer shades both sides of a
// branch, so what a material does not use is left out of its program rather than skipped at run
// time. For the same reason the sun and the sky's light are worked out at the corners of each
// triangle, and for each pixel only what cannot be: the shadow, the picture, the fog, highlights
// and point lights.
const char* const kLitVertex = R"(#version 300 es
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
uniform vec4 uColor;
uniform bool uDoubleSided;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uFogDensity;
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUV;
out vec4 vAmbient;  // The surface's colour in the sky's light, and its alpha.
out vec3 vSun;      // Its colour in full sunlight.
out vec3 vFog;      // From the camera to the surface, in units of the fog's depth.
#ifdef TEXTURED
out vec2 vUV;
#endif
#ifdef SHADOWED
out vec3 vShadow;
#endif
#if defined(SPECULAR) || defined(POINT_LIGHTS)
out vec3 vWorld;
out vec3 vNormal;
#endif
#ifdef POINT_LIGHTS
out vec3 vAlbedo;
#endif

vec3 ToLinear(vec3 c) { return c * c; }

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 toEye = uCameraPosition - world.xyz;
    vec4 base = aColor * uColor;
    vec3 albedo = ToLinear(base.rgb);
    vFog = toEye * uFogDensity;
#ifdef UNLIT
    vAmbient = vec4(albedo, base.a);
    vSun = vec3(0.0);
#else
    vec3 n = normalize(uNormalMatrix * aNormal);
    // A two-sided surface is lit on the side the camera sees.
    if (uDoubleSided && dot(n, toEye) < 0.0) n = -n;
    vec3 ambient = mix(ToLinear(uAmbientGround), ToLinear(uAmbientSky), n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, -uSunDirection), 0.0);
    vAmbient = vec4(albedo * ambient, base.a);
    vSun = albedo * ToLinear(uSunColor) * diffuse;
#ifdef SHADOWED
    // Pushed out along the normal, so a surface does not shadow itself.
    vShadow = (uShadowMatrix * vec4(world.xyz + n * 0.04, 1.0)).xyz;
#endif
#if defined(SPECULAR) || defined(POINT_LIGHTS)
    vWorld = world.xyz;
    vNormal = n;
#endif
#ifdef POINT_LIGHTS
    vAlbedo = albedo;
#endif
#endif
#ifdef TEXTURED
    vUV = aUV;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
const int kMaxLights = 4;
uniform vec3 uEmissive;
uniform float uSpecular;
uniform float uShininess;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowStrength;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec4 uFogColor;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
in vec4 vAmbient;
in vec3 vSun;
in vec3 vFog;
#ifdef TEXTURED
in vec2 vUV;
#endif
#ifdef SHADOWED
in vec3 vShadow;
#endif
#if defined(SPECULAR) || defined(POINT_LIGHTS)
in vec3 vWorld;
in vec3 vNormal;
#endif
#ifdef POINT_LIGHTS
in vec3 vAlbedo;
#endif
out vec4 fragColor;

vec3 ToLinear(vec3 c) { return c * c; }

#ifdef SHADOWED
float Sunlit() {
    vec3 p = vShadow;  // Already in the shadow map's own unit cube.
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float d = uShadowTexel * 0.75;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z));
    return mix(1.0, lit * 0.25, uShadowStrength);
}
#endif

void main() {
#ifdef SHADOWED
    float shadow = Sunlit();
#else
    float shadow = 1.0;
#endif
    vec3 colour = vAmbient.rgb + vSun * shadow;
    float alpha = vAmbient.a;
#ifdef TEXTURED
    vec4 picture = texture(uTexture, vUV);
    colour *= ToLinear(picture.rgb);
    alpha *= picture.a;
#endif
#if defined(SPECULAR) || defined(POINT_LIGHTS)
    vec3 n = normalize(vNormal);
#endif
#ifdef POINT_LIGHTS
    vec3 light = vec3(0.0);
    for (int i = 0; i < kMaxLights; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLightPosition[i].xyz - vWorld;
        float fall = clamp(1.0 - length(d) / uLightPosition[i].w, 0.0, 1.0);
        light += uLightColor[i] * fall * fall * max(dot(n, normalize(d)), 0.0);
    }
#ifdef TEXTURED
    colour += vAlbedo * ToLinear(picture.rgb) * light;
#else
    colour += vAlbedo * light;
#endif
#endif
#ifdef SPECULAR
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 h = normalize(toEye - uSunDirection);
    colour += ToLinear(uSunColor) * uSpecular * pow(max(dot(n, h), 0.0), uShininess) * shadow;
#endif
    colour += ToLinear(uEmissive);
    float fog = 1.0 - exp(-dot(vFog, vFog));
    fragColor = vec4(mix(sqrt(max(colour, vec3(0.0))), uFogColor.rgb, fog * uFogColor.a), alpha);
}
)";

const char* const kShadowVertex = R"(#version 300 es
uniform mat4 uViewProjection;
uniform mat4 uModel;
in vec3 aPosition;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Writes no colour: the depth stored by the rasteriser is the whole result, but GLSL ES programs
// need a fragment stage to link.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Draw three vertices with no attributes: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), which
// covers the screen. Depth lands exactly on 1, so against a depth buffer cleared to 1 the
// comparison must accept equal values.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vClip;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vClip = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray runs between the pixel's points on the near and far planes. Below the horizon the
// ground colour is complete at up = -1/6, about 10 degrees down. Looking straight into the sun
// adds 0.35 + 2.0 = 2.35 times its colour and glow, before exposure and the cut at 1.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunGlow;
uniform float uExposure;
in vec2 vClip;
out vec4 fragColor;
void main() {
    vec4 near = uInverseViewProjection * vec4(vClip, -1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = dir.y;
    vec3 colour = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.6)) : mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
    float toSun = max(dot(dir, -uSunDirection), 0.0);
    colour += uSunColor * uSunGlow * (pow(toSun, 12.0) * 0.35 + pow(toSun, 400.0) * 2.0);
    fragColor = vec4(min(colour * uExposure, vec3(1.0)), 1.0);
}
)";

}  // namespace shaders

}  // namespace engine
