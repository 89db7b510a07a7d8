#pragma once
// Opens web links with the desktop's opener (xdg-open), started directly with an argument
// vector: no shell ever sees the link.
#include "platform/url_opener.h"

namespace ashgrove {

class SystemUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

}  // namespace ashgrove
