/*
 * Maps sorting layer names to their index in one list held by the service registry; the index is
 * the layer's place in the draw order. Names are only appended here, so an index once handed out
 * keeps its meaning while that list lives.
 */
#include "platform/engine/SortingLayer.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"

namespace engine {
namespace {

std::vector<std::string>& Layers() { return Service<SortingLayerNames>().layers; }

int Find(std::string_view name) {
    const auto& layers = Layers();
    const auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

}  // namespace

int SortingLayer::Register(const std::string& name) {
    if (const int found = Find(name); found >= 0) return found;
    Layers().push_back(name);
    return static_cast<int>(Layers().size()) - 1;
}

int SortingLayer::ValueOf(std::string_view name) {
    if (const int found = Find(name); found >= 0) return found;
    // The insert reports whether the name is new, so repeated lookups of one unknown name log a
    // single line.
    if (Service<SortingLayerNames>().warned.emplace(name).second) Log::Warning("Unknown sorting layer {0}; drawn on Default", name);
    return 0;
}

const std::vector<std::string>& SortingLayer::Names() { return Layers(); }

}  // namespace engine
