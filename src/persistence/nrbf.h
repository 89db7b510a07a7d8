#pragma once
// MS-NRBF, the binary object serialisation format that saved records (local quests, the
// cloud payload) are written in: a small object model, a writer and a bounded reader. Enough
// for classes with primitive, enum, string and int32 or byte array members.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ashgrove::nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class ValueKind : std::uint8_t { primitive, string, int32Array, byteArray, object };

struct Object;

// One member value. Strings, arrays and objects may be null; a null still has its kind, so
// that the writer can declare the member's type.
struct Value {
    ValueKind kind = ValueKind::primitive;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::uint64_t bits = 0;  // a primitive's little-endian bytes, zero-extended
    bool isNull = false;
    std::string text;
    std::vector<std::int32_t> ints;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<Object> object;

    static Value Bool(bool v);
    static Value Byte(std::uint8_t v);
    static Value Int32(std::int32_t v);
    static Value Int64(std::int64_t v);
    // The 64 bits of a DateTime as the format holds them: ticks and the kind in the top bits.
    static Value DateTimeBits(std::uint64_t v);
    static Value String(std::string v);
    static Value Int32Array(std::vector<std::int32_t> v);
    static Value ByteArray(std::vector<std::uint8_t> v);
    static Value Null(ValueKind kind);
    static Value ObjectValue(Object v);
    // An enum member: an object of the enum's class with the one member "value__".
    static Value Enum(std::string className, std::string library, std::int32_t v);

    std::optional<bool> AsBool() const;
    std::optional<std::int32_t> AsInt32() const;
    std::optional<std::uint64_t> AsDateTimeBits() const;
    // The value of an enum member of that class (or of a class whose full name ends in it).
    std::optional<std::int32_t> AsEnum(std::string_view className) const;
};

struct Member {
    std::string name;
    Value value;
};

struct Object {
    std::string className;  // full type name
    std::string library;    // the assembly's display name
    std::vector<Member> members;

    const Value* Find(std::string_view name) const;
};

// The class name, or its last dotted part ("Ashgrove.LocalQuest" has "LocalQuest").
bool ClassNameIs(std::string_view fullName, std::string_view name);

std::vector<std::uint8_t> Write(const Object& root);

struct ReadLimits {
    int maxDepth = 8;                     // nesting of class records
    int maxRecords = 4096;                // records of every kind
    int maxMembers = 256;                 // members of one class
    std::size_t maxTotalMembers = 16384;  // members of all objects together
    std::size_t maxArrayLength = std::size_t{1} << 20;
};

struct ReadResult {
    std::shared_ptr<const Object> root;  // null when the stream was refused
    std::string error;                   // why it was refused
};

// Reads a stream whose root is a class record. Refuses, with a reason, anything it cannot
// vouch for: lengths past the end, unknown records or types, duplicate or dangling object ids,
// an object referenced twice, bytes after the end record.
ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace ashgrove::nrbf
