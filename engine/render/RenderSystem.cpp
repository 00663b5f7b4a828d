#include "engine/render/RenderSystem.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshBuilder.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlProgram.h"
#include "engine/render/IOverlayDrawer.h"
#include "engine/render/Light.h"
#include "engine/render/RenderShaders.h"
#include "engine/resources/Resources.h"

namespace engine::render {
namespace {

constexpr int SHADOW_MAP_SIZE = 2048;
// How far behind the shadowed volume (towards the light) casters still count, in metres.
constexpr float SHADOW_CASTER_MARGIN = 100.0f;
constexpr GLuint MESH_INSTANCE_FIRST_LOCATION = 4;
// A mesh's low-detail stand-in is drawn where the detail it lacks would come out smaller than this on screen.
constexpr float LOW_DETAIL_PIXELS = 1.0f;
// The frame's depth buffers carry stencil, which nothing uses: clearing it with depth lets a software rasteriser
// fill whole words instead of reading each one back to keep the stencil bits.
constexpr GLbitfield DEPTH_CLEAR_BITS = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
// Welded meshes are drawn only in batches of at least this many: they save vertex work per instance but cost a
// little more per pixel, which pays for many small pieces and not for one large ground.
constexpr std::uint32_t WELDED_MIN_INSTANCES = 16;
// Meshes with more vertices are not searched for shared corners (the search is quadratic; stand-ins are small).
constexpr std::size_t WELD_MAX_VERTICES = 256;
// A software rasteriser starts filling pixels only at a flush, while this thread goes on shading vertices: an opaque
// batch is flushed when batches still to come in its pass hold at least this many indices, at most
// MAX_FLUSHES_PER_PASS times a pass, so that a large cheap surface (the ground) is filled while the pieces'
// vertices are shaded.
constexpr std::uint64_t FLUSH_AHEAD_INDICES = 16384;
constexpr int MAX_FLUSHES_PER_PASS = 4;
constexpr GLuint MAIN_TEXTURE_UNIT = 0;
constexpr GLuint SHADOW_TEXTURE_UNIT = 1;
// Where the sun comes from when the scenes have no Light: high, from behind the viewer's left.
constexpr glm::vec3 DEFAULT_LIGHT_DIRECTION{-0.321f, -0.766f, 0.557f};

const std::string ACCENT_COLOR = "_AccentColor";
const std::string PATTERN = "_Pattern";
const std::string BEVEL = "_Bevel";
const std::string BAKED_COLORS{MeshBuilder::BAKED_COLORS_PROPERTY};

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
glm::vec4 ToLinear(Color c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a};
}

// An 8-bit display colour as the 16-bit linear one the shaders light, by table.
std::array<std::uint16_t, 4> LinearColor(Color32 c) {
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] =
                static_cast<std::uint16_t>(std::lround(ToLinear(static_cast<float>(i) / 255.0f) * 65535.0f));
        return t;
    }();
    return {table[c.r], table[c.g], table[c.b], static_cast<std::uint16_t>(c.a * 257)};
}

enum class ShaderKind : std::uint8_t { Standard, Unlit };

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    // Linear light in 16 bits a channel (made once at upload, so no vertex pays for the curve), alpha as given.
    std::array<std::uint16_t, 4> color;
};

// Per mesh instance: where it is and how its normals turn.
struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
};
static_assert(sizeof(Instance) == 25 * sizeof(float));

struct ParticleInstance {
    glm::vec4 positionSize;
    glm::vec4 color;
};

// A mesh on the GPU: its buffers, the content fingerprint it was uploaded from, and the mesh it came from.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t fingerprint = 0;
    std::uint64_t checkedFrame = 0;
    // The sphere around the vertices, in the mesh's space.
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    bool oneSided = false;
    // The source's low-detail stand-in this frame (refreshed with the check, as it may be replaced).
    GpuMesh* lowDetail = nullptr;
    float lowDetailFeature = 0.0f;
    // The same triangles over one vertex per corner (WeldedVertex), for flat-faced one-sided meshes whose corners
    // share their colour: a third of a box's vertices to shade. Zero when the mesh does not weld.
    GLuint weldedVao = 0;
    GLuint weldedVbo = 0;
    GLuint weldedIbo = 0;
};

// A welded mesh's vertex: no normal (the face gives it) and no uv (welded meshes draw untextured).
struct WeldedVertex {
    glm::vec3 position;
    std::array<std::uint16_t, 4> color;
};

// One object to draw this frame, with its world bounding sphere.
struct Item {
    const Material* material;
    GpuMesh* mesh;
    std::uint32_t matrix;
    std::int32_t layer;
    ShaderKind kind;
    bool transparent;
    bool castShadows;
    // A mirroring transform turns the winding over.
    bool mirrored;
    glm::vec3 centre;
    float radius;
    // The longest axis scale, for how big the mesh's details come out.
    float scale;
};

// An item as one pass draws it: the mesh chosen for it and its distance along the pass's view.
struct Entry {
    std::uint32_t item;
    GpuMesh* mesh;
    float depth;
};

// Entries [first, first + count) of a pass: one instanced draw.
struct Batch {
    std::uint32_t first;
    std::uint32_t count;
    GpuMesh* mesh;
    const Item* item;
};

// The batches of one pass (the shadow map or a camera).
struct Pass {
    std::uint32_t firstBatch = 0;
    std::uint32_t batchCount = 0;
};

template <typename T>
std::uint64_t HashBytes(std::uint64_t h, const std::vector<T>& values) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    const std::size_t size = values.size() * sizeof(T);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    return (h ^ size) * 0x9e3779b97f4a7c15ull;
}

// Changes whenever the mesh's contents do (ribbons are rebuilt in place).
std::uint64_t Fingerprint(const Mesh& mesh) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    h = HashBytes(h, mesh.vertices);
    h = HashBytes(h, mesh.normals);
    h = HashBytes(h, mesh.uv);
    h = HashBytes(h, mesh.indices);
    h = HashBytes(h, mesh.colors);
    return h;
}

