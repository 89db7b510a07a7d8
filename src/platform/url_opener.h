#pragma once
// Opens an external link in the system browser. Only http and https links are opened: a link
// is a setting, and anything else (file:, javascript:, a bare path) is refused.
#include <string>
#include <string_view>

namespace ashgrove {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the link is refused or the opener could not be started.
    virtual bool Open(const std::string& url) = 0;

    static bool IsWebLink(std::string_view url);
};

inline bool UrlOpener::IsWebLink(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace ashgrove
