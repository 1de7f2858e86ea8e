/*
 * Puts together the GLSL text of the renderer's programs as strings; compiling them and setting
 * uniforms is left to the caller. A source opens with the version line, then takes the caller's
 * #define lines where it accepts them, then shared chunks, then its own main. The two world stages
 * meet through varyings that the defines switch on and off, so both must be built from the same
 * set. Fog comes in two forms: the world's mode is compiled in, while particles and lines choose
 * theirs by a uniform. Sky and sun share one halo function, which lets the sun's quad blend over a
 * sky already holding the halo.
 */
#include "render/detail/Shaders.hpp"

namespace sky::detail {
namespace {

// Distance and height fog, the same formula the engine's FogFactor uses so
// what the game computes for a point is what the player sees there.
constexpr const char* kFogFunctions = R"(
uniform int uFogMode;       // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams;    // density, start, end
uniform vec3 uFogColor;
uniform vec4 uHeightFog;    // on, base, top, density

float DistanceFog(float distance) {
    if (uFogMode == 1) {
        float span = uFogParams.z - uFogParams.y;
        return span > 0.0 ? clamp((distance - uFogParams.y) / span, 0.0, 1.0)
                          : (distance >= uFogParams.z ? 1.0 : 0.0);
    }
    if (uFogMode == 2) return 1.0 - exp(-uFogParams.x * distance);
    if (uFogMode == 3) {
        float d = uFogParams.x * distance;
        return 1.0 - exp(-d * d);
    }
    return 0.0;
}

float FogFactor(float distance, float height) {
    float f = DistanceFog(distance);
    if (uHeightFog.x > 0.5) {
        float span = uHeightFog.z - uHeightFog.y;
        float h = span > 0.0 ? clamp((uHeightFog.z - height) / span, 0.0, 1.0)
                             : (height <= uHeightFog.y ? 1.0 : 0.0);
        f = 1.0 - (1.0 - f) * (1.0 - h * clamp(uHeightFog.w, 0.0, 1.0));
    }
    return clamp(f, 0.0, 1.0);
}
)";

// GLSL allows only blanks and comments ahead of #version, so this leads each source, before any
// defines. The line break ends the directive; without it the first #define would run into the
// version line.
constexpr const char* kHeader = "#version 330 core\n";

// The same fog with its mode fixed when the program is built: on the
// software rasteriser every branch costs every pixel, taken or not. The
// linear ramps come as a scale and an offset worked out once a frame, so a
// pixel multiplies instead of dividing.
constexpr const char* kFixedFog = R"(
uniform vec3 uFogParams;    // density, start, end
uniform vec3 uFogColor;
uniform vec2 uFogRamp;      // linear fog: distance × x + y
uniform vec3 uHeightRamp;   // height fog: height × x + y, strongest z

float FogFactor(float distance, float height) {
    float f = 0.0;
#if defined(FOG_LINEAR)
    f = clamp(distance * uFogRamp.x + uFogRamp.y, 0.0, 1.0);
#elif defined(FOG_EXP)
    f = 1.0 - exp(-uFogParams.x * distance);
#elif defined(FOG_EXP2)
    float d = uFogParams.x * distance;
    f = 1.0 - exp(-d * d);
#endif
#ifdef HEIGHT_FOG
    float h = clamp(height * uHeightRamp.x + uHeightRamp.y, 0.0, 1.0);
    f = 1.0 - (1.0 - f) * (1.0 - h * uHeightRamp.z);
#endif
    return clamp(f, 0.0, 1.0);
}
)";

// What both stages of the world shader read: the material, the lights and
// the object fog of the batch.
constexpr const char* kWorldUniforms = R"(
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSpecular;
uniform float uTime;
uniform vec3 uCameraPos;
uniform vec3 uSunDirection;  // towards the light
uniform vec3 uSunColor;      // colour × intensity; black with no sun
uniform vec3 uAmbient;
#ifdef POINT_LIGHTS
uniform int uPointCount;
uniform vec4 uPointPosition[4];  // xyz, range
uniform vec3 uPointColor[4];
#endif
#ifdef OBJECT_FOG
// Height fog of one object (its own material or property block).
uniform vec4 uObjectFog;       // min height, max height, falloff, -
uniform vec4 uObjectFogColor;
uniform vec4 uObjectFogFlags;  // world space, with standard fog, override fog colour, animated
uniform vec4 uObjectFogGlow;   // rgb × power, falloff
uniform vec4 uObjectFogWave;   // speed x, speed z, amplitude x, amplitude z
uniform vec2 uObjectFogFreq;
#endif

