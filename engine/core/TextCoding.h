#pragma once
// Text files in UTF-16 and UTF-8. Inside the program text is UTF-8; some files are written
// as UTF-16 little-endian with a byte-order mark, and files are read in whichever of the two
// encodings they are in.
#include <string>
#include <string_view>

namespace engine {

class TextCoding {
public:
    // UTF-16 little-endian bytes, byte-order mark first. A broken UTF-8 sequence becomes
    // U+FFFD; characters beyond the basic plane become surrogate pairs.
    static std::string EncodeUtf16Le(std::string_view utf8);
    // UTF-8 text from bytes in UTF-16 with a byte-order mark (either byte order), or in UTF-8
    // (a byte-order mark dropped). An unpaired surrogate becomes U+FFFD; a last odd byte is
    // dropped.
    static std::string Decode(std::string_view bytes);
};

}  // namespace engine
