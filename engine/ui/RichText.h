#pragma once
// Texts that come from outside (a server, a download) and are shown on a rich text: only the
// colour tags may take effect; every other tag (size, bold, images, ...) is removed, so an
// outside text cannot blow up or hide a page's layout.
#include <string>
#include <string_view>

namespace engine {

class RichText {
public:
    // The text with every tag but "<color=...>" and "</color>" (any letter case) removed. A
    // '<' that opens no complete tag stays as it is.
    static std::string KeepColourTags(std::string_view text);
};

}  // namespace engine