// The sun and the sky's ambient on a surface of normal n.
vec3 SunLight(vec3 n) {
    float diffuse = max(dot(n, uSunDirection), 0.0);
    // A little more ambient on faces turned to the sky keeps shadowed
    // slopes from going flat grey.
    return uAmbient * (0.8 + 0.2 * n.y) + uSunColor * diffuse;
}

#ifdef POINT_LIGHTS
vec3 PointLight(vec3 n, vec3 at) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosition[i].xyz - at;
        float dist = length(d);
        float fade = clamp(1.0 - dist / max(uPointPosition[i].w, 1e-3), 0.0, 1.0);
        light += uPointColor[i] * fade * fade * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    return light;
}
#endif

// x to the 48th in six products, where pow() would cost a logarithm and an
// exponential on every pixel of the software rasteriser.
float Pow48(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
    return x16 * x16 * x16;
}

#ifdef OBJECT_FOG
// How much of the object's own fog lies on a point, and its glow.
vec2 ObjectMist(vec3 world, float localHeight) {
    float h = uObjectFogFlags.x > 0.5 ? world.y : localHeight;
    if (uObjectFogFlags.w > 0.5)
        h += sin(world.x * uObjectFogFreq.x + uTime * uObjectFogWave.x) * uObjectFogWave.z +
             sin(world.z * uObjectFogFreq.y + uTime * uObjectFogWave.y) * uObjectFogWave.w;
    float span = uObjectFog.y - uObjectFog.x;
    float f = span > 0.0 ? clamp((uObjectFog.y - h) / span, 0.0, 1.0) : (h <= uObjectFog.x ? 1.0 : 0.0);
    return vec2(pow(f, uObjectFog.z), pow(f, uObjectFogGlow.w));
}
#endif
)";

}  // namespace

