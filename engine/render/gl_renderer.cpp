/*
 * Draws a camera's items with OpenGL 3.3 in few draw calls. A pass clears its target, gathers the
 * lights and turns the items into commands: they are culled, given a level of detail and lights,
 * sorted, and then instanced, merged or replaced by sphere impostors. Instances and streamed
 * vertices are uploaded next, and the opaque commands, the sky and the transparent commands follow
 * in that order. GPU copies are cached between frames, and the last GL state is remembered to skip
 * repeated calls. A frame runs from beginFrame through the cameras to endFrame.
 */
#include "engine/render/gl_renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/system_info.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"

namespace engine::render {

namespace {

// Lights of a frame (directional ones first, then the nearest to the camera), and the
// most of them that light one item: those that reach it, strongest first.
constexpr int kMaxLights = 32;
// Tied to the four bytes of DrawItem::lights, which lightSet copies into one 32-bit number, and to
// LIGHTS 4 in the generic shader. A change here has to be made in those places too. It also sizes
// the table of program variants.
constexpr int kLightsPerItem = 4;
// Four bytes of 255 read as one number, which comes out the same in either byte order. It equals
// the light set of an item whose lights were not chosen, so unlit items share one set and are not
// split into groups by light.
constexpr std::uint32_t kNoLights = 0xffffffffu;  // a set of lights (see lightSet) with none
// Meshes up to this many vertices are merged with others of their material into one buffer.
constexpr int kMergeVertexLimit = 2048;

// The vertex stage of every mesh draw. A vertex-lit program (VERTEX_LIT, with the lighting's
// shade() ahead of it) lights each vertex too: the light that falls on the surface and its
// glow (highlight and emission), which the fragment stage only applies to its colour.
const char* kVertexBody = R"(
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec4 aColor;
layout(location=3) in vec2 aUV;
layout(location=4) in vec4 iM0;
layout(location=5) in vec4 iM1;
layout(location=6) in vec4 iM2;
layout(location=7) in vec4 iM3;
layout(location=8) in vec4 iTint;
layout(location=9) in vec3 iN0;
layout(location=10) in vec3 iN1;
layout(location=11) in vec3 iN2;
uniform mat4 uViewProj;
uniform vec4 uMainST;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
#if VERTEX_LIT
out vec3 vLight;
out vec3 vGlow;
#endif
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(iN0, iN1, iN2) * aNormal;
    vColor = aColor * iTint;
    vUV = aUV * uMainST.xy + uMainST.zw;
    gl_Position = uViewProj * w;
#if VERTEX_LIT
    vec3 V = normalize(uEye - vWorld);
    vec3 N = dot(vNormal, vNormal) < 1e-12 ? V : normalize(vNormal);
    vGlow = shade(vec3(0.0), vWorld, N, V);
    vLight = shade(vec3(1.0), vWorld, N, V) - vGlow;
#endif
}
)";
// Used by the unlit, video and per-pixel lit programs. The vertex-lit ones put their own head and
// the lighting in front of the same body, because that branch calls shade() and reads uEye, which
// the lighting declares.
const std::string kVertex = std::string("#version 330 core\n#define VERTEX_LIT 0\n") + kVertexBody;

// Unlit surfaces, with their texture (TEXTURED) or only their colour, and (VIDEO) video
// pictures with their brightness, contrast and saturation.
const char* kUnlitFragment = R"(
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uMainTex;
uniform vec3 uBCS;
out vec4 frag;
void main() {
#if TEXTURED
    vec4 c = texture(uMainTex, vUV);
#else
    vec4 c = vec4(1.0);
#endif
#if VIDEO
    vec3 rgb = c.rgb * uBCS.x;
    float luma = dot(rgb, vec3(0.2126, 0.7152, 0.0722));
    rgb = mix(vec3(luma), rgb, uBCS.z);
    rgb = (rgb - 0.5) * uBCS.y + 0.5;
    c.rgb = clamp(rgb, 0.0, 1.0);
#endif
    frag = c * vColor;
}
)";

// The lighting of lit surfaces: hemispheric ambient, and the draw's own lights (diffuse
// and a Blinn highlight); point lights fade out to nothing at their range. The lights of a
// draw are its own uniforms, the directional ones first. Each program is made for a number of
// directional lights and of point lights (DIRECTIONAL, POINTS) and with or without the
// highlight (SPECULAR, for glossy materials): a pixel pays for no light its surface is out of
// range of, for no distance of a directional light, and a matte one for no highlight. The
// program that any draw can fall back to (GENERIC) asks each of four lights what it is.
const char* kLighting = R"(
#if GENERIC
#define LIGHTS 4
#else
#define LIGHTS (DIRECTIONAL + POINTS)
#endif
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];    // a point light's place (w 1), or a directional one's direction (w 0)
uniform vec4 uLightColor[LIGHTS];  // colour times intensity, and one over a point light's range squared
#endif
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uEye;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uShine;  // the highlight's sharpness (2 to 2048 by the gloss), times log2(e)
vec3 shade(vec3 albedo, vec3 world, vec3 N, vec3 V) {
    vec3 amb = mix(uAmbEquator, N.y >= 0.0 ? uAmbSky : uAmbGround, abs(N.y));
    vec3 diff = vec3(0.0);
    vec3 spec = vec3(0.0);
#if LIGHTS > 0
    for (int k = 0; k < LIGHTS; ++k) {
        vec3 L;
        float att = 1.0;
#if GENERIC
        bool directional = uLightPos[k].w == 0.0;
#else
        bool directional = k < DIRECTIONAL;
#endif
        if (directional) {
            L = -uLightPos[k].xyz;
        } else {
            vec3 d = uLightPos[k].xyz - world;
            float d2 = dot(d, d);
            L = d * inversesqrt(max(d2, 1e-10));
            float x2 = d2 * uLightColor[k].a;  // the distance over the range, squared
            float fade = clamp(1.0 - x2, 0.0, 1.0);
            att = fade * fade / (1.0 + 5.0 * x2);
        }
        float nl = max(dot(N, L), 0.0);
        diff += uLightColor[k].rgb * nl * att;
#if SPECULAR
        // The highlight x^s (x the cosine of the half angle) as e^(s (x - 1)): the same at its
        // peak, a little wider in a faint tail (by less than half a step of a channel), at half
        // the cost of a power.
        if (nl > 0.0) spec += uLightColor[k].rgb * exp2(uShine * (max(dot(N, normalize(L + V)), 0.0) - 1.0)) * att * uGloss * 0.25;
#endif
    }
#endif
    return albedo * (amb + diff) + spec + uEmission;
}
)";

// A lit surface's own colour: its vertex colour, times its texture where it has one.
const char* kSurfaceAlbedo = R"(
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uMainTex;
vec4 surfaceAlbedo() {
#if TEXTURED
    return texture(uMainTex, vUV) * vColor;
#else
    return vColor;
#endif
}
)";

// A mesh without normals arrives here with zero vectors, which cannot be normalised; such a
// surface is lit as if it faced the eye. Back faces turn their normal round, so both sides of a
// material drawn without culling are lit from the side that is seen.
const char* kLitFragmentMain = R"(
in vec3 vWorld;
in vec3 vNormal;
out vec4 frag;
void main() {
    vec4 albedo = surfaceAlbedo();
    vec3 V = normalize(uEye - vWorld);
    vec3 N = vNormal;
    if (dot(N, N) < 1e-12) N = V; else N = normalize(N);
    if (!gl_FrontFacing) N = -N;
    frag = vec4(shade(albedo.rgb, vWorld, N, V), albedo.a);
}
)";

// A vertex-lit surface: its colour (and texture) under the light its vertices were given. Its
// faces are lit as seen from their front.
const char* kVertexLitFragment = R"(
in vec3 vLight;
in vec3 vGlow;
out vec4 frag;
void main() {
    vec4 albedo = surfaceAlbedo();
    frag = vec4(albedo.rgb * vLight + vGlow, albedo.a);
}
)";

// Spheres drawn as quads that face the eye, each pixel shaded as the point of the sphere it
// sees (with that point's depth): a far or small sphere costs two triangles and looks as
// round as a fine mesh. The quad is as large as the sphere's outline seen from the eye.
// The quads are made on the CPU into one buffer (so that thousands of them are one draw):
// per corner its place, the sphere's centre (in the normal), its radius (in the first uv)
// and the sphere's colour.
const char* kImpostorVertex = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec4 aColor;
layout(location=3) in vec2 aUV;
uniform mat4 uViewProj;
out vec3 vWorld;
flat out vec3 vCentre;
flat out float vRadius;
flat out vec4 vColor;
void main() {
    vWorld = aPos;
    vCentre = aNormal;
    vRadius = aUV.x;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Intersects the pixel's ray with the sphere. With the eye at the origin and a sphere of radius 1
// centred 5 units ahead, the middle ray has tc 5 and h 1, so it hits at 4. A negative h means the
// ray misses, and the quad's corners are dropped that way. In an orthographic view the ray runs
// along the view direction and starts four radii before the quad, ahead of the sphere.
const char* kImpostorFragmentMain = R"(
#ifdef GL_ARB_conservative_depth
layout(depth_greater) out float gl_FragDepth;
#endif
in vec3 vWorld;
flat in vec3 vCentre;
flat in float vRadius;
flat in vec4 vColor;
uniform mat4 uViewProj;
uniform vec3 uViewForward;
uniform int uOrtho;
uniform int uLitMode;
out vec4 frag;
void main() {
    vec3 rd = uOrtho != 0 ? uViewForward : normalize(vWorld - uEye);
    vec3 ro = uOrtho != 0 ? vWorld - uViewForward * (4.0 * vRadius) : uEye;
    // The ray's nearest approach to the centre, then back to the surface.
    float tc = dot(vCentre - ro, rd);
    vec3 q = ro + rd * tc - vCentre;
    float h = vRadius * vRadius - dot(q, q);
    if (h < 0.0) discard;
    vec3 p = ro + rd * (tc - sqrt(h));
    vec3 N = (p - vCentre) / vRadius;
    vec4 clip = uViewProj * vec4(p, 1.0);
    gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
    vec3 V = uOrtho != 0 ? -uViewForward : normalize(uEye - p);
    vec3 rgb = uLitMode != 0 ? shade(vColor.rgb, p, N, V) : vColor.rgb;
    frag = vec4(rgb, vColor.a);
}
)";

