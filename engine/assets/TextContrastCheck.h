#pragma once
// A content check: every text of the shipped page templates and scenes must read against what
// is drawn behind it, at a contrast ratio of 4.5:1 or more. Behind a text lies the stack of
// images drawn before it that cover it: its ancestors' images, and the images of earlier
// siblings (of the text or of an ancestor) whose rectangles hold the text's. Each image counts
// as its colour, times the placeholder panel's colour when it names a sprite that does not
// ship (no "Sprites/<name>.png" in the content); translucent layers blend onto the layers
// below. Where the stack ends translucent, or its top shows a sprite that ships, what is behind
// is not known and the text is not judged. Texts of alpha 0 are not shown and pass; inactive
// objects count, as pages switch them on. Rectangles are worked out at the 1080x1920 reference
// size from the documents' own fields; children placed by a layout group have no known
// rectangle, so only their ancestors count for them. Nested template instances are judged in
// their own documents.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class TextContrastCheck {
public:
    using SpriteShips = std::function<bool(const std::string& spriteName)>;

    // "<path of the text>: contrast 2.31:1 against #AABBCC, needs 4.5:1" for every text
    // below the least ratio, in document order; a document it cannot read gives nothing.
    static std::vector<std::string> ProblemsInDocument(const nlohmann::json& document, const SpriteShips& ships);
    // The same for every ".blueprint" and ".scene" file below the content folder, each problem
    // prefixed with the file's path relative to the folder.
    static std::vector<std::string> Problems(const std::string& contentDir);
    // The first problem or nothing: the form the packer's checks take.
    static std::string Check(const std::string& contentDir);
};

}  // namespace engine
