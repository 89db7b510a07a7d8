#pragma once
// Reading one content record field by field: each getter checks the field's type and bounds and
// reports the first fault as a ContentError naming the file, the record and the field. Faults
// travel as a LoadFailure exception that never leaves the content loader.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/content.h"

namespace ashgrove::content {

using Json = nlohmann::json;

struct LoadFailure {
    ContentError error;
};

// One named enum value, for fields written either as the name or as the stored number.
struct EnumName {
    const char* name;
    int value;
};

class RecordReader {
  public:
    RecordReader(const Json& json, std::string file, std::string record);

    const std::string& file() const { return file_; }
    const std::string& record() const { return record_; }
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;

    int Int(const char* name, std::optional<int> fallback = std::nullopt, int min = INT32_MIN,
            const char* expected = "an integer");
    int PositiveInt(const char* name, std::optional<int> fallback = std::nullopt) {
        return Int(name, fallback, 1, "a positive integer");
    }
    int NonNegativeInt(const char* name, std::optional<int> fallback = std::nullopt) {
        return Int(name, fallback, 0, "a non-negative integer");
    }
    // Nullopt when the field is absent; otherwise as PositiveInt.
    std::optional<int> OptionalPositiveInt(const char* name);
    float Float(const char* name, std::optional<float> fallback = std::nullopt,
                bool positive = false);
    bool Bool(const char* name, std::optional<bool> fallback = std::nullopt);
    std::string String(const char* name, std::optional<std::string> fallback = std::nullopt,
                       bool nonEmpty = true);
    std::vector<std::string> Strings(const char* name, std::optional<std::size_t> exactCount,
                                     bool required = true);
    int Enum(const char* name, const std::vector<EnumName>& names,
             std::optional<int> fallback = std::nullopt);
    Vec2 Point(const char* name, Vec2 fallback);

    // The array field (empty when absent and not required), each element read as a record
    // named "<record>.<name>[i]".
    template <typename T>
    std::vector<T> Records(const char* name, bool required,
                           const std::function<T(RecordReader&)>& read);

    // Every field of the record must be one that was read: a misspelt field is an error.
    void Done() const;

  private:
    const Json* Field(const char* name, bool required);

    const Json& json_;
    std::string file_;
    std::string record_;
    std::set<std::string> known_;
};

template <typename T>
std::vector<T> RecordReader::Records(const char* name, bool required,
                                     const std::function<T(RecordReader&)>& read) {
    std::vector<T> out;
    const Json* list = Field(name, required);
    if (list == nullptr) return out;
    if (!list->is_array()) Fail(name, "expected a list");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& element = (*list)[i];
        const std::string path =
            (record_.empty() ? "" : record_ + ".") + name + "[" + std::to_string(i) + "]";
        if (!element.is_object()) {
            throw LoadFailure{{file_, path, "", "expected an object"}};
        }
        RecordReader reader(element, file_, path);
        out.push_back(read(reader));
        reader.Done();
    }
    return out;
}

}  // namespace ashgrove::content