// The sky: one full-screen triangle at the far plane, drawn where nothing opaque covers it.
// The view ray of each corner is made in the vertex stage, homogeneous (linear across the
// screen, so its interpolation is exact); a pixel only normalises it. Each kind of sky is its
// own program (a panorama's branch costs a gradient sky nothing), and a solid sky is no pass
// at all but the colour the view is cleared to.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uEye;
noperspective out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = (far.xyz - uEye * far.w) * sign(far.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient blends from the horizon by the height of the ray, faster below than above: at a
// height of 0.25 the sky has a share of about 0.44, and at -0.25 the ground has about 0.62. In the
// panorama an unturned ray along +z reads the middle column (u 0.5), and one straight up reads the
// top edge (v 1).
const char* kSkyFragment = R"(
noperspective in vec3 vDir;
uniform vec4 uSky;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform float uExposure;
uniform vec2 uTurn;  // the cosine and sine of the panorama's turn about the vertical
uniform sampler2D uMainTex;
out vec4 frag;
void main() {
    vec3 dir = vDir * inversesqrt(dot(vDir, vDir));
#ifdef PANORAMIC
    vec3 d = vec3(uTurn.x * dir.x - uTurn.y * dir.z, dir.y, uTurn.y * dir.x + uTurn.x * dir.z);
    float u = 0.5 + atan(d.x, d.z) / 6.28318530718;
    float v = 0.5 + asin(clamp(d.y, -1.0, 1.0)) / 3.14159265359;
    vec3 c = texture(uMainTex, vec2(u, v)).rgb * uSky.rgb;
#else
    float t = dir.y;
    bool up = t >= 0.0;
    vec3 c = mix(uHorizon.rgb, up ? uSky.rgb : uGround.rgb, pow(min(abs(t), 1.0), up ? 0.6 : 0.35));
#endif
    frag = vec4(c * uExposure, 1.0);
}
)";

// One interleaved vertex as the GPU reads it: 12 bytes of position, 12 of normal, 4 of colour and
// 8 of uv make 36. setupVertexAttribs describes these fields by offset and the impostors reuse
// them with other meanings, so a change of layout concerns both.
struct Vtx {
    float p[3];
    float n[3];
    std::uint8_t c[4];
    float uv[2];
};
static_assert(sizeof(Vtx) == 36);

// What differs between the copies of one mesh. The normal matrix is worked out once per instance
// on the CPU, which spares the vertex shader an inverse for every vertex.
struct Inst {
    float m[16];
    float tint[4];
    float n[9];  // normal matrix (inverse transpose of the model's 3x3)
};
// 64 bytes of matrix, 16 of tint and 36 of normal matrix. pointInstances steps through the buffer
// by this size, so padding would shift the data of the later instances.
static_assert(sizeof(Inst) == 116);

// Rounds to the nearest step after clamping: 0.5 becomes 128, and values above 1 end at 255 in
// place of wrapping round.
std::uint8_t to8(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Returns 0 on failure, with the driver's log in `error` and the shader object already deleted, so
// a caller has nothing to release for it.
GLuint compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A deleted shader that is still attached is just marked, and GL frees it together with the
    // program. The program's id is then the one thing left to keep.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GLenum glBlend(BlendMode m) {
    switch (m) {
        case BlendMode::Zero: return GL_ZERO;
        case BlendMode::One: return GL_ONE;
        case BlendMode::DstColor: return GL_DST_COLOR;
        case BlendMode::SrcColor: return GL_SRC_COLOR;
        case BlendMode::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendMode::SrcAlpha: return GL_SRC_ALPHA;
        case BlendMode::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendMode::DstAlpha: return GL_DST_ALPHA;
        case BlendMode::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendMode::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
        case BlendMode::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached for a value outside the enumeration, which a cast can produce; the switch itself
    // covers the named modes.
    return GL_ONE;
}

// Each step depends on the hash so far, so the same values in another order give another result.
// Signatures of merged groups need that, since the order of the items decides the order of their
// vertices.
void hashMix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }
// Hashes the exact bits, so the smallest change of a placement counts as a change. It also means
// that 0 and -0, though equal, give different signatures.
std::uint64_t floatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Vertex layout of a VAO: the mesh buffer at 0..3, the instance buffer at 4..11.
void setupVertexAttribs() {
    // A VAO records the buffer that is bound to GL_ARRAY_BUFFER when a pointer is set. Callers
    // therefore bind the VAO and its vertex buffer first. The pointers of the instance attributes
    // are left to pointInstances, as they change with each command.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(offsetof(Vtx, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(offsetof(Vtx, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vtx), reinterpret_cast<void*>(offsetof(Vtx, c)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(offsetof(Vtx, uv)));
    for (int k = 4; k <= 11; ++k) {
        glEnableVertexAttribArray(k);
        // A divisor of 1 makes the attribute advance once per instance and not once per vertex, so
        // all vertices of a copy see the same matrix and tint.
        glVertexAttribDivisor(k, 1);
    }
}

// Aims the instance attributes of the bound VAO at element `first`, because the instanced draws of
// OpenGL 3.3 take no starting instance. For first = 10 the matrix columns start at byte 1160, the
// tint lies at 1224, and the normal matrix begins at 1240. The first loop covers the tint as its
// fifth vec4.
void pointInstances(GLuint instanceBuffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int k = 0; k < 5; ++k)
        glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Inst),
                              reinterpret_cast<void*>(first * sizeof(Inst) + k * 16));
    for (int k = 0; k < 3; ++k)
        glVertexAttribPointer(9 + k, 3, GL_FLOAT, GL_FALSE, sizeof(Inst),
                              reinterpret_cast<void*>(first * sizeof(Inst) + offsetof(Inst, n) + k * 12));
}

}  // namespace