// Without SMOOTH the lighting is finished here, a corner at a time, so the corners of a face must
// agree on its normal. The turn to the eye keeps that agreement: dot(n, eye - corner) is the same
// for every corner of a plane, so all of them flip or none does. With WAVES the mesh normal no
// longer fits the moved face, so it is rebuilt from the three displaced corners, which is why each
// vertex also carries the other two. With SMOOTH the normal goes on unlit and not normalised, for
// the fragment stage to finish.
std::string Shaders::WorldVertex(std::string_view defines) {
    // The normal sum undoes a stretch: with x scaled by 2, c0 is (2,0,0) and its squared length 4,
    // so a normal (1,1,0) becomes (0.5,1,0), still square to the stretched edge (2,-1,0). The tiny
    // floors keep a matrix column of zero length from dividing by zero. The swell's weights 0.6
    // and 0.4 add up to 1, so a vertex never moves further than uWave.x up or down. Its phase
    // comes from world x and z, so separate meshes that meet at a point move together there.
    return std::string(kHeader) + std::string(defines) + kWorldUniforms + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
#if !defined(SMOOTH) && defined(WAVES)
// The face's other two corners, moved by the swell as this one is, so every
// corner of a flat face works out the same face normal.
layout(location = 7) in vec3 aCornerB;
layout(location = 8) in vec3 aCornerC;
#endif

uniform mat4 uViewProj;
uniform vec3 uWave;  // height, length, speed

out vec3 vWorld;
out vec4 vColor;  // smooth: the albedo; flat: lit, before fog
#if defined(SMOOTH) || defined(SPECULAR) || defined(POINT_LIGHTS)
out vec3 vNormal;
#endif
#ifdef OBJECT_FOG
#ifdef SMOOTH
out float vLocalHeight;
#else
out vec2 vMist;  // amount, glow
#endif
#endif
#if defined(POINT_LIGHTS) && !defined(SMOOTH)
out vec3 vAlbedo;
#endif

vec4 Place(mat4 model, vec3 position) {
    vec4 world = model * vec4(position, 1.0);
#ifdef WAVES
    // Two crossing swells: enough to catch the light, never enough to
    // open gaps along the coast.
    float k = 6.2831853 / max(uWave.y, 0.001);
    float t = uTime * uWave.z;
    world.y += uWave.x * (0.6 * sin(world.x * k + t) +
                          0.4 * sin((world.x * 0.6 + world.z * 0.8) * k * 1.7 - t * 1.3));
#endif
    return world;
}

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = Place(model, aPosition);
    // Inverse transpose of a rotation times a scale: each column over its
    // squared length, so stretched props keep true normals.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 normal = c0 * (aNormal.x / max(dot(c0, c0), 1e-12)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-12)) +
                  c2 * (aNormal.z / max(dot(c2, c2), 1e-12));
#ifdef SMOOTH
    vNormal = normal;
    vColor = aColor;
#ifdef OBJECT_FOG
    vLocalHeight = world.y - model[3].y;
#endif
#else
    // The face as the world has it (mirrored or stretched by its matrix,
    // moved by the swell), turned to the eye: the low-poly look whatever
    // normals the mesh carries. Every corner of a face finds the same.
#ifdef WAVES
    vec3 b = Place(model, aCornerB).xyz, c = Place(model, aCornerC).xyz;
    vec3 n = cross(b - world.xyz, c - world.xyz);
#else
    vec3 n = normal;
#endif
    if (dot(n, uCameraPos - world.xyz) < 0.0) n = -n;
    n *= inversesqrt(max(dot(n, n), 1e-24));
    vec4 albedo = aColor * uColor;
    vColor = vec4(albedo.rgb * SunLight(n) + uEmission, albedo.a);
#if defined(SPECULAR) || defined(POINT_LIGHTS)
    vNormal = n;
#endif
#ifdef POINT_LIGHTS
    vAlbedo = albedo.rgb;
#endif
#ifdef OBJECT_FOG
    vMist = ObjectMist(world.xyz, world.y - model[3].y);
#endif
#endif
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";
}

// Adds what cannot be interpolated across a face, then the fog. With SMOOTH that is all the
// lighting, and the normal is brought back to unit length because blending between corners
// shortens it. A flat face has the same unit normal at its corners, so there it is used as it
// arrives. The order matters: highlights and lamps come before fog so that fog covers them, and an
// object's own fog and glow come before the standard fog so that distance fades them too. Alpha
// passes through untouched by light or fog.
std::string Shaders::WorldFragment(std::string_view defines) {
    // The fixed fog matches the run-time form when its ramps are the same line: for a start of 100
    // and an end of 300 they are 0.005 and -0.5, so a distance of 200 gives 0.5. Height fog thins
    // upwards, so its scale is negative. The two combine as layers, not as a sum: 0.5 and 0.5
    // leave a quarter of the surface showing, a factor of 0.75. The highlight is narrow, since a
    // cosine of 0.95 to the 48th is already down to about 0.085.
    return std::string(kHeader) + std::string(defines) + kFixedFog + kWorldUniforms + R"(
in vec3 vWorld;
in vec4 vColor;
#if defined(SMOOTH) || defined(SPECULAR) || defined(POINT_LIGHTS)
in vec3 vNormal;
#endif
#ifdef OBJECT_FOG
#ifdef SMOOTH
in float vLocalHeight;
#else
in vec2 vMist;
#endif
#endif
#if defined(POINT_LIGHTS) && !defined(SMOOTH)
in vec3 vAlbedo;
#endif

out vec4 fragColor;

void main() {
    vec3 toEye = uCameraPos - vWorld;
    float eyeDistance = length(toEye);
#ifdef SMOOTH
    vec3 n = gl_FrontFacing ? vNormal : -vNormal;
    n *= inversesqrt(max(dot(n, n), 1e-24));
    vec4 albedo = vColor * uColor;
    vec3 light = SunLight(n);
#ifdef POINT_LIGHTS
    light += PointLight(n, vWorld);
#endif
    vec3 rgb = albedo.rgb * light + uEmission;
    float alpha = albedo.a;
#else
    // Lit a corner at a time; only what changes across a face is left here.
    vec3 rgb = vColor.rgb;
    float alpha = vColor.a;
#if defined(SPECULAR) || defined(POINT_LIGHTS)
    vec3 n = vNormal;
#endif
#ifdef POINT_LIGHTS
    // Lamps light pools smaller than a runway's faces, so they stay per pixel.
    rgb += vAlbedo * PointLight(n, vWorld);
#endif
#endif
#ifdef SPECULAR
    // Half way between the sun and the eye; scaled by the distance, the
    // same direction without a division.
    vec3 h = normalize(uSunDirection * max(eyeDistance, 1e-4) + toEye);
    rgb += uSunColor * uSpecular * Pow48(max(dot(n, h), 0.0));
#endif

#ifdef OBJECT_FOG
#ifdef SMOOTH
    vec2 mist = ObjectMist(vWorld, vLocalHeight);
#else
    vec2 mist = vMist;
#endif
    vec3 fogColor = uObjectFogFlags.z > 0.5 ? uObjectFogColor.rgb : uFogColor;
    rgb = mix(rgb, uObjectFogColor.rgb, mist.x * uObjectFogColor.a) + uObjectFogGlow.rgb * mist.y;
    if (uObjectFogFlags.y > 0.5) rgb = mix(rgb, fogColor, FogFactor(eyeDistance, vWorld.y));
#else
    rgb = mix(rgb, uFogColor, FogFactor(eyeDistance, vWorld.y));
#endif
    fragColor = vec4(rgb, alpha);
}
)";
}

