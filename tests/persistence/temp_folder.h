#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ashgrove {

struct TempFolder {
    TempFolder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "ashgrove-test-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        path = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

}  // namespace ashgrove
