#pragma once
// The record and type codes of the MS-NRBF format that the writer and the reader share.
#include <cstddef>
#include <cstdint>

#include "persistence/nrbf.h"

namespace ashgrove::nrbf::detail {

enum RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ArraySinglePrimitive = 15,
};

enum BinaryType : std::uint8_t {
    Primitive = 0,
    StringType = 1,
    ObjectType = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Bytes of a fixed-size primitive; 0 for the kinds this code does not read or write.
constexpr std::size_t PrimitiveSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

}  // namespace ashgrove::nrbf::detail
