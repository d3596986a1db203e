/*
 * Records shapes as vertices and indices, then replays them batch by batch in the order they were
 * added. BeginShape picks the batch and must precede AddVertex and AddTriangle, which write to the
 * last one. Indices count from their batch's first vertex, because Render hands SDL only that
 * batch's slice of the vertices.
 */
#include "platform/backends/sdl/DrawList.h"

namespace engine {

void DrawList::Clear(SDL_Color background) {
    background_ = background;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    shapeBase_ = 0;
}

void DrawList::BeginShape(TextureRef texture) {
    // Only the last batch can be continued; joining an earlier one with the same texture would
    // change what is drawn on top.
    if (batches_.empty() || batches_.back().texture.serial != texture.serial) {
        batches_.push_back({texture, vertexCount(), static_cast<int>(indices_.size())});
    }
    // With 4 vertices already in the batch the base is 4, so AddTriangle(0, 1, 2) stores 4, 5, 6.
    shapeBase_ = vertexCount() - batches_.back().firstVertex;
}

void DrawList::AddVertex(SDL_FPoint position, SDL_Color color, SDL_FPoint uv) {
    vertices_.push_back({position, color, uv});
    // One translucent vertex makes the whole batch blend, including the other shapes in it.
    batches_.back().opaque = batches_.back().opaque && color.a == 255;
}

void DrawList::AddTriangle(int a, int b, int c) {
    indices_.insert(indices_.end(), {shapeBase_ + a, shapeBase_ + b, shapeBase_ + c});
    batches_.back().indexCount += 3;
}

void DrawList::AddFan(TextureRef texture, const SDL_Vertex* vertices, int count) {
    // Returns before BeginShape, so a degenerate polygon leaves no empty batch.
    if (count < 3) return;
    // A quad's fan starts on a corner whose diagonal runs from top left to bottom right: SDL's software
    // renderer then recognises an upright rectangle and copies it instead of rasterising two triangles.
    int start = 0;
    if (count == 4) {
        const SDL_FPoint a = vertices[0].position, c = vertices[2].position;
        // From (10, 0) to (0, 10) the product is -100, so the fan starts one corner later.
        if ((c.x - a.x) * (c.y - a.y) < 0.0f) start = 1;
    }
    BeginShape(texture);
    for (int i = 0; i < count; ++i) {
        const SDL_Vertex& v = vertices[(start + i) % count];
        AddVertex(v.position, v.color, v.tex_coord);
    }
    // Five vertices give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (int i = 1; i + 1 < count; ++i) AddTriangle(0, i, i + 1);
}

void DrawList::AddMesh(std::span<const SDL_Vertex> vertices, std::span<const int> indices, bool opaque) {
    if (indices.empty()) return;
    BeginShape({});
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (const int i : indices) indices_.push_back(shapeBase_ + i);
    Batch& batch = batches_.back();
    batch.indexCount += static_cast<int>(indices.size());
    // These vertices bypass AddVertex, so the caller's word decides whether they count as opaque.
    batch.opaque = batch.opaque && opaque;
}

void DrawList::Render(SDL_Renderer* renderer, const SDL_Rect* clip, bool fillBackground) const {
    SDL_RenderSetClipRect(renderer, clip);
    SDL_SetRenderDrawColor(renderer, background_.r, background_.g, background_.b, background_.a);
    // SDL_RenderClear ignores the clip rectangle and would wipe the rest of the target, so a
    // clipped background is a filled rectangle, written without blending.
    if (fillBackground && clip) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, clip);
    } else if (fillBackground) {
        SDL_RenderClear(renderer);
    }
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const Batch& b = batches_[i];
        // A batch's vertices end where the next batch's begin.
        const int end = i + 1 < batches_.size() ? batches_[i + 1].firstVertex : vertexCount();
        if (b.indexCount == 0) continue;
        // Plain opaque colour needs no blending, and SDL's software renderer fills it far faster so.
        const bool blend = b.texture.texture || !b.opaque;
        SDL_SetRenderDrawBlendMode(renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, b.texture.texture, vertices_.data() + b.firstVertex, end - b.firstVertex,
                           indices_.data() + b.firstIndex, b.indexCount);
    }
    // Otherwise the clip would also limit whatever is drawn next with this renderer.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderFlush(renderer);  // drawn when this returns, even where SDL batches
}

}  // namespace engine
