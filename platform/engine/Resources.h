#pragma once
// Resources shipped with the game under resources/: templates (JSON documents that describe a scene
// object and its components), text files, sprites and sound clips, all named by resource path
// ("Levels\L12" or "Levels/L12").
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Scene;

struct Template {
    std::string name;          // the file's name without extension, with its own case
    std::string resourcePath;  // as asked for, e.g. "Levels\L12"
    nlohmann::json data;       // the document; its "kind" member picks the builder
};

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // root/<path>.json parsed; nullopt with an error line when refused, absent or malformed.
    static std::optional<Template> LoadTemplate(std::string_view resourcePath);
    // Every template directly in the folder, sorted by name; malformed files are skipped with an error.
    static std::vector<Template> LoadAllTemplates(std::string_view folder);
    // The text of root/<path><extension>, nullopt with an error line when refused or absent.
    static std::optional<std::string> LoadText(std::string_view resourcePath, std::string_view extension);
    // root/<path><extension> when the name is acceptable (the file need not exist).
    static std::optional<std::filesystem::path> Resolve(std::string_view resourcePath, std::string_view extension);
};

// Builders of scene objects from templates, by the template's "kind".
class TemplateFactory {
public:
    // Fills a fresh object from the document; returns false (after logging why) when it can't.
    using Builder = std::function<bool(GameObject& object, const nlohmann::json& data)>;
    static void Register(const std::string& kind, Builder builder);
    static bool Has(const std::string& kind);

    // Places a copy of the template in the scene, named after the template, or returns null with an
    // error line (unknown kind, builder failure: the half-built object is removed).
    static GameObject* Instantiate(const Template& t, Scene& scene, GameObject* parent = nullptr);
};

// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// Parses JSON text; nullopt with an error line naming `what` on malformed input. Every reader of
// outside text goes through here so malformed input never throws into the caller.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view what);

}  // namespace engine
