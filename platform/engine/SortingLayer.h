#pragma once
// The named draw layers of the world renderers, drawn in registration order: "Default" first. The
// layers belong to the running engine (its service registry holds them), so each engine registers its own.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SortingLayerNames {
    std::vector<std::string> layers = {"Default"};
    std::set<std::string, std::less<>> warned;  // unknown names already warned about
};

class SortingLayer {
public:
    // Appends the layer if it is new; returns its place in the draw order.
    static int Register(const std::string& name);
    // The layer's place; an unknown name draws on "Default" (0), with a warning the first time.
    static int ValueOf(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace engine
