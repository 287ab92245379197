#include "engine/render/shaders.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <vector>

namespace engine {

uint32_t CompileShader(uint32_t kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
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
    glBindAttribLocation(id_, 0, "aPosition");
    glBindAttribLocation(id_, 1, "aNormal");
    glBindAttribLocation(id_, 2, "aColor");
    glBindAttribLocation(id_, 3, "aUV");
    glLinkProgram(id_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        glDeleteProgram(id_);
        throw std::runtime_error(std::string("a shader program does not link: ") + log.data());
    }
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

void ShaderProgram::Use() const { glUseProgram(id_); }

int ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

namespace shaders {

const char* const kLitVertex = R"(#version 300 es
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUV;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vColor = aColor;
    vUV = aUV;
    // Pushed out along the normal, so a surface does not shadow itself.
    vShadow = uShadowMatrix * vec4(world.xyz + vNormal * 0.04, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Built in variants: the lines that define TEXTURED, UNLIT, SHADOWED, SPECULAR and POINT_LIGHTS
// go after the first. A CPU renderer shades both sides of a branch, so what a material does not
// use is left out of its program rather than skipped at run time.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
const int kMaxLights = 4;
uniform vec4 uColor;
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
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFogColor;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec4 vShadow;
out vec4 fragColor;

vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToScreen(vec3 c) { return sqrt(max(c, vec3(0.0))); }

float Sunlit() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float d = uShadowTexel * 0.75;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z));
    return lit * 0.25;
}

void main() {
#ifdef TEXTURED
    vec4 base = vColor * uColor * texture(uTexture, vUV);
#else
    vec4 base = vColor * uColor;
#endif
    vec3 albedo = ToLinear(base.rgb);
#ifdef UNLIT
    vec3 colour = albedo;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toSun = -uSunDirection;
    float diffuse = max(dot(n, toSun), 0.0);
#ifdef SHADOWED
    float shadow = mix(1.0, Sunlit(), uShadowStrength);
#else
    float shadow = 1.0;
#endif
    vec3 ambient = mix(ToLinear(uAmbientGround), ToLinear(uAmbientSky), n.y * 0.5 + 0.5);
    vec3 light = ambient + ToLinear(uSunColor) * diffuse * shadow;
    vec3 highlight = vec3(0.0);
#ifdef SPECULAR
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 h = normalize(toSun + toEye);
    highlight = ToLinear(uSunColor) * uSpecular * pow(max(dot(n, h), 0.0), uShininess) * shadow;
#endif
#ifdef POINT_LIGHTS
    for (int i = 0; i < kMaxLights; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLightPosition[i].xyz - vWorld;
        float fall = clamp(1.0 - length(d) / uLightPosition[i].w, 0.0, 1.0);
        light += uLightColor[i] * fall * fall * max(dot(n, normalize(d)), 0.0);
    }
#endif
    vec3 colour = albedo * light + highlight;
#endif
    colour += ToLinear(uEmissive);
    vec3 screen = ToScreen(colour);
    float dist = length(uCameraPosition - vWorld) * uFogDensity;
    float fog = 1.0 - exp(-dist * dist);
    fragColor = vec4(mix(screen, uFogColor.rgb, fog * uFogColor.a), base.a);
}
)";

const char* const kShadowVertex = R"(#version 300 es
uniform mat4 uViewProjection;
uniform mat4 uModel;
in vec3 aPosition;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* const kSkyVertex = R"(#version 300 es
out vec2 vClip;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vClip = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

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
