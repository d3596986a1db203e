/*
 * Finds resource files under a process-wide root, turns JSON documents into templates and builds
 * scene objects from them. Loading a template resolves its name, reads the bytes, parses them and
 * checks for an object at the top level; the first step that fails logs the reason and ends in
 * nullopt. Instantiate then looks up the template's kind in a shared table of builders, so a kind
 * must be registered before a template using it is instantiated.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResourcePath.h"
#include "platform/engine/Scene.h"

#ifndef PENSTROKE_RESOURCES
#define PENSTROKE_RESOURCES "resources"
#endif

namespace engine {
namespace {

// SetRoot assigns through this reference, and a reference obtained earlier from Root shows the new
// value.
std::filesystem::path& RootPath() {
    static std::filesystem::path root = PENSTROKE_RESOURCES;
    return root;
}

// The table is created on first use, so a static initialiser in another translation unit can call
// Register whatever the start-up order.
std::map<std::string, TemplateFactory::Builder>& Builders() {
    static std::map<std::string, TemplateFactory::Builder> builders;
    return builders;
}

std::optional<Template> TemplateFromFile(const std::filesystem::path& file, std::string resourcePath) {
    auto text = ReadTextFile(file);
    if (!text) {
        Log::Error("Template not found: {0}", resourcePath);
        return std::nullopt;
    }
    auto data = ParseJson(*text, "template " + resourcePath);
    if (!data) return std::nullopt;
    // Instantiate looks up a member by name, so an array or a bare value at the top level is
    // turned away here.
    if (!data->is_object()) {
        Log::Error("Template {0} is not a JSON object", resourcePath);
        return std::nullopt;
    }
    return Template{file.stem().string(), std::move(resourcePath), std::move(*data)};
}

// Copying, comparing or writing a document recurses once per level, so a document nested deeper than
// any of ours is refused before it is read: a few bytes of brackets must not exhaust the stack.
constexpr int kMaxJsonDepth = 512;

// Where the text opens its (kMaxJsonDepth + 1)th level, brackets inside strings aside; none when it does not.
std::optional<std::size_t> OffsetTooDeep(std::string_view text) {
    // Counts open brackets in one pass, without recursion. With the limit at 512, a text of 513
    // opening brackets gives offset 512, the index of the one too many.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and
            // brackets after it still go uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    // Binary mode leaves line endings alone, so offsets that ParseJson reports match the file. An
    // empty file gives an empty string, not nullopt.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The depth scan does not validate: mismatched or unclosed brackets are left to the parser, whose
// exception becomes a log line and nullopt.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view what) {
    // A raw NUL is never valid JSON, but the reader would stop at it and accept what came before.
    if (text.find('\0') != std::string_view::npos) {
        Log::Error("Malformed JSON in {0}: a NUL byte at offset {1}", what, text.find('\0'));
        return std::nullopt;
    }
    if (const auto deep = OffsetTooDeep(text)) {
        Log::Error("Malformed JSON in {0}: nested deeper than {1} levels at offset {2}", what, kMaxJsonDepth, *deep);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Malformed JSON in {0}: {1}", what, e.what());
        return std::nullopt;
    }
}

void Resources::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }

const std::filesystem::path& Resources::Root() { return RootPath(); }

std::optional<std::filesystem::path> Resources::Resolve(std::string_view resourcePath, std::string_view extension) {
    return ResolveResource(RootPath(), resourcePath, extension);
}

std::optional<Template> Resources::LoadTemplate(std::string_view resourcePath) {
    auto file = Resolve(resourcePath, ".json");
    if (!file) return std::nullopt;
    return TemplateFromFile(*file, std::string(resourcePath));
}

std::vector<Template> Resources::LoadAllTemplates(std::string_view folder) {
    std::vector<Template> found;
    auto parsed = ResourcePath::Parse(folder);
    if (!parsed) return found;
    std::filesystem::path dir = RootPath();
    for (const auto& segment : parsed->Segments()) dir /= segment;
    // With an error code, a folder that cannot be opened gives an empty walk instead of an
    // exception, and the check after the loop reports it.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        if (!IsPlainId(name)) continue;
        if (auto t = TemplateFromFile(entry.path(), std::string(folder) + "/" + name)) found.push_back(std::move(*t));
    }
    if (ec) Log::Error("Cannot list resource folder {0}: {1}", folder, ec.message());
    // Directory order is unspecified, so the list is sorted. Names compare as text: "L10" comes
    // before "L2".
    std::sort(found.begin(), found.end(), [](const Template& a, const Template& b) { return a.name < b.name; });
    return found;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath, std::string_view extension) {
    auto file = Resolve(resourcePath, extension);
    if (!file) return std::nullopt;
    auto text = ReadTextFile(*file);
    // Resolve logs its own refusals, so only a failed read is reported here.
    if (!text) Log::Error("Resource not found: {0}{1}", resourcePath, extension);
    return text;
}

// Registering a kind again replaces its builder.
void TemplateFactory::Register(const std::string& kind, Builder builder) { Builders()[kind] = std::move(builder); }

bool TemplateFactory::Has(const std::string& kind) { return Builders().contains(kind); }

GameObject* TemplateFactory::Instantiate(const Template& t, Scene& scene, GameObject* parent) {
    // A missing or non-string kind becomes an empty name here instead of raising a JSON type
    // error.
    const auto kindIt = t.data.find("kind");
    const std::string kind = kindIt != t.data.end() && kindIt->is_string() ? kindIt->get<std::string>() : "";
    auto it = Builders().find(kind);
    if (it == Builders().end()) {
        Log::Error("Template {0} has unknown kind \"{1}\"", t.resourcePath, kind);
        return nullptr;
    }
    // The object is already in the scene when its builder runs, so a false result and an exception
    // both need the removal below.
    GameObject* object = scene.CreateObject(t.name, parent);
    bool built = false;
    try {
        built = it->second(*object, t.data);
    } catch (const std::exception& e) {
        Log::Error("Template {0} could not be built: {1}", t.resourcePath, e.what());
    }
    if (built) return object;
    GameObject::Destroy(object);
    // The object still exists after Destroy, so it is deactivated too: the scene's component walks
    // skip whatever is not active.
    object->SetActive(false);
    return nullptr;
}

}  // namespace engine