// The lit and unlit mesh program's uniform locations.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection, lightViewProjection, normalOffset, color, accentColor, pattern, bevel, mainTexture, textured,
        lit, cameraPosition, toLight, lightColor, ambient, shadows, shadowMap, shadowTexel, shadowStrength;

    // faceNormals: the variant for welded meshes, which takes normals from the faces' slopes.
    void Load(bool faceNormals) {
        const char* define = faceNormals ? "#define FACE_NORMALS\n" : "";
        id = BuildProgram("RenderSystem", {"#version 330 core\n", define, shaders::MESH_VERTEX},
                          {"#version 330 core\n", define, shaders::COLOR_SPACE, shaders::MESH_FRAGMENT});
        viewProjection = glGetUniformLocation(id, "uViewProjection");
        lightViewProjection = glGetUniformLocation(id, "uLightViewProjection");
        normalOffset = glGetUniformLocation(id, "uNormalOffset");
        color = glGetUniformLocation(id, "uColor");
        accentColor = glGetUniformLocation(id, "uAccentColor");
        pattern = glGetUniformLocation(id, "uPattern");
        bevel = glGetUniformLocation(id, "uBevel");
        mainTexture = glGetUniformLocation(id, "uMainTexture");
        textured = glGetUniformLocation(id, "uTextured");
        lit = glGetUniformLocation(id, "uLit");
        cameraPosition = glGetUniformLocation(id, "uCameraPosition");
        toLight = glGetUniformLocation(id, "uToLight");
        lightColor = glGetUniformLocation(id, "uLightColor");
        ambient = glGetUniformLocation(id, "uAmbient");
        shadows = glGetUniformLocation(id, "uShadows");
        shadowMap = glGetUniformLocation(id, "uShadowMap");
        shadowTexel = glGetUniformLocation(id, "uShadowTexel");
        shadowStrength = glGetUniformLocation(id, "uShadowStrength");
    }
};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

struct RenderSystem::Impl {
    Engine& engine;
    GlContext& context;
    std::vector<IOverlayDrawer*> overlays;
    Color ambient{0.40f, 0.42f, 0.47f, 1.0f};
    float shadowDistance = 50.0f;
    FrameStats stats;
    std::uint64_t frame = 0;
    glm::ivec2 size{0, 0};
    int samples = 1;

    MeshProgram meshProgram;
    MeshProgram facedProgram;
    GLuint shadowProgram = 0;
    GLint shadowViewProjection = -1;
    GLuint particleProgram = 0;
    GLint particleViewProjection = -1, particleRight = -1, particleUp = -1;

    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    GLuint particleVao = 0, particleCorners = 0, particleBuffer = 0;
    std::size_t particleCapacity = 0;
    GLuint whiteTexture = 0;
    GLuint shadowTexture = 0, shadowFbo = 0;
    // What the shadow map was last drawn from (ShadowSignature), while it holds a drawing.
    std::uint64_t shadowSignature = 0;
    bool shadowMapValid = false;
    // The light's projection the map was drawn with, and the frame it was drawn in.
    glm::mat4 shadowLightViewProjection{1.0f};
    std::uint64_t shadowDrawnFrame = 0;
    // Multisampled target (when samples > 1) resolved into the single-sampled one, which keeps the last frame.
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<std::string, GLuint> textures;
    std::unordered_set<std::string> warnedShaders;
    std::vector<Vertex> uploadScratch;
    std::vector<WeldedVertex> weldVertices;
    std::vector<std::uint32_t> weldIndices, weldTriangles;

    // Per-frame lists, kept between frames so that drawing allocates nothing once they have grown.
    std::vector<Camera*> cameras;
    std::vector<Item> items;
    // Per item: where it is and how its normals turn.
    std::vector<Instance> matrices;
    std::vector<Entry> entries;
    std::vector<Instance> instances;
    std::vector<Batch> batches;
    std::vector<Pass> cameraPasses;
    std::vector<std::pair<const anim::ParticleSystem*, int>> particleSystems;
    std::vector<ParticleInstance> particles;
    const Light* light = nullptr;

    // The programs and the shadow map wait for the first frame that draws the 3D world (EnsureSceneResources,
    // EnsureShadowMap): a start-up splash of clears and overlays does not pay for compiling them or for 16 MB of map.
    Impl(Engine& engine_, GlContext& context_) : engine(engine_), context(context_) {
        context.MakeCurrent();
        samples = context.msaaSamples();
        glGenBuffers(1, &instanceBuffer);
    }

    void EnsureSceneResources() {
        if (meshProgram.id != 0) return;
        meshProgram.Load(false);
        facedProgram.Load(true);
        shadowProgram = BuildProgram("RenderSystem", {shaders::SHADOW_VERTEX}, {shaders::SHADOW_FRAGMENT});
        shadowViewProjection = glGetUniformLocation(shadowProgram, "uLightViewProjection");
        particleProgram = BuildProgram("RenderSystem", {shaders::PARTICLE_VERTEX}, {shaders::PARTICLE_FRAGMENT});
        particleViewProjection = glGetUniformLocation(particleProgram, "uViewProjection");
        particleRight = glGetUniformLocation(particleProgram, "uCameraRight");
        particleUp = glGetUniformLocation(particleProgram, "uCameraUp");
        CreateParticleQuad();
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        whiteTexture = CreateTexture(1, 1, white.data());
    }

    void EnsureShadowMap() {
        if (shadowFbo == 0) CreateShadowMap();
    }