namespace {

// The sky's colour along a view direction (unit length): the gradient and
// the sun's halo; the disc is drawn on its own.
constexpr const char* kSkyColour = R"(
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDirection;  // towards the sun
uniform vec4 uSun;           // colour, 1 with a sun (0: none)
uniform vec2 uSunEdge;       // cosines of the disc's outer and inner edge

// The halo: the cosine to the 64th, in six products.
float Halo(float cosine) {
    float h = max(cosine, 0.0);
    h *= h; h *= h; h *= h; h *= h; h *= h; h *= h;
    return h * 0.35 * uSun.w;
}

// The gradient by the direction's height: a bend at the horizon, which
// the pixels work out so it stays sharp between the corners of a cell.
vec3 Gradient(float y) {
    return uHorizon + (uTop - uHorizon) * max(y, 0.0) + (uBottom - uHorizon) * max(-y, 0.0);
}
)";

}  // namespace

// Needs no vertex buffer: the grid corner comes from gl_VertexID, counted along rows of uCells.x +
// 1. With 4 by 3 cells a row has 5 corners, so vertex 7 is column 2 of row 1 and lands at (0,
// -0.33) in clip space. That point is taken back through the inverse matrix to the far plane, and
// the camera position subtracted, to get the view direction. uCells is a divisor, so both counts
// must be at least 1.
std::string Shaders::SkyVertex() {
    // Depth comes out as exactly 1. Over a depth buffer cleared to 1 the test therefore has to let
    // equal values pass; GL_LESS would reject the whole sky.
    return std::string(kHeader) + kSkyColour + R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform ivec2 uCells;  // across, up
out float vHeight;  // of the unit view direction
out float vHalo;

void main() {
    // The corners of a grid of cells over the whole viewport: the view
    // direction and the halo change slowly enough across a cell that the
    // corners can work them out for the pixels in between.
    ivec2 at = ivec2(gl_VertexID % (uCells.x + 1), gl_VertexID / (uCells.x + 1));
    vec2 p = vec2(at) / vec2(uCells) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 direction = far.xyz / far.w - uCameraPos;
    vec3 d = direction * inversesqrt(max(dot(direction, direction), 1e-24));
    vHeight = d.y;
    vHalo = clamp(Halo(dot(d, uSunDirection)), 0.0, 1.0);
    // On the far plane: drawn after the world, it shades only the pixels
    // nothing else covered.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// Mixes the gradient towards the sun's colour by the halo. The halo reaches at most 0.35, straight
// at the sun, and has fallen to about 0.18 at a cosine of 0.99. With uSun.w at 0 it vanishes and
// the gradient stands alone. A height of 0.25 lies a quarter of the way from the horizon colour to
// the top colour.
std::string Shaders::SkyFragment() {
    return std::string(kHeader) + kSkyColour + R"(
in float vHeight;
in float vHalo;
out vec4 fragColor;

void main() { fragColor = vec4(mix(Gradient(vHeight), uSun.rgb, vHalo), 1.0); }
)";
}

// Makes the square from the two low bits of gl_VertexID: 0 to 3 give (-1,-1), (1,-1), (-1,1) and
// (1,1), the order of a triangle strip. The helper axis switches to x when the sun is nearly
// overhead or underfoot, where a cross product with the y axis would shrink to nothing and could
// not be normalised.
std::string Shaders::SunVertex() {
    // vDirection is deliberately left at its own length: it varies linearly over the flat square,
    // so the fragment stage gets the exact direction by normalising it per pixel. Writing w in
    // place of z keeps the far plane from clipping the square, whatever distance uSpan.y holds.
    return std::string(kHeader) + R"(
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDirection;
uniform vec2 uSpan;  // tangent of the half-width, distance out
out vec3 vDirection;

void main() {
    // A square round the sun, just wider than its disc, far out along it.
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 d = uSunDirection;
    vec3 side = normalize(cross(abs(d.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), d));
    vec3 up = cross(d, side);
    vDirection = d + (side * corner.x + up * corner.y) * uSpan.x;
    vec4 clip = uViewProj * vec4(uCameraPos + vDirection * uSpan.y, 1.0);
    gl_Position = clip.xyww;  // on the far plane, behind everything, as the sky
}
)";
}