// Holds the GPU copies of engine resources, the lists of the pass being drawn and the cached GL
// state. The resource maps are keyed by uid and an entry is refreshed when its stored version
// differs from the object's, so an edited mesh or picture reaches the GPU the next time it is
// drawn.
struct GLRenderer::Impl {
    // A linked program with its uniform locations. One set of names serves the unlit, lit and
    // impostor programs: a uniform the program lacks keeps location -1, and GL ignores a glUniform
    // call to that location.
    struct Program {
        GLuint id = 0;
        GLint viewProj = -1, mainST = -1, mainTex = -1, bcs = -1;
        GLint lightPos = -1, lightColor = -1, ambSky = -1, ambEq = -1, ambGround = -1, eye = -1,
              emission = -1, gloss = -1, shine = -1;
        GLint viewForward = -1, ortho = -1, litMode = -1;  // the impostors'
        bool shading = false;  // a lit or impostor program's
        int pass = -1;  // the camera pass its view was set for
        // The lights it has room for, and the set of the frame's lights last put there (in pass
        // `lightsPass`).
        int lightSlots = 0;
        std::uint32_t lights = kNoLights;
        int lightsPass = -1;
        void locate() {
            viewProj = glGetUniformLocation(id, "uViewProj");
            mainST = glGetUniformLocation(id, "uMainST");
            mainTex = glGetUniformLocation(id, "uMainTex");
            bcs = glGetUniformLocation(id, "uBCS");
            lightPos = glGetUniformLocation(id, "uLightPos");
            lightColor = glGetUniformLocation(id, "uLightColor");
            ambSky = glGetUniformLocation(id, "uAmbSky");
            ambEq = glGetUniformLocation(id, "uAmbEquator");
            ambGround = glGetUniformLocation(id, "uAmbGround");
            eye = glGetUniformLocation(id, "uEye");
            emission = glGetUniformLocation(id, "uEmission");
            gloss = glGetUniformLocation(id, "uGloss");
            shine = glGetUniformLocation(id, "uShine");
            viewForward = glGetUniformLocation(id, "uViewForward");
            ortho = glGetUniformLocation(id, "uOrtho");
            litMode = glGetUniformLocation(id, "uLitMode");
        }
    };
    // The GPU copy of one mesh, with its sub-meshes in one index buffer. A range's offset is in
    // bytes, as glDrawElements takes it, while its count is in indices; a count of 0 marks a
    // sub-mesh that is not drawn.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::uint64_t version = 0;
        bool idx32 = false;
        struct Range { std::size_t offset; int count; };
        std::vector<Range> subs;
        int lastUsed = 0;
    };
    struct GpuTexture {
        GLuint tex = 0;
        std::uint64_t version = 0;
        int w = 0, h = 0;
    };
    // `color` names a texture for a render texture and a renderbuffer for the screen, and it must
    // be deleted as what it is. `version` follows the render texture itself, while `written`
    // follows the picture copied into it from outside.
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int w = 0, h = 0;
        // A multisampled target (the screen at a quality level with anti-aliasing) resolves
        // into a plain one before it is read or shown.
        int samples = 0;
        GLuint resolveFbo = 0, resolveColor = 0;
        std::uint64_t version = 0;
        std::uint64_t written = 0;
    };
    // A ready-made buffer of several placed meshes. Its key is a hash of the contents, placement
    // included, so an entry is filled once and not edited: a changed group gets another key, and
    // the old entry ages out in collectGarbage.
    struct Merged {
        GLuint vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        int lastUsed = 0;
    };

    struct SkyProgram {
        GLuint id = 0;
        GLint inv = -1, eye = -1, sky = -1, horizon = -1, ground = -1, exposure = -1, turn = -1, tex = -1;
        void locate() {
            inv = glGetUniformLocation(id, "uInvViewProj");
            eye = glGetUniformLocation(id, "uEye");
            sky = glGetUniformLocation(id, "uSky");
            horizon = glGetUniformLocation(id, "uHorizon");
            ground = glGetUniformLocation(id, "uGround");
            exposure = glGetUniformLocation(id, "uExposure");
            turn = glGetUniformLocation(id, "uTurn");
            tex = glGetUniformLocation(id, "uMainTex");
        }
    };
    // The lit programs and the impostors' by their numbers of directional and point lights,
    // highlight and texture, made when first drawn with (see shaded()); the last is the generic
    // one.
    static constexpr int kVariants = (kLightsPerItem + 1) * (kLightsPerItem + 1) * 4;
    // Five choices of directional count, five of point count and four of highlight and texture
    // make 100 variants, at 0 to 99. The generic program sits at 100, which is why the lit and
    // impostor arrays have one place more.
    static constexpr int kGeneric = kVariants;
    Program unlit, plain, video, lit[kVariants + 1], impostor[kVariants + 1];  // plain: unlit, untextured
    Program vertexLit[kVariants];  // as the lit ones, lit per vertex (they fall back to the generic lit one)
    SkyProgram skyGradient, skyPanorama;
    // Numbers the camera passes. A program compares it with the pass it was last set up for, so
    // the shared uniforms go to the programs a pass really uses, once each.
    int passSerial = 0;
    GLuint skyVao = 0;
    GLuint instanceBuffer = 0;
    GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
    // Commands hold plain pointers into `meshes` and `merged`. That works because an unordered_map
    // leaves its elements in place when it grows. Entries are erased in collectGarbage, so it must
    // not run between the building and the execution of a pass.
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, Target> targets;
    std::unordered_map<std::uint64_t, Merged> merged;
    // Last placement signature of each merged group by its meshes alone, and its frame.
    struct Seen {
        std::uint64_t sig = 0;
        // Far enough back that a new entry cannot pass for one seen in the previous frame: the
        // first frame is 1 and compares with 0.
        int frame = -10;
    };
    std::unordered_map<std::uint64_t, Seen> shapes;
    Target screen;
    GLuint white = 0;
    // Pictures turned upside down for GL on their way to a texture (video frames, atlases).
    std::vector<std::uint8_t> uploadScratch;
    std::vector<Vtx> uploadVertices;
    std::vector<std::uint8_t> uploadIndices;
    // The ends of the last two off-screen frames (see endFrame).
    GLsync frameFences[2] = {nullptr, nullptr};
    int fenceAt = 0;
    int frame = 0;
    FrameStats stats;

    // ---- resources ----

    GpuMesh* upload(const Mesh& m) {
        // The subscript creates an empty entry for a new mesh; vao 0 then leads to the creation of
        // the GL objects below. lookup and upload share this path, and an unchanged mesh leaves it
        // at the version check without touching GL.
        auto& g = meshes[m.uid()];
        g.lastUsed = frame;
        if (g.vao && g.version == m.version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            setupVertexAttribs();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBindVertexArray(0);
        }
        g.version = m.version();
        const int n = m.vertexCount();
        // Kept between uploads: a mesh rewritten every frame allocates nothing here.
        std::vector<Vtx>& v = uploadVertices;
        v.resize(static_cast<std::size_t>(n));
        fillVertices(m, Matrix4x4(1.0f), Color::white(), false, v.data());
        // 65535 is the largest value of a 16-bit index. A mesh of more vertices than that gets
        // 32-bit indices whatever format it asks for, since the narrower copy below would cut the
        // values off.
        g.idx32 = n > 65535 || m.indexFormat() == IndexFormat::UInt32;
        std::vector<std::uint8_t>& idx = uploadIndices;
        idx.clear();
        g.subs.clear();
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& src = m.indices(s);
            // An index beyond the vertices would make the GPU read outside the buffer, so such a
            // sub-mesh is reported and not uploaded. The check runs on uploads alone, not on every
            // draw.
            bool valid = std::all_of(src.begin(), src.end(), [n](std::uint32_t i) { return i < static_cast<std::uint32_t>(n); });
            if (!valid) {
                Debug::LogError("[Renderer] mesh " + m.name() + ": sub-mesh " + std::to_string(s) +
                                " refers to vertices it does not have; not drawn");
                // An empty range keeps the place, so that the numbers of the sub-meshes after it
                // still match the mesh's own.
                g.subs.push_back({idx.size(), 0});
                continue;
            }
            g.subs.push_back({idx.size(), static_cast<int>(src.size())});
            if (g.idx32) {
                std::size_t at = idx.size();
                idx.resize(at + src.size() * 4);
                std::memcpy(idx.data() + at, src.data(), src.size() * 4);
            } else {
                std::size_t at = idx.size();
                idx.resize(at + src.size() * 2);
                for (std::size_t i = 0; i < src.size(); ++i) {
                    std::uint16_t s16 = static_cast<std::uint16_t>(src[i]);
                    std::memcpy(idx.data() + at + i * 2, &s16, 2);
                }
            }
        }
        GLenum usage = m.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vtx)), v.data(), usage);
        // The index buffer's binding belongs to the VAO, so the VAO must be bound for the data to
        // land in this mesh's buffer. The vertex buffer's binding does not, which is why it could
        // be filled before.
        glBindVertexArray(g.vao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size()), idx.data(), usage);
        glBindVertexArray(0);
        return &g;
    }

    // Vertices of a mesh, placed by `model` and tinted when merging.
    static void fillVertices(const Mesh& m, const Matrix4x4& model, const Color& tint, bool transform, Vtx* out) {
        const auto& p = m.vertices();
        const auto& nr = m.normals();
        const auto& c = m.colors();
        const auto& uv = m.uv(0);
        const std::size_t n = p.size();
        // A channel counts as present when it has one value per vertex. Without one, the normal
        // becomes zero (lit as facing the eye), the colour is the tint alone and the uv is zero.
        const bool hasN = nr.size() == n, hasC = c.size() == n, hasUV = uv.size() == n;
        // Normals need the inverse transpose to stay square to a surface under uneven scale:
        // scaled by 2 along x, the normal (1, 1, 0) becomes (0.5, 1, 0). The result is not of unit
        // length; the shaders normalise it.
        glm::mat3 nm = transform ? glm::transpose(glm::inverse(glm::mat3(model))) : glm::mat3(1.0f);
        for (std::size_t i = 0; i < n; ++i) {
            Vector3 pp = transform ? Vector3(model * Vector4(p[i], 1.0f)) : p[i];
            Vector3 nn = hasN ? (transform ? nm * nr[i] : nr[i]) : Vector3(0);
            out[i] = vertex(pp, nn, hasC ? c[i] * tint : tint, hasUV ? uv[i] : Vector2(0));
        }
    }

    static Vtx vertex(const Vector3& p, const Vector3& n, const Color& c, Vector2 uv) {
        Vtx o;
        o.p[0] = p.x;
        o.p[1] = p.y;
        o.p[2] = p.z;
        o.n[0] = n.x;
        o.n[1] = n.y;
        o.n[2] = n.z;
        o.c[0] = to8(c.r);
        o.c[1] = to8(c.g);
        o.c[2] = to8(c.b);
        o.c[3] = to8(c.a);
        o.uv[0] = uv.x;
        o.uv[1] = uv.y;
        return o;
    }

    GLuint texture(const Texture* t) {
        // White is the answer for no texture, for an empty one and for a kind that is not handled
        // here. applyMaterial compares with it to choose the untextured program, so it means
        // 'nothing to sample' as well as a colour.
        if (!t) return white;
        if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
            // May create the target or copy a new picture into it, even in the middle of a pass.
            // target() puts back the framebuffer state it disturbs.
            Target& tg = target(*rt);
            return tg.color;
        }
        auto* t2 = dynamic_cast<const Texture2D*>(t);
        if (!t2 || t2->width() <= 0 || t2->height() <= 0) return white;
        auto& g = textures[t->uid()];
        if (g.tex && g.version == t->version() && g.w == t->width() && g.h == t->height()) return g.tex;
        if (!g.tex) glGenTextures(1, &g.tex);
        g.version = t->version();
        g.w = t->width();
        g.h = t->height();
        const Bitmap& img = t2->image();
        // Rows go up from the bottom in GL: the picture's last row first.
        std::vector<std::uint8_t>& flipped = uploadScratch;
        flipped.resize(img.rgba.size());
        const std::size_t row = static_cast<std::size_t>(img.width) * 4;
        for (int y = 0; y < img.height; ++y)
            std::memcpy(&flipped[static_cast<std::size_t>(y) * row], &img.rgba[static_cast<std::size_t>(img.height - 1 - y) * row], row);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        // Mipmaps are built from the level just uploaded, so this comes after glTexImage2D.
        // Trilinear is the one mode that samples them; the others name a minifying filter that
        // needs just the base level.
        bool mip = t->filterMode == FilterMode::Trilinear;
        if (mip) glGenerateMipmap(GL_TEXTURE_2D);
        GLint mag = t->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint min = t->filterMode == FilterMode::Point ? GL_NEAREST : mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        GLint wrap = t->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return g.tex;
    }

    // Replaces whatever the target held. `colorTexture` must be the same on each call for one
    // target, because it also tells how the old colour storage is deleted. A texture target is
    // made without multisampling. The new framebuffer is left bound, with the viewport set to its
    // size.
    static void makeTarget(Target& t, int w, int h, bool colorTexture, int samples = 0) {
        if (t.fbo) {
            glDeleteFramebuffers(1, &t.fbo);
            if (colorTexture) glDeleteTextures(1, &t.color);
            else glDeleteRenderbuffers(1, &t.color);
            glDeleteRenderbuffers(1, &t.depth);
        }
        if (t.resolveFbo) {
            glDeleteFramebuffers(1, &t.resolveFbo);
            glDeleteRenderbuffers(1, &t.resolveColor);
            t.resolveFbo = t.resolveColor = 0;
        }
        t.w = w;
        t.h = h;
        t.samples = colorTexture ? 0 : samples;
        if (t.samples > 0) {
            glGenFramebuffers(1, &t.resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
            glGenRenderbuffers(1, &t.resolveColor);
            glBindRenderbuffer(GL_RENDERBUFFER, t.resolveColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.resolveColor);
        }
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        if (colorTexture) {
            glGenTextures(1, &t.color);
            glBindTexture(GL_TEXTURE_2D, t.color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        } else {
            glGenRenderbuffers(1, &t.color);
            glBindRenderbuffer(GL_RENDERBUFFER, t.color);
            if (t.samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_RGBA8, w, h);
            else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        }
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        if (t.samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_DEPTH24_STENCIL8, w, h);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        // A new target starts cleared.
        glViewport(0, 0, w, h);
        // glClear obeys the scissor box and the depth mask. Both are opened first, or parts of the
        // new storage would keep undefined contents.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    Target& target(const RenderTexture& rt) {
        auto& t = targets[rt.uid()];
        // Remade when it does not exist yet, when the size differs or when the render texture's
        // version has moved on. The reference stays good while other targets are added, since the
        // map keeps its elements in place.
        if (!t.fbo || t.w != rt.width() || t.h != rt.height() || t.version != rt.version()) {
            // Made in the middle of a pass: the pass's framebuffer, viewport and scissor come back.
            GLint prev = 0, vp[4], sc[4];
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
            glGetIntegerv(GL_VIEWPORT, vp);
            glGetIntegerv(GL_SCISSOR_BOX, sc);
            GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
            GLboolean depthMask = GL_TRUE;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
            makeTarget(t, rt.width(), rt.height(), true);
            t.version = rt.version();
            // The new storage does not hold the picture written from outside, so forgetting its
            // number has the block below copy it again.
            t.written = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
            glViewport(vp[0], vp[1], vp[2], vp[3]);
            glScissor(sc[0], sc[1], sc[2], sc[3]);
            if (scissor) glEnable(GL_SCISSOR_TEST);
            glDepthMask(depthMask);
            glBindTexture(GL_TEXTURE_2D, 0);
            // The texture binding changed behind the back of the cached state. Zero matches no
            // real texture, so the next applyMaterial binds its own again.
            st.tex = 0;
        }
        // Each outside write has its own number, so a picture is copied once however many items
        // show it. A render texture that was not written to skips the whole block.
        if (t.written != rt.writeVersion() && !rt.written().empty()) {
            // A picture written from outside (a video frame): into the colour texture,
            // scaled by a blit when its size differs.
            const Bitmap& b = rt.written();
            std::vector<std::uint8_t>& flipped = uploadScratch;
            flipped.resize(b.rgba.size());
            const std::size_t row = static_cast<std::size_t>(b.width) * 4;
            for (int y = 0; y < b.height; ++y)
                std::memcpy(&flipped[static_cast<std::size_t>(y) * row], &b.rgba[static_cast<std::size_t>(b.height - 1 - y) * row], row);
            GLint prevFbo = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (b.width == t.w && b.height == t.h) {
                glBindTexture(GL_TEXTURE_2D, t.color);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, b.width, b.height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
            } else {
                GLuint tmp = 0, fbo = 0;
                glGenTextures(1, &tmp);
                glBindTexture(GL_TEXTURE_2D, tmp);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
                glGenFramebuffers(1, &fbo);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
                glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tmp, 0);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
                GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
                // A blit is clipped by the scissor box of the pass that is under way, which would
                // leave part of the picture uncopied.
                glDisable(GL_SCISSOR_TEST);
                glBlitFramebuffer(0, 0, b.width, b.height, 0, 0, t.w, t.h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
                if (scissor) glEnable(GL_SCISSOR_TEST);
                glDeleteFramebuffers(1, &fbo);
                glDeleteTextures(1, &tmp);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
            st.tex = 0;
            t.written = rt.writeVersion();
        }
        return t;
    }

    // The framebuffer that holds a target's finished picture: its own, or for a multisampled
    // one its resolve, brought up to date now.
    static GLuint resolved(const Target& t) {
        // A plain target is its own result. For a multisampled one the samples are averaged here:
        // GL asks for equal rectangles on both sides of such a blit, so scaling is left to a later
        // step.
        if (t.samples <= 0) return t.fbo;
        GLint prev = 0;
        // The draw binding is put back, while the read binding stays changed. Both callers bind
        // the returned framebuffer for reading straight after, so they do not notice.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &prev);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolveFbo);
        glBlitFramebuffer(0, 0, t.w, t.h, 0, 0, t.w, t.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(prev));
        return t.resolveFbo;
    }

    Bitmap read(const Target& t, bool opaque) {
        Bitmap img;
        // A target that was not made yet gives an empty picture of size 0.
        if (!t.fbo) return img;
        img.width = t.w;
        img.height = t.h;
        img.rgba.resize(static_cast<std::size_t>(t.w) * t.h * 4);
        std::vector<std::uint8_t> raw(img.rgba.size());
        // glReadPixels cannot read a multisampled framebuffer, hence the resolved one. The rows
        // come from the bottom up and are turned over below, so row 0 of the result is the top of
        // the picture.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved(t));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        const std::size_t row = static_cast<std::size_t>(t.w) * 4;
        for (int y = 0; y < t.h; ++y)
            std::memcpy(&img.rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(t.h - 1 - y) * row], row);
        // Blending and clear colours can leave the screen's alpha below 255; a picture of the
        // screen should not be see-through where they did.
        if (opaque)
            for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
        return img;
    }

    // ---- drawing ----

    struct Cmd {
        // MeshDraw takes a mesh's own buffers and a range of instances. Stream and Impostor take a
        // stretch of this pass's shared vertex and index lists. Cached draws a whole merged
        // buffer. The fields that belong to the other kinds keep their defaults.
        enum Kind { MeshDraw, Stream, Cached, Impostor } kind;
        const Material* mat;
        const Texture* tex;
        GpuMesh* mesh = nullptr;
        int submesh = 0;
        Merged* cached = nullptr;
        std::size_t instFirst = 0;
        int instCount = 1;
        std::size_t streamIndexOffset = 0;  // in indices
        int streamBaseVertex = 0;
        int indexCount = 0;
        std::uint32_t lights = kNoLights;  // the lights of every one of its items (see lightSet)
    };
    std::vector<Inst> insts;
    std::vector<Vtx> streamV;
    std::vector<std::uint32_t> streamI;
    std::vector<Cmd> cmds;
    std::size_t firstTransparent = 0;  // commands before it are opaque

    // The lights that reach an item, its four indices in one number: items of one set of lights
    // are drawn together, with that set as the draw's uniforms.
    static std::uint32_t lightSet(const DrawItem& it) {
        std::uint32_t set;
        std::memcpy(&set, it.lights, 4);
        return set;
    }

    void pushInstance(const Matrix4x4& m, const Color& tint) {
        Inst in;
        // glm stores matrices column by column, the order in which the shader puts iM0 to iM3
        // together, so the 16 floats are copied as they are.
        std::memcpy(in.m, &m[0][0], sizeof in.m);
        in.tint[0] = tint.r;
        in.tint[1] = tint.g;
        in.tint[2] = tint.b;
        in.tint[3] = tint.a;
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        std::memcpy(in.n, &nm[0][0], sizeof in.n);
        insts.push_back(in);
    }

    // Small meshes of one material, merged into a single buffer (kept while it stays the same).
    void addMerged(const std::vector<const DrawItem*>& group, bool cacheable) {
        if (group.empty()) return;
        // Takes in what shapes the merged vertices: mesh and version, sub-mesh, placement and
        // tint. Equal signatures mean the same buffer contents, and any edit or move gives another
        // key. The same walk adds up the sizes needed.
        std::uint64_t sig = 1469598103934665603ULL;
        std::size_t nv = 0, ni = 0;
        for (auto* it : group) {
            hashMix(sig, it->mesh->uid());
            hashMix(sig, it->mesh->version());
            hashMix(sig, static_cast<std::uint64_t>(it->submesh));
            const float* m = &it->model[0][0];
            for (int k = 0; k < 16; ++k) hashMix(sig, floatBits(m[k]));
            for (float f : {it->tint.r, it->tint.g, it->tint.b, it->tint.a}) hashMix(sig, floatBits(f));
            nv += it->mesh->vertexCount();
            ni += it->mesh->indices(it->submesh).size();
        }
        if (ni == 0) return;
        if (cacheable) {
            // The same meshes placed differently than in the last frame: they move, so a kept
            // buffer would be made anew every frame. Stream them until they stand still.
            std::uint64_t shape = 1469598103934665603ULL;
            for (auto* it : group) {
                hashMix(shape, it->mesh->uid());
                hashMix(shape, it->mesh->version());
                hashMix(shape, static_cast<std::uint64_t>(it->submesh));
            }
            hashMix(shape, group[0]->material->batchKey());
            auto& seen = shapes[shape];
            // Say frame 10 stores one signature and frame 11 finds another for the same meshes:
            // they moved, so frame 11 streams them. When frame 12 finds the signature of frame 11
            // again, the group is kept in a buffer. A group that is new, or was away for a frame,
            // is cached at once.
            const bool moved = seen.frame == frame - 1 && seen.sig != sig;
            seen.sig = sig;
            seen.frame = frame;
            if (moved) cacheable = false;
        }
        Cmd c{Cmd::Stream, group[0]->material, group[0]->texture};
        c.lights = lightSet(*group[0]);
        c.instFirst = insts.size();
        c.instCount = 1;
        // The vertices already carry their placement and tint, but the shader still applies an
        // instance to them. An identity matrix and white leave them as they are.
        pushInstance(Matrix4x4(1.0f), Color::white());
        c.indexCount = static_cast<int>(ni);
        if (cacheable) {
            // Added after the test for movement, so that equal geometry under different materials
            // has separate entries.
            hashMix(sig, group[0]->material->batchKey());
            auto& mg = merged[sig];
            mg.lastUsed = frame;
            // Filled the first time this signature appears. In later frames the same group comes
            // back here, finds the buffer and adds just a command.
            if (!mg.vao) {
                std::vector<Vtx> v(nv);
                std::vector<std::uint32_t> idx;
                idx.reserve(ni);
                std::size_t at = 0;
                for (auto* it : group) {
                    fillVertices(*it->mesh, it->model, it->tint, true, v.data() + at);
                    // Indices count from the start of their own mesh, so each is moved by the
                    // vertices placed before it: after a mesh of 24 vertices, index 3 becomes 27.
                    // The whole vertex list of a mesh is copied, even when one sub-mesh is drawn.
                    for (std::uint32_t i : it->mesh->indices(it->submesh)) idx.push_back(static_cast<std::uint32_t>(at) + i);
                    at += it->mesh->vertexCount();
                }
                glGenVertexArrays(1, &mg.vao);
                glGenBuffers(1, &mg.vbo);
                glGenBuffers(1, &mg.ibo);
                glBindVertexArray(mg.vao);
                glBindBuffer(GL_ARRAY_BUFFER, mg.vbo);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vtx)), v.data(), GL_STATIC_DRAW);
                setupVertexAttribs();
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mg.ibo);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
                glBindVertexArray(0);
                mg.indexCount = static_cast<int>(idx.size());
            }
            c.kind = Cmd::Cached;
            c.cached = &mg;
            cmds.push_back(c);
            return;
        }
        // The group is appended to the pass's shared lists. Its indices count from its own first
        // vertex, and the base vertex recorded here is added by GL in the draw call, so groups do
        // not need to know of each other.
        c.streamBaseVertex = static_cast<int>(streamV.size());
        c.streamIndexOffset = streamI.size();
        std::size_t at = streamV.size();
        streamV.resize(at + nv);
        std::uint32_t local = 0;
        for (auto* it : group) {
            fillVertices(*it->mesh, it->model, it->tint, true, streamV.data() + at + local);
            for (std::uint32_t i : it->mesh->indices(it->submesh)) streamI.push_back(local + i);
            local += static_cast<std::uint32_t>(it->mesh->vertexCount());
        }
        cmds.push_back(c);
    }

    void addInstanced(const DrawItem* const* run, std::size_t count) {
        GpuMesh* g = upload(*run[0]->mesh);
        // Leaves out a sub-mesh the mesh does not have and one that upload() rejected or found
        // empty. The check comes before the instances are pushed, so nothing is stored for a
        // command that is not made.
        if (run[0]->submesh >= static_cast<int>(g->subs.size()) || g->subs[run[0]->submesh].count == 0) return;
        // Material, texture and lights are taken from the first item. The caller passes runs that
        // agree on them and on mesh and sub-mesh; what may differ is the placement and the tint.
        Cmd c{Cmd::MeshDraw, run[0]->material, run[0]->texture};
        c.lights = lightSet(*run[0]);
        c.mesh = g;
        c.submesh = run[0]->submesh;
        c.instFirst = insts.size();
        c.instCount = static_cast<int>(count);
        for (std::size_t i = 0; i < count; ++i) pushInstance(run[i]->model, run[i]->tint);
        cmds.push_back(c);
    }

    // Spheres of one mesh and material as impostors: a quad each, facing the eye, in the
    // frame's streamed buffer.
    void addImpostors(const DrawItem* const* run, std::size_t count, const ViewInfo& view) {
        const Bounds& b = run[0]->mesh->bounds();
        const float radius = std::max({b.extents.x, b.extents.y, b.extents.z});
        // The camera's up direction in world space. The zero in w leaves the camera's position out
        // of it.
        const Vector3 viewUp = Vector3(glm::inverse(view.view) * Vector4(0, 1, 0, 0));
        Cmd c{Cmd::Impostor, run[0]->material, run[0]->texture};
        c.lights = lightSet(*run[0]);
        c.instFirst = insts.size();
        c.instCount = 1;
        pushInstance(Matrix4x4(1.0f), Color::white());
        c.streamBaseVertex = static_cast<int>(streamV.size());
        c.streamIndexOffset = streamI.size();
        c.indexCount = static_cast<int>(count * 6);
        std::uint32_t local = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const DrawItem& it = *run[i];
            const Matrix4x4& m = it.model;
            const Vector3 centre = Vector3(m * Vector4(b.center, 1.0f));
            // A matrix column's length is the scale along that axis. The largest one is taken, as
            // for the radius above, so the drawn sphere is no smaller than the mesh in any
            // direction.
            const float r = radius * std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])),
                                               glm::length(Vector3(m[2]))});
            Vector3 toEye = view.orthographic ? -view.forward : view.position - centre;
            const float d = glm::length(toEye);
            toEye /= std::max(d, 1e-6f);
            Vector3 right = glm::cross(viewUp, toEye);
            // Looking at a sphere along the camera's up direction makes the cross product vanish,
            // and normalising it would divide by zero. The x axis then serves to build the quad;
            // its turn about the view line does not matter, as a sphere's outline is round.
            if (glm::dot(right, right) < 1e-8f) right = glm::cross(Vector3(1, 0, 0), toEye);
            right = glm::normalize(right);
            const Vector3 up = glm::cross(toEye, right);
            // In the plane that touches the sphere nearest the eye, the sphere's outline seen
            // from the eye, a little wider: every point of the sphere lies behind the quad, so
            // the depth a pixel writes is never nearer than the quad's (drivers that know
            // conservative depth may test early).
            const float h = (view.orthographic ? r : d > r ? r * (d - r) / std::sqrt(d * d - r * r) : 0.0f) * 1.02f;
            // For r = 1 and d = 3 the half size is 1 * 2 / sqrt(8), about 0.707, and 0.721 with
            // the margin, on a plane 2 units from the eye. With the eye inside the sphere the half
            // size is 0, so the quad covers no pixel.
            const Vector3 front = centre + toEye * r;
            // The corners lie on the plane, but the normal and the first uv carry the sphere's
            // centre and radius. These are equal at all four corners, which is what the shader's
            // flat inputs need.
            for (const Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)})
                streamV.push_back(
                    vertex(front + (right * corner.x + up * corner.y) * h, centre, it.tint, Vector2(r, 0)));
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) streamI.push_back(local + k);
            local += 4;
        }
        cmds.push_back(c);
    }

    // The lights of the frame, as the shader has them.
    struct FrameLight {
        Vector3 pos;        // position, or the direction the light shines in
        float range = 0;
        bool directional = false;
        float strength = 0;  // intensity times the brightest channel
        Color color;
    };
    std::vector<FrameLight> frameLights;
    int directionalLights = 0;

    // Fills the frame's list with directional lights first and point lights by rising distance
    // after them, up to kMaxLights. Indices below directionalLights are therefore directional,
    // which chooseLights and lightKinds rely on. An item stores these indices in a byte with 255
    // for none, so the list has to stay shorter than that.
    void gatherLights(const ViewInfo& view) {
        frameLights.clear();
        std::vector<const Light*>& points = scratchLights;
        points.clear();
        directionalLights = 0;
        for (const Light* l : Light::All()) {
            if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
            if (l->type == LightType::Directional) {
                if (static_cast<int>(frameLights.size()) >= kMaxLights) continue;
                FrameLight f;
                f.pos = l->transform()->forward();
                f.directional = true;
                f.color = l->color * l->intensity;
                f.strength = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
                frameLights.push_back(f);
                ++directionalLights;
            } else {
                points.push_back(l);
            }
        }
        std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
            return glm::length(a->transform()->position() - view.position) <
                   glm::length(b->transform()->position() - view.position);
        });
        for (const Light* l : points) {
            if (static_cast<int>(frameLights.size()) >= kMaxLights) break;
            FrameLight f;
            f.pos = l->transform()->position();
            f.range = l->range;
            f.color = l->color * l->intensity;
            f.strength = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
            frameLights.push_back(f);
        }
    }
    std::vector<const Light*> scratchLights;

    // The lights that reach an item's box (a point light reaches as far as its range),
    // directional ones first, then the strongest at the box.
    void chooseLights(DrawItem& it, const Bounds& box) const {
        int n = 0;
        // Directional lights reach everything and take their places first. One of them leaves room
        // for three point lights; four leave none, and the loop below does not run.
        for (int i = 0; i < directionalLights && n < kLightsPerItem; ++i) it.lights[n++] = static_cast<std::uint8_t>(i);
        struct Pick {
            float score;
            int index;
        } picks[kLightsPerItem];
        int picked = 0;
        const int room = kLightsPerItem - n;
        for (int i = directionalLights; i < static_cast<int>(frameLights.size()) && room > 0; ++i) {
            const FrameLight& l = frameLights[i];
            // The vector from the box's surface to the light, zero on an axis where the light is
            // within the box. For a box of extents 1 at the origin and a light at (4, 0, 0) it is
            // (3, 0, 0), so a range of 5 reaches it and a range of 3 does not.
            Vector3 out = glm::max(glm::abs(l.pos - box.center) - box.extents, Vector3(0));
            float d2 = glm::dot(out, out);
            if (d2 >= l.range * l.range) continue;
            float x2 = d2 / std::max(l.range * l.range, 1e-10f);
            float fade = 1.0f - x2;
            // The same falloff as in shade(), taken at the nearest point of the box. With a
            // distance of 3 and a range of 5, x2 is 0.36 and the score is the strength times
            // 0.4096 / 2.8, about 0.146.
            Pick p{l.strength * fade * fade / (1.0f + 5.0f * x2), i};
            if (picked < room) {
                picks[picked++] = p;
            } else {
                // With the places taken, a newcomer has to beat the weakest light chosen so far.
                // On equal scores the earlier one stays, which is the one nearer to the camera.
                int weakest = 0;
                for (int k = 1; k < picked; ++k)
                    if (picks[k].score < picks[weakest].score) weakest = k;
                if (p.score > picks[weakest].score) picks[weakest] = p;
            }
        }
        // In the frame's order, so that the sum runs the same way for every item.
        std::sort(picks, picks + picked, [](const Pick& a, const Pick& b) { return a.index < b.index; });
        for (int k = 0; k < picked; ++k) it.lights[n++] = static_cast<std::uint8_t>(picks[k].index);
        // The unused places come last, since lightKinds stops counting at the first 255. Together
        // with the sorted order this makes equal choices of lights give equal bytes, so the items
        // can be grouped by comparing one number.
        for (; n < kLightsPerItem; ++n) it.lights[n] = 255;
    }

    static bool sameBatch(const DrawItem& a, const DrawItem& b) {
        // Neighbours may share a draw when material state, texture and lights agree. The mesh is
        // not compared, since merging puts different meshes into one buffer.
        return a.material->batchKey() == b.material->batchKey() && a.texture == b.texture && lightSet(a) == lightSet(b);
    }

    // Opaque and transparent items into commands. The lists are kept from pass to pass.
    std::vector<DrawItem*> opaque, transparent;
    // The fields stand in the order in which the sort compares them, from what matters most to the
    // item's address as the last tie-break. Items that can share a draw end up side by side.
    struct Keyed {
        int queue;
        std::uint64_t batch;
        const Texture* texture;
        std::uint32_t lights;  // items of one set of lights go together
        bool impostor;
        std::uint64_t mesh;
        int submesh;
        DrawItem* item;
    };

    static bool canBeImpostor(const DrawItem& it) {
        const Material::DrawState& ms = it.material->drawState();
        const ShaderProgram prog = it.material->shader()->program;
        // An impostor's vertices use the uv for the radius and have one colour for the whole
        // sphere, so textures and vertex colours cannot be shown. Transparent items go through a
        // list that makes no impostors.
        return !ms.transparent && !ms.mainTexture && !it.texture && it.mesh->colors().empty() &&
               (prog == ShaderProgram::Lit || prog == ShaderProgram::Unlit);
    }
    std::vector<Keyed> keyed;
    std::vector<const DrawItem*> mergeStatic, mergeDynamic, run;

    void build(std::vector<DrawItem>& items, const ViewInfo& view) {
        // The lists are emptied but keep their memory, so a steady scene stops allocating after
        // its first passes. Commands refer to the instance and stream lists by position and not by
        // pointer, as these still grow while commands are added.
        cmds.clear();
        insts.clear();
        streamV.clear();
        streamI.clear();
        opaque.clear();
        transparent.clear();
        // The view's six planes (normals inwards), to leave out what lies wholly outside.
        const Matrix4x4 vp = view.proj * view.view;
        Vector4 planes[6];
        for (int i = 0; i < 3; ++i) {
            Vector4 row(vp[0][i], vp[1][i], vp[2][i], vp[3][i]);
            Vector4 w(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
            // A point is inside when each clip coordinate lies between -w and w, which gives two
            // planes per axis. Their normals are not of unit length; the test below needs none,
            // because both of its sides scale alike.
            planes[2 * i] = w + row;
            planes[2 * i + 1] = w - row;
        }
        for (auto& it : items) {
            Bounds wb = it.mesh->bounds().Transformed(it.model);
            bool outside = false;
            for (const Vector4& p : planes) {
                Vector3 n(p);
                float r = glm::dot(glm::abs(n), wb.extents);
                // r is the box's reach along the normal. For a plane x >= -10 and a box of extent
                // 2, a centre at -13 gives -3 < -2 and is left out, while one at -11 gives -1 and
                // is kept, as part of it is inside. A box outside no single plane is kept even if
                // it is not visible.
                if (glm::dot(n, wb.center) + p.w < -r) {
                    outside = true;
                    break;
                }
            }
            if (outside) continue;
            Vector3 c = Vector3(it.model * Vector4(it.mesh->bounds().center, 1.0f));
            // In an orthographic view the depth along the view direction orders the items, as
            // distance sideways has no meaning there. Perspective takes the straight distance to
            // the centre of the bounds. The value comes from the base mesh, before a level of
            // detail replaces it.
            it.distance = view.orthographic ? glm::dot(c - view.position, view.forward) : glm::length(c - view.position);
            if (!it.mesh->lods().empty()) {
                // Radius on screen, from the bounds and the largest scale of the placement.
                float scale = std::max({glm::length(Vector3(it.model[0])), glm::length(Vector3(it.model[1])),
                                        glm::length(Vector3(it.model[2]))});
                // Half the diagonal of the bounds in pixels: a half diagonal of 2 at scale 1, with
                // a pixelScale of 600 and a distance of 30, gives 40. The lower limit on the
                // distance guards the division when the camera sits at the centre.
                float r = glm::length(it.mesh->bounds().extents) * scale * view.pixelScale /
                          (view.orthographic ? 1.0f : std::max(it.distance, 1e-4f));
                // Kept aside because the loop replaces it.mesh, and the list being walked is the
                // original mesh's.
                const Mesh* base = it.mesh;
                for (auto& lod : base->lods()) {
                    // Goes through the whole list, so among several levels whose limit lies above
                    // r the last one with a mesh wins. At r = 40, limits of 100 and 50 both apply
                    // and the second is used; a limit of 20 is passed over.
                    if (r >= lod.belowPixels) continue;
                    if (lod.sphereImpostor) it.impostor = true;
                    else if (lod.mesh) it.mesh = lod.mesh.get();
                }
                if (it.impostor && !canBeImpostor(it)) it.impostor = false;
            }
            const Material::DrawState& ms = it.material->drawState();
            // Other shaders leave the item's lights as they came, so their sets do not depend on
            // where the lights stand. The box is the base mesh's, whatever level of detail was
            // picked.
            if (it.material->shader()->program == ShaderProgram::Lit) chooseLights(it, wb);
            (ms.transparent ? transparent : opaque).push_back(&it);
        }
        // Sort keys read once per item: the comparisons of thousands of items stay cheap.
        keyed.clear();
        keyed.reserve(opaque.size());
        for (DrawItem* it : opaque)
            keyed.push_back({it->material->drawState().renderQueue, it->material->batchKey(), it->texture,
                             lightSet(*it), it->impostor, it->mesh->uid(), it->submesh, it});
        // The items lie in gathering order in `items`: their addresses break ties as a stable
        // sort would, without the buffer std::stable_sort takes from the heap every frame.
        std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            // The render queue comes first because it is an order asked for by the material. The
            // rest brings equal state together: material, texture and lights to make groups, then
            // mesh and sub-mesh to make runs for instancing within a group.
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.batch != b.batch) return a.batch < b.batch;
            if (a.texture != b.texture) return a.texture < b.texture;
            if (a.lights != b.lights) return a.lights < b.lights;
            if (a.impostor != b.impostor) return a.impostor < b.impostor;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.submesh != b.submesh) return a.submesh < b.submesh;
            return a.item < b.item;
        });
        // Puts the items in the order of their keys, so that opaque[i] and keyed[i] speak of the
        // same item. The grouping below reads its limits from the one and its items from the
        // other.
        for (std::size_t i = 0; i < keyed.size(); ++i) opaque[i] = keyed[i].item;
        std::sort(transparent.begin(), transparent.end(), [](const DrawItem* a, const DrawItem* b) {
            // Layer, order and queue are explicit choices and go before distance. Among equals the
            // farther item is drawn first, so that nearer ones blend over it, and the address
            // settles what is left.
            if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            int qa = a->material->drawState().renderQueue, qb = b->material->drawState().renderQueue;
            if (qa != qb) return qa < qb;
            // (std::sort needs a strict order: a distance that is not a number sorts first.)
            const float da = std::isnan(a->distance) ? Mathf::Infinity : a->distance;
            const float db = std::isnan(b->distance) ? Mathf::Infinity : b->distance;
            if (da != db) return da > db;
            return a < b;
        });
        // Opaque: per material group (and set of lights), instanced runs of one mesh, the small
        // single ones merged.
        for (std::size_t i = 0; i < opaque.size();) {
            // Items i to j - 1 share queue, material, texture and lights. With five items of mesh
            // A and one each of the small static meshes B and C, the runs below give one instanced
            // draw for A and one merged draw for B and C.
            std::size_t j = i;
            while (j < opaque.size() && keyed[j].queue == keyed[i].queue && keyed[j].batch == keyed[i].batch &&
                   keyed[j].texture == keyed[i].texture && keyed[j].lights == keyed[i].lights)
                ++j;
            mergeStatic.clear();
            mergeDynamic.clear();
            for (std::size_t k = i; k < j;) {
                // The run from k to e has one mesh and one sub-mesh. Two copies are enough for
                // instancing; a single large mesh goes the same way, because copying its vertices
                // would cost more than the draw call it saves.
                std::size_t e = k;
                while (e < j && opaque[e]->mesh == opaque[k]->mesh && opaque[e]->submesh == opaque[k]->submesh &&
                       opaque[e]->impostor == opaque[k]->impostor)
                    ++e;
                const Mesh* m = opaque[k]->mesh;
                if (opaque[k]->impostor) {
                    addImpostors(opaque.data() + k, e - k, view);
                } else if (e - k >= 2 || m->vertexCount() > kMergeVertexLimit) {
                    addInstanced(opaque.data() + k, e - k);
                } else {
                    (m->isDynamic() ? mergeDynamic : mergeStatic).push_back(opaque[k]);
                }
                k = e;
            }
            // A single static mesh gains nothing from merging and is drawn from its own buffers.
            // Dynamic ones go to the stream even when alone, without a cached buffer that their
            // next change would make useless.
            if (mergeStatic.size() == 1) addInstanced(mergeStatic.data(), 1);
            else addMerged(mergeStatic, true);
            addMerged(mergeDynamic, false);
            i = j;
        }
        firstTransparent = cmds.size();
        // Transparent: in order; neighbours of one material merged.
        for (std::size_t i = 0; i < transparent.size();) {
            std::size_t j = i + 1;
            // The order of the transparent items must hold, so just direct neighbours are joined:
            // triangles in one buffer are blended in their order, which is the sorted one. An item
            // that differs in material, texture or lights, or is too large, ends the stretch.
            while (j < transparent.size() && sameBatch(*transparent[j], *transparent[i]) &&
                   transparent[j]->mesh->vertexCount() <= kMergeVertexLimit &&
                   transparent[i]->mesh->vertexCount() <= kMergeVertexLimit)
                ++j;
            if (j - i == 1) {
                addInstanced(transparent.data() + i, 1);
            } else {
                run.assign(transparent.begin() + i, transparent.begin() + j);
                addMerged(run, false);
            }
            i = j;
        }
    }

    // What was last set in GL, so that equal settings are not sent again. -1 and 0 stand for
    // unknown and differ from what a draw sets, so a fresh State makes the next draw set its own.
    // Code that changes these settings directly has to reset it.
    struct State {
        GLuint program = 0;
        int blend = -1;
        GLenum src = 0, dst = 0;
        int depthWrite = -1;
        int cull = -1;
        GLuint tex = 0;
        const Material* mat = nullptr;
        std::uint64_t matVersion = 0;
    } st;

    // The program of a lit or impostor draw for its lights (so many directional, then so many
    // point lights), with the highlight or without, with the texture or without, made when it is
    // first asked for; a program that does not build falls back to the generic one (made at the
    // start), which draws the same.
    Program& shaded(bool asImpostor, int directional, int points, bool specular, bool textured, bool perVertex = false) {
        Program* variants = asImpostor ? impostor : perVertex ? vertexLit : lit;
        // With no lights there is no highlight to compute, so glossy and matte surfaces share one
        // program.
        if (directional + points == 0) specular = false;
        // Two lights of one kind and three of another must not collide, so the counts form a
        // number in base 5, times 4 for the two switches. One directional and two point lights
        // with highlight and texture give (1 * 5 + 2) * 4 + 2 + 1 = 31.
        Program& p = variants[(directional * (kLightsPerItem + 1) + points) * 4 + (specular ? 2 : 0) + (textured ? 1 : 0)];
        if (p.id) return p;
        const std::string defines = "#define GENERIC 0\n#define DIRECTIONAL " + std::to_string(directional) +
                                    "\n#define POINTS " + std::to_string(points) + "\n#define SPECULAR " +
                                    (specular ? "1" : "0") + "\n#define TEXTURED " + (textured ? "1" : "0") + "\n";
        // Vertex-lit surfaces fall back to the per-pixel generic program, as there is no generic
        // vertex-lit one. applyMaterial works with the program it gets back, so the uniforms go to
        // the right one.
        if (!make(p, asImpostor, defines, directional + points, perVertex)) return (asImpostor ? impostor : lit)[kGeneric];
        return p;
    }

    // The program for any four lights, the highlight and a texture.
    bool makeGeneric(bool asImpostor) {
        Program& p = (asImpostor ? impostor : lit)[kGeneric];
        return make(p, asImpostor, "#define GENERIC 1\n#define SPECULAR 1\n#define TEXTURED 1\n", kLightsPerItem);
    }

    bool make(Program& p, bool asImpostor, const std::string& defines, int lightSlots, bool perVertex = false) {
        // GLSL wants #version on the first line and #extension before any ordinary code, and the
        // defines must stand ahead of the text that tests them. The lighting comes before the main
        // part, which calls shade(). A vertex-lit fragment stage needs no lighting text, as its
        // vertices have done that work.
        const std::string fragment =
            perVertex ? std::string("#version 330 core\n") + defines + kSurfaceAlbedo + kVertexLitFragment
                      : std::string("#version 330 core\n") +
                            (asImpostor ? "#extension GL_ARB_conservative_depth : enable\n" : "") + defines + kLighting +
                            (asImpostor ? std::string(kImpostorFragmentMain) : std::string(kSurfaceAlbedo) + kLitFragmentMain);
        const std::string vertex = perVertex ? "#version 330 core\n#define VERTEX_LIT 1\n" + defines + kLighting + kVertexBody
                                   : asImpostor ? std::string(kImpostorVertex)
                                                : kVertex;
        std::string error;
        p.id = link(vertex.c_str(), fragment.c_str(), error);
        if (!p.id) {
            Debug::LogError("[Renderer] " + error);
            return false;
        }
        p.locate();
        p.shading = true;
        p.lightSlots = lightSlots;
        return true;
    }

    // A draw's lights into its program's uniforms (when they are not there already): the
    // frame's lights of the set, the slots it leaves over dark.
    void setLights(Program& p, std::uint32_t set) {
        // Skips a program without light uniforms and one that already holds this set. The pass is
        // part of the test because another camera gathers its own lights, so the same indices can
        // mean other lights there.
        if (p.lightSlots == 0 || (p.lightsPass == passSerial && p.lights == set)) return;
        p.lights = set;
        p.lightsPass = passSerial;
        float pos[4 * kLightsPerItem] = {}, colour[4 * kLightsPerItem] = {};
        std::uint8_t index[4];
        std::memcpy(index, &set, 4);
        for (int k = 0; k < kLightsPerItem; ++k) {
            // A place without a light is treated as a point light of black colour, which adds
            // nothing. The generic program loops over four places whatever the set, so it depends
            // on this.
            pos[4 * k + 3] = 1.0f;
            if (index[k] >= frameLights.size()) continue;
            const FrameLight& l = frameLights[index[k]];
            const float at[4] = {l.pos.x, l.pos.y, l.pos.z, l.directional ? 0.0f : 1.0f};
            // Keeps the division finite for a range of 0, which directional lights have. For them
            // the shader does not read the value.
            const float reach = std::max(l.range, 1e-5f);
            const float c[4] = {l.color.r, l.color.g, l.color.b, 1.0f / (reach * reach)};
            std::memcpy(pos + 4 * k, at, sizeof at);
            std::memcpy(colour + 4 * k, c, sizeof c);
        }
        // Sends as many places as the program declares. A variant has exactly the number of lights
        // in the set, and they fill the first places with the directional ones leading, as its
        // loop expects.
        glUniform4fv(p.lightPos, p.lightSlots, pos);
        glUniform4fv(p.lightColor, p.lightSlots, colour);
    }

    // How many of a set's lights are directional ones (they come first) and how many point lights.
    std::pair<int, int> lightKinds(std::uint32_t set) const {
        std::uint8_t index[4];
        std::memcpy(index, &set, 4);
        int directional = 0, points = 0;
        // With one directional light in the frame, the set 0, 2, 5, 255 counts as one directional
        // and two point lights. The first 255 ends the set.
        for (int k = 0; k < kLightsPerItem && index[k] != 255; ++k) (index[k] < directionalLights ? directional : points)++;
        return {directional, points};
    }

    void applyMaterial(const Material& m, const Texture* texOverride, const ViewInfo& view, bool asImpostor = false,
                       std::uint32_t lights = kNoLights) {
        const Shader* sh = m.shader();
        const Material::DrawState& ms = m.drawState();
        const bool isLit = sh->program == ShaderProgram::Lit;
        const Texture* t = texOverride ? texOverride : ms.mainTexture;
        // Comes before the state is compared, because it may upload a picture or make a target and
        // so change the texture binding. By the time st.tex is checked below, that has been
        // accounted for.
        const GLuint tex = texture(t);
        const auto [directional, points] = isLit ? lightKinds(lights) : std::pair{0, 0};
        const bool isVideo = sh->program == ShaderProgram::Video;
        const bool perVertex = isLit && !asImpostor && sh->perVertexLighting;
        // Impostors use the shaded programs even when unlit, with uLitMode telling them apart. For
        // the rest, a texture equal to white selects a program that does not sample at all. The
        // highlight is left out for a gloss of 0.
        Program& p = asImpostor || isLit ? shaded(asImpostor, directional, points, isLit && ms.gloss > 0, tex != white, perVertex)
                     : isVideo       ? video
                     : tex != white  ? unlit
                                     : plain;
        if (st.program != p.id) {
            glUseProgram(p.id);
            st.program = p.id;
            // Uniforms belong to a program, so the new one may still hold another material's
            // values. Forgetting the material sends them again even when the same material goes
            // on.
            st.mat = nullptr;
            if (p.pass != passSerial) setPassUniforms(p);
        }
        if (isLit) setLights(p, lights);
        bool transparent = ms.transparent;
        GLenum src = glBlend(ms.src), dst = glBlend(ms.dst);
        if (st.blend != static_cast<int>(transparent) || st.src != src || st.dst != dst) {
            if (transparent) {
                glEnable(GL_BLEND);
                // Colour uses the material's factors, but alpha adds up as coverage: 0.5 drawn
                // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. A render target read later then has a
                // sensible alpha whatever the colour's blend mode.
                glBlendFuncSeparate(src, dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            st.blend = transparent;
            st.src = src;
            st.dst = dst;
        }
        int zw = ms.zWrite ? 1 : 0;
        if (st.depthWrite != zw) {
            glDepthMask(zw ? GL_TRUE : GL_FALSE);
            st.depthWrite = zw;
        }
        int cull = asImpostor ? 0 : static_cast<int>(ms.cull);  // an impostor's quad faces the eye anyway
        if (st.cull != cull) {
            if (cull == 0) glDisable(GL_CULL_FACE);
            else {
                glEnable(GL_CULL_FACE);
                // 0 draws both sides, 1 drops the front faces and any other value drops the back
                // faces. What counts as front is set once, by glFrontFace.
                glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
            }
            st.cull = cull;
        }
        if (st.tex != tex) {
            glBindTexture(GL_TEXTURE_2D, tex);
            st.tex = tex;
        }
        // The version catches a material that was edited between two draws of a pass. Lights and
        // the texture are dealt with above this return, since they can change while the material
        // stays the same.
        if (st.mat == &m && st.matVersion == m.version()) return;
        st.mat = &m;
        st.matVersion = m.version();
        glUniform4f(p.mainST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
        if (&p == &video) {
            glUniform3f(p.bcs, ms.brightness, ms.contrast, ms.saturation);
        } else if (p.shading) {
            if (asImpostor) glUniform1i(p.litMode, isLit ? 1 : 0);
            glUniform3f(p.emission, ms.emission.r, ms.emission.g, ms.emission.b);
            const float gloss = std::clamp(ms.gloss, 0.0f, 1.0f);
            glUniform1f(p.gloss, gloss);
            // The exponent runs from 2 at gloss 0 through 64 at 0.5 to 2048 at 1. The factor is
            // one over ln 2, because the shader computes the exponential with exp2.
            glUniform1f(p.shine, std::exp2(10.0f * gloss + 1.0f) * 1.44269504f);
        }
        (void)view;
    }

    // What every program of a camera pass shares: the view, the ambient light.
    struct PassUniforms {
        Matrix4x4 viewProj{1.0f};
        Color ambSky, ambEquator, ambGround;
        Vector3 eye{0}, forward{0, 0, 1};
        bool orthographic = false;
    } pu;

    void setFrameUniforms(const ViewInfo& view, int cullingMask) {
        (void)cullingMask;
        // A new number makes the uniforms stored in each program out of date in one step. They are
        // sent again when a program is next used.
        ++passSerial;
        pu.viewProj = view.proj * view.view;
        const float ai = RenderSettings::ambientIntensity();
        Color sky = RenderSettings::ambientSkyColor(), eq = RenderSettings::ambientEquatorColor(),
              gr = RenderSettings::ambientGroundColor();
        // Flat light is the same three-way blend with equal colours, so the shaders need no
        // separate case for it.
        if (RenderSettings::ambientMode() == AmbientMode::Flat) eq = gr = sky;
        pu.ambSky = sky * ai;
        pu.ambEquator = eq * ai;
        pu.ambGround = gr * ai;
        pu.eye = view.position;
        pu.forward = view.forward;
        pu.orthographic = view.orthographic;
        // Other code may have changed GL since the last pass, so nothing remembered from before is
        // relied on.
        st = State{};
    }

    // The pass's shared values into a program, the first time it is used in the pass (it is
    // the current program).
    void setPassUniforms(Program& p) {
        p.pass = passSerial;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &pu.viewProj[0][0]);
        // Samplers name a texture unit, not a texture. Unit 0 is the one renderCamera activates,
        // so applyMaterial can change textures by binding alone.
        glUniform1i(p.mainTex, 0);
        // The unlit and video programs have no lighting and no eye, so the view matrix and the
        // sampler are all they need.
        if (!p.shading) return;
        glUniform3f(p.ambSky, pu.ambSky.r, pu.ambSky.g, pu.ambSky.b);
        glUniform3f(p.ambEq, pu.ambEquator.r, pu.ambEquator.g, pu.ambEquator.b);
        glUniform3f(p.ambGround, pu.ambGround.r, pu.ambGround.g, pu.ambGround.b);
        glUniform3f(p.eye, pu.eye.x, pu.eye.y, pu.eye.z);
        // The eye for the impostors' rays.
        glUniform3f(p.viewForward, pu.forward.x, pu.forward.y, pu.forward.z);
        glUniform1i(p.ortho, pu.orthographic ? 1 : 0);
    }

    void upload() {
        // Runs after build has finished the lists and before the first command, as one buffer of
        // instances and one of streamed vertices serve the whole pass. Each glBufferData replaces
        // the storage, so draws of an earlier pass still read what they were given.
        if (!insts.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(insts.size() * sizeof(Inst)), insts.data(), GL_STREAM_DRAW);
        }
        if (!streamV.empty()) {
            // Binding the VAO makes its index buffer the target of the second upload. The vertex
            // buffer is bound by hand, since a VAO does not carry that binding.
            glBindVertexArray(streamVao);
            glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamV.size() * sizeof(Vtx)), streamV.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamI.size() * 4), streamI.data(), GL_STREAM_DRAW);
        }
    }

    // One command's draw call; its triangles.
    int draw(const Cmd& c) {
        switch (c.kind) {
            case Cmd::MeshDraw: {
                glBindVertexArray(c.mesh->vao);
                // Repeated for each command, as the pointers are kept in the VAO and the next draw
                // of the same mesh can start at another instance.
                pointInstances(instanceBuffer, c.instFirst);
                auto& r = c.mesh->subs[c.submesh];
                glDrawElementsInstanced(GL_TRIANGLES, r.count, c.mesh->idx32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                        reinterpret_cast<void*>(r.offset), c.instCount);
                return r.count / 3 * c.instCount;
            }
            case Cmd::Impostor:
            case Cmd::Stream:
                glBindVertexArray(streamVao);
                pointInstances(instanceBuffer, c.instFirst);
                // Index offsets of the stream are counted in indices, while GL wants bytes, hence
                // the 4. The base vertex is added to each index, which lets groups keep indices
                // that start at 0.
                glDrawElementsBaseVertex(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT,
                                         reinterpret_cast<void*>(c.streamIndexOffset * 4), c.streamBaseVertex);
                return c.indexCount / 3;
            case Cmd::Cached:
                glBindVertexArray(c.cached->vao);
                pointInstances(instanceBuffer, c.instFirst);
                glDrawElements(GL_TRIANGLES, c.cached->indexCount, GL_UNSIGNED_INT, nullptr);
                return c.cached->indexCount / 3;
        }
        return 0;
    }

    void execute(const ViewInfo& view, std::size_t from, std::size_t to) {
        // Keeps the order of the commands, on which both the state changes saved by the opaque
        // sort and the blending of the transparent items depend. The caller splits the range at
        // firstTransparent to fit the sky in between.
        for (std::size_t ci = from; ci < to; ++ci) {
            const Cmd& c = cmds[ci];
            applyMaterial(*c.mat, c.tex, view, c.kind == Cmd::Impostor, c.lights);
            stats.triangles += draw(c);
            ++stats.drawCalls;
        }
        glBindVertexArray(0);
    }

    static float skyExposure(const Material& m) {
        return m.HasProperty(PropertyId::Exposure) ? m.GetFloat(PropertyId::Exposure) : 1.0f;
    }

    // The colour a solid sky clears the view to (it needs no pass of its own).
    static Color solidSky(const Material& m) {
        const Color c = m.GetColor(PropertyId::Color);
        // The alpha is set to 1 whatever the colour's own, and the exposure scales the colour just
        // as it does in the sky shader.
        const float e = skyExposure(m);
        return {c.r * e, c.g * e, c.b * e, 1.0f};
    }

    void drawSky(const ViewInfo& view, const Material& m) {
        const bool panoramic = m.shader()->sky == SkyKind::Panoramic;
        const SkyProgram& p = panoramic ? skyPanorama : skyGradient;
        // Turns the corners of the screen back into world points, from which the vertex stage
        // takes away the eye to get the view rays. The matrix is the same product the objects were
        // drawn with, so sky and scene turn together.
        Matrix4x4 inv = glm::inverse(view.proj * view.view);
        glUseProgram(p.id);
        glUniformMatrix4fv(p.inv, 1, GL_FALSE, &inv[0][0]);
        glUniform3f(p.eye, view.position.x, view.position.y, view.position.z);
        // The shader has one main colour: a panorama multiplies its picture by it, and a gradient
        // takes it as the colour straight up. Uniforms the chosen program lacks have location -1,
        // so the horizon and ground can be sent in both cases.
        const Color a = panoramic ? m.GetColor(PropertyId::Tint) : m.GetColor(PropertyId::SkyColor);
        const Color h = m.GetColor(PropertyId::HorizonColor), g = m.GetColor(PropertyId::GroundColor);
        glUniform4f(p.sky, a.r, a.g, a.b, a.a);
        glUniform4f(p.horizon, h.r, h.g, h.b, h.a);
        glUniform4f(p.ground, g.r, g.g, g.b, g.a);
        glUniform1f(p.exposure, skyExposure(m));
        const float turn = glm::radians(m.GetFloat(PropertyId::Rotation));
        glUniform2f(p.turn, std::cos(turn), std::sin(turn));
        glUniform1i(p.tex, 0);
        glBindTexture(GL_TEXTURE_2D, panoramic ? texture(m.drawState().mainTexture) : white);
        // Drawn after the opaque objects, at the far plane: only uncovered pixels are shaded.
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // The three corners come from gl_VertexID, so this VAO has no attributes. It is needed all
        // the same, since a core profile does not draw without a bound VAO.
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        // Program, texture, blending, depth mask and culling were set directly here, so the
        // remembered state no longer holds and the transparent draws start afresh.
        st = State{};
        ++stats.drawCalls;
    }
};