    ~Impl() {
        context.MakeCurrent();
        for (auto& [mesh, gpu] : meshes) DeleteMesh(gpu);
        for (auto& [path, texture] : textures)
            if (texture != whiteTexture) glDeleteTextures(1, &texture);
        glDeleteTextures(1, &whiteTexture);
        glDeleteTextures(1, &shadowTexture);
        glDeleteFramebuffers(1, &shadowFbo);
        DeleteTargets();
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &particleBuffer);
        glDeleteBuffers(1, &particleCorners);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteProgram(meshProgram.id);
        glDeleteProgram(facedProgram.id);
        glDeleteProgram(shadowProgram);
        glDeleteProgram(particleProgram);
    }

    void CreateParticleQuad() {
        const std::array<float, 8> corners{-1, -1, 1, -1, -1, 1, 1, 1};
        glGenVertexArrays(1, &particleVao);
        glBindVertexArray(particleVao);
        glGenBuffers(1, &particleCorners);
        glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glGenBuffers(1, &particleBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
    }

    static GLuint CreateTexture(int width, int height, const std::uint8_t* rgba) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Texels are display colours: sampling an sRGB texture gives the linear values the shaders light.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return texture;
    }

    void CreateShadowMap() {
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Outside the map nothing is shadowed.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const std::array<float, 4> border{1, 1, 1, 1};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw GlError("RenderSystem: the shadow map framebuffer is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void DeleteTargets() {
        glDeleteFramebuffers(1, &msaaFbo);
        glDeleteRenderbuffers(1, &msaaColor);
        glDeleteRenderbuffers(1, &msaaDepth);
        glDeleteFramebuffers(1, &frameFbo);
        glDeleteRenderbuffers(1, &frameColor);
        glDeleteRenderbuffers(1, &frameDepth);
        msaaFbo = msaaColor = msaaDepth = frameFbo = frameColor = frameDepth = 0;
    }

    static GLuint MakeRenderbuffer(int samplesPerPixel, GLenum format, glm::ivec2 extent) {
        GLuint buffer = 0;
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        if (samplesPerPixel > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samplesPerPixel, format, extent.x, extent.y);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, extent.x, extent.y);
        return buffer;
    }

    void EnsureTargets(glm::ivec2 extent) {
        if (extent == size && frameFbo != 0) return;
        DeleteTargets();
        size = extent;
        glGenFramebuffers(1, &frameFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        frameColor = MakeRenderbuffer(1, GL_RGBA8, size);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
        if (samples <= 1) {
            frameDepth = MakeRenderbuffer(1, GL_DEPTH24_STENCIL8, size);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw GlError("RenderSystem: the frame's framebuffer is incomplete");
        if (samples > 1) {
            glGenFramebuffers(1, &msaaFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
            msaaColor = MakeRenderbuffer(samples, GL_RGBA8, size);
            msaaDepth = MakeRenderbuffer(samples, GL_DEPTH24_STENCIL8, size);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                // Some drivers cannot multisample this size or format: draw without it rather than not at all.
                Log::Warning("RenderSystem: no {}x multisampled framebuffer, drawing without MSAA", samples);
                samples = 1;
                size = {0, 0};
                EnsureTargets(extent);
                return;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    GLuint renderTarget() const { return samples > 1 ? msaaFbo : frameFbo; }

    void DeleteMesh(GpuMesh& gpu) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
        gpu.vao = gpu.vbo = gpu.ibo = 0;
        DeleteWelded(gpu);
    }

    static void DeleteWelded(GpuMesh& gpu) {
        glDeleteVertexArrays(1, &gpu.weldedVao);
        glDeleteBuffers(1, &gpu.weldedVbo);
        glDeleteBuffers(1, &gpu.weldedIbo);
        gpu.weldedVao = gpu.weldedVbo = gpu.weldedIbo = 0;
    }

    void Upload(const Mesh& mesh, GpuMesh& gpu) {
        const std::size_t count = mesh.vertices.size();
        uploadScratch.resize(count);
        const bool normals = mesh.normals.size() == count;
        const bool uvs = mesh.uv.size() == count;
        const bool colors = mesh.colors.size() == count;
        for (std::size_t i = 0; i < count; ++i) {
            Vertex& v = uploadScratch[i];
            v.position = mesh.vertices[i];
            v.normal = normals ? mesh.normals[i] : glm::vec3(0.0f);
            v.uv = uvs ? mesh.uv[i] : glm::vec2(0.0f);
            v.color = colors ? LinearColor(mesh.colors[i]) : std::array<std::uint16_t, 4>{65535, 65535, 65535, 65535};
        }
        if (!normals) {
            // A mesh without normals is shaded with smooth ones made from its triangles.
            for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
                if (a >= count || b >= count || c >= count) continue;
                const glm::vec3 n =
                    glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
                uploadScratch[a].normal += n;
                uploadScratch[b].normal += n;
                uploadScratch[c].normal += n;
            }
        }
        // Indices past the vertices would read outside the buffer: such a mesh draws nothing.
        const bool indicesValid =
            std::all_of(mesh.indices.begin(), mesh.indices.end(), [count](std::uint32_t i) { return i < count; });
        if (!indicesValid)
            Log::Warning("RenderSystem: mesh \"{}\" has indices past its vertices; not drawn", mesh.name);

        if (gpu.vao == 0) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), uploadScratch.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indicesValid ? mesh.indices.size() * sizeof(std::uint32_t) : 0),
                     mesh.indices.data(), GL_STATIC_DRAW);
        gpu.indexCount = indicesValid ? static_cast<GLsizei>(mesh.indices.size()) : 0;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (GLuint i = 0; i < 7; ++i) {
            glEnableVertexAttribArray(MESH_INSTANCE_FIRST_LOCATION + i);
            glVertexAttribDivisor(MESH_INSTANCE_FIRST_LOCATION + i, 1);
        }
        glBindVertexArray(0);
        DeleteWelded(gpu);
        if (indicesValid && normals) UploadWelded(mesh, gpu);
    }

    // Uploads the welded form of a one-sided mesh whose normals are its faces' and whose corners keep one colour
    // whichever face they are on; leaves the mesh without one otherwise (or when welding saves under a third).
    void UploadWelded(const Mesh& mesh, GpuMesh& gpu) {
        const std::size_t count = mesh.vertices.size();
        if (!mesh.oneSided || count > WELD_MAX_VERTICES || mesh.indices.size() % 3 != 0) return;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const glm::vec3& a = mesh.vertices[mesh.indices[t]];
            const glm::vec3 face =
                glm::cross(mesh.vertices[mesh.indices[t + 1]] - a, mesh.vertices[mesh.indices[t + 2]] - a);
            const float length = glm::length(face);
            if (!(length > 0.0f)) return;
            for (std::size_t k = 0; k < 3; ++k) {
                const glm::vec3& n = mesh.normals[mesh.indices[t + k]];
                const float nl = glm::length(n);
                if (!(nl > 0.0f) || std::fabs(glm::dot(face, n)) < 0.9999f * length * nl) return;
            }
        }
        weldVertices.clear();
        weldIndices.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const WeldedVertex v{uploadScratch[i].position, uploadScratch[i].color};
            std::size_t at = 0;
            while (at < weldVertices.size() && weldVertices[at].position != v.position) ++at;
            if (at == weldVertices.size()) {
                weldVertices.push_back(v);
            } else if (weldVertices[at].color != v.color) {
                return;
            }
            weldIndices[i] = static_cast<std::uint32_t>(at);
        }
        if (weldVertices.size() * 3 > count * 2) return;
        weldTriangles.resize(mesh.indices.size());
        for (std::size_t i = 0; i < mesh.indices.size(); ++i) weldTriangles[i] = weldIndices[mesh.indices[i]];

        glGenVertexArrays(1, &gpu.weldedVao);
        glGenBuffers(1, &gpu.weldedVbo);
        glGenBuffers(1, &gpu.weldedIbo);
        glBindVertexArray(gpu.weldedVao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.weldedVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(weldVertices.size() * sizeof(WeldedVertex)),
                     weldVertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WeldedVertex), nullptr);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(WeldedVertex),
                              reinterpret_cast<const void*>(offsetof(WeldedVertex, color)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.weldedIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(weldTriangles.size() * sizeof(std::uint32_t)),
                     weldTriangles.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (GLuint i = 0; i < 7; ++i) {
            glEnableVertexAttribArray(MESH_INSTANCE_FIRST_LOCATION + i);
            glVertexAttribDivisor(MESH_INSTANCE_FIRST_LOCATION + i, 1);
        }
        glBindVertexArray(0);
    }

    // The GPU copy of the mesh, uploaded on first use and again when its contents changed; checked once a frame.
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh) {
        auto it = meshes.find(mesh.get());
        if (it == meshes.end()) {
            it = meshes.emplace(mesh.get(), GpuMesh{}).first;
        } else if (it->second.source.expired()) {
            // Another mesh now lives at a freed one's address.
            it->second.checkedFrame = 0;
            it->second.fingerprint = 0;
        }
        GpuMesh& gpu = it->second;
        if (gpu.checkedFrame == frame) return &gpu;
        gpu.checkedFrame = frame;
        const std::uint64_t fingerprint = Fingerprint(*mesh);
        if (gpu.vao == 0 || fingerprint != gpu.fingerprint || gpu.source.expired()) {
            gpu.source = mesh;
            gpu.fingerprint = fingerprint;
            Upload(*mesh, gpu);
            const Bounds bounds = mesh->bounds();
            gpu.centre = bounds.center;
            gpu.radius = glm::length(bounds.extents);
        }
        gpu.oneSided = mesh->oneSided;
        // A stand-in of its own stand-in is not followed, so a cycle cannot recurse.
        gpu.lowDetail = nullptr;
        if (mesh->lowDetail && mesh->lowDetail != mesh && !mesh->lowDetail->indices.empty()) {
            GpuMesh* standIn = MeshFor(mesh->lowDetail);
            if (standIn != &gpu && standIn->indexCount > 0) gpu.lowDetail = standIn;
        }
        gpu.lowDetailFeature = mesh->lowDetailFeature;
        return &gpu;
    }

    // Frees the GPU copies of meshes that no longer exist.
    void DropDeadMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                DeleteMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    GLuint TextureFor(const std::string& path) {
        if (path.empty()) return whiteTexture;
        if (auto it = textures.find(path); it != textures.end()) return it->second;
        GLuint texture = whiteTexture;
        try {
            const std::filesystem::path file = resources::Resources::Instance().Resolve(path, ".png");
            int width = 0, height = 0, channels = 0;
            if (std::uint8_t* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4)) {
                // Rows in the file run top to bottom; texture v runs bottom to top.
                for (int y = 0; y < height / 2; ++y)
                    std::swap_ranges(pixels + static_cast<std::size_t>(y) * width * 4,
                                     pixels + static_cast<std::size_t>(y + 1) * width * 4,
                                     pixels + static_cast<std::size_t>(height - 1 - y) * width * 4);
                texture = CreateTexture(width, height, pixels);
                stbi_image_free(pixels);
            } else {
                Log::Warning("RenderSystem: texture \"{}\" cannot be read ({}); drawn white", path,
                             stbi_failure_reason() ? stbi_failure_reason() : "unknown");
            }
        } catch (const std::exception& error) {
            Log::Warning("RenderSystem: texture \"{}\" is not usable ({}); drawn white", path, error.what());
        }
        textures.emplace(path, texture);
        return texture;
    }

    ShaderKind Classify(const Material& material, bool& transparent) {
        const std::string& id = material.shaderId();
        transparent = id.find("Transparent") != std::string::npos;
        if (StartsWith(id, "Unlit")) return ShaderKind::Unlit;
        if (!StartsWith(id, "Standard") && warnedShaders.insert(id).second)
            Log::Warning("RenderSystem: unknown shader \"{}\" (material \"{}\"), drawn as Standard", id,
                         material.name());
        return ShaderKind::Standard;
    }

    void Collect() {
        cameras.clear();
        items.clear();
        matrices.clear();
        particleSystems.clear();
        light = nullptr;
        static const Material defaultMaterial("Default", "Standard");
        const Material* lastMaterial = nullptr;
        ShaderKind lastKind = ShaderKind::Standard;
        bool lastTransparent = false;
        const Mesh* lastMesh = nullptr;
        GpuMesh* lastGpu = nullptr;
        const ComponentRegistry& registry = engine.componentRegistry();
        // The registry holds active and enabled components only; what is left to ask is whether their scene has
        // finished loading and not started unloading, and whether they are being destroyed this frame (isDestroyed
        // walks up the parents, so it is asked last).
        const GameObject* live = nullptr;
        const auto drawable = [&live](const Component& component) {
            return component.gameObject().scene().isLoaded() && !component.isDestroyed(live);
        };
        registry.ForEach<Camera>([&](Camera& camera) {
            if (drawable(camera)) cameras.push_back(&camera);
        });
        registry.ForEach<Light>([&](const Light& candidate) {
            if (light == nullptr && drawable(candidate)) light = &candidate;
        });
        registry.ForEach<anim::ParticleSystem>([&](const anim::ParticleSystem& system) {
            if (drawable(system)) particleSystems.emplace_back(&system, system.gameObject().layer());
        });
        registry.ForEach<MeshRenderer>([&](const MeshRenderer& renderer) {
            GameObject& object = renderer.gameObject();
            const MeshFilter* filter = renderer.filter();
            if (filter == nullptr || !filter->sharedMesh() || filter->sharedMesh()->indices.empty() ||
                !drawable(renderer))
                return;
            const Material* material = renderer.sharedMaterial() ? renderer.sharedMaterial().get() : &defaultMaterial;
            if (material != lastMaterial) {
                lastMaterial = material;
                lastKind = Classify(*material, lastTransparent);
            }
            const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
            if (mesh.get() != lastMesh) {
                lastMesh = mesh.get();
                lastGpu = MeshFor(mesh);
            }
            const glm::mat4 model = object.transform().localToWorldMatrix();
            const glm::mat3 linear(model);
            const float scale = std::sqrt(std::max(
                {glm::dot(linear[0], linear[0]), glm::dot(linear[1], linear[1]), glm::dot(linear[2], linear[2])}));
            const glm::vec3 centre = glm::vec3(model * glm::vec4(lastGpu->centre, 1.0f));
            items.push_back(Item{material, lastGpu, static_cast<std::uint32_t>(matrices.size()), object.layer(),
                                 lastKind, lastTransparent, renderer.castShadows(), glm::determinant(linear) < 0.0f,
                                 centre, lastGpu->radius * scale, scale});
            matrices.push_back(Instance{model, glm::inverseTranspose(linear)});
        });
        // Few cameras: an insertion sort keeps equal depths in scene order and allocates nothing.
        for (std::size_t i = 1; i < cameras.size(); ++i)
            for (std::size_t j = i; j > 0 && cameras[j]->depth() < cameras[j - 1]->depth(); --j)
                std::swap(cameras[j], cameras[j - 1]);
    }

    // What a pass sees: its clip volume, its eye and how many pixels a metre covers at a distance along its view.
    struct View {
        std::array<Plane, 6> planes;
        glm::vec3 eye{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        std::uint32_t mask = 0;
        // Pixels per metre at unit distance (perspective), or at any distance (orthographic).
        float pixelsPerMetre = 0.0f;
        bool orthographic = false;
        // For the shadow map: only casters, their stand-ins whenever they have one, batched by mesh alone.
        bool shadow = false;
    };

    static View CameraView(const Camera& camera, int pixelHeight) {
        View view;
        view.planes = GeometryUtility::CalculateFrustumPlanes(camera.worldToProjectionMatrix());
        view.eye = camera.transform().position();
        view.forward = glm::normalize(camera.transform().forward());
        view.mask = camera.cullingMask();
        view.orthographic = camera.orthographic();
        const float halfHeight =
            camera.orthographic() ? camera.orthographicSize() : std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
        view.pixelsPerMetre = 0.5f * static_cast<float>(pixelHeight) / std::max(halfHeight, 1e-6f);
        return view;
    }

    static bool ShadowOrder(const Entry& a, const Entry& b, const std::vector<Item>& list) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        const bool am = list[a.item].mirrored, bm = list[b.item].mirrored;
        if (am != bm) return bm;
        return a.depth < b.depth;
    }

    // Opaque before transparent, then by shader, material, mesh, layer and winding; opaque near to far (so that
    // hidden fragments fail the depth test early), transparent far to near.
    static bool DrawOrder(const Entry& a, const Entry& b, const std::vector<Item>& list) {
        const Item& x = list[a.item];
        const Item& y = list[b.item];
        if (x.transparent != y.transparent) return y.transparent;
        if (x.kind != y.kind) return x.kind < y.kind;
        if (x.material != y.material) return x.material < y.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.mirrored != y.mirrored) return y.mirrored;
        return x.transparent ? a.depth > b.depth : a.depth < b.depth;
    }

    bool SameBatch(const Entry& a, const Entry& b, bool shadow) const {
        const Item& x = items[a.item];
        const Item& y = items[b.item];
        if (a.mesh != b.mesh || x.mirrored != y.mirrored) return false;
        return shadow ||
               (x.material == y.material && x.layer == y.layer && x.kind == y.kind && x.transparent == y.transparent);
    }

    // The entries and batches of the items the view sees, appended to this frame's lists.
    Pass BuildPass(const View& view) {
        const auto first = static_cast<std::uint32_t>(entries.size());
        for (std::uint32_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            if ((view.mask & (1u << item.layer)) == 0 || item.mesh->indexCount == 0) continue;
            if (view.shadow && (!item.castShadows || item.transparent)) continue;
            bool outside = false;
            for (const Plane& plane : view.planes)
                if (plane.GetDistanceToPoint(item.centre) < -item.radius) {
                    outside = true;
                    break;
                }
            if (outside) continue;
            const float depth = glm::dot(item.centre - view.eye, view.forward);
            GpuMesh* mesh = item.mesh;
            if (mesh->lowDetail != nullptr) {
                if (view.shadow) {
                    // A soft shadow does not show a bevel.
                    mesh = mesh->lowDetail;
                } else {
                    const float distance = view.orthographic ? 1.0f : std::max(depth - item.radius, 1e-3f);
                    const float pixels = mesh->lowDetailFeature * item.scale * view.pixelsPerMetre / distance;
                    if (pixels < LOW_DETAIL_PIXELS) mesh = mesh->lowDetail;
                }
            }
            entries.push_back(Entry{i, mesh, depth});
        }
        const auto begin = entries.begin() + first;
        if (view.shadow)
            std::sort(begin, entries.end(),
                      [this](const Entry& a, const Entry& b) { return ShadowOrder(a, b, items); });
        else
            std::sort(begin, entries.end(), [this](const Entry& a, const Entry& b) { return DrawOrder(a, b, items); });
        Pass pass;
        pass.firstBatch = static_cast<std::uint32_t>(batches.size());
        for (auto i = static_cast<std::size_t>(first); i < entries.size(); ++i) {
            if (i == first || !SameBatch(entries[i], entries[i - 1], view.shadow))
                batches.push_back(Batch{static_cast<std::uint32_t>(i), 0, entries[i].mesh, &items[entries[i].item]});
            ++batches.back().count;
        }
        pass.batchCount = static_cast<std::uint32_t>(batches.size()) - pass.firstBatch;
        return pass;
    }

    // One upload a frame of every pass's instances, in entry order.
    void UploadInstances() {
        instances.resize(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) instances[i] = matrices[items[entries[i].item].matrix];
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const std::size_t bytes = instances.size() * sizeof(Instance);
        if (bytes > instanceCapacity) {
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        }
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    }

    static std::uint64_t BatchIndices(const Batch& batch) {
        return static_cast<std::uint64_t>(batch.mesh->indexCount) * batch.count;
    }

    // Back faces of one-sided meshes are skipped; a mirroring transform turns which side is the front.
    void SetFaceCulling(const Batch& batch) {
        if (batch.mesh->oneSided) {
            glEnable(GL_CULL_FACE);
            // Outward triangles wind clockwise on screen in this left-handed world.
            glFrontFace(batch.item->mirrored ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
    }

    // Binds the batch's mesh (its welded form if asked) with the instance matrices from the batch's first entry on.
    void BindInstances(const Batch& batch, bool welded) {
        glBindVertexArray(welded ? batch.mesh->weldedVao : batch.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(
                MESH_INSTANCE_FIRST_LOCATION + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<const void*>(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
        for (GLuint column = 0; column < 3; ++column)
            glVertexAttribPointer(
                MESH_INSTANCE_FIRST_LOCATION + 4 + column, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<const void*>(base + offsetof(Instance, normal) + column * sizeof(glm::vec3)));
    }

    // The camera shadows are fitted to: the main camera if drawn, else the first perspective one, else the first.
    const Camera* ShadowCamera() const {
        for (const Camera* camera : cameras)
            if (camera->gameObject().CompareTag(Camera::MAIN_CAMERA_TAG)) return camera;
        for (const Camera* camera : cameras)
            if (!camera->orthographic()) return camera;
        return cameras.empty() ? nullptr : cameras.front();
    }

    // Light space fitted around the sphere that holds the camera's view out to the shadow distance, snapped to
    // whole texels so that shadows do not crawl as the camera moves.
    glm::mat4 LightViewProjection(const Camera& camera, glm::vec3 direction, float& texelWorld) const {
        const float nearDistance = camera.nearClipPlane();
        const float farDistance = std::max(nearDistance + 0.01f, std::min(camera.farClipPlane(), shadowDistance));
        const glm::mat4 toWorld = camera.cameraToWorldMatrix();
        std::array<glm::vec3, 8> corners{};
        for (int i = 0; i < 8; ++i) {
            const float d = (i & 4) ? farDistance : nearDistance;
            float halfHeight = camera.orthographicSize();
            if (!camera.orthographic()) halfHeight = d * std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
            const float halfWidth = halfHeight * camera.aspect();
            corners[i] = glm::vec3(
                toWorld * glm::vec4((i & 1) ? halfWidth : -halfWidth, (i & 2) ? halfHeight : -halfHeight, d, 1.0f));
        }
        glm::vec3 centre(0.0f);
        for (const glm::vec3& c : corners) centre += c * 0.125f;
        float radius = 0.0f;
        for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
        radius = std::ceil(radius * 16.0f) / 16.0f;
        const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), direction, up);
        texelWorld = 2.0f * radius / static_cast<float>(SHADOW_MAP_SIZE);
        glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
        c.x = std::floor(c.x / texelWorld) * texelWorld;
        c.y = std::floor(c.y / texelWorld) * texelWorld;
        const glm::mat4 projection = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                                     c.z - radius - SHADOW_CASTER_MARGIN, c.z + radius);
        return projection * view;
    }

    // What the shadow map's contents depend on: the light's projection and each caster's mesh (and its contents),
    // winding and matrix.
    std::uint64_t ShadowSignature(const glm::mat4& lightViewProjection, const Pass& pass) const {
        std::uint64_t h = 0xcbf29ce484222325ull;
        const auto mix = [&h](const void* data, std::size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            std::size_t i = 0;
            for (; i + 8 <= size; i += 8) {
                std::uint64_t word;
                std::memcpy(&word, bytes + i, 8);
                h = (h ^ word) * 0x100000001b3ull;
                h ^= h >> 29;
            }
            for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
        };
        mix(glm::value_ptr(lightViewProjection), sizeof(glm::mat4));
        for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            const Batch& batch = batches[b];
            const GpuMesh* mesh = batch.mesh;
            const std::uint64_t key[3] = {
                reinterpret_cast<std::uintptr_t>(mesh), mesh->fingerprint,
                (static_cast<std::uint64_t>(batch.count) << 1) | (batch.item->mirrored ? 1u : 0u)};
            mix(key, sizeof(key));
            for (std::uint32_t e = batch.first; e < batch.first + batch.count; ++e)
                mix(glm::value_ptr(matrices[items[entries[e].item].matrix].model), sizeof(glm::mat4));
        }
        return h;
    }

    void DrawShadows(const glm::mat4& lightViewProjection, const Pass& pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 4.0f);
        for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            const Batch& batch = batches[b];
            SetFaceCulling(batch);
            // Depth alone needs no normals, so any welded form casts the same shadow from fewer vertices.
            BindInstances(batch, batch.mesh->weldedVao != 0);
            glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.count));
            ++stats.shadowDrawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_CULL_FACE);
        // Hands the map to the rasteriser's threads now, so they fill it while this thread prepares the main pass.
        glFlush();
    }

    void DrawBatches(const Pass& pass, bool transparent) {
        const MeshProgram* current = nullptr;
        // Indices the opaque batches after the current one draw, for the flushes.
        std::uint64_t ahead = 0;
        if (!transparent)
            for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b)
                if (!batches[b].item->transparent) ahead += BatchIndices(batches[b]);
        int flushes = 0;
        for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            const Batch& batch = batches[b];
            const Item& item = *batch.item;
            if (item.transparent != transparent) continue;
            const Material& material = *item.material;
            const GLuint texture = TextureFor(material.mainTexture());
            const bool welded =
                batch.mesh->weldedVao != 0 && texture == whiteTexture && batch.count >= WELDED_MIN_INSTANCES;
            const MeshProgram& program = welded ? facedProgram : meshProgram;
            if (&program != current) {
                glUseProgram(program.id);
                current = &program;
            }
            // Meshes that bake their final colours (the generated skins) are not tinted by the main colour again.
            const bool baked = material.GetFloat(BAKED_COLORS) > 0.5f;
            const glm::vec4 color =
                baked ? glm::vec4(1.0f, 1.0f, 1.0f, material.color().a) : ToLinear(material.color());
            glUniform4fv(program.color, 1, glm::value_ptr(color));
            const glm::vec4 accent = ToLinear(material.GetColor(ACCENT_COLOR, material.color()));
            glUniform4fv(program.accentColor, 1, glm::value_ptr(accent));
            glUniform1f(program.pattern, material.GetFloat(PATTERN));
            glUniform1f(program.bevel, material.GetFloat(BEVEL));
            glUniform1i(program.lit, item.kind == ShaderKind::Standard ? 1 : 0);
            glUniform1i(program.textured, texture != whiteTexture ? 1 : 0);
            glActiveTexture(GL_TEXTURE0 + MAIN_TEXTURE_UNIT);
            glBindTexture(GL_TEXTURE_2D, texture);
            SetFaceCulling(batch);
            BindInstances(batch, welded);
            glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.count));
            ++stats.meshDrawCalls;
            stats.meshInstances += static_cast<int>(batch.count);
            if (welded) stats.weldedInstances += static_cast<int>(batch.count);
            if (!transparent) {
                ahead -= BatchIndices(batch);
                if (ahead >= FLUSH_AHEAD_INDICES && flushes < MAX_FLUSHES_PER_PASS) {
                    glFlush();
                    ++flushes;
                }
            }
        }
        glDisable(GL_CULL_FACE);
    }

    void DrawParticles(const Camera& camera, const glm::mat4& viewProjection, std::uint32_t mask) {
        particles.clear();
        for (const auto& [system, layer] : particleSystems) {
            if ((mask & (1u << layer)) == 0) continue;
            for (const anim::ParticleSystem::Particle& p : system->particles())
                particles.push_back(ParticleInstance{glm::vec4(p.position, p.size),
                                                     glm::vec4(p.color.r, p.color.g, p.color.b, p.color.a)});
        }
        if (particles.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        const std::size_t bytes = particles.size() * sizeof(ParticleInstance);
        if (bytes > particleCapacity) {
            particleCapacity = std::max(bytes, particleCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particles.data());
        const glm::mat4 toWorld = camera.cameraToWorldMatrix();
        glUseProgram(particleProgram);
        glUniformMatrix4fv(particleViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(particleRight, 1, glm::value_ptr(glm::vec3(toWorld[0])));
        glUniform3fv(particleUp, 1, glm::value_ptr(glm::vec3(toWorld[1])));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glBindVertexArray(particleVao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        stats.particles += static_cast<int>(particles.size());
    }

    void Clear(const Camera& camera) {
        GLbitfield bits = 0;
        switch (camera.clearFlags()) {
            case Camera::ClearFlags::Skybox:
            case Camera::ClearFlags::SolidColor: {
                const Color c = camera.backgroundColor();
                glClearColor(c.r, c.g, c.b, 1.0f);
                bits = GL_COLOR_BUFFER_BIT | DEPTH_CLEAR_BITS;
                break;
            }
            case Camera::ClearFlags::Depth:
                bits = DEPTH_CLEAR_BITS;
                break;
            case Camera::ClearFlags::Nothing:
                break;
        }
        if (bits != 0) glClear(bits);
    }

    void Render() {
        const glm::ivec2 extent = context.drawableSize();
        if (extent.x <= 0 || extent.y <= 0) return;
        ++frame;
        stats = FrameStats{};
        EnsureTargets(extent);
        Collect();
        // A frame of clears and overlays only (the splash) sets up no 3D pass at all.
        const bool drawsWorld = !items.empty() || !particleSystems.empty();
        if (drawsWorld) EnsureSceneResources();

        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (samples > 1) glEnable(GL_MULTISAMPLE);

        const glm::vec3 direction =
            light != nullptr ? glm::normalize(light->transform().forward()) : glm::normalize(DEFAULT_LIGHT_DIRECTION);
        const Color lightColor = light != nullptr ? light->color() : Color::White();
        const float intensity = light != nullptr ? light->intensity() : 1.0f;
        const bool shadows = light == nullptr || light->shadows();
        const float shadowStrength = light != nullptr ? light->shadowStrength() : 0.8f;

        // Projections (and the shadow fit) follow this frame's size.
        for (Camera* camera : cameras) camera->setPixelSize(size.x, size.y);
        glm::mat4 lightViewProjection(1.0f);
        float texelWorld = 0.0f;
        const Camera* shadowCamera = ShadowCamera();
        bool drawShadows = drawsWorld && shadows && shadowStrength > 0.0f && shadowCamera != nullptr;
        entries.clear();
        batches.clear();
        Pass shadowPass;
        if (drawShadows) {
            lightViewProjection = LightViewProjection(*shadowCamera, direction, texelWorld);
            View view;
            view.planes = GeometryUtility::CalculateFrustumPlanes(lightViewProjection);
            view.forward = direction;
            view.mask = shadowCamera->cullingMask();
            view.shadow = true;
            shadowPass = BuildPass(view);
            // With nothing to cast, the map need not even be cleared.
            drawShadows = shadowPass.batchCount > 0;
        }
        cameraPasses.clear();
        for (const Camera* camera : cameras) cameraPasses.push_back(BuildPass(CameraView(*camera, size.y)));
        UploadInstances();
        if (drawShadows) {
            EnsureShadowMap();
            // A map drawn from the same casters in the same places under the same light is drawn already.
            const std::uint64_t signature = ShadowSignature(lightViewProjection, shadowPass);
            // While casters move under a still light the map is drawn every other frame: a shadow one frame behind
            // its caster does not show, and the pass costs as much as the pieces it shadows on a software
            // rasteriser. A moved light or camera shifts the whole map, so that is drawn at once; so is the first
            // frame after a redraw-free one, which leaves no shadow more than a frame old once things stop.
            const bool fresh = shadowMapValid && signature == shadowSignature;
            const bool lagOneFrame =
                shadowMapValid && shadowDrawnFrame + 1 == frame && shadowLightViewProjection == lightViewProjection;
            if (fresh || lagOneFrame) {
                stats.shadowMapReused = true;
                stats.shadowMapLagging = !fresh;
            } else {
                DrawShadows(lightViewProjection, shadowPass);
                shadowSignature = signature;
                shadowMapValid = true;
                shadowLightViewProjection = lightViewProjection;
                shadowDrawnFrame = frame;
            }
        }

        glBindFramebuffer(GL_FRAMEBUFFER, renderTarget());
        glViewport(0, 0, size.x, size.y);
        // Nothing draws where no camera clears: start from black (unless the first camera clears it all anyway, which
        // saves a pass over every sample).
        const bool firstClearsAll =
            !cameras.empty() && (cameras.front()->clearFlags() == Camera::ClearFlags::Skybox ||
                                 cameras.front()->clearFlags() == Camera::ClearFlags::SolidColor);
        if (!firstClearsAll) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | DEPTH_CLEAR_BITS);
        }

        if (drawsWorld)
            SetLightUniforms(lightViewProjection, texelWorld, drawShadows, shadowStrength, direction, lightColor,
                             intensity);

        for (std::size_t c = 0; c < cameras.size(); ++c) {
            const Camera* camera = cameras[c];
            Clear(*camera);
            ++stats.cameras;
            if (!drawsWorld) continue;
            const glm::mat4 viewProjection = camera->worldToProjectionMatrix();
            const std::uint32_t mask = camera->cullingMask();
            const glm::vec3 eye = camera->transform().position();
            for (const MeshProgram* program : {&facedProgram, &meshProgram}) {
                glUseProgram(program->id);
                glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
                glUniform3fv(program->cameraPosition, 1, glm::value_ptr(eye));
            }
            DrawBatches(cameraPasses[c], false);
            DrawParticles(*camera, viewProjection, mask);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            DrawBatches(cameraPasses[c], true);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glBindVertexArray(0);
        FinishFrame();
    }

    void SetLightUniforms(const glm::mat4& lightViewProjection, float texelWorld, bool drawShadows,
                          float shadowStrength, glm::vec3 direction, Color lightColor, float intensity) {
        glActiveTexture(GL_TEXTURE0 + SHADOW_TEXTURE_UNIT);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        const glm::vec3 toLight = -direction;
        const glm::vec4 linearLight = ToLinear(lightColor) * intensity;
        const glm::vec4 linearAmbient = ToLinear(ambient);
        for (const MeshProgram* program : {&facedProgram, &meshProgram}) {
            glUseProgram(program->id);
            glUniform1i(program->mainTexture, static_cast<GLint>(MAIN_TEXTURE_UNIT));
            glUniform1i(program->shadowMap, static_cast<GLint>(SHADOW_TEXTURE_UNIT));
            glUniformMatrix4fv(program->lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
            glUniform1f(program->normalOffset, texelWorld * 1.5f);
            glUniform1i(program->shadows, drawShadows ? 1 : 0);
            glUniform2f(program->shadowTexel, 1.0f / SHADOW_MAP_SIZE, 1.0f / SHADOW_MAP_SIZE);
            glUniform1f(program->shadowStrength, shadowStrength);
            glUniform3fv(program->toLight, 1, glm::value_ptr(toLight));
            glUniform3f(program->lightColor, linearLight.r, linearLight.g, linearLight.b);
            glUniform3f(program->ambient, linearAmbient.r, linearAmbient.g, linearAmbient.b);
        }
    }

    // Overlays, the multisample resolve and the window's copy.
    void FinishFrame() {
        if (!overlays.empty()) {
            glDisable(GL_DEPTH_TEST);
            for (std::size_t i = 0; i < overlays.size(); ++i) {
                glBindFramebuffer(GL_FRAMEBUFFER, renderTarget());
                glViewport(0, 0, size.x, size.y);
                overlays[i]->DrawOverlay(size);
            }
            glEnable(GL_DEPTH_TEST);
        }

        if (samples > 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // A hidden window (screenshots, tests) shows nothing: the kept frame is all that is read.
        if (context.shown()) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        DropDeadMeshes();
    }
};

RenderSystem& RenderSystem::Install(Engine& engine, GlContext& context) {
    if (RenderSystem* existing = engine.GetSystem<RenderSystem>()) return *existing;
    return engine.AddSystem<RenderSystem>(engine, context);
}

RenderSystem::RenderSystem(Engine& engine, GlContext& context) : _impl(std::make_unique<Impl>(engine, context)) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::AddOverlay(IOverlayDrawer& drawer) {
    _impl->overlays.push_back(&drawer);
}

void RenderSystem::RemoveOverlay(IOverlayDrawer& drawer) {
    auto& list = _impl->overlays;
    list.erase(std::remove(list.begin(), list.end(), &drawer), list.end());
}

std::vector<std::uint8_t> RenderSystem::ReadPixels() const {
    const glm::ivec2 size = _impl->size;
    if (_impl->frameFbo == 0 || size.x <= 0 || size.y <= 0) return {};
    _impl->context.MakeCurrent();
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(size.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _impl->frameFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top.
    for (int y = 0; y < size.y / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * y),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * (size.y - 1 - y)));
    // The window is opaque whatever alpha the surfaces wrote.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

glm::ivec2 RenderSystem::frameSize() const noexcept {
    return _impl->size;
}

void RenderSystem::WritePng(const std::filesystem::path& path, glm::ivec2 size, std::span<const std::uint8_t> rgba) {
    if (size.x <= 0 || size.y <= 0) throw ArgumentError("size", "must be positive");
    if (rgba.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4)
        throw ArgumentError("rgba", "must hold width × height RGBA pixels");
    if (stbi_write_png(path.string().c_str(), size.x, size.y, 4, rgba.data(), size.x * 4) == 0)
        throw std::runtime_error("WritePng: cannot write " + path.string());
}

Color RenderSystem::ambientColor() const noexcept {
    return _impl->ambient;
}

void RenderSystem::setAmbientColor(Color color) noexcept {
    _impl->ambient = color;
}

float RenderSystem::shadowDistance() const noexcept {
    return _impl->shadowDistance;
}

void RenderSystem::setShadowDistance(float distance) {
    if (!(distance > 0.0f) || !std::isfinite(distance)) throw ArgumentOutOfRangeError("distance", "must be positive");
    _impl->shadowDistance = distance;
}

const RenderSystem::FrameStats& RenderSystem::lastFrameStats() const noexcept {
    return _impl->stats;
}

std::size_t RenderSystem::cachedMeshCount() const noexcept {
    return _impl->meshes.size();
}

void RenderSystem::OnRender() {
    _impl->context.MakeCurrent();
    _impl->Render();
}

}  // namespace engine::render