// The output alpha is the share of sun still lacking, so it needs source-alpha blending over a
// finished sky. With a halo of 0.35 and a disc of 0.5 the total is to be 0.85: more is 0.5 / 0.65,
// about 0.77, and blending that over the 0.35 already there leaves 0.65 × 0.23 = 0.15 of the
// gradient. Outside the disc nothing is lacking and the pixel is dropped. uSunEdge.x must be the
// smaller cosine, as smoothstep is undefined with its edges swapped.
std::string Shaders::SunFragment() {
    return std::string(kHeader) + kSkyColour + R"(
in vec3 vDirection;
out vec4 fragColor;

void main() {
    // Over the sky already drawn: as much more of the sun as makes the
    // halo and disc together what one pixel of sky would show.
    float cosine = dot(normalize(vDirection), uSunDirection);
    float halo = clamp(Halo(cosine), 0.0, 1.0);
    float disc = smoothstep(uSunEdge.x, uSunEdge.y, cosine);
    float more = (clamp(disc + halo, 0.0, 1.0) - halo) / max(1.0 - halo, 1e-3);
    if (more <= 0.002) discard;
    fragColor = vec4(uSun.rgb, more);
}
)";
}

// Offsets the corners in eye space, so a particle faces the camera without any rotation of its
// own. A stretched one is turned along its velocity as seen on the view plane and lengthened by
// speed times stretch: size 2, speed 10 across the view and stretch 0.1 give a quad 2 wide and 3
// long. When it flies almost straight at or away from the eye there is no direction to turn to,
// and it stays a plain billboard.
std::string Shaders::ParticleVertex() {
    // vWorld is the particle's centre at all corners, so one fog amount covers the whole quad.
    return std::string(kHeader) + R"(
layout(location = 0) in vec2 aCorner;    // -1..1
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aVelocity;  // world velocity, stretch (0: billboard)

uniform mat4 uView;
uniform mat4 uProj;
out vec4 vColor;
out vec2 vCorner;
out vec3 vWorld;

void main() {
    vec4 eye = uView * vec4(aPositionSize.xyz, 1.0);
    float halfSize = aPositionSize.w * 0.5;
    vec2 offset = aCorner * halfSize;
    if (aVelocity.w > 0.0) {
        vec2 along = (mat3(uView) * aVelocity.xyz).xy;
        float speed = length(along);
        if (speed > 1e-4) {
            along /= speed;
            vec2 across = vec2(-along.y, along.x);
            offset = across * aCorner.x * halfSize + along * aCorner.y * (halfSize + speed * aVelocity.w * 0.5);
        }
    }
    eye.xy += offset;
    vColor = aColor;
    vCorner = aCorner;
    vWorld = aPositionSize.xyz;
    gl_Position = uProj * eye;
}
)";
}