GLRenderer::GLRenderer() : d_(std::make_unique<Impl>()) {}

GLRenderer::~GLRenderer() {
    // Makes plain GL calls, so the context the objects were created in must still exist and be
    // current.
    auto& d = *d_;
    for (auto& [k, m] : d.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, m] : d.merged) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : d.textures) glDeleteTextures(1, &t.tex);
    for (auto& [k, t] : d.targets) {
        glDeleteFramebuffers(1, &t.fbo);
        // Render textures have a texture as their colour storage, unlike the screen below, which
        // has a renderbuffer and perhaps a resolve.
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    if (d.screen.fbo) {
        glDeleteFramebuffers(1, &d.screen.fbo);
        glDeleteRenderbuffers(1, &d.screen.color);
        glDeleteRenderbuffers(1, &d.screen.depth);
    }
    if (d.screen.resolveFbo) {
        glDeleteFramebuffers(1, &d.screen.resolveFbo);
        glDeleteRenderbuffers(1, &d.screen.resolveColor);
    }
    for (auto* p : {&d.unlit, &d.plain, &d.video})
        if (p->id) glDeleteProgram(p->id);
    for (auto* variants : {d.lit, d.impostor})
        for (int i = 0; i <= Impl::kGeneric; ++i)
            if (variants[i].id) glDeleteProgram(variants[i].id);
    for (auto* p : {&d.skyGradient, &d.skyPanorama})
        if (p->id) glDeleteProgram(p->id);

    for (GLsync& f : d.frameFences)
        if (f) glDeleteSync(f);
}

