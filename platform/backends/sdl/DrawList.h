#pragma once
// A picture as SDL draw calls: a background colour and triangles grouped into batches that share a
// texture. Drawn whole, or inside one rectangle of the target with the rest left as it was.
#include <cstdint>
#include <span>
#include <vector>

#include <SDL.h>

namespace engine {

// A texture with a serial number that is never reused, so a changed picture is told apart even when a
// freed texture's address comes back for another one. Serial 0 with no texture: plain colour.
struct TextureRef {
    SDL_Texture* texture = nullptr;
    uint64_t serial = 0;
    int width = 0;  // pixels
    int height = 0;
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

    // Untextured triangles whose indices count from the first of these vertices.
    void AddMesh(std::span<const SDL_Vertex> vertices, std::span<const int> indices, bool opaque);

    // Fills the target (or only `clip` of it) with the background, unless told the picture under the
    // batches is there already, and draws the batches in order.
    void Render(SDL_Renderer* renderer, const SDL_Rect* clip = nullptr, bool fillBackground = true) const;

    bool empty() const { return batches_.empty(); }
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
