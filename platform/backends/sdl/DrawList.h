#pragma once
// One frame's picture as SDL draw calls: a background colour and triangles grouped into batches that
// share a texture. Building it is cheap next to drawing it, and its fingerprint tells whether the
// picture changed since the last frame.
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace engine {

// A texture with a serial number that is never reused, so fingerprints stay honest when a freed
// texture's address comes back for another picture. Serial 0 with no texture: plain colour.
struct TextureRef {
    SDL_Texture* texture = nullptr;
    uint64_t serial = 0;
};

class DrawList {
public:
    void Clear(SDL_Color background);

    // Starts a shape: the vertex numbers given to AddTriangle count from the shape's first vertex.
    void BeginShape(TextureRef texture);
    void AddVertex(SDL_FPoint position, SDL_Color color, SDL_FPoint uv = {0.0f, 0.0f});
    void AddTriangle(int a, int b, int c);
    // A convex polygon as a fan from its first vertex.
    void AddFan(TextureRef texture, const SDL_Vertex* vertices, int count);

    // Equal fingerprints mean the same picture.
    uint64_t Fingerprint() const;
    // Clears the renderer's target to the background and draws the batches in order.
    void Render(SDL_Renderer* renderer) const;

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

private:
    struct Batch {
        TextureRef texture;
        int firstVertex;
        int firstIndex;
        int indexCount = 0;
        bool opaque = true;  // every vertex colour has full alpha
    };

    SDL_Color background_ = {0, 0, 0, 255};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;  // relative to their batch's first vertex
    std::vector<Batch> batches_;
    int shapeBase_ = 0;         // the current shape's first vertex, relative to its batch
};

}  // namespace engine
