/*
 * Turns the members of one JSON object into checked C++ values, ending the load at the first
 * fault. Each getter goes through Field, which notes the asked name and finds the member; the
 * getter then tests what it holds and calls Fail on a fault, which throws, so the code after a
 * failed check never runs. Where a getter takes an optional fallback, leaving it out makes the
 * field required; a fallback is returned as given, without the checks. Done has to come last,
 * since it rejects every member whose name no getter has asked for.
 */
#include "core/content/json_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace ashgrove::content {

// The JSON value is held by reference, so it must outlive the reader.
RecordReader::RecordReader(const Json& json, std::string file, std::string record)
    : json_(json), file_(std::move(file)), record_(std::move(record)) {}

void RecordReader::Fail(const std::string& field, const std::string& problem) const {
    throw LoadFailure{{file_, record_, field, problem}};
}

const Json* RecordReader::Field(const char* name, bool required) {
    // Noted before the lookup, so asking for a field is enough to make it known to Done.
    known_.insert(name);
    const auto it = json_.find(name);
    if (it == json_.end()) {
        if (required) Fail(name, "missing");
        return nullptr;
    }
    return &*it;
}

int RecordReader::Int(const char* name, std::optional<int> fallback, int min,
                      const char* expected) {
    const Json* v = Field(name, !fallback.has_value());
    if (v == nullptr) return *fallback;
    if (!v->is_number_integer()) Fail(name, std::string("expected ") + expected);
    // A value above the signed 64-bit range would wrap when read as int64: 18446744073709551615
    // would turn into -1 and pass a minimum of INT32_MIN. So unsigned values are compared before
    // the conversion.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > INT32_MAX) {
        Fail(name, std::string("expected ") + expected + " up to 2147483647");
    }
    const std::int64_t n = v->get<std::int64_t>();
    if (n < min || n > INT32_MAX) Fail(name, std::string("expected ") + expected);
    return static_cast<int>(n);
}

std::optional<int> RecordReader::OptionalPositiveInt(const char* name) {
    // The first Field call only tests for presence; PositiveInt then looks the field up again and
    // applies the bound of 1.
    if (Field(name, false) == nullptr) return std::nullopt;
    return PositiveInt(name);
}

float RecordReader::Float(const char* name, std::optional<float> fallback, bool positive) {
    const Json* v = Field(name, !fallback.has_value());
    if (v == nullptr) return *fallback;
    const char* expected = positive ? "expected a positive number" : "expected a number";
    if (!v->is_number()) Fail(name, expected);
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        Fail(name, std::string(expected) + " within the float range");
    }
    const float f = static_cast<float>(d);
    // Tested after narrowing, because a tiny double such as 1e-60 is above 0 but becomes 0.0f.
    if (positive && !(f > 0.0f)) Fail(name, expected);
    return f;
}

bool RecordReader::Bool(const char* name, std::optional<bool> fallback) {
    const Json* v = Field(name, !fallback.has_value());
    if (v == nullptr) return *fallback;
    if (!v->is_boolean()) Fail(name, "expected true or false");
    return v->get<bool>();
}

std::string RecordReader::String(const char* name, std::optional<std::string> fallback,
                                 bool nonEmpty) {
    const Json* v = Field(name, !fallback.has_value());
    if (v == nullptr) return *fallback;
    if (!v->is_string()) Fail(name, "expected a text");
    std::string s = v->get<std::string>();
    if (nonEmpty && s.empty()) Fail(name, "expected a non-empty text");
    return s;
}

std::vector<std::string> RecordReader::Strings(const char* name,
                                               std::optional<std::size_t> exactCount,
                                               bool required) {
    std::vector<std::string> out;
    const Json* v = Field(name, required);
    if (v == nullptr) return out;
    const std::string expected =
        exactCount ? "expected a list of " + std::to_string(*exactCount) + " non-empty texts"
                   : std::string("expected a list of non-empty texts");
    // Without exactCount an empty list passes, so a caller that needs an entry has to test for it.
    if (!v->is_array() || (exactCount && v->size() != *exactCount)) Fail(name, expected);
    for (const Json& e : *v) {
        if (!e.is_string() || e.get<std::string>().empty()) Fail(name, expected);
        out.push_back(e.get<std::string>());
    }
    return out;
}

int RecordReader::Enum(const char* name, const std::vector<EnumName>& names,
                       std::optional<int> fallback) {
    const Json* v = Field(name, !fallback.has_value());
    if (v == nullptr) return *fallback;
    // A number counts only if it equals a listed value, so the result is a listed value or the
    // fallback.
    for (const EnumName& e : names) {
        if ((v->is_string() && v->get<std::string>() == e.name) ||
            (v->is_number_integer() && v->get<std::int64_t>() == e.value)) {
            return e.value;
        }
    }
    std::string list;
    for (const EnumName& e : names) list += (list.empty() ? "" : ", ") + std::string(e.name);
    Fail(name, "expected one of " + list);
}

Vec2 RecordReader::Point(const char* name, Vec2 fallback) {
    const Json* v = Field(name, false);
    if (v == nullptr) return fallback;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
        Fail(name, "expected a list of two numbers");
    }
    const double x = (*v)[0].get<double>();
    const double y = (*v)[1].get<double>();
    constexpr double maxF = std::numeric_limits<float>::max();
    // Written as a negated <= so that a NaN, which fails such a comparison, would be rejected too.
    if (!(std::fabs(x) <= maxF) || !(std::fabs(y) <= maxF)) {
        Fail(name, "expected a list of two numbers");
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

void RecordReader::Done() const {
    for (auto it = json_.begin(); it != json_.end(); ++it) {
        if (known_.count(it.key()) == 0) Fail(it.key(), "unknown field");
    }
}

}  // namespace ashgrove::content
