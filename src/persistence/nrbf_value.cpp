/*
 * Builds the tagged values of an object graph and reads them back under a type check. Each factory
 * starts from a default Value and sets a tag plus the field that goes with it; the As readers test
 * that same tag first and answer nullopt on a mismatch instead of converting. An enum has no kind
 * of its own: it travels as an object with one Int32 member, so Enum and AsEnum must keep agreeing
 * on that shape.
 */
#include "persistence/nrbf.h"

namespace ashgrove::nrbf {

Value Value::Bool(bool v) {
    Value r;
    r.primitive = PrimitiveType::Boolean;
    r.bits = v ? 1 : 0;
    return r;
}

Value Value::Byte(std::uint8_t v) {
    Value r;
    r.primitive = PrimitiveType::Byte;
    r.bits = v;
    return r;
}

Value Value::Int32(std::int32_t v) {
    Value r;
    r.primitive = PrimitiveType::Int32;
    // Going through uint32 keeps the upper half of bits clear: -1 is held as 0x00000000FFFFFFFF,
    // not as 64 one bits.
    r.bits = static_cast<std::uint32_t>(v);
    return r;
}

Value Value::Int64(std::int64_t v) {
    Value r;
    r.primitive = PrimitiveType::Int64;
    r.bits = static_cast<std::uint64_t>(v);
    return r;
}

Value Value::DateTimeBits(std::uint64_t v) {
    Value r;
    r.primitive = PrimitiveType::DateTime;
    r.bits = v;
    return r;
}

Value Value::String(std::string v) {
    Value r;
    r.kind = ValueKind::string;
    r.text = std::move(v);
    return r;
}

Value Value::Int32Array(std::vector<std::int32_t> v) {
    Value r;
    r.kind = ValueKind::int32Array;
    r.ints = std::move(v);
    return r;
}

Value Value::ByteArray(std::vector<std::uint8_t> v) {
    Value r;
    r.kind = ValueKind::byteArray;
    r.bytes = std::move(v);
    return r;
}

Value Value::Null(ValueKind kind) {
    Value r;
    r.kind = kind;
    // A primitive cannot be null: asking for one gives a value with isNull false.
    r.isNull = kind != ValueKind::primitive;
    return r;
}

Value Value::ObjectValue(Object v) {
    Value r;
    r.kind = ValueKind::object;
    r.object = std::make_shared<Object>(std::move(v));
    return r;
}

Value Value::Enum(std::string className, std::string library, std::int32_t v) {
    Object o{std::move(className), std::move(library), {}};
    o.members.push_back({"value__", Int32(v)});
    return ObjectValue(std::move(o));
}

std::optional<bool> Value::AsBool() const {
    if (kind != ValueKind::primitive || primitive != PrimitiveType::Boolean) return std::nullopt;
    return bits != 0;
}

std::optional<std::int32_t> Value::AsInt32() const {
    if (kind != ValueKind::primitive || primitive != PrimitiveType::Int32) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

std::optional<std::uint64_t> Value::AsDateTimeBits() const {
    if (kind != ValueKind::primitive || primitive != PrimitiveType::DateTime) return std::nullopt;
    return bits;
}

std::optional<std::int32_t> Value::AsEnum(std::string_view className) const {
    if (kind != ValueKind::object || isNull || !object) return std::nullopt;
    // A second member would mean a class that merely shares the name, so exactly one is required.
    if (!ClassNameIs(object->className, className) || object->members.size() != 1) {
        return std::nullopt;
    }
    const Member& m = object->members.front();
    if (m.name != "value__") return std::nullopt;
    return m.value.AsInt32();
}

// With duplicate names the first member wins. The pointer leads into members and is good only
// until that vector changes.
const Value* Object::Find(std::string_view name) const {
    for (const Member& m : members) {
        if (m.name == name) return &m.value;
    }
    return nullptr;
}

// Matches a full name or its tail after a separator: "Game.Save+Mode" is matched by "Mode" and
// "Save+Mode", while "GameMode" is not matched by "Mode".
bool ClassNameIs(std::string_view fullName, std::string_view name) {
    if (fullName == name) return true;
    // Past this test at is at least 1, so reading fullName[at - 1] stays inside the string.
    if (fullName.size() <= name.size()) return false;
    const std::size_t at = fullName.size() - name.size();
    return fullName.substr(at) == name && (fullName[at - 1] == '.' || fullName[at - 1] == '+');
}

}  // namespace ashgrove::nrbf