bool GLRenderer::init(std::string& error) {
    auto& d = *d_;
    // Needs a current context, as the version is read from it and the rest of the function creates
    // GL objects in it.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (version " + std::to_string(epoxy_gl_version()) + ")";
        return false;
    }
    auto glText = [](GLenum what) {
        const GLubyte* t = glGetString(what);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    SystemInfo::setGraphicsDevice("OpenGLCore", glText(GL_RENDERER), glText(GL_VERSION));
    // Three programs from one source: plain has no texture, unlit has one, and video adds the
    // picture controls to it. A failure here ends init with the driver's text in `error`.
    for (Impl::Program* p : {&d.unlit, &d.plain, &d.video}) {
        const std::string fragment = std::string("#version 330 core\n#define VIDEO ") + (p == &d.video ? "1" : "0") +
                                     "\n#define TEXTURED " + (p == &d.plain ? "0" : "1") + "\n" + kUnlitFragment;
        p->id = link(kVertex.c_str(), fragment.c_str(), error);
        if (!p->id) return false;
        p->locate();
    }
    // The programs for any four lights, which any lit draw can fall back to.
    for (const bool asImpostor : {false, true}) {
        // Built at the start so that shaded() has something to return when a variant fails later.
        // The driver's own message is logged by make(), and `error` gets a general one.
        if (!d.makeGeneric(asImpostor)) {
            error = "the lit programs do not build";
            return false;
        }
    }
    for (const bool panoramic : {false, true}) {
        const std::string head = std::string("#version 330 core\n") + (panoramic ? "#define PANORAMIC\n" : "");
        Impl::SkyProgram& p = panoramic ? d.skyPanorama : d.skyGradient;
        p.id = link((head + kSkyVertex).c_str(), (head + kSkyFragment).c_str(), error);
        if (!p.id) return false;
        p.locate();
    }
    glGenVertexArrays(1, &d.skyVao);
    glGenBuffers(1, &d.instanceBuffer);
    glGenVertexArrays(1, &d.streamVao);
    glGenBuffers(1, &d.streamVbo);
    glGenBuffers(1, &d.streamIbo);
    // The vertex layout and the index buffer are recorded in this VAO once. Later uploads replace
    // the contents of the same two buffers, so the record stays right.
    glBindVertexArray(d.streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.streamVbo);
    setupVertexAttribs();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.streamIbo);
    glBindVertexArray(0);
    glGenTextures(1, &d.white);
    // One opaque white texel, which leaves a colour unchanged when multiplied with it.
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, d.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Front faces wind clockwise on screen in the engine's left-handed frame.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    // Less or equal, since the sky is drawn at a depth of exactly 1, the value the buffer is
    // cleared to. A strict comparison would drop it everywhere.
    glDepthFunc(GL_LEQUAL);
    return true;
}

