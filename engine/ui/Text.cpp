#include "engine/ui/Text.hpp"

namespace sky {

std::string Text::displayText() const {
    if (!upperCase) return text;
    std::string out = text;
    // ASCII only: bytes of multi-byte characters are left as they are.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string Text::TypeName() const { return "Text"; }

}  // namespace sky