// Works on the corner coordinates, not on pixels, so a stretched particle shows as an ellipse with
// the same soft rim. Alpha is full up to a radius of 0.55, half at 0.775 and zero from 1, which
// drops the quad's corners at 1.41. Fog changes the colour only; a distant puff keeps its alpha.
std::string Shaders::ParticleFragment() {
    return std::string(kHeader) + kFogFunctions + R"(
in vec4 vColor;
in vec2 vCorner;
in vec3 vWorld;
uniform vec3 uCameraPos;
out vec4 fragColor;

void main() {
    float r = length(vCorner);
    // A disc with a soft rim: puffs of cloud and spray rather than squares.
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.003) discard;
    vec3 rgb = mix(vColor.rgb, uFogColor, FogFactor(length(uCameraPos - vWorld), vWorld.y));
    fragColor = vec4(rgb, a);
}
)";
}

// Takes positions already in world space: there is no model matrix, and the position goes on as it
// is for the fog.
std::string Shaders::LineVertex() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vWorld;

void main() {
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
}

// Measures the fog distance per pixel because a line can pass close by the eye. With both ends 100
// away, a distance interpolated from the ends would fog the near middle as if it were 100 away
// too.
std::string Shaders::LineFragment() {
    return std::string(kHeader) + kFogFunctions + R"(
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPos;
out vec4 fragColor;

void main() {
    vec3 rgb = mix(vColor.rgb, uFogColor, FogFactor(length(uCameraPos - vWorld), vWorld.y));
    fragColor = vec4(rgb, vColor.a);
}
)";
}

// Maps pixels to clip space with y upwards, as the corners are given, so nothing is flipped: x =
// 200 in a viewport 800 wide becomes -0.5. The flat outputs hold one value for the whole quad, so
// its vertices must all carry the same ones; whichever vertex supplies them then makes no
// difference.
std::string Shaders::UiVertex() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec2 aPosition;  // pixels from the bottom-left
layout(location = 1) in vec2 aUv;        // 0..1 across the rectangle
layout(location = 2) in vec2 aAtlas;     // glyph atlas position
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aSize;      // rectangle size in pixels
layout(location = 5) in vec4 aShape;     // kind, parameter, icon, clip kind
layout(location = 6) in vec4 aFill;      // method (-1 none), origin, clockwise, amount
layout(location = 7) in vec4 aClip;      // clip box in pixels: x min, y min, x max, y max

uniform vec2 uViewport;
out vec2 vUv;
out vec2 vAtlas;
out vec4 vColor;
out vec2 vPixel;
flat out vec2 vSize;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vClip;