void GLRenderer::beginFrame(int width, int height) {
    auto& d = *d_;
    // The count drives the ageing of merged buffers and the test for moving groups, which compares
    // neighbouring frames. A frame should therefore begin once, before its cameras.
    ++d.frame;
    // A window can shrink to nothing, and storage of size 0 would not make a complete framebuffer.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The quality level's anti-aliasing, as far as the driver goes.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = std::min(QualitySettings::antiAliasing(), static_cast<int>(maxSamples));
    // One sample per pixel is no anti-aliasing, so 0 and 1 both mean a plain target without a
    // resolve step.
    if (samples < 2) samples = 0;
    if (!d.screen.fbo || d.screen.w != width || d.screen.h != height || d.screen.samples != samples)
        Impl::makeTarget(d.screen, width, height, false, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, d.screen.fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one camera into its render texture or into the screen target. The pass's lists are rebuilt
// from the sink, whose items are changed on the way: mesh, distance, lights and the impostor flag
// are written into them. The lists hold pointers to these items, so the vector must keep its size
// during the call.
void GLRenderer::renderCamera(const CameraPass& pass, DrawSink& sink) {
    auto& d = *d_;
    // Lets a camera be drawn without a beginFrame before it, at a size of 1280 by 720.
    if (!d.screen.fbo) beginFrame(1280, 720);
    Impl::Target* t = pass.target ? &d.target(*pass.target) : &d.screen;
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    int x = static_cast<int>(std::lround(pass.pixelRect.x)), y = static_cast<int>(std::lround(pass.pixelRect.y));
    int w = static_cast<int>(std::lround(pass.pixelRect.width)), h = static_cast<int>(std::lround(pass.pixelRect.height));
    // A rectangle that rounds to nothing ends the pass before the scissor test is turned on, with
    // the target still bound.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // A pass may follow one that ended with depth writes off, and glClear would then leave the old
    // depths in place.
    glDepthMask(GL_TRUE);
    const Color& bg = pass.background;
    std::shared_ptr<Material> skyMat = pass.clearFlags == 1 ? RenderSettings::skybox() : nullptr;
    if (skyMat && skyMat->shader()->program != ShaderProgram::Sky) skyMat = nullptr;
    if (pass.clearFlags == 1 || pass.clearFlags == 2) {
        // 1 clears to the sky or, without a usable one, to the background; 2 clears to the
        // background; 3 clears the depth alone, so the camera draws over the picture so far; any
        // other value clears nothing. The scissor box limits the clear to the camera's rectangle.
        const Color clear = skyMat && skyMat->shader()->sky == SkyKind::Solid ? Impl::solidSky(*skyMat) : bg;
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clearFlags == 3) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // The order matters: build chooses each item's lights from the list gathered here, and
    // setFrameUniforms starts the new pass number before the first command sends any uniforms.
    d.gatherLights(pass.view);
    d.build(sink.items, pass.view);
    d.stats.items += static_cast<int>(sink.items.size());
    d.setFrameUniforms(pass.view, pass.cullingMask);
    glActiveTexture(GL_TEXTURE0);
    d.upload();
    // Opaque items first, so that their depth keeps the sky from shading covered pixels. The
    // transparent ones come last, because they blend with what lies behind them, sky included, and
    // the sky would otherwise paint over those that write no depth.
    d.execute(pass.view, 0, d.firstTransparent);
    if (skyMat && skyMat->shader()->sky != SkyKind::Solid) d.drawSky(pass.view, *skyMat);
    d.execute(pass.view, d.firstTransparent, d.cmds.size());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

// Brings GL back to the settings init and beginFrame establish, for code that draws onto the
// screen target by itself. The remembered state is dropped too, since that code may change
// anything.
void GLRenderer::bindScreen() {
    auto& d = *d_;
    if (!d.screen.fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, d.screen.fbo);
    glViewport(0, 0, d.screen.w, d.screen.h);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glUseProgram(0);
    d.st = Impl::State{};
}

void GLRenderer::present(Vector2Int drawable, const Rect& at) {
    auto& d = *d_;
    if (!d.screen.fbo || drawable.x <= 0 || drawable.y <= 0) return;
    // The resolved copy is taken because the blit below may scale, which GL does not allow from a
    // multisampled source.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Impl::resolved(d.screen));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const int x0 = static_cast<int>(std::lround(at.x)), y0 = static_cast<int>(std::lround(at.y));
    const int x1 = static_cast<int>(std::lround(at.xMax())), y1 = static_cast<int>(std::lround(at.yMax()));
    // The picture does not cover the window, so the rest is painted black first. An 800 by 600
    // picture at x 100 in a window 1000 wide leaves a bar of 100 on either side.
    if (x0 > 0 || y0 > 0 || x1 < drawable.x || y1 < drawable.y) {
        glViewport(0, 0, drawable.x, drawable.y);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, d.screen.w, d.screen.h, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Later drawing and reading then go to the screen target again and not to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, d.screen.fbo);
}

void GLRenderer::finish() { glFinish(); }

void GLRenderer::endFrame() {
    auto& d = *d_;
    // Holds the fence set two frames ago. Frames 1 and 2 find their places empty, and frame 3
    // waits for the GPU to finish frame 1. The CPU thus runs at most two frames ahead, unless the
    // wait times out.
    GLsync& older = d.frameFences[d.fenceAt];
    if (older) {
        // One second at most: a driver that lost the fence must not hold the loop for good.
        glClientWaitSync(older, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ULL);
        glDeleteSync(older);
    }
    older = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sends the commands and the new fence to the GPU now, as nothing else, such as a buffer swap,
    // may do so off-screen.
    glFlush();
    d.fenceAt = (d.fenceAt + 1) % 2;
}

Bitmap GLRenderer::readScreen() { return d_->read(d_->screen, true); }

Bitmap GLRenderer::readTarget(const RenderTexture& rt) {
    auto it = d_->targets.find(rt.uid());
    if (it == d_->targets.end()) {
        // Neither drawn to nor written from outside, so there is no picture; an empty one is
        // returned and no target is made for it.
        if (rt.writeVersion() == 0) return {};
        GLint prev = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
        Bitmap img = d_->read(d_->target(rt), false);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
        return img;
    }
    // Brings the target up to date first, with a new size or a picture written since it was last
    // used. Its entry already exists, so the map does not grow and `it` stays valid.
    d_->target(rt);
    return d_->read(it->second, false);
}

Vector2Int GLRenderer::screenSize() const { return {d_->screen.w, d_->screen.h}; }
const FrameStats& GLRenderer::stats() const { return d_->stats; }
void GLRenderer::resetStats() { d_->stats = FrameStats{}; }

void GLRenderer::collectGarbage() {
    auto& d = *d_;
    // The ids do not tell what kind of resource they belonged to, so each is looked up in all
    // three maps. Needs the context to be current, and has to run outside a camera pass, whose
    // commands point into these maps.
    for (std::uint64_t id : detail::TakeReleasedGpuResources()) {
        if (auto it = d.meshes.find(id); it != d.meshes.end()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            d.meshes.erase(it);
        }
        if (auto it = d.textures.find(id); it != d.textures.end()) {
            glDeleteTextures(1, &it->second.tex);
            d.textures.erase(it);
        }
        if (auto it = d.targets.find(id); it != d.targets.end()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            d.targets.erase(it);
        }
    }
    std::erase_if(d.shapes, [&](const auto& kv) { return d.frame - kv.second.frame > 2; });
    // Merged buffers that were not drawn for a while.
    for (auto it = d.merged.begin(); it != d.merged.end();) {
        // A buffer last drawn in frame 10 survives frames 11 and 12 and goes in frame 13. A group
        // hidden for a moment keeps its buffer, and the leftovers of groups that changed do not
        // pile up.
        if (d.frame - it->second.lastUsed > 2) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = d.merged.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::render
