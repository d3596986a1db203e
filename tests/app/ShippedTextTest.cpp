// The shipped fonts hold only the characters the game can show. Every string it ships (the literals of
// its sources, every text of its resources and settings, remote defaults included) and all of Latin-1
// must have a glyph in both weights, so a new caption with a new character fails here, not on screen.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// One text to check and the place it came from, a source path or a resource file name. The place
// is used only in the failure message, to lead back to the offending caption.
struct ShippedString {
    std::string text;
    std::string where;
};

// Binary mode keeps the bytes as stored, so UTF-8 and line ends reach the scanner unchanged. A
// file that cannot be opened gives an empty string rather than an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the lead byte with the length marker, then six bits per continuation byte, highest first.
// U+25B6 takes the three-byte branch: 0xE0 | 0x2, 0x80 | 0x16, 0x80 | 0x36, giving E2 96 B6.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code points of UTF-8 text; nullopt for bytes that are not UTF-8 (a file signature, not a text).
std::optional<std::vector<uint32_t>> CodePoints(std::string_view text) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length. 0 marks a byte that cannot start a
        // character, such as the 0x89 that opens a PNG signature.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // Checked before the continuation bytes are read, so a sequence cut off at the end never
        // reads past the text.
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // The mask strips the length marker: for three bytes 0x7F >> 3 is 0x0F, so E2 leaves 2,
        // and the bytes 96 and B6 then extend it to 0x96 and 0x25B6.
        uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        points.push_back(c);
        i += length;
    }
    return points;
}

// The string literals of a C++ source, escapes decoded; comments and character literals skipped.
class LiteralScanner {
public:
    // Keeps only a view, so the source text must outlive the scan; the literals returned are
    // copies of their own.
    explicit LiteralScanner(std::string_view source) : s_(source) {}

    // Looks at what starts at the cursor and lets that branch move past the whole construct, so
    // quotes inside comments and comment marks inside literals are not misread. The order matters:
    // the raw form must be tried before the plain quote.
    std::vector<std::string> Literals() {
        std::vector<std::string> found;
        while (at_ < s_.size()) {
            if (Starts("//")) {
                at_ = std::min(s_.find('\n', at_), s_.size());
            } else if (Starts("/*")) {
                // The search starts after the opening mark, so its star cannot also serve as the
                // closing one. An unclosed comment puts the cursor past the end, which ends the
                // loop.
                at_ = std::min(s_.find("*/", at_ + 2), s_.size()) + 2;
            } else if (Starts("R\"") && (at_ == 0 || !IsIdentifier(s_[at_ - 1]) || s_[at_ - 1] == 'u' || s_[at_ - 1] == '8')) {
                found.push_back(Raw());
            } else if (s_[at_] == '"') {
                found.push_back(Quoted('"'));
            } else if (s_[at_] == '\'' && (at_ == 0 || !std::isxdigit(static_cast<unsigned char>(s_[at_ - 1])))) {
                Quoted('\'');  // a character literal; a quote between digits separates them (1'000)
            } else {
                ++at_;
            }
        }
        return found;
    }

private:
    static bool IsIdentifier(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
    bool Starts(std::string_view what) const { return s_.substr(at_, what.size()) == what; }

    // The closing mark is built from the delimiter between the quote and the parenthesis: R"x(
    // ends only at )x", so plain quotes inside stay part of the text. Nothing is unescaped here.
    std::string Raw() {
        const size_t open = s_.find('(', at_ + 2);
        std::string close(1, ')');
        close.append(s_.substr(at_ + 2, open - at_ - 2));
        close.push_back('"');
        const size_t end = s_.find(close, open);
        std::string text(s_.substr(open + 1, end - open - 1));
        at_ = end + close.size();
        return text;
    }

    // Expects the cursor on the opening quote and leaves it behind the closing one. A backslash is
    // consumed together with the character after it, so an escaped quote does not end the literal.
    std::string Quoted(char quote) {
        std::string text;
        ++at_;
        while (at_ < s_.size() && s_[at_] != quote) {
            if (s_[at_] != '\\') {
                text += s_[at_++];
                continue;
            }
            const char kind = s_[at_ + 1];
            at_ += 2;
            if (kind == 'u' || kind == 'U') {
                const size_t digits = kind == 'u' ? 4 : 8;
                AppendUtf8(text, static_cast<uint32_t>(std::stoul(std::string(s_.substr(at_, digits)), nullptr, 16)));
                at_ += digits;
            } else if (kind == 'x') {
                size_t used = 0;
                // Takes at most two hex digits and adds the raw byte without encoding it, so a
                // character spelled as several \x escapes comes out as its UTF-8 bytes.
                text += static_cast<char>(std::stoul(std::string(s_.substr(at_, 2)), &used, 16));
                at_ += used;
            } else {
                // Any other escaped character stands for itself, which covers the backslash and
                // both quotes.
                text += kind == 'n' ? '\n' : kind == 't' ? '\t' : kind == 'r' ? '\r' : kind == '0' ? '\0' : kind;
            }
        }
        ++at_;
        return text;
    }

    std::string_view s_;
    // The cursor shared by all the scanning methods.
    size_t at_ = 0;
};

// Walks arrays and objects to any depth. Iterating an object yields its values, so keys are not
// collected; numbers, booleans and nulls are passed over.
void JsonStrings(const nlohmann::json& value, const std::string& where, std::vector<ShippedString>& out) {
    if (value.is_string()) {
        out.push_back({value.get<std::string>(), where});
    } else if (value.is_structured()) {
        for (const auto& item : value) JsonStrings(item, where, out);
    }
}

std::vector<ShippedString> ShippedStrings() {
    std::vector<ShippedString> strings;
    const fs::path sources = fs::path(PENSTROKE_TESTDATA).parent_path().parent_path();
    // Only these folders are scanned, so captions in a new top-level source folder are not checked
    // until it is listed here.
    for (const char* folder : {"app", "interface", "gameplay", "sdk", "platform", "geometry"}) {
        for (const auto& entry : fs::recursive_directory_iterator(sources / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h") continue;
            // The file's text is a temporary that lives just long enough for the scan; the loop
            // then runs over strings that own their characters.
            for (auto& literal : LiteralScanner(ReadFile(entry.path())).Literals())
                strings.push_back({std::move(literal), fs::relative(entry.path(), sources).string()});
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(PENSTROKE_RESOURCES)) {
        if (entry.path().extension() != ".json") continue;
        // Malformed JSON throws here, which fails the test instead of silently dropping the file's
        // texts.
        JsonStrings(nlohmann::json::parse(ReadFile(entry.path())), entry.path().filename().string(), strings);
    }
    return strings;
}

struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

class ShippedFonts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        for (const char* name : {"DejaVuSans", "DejaVuSans-Bold"}) {
            const fs::path file = fs::path(PENSTROKE_RESOURCES) / "Fonts" / (std::string(name) + ".ttf");
            // The size is needed to open the font but has no bearing on which glyphs it holds.
            fonts_.push_back({name, std::unique_ptr<TTF_Font, FontDeleter>(TTF_OpenFont(file.string().c_str(), 20))});
            ASSERT_NE(fonts_.back().font, nullptr) << file << ": " << TTF_GetError();
        }
    }
    void TearDown() override {
        // The fonts must be closed while the library is still initialised, so this comes before
        // TTF_Quit.
        fonts_.clear();
        TTF_Quit();
    }

    // "" when both weights draw every character; else the first missing one and its font.
    std::string Missing(const std::vector<uint32_t>& points) const {
        for (const uint32_t c : points) {
            if (c < 0x20) continue;  // line breaks and tabs lay text out, they are not drawn
            for (const auto& [name, font] : fonts_) {
                if (TTF_GlyphIsProvided32(font.get(), c) == 0) {
                    std::ostringstream what;
                    // The code point is printed in hex because the character itself may not be
                    // displayable: "U+25B6 missing from DejaVuSans".
                    what << "U+" << std::hex << std::uppercase << c << " missing from " << name;
                    return what.str();
                }
            }
        }
        return "";
    }

    struct Font {
        std::string name;
        std::unique_ptr<TTF_Font, FontDeleter> font;
    };
    std::vector<Font> fonts_;
};

}  // namespace