void main() {
    vUv = aUv;
    vAtlas = aAtlas;
    vColor = aColor;
    vPixel = aPosition;
    vSize = aSize;
    vShape = aShape;
    vFill = aFill;
    vClip = aClip;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// Shapes are signed distances in pixels, which gives smooth edges without multisampling: alpha is
// 0.5 - d, so a pixel centre on the edge is half covered and one half a pixel inside is full.
// Icons are measured in a unit box and scaled by the shorter half side, so a wide rectangle does
// not stretch them. Circles do follow the rectangle into an ellipse. FILL is read only by shapes,
// since a TEXT build takes its alpha straight from the atlas and skips that block; CLIP works for
// both.
std::string Shaders::UiFragment(std::string_view defines) {
    // A radial fill measures the angle swept from its origin and wraps it into 0 to 360. From the
    // top (origin 2, 90 degrees), clockwise, with amount 0.25, a point on the right has swept 90
    // and stays, while one on the left comes to -90, wraps to 270 and is cut. A full amount skips
    // the test. Straight fills fade over one pixel at their edge, but clipping is a hard cut; clip
    // kind 2 tests the ellipse inside the box after the box itself.
    return std::string(kHeader) + std::string(defines) + R"(
in vec2 vUv;
in vec2 vAtlas;
in vec4 vColor;
in vec2 vPixel;
flat in vec2 vSize;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vClip;
uniform sampler2D uAtlas;
out vec4 fragColor;

const float PI = 3.14159265;

float Box(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float RoundBox(vec2 p, vec2 b, float r) { return Box(p, b - vec2(r)) - r; }
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float Star(vec2 p, float r, float inner) {
    // Five points, the first straight up.
    float a = atan(p.x, p.y);
    float sector = 2.0 * PI / 5.0;
    a = mod(a + sector * 0.5, sector) - sector * 0.5;
    vec2 q = length(p) * vec2(abs(sin(a)), cos(a));
    vec2 tip = vec2(0.0, r), valley = vec2(sin(sector * 0.5), cos(sector * 0.5)) * r * inner;
    vec2 e = valley - tip;
    vec2 w = q - tip;
    float h = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
    float d = length(w - e * h);
    return (e.x * w.y - e.y * w.x) > 0.0 ? -d : d;
}

// Icons drawn in a unit box (-1..1), distances in the same units. The ids are
// IconDrawing's values (engine/ui/IconCatalogue.hpp); the game says which
// name shows which.
float Icon(int id, vec2 p) {
    if (id == 1) {  // a disc with an engraved rim
        float outer = length(p) - 0.95;
        float groove = abs(length(p) - 0.68) - 0.07;
        return max(outer, -groove);
    }
    if (id == 2) {  // padlock: body and shackle
        float body = RoundBox(p - vec2(0.0, -0.3), vec2(0.7, 0.55), 0.12);
        float shackle = max(abs(length(p - vec2(0.0, 0.25)) - 0.42) - 0.12, -(p.y - 0.25));
        float legs = min(Box(p - vec2(-0.42, 0.15), vec2(0.12, 0.15)), Box(p - vec2(0.42, 0.15), vec2(0.12, 0.15)));
        float hole = length(p - vec2(0.0, -0.25)) - 0.13;
        return max(min(body, min(shackle, legs)), -hole);
    }
    if (id == 3) return Star(p, 0.98, 0.45);                                                  // star
    if (id == 4) return Triangle(p, vec2(-0.6, -0.8), vec2(-0.6, 0.8), vec2(0.85, 0.0));      // triangle
    if (id == 5) return min(Box(p - vec2(-0.38, 0.0), vec2(0.2, 0.8)), Box(p - vec2(0.38, 0.0), vec2(0.2, 0.8)));  // two bars
    if (id == 6) return min(Segment(p, vec2(-0.7, 0.0), vec2(-0.2, -0.55), 0.16),            // tick
                            Segment(p, vec2(-0.2, -0.55), vec2(0.75, 0.6), 0.16));
    if (id == 7) return min(Segment(p, vec2(-0.65, -0.65), vec2(0.65, 0.65), 0.16),          // cross
                            Segment(p, vec2(-0.65, 0.65), vec2(0.65, -0.65), 0.16));
    if (id == 8) return min(Segment(p, vec2(-0.7, 0.0), vec2(0.75, 0.0), 0.15),              // left arrow
                            min(Segment(p, vec2(-0.7, 0.0), vec2(-0.1, 0.6), 0.15),
                                Segment(p, vec2(-0.7, 0.0), vec2(-0.1, -0.6), 0.15)));
    if (id == 9) {  // house: roof and walls with a door
        float roof = Triangle(p, vec2(-0.95, 0.05), vec2(0.0, 0.9), vec2(0.95, 0.05));
        float walls = Box(p - vec2(0.0, -0.4), vec2(0.62, 0.48));
        float door = Box(p - vec2(0.0, -0.58), vec2(0.17, 0.3));
        return max(min(roof, walls), -door);
    }
    if (id == 10) {  // cog: a toothed wheel with a hole
        float a = atan(p.y, p.x);
        float teeth = smoothstep(-0.3, 0.3, cos(a * 8.0)) * 0.18;
        float wheel = length(p) - (0.72 + teeth);
        return max(wheel, -(length(p) - 0.3));
    }
    if (id == 11) return min(Box(p, vec2(0.8, 0.16)), Box(p, vec2(0.16, 0.8)));             // plus
    if (id == 12) {  // heart
        vec2 q = vec2(abs(p.x), p.y);
        float lobes = length(q - vec2(0.42, 0.3)) - 0.45;
        float tip = Triangle(q, vec2(0.0, -0.85), vec2(0.0, 0.5), vec2(0.83, 0.12));
        return min(lobes, tip);
    }
    if (id == 13) {  // speaker
        float box = Box(p - vec2(-0.55, 0.0), vec2(0.2, 0.28));
        float cone = Triangle(p, vec2(-0.45, 0.0), vec2(0.1, 0.7), vec2(0.1, -0.7));
        float wave = max(abs(length(p - vec2(0.05, 0.0)) - 0.7) - 0.09, max(-(p.x - 0.35), abs(p.y) - 0.5));
        return min(min(box, cone), wave);
    }
    return RoundBox(p, vec2(0.8), 0.25);  // a name we have no drawing for
}

void main() {
#if defined(TEXT)
    float alpha = texture(uAtlas, vAtlas).r;
#else
    vec2 halfSize = vSize * 0.5;
    vec2 p = (vUv - 0.5) * vSize;
    float d;  // signed distance in pixels, negative inside
#if defined(ICONS)
    float unit = min(halfSize.x, halfSize.y);
    d = Icon(int(vShape.z + 0.5), p / max(unit, 1e-3)) * unit;
#elif defined(RECTANGLES)
    d = Box(p, halfSize);
#elif defined(ROUNDED)
    d = RoundBox(p, halfSize, clamp(vShape.y, 0.0, min(halfSize.x, halfSize.y)));
#else
    int kind = int(vShape.x + 0.5);
    if (kind == 1) {
        d = RoundBox(p, halfSize, clamp(vShape.y, 0.0, min(halfSize.x, halfSize.y)));
    } else if (kind == 2 || kind == 3) {
        float radius = min(halfSize.x, halfSize.y);
        vec2 q = p / max(halfSize, vec2(1e-3));
        d = (length(q) - 1.0) * radius;
        if (kind == 3) d = max(d, -(length(q) - (1.0 - clamp(vShape.y, 0.0, 1.0))) * radius);
    } else {
        d = Box(p, halfSize);
    }
#endif
    float alpha = clamp(0.5 - d, 0.0, 1.0);
#if defined(FILL)
    int method = int(vFill.x + 0.5);
    float amount = vFill.w;
    int origin = int(vFill.y + 0.5);
    if (method == 0) {
        float edge = origin == 1 ? (vUv.x - (1.0 - amount)) : (amount - vUv.x);
        alpha *= clamp(0.5 + edge * vSize.x, 0.0, 1.0);
    } else if (method == 1) {
        float edge = origin == 1 ? (vUv.y - (1.0 - amount)) : (amount - vUv.y);
        alpha *= clamp(0.5 + edge * vSize.y, 0.0, 1.0);
    } else {
        float start = origin == 0 ? -90.0 : (origin == 1 ? 0.0 : (origin == 2 ? 90.0 : 180.0));
        float angle = degrees(atan(vUv.y - 0.5, vUv.x - 0.5));
        float swept = vFill.z > 0.5 ? start - angle : angle - start;
        swept = swept - floor(swept / 360.0) * 360.0;
        if (amount <= 0.0 || (amount < 1.0 && swept > amount * 360.0)) alpha = 0.0;
    }
#endif
#endif
#if defined(CLIP)
    int clip = int(vShape.w + 0.5);
    if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x > vClip.z || vPixel.y > vClip.w) discard;
    if (clip == 2) {
        vec2 centre = (vClip.xy + vClip.zw) * 0.5, halfClip = max((vClip.zw - vClip.xy) * 0.5, vec2(1e-3));
        if (length((vPixel - centre) / halfClip) > 1.0) discard;
    }
#endif
    float a = vColor.a * alpha;
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";
}

}  // namespace sky::detail