TEST(LiteralScanner, FindsTheTextsOfASourceAndNothingElse) {
    // The outer delimiter src lets the sample contain a raw string of its own, and its escapes
    // reach the scanner undecoded. The quoted character literal and the digit separator are traps
    // that would shift every later literal if misread.
    const std::string source = R"src(// "a comment"
        /* "another" */ auto a = "plain \"quoted\"\n"; char q = '"'; int n = 1'000;
        auto b = "\u25B6 \u2605"; auto c = R"x(raw "inside")x"; auto d = "\x89PNG";)src";
    const std::vector<std::string> expected = {"plain \"quoted\"\n", "\xE2\x96\xB6 \xE2\x98\x85", "raw \"inside\"", "\x89PNG"};
    EXPECT_EQ(LiteralScanner(source).Literals(), expected);
}

TEST_F(ShippedFonts, DrawEveryStringTheGameShips) {
    const auto strings = ShippedStrings();
    // Guards against a pass with little or nothing checked.
    ASSERT_GT(strings.size(), 1000u) << "the sources and resources were not found";
    bool sawSymbol = false;
    for (const auto& [text, where] : strings) {
        const auto points = CodePoints(text);
        // Literals that are not UTF-8 are binary data and never drawn as text.
        if (!points) continue;
        // Finding this symbol shows that escaped characters really were decoded and reached the
        // glyph check.
        for (const uint32_t c : *points) sawSymbol = sawSymbol || c == 0x25B6;
        EXPECT_EQ(Missing(*points), "") << "\"" << text << "\" in " << where;
    }
    EXPECT_TRUE(sawSymbol) << "the unlock button's \u25B6 was not among the strings read";
}

TEST_F(ShippedFonts, DrawAllOfLatin1) {
    std::vector<uint32_t> latin1;
    for (uint32_t c = 0x20; c <= 0xFF; ++c) {
        // Leaves out the control characters 0x7F to 0x9F, which have no glyph to draw; 95 + 96 =
        // 191 characters remain.
        if (c < 0x7F || c >= 0xA0) latin1.push_back(c);
    }
    EXPECT_EQ(Missing(latin1), "");
}
